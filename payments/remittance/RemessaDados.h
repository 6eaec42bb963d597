#pragma once

#include "host_api/RegistroDados.h"

#include <QString>

#include <vector>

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
