#pragma once

#include "foundation/Rotinas.h"
#include "payments/returns/ReturnWindow.h"

#include <QString>
#include <QStringList>

#include <optional>

// A field of a return record: first position (1-based, inclusive, as the bank
// manuals count) and length. A field of length 0 is one the record does not
// carry.
struct ReturnField {
    const char *name = nullptr;
    int first = 0;
    int length = 0;
    constexpr bool present() const { return length > 0; }
};

// The order of the digits of a date field.
// DDMM20YY: six digits read with the century "20" written in front of the year.
enum class DateOrder { DDMMYYYY, YYYYMMDD, DDMMYY, DDMM20YY, YYMMDD };

// One line of a return file, with where it came from, so that a conversion
// error tells the file, line, positions, field and value.
class ReturnRecord
{
public:
    ReturnRecord(const QString &fileName, int lineNumber, const QString &line)
        : fileName_(fileName), lineNumber_(lineNumber), line_(line)
    {
    }

    const QString &line() const { return line_; }
    int lineNumber() const { return lineNumber_; }

    // The characters at the field's positions, as they stand (a short line
    // gives what it has).
    QString raw(const ReturnField &field) const;
    // The same with leading and trailing blanks removed.
    QString text(const ReturnField &field) const;
    // The character at one position, or a blank past the end of the line.
    QChar at(int position) const;

    // A text written to a numeric column: empty gives null; anything but an
    // optionally signed integer ends the reading with EConvertError.
    std::optional<qint64> number(const ReturnField &field) const;
    std::optional<qint64> number(const QString &text, const ReturnField &field) const;
    // A one-digit (or more) header indicator read as an integer; EConvertError
    // when it is not one.
    int integer(const ReturnField &field) const;
    // Digits with two implied decimals; EConvertError when not all digits.
    Currency amount(const ReturnField &field) const;
    // Integer part and two decimals in separate fields, joined as a decimal
    // number; EConvertError when either is not digits.
    Currency amount(const ReturnField &integerPart, const ReturnField &decimals) const;

    // A date field that is blank or all zeros is no date.
    bool hasDate(const ReturnField &field) const;
    // A due date: no date, or one that cannot be converted, gives null.
    std::optional<DateTime> dueDate(const ReturnField &field, DateOrder order) const;
    // A payment or settlement date: no date gives null; a date that cannot be
    // converted ends the reading with EConvertError.
    std::optional<DateTime> date(const ReturnField &field, DateOrder order) const;

    [[noreturn]] void conversionError(const ReturnField &field, const QString &value, const QString &what) const;

private:
    QString fileName_;
    int lineNumber_;
    QString line_;
};

// The lines of a return file, read once: CR LF, LF or CR end a line, and a
// line end at the end of the file adds no empty line. Bank files come in the
// workstation's single-byte code page, Windows-1252. A file that cannot be
// read ends the reading with an Exception naming it.
QStringList ReadReturnFile(const QString &fileName);

// The number written by the decimal digits of a text, as decimal text
// without leading zeros; "0" when the text has no digit.
QString ConverteDigitosEmNumero(const QString &text);
// A text that is an optionally signed integer, as decimal text without
// leading zeros; none when it is not one.
std::optional<QString> IntegerText(const QString &text);

// Occurrence codes: whether any of the row's IR1-IR5 is the code.
bool AnyOccurrence(const ReturnRow &row, const QString &code);

// The common steps of every reading.
namespace ReturnFrame {
// Empties the result and reads the file named in the window.
QStringList begin(ReturnContext &context);
// A remittance file given as a return: the warning, then the silent abort.
[[noreturn]] void refuseRemittance();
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
