/*
 * Turns the server's text of values into numbers, dates and bytes or straight into the product's
 * texts, and turns typed texts and values back into the database's form. The parse functions
 * report a bad text by returning false, and the formatters that use them then show the text as it
 * came, while a bad typed text throws. The formatters for floats and timestamps first try to
 * rearrange the characters and parse just when that cannot give the same result. The decimal
 * separator comes from the default format settings, so the product's texts follow them and the
 * database's do not.
 */
#include "platform/db/PgText.h"

#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace pgtext {
namespace {

// Takes exactly `count` digits and leaves p after them, so the caller checks the separator that
// follows.
bool digits(const char *&p, const char *end, int count, int &out)
{
    out = 0;
    for (int i = 0; i < count; ++i, ++p) {
        if (p >= end || *p < '0' || *p > '9')
            return false;
        out = out * 10 + (*p - '0');
    }
    return true;
}

// "hh:mm:ss[.ffffff]" into milliseconds of the day.
bool parseTime(const char *&p, const char *end, long long &ms)
{
    int h, n, s;
    if (!digits(p, end, 2, h) || p >= end || *p++ != ':' || !digits(p, end, 2, n) || p >= end || *p++ != ':' ||
        !digits(p, end, 2, s))
        return false;
    int frac = 0, scale = 1000;
    if (p < end && *p == '.') {
        ++p;
        // Each digit weighs a tenth of the one before: .25 gives 200 + 50 = 250 ms. Digits past
        // the third are read but not counted, so .1239 gives 123.
        while (p < end && *p >= '0' && *p <= '9') {
            if (scale > 1) {
                scale /= 10;
                frac += (*p - '0') * scale;
            }
            ++p;
        }
    }
    // Hour 24 is let through for the server's end-of-day time: 24:00:00 gives 86400000 ms, one
    // whole day.
    if (h > 24 || n > 59 || s > 60)
        return false;
    ms = ((h * 60LL + n) * 60 + s) * 1000 + frac;
    return true;
}

EConvertError convertError(const QString &text, const char *what)
{
    return EConvertError(QStringLiteral("'%1' não é %2").arg(text, QString::fromUtf8(what)));
}

QChar decimalSeparator() { return DefaultFormatSettings().DecimalSeparator; }

} // namespace

bool parseInt64(const char *s, int len, std::int64_t &out)
{
    const char *end = s + len;
    // from_chars does not accept a leading plus, so it is stepped over first.
    if (len > 0 && *s == '+')
        ++s;
    auto r = std::from_chars(s, end, out);
    // The whole text must be used up, so "12a" fails, as does a number too large for 64 bits.
    return r.ec == std::errc() && r.ptr == end;
}

bool parseDouble(const char *s, int len, double &out)
{
    const char *end = s + len;
    if (len > 0 && *s == '+')
        ++s;
    auto r = std::from_chars(s, end, out);
    if (r.ec == std::errc() && r.ptr == end)
        return true;
    // The server writes the special values in words.
    const std::string_view t(s, end - s);
    if (t == "NaN")
        out = std::numeric_limits<double>::quiet_NaN();
    else if (t == "Infinity")
        out = std::numeric_limits<double>::infinity();
    else if (t == "-Infinity")
        out = -std::numeric_limits<double>::infinity();
    else
        return false;
    return true;
}

bool parseTimestamp(const char *s, int len, DateTime &out)
{
    const char *p = s, *end = s + len;
    long long ms = 0;
    // A time alone: "hh:mm:ss".
    if (len >= 8 && s[2] == ':') {
        if (!parseTime(p, end, ms))
            return false;
        // With no date the day part is zero: 12:00:00 is 43200000 ms and gives 0.5.
        out = DateTime(double(ms) / 86400000.0);
        return true;
    }
    int y = 0, m, d, yearDigits = 0;
    // The year is read to its last digit, not to a fixed width, because years after 9999 have
    // five.
    while (p < end && *p >= '0' && *p <= '9') {
        y = y * 10 + (*p++ - '0');
        ++yearDigits;
    }
    if (yearDigits < 4 || yearDigits > 5 || p >= end || *p++ != '-' || !digits(p, end, 2, m) || p >= end ||
        *p++ != '-' || !digits(p, end, 2, d))
        return false;
    // The month is tested first so that DaysInMonth is called with a valid one.
    if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))
        return false;
    if (p < end && (*p == ' ' || *p == 'T')) {
        ++p;
        if (!parseTime(p, end, ms))
            return false;
    }
    // Anything left must be a zone offset ("-03", "+05:30"); " BC" and the like are not dates here.
    if (p < end && *p != '+' && *p != '-')
        return false;
    const long long days = DaysFromCivil(y, m, d);
    // Before 1899-12-30 the fraction still counts forward from midnight.
    const double frac = double(ms) / 86400000.0;
    // The whole part names the day and the fraction adds to its magnitude: day -1 at 06:00 is
    // -1.25, not -0.75.
    out = DateTime(days >= 0 ? double(days) + frac : double(days) - frac);
    return true;
}

bool decimalToInt64(const char *s, int len, std::int64_t &out)
{
    const char *end = s + len;
    const char *dot = static_cast<const char *>(std::memchr(s, '.', len));
    if (!dot)
        return parseInt64(s, len, out);
    std::int64_t whole;
    // With no digit before the point, as in ".5" or "-.5", parseInt64 would fail, so the whole
    // part is set to zero here.
    if (dot == s || (dot == s + 1 && (*s == '-' || *s == '+'))) {
        whole = 0;
    } else if (!parseInt64(s, int(dot - s), whole)) {
        return false;
    }
    // The sign comes from the text because a whole part of zero has lost it: "-0.7" must round to
    // -1.
    const bool negative = *s == '-';
    // Half to even on the first dropped digit and whether any other is non-zero.
    int first = 0;
    bool rest = false;
    for (const char *p = dot + 1; p < end; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        if (p == dot + 1)
            first = *p - '0';
        else if (*p != '0')
            rest = true;
    }
    // 2.5 stays 2, 3.5 becomes 4, and 2.51 becomes 3 because `rest` is set. The remainder is
    // compared with zero, not 1, as an odd negative number gives -1.
    const bool up = first > 5 || (first == 5 && (rest || (whole % 2) != 0));
    if (up) {
        // Rounding away from zero at either limit would overflow, so it counts as out of range.
        if (negative ? whole == std::numeric_limits<std::int64_t>::min()
                     : whole == std::numeric_limits<std::int64_t>::max())
            return false;
        whole += negative ? -1 : 1;
    }
    out = whole;
    return true;
}

QByteArray decodeBytea(const char *s, int len)
{
    // The hex form is decoded from a view over the caller's bytes; fromHex builds its own result,
    // so the view need not outlive the call.
    if (len >= 2 && s[0] == '\\' && s[1] == 'x')
        return QByteArray::fromHex(QByteArray::fromRawData(s + 2, len - 2));
    size_t n = 0;
    // The older escape form is left to libpq, which reads up to a zero byte and not up to len, so
    // the text must be zero-terminated. Its buffer is copied, then released with PQfreemem.
    unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(s), &n);
    QByteArray out(reinterpret_cast<const char *>(raw), qsizetype(n));
    PQfreemem(raw);
    return out;
}

QString formatFloat(double v)
{
    return FloatToStr(v);
}

QString formatFloatText(const char *s, int len)
{
    // The server writes the shortest text that reads back as the same double.
    // Up to 15 significant digits without an exponent, that text is exactly what
    // the product's 15-digit form gives; anything else goes the long way.
    int digits = 0;
    bool plain = len > 0;
    for (int i = 0; i < len && plain; ++i) {
        const char c = s[i];
        // Leading zeros are not significant: 0.00123 counts three digits, and 100 counts three
        // too.
        if (c >= '0' && c <= '9')
            digits += digits > 0 || c != '0';
        else
            plain = c == '.' || (c == '-' && i == 0);
    }
    // A zero counts no digits, so it takes the long way, as does a text with an exponent.
    if (plain && digits > 0 && digits <= 15)
        return formatDecimal(s, len);
    double d;
    return parseDouble(s, len, d) ? formatFloat(d) : QString::fromLatin1(s, len);
}

QString formatDecimal(const char *s, int len)
{
    const char *dot = static_cast<const char *>(std::memchr(s, '.', len));
    // Without a point the zeros belong to the number, so "1200" must not be trimmed.
    if (!dot)
        return QString::fromLatin1(s, len);
    const char *end = s + len;
    while (end > dot + 1 && end[-1] == '0')
        --end;
    if (end == dot + 1)
        end = dot; // whole number
    QString out = QString::fromLatin1(s, int(end - s));
    if (end > dot)
        out[int(dot - s)] = decimalSeparator();
    // Trimming "-0.00" leaves "-0", which is shown without its sign.
    if (out == QLatin1String("-0"))
        out = QStringLiteral("0");
    return out;
}

QString formatDateTime(DateTime v)
{
    return DateTimeToStr(v);
}

QString formatTimestampText(const char *s, int len)
{
    // Fast path for the common "yyyy-mm-dd[ hh:mm:ss[.f]]" of years 1000-9999
    // under the product's settings (dd/mm/yyyy hh:nn:ss).
    const FormatSettings &fs = DefaultFormatSettings();
    const bool productSettings = fs.DateSeparator == u'/' && fs.TimeSeparator == u':' &&
                                 fs.ShortDateFormat == QLatin1String("dd/mm/yyyy") &&
                                 fs.LongTimeFormat == QLatin1String("hh:nn:ss");
    // The length is tested before the characters, so a short text is not read past its end.
    if (productSettings && len >= 10 && s[4] == '-' && s[7] == '-' && (len == 10 || s[10] == ' ')) {
        QChar buf[19];
        // Gives the position in the server's text for each output character, with -1 for a slash:
        // 2024-03-15 becomes 15/03/2024.
        const char order[] = {8, 9, -1, 5, 6, -1, 0, 1, 2, 3};
        for (int i = 0; i < 10; ++i)
            buf[i] = order[i] < 0 ? QChar(u'/') : QChar(QLatin1Char(s[int(order[i])]));
        int n = 10;
        if (len >= 19 && s[13] == ':' && s[16] == ':') {
            // Midnight shows the date alone. The fraction is looked at up to a zone sign, so
            // 00:00:00.5 is not midnight and shows as 00:00:00.
            bool zero = std::memcmp(s + 11, "00:00:00", 8) == 0;
            for (int i = 19; zero && i < len && s[i] != '+' && s[i] != '-'; ++i)
                zero = s[i] == '0' || s[i] == '.';
            if (!zero) {
                buf[n++] = u' ';
                for (int i = 11; i < 19; ++i)
                    buf[n++] = QLatin1Char(s[i]);
            }
        }
        return QString(buf, n);
    }
    // Other settings, a time alone and five-digit years come here; a text that is no date, such as
    // "infinity", is shown as it is.
    DateTime v;
    if (parseTimestamp(s, len, v))
        return formatDateTime(v);
    return QString::fromLatin1(s, len);
}

std::int64_t textToInt64(const QString &text)
{
    return StrToInt64(text);
}

QString textToDecimal(const QString &text)
{
    QString t = text.trimmed();
    // The decimal comma of the product's texts, or the database's point.
    if (t.contains(decimalSeparator()))
        t.replace(decimalSeparator(), u'.');
    int i = 0, digitsSeen = 0, dots = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    for (; i < t.size(); ++i) {
        if (t[i] == u'.')
            ++dots;
        else if (t[i].unicode() >= '0' && t[i].unicode() <= '9')
            ++digitsSeen;
        else
            break;
    }
    // An empty text has no digits and an exponent stops the scan early. Grouped thousands fail as
    // well: with a decimal comma, "1.234,5" becomes "1.234.5", which has two points.
    if (i != t.size() || digitsSeen == 0 || dots > 1)
        throw convertError(text, "um valor de ponto flutuante válido");
    if (t.startsWith(u'+'))
        t.remove(0, 1);
    return t;
}

double textToDouble(const QString &text)
{
    const QByteArray t = textToDecimal(text).toLatin1();
    double v;
    // The shape has been checked by now, so this catches a number outside the range of a double.
    if (!parseDouble(t.constData(), int(t.size()), v))
        throw convertError(text, "um valor de ponto flutuante válido");
    return v;
}

DateTime textToDateTime(const QString &text)
{
    // The database's ISO form first, then the product's dd/mm/yyyy [hh:nn[:ss]].
    const QByteArray latin = text.trimmed().toLatin1();
    DateTime v;
    // "15/03/2024" fails here after two digits, as a year needs four, and goes on to
    // StrToDateTime.
    if (parseTimestamp(latin.constData(), int(latin.size()), v))
        return v;
    return StrToDateTime(text);
}

bool textToBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("f"), Qt::CaseInsensitive) == 0)
        return false;
    // Whole numbers count as well: "0" is false and "-1" is true.
    bool ok;
    const long long n = t.toLongLong(&ok);
    if (ok)
        return n != 0;
    throw convertError(text, "um valor booleano válido");
}

QByteArray doubleText(double v)
{
    // Infinities and NaN get the words the server uses, which parseDouble reads back.
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double. It adds no zero byte, so the length comes from the returned pointer.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(r.ptr - buf));
}

QByteArray timestampText(DateTime v)
{
    int y, m, d, h, n, s, ms;
    v.decodeDate(y, m, d);
    v.decodeTime(h, n, s, ms);
    char buf[48];
    // The fields are padded to a fixed width, as in "2024-03-15 08:05:09.007"; anything finer than
    // a millisecond is not kept.
    const int len = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, h, n, s, ms);
    return QByteArray(buf, len);
}

QByteArray dateText(DateTime v)
{
    int y, m, d;
    // The time of day is left out, so two moments of one day give the same text.
    v.decodeDate(y, m, d);
    char buf[24];
    const int len = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return QByteArray(buf, len);
}

} // namespace pgtext
