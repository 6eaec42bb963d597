#pragma once

#include <QString>
#include <QVariant>

// Text of a field value as a report prints it: a null value prints nothing;
// numbers follow a mask such as "#,##0.00" (Brazilian separators), dates a mask
// such as "dd/mm/yyyy" or "dd/mm/yyyy hh:nn"; with no mask numbers print plain
// and dates as dd/mm/yyyy (with the time when there is one).
QString formatReportValue(const QVariant &value, const QString &displayFormat);
