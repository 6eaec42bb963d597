#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// Banco Real CNAB 240 payment returns. Real's segment A carries the amount at
// 120-134 and the payment date at 94-101; segment J has no J-52 complement.
namespace {

constexpr Cnab240::Segment RealA = [] {
    Cnab240::Segment s = Cnab240::FebrabanA;
    s.valorDocumento = s.valorPagamento = {"VALOR_PAGAMENTO", 120, 15};
    s.pagamento = {"DATA_PAGAMENTO", 94, 8};
    return s;
}();

constexpr Cnab240::Segment RealSegments[] = {RealA, Cnab240::FebrabanJ, Cnab240::FebrabanO, Cnab240::FebrabanN};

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
