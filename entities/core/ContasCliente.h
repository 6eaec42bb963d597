#pragma once

// The check of the customer's accounts by order category, without the
// window (the rest of its ledger accounts: ContasPapel.h, plan Cliente). A
// check that refuses returns the product's message (empty: accepted).

#include "platform/db/Variant.h"

class DataSet;

#include <QString>

namespace ContasCliente {

// The checks of a category account row, in their order; on a refusal the
// message and the column whose edit takes the focus (none: no focus change).
// Fills CODIGO_CONTA_CONTABIL and ID_HISTORICO of an accepted row.
struct RecusaConta {
    QString Mensagem;
    QString Campo;
};
RecusaConta VerificaContaCategoria(DataSet &Linha, const Variant &EmpresaSessao);

} // namespace ContasCliente
