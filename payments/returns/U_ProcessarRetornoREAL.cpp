#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// Banco Real CNAB 240 payment returns. Real's segment A carries the amount at
// 120-134 and the payment date at 94-101; segment J has no J-52 complement.
namespace {

inline constexpr auto RealA = Cnab240Retorno::FebrabanA.renamed("Segmento A (retorno Real)")
                                  .with("VALOR_DOCUMENTO", RecordField::amount("VALOR_DOCUMENTO", 120, 15))
                                  .with("VALOR_PAGAMENTO", RecordField::amount("VALOR_PAGAMENTO", 120, 15))
                                  .with("DATA_PAGAMENTO", RecordField::date("DATA_PAGAMENTO", 94));

constexpr Cnab240Retorno::Segment RealSegments[] = {
    {'A', RealA, Cnab240Retorno::Display::Account, 0},
    Cnab240Retorno::FebrabanSegments[1],
    Cnab240Retorno::FebrabanSegments[2],
    Cnab240Retorno::FebrabanSegments[3],
};

constexpr Cnab240Retorno::Profile Real{
    .bank = 356,
    .j52 = Cnab240Retorno::J52::NotRecognised,
    .itemNumber = Cnab240Retorno::ItemNumber::Plain,
    .segments = RealSegments,
    .loteSums = Cnab240Retorno::FebrabanSums,
};

} // namespace

void ProcessarRetornoREAL(ReturnContext &context)
{
    Cnab240Retorno::PaymentConfirmation confirmation(false);
    Cnab240Retorno::Read(context, Real, confirmation);
}
