#pragma once

// The database steps of the order that re-invoices returned goods: its link
// to the return, its removal when it is abandoned, and the shipment of the
// orders saved through the entry.

#include "platform/db/Database.h"
#include "platform/db/Variant.h"

#include <QString>

namespace FechamentoPedidoDevolucao {

// Links the order to the return; a second call for the same pair keeps the
// one row (the table's key holds the rule for every writer).
void RelacionaPedido(Database &Base, double IdDevolucao, double Pedido);

// Removes an abandoned order with its items and its link to the return.
void ExcluiPedido(Database &Base, double Pedido, double IdDevolucao);

struct DadosRomaneio {
    double Empresa = 0;
    Variant DataSaida;             // the order's emission date
    Variant RegiaoVenda;           // null allowed
    QString Observacoes;
    QString PlacaVeiculo, NumeroLacre;
    double SequencialTransportadora = 0;
};
// Creates the shipment and attaches to it every order under key 0 of the IN
// list (the orders saved through the entry). Returns the shipment's key.
double CriaRomaneio(Database &Base, const DadosRomaneio &Dados);

} // namespace FechamentoPedidoDevolucao
