/*
 * Talks to a web service about producers, rural properties, the bindings between them, documents
 * and files, and asks it to monitor a property. The object keeps the connection parameters and the
 * address of the resource in use; BuscaRecurso replaces both, so it has to run after the login and
 * right before the request and log row that belong to it. Online operations log in through
 * autenticacao, send, read the reply and record the exchange with GravaLog. Registrations and
 * changes share Cadastra, steered by a constant OperacaoCadastro, while the Offline look-ups read
 * local tables only. Cadastra and obterMonitoramento return failures as text; listarPropriedade
 * can also throw.
 */
#include "integrations/U_NicePlanetAPI.h"

#include "integrations/ConsoleIntegracao.h"

#include "foundation/ClientesServicosExternos.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Json.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <functional>
#include <type_traits>

namespace {

namespace Sql {

// The password does not come from the table: credenciais_api supplies it for the row's id. The
// lateral join also means that an API for which that function gives no row is not returned at all.
const char *const Api = R"(SELECT /*PRG#7350*/ i.url host, i.usuario, c.senha, i.dominio
  FROM kavro_mat.integracao_api i
 CROSS JOIN LATERAL kavro_mat.credenciais_api(i.id_integracao_api) c
 WHERE i.id_integracao_api = :id)";

// Fallback for when no id is known. The ordering makes the choice repeatable if several rows carry
// the name: the lowest id wins.
const char *const ApiPorNome = R"(SELECT /*PRG#7350*/ i.id_integracao_api
  FROM kavro_mat.integracao_api i
 WHERE upper(i.nome) = 'SMGEO'
 ORDER BY i.id_integracao_api
 LIMIT 1)";

// The resource may belong to the API set in the purchase order parameters or to one that names it
// as its principal, so resources of one service can be spread over several API rows. The name is
// compared without regard to case, and the lowest resource id wins if several match.
// STORED_PROCEDURE holds the path that BuscaRecurso appends to the host.
const char *const Recurso = R"(SELECT /*PRG#7350*/ R.ID_INTEGRACAO_RECURSO, A.ID_INTEGRACAO_API, R.NOME_RECURSO, R.STORED_PROCEDURE
  FROM KAVRO_MAT.INTEGRACAO_RECURSO R
  JOIN KAVRO_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API
 WHERE (SELECT MIN(P.NICEPLANET_ID_API) FROM KAVRO_PEC.PARAMETRO_ORDEM_COMPRA_GADO P)
       IN (A.ID_INTEGRACAO_API, A.ID_INTEGRACAO_API_PRINCIPAL)
   AND UPPER(R.NOME_RECURSO) = UPPER(:NOME_RECURSO)
 ORDER BY R.ID_INTEGRACAO_RECURSO
 LIMIT 1)";

// The property of the purchase order first, then the given property.
const char *const Propriedade = R"(SELECT /*PRG#7350*/ X.CODIGO_FAZENDA_INTEGRACAO, X.ID_INTEGRACAO_VINCULO
  FROM (SELECT 1 ORDEM, P.CODIGO_FAZENDA_INTEGRACAO, P.ID_INTEGRACAO_VINCULO
          FROM KAVRO_PEC.ORDEM_COMPRA_GADO O
          JOIN KAVRO_PEC.PROPRIEDADE_RURAL P ON P.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL
         WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO
           AND P.CODIGO_FAZENDA_INTEGRACAO IS NOT NULL
        UNION ALL
        SELECT 2, P.CODIGO_FAZENDA_INTEGRACAO, P.ID_INTEGRACAO_VINCULO
          FROM KAVRO_PEC.PROPRIEDADE_RURAL P
         WHERE P.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL
           AND P.CODIGO_FAZENDA_INTEGRACAO IS NOT NULL) X
 ORDER BY X.ORDEM
 LIMIT 1)";

// The producer of the purchase order's owner first, then of the property's entity.
const char *const Pecuarista = R"(SELECT /*PRG#7350*/ X.ID_INTEGRACAO
  FROM (SELECT 1 ORDEM, PE.ID_INTEGRACAO
          FROM KAVRO_PEC.ORDEM_COMPRA_GADO O
          JOIN KAVRO_PEC.PECUARISTA PE ON PE.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO
         WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO
           AND PE.ID_INTEGRACAO IS NOT NULL
        UNION ALL
        SELECT 2, PE.ID_INTEGRACAO
          FROM KAVRO_PEC.PROPRIEDADE_RURAL P
          JOIN KAVRO_PEC.PECUARISTA PE ON PE.ID_ENTIDADE = P.ID_ENTIDADE
         WHERE P.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL
           AND PE.ID_INTEGRACAO IS NOT NULL) X
 ORDER BY X.ORDEM
 LIMIT 1)";

// The producer's document for a property look-up: the purchase order's
// owner first, then the entity of the property with the CAR; a CNPJ (more
// than 14 characters as stored) or a CPF, formatted.
const char *const DocumentoPecuarista = R"(SELECT /*PRG#7350*/ CASE WHEN length(X.CPF_CNPJ) > 14
                                THEN kavro.formata_cnpj(kavro.so_numero(X.CPF_CNPJ))
                                ELSE kavro.formata_cpf(kavro.so_numero(X.CPF_CNPJ)) END
  FROM (SELECT 1 ORDEM, E.CPF_CNPJ
          FROM KAVRO_PEC.ORDEM_COMPRA_GADO O
          JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO
         WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO
        UNION ALL
        SELECT 2, E.CPF_CNPJ
          FROM KAVRO_PEC.PROPRIEDADE_RURAL P
          JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE
         WHERE P.NUMERO_CAR = :CAR) X
 WHERE NULLIF(TRIM(X.CPF_CNPJ), '') IS NOT NULL
 ORDER BY X.ORDEM
 LIMIT 1)";

// The insert is a database function called through SELECT, which is why GravaLog opens this query
// instead of executing a command.
const char *const InsereLog = R"(SELECT /*PRG#7350*/ kavro_mat.pkg_integracao_log__inserir_log(:p_id_integracao_recurso,
       :p_identificador, :p_chave, :p_situacao, :p_jsonEnvio, :p_jsonRetorno, :p_mensagemRetorno, 0, 0))";

} // namespace Sql

// Written to the log as the message of a successful exchange, and shown to the user by
// obterMonitoramento.
const QString Sucesso = QStringLiteral("Operação realizada com sucesso!");

// An id as the service writes it (a number, a text); "" for none.
QString texto(const Json &objeto, const char *nome)
{
    // A missing pair, a null and a value that is not an object all give "", so callers can chain
    // look-ups on odd replies without checking them first. The test for the key has to come before
    // the indexing, because a constant object cannot be indexed by a key it lacks.
    if (!objeto.is_object() || !objeto.contains(nome) || objeto[nome].is_null())
        return {};
    return JsonValorTexto(objeto[nome]);
}

// A number written as an integer ("12.0" -> "12").
QString inteiro(const Json &objeto, const char *nome)
{
    // Text that is not a number comes back unchanged, and a missing value stays "", which
    // LeCadastro then reports as a reply without an id. A fraction is cut, not rounded: "12.7"
    // gives "12".
    const QString t = texto(objeto, nome);
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? QString::number(qint64(d)) : t;
}

// The pair is JSON true (or the text "true").
bool verdadeiro(const Json &objeto, const char *nome)
{
    // Both spellings count because the flag may arrive as a JSON boolean or as text. Any other
    // value, such as the number 1, is false, and so is a missing pair.
    return objeto.is_object() && objeto.contains(nome)
           && (objeto[nome] == true || texto(objeto, nome).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
}

// The reply's text, or the error reply {"status": "error", "message": why}
// when the request failed or was refused (a refusal in the service's own
// form keeps its words).
QString RespostaOuErro(const std::function<HttpReply()> &envia, const QString &endereco)
{
    // Whatever the callback throws ends up in the error reply, not just network failures: the
    // exception FormularioMultipart raises for an empty JSON passes through here as well. Callers
    // therefore have one form of failure to test for.
    try {
        const HttpReply r = envia();
        const QString resposta = QString::fromUtf8(r.body);
        if (r.isSuccess())
            return resposta;
        // Of a refused request only "message" survives; other pairs of the body, such as "error"
        // or "dados", are dropped. A body without "message" gives a text built from the status and
        // the address, for example "Erro HTTP 500 em ..." for status 500.
        const Json j = JsonDoTextoOuNada(resposta);
        const QString motivo = j.is_object() && j.contains("message")
                                   ? texto(j, "message")
                                   : QStringLiteral("Erro HTTP %1 em %2").arg(r.status).arg(UrlForMessages(endereco));
        // The "status" of "error" is the mark that LeCadastro and obterMonitoramento look for, so
        // its spelling must stay in step with them.
        return JsonTexto(Json{{"status", "error"}, {"message", motivo.toStdString()}});
    } catch (const std::exception &e) {
        return JsonTexto(Json{{"status", "error"}, {"message", e.what()}});
    }
}

HttpMethod metodoHttp(const QByteArray &metodo)
{
    // Only the exact upper-case "POST" and "PUT" are recognised; any other text is sent as a GET,
    // which carries no body.
    return metodo == "POST" ? HttpMethod::Post : metodo == "PUT" ? HttpMethod::Put : HttpMethod::Get;
}

double numeroId(const QString &t)
{
    // Blank or non-numeric text becomes -1, so the look-ups can still bind a number. Their queries
    // try a second source when the first finds nothing, so a blank purchase order id simply moves
    // the search on to the property.
    bool ok = false;
    const double d = t.trimmed().toDouble(&ok);
    return ok ? d : -1;
}

} // namespace

namespace NicePlanet {

Variant DataServico(const QString &Texto)
{
    // The pattern is anchored at the start only, so what follows the seconds is ignored:
    // "2024-03-05T14:30:00.000Z" gives 5 March 2024 14:30:00, with no time zone conversion. A time
    // without seconds does not match the optional part, so "2024-03-05 14:30" gives midnight of
    // that day.
    static const QRegularExpression formato(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2}):(\\d{2}))?"));
    const QRegularExpressionMatch m = formato.match(Texto.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate dia(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime hora = m.captured(4).isEmpty() ? QTime(0, 0)
                                               : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks digits, not the calendar. "2024-02-30" and "0000-00-00" match it but are
    // no real dates, and they give an empty Variant just like text that does not match.
    if (!dia.isValid() || !hora.isValid())
        return {};
    return Variant(DateTime::fromDateTime(dia.year(), dia.month(), dia.day(), hora.hour(), hora.minute(), hora.second()));
}

QString DescricaoSituacaoSolicitacao(const QString &Situacao)
{
    // The position in the list is the service's code, so the order must not change: "2" gives
    // "Respondida". obterMonitoramento relies on "0" and "3" of this list.
    static const QStringList nomes{QStringLiteral("Em Aberto"), QStringLiteral("Em Análise"), QStringLiteral("Respondida"),
                                   QStringLiteral("Dados Insuficientes")};
    bool ok = false;
    const int i = Situacao.toInt(&ok);
    // Empty text, text that is not an integer and codes outside 0 to 3 give "", which callers take
    // as having no description.
    return ok && i >= 0 && i < nomes.size() ? nomes.at(i) : QString();
}

QString DescricaoSituacaoMonitoramento(const QString &Situacao)
{
    // A separate scale from that of the requests, although both run from 0 to 3: here "3" is
    // "Bloqueado", there it is "Dados Insuficientes". The two codes must not be swapped.
    static const QStringList nomes{QStringLiteral("Em Aberto"), QStringLiteral("Liberado"), QStringLiteral("Alerta"),
                                   QStringLiteral("Bloqueado")};
    bool ok = false;
    const int i = Situacao.toInt(&ok);
    return ok && i >= 0 && i < nomes.size() ? nomes.at(i) : QString();
}

} // namespace NicePlanet

tNicePlanetAPI::tNicePlanetAPI(Database &dataBase) : db_(dataBase)
{
    // Zero asks for the API to be found by its name. If there is none the object is still built,
    // with its connection fields left empty.
    CarregaParametrosAPI(0);
}

void tNicePlanetAPI::CarregaParametrosAPI(double idApi)
{
    // The value 0 means that no API was given. With no row found by name, or none for the id, the
    // method returns quietly and the fields keep the values they had.
    if (idApi == 0) {
        Query q(db_);
        q.SQL.SetText(QString::fromUtf8(Sql::ApiPorNome));
        q.Open();
        if (q.IsEmpty())
            return;
        idApi = q.Fields(0).AsFloat();
    }
    Query q(db_);
    q.SQL.SetText(QString::fromUtf8(Sql::Api));
    q.ParamByName(QStringLiteral("id")).SetAsFloat(idApi);
    q.Open();
    if (q.IsEmpty())
        return;
    // Host and credentials are replaced together, from one row, so they always belong to the same
    // API. They are trimmed because the host becomes the front of each address and the others go
    // into the login body.
    host_ = q.FieldByName(QStringLiteral("host")).AsString().trimmed();
    usuario_ = q.FieldByName(QStringLiteral("usuario")).AsString().trimmed();
    senha_ = q.FieldByName(QStringLiteral("senha")).AsString().trimmed();
    dominio_ = q.FieldByName(QStringLiteral("dominio")).AsString().trimmed();
}

// Makes one resource current: its id for the log, its address, and the host and credentials of the
// API that owns it. These stay in force until the next successful call, and since autenticacao
// makes such a call itself, an operation has to log in first and select its own resource
// afterwards.
bool tNicePlanetAPI::BuscaRecurso(const QString &nome)
{
    Query q(db_);
    q.SQL.SetText(QString::fromUtf8(Sql::Recurso));
    q.ParamByName(QStringLiteral("NOME_RECURSO")).SetAsString(nome);
    q.Open();
    if (q.IsEmpty()) {
        // Nothing was found, and there are two cases. If the API is registered by name, its set-up
        // lacks this resource and an exception tells the user so; if the API is not registered
        // either, the result is false and the current resource is left untouched.
        Query api(db_);
        api.SQL.SetText(QString::fromUtf8(Sql::ApiPorNome));
        api.Open();
        if (!api.IsEmpty())
            throw Exception(QStringLiteral("Recurso ") + nome + QStringLiteral(" não parametrizado na QuorvaneAPI! Por farvor verifique"));
        return false;
    }
    // This has to precede the building of the address below, which uses the host just loaded.
    CarregaParametrosAPI(q.FieldByName(QStringLiteral("ID_INTEGRACAO_API")).AsFloat());
    idRecurso_ = q.FieldByName(QStringLiteral("ID_INTEGRACAO_RECURSO")).AsFloat();
    caminho_ = q.FieldByName(QStringLiteral("STORED_PROCEDURE")).AsString().trimmed();
    // No separator is put between the parts, so the slash has to come from the stored host or
    // path.
    endereco_ = host_ + caminho_;
    return true;
}

QString tNicePlanetAPI::RequisicaoJson(const QString &endereco, const QString &corpo, const QByteArray &metodo,
                                       const QString &token) const
{
    HttpClient cliente = NovoClienteHttp();
    cliente.setContentType("application/json");
    // The token is empty only while logging in; the other callers pass the one autenticacao
    // returned or the caller supplied.
    if (!token.isEmpty())
        cliente.addRawHeader("X-Token:" + token.toUtf8());
    const HttpMethod m = metodoHttp(metodo);
    // A GET goes out with an empty body even if text was passed. This never throws for a failed
    // exchange: the result is then the error reply in JSON, which callers recognise when they read
    // it.
    return RespostaOuErro([&] { return cliente.send(m, endereco, m == HttpMethod::Get ? QByteArray() : corpo.toUtf8()); },
                          endereco);
}

// Turns a flat JSON object into form parts. Each pair becomes a text field, except "file" in any
// case, whose value is taken as the path of a local file to attach. An empty object or text that
// is no object raises an exception.
HttpForm tNicePlanetAPI::FormularioMultipart(const QString &json)
{
    const Json objeto = JsonDoTextoOuNada(json);
    if (!objeto.is_object() || objeto.empty())
        throw Exception(QStringLiteral("JSON de Envio está vazio."));
    HttpForm formulario;
    QString arquivo;
    for (const auto &[nome, valor] : objeto.items()) {
        const QString n = QString::fromStdString(nome);
        // The path is only remembered here and attached after the loop, so the file part comes
        // last whatever the position of the pair in the JSON.
        if (n.compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
            arquivo = JsonValorTexto(valor);
        else
            formulario << HttpFormPart::field(n.toUtf8(), JsonValorTexto(valor));
    }
    const QFileInfo info(arquivo);
    // A path that is empty or names no readable file adds no file part, and the text fields are
    // sent alone. The MIME type is judged by the extension only, without reading the content.
    if (!arquivo.isEmpty() && info.isFile() && info.isReadable())
        formulario << HttpFormPart::file("file", info.absoluteFilePath(),
                                         QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name().toUtf8());
    return formulario;
}

// The service takes its files as a form post (a PUT too), with the header
// lines it has always been sent; the Content-Type line gets the body's
// boundary, without which the form could not be read.
QString tNicePlanetAPI::RequisicaoMultipart(const QString &endereco, const QString &json, const QByteArray &metodo,
                                            const QString &token) const
{
    HttpClient cliente = NovoClienteHttp();
    cliente.setContentType("application/x-www-form-urlencoded");
    cliente.addRawHeader("Content-Type:multipart/form-data");
    cliente.addRawHeader("Content-Encoding: multipart/form-data");
    if (!token.isEmpty())
        cliente.addRawHeader("X-Token:" + token.toUtf8());
    const HttpMethod m = metodoHttp(metodo);
    // The form is built inside the callback on purpose: an exception from FormularioMultipart then
    // becomes an error reply instead of leaving this method.
    return RespostaOuErro(
        [&] { return m == HttpMethod::Get ? cliente.get(endereco) : cliente.sendForm(m, endereco, FormularioMultipart(json)); },
        endereco);
}

QString tNicePlanetAPI::Mascara(const QString &texto) const
{
    // Covers the user name and password now loaded and the tokens gathered in tokens_ since the
    // object was made, not just the latest, because an exchange logged late may still hold an
    // earlier token.
    QStringList credenciais{usuario_, senha_};
    credenciais << tokens_;
    return SemCredenciais(texto, credenciais);
}

// Writes one row for an exchange under the current resource. It has to be called before another
// BuscaRecurso, or the row would be filed under the wrong resource.
void tNicePlanetAPI::GravaLog(const QString &chave, const QString &identificador, const Resultado &r)
{
    // No resource has been selected yet, so there is no id to file the row under.
    if (idRecurso_ == 0)
        return;
    try {
        // The insert has its own savepoint, released only once it has succeeded, so a failed log
        // row does not spoil the transaction the caller may have open.
        ScopedSavepoint ponto(db_, QStringLiteral("log_niceplanet"));
        Query q(db_);
        q.SQL.SetText(QString::fromUtf8(Sql::InsereLog));
        q.ParamByName(QStringLiteral("p_id_integracao_recurso")).SetAsFloat(idRecurso_);
        q.ParamByName(QStringLiteral("p_identificador")).SetAsString(identificador);
        q.ParamByName(QStringLiteral("p_chave")).SetAsString(chave);
        q.ParamByName(QStringLiteral("p_situacao")).SetAsString(r.situacaoIntegracao);
        // Masking happens here, at the last step, so callers can hand over the raw exchange.
        q.ParamByName(QStringLiteral("p_jsonEnvio")).SetAsString(Mascara(r.jsonEnvio));
        q.ParamByName(QStringLiteral("p_jsonRetorno")).SetAsString(TextoParaLog(Mascara(r.jsonRetorno)));
        q.ParamByName(QStringLiteral("p_mensagemRetorno")).SetAsString(TextoParaLog(Mascara(r.mensagemRetorno)));
        q.Open();
        ponto.Release();
    } catch (const std::exception &) {
        // The log never stops the exchange it records.
    }
}

// Logs in afresh at each call and records the login under the caller's key. Failures do not leave
// as exceptions: the token is then empty and smessage holds the reason, so callers must test the
// token before going on.
TAutenticacao tNicePlanetAPI::autenticacao(const QString &chave, const QString &prefixo)
{
    TAutenticacao a;
    Resultado r;
    try {
        // Must come before the body is built, since it may load the credentials of another API.
        BuscaRecurso(QStringLiteral("autenticacao"));
        Json corpo{{"email", usuario_.toStdString()}, {"senha", senha_.toStdString()}, {"dominio", dominio_.toStdString()}};
        const QString resposta = RequisicaoJson(endereco_, JsonTexto(corpo), "POST", QString());
        const Json j = JsonDoTextoOuNada(resposta);
        // The token joins the masked values as soon as it is known, before anything that may hold
        // it is kept or logged.
        a.token = texto(j, "X-Token");
        if (!a.token.isEmpty())
            tokens_ << a.token;
        // What is kept and logged never holds the password or the token.
        corpo["senha"] = "***";
        Json retorno = j;
        if (retorno.is_object() && retorno.contains("X-Token"))
            retorno["X-Token"] = "***";
        a.jsonEnviado = JsonTexto(corpo);
        // A reply that is not JSON has no pair to blank out, so its raw text is kept with the
        // known credentials masked.
        a.jsonRetorno = retorno.is_discarded() ? Mascara(resposta) : Mascara(JsonTexto(retorno));
        r.jsonEnvio = a.jsonEnviado;
        r.jsonRetorno = a.jsonRetorno;
        if (!a.token.isEmpty()) {
            a.status = QStringLiteral("Autenticado");
            r.situacaoIntegracao = QStringLiteral("Executada");
        } else {
            // The request went through but gave no token: the service's own words are used, with a
            // fixed text if it gave none.
            a.smessage = texto(j, "message");
            if (a.smessage.isEmpty())
                a.smessage = QStringLiteral("Autenticação SMGEO - resposta sem token");
            r.situacaoIntegracao = QStringLiteral("Falha na Execução");
            r.mensagemRetorno = a.smessage;
        }
    } catch (const std::exception &e) {
        // A failure after the token was read must not look like a valid login, and callers judge
        // by the token alone.
        a.token.clear();
        a.smessage = QStringLiteral("Autenticação SMGEO - ") + QString::fromUtf8(e.what());
        r.situacaoIntegracao = QStringLiteral("Falha na Execução");
        r.mensagemRetorno = a.smessage;
    }
    // With the prefix "OC" and the key 123 the row gets the key "OC 123" and the identifier "OC -
    // 123".
    GravaLog(prefixo + u' ' + chave, prefixo + QStringLiteral(" - ") + chave, r);
    return a;
}

// Finds the producer's id in the service by document. Failures do not throw: idPecuarista stays
// empty, and status carries the reason except when the service simply does not know the document,
// which is told only in the log.
TPecuarista tNicePlanetAPI::listarPecuarista(const QString &cpf, const QString &id_ordem_compra_gado)
{
    TPecuarista p;
    // Checked before the login so that a missing document costs no request. listarPropriedade
    // relies on this when its query finds no document: it gets an empty id and moves on to the
    // bindings.
    if (cpf.trimmed().isEmpty()) {
        p.status = QStringLiteral("CPF não Informado");
        return p;
    }
    const TAutenticacao a = autenticacao(id_ordem_compra_gado, QStringLiteral("OC"));
    if (a.token.isEmpty()) {
        p.status = a.smessage;
        return p;
    }
    Resultado r;
    try {
        BuscaRecurso(QStringLiteral("pecuarista"));
        r.jsonEnvio = JsonTexto(Json{{"cpf", cpf.toStdString()}});
        r.jsonRetorno = RequisicaoJson(endereco_, r.jsonEnvio, "POST", a.token);
        const Json j = JsonDoTextoOuNada(r.jsonRetorno);
        // The service says "not found" with a bare false. The text comparison also accepts "FALSE"
        // in capitals, which is not valid JSON and would otherwise fall through to the last
        // branch.
        if (r.jsonRetorno.trimmed().compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 ||
            (j.is_boolean() && !j.get<bool>())) {
            r.situacaoIntegracao = QStringLiteral("Falha na Execução");
            r.mensagemRetorno = QStringLiteral("Pecuarista não localizado!");
        } else if (j.is_array()) {
            // An empty list counts as executed, with an empty id and status. If there are several
            // producers the first is taken.
            const Json primeiro = j.empty() ? Json::object() : j.at(0);
            p.idPecuarista = texto(primeiro, "id");
            p.status = texto(primeiro, "status");
            r.situacaoIntegracao = QStringLiteral("Executada");
            r.mensagemRetorno = Sucesso;
        } else {
            // What is left is an object, normally the error reply of RespostaOuErro, or text that
            // did not parse, which leaves the message part blank.
            p.status = QStringLiteral("Listar Pecuarista - ") + texto(j, "message") + QStringLiteral(" - CPF: ") + cpf;
            r.situacaoIntegracao = QStringLiteral("Falha na Execução");
            r.mensagemRetorno = p.status;
        }
    } catch (const std::exception &e) {
        p.idPecuarista.clear();
        p.status = QStringLiteral("Listar Pecuarista - ") + QString::fromUtf8(e.what()) + QStringLiteral(" - CPF: ") + cpf;
        r.situacaoIntegracao = QStringLiteral("Falha na Execução");
        r.mensagemRetorno = p.status;
    }
    GravaLog(QStringLiteral("OC ") + id_ordem_compra_gado, QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado, r);
    return p;
}

// Finds the property by its CAR, then its producer: first by the document on file, then through
// the bindings kept by the service. Unlike listarPecuarista it throws when the service answers
// false, and errors from BuscaRecurso or the local query also reach the caller. A failed login or
// a refusal is told in status.
TPropriedade tNicePlanetAPI::listarPropriedade(const QString &car, const QString &id_ordem_compra_gado,
                                               const QString &tokenMonitoramento)
{
    TPropriedade p;
    QString token = tokenMonitoramento.trimmed();
    if (token.isEmpty()) {
        const TAutenticacao a = autenticacao(id_ordem_compra_gado, QStringLiteral("OC"));
        if (a.token.isEmpty()) {
            p.status = a.smessage;
            return p;
        }
        token = a.token;
    } else {
        // A token handed in by the caller did not pass through autenticacao, so it has to be added
        // here to be masked in the log.
        tokens_ << token;
    }
    const QString chave = QStringLiteral("OC ") + id_ordem_compra_gado;
    const QString identificador = QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado;
    Resultado r;
    BuscaRecurso(QStringLiteral("propriedade"));
    r.jsonEnvio = JsonTexto(Json{{"car", car.toStdString()}});
    r.jsonRetorno = RequisicaoJson(endereco_, r.jsonEnvio, "POST", token);
    // The raw exchange is copied for the caller before the reply is judged, so it is there on a
    // refusal too.
    p.jsonEnvio = r.jsonEnvio;
    p.jsonRetorno = r.jsonRetorno;
    const Json j = JsonDoTextoOuNada(r.jsonRetorno);
    if (r.jsonRetorno.trimmed().compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 ||
        (j.is_boolean() && !j.get<bool>())) {
        const QString falha =
            QStringLiteral("Propriedade não encontrada para o car ") + car + QStringLiteral("! Por forvor verifique");
        r.situacaoIntegracao = QStringLiteral("Falha na Execução");
        r.mensagemRetorno = falha;
        // Logged before throwing, as nothing after the exception would record the exchange.
        GravaLog(chave, identificador, r);
        throw Exception(falha);
    }
    // A refusal or a failed request (the error reply): told in status.
    if (!j.is_array() || j.empty()) {
        p.status = QStringLiteral("Listar Propriedade - ") + texto(j, "message") + QStringLiteral(" - CAR: ") + car;
        r.situacaoIntegracao = QStringLiteral("Falha na Execução");
        r.mensagemRetorno = p.status;
        GravaLog(chave, identificador, r);
        return p;
    }
    p.idPropriedade = texto(j.at(0), "id");
    p.status = texto(j.at(0), "status");
    r.situacaoIntegracao = QStringLiteral("Executada");
    r.mensagemRetorno = Sucesso;
    // Must be written now: listarPecuarista below selects other resources, and the row would be
    // filed under one of them.
    GravaLog(chave, identificador, r);

    Query documento(db_);
    documento.SQL.SetText(QString::fromUtf8(Sql::DocumentoPecuarista));
    documento.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(numeroId(id_ordem_compra_gado));
    documento.ParamByName(QStringLiteral("CAR")).SetAsString(car);
    documento.Open();
    // This call logs in again by itself and does not use the token held here. With no document
    // found it gets an empty text and returns at once with an empty id.
    p.pecuarista = listarPecuarista(documento.IsEmpty() ? QString() : documento.Fields(0).AsString(), id_ordem_compra_gado);
    if (!p.pecuarista.idPecuarista.isEmpty())
        return p;

    // The producer bound to the property in the service.
    Resultado v;
    // Declared outside the block because the result is judged after it, whether it came from the
    // reply or from the handler.
    Json vinculos;
    try {
        BuscaRecurso(QStringLiteral("vinculos"));
        v.jsonEnvio = p.idPropriedade;
        // The property's id goes into the path, so this GET has no body; the id is put in
        // jsonEnvio to show in the log what was asked.
        v.jsonRetorno = RequisicaoJson(endereco_ + u'/' + p.idPropriedade, QString(), "GET", token);
        vinculos = JsonDoTextoOuNada(v.jsonRetorno);
    } catch (const std::exception &e) {
        // An exception is dressed as a reply with "message", so that it takes the same failure
        // branch as a refusal.
        vinculos = Json{{"message", e.what()}};
    }
    if (vinculos.is_array() && !vinculos.empty()) {
        // The first binding whose "propriedade" equals the id wins. If none matches, the
        // producer's id stays empty, though the exchange itself is logged as executed.
        for (const Json &e : vinculos)
            if (texto(e, "propriedade") == p.idPropriedade) {
                p.pecuarista.idPecuarista = texto(e, "pecuarista");
                break;
            }
        v.situacaoIntegracao = QStringLiteral("Executada");
        v.mensagemRetorno = Sucesso;
    } else {
        v.situacaoIntegracao = QStringLiteral("Falha na Execução");
        v.mensagemRetorno = texto(vinculos, "message");
    }
    GravaLog(chave, identificador, v);
    return p;
}

// --- Registration ---------------------------------------------------------------------------

// How an operation sends its JSON and reads the reply:
//   Cadastro    "error" true with "dados" is a record the service already
//               has (its id and status from the first of "dados"); without
//               "dados" it is a refusal; no error: the first of "dados",
//               else "insert_id";
//   Documento   "error" refuses; else "insert_id";
//   Arquivo     "error" refuses; else "insert_id" and "url" (without
//               backslashes) of the object "dados", or of the reply;
//   Alteracao   "error" refuses; else the record keeps the caller's id.
struct tNicePlanetAPI::OperacaoCadastro {
    // Only JsonPut is sent as a PUT. JsonPost and Multipart both go out as POST and differ in the
    // form of the body.
    enum class Envio { JsonPost, JsonPut, Multipart };
    enum class Leitura { Cadastro, Documento, Arquivo, Alteracao };
    const char *prefixo;       // of the log key: prefix + " " + id
    // Looked up by BuscaRecurso, so it must match a NOME_RECURSO in the database, capitals aside.
    const char *recurso;
    Envio envio;
    Leitura leitura;
    bool cortaResposta;        // the reply cut after its last "}"
    const char *identificador; // of the log row, before the id
};

namespace {

using Op = tNicePlanetAPI::OperacaoCadastro;
using Envio = Op::Envio;
using Leitura = Op::Leitura;

// Registering and changing the same kind of record use the same prefix, so the log rows of one
// record share a key: id 15 of a producer is "PEC 15" in both cases.
const Op InserirPecuarista{"PEC", "pecuarista_novo", Envio::JsonPost, Leitura::Cadastro, false, "Pecuarista - "};
const Op InserirPropriedade{"PRO", "propriedade_nova", Envio::JsonPost, Leitura::Cadastro, false, "Propriedade - "};
const Op InserirVinculo{"VCL", "vinculo_novo", Envio::JsonPost, Leitura::Cadastro, false, "Vinculo - "};
// Documents have their reply cut after the last brace, so that text trailing the JSON does not
// keep it from being parsed.
const Op InserirNFe{"NFe", "nfe_nova", Envio::JsonPost, Leitura::Documento, true, "NFe - "};
const Op InserirGTA{"GTA", "gta_nova", Envio::JsonPost, Leitura::Documento, true, "GTA - "};
const Op InserirArquivoPecuarista{"APC", "pecuarista_files_novo", Envio::Multipart, Leitura::Arquivo, false,
                                  "Arquivo Pecuarista - "};
const Op InserirArquivoPropriedade{"APR", "propriedade_files_novo", Envio::Multipart, Leitura::Arquivo, false,
                                   "Arquivo Propriedade - "};
// Changes are PUTs read as Alteracao: nothing but the error flag and message is taken from the
// reply.
const Op AlterarPecuarista{"PEC", "pecuarista_editar", Envio::JsonPut, Leitura::Alteracao, false, "Pecuarista - "};
const Op AlterarPropriedade{"PRO", "propriedade_editar", Envio::JsonPut, Leitura::Alteracao, false, "Propriedade - "};
const Op AlterarVinculo{"VCL", "vinculo_editar", Envio::JsonPut, Leitura::Alteracao, false, "Vinculo - "};
const Op AlterarNFe{"NFe", "nfe_editar", Envio::JsonPut, Leitura::Alteracao, true, "NFe - "};
// Changing a file's record sends plain JSON, not a form, so a "file" pair would go out as text and
// no file would be attached.
const Op AlterarArquivoPecuarista{"APC", "pecuarista_files_editar", Envio::JsonPut, Leitura::Alteracao, false,
                                  "Arquivo Pecuarista - "};
const Op AlterarArquivoPropriedade{"APR", "propriedade_files_editar", Envio::JsonPut, Leitura::Alteracao, false,
                                   "Arquivo Proprietario - "};

// The id and status (and a file's address) of a reply; raises the refusal.
void LeCadastro(Leitura leitura, const Json &j, QString &id, QString &status, QString &url)
{
    if (!j.is_object())
        throw Exception(QStringLiteral("Resposta inválida do serviço."));
    // Two forms of refusal are recognised: the service's own "error" flag, and the "status" of
    // "error" that RespostaOuErro writes when the request itself failed.
    const bool erro = verdadeiro(j, "error") || texto(j, "status") == QLatin1String("error");
    const Json dados = j.contains("dados") ? j["dados"] : Json();
    switch (leitura) {
    case Leitura::Cadastro: {
        // With "dados" as a non-empty list, an "error" of true means the record already exists:
        // {"error": true, "dados": [{"id": 7}]} gives id "7" and no exception. Without that list
        // the same flag raises the message.
        const bool temDados = dados.is_array() && !dados.empty();
        if (erro && !temDados)
            throw Exception(texto(j, "message"));
        if (temDados) {
            id = texto(dados.at(0), "id");
            status = texto(dados.at(0), "status");
        } else {
            // The id is written as an integer here, so an insert_id of 12.0 becomes "12". No
            // status is read on this path, and it stays empty.
            id = inteiro(j, "insert_id");
        }
        break;
    }
    case Leitura::Documento:
        if (erro)
            throw Exception(texto(j, "message"));
        id = texto(j, "insert_id");
        break;
    case Leitura::Arquivo: {
        if (erro)
            throw Exception(texto(j, "message"));
        // The answer for a file may be wrapped in "dados" or lie directly in the reply; either way
        // the same two names are read.
        const Json &fonte = dados.is_object() ? dados : j;
        id = texto(fonte, "insert_id");
        url = texto(fonte, "url").remove(u'\\');
        break;
    }
    case Leitura::Alteracao:
        if (erro)
            throw Exception(texto(j, "message"));
        // Leaves before the test for an empty id, because a change brings no new id: Cadastra has
        // already put the caller's id in place.
        return;
    }
    // A registration that reports no error but gives no id is treated as failed, since the caller
    // would have nothing to store.
    if (id.isEmpty())
        throw Exception(QStringLiteral("Resposta do serviço sem o código do cadastro."));
}

// The record of each kind from what a registration gave back.
template <typename R>
R Registro(const tNicePlanetAPI::Cadastro &c)
{
    // The values are placed by position, so they must follow the order of the fields in each
    // record. Most of these fields are texts, and a changed order could still compile and put an
    // address where a status belongs. The two blanks of TPropriedade are fields a registration
    // does not fill.
    if constexpr (std::is_same_v<R, TArquivo>)
        return {c.id, c.url, c.status};
    else if constexpr (std::is_same_v<R, TPropriedade>)
        return {c.id, {}, {}, c.status, c.jsonEnvio, c.jsonRetorno};
    else
        return {c.id, c.status};
}

} // namespace

// The common path of all registrations and changes: check the JSON, log in, check the id, select
// the resource, send, read. Any step may throw, and the handler turns that into an empty id with
// the reason in status, so callers see no exception from these steps. A login leaves its own log
// row under the same key, next to the one written here.
tNicePlanetAPI::Cadastro tNicePlanetAPI::Cadastra(const OperacaoCadastro &op, const QString &id, const QString &jsonEnvio,
                                                  QString &jsonRetorno)
{
    const QString prefixo = QString::fromLatin1(op.prefixo);
    Cadastro c;
    Resultado r;
    r.jsonEnvio = jsonEnvio;
    QString resposta;
    try {
        if (jsonEnvio.trimmed().isEmpty())
            throw Exception(QStringLiteral("JSON de Envio está vazio."));
        const TAutenticacao a = autenticacao(id, prefixo);
        if (a.token.isEmpty()) {
            // When the login fails, its exchange, with the password blanked, stands in for the
            // registration that was never sent, both in the result and in the log.
            r.jsonEnvio = a.jsonEnviado;
            resposta = a.jsonRetorno;
            throw Exception(a.smessage);
        }
        // The id is the record's key in the log: without it nothing is sent.
        if (id.trimmed().isEmpty())
            throw Exception(QStringLiteral("Código do cadastro não informado."));
        BuscaRecurso(QString::fromLatin1(op.recurso));
        resposta = op.envio == Envio::Multipart
                       ? RequisicaoMultipart(endereco_, jsonEnvio, "POST", a.token)
                       : RequisicaoJson(endereco_, jsonEnvio, op.envio == Envio::JsonPut ? "PUT" : "POST", a.token);
        // For example {"insert_id":5}xyz becomes {"insert_id":5}. With no brace at all lastIndexOf
        // gives -1, the text is cut to nothing, and LeCadastro then rejects it as invalid.
        if (op.cortaResposta)
            resposta.truncate(resposta.lastIndexOf(u'}') + 1);
        // Set before the reply is read, because LeCadastro leaves the id alone for a change; a
        // refusal still clears it in the handler.
        if (op.leitura == Leitura::Alteracao)
            c.id = id;
        LeCadastro(op.leitura, JsonDoTextoOuNada(resposta), c.id, c.status, c.url);
        r.situacaoIntegracao = QStringLiteral("Executada");
        r.mensagemRetorno = Sucesso;
    } catch (const std::exception &e) {
        const QString falha = QString::fromUtf8(e.what());
        // Starts again from an empty record, so an id read before the failure cannot be taken for
        // a success.
        c = Cadastro{};
        c.status = falha;
        r.situacaoIntegracao = QStringLiteral("Falha");
        r.mensagemRetorno = falha;
        // Failures before the request, and empty replies, have no text to show; a small JSON with
        // the reason is put in its place. A reply that did arrive is kept as it came.
        if (resposta.trimmed().isEmpty())
            resposta = JsonTexto(Json{{"Erro", falha.toStdString()}});
    }
    r.jsonRetorno = resposta;
    c.jsonEnvio = r.jsonEnvio;
    c.jsonRetorno = resposta;
    // The caller's variable is set on success and failure alike, and holds the same text as the
    // result.
    jsonRetorno = resposta;
    GravaLog(prefixo + u' ' + id, QString::fromLatin1(op.identificador) + id, r);
    return c;
}

// An empty id in the result means failure, with the reason in status. A producer the service
// already has counts as a success and brings the existing id and status.
TPecuarista tNicePlanetAPI::inserirPecuarista(const QString &idPecuarista, const QString &jsonEnvio, QString &jsonRetorno)
{
    return Registro<TPecuarista>(Cadastra(InserirPecuarista, idPecuarista, jsonEnvio, jsonRetorno));
}

// Besides the id and status, the record carries both JSON texts. If the login failed these are the
// login's exchange, not the property's.
TPropriedade tNicePlanetAPI::inserirPropriedade(const QString &idPropriedade, const QString &jsonEnvio, QString &jsonRetorno)
{
    return Registro<TPropriedade>(Cadastra(InserirPropriedade, idPropriedade, jsonEnvio, jsonRetorno));
}

TVinculo tNicePlanetAPI::inserirVinculo(const QString &idVinculo, const QString &jsonEnvio, QString &jsonRetorno)
{
    return Registro<TVinculo>(Cadastra(InserirVinculo, idVinculo, jsonEnvio, jsonRetorno));
}

// A document's reply gives only an id, so status is empty on success and holds text only after a
// failure.
TNFe tNicePlanetAPI::inserirNFe(const QString &idNFe, const QString &jsonEnvio, QString &jsonRetorno)
{
    return Registro<TNFe>(Cadastra(InserirNFe, idNFe, jsonEnvio, jsonRetorno));
}

// Follows the same rules as inserirNFe: only the id is read, and the reply is cut after its last
// brace.
TGTA tNicePlanetAPI::inserirGTA(const QString &idGTA, const QString &jsonEnvio, QString &jsonRetorno)
{
    return Registro<TGTA>(Cadastra(InserirGTA, idGTA, jsonEnvio, jsonRetorno));
}

// The JSON names the local file in its "file" pair. The result brings the address of the stored
// file besides the id; status is filled only on failure.
TArquivo tNicePlanetAPI::inserirArquivoPecuarista(const QString &idArquivo, const QString &jsonEnvio, QString &jsonRetorno)
{
    return Registro<TArquivo>(Cadastra(InserirArquivoPecuarista, idArquivo, jsonEnvio, jsonRetorno));
}

TArquivo tNicePlanetAPI::inserirArquivoPropriedade(const QString &idArquivo, const QString &jsonEnvio, QString &jsonRetorno)
{
    return Registro<TArquivo>(Cadastra(InserirArquivoPropriedade, idArquivo, jsonEnvio, jsonRetorno));
}

// On success the id returned is the one passed in, and status is empty because a change reads none
// from the reply. On failure the id is empty.
TPecuarista tNicePlanetAPI::alterarPecuarista(const QString &idPecuarista, const QString &jsonEnvio, QString &jsonRetorno)
{
    return Registro<TPecuarista>(Cadastra(AlterarPecuarista, idPecuarista, jsonEnvio, jsonRetorno));
}

TPropriedade tNicePlanetAPI::alterarPropriedade(const QString &idPropriedade, const QString &jsonEnvio, QString &jsonRetorno)
{
    return Registro<TPropriedade>(Cadastra(AlterarPropriedade, idPropriedade, jsonEnvio, jsonRetorno));
}

TVinculo tNicePlanetAPI::alterarVinculo(const QString &idVinculo, const QString &jsonEnvio, QString &jsonRetorno)
{
    return Registro<TVinculo>(Cadastra(AlterarVinculo, idVinculo, jsonEnvio, jsonRetorno));
}

TNFe tNicePlanetAPI::alterarNFe(const QString &idNFe, const QString &jsonEnvio, QString &jsonRetorno)
{
    return Registro<TNFe>(Cadastra(AlterarNFe, idNFe, jsonEnvio, jsonRetorno));
}

// The url of the result stays empty, since the reply to a change is read only for errors.
TArquivo tNicePlanetAPI::alterarArquivoPecuarista(const QString &idArquivo, const QString &jsonEnvio, QString &jsonRetorno)
{
    return Registro<TArquivo>(Cadastra(AlterarArquivoPecuarista, idArquivo, jsonEnvio, jsonRetorno));
}

TArquivo tNicePlanetAPI::alterarArquivoPropriedade(const QString &idArquivo, const QString &jsonEnvio, QString &jsonRetorno)
{
    return Registro<TArquivo>(Cadastra(AlterarArquivoPropriedade, idArquivo, jsonEnvio, jsonRetorno));
}

// Takes the producer's service id from the local tables, without a login or a log row. The owner
// of the purchase order has precedence over the entity of the property, and rows without a service
// id are skipped by the query.
TPecuarista tNicePlanetAPI::listarPecuaristaOffline(const QString &id_ordem_compra_gado, const QString &id_propriedade_rural)
{
    TPecuarista p;
    Query q(db_);
    q.SQL.SetText(QString::fromUtf8(Sql::Pecuarista));
    q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(numeroId(id_ordem_compra_gado));
    q.ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetAsFloat(numeroId(id_propriedade_rural));
    q.Open();
    if (q.IsEmpty())
        p.status = QStringLiteral("Pecuarista não encontrado para este domínio!");
    else
        p.idPecuarista = q.Fields(0).AsString().trimmed();
    return p;
}

// Local counterpart of listarPropriedade: gives the property's service id and its binding. The
// property on the purchase order is preferred to the one passed in.
TPropriedade tNicePlanetAPI::listarPropriedadeOffline(const QString &id_ordem_compra_gado, const QString &id_propriedade_rural)
{
    TPropriedade p;
    Query q(db_);
    q.SQL.SetText(QString::fromUtf8(Sql::Propriedade));
    q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(numeroId(id_ordem_compra_gado));
    q.ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetAsFloat(numeroId(id_propriedade_rural));
    q.Open();
    if (q.IsEmpty()) {
        p.status = QStringLiteral("Propriedade Rural não encontrado para este domínio!");
    } else {
        p.idPropriedade = q.Fields(0).AsString().trimmed();
        p.idVinculo = q.Fields(1).AsString().trimmed();
    }
    // Looked up even when the property was not found, so each part of the result has its own
    // status.
    p.pecuarista = listarPecuaristaOffline(id_ordem_compra_gado, id_propriedade_rural);
    return p;
}

// Works in two ways. Without idSolicitacao it opens a monitoring request for the property and
// producer found locally; with one it reads that request and then its monitoring result. Failures
// are returned in the record, not thrown, and either outcome is logged and, if asked, shown in a
// dialog.
TMonitoramento tNicePlanetAPI::obterMonitoramento(const QString &car, const QString &unidade_origem,
                                                  const QString &id_ordem_compra_gado, const QString &idSolicitacao,
                                                  bool exibirMensagem, const QString &prioridade, const QString &observacao,
                                                  const QString &id_propriedade_rural)
{
    using namespace NicePlanet;
    TMonitoramento m;
    Resultado r;
    // Kept from the start, since the handler needs to know which of the two ways failed.
    const bool nova = idSolicitacao.trimmed().isEmpty();
    try {
        // Required for a query of an existing request too, although the CAR itself is not sent in
        // either case; it only appears in a message.
        if (car.trimmed().isEmpty())
            throw Exception(QStringLiteral("Monitoramento Propriedade Rural - CAR não Informado"));
        const TAutenticacao a = autenticacao(id_ordem_compra_gado, QStringLiteral("OC"));
        if (a.token.isEmpty()) {
            r.jsonEnvio = a.jsonEnviado;
            r.jsonRetorno = a.jsonRetorno;
            throw Exception(a.smessage);
        }
        if (nova) {
            // The ids come from the local tables, so both property and producer must already have
            // a service id there. Each is checked before sending, with its own message.
            const TPropriedade p = listarPropriedadeOffline(id_ordem_compra_gado, id_propriedade_rural);
            if (p.idPropriedade.isEmpty())
                throw Exception(QStringLiteral("Propriedade Rural não encontrado para este domínio!"));
            if (p.pecuarista.idPecuarista.isEmpty())
                throw Exception(QStringLiteral("Vínculo não localizado para a propriedade CAR ") + car);
            // Has to follow the login, which left its own resource selected.
            BuscaRecurso(QStringLiteral("solicitacao"));
            const Json corpo{{"pecuarista", p.pecuarista.idPecuarista.toStdString()},
                             {"propriedade", p.idPropriedade.toStdString()},
                             {"unidade_origem", unidade_origem.toStdString()},
                             {"prioridade", prioridade.toStdString()},
                             {"observacoes", observacao.toStdString()}};
            r.jsonEnvio = JsonTexto(corpo);
            r.jsonRetorno = RequisicaoJson(endereco_, r.jsonEnvio, "POST", a.token);
            const Json j = JsonDoTextoOuNada(r.jsonRetorno);
            if (!j.is_object())
                throw Exception(QStringLiteral("Resposta inválida do serviço de monitoramento."));
            // Covers the service's "error" flag and the error reply of a failed request. The
            // exception leads to the handler, which fills the rest of the failure fields.
            if ((j.contains("error") && j["error"] == true) || texto(j, "status") == QLatin1String("error")) {
                m.smessage = texto(j, "message");
                throw Exception(m.smessage);
            }
            m.status_solicitacao = texto(j, "status_solicitacao");
            m.idSolicitacao = inteiro(j, "insert_id");
            m.data_solicitacao = DataServico(texto(j, "data_solicitacao"));
            m.data_conclusao = DataServico(texto(j, "data_conclusao"));
            m.status_servico = texto(j, "status");
        } else {
            r.jsonEnvio = QStringLiteral("idSolicitacao: ") + idSolicitacao;
            BuscaRecurso(QStringLiteral("solicitacao_consulta"));
            // The id comes from the caller and becomes part of the path, so characters with a
            // meaning in an address have to be encoded.
            const QString id = EncodeUrlComponent(idSolicitacao.trimmed());
            r.jsonRetorno = RequisicaoJson(endereco_ + u'/' + id, QString(), "GET", a.token);
            Json j = JsonDoTextoOuNada(r.jsonRetorno);
            if (j.is_object() && texto(j, "status") == QLatin1String("error"))
                throw Exception(texto(j, "message"));
            // An empty list or an unexpected form gives an empty object: the fields below become
            // blank, and the monitoring is still asked for.
            const Json primeira = j.is_array() && !j.empty() ? j[0] : Json::object();
            m.status_servico = texto(primeira, "status");
            m.status_solicitacao = texto(primeira, "status_solicitacao");
            m.parecer = texto(primeira, "parecer");
            m.data_conclusao = DataServico(texto(primeira, "data_conclusao"));
            m.idSolicitacao = idSolicitacao;
            // This way makes two exchanges but has one Resultado. The first is logged here, before
            // its reply is overwritten and before the next BuscaRecurso changes the resource the
            // row is filed under.
            GravaLog(QStringLiteral("idSolicitacao: ") + idSolicitacao,
                     QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado,
                     {r.jsonEnvio, r.jsonRetorno, Sucesso, QStringLiteral("Executada")});

            BuscaRecurso(QStringLiteral("monitoramento"));
            r.jsonRetorno = RequisicaoJson(endereco_ + u'/' + id, QString(), "GET", a.token);
            j = JsonDoTextoOuNada(r.jsonRetorno);
            if (!j.is_array() || j.empty()) {
                // No result yet. If the request has status "3", "Dados Insuficientes", its opinion
                // says why, and that is a better message than the general one.
                m.status_monitoramento = QStringLiteral("0");
                if (m.status_solicitacao == QLatin1String("3") && !m.parecer.isEmpty())
                    throw Exception(m.parecer);
                throw Exception(QStringLiteral("Monitoramento não localizado!"));
            }
            const Json &e = j[0];
            m.status_monitoramento = texto(e, "situacao");
            m.monitoramento = texto(e, "id");
            m.bioma = texto(e, "biomas");
            // Pairs each name in the reply with its field, so a further text field needs only one
            // more line. The pointers refer to the local record and are used only in the loop
            // below. A name missing from the reply leaves its field empty.
            const std::pair<const char *, QString *> textos[] = {
                {"latitude", &m.latitude},
                {"longitude", &m.longitude},
                {"coordenadas_alteradas", &m.coordenadas_alteradas},
                {"tipo_monitoramento", &m.tipo_monitoramento},
                {"analista", &m.analista},
                {"anotacoes", &m.anotacoes},
                {"status", &m.status},
                {"latitudeDecimal", &m.latitudeDecimal},
                {"longitudeDecimal", &m.longitudeDecimal},
                {"id_smba", &m.id_smba},
                {"nao_teve_comercializacao", &m.nao_teve_comercializacao},
                {"user_alteracao_partida", &m.user_alteracao_partida},
                {"blockChainHash", &m.blockChainHash},
                {"analise_cartografica_complemento", &m.analise_cartografica_complemento},
                {"analise_cartografica_parecer", &m.analise_cartografica_parecer},
            };
            for (const auto &[nome, campo] : textos)
                *campo = texto(e, nome);
            m.data_monitoramento = DataServico(texto(e, "data_monitoramento"));
            m.data_cadastro_partida = DataServico(texto(e, "data_cadastro_partida"));
            // Backslashes are removed from the address, as is done for the url of a registered
            // file.
            m.pdf = texto(e, "PDF").remove(u'\\');
            // The opinion read from the request is replaced only if the monitoring has that pair.
            // The test is for the name, so a null there does clear the earlier text.
            if (e.contains("parecer"))
                m.parecer = texto(e, "parecer");
            // An unknown code leaves the description as it was instead of blanking it.
            const QString d = DescricaoSituacaoMonitoramento(m.status_monitoramento);
            if (!d.isEmpty())
                m.status_monitoramento_descricao = d;
        }
        // A reply without a status counts as open, so the description below becomes "Em Aberto".
        if (m.status_solicitacao.isEmpty())
            m.status_solicitacao = QStringLiteral("0");
        m.status_solicitacao_descricao = DescricaoSituacaoSolicitacao(m.status_solicitacao);
        r.mensagemRetorno = Sucesso;
        r.situacaoIntegracao = QStringLiteral("Executada");
        if (exibirMensagem)
            Dialogs::MessageDlg(Sucesso, MsgDlgType::Information, mbOK);
    } catch (const std::exception &e) {
        const QString falha = QString::fromUtf8(e.what());
        m.status_servico = falha;
        m.status_monitoramento = QStringLiteral("0");
        m.smessage = falha;
        // A failed new request must not leave an id that was never confirmed, and it is marked
        // "3", so its description reads "Dados Insuficientes". A failed query keeps what the first
        // exchange had already given, including the status of the request.
        if (nova) {
            m.idSolicitacao.clear();
            m.status_solicitacao = QStringLiteral("3");
        }
        m.status_solicitacao_descricao = DescricaoSituacaoSolicitacao(m.status_solicitacao);
        r.mensagemRetorno = falha;
        r.situacaoIntegracao = QStringLiteral("Falha");
        if (exibirMensagem)
            Dialogs::MessageDlg(falha, MsgDlgType::Warning, mbOK);
    }
    // Reached on success and failure alike, after the dialog. For a query whose request was read,
    // this is the second row, holding the reply about the monitoring.
    GravaLog(m.idSolicitacao.isEmpty() ? QStringLiteral("OC ") + id_ordem_compra_gado : QStringLiteral("idSolicitacao: ") + idSolicitacao,
             QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado, r);
    return m;
}
