#pragma once

// The ledger account behind a commitment under the unified chart of accounts
// (configuration PLANO_CONTAS_UNIFICADO = 1), where a commitment's code is
// the number (CONTA) of a ledger account: the account of a company (its own,
// or one of a branch of it), the cost objects its apportionment table
// allows, and what it does to a record's cost object. Shared by the windows
// that book a commitment and a cost object (payable cost lines, bank
// movements, receivables).

#include "platform/db/DataSet.h"

#include <QString>

struct ContaContabil {
    bool Existe = false;
    int PossuiCentroCusto = 0; // 1: the account takes a cost object
    int PossuiObjetoCusto = 0; // cost objects of its apportionment table
    Variant ObjetoUnico;       // that object when there is exactly one, else null
    QString DescricaoObjetoUnico;
    Variant Codigo;            // CODIGO_CONTA_CONTABIL
    QString Conta, Descricao;
};

// The account whose number is the commitment, of the company or of a branch
// of it (the company's own first). Not found: Existe false, every count 0.
ContaContabil LeContaContabil(const QString &Empenho, const Variant &Empresa);

// What the account does to a record's CODIGO_OBJETO_CUSTO and
// DESCRICAO_OBJETO_CUSTO (the record must be in edit or insert): an account
// with a cost centre and exactly one cost object writes that object; one
// without a cost centre clears them. Gives whether the user may still choose
// the cost object (a cost centre and not exactly one object).
bool AplicaContaContabil(DataSet &Registro, const ContaContabil &Conta);

// The cost object is active and in the account's apportionment table.
bool ObjetoCustoDaConta(const Variant &CodigoConta, const Variant &Objeto);

// The commitment is active and financial, and its code is the number of a
// last-level account of the company or of a branch of it.
bool ContaContabilVisivel(const QString &Empenho, const Variant &Empresa);

// The same as a condition on a commitment's code column (qualified by its
// table's alias), for the look-ups; the company is written as a number.
QString CondicaoContaContabilVisivel(const QString &ColunaEmpenho, const Variant &Empresa);
