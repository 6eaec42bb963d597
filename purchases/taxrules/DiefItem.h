#pragma once

// The DIEF ST operation of an entry-invoice item: which codes of the state
// return's list fit the item's CFOP and ICMS ST value.

#include <QString>

#include <vector>

namespace taxrules {

struct ConfiguracaoDief {
    bool ListaHabilitada = true;  // the list is disabled for an export or import CFOP
    bool LimpaOperacao = false;   // OPERACAO_ST_DIEF set to null
    bool LinhaEmBranco = false;   // a first row without code, shown as "NULL"
    std::vector<int> Codigos;     // the codes of the view offered after it
};

// configurarDief: p_operacao is the CFOP's operation ('E' = entry),
// p_localOperacao its scope ('DE' within the state, 'FE' outside, 'EI' export or
// import), p_valorImposto the item's ICMS ST value.
ConfiguracaoDief configurarDief(const QString &Operacao, const QString &LocalOperacao, double ValorImposto);

} // namespace taxrules
