#pragma once

#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"
#include "platform/types/Exception.h"
#include "platform/types/TextFile.h"

#include <QString>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The one engine for the fixed-width records of bank files (payment
// remittances, payment returns, CNAB 240 and CNAB 400 collection files).
//
// A record type is a constant table of fields, written as the bank manual
// lists them: name, first position (from 1), length, kind. The table is checked
// while the program is compiled: the fields must follow each other without gap
// or overlap from position 1 to the record width, fixed values must fit, names
// must be unique. A wrong table does not build.
//
//     // FEBRABAN CNAB 240, file trailer (sample line: "34199999" + blanks ...)
//     inline constexpr auto TrailerArquivo = MakeRecord("Trailer de arquivo", 240, {
//         RecordField::num("BANCO", 1, 3),
//         RecordField::constant("LOTE", 4, "9999"),
//         RecordField::constant("TIPO_REGISTRO", 8, "9"),
//         RecordField::blank("BRANCOS", 9, 9),
//         RecordField::num("QTDE_LOTES", 18, 6),
//         RecordField::num("QTDE_REGISTROS", 24, 6),
//         RecordField::zeros("QTDE_CONTAS", 30, 6),
//         RecordField::blank("BRANCOS", 36, 205),
//     });
//
//     FixedRecord t(TrailerArquivo);
//     t.set("BANCO", 341).set("QTDE_LOTES", lotes).set("QTDE_REGISTROS", registros);
//     t.writeTo(writer);                            // TextFileWriter: one line, CR LF
//
//     FixedRecord r = FixedRecord::parse(TrailerArquivo, line, reader.place());
//     qint64 lotes = r.number("QTDE_LOTES");
//
// A bank's departures are edits of its family's table, never a copy:
//
//     inline constexpr auto HeaderArquivoItau = Febraban240::HeaderArquivo
//         .renamed("Header de arquivo Itaú")
//         .withFixed("VERSAO_LAYOUT", "080")                     // another fixed value
//         .with("CONVENIO", RecordField::blank("BRANCOS", 33, 20))     // same positions, other kind
//         .replace("RESERVADO_BANCO", {                          // one field becomes two
//             RecordField::text("PIX", 172, 3), RecordField::blank("BRANCOS", 175, 17)});
//
// Kinds and what writing does (each set() converts and checks at once):
//   num      digits only, zero-filled on the left; an integer or digit text
//            (blanks around are dropped, empty is zero). More digits than the
//            field holds is an error unless the field says keepFirst() or keepLast().
//   text     accents folded (FoldAccents), upper-cased, blank-filled on the right,
//            cut to the field (keepFirst); mustFit() makes a longer text an error,
//            rightAligned() fills on the left and keeps the last characters.
//   textAsIs the same without folding and upper-casing (keys, codes, e-mail).
//   amount   a Currency written in cents (or the decimals given), rounded half
//            away from zero, zero-filled; negative or too long is an error.
//   date     a DateTime in the field's form (DDMMYYYY, DDMMYY, YYYYMMDD, YYMMDD,
//            HHNNSS, HHNN); a zero DateTime writes zeros.
//   blank / zeros / constant   never set: blanks, zeros or the fixed text.
// A control character (tab, CR, LF ...) in any value is an error. Every error is
// a FixedRecordError naming the record, the field, its positions and the value.
//
// Reading slices a line with the same table: raw() the exact slice, text() the
// slice without surrounding blanks, number(), amount() (cents, or the field's
// decimals), date() (all zeros or all blanks is "no date": a zero DateTime; a
// two-digit year above 69 is 19yy, else 20yy, unless the field says
// inCentury(2000)). A line of another length (unless read with
// LineLength::Lenient), or a field that does not convert, is a
// FixedRecordError that says file, line, position, field and value.
//
// A read table (MakeReadRecord) lists only the fields a reader takes from a
// record, in any order: they may leave gaps and overlap (a bank code read inside
// a bar code), but each must lie within the record width. It is never written.
//
// Tables live as `inline constexpr` variables at namespace scope; a FixedRecord
// keeps a reference to its table, so it cannot be built from a temporary one.

enum class FieldKind : std::uint8_t { Numeric, Text, TextAsIs, Amount, Date, Blank };
enum class DateForm : std::uint8_t { DDMMYYYY, DDMMYY, YYYYMMDD, YYMMDD, HHNNSS, HHNN };

// How parse() takes a line whose length is not the record width: Exact makes
// it an error; Lenient reads it as the bank readers always did, a short line as
// if blank-filled and the characters past the width ignored.
enum class LineLength : std::uint8_t { Exact, Lenient };

// What happens to a value longer than its field.
enum class FieldFit : std::uint8_t { Error, KeepFirst, KeepLast };

enum class TableProblem : std::uint8_t {
    None,
    NoName,
    NoFields,
    FieldWithoutName,
    FieldWithoutLength,
    GapOrOverlap,
    FixedTooLong,
    FixedNotAscii,
    FixedNotDigits,
    DateLength,
    AmountDecimals,
    DuplicateName,
    WidthMismatch,
    UnknownField,
    ReplacePastTheEnd,
    FieldPastWidth,
};

namespace fixed_record_detail {
// Called only when a table is wrong. It is not constexpr, so reaching it stops
// the compilation, and the compiler's message names the fault:
//   call to non-'constexpr' function 'void fixed_record_detail::record_table_is_wrong()
//   [with TableProblem Fault = TableProblem::GapOrOverlap]'
// followed by the table as written. It is never defined: it is never called
// while the program runs.
template <TableProblem Fault>
void record_table_is_wrong();

constexpr int dateFormLength(DateForm f)
{
    switch (f) {
    case DateForm::DDMMYYYY:
    case DateForm::YYYYMMDD:
        return 8;
    case DateForm::HHNN:
        return 4;
    default:
        return 6;
    }
}

constexpr bool isDigits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

constexpr bool isPrintableAscii(std::string_view s)
{
    for (char c : s)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}
} // namespace fixed_record_detail

struct RecordField {
    std::string_view name;
    int first = 0;
    int length = 0;
    FieldKind kind = FieldKind::Text;
    std::string_view fixed = {}; // a constant field's text; no data() means none
    FieldFit fit = FieldFit::Error;
    bool alignRight = false;
    int decimals = 2;
    DateForm form = DateForm::DDMMYYYY;
    int century = 0; // two-digit years on read: 0 = above 69 is 19yy, else 20yy

    constexpr int last() const { return first + length - 1; }
    constexpr bool isFixed() const { return fixed.data() != nullptr || kind == FieldKind::Blank; }

    static constexpr RecordField num(std::string_view name, int first, int length)
    {
        return {name, first, length, FieldKind::Numeric};
    }
    static constexpr RecordField text(std::string_view name, int first, int length)
    {
        RecordField f{name, first, length, FieldKind::Text};
        f.fit = FieldFit::KeepFirst;
        return f;
    }
    static constexpr RecordField textAsIs(std::string_view name, int first, int length)
    {
        RecordField f = text(name, first, length);
        f.kind = FieldKind::TextAsIs;
        return f;
    }
    static constexpr RecordField amount(std::string_view name, int first, int length, int decimals = 2)
    {
        RecordField f{name, first, length, FieldKind::Amount};
        f.decimals = decimals;
        return f;
    }
    static constexpr RecordField date(std::string_view name, int first, DateForm form = DateForm::DDMMYYYY)
    {
        RecordField f{name, first, fixed_record_detail::dateFormLength(form), FieldKind::Date};
        f.form = form;
        return f;
    }
    static constexpr RecordField blank(std::string_view name, int first, int length)
    {
        return {name, first, length, FieldKind::Blank};
    }
    static constexpr RecordField zeros(std::string_view name, int first, int length)
    {
        RecordField f{name, first, length, FieldKind::Numeric};
        f.fixed = "";
        return f;
    }
    // A fixed text: digits make a numeric field, anything else a text field.
    static constexpr RecordField constant(std::string_view name, int first, std::string_view value)
    {
        RecordField f{name, first, int(value.size()),
                fixed_record_detail::isDigits(value) ? FieldKind::Numeric : FieldKind::TextAsIs};
        f.fixed = value;
        return f;
    }
    // The same, in a field wider than the value (filled as its kind fills).
    static constexpr RecordField constant(std::string_view name, int first, int length, std::string_view value)
    {
        RecordField f = constant(name, first, value);
        f.length = length;
        return f;
    }

    constexpr RecordField keepFirst() const { return withFit(FieldFit::KeepFirst); }
    constexpr RecordField keepLast() const { return withFit(FieldFit::KeepLast); }
    constexpr RecordField mustFit() const { return withFit(FieldFit::Error); }
    // Two-digit years read in this century (2000: "01012070" ... always 20yy).
    constexpr RecordField inCentury(int firstYear) const
    {
        RecordField f = *this;
        f.century = firstYear;
        return f;
    }
    constexpr RecordField rightAligned() const
    {
        RecordField f = *this;
        f.alignRight = true;
        if (f.fit == FieldFit::KeepFirst)
            f.fit = FieldFit::KeepLast;
        return f;
    }

private:
    constexpr RecordField withFit(FieldFit fit) const
    {
        RecordField f = *this;
        f.fit = fit;
        return f;
    }
};

// A record table seen without its size: what FixedRecord works on.
struct RecordLayout {
    std::string_view name;
    int width = 0;
    const RecordField *fields = nullptr;
    std::size_t count = 0;
    bool readOnly = false; // a read table (MakeReadRecord)

    const RecordField *begin() const { return fields; }
    const RecordField *end() const { return fields + count; }
    // The field of that name, or nullptr.
    const RecordField *find(std::string_view fieldName) const;
    // The field that holds the position (from 1), or nullptr.
    const RecordField *at(int position) const;
};

template <std::size_t N>
struct RecordTable {
    std::string_view name;
    int width = 0;
    std::array<RecordField, N> fields{};
    bool readOnly = false; // a read table (MakeReadRecord)

    constexpr operator RecordLayout() const & { return {name, width, fields.data(), N, readOnly}; }
    operator RecordLayout() const && = delete; // a view of a temporary table would dangle

    consteval int indexOf(std::string_view fieldName) const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (fields[i].name == fieldName && fields[i].kind != FieldKind::Blank)
                return int(i);
        for (std::size_t i = 0; i < N; ++i)
            if (fields[i].name == fieldName)
                return int(i);
        fixed_record_detail::record_table_is_wrong<TableProblem::UnknownField>();
        return -1;
    }
    consteval bool has(std::string_view fieldName) const
    {
        for (const RecordField &f : fields)
            if (f.name == fieldName)
                return true;
        return false;
    }

    consteval RecordTable renamed(std::string_view newName) const
    {
        RecordTable t = *this;
        t.name = newName;
        return t;
    }

    // The named field becomes a constant with this text.
    consteval RecordTable withFixed(std::string_view fieldName, std::string_view value) const
    {
        RecordTable t = *this;
        RecordField &f = t.fields[indexOf(fieldName)];
        f.fixed = value;
        if (f.kind == FieldKind::Blank || f.kind == FieldKind::Amount || f.kind == FieldKind::Date)
            f.kind = fixed_record_detail::isDigits(value) ? FieldKind::Numeric : FieldKind::TextAsIs;
        check(t);
        return t;
    }

    // The named field is replaced by another over the same positions.
    consteval RecordTable with(std::string_view fieldName, RecordField replacement) const
    {
        RecordTable t = *this;
        t.fields[indexOf(fieldName)] = replacement;
        check(t);
        return t;
    }

    // K fields from the named one on are replaced by the given fields, which must
    // cover the same positions: replace("RESERVADO", {...}) splits one field,
    // replace<2>("AGENCIA", {...}) redraws two.
    template <std::size_t K = 1, std::size_t M>
    consteval RecordTable<N - K + M> replace(std::string_view firstField, const RecordField (&by)[M]) const
    {
        static_assert(K >= 1 && K <= N, "replace: bad count of fields");
        const std::size_t at = std::size_t(indexOf(firstField));
        if (at + K > N)
            fixed_record_detail::record_table_is_wrong<TableProblem::ReplacePastTheEnd>();
        RecordTable<N - K + M> t;
        t.name = name;
        t.width = width;
        t.readOnly = readOnly;
        std::size_t o = 0;
        for (std::size_t i = 0; i < at; ++i)
            t.fields[o++] = fields[i];
        for (std::size_t i = 0; i < M; ++i)
            t.fields[o++] = by[i];
        for (std::size_t i = at + K; i < N; ++i)
            t.fields[o++] = fields[i];
        RecordTable<N - K + M>::check(t);
        return t;
    }

    // What is wrong with a table. Checked by MakeRecord and every edit while
    // compiling.
    static constexpr TableProblem problem(const RecordTable &t)
    {
        using namespace fixed_record_detail;
        if (t.name.empty())
            return TableProblem::NoName;
        if (N == 0 || t.width <= 0)
            return TableProblem::NoFields;
        int next = 1;
        for (std::size_t i = 0; i < N; ++i) {
            const RecordField &f = t.fields[i];
            if (f.name.empty())
                return TableProblem::FieldWithoutName;
            if (f.length <= 0)
                return TableProblem::FieldWithoutLength;
            if (t.readOnly && f.last() > t.width)
                return TableProblem::FieldPastWidth;
            if (!t.readOnly && f.first != next)
                return TableProblem::GapOrOverlap;
            next = f.first + f.length;
            if (f.fixed.data() != nullptr) {
                if (int(f.fixed.size()) > f.length)
                    return TableProblem::FixedTooLong;
                if (!isPrintableAscii(f.fixed))
                    return TableProblem::FixedNotAscii;
                if (f.kind == FieldKind::Numeric && !isDigits(f.fixed))
                    return TableProblem::FixedNotDigits;
            }
            if (f.kind == FieldKind::Date && f.length != dateFormLength(f.form))
                return TableProblem::DateLength;
            if (f.kind == FieldKind::Amount && (f.decimals < 0 || f.decimals > 6))
                return TableProblem::AmountDecimals;
            if (f.kind != FieldKind::Blank)
                for (std::size_t j = 0; j < i; ++j)
                    if (t.fields[j].name == f.name && t.fields[j].kind != FieldKind::Blank)
                        return TableProblem::DuplicateName;
        }
        if (!t.readOnly && next - 1 != t.width)
            return TableProblem::WidthMismatch;
        return TableProblem::None;
    }

    static constexpr void check(const RecordTable &t)
    {
        using namespace fixed_record_detail;
        switch (problem(t)) {
        case TableProblem::None:
            return;
        case TableProblem::NoName:
            return record_table_is_wrong<TableProblem::NoName>();
        case TableProblem::NoFields:
            return record_table_is_wrong<TableProblem::NoFields>();
        case TableProblem::FieldWithoutName:
            return record_table_is_wrong<TableProblem::FieldWithoutName>();
        case TableProblem::FieldWithoutLength:
            return record_table_is_wrong<TableProblem::FieldWithoutLength>();
        case TableProblem::GapOrOverlap:
            return record_table_is_wrong<TableProblem::GapOrOverlap>();
        case TableProblem::FixedTooLong:
            return record_table_is_wrong<TableProblem::FixedTooLong>();
        case TableProblem::FixedNotAscii:
            return record_table_is_wrong<TableProblem::FixedNotAscii>();
        case TableProblem::FixedNotDigits:
            return record_table_is_wrong<TableProblem::FixedNotDigits>();
        case TableProblem::DateLength:
            return record_table_is_wrong<TableProblem::DateLength>();
        case TableProblem::AmountDecimals:
            return record_table_is_wrong<TableProblem::AmountDecimals>();
        case TableProblem::DuplicateName:
            return record_table_is_wrong<TableProblem::DuplicateName>();
        case TableProblem::WidthMismatch:
            return record_table_is_wrong<TableProblem::WidthMismatch>();
        case TableProblem::FieldPastWidth:
            return record_table_is_wrong<TableProblem::FieldPastWidth>();
        case TableProblem::UnknownField:
        case TableProblem::ReplacePastTheEnd:
            return; // reported where they happen, not by problem()
        }
    }
};

template <std::size_t N>
consteval RecordTable<N> MakeRecord(std::string_view name, int width, const RecordField (&fields)[N])
{
    RecordTable<N> t;
    t.name = name;
    t.width = width;
    for (std::size_t i = 0; i < N; ++i)
        t.fields[i] = fields[i];
    RecordTable<N>::check(t);
    return t;
}

// A read table: the fields a reader takes, gaps and overlaps allowed.
template <std::size_t N>
consteval RecordTable<N> MakeReadRecord(std::string_view name, int width, const RecordField (&fields)[N])
{
    RecordTable<N> t;
    t.name = name;
    t.width = width;
    t.readOnly = true;
    for (std::size_t i = 0; i < N; ++i)
        t.fields[i] = fields[i];
    RecordTable<N>::check(t);
    return t;
}

// A value that cannot be written to, or read from, a field. The message (in
// Portuguese, for the user) says where; the members let callers and tests tell.
class FixedRecordError : public Exception
{
public:
    FixedRecordError(const QString &message, QString record, QString field, QString value, LinePlace place,
                     int position);

    QString record;
    QString field;
    QString value;
    LinePlace place;
    int position = 0;
};

class FixedRecord
{
public:
    // A record with every field at its default: constants, blanks, zeros.
    explicit FixedRecord(const RecordLayout &layout);
    template <std::size_t N>
    explicit FixedRecord(const RecordTable<N> &table) : FixedRecord(RecordLayout(table))
    {
    }
    template <std::size_t N>
    FixedRecord(const RecordTable<N> &&) = delete; // the record would outlive its table

    // Slices a line with the table; see LineLength for lines of another width.
    static FixedRecord parse(const RecordLayout &layout, const QString &line, const LinePlace &place = {},
                             LineLength length = LineLength::Exact);
    template <std::size_t N>
    static FixedRecord parse(const RecordTable<N> &table, const QString &line, const LinePlace &place = {},
                             LineLength length = LineLength::Exact)
    {
        return parse(RecordLayout(table), line, place, length);
    }

    FixedRecord &set(std::string_view field, const QString &value);
    FixedRecord &set(std::string_view field, const char *value) { return set(field, QString::fromUtf8(value)); }
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t>)
    FixedRecord &set(std::string_view field, T value)
    {
        return setInteger(field, QString::number(value), value < 0);
    }
    FixedRecord &set(std::string_view field, Currency value);
    FixedRecord &set(std::string_view field, DateTime value);

    const QString &toLine() const { return line_; }
    // Writes the record as the writer's next line. A character the file's
    // encoding cannot hold is a FixedRecordError naming the field.
    void writeTo(TextFileWriter &writer) const;

    QString raw(std::string_view field) const;
    QString text(std::string_view field) const;
    bool isBlank(std::string_view field) const;
    std::int64_t number(std::string_view field) const;
    Currency amount(std::string_view field) const;
    DateTime date(std::string_view field) const;

    const RecordLayout &layout() const { return layout_; }
    const LinePlace &place() const { return place_; }

private:
    const RecordField &field(std::string_view name) const;
    FixedRecord &setInteger(std::string_view field, const QString &digits, bool negative);
    void put(const RecordField &f, const QString &value);
    [[noreturn]] void fail(const RecordField &f, const QString &value, const QString &problem) const;

    RecordLayout layout_;
    QString line_;
    LinePlace place_;
    bool read_ = false;
};
