/*
 * Runs the card client against a local SOAP server and checks both directions: the envelope built
 * from a context and a list of keys with values, and the record read from the reply. The fixture
 * leads the client to the server through environment variables, resposta writes the replies and
 * responde scripts them on the client's path. A SOAP fault or an unreadable result code must come
 * out as an exception, never as a record. The last test needs no server and checks the static key
 * tables and the number conversion.
 */
#include "integrations/U_ComunicacaoPamCard.h"
#include "integrations/WS_PamCard.h"

#include "platform/net/SoapClient.h"
#include "testsupport/StandInServer.h"

#include <gtest/gtest.h>

// The PamCard client against a stand-in of its SOAP port. Requests and
// replies are written by hand in the port's shape: execute(arg0) with
// context and "fields" items, answered by executeResponse/return.

namespace {

// The expected envelope of the look-up test repeats this address as a literal, so the two must
// change together.
const QByteArray NameSpace = "http://webservice.pamcard.teste/";

// Builds a successful reply from pairs, in the order given. Keys and values go into the XML
// unescaped, so they must hold no markup characters; an empty list gives an empty return element.
QByteArray resposta(const QList<std::pair<QByteArray, QByteArray>> &pares)
{
    QByteArray campos;
    for (const auto &[chave, valor] : pares)
        campos += "<fields><key>" + chave + "</key><value>" + valor + "</value></fields>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<ns2:executeResponse xmlns:ns2=\"" + NameSpace + "\"><return>" + campos + "</return></ns2:executeResponse>"
           "</soap:Body></soap:Envelope>";
}

class PamCard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The client member is built before SetUp runs, so these variables take effect only
        // because they are read later than its construction.
        qputenv(CONFIG_PAMCARD_SERVIDOR, servidor.url().toUtf8() + "/");
        qputenv(CONFIG_PAMCARD_NAMESPACE, NameSpace);
    }
    void TearDown() override
    {
        qunsetenv(CONFIG_PAMCARD_SERVIDOR);
        qunsetenv(CONFIG_PAMCARD_NAMESPACE);
    }
    void responde(const QByteArray &corpo) { servidor.on("POST", PamCardCaminho, StandInReply::xml(200, corpo)); }

    StandInServer servidor;
    TTComunicacaoPamCard pamcard;
};

TEST_F(PamCard, TheCardLookUpSendsTheContextAndItsTwoFilledKeys)
{
    responde(resposta({{"mensagem.codigo", "0"}, {"mensagem.descricao", "Consulta OK"},
                       {"viagem.cartao.status.descricao", "ATIVO"}}));
    // The second key has an empty value and must be absent from the envelope below, while the
    // spaces inside the card number stay.
    const std::unique_ptr<TReturnPamCard> r =
        pamcard.getPamCard(cFinCard, {{fContratanteDocNum, QStringLiteral("11222333000181")},
                                      {fUnidadeDocTipo, QString()},
                                      {fCartaoNum, QStringLiteral("4111 2222 3333 4444")}});
    ASSERT_EQ(servidor.requests().size(), 1);
    const StandInRequest pedido = servidor.lastRequest();
    EXPECT_EQ(pedido.header("SOAPAction"), "\"\"");
    // The whole envelope is compared byte for byte, so the declaration, the namespaces and the
    // order of the fields all count.
    EXPECT_EQ(pedido.body,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
              "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
              "<soap:Body><ns1:execute xmlns:ns1=\"http://webservice.pamcard.teste/\"><arg0>"
              "<context>FindCard</context>"
              "<fields><key>viagem.contratante.documento.numero</key><value>11222333000181</value></fields>"
              "<fields><key>viagem.cartao.numero</key><value>4111 2222 3333 4444</value></fields>"
              "</arg0></ns1:execute></soap:Body></soap:Envelope>");
    // The reply: its first value is the result code; toString gives one CR-led line per pair.
    EXPECT_EQ(r->codigoResultado, 0);
    // An ASSERT, since index 2 is read below.
    ASSERT_EQ(r->retorno.size(), 3);
    EXPECT_EQ(r->retorno[2].codigo, QStringLiteral("viagem.cartao.status.descricao"));
    EXPECT_EQ(r->toString(), QStringLiteral("\rmensagem.codigo - 0\rmensagem.descricao - Consulta OK\r"
                                            "viagem.cartao.status.descricao - ATIVO"));
    // status names the key under which a context's reply carries its state; a context without one
    // gives an empty text.
    EXPECT_EQ(TReturnPamCard::status(cFinCard), r->retorno[2].codigo);
    EXPECT_EQ(TReturnPamCard::status(cInsertCardFreight), QString());
}

TEST_F(PamCard, EmptyValuesAreNeverSentAndFreightItemsAreNumbered)
{
    responde(resposta({}));
    const std::unique_ptr<TReturnPamCard> vazio = pamcard.getPamCard(cInsertCardFreight, {{fCartaoNum, {}}, {fCartaoPortadorNome, {}}});
    EXPECT_TRUE(servidor.lastRequest().body.contains("<arg0><context>InsertCardFreight</context></arg0>"));
    EXPECT_EQ(vazio->codigoResultado, 0); // no pair
    EXPECT_TRUE(vazio->toString().isEmpty());

    // A filled type starts a new item and a value joins the current one. So the value 5 goes to
    // item 0, type 1 opens item 1 and takes 100,00, the empty type changes nothing, and type 2
    // opens item 2 for 30,50.
    pamcard.getPamCard(cInsertFreightContract, {{fFreteItemValor, QStringLiteral("5")},
                                                {fFreteItemTipo, QStringLiteral("1")},
                                                {fFreteItemValor, QStringLiteral("100,00")},
                                                {fFreteItemTipo, QString()}, // skipped: no new item
                                                {fFreteItemTipo, QStringLiteral("2")},
                                                {fFreteItemValor, QStringLiteral("30,50")}});
    const QByteArray corpo = servidor.lastRequest().body;
    QStringList chaves;
    // "<key>" has five characters, so the name starts at i + 5 and its length is the position of
    // "</key>" less i and 5. Searching on from i + 1 finds the next key, and -1 ends the loop.
    for (qsizetype i = corpo.indexOf("<key>"); i >= 0; i = corpo.indexOf("<key>", i + 1))
        chaves << QString::fromUtf8(corpo.mid(i + 5, corpo.indexOf("</key>", i) - i - 5));
    EXPECT_EQ(chaves, (QStringList{QStringLiteral("viagem.frete.item0.valor"), QStringLiteral("viagem.frete.item1.tipo"),
                                   QStringLiteral("viagem.frete.item1.valor"), QStringLiteral("viagem.frete.item2.tipo"),
                                   QStringLiteral("viagem.frete.item2.valor")}));
}

TEST_F(PamCard, FaultsAndUnreadableResultCodesRaise)
{
    // The fault comes with status 500, so the client must read the body of an error reply to give
    // the service's own text.
    servidor.on("POST", PamCardCaminho,
                StandInReply::xml(500, "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                       "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode>"
                                       "<faultstring>Contratante não autorizado</faultstring></soap:Fault></soap:Body></soap:Envelope>"));
    try {
        pamcard.getPamCard(cFinCard, {{fCartaoNum, QStringLiteral("1")}});
        ADD_FAILURE() << "no fault";
    } catch (const SoapFault &f) {
        EXPECT_EQ(f.faultString(), QStringLiteral("Contratante não autorizado"));
    }
    // The first value of a reply is read as a number; "ERRO" is none, so the call raises instead
    // of returning some default code.
    responde(resposta({{"mensagem.codigo", "ERRO"}, {"mensagem.descricao", "x"}}));
    EXPECT_THROW(pamcard.getPamCard(cFinCard, {{fCartaoNum, QStringLiteral("1")}}), Exception);
}

TEST(PamCardTextos, KeysContextsAndTheDecimalSwap)
{
    // Two constants may share one title, so a title does not lead back to a single constant.
    EXPECT_EQ(TTComunicacaoPamCard::fieldsTitle(fCartaoNum), TTComunicacaoPamCard::fieldsTitle(fCartaoNumero));
    EXPECT_EQ(TTComunicacaoPamCard::fieldsTitle(fCartaoPortadorEndResideDesde),
              QStringLiteral("viagem.cartao.portador.endereco.reside.desde"));
    // The %s holds the place of the item number filled in on sending. 273 still has a title, while
    // 274 and -1 lie outside the table and give an empty text.
    EXPECT_EQ(TTComunicacaoPamCard::fieldsTitle(273), QStringLiteral("viagem.frete.item%s.valor"));
    EXPECT_EQ(TTComunicacaoPamCard::fieldsTitle(274), QString());
    EXPECT_EQ(TTComunicacaoPamCard::fieldsTitle(-1), QString());
    EXPECT_EQ(TTComunicacaoPamCard::contextTitle(cCloseFreightContract), QStringLiteral("CloseFreightContract"));
    EXPECT_EQ(TTComunicacaoPamCard::getFields(cFinCard), (AFields{fContratanteDocNum, fUnidadeDocTipo, fUnidadeDocNum, fCartaoNum}));
    EXPECT_TRUE(TTComunicacaoPamCard::getFields(cCancelTrip).isEmpty());
    // Both signs change places in one pass. Replacing the comma alone would leave 1.234.56, which
    // is not a number.
    EXPECT_EQ(TReturnPamCard::TrocaVirgPPto(QStringLiteral("1.234,56")), QStringLiteral("1,234.56"));
    EXPECT_EQ(TReturnPamCard::TrocaVirgPPto(QStringLiteral("1234")), QStringLiteral("1234"));
}

} // namespace
