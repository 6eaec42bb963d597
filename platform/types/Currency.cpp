/*
 * Does money arithmetic on a 64-bit count of ten-thousandths. Products, quotients and parsed text
 * are worked out in 128 bits, rounded by divideRounded where digits must go, and brought back to
 * 64 bits only after a range check. Results out of range therefore throw and do not wrap.
 */
#include "platform/types/Currency.h"

#include "platform/types/Exception.h"

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void overflow()
{
    throw Exception(QStringLiteral("Estouro no cálculo de valor monetário."));
}

std::int64_t checked(__int128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        overflow();
    return std::int64_t(v);
}

// n / d rounded to a whole number with the given mode (d > 0).
__int128 divideRounded(__int128 n, __int128 d, Currency::RoundMode mode)
{
    // Division truncates toward zero and the remainder takes the sign of n, so rounding up means
    // one step away from zero.
    __int128 q = n / d;
    __int128 r = n % d;
    if (r == 0)
        return q;
    __int128 twice = (r < 0 ? -r : r) * 2;
    // Taken from n because q may be 0: -50 / 100 must still be able to round to -1.
    int sign = n < 0 ? -1 : 1;
    // On a tie, HalfEven moves only an odd quotient: 250 / 100 gives 2 and 350 / 100 gives 4,
    // while HalfAwayFromZero gives 3 and 4.
    bool up = twice > d || (twice == d && (mode == Currency::RoundMode::HalfAwayFromZero || (q % 2) != 0));
    return up ? q + sign : q;
}

} // namespace

Currency Currency::fromCents(std::int64_t cents)
{
    return fromRaw(checked(__int128(cents) * 100));
}

Currency Currency::fromString(const QString &text)
{
    auto fail = [&]() -> Currency {
        throw EConvertError(QStringLiteral("'%1' não é um valor monetário válido").arg(text));
    };
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    __int128 whole = 0;
    int intDigits = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++intDigits) {
        whole = whole * 10 + (t[i].unicode() - '0');
        // Checked at every digit so that a long number cannot overflow even the 128-bit
        // accumulator.
        if (whole > std::numeric_limits<std::int64_t>::max())
            fail();
    }
    __int128 fraction = 0; // all decimals read, as an integer over 10^decimals
    __int128 divisor = 1;
    int decimals = 0;
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++decimals) {
            // Decimals after the 30th must still be digits but are not added up, which keeps
            // fraction * Scale within 128 bits.
            if (decimals < 30) {
                fraction = fraction * 10 + (t[i].unicode() - '0');
                divisor *= 10;
            }
        }
    }
    // Rejects trailing characters and text without digits, such as "-" or ".".
    if (i != t.size() || intDigits + decimals == 0)
        return fail();
    // The rounded fraction may carry into the whole part: "0.99999" gives 9999.9, rounded to
    // 10000, which is 1.
    __int128 raw = whole * Scale + divideRounded(fraction * Scale, divisor, RoundMode::HalfEven);
    if (negative)
        raw = -raw;
    if (raw > std::numeric_limits<std::int64_t>::max() || raw < std::numeric_limits<std::int64_t>::min())
        return fail();
    return fromRaw(std::int64_t(raw));
}

Currency Currency::fromDouble(double value)
{
    double scaled = std::nearbyint(value * Scale); // the FPU's default: half to even
    // The bound is 2^63, since the largest 64-bit integer has no exact double; hence >= above but
    // < below, where -2^63 itself fits.
    if (!std::isfinite(scaled) || scaled >= 9.2233720368547758e18 || scaled < -9.2233720368547758e18)
        overflow();
    return fromRaw(std::int64_t(scaled));
}

std::int64_t Currency::toCents() const
{
    return std::int64_t(divideRounded(raw_, 100, RoundMode::HalfAwayFromZero));
}

QString Currency::toString() const
{
    // Widened first, because the smallest 64-bit value has no positive counterpart.
    __int128 v = raw_;
    bool negative = v < 0;
    if (negative)
        v = -v;
    auto whole = std::uint64_t(v / Scale);
    auto frac = int(v % Scale);
    QString s = negative ? QStringLiteral("-") : QString();
    s += QString::number(whole);
    if (frac != 0) {
        // Padding to four digits keeps leading zeros: raw 10500 has frac 500, padded to "0500" and
        // trimmed to "05", giving "1.05".
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return s;
}

Currency Currency::round(int decimals, RoundMode mode) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    // The size of the last kept place in raw units: two decimals give 100, so raw 12345 becomes
    // 123 * 100 = 12300.
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    return fromRaw(checked(divideRounded(raw_, unit, mode) * unit));
}

Currency Currency::operator-() const
{
    return fromRaw(checked(-__int128(raw_)));
}

Currency &Currency::operator+=(Currency other)
{
    raw_ = checked(__int128(raw_) + other.raw_);
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    raw_ = checked(__int128(raw_) - other.raw_);
    return *this;
}

Currency operator*(Currency a, std::int64_t n)
{
    return Currency::fromRaw(checked(__int128(a.raw_) * n));
}

Currency operator*(Currency a, Currency b)
{
    // Both factors carry Scale, so one is divided out: 1.5 * 2 is 15000 * 20000 / 10000 = 30000.
    return Currency::fromRaw(
        checked(divideRounded(__int128(a.raw_) * b.raw_, Currency::Scale, Currency::RoundMode::HalfEven)));
}

Currency operator/(Currency a, std::int64_t n)
{
    if (n == 0)
        throw Exception(QStringLiteral("Divisão por zero."));
    __int128 num = a.raw_;
    __int128 den = n;
    // divideRounded needs a positive divisor, so the sign moves to the numerator.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return Currency::fromRaw(checked(divideRounded(num, den, Currency::RoundMode::HalfEven)));
}

double operator/(Currency a, Currency b)
{
    if (b.raw_ == 0)
        throw Exception(QStringLiteral("Divisão por zero."));
    return double(a.raw_) / double(b.raw_);
}
