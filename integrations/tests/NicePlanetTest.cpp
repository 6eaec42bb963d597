// The livestock-compliance client against a stand-in of the NicePlanet API
// (HTTPS with the test CA). The replies are written by hand in the shapes the
// service answers: the login's token, a new request's id, the request's
// state and the monitoring verdict as arrays. Demo: the API SMGEO (823) and
// the property 7761 of db/776 and db/777.

#include "integrations/U_NicePlanetAPI.h"

#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInServer.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Login = "/api/auth/login";
const QByteArray Solicitacao = "/api/solicitacao";
const QByteArray Consulta = "/api/solicitacao/consulta/4321";
const QByteArray Monitoramento = "/api/monitoramento/4321";
const char *const Car = "PA-1506138-0A1B2C3D4E5F";

TEST(NicePlanetRegrasTest, TheServiceDatesAndDescriptions)
{
    using namespace NicePlanet;
    EXPECT_EQ(DataServico(QStringLiteral("2024-03-05T10:20:30")).toDateTime(), DateTime::fromDateTime(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(DataServico(QStringLiteral("2024-03-05 10:20:30")).toDateTime(), DateTime::fromDateTime(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(DataServico(QStringLiteral("2024-03-05")).toDateTime(), DateTime::fromDate(2024, 3, 5));
    for (const char *t : {"", "   ", "05/03/2024", "2024-13-05T10:20:30", "nada"})
        EXPECT_TRUE(DataServico(QString::fromLatin1(t)).isNull()) << t;
    EXPECT_EQ(DescricaoSituacaoSolicitacao(QStringLiteral("3")), "Dados Insuficientes");
    EXPECT_EQ(DescricaoSituacaoSolicitacao(QStringLiteral("9")), "");
    EXPECT_EQ(DescricaoSituacaoMonitoramento(QStringLiteral("2")), "Alerta");
}

class NicePlanetTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        qputenv("VALTRINO_CA_FILE", StandInServer::testCaFile().toUtf8());
        testsupport::execAdmin(QStringLiteral("UPDATE kavro_mat.integracao_api SET url = 'https://127.0.0.1:%1/api/' "
                                              "WHERE id_integracao_api = 823")
                                   .arg(servidor.port())
                                   .toStdString());
        servidor.on("POST", Login, StandInReply::json(200, R"({"X-Token":"tok-7f3a9c"})"));
    }
    void TearDown() override
    {
        qunsetenv("VALTRINO_CA_FILE");
        testsupport::execAdmin("UPDATE kavro_pec.pecuarista SET id_integracao = '5501' WHERE id_pecuarista = 7761");
        DataBaseTest::TearDown();
    }
    TMonitoramento obtem(const QString &car, const QString &idSolicitacao)
    {
        tNicePlanetAPI api(*db);
        return api.obterMonitoramento(car, QStringLiteral("12"), QStringLiteral("0"), idSolicitacao, false, QStringLiteral("1"),
                                      QStringLiteral("URGENTE"), QStringLiteral("7761"));
    }
    QStringList caminhos() const
    {
        QStringList r;
        for (const StandInRequest &q : servidor.requests())
            r << QString::fromLatin1(q.method + ' ' + q.path);
        return r;
    }

    StandInServer servidor{StandInServer::testCertificate()};
};

TEST_F(NicePlanetTest, ANewMonitoringRequest)
{
    servidor.on("POST", Solicitacao,
                StandInReply::json(200, R"({"error":false,"insert_id":4321,"status_solicitacao":"0","status":"ok",)"
                                        R"("data_solicitacao":"2024-03-05T10:20:30","data_conclusao":""})"));
    const TMonitoramento m = obtem(QString::fromLatin1(Car), QString());
    EXPECT_EQ(m.idSolicitacao, "4321");
    EXPECT_EQ(m.status_solicitacao, "0");
    EXPECT_EQ(m.status_solicitacao_descricao, "Em Aberto");
    EXPECT_EQ(m.status_servico, "ok");
    EXPECT_EQ(m.data_solicitacao.toDateTime(), DateTime::fromDateTime(2024, 3, 5, 10, 20, 30));
    EXPECT_TRUE(m.data_conclusao.isNull());
    ASSERT_EQ(caminhos(), (QStringList{"POST /api/auth/login", "POST /api/solicitacao"}));
    const StandInRequest login = servidor.requests().at(0);
    EXPECT_EQ(login.body, R"({"email":"compras@valtrino.test","senha":"Smgeo#Demo2026","dominio":"valtrino"})");
    EXPECT_FALSE(login.hasHeader("X-Token"));
    const StandInRequest pedido = servidor.requests().at(1);
    EXPECT_EQ(pedido.header("X-Token"), "tok-7f3a9c");
    EXPECT_EQ(pedido.header("Content-Type"), "application/json");
    EXPECT_EQ(pedido.body,
              R"({"pecuarista":"5501","propriedade":"9001","unidade_origem":"12","prioridade":"1","observacoes":"URGENTE"})");
}

// The fetch of an existing request: the verdict of an answered one, and
// the other situations.
TEST_F(NicePlanetTest, FetchingARequestAndItsMonitoring)
{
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
    EXPECT_EQ(m.status_monitoramento, "1");
    EXPECT_EQ(m.status_monitoramento_descricao, "Liberado");
    EXPECT_EQ(m.monitoramento, "777");
    EXPECT_EQ(m.bioma, "AMAZÔNIA");
    EXPECT_EQ(m.parecer, "SEM RESTRIÇÕES");
    EXPECT_EQ(m.anotacoes, "");
    EXPECT_EQ(m.blockChainHash, "0xab12");
    EXPECT_EQ(m.data_monitoramento.toDateTime(), DateTime::fromDateTime(2024, 3, 6, 7, 59, 0));
    EXPECT_TRUE(m.data_cadastro_partida.isNull());
    EXPECT_EQ(m.pdf, "https://docs.niceplanet.test/r/777.pdf");
    EXPECT_EQ(caminhos(), (QStringList{"POST /api/auth/login", "GET /api/solicitacao/consulta/4321",
                                       "GET /api/monitoramento/4321"}));
    EXPECT_EQ(servidor.requests().at(2).header("X-Token"), "tok-7f3a9c");

    // Still under analysis: no monitoring yet, the request stays.
    servidor.on("GET", Consulta, StandInReply::json(200, R"([{"status":"ok","status_solicitacao":"1"}])"));
    servidor.on("GET", Monitoramento, StandInReply::json(200, "[]"));
    m = obtem(QString::fromLatin1(Car), QStringLiteral("4321"));
    EXPECT_EQ(m.idSolicitacao, "4321");
    EXPECT_EQ(m.status_solicitacao, "1");
    EXPECT_EQ(m.status_monitoramento, "0");
    EXPECT_EQ(m.status_servico, "Monitoramento não localizado!");

    // Insufficient data: the verdict's text is the failure.
    servidor.on("GET", Consulta,
                StandInReply::json(200, R"([{"status":"ok","status_solicitacao":"3","parecer":"CAR CANCELADO"}])"));
    m = obtem(QString::fromLatin1(Car), QStringLiteral("4321"));
    EXPECT_EQ(m.status_solicitacao, "3");
    EXPECT_EQ(m.status_solicitacao_descricao, "Dados Insuficientes");
    EXPECT_EQ(m.smessage, "CAR CANCELADO");
}

// Failures before any request: no CAR, a producer without the service's id,
// and a refused login.
TEST_F(NicePlanetTest, FailuresAreToldInTheRecord)
{
    TMonitoramento m = obtem(QString(), QString());
    EXPECT_EQ(m.status_servico, "Monitoramento Propriedade Rural - CAR não Informado");
    EXPECT_EQ(m.status_monitoramento, "0");
    EXPECT_EQ(m.status_solicitacao, "3");
    EXPECT_TRUE(m.idSolicitacao.isEmpty());
    EXPECT_TRUE(servidor.requests().isEmpty());

    testsupport::execAdmin("UPDATE kavro_pec.pecuarista SET id_integracao = NULL WHERE id_pecuarista = 7761");
    m = obtem(QString::fromLatin1(Car), QString());
    EXPECT_EQ(m.status_servico, QStringLiteral("Vínculo não localizado para a propriedade CAR ") + QString::fromLatin1(Car));
    EXPECT_EQ(m.status_solicitacao, "3");
    EXPECT_EQ(caminhos(), QStringList{"POST /api/auth/login"});

    servidor.clearRequests();
    servidor.on("POST", Login, StandInReply::json(401, R"({"message":"Usuário ou senha inválidos"})"));
    m = obtem(QString::fromLatin1(Car), QStringLiteral("4321"));
    EXPECT_EQ(m.status_servico, "Usuário ou senha inválidos");
    EXPECT_EQ(m.smessage, "Usuário ou senha inválidos");
    EXPECT_EQ(caminhos(), QStringList{"POST /api/auth/login"});
}

// A request the service refuses with its own message (an error status, no
// "error" pair) is a failure told in that message, never a success.
TEST_F(NicePlanetTest, ARefusedRequestIsAFailure)
{
    servidor.on("POST", Solicitacao, StandInReply::json(422, R"({"message":"Propriedade sem cadastro no domínio"})"));
    TMonitoramento m = obtem(QString::fromLatin1(Car), QString());
    EXPECT_EQ(m.status_servico, "Propriedade sem cadastro no domínio");
    EXPECT_EQ(m.status_solicitacao, "3");
    EXPECT_EQ(m.status_monitoramento, "0");
    EXPECT_TRUE(m.idSolicitacao.isEmpty());

    servidor.on("GET", Consulta, StandInReply::json(404, R"({"message":"Solicitação não encontrada"})"));
    m = obtem(QString::fromLatin1(Car), QStringLiteral("4321"));
    EXPECT_EQ(m.status_servico, "Solicitação não encontrada");
    EXPECT_TRUE(m.idSolicitacao.isEmpty());
    EXPECT_FALSE(caminhos().contains(QString::fromLatin1("GET " + Monitoramento)));
}

// No log row of the scenarios carries the password or a token.
TEST_F(NicePlanetTest, TheLogNeverHoldsThePasswordOrAToken)
{
    const int antes = valor(QStringLiteral("SELECT coalesce(max(id_integracao_log), 0) FROM kavro_mat.integracao_log")).toInt();
    servidor.on("POST", Solicitacao, StandInReply::json(200, R"({"error":true,"message":"Token tok-7f3a9c sem permissão"})"));
    obtem(QString::fromLatin1(Car), QString());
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
        for (int i = 0; i < q.FieldCount(); ++i)
            campos << q.Fields(i).AsString();
        linhas << campos.join(u'|');
    }
    ASSERT_EQ(linhas.size(), 4) << linhas.join(u'\n').toStdString();
    for (const QString &l : linhas) {
        EXPECT_FALSE(l.contains(u"Smgeo#Demo2026")) << l.toStdString();
        EXPECT_FALSE(l.contains(u"tok-7f3a9c")) << l.toStdString();
    }
    EXPECT_TRUE(linhas.at(0).startsWith(u"autenticacao|Executada|")) << linhas.at(0).toStdString();
    EXPECT_TRUE(linhas.at(0).contains(u"\"senha\":\"***\"")) << linhas.at(0).toStdString();
    EXPECT_TRUE(linhas.at(0).contains(u"\"X-Token\":\"***\"")) << linhas.at(0).toStdString();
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
    servidor.on("POST", "/api/propriedade", StandInReply::json(200, R"([{"id":9001,"status":"ATIVA"}])"));
    servidor.on("POST", "/api/pecuarista", StandInReply::json(200, R"([{"id":"5501","status":"ATIVO"}])"));
    tNicePlanetAPI api(*db);
    TPropriedade p = api.listarPropriedade(QString::fromLatin1(Car), QStringLiteral("0"), QStringLiteral("tok-dado"));
    EXPECT_EQ(p.idPropriedade + u'|' + p.status + u'|' + p.pecuarista.idPecuarista + u'|' + p.pecuarista.status,
              "9001|ATIVA|5501|ATIVO");
    // The token given serves the property; the producer's look-up logs in.
    ASSERT_EQ(caminhos(), (QStringList{"POST /api/propriedade", "POST /api/auth/login", "POST /api/pecuarista"}));
    EXPECT_EQ(servidor.requests().at(0).header("X-Token"), "tok-dado");
    EXPECT_EQ(servidor.requests().at(0).body, QByteArray(R"({"car":"PA-1506138-0A1B2C3D4E5F"})"));
    EXPECT_EQ(servidor.requests().at(2).body, QByteArray(R"({"cpf":"45.678.901/0001-75"})"));
    EXPECT_EQ(servidor.requests().at(2).header("X-Token"), "tok-7f3a9c");

    servidor.on("POST", "/api/pecuarista", StandInReply::text(200, "FALSE"));
    servidor.on("GET", "/api/vinculos/9001",
                StandInReply::json(200, R"([{"propriedade":9002,"pecuarista":11},{"propriedade":9001,"pecuarista":5502}])"));
    p = api.listarPropriedade(QString::fromLatin1(Car), QStringLiteral("0"), QStringLiteral("tok-dado"));
    EXPECT_EQ(p.pecuarista.idPecuarista, "5502");
    EXPECT_EQ(caminhos().last(), "GET /api/vinculos/9001");
    EXPECT_EQ(valor("SELECT string_agg(situacao || ':' || mensagem_retorno, '|' ORDER BY id_integracao_log)"
                    " FROM kavro_mat.integracao_log WHERE id_integracao_recurso IN (8235, 8236, 8237)"),
              QStringLiteral("Executada:Operação realizada com sucesso!|Executada:Operação realizada com sucesso!|"
                             "Executada:Operação realizada com sucesso!|Falha na Execução:Pecuarista não localizado!|"
                             "Executada:Operação realizada com sucesso!"));
}

TEST_F(NicePlanetTest, AnUnknownCarRaisesAndAProducerLookUpTellsItsFailures)
{
    servidor.on("POST", "/api/propriedade", StandInReply::text(200, "false"));
    tNicePlanetAPI api(*db);
    try {
        api.listarPropriedade(QStringLiteral("MT-0000"), QStringLiteral("0"), QString());
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "Propriedade não encontrada para o car MT-0000! Por forvor verifique");
    }
    EXPECT_EQ(api.listarPecuarista(QString(), QStringLiteral("0")).status, "CPF não Informado");
    servidor.on("POST", "/api/pecuarista", StandInReply::json(400, R"({"status":"error","message":"CPF inválido"})"));
    const TPecuarista p = api.listarPecuarista(QStringLiteral("123"), QStringLiteral("77"));
    EXPECT_EQ(p.idPecuarista, "");
    EXPECT_EQ(p.status, "Listar Pecuarista - CPF inválido - CPF: 123");
    EXPECT_EQ(valor("SELECT situacao || '|' || mensagem_retorno FROM kavro_mat.integracao_log"
                    " WHERE id_integracao_recurso = 8235 AND chave = 'OC 77' AND identificador = 'Ordem Compra Gado - 77'"),
              "Falha na Execução|Listar Pecuarista - CPF inválido - CPF: 123");
}

} // namespace
