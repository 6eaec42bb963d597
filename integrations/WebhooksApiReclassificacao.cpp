/*
 * Builds the webhook document of a product reclassification from the database and sends it. The
 * caller's kind selects a pair of SQL statements in the table Comandos; Abre runs both with the
 * same id, the converter turns their rows into JSON, and TConexao sends and logs the result.
 * Post_Reclassificacao drives these steps with a module object and a connection made for the one
 * call, and hands failures back as text. A new kind needs an entry in Comandos whose statements
 * keep the column names and the parameter name of the others.
 */
#include "integrations/WebhooksApiReclassificacao.h"

#include "integrations/ConsoleIntegracao.h"
#include "integrations/DataSetConverter4D.h"
#include "integrations/WebhooksApiConn.h"
#include "platform/types/Format.h"

namespace {

// These two names are used to check that the resource is enabled, to find its path and, for the
// API, to send and log, so they have to match the console's records.
const QString NomeApi = QStringLiteral("QuorvaneWebhooks");
const QString NomeRecurso = QStringLiteral("Reclassificacao");

// The statements of one kind of reclassification. Both take the parameter
// id_reclassificacao; the document gives codigo_empresa, data and
// documento (first by date, then document), the items one row per origin,
// destination and warehouse whose origin and destination differ.
struct ComandosReclassificacao {
    // Compared exactly by ComandosDoTipo: "op" does not find the entry "OP".
    const char *tipo;
    // The quoted aliases are the keys of "dados" in the JSON, so renaming one changes what the
    // receiver gets.
    const char *documento;
    // A complete SELECT without a closing semicolon, because ItensSql places it in parentheses as
    // a derived table. It has to name its five columns exactly as the outer statement reads them.
    const char *itens; // the source rows of ItensSql
};

// The item columns every kind gives, over its source rows "i" (origem,
// destino, almoxarifado, quantidade and peso per row).
QString ItensSql(const char *fonte)
{
    // Rows with the same origin, destination and warehouse are added up: two batches of 100.5 and
    // 138.25 from 1003 to 1010 in one warehouse give one item with quantity 2 and weight 238.75.
    // The codes are compared as text because a kind may mix a material code cast to text with a
    // product code. A null origin or destination makes the comparison null, so that row drops out;
    // this happens in "NF" to a received product that belongs to no matching composition.
    return QStringLiteral(R"(SELECT i.origem AS "codigo_produto_origem",
       i.almoxarifado AS "codigo_almoxarifado_origem",
       ' ' AS "id_endereco_origem",
       i.destino AS "codigo_produto_destino",
       i.almoxarifado AS "codigo_almoxarifado_destino",
       ' ' AS "id_endereco_destino",
       sum(i.quantidade) AS "quantidade",
       sum(i.peso) AS "peso"
  FROM (%1) i
 WHERE i.origem::text <> i.destino::text
 GROUP BY i.origem,
          i.destino,
          i.almoxarifado
 ORDER BY i.origem,
          i.destino)")
        .arg(QString::fromUtf8(fonte));
}

// ORDER BY 2, 3 sorts by column position, date and then document, so moving a column changes which
// record comes first, and just that first record is sent. It matters for "FAT", where several
// orders can share a shipment: the header comes from the earliest order with a batch that
// qualifies, the items from all the shipment's orders. The type filter on tipo_item_efd stands in
// the document statements of "OP" and "FAT" alone: it decides whether a document exists, not which
// items it lists. In "NF", a product shipped by composition counts the sum of its children's
// quantities, and a quantity of 0 or null counts as 1.
const ComandosReclassificacao Comandos[] = {
    // A reclassification production table (operacao 'C'): the product of its
    // production orders becomes the table's product, batch by batch.
    {"OP",
     R"(SELECT t.codigo_empresa AS "codigo_empresa",
       t.data_criacao AS "data",
       'OP' || t.id_tabela_pcp AS "documento"
  FROM kavro_pcp.tabela_pcp t
 WHERE t.id_tabela_pcp = :id_reclassificacao
   AND t.operacao = 'C'
   AND EXISTS (SELECT 1
                 FROM kavro_pcp.ordem_producao op
                 JOIN kavro_pcp.lote_entrada le ON le.id_ordem_producao = op.id_ordem_producao
                 JOIN kavro_mat.produto p ON p.codigo_produto = le.codigo_produto
                 JOIN kavro_mat.material m ON m.codigo_material = p.codigo_material
                WHERE op.id_tabela_pcp = t.id_tabela_pcp
                  AND m.tipo_item_efd IS NOT NULL)
 ORDER BY 2, 3)",
     R"(SELECT op.codigo_produto AS origem,
               t.codigo_produto AS destino,
               le.codigo_almoxarifado AS almoxarifado,
               1 AS quantidade,
               le.peso
          FROM kavro_pcp.tabela_pcp t
          JOIN kavro_pcp.ordem_producao op ON op.id_tabela_pcp = t.id_tabela_pcp
          JOIN kavro_pcp.lote_entrada le ON le.id_ordem_producao = op.id_ordem_producao
         WHERE t.id_tabela_pcp = :id_reclassificacao
           AND t.operacao = 'C')"},

    // An entry note: what the reception of the note's products split the
    // entered materials into. Origin and destination are material codes.
    {"NF",
     R"(SELECT n.codigo_empresa AS "codigo_empresa",
       n.data_entrada AS "data",
       'NE' || n.sequencial_nota_entrada AS "documento"
  FROM kavro_mat.nota_entrada n
 WHERE n.sequencial_nota_entrada = :id_reclassificacao
   AND EXISTS (SELECT 1
                 FROM kavro_ven.recepcao_produto r
                 JOIN kavro_ven.item_recepcao_produto ir ON ir.id_recepcao_produto = r.id_recepcao_produto
                 JOIN kavro_mat.composicao c ON ir.codigo_produto IN (c.codigo_produto_pai, c.codigo_produto_filho)
                 JOIN kavro_mat.produto pai ON pai.codigo_produto = c.codigo_produto_pai
                 JOIN kavro_mat.item_entrada ine ON ine.sequencial_nota_entrada = n.sequencial_nota_entrada
                                                     AND ine.codigo_material = pai.codigo_material
                WHERE r.id_entidade = n.id_entidade
                  AND r.numero_nota = n.nota_entrada
                  AND r.serie = n.serie)
 ORDER BY 2, 3)",
     R"(SELECT (SELECT max(pai.codigo_material)
                  FROM kavro_mat.composicao c
                  JOIN kavro_mat.produto pai ON pai.codigo_produto = c.codigo_produto_pai
                  JOIN kavro_mat.item_entrada ine ON ine.sequencial_nota_entrada = n.sequencial_nota_entrada
                                                      AND ine.codigo_material = pai.codigo_material
                 WHERE ir.codigo_produto IN (c.codigo_produto_pai, c.codigo_produto_filho))::text AS origem,
               p.codigo_material::text AS destino,
               ir.codigo_almoxarifado AS almoxarifado,
               CASE WHEN p.expede_por_composicao = 1
                    THEN (SELECT sum(c.quantidade) FROM kavro_mat.composicao c
                           WHERE c.codigo_produto_pai = ir.codigo_produto)
                    WHEN coalesce(p.conta_quantidade_expedida, 0) = 0 OR coalesce(ir.quantidade, 0) = 0 THEN 1
                    ELSE ir.quantidade END AS quantidade,
               ir.peso
          FROM kavro_mat.nota_entrada n
          JOIN kavro_ven.recepcao_produto r ON r.id_entidade = n.id_entidade
                                           AND r.numero_nota = n.nota_entrada
                                           AND r.serie = n.serie
          JOIN kavro_ven.item_recepcao_produto ir ON ir.id_recepcao_produto = r.id_recepcao_produto
          JOIN kavro_mat.produto p ON p.codigo_produto = ir.codigo_produto
         WHERE n.sequencial_nota_entrada = :id_reclassificacao)"},

    // A shipment: each order batch shipped as the product it was taken as,
    // having entered as the product of its entry movement.
    {"FAT",
     R"(SELECT pe.codigo_empresa AS "codigo_empresa",
       pe.data_emissao AS "data",
       'ROM' || pe.sequencial_romaneio AS "documento"
  FROM kavro_ven.pedido pe
 WHERE pe.sequencial_romaneio = :id_reclassificacao
   AND EXISTS (SELECT 1
                 FROM kavro_ven.item_pedido ip
                 JOIN kavro_ven.item_pedido_lote l ON l.numero_pedido = ip.numero_pedido
                                                  AND l.sequencial_item = ip.sequencial_item
                 JOIN kavro_mat.movimento_conta mc ON mc.id_movimento_conta = l.id_movimento_conta_entrada
                 JOIN kavro_mat.produto p ON p.codigo_produto = mc.codigo_produto
                 JOIN kavro_mat.material m ON m.codigo_material = p.codigo_material
                WHERE ip.numero_pedido = pe.numero_pedido
                  AND m.tipo_item_efd IS NOT NULL)
 ORDER BY 2, 3)",
     R"(SELECT l.codigo_produto AS origem,
               mc.codigo_produto AS destino,
               l.codigo_almoxarifado AS almoxarifado,
               1 AS quantidade,
               l.peso
          FROM kavro_ven.pedido pe
          JOIN kavro_ven.item_pedido ip ON ip.numero_pedido = pe.numero_pedido
          JOIN kavro_ven.item_pedido_lote l ON l.numero_pedido = ip.numero_pedido
                                           AND l.sequencial_item = ip.sequencial_item
          JOIN kavro_mat.movimento_conta mc ON mc.id_movimento_conta = l.id_movimento_conta_entrada
         WHERE pe.sequencial_romaneio = :id_reclassificacao)"},

    // A deboning production table: the weighed outputs (movements 'S' of a
    // type classified 'R', both quantities above 0) of the composition
    // children go back to the production order's product, in the composed
    // product's warehouse.
    {"EP",
     R"(SELECT t.codigo_empresa AS "codigo_empresa",
       t.data_criacao AS "data",
       'EP' || t.id_tabela_pcp AS "documento"
  FROM kavro_pcp.tabela_pcp t
 WHERE t.id_tabela_pcp = :id_reclassificacao
   AND EXISTS (SELECT 1
                 FROM kavro_pcp.ordem_producao op
                 JOIN kavro_mat.composicao c ON c.codigo_produto_pai = op.codigo_produto
                 JOIN kavro_pcp.movimento_tabela_pcp mv ON mv.id_tabela_pcp = t.id_tabela_pcp
                                                       AND mv.codigo_produto = c.codigo_produto_filho
                 JOIN kavro_pec.pesagem_desossa pd ON pd.id_movimento_tabela_pcp = mv.id_movimento_tabela_pcp
                WHERE op.id_tabela_pcp = t.id_tabela_pcp)
 ORDER BY 2, 3)",
     R"(SELECT filho.codigo_material::text AS origem,
               op.codigo_produto AS destino,
               c.codigo_almoxarifado AS almoxarifado,
               1 AS quantidade,
               pd.peso
          FROM kavro_pcp.tabela_pcp t
          JOIN kavro_pcp.ordem_producao op ON op.id_tabela_pcp = t.id_tabela_pcp
          JOIN kavro_mat.composicao c ON c.codigo_produto_pai = op.codigo_produto
          JOIN kavro_mat.produto filho ON filho.codigo_produto = c.codigo_produto_filho
          JOIN kavro_pcp.movimento_tabela_pcp mv ON mv.id_tabela_pcp = t.id_tabela_pcp
                                                AND mv.codigo_produto = c.codigo_produto_filho
          JOIN kavro_pcp.tipo_movimento tm ON tm.id_tipo_movimento = mv.id_tipo_movimento
          JOIN kavro_pec.pesagem_desossa pd ON pd.id_movimento_tabela_pcp = mv.id_movimento_tabela_pcp
         WHERE t.id_tabela_pcp = :id_reclassificacao
           AND mv.operacao = 'S'
           AND tm.classificacao = 'R'
           AND mv.quantidade > 0
           AND mv.quantidade_peso > 0)"},
};

const ComandosReclassificacao *ComandosDoTipo(const QString &tipo)
{
    // The loop runs by reference because the address of the entry is returned. It stays valid, as
    // the table lives as long as the program.
    for (const ComandosReclassificacao &c : Comandos)
        if (tipo == QLatin1String(c.tipo))
            return &c;
    // Abre checks for this null and leaves both queries closed.
    return nullptr;
}

} // namespace

// Just the session's name is given here; the queries have no statement until Abre sets one.
TReclassificacao::TReclassificacao()
    : QReclassificacao(QStringLiteral("Data_Base"))
    , TItemReclassificacao(QStringLiteral("Data_Base"))
{
}

void TReclassificacao::Abre(double AId, const QString &ATipo)
{
    // Both are closed before the kind is looked up, so an unknown kind cannot leave the rows of an
    // earlier call open.
    QReclassificacao.Close();
    TItemReclassificacao.Close();
    const ComandosReclassificacao *comandos = ComandosDoTipo(ATipo);
    if (!comandos)
        return; // an unknown kind has no document
    QReclassificacao.SQL->SetText(QString::fromUtf8(comandos->documento));
    TItemReclassificacao.SQL->SetText(ItensSql(comandos->itens));
    // One loop can serve both queries because the statements share the parameter's name. A
    // statement without id_reclassificacao would break here, and the text has to be set first, as
    // the parameter belongs to it.
    for (Query *q : {&QReclassificacao, &TItemReclassificacao}) {
        q->ParamByName(QStringLiteral("id_reclassificacao")).SetAsFloat(AId);
        q->Open();
    }
}

Json TReclassificacao::ConverteRegistroJson(DataSet &ADataSet)
{
    // With no value from the converter an empty object is used, so the caller can still add the
    // key "itens" to the result.
    return TConverter::New()->ForDataSet(&ADataSet)->ToJsonObject().value_or(Json::object());
}

Json TReclassificacao::ConverteRegistrosJson(DataSet &ADataSet)
{
    // The fallback is an empty array, which keeps "itens" an array for the receiver.
    return TConverter::New()->ForDataSet(&ADataSet)->ToJsonArray().value_or(Json::array());
}

// Runs the whole sending for one document. "OK" comes back early when the resource is not enabled
// or the document query finds nothing, so it does not prove that a request was made. A document
// without items is an error. Otherwise the result is what RequestJson returns: in mode "N" "OK"
// for an accepted document, in the other modes the receiver's reply. An HTTP refusal comes back as
// its body without an exception, so a caller has to look at the text.
QString TReclassificacao::Post_Reclassificacao(const QString &AId_Reclassificacao, const QString &AOperacao,
                                               const QString &ATipoReclassificacao, const QString &AJsonRetorno)
{
    try {
        // Made inside the try block, so a session that cannot be opened also ends as a returned
        // text. It is opened before the resource is checked.
        TConexao conexao;
        if (!RecursoHabilitado(NomeApi, NomeRecurso))
            return QStringLiteral("OK");

        double id = 0;
        // A text that is no number is looked up as 0. If no document has that id, the method ends
        // with "OK" below.
        if (!TryStrToFloat(AId_Reclassificacao, id))
            id = 0;
        TReclassificacao modulo;
        modulo.Abre(id, ATipoReclassificacao);
        if (modulo.QReclassificacao.IsEmpty())
            return QStringLiteral("OK");
        // Reached when the document exists but its items are all filtered out, for instance when
        // every batch has the same origin and destination. The exception is caught at the end of
        // this method and becomes its result.
        if (modulo.TItemReclassificacao.IsEmpty())
            throw Exception(QStringLiteral("Não foi encontrado o item para a Reclassificacao informada: ")
                            + AId_Reclassificacao);

        // Turns the operation's letter into the word the receiver reads, as "insert" in the
        // class's example.
        const QString operacao = RetornaOperacao(AOperacao);
        const QString servico = RetornaNomeServico(NomeApi, NomeRecurso);

        Json corpo = Json::object();
        corpo["documento"] = "Reclassificacao";
        corpo["operacao"] = operacao.toStdString();
        // Taken from the caller's text and not from the number parsed above, which serves the
        // queries.
        corpo["id_integracao"] = JsonNumeroDoTexto(AId_Reclassificacao);
        // The converter gives the current record, which right after Abre is the first one. The
        // items are added to the same object, so the document's statement must not have a column
        // named "itens".
        Json dados = ConverteRegistroJson(modulo.QReclassificacao);
        dados["itens"] = ConverteRegistrosJson(modulo.TItemReclassificacao);
        // The object is moved into the body; dados must not be read after this line.
        corpo["dados"] = std::move(dados);

        // RequestJson needs a place for the HTTP status, but this method does not pass it on: its
        // caller sees the text and the log has the number.
        int status = 0;
        // The request goes out as an insertion, by POST, whatever AOperacao is. A deletion is told
        // to the receiver by "operacao" in the body, and AOperacao reaches the log as its letter.
        return conexao.RequestJson(NomeApi, QStringLiteral("I"), servico, AId_Reclassificacao, corpo, status,
                                   AOperacao, AJsonRetorno);
    } catch (const std::exception &e) {
        // The text is the one sign of a failure here, since the exception ends at this point. What
        // RequestJson raises has already been logged by then; errors from the queries or the empty
        // item list have not been logged by this code.
        return QString::fromUtf8(e.what());
    }
}
