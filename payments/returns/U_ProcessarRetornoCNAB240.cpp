/*
 * Two entry points run the same CNAB 240 reading and differ only in the profile they pass to it.
 */
#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// FEBRABAN CNAB 240 payment returns: of any bank (the generic export), and of
// Banco do Brasil alone.
namespace {

constexpr Cnab240Retorno::Profile Febraban{
    .j52 = Cnab240Retorno::J52::BlankMovement,
    .itemNumber = Cnab240Retorno::ItemNumber::Digits,
    .segments = Cnab240Retorno::FebrabanSegments,
    .loteSums = Cnab240Retorno::FebrabanSums,
};

// Copies Febraban and sets only the bank, so a change to the generic profile reaches this one too.
constexpr Cnab240Retorno::Profile Brasil = [] {
    Cnab240Retorno::Profile profile = Febraban;
    profile.bank = 1;
    return profile;
}();

void Read(ReturnContext &context, const Cnab240Retorno::Profile &profile)
{
    // Made anew for each reading, so no state carries over between files.
    Cnab240Retorno::PaymentConfirmation confirmation(true);
    Cnab240Retorno::Read(context, profile, confirmation);
}

} // namespace

void ProcessarRetornoCNAB240(ReturnContext &context)
{
    Read(context, Febraban);
}

void ProcessarRetornoBrasil(ReturnContext &context)
{
    Read(context, Brasil);
}
