#pragma once

#include "payments/returns/LookupsAhead.h"
#include "payments/returns/ReturnContext.h"
#include "platform/types/FixedRecord.h"
#include "platform/types/TextFile.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <bit>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

// A number, amount or date that ReturnRecord::checkValues read from a field,
// kept so that whoever reads the same field of the same line again does not
// convert it twice. Not kept: a value the check did not convert (a blank
// amount, a number of more digits than the quick reading takes), which is
// then read from the line as ever. Packed (nine bytes): a reading keeps a
// few for each of the file's details.
class [[gnu::packed]] KeptValue
{
public:
    KeptValue() = default;
    KeptValue(std::optional<qint64> number) : bits_(number.value_or(0)), state_(number ? Set : Null) {}
    KeptValue(Currency amount) : bits_(amount.raw()), state_(Set) {}
    KeptValue(std::optional<DateTime> date)
        : bits_(date ? std::bit_cast<qint64>(date->value()) : 0), state_(date ? Set : Null)
    {
    }

    bool isKept() const { return state_ != NotKept; }
    // The value as kept (of the kind the field was read as).
    std::optional<qint64> number() const { return state_ == Set ? std::optional(bits_) : std::nullopt; }
    Currency amount() const { return Currency::fromRaw(bits_); }
    std::optional<DateTime> date() const
    {
        return state_ == Set ? std::optional(DateTime(std::bit_cast<double>(bits_))) : std::nullopt;
    }

private:
    enum State : quint8 { NotKept, Null, Set };
    qint64 bits_ = 0; // a number, an amount's raw units or a date's days, by the field's kind
    State state_ = NotKept;
};

// One line of a return file read through one of the reader's tables (read
// tables of the FixedRecord engine: only the fields the reader takes). A field
// the table does not carry reads as empty, so a layout leaves a column empty by
// leaving the field out. The fields are read where they lie in the line (no
// text made but for a text asked for); conversion errors are the engine's,
// which is called only then: they tell the file, line, position, field and
// value.
class ReturnRecord
{
public:
    // A line shorter than the table reads as if filled with blanks.
    ReturnRecord(const RecordLayout &table, const QString &line, const LinePlace &place)
        : layout_(table), line_(line), place_(place)
    {
        if (line_.size() < table.width)
            line_.resize(table.width, u' ');
    }

    bool has(std::string_view field) const { return layout_.find(field) != nullptr; }
    const RecordField *field(std::string_view name) const { return layout_.find(name); }
    // The record's line in its file, from 1.
    int line() const { return place_.line; }
    // The exact slice, and the slice without surrounding blanks.
    QString raw(std::string_view field) const { return rawView(field).toString(); }
    QString text(std::string_view field) const { return textView(field).toString(); }
    // The same, read where they lie in the line (empty for a field the table
    // does not carry): what the checks and conversions read, no text made.
    QStringView rawView(std::string_view field) const { return rawView(layout_.find(field)); }
    QStringView textView(std::string_view field) const { return trimmedView(rawView(field)); }

    // A field written to a numeric column: empty gives null, an optionally
    // signed integer within blanks its value, anything else the engine's error.
    std::optional<qint64> number(std::string_view field) const { return number(layout_.find(field)); }
    // A header indicator read as an integer (an error when it is not one).
    int integer(std::string_view field) const { return int(engine().number(field)); }
    // Digits with implied decimals, blanks around them dropped as in every
    // field (an error when anything else is left).
    Currency amount(std::string_view field) const;
    // An integer part and its two decimals in separate fields.
    Currency amount(std::string_view integerPart, std::string_view decimals) const;

    // A date field that is blank or all zeros is no date (text() drops the
    // blanks), and so is a date before PrimeiraDataRetorno: banks write such a
    // date (01/01/0001) where a payment has not been made.
    // A date that does not exist counts as one (date() tells where it is).
    bool hasDate(std::string_view field) const { return hasDate(layout_.find(field)); }
    // No date gives null; a date that does not exist (32/13/2026) is the
    // engine's error.
    std::optional<DateTime> date(std::string_view field) const { return date(layout_.find(field)); }

    // The same by a field of the record's table found beforehand (nullptr: a
    // field the table does not carry), for the fields read on every line.
    QStringView rawView(const RecordField *f) const { return f ? slice(*f) : QStringView(); }
    QStringView textView(const RecordField *f) const { return trimmedView(rawView(f)); }
    std::optional<qint64> number(const RecordField *f) const { return f ? number(*f) : std::nullopt; }
    Currency amount(const RecordField &f) const;
    bool hasDate(const RecordField *f) const;
    std::optional<DateTime> date(const RecordField *f) const { return f ? date(*f) : std::nullopt; }

    // Reads every number, amount and date of the table that is not blank:
    // the first that cannot be read is the engine's error (file, line,
    // position, field). `keep(field, value)` is handed the value of each
    // field it read, in the table's order, as KeptValue (see there).
    template <class Keep>
    void checkValues(Keep keep) const;
    void checkValues() const
    {
        checkValues([](const RecordField &, const KeptValue &) {});
    }
    // The conversions above, taking a value kept by checkValues when there
    // is one.
    std::optional<qint64> number(const RecordField *f, const KeptValue &kept) const
    {
        return kept.isKept() ? kept.number() : number(f);
    }
    Currency amount(const RecordField &f, const KeptValue &kept) const
    {
        return kept.isKept() ? kept.amount() : amount(f);
    }
    std::optional<DateTime> date(const RecordField *f, const KeptValue &kept) const
    {
        return kept.isKept() ? kept.date() : date(f);
    }
    bool hasDate(const RecordField *f, const KeptValue &kept) const
    {
        return kept.isKept() ? kept.date().has_value() : hasDate(f);
    }

    // The view without the blanks around it, as QStringView::trimmed() cuts
    // them (inline: every field a reading takes is trimmed).
    static QStringView trimmedView(QStringView v)
    {
        qsizetype from = 0, to = v.size();
        while (from < to && v[from].isSpace())
            ++from;
        while (to > from && v[to - 1].isSpace())
            --to;
        return v.sliced(from, to - from);
    }
    // Whether the text is decimal digits alone (an empty text is not).
    static bool isDigits(QStringView text);
    // Digits without their leading zeros ("0" for zeros alone).
    static QStringView withoutLeadingZeros(QStringView digits)
    {
        qsizetype zeros = 0;
        while (zeros + 1 < digits.size() && digits[zeros] == u'0')
            ++zeros;
        return digits.sliced(zeros);
    }

private:
    QStringView slice(const RecordField &f) const { return QStringView(line_).mid(f.first - 1, f.length); }
    // The engine's record of the line, for its errors and its rare forms.
    FixedRecord engine() const { return FixedRecord::parse(layout_, line_, place_, LineLength::Lenient); }
    std::optional<qint64> number(const RecordField &f) const;
    std::optional<DateTime> date(const RecordField &f) const;
    // The quick readings of a field's text without blanks around it: none
    // for what they do not read (the routines above take it then).
    static std::optional<qint64> quickNumber(QStringView text);
    static std::optional<Currency> quickAmount(const RecordField &f, QStringView text);

    RecordLayout layout_;
    QString line_;
    LinePlace place_;
};

template <class Keep>
void ReturnRecord::checkValues(Keep keep) const
{
    for (const RecordField &f : layout_) {
        if (f.kind == FieldKind::Date) {
            keep(f, KeptValue(date(f))); // blank or all zeros: no date
            continue;
        }
        if (f.kind != FieldKind::Numeric && f.kind != FieldKind::Amount)
            continue;
        const QStringView value = trimmedView(slice(f));
        if (value.isEmpty()) {
            if (f.kind == FieldKind::Numeric)
                keep(f, KeptValue(std::optional<qint64>()));
            continue; // a blank field holds nothing to read
        }
        if (f.kind == FieldKind::Numeric) {
            if (const std::optional<qint64> n = quickNumber(value))
                keep(f, KeptValue(n));
            else if (!isDigits(value))
                keep(f, KeptValue(number(f))); // the engine's error when it is none
        } else {
            if (const std::optional<Currency> a = quickAmount(f, value))
                keep(f, KeptValue(*a));
            else if (!isDigits(value))
                keep(f, KeptValue(amount(f))); // the engine's error
        }
    }
}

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
inline const std::optional<ReturnMatch> NoMatch;
// The largest return file read: far above any bank's file (a CNAB 240 file
// of 150,000 payments has 36 MB), so a file past it is no return and is
// refused before it is read; a reading never holds more than this.
inline constexpr qint64 LargestFile = qint64(256) << 20;
// Empties the result and reads the file named in the window (Windows-1252,
// CR LF, LF or CR line ends) whole, holding its bytes and where its lines lie
// (each line decoded when it is read); a file written in UTF-8 is refused,
// and so is anything but a regular file (a folder, a FIFO, a device), without
// waiting on it, and a file larger than LargestFile, before it is read.
TextLines begin(ReturnContext &context);
// A remittance file given as a return: the warning, then the silent abort.
[[noreturn]] void refuseRemittance();
// A damaged file: the button disabled, then the error.
[[noreturn]] void damaged(ReturnContext &context, int line, const QString &what);
// A file of another bank: the file header's field (the bank's code) must be
// `bank`; another code refuses the file whole, naming both codes, before any
// row is shown (the button disabled).
void checkBank(ReturnContext &context, const ReturnRecord &header, std::string_view field, int bank);
// Every line must have the layout's width.
void checkWidths(ReturnContext &context, const TextLines &lines, int width);
// The last record, read through the trailer's table: it must be the trailer
// ("9" at position 1) of a layout without lotes.
ReturnRecord fileTrailer(ReturnContext &context, const TextLines &lines, const RecordLayout &table);
// A trailer's count (or sum) against what the file holds.
void checkTrailer(ReturnContext &context, const ReturnRecord &trailer, std::string_view field, qint64 found,
                  int line, const QString &what);
void checkTrailerSum(ReturnContext &context, const ReturnRecord &trailer, std::string_view field,
                     Currency found, int line, const QString &what);
// Every value of a record is readable (see ReturnRecord::checkValues; `keep`
// is handed the values read).
template <class Keep>
void checkValues(ReturnContext &context, const ReturnRecord &record, Keep keep)
{
    try {
        record.checkValues(keep);
    } catch (const FixedRecordError &) {
        context.janela.setProcessaHabilitado(false);
        throw;
    }
}
inline void checkValues(ReturnContext &context, const ReturnRecord &record)
{
    checkValues(context, record, [](const RecordField &, const KeptValue &) {});
}
// The threads that make a reading's rows ahead of the window (see
// matchAndPost).
inline constexpr std::size_t RowMakers = 3;
// Asks `makeRow(row, finding, id, detail, match, maker)` for each detail (id:
// its place among the details, from 1; match: the answer of `matches` for
// the detail's number, one for each detail whose `key` is true, in the
// details' order) to fill an empty row, returning true when the detail has
// one, and posts the rows made in the file's order; returns how many it
// posted. What the reading found in a detail that the clerk must read with
// the rows goes into `finding` (none: left empty), added to `findings` in
// the details' order. The rows go into the window in one call
// (gravaRetornos). With `ahead`, the rows may be made on RowMakers threads
// at once a few thousand ahead of the window taking them (see
// FonteRetornos), `maker` (from 0) naming the thread, each row waiting for
// its own number's answer: `makeRow` must then touch nothing but its row and
// what that thread alone uses, nor any window. Without it each row is made
// on the calling thread (maker 0), in order, as the window takes it, once
// every number has its answer (a row made so may tell the window, which a
// look-up that fails must find untold). The window is told how many details
// had no row.
template <class Detail, class MakeRow>
std::size_t matchAndPost(ReturnContext &context, const std::vector<Detail> &details, LookupsAhead &matches,
                         bool ahead, QStringList &findings, MakeRow makeRow)
{
    matches.close();
    if (!ahead || !matches.ahead())
        matches.waitAll();
    // Which answer is each detail's (none: NoKey).
    constexpr std::size_t NoKey = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> keyOf(details.size(), NoKey);
    for (std::size_t i = 0, nextKey = 0; i < details.size(); ++i)
        if (details[i].key)
            keyOf[i] = nextKey++;
    // The findings by thread, with their details' places, put in order
    // afterwards (they are few).
    std::vector<std::vector<std::pair<std::size_t, QString>>> found(RowMakers);
    const FonteRetornos source{
        details.size(), ahead, RowMakers, [&](std::size_t i, ReturnRow &row, std::size_t maker) {
            QString finding;
            const std::optional<ReturnMatch> &match = keyOf[i] == NoKey ? NoMatch : matches.at(keyOf[i]);
            const bool made = makeRow(row, finding, qint64(i + 1), details[i], match, maker);
            if (!finding.isEmpty())
                found[maker].emplace_back(i, std::move(finding));
            return made;
        }};
    const std::size_t posted = context.janela.gravaRetornos(source);
    matches.waitAll();
    std::vector<std::pair<std::size_t, QString>> all;
    for (auto &some : found)
        std::move(some.begin(), some.end(), std::back_inserter(all));
    std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &[i, finding] : all)
        findings << std::move(finding);
    context.janela.setDetalhesSemPagamento(int(details.size() - posted));
    return posted;
}
// The same for a reading that finds nothing in its rows, each detail naming
// its own number to look up (`key`, none when it names nothing), all looked
// up at once before the rows are made on the calling thread by
// `makeRow(row, id, detail, match)`.
template <class Detail, class MakeRow>
std::size_t matchAndPost(ReturnContext &context, const std::vector<Detail> &details, MakeRow makeRow)
{
    LookupsAhead matches(context.lookups, 0);
    for (const Detail &detail : details)
        if (detail.key)
            matches.add(*detail.key);
    QStringList none;
    return matchAndPost(context, details, matches, false, none,
                        [&](ReturnRow &row, QString &, qint64 id, const Detail &detail,
                            const std::optional<ReturnMatch> &match, std::size_t) { return makeRow(row, id, detail, match); });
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
