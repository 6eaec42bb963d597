#include "integrations/WebhooksApiConn.h"
#include "integrations/WebhooksApiReclassificacao.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInServer.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Starts with a slash, while the resource row stores the path without one and the fixture's
// address ends in one. Requests must still arrive with exactly this path.
const QByteArray Caminho = "/webhooks/reclassificacao";
// The demo receiver's account (db/790_integracao_demo.sql).
const QString Usuario = QStringLiteral("valtrino.demo");
const QString Senha = QStringLiteral("demo-webhook-2026");
// The pair as HTTP Basic sends it. It serves both to check the Authorization header and to search
// results and log rows for a leak.
const QByteArray Basic = QByteArray("valtrino.demo:demo-webhook-2026").toBase64();

// Compared whole, so any change of wording or punctuation in the message breaks the cases that use
// it.
const QString ForaDoPadrao = QStringLiteral(
    "Atenção Json fora do padrão esperado pelo Quorvane ERP! Campos esperados: status e message, por favor verifique!");

// The document of shipment 4501 as the receiver gets it.
const QByteArray Documento4501 =
    R"({"documento":"Reclassificacao","operacao":"insert","id_integracao":4501,)"
    R"("dados":{"codigo_empresa":1,"data":"2026-11-20 08:30:00","documento":"ROM4501",)"
    R"("itens":[{"codigo_produto_origem":1003,"codigo_almoxarifado_origem":3,"id_endereco_origem":" ",)"
    R"("codigo_produto_destino":1002,"codigo_almoxarifado_destino":3,"id_endereco_destino":" ",)"
    R"("quantidade":2,"peso":238.75}]}})";

// Filled by position from the SELECT in linhas(), so the fields and the selected columns must keep
// the same order.
struct LinhaLog {
    QString situacao;
    // Expected to be 0 when the last row of an exchange is a concluded one and 1 when it is
    // pending or refused.
    int resolve;
    QString envio, retorno, mensagem, identificador, chave;
};

class Webhook : public testsupport::DataBaseTest
{
public:
    void SetUp() override
    {
        // The base class goes first because reinicia() already runs statements through db.
        DataBaseTest::SetUp();
        reinicia();
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so the variable would otherwise stay set
        // for tests outside this fixture.
        qunsetenv("VALTRINO_CA_FILE");
        DataBaseTest::TearDown();
    }

    // The receiver at the stand-in's address (with a trailing "/", which is
    // cut), its certificate checked against the test CA, no reply set.
    void reinicia()
    {
        // Set on each reset, not just once, because the unknown-CA case replaces it and the cases
        // after it need the test CA back.
        qputenv("VALTRINO_CA_FILE", StandInServer::testCaFile().toUtf8());
        apontaPara(u"https://127.0.0.1:%1/"_qs.arg(servidor.port()));
        executa(u"DELETE FROM kavro_mat.integracao_log"_qs);
        // On the emptied table max() is NULL, coalesce turns it into 0, and linhas() then takes
        // the rows with an id above that.
        ultimo = valor(u"SELECT coalesce(max(id_integracao_log), 0) FROM kavro_mat.integracao_log"_qs).toInt();
        // Drops the requests of earlier cases, so that a size of 1 means one request in this case.
        // DocumentoDeCadaTipo registers its reply once before its loop and relies on that reply
        // outliving this call.
        servidor.clearRequests();
    }

    void apontaPara(const QString &url)
    {
        Query q(*db);
        q.SQL->SetText(u"UPDATE kavro_mat.integracao_api SET url = :url WHERE id_integracao_api = 780"_qs);
        q.ParamByName(u"url"_qs).SetAsString(url);
        q.ExecSQL();
    }
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
    // The log rows written since the test began.
    QList<LinhaLog> linhas()
    {
        // Rows come back in id order, so first() is the earliest row written and last() the final
        // outcome of the exchange.
        Query q(*db);
        q.SQL->SetText(uR"(SELECT situacao, resolve_integracao, json_envio, json_retorno, mensagem_retorno,
                                 identificador, chave
                            FROM kavro_mat.integracao_log
                           WHERE id_integracao_log > :ultimo
                           ORDER BY id_integracao_log)"_qs);
        q.ParamByName(u"ultimo"_qs).SetAsInteger(ultimo);
        q.Open();
        QList<LinhaLog> r;
        for (q.First(); !q.Eof(); q.Next())
            r.append({q.Fields(0).AsString(), q.Fields(1).AsInteger(), q.Fields(2).AsString(), q.Fields(3).AsString(),
                      q.Fields(4).AsString(), q.Fields(5).AsString(), q.Fields(6).AsString()});
        return r;
    }

    // Given a certificate, so it is reached over https. It lives as long as the fixture object,
    // and its port goes into the address on each reset.
    StandInServer servidor{StandInServer::testCertificate()};
    int ultimo = 0;
};

// Builds the expected text with the library's own RetornaJsonErro, so comparisons check the
// message and the use of the error object, not a spelling of that object fixed here.
QString ErroJson(const QString &mensagem) { return JsonTexto(RetornaJsonErro(mensagem)); }

// A port where nothing listens: a stand-in's, after it has stopped.
quint16 portaFechada()
{
    // The port is read before the local server is destroyed on return, so the caller gets a number
    // whose listener is already gone.
    StandInServer fechado;
    return fechado.port();
}

} // namespace

TEST_F(Webhook, SessaoPropriaComAPreparacaoDaBiblioteca)
{
    // Added before TConexao is built, because the test expects the new session to answer with this
    // company: 2 here must come back as 2 from the query below.
    db->Params() << u"DEFAULT COMPANY=2"_qs;
    TConexao conexao;
    Query q(conexao.Conexao);
    // The last column compares backend process ids. True proves that TConexao runs on a session of
    // its own and not on the one behind db.
    q.SQL->SetText(uR"(SELECT current_setting('kavro.papel_habilitado'),
                             current_setting('datestyle'),
                             kavro.pkg_kavro__get_empresa(),
                             pg_backend_pid() <> :pid_biblioteca)"_qs);
    q.ParamByName(u"pid_biblioteca"_qs).SetAsInteger(db->sessionPid());
    q.Open();
    EXPECT_EQ(q.Fields(0).AsString(), u"KAVRO_USER"_qs);
    EXPECT_EQ(q.Fields(1).AsString(), u"ISO, DMY"_qs);
    EXPECT_EQ(q.Fields(2).AsInteger(), 2);
    EXPECT_TRUE(q.Fields(3).AsBoolean());
}

// Every reply the receiver may give, with the result the fiscal document
// manager gets and the log rows left behind.
TEST_F(Webhook, RespostasDoReceptor)
{
    const QString erroRecusada = u"Conexão Recusada (Servidor não está online)"_qs;
    const QString cliente = u"Integração Pendente (Cliente)"_qs;
    const QString concluida = u"Integração Concluida"_qs;
    const QString semFalhaExplicita; // the reply itself is the message

    // Cases are initialised by position, so a new field must be added to every entry of the table
    // in the same place.
    struct Caso {
        const char *nome;
        // Runs after reinicia(), so it can replace the address, the CA file or the reply for its
        // own case only.
        std::function<void(Webhook &)> prepara;
        QString resultado;      // exact, or the beginning when `prefixo`
        // Set for messages that go on with text the table does not spell out, such as the port,
        // which is known only at run time.
        bool prefixo;
        // Two entries mean two rows for one exchange: the "ERRO" case expects a concluded row for
        // the exchange and then a pending one for the refusal.
        QList<QString> situacoes; // of the rows, in order
        QString retornoUltima;  // json_retorno of the last row ("*" any)
        QString mensagemUltima; // mensagem_retorno of the last row ("*" any)
    };
    // Captures status and body by value because the returned function is called later, in the
    // loop, when the arguments of responde are gone.
    const auto responde = [](int status, QByteArray corpo) {
        return [status, corpo](Webhook &t) { t.servidor.on("POST", Caminho, StandInReply::json(status, corpo)); };
    };
    // Also the log text expected in the "mensagem" case: that reply carries the key "mensagem",
    // yet its row must read "message".
    const QString ok = uR"({"status":"OK","message":"recebido"})"_qs;
    // The pairs of near-equal cases mark the borders. "OK" must match in upper case: "ok" makes
    // the message "aceito?" the result and adds a pending row. A reply with no message at all
    // leaves one pending row, while one with the word only inside a value leaves a concluded row
    // first. A 500 returns its body to the caller but leaves both reply columns of the row empty.
    const std::vector<Caso> casos = {
        {"OK", responde(200, ok.toUtf8()), u"OK"_qs, false, {concluida}, ok, ok},
        {"ERRO", responde(200, R"({"status":"ERRO","message":"Produto 1003 sem cadastro"})"),
         u"Produto 1003 sem cadastro"_qs, false, {concluida, cliente}, ErroJson(u"Produto 1003 sem cadastro"_qs),
         ErroJson(u"Produto 1003 sem cadastro"_qs)},
        {"ok em minúsculas", responde(200, R"({"status":"ok","message":"aceito?"})"), u"aceito?"_qs, false,
         {concluida, cliente}, u"*"_qs, u"*"_qs},
        {"mensagem", responde(201, R"({"status":"OK","mensagem":"recebido"})"), u"OK"_qs, false, {concluida},
         ok, ok},
        {"sem message", responde(200, R"({"status":"OK"})"), ForaDoPadrao, false, {cliente},
         uR"({"status":"OK"})"_qs, ForaDoPadrao},
        {"message fora do par", responde(200, R"({"status":"ERRO","erro":"message ausente"})"), ForaDoPadrao, false,
         {concluida, cliente}, uR"({"status":"ERRO","erro":"message ausente"})"_qs, ForaDoPadrao},
        {"403 vazio", [](Webhook &t) { t.servidor.on("POST", Caminho, StandInReply::text(403, "  ")); },
         ErroJson(u"403 : Permissão negada"_qs), false, {cliente}, QString(), QString()},
        {"500", responde(500, R"({"status":"ERRO","message":"fila cheia"})"),
         uR"({"status":"ERRO","message":"fila cheia"})"_qs, false, {u"Integração Pendente (Servidor)"_qs}, QString(),
         QString()},
        {"porta recusada",
         [](Webhook &t) { t.apontaPara(u"https://127.0.0.1:%1"_qs.arg(portaFechada())); },
         u"Conexão recusada por https://127.0.0.1:"_qs, true, {erroRecusada}, u"*"_qs, u"*"_qs},
        // A label longer than 63 characters fails in the resolver itself: no
        // name query leaves the machine.
        {"nome que não resolve",
         [](Webhook &t) { t.apontaPara(u"https://%1.invalid"_qs.arg(QString(70, u'a'))); },
         u"Servidor não encontrado: "_qs, true, {cliente}, u"*"_qs, u"*"_qs},
        {"CA desconhecida",
         [](Webhook &t) {
             // A valid reply is registered so that the certificate check is the only thing that
             // can stop this exchange.
             t.servidor.on("POST", Caminho, StandInReply::json(200, R"({"status":"OK","message":"x"})"));
             qputenv("VALTRINO_CA_FILE", StandInServer::otherCaFile().toUtf8());
         },
         u"Falha na conexão segura com https://127.0.0.1:"_qs, true, {cliente}, u"*"_qs, u"*"_qs},
        // Past the cap the reply is dropped: the row tells the failure, not the reply.
        {"resposta acima do limite", responde(200, QByteArray(9 * 1024 * 1024, 'x')),
         u"A resposta de https://127.0.0.1:"_qs, true, {cliente}, u"*"_qs, u"*"_qs},
    };

    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        reinicia();
        // Must follow reinicia(), which would otherwise overwrite the address or CA file the case
        // has just set.
        c.prepara(*this);

        // "I" makes the operation an insert, logged as "INCLUSÃO", and the final "N" asks for "OK"
        // or a message in place of the raw reply.
        const QString resultado = TReclassificacao::Post_Reclassificacao(u"4501"_qs, u"I"_qs, u"FAT"_qs, u"N"_qs);
        if (c.prefixo) {
            EXPECT_TRUE(resultado.startsWith(c.resultado)) << resultado.toStdString();
        } else {
            EXPECT_EQ(resultado, c.resultado);
        }

        const QList<LinhaLog> log = linhas();
        QStringList situacoes;
        for (const LinhaLog &l : log) {
            situacoes << l.situacao;
            EXPECT_EQ(l.identificador, u"INCLUSÃO"_qs);
            EXPECT_EQ(l.chave, u"4501"_qs);
            // Checked on every row, so the second row of a refused exchange must carry the sent
            // document too.
            EXPECT_EQ(l.envio.toUtf8(), Documento4501);
            // No credential anywhere in a row or in the result.
            for (const QString &texto : {l.envio, l.retorno, l.mensagem, resultado})
                for (const QString &credencial : {Usuario, Senha, QString::fromLatin1(Basic)})
                    EXPECT_FALSE(texto.contains(credencial)) << texto.toStdString();
        }
        // Compares the whole list, so a missing row, an extra row or a changed order all fail
        // here.
        EXPECT_EQ(situacoes, QStringList(c.situacoes));
        // last() needs a non-empty list. An empty log has already failed above, since each case
        // expects at least one situation.
        if (!log.isEmpty()) {
            if (c.retornoUltima != u"*"_qs) {
                EXPECT_EQ(log.last().retorno, c.retornoUltima);
            }
            if (c.mensagemUltima != u"*"_qs) {
                EXPECT_EQ(log.last().mensagem, c.mensagemUltima);
            }
            // The boolean becomes 1 for a concluded last row, giving 1 - 1 = 0. The "ERRO" case
            // ends in a pending row, giving 1 - 0 = 1.
            EXPECT_EQ(log.last().resolve, 1 - int(c.situacoes.last() == concluida));
        }
        // A failure without reply carries the failure in the error object.
        if (c.prefixo && !log.isEmpty()) {
            // The table holds only the beginning of these messages, so the row is checked against
            // the full result actually returned.
            EXPECT_EQ(log.last().retorno, ErroJson(resultado));
        }

        const QList<StandInRequest> pedidos = servidor.requests();
        // The first test picks the "OK" and "mensagem" cases, whose last row holds the ok text.
        // The name is compared through std::string because two char pointers would compare
        // addresses.
        if (c.retornoUltima == ok || c.nome == std::string("403 vazio")) {
            // ASSERT, not EXPECT, because the lines below index the first request.
            ASSERT_EQ(pedidos.size(), 1);
            EXPECT_EQ(pedidos[0].path, Caminho); // one "/" between url and path
            EXPECT_EQ(pedidos[0].header("Authorization"), "Basic " + Basic);
            EXPECT_EQ(pedidos[0].header("Content-Type"), "application/json; charset=UTF-8");
            EXPECT_EQ(pedidos[0].body, Documento4501);
        }
    }
}

TEST_F(Webhook, RespostaQueEcoaACredencialNaoChegaAoLog)
{
    // The reply is computed from the request, so it repeats the real Authorization header and adds
    // the bare password after it.
    servidor.on("POST", Caminho, [](const StandInRequest &r) {
        return StandInReply::json(200, "{\"status\":\"ERRO\",\"message\":\"recusado: " + r.header("Authorization")
                                           + " demo-webhook-2026\"}");
    });
    const QString resultado = TReclassificacao::Post_Reclassificacao(u"4501"_qs, u"I"_qs, u"FAT"_qs, u"N"_qs);
    // The encoded pair and the bare password are each replaced by "***", while the scheme word
    // "Basic" stays. The caller's result must be masked as well as the log.
    EXPECT_EQ(resultado, u"recusado: Basic *** ***"_qs);
    const QList<LinhaLog> log = linhas();
    ASSERT_EQ(log.size(), 2);
    // The first row holds the masked reply as received and the second the error object built from
    // its message, so both have to be masked.
    EXPECT_EQ(log[0].retorno, uR"({"status":"ERRO","message":"recusado: Basic *** ***"})"_qs);
    EXPECT_EQ(log[1].retorno, ErroJson(u"recusado: Basic *** ***"_qs));
}

// A long reply under the cap reaches its caller whole; its log rows keep a
// bounded beginning, marked as cut.
TEST_F(Webhook, RespostaLongaGravadaCortadaNoLog)
{
    // 200 * 1024 = 204800 letters plus 30 characters of JSON around them make 204830. All are
    // ASCII, so the byte count equals the character count.
    const QByteArray longa = R"({"status":"ERRO","message":")" + QByteArray(200 * 1024, 'm') + R"("})";
    servidor.on("POST", Caminho, StandInReply::json(200, longa));
    const QString resultado = TReclassificacao::Post_Reclassificacao(u"4501"_qs, u"I"_qs, u"FAT"_qs, u"N"_qs);
    // The caller gets the message alone, without the JSON around it, hence 204800 and not 204830.
    EXPECT_EQ(resultado.size(), 200 * 1024);
    const QList<LinhaLog> log = linhas();
    ASSERT_FALSE(log.isEmpty());
    // States the full length of the reply, 204830, so the row still tells how much was left out.
    const QString marca = u"\n[texto cortado: gravados 65536 de %1 caracteres]"_qs.arg(longa.size());
    EXPECT_TRUE(log.first().retorno.startsWith(QString::fromLatin1(longa.left(1000))));
    // The mark comes on top of the 65536 kept characters and is not counted within them.
    EXPECT_EQ(log.first().retorno.size(), 65536 + marca.size());
    EXPECT_TRUE(log.first().retorno.endsWith(marca)) << log.first().retorno.right(80).toStdString();
}

TEST_F(Webhook, DocumentosSemEnvio)
{
    // A success reply is ready, so a document sent by mistake would not fail on the way and would
    // show up in the request list.
    servidor.on("POST", Caminho, StandInReply::json(200, R"({"status":"OK","message":"recebido"})"));
    // Three cases end in "OK" because there is nothing to send. A document that exists but has no
    // item returns a message to the caller instead, also without a request or a log row.
    const struct {
        const char *id, *tipo, *resultado;
    } casos[] = {
        {"4503", "FAT", "OK"},  // no EFD material: nothing to send
        {"abc", "FAT", "OK"},   // not a number: read as 0, no document
        {"4501", "XX", "OK"},   // unknown kind
        {"4502", "FAT", "Não foi encontrado o item para a Reclassificacao informada: 4502"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TReclassificacao::Post_Reclassificacao(QString::fromLatin1(c.id), u"I"_qs,
                                                         QString::fromLatin1(c.tipo), u"N"_qs),
                  QString::fromUtf8(c.resultado));
    }
    // Checked once after the loop, which has no reset in between, so a request from any of the
    // four cases would be seen here.
    EXPECT_TRUE(servidor.requests().isEmpty());
    EXPECT_TRUE(linhas().isEmpty());

    // The resource or the API not configured: "OK" without calling.
    executa(u"UPDATE kavro_mat.integracao_api SET url = NULL WHERE id_integracao_api = 780"_qs);
    // The url stays NULL to the end of this test; the fixture's next SetUp() writes it again.
    EXPECT_EQ(TReclassificacao::Post_Reclassificacao(u"4501"_qs, u"I"_qs, u"FAT"_qs, u"N"_qs), u"OK"_qs);
    EXPECT_TRUE(servidor.requests().isEmpty());

    // Asked directly, an API without url is the error object, unlogged.
    TConexao conexao;
    int status = -1;
    // The same missing url that gave "OK" through Post_Reclassificacao gives an error object at
    // this level.
    EXPECT_EQ(conexao.RequestJson(u"QuorvaneWebhooks"_qs, u"I"_qs, u"webhooks/reclassificacao"_qs, u"1"_qs,
                                  Json::object(), status, u"I"_qs, u"N"_qs),
              ErroJson(u"URL API não informado."_qs));
    EXPECT_TRUE(linhas().isEmpty());
}

// The document of each kind as the receiver gets it; a delete letter logs
// as an exclusion and names "delete", still a POST; a mode other than "N"
// returns the reply itself.
TEST_F(Webhook, DocumentoDeCadaTipo)
{
    const QByteArray resposta = R"({"status":"OK","message":"recebido"})";
    servidor.on("POST", Caminho, StandInReply::json(200, resposta));
    // Product codes, quantity and weight are pasted in as raw JSON: "1002" becomes a bare number,
    // while a code passed with its own quotes becomes a JSON string. The one warehouse number is
    // used for both origin and destination.
    const auto item = [](const char *origem, int almoxarifado, const char *destino, const char *quantidade,
                         const char *peso) {
        const QByteArray a = QByteArray::number(almoxarifado);
        return QByteArray(R"({"codigo_produto_origem":)") + origem + R"(,"codigo_almoxarifado_origem":)" + a
             + R"(,"id_endereco_origem":" ","codigo_produto_destino":)" + destino
             + R"(,"codigo_almoxarifado_destino":)" + a + R"(,"id_endereco_destino":" ","quantidade":)" + quantidade
             + R"(,"peso":)" + peso + "}";
    };
    // The document prefix is not always the kind passed in: "OP" gives OP3001 and "EP" gives
    // EP3002, but "NF" gives NE6001.
    const struct {
        const char *id, *tipo, *operacao, *palavra, *identificador, *data, *documento;
        QByteArray itens;
    } casos[] = {
        {"3001", "OP", "D", "delete", "EXCLUSÃO", "2026-11-18 14:00:00", "OP3001", item("1002", 5, "1004", "2", "495.5")},
        {"6001", "NF", "U", "update", "ALTERAÇÃO", "2026-11-19 07:45:00", "NE6001",
         item(R"("11")", 3, R"("12")", "7", "414.5")},
        {"3002", "EP", "I", "insert", "INCLUSÃO", "2026-11-19 16:20:00", "EP3002",
         item(R"("12")", 4, "1002", "3", "176")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        // Empties the requests and the log, so the size checks below count this case alone.
        reinicia();
        EXPECT_EQ(TReclassificacao::Post_Reclassificacao(QString::fromLatin1(c.id), QString::fromLatin1(c.operacao),
                                                         QString::fromLatin1(c.tipo), u"S"_qs),
                  QString::fromUtf8(resposta));
        // Stops the test when nothing was sent, since the next lines read the last request.
        ASSERT_EQ(servidor.requests().size(), 1);
        EXPECT_EQ(servidor.lastRequest().method, "POST");
        // A byte comparison, so key order, spacing and number format all count: a weight of 495.5
        // must not be written as 495.50.
        EXPECT_EQ(servidor.lastRequest().body,
                  QByteArray(R"({"documento":"Reclassificacao","operacao":")") + c.palavra + R"(","id_integracao":)"
                      + c.id + R"(,"dados":{"codigo_empresa":1,"data":")" + c.data + R"(","documento":")"
                      + c.documento + R"(","itens":[)" + c.itens + "]}}");
        const QList<LinhaLog> log = linhas();
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0].identificador, QString::fromUtf8(c.identificador));
    }
    // The exchange also updates the resource row itself. This reads what is left there after the
    // last case.
    EXPECT_EQ(valor(u"SELECT ultima_mensagem FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = 780"_qs),
              u"Integração OK"_qs);
}

TEST_F(Webhook, RecursoSemCaminhoVaiAoEnderecoDaApiSemLog)
{
    // Without a stored path the request goes to the API's address alone, which is why the reply is
    // registered on "/".
    executa(u"UPDATE kavro_mat.integracao_recurso SET stored_procedure = NULL WHERE id_integracao_recurso = 780"_qs);
    servidor.on("POST", "/", StandInReply::json(200, R"({"status":"OK","message":"recebido"})"));
    EXPECT_EQ(TReclassificacao::Post_Reclassificacao(u"4501"_qs, u"I"_qs, u"FAT"_qs, u"N"_qs), u"OK"_qs);
    // reinicia() does not restore this column, so the test does it itself, and before the ASSERT,
    // which would leave the function on failure.
    executa(u"UPDATE kavro_mat.integracao_recurso SET stored_procedure = 'webhooks/reclassificacao'"
            " WHERE id_integracao_recurso = 780"_qs);
    ASSERT_EQ(servidor.requests().size(), 1);
    EXPECT_EQ(servidor.lastRequest().path, "/");
    // The exchange succeeded, yet no row is expected, unlike the same document sent with a path.
    EXPECT_TRUE(linhas().isEmpty());
}

// Another API with a resource of the same name and path: the exchange is
// logged on the webhook API's own resource.
TEST_F(Webhook, LogNoRecursoDaPropriaApi)
{
    // The rival API is tied to company 1, the company of document 4501, so the company alone does
    // not tell the two apart.
    testsupport::execAdmin("INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome, url) VALUES (700, 'Outra', 'https://127.0.0.1:9');"
                           "INSERT INTO kavro_mat.integracao_api_empresa VALUES (700, 1)");
    executa(uR"(INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso,
                    stored_procedure) VALUES (700, 700, 'Reclassificacao', 'webhooks/reclassificacao'))"_qs);
    servidor.on("POST", Caminho, StandInReply::json(200, R"({"status":"OK","message":"recebido"})"));
    EXPECT_EQ(TReclassificacao::Post_Reclassificacao(u"4501"_qs, u"I"_qs, u"FAT"_qs, u"N"_qs), u"OK"_qs);
    // Joins the resource ids of all rows, so "780" proves both the right resource and a single
    // row: two rows would read "780,780".
    EXPECT_EQ(valor(u"SELECT string_agg(id_integracao_recurso::text, ',') FROM kavro_mat.integracao_log"_qs), u"780"_qs);
    // The resource row carries the API's id, so it is removed before the API row. reinicia() does
    // not touch either, and later tests would find them.
    executa(u"DELETE FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = 700"_qs);
    executa(u"DELETE FROM kavro_mat.integracao_api WHERE id_integracao_api = 700"_qs);
}
