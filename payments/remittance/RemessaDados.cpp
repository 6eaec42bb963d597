/*
 * Splits a batch's items into lotes by the pair FINALIDADE_DOC and MODALIDADE_PAGAMENTO; items
 * whose FINALIDADE_DOC is null belong to none.
 */
#include "payments/remittance/RemessaDados.h"

#include "platform/types/Exception.h"

#include <algorithm>
#include <set>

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
    // The set drops repeated pairs and sorts them by FINALIDADE_DOC first. Items 20/01, 20/01 and
    // 03/41 give lote 1 for 03/41 and lote 2 for 20/01, both with qtdeLotes 2.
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
