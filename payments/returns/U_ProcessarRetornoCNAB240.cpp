#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// FEBRABAN CNAB 240 payment returns, also those of Banco do Brasil.
namespace {

constexpr Cnab240::Profile Febraban{
    .headerBeforeDetails = false,
    .j52 = Cnab240::J52::BlankMovement,
    .itemNumber = Cnab240::ItemNumber::Digits,
    .segments = Cnab240::FebrabanSegments,
};

} // namespace

void ProcessarRetornoCNAB240(ReturnContext &context)
{
    Cnab240::PaymentConfirmation confirmation(true);
    Cnab240::Read(context, Febraban, confirmation);
}

void ProcessarRetornoBrasil(ReturnContext &context)
{
    ProcessarRetornoCNAB240(context);
}
