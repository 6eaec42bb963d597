#pragma once

#include "payments/returns/ReturnRecord.h"

#include <span>

// The CNAB 240 payment return family: one reader, one profile per bank. Every
// record is 240 characters: bank code at 1-3, record type at 8 ("0" file
// header, "1" batch header, "3" detail, "5" batch trailer, "9" file trailer),
// segment at 14; a batch header carries the service type at 10-11 and the
// payment form at 12-13 for the details that follow; the occurrence codes of a
// detail are at 231-240.
namespace Cnab240Retorno {

inline constexpr auto Registro = MakeReadRecord("Registro CNAB 240 (retorno)", 240,
                                                {
                                                    RecordField::num("CODIGO_BANCO", 1, 3),
                                                    RecordField::textAsIs("TIPO_REGISTRO", 8, 1),
                                                    RecordField::num("TIPO_SERVICO", 10, 2),
                                                    RecordField::num("FORMA_PAGAMENTO", 12, 2),
                                                    RecordField::textAsIs("SEGMENTO", 14, 1),
                                                    RecordField::textAsIs("MOVIMENTO", 15, 1),
                                                    RecordField::textAsIs("COMPLEMENTO_J", 18, 2),
                                                    RecordField::textAsIs("IR1", 231, 2),
                                                    RecordField::textAsIs("IR2", 233, 2),
                                                    RecordField::textAsIs("IR3", 235, 2),
                                                    RecordField::textAsIs("IR4", 237, 2),
                                                    RecordField::textAsIs("IR5", 239, 2),
                                                });
inline constexpr std::string_view Occurrences[5] = {"IR1", "IR2", "IR3", "IR4", "IR5"};

// How CAMPO_TOTAL is composed for a segment.
enum class Display {
    Account,    // BANCO/AGENCIA-DIGITO/CONTA-DIGITO, from the segment's account fields
    Name,       // BANCO/FORNECEDOR, no account read
    BarCodeBank // segment O: the account form, with branch and account read
                // from inside the bar code, when the bar code's bank is the
                // profile's; the name form otherwise
};

// A detail segment: its read table (fields NUMERO_PAGAMENTO, FORNECEDOR, BANCO,
// AGENCIA, DIGITO_AGENCIA, CONTA_CORRENTE, DIGITO_CONTA_CORRENTE,
// VALOR_DOCUMENTO, VALOR_PAGAMENTO, DATA_VENCIMENTO, DATA_PAGAMENTO; HSBC adds
// NUMERO_TRANSFERENCIA and VALOR_DECIMAIS). A field the table leaves out leaves
// its column empty.
struct Segment {
    char code = 0;
    RecordLayout table;
    Display display = Display::Account;
    int barCodeBank = 0;
};

// How the item number of a detail is read. Digits and DigitsAsNumber read the
// number written at the start of the field (the digits of its first word):
// some banks write a code of their own after a run of blanks, whose digits
// must never join the number; the row tells the clerk when a field holds them.
enum class ItemNumber {
    Digits,         // the digits of the first word; no digit: no match; NUMERO_PAGAMENTO keeps its zeros
    DigitsAsNumber, // the number the first word's digits write (0 without digits); NUMERO_PAGAMENTO without zeros
    Plain           // the trimmed field as a number; not a number: no match; NUMERO_PAGAMENTO as read
};

// A segment J that is the J-52 complement of a bar-coded title, not a payment.
enum class J52 {
    NotRecognised,
    BlankMovement, // "52" at 18-19 with position 15 blank
    Always         // "52" at 18-19
};

// Decides the window's confirmation kind and caption and classifies the rows.
class Confirmation
{
public:
    virtual ~Confirmation() = default;
    // Before the result is emptied.
    virtual void prepare(ReturnContext &) {}
    // After the file is read and checked; header is its first line.
    virtual void start(ReturnContext &context, const QString &header, const LinePlace &place) = 0;
    // For every accepted detail, in the file's order, before its row is made.
    virtual void detail(ReturnContext &, const ReturnRecord &) {}
    // Classifies a matched row that carries a payment date.
    virtual void classify(ReturnRow &row, const ReturnRecord &segment) = 0;
    // At the end: the window's last state.
    virtual void finish(ReturnContext &context) = 0;
    // Whether the rows may be made on threads of their own, ahead of the
    // window taking them: detail() then tells nothing and classify() changes
    // nothing but the row.
    virtual bool rowsApart() const { return false; }
};

// How a bank sums a lote of a segment: the lote trailer's table, whose field
// SOMATORIA states the sum, and the segment's amounts the sum adds. Banks
// differ in which amount they add (the value the company sent, the value
// paid, the title's value), so the trailer must state the sum of every
// detail's VALOR or of every detail's VALOR_ALTERNATIVO (VALOR where the
// segment has no other). A blank SOMATORIA states none.
struct LoteSum {
    char segment = 0;
    RecordLayout amounts;
    RecordLayout trailer;
};

struct Profile {
    int bank = 0; // the export's bank, which the file header must name (1-3); 0: any bank
    J52 j52 = J52::NotRecognised;
    ItemNumber itemNumber = ItemNumber::Digits;
    int occurrenceCount = 5;      // IR1..IRn
    bool transferBatches = false; // HSBC: a batch of service type "50" holds transfers
    std::span<const Segment> segments;
    // The lote sums checked: a lote holding a detail of another segment
    // (other than the complements B, C, D, W, Z and J-52, which carry no
    // amount) is not summed.
    std::span<const LoteSum> loteSums;
};

// Reads the file named in the window under the profile: a remittance file
// (header position 143 "1") is refused, so is a file of another bank than the
// profile's (file header positions 1-3), a file the bank refused (occurrences
// in its header) stops the reading with the bank's codes, the file is checked
// whole (record widths, lote and file trailers, their counts and the lotes'
// sums, every value the segments read), the numbers of all details are
// looked up at once, then the rows are made and posted. The details of a lote
// the bank refused (occurrences in its header or trailer) are not read: the
// window's findings and a warning tell the lote and the bank's codes.
void Read(ReturnContext &context, const Profile &profile, Confirmation &confirmation);

// Whether any of the five occurrence fields of a record is the code.
bool RecordCarries(const ReturnRecord &record, const QString &code);

// The occurrences at 231-240 of a file header, lote header or lote trailer
// by which the bank refused the file or the lote: every code other than those
// of something done (FEBRABAN list G059: "00", "03", "BD", "BE", "BF"), each
// once, in the record's order. None: accepted.
QStringList OcorrenciasDeRecusa(const QString &record);
// The text of an occurrence code in the FEBRABAN list G059.
QString TextoOcorrencia(const QString &codigo);
// "AH - Número sequencial do registro no lote inválido; ..."
QString DescreveOcorrencias(const QStringList &codigos);

// The confirmation of the FEBRABAN profiles: TipoConfirmacao 0, caption
// "Confirmação de Pagamentos", IR1 "00" or "BD" confirms, the button enabled.
class PaymentConfirmation : public Confirmation
{
public:
    explicit PaymentConfirmation(bool setsAgendamento) : setsAgendamento_(setsAgendamento) {}
    void start(ReturnContext &context, const QString &header, const LinePlace &place) override;
    void classify(ReturnRow &row, const ReturnRecord &segment) override;
    void finish(ReturnContext &context) override;
    bool rowsApart() const override { return true; }

private:
    bool setsAgendamento_;
};

// The segments of the FEBRABAN layout, the base the banks' profiles edit.
inline constexpr auto FebrabanA = MakeReadRecord("Segmento A (retorno)", 240,
                                                 {
                                                     RecordField::text("FORNECEDOR", 44, 30),
                                                     RecordField::num("BANCO", 21, 3),
                                                     RecordField::textAsIs("AGENCIA", 24, 5),
                                                     RecordField::textAsIs("DIGITO_AGENCIA", 29, 1),
                                                     RecordField::num("CONTA_CORRENTE", 30, 12),
                                                     RecordField::textAsIs("DIGITO_CONTA_CORRENTE", 42, 1),
                                                     RecordField::textAsIs("NUMERO_PAGAMENTO", 74, 20),
                                                     RecordField::date("DATA_VENCIMENTO", 94),
                                                     RecordField::date("DATA_PAGAMENTO", 155),
                                                     RecordField::amount("VALOR_DOCUMENTO", 163, 15),
                                                     RecordField::amount("VALOR_PAGAMENTO", 163, 15),
                                                 });
inline constexpr auto FebrabanJ = MakeReadRecord("Segmento J (retorno)", 240,
                                                 {
                                                     RecordField::num("BANCO", 18, 3),
                                                     RecordField::text("FORNECEDOR", 62, 30),
                                                     RecordField::date("DATA_VENCIMENTO", 92),
                                                     RecordField::date("DATA_PAGAMENTO", 145),
                                                     RecordField::amount("VALOR_DOCUMENTO", 153, 15),
                                                     RecordField::amount("VALOR_PAGAMENTO", 153, 15),
                                                     RecordField::textAsIs("NUMERO_PAGAMENTO", 183, 20),
                                                 });
// Bank 356 writes its branch and account inside the bar code, at 38-41 and 42-48.
inline constexpr auto FebrabanO = MakeReadRecord("Segmento O (retorno)", 240,
                                                 {
                                                     RecordField::num("BANCO", 18, 3),
                                                     RecordField::textAsIs("AGENCIA", 38, 4),
                                                     RecordField::num("CONTA_CORRENTE", 42, 7),
                                                     RecordField::text("FORNECEDOR", 62, 30),
                                                     RecordField::date("DATA_VENCIMENTO", 92),
                                                     RecordField::date("DATA_PAGAMENTO", 100),
                                                     RecordField::amount("VALOR_DOCUMENTO", 108, 15),
                                                     RecordField::amount("VALOR_PAGAMENTO", 108, 15),
                                                     RecordField::textAsIs("NUMERO_PAGAMENTO", 123, 20),
                                                 });
inline constexpr auto FebrabanN = MakeReadRecord("Segmento N (retorno)", 240,
                                                 {
                                                     RecordField::num("BANCO", 1, 3),
                                                     RecordField::textAsIs("NUMERO_PAGAMENTO", 18, 20),
                                                     RecordField::text("FORNECEDOR", 58, 30),
                                                     RecordField::date("DATA_VENCIMENTO", 88),
                                                     RecordField::date("DATA_PAGAMENTO", 88),
                                                     RecordField::amount("VALOR_DOCUMENTO", 96, 15),
                                                     RecordField::amount("VALOR_PAGAMENTO", 96, 15),
                                                 });

// The FEBRABAN lote sums: the trailer states it at 24-41; segment A adds the
// payment's value (120-134) or the value paid (163-177), segment J the
// payment's value (153-167) or the title's (100-114), O and N their value.
// Our remittance files sum the first of each.
inline constexpr auto FebrabanTrailerSoma = MakeReadRecord("Trailer de lote (retorno)", 240,
                                                           {RecordField::amount("SOMATORIA", 24, 18)});
inline constexpr auto FebrabanSomaA = MakeReadRecord("Segmento A (soma do lote)", 240,
                                                     {
                                                         RecordField::amount("VALOR", 120, 15),
                                                         RecordField::amount("VALOR_ALTERNATIVO", 163, 15),
                                                     });
inline constexpr auto FebrabanSomaJ = MakeReadRecord("Segmento J (soma do lote)", 240,
                                                     {
                                                         RecordField::amount("VALOR", 153, 15),
                                                         RecordField::amount("VALOR_ALTERNATIVO", 100, 15),
                                                     });
inline constexpr auto FebrabanSomaO = MakeReadRecord("Segmento O (soma do lote)", 240,
                                                     {RecordField::amount("VALOR", 108, 15)});
inline constexpr auto FebrabanSomaN = MakeReadRecord("Segmento N (soma do lote)", 240,
                                                     {RecordField::amount("VALOR", 96, 15)});
inline constexpr LoteSum FebrabanSums[] = {
    {'A', FebrabanSomaA, FebrabanTrailerSoma},
    {'J', FebrabanSomaJ, FebrabanTrailerSoma},
    {'O', FebrabanSomaO, FebrabanTrailerSoma},
    {'N', FebrabanSomaN, FebrabanTrailerSoma},
};

inline constexpr Segment FebrabanSegments[] = {
    {'A', FebrabanA, Display::Account, 0},
    {'J', FebrabanJ, Display::Name, 0},
    {'O', FebrabanO, Display::BarCodeBank, 356},
    {'N', FebrabanN, Display::Account, 0},
};

} // namespace Cnab240Retorno
