/*
 * Sends one JSON request to an API registered in the integration console and reduces the outcome
 * to one text, "OK" or an error object, handing the reply's body and status back through
 * references. RequestJson makes the whole trip: it reads the API by its id, builds address and
 * authentication, sends, judges the status and passes the exchange to GravaLogIntegracao. The
 * session FDConnection, opened in the constructor, serves the API look-ups, the sequences and the
 * log alike, so it must be open before any other method runs.
 */
#include "integrations/QuorvaneCheckoutApiConn.h"

#include "foundation/ClientesServicosExternos.h"
#include "foundation/U_Datamodule_Library.h"
#include "foundation/U_KAVRO.h"
#include "platform/net/HttpClient.h"
#include "platform/types/Format.h"

#include <QDateTime>

TQuorvaneCheckoutConn::TQuorvaneCheckoutConn()
{
    // The library's database has to be registered first; without it the constructor throws and no
    // object exists.
    if (!Database::FindDatabase(QStringLiteral("Data_Base")))
        throw Exception(QStringLiteral("Não foi possível conectar ao banco de dados."));
    TDataModule_Library::AbreSessaoPropria(FDConnection);
}

TQuorvaneCheckoutConn::~TQuorvaneCheckoutConn() = default;

bool TQuorvaneCheckoutConn::RecursoHabilitado(const QString &AIdAPI, const QString &ANomeRecurso)
{
    // An id that is not an integer raises in StrToInt64 before the look-up; a resource without a
    // path gives false.
    return CaminhoRecursoDaApi(FDConnection, StrToInt64(AIdAPI), ANomeRecurso).has_value();
}

QString TQuorvaneCheckoutConn::RetornaNomeServico(const QString &AIdAPI, const QString &ANomeRecurso)
{
    // A resource without a registered path falls back to its own name, so the caller cannot tell
    // the two cases apart here; RecursoHabilitado can.
    return CaminhoRecursoDaApi(FDConnection, StrToInt64(AIdAPI), ANomeRecurso).value_or(ANomeRecurso);
}

double TQuorvaneCheckoutConn::RetornaProximoSequencial(const QString &Sequence)
{
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function that takes the connection.
    return ::RetornaProximoSequencial(FDConnection, Sequence);
}

Json TQuorvaneCheckoutConn::RetornaJsonPagamentoExpirado()
{
    // The acquirer's dates are UTC: the workstation's moment converted, not
    // its local time marked as UTC.
    const std::string agora =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
    // Built from the inside out, each object complete before it is placed in its parent. The "$id"
    // values number them from the outside: 1 the reply, 2 the order, 3 the payment. All three
    // carry the same moment.
    Json pagamento = Json::object();
    pagamento["$id"] = "3";
    pagamento["price"] = "0";
    pagamento["numberOfPayments"] = "1";
    pagamento["createdDate"] = agora;
    pagamento["status"] = "EXPIRED";
    Json pedido = Json::object();
    pedido["$id"] = "2";
    pedido["orderNumber"] = "";
    pedido["createdDate"] = agora;
    pedido["payment"] = pagamento;
    Json retorno = Json::object();
    retorno["$id"] = "1";
    retorno["productId"] = "";
    retorno["createdDate"] = agora;
    retorno["orders"] = Json::array({pedido});
    return retorno;
}

QString TQuorvaneCheckoutConn::RequestJson(const QString &AIdAPI, const QString &AOperacao, const QString &AServico,
                                           const QString &ARecurso, const QString &Aid_integracao, const Json &AJson,
                                           const QString &AParametro, int &AStatusCode, QString &AJsonRetorno,
                                           const QString &AMetodoLog, TAutenticacao AAutenticacao,
                                           bool AVerificaVigencia, bool ADataVigente)
{
    // Cleared first because the failure text below appends it: when no reply arrives the message
    // must not carry an earlier call's body.
    AJsonRetorno.clear();
    const QString envio = JsonTexto(AJson);
    const OperacaoIntegracao operacao = RetornaTipoOperacao(AOperacao);
    // The letter for the log is separate from the one that picks the HTTP method, so a request can
    // be logged as another operation than the one sent.
    const OperacaoIntegracao operacaoLog = RetornaTipoOperacao(AMetodoLog);

    // Until the request is prepared a failure gives the error object alone.
    double idApi = 0;
    std::optional<DadosApi> api;
    // An unreadable id or a failed read returns here without a log row and without touching
    // AStatusCode.
    try {
        idApi = double(StrToInt64(AIdAPI));
        api = LeApiPorId(FDConnection, idApi);
    } catch (const std::exception &e) {
        return JsonTexto(RetornaJsonErro(QString::fromUtf8(e.what())));
    }

    // The 500 is set here, not received: no request has been sent. The attempt is still logged,
    // with the error as its reply.
    if (!api || !api->configurada()) {
        const QString erro = JsonTexto(RetornaJsonErro(QStringLiteral("URL API não informado.")));
        AStatusCode = 500;
        AJsonRetorno = erro;
        GravaLogIntegracao(idApi, ARecurso, operacaoLog, AStatusCode, Aid_integracao, envio, erro, {});
        return erro;
    }
    // Collected before sending, since both the failure text and the log row need them after the
    // client is gone.
    const QStringList credenciais = CredenciaisApi(*api);

    QString falha;
    bool falhou = false;
    try {
        HttpClient http = NovoClienteHttp();
        http.setTimeoutMs(30000);
        http.setContentType("application/json");
        if (AAutenticacao == TAutenticacao::BASIC)
            http.setBasicAuth(api->usuario, api->senha);
        else
            http.setBearerToken(api->token);

        // With AServico "links" and AParametro "42" the address is the API's url followed by
        // "/links/42"; without AParametro it ends at "/links".
        QString endereco = api->url + u'/' + AServico;
        if (!AParametro.isEmpty())
            endereco += u'/' + AParametro;

        // A body on GET and DELETE means nothing to the service; none is sent.
        const bool semCorpo = operacao == OperacaoIntegracao::Consulta || operacao == OperacaoIntegracao::Exclusao;
        const HttpReply resposta = http.send(MetodoHttp(operacao), endereco, semCorpo ? QByteArray() : JsonBody(envio));
        // Stored before the status is judged, so the caller receives the body of a refused request
        // too.
        AJsonRetorno = resposta.text();
        AStatusCode = resposta.status;
        // 299 still passes and 300 fails, so a redirect that reaches this point counts as an
        // error.
        if (resposta.status >= 300) {
            // All four conditions must hold; a 404 with any body remains an error. AStatusCode
            // stays 404 although the call returns "OK", and the substituted reply is what gets
            // logged.
            if (AVerificaVigencia && resposta.status == 404 && resposta.body.isEmpty() && !ADataVigente) {
                AJsonRetorno = JsonTexto(RetornaJsonPagamentoExpirado());
            } else {
                falhou = true;
                falha = QStringLiteral("Erro ao executar ") + AJsonRetorno;
            }
        }
    } catch (const std::exception &) {
        // No reply: the transport's reason is not part of the product's text.
        falhou = true;
        falha = QStringLiteral("Erro ao executar ") + AJsonRetorno;
    }

    // The failure text may contain the service's reply, so it passes through SemCredenciais
    // together with the API's credentials before it is returned or logged.
    const QString resultado = falhou ? JsonTexto(RetornaJsonErro(SemCredenciais(falha, credenciais))) : QStringLiteral("OK");
    GravaLogIntegracao(idApi, ARecurso, operacaoLog, AStatusCode, Aid_integracao, envio,
                       falhou ? resultado : AJsonRetorno, credenciais);
    return resultado;
}

void TQuorvaneCheckoutConn::GravaLogIntegracao(double AIdApi, const QString &ARecurso, OperacaoIntegracao AOperacaoLog,
                                               int AStatusCode, const QString &AChave, const QString &AEnvio,
                                               const QString &ARetorno, const QStringList &ACredenciais)
{
    try {
        // The log row hangs on the resource's id; with no such resource registered nothing is
        // written.
        const std::optional<double> recurso = IdRecursoDaApi(FDConnection, AIdApi, ARecurso);
        if (!recurso)
            return;
        LinhaLogIntegracao linha;
        linha.idRecurso = *recurso;
        linha.identificador = IdentificadorLog(AOperacaoLog);
        linha.chave = AChave;
        linha.status = AStatusCode;
        linha.jsonEnvio = AEnvio;
        linha.jsonRetorno = ARetorno;
        linha.credenciais = ACredenciais;
        GravaLinhaLog(FDConnection, FDConnection, linha, ResolucaoLog::MantemAnteriores, PonteiroLog::Sempre,
                      DateTime::now());
    } catch (const std::exception &) {
        // The exchange is what counts: a log that cannot be written is left out.
    }
}
