/*
 * Builds, changes, writes and reads one fixed-width line, guided by a table of fields. line_ holds
 * the whole record as text: the constructor fills it with defaults or parse() takes it from a
 * given line, the set() overloads replace slices through put(), and the readers cut slices out
 * through raw(). Table positions count from 1 and string indexes from 0, hence the first - 1 when
 * slicing. Values that a set() or a reader refuses go to fail(), which throws and never returns,
 * so the code after such a check can rely on it.
 */
#include "platform/types/FixedRecord.h"

#include "platform/types/AccentFolding.h"
#include "platform/types/Format.h"


namespace {

QString qs(std::string_view s)
{
    // The size is passed because a string_view need not end in a zero byte.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

bool allDigits(const QString &s)
{
    // An empty text passes, which lets set() turn an empty number into zeros; the readers test for
    // empty themselves.
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool hasControl(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// The default text of a field: its constant, or the fill of its kind.
QString defaultText(const RecordField &f)
{
    const bool numeric = f.kind == FieldKind::Numeric || f.kind == FieldKind::Amount || f.kind == FieldKind::Date;
    const QChar fill = numeric ? u'0' : u' ';
    QString v = qs(f.fixed);
    if (v.size() >= f.length)
        return v;
    // Numeric kinds are filled on the left whatever their alignment: the constant 12 in a numeric
    // field of 4 gives 0012.
    return numeric || f.alignRight ? QString(f.length - v.size(), fill) + v : v + QString(f.length - v.size(), fill);
}

QString dateText(const RecordField &f, DateTime d)
{
    if (d.isZero())
        return QString(f.length, u'0');
    // In the order of DateForm.
    static const char *const patterns[] = {"ddmmyyyy", "ddmmyy", "yyyymmdd", "yymmdd", "hhnnss", "hhnn"};
    // The enum value is the index into patterns, so a change in the order of DateForm must be made
    // in both places.
    return FormatDateTime(QString::fromLatin1(patterns[int(f.form)]), d);
}

} // namespace

const RecordField *RecordLayout::find(std::string_view fieldName) const
{
    const RecordField *blankMatch = nullptr;
    for (const RecordField &f : *this) {
        // The first letters tell most names apart without a call to compare.
        if (f.name.size() != fieldName.size() || (!f.name.empty() && f.name[0] != fieldName[0]) ||
            f.name != fieldName)
            continue;
        // Blank fields may share a name, even with a field that holds data. The data field wins
        // wherever it stands in the table, and the first blank one is only the fallback.
        if (f.kind != FieldKind::Blank)
            return &f;
        if (!blankMatch)
            blankMatch = &f;
    }
    return blankMatch;
}

const RecordField *RecordLayout::at(int position) const
{
    for (const RecordField &f : *this)
        if (position >= f.first && position <= f.last())
            return &f;
    return nullptr;
}

FixedRecordError::FixedRecordError(const QString &message, QString record_, QString field_, QString value_,
                                   LinePlace place_, int position_)
    : Exception(message), record(std::move(record_)), field(std::move(field_)), value(std::move(value_)),
      place(std::move(place_)), position(position_)
{
}

FixedRecord::FixedRecord(const RecordLayout &layout) : layout_(layout)
{
    // A read table may have gaps, overlaps and any order, so joining its fields' defaults would
    // not give a line of the right width.
    if (layout_.readOnly) {
        line_ = QString(layout_.width, u' ');
        return;
    }
    line_.reserve(layout_.width);
    // Appending is enough here because the table check makes the fields follow each other from
    // position 1 to the width.
    for (const RecordField &f : layout_)
        line_ += defaultText(f);
}

FixedRecord FixedRecord::parse(const RecordLayout &layout, const QString &line, const LinePlace &place,
                               LineLength length)
{
    FixedRecord r(layout);
    r.place_ = place;
    // Makes fail() report file, line and position instead of the field's range in a record being
    // built.
    r.read_ = true;
    if (length == LineLength::Lenient) {
        // Cutting and then filling leaves exactly width characters, so the readers can slice any
        // field without a length test.
        r.line_ = line.left(layout.width);
        r.line_ += QString(layout.width - r.line_.size(), u' ');
        return r;
    }
    if (line.size() != layout.width) {
        QString where;
        if (!place.file.isEmpty())
            where = QStringLiteral("Arquivo %1, ").arg(place.file);
        where += place.line > 0 ? QStringLiteral("linha %1").arg(place.line) : QStringLiteral("linha");
        // No single field is at fault, so the field name is empty, the value is the whole line and
        // the position is one past its end.
        throw FixedRecordError(QStringLiteral("%1: o registro %2 deve ter %3 posições e a linha tem %4.")
                                   .arg(where, qs(layout.name))
                                   .arg(layout.width)
                                   .arg(line.size()),
                               qs(layout.name), QString(), line, place, line.size() + 1);
    }
    r.line_ = line;
    return r;
}

const RecordField &FixedRecord::field(std::string_view name) const
{
    if (const RecordField *f = layout_.find(name))
        return *f;
    throw FixedRecordError(
        QStringLiteral("O registro %1 não tem o campo %2.").arg(qs(layout_.name), qs(name)), qs(layout_.name),
        qs(name), QString(), place_, 0);
}

void FixedRecord::fail(const RecordField &f, const QString &value, const QString &problem) const
{
    QString where;
    if (read_) {
        if (!place_.file.isEmpty())
            where = QStringLiteral("Arquivo %1, ").arg(place_.file);
        if (place_.line > 0)
            where += QStringLiteral("linha %1, ").arg(place_.line);
        where += QStringLiteral("posição %1, campo %2 do registro %3").arg(f.first).arg(qs(f.name), qs(layout_.name));
    } else {
        where = QStringLiteral("Registro %1, campo %2 (posições %3 a %4)")
                    .arg(qs(layout_.name), qs(f.name))
                    .arg(f.first)
                    .arg(f.last());
    }
    // The three texts go into one arg() call, which replaces the markers in a single pass; a %1
    // inside the value is therefore shown as it is.
    throw FixedRecordError(QStringLiteral("%1: o valor '%2' %3.").arg(where, value, problem), qs(layout_.name),
                           qs(f.name), value, place_, f.first);
}

void FixedRecord::put(const RecordField &f, const QString &value)
{
    // Every set() ends here, so this one test protects read tables from all of them.
    if (layout_.readOnly)
        fail(f, value, QStringLiteral("não pode ser gravado: a tabela é só de leitura"));
    // The value must have exactly f.length characters; a shorter or longer one would shift all the
    // fields after it.
    line_.replace(f.first - 1, f.length, value);
}

FixedRecord &FixedRecord::set(std::string_view name, const QString &value)
{
    const RecordField &f = field(name);
    if (f.isFixed())
        fail(f, value, QStringLiteral("não pode ser gravado: o campo é fixo"));
    if (hasControl(value))
        fail(f, value, QStringLiteral("contém um caractere de controle"));

    QString v;
    QChar fill = u' ';
    switch (f.kind) {
    case FieldKind::Numeric:
        v = value.trimmed();
        // Signs, separators and inner blanks are refused, so -5 or 1.000 fails here.
        if (!allDigits(v))
            fail(f, value, QStringLiteral("não é numérico"));
        fill = u'0';
        break;
    case FieldKind::Text:
        v = FoldAccents(value);
        for (QChar &c : v)
            c = c.toUpper();
        break;
    case FieldKind::TextAsIs:
        v = value;
        break;
    default:
        fail(f, value, QStringLiteral("não é do tipo do campo (texto)"));
    }

    // Measured after trimming and folding, since only the converted text has to fit. In a field of
    // 3, 12345 becomes 123 with KeepFirst and 345 with KeepLast.
    if (v.size() > f.length) {
        if (f.fit == FieldFit::Error)
            fail(f, value, QStringLiteral("não cabe em %1 posições").arg(f.length));
        v = f.fit == FieldFit::KeepFirst ? v.left(f.length) : v.right(f.length);
    }
    // A number goes to the right even without alignRight: 42 in a field of 6 is written as 000042.
    const bool left = fill == u'0' || f.alignRight;
    const QString padding(f.length - v.size(), fill);
    put(f, left ? padding + v : v + padding);
    return *this;
}

FixedRecord &FixedRecord::setInteger(std::string_view name, const QString &digits, bool negative)
{
    const RecordField &f = field(name);
    // Tested before set(), which would only see the minus sign and call the number not numeric. In
    // a text field a negative number is allowed and keeps its sign.
    if (negative && f.kind == FieldKind::Numeric)
        fail(f, digits, QStringLiteral("é negativo"));
    // Lets numeric and text constants through on purpose of kind alone; set() then refuses them as
    // fixed.
    if (f.kind != FieldKind::Numeric && f.kind != FieldKind::Text && f.kind != FieldKind::TextAsIs)
        fail(f, digits, QStringLiteral("não é do tipo do campo (número)"));
    return set(name, digits);
}

FixedRecord &FixedRecord::set(std::string_view name, Currency value)
{
    const RecordField &f = field(name);
    const QString shown = FormatCurr(QStringLiteral("0.00##"), value);
    if (f.kind != FieldKind::Amount || f.isFixed())
        fail(f, shown, QStringLiteral("não é do tipo do campo (valor)"));
    if (value < Currency())
        fail(f, shown, QStringLiteral("é negativo"));
    // Units of the field: cents for 2 decimals; exact up to 4, scaled beyond.
    __int128 units = value.raw();
    // raw() counts in units of 0.0001, so a field with 6 decimals needs two more factors of 10.
    // The 128-bit type leaves room for them.
    if (f.decimals >= 4) {
        for (int i = 4; i < f.decimals; ++i)
            units *= 10;
    } else {
        // Rounding comes first, so that the divisions drop only zeros: 12.345 with 2 decimals
        // becomes 12.35, raw 123500, and after two divisions 1235.
        const Currency rounded = value.round(f.decimals, Currency::RoundMode::HalfAwayFromZero);
        units = rounded.raw();
        for (int i = f.decimals; i < 4; ++i)
            units /= 10;
    }
    QString digits;
    // Runs at least once so that zero gives the digit 0. The remainder yields the last digit
    // first, hence prepend, and the negative test above keeps it from 0 to 9.
    do {
        digits.prepend(QChar(u'0' + int(units % 10)));
        units /= 10;
    } while (units > 0);
    if (digits.size() > f.length)
        fail(f, shown, QStringLiteral("não cabe em %1 dígitos").arg(f.length));
    put(f, QString(f.length - digits.size(), u'0') + digits);
    return *this;
}

FixedRecord &FixedRecord::set(std::string_view name, DateTime value)
{
    const RecordField &f = field(name);
    if (f.kind != FieldKind::Date || f.isFixed())
        fail(f, FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), value),
             QStringLiteral("não é do tipo do campo (data)"));
    const QString text = dateText(f, value);
    // Tests the formatted text rather than the date, because a text of another length would break
    // put()'s rule.
    if (text.size() != f.length || !allDigits(text))
        fail(f, FormatDateTime(QStringLiteral("dd/mm/yyyy"), value), QStringLiteral("não é uma data gravável"));
    put(f, text);
    return *this;
}

void FixedRecord::writeTo(TextFileWriter &writer) const
{
    // A result of 0 or more is the index of the first character that doesn't fit. Testing before
    // writeLine() means that a refused record isn't passed to the writer.
    const qsizetype bad = FirstUnencodable(line_, writer.encoding());
    if (bad >= 0) {
        const RecordField &f = *layout_.at(int(bad) + 1);
        const QString value = line_.mid(f.first - 1, f.length);
        throw FixedRecordError(QStringLiteral("Arquivo %1, linha %2, posição %3, campo %4 do registro %5: o valor "
                                              "'%6' contém o caractere '%7', que a codificação %8 não tem.")
                                   .arg(writer.path())
                                   .arg(writer.lineCount() + 1)
                                   .arg(bad + 1)
                                   .arg(qs(f.name), qs(layout_.name), value, line_.at(bad), writer.encoding()),
                               qs(layout_.name), qs(f.name), value, {writer.path(), writer.lineCount() + 1},
                               int(bad) + 1);
    }
    writer.writeLine(line_);
}

QString FixedRecord::raw(std::string_view name) const
{
    const RecordField &f = field(name);
    return line_.mid(f.first - 1, f.length);
}

QString FixedRecord::text(std::string_view name) const
{
    return raw(name).trimmed();
}

bool FixedRecord::isBlank(std::string_view name) const
{
    return text(name).isEmpty();
}

std::int64_t FixedRecord::number(std::string_view name) const
{
    const RecordField &f = field(name);
    const QString v = raw(name);
    // Eighteen digits always fit in 64 bits, so toLongLong() can't overflow. A field of blanks is
    // an error here, not zero, and a longer field is refused even if it starts with zeros.
    if (v.isEmpty() || !allDigits(v) || v.size() > 18)
        fail(f, v, QStringLiteral("não é numérico"));
    return v.toLongLong();
}

Currency FixedRecord::amount(std::string_view name) const
{
    const RecordField &f = field(name);
    const QString v = raw(name);
    if (v.isEmpty() || !allDigits(v))
        fail(f, v, QStringLiteral("não é um valor numérico"));
    // Fields of other kinds can be read as amounts too and are then taken as cents.
    const int decimals = f.kind == FieldKind::Amount ? f.decimals : 2;
    QString text = v;
    if (decimals > 0) {
        // Leaves at least one digit before the point: with 2 decimals, 5 becomes 005 and then
        // 0.05, while 1235 needs no filling and becomes 12.35.
        if (text.size() <= decimals)
            text.prepend(QString(decimals - text.size() + 1, u'0'));
        text.insert(text.size() - decimals, u'.');
    }
    try {
        // The digits are already checked, so a conversion error is reported as a size problem,
        // with the field's place added.
        return Currency::fromString(text);
    } catch (const EConvertError &) {
        fail(f, v, QStringLiteral("é grande demais para um valor"));
    }
}

DateTime FixedRecord::date(std::string_view name) const
{
    const RecordField &f = field(name);
    const QString v = raw(name);
    if (f.kind != FieldKind::Date)
        fail(f, v, QStringLiteral("não está num campo de data"));
    // Comes before the digit test, which would refuse blanks. In a time field all zeros is
    // midnight, which is the same zero DateTime.
    if (v.trimmed().isEmpty() || v.count(u'0') == v.size())
        return DateTime();
    if (!allDigits(v))
        fail(f, v, QStringLiteral("não é uma data"));
    auto n = [&](int from, int len) { return v.mid(from, len).toInt(); };
    // Without a century in the field, 70 gives 1970 and 69 gives 2069; with 2000 set, 70 gives
    // 2070.
    auto century = [&](int yy) { return f.century ? f.century + yy : yy > 69 ? 1900 + yy : 2000 + yy; };
    try {
        switch (f.form) {
        case DateForm::DDMMYYYY:
            return DateTime::fromDate(n(4, 4), n(2, 2), n(0, 2));
        case DateForm::DDMMYY:
            return DateTime::fromDate(century(n(4, 2)), n(2, 2), n(0, 2));
        case DateForm::YYYYMMDD:
            return DateTime::fromDate(n(0, 4), n(4, 2), n(6, 2));
        case DateForm::YYMMDD:
            return DateTime::fromDate(century(n(0, 2)), n(2, 2), n(4, 2));
        case DateForm::HHNNSS:
        case DateForm::HHNN: {
            const int h = n(0, 2), m = n(2, 2), s = f.form == DateForm::HHNNSS ? n(4, 2) : 0;
            // fromDate() checks the dates, but times are computed here and need their own range
            // test. The break leads to the fail() at the end.
            if (h > 23 || m > 59 || s > 59)
                break;
            // The time becomes a fraction of the day's 86400 seconds: 0600 is 21600 seconds, or
            // 0.25.
            return DateTime(double((h * 60 + m) * 60 + s) / 86400.0);
        }
        }
    } catch (const EConvertError &) {
    }
    // Reached by a time out of range and by a date that fromDate() refused, since the empty
    // handler falls through to here.
    fail(f, v, QStringLiteral("não é uma data válida"));
}
