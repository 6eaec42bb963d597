#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// Itaú SISPAG payment returns. A return confirms executed payments (occurrence
// "00") or only their scheduling ("BD"); the kind is decided detail by detail.
namespace {

inline constexpr auto ItauA = Cnab240Retorno::FebrabanA.renamed("Segmento A (retorno SISPAG)")
                                  .with("VALOR_DOCUMENTO", RecordField::amount("VALOR_DOCUMENTO", 120, 15));

inline constexpr auto ItauJ = Cnab240Retorno::FebrabanJ.renamed("Segmento J (retorno SISPAG)")
                                  .with("VALOR_DOCUMENTO", RecordField::amount("VALOR_DOCUMENTO", 100, 15));

// SISPAG segment O: Itaú's own bar codes (bank 341) carry branch and account.
inline constexpr auto ItauO = MakeReadRecord("Segmento O (retorno SISPAG)", 240,
                                             {
                                                 RecordField::num("BANCO", 18, 3),
                                                 RecordField::textAsIs("AGENCIA", 38, 4),
                                                 RecordField::num("CONTA_CORRENTE", 42, 7),
                                                 RecordField::text("FORNECEDOR", 66, 30),
                                                 RecordField::date("DATA_VENCIMENTO", 96),
                                                 RecordField::amount("VALOR_DOCUMENTO", 122, 15),
                                                 RecordField::amount("VALOR_PAGAMENTO", 122, 15),
                                                 RecordField::date("DATA_PAGAMENTO", 137),
                                                 RecordField::textAsIs("NUMERO_PAGAMENTO", 175, 20),
                                             });

// SISPAG segment N (taxes without bar code, GPS form): the document amount at
// 44-57 and the collected amount at 86-99 are 14 digits; position 100 starts
// the payment date, so a 15-digit read would take its first digit as cents.
inline constexpr auto ItauN = MakeReadRecord("Segmento N (retorno SISPAG)", 240,
                                             {
                                                 RecordField::num("BANCO", 1, 3),
                                                 RecordField::amount("VALOR_DOCUMENTO", 44, 14),
                                                 RecordField::amount("VALOR_PAGAMENTO", 86, 14),
                                                 RecordField::date("DATA_VENCIMENTO", 100),
                                                 RecordField::date("DATA_PAGAMENTO", 100),
                                                 RecordField::text("FORNECEDOR", 166, 30),
                                                 RecordField::textAsIs("NUMERO_PAGAMENTO", 196, 20),
                                             });

constexpr Cnab240Retorno::Segment ItauSegments[] = {
    {'A', ItauA, Cnab240Retorno::Display::Account, 0},
    {'J', ItauJ, Cnab240Retorno::Display::Name, 0},
    {'O', ItauO, Cnab240Retorno::Display::BarCodeBank, 341},
    {'N', ItauN, Cnab240Retorno::Display::Account, 0},
};

// SISPAG lote sums: A and J as FEBRABAN; O its value at 122-136. A tribute
// lote (segment N) is not summed: where its value lies depends on the
// tribute's form.
inline constexpr auto ItauSomaO = MakeReadRecord("Segmento O (soma do lote SISPAG)", 240,
                                                 {RecordField::amount("VALOR", 122, 15)});

constexpr Cnab240Retorno::LoteSum ItauSums[] = {
    Cnab240Retorno::FebrabanSums[0],
    Cnab240Retorno::FebrabanSums[1],
    {'O', ItauSomaO, Cnab240Retorno::FebrabanTrailerSoma},
};

constexpr Cnab240Retorno::Profile Itau{
    .bank = 341,
    .j52 = Cnab240Retorno::J52::NotRecognised,
    .itemNumber = Cnab240Retorno::ItemNumber::Plain,
    .segments = ItauSegments,
    .loteSums = ItauSums,
};

class ItauConfirmation : public Cnab240Retorno::Confirmation
{
public:
    void prepare(ReturnContext &context) override { context.janela.setTipoConfirmacao(1); }
    void start(ReturnContext &, const QString &, const LinePlace &) override {}

    // The caption follows the last detail; a single payment makes the whole
    // file a payment confirmation at the end.
    void detail(ReturnContext &context, const ReturnRecord &record) override
    {
        scheduling_ = !Cnab240Retorno::RecordCarries(record, QStringLiteral("00"));
        context.janela.setTipoConfirmacao(scheduling_ ? 1 : 0);
        context.janela.setLegenda(scheduling_ ? LegendaAgendamento : LegendaPagamentos);
        paymentSeen_ = paymentSeen_ || !scheduling_;
    }

    void classify(ReturnRow &row, const ReturnRecord &segment) override
    {
        if (AnyOccurrence(row, scheduling_ ? QStringLiteral("BD") : QStringLiteral("00"))) {
            ReturnFrame::confirm(row, segment.date("DATA_PAGAMENTO"));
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
    Cnab240Retorno::Read(context, Itau, confirmation);
}
