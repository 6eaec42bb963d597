// The exchange core of the trip-monitoring window: authentication, the
// request skeleton the services' operations share, and the log writer.

#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "foundation/ClientesServicosExternos.h"
#include "foundation/ConfiguracaoImplantacao.h"
#include "foundation/U_KAVRO.h"
#include "integrations/ConsoleIntegracao.h"
#include "integrations/MonitoramentoViagensTroca.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

namespace {

// The resource of an API with its account, cached token and address: the
// API's url followed directly by the resource's path.
const char *const SqlParametrosIntegracao = R"(SELECT api.id_integracao_api,
       api.nome AS integracao,
       trim(api.dominio) AS operador,
       trim(api.usuario) AS usuario,
       trim(c.senha) AS senha,
       trim(c.token) AS token,
       api.validade_token,
       upper(r.nome_recurso) AS nome_recurso,
       concat(api.url, r.stored_procedure) AS recurso,
       r.id_integracao_recurso,
       r.ponteiro_integracao AS datainicial
  FROM kavro_mat.integracao_recurso r
  JOIN kavro_mat.integracao_api api ON api.id_integracao_api = r.id_integracao_api
 CROSS JOIN LATERAL kavro_mat.credenciais_api(api.id_integracao_api) c
 WHERE upper(r.nome_recurso) = upper(:nome_recurso)
   AND r.id_integracao_api = :id_integracao_api
 ORDER BY r.id_integracao_recurso
 LIMIT 1)";

// Looks the connection up by name on each call and hands back a reference to the registered
// object. An unregistered name throws here, so callers can use the result without testing it.
Database &BaseDados()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados Data_Base não está aberto."));
    return *db;
}

// Ids travel as double. Fifteen significant digits keep a whole id in plain notation: 1234567
// gives "1234567", where the default precision of 6 would give "1.23457e+06".
QString TextoId(double id)
{
    return QString::number(id, 'g', 15);
}

} // namespace

// Repositions the one shared parameter query, which CampoRecurso, Recurso and Credenciais all
// read. Whatever row was open before is lost, so a caller that still needs its values must copy
// them first or reopen that resource afterwards.
void TF_IntegracaoMonitoramentoViagens::AbreRecurso(double AIdAPI, const QString &ARecurso)
{
    Query *q = Q_ParametrosIntegracao;
    q->Close();
    q->SQL->SetText(QString::fromUtf8(SqlParametrosIntegracao));
    q->ParamByName(QStringLiteral("nome_recurso")).SetAsString(ARecurso);
    q->ParamByName(QStringLiteral("id_integracao_api")).SetAsFloat(AIdAPI);
    q->Open();
}

// Returns a null string both when the query is closed and when no resource matched, so callers can
// test isEmpty() without checking the query's state first.
QString TF_IntegracaoMonitoramentoViagens::CampoRecurso(const char *coluna) const
{
    if (!Q_ParametrosIntegracao->Active() || Q_ParametrosIntegracao->IsEmpty())
        return {};
    return Q_ParametrosIntegracao->FieldByName(QString::fromLatin1(coluna)).AsString();
}

QString TF_IntegracaoMonitoramentoViagens::Recurso() const
{
    return CampoRecurso("recurso");
}

// Only records the details of the failure. It neither sets vErro nor throws; the caller decides
// whether the flow stops.
void TF_IntegracaoMonitoramentoViagens::Falha(int status, const QString &recurso, const QString &envio,
                                              const QString &identificador)
{
    vStatusCode = status;
    vRecurso = recurso;
    vJsonEnvio = envio;
    vIdentificador = identificador;
}

// Leaves the query open on the requested resource and reports whether it can be used. Both checks
// run, so both messages can be shown; an unknown resource returns no row, fails both, and keeps
// "Recurso Pendente" because the second Falha overwrites the first.
bool TF_IntegracaoMonitoramentoViagens::PreparaRecurso(double AIdAPI, const QString &ARecurso)
{
    AbreRecurso(AIdAPI, ARecurso);
    bool ok = true;
    if (CampoRecurso("usuario").isEmpty() || CampoRecurso("senha").isEmpty()) {
        Falha(StatusFalhaMonitoramento, ARecurso, {}, QStringLiteral("Autenticação Pendente"));
        exibirLog(QStringLiteral("Atenção, recurso login não parametrizado no Console de Integração"), Qt::red);
        ok = false;
    }
    // The SELECT returns the name in upper case, hence the toUpper() on this side. With no row the
    // field is empty and differs from the requested name.
    if (CampoRecurso("nome_recurso") != ARecurso.toUpper()) {
        Falha(StatusFalhaMonitoramento, ARecurso, {}, QStringLiteral("Recurso Pendente"));
        exibirLog(TextoRecursoNaoParametrizado(AIdAPI, ARecurso), Qt::red);
        ok = false;
    }
    return ok;
}

QString TF_IntegracaoMonitoramentoViagens::TextoRecursoNaoParametrizado(double AIdAPI, const QString &ARecurso)
{
    return QStringLiteral("Atenção, recurso ") + ARecurso + QStringLiteral(" não parametrizado na API ") + TextoId(AIdAPI)
           + QStringLiteral(", verifique no console de Integração.");
}

// Chooses how later requests identify themselves and must run before EnviaRequisicao, which relies
// on the account, bearer_ and accessToken set here. Unusable parameters end in Abort, while a
// refused login returns false with vErro set.
bool TF_IntegracaoMonitoramentoViagens::Autenticacao(double AIdAPI, const QString &ARecurso)
{
    bool ok = PreparaRecurso(AIdAPI, ARecurso);
    if (!ok) {
        // Replaces the resource name Falha has just stored, so the failure is reported under the
        // login step.
        vRecurso = QStringLiteral("Authenticate");
        vErro = true;
    }
    // vErro is a member, so an error left by an earlier step also aborts here, even when this
    // resource was prepared without problems.
    if (vErro)
        throw Abort();

    // Copied into members because the query will move on to other resources, while EnviaRequisicao
    // needs the account for each request.
    usuarioApi_ = CampoRecurso("usuario");
    senhaApi_ = CampoRecurso("senha");
    const QString layout = Layout();
    // Layouts other than P and X send the account with basic authentication on each request, so no
    // token is sought.
    if (layout != u"P" && layout != u"X") {
        bearer_ = false;
        return true;
    }
    bearer_ = true;
    // A NULL expiry becomes nullopt, which keeps "no date stored" distinct from a real date when
    // the token is judged.
    const std::optional<DateTime> expiracao =
        Q_ParametrosIntegracao->FieldByName(QStringLiteral("validade_token")).IsNull()
            ? std::nullopt
            : std::optional<DateTime>(Q_ParametrosIntegracao->FieldByName(QStringLiteral("validade_token")).AsDateTime());
    if (TokenMonitoramentoValido(CampoRecurso("token"), expiracao, Relogio())) {
        accessToken = CampoRecurso("token");
        // Marks the token as one not just issued, which is what allows EnviaRequisicao to renew it
        // once after a 401.
        tokenDoCache_ = true;
        return true;
    }
    tokenDoCache_ = false;
    return SolicitaToken(AIdAPI, ARecurso);
}

// Expects the query to be open on the login resource and the account members to be filled. On
// success the new token is in accessToken and stored for the API; an Exception on the way is
// turned into vErro and a false result.
bool TF_IntegracaoMonitoramentoViagens::SolicitaToken(double AIdAPI, const QString &ARecurso)
{
    const bool ravex = Layout() == u"X";
    const QString endereco = Recurso();
    const double idApiRecurso = Q_ParametrosIntegracao->FieldByName(QStringLiteral("id_integracao_api")).AsFloat();
    // This is the text that goes to the log. For layout X it is only "{}", because the real form
    // body is built separately at the post; for P the same text is also the body sent.
    const QString envio = ravex ? QStringLiteral("{}")
                                : CorpoLoginPathfind(CampoRecurso("operador"), usuarioApi_, senhaApi_);
    // Declared outside the try so the handler can report how far the call got: status 0 and an
    // empty text mean no reply was read.
    int status = 0;
    QString resposta;
    try {
        HttpClient cliente = NovoClienteHttp();
        cliente.setTimeoutMs(HttpClient::DefaultTimeoutMs);
        cliente.setContentType(ravex ? QByteArrayLiteral("application/x-www-form-urlencoded")
                                     : QByteArrayLiteral("application/json"));
        const HttpReply reply =
            cliente.post(endereco, ravex ? CorpoLoginRavex(usuarioApi_, senhaApi_) : JsonBody(envio));
        status = reply.status;
        resposta = reply.text();
        if (status >= 500)
            throw HttpStatusError(status, reply.body, reply.reason);
        const Json json = JsonDoTexto(resposta);
        const char *par = ravex ? "access_token" : "token";
        // The order of the tests matters: the key is read only once the reply is known to be an
        // object that contains it. A 4xx reply is not stopped earlier, so an error body without a
        // token ends here, as does a 200 with {"token":""}.
        if (!json.is_object() || !json.contains(par) || !json[par].is_string() || json[par].get<std::string>().empty())
            throw Exception(QStringLiteral("Resposta sem token"));
        // Assigned before the log is written, because GravaLogMonitoramento collects the
        // credentials through Credenciais(), which then includes the new token.
        accessToken = QString::fromStdString(json[par].get<std::string>());
        GravaTokenApi(BaseDados(), idApiRecurso, accessToken, ExpiracaoTokenMonitoramento(json, Relogio()));
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, status, TextoRomaneio(), envio, resposta,
                              QStringLiteral("Atualização Token"));
        return true;
    } catch (const Exception &e) {
        // Falha keeps the real HTTP status, or 0 without a reply, whereas the log line below is
        // written with StatusFalhaMonitoramento.
        Falha(status, QStringLiteral("Authenticate"), envio, QStringLiteral("Validação Token Pendente"));
        exibirLog(QStringLiteral("Erro ao executar ") + SemCredenciais(resposta.isEmpty() ? e.message() : resposta,
                                                                     Credenciais()),
                  Qt::red);
        vErro = true;
        // The failure does not move the login's pointer: the old token is
        // not taken for valid again.
        GravaLogMonitoramento(ARecurso, 0, AIdAPI, StatusFalhaMonitoramento, TextoRomaneio(), envio, resposta,
                              QStringLiteral("Atualização Token Falha"), false);
        return false;
    }
}

// Gathers the secrets known at this moment from two places, the members and the open row, since
// the two may belong to different resources.
QStringList TF_IntegracaoMonitoramentoViagens::Credenciais() const
{
    QStringList credenciais{usuarioApi_, senhaApi_, accessToken, CampoRecurso("usuario"), CampoRecurso("senha"),
                            CampoRecurso("token")};
    // Basic authentication carries user and password as base64 of "user:password", a form that
    // neither value alone would match in a text.
    if (!usuarioApi_.isEmpty() || !senhaApi_.isEmpty())
        credenciais << QString::fromLatin1((usuarioApi_ + u':' + senhaApi_).toUtf8().toBase64());
    // QString treats null and empty as equal in comparisons, so this one call drops both kinds of
    // blank entry.
    credenciais.removeAll(QString());
    credenciais.removeDuplicates();
    return credenciais;
}

// Sends one request with the identification Autenticacao chose. Replies below 500 go back to the
// caller, 4xx included; from 500 on it throws.
HttpReply TF_IntegracaoMonitoramentoViagens::EnviaRequisicao(HttpMethod metodo, const QString &endereco,
                                                             const QByteArray &corpo, const QByteArray &tipoConteudo)
{
    // Cleared first, so if the send throws, the members do not still show the previous request's
    // reply.
    ultimoStatus_ = 0;
    ultimaResposta_.clear();
    // A new client per request starts without the headers added for the previous one.
    restClient = NovoClienteHttp();
    restClient.setTimeoutMs(HttpClient::DefaultTimeoutMs);
    restClient.setContentType(tipoConteudo);
    restClient.addHeader("Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,");
    if (bearer_) {
        restClient.setBearerToken(accessToken);
    } else {
        restClient.setBasicAuth(usuarioApi_, senhaApi_);
        restClient.addHeader("X-App-Trafegus", ConfiguracaoImplantacao(QString::fromLatin1(CONFIG_TRAFEGUS_APP)).toUtf8());
    }
    HttpReply reply = restClient.send(metodo, endereco, corpo);
    if (reply.status == 401 && bearer_ && tokenDoCache_) {
        // The cached token was refused before its time: one new token, one
        // more try, and the member's resource back in the resource query.
        const QString recurso = CampoRecurso("nome_recurso");
        // Cleared before the renewal, so a second 401 is returned as it is and later requests do
        // not renew again until Autenticacao next takes a cached token.
        tokenDoCache_ = false;
        // SolicitaToken takes the address and account fields from the open row, so the login
        // resource must be opened first.
        AbreRecurso(vIdApi, QStringLiteral("Authenticate"));
        if (SolicitaToken(vIdApi, QStringLiteral("Authenticate"))) {
            AbreRecurso(vIdApi, recurso);
            restClient.setBearerToken(accessToken);
            reply = restClient.send(metodo, endereco, corpo);
        } else {
            // The renewal failed: the resource is still restored, and the original 401 goes on to
            // the caller with vErro already set by SolicitaToken.
            AbreRecurso(vIdApi, recurso);
        }
    }
    // Stored before the 5xx check, so the status and text remain available to whoever catches the
    // exception.
    ultimoStatus_ = reply.status;
    ultimaResposta_ = reply.text();
    if (reply.status >= 500)
        throw HttpStatusError(reply.status, reply.body, reply.reason);
    return reply;
}

// Writes one log line for a resource and leaves the query open on that resource, not on the one
// the caller had. A resource that is not registered returns without writing anything.
void TF_IntegracaoMonitoramentoViagens::GravaLogMonitoramento(const QString &ARecurso, int Operacao, double AIdAPI,
                                                              int Status, const QString &Chave,
                                                              const QString &JsonEnvio, const QString &JsonRetorno,
                                                              const QString &Identificador, bool moveponteiro)
{
    // Taken before AbreRecurso replaces the row; the secrets of the logged resource's own row are
    // added further down, so the line carries both sets.
    const QStringList credenciais = Credenciais();
    AbreRecurso(AIdAPI, ARecurso);
    if (Q_ParametrosIntegracao->IsEmpty())
        return;
    LinhaLogIntegracao linha;
    linha.idRecurso = Q_ParametrosIntegracao->FieldByName(QStringLiteral("id_integracao_recurso")).AsFloat();
    linha.identificador = IdentificadorLog(OperacaoIntegracao(Operacao), Identificador);
    linha.chave = Chave;
    linha.status = Status;
    linha.jsonEnvio = JsonEnvio;
    linha.jsonRetorno = JsonRetorno;
    // The message is cut to 2000 characters, while jsonRetorno above receives the full reply.
    // Layout T uses the message already held in vMsgRetorno instead.
    linha.mensagem = Layout() == u"T" ? vMsgRetorno : JsonRetorno.left(2000);
    linha.credenciais = credenciais + Credenciais();
    linha.credenciais.removeDuplicates();
    // The route import moves its pointer itself.
    const PonteiroLog ponteiro =
        !moveponteiro || ARecurso.compare(u"obterRotas", Qt::CaseInsensitive) == 0 ? PonteiroLog::Nunca : PonteiroLog::SomentePonteiro;
    Database &db = BaseDados();
    GravaLinhaLog(db, db, linha, ResolucaoLog::MantemAnteriores, ponteiro, Relogio(), TabelaStatus::Monitoramento);
}

double TF_IntegracaoMonitoramentoViagens::Sequence(const QString &ANome_Sequence)
{
    return RetornaProximoSequencial(ANome_Sequence.trimmed());
}

// Updates the row identified by vSequencialRomaneio, which must be set beforehand. An empty trip
// id selects the statement without that column, so an id stored earlier survives a plain status
// change.
void TF_IntegracaoMonitoramentoViagens::GravaStatusMonitoramento(int status, const QString &idViagemTrafegus)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL->SetText(idViagemTrafegus.isEmpty()
                       ? QStringLiteral("UPDATE kavro_ven.romaneio\n"
                                        "   SET status_monitoramento = :status_monitoramento\n"
                                        " WHERE sequencial_romaneio = :sequencial_romaneio")
                       : QStringLiteral("UPDATE kavro_ven.romaneio\n"
                                        "   SET status_monitoramento = :status_monitoramento,\n"
                                        "       id_viagem_trafegus = :id_viagem_trafegus\n"
                                        " WHERE sequencial_romaneio = :sequencial_romaneio"));
    q.ParamByName(QStringLiteral("status_monitoramento")).SetAsString(QString::number(status));
    // Must follow the same condition as the choice of statement, since the shorter one has no such
    // parameter.
    if (!idViagemTrafegus.isEmpty())
        q.ParamByName(QStringLiteral("id_viagem_trafegus")).SetAsString(idViagemTrafegus);
    q.ParamByName(QStringLiteral("sequencial_romaneio")).SetAsFloat(vSequencialRomaneio);
    q.ExecSQL();
}

// The caller supplies the statement, which must contain the parameters :id and :chave.
void TF_IntegracaoMonitoramentoViagens::GravaIdIntegracao(const QString &sql, const QString &id, double chave)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL->SetText(sql);
    // Tests isNull(), not isEmpty(): a null QString clears the parameter, while an empty but
    // non-null one is still bound as text.
    if (id.isNull())
        q.ParamByName(QStringLiteral("id")).Clear();
    else
        q.ParamByName(QStringLiteral("id")).SetAsString(id);
    q.ParamByName(QStringLiteral("chave")).SetAsFloat(chave);
    q.ExecSQL();
}
