/*
 * Checks how Variant turns its values into text, numbers and dates, and that pgtext's shortcut for
 * float text agrees with it. A table pairs values with the text toString must give, and plain
 * tests cover rounding, number formats and text that cannot be converted. The last test takes its
 * expected text from Variant itself, so a change to how Variant shows a double also changes what
 * pgtext must return.
 */
#include "platform/db/PgText.h"
#include "platform/db/Variant.h"
#include "platform/types/Exception.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct TextCase
{
    const char *name;
    Variant value;
    const char *text;
};

class VariantText : public ::testing::TestWithParam<TextCase>
{
};

// The product's texts: decimal comma, dd/mm/yyyy, True/False, null as "".
TEST_P(VariantText, ConvertsToTheProductsText)
{
    EXPECT_EQ(GetParam().value.toString(), QString::fromUtf8(GetParam().text));
}

// A float is shown with 15 significant digits, so 0.1 + 0.2, held as 0.30000000000000004, reads
// 0,3. A numeric keeps all its digits, as the 18-decimal row shows, and loses only trailing zeros.
const TextCase textCases[] = {
    {"null", Variant(), ""},
    {"integer", Variant(-1234), "-1234"},
    {"float", Variant(1234.5), "1234,5"},
    {"float_15_digits", Variant(0.1 + 0.2), "0,3"},
    {"float_exponent", Variant(1e20), "1E20"},
    {"numeric_trailing_zeros", Variant::numeric("1234.5600"), "1234,56"},
    {"numeric_whole", Variant::numeric("100.00"), "100"},
    {"numeric_exact_long", Variant::numeric("0.123456789012345678"), "0,123456789012345678"},
    {"currency", Variant(Currency::fromString("-0.5")), "-0,5"},
    {"date", Variant(DateTime::fromDate(2026, 12, 17)), "17/12/2026"},
    {"date_and_time", Variant(DateTime::fromDateTime(2026, 1, 2, 3, 4, 5)), "02/01/2026 03:04:05"},
    {"boolean", Variant(true), "True"},
};

INSTANTIATE_TEST_SUITE_P(Cases, VariantText, ::testing::ValuesIn(textCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Variant, NumbersConvertExactlyAndRoundHalfToEven)
{
    // The raw value counts ten-thousandths, so four decimals fit exactly: 12345678901.2345 is
    // 123456789012345.
    EXPECT_EQ(Variant::numeric("12345678901.2345").toCurrency().raw(), 123456789012345);
    // Only an exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while -2.51 is
    // past the half and gives -3.
    EXPECT_EQ(Variant::numeric("2.5").toInt64(), 2);
    EXPECT_EQ(Variant::numeric("3.5").toInt64(), 4);
    EXPECT_EQ(Variant::numeric("-2.51").toInt64(), -3);
    EXPECT_EQ(Variant(QString("12,5")).toCurrency(), Currency::fromString("12.5"));
    EXPECT_EQ(Variant(QString("12.5")).toDouble(), 12.5);
    // Text for the database has a decimal point, unlike toString, which writes a comma.
    EXPECT_EQ(Variant(Currency::fromString("0.1")).toDatabaseNumber(), "0.1");
    EXPECT_EQ(Variant(0.1).toDatabaseNumber(), "0.1");
}

TEST(Variant, TextThatIsNotTheTypeThrows)
{
    EXPECT_THROW(Variant(QString("abc")).toInt64(), EConvertError);
    EXPECT_THROW(Variant(QString("31/02/2026")).toDateTime(), EConvertError);
    EXPECT_THROW(Variant(QString("talvez")).toBool(), EConvertError);
    EXPECT_EQ(Variant(QString("17/12/2026 10:30")).toDateTime(), DateTime::fromDateTime(2026, 12, 17, 10, 30, 0));
}

} // namespace

namespace {

// The server's float text is shown without a detour through the double when it
// has at most 15 digits; the result must be the same as the double's own text.
TEST(ServerText, FloatTextReadsAsTheValueWould)
{
    // The inputs with 17 digits are over the shortcut's limit, and the exponent forms must still
    // come out in Variant's own style.
    for (const char *text : {"0.1", "-0.5", "1234.5", "1e+20", "1.5e-07", "0.0001", "123456789012345.67",
                             "0.30000000000000004", "100", "-0"}) {
        double d;
        // ASSERT ends the test here if parsing fails, because d would have no value to compare.
        ASSERT_TRUE(pgtext::parseDouble(text, int(strlen(text)), d)) << text;
        EXPECT_EQ(pgtext::formatFloatText(text, int(strlen(text))), Variant(d).toString()) << text;
    }
}

} // namespace
