#pragma once

#include "payments/returns/ReturnRecord.h"

#include <span>

// The CNAB 240 payment return family: one reader, one profile per bank. Every
// record is 240 characters: bank code at 1-3, record type at 8 ("0" file
// header, "1" batch header, "3" detail, "5" batch trailer, "9" file trailer),
// segment at 14; a batch header carries the payment form at 12-13 for the
// details that follow.
namespace Cnab240 {

inline constexpr ReturnField BankCode{"CODIGO_BANCO", 1, 3};
inline constexpr ReturnField ServiceType{"TIPO_SERVICO", 10, 2};
inline constexpr ReturnField PaymentForm{"FORMA_PAGAMENTO", 12, 2};
inline constexpr ReturnField Occurrences[5] = {
    {"IR1", 231, 2}, {"IR2", 233, 2}, {"IR3", 235, 2}, {"IR4", 237, 2}, {"IR5", 239, 2}};
inline constexpr int RecordTypePosition = 8;
inline constexpr int SegmentPosition = 14;

// How CAMPO_TOTAL is composed for a segment.
enum class Display {
    Account,    // BANCO/AGENCIA-DIGITO/CONTA-DIGITO
    Name,       // BANCO/FORNECEDOR
    BarCodeBank // segment O: the account form, with branch and account read
                // from inside the bar code, when the bar code's bank is the
                // profile's; the name form otherwise
};

// The fields of one detail segment. A field left absent leaves its column
// empty.
struct Segment {
    char code = 0;
    ReturnField item;         // the item number looked up, and NUMERO_PAGAMENTO
    ReturnField transferItem; // HSBC: the number looked up in a transfer batch
    ReturnField fornecedor;
    ReturnField banco;
    ReturnField agencia;
    ReturnField digitoAgencia;
    ReturnField conta;
    ReturnField digitoConta;
    ReturnField valorDocumento; // digits with two implied decimals, or the
    ReturnField valorPagamento; // integer part when valorDecimais is present
    ReturnField valorDecimais;
    ReturnField vencimento; // DDMMYYYY
    ReturnField pagamento;  // DDMMYYYY
    Display display = Display::Account;
    int barCodeBank = 0;
};

// How the item number of a detail is read.
enum class ItemNumber {
    Digits,         // the digits of the field; no digit: no match; NUMERO_PAGAMENTO keeps its zeros
    DigitsAsNumber, // the number its digits write (0 without digits); NUMERO_PAGAMENTO without zeros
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
    // After the file is read; header is the first line when the profile reads
    // it before the details (null otherwise).
    virtual void start(ReturnContext &context, const ReturnRecord *header) = 0;
    // For every accepted detail, before its look-up.
    virtual void detail(ReturnContext &, const ReturnRecord &) {}
    // Classifies a matched row that carries a payment date.
    virtual void classify(ReturnRow &row, const ReturnRecord &record, const Segment &segment) = 0;
    // At the end: the window's last state.
    virtual void finish(ReturnContext &context) = 0;
};

struct Profile {
    bool headerBeforeDetails = false; // read the first line before the details
    J52 j52 = J52::NotRecognised;
    ItemNumber itemNumber = ItemNumber::Digits;
    int occurrenceCount = 5;    // IR1..IRn read from 231-240
    bool transferBatches = false; // HSBC: a batch of service type "50" holds transfers
    std::span<const Segment> segments;
};

// Reads the file named in the window under the profile.
void Read(ReturnContext &context, const Profile &profile, Confirmation &confirmation);

// The confirmation of the FEBRABAN profiles: TipoConfirmacao 0, caption
// "Confirmação de Pagamentos", IR1 "00" or "BD" confirms, the button enabled.
class PaymentConfirmation : public Confirmation
{
public:
    explicit PaymentConfirmation(bool setsAgendamento) : setsAgendamento_(setsAgendamento) {}
    void start(ReturnContext &context, const ReturnRecord *header) override;
    void classify(ReturnRow &row, const ReturnRecord &record, const Segment &segment) override;
    void finish(ReturnContext &context) override;

private:
    bool setsAgendamento_;
};

// The segments of the FEBRABAN layout, the base the banks' profiles edit.
inline constexpr Segment FebrabanA{
    'A', {"NUMERO_PAGAMENTO", 74, 20}, {}, {"FORNECEDOR", 44, 30}, {"BANCO", 21, 3}, {"AGENCIA", 24, 5},
    {"DIGITO_AGENCIA", 29, 1}, {"CONTA_CORRENTE", 30, 12}, {"DIGITO_CONTA_CORRENTE", 42, 1},
    {"VALOR_DOCUMENTO", 163, 15}, {"VALOR_PAGAMENTO", 163, 15}, {}, {"DATA_VENCIMENTO", 94, 8},
    {"DATA_PAGAMENTO", 155, 8}, Display::Account, 0};
inline constexpr Segment FebrabanJ{
    'J', {"NUMERO_PAGAMENTO", 183, 20}, {}, {"FORNECEDOR", 62, 30}, {"BANCO", 18, 3}, {}, {}, {}, {},
    {"VALOR_DOCUMENTO", 153, 15}, {"VALOR_PAGAMENTO", 153, 15}, {}, {"DATA_VENCIMENTO", 92, 8},
    {"DATA_PAGAMENTO", 145, 8}, Display::Name, 0};
// Bank 356 writes its branch and account inside the bar code, at 38-41 and 42-48.
inline constexpr Segment FebrabanO{
    'O', {"NUMERO_PAGAMENTO", 123, 20}, {}, {"FORNECEDOR", 62, 30}, {"BANCO", 18, 3}, {"AGENCIA", 38, 4}, {},
    {"CONTA_CORRENTE", 42, 7}, {}, {"VALOR_DOCUMENTO", 108, 15}, {"VALOR_PAGAMENTO", 108, 15}, {},
    {"DATA_VENCIMENTO", 92, 8}, {"DATA_PAGAMENTO", 100, 8}, Display::BarCodeBank, 356};
inline constexpr Segment FebrabanN{
    'N', {"NUMERO_PAGAMENTO", 18, 20}, {}, {"FORNECEDOR", 58, 30}, {"BANCO", 1, 3}, {}, {}, {}, {},
    {"VALOR_DOCUMENTO", 96, 15}, {"VALOR_PAGAMENTO", 96, 15}, {}, {"DATA_VENCIMENTO", 88, 8},
    {"DATA_PAGAMENTO", 88, 8}, Display::Account, 0};

inline constexpr Segment FebrabanSegments[] = {FebrabanA, FebrabanJ, FebrabanO, FebrabanN};

} // namespace Cnab240
