#include "integrations/WebhooksApiReclassificacao.h"

#include "integrations/ConsoleIntegracao.h"
#include "integrations/DataSetConverter4D.h"
#include "integrations/WebhooksApiConn.h"
#include "platform/types/Format.h"

#include <memory>

namespace {

const QString NomeApi = QStringLiteral("QuorvaneWebhooks");
const QString NomeRecurso = QStringLiteral("Reclassificacao");

// The document of a reclassification, by kind:
//   OP   the reclassification production table (operacao 'C') with entry
//        batches of a product whose material has an EFD item type;
//   FAT  the orders of the shipment with a batch whose entry movement's
//        product has a material with an EFD item type.
const char *const SqlDocumento = R"(SELECT d.codigo_empresa AS "codigo_empresa",
       d.data AS "data",
       d.documento AS "documento"
  FROM (SELECT t.codigo_empresa,
               t.data_criacao AS data,
               'OP' || t.id_tabela_pcp AS documento
          FROM kavro_pcp.tabela_pcp t
         WHERE :tipo = 'OP'
           AND t.id_tabela_pcp = :id_reclassificacao
           AND t.operacao = 'C'
           AND EXISTS (SELECT 1
                         FROM kavro_pcp.ordem_producao op
                         JOIN kavro_pcp.lote_entrada le ON le.id_ordem_producao = op.id_ordem_producao
                         JOIN kavro_mat.produto p ON p.codigo_produto = le.codigo_produto
                         JOIN kavro_mat.material m ON m.codigo_material = p.codigo_material
                        WHERE op.id_tabela_pcp = t.id_tabela_pcp
                          AND m.tipo_item_efd IS NOT NULL)
        UNION ALL
        SELECT pe.codigo_empresa,
               pe.data_emissao AS data,
               'ROM' || pe.sequencial_romaneio AS documento
          FROM kavro_ven.pedido pe
         WHERE :tipo = 'FAT'
           AND pe.sequencial_romaneio = :id_reclassificacao
           AND EXISTS (SELECT 1
                         FROM kavro_ven.item_pedido ip
                         JOIN kavro_ven.item_pedido_lote l ON l.numero_pedido = ip.numero_pedido
                                                          AND l.sequencial_item = ip.sequencial_item
                         JOIN kavro_mat.movimento_conta mc ON mc.id_movimento_conta = l.id_movimento_conta_entrada
                         JOIN kavro_mat.produto p ON p.codigo_produto = mc.codigo_produto
                         JOIN kavro_mat.material m ON m.codigo_material = p.codigo_material
                        WHERE ip.numero_pedido = pe.numero_pedido
                          AND m.tipo_item_efd IS NOT NULL)) d
 ORDER BY d.data,
          d.documento)";

// The items: what each batch was (origin) and what it became (destination),
// in the batch's warehouse; only batches whose two products differ.
const char *const SqlItens = R"(SELECT i.codigo_produto_origem AS "codigo_produto_origem",
       i.codigo_almoxarifado AS "codigo_almoxarifado_origem",
       ' ' AS "id_endereco_origem",
       i.codigo_produto_destino AS "codigo_produto_destino",
       i.codigo_almoxarifado AS "codigo_almoxarifado_destino",
       ' ' AS "id_endereco_destino",
       count(*) AS "quantidade",
       sum(i.peso) AS "peso"
  FROM (SELECT op.codigo_produto AS codigo_produto_origem,
               t.codigo_produto AS codigo_produto_destino,
               le.codigo_almoxarifado,
               le.peso
          FROM kavro_pcp.tabela_pcp t
          JOIN kavro_pcp.ordem_producao op ON op.id_tabela_pcp = t.id_tabela_pcp
          JOIN kavro_pcp.lote_entrada le ON le.id_ordem_producao = op.id_ordem_producao
         WHERE :tipo = 'OP'
           AND t.id_tabela_pcp = :id_reclassificacao
           AND t.operacao = 'C'
        UNION ALL
        SELECT l.codigo_produto,
               mc.codigo_produto,
               l.codigo_almoxarifado,
               l.peso
          FROM kavro_ven.pedido pe
          JOIN kavro_ven.item_pedido ip ON ip.numero_pedido = pe.numero_pedido
          JOIN kavro_ven.item_pedido_lote l ON l.numero_pedido = ip.numero_pedido
                                           AND l.sequencial_item = ip.sequencial_item
          JOIN kavro_mat.movimento_conta mc ON mc.id_movimento_conta = l.id_movimento_conta_entrada
         WHERE :tipo = 'FAT'
           AND pe.sequencial_romaneio = :id_reclassificacao) i
 WHERE i.codigo_produto_origem <> i.codigo_produto_destino
 GROUP BY i.codigo_produto_origem,
          i.codigo_produto_destino,
          i.codigo_almoxarifado
 ORDER BY i.codigo_produto_origem,
          i.codigo_produto_destino)";

} // namespace

TReclassificacao::TReclassificacao()
    : QReclassificacao(QStringLiteral("Data_Base"))
    , TItemReclassificacao(QStringLiteral("Data_Base"))
{
    QReclassificacao.SQL->SetText(QString::fromUtf8(SqlDocumento));
    TItemReclassificacao.SQL->SetText(QString::fromUtf8(SqlItens));
}

void TReclassificacao::Abre(double AId, const QString &ATipo)
{
    for (Query *q : {&QReclassificacao, &TItemReclassificacao}) {
        q->Close();
        q->ParamByName(QStringLiteral("id_reclassificacao")).SetAsFloat(AId);
        q->ParamByName(QStringLiteral("tipo")).SetAsString(ATipo);
        q->Open();
    }
}

Json TReclassificacao::ConverteRegistroJson(DataSet &ADataSet)
{
    return TConverter::New()->ForDataSet(&ADataSet)->ToJsonObject().value_or(Json::object());
}

Json TReclassificacao::ConverteRegistrosJson(DataSet &ADataSet)
{
    return TConverter::New()->ForDataSet(&ADataSet)->ToJsonArray().value_or(Json::array());
}

QString TReclassificacao::Post_Reclassificacao(const QString &AId_Reclassificacao, const QString &AOperacao,
                                               const QString &ATipoReclassificacao, const QString &AJsonRetorno)
{
    try {
        TConexao conexao;
        if (!RecursoHabilitado(NomeApi, NomeRecurso))
            return QStringLiteral("OK");

        double id = 0;
        if (!TryStrToFloat(AId_Reclassificacao, id))
            id = 0;
        TReclassificacao modulo;
        modulo.Abre(id, ATipoReclassificacao);
        if (modulo.QReclassificacao.IsEmpty())
            return QStringLiteral("OK");
        if (modulo.TItemReclassificacao.IsEmpty())
            throw Exception(QStringLiteral("Não foi encontrado o item para a Reclassificacao informada: ")
                            + AId_Reclassificacao);

        const QString operacao = RetornaOperacao(AOperacao);
        const QString servico = RetornaNomeServico(NomeApi, NomeRecurso);

        Json corpo = Json::object();
        corpo["documento"] = "Reclassificacao";
        corpo["operacao"] = operacao.toStdString();
        corpo["id_integracao"] = JsonNumeroDoTexto(AId_Reclassificacao);
        Json dados = ConverteRegistroJson(modulo.QReclassificacao);
        dados["itens"] = ConverteRegistrosJson(modulo.TItemReclassificacao);
        corpo["dados"] = std::move(dados);

        int status = 0;
        return conexao.RequestJson(NomeApi, QStringLiteral("I"), servico, AId_Reclassificacao, corpo, status,
                                   AOperacao, AJsonRetorno);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}
