#pragma once

// The order record of the returns wizard (Q_Pedido): one sales order of
// KAVRO_VEN.PEDIDO with its descriptive columns, the defaults of a new order
// for the returned goods, and the checks made before the order is posted.
//
// The checks read the state of the return order entry, the window that edits
// the record; until that window exists its state is the default below.

#include "foundation/RegistroSQL.h"

#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"

#include <QString>

#include <functional>
#include <optional>

namespace PedidoDevolucao {

// The order statement (parameter SEQUENCIAL_PEDIDO): at most one order, not
// cancelled, with its customer, agent, price table, condition, category,
// species, region and company (an order lacking one is not found).
extern const char *const Pedido;
// How the record writes KAVRO_VEN.PEDIDO.
const TabelaGravada &Tabela();

// What the checks read of the return order entry.
struct EstadoDigitacao {
    QString vFiltro_digitacao_pedido;      // "E" by sales team, "R" by region
    bool especie_pagamento_cliente = false; // species allowed per customer, not per agent
    int VISUALIZAR_PEDIDOS = 1;             // 0: only the regions of the database user
    bool B_TabelaPreco_Enabled = false;     // the price-table button is enabled
};

// A refused post: the message, its icon and whether the sales-team field
// takes the focus.
struct Recusa {
    QString Mensagem;
    MsgDlgType Tipo = MsgDlgType::Error;
    bool FocaEquipeVenda = false;
};

// The defaults of a new order for the company: the key from the sequence
// named in the company's sales parameters (Kavro_Ven.SQ_Pedido without
// one), the company, the typing user, market, situation, dates, shares,
// number and loading order; the occurrence row when the configuration
// numbers orders. Returns the new key.
double PreencheNovoPedido(DataSet &Pedido, double Empresa);

// The description of a category linked as the company's category filter
// says (0 the agent's, 1 the customer's, any other either's) and, with a
// company, allowed for it; null when it is no such category.
Variant DescricaoCategoria(const Variant &Categoria, int Filtro, const Variant &Representante, const Variant &Cliente,
                           const Variant &Empresa);

// The checks of an order's customer, shared by the checks before a post and
// the entry's customer exit, in order: another order of the customer today
// (asked through Pergunta when given; No refuses without a message), a
// blocked customer (its newest block-history row), a customer who is not
// the agent's.
std::optional<Recusa> VerificaCliente(const Variant &Cliente, const Variant &Representante,
                                      const std::function<bool(const QString &)> *Pergunta);

// The fifteen checks before a post, in their order; each writes what it
// looks up into the row. Pergunta answers the duplicate-day question (Yes:
// true). A refusal stops at its check.
std::optional<Recusa> VerificaPedido(DataSet &Pedido, const EstadoDigitacao &Digitacao, bool Novo,
                                     const std::function<bool(const QString &)> &Pergunta);

} // namespace PedidoDevolucao
