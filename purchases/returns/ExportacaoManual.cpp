/*
 * Reads the orders posted under key 0 of kavro.clausula_in and writes back the shipped quantities
 * typed for their items. PedidosLancados yields the sequencial_pedido that ItensPedido and
 * ClientePedido take as parameter, and ItensPedido yields the item key that GravaItem needs. No
 * transaction is opened or closed here.
 */
#include "purchases/returns/ExportacaoManual.h"

#include "platform/db/Query.h"

namespace ExportacaoManual {

// The left join keeps an order in the list, with an empty customer name, even when its customer
// row is missing.
const char *const PedidosLancados =
    "SELECT p.sequencial_pedido \"Pedido\", p.data_emissao \"Data Emissão\", c.razao_social \"Cliente\"\n"
    "  FROM kavro_ven.pedido p\n"
    "  LEFT JOIN kavro_fin.cliente c ON c.codigo_cliente = p.codigo_cliente\n"
    " WHERE p.sequencial_pedido IN (SELECT numero FROM kavro.clausula_in WHERE chave = 0)\n"
    " ORDER BY p.sequencial_pedido";

const char *const ItensPedido =
    "SELECT pr.codigo_produto, pr.descricao, i.sequencial_item_pedido, i.quantidade_expedido,\n"
    "       i.quantidade_peso, i.quantidade_faturar\n"
    "  FROM kavro_ven.item_pedido i\n"
    "  JOIN kavro_ven.pedido p ON p.numero_pedido = i.numero_pedido\n"
    "  JOIN kavro_mat.produto pr ON pr.codigo_produto = i.codigo_produto\n"
    " WHERE p.sequencial_pedido = :sequencial_pedido\n"
    " ORDER BY pr.codigo_produto";

const char *const ClientePedido =
    "SELECT c.razao_social\n"
    "  FROM kavro_ven.pedido p\n"
    "  JOIN kavro_fin.cliente c ON c.codigo_cliente = p.codigo_cliente\n"
    " WHERE p.sequencial_pedido = :sequencial_pedido";

namespace {

// The ordered quantity is not touched, and a key that matches no item updates nothing.
const char *const Upd_Item =
    "UPDATE kavro_ven.item_pedido\n"
    "   SET quantidade_expedido = :quantidade_expedido, quantidade_peso = :quantidade_peso,\n"
    "       quantidade_faturar = :quantidade_faturar\n"
    " WHERE sequencial_item_pedido = :sequencial_item_pedido";

} // namespace

void GravaItem(Database &Base, double SequencialItemPedido, const Variant &Quantidade, const Variant &Peso)
{
    Query grava(Base);
    grava.SQL.SetText(QString::fromUtf8(Upd_Item));
    grava.ParamByName(QStringLiteral("quantidade_expedido")).SetValue(Quantidade);
    grava.ParamByName(QStringLiteral("quantidade_peso")).SetValue(Peso);
    // One typed value feeds both columns: 12 typed gives 12 shipped and 12 to invoice, while the
    // weight goes to quantidade_peso alone.
    grava.ParamByName(QStringLiteral("quantidade_faturar")).SetValue(Quantidade);
    grava.ParamByName(QStringLiteral("sequencial_item_pedido")).SetValue(Variant(SequencialItemPedido));
    grava.ExecSQL();
}

} // namespace ExportacaoManual
