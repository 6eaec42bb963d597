/*
 * Links a re-invoicing order to its return, removes it again if it is abandoned, and groups the
 * saved orders into a shipment. RelacionaPedido and ExcluiPedido send their statements through
 * Executa, while CriaRomaneio binds its own. The orders for the shipment are not passed in: they
 * must already stand under key 0 of kavro.clausula_in when CriaRomaneio runs. Nothing here begins
 * or commits a transaction, so keeping the steps together is up to the caller.
 */
#include "purchases/returns/FechamentoPedidoDevolucao.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"

namespace FechamentoPedidoDevolucao {

namespace {

// ON CONFLICT needs a unique key over exactly these two columns, or PostgreSQL rejects the
// statement. A skipped insert can still use up a sequence number, so gaps in the ids are normal.
const char *const InsereRelacao =
    "INSERT INTO kavro_ven.devolucao_pedido_refaturado\n"
    "    (id_devolucao_pedido_refaturado, id_devolucao_pedido, sequencial_pedido)\n"
    "VALUES (nextval('kavro_ven.sq_devolucao_pedido_refaturado'), :id_devolucao_pedido, :sequencial_pedido)\n"
    "ON CONFLICT (id_devolucao_pedido, sequencial_pedido) DO NOTHING";

const char *const ExcluiRelacao =
    "DELETE FROM kavro_ven.devolucao_pedido_refaturado\n"
    " WHERE sequencial_pedido = :sequencial_pedido AND id_devolucao_pedido = :id_devolucao_pedido";
const char *const ExcluiItens =
    "DELETE FROM kavro_ven.item_pedido\n"
    " WHERE numero_pedido = (SELECT numero_pedido FROM kavro_ven.pedido WHERE sequencial_pedido = :sequencial_pedido)";
const char *const ExcluiCabecalho = "DELETE FROM kavro_ven.pedido WHERE sequencial_pedido = :sequencial_pedido";

const char *const InsereRomaneio =
    "INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_regiao_venda,\n"
    "    usuario_visto, observacoes, placa_veiculo, numero_lacre, sequencial_transportadora, liberado)\n"
    "VALUES (:sequencial_romaneio, :codigo_empresa, localtimestamp(0), :data_saida, :sequencial_regiao_venda,\n"
    "    user, :observacoes, :placa_veiculo, :numero_lacre, :sequencial_transportadora, 1)";
// Each attached order starts with loading position 0. With nothing under key 0 no order is
// updated, and the shipment stays without orders.
const char *const AnexaPedidos =
    "UPDATE kavro_ven.pedido SET ordem_carregamento = 0, sequencial_romaneio = :sequencial_romaneio\n"
    " WHERE sequencial_pedido IN (SELECT numero FROM kavro.clausula_in WHERE chave = 0)";

// Runs one statement whose parameters are the order and, when it names it,
// the return.
void Executa(Database &Base, const char *sql, double Pedido, double IdDevolucao = 0)
{
    Query q(Base);
    q.SQL.SetText(QString::fromUtf8(sql));
    q.ParamByName(QStringLiteral("sequencial_pedido")).SetValue(Variant(Pedido));
    // ExcluiItens and ExcluiCabecalho do not have this parameter; FindParam then gives null and
    // the return's id is ignored.
    if (Param *id = q.FindParam(QStringLiteral("id_devolucao_pedido")))
        id->SetValue(Variant(IdDevolucao));
    q.ExecSQL();
}

} // namespace

void RelacionaPedido(Database &Base, double IdDevolucao, double Pedido)
{
    Executa(Base, InsereRelacao, Pedido, IdDevolucao);
}

void ExcluiPedido(Database &Base, double Pedido, double IdDevolucao)
{
    // The header goes last because ExcluiItens looks up the order's number in it; with the header
    // gone first, the items would match nothing and stay behind.
    for (const char *sql : {ExcluiRelacao, ExcluiItens, ExcluiCabecalho})
        Executa(Base, sql, Pedido, IdDevolucao);
}

double CriaRomaneio(Database &Base, const DadosRomaneio &D)
{
    // The key is drawn before the insert because both the new row and the orders attached to it
    // need it.
    const double romaneio = RetornaProximoSequencial(Base, QStringLiteral("Kavro_Ven.SQ_Romaneio"));
    Query q(Base);
    q.SQL.SetText(QString::fromUtf8(InsereRomaneio));
    q.ParamByName(QStringLiteral("sequencial_romaneio")).SetValue(Variant(romaneio));
    q.ParamByName(QStringLiteral("codigo_empresa")).SetValue(Variant(D.Empresa));
    q.ParamByName(QStringLiteral("data_saida")).SetValue(D.DataSaida);
    q.ParamByName(QStringLiteral("sequencial_regiao_venda")).SetValue(D.RegiaoVenda);
    q.ParamByName(QStringLiteral("observacoes")).SetValue(Variant(D.Observacoes));
    q.ParamByName(QStringLiteral("placa_veiculo")).SetValue(Variant(D.PlacaVeiculo));
    q.ParamByName(QStringLiteral("numero_lacre")).SetValue(Variant(D.NumeroLacre));
    q.ParamByName(QStringLiteral("sequencial_transportadora")).SetValue(Variant(D.SequencialTransportadora));
    q.ExecSQL();
    Query anexa(Base);
    anexa.SQL.SetText(QString::fromUtf8(AnexaPedidos));
    anexa.ParamByName(QStringLiteral("sequencial_romaneio")).SetValue(Variant(romaneio));
    anexa.ExecSQL();
    return romaneio;
}

} // namespace FechamentoPedidoDevolucao
