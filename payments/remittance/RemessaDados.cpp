#include "payments/remittance/RemessaDados.h"

#include "platform/types/Exception.h"

#include <algorithm>
#include <set>

RegistroDados::RegistroDados(std::initializer_list<std::pair<QString, QString>> values)
{
    for (const auto &[column, value] : values)
        set(column, value);
}

void RegistroDados::set(const QString &column, const QString &value)
{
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
    return int(value);
}

FonteItensRemessa::~FonteItensRemessa() = default;

FonteItensMemoria::FonteItensMemoria(std::vector<RegistroDados> itens) : itens_(std::move(itens)) {}

std::vector<RegistroDados> FonteItensMemoria::itensDoLote(const LoteRemessa &lote)
{
    std::vector<RegistroDados> result;
    for (const RegistroDados &item : itens_) {
        if (item.texto(u"MODALIDADE_PAGAMENTO"_qs) == lote.modalidadePagamento
            && item.texto(u"FINALIDADE_DOC"_qs) == lote.finalidadeDoc && !item.isNull(u"FINALIDADE_DOC"_qs))
            result.push_back(item);
    }
    return result;
}

std::vector<LoteRemessa> FonteItensMemoria::lotes()
{
    std::set<std::pair<QString, QString>> pairs;
    for (const RegistroDados &item : itens_) {
        if (!item.isNull(u"FINALIDADE_DOC"_qs))
            pairs.insert({item.texto(u"FINALIDADE_DOC"_qs), item.texto(u"MODALIDADE_PAGAMENTO"_qs)});
    }
    std::vector<LoteRemessa> result;
    int numero = 0;
    for (const auto &[finalidade, modalidade] : pairs)
        result.push_back({++numero, int(pairs.size()), finalidade, modalidade});
    return result;
}
