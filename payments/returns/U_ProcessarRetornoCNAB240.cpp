#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// FEBRABAN CNAB 240 payment returns, also those of Banco do Brasil.
namespace {

constexpr Cnab240Retorno::Profile Febraban{
    .j52 = Cnab240Retorno::J52::BlankMovement,
    .itemNumber = Cnab240Retorno::ItemNumber::Digits,
    .segments = Cnab240Retorno::FebrabanSegments,
    .loteSums = Cnab240Retorno::FebrabanSums,
};

} // namespace

void ProcessarRetornoCNAB240(ReturnContext &context)
{
    Cnab240Retorno::PaymentConfirmation confirmation(true);
    Cnab240Retorno::Read(context, Febraban, confirmation);
}

void ProcessarRetornoBrasil(ReturnContext &context)
{
    ProcessarRetornoCNAB240(context);
}
