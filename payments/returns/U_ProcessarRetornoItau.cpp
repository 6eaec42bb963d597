#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// Itaú SISPAG payment returns. A return confirms executed payments (occurrence
// "00") or only their scheduling ("BD"); the kind is decided detail by detail.
namespace {

constexpr Cnab240::Segment ItauA = [] {
    Cnab240::Segment s = Cnab240::FebrabanA;
    s.valorDocumento = {"VALOR_DOCUMENTO", 120, 15};
    return s;
}();

constexpr Cnab240::Segment ItauJ = [] {
    Cnab240::Segment s = Cnab240::FebrabanJ;
    s.valorDocumento = {"VALOR_DOCUMENTO", 100, 15};
    return s;
}();

// SISPAG segment O: Itaú's own bar codes (bank 341) carry branch and account.
constexpr Cnab240::Segment ItauO{
    'O', {"NUMERO_PAGAMENTO", 175, 20}, {}, {"FORNECEDOR", 66, 30}, {"BANCO", 18, 3}, {"AGENCIA", 38, 4}, {},
    {"CONTA_CORRENTE", 42, 7}, {}, {"VALOR_DOCUMENTO", 122, 15}, {"VALOR_PAGAMENTO", 122, 15}, {},
    {"DATA_VENCIMENTO", 96, 8}, {"DATA_PAGAMENTO", 137, 8}, Cnab240::Display::BarCodeBank, 341};

// SISPAG segment N (taxes without bar code, GPS form): the document amount at
// 44-57 and the collected amount at 86-99 are 14 digits; position 100 starts
// the payment date, so a 15-digit read would take its first digit as cents.
constexpr Cnab240::Segment ItauN{
    'N', {"NUMERO_PAGAMENTO", 196, 20}, {}, {"FORNECEDOR", 166, 30}, {"BANCO", 1, 3}, {}, {}, {}, {},
    {"VALOR_DOCUMENTO", 44, 14}, {"VALOR_PAGAMENTO", 86, 14}, {}, {"DATA_VENCIMENTO", 100, 8},
    {"DATA_PAGAMENTO", 100, 8}, Cnab240::Display::Account, 0};

constexpr Cnab240::Segment ItauSegments[] = {ItauA, ItauJ, ItauO, ItauN};

constexpr Cnab240::Profile Itau{
    .headerBeforeDetails = true,
    .j52 = Cnab240::J52::NotRecognised,
    .itemNumber = Cnab240::ItemNumber::Plain,
    .segments = ItauSegments,
};

bool recordCarries(const ReturnRecord &record, const QString &code)
{
    for (const ReturnField &field : Cnab240::Occurrences)
        if (record.text(field) == code)
            return true;
    return false;
}

class ItauConfirmation : public Cnab240::Confirmation
{
public:
    void prepare(ReturnContext &context) override { context.janela.setTipoConfirmacao(1); }
    void start(ReturnContext &, const ReturnRecord *) override {}

    // The caption follows the last detail; a single payment makes the whole
    // file a payment confirmation at the end.
    void detail(ReturnContext &context, const ReturnRecord &record) override
    {
        scheduling_ = !recordCarries(record, QStringLiteral("00"));
        context.janela.setTipoConfirmacao(scheduling_ ? 1 : 0);
        context.janela.setLegenda(scheduling_ ? LegendaAgendamento : LegendaPagamentos);
        paymentSeen_ = paymentSeen_ || !scheduling_;
    }

    void classify(ReturnRow &row, const ReturnRecord &record, const Cnab240::Segment &segment) override
    {
        if (AnyOccurrence(row, scheduling_ ? QStringLiteral("BD") : QStringLiteral("00"))) {
            ReturnFrame::confirm(row, record.date(segment.pagamento, DateOrder::DDMMYYYY));
        } else {
            ReturnFrame::reject(row);
            schedulingRejected_ = schedulingRejected_ || scheduling_;
        }
    }

    void finish(ReturnContext &context) override
    {
        context.janela.setTipoConfirmacao(paymentSeen_ ? 0 : 1);
        ReturnFrame::finish(context, paymentSeen_ || schedulingRejected_);
    }

private:
    bool scheduling_ = true;
    bool paymentSeen_ = false;
    bool schedulingRejected_ = false;
};

} // namespace

void ProcessarRetornoItau(ReturnContext &context)
{
    ItauConfirmation confirmation;
    Cnab240::Read(context, Itau, confirmation);
}
