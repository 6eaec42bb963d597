#pragma once

#include "payments/returns/ReturnContext.h"
#include "platform/types/FixedRecord.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <vector>

// One line of a return file read through one of the reader's tables (read
// tables of the FixedRecord engine: only the fields the reader takes). A field
// the table does not carry reads as empty, so a layout leaves a column empty by
// leaving the field out. Conversion errors are the engine's: they tell the
// file, line, position, field and value.
class ReturnRecord
{
public:
    ReturnRecord(const RecordLayout &table, const QString &line, const LinePlace &place)
        : record_(FixedRecord::parse(table, line, place, LineLength::Lenient)), line_(line)
    {
    }

    bool has(std::string_view field) const { return record_.layout().find(field) != nullptr; }
    const RecordField *field(std::string_view name) const { return record_.layout().find(name); }
    // The record's line in its file, from 1.
    int line() const { return record_.place().line; }
    // The exact slice, and the slice without surrounding blanks.
    QString raw(std::string_view field) const { return has(field) ? record_.raw(field) : QString(); }
    QString text(std::string_view field) const { return has(field) ? record_.text(field) : QString(); }

    // A field written to a numeric column: empty gives null, an optionally
    // signed integer within blanks its value, anything else the engine's error.
    std::optional<qint64> number(std::string_view field) const;
    // A header indicator read as an integer (an error when it is not one).
    int integer(std::string_view field) const { return int(record_.number(field)); }
    // Digits with implied decimals, blanks around them dropped as in every
    // field (an error when anything else is left).
    Currency amount(std::string_view field) const;
    // An integer part and its two decimals in separate fields.
    Currency amount(std::string_view integerPart, std::string_view decimals) const;

    // A date field that is blank or all zeros is no date (text() drops the
    // blanks), and so is a date before PrimeiraDataRetorno: banks write such a
    // date (01/01/0001) where a payment has not been made.
    bool hasDate(std::string_view field) const;
    // No date gives null; a date that does not exist (32/13/2026) is the
    // engine's error.
    std::optional<DateTime> date(std::string_view field) const;

    // Reads every number, amount and date of the table that is not blank:
    // the first that cannot be read is the engine's error (file, line,
    // position, field).
    void checkValues() const;

private:
    FixedRecord record_;
    QString line_;
};

// The earliest date a return file can carry: no payment of this system is
// older, so an earlier date is a bank's placeholder for "not yet effected".
inline const DateTime PrimeiraDataRetorno = DateTime::fromDate(1990, 1, 1);

// Where a file shows that it was written in UTF-8 rather than in the banks'
// Windows-1252: the first accented letter (or sign) written as a two-byte
// UTF-8 sequence, as line and position (from 1) of the text read as
// Windows-1252. None when the file shows no such sign.
struct TextPlace {
    int line = 0;
    int position = 0;
};
std::optional<TextPlace> Utf8Sign(const QByteArray &bytes);

// The number written by the decimal digits of a text, as decimal text
// without leading zeros; "0" when the text has no digit.
QString ConverteDigitosEmNumero(const QString &text);
// A text that is an optionally signed integer, as decimal text without
// leading zeros; none when it is not one.
std::optional<QString> IntegerText(const QString &text);

// Occurrence codes: whether any of the row's IR1-IR5 is the code.
bool AnyOccurrence(const ReturnRow &row, const QString &code);

// The common steps of every reading. A file is read and checked whole before
// any row reaches the window: a damaged file (a record of the wrong length, a
// missing or disagreeing trailer, a value that cannot be read) stops the
// reading with a message naming line, position and field, the result empty
// and "Processa Retorno" disabled.
namespace ReturnFrame {
// Empties the result and reads the file named in the window (Windows-1252,
// CR LF, LF or CR line ends) whole, holding little more than its bytes and its
// lines; a file written in UTF-8 is refused, and so is anything but a regular
// file (a folder, a FIFO, a device), without waiting on it.
QStringList begin(ReturnContext &context);
// A remittance file given as a return: the warning, then the silent abort.
[[noreturn]] void refuseRemittance();
// A damaged file: the button disabled, then the error.
[[noreturn]] void damaged(ReturnContext &context, int line, const QString &what);
// A file of another bank: the file header's field (the bank's code) must be
// `bank`; another code refuses the file whole, naming both codes, before any
// row is shown (the button disabled).
void checkBank(ReturnContext &context, const ReturnRecord &header, std::string_view field, int bank);
// Every line must have the layout's width.
void checkWidths(ReturnContext &context, const QStringList &lines, int width);
// The last record, read through the trailer's table: it must be the trailer
// ("9" at position 1) of a layout without lotes.
ReturnRecord fileTrailer(ReturnContext &context, const QStringList &lines, const RecordLayout &table);
// A trailer's count (or sum) against what the file holds.
void checkTrailer(ReturnContext &context, const ReturnRecord &trailer, std::string_view field, qint64 found,
                  int line, const QString &what);
void checkTrailerSum(ReturnContext &context, const ReturnRecord &trailer, std::string_view field,
                     Currency found, int line, const QString &what);
// Every value of a record is readable (see ReturnRecord::checkValues).
void checkValues(ReturnContext &context, const ReturnRecord &record);
// Puts the rows into the window and tells how many details had none.
void post(ReturnContext &context, const std::vector<ReturnRow> &rows, int unmatched);
// Looks up the numbers the details name (a detail's `key`, none when it names
// nothing) all at once, then asks `makeRow(id, detail, match)` for each
// detail in the file's order (id: its place among the details, from 1) and
// posts the rows it makes; returns how many it posted.
template <class Detail, class MakeRow>
std::size_t matchAndPost(ReturnContext &context, const std::vector<Detail> &details, MakeRow makeRow)
{
    std::vector<ReturnKey> keys;
    for (const Detail &detail : details)
        if (detail.key)
            keys.push_back(*detail.key);
    const std::vector<std::optional<ReturnMatch>> matches = context.lookups.find(keys);
    std::vector<ReturnRow> rows;
    std::size_t nextMatch = 0;
    for (std::size_t i = 0; i < details.size(); ++i) {
        const std::optional<ReturnMatch> match = details[i].key ? matches.at(nextMatch++) : std::nullopt;
        if (std::optional<ReturnRow> row = makeRow(qint64(i + 1), details[i], match))
            rows.push_back(std::move(*row));
    }
    post(context, rows, int(details.size() - rows.size()));
    return rows.size();
}
// Positions the result on its first row and sets the button.
void finish(ReturnContext &context, bool processEnabled);
// Classifies a row: confirmed rows take the payment date, rejected ones have it emptied.
void confirm(ReturnRow &row, std::optional<DateTime> paymentDate);
void reject(ReturnRow &row);
} // namespace ReturnFrame

inline const QString SituacaoOk = QStringLiteral("OK");
inline const QString SituacaoRejeitado = QStringLiteral("REJEITADO");
inline const QString LegendaPagamentos = QStringLiteral("Confirmação de Pagamentos");
inline const QString LegendaAgendamento = QStringLiteral("Confirmação de Agendamento");
inline const QString LegendaConsistencia = QStringLiteral("Consistência de Arquivo");
inline const QString MensagemArquivoRemessa =
    QStringLiteral("Atenção! Não pode ser processado no Retorno um arquivo de Remessa!");
