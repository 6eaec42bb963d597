#pragma once

#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"

#include <QHash>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

// One row of the host's payment queries (the batch, the account parameters,
// an item of the batch), columns by name in any case. Values are kept as the
// database's text: numbers with '.' as separator, dates as yyyy-mm-dd with an
// optional time. A missing column or a null value reads as empty, zero or no
// date, as the host's statements give them.
class RegistroDados
{
public:
    RegistroDados() = default;
    RegistroDados(std::initializer_list<std::pair<QString, QString>> values);

    void set(const QString &column, const QString &value);
    void setNull(const QString &column);
    bool isNull(const QString &column) const;

    QString texto(const QString &column) const;
    // Throws EConvertError naming the column when the text is no amount.
    Currency valor(const QString &column) const;
    // Zero DateTime for an empty value.
    DateTime data(const QString &column) const;
    int inteiro(const QString &column) const;

private:
    QHash<QString, QString> values_;
};

// A lote of the batch: one pair of service type and payment form.
struct LoteRemessa {
    int numeroLote = 0;
    int qtdeLotes = 0;
    QString finalidadeDoc;
    QString modalidadePagamento;
};

// The host's item and lote queries of one batch (Q_Arquivo from SQLArquivo,
// Q_Lote). The database source runs the host's statements; tests feed rows.
class FonteItensRemessa
{
public:
    virtual ~FonteItensRemessa();
    // Every item of the batch, in the order of the host's statement.
    virtual std::vector<RegistroDados> itens() = 0;
    // The items of one lote: its payment form and service type.
    virtual std::vector<RegistroDados> itensDoLote(const LoteRemessa &lote) = 0;
    virtual std::vector<LoteRemessa> lotes() = 0;
};

// Items held in memory: the lotes are formed as the host's lote query forms
// them (distinct service type and payment form among the items that have a
// service type, in that order).
class FonteItensMemoria : public FonteItensRemessa
{
public:
    explicit FonteItensMemoria(std::vector<RegistroDados> itens);
    std::vector<RegistroDados> itens() override { return itens_; }
    std::vector<RegistroDados> itensDoLote(const LoteRemessa &lote) override;
    std::vector<LoteRemessa> lotes() override;

private:
    std::vector<RegistroDados> itens_;
};
