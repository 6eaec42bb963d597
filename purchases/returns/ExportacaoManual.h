#pragma once

// The shipped quantities of the orders posted for the returned goods, typed
// product by product when the shipped boxes are not transferred.

#include "platform/db/Database.h"
#include "platform/db/Variant.h"

namespace ExportacaoManual {

// The orders posted through the return order entry (key 0 of the IN list),
// the first one first: "Pedido", "Data Emissão", "Cliente".
extern const char *const PedidosLancados;
// The items of one order (parameter sequencial_pedido) by product code:
// codigo_produto, descricao, sequencial_item_pedido, quantidade_expedido,
// quantidade_peso, quantidade_faturar.
extern const char *const ItensPedido;
// The customer's name of an order (parameter sequencial_pedido).
extern const char *const ClientePedido;

// Writes the typed quantity and weight of one item; the quantity to invoice
// becomes the shipped quantity. Runs in the caller's transaction (the
// returns process's), so the quantities stand or go with the return.
void GravaItem(Database &Base, double SequencialItemPedido, const Variant &Quantidade, const Variant &Peso);

} // namespace ExportacaoManual
