/*
 * Describes Santander's layouts to the shared CNAB 240 reader and supplies the rules for
 * classifying its rows. The profile gathers the segment tables, lote sums and bank code;
 * Cnab240Retorno::Read receives it with a confirmation object. That object remembers across the
 * file whether a payment or a rejection was met, and its finish step settles the confirmation type
 * from this.
 */
#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// Santander CNAB 240 payment returns: segments A, I (taxes), J, O and N.
namespace {

// Takes the FEBRABAN table and replaces one field, so the other positions follow any change made
// there.
inline constexpr auto SantanderA = Cnab240Retorno::FebrabanA.renamed("Segmento A (retorno Santander)")
                                       .with("VALOR_DOCUMENTO", RecordField::amount("VALOR_DOCUMENTO", 120, 15));

// Document and paid amount share 113-127, and due and payment date share 128-135, so a tax row
// shows equal values in each pair.
inline constexpr auto SantanderI = MakeReadRecord("Segmento I (retorno Santander)", 240,
                                                  {
                                                      RecordField::num("BANCO", 1, 3),
                                                      RecordField::text("FORNECEDOR", 33, 40),
                                                      RecordField::amount("VALOR_DOCUMENTO", 113, 15),
                                                      RecordField::amount("VALOR_PAGAMENTO", 113, 15),
                                                      RecordField::date("DATA_VENCIMENTO", 128),
                                                      RecordField::date("DATA_PAGAMENTO", 128),
                                                      RecordField::textAsIs("NUMERO_PAGAMENTO", 136, 20),
                                                  });

// Santander names its own bank (1-3) in segments J and O, not the bar code's.
inline constexpr auto SantanderJ = Cnab240Retorno::FebrabanJ.renamed("Segmento J (retorno Santander)")
                                       .with("BANCO", RecordField::num("BANCO", 1, 3))
                                       .with("VALOR_DOCUMENTO", RecordField::amount("VALOR_DOCUMENTO", 100, 15));

// Only the bank field differs from the FEBRABAN segment O.
inline constexpr auto SantanderO =
    Cnab240Retorno::FebrabanO.renamed("Segmento O (retorno Santander)").with("BANCO", RecordField::num("BANCO", 1, 3));

// O is shown by supplier name here, without the bar code bank rule that Itaú uses.
constexpr Cnab240Retorno::Segment SantanderSegments[] = {
    {'A', SantanderA, Cnab240Retorno::Display::Account, 0},
    {'I', SantanderI, Cnab240Retorno::Display::Name, 0},
    {'J', SantanderJ, Cnab240Retorno::Display::Name, 0},
    {'O', SantanderO, Cnab240Retorno::Display::Name, 0},
    Cnab240Retorno::FebrabanSegments[3],
};

// Segment I (taxes) adds its value to the lote's sum.
inline constexpr auto SantanderSomaI = MakeReadRecord("Segmento I (soma do lote Santander)", 240,
                                                      {RecordField::amount("VALOR", 113, 15)});

constexpr Cnab240Retorno::LoteSum SantanderSums[] = {
    Cnab240Retorno::FebrabanSums[0],
    {'I', SantanderSomaI, Cnab240Retorno::FebrabanTrailerSoma},
    Cnab240Retorno::FebrabanSums[1],
    Cnab240Retorno::FebrabanSums[2],
    Cnab240Retorno::FebrabanSums[3],
};

constexpr Cnab240Retorno::Profile Santander{
    .bank = 33,
    .j52 = Cnab240Retorno::J52::BlankMovement,
    .itemNumber = Cnab240Retorno::ItemNumber::Digits,
    .segments = SantanderSegments,
    .loteSums = SantanderSums,
};

// Keeps state for a single file, so a fresh object is needed for each run.
class SantanderConfirmation : public Cnab240Retorno::Confirmation
{
public:
    // Starts as type 1; a detail carrying "00" switches it to 0.
    void prepare(ReturnContext &context) override { context.janela.setTipoConfirmacao(1); }

    void start(ReturnContext &, const QString &, const LinePlace &) override {}

    void detail(ReturnContext &context, const ReturnRecord &record) override
    {
        // A detail without "00" changes nothing, so once a payment was seen the caption and type
        // stay with payments, even if later details are rejected.
        if (Cnab240Retorno::RecordCarries(record, QStringLiteral("00"))) {
            context.janela.setTipoConfirmacao(0);
            context.janela.setLegenda(LegendaPagamentos);
            paymentSeen_ = true;
        }
    }

    void classify(ReturnRow &row, const ReturnRecord &segment) override
    {
        // "00" in the row is the sole test; a row without it is rejected and remembered for
        // finish.
        if (AnyOccurrence(row, QStringLiteral("00"))) {
            ReturnFrame::confirm(row, segment.date("DATA_PAGAMENTO"));
        } else {
            ReturnFrame::reject(row);
            rejected_ = true;
        }
    }

    // Sets the type again from the whole file. With rejections alone, the type is 1 but
    // ReturnFrame::finish still receives true; with neither payment nor rejection it receives
    // false.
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
    Cnab240Retorno::Read(context, Santander, confirmation);
}
