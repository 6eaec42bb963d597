/*
 * Converts between calendar fields and a day count held as a double, with day 0 at 1899-12-30 and
 * the time of day in the fraction. Building goes through fromDate and fromDateTime, which check
 * their ranges; reading goes through split, which yields whole days and milliseconds for the
 * decode methods and the single-field getters. For values below zero the fraction's size still
 * counts forward from midnight, so building and splitting must both follow that rule.
 */
#include "platform/types/DateTime.h"

#include "platform/types/Exception.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr long long MSecsPerDay = 86400000;
// Days from 1970-01-01 to 1899-12-30.
constexpr long long EpochShift = -25569;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long unixDays(int y, int m, int d)
{
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps the month formula regular.
    y -= m <= 2;
    // The adjustment makes the division round down for negative years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Day of the year counted from March 1: April 1 gives (153 * 1 + 2) / 5 = 31.
    const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Splits the value into whole days and milliseconds of the day, rounding to the
// millisecond first so 0.9999999999 reads as the next midnight, not 23:59:59.999.
void split(double value, long long &days, long long &msOfDay)
{
    const long long ms = std::llround(value * MSecsPerDay);
    // Both parts truncate toward zero, then the time loses its sign: -1.25 gives day -1 and 6
    // hours, which is 1899-12-29 06:00.
    days = ms / MSecsPerDay;
    msOfDay = std::llabs(ms % MSecsPerDay);
}

} // namespace

bool IsLeapYear(int year)
{
    // Thus 2000 is a leap year and 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

long long DaysFromCivil(int year, int month, int day)
{
    // EpochShift is negative, so subtracting it adds: 1970-01-01 becomes 25569.
    return unixDays(year, month, day) - EpochShift;
}

void CivilFromDays(long long days, int &year, int &month, int &day)
{
    // Undoes DaysFromCivil, first returning to days counted from March 1 of year 0.
    const long long z = days + EpochShift + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0, so 10 and 11 are January and February, which belong to the
    // next calendar year.
    const long long mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

DateTime DateTime::fromDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EConvertError(QStringLiteral("Argumento inválido para codificar data"));
    return DateTime(double(DaysFromCivil(year, month, day)));
}

DateTime DateTime::fromDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const DateTime d = fromDate(year, month, day);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
        msec > 999)
        throw EConvertError(QStringLiteral("Argumento inválido para codificar hora"));
    // The sum is in whole milliseconds before the one division: 18:00 is 64800000 / 86400000 =
    // 0.75.
    const double time = double(((hour * 60LL + minute) * 60 + second) * 1000 + msec) / MSecsPerDay;
    // Before the epoch the fraction counts forward from midnight too.
    return DateTime(d.value_ < 0 ? d.value_ - time : d.value_ + time);
}

DateTime DateTime::fromQDate(const QDate &date)
{
    // An invalid date gives a default DateTime and no exception; a valid one outside years 1 to
    // 9999 still throws in fromDate.
    if (!date.isValid())
        return DateTime();
    return fromDate(date.year(), date.month(), date.day());
}

DateTime DateTime::fromQDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return DateTime();
    // The value holds no time zone, so other zones are turned into local time first.
    const QDateTime local = dateTime.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return fromDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

DateTime DateTime::now()
{
    return fromQDateTime(QDateTime::currentDateTime());
}

DateTime DateTime::today()
{
    return fromQDate(QDate::currentDate());
}

QDate DateTime::toQDate() const
{
    int y, m, d;
    decodeDate(y, m, d);
    return QDate(y, m, d);
}

QDateTime DateTime::toQDateTime() const
{
    int h, n, s, ms;
    decodeTime(h, n, s, ms);
    return QDateTime(toQDate(), QTime(h, n, s, ms));
}

DateTime DateTime::date() const
{
    // Truncating keeps the day below zero: -1.25 gives -1, where rounding down would give -2.
    return DateTime(std::trunc(value_));
}

void DateTime::decodeDate(int &year, int &month, int &day) const
{
    long long days, ms;
    split(value_, days, ms);
    CivilFromDays(days, year, month, day);
}

void DateTime::decodeTime(int &hour, int &minute, int &second, int &msec) const
{
    long long days, ms;
    split(value_, days, ms);
    msec = int(ms % 1000);
    second = int(ms / 1000 % 60);
    minute = int(ms / 60000 % 60);
    hour = int(ms / 3600000);
}

namespace {
struct Parts {
    int year, month, day, hour, minute, second, msec;
};
// Each getter below decodes the whole value; to read several fields, one decodeDate or decodeTime
// call does the work once.
Parts partsOf(const DateTime &t)
{
    Parts p;
    t.decodeDate(p.year, p.month, p.day);
    t.decodeTime(p.hour, p.minute, p.second, p.msec);
    return p;
}
} // namespace

int DateTime::year() const { return partsOf(*this).year; }
int DateTime::month() const { return partsOf(*this).month; }
int DateTime::day() const { return partsOf(*this).day; }
int DateTime::hour() const { return partsOf(*this).hour; }
int DateTime::minute() const { return partsOf(*this).minute; }
int DateTime::second() const { return partsOf(*this).second; }

int DateTime::dayOfWeek() const
{
    long long days, ms;
    split(value_, days, ms);
    // Day 0, 1899-12-30, was a Saturday (7).
    const long long w = ((days + 6) % 7 + 7) % 7; // 0 = Sunday
    // Sunday is 1 and Saturday 7: day 2, 1900-01-01, gives (2 + 6) % 7 = 1, so 2, a Monday. The
    // second modulo above keeps negative days in range.
    return int(w) + 1;
}
