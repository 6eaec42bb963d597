/*
 * Gives the clients of outside services their access to the console's tables, plus the rules for
 * statuses, tokens and log texts. A client loads a DadosApi by name or id, asks whether its token
 * still holds, and finds a resource's path and id by the API's id. After the exchange it hands
 * GravaLinhaLog a LinhaLogIntegracao, which is classified, masked, cut and written in one call.
 * Masking covers just what the caller put into linha.credenciais, normally the list CredenciaisApi
 * builds. No changing state is kept here: functions work on the session they are given, except the
 * look-ups by API name, which open their queries on Data_Base.
 */
#include "integrations/ConsoleIntegracao.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"

namespace {

// The API row with its url cut of a trailing "/" and its account trimmed.
const char *const SqlApi = R"(SELECT api.id_integracao_api,
       api.nome,
       CASE WHEN substr(api.url, length(api.url), 1) = '/'
            THEN substr(api.url, 1, length(api.url) - 1)
            ELSE api.url END AS url,
       trim(api.usuario) AS usuario,
       trim(c.senha) AS senha,
       trim(api.dominio) AS dominio,
       trim(c.token) AS token,
       api.validade_token
  FROM kavro_mat.integracao_api api
 CROSS JOIN LATERAL kavro_mat.credenciais_api(api.id_integracao_api) c
)";

// Shared end of LeApiPorNome and LeApiPorId, which set the SQL text and the parameter before the
// call. SqlApi joins credenciais_api with a cross join, so an API for which that function gives no
// row is reported as absent, just like an unknown one. Only the first row is read.
std::optional<DadosApi> LeApi(Query &q)
{
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    DadosApi api;
    api.id = q.FieldByName(QStringLiteral("id_integracao_api")).AsFloat();
    api.nome = q.FieldByName(QStringLiteral("nome")).AsString();
    api.url = q.FieldByName(QStringLiteral("url")).AsString();
    api.usuario = q.FieldByName(QStringLiteral("usuario")).AsString();
    api.senha = q.FieldByName(QStringLiteral("senha")).AsString();
    api.dominio = q.FieldByName(QStringLiteral("dominio")).AsString();
    api.token = q.FieldByName(QStringLiteral("token")).AsString();
    const Field &validade = q.FieldByName(QStringLiteral("validade_token"));
    // A null validity leaves validadeToken unset, which TokenValido counts as expired; reading it
    // as a date would lose that difference.
    if (!validade.IsNull())
        api.validadeToken = validade.AsDateTime();
    return api;
}

// A resource of an API whose name contains :nome_api and whose url is set.
const char *const SqlRecursoDaApi = R"(SELECT r.nome_recurso,
       r.stored_procedure
  FROM kavro_mat.integracao_recurso r
  JOIN kavro_mat.integracao_api a ON a.id_integracao_api = r.id_integracao_api
 WHERE upper(a.nome) LIKE '%' || upper(:nome_api) || '%'
   AND a.url IS NOT NULL
)";

} // namespace

// The letters compare in upper case only: "UPDATE" gives Alteracao, but "update" gives Patch.
OperacaoIntegracao RetornaTipoOperacao(const QString &AOperacao)
{
    // An empty text has no first character to read, so 0 stands in for it and falls to the
    // default, Patch.
    switch (AOperacao.isEmpty() ? char16_t(0) : AOperacao.at(0).unicode()) {
    case u'I':
        return OperacaoIntegracao::Inclusao;
    case u'U':
        return OperacaoIntegracao::Alteracao;
    case u'G':
        return OperacaoIntegracao::Consulta;
    case u'D':
        return OperacaoIntegracao::Exclusao;
    default:
        return OperacaoIntegracao::Patch;
    }
}

HttpMethod MetodoHttp(OperacaoIntegracao operacao)
{
    switch (operacao) {
    case OperacaoIntegracao::Inclusao:
        return HttpMethod::Post;
    case OperacaoIntegracao::Alteracao:
        return HttpMethod::Put;
    case OperacaoIntegracao::Consulta:
        return HttpMethod::Get;
    case OperacaoIntegracao::Exclusao:
        return HttpMethod::Delete;
    // Leaves the switch for the final return, which also answers for a value outside the
    // enumeration.
    case OperacaoIntegracao::Patch:
        break;
    }
    return HttpMethod::Patch;
}

QString IdentificadorLog(OperacaoIntegracao operacao, const QString &prefixo)
{
    // Indexed by the enumeration's numeric value, so the words must stay in the order of
    // OperacaoIntegracao: Consulta is 2 and takes the third word. A new operation needs its word
    // here, or the index runs past the end.
    static const QString palavras[] = {QStringLiteral("INCLUSÃO"), QStringLiteral("ALTERAÇÃO"),
                                       QStringLiteral("CONSULTA"), QStringLiteral("EXCLUSÃO"),
                                       QStringLiteral("PATCH")};
    const QString &palavra = palavras[int(operacao)];
    return prefixo.isEmpty() ? palavra : prefixo + u' ' + palavra;
}

// Queries and patches also come out as "update", and so does an empty text, because
// RetornaTipoOperacao turns it into Patch.
QString RetornaOperacao(const QString &AOperacao)
{
    switch (RetornaTipoOperacao(AOperacao)) {
    case OperacaoIntegracao::Inclusao:
        return QStringLiteral("insert");
    case OperacaoIntegracao::Exclusao:
        return QStringLiteral("delete");
    default:
        return QStringLiteral("update");
    }
}

// The ranges are tested first and the two special codes afterwards, each under its own table only:
// 10061 with Monitoramento, or 999 with Conexoes, ends at the last return. That return also takes
// a status such as 0, and leaves the item open.
ClassificacaoStatus ClassificaStatus(int status, TabelaStatus tabela)
{
    const QString pendencias = QStringLiteral("Integração com pendências");
    // The only outcome with 0 as its open flag; every other return gives 1.
    if (status >= 200 && status <= 299)
        return {QStringLiteral("Integração Concluida"), QStringLiteral("Integração OK"), 0};
    if (status >= 300 && status <= 414)
        return {QStringLiteral("Integração Pendente (Cliente)"), pendencias, 1};
    if (status >= 500 && status <= 511)
        return {QStringLiteral("Integração Pendente (Servidor)"), pendencias, 1};
    if (tabela == TabelaStatus::Conexoes && status == StatusConexaoRecusada)
        return {QStringLiteral("Conexão Recusada (Servidor não está online)"), QStringLiteral("Não Houve Integração"), 1};
    if (tabela == TabelaStatus::Monitoramento && status == StatusFalhaMonitoramento)
        return {QStringLiteral("Integração Pendente (Falha)"), pendencias, 1};
    return {QStringLiteral("ERRO DESCONHECIDO"), pendencias, 1};
}

Json RetornaJsonErro(const QString &mensagem)
{
    Json erro = Json::object();
    erro["errorCode"] = "404";
    erro["status"] = "Erro";
    // toStdString yields UTF-8, the encoding JSON text uses, so accented messages survive.
    erro["message"] = mensagem.toStdString();
    return erro;
}

Json RetornaHeadJson(const QString &ADocumento, const QString &AOperacao, const QString &Aid_integracao)
{
    Json head = Json::object();
    head["documento"] = ADocumento.toStdString();
    head["operacao"] = AOperacao.toStdString();
    head["id_integracao"] = JsonNumeroDoTexto(Aid_integracao);
    return head;
}

// The whole name must match, unlike the look-ups built on SqlRecursoDaApi, where part of the API's
// name is enough.
std::optional<DadosApi> LeApiPorNome(Database &sessao, const QString &nome)
{
    Query q(sessao);
    q.SQL->SetText(QString::fromUtf8(SqlApi) + QStringLiteral(" WHERE upper(api.nome) = upper(:nome_api)"));
    q.ParamByName(QStringLiteral("nome_api")).SetAsString(nome);
    return LeApi(q);
}

std::optional<DadosApi> LeApiPorId(Database &sessao, double id)
{
    Query q(sessao);
    q.SQL->SetText(QString::fromUtf8(SqlApi) + QStringLiteral(" WHERE api.id_integracao_api = :id_integracao_api"));
    q.ParamByName(QStringLiteral("id_integracao_api")).SetAsFloat(id);
    return LeApi(q);
}

QStringList CredenciaisApi(const DadosApi &api)
{
    // The Basic value is listed as well because masking the plain user and password would not find
    // them in encoded form: user "u" and password "p" travel as "dTpw", the Base64 of "u:p".
    QStringList credenciais{api.usuario, api.senha, api.token};
    if (!api.usuario.isEmpty() || !api.senha.isEmpty())
        credenciais << QString::fromLatin1((api.usuario + u':' + api.senha).toUtf8().toBase64());
    credenciais.removeAll(QString());
    return credenciais;
}

QString SemCredenciais(QString texto, const QStringList &credenciais)
{
    // The empty check matters: an empty search text matches at every position, and replace would
    // put "***" between all the characters.
    for (const QString &credencial : credenciais)
        if (!credencial.isEmpty())
            texto.replace(credencial, QStringLiteral("***"));
    return texto;
}

QString TextoParaLog(const QString &texto)
{
    // A text of exactly 65536 characters stays whole. One of 70000 keeps its first 65536 and gains
    // the line "gravados 65536 de 70000", so the result is slightly longer than the limit.
    if (texto.size() <= LimiteTextoLog)
        return texto;
    return texto.left(LimiteTextoLog)
           + QStringLiteral("\n[texto cortado: gravados %1 de %2 caracteres]").arg(LimiteTextoLog).arg(texto.size());
}

// Several APIs may contain the given text in their names; one matching resource among them is
// enough.
bool RecursoHabilitado(const QString &ANomeApi, const QString &ANomeRecurso)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL->SetText(QString::fromUtf8(SqlRecursoDaApi) + QStringLiteral("   AND upper(r.nome_recurso) = upper(:nome_recurso)"));
    q.ParamByName(QStringLiteral("nome_api")).SetAsString(ANomeApi);
    q.ParamByName(QStringLiteral("nome_recurso")).SetAsString(ANomeRecurso);
    q.Open();
    return !q.IsEmpty();
}

// The fallback to the name hides whether the resource exists; CaminhoRecursoDaApi keeps the two
// cases apart.
QString RetornaNomeServico(const QString &ANomeApi, const QString &ANomeRecurso)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL->SetText(QString::fromUtf8(SqlRecursoDaApi) + QStringLiteral("   AND upper(r.nome_recurso) = upper(:nome_recurso)"));
    q.ParamByName(QStringLiteral("nome_api")).SetAsString(ANomeApi);
    q.ParamByName(QStringLiteral("nome_recurso")).SetAsString(ANomeRecurso);
    q.Open();
    return q.IsEmpty() ? ANomeRecurso : q.FieldByName(QStringLiteral("stored_procedure")).AsString();
}

QString RetornaNomeRecurso(const QString &ANomeApi, const QString &AServico)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL->SetText(QString::fromUtf8(SqlRecursoDaApi)
                   + QStringLiteral("   AND upper(r.stored_procedure) = upper(:stored_procedure)"));
    q.ParamByName(QStringLiteral("nome_api")).SetAsString(ANomeApi);
    q.ParamByName(QStringLiteral("stored_procedure")).SetAsString(AServico);
    q.Open();
    return q.IsEmpty() ? AServico : q.FieldByName(QStringLiteral("nome_recurso")).AsString();
}

namespace {

// Both values come from the same row, so the path and id look-ups below share one query and one
// choice of row.
struct RecursoApi {
    double id = 0;
    QString caminho;
};

// The resource ANomeRecurso (any case) of the API idApi; with `exigeUrl` only
// while the API has a url.
std::optional<RecursoApi> RecursoDaApi(Database &sessao, double idApi, const QString &ANomeRecurso, bool exigeUrl)
{
    Query q(sessao);
    // With exige_url false the bracketed condition holds for any API. Names that differ only in
    // case can match more than one row; the order and limit then settle on the lowest id, for
    // example 4 out of 4 and 9.
    q.SQL->SetText(QStringLiteral(R"(SELECT r.id_integracao_recurso,
       r.stored_procedure
  FROM kavro_mat.integracao_recurso r
  JOIN kavro_mat.integracao_api a ON a.id_integracao_api = r.id_integracao_api
 WHERE a.id_integracao_api = :id_integracao_api
   AND (a.url IS NOT NULL OR NOT :exige_url)
   AND upper(r.nome_recurso) = upper(:nome_recurso)
 ORDER BY r.id_integracao_recurso
 LIMIT 1)"));
    q.ParamByName(QStringLiteral("id_integracao_api")).SetAsFloat(idApi);
    q.ParamByName(QStringLiteral("exige_url")).SetAsBoolean(exigeUrl);
    q.ParamByName(QStringLiteral("nome_recurso")).SetAsString(ANomeRecurso);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return RecursoApi{q.FieldByName(QStringLiteral("id_integracao_recurso")).AsFloat(),
                      q.FieldByName(QStringLiteral("stored_procedure")).AsString()};
}

} // namespace

std::optional<QString> CaminhoRecursoDaApi(Database &sessao, double idApi, const QString &ANomeRecurso)
{
    // Requires the url, since a path is of use only together with the API's address.
    const std::optional<RecursoApi> recurso = RecursoDaApi(sessao, idApi, ANomeRecurso, true);
    return recurso ? std::optional<QString>(recurso->caminho) : std::nullopt;
}

std::optional<double> IdRecursoDaApi(Database &sessao, double idApi, const QString &ANomeRecurso)
{
    // Does not require the url, so the id is found even for an API that is not configured.
    const std::optional<RecursoApi> recurso = RecursoDaApi(sessao, idApi, ANomeRecurso, false);
    return recurso ? std::optional<double>(recurso->id) : std::nullopt;
}

bool TokenValido(const std::optional<DateTime> &validade, DateTime agora)
{
    // The comparison is strict: a token valid until 10:00:00 is already expired at 10:00:00.
    return validade && agora < *validade;
}

// The age is a difference in days turned into seconds. With a pointer at 08:00:00, 09:59:59 gives
// 7199 and the token is valid; 10:00:00 gives 7200 and it is expired.
bool TokenValidoPeloPonteiro(const QString &ponteiro, DateTime agora)
{
    DateTime momento;
    if (!TryStrToDateTime(ponteiro.trimmed(), momento))
        return false;
    // Counted in whole seconds: day fractions do not add up exactly.
    return qRound64((agora - momento) * 86400) < 120 * 60;
}

void GravaTokenApi(Database &sessao, double idApi, const QString &token, const std::optional<DateTime> &validade)
{
    Query q(sessao);
    // Without a validity the column is left out of the statement, so the stored validity stays as
    // it was instead of being cleared.
    q.SQL->SetText(QStringLiteral("UPDATE kavro_mat.integracao_api\n"
                                  "   SET token = :token%1\n"
                                  " WHERE id_integracao_api = :id_integracao_api")
                       .arg(validade ? QStringLiteral(",\n       validade_token = :validade_token") : QString()));
    q.ParamByName(QStringLiteral("token")).SetAsString(token);
    // Must follow the same condition as the SQL text above, because the parameter exists only when
    // that part was added.
    if (validade)
        q.ParamByName(QStringLiteral("validade_token")).SetAsDateTime(*validade);
    q.ParamByName(QStringLiteral("id_integracao_api")).SetAsFloat(idApi);
    q.ExecSQL();
}

ResultadoLog GravaLinhaLog(Database &sessao, Database &sessaoSequencia, const LinhaLogIntegracao &linha,
                           ResolucaoLog resolucao, PonteiroLog ponteiro, DateTime momento, TabelaStatus tabela)
{
    const ClassificacaoStatus classificacao = ClassificaStatus(linha.status, tabela);
    ResultadoLog resultado;
    // The id is drawn before the row is written, since the statement takes it as a parameter and
    // the caller gets it back in the result.
    resultado.id = RetornaProximoSequencial(sessaoSequencia, QStringLiteral("kavro_mat.sq_integracao_log"));

    const auto limpo = [&](const QString &texto) { return SemCredenciais(texto, linha.credenciais); };
    Query q(sessao);
    q.SQL->SetText(QStringLiteral(R"(SELECT kavro_mat.pkg_integracao_log__grava_linha(
         :id_integracao_log, :id_integracao_recurso, :momento, :identificador, :chave, :situacao,
         :resolve_integracao, :ultima_mensagem, :json_envio, :json_retorno, :mensagem_retorno,
         :resolve_anteriores, :ponteiro) AS resolvidas)"));
    q.ParamByName(QStringLiteral("id_integracao_log")).SetAsFloat(resultado.id);
    q.ParamByName(QStringLiteral("id_integracao_recurso")).SetAsFloat(linha.idRecurso);
    q.ParamByName(QStringLiteral("momento")).SetAsDateTime(momento);
    q.ParamByName(QStringLiteral("identificador")).SetAsString(linha.identificador);
    q.ParamByName(QStringLiteral("chave")).SetAsString(limpo(linha.chave));
    q.ParamByName(QStringLiteral("situacao")).SetAsString(classificacao.situacao);
    q.ParamByName(QStringLiteral("resolve_integracao")).SetAsInteger(classificacao.resolveIntegracao);
    q.ParamByName(QStringLiteral("ultima_mensagem")).SetAsString(classificacao.ultimaMensagem);
    q.ParamByName(QStringLiteral("json_envio")).SetAsString(limpo(linha.jsonEnvio));
    // Masking comes before cutting. The other way round, a credential lying across the cut would
    // lose its end, no longer match, and leave its beginning in the log.
    q.ParamByName(QStringLiteral("json_retorno")).SetAsString(TextoParaLog(limpo(linha.jsonRetorno)));
    // Only an absent message falls back to the reply; a message given as an empty text is stored
    // empty.
    q.ParamByName(QStringLiteral("mensagem_retorno")).SetAsString(TextoParaLog(limpo(linha.mensagem.value_or(linha.jsonRetorno))));
    q.ParamByName(QStringLiteral("resolve_anteriores")).SetAsBoolean(resolucao == ResolucaoLog::ResolveAnteriores);
    // These letters are the contract with the database function, which does the moving. Any value
    // not listed here, including a future one, is sent as "N".
    q.ParamByName(QStringLiteral("ponteiro"))
        .SetAsString(ponteiro == PonteiroLog::Sempre            ? QStringLiteral("S")
                     : ponteiro == PonteiroLog::SeNadaResolvido ? QStringLiteral("R")
                     : ponteiro == PonteiroLog::SomentePonteiro ? QStringLiteral("P")
                                                                : QStringLiteral("N"));
    // The function is called inside a SELECT, so opening the query is what writes the row; the
    // count of resolved rows can be read only afterwards.
    q.Open();
    resultado.resolvidas = q.FieldByName(QStringLiteral("resolvidas")).AsInteger();
    return resultado;
}
