/*
 * Converts numbers, currency amounts and dates to text and back, following the separators, names
 * and patterns of a FormatSettings. For output, a double or Currency first becomes a Decimal digit
 * string, which is rounded and then laid into one section of the pattern, so no binary arithmetic
 * touches the digits after that step. For input, scanners check the whole trimmed text and report
 * failure as false. The Try functions pass that result on, while the strict forms go through
 * convertOrFail, which turns it into an EConvertError. Settings shared by the whole program live
 * in one static object.
 */
#include "platform/types/Format.h"

#include "platform/types/Exception.h"

#include <charconv>
#include <functional>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// An unsigned decimal number as digit strings: intDigits without leading zeros
// (empty for zero), frac with every decimal digit.
struct Decimal {
    bool negative = false;
    std::string intDigits;
    std::string frac;

    // An empty frac counts as zero too, because the search then also returns npos.
    bool isZero() const { return intDigits.empty() && frac.find_first_not_of('0') == std::string::npos; }

    // Keeps the rule that a zero integer part is an empty string: "007" becomes "7" and "0"
    // becomes "". applySection relies on this to print nothing for zero under '#'.
    void normalise()
    {
        const auto first = intDigits.find_first_not_of('0');
        intDigits = first == std::string::npos ? std::string() : intDigits.substr(first);
    }

    // Half away from zero at the given number of decimals.
    void roundTo(int decimals)
    {
        // Digits that already fit are left alone, so frac may stay shorter than decimals;
        // applySection pads it later.
        if (int(frac.size()) <= decimals)
            return;
        const bool up = frac[decimals] >= '5';
        frac.resize(decimals);
        if (!up)
            return;
        // Joins both parts so that a carry can run across the decimal point. 9.996 at 2 decimals
        // is cut to "999", the nines turn to "000", a leading '1' gives "1000", and the split
        // yields "10" and "00". With no digits left, as for 0.5 at 0 decimals, the same insertion
        // gives "1".
        std::string all = intDigits + frac;
        int i = int(all.size()) - 1;
        for (; i >= 0 && all[i] == '9'; --i)
            all[i] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[i];
        intDigits = all.substr(0, all.size() - decimals);
        frac = all.substr(all.size() - decimals);
        normalise();
    }
};

// A double at 15 significant digits, its real precision.
Decimal decimalOf(double value)
{
    Decimal d;
    // Negative zero gets no sign.
    d.negative = std::signbit(value) && value != 0;
    if (value == 0)
        return d;
    char buf[64];
    // One digit plus 14 decimals makes 15 significant digits. This hides binary noise before
    // roundTo looks at a digit: 1.005 is stored slightly below its written value, yet prints here
    // as 1.00500000000000 and so rounds to 1.01 at 2 decimals. The value must be finite, since
    // "inf" and "nan" carry no exponent to split at.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const std::string s(buf);
    const auto e = s.find('e');
    const std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    const int point = std::stoi(s.substr(e + 1)) + 1; // digits before the decimal point
    // The value is below 1, so zeros fill the gap after the point: 0.05 prints with exponent -02,
    // point becomes -1, and frac starts "05".
    if (point <= 0) {
        d.frac = std::string(-point, '0') + digits;
    } else if (point >= int(digits.size())) {
        d.intDigits = digits + std::string(point - digits.size(), '0');
    } else {
        d.intDigits = digits.substr(0, point);
        d.frac = digits.substr(point);
    }
    d.normalise();
    return d;
}

Decimal decimalOf(Currency value)
{
    Decimal d;
    // Held in 128 bits so that negating the lowest 64-bit value cannot overflow.
    __int128 raw = value.raw();
    d.negative = raw < 0;
    if (raw < 0)
        raw = -raw;
    std::string s = std::to_string(std::uint64_t(raw));
    // The last four digits are the decimals, so padding to five leaves at least one integer digit
    // to split off. A raw value of 5 becomes "00005", that is "0" and "0005", and normalise then
    // empties the integer part.
    if (s.size() < 5)
        s.insert(0, 5 - s.size(), '0');
    d.intDigits = s.substr(0, s.size() - 4);
    d.frac = s.substr(s.size() - 4);
    d.normalise();
    return d;
}

// Splits at ';' outside quotes.
QStringList sections(const QString &pattern)
{
    // Starts with one empty section, so secs[0] exists even for an empty pattern. Quote marks stay
    // in the text because shapeOf and applySection interpret them again.
    QStringList out{QString()};
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            // The separator itself is dropped; the next characters go to the new last section.
            out.append(QString());
            continue;
        }
        out.last().append(c);
    }
    return out;
}

// Digit layout of one pattern section. "#,##0.0#" has intPlaces 4, forcedInt 1, fracPlaces 2,
// forcedFrac 1 and thousands set.
struct SectionShape {
    int intPlaces = 0;
    // Minimum number of integer digits, counted from the leftmost '0' to the point: "#0##" forces
    // 3.
    int forcedInt = 0;
    int fracPlaces = 0;
    // Minimum number of decimals, which is the position of the rightmost '0' after the point:
    // "0.0#0#" forces 3.
    int forcedFrac = 0;
    bool thousands = false;
};

// Measures a section before any output, because applySection must know the total number of integer
// placeholders to align digits from the right.
SectionShape shapeOf(const QString &section)
{
    SectionShape s;
    bool afterPoint = false;
    int firstIntZero = -1;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++s.fracPlaces;
                if (c == u'0')
                    s.forcedFrac = s.fracPlaces;
            } else {
                if (c == u'0' && firstIntZero < 0)
                    firstIntZero = s.intPlaces;
                ++s.intPlaces;
            }
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            // A comma outside quotes turns grouping on wherever it stands in the section.
            s.thousands = true;
        }
    }
    s.forcedInt = firstIntZero < 0 ? 0 : s.intPlaces - firstIntZero;
    return s;
}

QString applySection(const QString &section, const SectionShape &shape, Decimal d, bool minus,
                     const FormatSettings &fs)
{
    // Pads with zeros up to the forced width. Zero under "#" keeps an empty intText and prints no
    // digit.
    std::string intText = d.intDigits;
    if (int(intText.size()) < shape.forcedInt)
        intText.insert(0, shape.forcedInt - intText.size(), '0');
    std::string fracText = d.frac;
    // The caller has already rounded d to fracPlaces, so this resize only adds zeros. The loop
    // below then drops trailing zeros back to the forced count: 2.5 under "0.0##" goes from "500"
    // to "5".
    fracText.resize(shape.fracPlaces, '0');
    while (int(fracText.size()) > shape.forcedFrac && fracText.back() == '0')
        fracText.pop_back();

    const int len = int(intText.size());
    // The minus precedes the whole section, including any literal text at its start.
    QString out = minus ? QStringLiteral("-") : QString();
    // Writes one digit, then the separator if a multiple of three digits still follows: for
    // "1234567" it comes after the '1' and the '4'.
    auto emitIntDigit = [&](int i) {
        out += QChar(intText[i]);
        const int fromRight = len - 1 - i;
        if (shape.thousands && fromRight > 0 && fromRight % 3 == 0)
            out += fs.ThousandSeparator;
    };
    auto emitAllInt = [&]() {
        for (int i = 0; i < len; ++i)
            emitIntDigit(i);
    };

    int intIndex = 0;
    int fracIndex = 0;
    bool afterPoint = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if ((c == u'0' || c == u'#') && !afterPoint) {
            // Aligns the number to the right of the placeholders. 42 under "#,##0" gives j = -2,
            // -1, 0, 1, so the first two placeholders print nothing. With more digits than
            // placeholders, the first one also prints the surplus: 1234 under "0" gives j = 3 and
            // writes digits 0 to 3. Digits go out per placeholder so that literals between them
            // keep their place, as in 1234 under "00-00", which gives "12-34".
            const int j = intIndex - (shape.intPlaces - len); // digit of this placeholder
            if (j >= 0)
                for (int i = intIndex == 0 ? 0 : j; i <= j; ++i)
                    emitIntDigit(i);
            ++intIndex;
        } else if (c == u'0' || c == u'#') {
            if (fracIndex < int(fracText.size()))
                out += QChar(fracText[fracIndex]);
            ++fracIndex;
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            // Without integer placeholders no earlier step has written the integer digits, so they
            // come out here: 12.5 under ".00" gives "12.50".
            if (shape.intPlaces == 0)
                emitAllInt();
            // The separator disappears together with the last decimal, so 5 under "0.##" is "5".
            if (!fracText.empty())
                out += fs.DecimalSeparator;
        } else if (c == u',') {
            // grouping flag only
        } else {
            // Everything else is literal, including a second point. A section with no placeholders
            // and no point thus prints its text without the number.
            out += c;
        }
    }
    return out;
}

// Chooses the section by sign and by the rounded result, then lays out the digits. The general
// callback serves the empty pattern, where doubles and currency follow different rules.
QString formatDecimal(const QString &pattern, const Decimal &value, const FormatSettings &fs,
                      const std::function<QString(const Decimal &)> &general)
{
    const QStringList secs = sections(pattern);
    if (pattern.isEmpty())
        return general(value);
    QString section = secs[0];
    bool minus = value.negative;
    if (value.negative && secs.size() > 1 && !secs[1].isEmpty()) {
        section = secs[1];
        // The second section has to show the sign itself: -5 under "0;(0)" gives "(5)".
        minus = false;
    }
    SectionShape shape = shapeOf(section);
    Decimal rounded = value;
    rounded.roundTo(shape.fracPlaces);
    // Zero is judged after rounding, so -0.001 under "0.00" prints "0.00" without a minus, and a
    // third section also applies to values that merely round to zero.
    if (rounded.isZero()) {
        minus = false;
        if (secs.size() > 2 && !secs[2].isEmpty()) {
            section = secs[2];
            shape = shapeOf(section);
            // Starts again from the unrounded value because the third section can have a different
            // number of decimals.
            rounded = value;
            rounded.roundTo(shape.fracPlaces);
        }
    }
    return applySection(section, shape, rounded, minus, fs);
}

// Shortest plain form: no grouping, no trailing zeros, and "0" where the integer part is empty.
QString generalDecimal(const Decimal &d, const FormatSettings &fs)
{
    std::string frac = d.frac;
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    QString out = d.negative && !d.isZero() ? QStringLiteral("-") : QString();
    out += d.intDigits.empty() ? QStringLiteral("0") : QString::fromStdString(d.intDigits);
    if (!frac.empty())
        out += fs.DecimalSeparator + QString::fromStdString(frac);
    return out;
}

[[noreturn]] void invalidInteger(const QString &text)
{
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
}
[[noreturn]] void invalidFloat(const QString &text)
{
    throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(text));
}
[[noreturn]] void invalidDate(const QString &text)
{
    throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(text));
}
[[noreturn]] void invalidDateTime(const QString &text)
{
    throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
}

// Restricted to ASCII because callers subtract '0' or narrow the character to char, which would
// give wrong digits for other Unicode numerals.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Accepts blanks around the number and one leading sign. value is written only on success.
bool parseInt64(const QString &text, std::int64_t &value)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    if (i == t.size())
        return false;
    __int128 v = 0;
    for (; i < t.size(); ++i) {
        if (!isAsciiDigit(t[i]))
            return false;
        v = v * 10 + (t[i].unicode() - '0');
        // Checking at each digit keeps v far from the 128-bit limit however long the text is. The
        // extra 1 admits 9223372036854775808, which is valid only with a minus; the check after
        // the sign is applied rejects the positive case.
        if (v > __int128(std::numeric_limits<std::int64_t>::max()) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<std::int64_t>::max())
        return false;
    value = std::int64_t(v);
    return true;
}

// [sign] digits [separator digits] [e [sign] digits], at least one mantissa digit.
// Gives the sign, the mantissa digits with the point position and the exponent.
struct NumberText {
    bool negative = false;
    std::string digits;
    int pointAt = 0; // digits before the separator
    int exponent = 0;
};

// Expects a fresh NumberText, since digits are appended. With ',' as separator, "12,5e-3" gives
// digits "125", pointAt 2 and exponent -3. ",5" and "5," pass, but a lone separator does not.
bool scanNumber(const QString &text, QChar separator, NumberText &n)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        n.negative = t[i++] == u'-';
    for (; i < t.size() && isAsciiDigit(t[i]); ++i)
        n.digits += char(t[i].unicode());
    n.pointAt = int(n.digits.size());
    if (i < t.size() && t[i] == separator)
        for (++i; i < t.size() && isAsciiDigit(t[i]); ++i)
            n.digits += char(t[i].unicode());
    if (n.digits.empty())
        return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool negExp = false;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            negExp = t[i++] == u'-';
        const int start = i;
        long e = 0;
        // The exponent is capped at 100000, so a long run of digits cannot overflow; the callers
        // reject or limit it further.
        for (; i < t.size() && isAsciiDigit(t[i]); ++i)
            e = std::min(e * 10 + (t[i].unicode() - '0'), 100000L);
        if (i == start)
            return false;
        n.exponent = int(negExp ? -e : e);
    }
    // Unread characters make the text invalid, so thousand separators are not accepted.
    return i == t.size();
}

int currentYear()
{
    return DateTime::today().year();
}

// Day, month and year order of a date pattern, such as "DMY".
QString dateOrder(const QString &pattern)
{
    // Takes the first appearance of each letter, so "yyyy-mm-dd" gives "YMD". A pattern lacking
    // one of the three falls back to "DMY".
    QString order;
    for (QChar c : pattern) {
        const QChar u = c.toUpper();
        if ((u == u'D' || u == u'M' || u == u'Y') && !order.contains(u))
            order += u;
    }
    return order.size() == 3 ? order : QStringLiteral("DMY");
}

bool scanDate(const QString &text, const FormatSettings &fs, DateTime &value)
{
    const QStringList parts = text.trimmed().split(fs.DateSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    for (const QString &p : parts) {
        // At most four digits per part, which also keeps toInt in range.
        if (p.isEmpty() || p.size() > 4)
            return false;
        for (QChar c : p)
            if (!isAsciiDigit(c))
                return false;
    }
    QString order = dateOrder(fs.ShortDateFormat);
    // With two parts the year is left out of the order and the current year stands in, so "DMY"
    // reads day then month.
    if (parts.size() == 2)
        order.remove(u'Y');
    int y = currentYear(), m = 0, d = 0;
    for (int k = 0; k < parts.size(); ++k) {
        const int v = parts[k].toInt();
        if (order[k] == u'D')
            d = v;
        else if (order[k] == u'M')
            m = v;
        else {
            y = v;
            // Years of one or two digits fall in the hundred years starting at the current year
            // minus the window. In 2030 with a window of 50 that start is 1980: 85 becomes 1985,
            // while 79 becomes 1979 and moves on to 2079. With a window of 0 the current century
            // is used. Longer years are taken as written, so "0085" is the year 85.
            if (parts[k].size() <= 2) {
                const int century = currentYear() - fs.TwoDigitYearCenturyWindow;
                y += century / 100 * 100;
                if (fs.TwoDigitYearCenturyWindow > 0 && y < century)
                    y += 100;
            }
        }
    }
    try {
        // Day and month ranges are not checked above; a date that fromDate refuses with
        // EConvertError becomes an ordinary false.
        value = DateTime::fromDate(y, m, d);
    } catch (const EConvertError &) {
        return false;
    }
    return true;
}

bool scanTime(const QString &text, const FormatSettings &fs, double &fraction)
{
    QString t = text.trimmed();
    int msec = 0;
    // Milliseconds are cut off first so that the rest splits cleanly at the time separator. Their
    // digits are a plain count: ".5" means 5 milliseconds.
    const int dot = t.indexOf(u'.');
    if (dot >= 0) {
        const QString ms = t.mid(dot + 1);
        if (ms.isEmpty() || ms.size() > 3)
            return false;
        for (QChar c : ms)
            if (!isAsciiDigit(c))
                return false;
        msec = ms.toInt();
        t.truncate(dot);
    }
    const QStringList parts = t.split(fs.TimeSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int v[3] = {0, 0, 0};
    for (int k = 0; k < parts.size(); ++k) {
        if (parts[k].isEmpty() || parts[k].size() > 2)
            return false;
        for (QChar c : parts[k])
            if (!isAsciiDigit(c))
                return false;
        v[k] = parts[k].toInt();
    }
    // Milliseconds need a seconds part, so "10:20.5" is refused.
    if (v[0] > 23 || v[1] > 59 || v[2] > 59 || (dot >= 0 && parts.size() < 3))
        return false;
    // Time as a fraction of a day of 86400000 milliseconds: 18:00 is 64800000 / 86400000 = 0.75.
    fraction = double(((v[0] * 60LL + v[1]) * 60 + v[2]) * 1000 + msec) / 86400000.0;
    return true;
}

// The strict form of a Try conversion: bad text is the platform's error.
template <typename T, typename Try>
T convertOrFail(const QString &text, Try tryConvert, void (*fail)(const QString &))
{
    // The fail handler must throw; if it returned, the default value would pass for a result.
    T value{};
    if (!tryConvert(value))
        fail(text);
    return value;
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

FormatSettings &DefaultFormatSettings()
{
    // Created on the first call and shared afterwards, so a change made through the returned
    // reference is seen by later callers.
    static FormatSettings settings;
    return settings;
}

QString FormatFloat(const QString &pattern, double value, const FormatSettings &fs)
{
    // NaN and infinities must be handled before decimalOf, which needs an exponent in the printed
    // text.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // The general form uses the original double rather than the Decimal, so that FloatToStr can
    // choose scientific notation.
    return formatDecimal(pattern, decimalOf(value), fs, [&](const Decimal &) { return FloatToStr(value, fs); });
}

QString FormatCurr(const QString &pattern, Currency value, const FormatSettings &fs)
{
    return formatDecimal(pattern, decimalOf(value), fs, [&](const Decimal &d) { return generalDecimal(d, fs); });
}

QString FloatToStr(double value, const FormatSettings &fs)
{
    // Borrows the fixed texts from FormatFloat, which returns for these values before it could
    // call back here.
    if (std::isnan(value) || std::isinf(value))
        return FormatFloat(QString(), value, fs);
    // Zero is excluded because its logarithm is minus infinity.
    if (value != 0) {
        const int exponent = int(std::floor(std::log10(std::fabs(value))));
        if (exponent >= 15 || exponent < -5) {
            // Scientific form: mantissa of up to 15 digits, "E" and the exponent.
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.14e", value);
            std::string s(buf);
            const auto e = s.find('e');
            std::string mantissa = s.substr(0, e);
            // Stops at the point at the latest, which is then removed too. 0.000002 prints as
            // "2.00000000000000e-06" and ends as "2E-6", since stoi drops the leading zero of the
            // exponent. 0.00002 has exponent -5 and stays in plain form.
            while (mantissa.back() == '0')
                mantissa.pop_back();
            if (mantissa.back() == '.')
                mantissa.pop_back();
            QString m = QString::fromStdString(mantissa);
            m.replace(u'.', fs.DecimalSeparator);
            return m + QStringLiteral("E") + QString::number(std::stoi(s.substr(e + 1)));
        }
    }
    return generalDecimal(decimalOf(value), fs);
}

QString CurrToStr(Currency value, const FormatSettings &fs)
{
    return generalDecimal(decimalOf(value), fs);
}

QString FormatDateTime(const QString &pattern, DateTime value, const FormatSettings &fs)
{
    int year, month, day, hour, minute, second, msec;
    value.decodeDate(year, month, day);
    value.decodeTime(hour, minute, second, msec);
    const int weekday = value.dayOfWeek() - 1;

    QString out;
    // Tells whether the latest field was an hour, so that a following "m" or "mm" means minutes.
    // Separators and literals leave it set: in "dd/mm hh:mm" the first "mm" is the month and the
    // second the minutes.
    bool afterHour = false;
    const int n = int(pattern.size());
    for (int i = 0; i < n;) {
        const QChar c = pattern[i];
        if (c == u'\'' || c == u'"') {
            int j = i + 1;
            // Quoted text is copied without its quotes. If the closing quote is absent, j stops at
            // n and the outer loop ends.
            while (j < n && pattern[j] != c)
                out += pattern[j++];
            i = j + 1;
            continue;
        }
        const QChar u = c.toUpper();
        // A run of the same letter, ignoring case, forms one field whose length selects the form.
        int run = 1;
        while (i + run < n && pattern[i + run].toUpper() == u)
            ++run;
        switch (u.unicode()) {
        case 'D':
            out += run == 1   ? QString::number(day)
                   : run == 2 ? twoDigits(day)
                   : run == 3 ? fs.ShortDayNames.value(weekday)
                              : fs.LongDayNames.value(weekday);
            afterHour = false;
            break;
        case 'M':
            // Three or more letters mean a month name even after an hour.
            if (afterHour && run <= 2)
                out += run == 1 ? QString::number(minute) : twoDigits(minute);
            else
                out += run == 1   ? QString::number(month)
                       : run == 2 ? twoDigits(month)
                       : run == 3 ? fs.ShortMonthNames.value(month - 1)
                                  : fs.LongMonthNames.value(month - 1);
            afterHour = false;
            break;
        case 'Y':
            out += run <= 2 ? twoDigits(year % 100) : QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
            afterHour = false;
            break;
        case 'H':
            out += run == 1 ? QString::number(hour) : twoDigits(hour);
            afterHour = true;
            break;
        case 'N':
            out += run == 1 ? QString::number(minute) : twoDigits(minute);
            afterHour = false;
            break;
        case 'S':
            out += run == 1 ? QString::number(second) : twoDigits(second);
            afterHour = false;
            break;
        case 'Z':
            out += run < 3 ? QString::number(msec) : QStringLiteral("%1").arg(msec, 3, 10, QLatin1Char('0'));
            afterHour = false;
            break;
        case '/':
            out += QString(run, fs.DateSeparator);
            break;
        case ':':
            out += QString(run, fs.TimeSeparator);
            break;
        default:
            // Copied from the pattern rather than from u, so literal letters keep their case.
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString DateToStr(DateTime value, const FormatSettings &fs)
{
    return FormatDateTime(fs.ShortDateFormat, value, fs);
}

QString DateTimeToStr(DateTime value, const FormatSettings &fs)
{
    QString s = DateToStr(value, fs);
    int h, n, sec, ms;
    value.decodeTime(h, n, sec, ms);
    // A value at exactly midnight is shown as a date alone.
    if (h || n || sec || ms)
        s += u' ' + FormatDateTime(fs.LongTimeFormat, value, fs);
    return s;
}

bool TryStrToInt64(const QString &text, std::int64_t &value)
{
    return parseInt64(text, value);
}

bool TryStrToInt(const QString &text, int &value)
{
    std::int64_t v;
    // Parsed in 64 bits first, so a number outside int is refused instead of being cut short.
    if (!parseInt64(text, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

int StrToInt(const QString &text)
{
    return convertOrFail<int>(text, [&](int &v) { return TryStrToInt(text, v); }, invalidInteger);
}

std::int64_t StrToInt64(const QString &text)
{
    return convertOrFail<std::int64_t>(
        text, [&](std::int64_t &v) { return TryStrToInt64(text, v); }, invalidInteger);
}

int StrToIntDef(const QString &text, int fallback)
{
    int v;
    return TryStrToInt(text, v) ? v : fallback;
}

bool TryStrToFloat(const QString &text, double &value, const FormatSettings &fs)
{
    NumberText n;
    if (!scanNumber(text, fs.DecimalSeparator, n))
        return false;
    // Rebuilds the number with '.' because from_chars ignores both the locale and fs: "12,5e-3"
    // becomes "12.5e-3". The sign is kept out and applied at the end, since from_chars does not
    // accept a leading '+'.
    std::string c = n.digits.substr(0, n.pointAt) + "." + n.digits.substr(n.pointAt) + "e" +
                    std::to_string(n.exponent);
    double v = 0;
    const auto r = std::from_chars(c.data(), c.data() + c.size(), v);
    // Out-of-range input such as "1e400" is refused, and value then keeps its old content.
    if (r.ec != std::errc() || r.ptr != c.data() + c.size() || !std::isfinite(v))
        return false;
    value = n.negative ? -v : v;
    return true;
}

double StrToFloat(const QString &text, const FormatSettings &fs)
{
    return convertOrFail<double>(text, [&](double &v) { return TryStrToFloat(text, v, fs); }, invalidFloat);
}

bool TryStrToCurr(const QString &text, Currency &value, const FormatSettings &fs)
{
    NumberText n;
    // The exponent limit bounds the zeros added below; currency text never passes through a
    // double.
    if (!scanNumber(text, fs.DecimalSeparator, n) || n.exponent > 40 || n.exponent < -40)
        return false;
    // Moves the point by the exponent on the digits themselves: exact.
    std::string digits = n.digits;
    int point = n.pointAt + n.exponent;
    // Zeros fill whichever side the point moved past. "5e-3" has point 1 - 3 = -2, so the digits
    // become "005" and the text ".005"; "1,5e3" has point 4, giving "1500.".
    if (point < 0) {
        digits.insert(0, -point, '0');
        point = 0;
    }
    if (point > int(digits.size()))
        digits.append(point - digits.size(), '0');
    const QString normal = QString::fromLatin1(n.negative ? "-" : "") +
                           QString::fromStdString(digits.substr(0, point)) + u'.' +
                           QString::fromStdString(digits.substr(point));
    try {
        value = Currency::fromString(normal);
    } catch (const EConvertError &) {
        return false;
    }
    return true;
}

Currency StrToCurr(const QString &text, const FormatSettings &fs)
{
    return convertOrFail<Currency>(text, [&](Currency &v) { return TryStrToCurr(text, v, fs); }, invalidFloat);
}

bool TryStrToDate(const QString &text, DateTime &value, const FormatSettings &fs)
{
    return scanDate(text, fs, value);
}

DateTime StrToDate(const QString &text, const FormatSettings &fs)
{
    return convertOrFail<DateTime>(text, [&](DateTime &v) { return scanDate(text, fs, v); }, invalidDate);
}

bool TryStrToDateTime(const QString &text, DateTime &value, const FormatSettings &fs)
{
    const QString t = text.trimmed();
    // The first blank ends the date. Further blanks are harmless because scanTime trims its text,
    // and without a blank the time stays 0.
    const int blank = t.indexOf(u' ');
    DateTime date;
    if (!scanDate(blank < 0 ? t : t.left(blank), fs, date))
        return false;
    double time = 0;
    if (blank >= 0 && !scanTime(t.mid(blank + 1), fs, time))
        return false;
    // The fraction counts away from zero, so before day zero the time is subtracted: day -2 at
    // 18:00 is -2.75, not -1.25.
    value = DateTime(date.value() < 0 ? date.value() - time : date.value() + time);
    return true;
}

DateTime StrToDateTime(const QString &text, const FormatSettings &fs)
{
    return convertOrFail<DateTime>(
        text, [&](DateTime &v) { return TryStrToDateTime(text, v, fs); }, invalidDateTime);
}
