/*
 * Checks DateTime as a double that counts days from 30 December 1899, with the time of day in the
 * fraction. Dates are compared with QDate over the whole accepted range, years 1 to 9999; the
 * remaining tests cover refused input, times, days before the epoch, rounding and the Qt
 * conversions.
 */
#include "platform/types/DateTime.h"
#include "platform/types/Exception.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTime, CivilDatesRoundTripOverEveryDayOfTheRange)
{
    // QDate is an independent proleptic Gregorian calendar.
    const QDate epoch(1899, 12, 30);
    for (QDate d(1, 1, 1); d <= QDate(9999, 12, 31); d = d.addDays(1)) {
        const DateTime t = DateTime::fromDate(d.year(), d.month(), d.day());
        // These are ASSERTs so that a calendar fault stops at its first day instead of reporting
        // millions of them.
        ASSERT_EQ(t.value(), double(epoch.daysTo(d))) << d.toString(Qt::ISODate).toStdString();
        int y, m, dd;
        t.decodeDate(y, m, dd);
        ASSERT_EQ(QDate(y, m, dd), d);
        // The numbering here is Sunday 1 to Saturday 7: QDate's Sunday 7 gives 7 % 7 + 1 = 1, its
        // Saturday 6 gives 7.
        ASSERT_EQ(t.dayOfWeek(), d.dayOfWeek() % 7 + 1); // QDate: Monday 1 ... Sunday 7
    }
}

TEST(DateTime, KnownSerials)
{
    struct Case {
        const char *name;
        int y, m, d;
        double serial;
        int dayOfWeek;
    } cases[] = {
        {"epoch_saturday", 1899, 12, 30, 0, 7},
        {"first_of_1900", 1900, 1, 1, 2, 2},
        {"y2k", 2000, 1, 1, 36526, 7},
        {"leap_day_2024", 2024, 2, 29, 45351, 5},
        {"due_date_factor_base", 1997, 10, 7, 35710, 3},
        {"before_epoch", 1899, 12, 29, -1, 6},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const DateTime t = DateTime::fromDate(k.y, k.m, k.d);
        EXPECT_EQ(t.value(), k.serial);
        EXPECT_EQ(t.dayOfWeek(), k.dayOfWeek);
    }
}

TEST(DateTime, InvalidDatesAndTimesAreConversionErrors)
{
    // 1900 is divisible by 100 but not by 400, so it has no 29 February; 2000 is divisible by 400
    // and is accepted below.
    struct Case {
        const char *name;
        int y, m, d;
    } bad[] = {{"feb_29_common_year", 2023, 2, 29}, {"feb_29_1900", 1900, 2, 29}, {"month_13", 2024, 13, 1},
               {"day_0", 2024, 1, 0},           {"april_31", 2024, 4, 31},    {"year_0", 0, 1, 1},
               {"year_10000", 10000, 1, 1}};
    for (const auto &k : bad) {
        SCOPED_TRACE(k.name);
        EXPECT_THROW(DateTime::fromDate(k.y, k.m, k.d), EConvertError);
    }
    EXPECT_NO_THROW(DateTime::fromDate(2000, 2, 29));
    EXPECT_THROW(DateTime::fromDateTime(2024, 1, 1, 24, 0, 0), EConvertError);
    EXPECT_THROW(DateTime::fromDateTime(2024, 1, 1, 0, 60, 0), EConvertError);
    EXPECT_THROW(DateTime::fromDateTime(2024, 1, 1, 0, 0, 0, 1000), EConvertError);
}

TEST(DateTime, TimeOfDayIsTheFraction)
{
    const DateTime t = DateTime::fromDateTime(2024, 3, 15, 18, 30, 15, 250);
    EXPECT_EQ(t.date(), DateTime::fromDate(2024, 3, 15));
    EXPECT_EQ(t.hour(), 18);
    EXPECT_EQ(t.minute(), 30);
    EXPECT_EQ(t.second(), 15);
    int h, n, s, ms;
    t.decodeTime(h, n, s, ms);
    EXPECT_EQ(ms, 250);

    // One and a half days after 28 February is noon on the 29th, because 2024 is a leap year; one
    // more day reaches March.
    const DateTime noon = DateTime::fromDate(2024, 2, 28) + 1.5;
    EXPECT_EQ(noon.day(), 29);
    EXPECT_EQ(noon.hour(), 12);
    EXPECT_EQ((noon + 1).month(), 3);
    EXPECT_EQ((DateTime::fromDate(2024, 1, 1) + 0.125).hour(), 3);
    EXPECT_EQ(DateTime::fromDate(2024, 3, 1) - DateTime::fromDate(2024, 2, 1), 29.0);
}

TEST(DateTime, BeforeTheEpochTheFractionCountsFromMidnight)
{
    // The whole part, cut toward zero, is the day and the size of the fraction is the time: -1.25
    // is day -1 at 0.25, or 06:00. Taking the floor would give the 28th at 18:00 instead.
    const DateTime t(-1.25);
    EXPECT_EQ(t.day(), 29);
    EXPECT_EQ(t.month(), 12);
    EXPECT_EQ(t.year(), 1899);
    EXPECT_EQ(t.hour(), 6);
    EXPECT_EQ(t.date(), DateTime(-1));
    EXPECT_EQ(DateTime::fromDateTime(1899, 12, 29, 6, 0, 0), t);
}

TEST(DateTime, DecodingRoundsToTheMillisecond)
{
    // A sum of fractions that falls a hair short of midnight is midnight.
    const DateTime t = DateTime::fromDate(2024, 12, 31) + (1.0 - 1e-12);
    EXPECT_EQ(t.year(), 2025);
    EXPECT_EQ(t.hour(), 0);
    // Rounding to whole seconds would carry this value into the next day.
    EXPECT_EQ(DateTime(45000.999999).second(), 59); // 23:59:59.914 stays in its day
}

TEST(DateTime, QtConversions)
{
    // Every part has a different value, so two parts swapped in a conversion would show.
    const QDateTime q(QDate(2031, 7, 4), QTime(9, 8, 7, 6));
    const DateTime t = DateTime::fromQDateTime(q);
    EXPECT_EQ(t.toQDateTime(), q);
    EXPECT_EQ(t.toQDate(), QDate(2031, 7, 4));
    // A null QDate becomes the zero DateTime, the value that stands for no date.
    EXPECT_TRUE(DateTime::fromQDate(QDate()).isZero());
    EXPECT_EQ(DateTime::today(), DateTime::fromQDate(QDate::currentDate()));
    EXPECT_EQ(DateTime::now().date(), DateTime::today());
}

} // namespace
