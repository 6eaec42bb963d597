/*
 * Pins down the text forms of numbers, currency and dates: decimal comma, dot grouping, day before
 * month, Portuguese names and messages. Number patterns run from one table through both FormatCurr
 * and FormatFloat, so the exact and the floating path must give the same text. The reading tests
 * cover what the StrTo functions accept and which input must end in EConvertError, and the last
 * test feeds formatted text back into the readers. Except where a test passes its own
 * FormatSettings, the default settings apply.
 */
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Decodes as UTF-8, so accented expectations such as "março" compare correctly only when this
// source is saved and compiled as UTF-8.
QString q(const char *s)
{
    return QString::fromUtf8(s);
}

// One pattern check. The name only labels a failure; value uses a point as decimal separator while
// expected uses a comma.
struct NumberCase {
    const char *name;
    const char *pattern;
    const char *value; // exact amount text, also given to FormatFloat as a double
    const char *expected;
};

// Each row holds for FormatCurr on the exact amount and for FormatFloat on the double.
const NumberCase numberCases[] = {
    {"grouped_two_decimals", "#,##0.00", "1234.5", "1.234,50"},
    {"grouped_millions", "##,###,##0.00", "1234567.891", "1.234.567,89"},
    {"comma_first_groups_too", ",0.00", "1234567", "1.234.567,00"},
    {"grouping_small_number", ",0.00", "12", "12,00"},
    {"negative_grouped", "#,##0.00", "-1234.5", "-1.234,50"},
    {"zero_filled_cents", "0000000000", "12", "0000000012"},
    {"zero_filled_never_cuts", "000", "123456", "123456"},
    {"half_away_from_zero", "0.00", "2.345", "2,35"},
    {"half_away_negative", "0.00", "-2.345", "-2,35"},
    {"binary_unlucky_half", "0.00", "1.005", "1,01"},
    {"rounds_into_new_digit", "#,##0.00", "999.999", "1.000,00"},
    {"tiny_negative_has_no_sign", "0.00", "-0.001", "0,00"},
    {"negative_section", "0.00;(0.00)", "-5", "(5,00)"},
    {"negative_section_with_sign", "0.00;-0.00", "-5", "-5,00"},
    {"empty_negative_section_uses_first", "0.00;", "-5", "-5,00"},
    {"zero_section", "0.00;-0.00;zero", "0", "zero"},
    {"zero_section_after_rounding", "0.00;-0.00;'nada'", "0.001", "nada"},
    {"optional_decimals_kept", "0.00##", "1.23456", "1,2346"},
    {"optional_decimals_dropped", "0.00##", "1.2", "1,20"},
    {"optional_point_dropped", "0.##", "3", "3"},
    {"optional_point_written", "0.###", "0.5", "0,5"},
    {"hash_only_zero_is_empty", "#", "0", ""},
    {"hash_leading_zero_dropped", "#.##", "0.5", ",5"},
    {"literal_prefix", "R$ #,##0.00", "1234.5", "R$ 1.234,50"},
    {"literal_prefix_compact", "R$,0.00", "7", "R$7,00"},
    {"caption_and_count", "Total:,0", "1234", "Total:1.234"},
    {"percent_suffix", "0.00, %;-0.00, %", "12.5", "12,50 %"},
    {"percent_suffix_negative", "0.00, %;-0.00, %", "-12.5", "-12,50 %"},
    {"quoted_digits_are_text", "'0#'0", "7", "0#7"},
    {"leading_hashes", "######0.00", "5", "5,00"},
    {"digits_within_literals", "00-00", "1234", "12-34"},
    {"general_form_empty_pattern", "", "-1234.5", "-1234,5"},
};

// The value reaches FormatCurr with at most four decimals: 1.23456 is already 1.2346 there, while
// FormatFloat has to round the double to the same digits itself.
TEST(Format, NumberPatterns)
{
    for (const auto &k : numberCases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(FormatCurr(q(k.pattern), Currency::fromString(q(k.value))), q(k.expected));
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value would
        // give 1,00; the row demands 1,01, hence rounding by the decimal digits. std::stod follows
        // the C locale, which must keep the point as its decimal separator here.
        EXPECT_EQ(FormatFloat(q(k.pattern), std::stod(k.value)), q(k.expected));
    }
}

TEST(Format, FloatBeyondCurrencyPrecision)
{
    // 1e17 is above the largest Currency, about 9.2e14, and 1.5e-5 is below its smallest step of
    // 0.0001, so these go through FormatFloat alone.
    EXPECT_EQ(FormatFloat("0.00", 1e17), "100000000000000000,00");
    EXPECT_EQ(FormatFloat("0.000000", 1.5e-5), "0,000015");
    // The sum is 0.30000000000000004 at full double precision; FloatToStr must give fewer
    // significant digits so that this noise disappears.
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0,3");
    EXPECT_EQ(FloatToStr(1e20), "1E20");
    EXPECT_EQ(FloatToStr(0), "0");
    // The smallest step of a Currency keeps its sign and all four decimals, unlike -0.001 under
    // "0.00", which rounds to an unsigned zero.
    EXPECT_EQ(CurrToStr(Currency::fromString("-0.0001")), "-0,0001");
}

TEST(Format, DatePatterns)
{
    // The fields all differ, so a swapped one shows, and each but the year is short enough to
    // reveal missing zero padding: 45 milliseconds are "045" under zzz but "45" under z.
    const DateTime t = DateTime::fromDateTime(2024, 3, 5, 7, 8, 9, 45);
    struct Case {
        const char *name;
        const char *pattern;
        const char *expected;
    } cases[] = {
        {"short_date", "dd/mm/yyyy", "05/03/2024"},
        {"bank_yyyymmdd", "yyyymmdd", "20240305"},
        {"bank_upper_case", "DDMMYYYY", "05032024"},
        {"bank_ddmmyy", "ddmmyy", "050324"},
        {"bank_yymmdd", "YYMMDD", "240305"},
        {"time_compact", "hhnnss", "070809"},
        {"time_upper", "HHNNSS", "070809"},
        {"time", "hh:nn:ss", "07:08:09"},
        {"date_and_time", "dd/mm/yyyy hh:nn", "05/03/2024 07:08"},
        {"mm_after_hh_is_minutes", "ddmmyyyyhhmmss", "05032024070809"},
        {"iso_with_bare_T", "yyyy-mm-ddThh:nn:ss.zzz", "2024-03-05T07:08:09.045"},
        {"single_letters", "d/m/yy h:n:s z", "5/3/24 7:8:9 45"},
        {"names", "dddd, d 'de' mmmm 'de' yyyy", "terça-feira, 5 de março de 2024"},
        {"short_names", "ddd mmm", "ter mar"},
        {"month_year", "mm/yyyy", "03/2024"},
        {"dash_date", "dd-mm-yyyy", "05-03-2024"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(FormatDateTime(q(k.pattern), t), q(k.expected));
    }
    EXPECT_EQ(DateToStr(t), "05/03/2024");
    // A time of exactly midnight is left out; the same call on the full value below writes it.
    EXPECT_EQ(DateTimeToStr(t.date()), "05/03/2024");
    EXPECT_EQ(DateTimeToStr(t), "05/03/2024 07:08:09");
    // The year is padded to four digits even when it is 1.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", DateTime::fromDate(1, 1, 1)), "01/01/0001");
}

TEST(Format, ReadsNumbers)
{
    // Blanks around the number are ignored; blanks inside it are refused further down.
    EXPECT_EQ(StrToInt(" 42 "), 42);
    // The lowest values have no positive counterpart in their type, so a reader that built the
    // magnitude first and negated it afterwards would overflow.
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToIntDef("12a", -1), -1);
    EXPECT_DOUBLE_EQ(StrToFloat("1234,56"), 1234.56);
    EXPECT_DOUBLE_EQ(StrToFloat("-,5"), -0.5);
    EXPECT_DOUBLE_EQ(StrToFloat("1,5E3"), 1500);
    EXPECT_EQ(StrToCurr("1234,5678"), Currency::fromString("1234.5678"));
    // Halves round away from zero on reading too: -0,00015 is -1.5 steps of 0.0001 and becomes -2
    // steps.
    EXPECT_EQ(StrToCurr("-0,00015"), Currency::fromString("-0.0002"));
    EXPECT_EQ(StrToCurr("12,5e-2"), Currency::fromString("0.125"));
    // A Currency is a 64-bit count of ten-thousandths, so the highest raw value reads as
    // 922337203685477,5807.
    EXPECT_EQ(StrToCurr("922337203685477,5807"), Currency::fromRaw(INT64_MAX));

    // The separator passed in replaces the comma rather than being accepted beside it, so "2,25"
    // then fails.
    FormatSettings point;
    point.DecimalSeparator = u'.';
    EXPECT_DOUBLE_EQ(StrToFloat("2.25", point), 2.25);
    EXPECT_THROW(StrToFloat("2,25", point), EConvertError);
}

TEST(Format, BadNumbersAreConversionErrors)
{
    // Covers empty and blank text, a lone sign, trailing letters, an inner blank, one more than
    // INT32_MAX, hexadecimal notation and digits outside ASCII.
    for (const char *bad : {"", " ", "-", "12a", "1 2", "2147483648", "0x10", "١٢"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StrToInt(q(bad)), EConvertError);
    }
    // Grouping dots are refused here although the formatting functions write them, so grouped
    // output cannot be read back. 1E999 exceeds the range of a double and is checked for
    // StrToFloat only.
    for (const char *bad : {"", ",", "1.234,56", "1,2,3", "1e", "e5", "abc", "1E999"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StrToFloat(q(bad)), EConvertError);
        if (std::string(bad) != "1E999") {
            EXPECT_THROW(StrToCurr(q(bad)), EConvertError);
        }
    }
    // One ten-thousandth above the largest Currency must be an error, not a wrapped negative
    // amount.
    EXPECT_THROW(StrToCurr("922337203685477,5808"), EConvertError);
    try {
        StrToInt("12a");
        // FAIL records the failure and returns without throwing, so the catch below cannot hide a
        // missing exception.
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), q("'12a' não é um valor inteiro válido"));
    }
    try {
        StrToFloat("x");
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), q("'x' não é um valor de ponto flutuante válido"));
    }
}

TEST(Format, ReadsDates)
{
    EXPECT_EQ(StrToDate("05/03/2024"), DateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(StrToDate(" 5/3/2024 "), DateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(StrToDate("29/02/2024"), DateTime::fromDate(2024, 2, 29));
    // Two-digit years fall in the hundred years around the current one.
    EXPECT_EQ(StrToDate("01/01/24"), DateTime::fromDate(2024, 1, 1));
    EXPECT_EQ(StrToDate("01/01/99"), DateTime::fromDate(1999, 1, 1));
    // A date without a year takes the current one, so the expectation is computed from today's
    // date instead of being fixed.
    EXPECT_EQ(StrToDate("01/02"), DateTime::fromDate(DateTime::today().year(), 2, 1));
    EXPECT_EQ(StrToDateTime("05/03/2024 07:08:09"), DateTime::fromDateTime(2024, 3, 5, 7, 8, 9));
    // Missing seconds count as zero, and a missing time, two lines down, as midnight.
    EXPECT_EQ(StrToDateTime("05/03/2024 07:08"), DateTime::fromDateTime(2024, 3, 5, 7, 8, 0));
    EXPECT_EQ(StrToDateTime("05/03/2024 07:08:09.045"), DateTime::fromDateTime(2024, 3, 5, 7, 8, 9, 45));
    EXPECT_EQ(StrToDateTime("05/03/2024"), DateTime::fromDate(2024, 3, 5));

    // The order of the fields comes from ShortDateFormat: with the year first, 2024-03-05 is 5
    // March.
    FormatSettings iso;
    iso.ShortDateFormat = "yyyy-mm-dd";
    iso.DateSeparator = u'-';
    EXPECT_EQ(StrToDate("2024-03-05", iso), DateTime::fromDate(2024, 3, 5));

    // Includes an input mask left blank, days the month lacks (29 February exists in 2024 but not
    // in 2023), a separator other than the default slash, surplus text and the year zero.
    for (const char *bad : {"", "  /  /    ", "31/04/2024", "29/02/2023", "00/01/2024", "01/13/2024",
                            "05-03-2024", "05/03/2024x", "5/3/2024/1", "aa/bb/cccc", "05/03/0000"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StrToDate(q(bad)), EConvertError);
    }
    // Hours end at 23 and minutes at 59, an hour needs its minutes, and the fraction has at most
    // three digits.
    for (const char *bad : {"05/03/2024 24:00", "05/03/2024 07:60", "05/03/2024 7", "05/03/2024 07:08:09.1234"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StrToDateTime(q(bad)), EConvertError);
    }
    try {
        StrToDate("31/04/2024");
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), q("'31/04/2024' não é uma data válida"));
    }
}

TEST(Format, FormatAndReadRoundTrip)
{
    // These amounts have at most two decimals, so "0.00" loses nothing, and the pattern has no
    // grouping, which StrToCurr would reject: -1234567.89 travels as "-1234567,89".
    for (const char *amount : {"0", "0.01", "-1234567.89", "922337203685477.58"}) {
        const Currency c = Currency::fromString(q(amount));
        EXPECT_EQ(StrToCurr(FormatCurr("0.00", c)), c);
    }
    // The value has no milliseconds because the pattern would drop them and the comparison would
    // then fail.
    const DateTime d = DateTime::fromDateTime(1999, 12, 31, 23, 59, 59);
    EXPECT_EQ(StrToDateTime(FormatDateTime("dd/mm/yyyy hh:nn:ss", d)), d);
}

} // namespace
