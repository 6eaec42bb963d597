/*
 * Describes HSBC's layout as tables and leaves the walk through the file to Cnab240Retorno::Read,
 * which gets them in the Hsbc profile. HsbcConfirmation supplies the part that depends on the
 * file: start takes the confirmation type from the header, classify uses it to confirm or reject a
 * row, and finish reports the outcome from the type and the rejections seen. The type must
 * therefore be set before the first row is classified.
 */
#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// HSBC CNAB 240 payment returns: segments A and J. The file header's position
// 181 says whether the file confirms payments or only the file's consistency;
// a batch of service type "50" holds transfers between the company's accounts.
// HSBC writes amounts as an integer part followed by two decimals.
namespace {

inline constexpr auto HeaderArquivo = MakeReadRecord("Header de arquivo (retorno HSBC)", 240,
                                                     {RecordField::num("TIPO_CONFIRMACAO", 181, 1)});

// Segment A has one date and one amount, so the due and payment fields read the same positions, as
// do the payment and transfer numbers. The amount needs VALOR_DECIMAIS beside it: 00000000150 at
// 122 and 75 at 133 make 150.75.
inline constexpr auto HsbcA = MakeReadRecord("Segmento A (retorno HSBC)", 240,
                                             {
                                                 RecordField::num("BANCO", 21, 3),
                                                 RecordField::textAsIs("AGENCIA", 24, 5),
                                                 RecordField::num("CONTA_CORRENTE", 30, 12),
                                                 RecordField::textAsIs("DIGITO_CONTA_CORRENTE", 42, 1),
                                                 RecordField::text("FORNECEDOR", 44, 30),
                                                 RecordField::textAsIs("NUMERO_PAGAMENTO", 74, 16),
                                                 RecordField::textAsIs("NUMERO_TRANSFERENCIA", 74, 16),
                                                 RecordField::date("DATA_VENCIMENTO", 94),
                                                 RecordField::date("DATA_PAGAMENTO", 94),
                                                 RecordField::amount("VALOR_DOCUMENTO", 122, 11, 0),
                                                 RecordField::amount("VALOR_PAGAMENTO", 122, 11, 0),
                                                 RecordField::num("VALOR_DECIMAIS", 133, 2),
                                             });

// Unlike in segment A, the due date and payment date are separate here. The transfer number at
// 74-89 lies inside the name at 62-91, so those positions serve both fields, while the payment
// number has its own place at 183.
inline constexpr auto HsbcJ = MakeReadRecord("Segmento J (retorno HSBC)", 240,
                                             {
                                                 RecordField::num("BANCO", 18, 3),
                                                 RecordField::text("FORNECEDOR", 62, 30),
                                                 RecordField::textAsIs("NUMERO_TRANSFERENCIA", 74, 16),
                                                 RecordField::date("DATA_VENCIMENTO", 92),
                                                 RecordField::date("DATA_PAGAMENTO", 145),
                                                 RecordField::amount("VALOR_DOCUMENTO", 155, 11, 0),
                                                 RecordField::amount("VALOR_PAGAMENTO", 155, 11, 0),
                                                 RecordField::num("VALOR_DECIMAIS", 166, 2),
                                                 RecordField::textAsIs("NUMERO_PAGAMENTO", 183, 20),
                                             });

constexpr Cnab240Retorno::Segment HsbcSegments[] = {
    {'A', HsbcA, Cnab240Retorno::Display::Account, 0},
    {'J', HsbcJ, Cnab240Retorno::Display::Name, 0},
};

// HSBC states a lote's sum at 27-41; A adds 122-134, J 155-167.
inline constexpr auto HsbcTrailerSoma = MakeReadRecord("Trailer de lote (retorno HSBC)", 240,
                                                       {RecordField::amount("SOMATORIA", 27, 15)});
// Takes the 11 whole digits and the 2 decimals as one 13-digit amount, the same digits that HsbcA
// reads as two fields.
inline constexpr auto HsbcSomaA = MakeReadRecord("Segmento A (soma do lote HSBC)", 240,
                                                 {RecordField::amount("VALOR", 122, 13)});
inline constexpr auto HsbcSomaJ = MakeReadRecord("Segmento J (soma do lote HSBC)", 240,
                                                 {RecordField::amount("VALOR", 155, 13)});

// Both segments are compared with the same trailer field, since HSBC keeps a lote's sum in one
// place whichever segment it holds.
constexpr Cnab240Retorno::LoteSum HsbcSums[] = {
    {'A', HsbcSomaA, HsbcTrailerSoma},
    {'J', HsbcSomaJ, HsbcTrailerSoma},
};

// With an occurrenceCount of 1, classify looks at IR[0] alone.
constexpr Cnab240Retorno::Profile Hsbc{
    .bank = 399,
    .j52 = Cnab240Retorno::J52::NotRecognised,
    .itemNumber = Cnab240Retorno::ItemNumber::Plain,
    .occurrenceCount = 1,
    .transferBatches = true,
    .segments = HsbcSegments,
    .loteSums = HsbcSums,
};

class HsbcConfirmation : public Cnab240Retorno::Confirmation
{
public:
    void start(ReturnContext &context, const QString &header, const LinePlace &place) override
    {
        // Kept in a member because classify and finish are not given the header.
        tipo_ = ReturnRecord(HeaderArquivo, header, place).integer("TIPO_CONFIRMACAO");
        context.janela.setTipoConfirmacao(tipo_);
        context.janela.setLegenda(tipo_ == 1 ? LegendaConsistencia : LegendaPagamentos);
    }

    void classify(ReturnRow &row, const ReturnRecord &segment) override
    {
        // The one confirming code depends on the type: "BD" for type 1, "00" for any other. Any
        // other text, a blank included, rejects the row, so "00" in a type 1 file is a rejection.
        if (row.IR[0].text() == (tipo_ == 1 ? QLatin1String("BD") : QLatin1String("00"))) {
            ReturnFrame::confirm(row, segment.date("DATA_PAGAMENTO"));
        } else {
            ReturnFrame::reject(row);
            // Remembers rejections only for type 1; once true it stays true for the rest of the
            // file.
            rejected_ = rejected_ || tipo_ == 1;
        }
    }

    // Passes false only when a type 1 file had no rejected row; other types pass true even if rows
    // were rejected.
    void finish(ReturnContext &context) override { ReturnFrame::finish(context, !(tipo_ == 1 && !rejected_)); }

private:
    int tipo_ = 0;
    bool rejected_ = false;
};

} // namespace

void ProcessarRetornoHSBC(ReturnContext &context)
{
    // Holds the type and the rejection flag of one file, so each reading needs a new object.
    HsbcConfirmation confirmation;
    Cnab240Retorno::Read(context, Hsbc, confirmation);
}
