#pragma once

#include <QDate>
#include <QDateTime>

#include <compare>

// A date and time as the product counts it: days since 1899-12-30 with the time
// of day as the fraction (0.5 is noon, +1 is the next day, 0.125 is three hours).
// Civil dates convert exactly in both directions for years 1 to 9999. Before
// 1899-12-30 the value is negative and its fraction still counts forward from
// midnight (-1.25 is 1899-12-29 06:00), as the original platform had it.
class DateTime
{
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double days) : value_(days) {}

    // Invalid dates or times throw EConvertError.
    static DateTime fromDate(int year, int month, int day);
    static DateTime fromDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);
    static DateTime fromQDate(const QDate &date);          // invalid -> zero
    static DateTime fromQDateTime(const QDateTime &dateTime); // local time; invalid -> zero
    static DateTime now();   // local clock
    static DateTime today(); // local clock, midnight

    constexpr double value() const { return value_; }
    constexpr bool isZero() const { return value_ == 0; }

    QDate toQDate() const;
    QDateTime toQDateTime() const; // local time

    // The day without the time (truncated towards zero, as the product does).
    DateTime date() const;
    void decodeDate(int &year, int &month, int &day) const;
    void decodeTime(int &hour, int &minute, int &second, int &msec) const;
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    // 1 = Sunday ... 7 = Saturday.
    int dayOfWeek() const;

    friend constexpr DateTime operator+(DateTime d, double days) { return DateTime(d.value_ + days); }
    friend constexpr DateTime operator-(DateTime d, double days) { return DateTime(d.value_ - days); }
    friend constexpr double operator-(DateTime a, DateTime b) { return a.value_ - b.value_; }
    DateTime &operator+=(double days)
    {
        value_ += days;
        return *this;
    }
    DateTime &operator-=(double days)
    {
        value_ -= days;
        return *this;
    }
    friend constexpr bool operator==(DateTime, DateTime) = default;
    friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
    double value_ = 0;
};

// Whole days from 1899-12-30 to a civil date (no validation), and back.
long long DaysFromCivil(int year, int month, int day);
void CivilFromDays(long long days, int &year, int &month, int &day);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
