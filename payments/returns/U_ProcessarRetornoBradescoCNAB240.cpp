#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// Bradesco CNAB 240 payment returns: the FEBRABAN records; Bradesco marks every
// J-52 complement with "52" at 18-19 whatever its position 15 holds, and its
// item numbers are read from their digits alone.
namespace {

constexpr Cnab240::Profile Bradesco{
    .headerBeforeDetails = false,
    .j52 = Cnab240::J52::Always,
    .itemNumber = Cnab240::ItemNumber::DigitsAsNumber,
    .segments = Cnab240::FebrabanSegments,
};

} // namespace

void ProcessarRetornoBradescoCNAB240(ReturnContext &context)
{
    Cnab240::PaymentConfirmation confirmation(true);
    Cnab240::Read(context, Bradesco, confirmation);
}
