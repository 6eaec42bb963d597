#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// Santander CNAB 240 payment returns: segments A, I (taxes), J, O and N; the
// file header's position 143 tells a remittance ("1") from a return.
namespace {

constexpr int RemittanceOrReturnPosition = 143;

constexpr Cnab240::Segment SantanderA = [] {
    Cnab240::Segment s = Cnab240::FebrabanA;
    s.valorDocumento = {"VALOR_DOCUMENTO", 120, 15};
    return s;
}();

constexpr Cnab240::Segment SantanderI{
    'I', {"NUMERO_PAGAMENTO", 136, 20}, {}, {"FORNECEDOR", 33, 40}, {"BANCO", 1, 3}, {}, {}, {}, {},
    {"VALOR_DOCUMENTO", 113, 15}, {"VALOR_PAGAMENTO", 113, 15}, {}, {"DATA_VENCIMENTO", 128, 8},
    {"DATA_PAGAMENTO", 128, 8}, Cnab240::Display::Name, 0};

constexpr Cnab240::Segment SantanderJ = [] {
    Cnab240::Segment s = Cnab240::FebrabanJ;
    s.banco = {"BANCO", 1, 3};
    s.valorDocumento = {"VALOR_DOCUMENTO", 100, 15};
    return s;
}();

constexpr Cnab240::Segment SantanderO = [] {
    Cnab240::Segment s = Cnab240::FebrabanO;
    s.banco = {"BANCO", 1, 3};
    s.agencia = s.conta = {};
    s.display = Cnab240::Display::Name;
    s.barCodeBank = 0;
    return s;
}();

constexpr Cnab240::Segment SantanderSegments[] = {SantanderA, SantanderI, SantanderJ, SantanderO,
                                                  Cnab240::FebrabanN};

constexpr Cnab240::Profile Santander{
    .headerBeforeDetails = true,
    .j52 = Cnab240::J52::BlankMovement,
    .itemNumber = Cnab240::ItemNumber::Digits,
    .segments = SantanderSegments,
};

class SantanderConfirmation : public Cnab240::Confirmation
{
public:
    void prepare(ReturnContext &context) override { context.janela.setTipoConfirmacao(1); }

    void start(ReturnContext &, const ReturnRecord *header) override
    {
        if (header && header->at(RemittanceOrReturnPosition) == QLatin1Char('1'))
            ReturnFrame::refuseRemittance();
    }

    void detail(ReturnContext &context, const ReturnRecord &record) override
    {
        for (const ReturnField &field : Cnab240::Occurrences) {
            if (record.text(field) == QLatin1String("00")) {
                context.janela.setTipoConfirmacao(0);
                context.janela.setLegenda(LegendaPagamentos);
                paymentSeen_ = true;
                return;
            }
        }
    }

    void classify(ReturnRow &row, const ReturnRecord &record, const Cnab240::Segment &segment) override
    {
        if (AnyOccurrence(row, QStringLiteral("00"))) {
            ReturnFrame::confirm(row, record.date(segment.pagamento, DateOrder::DDMMYYYY));
        } else {
            ReturnFrame::reject(row);
            rejected_ = true;
        }
    }

    void finish(ReturnContext &context) override
    {
        context.janela.setTipoConfirmacao(paymentSeen_ ? 0 : 1);
        ReturnFrame::finish(context, paymentSeen_ || rejected_);
    }

private:
    bool paymentSeen_ = false;
    bool rejected_ = false;
};

} // namespace

void ProcessarRetornoSantander(ReturnContext &context)
{
    SantanderConfirmation confirmation;
    Cnab240::Read(context, Santander, confirmation);
}
