/*
 * Turns a field value into printed text by testing its type: the platform's own Currency and
 * DateTime first, then the Qt types. Qt dates are converted to DateTime so that all dates share
 * formatMoment, and an empty mask selects the default text of each type.
 */
#include "platform/report/ReportFormat.h"

#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"
#include "platform/types/Format.h"

#include <QDate>
#include <QDateTime>

namespace {

QString formatMoment(const DateTime &moment, const QString &displayFormat)
{
    return displayFormat.isEmpty() ? DateTimeToStr(moment) : FormatDateTime(displayFormat, moment);
}

} // namespace

QString formatReportValue(const QVariant &value, const QString &displayFormat)
{
    // A null variant can still carry a type; without this test a null integer would print as 0.
    if (value.isNull() || !value.isValid())
        return {};
    const QMetaType type = value.metaType();
    // Types registered at run time have no constant id to use as a case label, so these two are
    // compared before the switch.
    if (type == QMetaType::fromType<Currency>()) {
        const Currency amount = value.value<Currency>();
        return displayFormat.isEmpty() ? CurrToStr(amount) : FormatCurr(displayFormat, amount);
    }
    if (type == QMetaType::fromType<DateTime>())
        return formatMoment(value.value<DateTime>(), displayFormat);
    switch (type.id()) {
    case QMetaType::QDate:
        return formatMoment(DateTime::fromQDate(value.toDate()), displayFormat);
    case QMetaType::QDateTime:
        return formatMoment(DateTime::fromQDateTime(value.toDateTime()), displayFormat);
    // Only the masked path goes through double; without a mask a large integer keeps all its
    // digits.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return displayFormat.isEmpty() ? value.toString() : FormatFloat(displayFormat, value.toDouble());
    // The mask has no effect here or in the default branch.
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return displayFormat.isEmpty() ? FloatToStr(value.toDouble()) : FormatFloat(displayFormat, value.toDouble());
    default:
        return value.toString();
    }
}
