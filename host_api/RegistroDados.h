#pragma once

#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"

#include <QHash>
#include <QString>

#include <initializer_list>
#include <utility>

// One row of a host query, or of a statement the library runs for the host (a
// payment batch, its account's parameters, an item of the batch): columns by
// name in any case, values as the database's text (numbers with '.' as
// separator, dates as yyyy-mm-dd with an optional time). A missing column or a
// null value reads as empty, zero or no date, as the host's statements give
// them. It is the one row type the host and the libraries exchange.
class RegistroDados
{
public:
    RegistroDados() = default;
    RegistroDados(std::initializer_list<std::pair<QString, QString>> values);

    void set(const QString &column, const QString &value);
    void setNull(const QString &column);
    bool isNull(const QString &column) const;
    // No column at all (a query that found no row).
    bool isEmpty() const { return values_.isEmpty(); }

    QString texto(const QString &column) const;
    // Throws EConvertError naming the column when the text is no amount.
    Currency valor(const QString &column) const;
    // Zero DateTime for an empty value.
    DateTime data(const QString &column) const;
    int inteiro(const QString &column) const;

private:
    QHash<QString, QString> values_;
};
