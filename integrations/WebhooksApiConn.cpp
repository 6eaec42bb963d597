/*
 * Sends one JSON document to an API of the integration console and writes the exchange to the
 * console's log. RequestJson reads the API's row, sends the document and sorts the outcome: a
 * refusal or an accepted reply is logged and returned as text, while a failure is gathered into a
 * FalhaRequisicao, logged after the try block and raised. GravaLogIntegracao finds the resource
 * the row belongs to and fills the row. The two share FCredenciais, which RequestJson sets from
 * the API's row before it sends or logs anything.
 */
#include "integrations/WebhooksApiConn.h"

#include "foundation/ClientesServicosExternos.h"
#include "foundation/U_Datamodule_Library.h"
#include "platform/db/Query.h"
#include "platform/net/HttpClient.h"

namespace {

// The resource an exchange is logged on: named so, of an API whose name
// contains the given one, with a path containing the exchange's path.
const char *const SqlRecursoLog = R"(SELECT r.id_integracao_recurso
  FROM kavro_mat.integracao_recurso r
  JOIN kavro_mat.integracao_api a ON a.id_integracao_api = r.id_integracao_api
 WHERE upper(r.nome_recurso) = upper(:nome_recurso)
   AND strpos(upper(r.stored_procedure), upper(:stored_procedure)) > 0
   AND upper(a.nome) LIKE '%' || upper(:nome_api) || '%'
 ORDER BY r.id_integracao_recurso
 LIMIT 1)";

const QString ErroForaDoPadrao = QStringLiteral(
    "Atenção Json fora do padrão esperado pelo Quorvane ERP! Campos esperados: status e message, por favor verifique!");

// A failure after which the exchange is logged and the text raised; the
// reply is kept as the result when the failure is about the reply's shape.
struct FalhaRequisicao {
    // The failure's text: it is raised, and also put into the log row, as its message when a reply
    // is kept and inside the error object when not.
    QString texto;
    std::optional<QString> resposta;
    // Replaces the HTTP status already given to the caller: a 200 reply of the wrong shape leaves
    // AStatusCode at 404. A refused connection puts StatusConexaoRecusada here.
    int status = 404;
};

} // namespace

TConexao::TConexao()
{
    // The session is separate from Data_Base, so what is written on it stays outside a transaction
    // the caller holds there.
    TDataModule_Library::AbreSessaoPropria(Conexao);
}

TConexao::~TConexao() = default;

QString TConexao::RequestJson(const QString &ANomeApi, const QString &AOperacao, const QString &AServico,
                              const QString &Aid_integracao, const Json &AJson, int &AStatusCode,
                              const QString &AMetodoLog, const QString &AJsonRetorno)
{
    const QString envio = JsonTexto(AJson);
    const OperacaoIntegracao operacao = RetornaTipoOperacao(AOperacao);
    // The letter for the log is independent of the one that picks the HTTP method:
    // Post_Reclassificacao sends with "I" and logs under the operation its caller gave.
    const OperacaoIntegracao operacaoLog = RetornaTipoOperacao(AMetodoLog);

    const std::optional<DadosApi> api = LeApiPorNome(Conexao, ANomeApi.toUpper());
    if (!api || !api->configurada())
        return JsonTexto(RetornaJsonErro(QStringLiteral("URL API não informado.")));
    FCredenciais = CredenciaisApi(*api);
    // Applied to the texts that leave this method after this point, because a receiver can echo
    // the user or password in its answer. The log gets the raw texts together with the
    // credentials.
    const auto limpo = [this](const QString &texto) { return SemCredenciais(texto, FCredenciais); };

    HttpClient http = NovoClienteHttp();
    http.setContentType("application/json; charset=UTF-8");
    http.addHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    http.addHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    http.setBasicAuth(api->usuario, api->senha);
    const QString endereco = api->url + u'/' + AServico;

    FalhaRequisicao falha;
    try {
        HttpReply resposta;
        if (operacao == OperacaoIntegracao::Inclusao || operacao == OperacaoIntegracao::Alteracao
            || operacao == OperacaoIntegracao::Exclusao)
            resposta = http.send(MetodoHttp(operacao), endereco, JsonBody(envio));

        // Status 0 means no HTTP answer came, so an operation that sends nothing is not taken for
        // a refusal and goes on to the shape check.
        if (resposta.status != 0 && !resposta.isSuccess()) {
            // The receiver refused the document: its answer is the result.
            AStatusCode = resposta.status;
            QString resultado = resposta.text();
            if (resposta.status == 403 && resultado.trimmed().isEmpty())
                resultado = JsonTexto(RetornaJsonErro(QStringLiteral("403 : Permissão negada")));
            // The refusal's body goes to the caller alone: the row gets an empty reply and no
            // message, and its status tells what happened.
            GravaLogIntegracao(AServico, operacaoLog, AStatusCode, Aid_integracao, envio, QString(), std::nullopt,
                               ANomeApi);
            return limpo(resultado);
        }

        AStatusCode = resposta.status;
        QString retorno = resposta.text();
        const qsizetype mensagem = retorno.indexOf(QStringLiteral("\"mensagem\""));
        // The 10 characters replaced are the key with its two quotes, so
        // {"status":"OK","mensagem":"x"} becomes {"status":"OK","message":"x"}. Just the first
        // occurrence is renamed; the log and the caller see the renamed text.
        if (mensagem >= 0)
            retorno.replace(mensagem, 10, QStringLiteral("\"message\""));
        // This looks for the words anywhere in the text and does not parse it. The fields
        // themselves are looked up further down, in mode "N".
        if (!retorno.contains(QStringLiteral("status")) || !retorno.contains(QStringLiteral("message"))) {
            falha.resposta = retorno;
            throw Exception(ErroForaDoPadrao);
        }

        GravaLogIntegracao(AServico, operacaoLog, AStatusCode, Aid_integracao, envio, retorno, std::nullopt, ANomeApi);

        if (AJsonRetorno != QLatin1String("N"))
            return limpo(retorno);
        const Json objeto = JsonDoTexto(retorno);
        // A reply that holds both words but is no object, such as ["status","message"], goes back
        // as it came instead of counting as a failure.
        if (!objeto.is_object() || !objeto.contains("status"))
            return limpo(retorno);
        if (objeto["status"] == "OK")
            return QStringLiteral("OK");
        if (!objeto.contains("message")) {
            // The word stood elsewhere in the reply: there is no message to give.
            falha.resposta = retorno;
            throw Exception(ErroForaDoPadrao);
        }
        // The receiver's own message becomes the exception's text. The handler below catches it,
        // and as no reply is kept the log gets an error object built from it.
        throw Exception(JsonValorTexto(objeto["message"]));
    } catch (const HttpTransportError &e) {
        falha.texto = e.message();
        if (e.kind() == HttpTransportError::Kind::ConnectionRefused)
            falha.status = StatusConexaoRecusada;
    } catch (const Exception &e) {
        falha.texto = e.message();
    } catch (const std::exception &e) {
        falha.texto = QString::fromUtf8(e.what());
    }

    // The exchange failed: logged with the kept reply (and the failure as its
    // message) or with the error object, then the failure goes on.
    AStatusCode = falha.status;
    const QString resultado = falha.resposta.value_or(JsonTexto(RetornaJsonErro(falha.texto)));
    GravaLogIntegracao(AServico, operacaoLog, AStatusCode, Aid_integracao, envio, resultado,
                       falha.resposta ? std::optional<QString>(falha.texto) : std::nullopt, ANomeApi);
    // Raised outside the try block, after the log row, so the handlers above share one logging
    // path and cannot catch it again.
    throw Exception(limpo(falha.texto));
}

void TConexao::GravaLogIntegracao(const QString &AServico, OperacaoIntegracao AOperacaoLog, int AStatusCode,
                                  const QString &AChave, const QString &AEnvio, const QString &ARetorno,
                                  const std::optional<QString> &AMensagem, const QString &ANomeApi,
                                  const QString &APrefixo)
{
    // The resource's name is derived from the API and the path, then searched together with both.
    // If several resources match, the lowest id wins.
    const QString nomeRecurso = RetornaNomeRecurso(ANomeApi, AServico);
    Query recurso(Conexao);
    recurso.SQL->SetText(QString::fromUtf8(SqlRecursoLog));
    recurso.ParamByName(QStringLiteral("nome_recurso")).SetAsString(nomeRecurso);
    recurso.ParamByName(QStringLiteral("stored_procedure")).SetAsString(AServico);
    recurso.ParamByName(QStringLiteral("nome_api")).SetAsString(ANomeApi);
    recurso.Open();
    if (recurso.IsEmpty())
        return;

    LinhaLogIntegracao linha;
    linha.idRecurso = recurso.FieldByName(QStringLiteral("id_integracao_recurso")).AsFloat();
    linha.identificador = IdentificadorLog(AOperacaoLog, APrefixo);
    linha.chave = AChave;
    linha.status = AStatusCode;
    linha.jsonEnvio = AEnvio;
    linha.jsonRetorno = ARetorno;
    linha.mensagem = AMensagem;
    // The texts in the row were not cleaned here, so the credentials travel with them to
    // GravaLinhaLog.
    linha.credenciais = FCredenciais;
    Database *biblioteca = Database::FindDatabase(QStringLiteral("Data_Base"));
    // GravaLinhaLog gets two sessions: this object's own and the library's. Where no session is
    // registered as Data_Base, the own one serves for both.
    GravaLinhaLog(Conexao, biblioteca ? *biblioteca : Conexao, linha, ResolucaoLog::ResolveAnteriores,
                  PonteiroLog::SeNadaResolvido, DateTime::now());
}
