/*
 * Reads and writes one column of whatever record the owning dataset is on; no value is kept here,
 * so the same getter can answer differently once the dataset moves. A typed getter fetches the
 * current cell, which carries either a Variant or raw text from the server. A Variant converts
 * itself, raw text of a matching field type is parsed directly, and other combinations go through
 * DataSet::cellToVariant. Typed setters all pass through SetValue, which converts to the field's
 * own type before the dataset receives the value.
 */
#include "platform/db/Field.h"

#include "platform/db/DataSet.h"
#include "platform/db/PgText.h"
#include "platform/types/Exception.h"

#include <cmath>
#include <limits>

namespace {

// Being noreturn, it can end a switch case without break or return. Both texts go into one arg()
// call, so a "%2" inside the offending value is shown as it is and not replaced.
[[noreturn]] void badText(const char *s, int len, const char *what)
{
    throw EConvertError(QStringLiteral("'%1' não é %2").arg(QString::fromUtf8(s, len), QString::fromUtf8(what)));
}

} // namespace

// index_ is still -1 after construction. The getters pass it to the owner as the cell position, so
// it must be set before the field is read.
Field::Field(DataSet &owner, QString name, FieldType type, int size)
    : owner_(&owner), name_(std::move(name)), type_(type), size_(size)
{
}

bool Field::IsNull() const
{
    return owner_->currentCell(index_).isNull();
}

Variant Field::Value() const
{
    return DataSet::cellToVariant(*this, owner_->currentCell(index_));
}

Variant Field::OldValue() const
{
    return DataSet::cellToVariant(*this, owner_->currentOldCell(index_));
}

Variant Field::InitialValue() const
{
    return owner_->State() == DataSetState::Insert ? owner_->insertedValue(index_) : OldValue();
}

QString Field::AsString() const
{
    const DataSet::CellRef c = owner_->currentCell(index_);
    // The null test below looks only at the raw pointer, so a cell that holds a Variant has to be
    // answered first.
    if (const Variant *v = c.variant())
        return v->toString();
    if (!c.raw)
        return QString();
    switch (type_) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::fromLatin1(c.raw, c.len);
    case FieldType::Numeric:
        return pgtext::formatDecimal(c.raw, c.len);
    case FieldType::Float:
        return pgtext::formatFloatText(c.raw, c.len);
    case FieldType::Boolean:
        // PostgreSQL sends "t" or "f"; an empty text counts as False.
        return c.len && c.raw[0] == 't' ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
    case FieldType::DateTime:
        return pgtext::formatTimestampText(c.raw, c.len);
    case FieldType::Time:
        // Keeps "HH:MM:SS" and drops what follows: "14:05:09.123" gives "14:05:09". The minimum
        // stops a shorter text from being read past its end.
        return QString::fromLatin1(c.raw, std::min(c.len, 8));
    case FieldType::Blob:
        // Bytes that are not valid UTF-8 are lost in this conversion; AsBytes returns them
        // unchanged.
        return QString::fromUtf8(pgtext::decodeBytea(c.raw, c.len));
    default:
        return QString::fromUtf8(c.raw, c.len);
    }
}

std::int64_t Field::AsLargeInt() const
{
    const DataSet::CellRef c = owner_->currentCell(index_);
    if (const Variant *v = c.variant())
        return v->toInt64();
    if (!c.raw)
        return 0;
    std::int64_t v;
    switch (type_) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        if (pgtext::parseInt64(c.raw, c.len, v))
            return v;
        break;
    case FieldType::Numeric:
        // Rounds halves to even, so "2.5" gives 2 and "3.5" gives 4. A failure throws at once,
        // unlike integer text, which still gets the Variant conversion below.
        if (pgtext::decimalToInt64(c.raw, c.len, v))
            return v;
        badText(c.raw, c.len, "um valor inteiro válido");
    default:
        break;
    }
    return DataSet::cellToVariant(*this, c).toInt64();
}

int Field::AsInteger() const
{
    const std::int64_t v = AsLargeInt();
    // Checked before narrowing: 2147483648 fits AsLargeInt but throws here, where a plain cast
    // would wrap to a negative number.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(v));
    return int(v);
}

double Field::AsFloat() const
{
    const DataSet::CellRef c = owner_->currentCell(index_);
    if (const Variant *v = c.variant())
        return v->toDouble();
    if (!c.raw)
        return 0;
    switch (type_) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Numeric: {
        double d;
        if (pgtext::parseDouble(c.raw, c.len, d))
            return d;
        badText(c.raw, c.len, "um valor de ponto flutuante válido");
    }
    default:
        return DataSet::cellToVariant(*this, c).toDouble();
    }
}

::Currency Field::AsCurrency() const
{
    const DataSet::CellRef c = owner_->currentCell(index_);
    if (const Variant *v = c.variant())
        return v->toCurrency();
    if (!c.raw)
        return ::Currency();
    switch (type_) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Numeric:
        // The decimal text goes straight to Currency without passing through double, so no binary
        // rounding enters an amount. Float columns take the Variant route instead.
        return ::Currency::fromString(QString::fromLatin1(c.raw, c.len));
    default:
        return DataSet::cellToVariant(*this, c).toCurrency();
    }
}

::DateTime Field::AsDateTime() const
{
    const DataSet::CellRef c = owner_->currentCell(index_);
    if (const Variant *v = c.variant())
        return v->toDateTime();
    if (!c.raw)
        return ::DateTime();
    switch (type_) {
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        ::DateTime d;
        if (pgtext::parseTimestamp(c.raw, c.len, d))
            return d;
        badText(c.raw, c.len, "uma data e hora válida");
    }
    default:
        return DataSet::cellToVariant(*this, c).toDateTime();
    }
}

bool Field::AsBoolean() const
{
    const DataSet::CellRef c = owner_->currentCell(index_);
    if (const Variant *v = c.variant())
        return v->toBool();
    if (!c.raw)
        return false;
    if (type_ == FieldType::Boolean)
        return c.len && c.raw[0] == 't';
    return DataSet::cellToVariant(*this, c).toBool();
}

QByteArray Field::AsBytes() const
{
    const DataSet::CellRef c = owner_->currentCell(index_);
    if (const Variant *v = c.variant())
        return v->toBytes();
    if (!c.raw)
        return QByteArray();
    if (type_ == FieldType::Blob)
        return pgtext::decodeBytea(c.raw, c.len);
    // This is the formatted text, not the server's: a raw numeric "1234.50" yields the bytes of
    // "1234,5".
    return AsString().toUtf8();
}

Variant Field::convertForStore(const Variant &v) const
{
    // Null passes for every field type, even DataSet, which is what lets Clear() work on all of
    // them.
    if (v.isNull())
        return v;
    switch (type_) {
    case FieldType::String:
    case FieldType::Memo:
        return v.type() == Variant::Type::String ? v : Variant(v.toString());
    case FieldType::Integer:
        return Variant(v.toInt());
    case FieldType::LargeInt:
        return Variant(v.toInt64());
    case FieldType::Float:
        return Variant(v.toDouble());
    case FieldType::Numeric:
        // Numbers keep their own kind, so an exact Numeric or Currency is not pushed through
        // double. Text is parsed as a decimal ("12,5" becomes 12.5); only the remaining kinds go
        // through double.
        switch (v.type()) {
        case Variant::Type::Integer:
        case Variant::Type::Float:
        case Variant::Type::Numeric:
        case Variant::Type::Currency:
            return v;
        case Variant::Type::String:
            return Variant::numeric(pgtext::textToDecimal(v.toString()));
        default:
            return Variant(v.toDouble());
        }
    case FieldType::Currency:
        return Variant(v.toCurrency());
    case FieldType::Boolean:
        return Variant(v.toBool());
    case FieldType::Date:
        return Variant(v.toDateTime().date());
    case FieldType::Time: {
        const ::DateTime d = v.toDateTime();
        // Taking away the day part leaves the time: 46000.75 less 46000 stores 0.75. fabs keeps
        // the result from being negative.
        return Variant(::DateTime(std::fabs(d.value() - d.date().value())));
    }
    case FieldType::DateTime:
        return Variant(v.toDateTime());
    case FieldType::Blob:
        return Variant(v.toBytes());
    case FieldType::DataSet:
        throw EDatabaseError(QStringLiteral("Campo '%1' contém um conjunto de dados e não recebe valores").arg(name_));
    default:
        return v;
    }
}

void Field::SetValue(const Variant &v)
{
    // Conversion runs first, so a value that does not convert throws before the dataset is
    // touched.
    owner_->setFieldValue(*this, convertForStore(v));
}

// The field's type decides what is stored, not the setter's: SetAsInteger(5) on a String field
// stores the text "5".
void Field::SetAsString(const QString &v) { SetValue(Variant(v)); }
void Field::SetAsInteger(int v) { SetValue(Variant(v)); }
void Field::SetAsLargeInt(std::int64_t v) { SetValue(Variant(v)); }
void Field::SetAsFloat(double v) { SetValue(Variant(v)); }
void Field::SetAsCurrency(::Currency v) { SetValue(Variant(v)); }
void Field::SetAsDateTime(::DateTime v) { SetValue(Variant(v)); }
void Field::SetAsBoolean(bool v) { SetValue(Variant(v)); }
void Field::SetAsBytes(const QByteArray &v) { SetValue(Variant(v)); }
void Field::Clear() { SetValue(Variant()); }
