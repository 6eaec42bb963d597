#include "platform/report/ReportFormat.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace {

// Masks are written with mm for months and nn for minutes.
QString qtDateMask(const QString &mask)
{
    QString out;
    for (int i = 0; i < mask.size();) {
        auto run = [&](QChar c) {
            int n = 0;
            while (i + n < mask.size() && mask[i + n].toLower() == c)
                ++n;
            return n;
        };
        const QChar c = mask[i].toLower();
        if (c == u'm') {
            const int n = run(u'm');
            out += QString(n, u'M');
            i += n;
        } else if (c == u'n') {
            const int n = run(u'n');
            out += QString(n, u'm');
            i += n;
        } else if (c == u'h') {
            const int n = run(u'h');
            out += QString(n, u'H');
            i += n;
        } else if (c == u'd' || c == u'y' || c == u's') {
            const int n = run(c);
            out += QString(n, c);
            i += n;
        } else if (c == u'/' || c == u':' || c == u' ' || c == u'-' || c == u'.') {
            out += mask[i++];
        } else {
            out += u'\'';
            out += mask[i++];
            out += u'\'';
        }
    }
    return out;
}

QString groupThousands(QString digits)
{
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u'.');
    return digits;
}

// The number part of a mask: thousands grouping when it holds ",", the count of
// decimals after ".", zero-filled integer digits by the zeros before ".".
QString formatNumber(double number, const QString &mask)
{
    const int part = number < 0 && mask.contains(u';') ? 1 : 0;
    const QString section = mask.section(u';', part, part);
    const int point = section.indexOf(u'.');
    const QString integerMask = point < 0 ? section : section.left(point);
    const QString decimalMask = point < 0 ? QString() : section.mid(point + 1);
    const int decimals = static_cast<int>(decimalMask.count(u'0') + decimalMask.count(u'#'));
    const int minDecimals = static_cast<int>(decimalMask.count(u'0'));
    const int minIntegers = static_cast<int>(integerMask.count(u'0'));
    const bool thousands = integerMask.contains(u',');

    QString text = QString::number(std::fabs(number), 'f', decimals);
    QString integer = text.section(u'.', 0, 0);
    QString fraction = text.section(u'.', 1);
    while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (integer == QLatin1String("0") && minIntegers == 0)
        integer.clear();
    while (integer.size() < minIntegers)
        integer.prepend(u'0');
    if (thousands)
        integer = groupThousands(integer);
    QString result = integer;
    if (!fraction.isEmpty())
        result += u',' + fraction;
    const bool negative = number < 0 && (integer.contains(QRegularExpression(QStringLiteral("[1-9]"))) ||
                                         fraction.contains(QRegularExpression(QStringLiteral("[1-9]"))));
    if (negative && !mask.contains(u';'))
        result.prepend(u'-');
    return result;
}

QString plainNumber(double number)
{
    QString text = QString::number(number, 'g', 15);
    text.replace(u'.', u',');
    return text;
}

} // namespace

QString formatReportValue(const QVariant &value, const QString &displayFormat)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(qtDateMask(displayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy") : displayFormat));
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        QString mask = displayFormat;
        if (mask.isEmpty())
            mask = moment.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:nn:ss");
        return moment.toString(qtDateMask(mask));
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        if (displayFormat.isEmpty())
            return value.toString();
        return formatNumber(value.toDouble(), displayFormat);
    case QMetaType::Double:
    case QMetaType::Float:
        if (displayFormat.isEmpty())
            return plainNumber(value.toDouble());
        return formatNumber(value.toDouble(), displayFormat);
    default:
        return value.toString();
    }
}
