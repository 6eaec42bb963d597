#pragma once

// Private to platform/db: reading the server's text form of values, writing the
// text form of parameters, and the product's own texts of numbers and dates.

#include "platform/types/DateTime.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace pgtext {

// Type numbers of the PostgreSQL types the layer maps (pg_type.oid).
enum Oid : unsigned {
    Unknown = 0,
    Bool = 16,
    Bytea = 17,
    Char = 18,
    Name = 19,
    Int8 = 20,
    Int2 = 21,
    Int4 = 23,
    Text = 25,
    Oid_ = 26,
    Float4 = 700,
    Float8 = 701,
    BpChar = 1042,
    VarChar = 1043,
    Date = 1082,
    Time = 1083,
    Timestamp = 1114,
    TimestampTz = 1184,
    Numeric = 1700,
    TextArray = 1009,
};

// --- the server's text form ---
bool parseInt64(const char *s, int len, std::int64_t &out);
bool parseDouble(const char *s, int len, double &out);
// Date, time, timestamp and timestamp with time zone (the zone is dropped: the
// server already wrote the value in the session's zone).
bool parseTimestamp(const char *s, int len, DateTime &out);
// Rounds a decimal text half to even to a whole number; false when not a number
// or out of range.
bool decimalToInt64(const char *s, int len, std::int64_t &out);
QByteArray decodeBytea(const char *s, int len);

// --- the product's texts ---
QString formatFloat(double v);
// A decimal in the server's form ("-1234.5600") as the product shows it ("-1234,56").
QString formatDecimal(const char *s, int len);
// The server's text of a float4/float8 as formatFloat would write its value.
QString formatFloatText(const char *s, int len);
QString formatDateTime(DateTime v);
// Server date/time text straight to the product's text, without a DateTime.
QString formatTimestampText(const char *s, int len);

// --- reading texts of the product or the user; these throw EConvertError ---
std::int64_t textToInt64(const QString &text);
double textToDouble(const QString &text);
// Returns the normalised database form ('.' separator) of a decimal text, which may
// use the decimal comma.
QString textToDecimal(const QString &text);
DateTime textToDateTime(const QString &text);
bool textToBool(const QString &text);

// --- database text of parameter values ---
QByteArray doubleText(double v);     // shortest exact form, '.' separator
QByteArray timestampText(DateTime v); // "yyyy-mm-dd hh:mm:ss.zzz"
QByteArray dateText(DateTime v);      // "yyyy-mm-dd"

} // namespace pgtext
