#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// Bradesco CNAB 240 payment returns: the FEBRABAN records; Bradesco marks every
// J-52 complement with "52" at 18-19 whatever its position 15 holds, and its
// item numbers are read from their digits alone.
namespace {

constexpr Cnab240Retorno::Profile Bradesco{
    .bank = 237,
    .j52 = Cnab240Retorno::J52::Always,
    .itemNumber = Cnab240Retorno::ItemNumber::DigitsAsNumber,
    .segments = Cnab240Retorno::FebrabanSegments,
    .loteSums = Cnab240Retorno::FebrabanSums,
};

} // namespace

void ProcessarRetornoBradescoCNAB240(ReturnContext &context)
{
    Cnab240Retorno::PaymentConfirmation confirmation(true);
    Cnab240Retorno::Read(context, Bradesco, confirmation);
}
