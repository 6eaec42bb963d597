#include "integrations/U_IntegracaoMonitoramento.h"

#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInServer.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

// The trip route of layout "R" against a stand-in of the Ravex SOAP port.
// The replies are written by hand in the service's document/literal shape:
// <OperationResponse><OperationResult>{Id, Mensagem, Identificador}.
//
// Fixture: company 81 (layout R), shipment 8101 of one customer with two
// orders, one to the delivery place 8101 and one without a place (invoices
// of 1000.50 and 234.06, the first with 256 items), shipment 8102 with one
// invoice of 10.

namespace {

// The same value goes into company 81's parameters and into the fault text of falha, so a test can
// look for it in messages and copies and know that a match is this password.
const QByteArray Senha = "senha-ravex-5e1d";
// Used twice in SetUp: to register the handler and to build the URL stored for company 81. Both
// must agree, or the posts would not reach the handler.
const char *Caminho = "/sivirafull/Service.asmx";

// The operation name is spliced into the Response and Result element names, so one builder serves
// both operations. The message goes in unescaped and must therefore be valid XML text.
// Identificador is fixed at 8101 whatever shipment was sent.
QByteArray resposta(const QByteArray &operacao, int id, const QByteArray &mensagem)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
           "<soap:Body><" + operacao + "Response xmlns=\"http://tempuri.org/\"><" + operacao + "Result>"
           "<Id>" + QByteArray::number(id) + "</Id><Mensagem>" + mensagem + "</Mensagem>"
           "<Identificador>8101</Identificador></" + operacao + "Result></" + operacao + "Response>"
           "</soap:Body></soap:Envelope>";
}

// The fault text quotes the password, as a service might echo it. A client that passed the
// faultstring on unchanged would then fail the fault test.
QByteArray falha()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
           "<faultcode>soap:Server</faultcode><faultstring>Login recusado para a senha " + Senha + "</faultstring>"
           "</soap:Fault></soap:Body></soap:Envelope>";
}

// Finds the first descendant with this local name in document order, whatever its prefix. The root
// passed in is not itself a candidate. Without a match the result is a null node, which pugixml
// lets callers query further and which yields empty values.
pugi::xml_node acha(const pugi::xml_node &raiz, const char *nome)
{
    return raiz.find_node([nome](pugi::xml_node x) { return XmlLocalName(x) == QLatin1String(nome); });
}

// The names of an element's children, in order.
QStringList filhos(pugi::xml_node n)
{
    // Text nodes between the elements are skipped, so indentation does not change the list. A null
    // node has no children and gives an empty list, which makes a missing element show up as a
    // failed comparison.
    QStringList nomes;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            nomes << XmlLocalName(c);
    return nomes;
}

// Besides company 81, the rows cover the ways out of the route: 83 has monitoring switched off, 84
// uses layout "T", and 85 is on layout "R" with its URL, user and password NULL. GoogleTest builds
// a new fixture object for each test, so the server and the two reply settings start afresh.
class RavexSoap : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // The keys below are fixed, so rows left by a run that stopped before TearDown must go
        // before the inserts.
        limpa();
        // An order's sequencial_pedido is its number times ten, and the invoices refer to that
        // value: order 8101 is 81010, which invoice 8101 carries. Order 8102 gets no
        // sequencial_local_entrega, so its delivery has to fall back on the customer's address.
        // The items of invoice 8101 come from generate_series, giving products 5001 to 5256. The
        // service URL is the plain text 'URL' until the server's address is written further down.
        testsupport::execAdmin(
            "INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, cep, cgc) VALUES "
            "  (81, 'Frigorífico Ravex Teste', '01310-100', '11222333000181'), (83, 'Sem monitoramento', NULL, NULL),"
            "  (84, 'Outro layout', NULL, NULL), (85, 'Parâmetros vazios', NULL, NULL);"
            "INSERT INTO kavro_ven.parametros (codigo_empresa, utiliza_monitoramento_viagem, layout_integracao,"
            "  web_service_url, web_service_usuario, web_service_senha, codigo_cancelamento, temperatura_minima,"
            "  temperatura_maxima, tipo_monitoramento) VALUES"
            "  (81, 1, 'R', 'URL', 'frigo', '" + Senha.toStdString() + "', 'CANC-01', -18, -12, 'CONGELADO'),"
            "  (83, 0, 'R', 'URL', 'u', 's', NULL, 0, 0, NULL), (84, 1, 'T', 'URL', 'u', 's', NULL, 0, 0, NULL),"
            "  (85, 1, 'R', NULL, NULL, NULL, NULL, 0, 0, NULL);"
            "INSERT INTO kavro_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES (8101, 'LITORAL SUL');"
            "INSERT INTO kavro_pec.pesagem (id_pesagem, peso_bruto) VALUES (8101, 15230.5);"
            "INSERT INTO kavro_ven.entidade (id_entidade, nome) VALUES (8101, 'JOSE MOTORISTA');"
            "UPDATE kavro_ven.entidade SET fone = '11955554444' WHERE id_entidade = 8101;"
            "INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES (8101, 'JOSE MOTORISTA', 8101);"
            "INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (8101, 81), (8102, 81);"
            "UPDATE kavro_ven.romaneio SET sequencial_transportadora = 77, codigo_motorista = 8101,"
            "  placa_veiculo = 'ABC1D23', sequencial_regiao_venda = 8101, id_pesagem = 8101,"
            "  possui_romaneio_transbordo = 0, status_monitoramento = 'P' WHERE sequencial_romaneio IN (8101, 8102);"
            "INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social) VALUES (8101, 'MERCADO BOA VISTA LTDA');"
            "UPDATE kavro_fin.cliente SET cgc = '44555666000199', endereco = 'RUA DAS FLORES', numero = '10',"
            "  bairro = 'CENTRO', cidade = 'SANTOS', latitude = '-23.96', longitude = '-46.33' WHERE codigo_cliente = 8101;"
            "INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, codigo_local, endereco,"
            "  numero, bairro, cidade, latitude, longitude) VALUES"
            "  (8101, 8101, 'LX-01', 'AV PORTUARIA', '900', 'PORTO', 'SANTOS', '-23.95', '-46.30');"
            "INSERT INTO kavro_ven.pedido (numero_pedido) VALUES (8101), (8102), (8103);"
            "UPDATE kavro_ven.pedido SET sequencial_pedido = numero_pedido * 10, codigo_cliente = 8101,"
            "  sequencial_romaneio = 8101, data_entrega = TIMESTAMP '2026-12-18 08:00:00' WHERE numero_pedido IN (8101, 8102);"
            "UPDATE kavro_ven.pedido SET sequencial_local_entrega = 8101, ordem_carregamento = 1 WHERE numero_pedido = 8101;"
            "UPDATE kavro_ven.pedido SET ordem_carregamento = 2 WHERE numero_pedido = 8102;"
            "UPDATE kavro_ven.pedido SET sequencial_pedido = 81030, codigo_cliente = 8101, sequencial_romaneio = 8102,"
            "  ordem_carregamento = 1 WHERE numero_pedido = 8103;"
            "INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente,"
            "  data_saida, sequencial_romaneio) VALUES (8101, 70001, 81, 8101, DATE '2026-12-17', 8101),"
            "  (8102, 70002, 81, 8101, DATE '2026-12-17', 8101), (8103, 70003, 81, 8101, DATE '2026-12-17', 8102);"
            "UPDATE kavro_mat.nota_saida SET situacao = 'I', serie = '1', sequencial_pedido = CASE sequencial_nota_saida"
            "  WHEN 8101 THEN 81010 WHEN 8102 THEN 81020 ELSE 81030 END, valor_total = CASE sequencial_nota_saida"
            "  WHEN 8101 THEN 1000.50 WHEN 8102 THEN 234.06 ELSE 10 END, peso_bruto = CASE sequencial_nota_saida"
            "  WHEN 8101 THEN 800.255 WHEN 8102 THEN 200.125 ELSE 5 END WHERE sequencial_nota_saida IN (8101, 8102, 8103);"
            "INSERT INTO kavro_ven.item_saida_produto (sequencial_nota_saida, sequencial_item, codigo_produto,"
            "  quantidade, valor_unitario, peso) SELECT 8101, g, 5000 + g, 1, 3.9, 3.125 FROM generate_series(1, 256) g;"
            "INSERT INTO kavro_ven.item_saida_produto (sequencial_nota_saida, sequencial_item, codigo_produto,"
            "  quantidade, valor_unitario, peso) VALUES (8102, 1, 5001, 2, 117.03, 100);");
        // The companies made here are the demo clerk's too.
        testsupport::todasEmpresas("ANA");
        // Both operations arrive at the same path, so the handler tells them apart by the
        // SOAPAction header. It captures this and reads idResposta and fault when a request comes
        // in, which lets a test change the outcome between two calls.
        servidor.on("POST", Caminho, [this](const StandInRequest &r) {
            const bool cancela = r.header("SOAPAction").contains("CancelarViagem");
            // SOAP 1.1 over HTTP sends faults with status 500, so the client has to read the body
            // of a failed response to find the faultstring.
            if (fault)
                return StandInReply::xml(500, falha());
            // The message does not depend on the id. With idResposta 0 the reply still says
            // "Viagem importada", so a refusal can be told from the Id alone.
            return StandInReply::xml(200, resposta(cancela ? "CancelarViagem" : "ImportarViagem", idResposta,
                                                   cancela ? "Viagem cancelada" : "Viagem importada"));
        });
        // The address is known from the running server, hence this second update after the
        // inserts. Company 85 is left out because its test needs a NULL URL.
        testsupport::execAdmin("UPDATE kavro_ven.parametros SET web_service_url = '" +
                               servidor.url(QString::fromLatin1(Caminho)).toStdString() +
                               "' WHERE codigo_empresa = 81");
    }
    // The rows are removed before the base class tears down, the reverse of the order in SetUp.
    void TearDown() override
    {
        limpa();
        DataBaseTest::TearDown();
    }
    // Runs both before and after a test, which works because deleting absent rows is no error. The
    // list also covers the order item, batch link and entry batch 8103 that the gross weight test
    // adds. A test that inserts under new keys needs them added here.
    static void limpa()
    {
        // Rows that refer to others go first: items before invoices, invoices before orders, and
        // orders before the customer and the shipment.
        testsupport::execAdmin(
            "DELETE FROM kavro_ven.item_saida_produto WHERE sequencial_nota_saida IN (8101, 8102, 8103);"
            "DELETE FROM kavro_ven.item_pedido_lote WHERE id_item_pedido_lote = 8103;"
            "DELETE FROM kavro_ven.item_pedido WHERE numero_pedido = 8103;"
            "DELETE FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 8103;"
            "DELETE FROM kavro_mat.nota_saida WHERE sequencial_nota_saida IN (8101, 8102, 8103);"
            "DELETE FROM kavro_ven.pedido WHERE numero_pedido IN (8101, 8102, 8103);"
            "DELETE FROM kavro_fin.local_entrega WHERE sequencial_local_entrega = 8101;"
            "DELETE FROM kavro_fin.cliente WHERE codigo_cliente = 8101;"
            "DELETE FROM kavro_ven.romaneio WHERE sequencial_romaneio IN (8101, 8102);"
            "DELETE FROM kavro_rh.funcionario WHERE codigo_funcionario = 8101;"
            "DELETE FROM kavro_ven.entidade WHERE id_entidade = 8101;"
            "DELETE FROM kavro_pec.pesagem WHERE id_pesagem = 8101;"
            "DELETE FROM kavro_fin.regiao_venda WHERE sequencial_regiao_venda = 8101;"
            "DELETE FROM kavro_ven.parametros WHERE codigo_empresa IN (81, 83, 84, 85);"
            "DELETE FROM kavro_fis.empresa WHERE codigo_empresa IN (81, 83, 84, 85);");
    }

    // Collects the output arguments of one call. codigo starts at 0, so a test that expects -1
    // also proves that the call wrote it. 0 is also the code of a refused trip, which is why the
    // refusal tests check the message or the row too.
    struct Envio {
        QString xmlEnvio, xmlRetorno, mensagem;
        int codigo = 0;
    };
    // With grava true the outcome is written to the shipment. Tests that look just at the XML pass
    // false, so that the row keeps status "P" and the same shipment can be sent again.
    Envio envia(double empresa, double romaneio, bool grava = true)
    {
        Envio e;
        EnviaViagemMonitoramento(e.xmlEnvio, e.xmlRetorno, e.codigo, empresa, romaneio, grava, e.mensagem);
        return e;
    }
    // The cancellation has no output for a request copy, so xmlEnvio stays empty here. Tests that
    // need the posted cancellation read it from the server's last request.
    Envio cancela(double empresa, int id, const QString &identificador, bool grava = true)
    {
        Envio e;
        CancelaViagemMonitoramento(id, identificador, {}, empresa, e.xmlRetorno, e.codigo, grava, e.mensagem);
        return e;
    }
    // Reads several columns of a shipment as one text. concat_ws leaves out NULLs together with
    // their separator, so NULLs are tested by their absence: status "P" with a NULL protocol reads
    // "P", not "P|". Conditions such as IS NOT NULL print as t or f.
    QString romaneio(const char *colunas, int numero = 8101)
    {
        return valor(QStringLiteral("SELECT concat_ws('|', %1) FROM kavro_ven.romaneio WHERE sequencial_romaneio = %2")
                         .arg(QLatin1String(colunas))
                         .arg(numero));
    }
    // The Viagem element of the last request.
    pugi::xml_node viagemEnviada(pugi::xml_document &d)
    {
        // The caller supplies the document because the returned node is a handle into it. With a
        // local document the node would dangle after the return, so d must outlive the node.
        XmlParse(d, servidor.lastRequest().body);
        return acha(d, "Viagem");
    }

    StandInServer servidor;
    // The Id of the next replies: 4711 stands for an accepted trip or cancellation, 0 for a
    // refused one.
    int idResposta = 4711;
    // When true, both operations get the SOAP fault and idResposta plays no part.
    bool fault = false;
};

// Code -1 also marks failures, so the empty message is what separates "this company does not use
// the route" from an error. Companies 82, 83 and 84 stand for no rows in this fixture, monitoring
// switched off and another layout.
TEST_F(RavexSoap, CompaniesOutsideTheRouteGetMinusOneAndNoMessageAndNothingIsSent)
{
    for (double empresa : {82.0, 83.0, 84.0}) {
        SCOPED_TRACE(empresa);
        const Envio e = envia(empresa, 8101);
        EXPECT_EQ(e.codigo, -1);
        EXPECT_EQ(e.mensagem, "");
        EXPECT_EQ(e.xmlEnvio, "");
        const Envio c = cancela(empresa, 4711, u"8101"_qs);
        EXPECT_EQ(c.codigo, -1);
        EXPECT_EQ(c.mensagem, "");
    }
    // Checked once after the loop, so it covers the six calls, sends and cancellations alike.
    EXPECT_TRUE(servidor.requests().isEmpty());
    EXPECT_EQ(romaneio("status_monitoramento"), "P");
}

// The send and the cancellation must check the same parameters in the same order and give the same
// text, so each case runs both.
TEST_F(RavexSoap, MissingParametersAreToldInOrderAndNothingIsSent)
{
    // The cases build on each other. Company 85 starts with the three values NULL; the second case
    // fills the URL and the third the user, so each time the next missing one is reported. The URL
    // just has to be present, since the password is still missing in the last case and nothing is
    // posted.
    const struct {
        const char *ajuste, *mensagem;
    } casos[] = {
        {"", "URL do webservice não está parametrizado!"},
        {"web_service_url = 'http://127.0.0.1:9/x'", "O Usuário do webservice não está parametrizado!"},
        {"web_service_usuario = 'u'", "A Senha do webservice não está parametrizado!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        // The first case changes nothing. An empty text would leave an UPDATE with no column after
        // SET, which is a syntax error.
        if (*c.ajuste)
            testsupport::execAdmin(std::string("UPDATE kavro_ven.parametros SET ") + c.ajuste +
                                   " WHERE codigo_empresa = 85");
        EXPECT_EQ(envia(85, 8101).mensagem, QString::fromUtf8(c.mensagem));
        const Envio k = cancela(85, 1, u"8101"_qs);
        EXPECT_EQ(k.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(k.codigo, -1);
    }
    EXPECT_TRUE(servidor.requests().isEmpty());
}

TEST_F(RavexSoap, TheTripIsPostedInTheSchemaOrderWithItsDeliveriesInvoicesAndItems)
{
    const Envio e = envia(81, 8101, false);
    // A failed send would leave no useful request to inspect, so the test stops here and prints
    // the message. The code handed back is the Id of the reply, and the message joins that Id with
    // the service's text.
    ASSERT_EQ(e.codigo, 4711) << e.mensagem.toStdString();
    EXPECT_EQ(e.mensagem, "4711 - Viagem importada");
    const StandInRequest r = servidor.lastRequest();
    EXPECT_EQ(r.header("SOAPAction"), "\"http://tempuri.org/ImportarViagem\"");
    pugi::xml_document d;
    const pugi::xml_node v = viagemEnviada(d);
    // The password must be in the real request. The checks on the copy further down are the other
    // half: there the same element is empty.
    EXPECT_EQ(XmlChildText(acha(d, "ImportarViagem"), u"Senha"_qs), QString::fromLatin1(Senha));
    // Unset texts and date-times are not sent; numbers and booleans always.
    EXPECT_EQ(filhos(v).join(u','),
              u"Identificador,EstimativaInicio,EstimativaFim,IdCliente,IdEmbarcador,IdUnidade,CNPJUnidade,"
              "IdCooperativa,IdTransportadora,CodigoOrigem,Origem,CodigoDestino,Destino,TemperaturaMinima,"
              "TemperaturaMaxima,Produto,Observacoes,Motorista,Placa,FoneMotorista,Tipo,Peso,Valor,Cubagem,"
              "ViagemPrioritaria,Entregas,QtdCaixas,PossuiOrdemEspecial"_qs);
    EXPECT_EQ(XmlChildText(v, u"Identificador"_qs), "8101");
    EXPECT_EQ(XmlChildText(v, u"CNPJUnidade"_qs), "11222333000181");
    EXPECT_EQ(XmlChildText(v, u"IdTransportadora"_qs), "77");
    EXPECT_EQ(XmlChildText(v, u"CodigoOrigem"_qs), "3550308");
    EXPECT_EQ(XmlChildText(v, u"Destino"_qs), "LITORAL SUL");
    EXPECT_EQ(XmlChildText(v, u"TemperaturaMinima"_qs), "-18");
    EXPECT_EQ(XmlChildText(v, u"Motorista"_qs), "JOSE MOTORISTA");
    EXPECT_EQ(XmlChildText(v, u"FoneMotorista"_qs), "11955554444");
    EXPECT_EQ(XmlChildText(v, u"PossuiOrdemEspecial"_qs), "false");
    // Local 08:00 in São Paulo is 11:00 UTC.
    EXPECT_EQ(XmlChildText(v, u"EstimativaInicio"_qs), "2026-12-18T11:00:00Z");
    // Money and weight sums keep their cents.
    EXPECT_EQ(XmlChildText(v, u"Valor"_qs), "1234.56");

    // Two deliveries of one customer: the place, then the customer's own;
    // each invoice listed once.
    const QList<pugi::xml_node> entregas = XmlChildren(XmlChild(v, u"Entregas"_qs), u"Entrega"_qs);
    // Both orders belong to one customer, so grouping by customer alone would give a single
    // delivery. The size is asserted because the next lines index the list.
    ASSERT_EQ(entregas.size(), 2);
    EXPECT_EQ(XmlChildText(entregas[0], u"Codigo"_qs), "LX-01");
    EXPECT_EQ(XmlChildText(entregas[0], u"Endereco"_qs), "AV PORTUARIA 900");
    // A delivery without a place takes the customer's own data: its cgc as the code and its
    // coordinates, where the first delivery used the code and address of the place.
    EXPECT_EQ(XmlChildText(entregas[1], u"Codigo"_qs), "44555666000199");
    EXPECT_EQ(XmlChildText(entregas[1], u"Latitude"_qs), "-23.96");
    // Numbers are gathered across both deliveries. If a join repeated an invoice or put it under
    // both, the list would grow beyond two and the comparison would fail.
    QStringList notas;
    for (const pugi::xml_node &en : entregas)
        for (const pugi::xml_node &n : XmlChildren(XmlChild(en, u"NotasFiscais"_qs), u"NotaFiscal"_qs))
            notas << XmlChildText(n, u"Numero"_qs);
    EXPECT_EQ(notas, QStringList({u"70001"_qs, u"70002"_qs}));
    // Trailing zeros are dropped, so 1000.50 is written as 1000.5. The weight is rounded to two
    // decimals: 800.255 becomes 800.26.
    EXPECT_EQ(XmlChildText(entregas[0], u"Valor"_qs), "1000.5");
    EXPECT_EQ(XmlChildText(entregas[0], u"Peso"_qs), "800.26");
    EXPECT_EQ(XmlChildText(entregas[1], u"Valor"_qs), "234.06");

    // The item number does not wrap at 256.
    const pugi::xml_node nota = XmlChild(XmlChild(entregas[0], u"NotasFiscais"_qs), u"NotaFiscal"_qs);
    const QList<pugi::xml_node> itens = XmlChildren(XmlChild(nota, u"Itens"_qs), u"Item"_qs);
    // Index 255 is read next, so the full count is asserted first. The last item has number 256
    // and product 5000 + 256 = 5256.
    ASSERT_EQ(itens.size(), 256);
    EXPECT_EQ(XmlChildText(itens[255], u"Sequencia"_qs), "256");
    EXPECT_EQ(XmlChildText(itens[255], u"Codigo"_qs), "5256");

    // The copy: every field, the local time, and never the password.
    EXPECT_FALSE(e.xmlEnvio.contains(QString::fromLatin1(Senha)));
    pugi::xml_document copia;
    XmlParse(copia, e.xmlEnvio.toUtf8());
    EXPECT_EQ(XmlChildText(acha(copia, "ImportarViagem"), u"Login"_qs), "frigo");
    // The element has to be there and be empty. The text of a missing element is empty as well, so
    // the next check alone would not notice if it were left out.
    EXPECT_TRUE(acha(copia, "Senha"));
    EXPECT_EQ(XmlText(acha(copia, "Senha")), "");
    const pugi::xml_node vc = acha(copia, "Viagem");
    // The posted element had 28 children. The copy has 32 because it also writes the unset fields,
    // as empty elements; NumeroOrdemCarregamento below is one of them.
    EXPECT_EQ(filhos(vc).size(), 32);
    EXPECT_EQ(XmlChildText(vc, u"EstimativaInicio"_qs), "2026-12-18 08:00:00");
    // The copy spells booleans with a capital, unlike the "false" that was posted. Its date-time
    // likewise has a space and no zone, so the two forms need separate formatting.
    EXPECT_EQ(XmlChildText(vc, u"PossuiOrdemEspecial"_qs), "False");
    EXPECT_EQ(XmlChildText(vc, u"NumeroOrdemCarregamento"_qs), "");
    // The reply copy is a reduced form of what the server sent: Id and Mensagem stand directly
    // under the Response element, without the Result level or the namespace.
    EXPECT_TRUE(e.xmlRetorno.contains(u"<ImportarViagemResponse><Id>4711</Id><Mensagem>Viagem importada</Mensagem>"_qs))
        << e.xmlRetorno.toStdString();
    // The record flag off: the shipment is untouched.
    EXPECT_EQ(romaneio("status_monitoramento, protocolo_envio_moni, xml_envio_monitoramento"), "P");
}

// Dropping the zeros of 1000.50 must stop at the decimals. A formatter that cut them from a whole
// number would turn 10 into 1.
TEST_F(RavexSoap, ASingleInvoiceOfTenIsSentAsTen)
{
    ASSERT_EQ(envia(81, 8102, false).codigo, 4711);
    pugi::xml_document d;
    EXPECT_EQ(XmlChildText(viagemEnviada(d), u"Valor"_qs), "10");
}

// Sends the same shipment five times while the stored weights change, and reads the weight worked
// out for its single item. Shipment 8102 is used because its invoice has no items until this test
// adds one.
TEST_F(RavexSoap, AnItemsGrossWeightIsItsBatchesWithTheirTareOrWhatWasShipped)
{
    // Order 81030's item of product 5001: 3 invoiced in 2 packages of 0.2 kg,
    // packing 0.5 kg and production tare 0.1 kg a unit; one batch of 4 units.
    testsupport::execAdmin(
        "INSERT INTO kavro_ven.produto (codigo_produto, descricao) VALUES (5001, 'ALCATRA') ON CONFLICT DO NOTHING;"
        "UPDATE kavro_ven.produto SET peso_embalagem_individual = 0.2, peso_embalagem_packing = 0.5,"
        "  peso_embalagem_coletiva = 0.3, tara_producao = 0.1, classificacao = NULL WHERE codigo_produto = 5001;"
        "INSERT INTO kavro_ven.item_saida_produto (sequencial_nota_saida, sequencial_item, codigo_produto, quantidade,"
        "  valor_unitario, peso) VALUES (8103, 1, 5001, 3, 3.33, 10);"
        "INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, codigo_produto, quantidade_bruta,"
        "  quantidade_liquida, quantidade_embalagem, quantidade_faturada) VALUES (8103, 1, 5001, 12.5, 10, 2, 3);"
        "INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido_lote, numero_pedido, sequencial_item, codigo_produto,"
        "  peso, quantidade) VALUES (8103, 8103, 1, 5001, 0, 4);");
    // The changes pile up. The third case clears modo_embarque, or the gross quantity would still
    // win. The CCO classification stays set for the last two cases, which shows that a weighed
    // batch comes before it. In the fourth case the packages count by the batch's 4 units, not the
    // 3 invoiced: 20 + 0.8 + 0.5 + 0.3 = 21.6. In the last the batch's tare replaces that sum: 20
    // + 1.25 = 21.25.
    const struct {
        const char *sql, *peso;
    } casos[] = {
        // No batch weight: net 10 + (0.2 x 2 + 0.5 + 0.1) x 3.
        {"", "13"},
        // Shipped by gross weight: the gross quantity.
        {"UPDATE kavro_ven.item_pedido SET modo_embarque = 'B' WHERE numero_pedido = 8103", "12.5"},
        // Classified CCO: the net quantity alone.
        {"UPDATE kavro_ven.item_pedido SET modo_embarque = NULL WHERE numero_pedido = 8103;"
         "UPDATE kavro_ven.produto SET classificacao = 'CCO' WHERE codigo_produto = 5001", "10"},
        // A weighed batch without tare: its packages, 4 x 0.2 + 0.5 + 0.3.
        {"UPDATE kavro_ven.item_pedido_lote SET peso = 20 WHERE id_item_pedido_lote = 8103", "21.6"},
        // With the batch's own tare.
        {"INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, tara_total) VALUES (8103, 1.25);"
         "UPDATE kavro_ven.item_pedido_lote SET id_lote_entrada = 8103 WHERE id_item_pedido_lote = 8103", "21.25"},
    };
    for (const auto &c : casos) {
        if (*c.sql)
            testsupport::execAdmin(c.sql);
        ASSERT_EQ(envia(81, 8102, false).codigo, 4711);
        pugi::xml_document d;
        // The first Item in the document is enough, as this shipment has one invoice with one
        // item.
        const pugi::xml_node item = acha(viagemEnviada(d), "Item");
        EXPECT_EQ(XmlChildText(item, u"PesoTotalBruto"_qs), QString::fromLatin1(c.peso)) << c.sql;
    }
}

// Unlike a company outside the route, this one is set up correctly, so code -1 comes with a
// message. The request copy stays empty because the shipment is missed before a request exists.
TEST_F(RavexSoap, AMissingShipmentIsRefusedWithoutSending)
{
    const Envio e = envia(81, 8199);
    EXPECT_EQ(e.codigo, -1);
    EXPECT_EQ(e.mensagem, u"Falha no envio do XML. Erro: Romaneio 8199 não encontrado."_qs);
    EXPECT_EQ(e.xmlEnvio, "");
    EXPECT_TRUE(servidor.requests().isEmpty());
}

// Follows one shipment through acceptance, refusal, refused cancellation and accepted
// cancellation. The steps share the row, so each starts from what the one before left.
TEST_F(RavexSoap, AcceptedRefusedAndCancelledTripsWriteTheShipment)
{
    Envio e = envia(81, 8101);
    ASSERT_EQ(e.codigo, 4711);
    EXPECT_EQ(romaneio("status_monitoramento, protocolo_envio_moni, usuario_envio_monitoramento IS NOT NULL, "
                       "data_envio_monitoramento IS NOT NULL"),
              "A|4711|t|t");
    // The stored copies must equal the ones returned to the caller, which also means that the
    // stored request has no password.
    EXPECT_EQ(romaneio("xml_envio_monitoramento"), e.xmlEnvio);
    EXPECT_EQ(romaneio("xml_retorno_monitoramento"), e.xmlRetorno);

    // The same shipment is sent again and refused. The row goes back from "A" to "P", and the
    // protocol, user and date of the first send become NULL, so "P|t" is left: the status and the
    // stored reply.
    idResposta = 0;
    e = envia(81, 8101);
    EXPECT_EQ(e.codigo, 0);
    EXPECT_EQ(e.mensagem, "0 - Viagem importada");
    EXPECT_EQ(romaneio("status_monitoramento, protocolo_envio_moni, usuario_envio_monitoramento, "
                       "data_envio_monitoramento, xml_retorno_monitoramento IS NOT NULL"),
              "P|t");

    // A refused cancellation leaves the row; an accepted one marks it.
    testsupport::execAdmin("UPDATE kavro_ven.romaneio SET status_monitoramento = 'A' WHERE sequencial_romaneio = 8101");
    // The refused send left the row at "P", so the status was set back to "A" by hand. The service
    // answers 0 here, and the missing date in the next check shows that no cancellation was
    // recorded.
    Envio c = cancela(81, 4711, u"8101"_qs);
    EXPECT_EQ(c.codigo, 0);
    EXPECT_EQ(romaneio("status_monitoramento, data_cancelamento_moni"), "A");
    idResposta = 4711;
    c = cancela(81, 4711, u"8101"_qs);
    EXPECT_EQ(c.codigo, 4711);
    EXPECT_EQ(c.mensagem, "4711 - Viagem cancelada");
    EXPECT_EQ(romaneio("status_monitoramento, usuario_cancelamento_moni IS NOT NULL, data_cancelamento_moni IS NOT NULL"),
              "C|t|t");
    pugi::xml_document d;
    XmlParse(d, servidor.lastRequest().body);
    EXPECT_EQ(servidor.lastRequest().header("SOAPAction"), "\"http://tempuri.org/CancelarViagem\"");
    // The names are compared in order, as for the trip. Anomalia takes the company's
    // codigo_cancelamento, 'CANC-01'.
    EXPECT_EQ(filhos(acha(d, "CancelarViagem")).join(u','), "Login,Senha,IdViagem,Identificador,Cnpj,Anomalia");
    EXPECT_EQ(XmlChildText(acha(d, "CancelarViagem"), u"Anomalia"_qs), "CANC-01");
    EXPECT_TRUE(c.xmlRetorno.contains(u"<CancelarViagemResponse><Id>4711</Id>"_qs));
}

// A fault gives no Id, so the code is -1 and not the 0 of a refusal. The shipment stays as it was
// although the record flag is on.
TEST_F(RavexSoap, ASoapFaultKeepsTheCodeAndTheRequestCopyAndNeverShowsThePassword)
{
    fault = true;
    const Envio e = envia(81, 8101);
    EXPECT_EQ(e.codigo, -1);
    EXPECT_TRUE(e.mensagem.startsWith(u"Falha no envio do XML. Erro: "_qs)) << e.mensagem.toStdString();
    // The service's own explanation has to reach the user, with the password taken out of it. The
    // two checks belong together: dropping the whole fault text would satisfy the second but not
    // the first.
    EXPECT_TRUE(e.mensagem.contains(u"Login recusado"_qs));
    EXPECT_FALSE(e.mensagem.contains(QString::fromLatin1(Senha)));
    // The request was built and posted before the fault, so its copy is returned. There is no
    // result to copy, so the reply text is empty.
    EXPECT_FALSE(e.xmlEnvio.isEmpty());
    EXPECT_EQ(e.xmlRetorno, "");
    EXPECT_EQ(romaneio("status_monitoramento, xml_envio_monitoramento"), "P");

    const Envio c = cancela(81, 4711, u"8101"_qs);
    EXPECT_EQ(c.codigo, -1);
    EXPECT_TRUE(c.mensagem.startsWith(u"Falha no envio do XML. Erro: "_qs));
    EXPECT_FALSE(c.mensagem.contains(QString::fromLatin1(Senha)));
}

} // namespace
