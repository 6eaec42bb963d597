#pragma once

#include <QString>

#include <compare>
#include <cstdint>

// Money: a signed 64-bit count of ten-thousandths, as the product's amounts have
// always been kept, so sums of cents are exact and never drift like a double.
//
// Rounding: conversions that must drop digits (from a double, from text with more
// than four decimals, products and quotients) round half to even at the fourth
// place, which is what the original platform's conversions did; toCents() rounds
// half away from zero, the rule of the bank files. round() takes the mode
// explicitly. Arithmetic that leaves the 64-bit range throws Exception.
class Currency
{
public:
    enum class RoundMode { HalfAwayFromZero, HalfEven };

    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(std::int64_t raw)
    {
        Currency c;
        c.raw_ = raw;
        return c;
    }
    static Currency fromCents(std::int64_t cents);
    // The database's numeric text: optional sign, digits, optional '.' and decimals
    // ("-1234.5", "0.0001", ".5"). Anything else throws EConvertError.
    static Currency fromString(const QString &text);
    static Currency fromDouble(double value);

    constexpr std::int64_t raw() const { return raw_; }
    std::int64_t toCents() const;
    // Database text: '.' separator, no thousands separator, trailing zeros
    // dropped ("1234.5", "0", "-0.0001").
    QString toString() const;
    double toDouble() const { return double(raw_) / Scale; }

    // Rounded to 0..4 decimal places.
    Currency round(int decimals, RoundMode mode) const;

    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, std::int64_t n);
    friend Currency operator*(std::int64_t n, Currency a) { return a * n; }
    friend Currency operator*(Currency a, Currency b);
    // Quotient rounded to four places; division by zero throws Exception.
    friend Currency operator/(Currency a, std::int64_t n);
    // The ratio of two amounts is a plain number.
    friend double operator/(Currency a, Currency b);

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    std::int64_t raw_ = 0;
};
