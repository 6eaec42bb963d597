// Pathfind trip release: the loading of the route's points is confirmed,
// the release requested, queried and, when asked, reverted. The shipment's
// state follows: 1 loading confirmed, 2 release requested, 3 released, 0
// reverted.

#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "integrations/MonitoramentoViagensTroca.h"
#include "platform/db/Query.h"
#include "platform/net/Json.h"
#include "platform/types/Exception.h"

namespace {

// The top-level "status" of a Pathfind reply; a reply without one is a failure.
QString StatusPathfind(const QString &resposta)
{
    // Without a "status" the reply raises an error and reaches the caller's failure handler.
    // Otherwise an unreadable answer to the release query would pass for a release still pending.
    const Json json = JsonDoTexto(resposta);
    if (!json.is_object() || !json.contains("status"))
        throw Exception(QStringLiteral("Resposta sem status"));
    return JsonValorTexto(json["status"]);
}

} // namespace

QString TF_IntegracaoMonitoramentoViagens::EnderecoRotaPathfind() const
{
    // Q_Romaneio must be on the shipment's row: for route 42, ":idRoute" in the registered address
    // gives way to 42.
    return SubstituiNoEndereco(Recurso(), QStringLiteral(":idRoute"),
                               Q_Romaneio->FieldByName(QStringLiteral("rota_monitoramento_id")).AsString());
}

// Returns false only when `aborta` is false, as ReverterLiberacaoViagem asks; the other steps
// leave through Abort, so their callers never see a false from here.
bool TF_IntegracaoMonitoramentoViagens::FalhaPathfind(const QString &ARecurso, const QString &envio,
                                                      const QString &identificador, const QString &linha, bool aborta)
{
    // The status is that of the last reply, which the callers' handlers can no longer reach.
    Falha(ultimoStatus_, ARecurso, envio, identificador);
    exibirLog(linha, Qt::red);
    if (aborta)
        throw Abort();
    return false;
}

// Expects Q_ValidaRotaMonitoramentoPOI open on the route's first point. The loop leaves it at the
// end, so it must be reopened or repositioned before another call.
bool TF_IntegracaoMonitoramentoViagens::ConfirmarCarregamento(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Enviando Carregamento dos Pedidos"), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();

    // The route of the current row and every point from there to the end.
    Query *poi = Q_ValidaRotaMonitoramentoPOI;
    Json objeto = Json::object();
    // The route is read before the loop, because afterwards the cursor is past the last row.
    objeto["idRoute"] = JsonString(poi->FieldByName(QStringLiteral("rota_monitoramento_id")).AsString());
    Json pois = Json::array();
    for (; !poi->Eof(); poi->Next())
        pois.push_back(JsonString(poi->FieldByName(QStringLiteral("rota_monitoramento_poi")).AsString()));
    objeto["pois"] = pois;
    // The body is an array holding a single route object: route 42 with points 7 and 9 gives one
    // element, with both points in its "pois".
    const QString corpo = JsonTexto(Json::array({objeto}));

    try {
        const HttpReply reply = EnviaRequisicao(HttpMethod::Post, Recurso(), JsonBody(corpo));
        // Only 200 confirms the loading; another success code such as 202 counts as a failure
        // here.
        if (reply.status != 200)
            throw Exception(reply.text());
        vStatusCode = 200;
        // The state moves to 1 only after the service has confirmed. An Exception raised by this
        // update or by the log row also ends in the handler below.
        GravaStatusMonitoramento(1);
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, 200, TextoRomaneio(), corpo, reply.text(),
                              QStringLiteral("Confirmação de Careregamento Concluído"));
        exibirLog(QStringLiteral("Carregamento de Pedidos confirmado"), Qt::darkGreen);
        return true;
    } catch (const Exception &) {
        return FalhaPathfind(ARecurso, corpo, QStringLiteral("Confirmação de Careregamento Pendente"),
                             QStringLiteral("Atenção! Falha na Confirmação do Carregamento de Pedidos - ") + UltimaResposta()
                                 + QStringLiteral(", verique no console de integração"),
                             true);
    }
}

bool TF_IntegracaoMonitoramentoViagens::LiberarViagem(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Enviando Liberação de Viagem"), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    const QString endereco = EnderecoRotaPathfind();
    try {
        const HttpReply reply = EnviaRequisicao(HttpMethod::Post, endereco, JsonBody(QStringLiteral("{}")));
        // 202 means the request was accepted, not that the trip is released. State 2 therefore
        // stands until ConsultarLiberacaoViagem reads DONE.
        if (reply.status != 202)
            throw Exception(reply.text());
        vStatusCode = 202;
        GravaStatusMonitoramento(2);
        exibirLog(QStringLiteral("Liberação de Viagem enviada, utilize o botão Resolve para verificar se a Viagem foi "
                                 "Liberada pelo sistema de monitoramento"),
                  CorDestaque());
        // The body is an empty object, so the log row keeps the address as the request, because
        // that is where the route is.
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, 202, TextoRomaneio(), endereco, reply.text(),
                              QStringLiteral("Liberação de Viagem Concluído"));
        return true;
    } catch (const Exception &) {
        // The prefix marks in the failure's log fields that the text is an address and not a body.
        return FalhaPathfind(ARecurso, QStringLiteral("Apenas url: ") + endereco,
                             QStringLiteral("Liberação de Viagem Pendente"),
                             QStringLiteral("Atenção! Falha na Liberação da Viagem - ") + UltimaResposta(), true);
    }
}

bool TF_IntegracaoMonitoramentoViagens::ConsultarLiberacaoViagem(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Consultando Liberação de Viagem"), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    const QString endereco = EnderecoRotaPathfind();
    try {
        // Only the reply's "status" counts: a 404 saying DONE is done.
        const HttpReply reply = EnviaRequisicao(HttpMethod::Get, endereco, {});
        // Any status other than DONE counts as pending: the method returns true, leaves the
        // shipment's state alone and writes no log row, so the query can simply be repeated.
        if (StatusPathfind(reply.text()) != u"DONE") {
            exibirLog(QStringLiteral("Processo de Liberação Viagem pendente no Pathfind"), CorDestaque());
            return true;
        }
        // The reply's real status is kept instead of a fixed 200, since DONE is accepted with
        // other codes too.
        vStatusCode = reply.status;
        GravaStatusMonitoramento(3);
        const QString concluido = QStringLiteral("Processo de Liberação de Viagem Concluído");
        exibirLog(concluido, Qt::darkGreen);
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, reply.status, TextoRomaneio(), endereco, reply.text(), concluido);
        return true;
    } catch (const Exception &) {
        return FalhaPathfind(ARecurso, QStringLiteral("Apenas url: ") + endereco,
                             QStringLiteral("Processo de Liberação de Viagem Pendente"),
                             QStringLiteral("Atenção! Falha na Liberação da Viagem - ") + UltimaResposta(), true);
    }
}

// Three outcomes: a reverted release returns true with state 0, another answer returns true with
// the state unchanged, and an error returns false without aborting.
bool TF_IntegracaoMonitoramentoViagens::ReverterLiberacaoViagem(double AIdAPI, const QString &ARecurso)
{
    exibirLog(QStringLiteral("Cancelando Liberação de Viagem"), Qt::black);
    if (!PreparaRecurso(AIdAPI, ARecurso))
        throw Abort();
    const QString endereco = EnderecoRotaPathfind();
    try {
        const HttpReply reply = EnviaRequisicao(HttpMethod::Post, endereco, JsonBody(QStringLiteral("{}")));
        // An answer other than REVERTED is shown in red with its status and text, but sets no
        // failure fields and writes no log row. The shipment keeps its state, for example 2 or 3.
        if (StatusPathfind(reply.text()) != u"REVERTED") {
            exibirLog(QStringLiteral("statuscode: ") + QString::number(reply.status) + QStringLiteral(" error: ")
                          + reply.text(),
                      Qt::red);
            return true;
        }
        vStatusCode = reply.status;
        // State 0 puts the shipment back where it was before the loading was confirmed, not merely
        // before the release request.
        GravaStatusMonitoramento(0);
        exibirLog(QStringLiteral("Liberação de Viagem Cancelada"), Qt::darkGreen);
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, reply.status, TextoRomaneio(), endereco, reply.text(),
                              QStringLiteral("Processo de Cancelamento da Liberação de Viagem Concluído"));
        return true;
    } catch (const Exception &) {
        // The final false keeps this from aborting, so control returns to the caller with the
        // failure fields filled in.
        return FalhaPathfind(ARecurso, QStringLiteral("Apenas url: ") + endereco,
                             QStringLiteral("Processo de Cancelamento da Liberação de Viagem Pendente"),
                             QStringLiteral("Atenção! Falha no Cancelamento da Liberação da Viagem - ") + UltimaResposta(),
                             false);
    }
}
