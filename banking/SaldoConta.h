#pragma once

// The balances of a current account on one day, as the movement list shows
// them: the balance before the day, the day's debits and credits, the
// balance at its end, that balance without the open pre-dated cheques and
// the balance the bank's statement shows.

#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"

#include <QString>

namespace SaldoConta {

// The balance statement (Q_Saldo): parameters :conta (SEQUENCIAL_CONTA_CORRENTE)
// and :data; columns SALDO_ANTERIOR, VALOR_DEBITO, VALOR_CREDITO, SALDO_ATUAL,
// SALDO_SEM_CHEQUE_PRE and SALDO_BANCO. How the open pre-dated cheques count
// follows FORMA_SALDO_SEM_CHEQUE_PRE of the account's company: 'V' those due
// after the day, 'C' every one with a due date.
QString Consulta();

} // namespace SaldoConta

struct SaldoDia {
    Currency Anterior, Debito, Credito, Atual, SemChequePre, Banco;
};

// The balances of an account on a day, read on Data_Base.
SaldoDia LeSaldoDia(int conta, DateTime data);
