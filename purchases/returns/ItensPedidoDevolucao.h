#pragma once

// The items of the order that re-invoices returned goods: the grid's
// statement and how it writes an item, the returned products added as
// items, the split of an item into its product's components, and the checks
// and prices of an item before it is saved.
//
// In this database an order item is found by its order's number
// (numero_pedido) and carries its product as codigo_produto, the product
// code of KAVRO_MAT.PRODUTO; the returned items name the same code as
// SEQUENCIAL_PRODUTO. Every routine runs on the caller's connection and
// commits nothing.

#include "foundation/RegistroSQL.h"

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <QString>

#include <functional>
#include <optional>

namespace ItensPedidoDevolucao {

// The items of an order (parameter SEQUENCIAL_PEDIDO) with their product,
// the unit shown as "UN"/"KG", the item's total and the order's.
extern const char *const Itens;
// The order's gross weight (parameter SEQUENCIAL_PEDIDO): PESO_BRUTO.
extern const char *const Peso;
// How the grid writes an item (changes and deletes only; items are added
// by AdicionaItens and DivideComposicao).
const TabelaGravada &Tabela();

// Adds each returned product (Devolvidos: SEQUENCIAL_PRODUTO, QUANTIDADE,
// QUANTIDADE_CAIXAS, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO,
// UNIDADE_MEDIDA_FATURAMENTO, VALOR_UNITARIO_FATURAMENTO,
// QUANTIDADE_FATURAMENTO, VALOR_UNITARIO_TABELA; a column the list lacks
// reads as null) the order does not hold yet. A unit item ("U") takes its
// number of boxes as quantity; one without billing unit gets price 0. The
// table price is kept only on a re-invoicing. Returns how many were added.
int AdicionaItens(Database &Base, double Pedido, DataSet &Devolvidos, bool Refaturamento);

// Splits an item into the components of its product: the item goes and
// each component becomes an item (even one the order holds already) with
// quantity and price 0 and the unit given. False (and nothing changed) when
// the product has no composition.
bool DivideComposicao(Database &Base, double Pedido, double SequencialItemPedido, double Produto,
                      const Variant &TipoUnidade);

// What the item checks read of the entry.
struct RegrasItem {
    bool ValidaTabelaPreco = false; // configuration UTILIZA_TABELA_PRECO = 1
    int LimiteItensPedido = 0;      // 0: no limit
    double SequencialLinha = 0;
    bool Refaturamento = false;     // return kind 1
};

struct Recusa {
    QString Mensagem;
    MsgDlgType Tipo = MsgDlgType::Warning;
};

// The checks and prices of an item row about to be saved, in order: its
// unit stored back ("KG" is "P", "UN" is "U"), the item limit, the product
// on the header's price table, the table's price rules, and the table price
// the item keeps. Header is the order record. A refusal leaves the row with
// what was typed (and its stored unit).
std::optional<Recusa> VerificaItem(DataSet &Item, DataSet &Cabecalho, const RegrasItem &Regras);

} // namespace ItensPedidoDevolucao
