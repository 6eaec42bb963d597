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
//
// Returned never below zero nor beyond sold: before each item is applied its
// order items are locked and what is left of them read (SaldoItem), so a
// second return of the same order at once waits and reads what the first
// returned; a quantity not above zero, or beyond what is left, is refused
// with SaldoInsuficiente. The package refuses both too, under the same lock,
// for any other caller, and the order item's quantity can never be lowered
// below what was returned of it (the table's trigger).

#include "receivables/instrucoes/U_Instrucao_Titulo.h"

#include "platform/types/Exception.h"

#include <QString>

#include <optional>

class Database;

namespace ProcessoDevolucao {

// The package's calls as the wizard sends them.
inline const char *const IncluiDevolucao = R"(SELECT KAVRO_VEN.PKG_DEVOLUCAO_PEDIDO__INCLUI_DEVOLUCAO(
       :P_SEQUENCIAL_PEDIDO, :P_SEQUENCIAL_NOTA_SAIDA, :P_CODIGO_MOTIVO_DEVOLUCAO, :P_TIPO_DEVOLUCAO,
       :P_SEQUENCIAL_PEDIDO_ABATIMENTO) P_ID_DEVOLUCAO_PEDIDO)";
inline const char *const AtualizaPedido = R"(SELECT KAVRO_VEN.PKG_DEVOLUCAO_PEDIDO__ATUALIZA_PEDIDO(
       :ID_DEVOLUCAO_PEDIDO, :SEQUENCIAL_PEDIDO, :CODIGO_MOTIVO_DEVOLUCAO, :SEQUENCIAL_PRODUTO, :TIPO_DEVOLUCAO,
       :DESCONTO, :QUANTIDADE_DEVOLVIDA, :SEQUENCIAL_PEDIDO_ABATIMENTO::NUMERIC))";
// What is left to return of a product of an order (:SEQUENCIAL_PEDIDO,
// :SEQUENCIAL_PRODUTO), its order items locked until the transaction ends;
// no row when the order does not hold the product.
inline const char *const SaldoItem = R"(SELECT SUM(GREATEST(COALESCE(I.QUANTIDADE, 0) - COALESCE(I.QUANTIDADE_DEVOLVIDA, 0), 0)) SALDO,
       MIN(PR.DESCRICAO) DESCRICAO
  FROM (SELECT I.QUANTIDADE, I.QUANTIDADE_DEVOLVIDA, I.CODIGO_PRODUTO
          FROM KAVRO_VEN.ITEM_PEDIDO I
          JOIN KAVRO_VEN.PEDIDO P ON P.NUMERO_PEDIDO = I.NUMERO_PEDIDO
         WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
           AND I.CODIGO_PRODUTO = :SEQUENCIAL_PRODUTO
           FOR UPDATE OF I) I
  LEFT JOIN KAVRO_MAT.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO
HAVING COUNT(*) > 0)";

// The grouping orders an order was invoiced through (:sequencial_pedido),
// each with its invoice, only those that hold receivables; the first row is
// the one the return uses.
inline const char *const PedidoAgrupado = R"(SELECT D.SEQUENCIAL_PEDIDO, N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, N.VALOR_TOTAL
  FROM KAVRO_VEN.DISTRIBUICAO_PEDIDO D
  JOIN KAVRO_VEN.ITEM_DISTRIBUICAO_PEDIDO IP ON IP.ID_DISTRIBUICAO_PEDIDO = D.ID_DISTRIBUICAO_PEDIDO
  JOIN KAVRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO
 WHERE IP.SEQUENCIAL_PEDIDO = :sequencial_pedido
   AND EXISTS (SELECT 1 FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
                 JOIN KAVRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
                WHERE R.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO)
 ORDER BY D.SEQUENCIAL_PEDIDO, N.SEQUENCIAL_NOTA_SAIDA)";

struct Agrupamento {
    double Pedido = 0;    // the grouping order
    double NotaSaida = 0; // its sales invoice
};
// The first grouping order of an order invoiced through one (the returns
// window's v_PedidoAgrupado 1), none when it has no grouping order with
// receivables: the return then keeps the returned order and its invoice.
std::optional<Agrupamento> LeAgrupamento(double Pedido);

// A returned quantity not above zero or beyond what is left of the order's
// item (or a product the order does not hold): the clerk's message.
class SaldoInsuficiente : public Exception
{
public:
    using Exception::Exception;
};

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
