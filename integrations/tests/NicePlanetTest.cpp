// The livestock-compliance client against a stand-in of the NicePlanet API
// (HTTPS with the test CA). The replies are written by hand in the shapes the
// service answers: the login's token, a new request's id, the request's
// state and the monitoring verdict as arrays. Demo: the API SMGEO (823) and
// the property 7761 of db/776 and db/777.

#include "integrations/U_NicePlanetAPI.h"

#include "platform/net/Json.h"

#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInServer.h"
#include "testsupport/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The fixed id 4321 in Consulta and Monitoramento is the one the scripted creation reply hands out
// as insert_id and the one the fetch tests pass in, so the three must change together.
const QByteArray Login = "/api/auth/login";
const QByteArray Solicitacao = "/api/solicitacao";
const QByteArray Consulta = "/api/solicitacao/consulta/4321";
const QByteArray Monitoramento = "/api/monitoramento/4321";
// The property test repeats this text inside its expected request body, so a change here has to be
// made there too.
const char *const Car = "PA-1506138-0A1B2C3D4E5F";

TEST(NicePlanetRegrasTest, TheServiceDatesAndDescriptions)
{
    using namespace NicePlanet;
    // The service writes its moments with a "T" or with a space between date and time, and both
    // must give the same value; the date alone is accepted as well.
    EXPECT_EQ(DataServico(QStringLiteral("2024-03-05T10:20:30")).toDateTime(), DateTime::fromDateTime(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(DataServico(QStringLiteral("2024-03-05 10:20:30")).toDateTime(), DateTime::fromDateTime(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(DataServico(QStringLiteral("2024-03-05")).toDateTime(), DateTime::fromDate(2024, 3, 5));
    // Unreadable input gives a null date and no exception. The cases are empty, blanks, day-first
    // order, month 13 and a plain word; a record with an empty date field relies on this.
    for (const char *t : {"", "   ", "05/03/2024", "2024-13-05T10:20:30", "nada"})
        EXPECT_TRUE(DataServico(QString::fromLatin1(t)).isNull()) << t;
    EXPECT_EQ(DescricaoSituacaoSolicitacao(QStringLiteral("3")), "Dados Insuficientes");
    // An unknown situation code gives an empty description, not an error.
    EXPECT_EQ(DescricaoSituacaoSolicitacao(QStringLiteral("9")), "");
    EXPECT_EQ(DescricaoSituacaoMonitoramento(QStringLiteral("2")), "Alerta");
}

// Joins the test database with a local HTTPS server. SetUp leads the client to that server and
// scripts a login that succeeds; a test then scripts the paths it needs, runs the client and
// checks three things: the record returned, the requests received and the log rows written.
class NicePlanetTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // The server shows a certificate of the test CA, so the client must be told of that CA
        // before its first connection.
        qputenv("VALTRINO_CA_FILE", StandInServer::testCaFile().toUtf8());
        // The port differs from run to run, so the address kept in the database is rewritten for
        // every test. It ends in "/api/", which is why the paths scripted and expected in the
        // tests begin that way.
        testsupport::execAdmin(QStringLiteral("UPDATE kavro_mat.integracao_api SET url = 'https://127.0.0.1:%1/api/' "
                                              "WHERE id_integracao_api = 823")
                                   .arg(servidor.port())
                                   .toStdString());
        // The default login reply. Its token must come back as the X-Token header of the requests
        // that follow; tests of a refused login script this path again.
        servidor.on("POST", Login, StandInReply::json(200, R"({"X-Token":"tok-7f3a9c"})"));
    }
    void TearDown() override
    {
        // The variable belongs to the whole process, so left set it would reach the tests that run
        // afterwards.
        qunsetenv("VALTRINO_CA_FILE");
        // One test sets this id to NULL through the same admin call. Restoring it here rather than
        // in that test means it is also put back when an ASSERT ends the test early.
        testsupport::execAdmin("UPDATE kavro_pec.pecuarista SET id_integracao = '5501' WHERE id_pecuarista = 7761");
        DataBaseTest::TearDown();
    }
    // Builds a new client per call, so each call that gets as far as the service logs in again. An
    // empty idSolicitacao makes the client post a new request; a filled one makes it fetch that
    // request.
    TMonitoramento obtem(const QString &car, const QString &idSolicitacao)
    {
        tNicePlanetAPI api(*db);
        return api.obterMonitoramento(car, QStringLiteral("12"), QStringLiteral("0"), idSolicitacao, false, QStringLiteral("1"),
                                      QStringLiteral("URGENTE"), QStringLiteral("7761"));
    }
    // The last log row of a key: "resource|key|identifier|situation|message".
    QString linhaDoLog(const QString &chave)
    {
        // A key can have several rows, so the highest id wins. In SQL one null operand makes the
        // whole concatenation null, so a row with any of these columns null loses the others too.
        // The key is placed between quotes in the text and must hold none itself.
        return valor(QStringLiteral("SELECT r.nome_recurso || '|' || l.chave || '|' || l.identificador || '|' || l.situacao"
                                    "       || '|' || l.mensagem_retorno"
                                    "  FROM kavro_mat.integracao_log l JOIN kavro_mat.integracao_recurso r"
                                    "    ON r.id_integracao_recurso = l.id_integracao_recurso"
                                    " WHERE l.chave = '%1' ORDER BY l.id_integracao_log DESC LIMIT 1")
                         .arg(chave));
    }
    // Gives "METHOD path" in order of arrival. The list grows over the whole test until
    // clearRequests, so a second call in the same test appends to what the first one left.
    QStringList caminhos() const
    {
        QStringList r;
        for (const StandInRequest &q : servidor.requests())
            r << QString::fromLatin1(q.method + ' ' + q.path);
        return r;
    }

    // googletest builds a new fixture object for every test, so each has its own server with an
    // empty request list. As a member it exists before SetUp asks for its port.
    StandInServer servidor{StandInServer::testCertificate()};
};

TEST_F(NicePlanetTest, ANewMonitoringRequest)
{
    servidor.on("POST", Solicitacao,
                StandInReply::json(200, R"({"error":false,"insert_id":4321,"status_solicitacao":"0","status":"ok",)"
                                        R"("data_solicitacao":"2024-03-05T10:20:30","data_conclusao":""})"));
    // The empty second argument asks for a new request, so the id checked next can come only from
    // insert_id, which the service sends as a number and the record holds as text.
    const TMonitoramento m = obtem(QString::fromLatin1(Car), QString());
    EXPECT_EQ(m.idSolicitacao, "4321");
    EXPECT_EQ(m.status_solicitacao, "0");
    EXPECT_EQ(m.status_solicitacao_descricao, "Em Aberto");
    EXPECT_EQ(m.status_servico, "ok");
    EXPECT_EQ(m.data_solicitacao.toDateTime(), DateTime::fromDateTime(2024, 3, 5, 10, 20, 30));
    // The empty data_conclusao of the reply must end as a null date: the request is still open.
    EXPECT_TRUE(m.data_conclusao.isNull());
    // An ASSERT, because the lines below index the list and must not run when a request is absent.
    ASSERT_EQ(caminhos(), (QStringList{"POST /api/auth/login", "POST /api/solicitacao"}));
    const StandInRequest login = servidor.requests().at(0);
    // The bodies are compared byte for byte, so the order of the pairs counts as well as their
    // values.
    EXPECT_EQ(login.body, R"({"email":"compras@valtrino.test","senha":"Smgeo#Demo2026","dominio":"valtrino"})");
    // The token is what this call obtains, so the login itself must go out without one.
    EXPECT_FALSE(login.hasHeader("X-Token"));
    const StandInRequest pedido = servidor.requests().at(1);
    EXPECT_EQ(pedido.header("X-Token"), "tok-7f3a9c");
    EXPECT_EQ(pedido.header("Content-Type"), "application/json");
    // "12", "1" and "URGENTE" are arguments of obtem, but 5501 and 9001 are not: the client has to
    // find them itself. 5501 is the producer's id_integracao, the column that TearDown restores.
    EXPECT_EQ(pedido.body,
              R"({"pecuarista":"5501","propriedade":"9001","unidade_origem":"12","prioridade":"1","observacoes":"URGENTE"})");
}

// The fetch of an existing request: the verdict of an answered one, and
// the other situations.
TEST_F(NicePlanetTest, FetchingARequestAndItsMonitoring)
{
    // The parecer comes with this first reply and the remaining verdict fields with the monitoring
    // reply, so the record checked below is put together from two requests.
    servidor.on("GET", Consulta,
                StandInReply::json(200, R"([{"status":"ok","status_solicitacao":"2","parecer":"SEM RESTRIÇÕES",)"
                                        R"("data_conclusao":"2024-03-06 08:00:00"}])"));
    // No "anotacoes"; the PDF link with its slashes escaped twice.
    servidor.on("GET", Monitoramento,
                StandInReply::json(200, R"([{"situacao":"1","id":777,"biomas":"AMAZÔNIA","latitude":"-8.03",)"
                                        R"("longitude":"-50.03","tipo_monitoramento":"COMPLETO",)"
                                        R"("data_monitoramento":"2024-03-06T07:59:00","status":"ATIVO",)"
                                        R"("data_cadastro_partida":"","blockChainHash":"0xab12",)"
                                        R"("PDF":"https:\\/\\/docs.niceplanet.test\\/r\\/777.pdf"}])"));
    TMonitoramento m = obtem(QString::fromLatin1(Car), QStringLiteral("4321"));
    EXPECT_EQ(m.idSolicitacao, "4321");
    EXPECT_EQ(m.status_solicitacao, "2");
    EXPECT_EQ(m.status_solicitacao_descricao, "Respondida");
    EXPECT_EQ(m.data_conclusao.toDateTime(), DateTime::fromDateTime(2024, 3, 6, 8, 0, 0));
    // Here "1" is the situacao of the monitoring; status_solicitacao above is the state of the
    // request. The two code lists are separate: 1 means "Liberado" here, while 2 means
    // "Respondida" there.
    EXPECT_EQ(m.status_monitoramento, "1");
    EXPECT_EQ(m.status_monitoramento_descricao, "Liberado");
    EXPECT_EQ(m.monitoramento, "777");
    EXPECT_EQ(m.bioma, "AMAZÔNIA");
    EXPECT_EQ(m.parecer, "SEM RESTRIÇÕES");
    EXPECT_EQ(m.anotacoes, "");
    EXPECT_EQ(m.blockChainHash, "0xab12");
    EXPECT_EQ(m.data_monitoramento.toDateTime(), DateTime::fromDateTime(2024, 3, 6, 7, 59, 0));
    EXPECT_TRUE(m.data_cadastro_partida.isNull());
    // In the raw literal the slash follows two backslashes. Reading the JSON leaves one of them,
    // and the client must drop that one too, so r\\/777.pdf becomes r\/777.pdf and ends as
    // r/777.pdf.
    EXPECT_EQ(m.pdf, "https://docs.niceplanet.test/r/777.pdf");
    // The state of the request is asked before its monitoring, and the one login serves both.
    EXPECT_EQ(caminhos(), (QStringList{"POST /api/auth/login", "GET /api/solicitacao/consulta/4321",
                                       "GET /api/monitoramento/4321"}));
    EXPECT_EQ(servidor.requests().at(2).header("X-Token"), "tok-7f3a9c");

    // Still under analysis: no monitoring yet, the request stays.
    servidor.on("GET", Consulta, StandInReply::json(200, R"([{"status":"ok","status_solicitacao":"1"}])"));
    // Scripting a path again takes the place of its earlier reply. The empty array is how the
    // service says that it has no monitoring for the request.
    servidor.on("GET", Monitoramento, StandInReply::json(200, "[]"));
    m = obtem(QString::fromLatin1(Car), QStringLiteral("4321"));
    // The id survives, so the caller can ask again later. The missing monitoring shows in the "0"
    // and in status_servico, whose text replaces the "ok" that the first reply carried.
    EXPECT_EQ(m.idSolicitacao, "4321");
    EXPECT_EQ(m.status_solicitacao, "1");
    EXPECT_EQ(m.status_monitoramento, "0");
    EXPECT_EQ(m.status_servico, "Monitoramento não localizado!");

    // Insufficient data: the verdict's text is the failure.
    servidor.on("GET", Consulta,
                StandInReply::json(200, R"([{"status":"ok","status_solicitacao":"3","parecer":"CAR CANCELADO"}])"));
    // The monitoring path still answers with the empty array scripted above, yet the message must
    // be the parecer, "CAR CANCELADO", and not the text about a monitoring not found.
    m = obtem(QString::fromLatin1(Car), QStringLiteral("4321"));
    EXPECT_EQ(m.status_solicitacao, "3");
    EXPECT_EQ(m.status_solicitacao_descricao, "Dados Insuficientes");
    EXPECT_EQ(m.smessage, "CAR CANCELADO");
}

// Failures before any request: no CAR, a producer without the service's id,
// and a refused login.
TEST_F(NicePlanetTest, FailuresAreToldInTheRecord)
{
    // Without a CAR the client stops before the login. This step has to come first, since the
    // check for an empty request list would fail after any call that reaches the server.
    TMonitoramento m = obtem(QString(), QString());
    EXPECT_EQ(m.status_servico, "Monitoramento Propriedade Rural - CAR não Informado");
    EXPECT_EQ(m.status_monitoramento, "0");
    EXPECT_EQ(m.status_solicitacao, "3");
    EXPECT_TRUE(m.idSolicitacao.isEmpty());
    EXPECT_TRUE(servidor.requests().isEmpty());

    // With no id of the service the producer can't be named in a new request. The login has gone
    // out by then, so the list below holds that and no post of the request.
    testsupport::execAdmin("UPDATE kavro_pec.pecuarista SET id_integracao = NULL WHERE id_pecuarista = 7761");
    m = obtem(QString::fromLatin1(Car), QString());
    EXPECT_EQ(m.status_servico, QStringLiteral("Vínculo não localizado para a propriedade CAR ") + QString::fromLatin1(Car));
    EXPECT_EQ(m.status_solicitacao, "3");
    EXPECT_EQ(caminhos(), QStringList{"POST /api/auth/login"});

    // Emptied so that the next exact list counts the third call alone; the login of the second
    // call would otherwise be in it.
    servidor.clearRequests();
    servidor.on("POST", Login, StandInReply::json(401, R"({"message":"Usuário ou senha inválidos"})"));
    // A request id is given and the producer's id is still NULL, but the refused login ends the
    // call first: its text fills both message fields and the request is not looked up.
    m = obtem(QString::fromLatin1(Car), QStringLiteral("4321"));
    EXPECT_EQ(m.status_servico, "Usuário ou senha inválidos");
    EXPECT_EQ(m.smessage, "Usuário ou senha inválidos");
    EXPECT_EQ(caminhos(), QStringList{"POST /api/auth/login"});
}

// A request the service refuses with its own message (an error status, no
// "error" pair) is a failure told in that message, never a success.
TEST_F(NicePlanetTest, ARefusedRequestIsAFailure)
{
    // The reply has no "error" pair, so the status 422 is all that marks it as a failure. The
    // record then carries the codes "3" and "0", the same as for a missing CAR.
    servidor.on("POST", Solicitacao, StandInReply::json(422, R"({"message":"Propriedade sem cadastro no domínio"})"));
    TMonitoramento m = obtem(QString::fromLatin1(Car), QString());
    EXPECT_EQ(m.status_servico, "Propriedade sem cadastro no domínio");
    EXPECT_EQ(m.status_solicitacao, "3");
    EXPECT_EQ(m.status_monitoramento, "0");
    EXPECT_TRUE(m.idSolicitacao.isEmpty());

    servidor.on("GET", Consulta, StandInReply::json(404, R"({"message":"Solicitação não encontrada"})"));
    m = obtem(QString::fromLatin1(Car), QStringLiteral("4321"));
    EXPECT_EQ(m.status_servico, "Solicitação não encontrada");
    // The id passed in is emptied after a refusal, whereas a request still under analysis keeps
    // it.
    EXPECT_TRUE(m.idSolicitacao.isEmpty());
    // After a refused look-up the client must not go on to ask for the monitoring.
    EXPECT_FALSE(caminhos().contains(QString::fromLatin1("GET " + Monitoramento)));
}

// No log row of the scenarios carries the password or a token.
TEST_F(NicePlanetTest, TheLogNeverHoldsThePasswordOrAToken)
{
    // Marks the end of the log before the scenarios so that only rows written by this test are
    // read. On an empty table coalesce gives 0, and the condition "greater than 0" then takes
    // every row.
    const int antes = valor(QStringLiteral("SELECT coalesce(max(id_integracao_log), 0) FROM kavro_mat.integracao_log")).toInt();
    // The service repeats the token inside its own message. Masking pairs by their name would miss
    // it there, so this reply checks that free text is masked as well.
    servidor.on("POST", Solicitacao, StandInReply::json(200, R"({"error":true,"message":"Token tok-7f3a9c sem permissão"})"));
    obtem(QString::fromLatin1(Car), QString());
    // The same for the password, this time in the message of a refused login.
    servidor.on("POST", Login, StandInReply::json(401, R"({"message":"Senha Smgeo#Demo2026 expirada"})"));
    obtem(QString::fromLatin1(Car), QString());
    Query q(*db);
    q.SQL.SetText(QStringLiteral("SELECT r.nome_recurso, l.situacao, l.json_envio, l.json_retorno, l.mensagem_retorno "
                                 "FROM kavro_mat.integracao_log l JOIN kavro_mat.integracao_recurso r "
                                 "ON r.id_integracao_recurso = l.id_integracao_recurso "
                                 "WHERE l.id_integracao_log > %1 ORDER BY l.id_integracao_log")
                      .arg(antes));
    q.Open();
    QStringList linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList campos;
        // All the columns read are joined, so one search per row covers the JSON sent, the JSON
        // received and the message.
        for (int i = 0; i < q.FieldCount(); ++i)
            campos << q.Fields(i).AsString();
        linhas << campos.join(u'|');
    }
    // Two calls leave two rows each. The ASSERT guards the indexes below; the fourth row is
    // searched for the two texts but not checked further.
    ASSERT_EQ(linhas.size(), 4) << linhas.join(u'\n').toStdString();
    for (const QString &l : linhas) {
        EXPECT_FALSE(l.contains(u"Smgeo#Demo2026")) << l.toStdString();
        EXPECT_FALSE(l.contains(u"tok-7f3a9c")) << l.toStdString();
    }
    EXPECT_TRUE(linhas.at(0).startsWith(u"autenticacao|Executada|")) << linhas.at(0).toStdString();
    // The pairs stay in the logged JSON with their values replaced, the password in what was sent
    // and the token in what came back, so the row still shows the shape of the exchange.
    EXPECT_TRUE(linhas.at(0).contains(u"\"senha\":\"***\"")) << linhas.at(0).toStdString();
    EXPECT_TRUE(linhas.at(0).contains(u"\"X-Token\":\"***\"")) << linhas.at(0).toStdString();
    // The closing bar matters: it tells the situation "Falha" of a refused request from "Falha na
    // Execução", the situation of the refused login in the next row.
    EXPECT_TRUE(linhas.at(1).startsWith(u"solicitacao|Falha|")) << linhas.at(1).toStdString();
    EXPECT_TRUE(linhas.at(2).startsWith(u"autenticacao|Falha na Execução|{\"email\":\"***\",\"senha\":\"***\""))
        << linhas.at(2).toStdString();
}

} // namespace

namespace {

// The property of a CAR and its producer, found by the document of the
// property's entity (a CNPJ, formatted) with the token given; a producer the
// service does not know by document is taken from the property's bonds.
TEST_F(NicePlanetTest, ThePropertyOfACarAndItsProducer)
{
    // The id is a number here and a text in the producer's reply; the record must hold both as
    // text.
    servidor.on("POST", "/api/propriedade", StandInReply::json(200, R"([{"id":9001,"status":"ATIVA"}])"));
    servidor.on("POST", "/api/pecuarista", StandInReply::json(200, R"([{"id":"5501","status":"ATIVO"}])"));
    tNicePlanetAPI api(*db);
    // The last argument is a token the caller already has, so the first request goes out with no
    // login before it.
    TPropriedade p = api.listarPropriedade(QString::fromLatin1(Car), QStringLiteral("0"), QStringLiteral("tok-dado"));
    EXPECT_EQ(p.idPropriedade + u'|' + p.status + u'|' + p.pecuarista.idPecuarista + u'|' + p.pecuarista.status,
              "9001|ATIVA|5501|ATIVO");
    // The token given serves the property; the producer's look-up logs in.
    ASSERT_EQ(caminhos(), (QStringList{"POST /api/propriedade", "POST /api/auth/login", "POST /api/pecuarista"}));
    EXPECT_EQ(servidor.requests().at(0).header("X-Token"), "tok-dado");
    EXPECT_EQ(servidor.requests().at(0).body, QByteArray(R"({"car":"PA-1506138-0A1B2C3D4E5F"})"));
    // The document travels under the name "cpf" although it is a CNPJ, with its dots, slash and
    // dash kept.
    EXPECT_EQ(servidor.requests().at(2).body, QByteArray(R"({"cpf":"45.678.901/0001-75"})"));
    EXPECT_EQ(servidor.requests().at(2).header("X-Token"), "tok-7f3a9c");

    // The service says "not found" with status 200 and the bare word FALSE, so the status alone
    // does not tell that the look-up failed. The client must then turn to the bonds of property
    // 9001.
    servidor.on("POST", "/api/pecuarista", StandInReply::text(200, "FALSE"));
    // The first bond belongs to another property, so taking the first entry would give 11. The
    // client has to match 9001 and take 5502.
    servidor.on("GET", "/api/vinculos/9001",
                StandInReply::json(200, R"([{"propriedade":9002,"pecuarista":11},{"propriedade":9001,"pecuarista":5502}])"));
    p = api.listarPropriedade(QString::fromLatin1(Car), QStringLiteral("0"), QStringLiteral("tok-dado"));
    EXPECT_EQ(p.pecuarista.idPecuarista, "5502");
    EXPECT_EQ(caminhos().last(), "GET /api/vinculos/9001");
    // Five rows in order: property and producer of the first call, then property, failed producer
    // and bonds of the second. The logins are logged under another resource and fall outside the
    // filter. The query has no lower id, so it counts on finding no earlier rows of these
    // resources.
    EXPECT_EQ(valor("SELECT string_agg(situacao || ':' || mensagem_retorno, '|' ORDER BY id_integracao_log)"
                    " FROM kavro_mat.integracao_log WHERE id_integracao_recurso IN (8235, 8236, 8237)"),
              QStringLiteral("Executada:Operação realizada com sucesso!|Executada:Operação realizada com sucesso!|"
                             "Executada:Operação realizada com sucesso!|Falha na Execução:Pecuarista não localizado!|"
                             "Executada:Operação realizada com sucesso!"));
}

TEST_F(NicePlanetTest, AnUnknownCarRaisesAndAProducerLookUpTellsItsFailures)
{
    // The same bare word in small letters, which must be understood like the FALSE of the test
    // above.
    servidor.on("POST", "/api/propriedade", StandInReply::text(200, "false"));
    tNicePlanetAPI api(*db);
    try {
        // An unknown property is raised as an exception, while the producer look-up below puts its
        // failures in the status of the record it returns.
        api.listarPropriedade(QStringLiteral("MT-0000"), QStringLiteral("0"), QString());
        // Without this line a call that returned normally would pass the test unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "Propriedade não encontrada para o car MT-0000! Por forvor verifique");
    }
    EXPECT_EQ(api.listarPecuarista(QString(), QStringLiteral("0")).status, "CPF não Informado");
    servidor.on("POST", "/api/pecuarista", StandInReply::json(400, R"({"status":"error","message":"CPF inválido"})"));
    const TPecuarista p = api.listarPecuarista(QStringLiteral("123"), QStringLiteral("77"));
    EXPECT_EQ(p.idPecuarista, "");
    // The client wraps the service's message: the operation in front and the document looked up
    // behind, so the log row alone tells which document failed.
    EXPECT_EQ(p.status, "Listar Pecuarista - CPF inválido - CPF: 123");
    // The second argument, 77, goes only to the log here, as the key "OC 77" and in the
    // identifier.
    EXPECT_EQ(valor("SELECT situacao || '|' || mensagem_retorno FROM kavro_mat.integracao_log"
                    " WHERE id_integracao_recurso = 8235 AND chave = 'OC 77' AND identificador = 'Ordem Compra Gado - 77'"),
              "Falha na Execução|Listar Pecuarista - CPF inválido - CPF: 123");
}

} // namespace

namespace {

// --- Registration ------------------------------------------------------------------------------

using Operacao = std::function<QString(tNicePlanetAPI &, const QString &id, const QString &json, QString &retorno)>;

// A record as "id|status" ("id|url|status" for a file), whatever its kind.
QString campos(const TPecuarista &r) { return r.idPecuarista + u'|' + r.status; }
// One overload per record type, so the operacao template can call campos on whatever record a
// member returns; a new kind of record needs its own overload.
QString campos(const TPropriedade &r) { return r.idPropriedade + u'|' + r.status; }
QString campos(const TVinculo &r) { return r.idVinculo + u'|' + r.status; }
QString campos(const TNFe &r) { return r.idNFe + u'|' + r.status; }
QString campos(const TGTA &r) { return r.idGTA + u'|' + r.status; }
// A file has three parts, so "12||" in the table below means id 12 with neither address nor
// status.
QString campos(const TArquivo &r) { return r.idArquivo + u'|' + r.url + u'|' + r.status; }

// The members return different record types and so could not share one table. The compiler deduces
// R from the member passed, and the wrapper turns each record into text, which gives all of them
// the one type Operacao.
template <typename R>
Operacao operacao(R (tNicePlanetAPI::*membro)(const QString &, const QString &, QString &))
{
    // The member pointer is captured by value because the lambda outlives this call. The client is
    // a parameter instead, so each case can run on a new one.
    return [membro](tNicePlanetAPI &api, const QString &id, const QString &json, QString &retorno) {
        return campos((api.*membro)(id, json, retorno));
    };
}

// The table fills this by position, so the order of the fields is the order of the values in its
// rows.
struct CasoCadastro {
    const char *nome;
    Operacao executa;
    const char *id;
    QByteArray metodo, caminho, resposta;
    const char *registro; // the record read, "id|status"
    // The middle part is also the key by which the test looks up the row.
    const char *log;      // resource|key|identifier of its row
};

// Every operation gets this same text, whatever its subject, because the client is expected to
// pass the caller's JSON on unchanged.
const char *const Corpo = R"({"cpf_cnpj":"45.678.901/0001-75","nome":"Fazenda Boa Vista"})";

// The JSON operations of the family: each request as the service takes it
// (method, resource, the caller's JSON as it is, the token), the reply read
// into the record (a service's trailing text cut where the operation cuts
// it), one row under the operation's resource.
TEST_F(NicePlanetTest, EachRegistrationSendsItsRequestReadsTheReplyAndLogs)
{
    // The replies differ on purpose: 5501.0 must read as "5501", the id may sit in insert_id or in
    // the first entry of "dados", and text after the last brace may follow. The replies to the
    // updates carry no id, so the record takes the one passed in.
    const CasoCadastro casos[] = {
        {"inserirPecuarista", operacao(&tNicePlanetAPI::inserirPecuarista), "7761", "POST", "/api/pecuarista/novo",
         R"({"error":false,"insert_id":5501.0})", "5501|", "pecuarista_novo|PEC 7761|Pecuarista - 7761"},
        {"inserirPropriedade", operacao(&tNicePlanetAPI::inserirPropriedade), "7761", "POST", "/api/propriedade/nova",
         R"({"error":false,"dados":[{"id":9001,"status":"ATIVA"}]})", "9001|ATIVA",
         "propriedade_nova|PRO 7761|Propriedade - 7761"},
        // Already registered: the service's record is taken.
        {"inserirVinculo", operacao(&tNicePlanetAPI::inserirVinculo), "31", "POST", "/api/vinculo/novo",
         R"({"error":true,"message":"Vínculo já cadastrado","dados":[{"id":"77","status":"ATIVO"}]})", "77|ATIVO",
         "vinculo_novo|VCL 31|Vinculo - 31"},
        {"inserirNFe", operacao(&tNicePlanetAPI::inserirNFe), "4712", "POST", "/api/nfe/nova",
         "{\"error\":false,\"insert_id\":\"880\"}\n<!-- 0.021s -->", "880|", "nfe_nova|NFe 4712|NFe - 4712"},
        {"inserirGTA", operacao(&tNicePlanetAPI::inserirGTA), "15", "POST", "/api/gta/nova", R"({"insert_id":"91"}])",
         "91|", "gta_nova|GTA 15|GTA - 15"},
        {"alterarPecuarista", operacao(&tNicePlanetAPI::alterarPecuarista), "5501", "PUT", "/api/pecuarista/editar",
         R"({"error":false})", "5501|", "pecuarista_editar|PEC 5501|Pecuarista - 5501"},
        {"alterarPropriedade", operacao(&tNicePlanetAPI::alterarPropriedade), "9001", "PUT", "/api/propriedade/editar",
         R"({"error":false})", "9001|", "propriedade_editar|PRO 9001|Propriedade - 9001"},
        {"alterarVinculo", operacao(&tNicePlanetAPI::alterarVinculo), "77", "PUT", "/api/vinculo/editar",
         R"({"error":false})", "77|", "vinculo_editar|VCL 77|Vinculo - 77"},
        {"alterarNFe", operacao(&tNicePlanetAPI::alterarNFe), "880", "PUT", "/api/nfe/editar", "{\"error\":false}\r\n",
         "880|", "nfe_editar|NFe 880|NFe - 880"},
        {"alterarArquivoPecuarista", operacao(&tNicePlanetAPI::alterarArquivoPecuarista), "12", "PUT",
         "/api/pecuarista/files/editar", R"({"error":false})", "12||",
         "pecuarista_files_editar|APC 12|Arquivo Pecuarista - 12"},
        {"alterarArquivoPropriedade", operacao(&tNicePlanetAPI::alterarArquivoPropriedade), "13", "PUT",
         "/api/propriedade/files/editar", R"({"error":false})", "13||",
         "propriedade_files_editar|APR 13|Arquivo Proprietario - 13"},
    };
    for (const CasoCadastro &c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptied per case so that index 1 is this case's request; the new client below logs in
        // again, which gives the expected index 0.
        servidor.clearRequests();
        servidor.on(c.metodo, c.caminho, StandInReply::json(200, c.resposta));
        tNicePlanetAPI api(*db);
        QString retorno;
        EXPECT_EQ(c.executa(api, QString::fromLatin1(c.id), QString::fromUtf8(Corpo), retorno), QString::fromUtf8(c.registro));
        ASSERT_EQ(caminhos(), (QStringList{"POST /api/auth/login", QString::fromLatin1(c.metodo + ' ' + c.caminho)}));
        const StandInRequest pedido = servidor.requests().at(1);
        EXPECT_EQ(pedido.body, QByteArray(Corpo));
        EXPECT_EQ(pedido.header("Content-Type"), "application/json");
        EXPECT_EQ(pedido.header("X-Token"), "tok-7f3a9c");
        // The reply as it came, or cut after its last "}".
        EXPECT_TRUE(!retorno.isEmpty() && c.resposta.startsWith(retorno.toUtf8()) && retorno.endsWith(u'}'))
            << retorno.toStdString();
        const QString log = QString::fromUtf8(c.log);
        // section(1, 1) takes the second part between bars: "pecuarista_novo|PEC 7761|Pecuarista -
        // 7761" gives "PEC 7761".
        EXPECT_EQ(linhaDoLog(log.section(u'|', 1, 1)),
                  log + QStringLiteral("|Executada|Operação realizada com sucesso!"));
    }
}

// The file operations post a multipart form: one field per pair of the
// caller's JSON, then the file the pair "file" names, under its base name and
// media type; the record takes the id and the address without backslashes.
TEST_F(NicePlanetTest, AFileIsPostedAsAMultipartForm)
{
    // The folder and the file in it are removed when this object goes out of scope, so it must
    // live until the last call that reads the file.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("car-fazenda.pdf"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Bytes a form must carry as they are: a NUL, a line break, a dash pair.
    QByteArray conteudo("%PDF-1.4\r\n");
    // Added on its own because a QByteArray built from a C string ends at the first NUL.
    conteudo += '\0';
    // The space after \xff is needed: a hex escape takes in every hex digit that follows, and the
    // "b" of "bin" is one.
    conteudo += "\xff bin\xc3\xa1rio\r\n--";
    f.write(conteudo);
    // Closing writes out what QFile still buffers; the client opens the file by name and would
    // otherwise find it short.
    f.close();
    // Here the id and the address sit inside "dados", the id as text; the next reply has them at
    // the top level with the id as a number. Both shapes must be read.
    servidor.on("POST", "/api/pecuarista/files/novo",
                StandInReply::json(200, R"({"error":false,"dados":{"insert_id":"412","url":"https:\\/\\/files.niceplanet.test\\/412.pdf"}})"));
    servidor.on("POST", "/api/propriedade/files/novo", StandInReply::json(200, R"({"insert_id":413,"url":"arquivos/413"})"));
    // The key is written "FILE" in capitals, yet it must be recognised as the file and sent under
    // the name "file". The other pairs become form fields in the order given here.
    const Json json{{"pecuarista", 5501}, {"descricao", "Cartão de produtor"}, {"FILE", arquivo.toStdString()}};
    tNicePlanetAPI api(*db);
    QString retorno;
    const TArquivo a = api.inserirArquivoPecuarista(QStringLiteral("5501"), JsonTexto(json), retorno);
    EXPECT_EQ(a.idArquivo + u'|' + a.url + u'|' + a.status, "412|https://files.niceplanet.test/412.pdf|");
    ASSERT_EQ(caminhos(), (QStringList{"POST /api/auth/login", "POST /api/pecuarista/files/novo"}));
    const StandInRequest pedido = servidor.requests().at(1);
    EXPECT_TRUE(pedido.header("Content-Type").startsWith("multipart/form-data; boundary=")) << pedido.header("Content-Type").toStdString();
    int tipos = 0;
    // Counts the Content-Type lines of the request itself. There must be one, since a second line
    // with the JSON type would contradict the form's boundary. Each comparison adds 0 or 1.
    for (const QByteArray &l : pedido.headerLines)
        tipos += l.toLower().startsWith("content-type:");
    EXPECT_EQ(tipos, 1);
    // The client sends the media type in Content-Encoding too, this time without the boundary.
    EXPECT_EQ(pedido.header("Content-Encoding"), "multipart/form-data");
    EXPECT_EQ(pedido.header("X-Token"), "tok-7f3a9c");
    const QList<StandInFormPart> partes = pedido.formParts();
    ASSERT_EQ(partes.size(), 3);
    EXPECT_EQ(partes.at(0).name + '=' + partes.at(0).body, "pecuarista=5501");
    EXPECT_EQ(partes.at(1).name + '=' + partes.at(1).body, QStringLiteral("descricao=Cartão de produtor").toUtf8());
    EXPECT_TRUE(partes.at(0).fileName.isEmpty());
    EXPECT_EQ(partes.at(2).name, "file");
    EXPECT_EQ(partes.at(2).fileName, "car-fazenda.pdf");
    EXPECT_EQ(partes.at(2).contentType, "application/pdf");
    EXPECT_EQ(partes.at(2).body, conteudo);
    EXPECT_EQ(linhaDoLog(QStringLiteral("APC 5501")),
              "pecuarista_files_novo|APC 5501|Arquivo Pecuarista - 5501|Executada|Operação realizada com sucesso!");

    // A file that cannot be read is left out; the fields still go.
    servidor.clearRequests();
    // The folder exists but the file does not. The call still succeeds with id 413, so the caller
    // can't tell from the record that the file was left out.
    const TArquivo b = api.inserirArquivoPropriedade(
        QStringLiteral("9001"), JsonTexto(Json{{"propriedade", "9001"}, {"file", pasta.filePath("nao-existe.pdf").toStdString()}}),
        retorno);
    EXPECT_EQ(b.idArquivo + u'|' + b.url, "413|arquivos/413");
    // The login is posted first, so the form is the last request.
    const QList<StandInFormPart> semArquivo = servidor.requests().last().formParts();
    ASSERT_EQ(semArquivo.size(), 1);
    EXPECT_EQ(semArquivo.at(0).name + '=' + semArquivo.at(0).body, "propriedade=9001");
}

// Failures are told in the record (empty id, the text in status), logged as
// "Falha", and the reply the caller gets says why when none came.
TEST_F(NicePlanetTest, ARegistrationThatFailsIsToldInTheRecord)
{
    tNicePlanetAPI api(*db);
    QString retorno;
    // Nothing to send: no request.
    TPecuarista p = api.inserirPecuarista(QStringLiteral("7761"), QStringLiteral("  "), retorno);
    EXPECT_EQ(p.idPecuarista + u'|' + p.status, "|JSON de Envio está vazio.");
    // A failure found before sending is handed to the caller under "Erro"; the one for a lost
    // connection further down is under "message".
    EXPECT_EQ(retorno, R"({"Erro":"JSON de Envio está vazio."})");
    EXPECT_TRUE(servidor.requests().isEmpty());

    // Refused by the service in its own form; an update loses its id.
    servidor.on("POST", "/api/pecuarista/novo", StandInReply::json(200, R"({"error":true,"message":"CPF \"inválido\""})"));
    p = api.inserirPecuarista(QStringLiteral("7761"), QString::fromUtf8(Corpo), retorno);
    EXPECT_EQ(p.idPecuarista + u'|' + p.status, "|CPF \"inválido\"");
    // The caller gets the reply as it came, with its escapes, while status and the log row hold
    // the decoded message.
    EXPECT_EQ(retorno, R"({"error":true,"message":"CPF \"inválido\""})");
    EXPECT_EQ(linhaDoLog(QStringLiteral("PEC 7761")), "pecuarista_novo|PEC 7761|Pecuarista - 7761|Falha|CPF \"inválido\"");
    servidor.on("PUT", "/api/vinculo/editar", StandInReply::json(409, R"({"message":"Vínculo encerrado"})"));
    const TVinculo v = api.alterarVinculo(QStringLiteral("77"), QString::fromUtf8(Corpo), retorno);
    EXPECT_EQ(v.idVinculo + u'|' + v.status, "|Vínculo encerrado");

    // No reply at all: the caller's reply is the failure, written as JSON.
    servidor.on("POST", "/api/nfe/nova", StandInReply::close());
    const TNFe n = api.inserirNFe(QStringLiteral("4712"), QString::fromUtf8(Corpo), retorno);
    EXPECT_TRUE(n.idNFe.isEmpty());
    // The text depends on how the connection fails, so the test asks only that there is one and
    // that the caller's JSON repeats it.
    EXPECT_FALSE(n.status.isEmpty());
    const Json erro = JsonDoTextoOuNada(retorno);
    // Checked with ASSERT because the next line reads a pair by name, which needs an object.
    ASSERT_TRUE(erro.is_object()) << retorno.toStdString();
    EXPECT_EQ(JsonValorTexto(erro["message"]), n.status);

    // A reply without the record's id is no success.
    servidor.on("POST", "/api/gta/nova", StandInReply::json(200, R"({"error":false})"));
    // The same reply is a success for the updates in the table above, which already know their id.
    // An insertion has no other source for it.
    EXPECT_EQ(api.inserirGTA(QStringLiteral("15"), QString::fromUtf8(Corpo), retorno).status,
              "Resposta do serviço sem o código do cadastro.");

    // Without the caller's key nothing is sent.
    servidor.clearRequests();
    EXPECT_EQ(api.inserirPropriedade(QString(), QString::fromUtf8(Corpo), retorno).status, "Código do cadastro não informado.");
    // The missing key is noticed after the login, unlike the blank JSON at the start of the test,
    // which stops before it. The login also shows that this client, used since the start, logs in
    // again for each operation.
    EXPECT_EQ(caminhos(), QStringList{"POST /api/auth/login"});

    // A refused login: its message, its texts in the row.
    servidor.on("POST", Login, StandInReply::json(401, R"({"message":"Usuário ou senha inválidos"})"));
    const TArquivo a = api.alterarArquivoPropriedade(QStringLiteral("13"), QString::fromUtf8(Corpo), retorno);
    EXPECT_EQ(a.idArquivo + u'|' + a.status, "|Usuário ou senha inválidos");
    // The row has the key and the identifier of the operation but the resource of the login, the
    // step that failed.
    EXPECT_EQ(linhaDoLog(QStringLiteral("APR 13")),
              "autenticacao|APR 13|Arquivo Proprietario - 13|Falha|Usuário ou senha inválidos");
}

} // namespace
