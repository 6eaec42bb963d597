#pragma once

// The steps of a merchandise return that need no window: the return type
// letter the returns package records, the instruction code a return kind
// presets, and the update of the returned order (the return recorded, then
// each returned item applied to the order).
//
// The returned order is updated all or nothing: behind a savepoint inside the
// caller's transaction (the returns process owns one transaction, which the
// returns window keeps or undoes), or in a transaction of its own when none
// is open. A failure on any item leaves no call applied, so a retry records
// the return and each item exactly once.

#include "receivables/instrucoes/U_Instrucao_Titulo.h"

#include <QString>

class Database;

namespace ProcessoDevolucao {

// The letter passed to the returns package: "D" return, "R" re-invoicing,
// "B" bonus, "O" abatement on another sale; "Q" whenever the weight break is
// ticked, whatever the kind. Empty for an unknown kind.
QString TipoDevolucao(int Tipo, bool QuebraPeso);

// The column of the returns window's Q_Parametros whose code the collection
// instruction of the return starts with; empty when the kind presets none.
QString ColunaInstrucao(int Tipo, int Abrangencia, bool QuebraPeso);
// The same for the integral-return page: the partial or integral code of a
// return or re-invoicing, nothing for the other kinds.
QString ColunaInstrucaoIntegral(int Tipo, int Abrangencia);

struct AtualizacaoPedido {
    double Motivo = 0;           // the reason code
    double NotaSaida = 0;        // the sales invoice the return is recorded against
    double PedidoAbatimento = 0; // the order of the abatement (kind 8); 0 none
};

// Records the return (INCLUI_DEVOLUCAO) and applies every returned item of
// Devolucao.Q_WorkItemPedido() to the returned order (atualiza_pedido), in
// that order; on success writes the return's key into v_IdDevolucaoPedido
// and returns it. On any failure nothing of it stays and the error is raised.
double AtualizaPedidoDevolvido(Database &Base, TDevolucaoMercadoria &Devolucao, const AtualizacaoPedido &Dados);

} // namespace ProcessoDevolucao
