/*
 * Pins down Currency as a 64-bit count of ten-thousandths: reading and printing text, exact sums,
 * rounding, products and quotients, and overflow. Nearly every expected value is built by c(),
 * which parses text, so the parsing tests are the ground the others stand on; when they fail, look
 * there first.
 */
#include "platform/types/Currency.h"
#include "platform/types/Exception.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using RM = Currency::RoundMode;

Currency c(const char *text)
{
    return Currency::fromString(QString::fromUtf8(text));
}

struct ParseCase {
    const char *name;
    const char *text;
    std::int64_t raw;
};

TEST(Currency, ReadsDatabaseText)
{
    // Digits past the fourth are rounded half to even on the raw count: 0.00005 is 0.5 units and
    // gives 0, 0.00015 is 1.5 units and gives 2, while 0.000051 is above the half and gives 1.
    const ParseCase cases[] = {
        {"whole", "1234", 12340000},
        {"one_decimal", "-1234.5", -12345000},
        {"four_decimals", "0.0001", 1},
        {"leading_point", ".5", 5000},
        {"blanks_around", " 12.30 ", 123000},
        {"plus_sign", "+7", 70000},
        {"fifth_decimal_half_to_even_down", "0.00005", 0},
        {"fifth_decimal_half_to_even_up", "0.00015", 2},
        {"fifth_decimal_negative", "-0.00015", -2},
        {"fifth_decimal_above_half", "0.000051", 1},
        {"largest_amount", "922337203685477.5807", INT64_MAX},
        {"many_decimals", "1.00000000000000000000000000000000009", 10000},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(c(k.text).raw(), k.raw);
    }
}

TEST(Currency, RejectsBadText)
{
    // 922337203685477.5808 is one unit above INT64_MAX. The same digits with a minus sign are
    // INT64_MIN, which the round trip below accepts.
    for (const char *bad : {"", "-", ".", "1,5", "1.2.3", "12a", "1e5", "922337203685477.5808", "--1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(c(bad), EConvertError);
    }
    // The loop above already requires this text to throw, so only the message is checked here.
    try {
        c("12a");
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12a' não é um valor monetário válido"));
    }
}

TEST(Currency, TextRoundTrip)
{
    for (const char *text : {"0", "1234.5", "-0.0001", "922337203685477.5807", "-922337203685477.5808", "10"})
        EXPECT_EQ(c(text).toString(), QString::fromUtf8(text));
}

TEST(Currency, SumsOfCentsAreExact)
{
    Currency total;
    for (int i = 0; i < 10; ++i)
        total += c("0.10");
    EXPECT_EQ(total, c("1"));
    EXPECT_EQ(c("0.1") + c("0.2"), c("0.3"));
    // The double sum is slightly above 0.3; fromDouble rounds it to four places, which removes the
    // excess.
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2), c("0.3"));
    EXPECT_EQ(Currency::fromCents(-12345), c("-123.45"));
    EXPECT_EQ(c("1.5") - c("2"), -c("0.5"));
}

TEST(Currency, ToCentsRoundsHalfAwayFromZero)
{
    // 1.005 is 10050 units, or 100.5 cents, and the half goes away from zero to 101. Parsing keeps
    // all four decimals, so no rounding happens before this one.
    EXPECT_EQ(c("1.005").toCents(), 101);
    EXPECT_EQ(c("-1.005").toCents(), -101);
    EXPECT_EQ(c("1.0049").toCents(), 100);
    EXPECT_EQ(c("1.0150").toCents(), 102);
    EXPECT_EQ(c("-0.0049").toCents(), 0);
}

struct RoundCase {
    const char *name;
    const char *value;
    int decimals;
    RM mode;
    const char *expected;
};

TEST(Currency, RoundsInBothModes)
{
    // In the last case the text is rounded twice: parsing 0.00015 gives 0.0002, and that is below
    // half a thousandth, so three places give 0.
    const RoundCase cases[] = {
        {"away_half_up", "2.5", 0, RM::HalfAwayFromZero, "3"},
        {"away_negative_half", "-2.5", 0, RM::HalfAwayFromZero, "-3"},
        {"even_half_down_to_even", "2.5", 0, RM::HalfEven, "2"},
        {"even_half_up_to_even", "3.5", 0, RM::HalfEven, "4"},
        {"even_negative_half", "-2.5", 0, RM::HalfEven, "-2"},
        {"even_cents_down", "1.125", 2, RM::HalfEven, "1.12"},
        {"even_cents_up", "1.135", 2, RM::HalfEven, "1.14"},
        {"away_cents", "1.125", 2, RM::HalfAwayFromZero, "1.13"},
        {"above_half_either_mode", "1.1251", 2, RM::HalfEven, "1.13"},
        {"below_half_either_mode", "-1.1249", 2, RM::HalfAwayFromZero, "-1.12"},
        {"four_places_unchanged", "1.2345", 4, RM::HalfEven, "1.2345"},
        {"three_places", "0.00015", 3, RM::HalfAwayFromZero, "0"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(c(k.value).round(k.decimals, k.mode), c(k.expected));
    }
}

TEST(Currency, ProductsAndQuotientsRoundAtFourPlaces)
{
    EXPECT_EQ(c("1.5") * c("1.5"), c("2.25"));
    EXPECT_EQ(c("0.0001") * c("0.5"), c("0"));      // 0.00005: half to even
    EXPECT_EQ(c("0.0003") * c("0.5"), c("0.0002")); // 0.00015: half to even
    EXPECT_EQ(c("-0.0003") * c("0.5"), c("-0.0002"));
    EXPECT_EQ(c("19.99") * 3, c("59.97"));
    EXPECT_EQ(c("10") / 3, c("3.3333"));
    EXPECT_EQ(c("2") / 3, c("0.6667"));
    EXPECT_EQ(c("2") / -3, c("-0.6667"));
    // Dividing one Currency by another gives a plain ratio as a double, not an amount.
    EXPECT_DOUBLE_EQ(c("1") / c("4"), 0.25);
    EXPECT_THROW(c("1") / 0, Exception);
    EXPECT_THROW(c("1") / Currency(), Exception);
}

TEST(Currency, OverflowIsAnErrorNotAWrap)
{
    const Currency max = Currency::fromRaw(INT64_MAX);
    EXPECT_THROW(max + c("0.0001"), Exception);
    // INT64_MIN has no positive counterpart in 64 bits, so negating it must throw.
    EXPECT_THROW(-Currency::fromRaw(INT64_MIN), Exception);
    EXPECT_THROW(max * 2, Exception);
    EXPECT_THROW(Currency::fromDouble(1e300), Exception);
    // A cent is 100 units, so INT64_MAX / 10 cents would need about ten times the range.
    EXPECT_THROW(Currency::fromCents(INT64_MAX / 10), Exception);
}

} // namespace
