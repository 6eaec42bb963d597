// Ravex invoiced trip (layout "X"): the trip of an invoiced shipment, one
// delivery per order, the electronic invoices and their items are each
// registered once; Ravex answers every registration with an id ("data")
// that is kept in the row, so a later "Envia" sends only what is missing.
// "Cancela" cancels the trip and clears every id.

#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "integrations/MonitoramentoViagensTroca.h"
#include "platform/db/Query.h"
#include "platform/net/Json.h"
#include "platform/types/Exception.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>

// Every query takes the company (0 for any) and the shipment. A shipment or
// order whose situation is 'C' (either case) is cancelled.
extern const char *const SqlViagemFaturada;
// Yields the header row of the trip, or no row when the shipment must not be monitored: cancelled,
// a transshipment load, or with a return note on an invoice of one of its orders. A single
// returned invoice is enough to drop the whole shipment. The totals are separate subqueries, so
// joining more tables does not multiply them, and without invoices they are 0. The parameter,
// vehicle and owner joins are LEFT joins, so a missing one gives null ids instead of losing the
// row. A trip not yet registered shows id_monitoramento '0', the marker EnviaViagemFaturadaRavex
// compares with.
const char *const SqlViagemFaturada = R"(SELECT r.sequencial_romaneio AS identificador,
       COALESCE((SELECT sum(ns.peso_bruto) FROM kavro_mat.nota_saida ns
                  WHERE ns.sequencial_romaneio = r.sequencial_romaneio), 0) AS pesobrutototal,
       COALESCE((SELECT sum(ns.peso_liquido) FROM kavro_mat.nota_saida ns
                  WHERE ns.sequencial_romaneio = r.sequencial_romaneio), 0) AS pesoliquidototal,
       COALESCE((SELECT sum(ns.valor_total) FROM kavro_mat.nota_saida ns
                  WHERE ns.sequencial_romaneio = r.sequencial_romaneio), 0) AS valor,
       COALESCE((SELECT sum(ns.quantidade_volumes) FROM kavro_mat.nota_saida ns
                  WHERE ns.sequencial_romaneio = r.sequencial_romaneio), 0) AS quantidadecaixas,
       COALESCE(r.km_final, 0) AS kmestimado,
       par.id_embarcador_ravex,
       par.id_empresa_ravex AS unidadeid,
       pr.id_integracao_ravex AS transportadoraid,
       e.id_integracao_ravex AS veiculoid,
       COALESCE(r.id_viagem_monitoramento, '0') AS id_monitoramento
  FROM kavro_ven.romaneio r
  JOIN kavro_fis.empresa emp ON emp.codigo_empresa = r.codigo_empresa
  LEFT JOIN kavro_ven.parametros par ON par.codigo_empresa = r.codigo_empresa
  LEFT JOIN kavro_fro.equipamento e ON e.codigo_equipamento = r.codigo_veiculo
  LEFT JOIN kavro_fro.proprietario pr ON pr.id_proprietario = e.id_proprietario
 WHERE r.sequencial_romaneio = :sequencial_romaneio
   AND :codigo_empresa IN (0, r.codigo_empresa)
   AND COALESCE(r.transbordo_carga, 0) = 0
   AND upper(COALESCE(r.situacao, 'A')) <> 'C'
   AND NOT EXISTS (SELECT 1
                     FROM kavro_mat.nota_saida ns
                     JOIN kavro_ven.pedido pe ON pe.numero_pedido = ns.numero_pedido
                     JOIN kavro_mat.nota_devolucao d ON d.sequencial_nota_saida = ns.sequencial_nota_saida
                    WHERE pe.sequencial_romaneio = r.sequencial_romaneio))";

// One delivery per order not cancelled: coordinates, city and district of
// the order's delivery place when it has one, else of its customer.
extern const char *const SqlEntregas;
// The delivery sequence reverses the loading order: orders loaded 1, 2, 3 are delivered as 3, 2,
// 1, and on a tie the higher order number goes first. PostgreSQL puts nulls first in a descending
// sort, so orders without a loading position lead the list. Orders already registered stay in the
// result, so a delivery sent by a later run still gets its position within the whole trip. City
// and state are chosen together by whether a delivery place exists, so they do not mix two
// addresses.
const char *const SqlEntregas = R"(SELECT row_number() OVER (ORDER BY pe.ordem_carregamento DESC, pe.numero_pedido DESC) AS sequencia,
       COALESCE(le.latitude, c.latitude) AS latitude,
       COALESCE(le.longitude, c.longitude) AS longitude,
       COALESCE((SELECT sum(ns.peso_bruto) FROM kavro_mat.nota_saida ns
                  WHERE ns.numero_pedido = pe.numero_pedido), 0) AS peso_bruto,
       COALESCE((SELECT sum(ns.peso_liquido) FROM kavro_mat.nota_saida ns
                  WHERE ns.numero_pedido = pe.numero_pedido), 0) AS peso_liquido,
       tc.descricao AS tipocliente,
       CASE WHEN le.sequencial_local_entrega IS NULL THEN c.cidade || '/' || c.uf
            ELSE le.cidade || '/' || le.uf END AS cidade,
       COALESCE(le.bairro, c.bairro) AS bairro,
       c.id_integracao_ravex AS pontoreferenciaid,
       pe.sequencial_pedido,
       pe.id_entrega_monitoramento
  FROM kavro_ven.pedido pe
  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = pe.sequencial_romaneio
  JOIN kavro_fin.cliente c ON c.codigo_cliente = pe.codigo_cliente
  LEFT JOIN kavro_fin.local_entrega le ON le.sequencial_local_entrega = pe.sequencial_local_entrega
  LEFT JOIN kavro_ven.tipo_cliente tc ON tc.sequencial_tipo_cliente = c.sequencial_tipo_cliente
 WHERE r.sequencial_romaneio = :sequencial_romaneio
   AND :codigo_empresa IN (0, r.codigo_empresa)
   AND upper(COALESCE(r.situacao, 'A')) <> 'C'
   AND upper(COALESCE(pe.situacao, 'A')) <> 'C'
 ORDER BY 1)";

// Each invoice carries its own order's delivery id and the trip id.
extern const char *const SqlNotasFiscais;
// The LATERAL subquery takes at most one active CT-e, the one with the lowest id. A plain join
// would repeat the invoice for each CT-e and register it once per repetition. "ON true" keeps an
// invoice without a CT-e, whose numerocte is then null. The column aliased numeropedido holds the
// order's Ravex delivery id, not the order number. Both that id and the trip id are read from the
// rows, so the query must be opened after they have been saved.
const char *const SqlNotasFiscais = R"(SELECT nf.numero_documento AS numero,
       nf.serie,
       nf.peso_bruto,
       nf.peso_liquido,
       nf.valor_total AS valor,
       nf.quantidade_volumes AS quantidadecaixas,
       cte.numero_documento AS numerocte,
       cte.data_emissao AS dataemissaocte,
       COALESCE(cte.valor_total_carga, 0) AS valorcte,
       par.id_embarcador_ravex AS remetendeid,
       r.id_viagem_monitoramento,
       ns.sequencial_nota_saida,
       pe.id_entrega_monitoramento AS numeropedido,
       nf.id_integracao_monitoramento AS id_monitoramento_nota,
       nf.id_nota_fiscal
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio
  JOIN kavro_ven.pedido pe ON pe.numero_pedido = ns.numero_pedido AND pe.sequencial_romaneio = r.sequencial_romaneio
  LEFT JOIN kavro_ven.parametros par ON par.codigo_empresa = r.codigo_empresa
  LEFT JOIN LATERAL (SELECT c.numero_documento, c.data_emissao, c.valor_total_carga
                       FROM kavro_fis.cte c
                       JOIN kavro_fis.v_pedido_viagem_cte pv ON pv.id_cte = c.id_cte
                      WHERE pv.sequencial_nota_saida = ns.sequencial_nota_saida
                        AND c.situacao = 'A'
                      ORDER BY c.id_cte
                      LIMIT 1) cte ON true
 WHERE r.sequencial_romaneio = :sequencial_romaneio
   AND :codigo_empresa IN (0, r.codigo_empresa)
   AND nf.situacao = 'A'
   AND upper(COALESCE(r.situacao, 'A')) <> 'C'
   AND upper(COALESCE(pe.situacao, 'A')) <> 'C'
 ORDER BY ns.sequencial_nota_saida, nf.id_nota_fiscal)";

// The items of one invoice, each with its own invoice's Ravex id, delivery
// id and trip id.
extern const char *const SqlItensNotasFiscais;
// The weight depends on the unit: 10 of unit "KG" (or "kg") weigh 10, while 10 boxes of a product
// with gross weight 2.5 weigh 25. The quantity sent is the number of volumes, a different column
// from the one used for the weight. Numbering starts at 1 for each invoice, since the query is
// limited to one id_nota_fiscal, and it counts items already registered, so the items left for a
// later run keep their numbers.
const char *const SqlItensNotasFiscais = R"(SELECT row_number() OVER (ORDER BY ns.sequencial_nota_saida, i.id_item_nota) AS sequencia,
       i.codigo_produto AS referenciaitem,
       p.descricao AS descricaoitem,
       i.unidade_medida AS unidade,
       i.valor_unitario AS valorunitario,
       i.quantidade_volumes AS quantidade,
       CASE WHEN upper(i.unidade_medida) = 'KG' THEN i.quantidade ELSE i.quantidade * p.peso_bruto END AS peso,
       i.id_item_nota,
       i.id_integracao_monitoramento,
       p.id_integracao_ravex AS produtoid,
       nf.id_integracao_monitoramento AS id_monitoramento_nota,
       pe.id_entrega_monitoramento,
       r.id_viagem_monitoramento
  FROM kavro_nfe.item_nota i
  JOIN kavro_nfe.nota_fiscal nf ON nf.id_nota_fiscal = i.id_nota_fiscal
  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio
  JOIN kavro_ven.pedido pe ON pe.numero_pedido = ns.numero_pedido
  JOIN kavro_ven.produto p ON p.codigo_produto = i.codigo_produto
 WHERE i.id_nota_fiscal = :id_nota_fiscal
   AND r.sequencial_romaneio = :sequencial_romaneio
   AND :codigo_empresa IN (0, r.codigo_empresa)
   AND upper(COALESCE(r.situacao, 'A')) <> 'C'
 ORDER BY ns.sequencial_nota_saida, i.id_item_nota)";

namespace {

// Starts with a blank because it is appended straight to a label and its number.
const QString JaIntegrado = QStringLiteral(" já está integrado com Ravex");

// Ravex's value forms: a fixed zero is the JSON 0, an amount a text with a
// decimal point, a null column null, anything else a text.
Json Texto(const Field &f)
{
    // The null test comes first so that a missing column reaches Ravex as null and not as an empty
    // text.
    return f.IsNull() ? Json(nullptr) : JsonString(f.AsString());
}

// For amounts and weights, whose text must not depend on the decimal separator. A total the query
// turned into 0 is not null, so it is sent as a text.
Json Valor(const Field &f)
{
    return f.IsNull() ? Json(nullptr) : JsonString(ValorComPonto(f.AsString()));
}

// The four updates share the parameter names :id and :chave so that GravaIdIntegracao can run
// whichever it is given. The key must match the table: the shipment number here, sequencial_pedido
// for a delivery, id_nota_fiscal (not sequencial_nota_saida) for an invoice and id_item_nota for
// an item. Cancelling runs the same statements with an empty id.
const char *const GravaIdViagem = "UPDATE kavro_ven.romaneio SET id_viagem_monitoramento = :id WHERE sequencial_romaneio = :chave";
const char *const GravaIdEntrega = "UPDATE kavro_ven.pedido SET id_entrega_monitoramento = :id WHERE sequencial_pedido = :chave";
const char *const GravaIdNota = "UPDATE kavro_nfe.nota_fiscal SET id_integracao_monitoramento = :id WHERE id_nota_fiscal = :chave";
const char *const GravaIdItem = "UPDATE kavro_nfe.item_nota SET id_integracao_monitoramento = :id WHERE id_item_nota = :chave";

// Keys are held as doubles. With the default precision of 6 digits, 1234567 would be written
// "1.23457e+06"; 15 digits keep it "1234567".
QString TextoId(double id)
{
    return QString::number(id, 'g', 15);
}

} // namespace

// Reopens the queries that belong to a process name; an unknown name does nothing. Reopening has
// two effects the callers rely on: ids saved a moment ago become visible in the rows, and the
// cursors return to the first row, which is why the loops below start without moving to it.
void TF_IntegracaoMonitoramentoViagens::openQuerys(const QString &vProcesso)
{
    // This process concerns the order query alone, and only under layout "X"; the trip queries
    // stay as they are.
    if (vProcesso == u"EnviaPedidoRavex") {
        if (Layout() == u"X")
            ReabrePedido();
        return;
    }
    if (vProcesso != u"MonitoramentoRavex")
        return;
    // Closing first makes Open run the statement again with the present parameters. The items
    // query is left out because it also needs an invoice id; ReabreItensNota opens it for one
    // invoice at a time.
    for (Query *q : {Q_ViagemFaturada, Q_Entregas, Q_NotasFiscais}) {
        q->Close();
        q->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(vCodigoEmpresa);
        q->ParamByName(QStringLiteral("sequencial_romaneio")).SetAsFloat(vSequencialRomaneio);
        q->Open();
    }
}

// Points the items query at one invoice, with the cursor on its first item. The rows carry the
// invoice's Ravex id as it is in the database at this moment, so after registering an invoice this
// must run again before its items are sent.
void TF_IntegracaoMonitoramentoViagens::ReabreItensNota(double idNotaFiscal)
{
    Q_ItensNotasFiscais->Close();
    Q_ItensNotasFiscais->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(vCodigoEmpresa);
    Q_ItensNotasFiscais->ParamByName(QStringLiteral("sequencial_romaneio")).SetAsFloat(vSequencialRomaneio);
    Q_ItensNotasFiscais->ParamByName(QStringLiteral("id_nota_fiscal")).SetAsFloat(idNotaFiscal);
    Q_ItensNotasFiscais->Open();
}

// One exchange with Ravex. It returns true when the reply is accepted and puts the reply's "data"
// (the new id, for a registration) in dados. On a refusal it returns false and leaves dados
// untouched. Exceptions raised by the exchange are not caught here: the callers handle them
// separately, because for several of them a refusal and a broken exchange have different
// consequences.
bool TF_IntegracaoMonitoramentoViagens::TrocaRavex(HttpMethod metodo, const QString &endereco, const QString &corpo,
                                                   QString &dados)
{
    const HttpReply reply = EnviaRequisicao(metodo, endereco, JsonBody(corpo));
    // Status 200 alone does not mean acceptance: the body must also say success is true. A 200
    // whose body lacks it is handled as a refusal, so no id is taken from it.
    if (reply.status != 200 || !RespostaContem(reply.text(), QStringLiteral("success"), QStringLiteral("true")))
        return false;
    vStatusCode = 200;
    dados = getCamposJsonString(reply.text(), QStringLiteral("data"));
    return true;
}

// Records a failed exchange and shows it on the log, with the last reply in place of %1. It
// returns false in all cases so that a caller can end with "return FalhouRavex(...)". The status
// comes from the member, since after an exception the caller has no reply in hand. The erro flag
// decides whether vErro is raised: the trip and delivery steps ask for it, while invoices, items
// and cancellation do not.
bool TF_IntegracaoMonitoramentoViagens::FalhouRavex(const FalhaRavex &f, const QString &envio)
{
    Falha(ultimoStatus_, QString::fromUtf8(f.recurso), envio, QString::fromUtf8(f.identificador));
    exibirLog(QString::fromUtf8(f.linha).arg(UltimaResposta()), Qt::red);
    if (f.erro)
        vErro = true;
    return false;
}

// Looks the trip up by its identifier, for the log alone: found or not, it returns true, and
// whether the trip is then sent depends on the id stored in the shipment. It returns false when
// the resource cannot be prepared or the exchange raises an exception, and both also set vErro.
bool TF_IntegracaoMonitoramentoViagens::localizarViagemFaturadaIdentificador(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Localizando Viagem Faturada"), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso)) {
        vErro = true;
        return false;
    }
    // EnviaViagemFaturadaRavex tests for an empty query after this call, so a shipment that is not
    // monitored gets here without a row and is looked up with an empty identifier.
    const QString identificador =
        Q_ViagemFaturada->IsEmpty() ? QString() : Q_ViagemFaturada->FieldByName(QStringLiteral("identificador")).AsString();
    try {
        QString dados;
        // The identifier is appended to the resource address, so it is percent-encoded; a "/" in
        // it would become "%2F" instead of splitting the path.
        if (TrocaRavex(HttpMethod::Get, Recurso() + QUrl::toPercentEncoding(identificador), QStringLiteral("{}"), dados)) {
            exibirLog(QStringLiteral("Viagem Faturada encontrada"), Qt::darkGreen);
            GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, identificador, QStringLiteral("{}"), UltimaResposta(),
                                  QStringLiteral("Localiza Viagem Faturada"));
        } else {
            exibirLog(QStringLiteral("Viagem Faturada não encontrada"), CorDestaque());
        }
        return true;
    } catch (const Exception &) {
        return FalhouRavex({"localizarViagemFaturadaIdentificador", "Localiza Viagem Faturada Pendente",
                            "Atenção! Falha no Localiza Viagem Faturada - %1, verifique no console de integração", true},
                           QStringLiteral("{}"));
    }
}

// Registers the trip from the single open header row and stores the id Ravex returns. There are
// three outcomes: accepted returns true; refused returns true with vErro set; a failed preparation
// or an exception returns false with vErro set. The caller therefore has to test vErro as well as
// the result.
bool TF_IntegracaoMonitoramentoViagens::enviarViagemFaturada(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Enviando Viagem Faturada"), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso)) {
        vErro = true;
        return false;
    }
    Query *v = Q_ViagemFaturada;
    const auto c = [v](const char *coluna) { return v->FieldByName(QString::fromLatin1(coluna)); };
    // The estimated start and end derive from one reading of the server clock, so they stay
    // consistent with each other.
    const DateTime inicio = RelogioServidor();
    Json o = Json::object();
    o["identificador"] = Texto(c("identificador"));
    o["estimativaInicio"] = JsonString(DataHoraUtcRavex(inicio));
    o["estimativaFim"] = JsonString(DataHoraUtcRavex(inicio + 1));
    o["temperaturaMinima"] = 0;
    o["temperaturaMaxima"] = 0;
    o["produto"] = "";
    o["observacoes"] = "";
    o["tipo"] = "DIS";
    o["pesoBrutoTotal"] = Valor(c("pesobrutototal"));
    o["pesoLiquidoTotal"] = Valor(c("pesoliquidototal"));
    o["valor"] = Valor(c("valor"));
    o["numeroOrdemCarregamento"] = "";
    o["kmEstimado"] = Texto(c("kmestimado"));
    o["quantidadeCaixas"] = Texto(c("quantidadecaixas"));
    o["possuiOrdemEspecial"] = false;
    o["divisaoEmpresarial"] = 0;
    o["computarIndicador"] = true;
    o["origemId"] = 0;
    o["destinoId"] = 0;
    o["tabelaFreteId"] = 0;
    o["motoristaId"] = 0;
    o["embarcadorId"] = Texto(c("id_embarcador_ravex"));
    o["unidadeId"] = Texto(c("unidadeid"));
    // The cooperative and the carrier receive the same value, the Ravex id of the vehicle's owner.
    // It is null when the vehicle has no owner row or the owner has no Ravex id.
    o["cooperativaId"] = Texto(c("transportadoraid"));
    o["transportadoraId"] = Texto(c("transportadoraid"));
    o["veiculoId"] = Texto(c("veiculoid"));
    o["viagemPlanejadaId"] = 0;
    o["projetoId"] = 0;
    const QString corpo = JsonTexto(o);
    try {
        QString id;
        // A refusal leaves the shipment without an id, so a later run tries to register the trip
        // again.
        if (!TrocaRavex(HttpMethod::Post, Recurso(), corpo, id)) {
            exibirLog(UltimaResposta(), Qt::red);
            vErro = true;
            return true;
        }
        // The id is saved before anything else is done with the reply. It is what stops a second
        // registration, and the deliveries need it in their address. The open query still shows
        // the old '0' until it is reopened.
        GravaIdIntegracao(QString::fromUtf8(GravaIdViagem), id, vSequencialRomaneio);
        exibirLog(QStringLiteral("Viagem Faturada enviada com sucesso"), Qt::darkGreen);
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, QString(), corpo, UltimaResposta(),
                              QStringLiteral("Confirmação de Envio de Viagem Faturada Concluído"));
        return true;
    } catch (const Exception &) {
        return FalhouRavex({"enviarViagemFaturada", "Envio de Viagem Faturada Pendente",
                            "Atenção! Falha no Envio de Viagem Faturada - %1, verique no console de integração", true},
                           corpo);
    }
}

// Looks up the delivery of the current Q_Entregas row by trip id and by the customer's Ravex id.
// Like the trip lookup it only informs: "not found" also returns true, and the stored delivery id
// decides whether the delivery is sent. Q_ViagemFaturada must have been reopened since the trip
// was registered, or the address would carry '0' as the trip.
bool TF_IntegracaoMonitoramentoViagens::localizarEntrega(double AIdAPI, const QString &ARecurso)
{
    if (!PreparaRecurso(AIdAPI, ARecurso)) {
        vErro = true;
        return false;
    }
    QString endereco = SubstituiNoEndereco(Recurso(), QStringLiteral(":id_viagem_monitoramento"),
                                           Q_ViagemFaturada->FieldByName(QStringLiteral("id_monitoramento")).AsString());
    endereco = SubstituiNoEndereco(endereco, QStringLiteral(":id_integracao_ravex_pedido"),
                                   Q_Entregas->FieldByName(QStringLiteral("pontoreferenciaid")).AsString());
    try {
        QString dados;
        if (TrocaRavex(HttpMethod::Get, endereco, QStringLiteral("{}"), dados)) {
            exibirLog(QStringLiteral("Entrega encontrada"), Qt::darkGreen);
            GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, TextoId(vSequencialPedido), QStringLiteral("{}"),
                                  UltimaResposta(), QStringLiteral("Localiza Entrega"));
        } else {
            exibirLog(QStringLiteral("Entrega não encontrada"), CorDestaque());
        }
        return true;
    } catch (const Exception &) {
        return FalhouRavex({"localizarEntrega", "Localiza Entrega Pendente",
                            "Atenção! Falha no Localiza Entrega - %1, verifique no console de integração", true},
                           QStringLiteral("{}"));
    }
}

// Registers the current Q_Entregas row under the trip. The caller must have set vSequencialPedido
// from that same row, because the id returned is written to that order. The outcomes are those of
// enviarViagemFaturada.
bool TF_IntegracaoMonitoramentoViagens::enviarEntrega(double AIdAPI, const QString &ARecurso)
{
    if (!PreparaRecurso(AIdAPI, ARecurso)) {
        vErro = true;
        return false;
    }
    const QString endereco =
        SubstituiNoEndereco(Recurso(), QStringLiteral(":id_viagem_monitoramento"),
                            Q_ViagemFaturada->FieldByName(QStringLiteral("id_monitoramento")).AsString());
    Query *e = Q_Entregas;
    const auto c = [e](const char *coluna) { return e->FieldByName(QString::fromLatin1(coluna)); };
    Json o = Json::object();
    o["sequencia"] = Texto(c("sequencia"));
    o["quantidadeEstimadaNotasFiscais"] = "1";
    o["latitude"] = Texto(c("latitude"));
    o["longitude"] = Texto(c("longitude"));
    o["dataEstimadaInicioEntrega"] = nullptr;
    o["dataEstimadaFimEntrega"] = nullptr;
    o["pesoBruto"] = Valor(c("peso_bruto"));
    o["pesoLiquido"] = Valor(c("peso_liquido"));
    o["cubagem"] = 0;
    o["tipoCliente"] = Texto(c("tipocliente"));
    o["cidade"] = Texto(c("cidade"));
    o["bairro"] = Texto(c("bairro"));
    o["pontoReferenciaId"] = Texto(c("pontoreferenciaid"));
    o["agendamentoDataHora"] = nullptr;
    const QString corpo = JsonTexto(o);
    try {
        QString id;
        // Returning true lets the caller's loop run on, but vErro keeps the remaining deliveries
        // from being posted and the invoices from being started.
        if (!TrocaRavex(HttpMethod::Post, endereco, corpo, id)) {
            exibirLog(UltimaResposta(), Qt::red);
            vErro = true;
            return true;
        }
        GravaIdIntegracao(QString::fromUtf8(GravaIdEntrega), id, vSequencialPedido);
        exibirLog(QStringLiteral("Entrega enviada com sucesso"), Qt::darkGreen);
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, TextoId(vSequencialPedido), corpo, UltimaResposta(),
                              QStringLiteral("Confirmação de Envio de Entrega Concluído"));
        return true;
    } catch (const Exception &) {
        return FalhouRavex({"enviarEntrega", "Envio de Entrega Pendente",
                            "Atenção! Falha no Envio de Entrega - %1, verique no console de integração", true},
                           corpo);
    }
}

// Registers the current invoice and then sends its items. It is stricter than the trip and
// delivery steps: a resource that cannot be prepared raises Abort, and a refusal is handled like
// an exception, returning false and so ending the run. vErro is not touched by these failures. The
// caller must have set vSequencialNota, which holds id_nota_fiscal, from the current row.
bool TF_IntegracaoMonitoramentoViagens::enviarNotasFiscais(double AIdAPI, const QString &ARecurso)
{
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    Query *n = Q_NotasFiscais;
    const auto c = [n](const char *coluna) { return n->FieldByName(QString::fromLatin1(coluna)); };
    // The invoice goes to the delivery of its own order.
    QString endereco = SubstituiNoEndereco(Recurso(), QStringLiteral(":id_viagem_monitoramento"),
                                           c("id_viagem_monitoramento").AsString());
    // The column read here is the delivery id, despite its name. It was written by enviarEntrega,
    // so the invoices query has to be opened after the deliveries have been sent.
    endereco = SubstituiNoEndereco(endereco, QStringLiteral(":id_entrega_monitoramento"), c("numeropedido").AsString());
    Json o = Json::object();
    o["sequencia"] = "1";
    o["numero"] = Texto(c("numero"));
    o["serie"] = Texto(c("serie"));
    o["tipoOperacao"] = "E";
    o["estimativaInicio"] = nullptr;
    o["estimativaFim"] = nullptr;
    o["pesoBruto"] = Valor(c("peso_bruto"));
    o["pesoLiquido"] = Valor(c("peso_liquido"));
    o["cubagem"] = 0;
    o["valor"] = Valor(c("valor"));
    o["quantidadeCaixas"] = Valor(c("quantidadecaixas"));
    o["observacoes"] = nullptr;
    o["numeroOrdem"] = nullptr;
    o["ordemEspecial"] = false;
    // Without a CT-e the three fields are left out of the body altogether, rather than sent as
    // null like other missing values. This also avoids converting a null issue date.
    if (!c("numerocte").IsNull()) {
        o["numeroCte"] = Texto(c("numerocte"));
        o["dataEmissaoCte"] = JsonString(DataHoraUtcRavex(c("dataemissaocte").AsDateTime()));
        o["valorCte"] = Valor(c("valorcte"));
    }
    o["remetenteId"] = Texto(c("remetendeid"));
    o["quantidadeEstimadaItens"] = Valor(c("quantidadecaixas"));
    o["gerenteId"] = 0;
    o["supervisorId"] = 0;
    o["vendedorId"] = 0;
    o["numeroPedido"] = Texto(c("numeropedido"));
    const QString corpo = JsonTexto(o);
    // Built ahead of the try because the refusal and the exception handler report the same
    // failure.
    const FalhaRavex falha{"enviarNotasFiscais", "Envio de Notas Fiscais Pendente",
                           "Atenção! Falha no Envio de Notas Fiscais - %1, verique no console de integração", false};
    try {
        QString id;
        if (!TrocaRavex(HttpMethod::Post, endereco, corpo, id))
            return FalhouRavex(falha, corpo);
        GravaIdIntegracao(QString::fromUtf8(GravaIdNota), id, vSequencialNota);
        exibirLog(QStringLiteral("Nota Fiscal enviada com sucesso"), Qt::darkGreen);
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, TextoId(vSequencialNota), corpo, UltimaResposta(),
                              QStringLiteral("Confirmação de Envio de Nota Fiscal Concluído"));
    } catch (const Exception &) {
        return FalhouRavex(falha, corpo);
    }
    // The invoice's new id must be stored before this point: the item rows read it back, and
    // enviarItensNotasFiscais puts it in the address.
    ReabreItensNota(vSequencialNota);
    exibirLog(QStringLiteral("Enviando Itens da Nota Fiscal"), Qt::black);
    // Items left without an id here are not lost: a later run finds the invoice registered and
    // goes through its pending items again.
    EnviaItensPendentesRavex(AIdAPI);
    return true;
}

// Sends the items that have no Ravex id, from the cursor's position to the end, so the caller must
// have just opened the items query with ReabreItensNota. An item that Ravex refuses does not stop
// the loop; an exception in the exchange does, and gives false.
bool TF_IntegracaoMonitoramentoViagens::EnviaItensPendentesRavex(double AIdAPI)
{
    for (Query *i = Q_ItensNotasFiscais; !i->Eof(); i->Next()) {
        const QString item = i->FieldByName(QStringLiteral("id_item_nota")).AsString();
        if (!i->FieldByName(QStringLiteral("id_integracao_monitoramento")).IsNull()) {
            exibirLog(QStringLiteral("Item Nota Fiscal: ") + item + JaIntegrado, CorDestaque());
            continue;
        }
        // enviarItensNotasFiscais saves the returned id under this key, so it has to follow the
        // cursor.
        vSequencialItemNota = i->FieldByName(QStringLiteral("id_item_nota")).AsFloat();
        exibirLog(QStringLiteral("Item Nota Fiscal: ") + item, Qt::black);
        if (!enviarItensNotasFiscais(AIdAPI, QStringLiteral("enviarItensNotasFiscais")))
            return false;
    }
    return true;
}

// Registers the current item. Its address needs three ids saved earlier, those of the trip, the
// delivery and the invoice, and all are taken from the item's own row rather than from the other
// queries' cursors.
bool TF_IntegracaoMonitoramentoViagens::enviarItensNotasFiscais(double AIdAPI, const QString &ARecurso)
{
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    Query *i = Q_ItensNotasFiscais;
    const auto c = [i](const char *coluna) { return i->FieldByName(QString::fromLatin1(coluna)); };
    // The item goes to its own invoice, of its own order's delivery.
    QString endereco = SubstituiNoEndereco(Recurso(), QStringLiteral(":id_viagem_monitoramento"),
                                           c("id_viagem_monitoramento").AsString());
    endereco = SubstituiNoEndereco(endereco, QStringLiteral(":id_entrega_monitoramento"),
                                   c("id_entrega_monitoramento").AsString());
    endereco = SubstituiNoEndereco(endereco, QStringLiteral(":id_integracao_monitoramento_nota"),
                                   c("id_monitoramento_nota").AsString());
    Json o = Json::object();
    o["sequencia"] = Texto(c("sequencia"));
    o["referenciaItem"] = Texto(c("referenciaitem"));
    o["descricaoItem"] = Texto(c("descricaoitem"));
    o["unidade"] = Texto(c("unidade"));
    o["valorUnitario"] = Valor(c("valorunitario"));
    o["quantidade"] = Valor(c("quantidade"));
    // Gross and net weight both receive the one weight the query works out.
    o["pesoBruto"] = Valor(c("peso"));
    o["pesoLiquido"] = Valor(c("peso"));
    o["prioridade"] = Texto(c("sequencia"));
    o["validoAte"] = nullptr;
    o["dataFabricacao"] = nullptr;
    o["produtoId"] = Texto(c("produtoid"));
    const QString corpo = JsonTexto(o);
    const FalhaRavex falha{"enviarItensNotasFiscais", "Envio de Itens da Nota Fiscal Pendente",
                           "Atenção! Falha no Envio de Itens da Nota Fiscal - %1, verique no console de integração",
                           false};
    try {
        QString id;
        // A refused item is logged and nothing more: vErro stays as it was and true is returned,
        // so the next items are still tried. The item keeps its null id and is picked up by a
        // later run.
        if (!TrocaRavex(HttpMethod::Post, endereco, corpo, id)) {
            exibirLog(UltimaResposta(), Qt::red);
            return true;
        }
        GravaIdIntegracao(QString::fromUtf8(GravaIdItem), id, vSequencialItemNota);
        exibirLog(QStringLiteral("Itens da Nota Fiscal enviado com sucesso..."), Qt::darkGreen);
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, TextoId(vSequencialItemNota), corpo, UltimaResposta(),
                              QStringLiteral("Envio Itens da Nota Fiscal Concluído"));
        return true;
    } catch (const Exception &) {
        return FalhouRavex(falha, corpo);
    }
}

// Cancels the trip at Ravex first and clears the local ids only after that is accepted. In the
// other order, a refusal would leave a trip active at Ravex whose id is no longer known here.
// Refused, it returns true with the ids intact; on an exception it returns false, also with the
// ids intact.
bool TF_IntegracaoMonitoramentoViagens::cancelarViagemFaturada(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Cancelando Viagem Faturada"), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    // Opens the queries itself, so the trip id in the address is the stored one and not what an
    // earlier operation left in the rows.
    openQuerys(QStringLiteral("MonitoramentoRavex"));
    const QString endereco =
        SubstituiNoEndereco(Recurso(), QStringLiteral(":id_viagem_monitoramento"),
                            Q_ViagemFaturada->FieldByName(QStringLiteral("id_monitoramento")).AsString());
    Json o = Json::object();
    o["motivoId"] = 20020;
    const QString corpo = JsonTexto(o);
    try {
        QString dados;
        if (!TrocaRavex(HttpMethod::Put, endereco, corpo, dados)) {
            exibirLog(UltimaResposta(), Qt::red);
            return true;
        }
    } catch (const Exception &) {
        return FalhouRavex({"enviarViagemFaturada", "Envio de Viagem Faturada Pendente",
                            "Atenção! Falha no Cancelamento da Viagem Faturada - %1, verique no console de integração",
                            false},
                           corpo);
    }
    // Every id of the trip is cleared.
    GravaIdIntegracao(QString::fromUtf8(GravaIdViagem), QString(), vSequencialRomaneio);
    // Brings the cursors back to the first row for the two loops below.
    openQuerys(QStringLiteral("MonitoramentoRavex"));
    for (Query *e = Q_Entregas; !e->Eof(); e->Next())
        GravaIdIntegracao(QString::fromUtf8(GravaIdEntrega), QString(), e->FieldByName(QStringLiteral("sequencial_pedido")).AsFloat());
    // The items are reached through their invoice, so the items query is reopened inside the loop
    // for each one. It is a separate query, and the position in Q_NotasFiscais is not disturbed.
    for (Query *n = Q_NotasFiscais; !n->Eof(); n->Next()) {
        const double nota = n->FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat();
        GravaIdIntegracao(QString::fromUtf8(GravaIdNota), QString(), nota);
        ReabreItensNota(nota);
        for (Query *i = Q_ItensNotasFiscais; !i->Eof(); i->Next())
            GravaIdIntegracao(QString::fromUtf8(GravaIdItem), QString(), i->FieldByName(QStringLiteral("id_item_nota")).AsFloat());
    }
    exibirLog(QStringLiteral("Viagem Faturada cancelada com sucesso"), Qt::darkGreen);
    GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, QString(), corpo, UltimaResposta(),
                          QStringLiteral("Cancelamento Viagem Faturada Concluído"));
    return true;
}

// Runs the registration in its necessary order: trip, deliveries, then invoices with their items,
// as each level's address contains the ids of the levels above. Every level skips rows that
// already have an id, so a stopped run can be repeated. If two of three deliveries were
// registered, the next run logs those two as integrated, sends the third and goes on to the
// invoices.
void TF_IntegracaoMonitoramentoViagens::EnviaViagemFaturadaRavex(double AIdAPI)
{
    openQuerys(QStringLiteral("MonitoramentoRavex"));
    if (!localizarViagemFaturadaIdentificador(AIdAPI, QStringLiteral("localizarViagemFaturadaIdentificador")))
        return;
    // A shipment that is cancelled, a transshipment load or has a return
    // note is not monitored.
    if (Q_ViagemFaturada->IsEmpty())
        return;
    // '0' is what the query gives for a shipment without a trip id; a real id means the trip was
    // registered by an earlier run.
    if (Q_ViagemFaturada->FieldByName(QStringLiteral("id_monitoramento")).AsString() == u"0") {
        if (!enviarViagemFaturada(AIdAPI, QStringLiteral("enviarViagemFaturada")))
            return;
    } else {
        exibirLog(QStringLiteral("Viagem já está integrado com Ravex"), CorDestaque());
    }
    // A refused trip came back as true, so this test is what stops the run before deliveries are
    // sent to a trip that does not exist.
    if (vErro)
        return;

    // Makes the trip id just saved visible, since both delivery steps read it from
    // Q_ViagemFaturada.
    openQuerys(QStringLiteral("MonitoramentoRavex"));
    for (Query *e = Q_Entregas; !e->Eof(); e->Next()) {
        vSequencialPedido = e->FieldByName(QStringLiteral("sequencial_pedido")).AsFloat();
        const QString pedido = TextoId(vSequencialPedido);
        exibirLog(QStringLiteral("Localizando Entrega: ") + pedido, Qt::black);
        if (!localizarEntrega(AIdAPI, QStringLiteral("localizarEntrega")))
            return;
        exibirLog(QStringLiteral("Enviando Entrega"), Qt::black);
        // Besides registered deliveries, this branch takes the ones that follow a refusal. If the
        // second of four is refused, the third and fourth are looked up but not posted, and the
        // test after the loop ends the run.
        if (!e->FieldByName(QStringLiteral("id_entrega_monitoramento")).IsNull() || vErro) {
            exibirLog(vSequencialPedido == 0 ? QStringLiteral("Entrega") + JaIntegrado
                                             : QStringLiteral("Entrega do pedido: ") + pedido + JaIntegrado,
                      CorDestaque());
            continue;
        }
        exibirLog(QStringLiteral("Entrega do pedido: ") + pedido, Qt::black);
        if (!enviarEntrega(AIdAPI, QStringLiteral("enviarEntregas")))
            return;
    }
    if (vErro)
        return;

    // Invoice rows carry their order's delivery id, so they are read again now that the deliveries
    // have theirs.
    openQuerys(QStringLiteral("MonitoramentoRavex"));
    exibirLog(QStringLiteral("Enviando Notas Fiscais"), Qt::black);
    for (Query *n = Q_NotasFiscais; !n->Eof(); n->Next()) {
        vSequencialNota = n->FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat();
        const QString documento = QStringLiteral("Nota Fiscal Documento: ") + n->FieldByName(QStringLiteral("numero")).AsString()
                                  + QStringLiteral(" Série: ") + n->FieldByName(QStringLiteral("serie")).AsString();
        if (n->FieldByName(QStringLiteral("id_monitoramento_nota")).IsNull()) {
            exibirLog(documento, Qt::black);
            if (!enviarNotasFiscais(AIdAPI, QStringLiteral("enviarNotasFiscais")))
                return;
            continue;
        }
        // A registered invoice is not posted again, but its items are still checked, which
        // completes an invoice whose items were only partly accepted before.
        exibirLog(documento + JaIntegrado, CorDestaque());
        ReabreItensNota(vSequencialNota);
        exibirLog(QStringLiteral("Verificando Itens Pendentes de Nota Fiscal Integrada"), Qt::black);
        if (!EnviaItensPendentesRavex(AIdAPI))
            return;
    }
    exibirLog(QStringLiteral("Notas Fiscal Concluída"), Qt::darkGreen);
}
