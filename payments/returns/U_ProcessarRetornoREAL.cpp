#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// Banco Real CNAB 240 payment returns. Real's segment A carries the amount at
// 120-134 and the payment date at 94-101; segment J has no J-52 complement.
namespace {

inline constexpr auto RealA = Cnab240::FebrabanA.renamed("Segmento A (retorno Real)")
                                  .with("VALOR_DOCUMENTO", Field::amount("VALOR_DOCUMENTO", 120, 15))
                                  .with("VALOR_PAGAMENTO", Field::amount("VALOR_PAGAMENTO", 120, 15))
                                  .with("DATA_PAGAMENTO", Field::date("DATA_PAGAMENTO", 94));

constexpr Cnab240::Segment RealSegments[] = {
    {'A', RealA, Cnab240::Display::Account, 0},
    Cnab240::FebrabanSegments[1],
    Cnab240::FebrabanSegments[2],
    Cnab240::FebrabanSegments[3],
};

constexpr Cnab240::Profile Real{
    .headerBeforeDetails = true,
    .j52 = Cnab240::J52::NotRecognised,
    .itemNumber = Cnab240::ItemNumber::Plain,
    .segments = RealSegments,
};

} // namespace

void ProcessarRetornoREAL(ReturnContext &context)
{
    Cnab240::PaymentConfirmation confirmation(false);
    Cnab240::Read(context, Real, confirmation);
}
