#pragma once

#include "payments/returns/ReturnWindow.h"
#include "platform/types/FixedRecord.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

// One line of a return file read through one of the reader's tables (read
// tables of the FixedRecord engine: only the fields the reader takes). A field
// the table does not carry reads as empty, so a layout leaves a column empty by
// leaving the field out. Conversion errors are the engine's: they tell the
// file, line, position, field and value.
class ReturnRecord
{
public:
    ReturnRecord(const RecordLayout &table, const QString &line, const LinePlace &place)
        : record_(FixedRecord::parse(table, line, place, LineLength::Lenient))
    {
    }

    bool has(std::string_view field) const { return record_.layout().find(field) != nullptr; }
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

    // A date field that is blank or all zeros is no date.
    bool hasDate(std::string_view field) const;
    // A due date: no date, or one that does not convert, gives null.
    std::optional<DateTime> dueDate(std::string_view field) const;
    // A payment or settlement date: no date gives null; one that does not
    // convert ends the reading with the engine's error.
    std::optional<DateTime> date(std::string_view field) const;

private:
    FixedRecord record_;
};

// The lines of a return file, read once (Windows-1252, CR LF, LF or CR line
// ends); a file that cannot be read ends the reading with an Exception naming it.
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
