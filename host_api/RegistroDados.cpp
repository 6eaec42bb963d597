/*
 * Keeps one row as a hash from upper-cased column name to text, converted only when a typed reader
 * asks for it. Null is the absence of the key, so a nulled column and one never set look alike.
 * The typed readers trim first, turn blank text into zero or no date, and throw EConvertError
 * naming the column otherwise.
 */
#include "host_api/RegistroDados.h"

#include "platform/types/Exception.h"

RegistroDados::RegistroDados(std::initializer_list<std::pair<QString, QString>> values)
{
    for (const auto &[column, value] : values)
        set(column, value);
}

void RegistroDados::set(const QString &column, const QString &value)
{
    // A null QString is stored as empty text, so isNull() then answers false; it takes setNull()
    // to drop the column.
    values_.insert(column.toUpper(), value.isNull() ? QString(u""_qs) : value);
}

void RegistroDados::setNull(const QString &column)
{
    values_.remove(column.toUpper());
}

bool RegistroDados::isNull(const QString &column) const
{
    return !values_.contains(column.toUpper());
}

QString RegistroDados::texto(const QString &column) const
{
    return values_.value(column.toUpper());
}

Currency RegistroDados::valor(const QString &column) const
{
    const QString text = texto(column).trimmed();
    if (text.isEmpty())
        return Currency();
    try {
        return Currency::fromString(text);
    } catch (const EConvertError &) {
        throw EConvertError(u"Valor inválido na coluna %1: '%2'"_qs.arg(column.toUpper(), text));
    }
}

DateTime RegistroDados::data(const QString &column) const
{
    const QString text = texto(column).trimmed();
    // The host's statement writes "00000000" where an item has no such date.
    if (text.isEmpty() || text == u"00000000"_qs)
        return DateTime();
    bool okY = false, okM = false, okD = false;
    const int y = text.mid(0, 4).toInt(&okY);
    const int m = text.mid(5, 2).toInt(&okM);
    const int d = text.mid(8, 2).toInt(&okD);
    // The length test runs before text[4] and text[7], so a short text is not indexed past its
    // end; a time after the tenth character is ignored.
    if (!okY || !okM || !okD || text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        throw EConvertError(u"Data inválida na coluna %1: '%2'"_qs.arg(column.toUpper(), text));
    return DateTime::fromDate(y, m, d);
}

int RegistroDados::inteiro(const QString &column) const
{
    const QString text = texto(column).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw EConvertError(u"Número inválido na coluna %1: '%2'"_qs.arg(column.toUpper(), text));
    // The fraction is dropped: "12.7" gives 12.
    return int(value);
}
