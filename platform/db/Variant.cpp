/*
 * Converts the one value held in a Variant to whichever type the caller asks for. Each conversion
 * visits the stored alternative with one lambda per kind, so the kind held, not the type asked
 * for, decides how the value is read. Texts and bytes go through the pgtext parsers, with bytes
 * decoded as UTF-8 first, while numbers and dates convert directly or through their decimal text.
 * Null gives the empty or zero value of the target, so a caller that must tell it from a real zero
 * has to ask isNull(). None of the conversions changes the stored value.
 */
#include "platform/db/Variant.h"

#include "platform/db/PgText.h"
#include "platform/types/Exception.h"

#include <cmath>
#include <limits>

namespace {

// Merges several lambdas into one callable for std::visit. The using declaration puts their call
// operators in one overload set; without it the call would be ambiguous. An exact parameter type
// wins, so bool reaches its own lambda rather than the integer one.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};

// Rounds 2.5 to 2 and 3.5 to 4 in the default rounding mode, and throws when the result does not
// fit 64 bits.
std::int64_t roundToInt64(double v)
{
    const double r = std::nearbyint(v); // half to even, as the original platform rounded
    // The limits are -2^63, which fits, and 2^63, which does not, hence >= on one side and < on
    // the other. Writing the test as a negation also rejects NaN, for which both comparisons are
    // false. The cast below is undefined outside this range, so the check must come first.
    if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18))
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(pgtext::formatFloat(v)));
    return std::int64_t(r);
}

// Works on the decimal text instead of going through double, so large integers keep all their
// digits. Serves both Numeric and Currency, which therefore round alike. v is read only after the
// parser reports success.
std::int64_t decimalToInt64(const QString &text)
{
    const QByteArray t = text.toLatin1();
    std::int64_t v;
    if (!pgtext::decimalToInt64(t.constData(), int(t.size()), v))
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return v;
}

} // namespace

// Building a Variant from a QString gives the String kind, so an exact decimal has to be made
// here. The text is kept as received and interpreted only when a conversion needs it.
Variant Variant::numeric(const QString &text)
{
    Variant v;
    v.v_ = NumericText{text};
    return v;
}

// Gives the text shown to users, with the decimal comma; toDatabaseNumber is the counterpart for
// the server. Null and an empty string both come out as empty text.
QString Variant::toString() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](std::int64_t v) { return QString::number(v); },
                          [](double v) { return pgtext::formatFloat(v); },
                          [](const NumericText &v) {
                              const QByteArray t = v.text.toLatin1();
                              return pgtext::formatDecimal(t.constData(), int(t.size()));
                          },
                          [](::Currency v) {
                              const QByteArray t = v.toString().toLatin1();
                              return pgtext::formatDecimal(t.constData(), int(t.size()));
                          },
                          [](const QString &v) { return v; },
                          [](::DateTime v) { return pgtext::formatDateTime(v); },
                          [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); },
                          [](const QByteArray &v) { return QString::fromUtf8(v); },
                      },
                      v_);
}

// std::visit needs the same return type from every lambda, which is why the null and bool ones
// spell out std::int64_t; their literals would otherwise make them return int.
std::int64_t Variant::toInt64() const
{
    return std::visit(Overloaded{
                          [](std::monostate) -> std::int64_t { return 0; },
                          [](std::int64_t v) { return v; },
                          [](double v) { return roundToInt64(v); },
                          [](const NumericText &v) { return decimalToInt64(v.text); },
                          [](::Currency v) { return decimalToInt64(v.toString()); },
                          [](const QString &v) {
                              try {
                                  // The integer parser goes first because it keeps every digit,
                                  // while a double is exact only up to 2^53. If the second reading
                                  // fails as well, its exception reaches the caller.
                                  return pgtext::textToInt64(v);
                              } catch (const EConvertError &) {
                                  // "12,0" in a text field still reads as a number.
                                  return roundToInt64(pgtext::textToDouble(v));
                              }
                          },
                          [](::DateTime v) { return std::int64_t(std::trunc(v.value())); },
                          [](bool v) -> std::int64_t { return v ? 1 : 0; },
                          [](const QByteArray &v) { return pgtext::textToInt64(QString::fromUtf8(v)); },
                      },
                      v_);
}

// Narrows the result of toInt64, so the same rounding and text rules apply. 2147483647 passes and
// 2147483648 throws instead of wrapping round.
int Variant::toInt() const
{
    const std::int64_t v = toInt64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(v));
    return int(v);
}

// A Numeric value with more digits than a double can hold loses the excess here; toDatabaseNumber
// keeps them all.
double Variant::toDouble() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return 0.0; },
                          [](std::int64_t v) { return double(v); },
                          [](double v) { return v; },
                          [](const NumericText &v) {
                              const QByteArray t = v.text.toLatin1();
                              double d = 0;
                              pgtext::parseDouble(t.constData(), int(t.size()), d);
                              return d;
                          },
                          [](::Currency v) { return v.toDouble(); },
                          [](const QString &v) { return pgtext::textToDouble(v); },
                          [](::DateTime v) { return v.value(); },
                          [](bool v) { return v ? 1.0 : 0.0; },
                          [](const QByteArray &v) { return pgtext::textToDouble(QString::fromUtf8(v)); },
                      },
                      v_);
}

::Currency Variant::toCurrency() const
{
    // Currency counts in raw units, Scale of them to one whole unit. So true becomes
    // fromRaw(Scale), and an integer 5, first taken as 5 raw units, is multiplied by Scale to mean
    // 5 whole units. Numeric goes through its text rather than a double, which avoids binary
    // rounding.
    return std::visit(Overloaded{
                          [](std::monostate) { return ::Currency(); },
                          [](std::int64_t v) { return ::Currency::fromRaw(v) * ::Currency::Scale; },
                          [](double v) { return ::Currency::fromDouble(v); },
                          [](const NumericText &v) { return ::Currency::fromString(v.text); },
                          [](::Currency v) { return v; },
                          [](const QString &v) { return ::Currency::fromString(pgtext::textToDecimal(v)); },
                          [](::DateTime v) { return ::Currency::fromDouble(v.value()); },
                          [](bool v) { return ::Currency::fromRaw(v ? ::Currency::Scale : 0); },
                          [](const QByteArray &v) {
                              return ::Currency::fromString(pgtext::textToDecimal(QString::fromUtf8(v)));
                          },
                      },
                      v_);
}

::DateTime Variant::toDateTime() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return ::DateTime(); },
                          [](std::int64_t v) { return ::DateTime(double(v)); },
                          [](double v) { return ::DateTime(v); },
                          [](const NumericText &v) { return ::DateTime(Variant::numeric(v.text).toDouble()); },
                          [](::Currency v) { return ::DateTime(v.toDouble()); },
                          [](const QString &v) { return pgtext::textToDateTime(v); },
                          [](::DateTime v) { return v; },
                          [](bool v) { return ::DateTime(v ? 1.0 : 0.0); },
                          [](const QByteArray &v) { return pgtext::textToDateTime(QString::fromUtf8(v)); },
                      },
                      v_);
}

// Numbers are true when not zero, so Numeric "0.00" is false because it is compared as a double,
// not as text. Currency compares its raw units, which is exact.
bool Variant::toBool() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return false; },
                          [](std::int64_t v) { return v != 0; },
                          [](double v) { return v != 0; },
                          [](const NumericText &v) { return Variant::numeric(v.text).toDouble() != 0; },
                          [](::Currency v) { return v.raw() != 0; },
                          [](const QString &v) { return pgtext::textToBool(v); },
                          [](::DateTime v) { return !v.isZero(); },
                          [](bool v) { return v; },
                          [](const QByteArray &v) { return pgtext::textToBool(QString::fromUtf8(v)); },
                      },
                      v_);
}

QByteArray Variant::toBytes() const
{
    // Bytes are returned untouched. Sending them through toString would decode them as UTF-8 and
    // alter any sequence that is not valid UTF-8.
    if (const auto *b = std::get_if<QByteArray>(&v_))
        return *b;
    // Other kinds give their display text, so a float of 1.5 yields "1,5" and not the database
    // form.
    return isNull() ? QByteArray() : toString().toUtf8();
}

// Numeric text is returned exactly as stored, so "12.345678" goes back without loss. Floats use
// doubleText instead of the display format, and booleans become 1 or 0. Null yields an empty
// string, which is not a number, so null has to be handled before the result is used as one.
QString Variant::toDatabaseNumber() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](std::int64_t v) { return QString::number(v); },
                          [](double v) { return QString::fromLatin1(pgtext::doubleText(v)); },
                          [](const NumericText &v) { return v.text; },
                          [](::Currency v) { return v.toString(); },
                          [](const QString &v) { return pgtext::textToDecimal(v); },
                          [](::DateTime v) { return QString::fromLatin1(pgtext::doubleText(v.value())); },
                          [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); },
                          [](const QByteArray &v) { return pgtext::textToDecimal(QString::fromUtf8(v)); },
                      },
                      v_);
}
