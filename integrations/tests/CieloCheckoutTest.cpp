#include "integrations/CieloApiCheckout.h"
#include "integrations/QuorvaneCheckoutApiConn.h"

#include "platform/db/Query.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInServer.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

// The card payment links against a stand-in of the acquirer's checkout API
// (HTTPS with the test CA). Replies are written by hand in the shapes of the
// acquirer's public checkout documentation. Demo orders: db/796_checkout_cartao_demo.sql.

namespace {

const QString Link7952 = u"9f2a1c3e-52b7-4c1d-8e0a-7d5b1e3f4a21"_qs;
const QString Order7953 = u"9c1e3a4b5d6f47a8b9c0d1e2f3a4b5c6"_qs;
const QString Order7954 = u"a2b3c4d5e6f748a9b0c1d2e3f4a5b6c7"_qs;
// The value expected after "Basic " in the token request. It has to match the credentials that the
// demo data holds for API 795.
const QByteArray Basic = QByteArray("valtrino-demo-client:demo-checkout-2026").toBase64();

// The whole text is compared, in both the capture and the void tests, so any change of wording
// must be made here too.
const QString Guarda = u"O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique."_qs;

// Builds the expected error with the same helpers that make JSON errors, so the tests fix the
// message but not the layout around it.
QString ErroJson(const QString &mensagem) { return JsonTexto(RetornaJsonErro(mensagem)); }

// A port where nothing listens: a stand-in's, after it has stopped.
quint16 portaFechada()
{
    // The port is read into the return value before fechado is destroyed at the end of the
    // function, so the caller gets a number whose listener is already gone.
    StandInServer fechado;
    return fechado.port();
}

// Filled by position in linhas(): the order of the fields must stay that of the columns in its
// SELECT.
struct LinhaLog {
    QString recurso, identificador, chave, situacao, envio, retorno;
};

// Filled by position in historico(). Everything is kept as the database's own text, so an amount
// compares as "1485.00" and a null as "<nulo>", without rounding or conversion in the test.
struct LinhaHistorico {
    QString operacao, valor, status, link, bandeira, codigo, evento, vigencia;
};

class Checkout : public testsupport::DataBaseTest
{
public:
    void SetUp() override
    {
        // The base class goes first because reinicia() already runs SQL through the connection
        // inherited from it.
        DataBaseTest::SetUp();
        reinicia();
    }
    // The API at the stand-in with a token valid until tomorrow, the demo
    // orders as the demo file leaves them, no log row counted yet.
    void reinicia()
    {
        qputenv("VALTRINO_CA_FILE", StandInServer::testCaFile().toUtf8());
        // The port is known only at run time, so the address is written anew. It ends in a slash,
        // while the expected paths have a single slash at the join, as in
        // "/api/public/v1/products".
        executa(u"UPDATE kavro_mat.integracao_api SET url = :url, token = 'tok-valido',"
                " validade_token = kavro.sysdate() + interval '1 day' WHERE id_integracao_api = 795"_qs,
                u"https://127.0.0.1:%1/api/public/"_qs.arg(servidor.port()));
        // The demo orders as the demo file leaves them.
        executa(u"DELETE FROM kavro_ven.historico_transacao_cartao WHERE id_historico_transacao_cartao > 79600"_qs);
        // One VALUES row per order that the tests change. Orders 79505 and 79506 are absent
        // because the tests only expect refusals for them. The percentage and data_alteracao are
        // emptied so that a later value must come from the operation under test.
        executa(uR"(UPDATE kavro_ven.pedido p
                       SET situacao = d.situacao, cartao_situacao = d.cartao, id_link = d.link, url_link = d.url,
                           order_number_link = d.ordem, percentual_pre_autorizacao = NULL, data_alteracao = NULL
                      FROM (VALUES (79501, NULL, NULL, NULL, NULL, NULL),
                                   (79502, 'E', 'P', '9f2a1c3e-52b7-4c1d-8e0a-7d5b1e3f4a21',
                                    'https://cielolink.com.br/3Kx9aQ', NULL),
                                   (79503, 'A', 'A', 'b6e0d4a2-1f3c-4e8b-9a7d-2c5f8e1b3d60',
                                    'https://cielolink.com.br/7Hm2pZ', '9c1e3a4b5d6f47a8b9c0d1e2f3a4b5c6'),
                                   (79504, 'A', 'A', 'c7f1e5b3-2a4d-4f9c-8b6e-3d6a9f2c4e71',
                                    'https://cielolink.com.br/8Jn3qY', 'a2b3c4d5e6f748a9b0c1d2e3f4a5b6c7'))
                           AS d(seq, situacao, cartao, link, url, ordem)
                     WHERE p.sequencial_pedido = d.seq)"_qs);
        // The link of 7952 is valid for ten more days.
        executa(u"UPDATE kavro_ven.historico_transacao_cartao SET vigencia_autorizacao = kavro.sysdate()"
                " + interval '10 days' WHERE id_historico_transacao_cartao = 79521"_qs);
        // Read on each reset, so that linhas() returns only what was logged since then. An empty
        // log table gives 0, which lets every positive id through.
        ultimoLog = valor(u"SELECT coalesce(max(id_integracao_log), 0) FROM kavro_mat.integracao_log"_qs).toInt();
    }
    void TearDown() override
    {
        // Repeated here because a failed ASSERT leaves the test at once, and a resource taken away
        // would then stay away for the tests that follow.
        restauraRecursos();
        qunsetenv("VALTRINO_CA_FILE");
        DataBaseTest::TearDown();
    }

    // The address is bound only when one is given, so a statement that contains :url must come
    // with a non-empty url, and one without it must leave the argument out.
    void executa(const QString &sql, const QString &url = {})
    {
        Query q(*db);
        q.SQL->SetText(sql);
        if (!url.isEmpty())
            q.ParamByName(u"url"_qs).SetAsString(url);
        q.ExecSQL();
    }

    // The column is pasted into the SQL as an expression, so callers can join several, as in
    // "situacao || cartao_situacao". One null part makes the whole joined text null and the result
    // "<nulo>", unless the caller wraps that part in its own coalesce.
    QString pedido(int seq, const QString &coluna)
    {
        return valor(u"SELECT coalesce(%1::text, '<nulo>') FROM kavro_ven.pedido WHERE sequencial_pedido = %2"_qs
                         .arg(coluna)
                         .arg(seq));
    }

    // The history rows the test added to the order.
    QList<LinhaHistorico> historico(int seq)
    {
        Query q(*db);
        // The demo rows, such as 79521, have ids up to 79600 and are left out. Ordering by id
        // gives the rows in the order they were added, which tests rely on when they read h[1] as
        // the second call's row.
        q.SQL->SetText(uR"(SELECT operacao, coalesce(valor::text, '<nulo>'), status::text,
                                 coalesce(link_preautorizacao, '<nulo>'), coalesce(bandeira, '<nulo>'),
                                 coalesce(codigo_autorizacao, '<nulo>'),
                                 coalesce(to_char(data_evento, 'YYYY-MM-DD HH24:MI:SS'), '<nulo>'),
                                 coalesce(to_char(vigencia_autorizacao, 'YYYY-MM-DD HH24:MI:SS'), '<nulo>')
                            FROM kavro_ven.historico_transacao_cartao
                           WHERE sequencial_pedido = :seq AND id_historico_transacao_cartao > 79600
                           ORDER BY id_historico_transacao_cartao)"_qs);
        q.ParamByName(u"seq"_qs).SetAsInteger(seq);
        q.Open();
        QList<LinhaHistorico> r;
        for (q.First(); !q.Eof(); q.Next())
            r.append({q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString(),
                      q.Fields(4).AsString(), q.Fields(5).AsString(), q.Fields(6).AsString(),
                      q.Fields(7).AsString()});
        return r;
    }

    // Days from now to the validity of the newest row the test added.
    double diasDeVigencia(int seq)
    {
        // Dividing the seconds by 864 gives hundredths of a day, and the last division turns them
        // into days. Fifteen days are 1,296,000 seconds, so 1500 and then 15.00. The few seconds a
        // test takes vanish in the rounding.
        return valor(uR"(SELECT round(extract(epoch FROM vigencia_autorizacao - kavro.sysdate()) / 864)
                           FROM kavro_ven.historico_transacao_cartao
                          WHERE sequencial_pedido = %1 AND id_historico_transacao_cartao > 79600
                          ORDER BY id_historico_transacao_cartao DESC
                          LIMIT 1)"_qs.arg(seq))
                   .toDouble()
               / 100;
    }

    QList<LinhaLog> linhas()
    {
        Query q(*db);
        // The log row holds only the resource's id, so the join brings in its name. Ordering by id
        // lets tests compare the rows by position, in the order of the calls.
        q.SQL->SetText(uR"(SELECT r.nome_recurso, l.identificador, l.chave, l.situacao, l.json_envio, l.json_retorno
                            FROM kavro_mat.integracao_log l
                            JOIN kavro_mat.integracao_recurso r ON r.id_integracao_recurso = l.id_integracao_recurso
                           WHERE l.id_integracao_log > :ultimo
                           ORDER BY l.id_integracao_log)"_qs);
        q.ParamByName(u"ultimo"_qs).SetAsInteger(ultimoLog);
        q.Open();
        QList<LinhaLog> r;
        for (q.First(); !q.Eof(); q.Next())
            r.append({q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString(),
                      q.Fields(4).AsString(), q.Fields(5).AsString()});
        return r;
    }

    // A resource taken away from the API for one test.
    void semRecurso(const QString &nome)
    {
        // The row is moved to an API id that the code under test does not use, not deleted. It
        // keeps its own id, so earlier log rows can still be joined to it in linhas().
        testsupport::execAdmin("UPDATE kavro_mat.integracao_recurso SET id_integracao_api = -795 WHERE nome_recurso = '"
                               + nome.toStdString() + "'");
        removidos << nome;
    }
    void restauraRecursos()
    {
        // Clearing the list at the end makes a second call do nothing, so a test may give its
        // resources back halfway and TearDown() can still call this.
        for (const QString &nome : removidos)
            testsupport::execAdmin("UPDATE kavro_mat.integracao_recurso SET id_integracao_api = 795 WHERE nome_recurso = '"
                                   + nome.toStdString() + "'");
        removidos.clear();
    }

    StandInServer servidor{StandInServer::testCertificate()};
    TCieloCheckout cielo;
    // Shared by the calls of a test and not cleared by reinicia(), so it holds the previous reply
    // until an operation writes to it.
    QString retorno;
    int ultimoLog = 0;
    QStringList removidos;
};

// The price is in cents: 148500 is the 1485.00 expected in the history. There is no
// "expirationDate", which brings out the default validity of 15 days. The middle piece needs the
// delimiter j because its text contains a closing bracket followed by a quote, which would end a
// plain raw string.
const QByteArray RespostaLink7952 =
    R"({"id":"9f2a1c3e-52b7-4c1d-8e0a-7d5b1e3f4a21","shortUrl":"https://cielolink.com.br/3Kx9aQ",)"
    R"j("link":"https://cielo.com.br/link/3Kx9aQ","type":"Asset","name":"Pedido (7952)","price":148500,)j"
    R"("weight":15000,"shipping":{"type":"Free"},"softDescriptor":"Pedido7952","maxNumberOfInstallments":"1"})";

} // namespace

TEST_F(Checkout, TokenEmCacheEVencido)
{
    const QByteArray caminho = "/api/public/v1/products/" + Link7952.toUtf8();
    servidor.on("GET", caminho, StandInReply::json(200, RespostaLink7952));
    servidor.on("POST", "/api/public/v2/token",
                StandInReply::json(201, R"({"access_token":"tok-novo","token_type":"bearer","expires_in":1200})"));

    // Valid until tomorrow: used as it is.
    EXPECT_EQ(cielo.ConsultarLinkPagamento(u"79502"_qs, retorno), u"OK"_qs);
    // The token address has a reply ready too, so a single request shows that the stored token was
    // used without asking for another. ASSERT stops the test before the index below could run past
    // an empty list.
    ASSERT_EQ(servidor.requests().size(), 1);
    EXPECT_EQ(servidor.requests()[0].header("Authorization"), "Bearer tok-valido");
    EXPECT_TRUE(servidor.requests()[0].body.isEmpty());
    EXPECT_EQ(retorno.toUtf8(), RespostaLink7952);

    // Valid until exactly now: renewed with the API's Basic credentials, and
    // the request goes with the new token; the token exchange is not logged.
    servidor.clearRequests();
    executa(u"UPDATE kavro_mat.integracao_api SET validade_token = kavro.sysdate() WHERE id_integracao_api = 795"_qs);
    EXPECT_EQ(cielo.ConsultarLinkPagamento(u"79502"_qs, retorno), u"OK"_qs);
    const QList<StandInRequest> pedidos = servidor.requests();
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].path, "/api/public/v2/token");
    EXPECT_EQ(pedidos[0].header("Authorization"), "Basic " + Basic);
    EXPECT_EQ(pedidos[1].header("Authorization"), "Bearer tok-novo");
    EXPECT_EQ(valorAdmin(u"SELECT token FROM kavro_mat.integracao_api WHERE id_integracao_api = 795"_qs), u"tok-novo"_qs);
    // The reply's "expires_in" of 1200 seconds must be stored as a moment 1200 seconds ahead. The
    // tolerance of 5 covers the time between the call and this query.
    const double segundos = valor(u"SELECT round(extract(epoch FROM validade_token - kavro.sysdate()))"
                                  " FROM kavro_mat.integracao_api WHERE id_integracao_api = 795"_qs)
                                .toDouble();
    EXPECT_NEAR(segundos, 1200, 5);

    // Two calls were made and three requests sent; a logged token exchange would show up here as a
    // third row.
    QStringList recursos;
    for (const LinhaLog &l : linhas()) {
        recursos << l.recurso;
        EXPECT_EQ(l.identificador, u"CONSULTA"_qs);
        EXPECT_EQ(l.chave, u"79502"_qs);
        EXPECT_EQ(l.situacao, u"Integração Concluida"_qs);
        EXPECT_EQ(l.envio, u"{}"_qs);
        // Both the old and the new token begin with "tok-", so this one check covers the two of
        // them.
        EXPECT_FALSE(l.retorno.contains(u"tok-"_qs));
    }
    EXPECT_EQ(recursos, QStringList({u"ConsultarLinkPagamento"_qs, u"ConsultarLinkPagamento"_qs}));

    // The link read back: the order keeps its link, a new 'A' row.
    const QList<LinhaHistorico> h = historico(79502);
    // Each of the two calls added its own row, even though the link did not change in between.
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[1].operacao, u"A"_qs);
    EXPECT_EQ(h[1].valor, u"1485.00"_qs);
    EXPECT_EQ(h[1].link, u"https://cielolink.com.br/3Kx9aQ"_qs);
    EXPECT_NEAR(diasDeVigencia(79502), 15, 0.01); // no "expirationDate": 360 hours
}

TEST_F(Checkout, TokenRecusadoNaoMexeNoCache)
{
    // A fixed date in the past forces a renewal and, unlike one relative to now, can be compared
    // as exact text afterwards.
    executa(u"UPDATE kavro_mat.integracao_api SET token = 'tok-antigo', validade_token = '2026-01-01 00:00:00'"
            " WHERE id_integracao_api = 795"_qs);
    servidor.on("POST", "/api/public/v2/token", StandInReply::json(401, R"({"message":"invalid_client"})"));

    // The body of the refused token request is appended to the error as it came, so the caller
    // sees the acquirer's own message.
    EXPECT_EQ(cielo.ConsultarLinkPagamento(u"79502"_qs, retorno),
              ErroJson(uR"(Erro ao executar {"message":"invalid_client"})"_qs));
    EXPECT_EQ(servidor.requests().size(), 1); // the link was not asked for
    EXPECT_EQ(valorAdmin(u"SELECT token || ' ' || validade_token FROM kavro_mat.integracao_api"
                    " WHERE id_integracao_api = 795"_qs),
              u"tok-antigo 2026-01-01 00:00:00"_qs);
    // A failure while getting the token ends the operation before the link's resource is used, so
    // neither a log row nor a history row appears.
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_TRUE(historico(79502).isEmpty());

    // A reply without a token: the cache stays too.
    servidor.on("POST", "/api/public/v2/token", StandInReply::json(200, R"({"token_type":"bearer"})"));
    // Here the HTTP call succeeded and only the token is missing. The message comes back as plain
    // text, not as the JSON error returned for the 401 above.
    EXPECT_EQ(cielo.ConsultarLinkPagamento(u"79502"_qs, retorno), u"Falha ao gerar novo token."_qs);
    EXPECT_EQ(valorAdmin(u"SELECT token || ' ' || validade_token FROM kavro_mat.integracao_api"
                    " WHERE id_integracao_api = 795"_qs),
              u"tok-antigo 2026-01-01 00:00:00"_qs);
}

TEST_F(Checkout, CriaEAtualizaLink)
{
    servidor.on("POST", "/api/public/v1/products",
                StandInReply::json(201, R"({"id":"e4b7c2d1-8a9f-4b3c-a2d1-5f6e7a8b9c0d",)"
                                        R"("shortUrl":"https://cielolink.com.br/Qw3Er5","type":"Asset",)"
                                        R"j("name":"Pedido (7951)","price":150013,"weight":22900,)j"
                                        R"("expirationDate":"2027-01-15T12:00:00Z"})"));
    EXPECT_EQ(cielo.CriarLinkPagamento(u"79501"_qs, retorno), u"OK"_qs);

    // 12,5 kg of picanha at 89,90 and two boxes of 5,2 kg average at 120,00:
    // 1.363,75 plus the species' 10 % share.
    const QByteArray corpoCriacao =
        R"j({"Type":"Asset","name":"Pedido (7951)",)j"
        R"("description":"Picanha bovina resfr - 12,500(KG) - R$1.123,75|Cx linguiça toscana  - 10,400(KG) - R$240,00|",)"
        R"("showDescription":"true","price":"150013","weight":"22900","shipping":{"type":"Free"},)"
        R"("SoftDescriptor":"Pedido7951"})";
    ASSERT_EQ(servidor.requests().size(), 1);
    // The price is 1,363.75 x 1.10 = 1,500.125, rounded up to 1,500.13 and sent as 150013 cents.
    // The weight is 12.5 + 10.4 = 22.9 kg, sent as 22900 grams. The body is compared byte for
    // byte, so the order of the keys, their capitals, the quoted numbers and the "|" after each
    // item all count.
    EXPECT_EQ(servidor.requests()[0].body, corpoCriacao);
    EXPECT_EQ(servidor.requests()[0].header("Content-Type"), "application/json");

    // Both values come from the reply: "id" is needed later to address the link, and "shortUrl" is
    // the address given to the customer.
    EXPECT_EQ(pedido(79501, u"id_link"_qs), u"e4b7c2d1-8a9f-4b3c-a2d1-5f6e7a8b9c0d"_qs);
    EXPECT_EQ(pedido(79501, u"url_link"_qs), u"https://cielolink.com.br/Qw3Er5"_qs);
    EXPECT_EQ(pedido(79501, u"situacao || cartao_situacao"_qs), u"EP"_qs);
    // The 10 % added to the price is kept on the order, where reinicia() had left null.
    EXPECT_EQ(pedido(79501, u"percentual_pre_autorizacao"_qs), u"10.0000"_qs);
    QList<LinhaHistorico> h = historico(79501);
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].operacao, u"A"_qs);
    EXPECT_EQ(h[0].status, u"1"_qs);
    EXPECT_EQ(h[0].valor, u"1500.13"_qs);
    // The "expirationDate" of the reply is stored with the same clock time, without a shift from
    // UTC to local time.
    EXPECT_EQ(h[0].vigencia, u"2027-01-15 12:00:00"_qs);
    EXPECT_EQ(h[0].link, u"https://cielolink.com.br/Qw3Er5"_qs);
    // The notification is found by the order's sequence, 79501, while its text shows the customer
    // the order number, 7951.
    EXPECT_EQ(valor(u"SELECT mensagem FROM kavro.notificacao WHERE tabela = 'KAVRO_VEN.PEDIDO' AND chave = '79501'"_qs),
              u"Prezado(a) cliente, pague o pedido 7951 em https://cielolink.com.br/Qw3Er5"_qs);

    // The update goes to the link's own address, without "showDescription".
    servidor.clearRequests();
    servidor.on("PUT", "/api/public/v1/products/e4b7c2d1-8a9f-4b3c-a2d1-5f6e7a8b9c0d",
                StandInReply::json(200, R"({"id":"e4b7c2d1-8a9f-4b3c-a2d1-5f6e7a8b9c0d",)"
                                        R"("shortUrl":"https://cielolink.com.br/Qw3Er5","price":150013})"));
    EXPECT_EQ(cielo.AtualizarLinkPagamento(u"79501"_qs, retorno), u"OK"_qs);
    // Derived from the creation body, so the test also requires that everything but the removed
    // key is sent again unchanged.
    QByteArray corpoAlteracao = corpoCriacao;
    corpoAlteracao.replace(R"("showDescription":"true",)", "");
    ASSERT_EQ(servidor.requests().size(), 1);
    EXPECT_EQ(servidor.requests()[0].body, corpoAlteracao);
    EXPECT_EQ(historico(79501).size(), 2);
    // This reply has no "expirationDate", so the new row gets 15 days from now and does not take
    // over the date stored at creation.
    EXPECT_NEAR(diasDeVigencia(79501), 15, 0.01);

    QStringList identificadores;
    for (const LinhaLog &l : linhas())
        identificadores << l.recurso + u' ' + l.identificador + u' ' + l.situacao;
    EXPECT_EQ(identificadores, QStringList({u"CriarLinkPagamento INCLUSÃO Integração Concluida"_qs,
                                            u"AtualizarLinkPagamento ALTERAÇÃO Integração Concluida"_qs}));
}

TEST_F(Checkout, PagamentosDoLink)
{
    const QByteArray caminho = "/api/public/v1/products/" + Link7952.toUtf8() + "/payments";

    // Paid: the order is authorised and keeps the checkout order number.
    servidor.on("GET", caminho,
                StandInReply::json(200, R"({"$id":"1","productId":"9f2a1c3e-52b7-4c1d-8e0a-7d5b1e3f4a21",)"
                                        R"("createdDate":"2026-12-12T13:40:00.000Z","orders":[{"$id":"2",)"
                                        R"("orderNumber":"f0e1d2c3b4a5968778695a4b3c2d1e0f",)"
                                        R"("createdDate":"2026-12-12T13:45:10.123Z","payment":{"$id":"3",)"
                                        R"("price":148500,"numberOfPayments":1,)"
                                        R"("createdDate":"2026-12-12T13:45:10.123Z","status":"Paid"}}]})"));
    EXPECT_EQ(cielo.ConsultarPagamentoIDLink(u"79502"_qs, retorno), u"OK"_qs);
    // The order was 'E' and 'P' after the reset. The number stored is the "orderNumber" inside
    // "orders", not the id of the link.
    EXPECT_EQ(pedido(79502, u"situacao || cartao_situacao || ' ' || order_number_link"_qs),
              u"AA f0e1d2c3b4a5968778695a4b3c2d1e0f"_qs);
    EXPECT_NE(pedido(79502, u"data_alteracao"_qs), u"<nulo>"_qs);
    QList<LinhaHistorico> h = historico(79502);
    ASSERT_EQ(h.size(), 1);
    // "Paid" becomes status 2 and 148500 cents become 1485.00. The event time is 13:45:10, that of
    // the order and its payment, not the 13:40:00 of the link itself, and the milliseconds are
    // dropped.
    EXPECT_EQ(h[0].operacao + h[0].status + u' ' + h[0].valor + u' ' + h[0].evento,
              u"P2 1485.00 2026-12-12 13:45:10"_qs);

    // A 404 is read as an expired link only if its body is empty and the stored validity has
    // passed. The three cases are that combination and the two where one condition fails.
    struct Caso {
        const char *nome;
        bool vigente;
        QByteArray corpo;
        QString resultado;
        QString situacoes; // situacao and cartao_situacao afterwards
    } casos[] = {
        // The link vanished after its authorisation lapsed: expired.
        {"404 vazio e vencido", false, "", u"OK"_qs, u"CC"_qs},
        {"404 vazio e vigente", true, "", ErroJson(u"Erro ao executar "_qs), u"EP"_qs},
        {"404 com corpo", false, R"({"message":"Product not found"})",
         ErroJson(uR"(Erro ao executar {"message":"Product not found"})"_qs), u"EP"_qs},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        reinicia();
        // Moves the validity of the demo history row to one day ahead or two days back. It must
        // come after reinicia(), which sets the same row to ten days ahead.
        executa(u"UPDATE kavro_ven.historico_transacao_cartao SET vigencia_autorizacao = kavro.sysdate()"
                " + interval '%1 days' WHERE id_historico_transacao_cartao = 79521"_qs.arg(c.vigente ? 1 : -2));
        servidor.on("GET", caminho, StandInReply::json(404, c.corpo));
        // The second case expects an empty retorno, and the first has just left a whole JSON text
        // in it.
        retorno.clear();
        EXPECT_EQ(cielo.ConsultarPagamentoIDLink(u"79502"_qs, retorno), c.resultado);
        EXPECT_EQ(pedido(79502, u"situacao || cartao_situacao"_qs), c.situacoes);
        const QList<LinhaLog> log = linhas();
        ASSERT_EQ(log.size(), 1);
        // The log follows the HTTP status, so the 404 is logged as pending on the client's side
        // even where the operation itself returns OK.
        EXPECT_EQ(log[0].situacao, u"Integração Pendente (Cliente)"_qs);
        if (c.resultado == u"OK"_qs) {
            // The acquirer sent nothing, so the operation writes a reply of its own in the shape
            // of a payments reply. Its price is the text "0", not a number, and becomes 0.00 in
            // the history.
            const Json expirado = JsonDoTexto(retorno);
            EXPECT_EQ(expirado["orders"][0]["payment"]["status"], "EXPIRED");
            EXPECT_EQ(expirado["orders"][0]["payment"]["price"], "0");
            // Now as UTC, with milliseconds and "Z".
            const QDateTime criado = QDateTime::fromString(
                QString::fromStdString(expirado["createdDate"].get<std::string>()), Qt::ISODateWithMs);
            EXPECT_LT(std::abs(criado.secsTo(QDateTime::currentDateTimeUtc())), 5);
            EXPECT_TRUE(expirado["createdDate"].get<std::string>().ends_with("Z"));
            h = historico(79502);
            ASSERT_EQ(h.size(), 1);
            EXPECT_EQ(h[0].operacao + h[0].status + u' ' + h[0].valor, u"C4 0.00"_qs);
            // The log keeps the reply made up for the expired link, not the empty body that was
            // received.
            EXPECT_EQ(log[0].retorno, retorno);
        } else {
            EXPECT_TRUE(historico(79502).isEmpty());
            // On failure the two differ: the log stores the wrapped error that the caller gets as
            // result, while retorno carries the acquirer's bare body.
            EXPECT_EQ(log[0].retorno, c.resultado);
            EXPECT_EQ(retorno.toUtf8(), c.corpo);
        }
    }
}

TEST_F(Checkout, ConsultaPeloOrderNumber)
{
    servidor.on("GET", "/api/public/v2/orders/" + Order7953.toUtf8(),
                StandInReply::json(200, R"({"merchantId":"c89fdfbb-dbe2-4e77-806a-6d75cd397dac",)"
                                        R"("orderNumber":"9c1e3a4b5d6f47a8b9c0d1e2f3a4b5c6","softDescriptor":"Pedido7953",)"
                                        R"j("cart":{"items":[{"name":"Pedido (7953)","unitPrice":150000,"quantity":1,)j"
                                        R"("type":"Asset"}]},"shipping":{"type":"Free","price":0},)"
                                        R"("payment":{"status":"Authorized","tid":"10447480685P4611AQ9B",)"
                                        R"("authorizationCode":"018420","brand":"Visa","numberOfPayments":1,)"
                                        R"("createdDate":"2026-12-10T13:58:00Z","finishedDate":"2026-12-10T13:58:40Z"}})"));
    EXPECT_EQ(cielo.ConsultarPagamentoCheckoutOrderNumber(u"79503"_qs, retorno), u"OK"_qs);
    const QList<LinhaHistorico> h = historico(79503);
    ASSERT_EQ(h.size(), 1);
    // "Authorized" becomes status 7, and the value agrees with the item's "unitPrice" of 150000
    // cents.
    EXPECT_EQ(h[0].operacao + h[0].status + u' ' + h[0].valor, u"F7 1500.00"_qs);
    EXPECT_EQ(h[0].bandeira + u' ' + h[0].codigo, u"Visa 018420"_qs);
    EXPECT_EQ(h[0].evento, u"2026-12-10 13:58:00"_qs);
    // The validity counts 15 days from "finishedDate", 2026-12-10 13:58:40. The event time above
    // comes from "createdDate", 40 seconds earlier, so the two fields cannot be swapped unnoticed.
    EXPECT_EQ(h[0].vigencia, u"2026-12-25 13:58:40"_qs);
    EXPECT_EQ(pedido(79503, u"cartao_situacao"_qs), u"A"_qs);
    ASSERT_EQ(linhas().size(), 1);
    EXPECT_EQ(linhas()[0].recurso + u' ' + linhas()[0].identificador,
              u"ConsultarPagamentoCheckoutOrderNumber CONSULTA"_qs);
}

// Capture and void of the invoiced amount.
TEST_F(Checkout, CapturaECancelamento)
{
    // Order 79503 was authorised for more than is invoiced, so 1200.00 travels as "amount=120000".
    // For 79504 the whole amount is meant and the query stays empty. A capture succeeds only with
    // status 2 here, while a void accepts 5 and also 4, since an expired transaction holds nothing
    // more to void.
    struct Caso {
        const char *nome;
        int seq;
        const char *acao;     // "capture" or "void"
        QByteArray ordem;
        int status;           // in the acquirer's reply; 0: no request expected
        QByteArray query;     // of the request
        QString resultado;
        QString historico;    // operacao, status and valor of the new row; empty: none
        QString cartao;       // cartao_situacao afterwards
    } casos[] = {
        {"parcial", 79503, "capture", Order7953.toUtf8(), 2, "amount=120000", u"OK"_qs, u"V2 1200.00"_qs, u"A"_qs},
        {"total", 79504, "capture", Order7954.toUtf8(), 2, "", u"OK"_qs, u"V2 1200.00"_qs, u"A"_qs},
        {"expirada", 79504, "capture", Order7954.toUtf8(), 4, "",
         u"Erro ao capturar a transação: Transação expirada"_qs, QString(), u"A"_qs},
        {"negada", 79504, "capture", Order7954.toUtf8(), 3, "",
         u"Erro ao capturar a transação: Transação não autorizada"_qs, QString(), u"A"_qs},
        {"nota maior que o enviado", 79505, "capture", "b3c4d5e6f7a849b0c1d2e3f4a5b6c7d8", 0, "", Guarda, QString(),
         u"A"_qs},
        {"cancelamento expirado", 79504, "void", Order7954.toUtf8(), 4, "", u"OK"_qs, u"C4 1200.00"_qs, u"C"_qs},
        {"cancelamento parcial", 79503, "void", Order7953.toUtf8(), 5, "amount=120000", u"OK"_qs, u"C5 1200.00"_qs,
         u"C"_qs},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        reinicia();
        servidor.clearRequests();
        const QByteArray caminho = "/api/public/v2/orders/" + c.ordem + '/' + c.acao;
        // The reply says HTTP 200 and "success":true even in the refused cases, so the outcome has
        // to be taken from "status" alone.
        servidor.on("PUT", caminho,
                    StandInReply::json(200, QByteArray(R"({"success":true,"status":)") + QByteArray::number(c.status)
                                                + R"(,"returnCode":"6","returnMessage":"Operation Successful"})"));
        const QString seq = QString::number(c.seq);
        // The wrapping in QByteArray makes this a comparison of text; two const char pointers
        // would be compared by address.
        const QString resultado = QByteArray(c.acao) == "capture" ? cielo.CapturarTransacao(seq, retorno)
                                                                  : cielo.CancelarTransacao(seq, retorno);
        EXPECT_EQ(resultado, c.resultado);
        const QList<StandInRequest> pedidos = servidor.requests();
        if (c.status == 0) {
            EXPECT_TRUE(pedidos.isEmpty());
            EXPECT_TRUE(linhas().isEmpty());
        } else {
            ASSERT_EQ(pedidos.size(), 1);
            EXPECT_EQ(pedidos[0].method, "PUT");
            EXPECT_EQ(pedidos[0].path, caminho);
            EXPECT_EQ(pedidos[0].query, c.query);
            EXPECT_EQ(pedidos[0].body, "{}");
            ASSERT_EQ(linhas().size(), 1);
            // Refused captures are logged as concluded as well, because the exchange with the
            // acquirer worked. The refusal shows only in the result and in the missing history
            // row.
            EXPECT_EQ(linhas()[0].identificador + u' ' + linhas()[0].situacao, u"ALTERAÇÃO Integração Concluida"_qs);
        }
        const QList<LinhaHistorico> h = historico(c.seq);
        if (c.historico.isEmpty()) {
            EXPECT_TRUE(h.isEmpty());
        } else {
            ASSERT_EQ(h.size(), 1);
            EXPECT_EQ(h[0].operacao + h[0].status + u' ' + h[0].valor, c.historico);
        }
        // A capture leaves 'A' in place whether it succeeds or not; a successful void changes it
        // to 'C'.
        EXPECT_EQ(pedido(c.seq, u"cartao_situacao"_qs), c.cartao);
    }
}

TEST_F(Checkout, ExclusaoDoLink)
{
    const QByteArray caminho = "/api/public/v1/products/" + Link7952.toUtf8();

    // Refused by the acquirer: the order keeps its link.
    servidor.on("DELETE", caminho, StandInReply::json(500, R"({"message":"An error has occurred."})"));
    EXPECT_EQ(cielo.ExcluirLinkPagamento(u"79502"_qs, retorno),
              ErroJson(uR"(Erro ao executar {"message":"An error has occurred."})"_qs));
    EXPECT_EQ(pedido(79502, u"situacao || cartao_situacao || ' ' || id_link"_qs), u"EP "_qs + Link7952);
    EXPECT_TRUE(historico(79502).isEmpty());

    // Without the resource nothing can be deleted at the acquirer.
    servidor.clearRequests();
    semRecurso(u"ExcluirLinkPagamento"_qs);
    // Deletion names the missing resource, while reading a link without its resource reports an
    // empty reply. Stopping here keeps the order from losing a link that still exists at the
    // acquirer.
    EXPECT_EQ(cielo.ExcluirLinkPagamento(u"79502"_qs, retorno),
              u"Recurso ExcluirLinkPagamento não cadastrado na integração, Verifique."_qs);
    EXPECT_TRUE(servidor.requests().isEmpty());
    EXPECT_EQ(pedido(79502, u"cartao_situacao || ' ' || id_link"_qs), u"P "_qs + Link7952);
    // The deletion below needs the resource again, so it cannot wait for TearDown().
    restauraRecursos();

    // Deleted: the link leaves the order, whose situation stays.
    servidor.on("DELETE", caminho, StandInReply::text(204, ""));
    EXPECT_EQ(cielo.ExcluirLinkPagamento(u"79502"_qs, retorno), u"OK"_qs);
    // The requests were cleared before the attempt without the resource, and that attempt sent
    // none, so the one found here belongs to the successful deletion.
    ASSERT_EQ(servidor.requests().size(), 1);
    EXPECT_TRUE(servidor.requests()[0].body.isEmpty());
    // The two coalesce calls are needed inside the expression: a null link would otherwise turn
    // the whole text, situations included, into "<nulo>".
    EXPECT_EQ(pedido(79502, u"situacao || cartao_situacao || ' ' || coalesce(id_link, '-') || coalesce(url_link, '-')"_qs),
              u"EC --"_qs);
    const QList<LinhaHistorico> h = historico(79502);
    ASSERT_EQ(h.size(), 1);
    // The row has neither value nor link: by now the order holds no link to copy, and a deletion
    // moves no money.
    EXPECT_EQ(h[0].operacao + h[0].status + u' ' + h[0].valor + u' ' + h[0].link, u"C5 <nulo> <nulo>"_qs);

    QStringList log;
    for (const LinhaLog &l : linhas())
        log << l.identificador + u' ' + l.situacao;
    // Three attempts give two rows. The 500 is pending on the server's side, the 204 is concluded,
    // and the attempt without the resource never reached the log.
    EXPECT_EQ(log, QStringList({u"EXCLUSÃO Integração Pendente (Servidor)"_qs, u"EXCLUSÃO Integração Concluida"_qs}));
}

TEST_F(Checkout, RecursoNaoCadastradoAplicaORetornoVazio)
{
    semRecurso(u"ConsultarLinkPagamento"_qs);
    // The operation goes on with an empty reply and complains about that, not about the resource.
    // The checks below show that nothing was sent, logged or added to the history.
    EXPECT_EQ(cielo.ConsultarLinkPagamento(u"79502"_qs, retorno), u"Retorno da API vazio. Por favor verifique."_qs);
    EXPECT_TRUE(servidor.requests().isEmpty());
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_TRUE(historico(79502).isEmpty());
}

TEST_F(Checkout, VerificacoesAntesDoEnvio)
{
    // Makes the order look voided already, for the case below that tries to void it again. The
    // reset of the next test undoes it.
    executa(u"UPDATE kavro_ven.pedido SET cartao_situacao = 'C' WHERE sequencial_pedido = 79504"_qs);
    // Each case fails on one precondition: 79501 has no link id and 79502 no order number after
    // the reset, and 79505 is invoiced above the amount sent. "abc" shows that text which is no
    // number ends like an unknown order. No reset is needed between cases, as a refusal changes
    // nothing.
    const struct {
        const char *seq;
        QString (TCieloCheckout::*operacao)(const QString &, QString &);
        QString resultado;
    } casos[] = {
        {"99999", &TCieloCheckout::CapturarTransacao, u"Pedido não foi encontrado, Verifique."_qs},
        {"abc", &TCieloCheckout::ConsultarLinkPagamento, u"Pedido não foi encontrado, Verifique."_qs},
        {"79506", &TCieloCheckout::CriarLinkPagamento,
         u"Espécie de Cobrança não configurada para Checkout Cielo, Verifique."_qs},
        {"79501", &TCieloCheckout::ConsultarPagamentoIDLink, u"ID Link Checkout Cielo não localizado, Verifique."_qs},
        {"79502", &TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber,
         u"Order Number Link não gerado para o pedido, Verifique."_qs},
        {"79504", &TCieloCheckout::CancelarTransacao, u"A Transação já está cancelado no sistema Cielo, Verifique."_qs},
        {"79505", &TCieloCheckout::CancelarTransacao, Guarda},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.seq);
        // The inner brackets are required: a call binds tighter than .*, so without them the
        // pointer itself would be called.
        EXPECT_EQ((cielo.*c.operacao)(QString::fromLatin1(c.seq), retorno), c.resultado);
    }
    EXPECT_TRUE(servidor.requests().isEmpty());
    EXPECT_TRUE(linhas().isEmpty());
}

TEST_F(Checkout, StatusDaTransacao)
{
    // English and Portuguese names lead to the same code and capitals do not matter. Blanks do:
    // "Paid " with its trailing space is unknown and gives 0, like the empty text.
    const struct {
        const char *texto;
        int codigo;
    } casos[] = {{"Pending", 1}, {"pago", 2},          {"DENIED", 3},       {"Expirado", 4},
                 {"Voided", 5},  {"anulado", 5},       {"Não Finalizado", 6}, {"NOT FINISHED", 6},
                 {"Authorized", 7}, {"Chargeback", 8}, {"Paid ", 0},        {"", 0}};
    // The table holds UTF-8 text such as "Não Finalizado", which a Latin-1 conversion would break.
    for (const auto &c : casos)
        EXPECT_EQ(TCieloCheckout::RetornaStatusTransacao(QString::fromUtf8(c.texto)), c.codigo) << c.texto;

    // The search goes down through objects and arrays and ignores capitals and blanks in the key,
    // so "Status " matches. The nested "Paid" is met before the outer "x" and wins.
    EXPECT_EQ(TCieloCheckout::getCamposJsonString(uR"({"a":{"b":[{"Status ":"Paid"}]},"status":"x"})"_qs, u"status"_qs),
              u"Paid"_qs);
    // An array without objects has no key to match and gives an empty text, not an error.
    EXPECT_EQ(TCieloCheckout::getCamposJsonString(u"[1]"_qs, u"status"_qs), QString());
}

// The connection itself, on the demo API.
TEST_F(Checkout, ConexaoDiretamente)
{
    TQuorvaneCheckoutConn conexao;
    int status = 0;
    QString resposta;

    // Sub-path after the path; 299 succeeds, 300 fails with its body.
    servidor.on("GET", "/api/public/links/abc", StandInReply::json(299, R"({"ok":1})"));
    // "links" and "abc" are joined into the path. The key "1" and the operation "G" come back in
    // the log as chave and CONSULTA.
    EXPECT_EQ(conexao.RequestJson(u"795"_qs, u"G"_qs, u"links"_qs, u"ConsultarLinkPagamento"_qs, u"1"_qs,
                                  Json::object(), u"abc"_qs, status, resposta, u"G"_qs, TAutenticacao::OAUTH2),
              u"OK"_qs);
    EXPECT_EQ(status, 299);
    servidor.on("GET", "/api/public/links/abc", StandInReply::json(300, R"({"ok":0})"));
    EXPECT_EQ(conexao.RequestJson(u"795"_qs, u"G"_qs, u"links"_qs, u"ConsultarLinkPagamento"_qs, u"1"_qs,
                                  Json::object(), u"abc"_qs, status, resposta, u"G"_qs, TAutenticacao::OAUTH2),
              ErroJson(uR"(Erro ao executar {"ok":0})"_qs));
    EXPECT_EQ(resposta, uR"({"ok":0})"_qs);

    // No reply: the status stays, the reply is empty.
    executa(u"UPDATE kavro_mat.integracao_api SET url = :url WHERE id_integracao_api = 795"_qs,
            u"https://127.0.0.1:%1/api/public"_qs.arg(portaFechada()));
    // The previous call left 300 here. Starting from 0 shows below that a call without a reply
    // does not touch the variable.
    status = 0;
    EXPECT_EQ(conexao.RequestJson(u"795"_qs, u"I"_qs, u"links"_qs, u"CriarLinkPagamento"_qs, u"2"_qs,
                                  Json{{"a", "b"}}, QString(), status, resposta, u"I"_qs, TAutenticacao::BASIC),
              ErroJson(u"Erro ao executar "_qs));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(resposta.isEmpty());

    // An API without url: status 500.
    executa(u"UPDATE kavro_mat.integracao_api SET url = NULL WHERE id_integracao_api = 795"_qs);
    EXPECT_EQ(conexao.RequestJson(u"795"_qs, u"G"_qs, u"links"_qs, u"ConsultarLinkPagamento"_qs, u"3"_qs,
                                  Json::object(), QString(), status, resposta, u"G"_qs, TAutenticacao::OAUTH2),
              ErroJson(u"URL API não informado."_qs));
    // No request is made, yet the status is set to 500 and the error goes into the reply too, so
    // the call is logged like a failure on the server's side.
    EXPECT_EQ(status, 500);
    EXPECT_EQ(resposta, ErroJson(u"URL API não informado."_qs));

    // A resource that is not registered: no row.
    EXPECT_EQ(conexao.RequestJson(u"795"_qs, u"G"_qs, u"links"_qs, u"SemCadastro"_qs, u"4"_qs, Json::object(),
                                  QString(), status, resposta, u"G"_qs, TAutenticacao::OAUTH2),
              ErroJson(u"URL API não informado."_qs));

    QStringList log;
    for (const LinhaLog &l : linhas())
        log << l.chave + u' ' + l.identificador + u' ' + l.situacao;
    // Five calls, four rows: key 4, whose resource is not registered, is absent. The situation
    // follows the status: 299 is concluded, 300 is the client's side, 0 is unknown and 500 is the
    // server's side.
    EXPECT_EQ(log, QStringList({u"1 CONSULTA Integração Concluida"_qs, u"1 CONSULTA Integração Pendente (Cliente)"_qs,
                                u"2 INCLUSÃO ERRO DESCONHECIDO"_qs, u"3 CONSULTA Integração Pendente (Servidor)"_qs}));
    const QList<LinhaLog> linhasLog = linhas();
    // The body is logged even though nobody received it, as compact JSON without spaces.
    EXPECT_EQ(linhasLog[2].envio, uR"({"a":"b"})"_qs);
    EXPECT_EQ(linhasLog[2].retorno, ErroJson(u"Erro ao executar "_qs));
    // Besides the log row, a failed call leaves a summary on the resource's own row.
    EXPECT_EQ(valor(u"SELECT ultima_mensagem FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = 7955"_qs),
              u"Integração com pendências"_qs);
}
