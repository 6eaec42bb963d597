#include "platform/net/SoapClient.h"
#include "testsupport/StandInServer.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The file name is joined to VALTRINO_TEST_DATA at compile time, so the build must define that
// macro as a string literal. A file that does not open records a failure without stopping the
// test; the function then returns an empty array, and the caller's comparison fails as well.
QByteArray readData(const char *name)
{
    QFile file(QStringLiteral(VALTRINO_TEST_DATA "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << name;
    return file.readAll();
}

// The encoding argument only fills in the XML declaration and converts nothing: body must already
// hold bytes in that encoding. The replies use the prefix SOAP-ENV while the client writes soap,
// so reading a reply cannot depend on the prefix.
QByteArray envelopeAround(const QByteArray &body, const QByteArray &encoding = "utf-8")
{
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Shared by several tests. The third value is the action, which must come back in quotes in the
// SOAPAction header; the RPC style makes the client write typed arguments.
const SoapOperation consultaEndereco{QStringLiteral("ConsultaEndereco"), QStringLiteral("urn:U_SDM-ISDMCep"),
                                     QStringLiteral("urn:U_SDM-ISDMCep#ConsultaEndereco"), SoapStyle::Rpc};

} // namespace

TEST(SoapClient, RpcEnvelopeAsWrittenByHand)
{
    StandInServer server;
    // The wrapper element has a namespace prefix while return and item have none, so the lookups
    // below have to work for both.
    server.on("POST", "/WS/ConsultaCepWS.dll/soap/ISDMCep",
              StandInReply::xml(200, envelopeAround(
                  "<NS1:ConsultaEnderecoResponse xmlns:NS1=\"urn:U_SDM-ISDMCep\"><return>"
                  "<item><cep>01001000</cep><endereco>Praça da Sé</endereco></item>"
                  "<item><cep>01002000</cep><endereco>Rua Direita</endereco></item>"
                  "</return></NS1:ConsultaEnderecoResponse>")));
    const SoapClient client(server.url(QStringLiteral("/WS/ConsultaCepWS.dll/soap/ISDMCep")));

    // The order of these calls is the order of the elements in the expected file. The values cover
    // the delicate cases: & and < > that need escaping, accented letters, a number written by
    // integer() and an empty text at the end.
    const SoapReply reply = client.call(consultaEndereco, [](SoapWriter &w) {
        w.text(QStringLiteral("pHashAut"), QStringLiteral("hash-de-teste"))
            .text(QStringLiteral("endereco"), QStringLiteral("Rua Flores & Cia <Centro>"))
            .text(QStringLiteral("bairro"), QStringLiteral("Sé"))
            .text(QStringLiteral("nome_munic"), QStringLiteral("São Paulo"))
            .text(QStringLiteral("uf"), QStringLiteral("SP"))
            .integer(QStringLiteral("limit"), 10)
            .text(QStringLiteral("pInfo"), QString());
    });

    const StandInRequest request = server.lastRequest();
    // Compared byte for byte, so a change of whitespace, prefix or attribute order in the writer
    // fails here, and so does a newline that an editor adds to the end of the data file.
    EXPECT_EQ(request.body, readData("consulta-endereco-rpc.xml"));
    EXPECT_EQ(request.header("SOAPAction"), "\"urn:U_SDM-ISDMCep#ConsultaEndereco\"");
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");

    // The reply holds NS1:ConsultaEnderecoResponse; the local name is what follows the colon. The
    // result is thus the wrapper inside Body, not Body itself.
    EXPECT_EQ(XmlLocalName(reply.result), QStringLiteral("ConsultaEnderecoResponse"));
    const QList<pugi::xml_node> items = XmlChildren(XmlChild(reply.result, QStringLiteral("return")), QStringLiteral("item"));
    // ASSERT rather than EXPECT: the next lines index the list, and with fewer items they would
    // read past its end.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(XmlChildText(items[0], QStringLiteral("endereco")), QStringLiteral("Praça da Sé"));
    EXPECT_EQ(XmlChildText(items[1], QStringLiteral("cep")), QStringLiteral("01002000"));
}

TEST(SoapClient, DocumentLiteralLeavesUnassignedOptionalsOut)
{
    struct FieldTO {
        QString key;
        QString value;
    };
    struct RequestTO {
        QString context;
        std::optional<QString> token;    // not assigned
        std::optional<qint64> sequencia; // assigned
        QList<FieldTO> fields;
    };
    // Values are assigned by position, so this list must follow the order of the members: context,
    // token, sequencia, fields.
    const RequestTO request{QStringLiteral("FindCard"), std::nullopt, 7,
                            {{QStringLiteral("viagem.contratante.documento.numero"), QStringLiteral("11222333000181")},
                             {QStringLiteral("viagem.cartao.numero"), QStringLiteral("4321")}}};

    StandInServer server;
    server.on("POST", "/sistemapamcard/services/WSTransacional",
              StandInReply::xml(200, envelopeAround(
                  "<ns2:executeResponse xmlns:ns2=\"http://webservice.pamcard.example/\"><return>"
                  "<fields><key>mensagem.codigo</key><value>0</value></fields>"
                  "<fields><key>viagem.cartao.status.descricao</key><value>ATIVO</value></fields>"
                  "</return></ns2:executeResponse>")));
    const SoapClient client(server.url(QStringLiteral("/sistemapamcard/services/WSTransacional")));
    // The empty action must still be sent, as a header holding just two quotes. With the
    // unqualified form execute gets the namespace prefix and the elements inside it get none.
    const SoapOperation execute{QStringLiteral("execute"), QStringLiteral("http://webservice.pamcard.example/"), QString(),
                                SoapStyle::Document, SoapElementForm::Unqualified};

    const SoapReply reply = client.call(execute, [&request](SoapWriter &w) {
        // element() leaves the writer inside arg0, so everything chained after it becomes a child
        // of arg0. The empty first name given to array() means no wrapper: the fields elements
        // repeat directly under arg0, one for each entry of the list.
        w.element(QStringLiteral("arg0"))
            .text(QStringLiteral("context"), request.context)
            .optionalText(QStringLiteral("token"), request.token)
            .optionalInteger(QStringLiteral("sequencia"), request.sequencia)
            .array(QString(), QStringLiteral("fields"), request.fields, [](SoapWriter &item, const FieldTO &field) {
                item.text(QStringLiteral("key"), field.key).text(QStringLiteral("value"), field.value);
            });
    });

    const StandInRequest sent = server.lastRequest();
    // Checks a part of the body, so the declaration and the attributes of the envelope are left
    // out of it. The unset token leaves no trace between context and sequencia, while the assigned
    // 7 becomes <sequencia>7</sequencia>.
    EXPECT_TRUE(sent.body.contains(
        "<soap:Body><ns1:execute xmlns:ns1=\"http://webservice.pamcard.example/\"><arg0>"
        "<context>FindCard</context><sequencia>7</sequencia>"
        "<fields><key>viagem.contratante.documento.numero</key><value>11222333000181</value></fields>"
        "<fields><key>viagem.cartao.numero</key><value>4321</value></fields>"
        "</arg0></ns1:execute></soap:Body>")) << sent.body.toStdString();
    // Searches the whole body, so an empty or nil token element would fail too.
    EXPECT_FALSE(sent.body.contains("token"));
    EXPECT_EQ(sent.header("SOAPAction"), "\"\"");

    const QList<pugi::xml_node> fields = XmlChildren(XmlChild(reply.result, QStringLiteral("return")), QStringLiteral("fields"));
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(XmlChildText(fields[1], QStringLiteral("value")), QStringLiteral("ATIVO"));
}

// A fault must surface with its own text whether it comes with HTTP 500 or 200. Without a
// faultstring the message is built from the faultcode, here SOAP-ENV:Server. A reply that is no
// SOAP at all must surface as its HTTP status instead.
TEST(SoapClient, FaultsAndBadRepliesRaise)
{
    const struct {
        const char *name;
        StandInReply reply;
        QString message; // empty: an HttpStatusError is expected
    } cases[]{
        {"fault with HTTP 500",
         StandInReply::xml(500, envelopeAround("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                               "<faultstring>Credencial inválida para consulta</faultstring></SOAP-ENV:Fault>")),
         QStringLiteral("Credencial inválida para consulta")},
        {"fault with HTTP 200",
         StandInReply::xml(200, envelopeAround("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode>"
                                               "<faultstring>CEP mal formado</faultstring></SOAP-ENV:Fault>")),
         QStringLiteral("CEP mal formado")},
        {"fault without a text",
         StandInReply::xml(500, envelopeAround("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode></SOAP-ENV:Fault>")),
         QStringLiteral("Falha SOAP SOAP-ENV:Server sem descrição.")},
        {"an HTML error page", StandInReply::text(503, "<html><body>Service Unavailable</body></html>", "text/html"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, because the cases answer the same path with different
        // replies.
        StandInServer server;
        server.on("POST", "/soap", c.reply);
        const SoapClient client(server.url(QStringLiteral("/soap")));
        try {
            // The empty function stands for an operation without arguments; the client has to
            // accept it.
            client.call(consultaEndereco, {});
            // Reached when the call returns normally. An exception of a type not caught below
            // leaves the loop, and the cases after it do not run.
            ADD_FAILURE() << "nothing raised";
        } catch (const SoapFault &e) {
            EXPECT_EQ(e.message(), c.message);
        } catch (const HttpStatusError &e) {
            // The three fault cases have a message, so for them this check fails and shows that
            // the status hid the fault. The one case without a message is the HTML page, hence the
            // fixed 503.
            EXPECT_TRUE(c.message.isEmpty()) << e.what();
            EXPECT_EQ(e.status(), 503);
        }
    }
}

TEST(SoapClient, Windows1252BodyBothWays)
{
    StandInServer server;
    // The literal is split after \xed because a hex escape takes in every hex digit that follows:
    // the d and a of "da" would otherwise become part of the number.
    server.on("POST", "/sivirafull/Service.asmx",
              StandInReply::text(200, envelopeAround("<ImportarViagemResponse xmlns=\"http://ravex.example/\"><ImportarViagemResult>"
                                                     "<Id>15</Id><Mensagem>Opera\xe7\xe3o conclu\xed" "da</Mensagem>"
                                                     "</ImportarViagemResult></ImportarViagemResponse>",
                                                     "windows-1252"),
                                 "text/xml; charset=windows-1252"));
    // The encoding given here governs what the client sends: the bytes, the XML declaration and
    // the charset of the Content-Type, all three checked below.
    const SoapClient client(server.url(QStringLiteral("/sivirafull/Service.asmx")), XmlEncoding::Windows1252);
    const SoapOperation importar{QStringLiteral("ImportarViagem"), QStringLiteral("http://ravex.example/"),
                                 QStringLiteral("http://ravex.example/ImportarViagem")};

    const SoapReply reply = client.call(importar, [](SoapWriter &w) {
        // Login is written before element() and so stays beside Viagem; Observacao comes after it
        // and lands inside.
        w.text(QStringLiteral("Login"), QStringLiteral("usuario")).element(QStringLiteral("Viagem")).text(QStringLiteral("Observacao"), QStringLiteral("Açougue São João"));
    });

    const StandInRequest sent = server.lastRequest();
    EXPECT_TRUE(sent.body.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
    // One byte for each accented letter: ç is E7 and ã is E3. UTF-8 would give two bytes for each
    // and fail here.
    EXPECT_TRUE(sent.body.contains("<ImportarViagem xmlns=\"http://ravex.example/\"><Login>usuario</Login>"
                                   "<Viagem><Observacao>A\xe7ougue S\xe3o Jo\xe3o</Observacao></Viagem></ImportarViagem>"))
        << sent.body.toStdString();
    EXPECT_EQ(sent.header("Content-Type"), "text/xml; charset=windows-1252");
    EXPECT_EQ(XmlChildText(XmlChild(reply.result, QStringLiteral("ImportarViagemResult")), QStringLiteral("Mensagem")),
              QStringLiteral("Operação concluída"));
}

TEST(SoapClient, Iso88591BodyAndTheEuroSignRefused)
{
    StandInServer server;
    server.on("POST", "/index.soap",
              StandInReply::text(200, envelopeAround("<ns1:averbaCTe20Response xmlns:ns1=\"urn:ATMWebSvr\"><return>"
                                                     "Averba\xe7\xe3o</return></ns1:averbaCTe20Response>", "ISO-8859-1"),
                                 "text/xml; charset=ISO-8859-1"));
    const SoapClient client(server.url(QStringLiteral("/index.soap")), XmlEncoding::Iso88591);
    const SoapOperation averba{QStringLiteral("averbaCTe20"), QStringLiteral("urn:ATMWebSvr"), QStringLiteral("urn:ATMWebSvr#averbaCTe20"),
                               SoapStyle::Rpc};

    const SoapReply reply = client.call(averba, [](SoapWriter &w) { w.text(QStringLiteral("usuario"), QStringLiteral("João")); });
    const StandInRequest sent = server.lastRequest();
    EXPECT_TRUE(sent.body.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    // The RPC style adds the xsi:type attribute, which the document style of the tests above does
    // not write.
    EXPECT_TRUE(sent.body.contains("<usuario xsi:type=\"xsd:string\">Jo\xe3o</usuario>")) << sent.body.toStdString();
    EXPECT_EQ(sent.header("Content-Type"), "text/xml; charset=ISO-8859-1");
    EXPECT_EQ(XmlChildText(reply.result, QStringLiteral("return")), QStringLiteral("Averbação"));

    // "€" is in Windows-1252 but not in ISO-8859-1.
    server.clearRequests();
    // The same client has just completed a call, so the character is the reason for the exception.
    EXPECT_THROW(client.call(averba, [](SoapWriter &w) { w.text(QStringLiteral("x"), QStringLiteral("€")); }), Exception);
    // The list was cleared after the first call, so a request found here could only be the refused
    // one.
    EXPECT_TRUE(server.requests().isEmpty());
}

// No reply is registered because none should be needed. The arrow has no place in Windows-1252.
TEST(SoapClient, CharacterOutsideWindows1252IsRefusedBeforeSending)
{
    StandInServer server;
    const SoapClient client(server.url(QStringLiteral("/soap")), XmlEncoding::Windows1252);
    EXPECT_THROW(client.call(consultaEndereco, [](SoapWriter &w) { w.text(QStringLiteral("x"), QStringLiteral("→")); }), Exception);
    // The exception alone does not tell when the call failed; the empty list shows that it failed
    // before a request reached the server.
    EXPECT_TRUE(server.requests().isEmpty());
}
