#include "integrations/U_IntegracaoSafeTrace.h"

#include "platform/net/Xml.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInServer.h"
#include "testsupport/TestDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

// The traceability report against a stand-in of the SafeTrace port
// LeitorCarnesWS (operation xml(xml, codigoEmpresa, senha) answering a text),
// replies written by hand in the document style of the service.
//
// Fixture: company 86 reports; shipment 8601 has order 86010 (two boxes of
// one boning batch, with its slaughter chain),
// order 86020 (no box) of a customer in traceability and order 86030 of a
// customer outside it; shipment 8602 has only order 86030.

namespace {

// Stored in company 86's parameters, expected in the posted request, and searched for in the error
// text, where it must not appear.
const QByteArray Senha = "senha-st-93ac";
// Registered on the server and appended to its address in the stored URL, so the two always agree.
const char *Caminho = "/LeitorCarnesWS";

// The text is put in unescaped, so it must be valid XML text. An empty one gives an empty return
// element, which the tests use as a reply without content.
QByteArray resposta(const QByteArray &texto)
{
    return "<?xml version=\"1.0\" ?><S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
           "<ns2:xmlResponse xmlns:ns2=\"http://ws.safetrace.com.br/\"><return>" + texto + "</return>"
           "</ns2:xmlResponse></S:Body></S:Envelope>";
}

// Both ends are trimmed, so a final newline in the data file does not count. A file that cannot be
// opened fails the expectation but does not stop the test; the comparison then runs against an
// empty text and fails too.
QString golden(const char *nome)
{
    QFile f(QStringLiteral(VALTRINO_TEST_DATA "/") + QLatin1String(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return QString::fromUtf8(f.readAll()).trimmed();
}

// A parameter of the posted operation <xml> (a parameter is named xml too).
QString parametro(const StandInRequest &r, const char *nome)
{
    pugi::xml_document d;
    XmlParse(d, r.body);
    // Goes down level by level, from the envelope to Body to the operation. A search by name would
    // meet the operation first and could not tell it from its parameter. What is returned is text,
    // so the document may end with the function.
    const pugi::xml_node corpo = XmlChild(d.document_element(), u"Body"_qs);
    return XmlChildText(XmlChild(corpo, u"xml"_qs), QLatin1String(nome));
}

// Company 87 has reporting switched off, while 88 gets no rows here. Orders carry two numbers:
// numero_pedido 8601 is sequencial_pedido 86010, and the reporting code is called with the second.
// Many tables reuse the key 8601, so a matching number does not by itself show which row a value
// came from.
class SafeTrace : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // The keys are fixed, so the rows of an interrupted run are removed before the inserts.
        limpa();
        // Boxes 8601 and 8602 reach their slaughter step by step: tabela_pcp 8601, ordem_producao
        // 8601, pesagem_desossa 8601, the boned batch 8603, its quarter, and registro_abate 8601.
        // From there lote_abate leads to the purchase and the property. A missing link would cut
        // the chain, so new test data has to keep it whole. The user is stored with blanks around
        // it, which the request must not carry. Order 86040 is the one placed on shipment 8602,
        // and its customer is outside traceability.
        testsupport::execAdmin(
            "INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (86, 'Frigorífico Rastreado'),"
            "  (87, 'Sem rastreio');"
            "UPDATE kavro_fis.empresa SET sif = '9999' WHERE codigo_empresa = 86;"
            "INSERT INTO kavro.processo_notificacao (id_processo_notificacao, descricao, remetente_default) VALUES"
            "  (8601, 'SafeTrace', 'erp@frigo.test');"
            "INSERT INTO kavro.auto_texto (id_auto_texto, assunto, mensagem, id_processo_notificacao) VALUES"
            "  (8601, 'Rastreio recusado', 'Romaneio <sequencial_romaneio> recusado: ', 8601);"
            "INSERT INTO kavro_ven.parametros (codigo_empresa) VALUES (86), (87);"
            "UPDATE kavro_ven.parametros SET integra_safe_trace = 1, usuario_safe_trace = ' frigo86 ',"
            "  senha_safe_trace = '" + Senha.toStdString() + "', destinatario_safe_trace = 'qualidade@frigo.test',"
            "  id_auto_texto_safe_trace = 8601 WHERE codigo_empresa = 86;"
            "UPDATE kavro_ven.parametros SET integra_safe_trace = 0 WHERE codigo_empresa = 87;"
            "INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social) VALUES (8601, 'ATACADO RASTREADO'),"
            "  (8602, 'MERCADO SEM RASTREIO');"
            "UPDATE kavro_fin.cliente SET cgc = '44.555.666/0001-99', ativo_safe_trace = 1 WHERE codigo_cliente = 8601;"
            "UPDATE kavro_fin.cliente SET cgc = '77.888.999/0001-00', ativo_safe_trace = 0 WHERE codigo_cliente = 8602;"
            "INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (8601, 86), (8602, 86);"
            "INSERT INTO kavro_ven.pedido (numero_pedido) VALUES (8601), (8602), (8603), (8604);"
            "UPDATE kavro_ven.pedido SET sequencial_pedido = numero_pedido * 10, codigo_empresa = 86,"
            "  codigo_cliente = CASE WHEN numero_pedido IN (8603, 8604) THEN 8602 ELSE 8601 END,"
            "  sequencial_romaneio = CASE WHEN numero_pedido = 8604 THEN 8602 ELSE 8601 END"
            "  WHERE numero_pedido IN (8601, 8602, 8603, 8604);"
            "INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa) VALUES (8601, 90001, 86);"
            "UPDATE kavro_mat.nota_saida SET sequencial_pedido = 86010 WHERE sequencial_nota_saida = 8601;"
            "INSERT INTO kavro_ven.produto (codigo_produto, descricao, codigo_barras) VALUES"
            "  (8601, 'PICANHA BOVINA RESFRIADA A VACUO', '7891234567890');"
            "INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada) VALUES (8601), (8602);"
            "UPDATE kavro_pcp.lote_entrada SET numero_caixa = 'CX000' || (id_lote_entrada - 8600),"
            "  data_producao = TIMESTAMP '2026-12-10 14:30:00', data_abate = TIMESTAMP '2026-12-08 00:00:00',"
            "  codigo_sif = '1234', id_pallet_expedicao = 555 WHERE id_lote_entrada IN (8601, 8602);"
            "INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido_lote, numero_pedido, codigo_produto, peso,"
            "  id_lote_entrada) VALUES (8601, 8601, 8601, 1234.5, 8601), (8602, 8601, 8601, 12.25, 8602);"
            // The boxes come from boning batch 8601, whose weighing consumed
            // quarter 8601 of slaughter 8601 (purchase 8601, property 8601).
            "UPDATE kavro_fis.empresa SET cgc = '11.222.333/0001-81', uf = 'SP', cidade = 'Santos' WHERE codigo_empresa = 86;"
            "UPDATE kavro_pcp.lote_entrada SET id_tabela_pcp = 8601 WHERE id_lote_entrada IN (8601, 8602);"
            "INSERT INTO kavro_pcp.familia (id_familia, descricao) VALUES (8601, 'DIANTEIRO');"
            "INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, id_familia) VALUES (8601, 8601);"
            "INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp) VALUES (8601, 8601);"
            "INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, id_quarteio, codigo_sif) VALUES (8603, 8601, '1234');"
            "INSERT INTO kavro_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, id_lote_entrada, data_pesagem,"
            "  id_registro_abate) VALUES (8601, 8601, 8603, TIMESTAMP '2026-12-09 10:00:00', 8601);"
            "INSERT INTO kavro_pec.quarteio (id_quarteio, id_registro_abate, banda) VALUES (8601, 8601, '1');"
            "INSERT INTO kavro_pec.registro_abate (id_registro_abate, codigo_empresa, id_lote_abate, sequencia_abate, sexo,"
            "  numero_dentes, id_qualidade_carcaca) VALUES (8601, 86, 8601, 17, 'M', 4, 8601);"
            "INSERT INTO kavro_pec.carcaca_pesagem (id_carcaca_pesagem, id_registro_abate, peso1, peso2) VALUES (8601, 8601, 145.5, 143.2);"
            "INSERT INTO kavro_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) VALUES (8601, 'MEDIANA');"
            "INSERT INTO kavro_pec.lote_abate (id_lote_abate, data, sequencia, id_ordem_compra_gado)"
            "  VALUES (8601, TIMESTAMP '2026-12-08 06:00:00', 3, 8601);"
            "INSERT INTO kavro_pec.ordem_compra_gado (id_ordem_compra_gado, id_propriedade_rural) VALUES (8601, 8601);"
            "INSERT INTO kavro_ven.entidade (id_entidade, nome) VALUES (8601, 'JOAO PECUARISTA');"
            "UPDATE kavro_ven.entidade SET cpf_cnpj = '123.456.789-09' WHERE id_entidade = 8601;"
            "INSERT INTO kavro_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, cep, nirf, numero_car)"
            "  VALUES (8601, 8601, 'FAZENDA BOA ESPERANCA', '01310-100', '1234567', 'SP-123');"
            "INSERT INTO kavro_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, numero)"
            "  VALUES (8601, 8601, 555), (8602, 8601, 777);"
            "INSERT INTO kavro_pec.gta (id_gta, id_ordem_compra_gado, numero) VALUES (8601, 8601, '000123');"
            // The purchase received cattle of one species group.
            "INSERT INTO kavro_pec.grupo_especie (id_grupo_especie, descricao) VALUES (8601, 'BOVINOS');"
            "INSERT INTO kavro_pec.especie (id_especie, descricao, id_grupo_especie) VALUES (8601, 'NELORE', 8601);"
            "INSERT INTO kavro_pec.recepcao_gado (id_recepcao_gado, id_ordem_compra_gado, id_especie, quantidade)"
            "  VALUES (8601, 8601, 8601, 40);");
        // The companies made here are the demo clerk's too.
        testsupport::todasEmpresas("ANA");
        // The server's address is known at run time, so the URL is written after the parameters.
        // Company 87 needs none because its flag is 0.
        testsupport::execAdmin("UPDATE kavro_ven.parametros SET url_safe_trace = '" +
                               servidor.url(QString::fromLatin1(Caminho)).toStdString() + "' WHERE codigo_empresa = 86");
        // texto is read when a request arrives, so a test can change the answer between sends. The
        // status is always 200: a refusal by this service is told by the text, not by HTTP.
        servidor.on("POST", Caminho, [this](const StandInRequest &) { return StandInReply::xml(200, resposta(texto)); });
    }
    void TearDown() override
    {
        limpa();
        DataBaseTest::TearDown();
    }
    // The second database is named after the test database, so runs on differently named test
    // databases do not drop each other's copy.
    static std::string bancoOrigem() { return testsupport::databaseName() + "_origem"; }

    // Called before and after a test, so each statement must also work when there is nothing to
    // remove. It lists the keys of the individual tests as well as those of SetUp; rows under new
    // keys have to be added here.
    static void limpa()
    {
        // Dropped from the postgres database, since a database cannot be dropped by a session
        // connected to it. FORCE ends sessions that a database link may still hold open.
        // PostgreSQL refuses DROP DATABASE inside a transaction block, so it gets a call of its
        // own.
        testsupport::execAdminOn("postgres", "DROP DATABASE IF EXISTS " + bancoOrigem() + " WITH (FORCE)");
        // Notifications go by company because the tests do not choose their ids. Rows that refer
        // to others are removed first, such as the order reports before the shipment report and
        // the parameters before the message template.
        testsupport::execAdmin(
            "DELETE FROM kavro.notificacao WHERE codigo_empresa = 86;"
            "DELETE FROM kavro_ven.safetrace_pedido WHERE sequencial_pedido IN (86010, 86020, 86030, 86040);"
            "DELETE FROM kavro_ven.safetrace WHERE sequencial_romaneio IN (8601, 8602);"
            "DELETE FROM kavro_ven.item_pedido_lote WHERE id_item_pedido_lote IN (8601, 8602, 8603);"
            "DELETE FROM kavro_pcp.lote_entrada WHERE id_lote_entrada IN (8601, 8602, 8603, 8604, 8605);"
            "DELETE FROM kavro_pcp.familia WHERE id_familia = 8601;"
            "DELETE FROM kavro_pcp.tabela_pcp WHERE id_tabela_pcp = 8601;"
            "DELETE FROM kavro_pcp.ordem_producao WHERE id_ordem_producao = 8601;"
            "DELETE FROM kavro_pec.pesagem_desossa WHERE id_pesagem_desossa = 8601;"
            "DELETE FROM kavro_pec.quarteio WHERE id_quarteio = 8601;"
            "DELETE FROM kavro_pec.registro_abate WHERE id_registro_abate = 8601;"
            "DELETE FROM kavro_pec.carcaca_pesagem WHERE id_carcaca_pesagem = 8601;"
            "DELETE FROM kavro_pec.qualidade_carcaca WHERE id_qualidade_carcaca = 8601;"
            "DELETE FROM kavro_pec.lote_abate WHERE id_lote_abate = 8601;"
            "DELETE FROM kavro_pec.ordem_compra_gado WHERE id_ordem_compra_gado = 8601;"
            "DELETE FROM kavro_pec.propriedade_rural WHERE id_propriedade_rural = 8601;"
            "DELETE FROM kavro_ven.entidade WHERE id_entidade = 8601;"
            "DELETE FROM kavro_pec.nota_fiscal_produtor WHERE id_nota_fiscal_produtor IN (8601, 8602);"
            "DELETE FROM kavro_pec.gta WHERE id_gta = 8601;"
            "DELETE FROM kavro_pec.recepcao_gado WHERE id_recepcao_gado = 8601;"
            "DELETE FROM kavro_pec.especie WHERE id_especie = 8601;"
            "DELETE FROM kavro_pec.grupo_especie WHERE id_grupo_especie = 8601;"
            "DELETE FROM kavro_ven.item_recepcao_produto WHERE id_item_recepcao_produto IN (8601, 8602);"
            "DELETE FROM kavro_ven.consistencia_item_recepcao WHERE id_consistencia_item_recepcao = 8601;"
            "DELETE FROM kavro.unidade WHERE codigo_unidade IN (8601, 8602);"
            "DELETE FROM kavro_pcp.ordem_producao WHERE id_ordem_producao = 8602;"
            "DELETE FROM kavro_pcp.tabela_pcp WHERE id_tabela_pcp = 8602;"
            "DELETE FROM kavro_pec.pesagem_desossa WHERE id_pesagem_desossa = 8602;"
            "DELETE FROM kavro_ven.entidade WHERE id_entidade = 8602;"
            "DELETE FROM kavro_ven.produto WHERE codigo_produto = 8601;"
            "DELETE FROM kavro_mat.nota_saida WHERE sequencial_nota_saida = 8601;"
            "DELETE FROM kavro_ven.pedido WHERE numero_pedido IN (8601, 8602, 8603, 8604);"
            "DELETE FROM kavro_ven.romaneio WHERE sequencial_romaneio IN (8601, 8602);"
            "DELETE FROM kavro_fin.cliente WHERE codigo_cliente IN (8601, 8602);"
            "DELETE FROM kavro_ven.parametros WHERE codigo_empresa IN (86, 87);"
            "DELETE FROM kavro.auto_texto WHERE id_auto_texto = 8601;"
            "DELETE FROM kavro.processo_notificacao WHERE id_processo_notificacao = 8601;"
            "DELETE FROM kavro_fis.empresa WHERE codigo_empresa IN (86, 87);");
    }

    // The error raised, empty when none.
    QString envia(double empresa, double romaneio)
    {
        // The XML handed back is dropped. Tests read it from the stored rows or the posted
        // request, where each order can be seen apart.
        QString xml;
        try {
            EnviaRomaneioSafeTrace(xml, true, empresa, romaneio);
        } catch (const std::exception &e) {
            // The error text has accents and is UTF-8, so it is decoded as such to compare equal
            // with the expected texts.
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    QString conta(const char *tabela, const char *filtro)
    {
        // Both texts go into one arg call, so a percent sign and digit inside the first would not
        // be taken for the second placeholder. The count comes back as text, which is why tests
        // compare with "0" and "1".
        return valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(QLatin1String(tabela), QLatin1String(filtro)));
    }

    // Order 86020 takes box CX0004 of boning batch 8602, whose weighing boned
    // batch 8605 (which the test makes).
    static void caixaDoPedido86020()
    {
        // Kept out of SetUp because another test needs order 86020 without boxes. The new box 8604
        // leads through tabela_pcp and ordem_producao 8602 to weighing 8602, which names batch
        // 8605. Without that batch the chain ends there, so the calling test must insert it.
        testsupport::execAdmin(
            "INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, id_familia) VALUES (8602, 8601);"
            "INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp) VALUES (8602, 8602);"
            "INSERT INTO kavro_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, id_lote_entrada, data_pesagem)"
            "  VALUES (8602, 8602, 8605, TIMESTAMP '2026-12-11 09:00:00');"
            "INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, id_tabela_pcp, data_producao, data_abate,"
            "  codigo_sif) VALUES (8604, 'CX0004', 8602, TIMESTAMP '2026-12-11 15:00:00', TIMESTAMP '2026-12-08 00:00:00', '1234');"
            "INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido_lote, numero_pedido, codigo_produto, peso, id_lote_entrada)"
            "  VALUES (8603, 8602, 8601, 20, 8604);");
    }
    // Takes the sequencial_pedido, such as 86010, and builds that order of shipment 8601 without
    // posting. If no order comes back, the expectation fails and value(0) gives a default-made
    // pedido, where plain indexing would go out of range.
    static pedido monta(double pedido)
    {
        const romaneio r = MontaRomaneioSafeTrace(8601, pedido);
        EXPECT_EQ(r.pedidos.size(), 1);
        return r.pedidos.value(0);
    }

    StandInServer servidor;
    // The reply text for the requests to come. "OK" is the accepted answer, so tests that say
    // nothing about it get a successful send.
    QByteArray texto = "OK";
};

// Three reasons to do nothing, none of them an error: the flag is off (87), the company has no
// rows here (88), or the shipment's only order is for a customer with ativo_safe_trace 0 (8602).
// The tables must stay empty too, so not even a pending row is left.
TEST_F(SafeTrace, ACompanyThatDoesNotReportAndAShipmentWithoutQualifyingOrdersDoNothing)
{
    EXPECT_EQ(envia(87, 8601), "");
    EXPECT_EQ(envia(88, 8601), "");
    EXPECT_EQ(envia(86, 8602), "");
    EXPECT_TRUE(servidor.requests().isEmpty());
    EXPECT_EQ(conta("kavro_ven.safetrace", "sequencial_romaneio IN (8601, 8602)"), "0");
    EXPECT_EQ(conta("kavro_ven.safetrace_pedido", "sequencial_pedido IN (86010, 86020, 86030, 86040)"), "0");
}

TEST_F(SafeTrace, MissingParametersAreToldInOrderAndWriteNothing)
{
    // The list runs against the order of the checks, and the columns stay NULL once cleared. After
    // the recipient, the password is cleared and its message must win over the recipient's, then
    // the user's, then the URL's. That proves the order URL, user, password, recipient; with the
    // list turned round, the URL message would come up every time.
    const struct {
        const char *coluna, *mensagem;
    } casos[] = {
        {"destinatario_safe_trace", "O email do destinatário de Notificação em caso de falha de envio/estrutura não está parametrizado!"},
        {"senha_safe_trace", "A Senha do webservice não está parametrizado!"},
        {"usuario_safe_trace", "O Usuário do webservice não está parametrizado!"},
        {"url_safe_trace", "URL do webservice não está parametrizado!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.coluna);
        testsupport::execAdmin(std::string("UPDATE kavro_ven.parametros SET ") + c.coluna +
                               " = NULL WHERE codigo_empresa = 86");
        EXPECT_EQ(envia(86, 8601), QString::fromUtf8(c.mensagem));
    }
    EXPECT_TRUE(servidor.requests().isEmpty());
    // A missing parameter is raised to the caller and leaves no notification, unlike a refusal by
    // the service.
    EXPECT_EQ(conta("kavro.notificacao", "codigo_empresa = 86"), "0");
}

// Follows one successful shipment from the posted parameters to the stored rows. Two of its three
// orders qualify; 86030 belongs to the customer outside traceability.
TEST_F(SafeTrace, EachQualifyingOrderIsStoredAndSentWithItsOwnBoxes)
{
    ASSERT_EQ(envia(86, 8601), "");
    const QList<StandInRequest> pedidos = servidor.requests();
    // The requests are indexed below, so the count is asserted. They arrive in the order of the
    // orders: 86010, then 86020.
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(valor("SELECT xml_remessa FROM kavro_ven.safetrace_pedido WHERE sequencial_pedido = 86010"),
              golden("safetrace_pedido_86010.xml"));
    // Handed over as a line (the XML parser reads its CR LF as a line feed).
    EXPECT_EQ(parametro(pedidos[0], "xml"), golden("safetrace_pedido_86010.xml") + u"\n"_qs);
    // The parameter is stored as ' frigo86 ', so this shows that the blanks are cut before
    // sending.
    EXPECT_EQ(parametro(pedidos[0], "codigoEmpresa"), "frigo86");
    EXPECT_EQ(parametro(pedidos[0], "senha"), QString::fromLatin1(Senha));
    // Encoding names in XML ignore case, so both spellings are accepted. The body is compared as
    // raw bytes because parsing would hide the declaration.
    EXPECT_TRUE(pedidos[0].body.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>") ||
                pedidos[0].body.startsWith("<?xml version=\"1.0\" encoding=\"Windows-1252\"?>"))
        << pedidos[0].body.left(60).toStdString();

    // The order without boxes does not inherit the first order's boxes.
    const QString segundo = parametro(pedidos[1], "xml");
    EXPECT_TRUE(segundo.contains(u"<numeroPedido>86020</numeroPedido>"_qs)) << segundo.toStdString();
    // An order without boxes still gets the element, just empty. Box numbers are 'CX000' plus the
    // batch key less 8600, so CX0001 is batch 8601 of the first order.
    EXPECT_TRUE(segundo.contains(u"<caixas/>"_qs));
    EXPECT_FALSE(segundo.contains(u"CX0001"_qs));
    // The shipment's row holds the last order's romaneio, sent.
    EXPECT_EQ(valor("SELECT situacao || '|' || (data_envio IS NOT NULL) || '|' || "
                    "(xml_remessa LIKE '%<pedidos><pedido>%86020%') FROM kavro_ven.safetrace WHERE sequencial_romaneio = 8601"),
              "E|true|true");
    EXPECT_EQ(conta("kavro_ven.safetrace_pedido", "sequencial_pedido = 86030"), "0");
    EXPECT_EQ(conta("kavro.notificacao", "codigo_empresa = 86"), "0");
}

// The shipment and its report row are shared by the cases, so the status has to follow the latest
// send: "E" after the accepted case, then "P" for the refused ones.
TEST_F(SafeTrace, RefusalsEmptyRepliesAndAClosedPortMarkTheShipmentPendingAndNotify)
{
    // The two refusals write the word with different capitals, so the check must ignore case. An
    // empty reply counts as a refusal as well.
    const struct {
        QByteArray resposta;
        bool recusa;
    } casos[] = {{"OK", false}, {"FALHA: estrutura invalida", true}, {"Falha de login", true}, {"", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.resposta.toStdString());
        // Cleared on each pass, so the count below belongs to this send alone.
        testsupport::execAdmin("DELETE FROM kavro.notificacao WHERE codigo_empresa = 86");
        texto = c.resposta;
        const QString erro = envia(86, 8601);
        EXPECT_EQ(valor("SELECT situacao FROM kavro_ven.safetrace WHERE sequencial_romaneio = 8601"),
                  c.recusa ? "P" : "E");
        // One notification for a refused shipment, although two of its orders qualify. The message
        // checked below holds the reply once, and the error names the first order, 86010.
        EXPECT_EQ(conta("kavro.notificacao", "codigo_empresa = 86"), c.recusa ? "1" : "0");
        if (!c.recusa) {
            EXPECT_EQ(erro, "");
            // The remaining checks concern the error and the notification, which an accepted send
            // does not produce.
            continue;
        }
        EXPECT_TRUE(erro.startsWith(u"Falha no envio do XML. Erro: "_qs)) << erro.toStdString();
        EXPECT_TRUE(erro.contains(u"Pedido: 86010"_qs)) << erro.toStdString();
        // The template's placeholder in lower case still takes the number;
        // the replies follow without a separator.
        EXPECT_EQ(valor("SELECT concat_ws('|', mensagem, assunto, remetente, destinatario, tipo, enviado, tabela,"
                        " chave = (SELECT id_safetrace::text FROM kavro_ven.safetrace WHERE sequencial_romaneio = 8601))"
                        " FROM kavro.notificacao WHERE codigo_empresa = 86"),
                  u"Romaneio 8601 recusado: "_qs + QString::fromLatin1(c.resposta) +
                      u"|Rastreio recusado|erp@frigo.test|qualidade@frigo.test|E|0|KAVRO_VEN.SAFETRACE|t"_qs);
    }

    // A port where nothing listens.
    testsupport::execAdmin("DELETE FROM kavro.notificacao WHERE codigo_empresa = 86;"
                           "UPDATE kavro_ven.parametros SET url_safe_trace = 'http://127.0.0.1:9/LeitorCarnesWS'"
                           " WHERE codigo_empresa = 86");
    const QString erro = envia(86, 8601);
    EXPECT_TRUE(erro.startsWith(u"Falha no envio do XML. Erro: Falha na comunicação com o WebService Safe Trace "_qs))
        << erro.toStdString();
    // A message about a failed connection may carry details of the call, so the password is looked
    // for here as well.
    EXPECT_FALSE(erro.contains(QString::fromLatin1(Senha)));
    EXPECT_EQ(valor("SELECT situacao FROM kavro_ven.safetrace WHERE sequencial_romaneio = 8601"), "P");
    // A transport failure is handled like a refusal: pending status and one notification, which
    // can be counted because the earlier ones were deleted.
    EXPECT_EQ(conta("kavro.notificacao", "codigo_empresa = 86"), "1");
}

// Meat can be boned twice, so the search has to go back through a further boning until it finds a
// quarter. Here it runs from box 8604 to batch 8605, from there to boning batch 8601, and on to
// batch 8603 with its quarter.
TEST_F(SafeTrace, ABatchReBonedFromAnEarlierBoningReportsThatBoningAndThePurchaseOwner)
{
    caixaDoPedido86020();
    // Batch 8605 has a tabela_pcp but no id_quarteio, which is what forces the second step back.
    // The purchase also gets an owner of its own, different from the entity tied to the property.
    testsupport::execAdmin(
        "INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, codigo_sif) VALUES (8605, 8601, '1234');"
        "INSERT INTO kavro_ven.entidade (id_entidade, nome, cpf_cnpj) VALUES (8602, 'MARIA CRIADORA', '274.839.160-87');"
        "UPDATE kavro_pec.ordem_compra_gado SET id_entidade_proprietario = 8602 WHERE id_ordem_compra_gado = 8601;");
    const pedido p = monta(86020);
    // The entry is taken by reference from index 0 next, so the test must stop if there is none.
    ASSERT_EQ(p.entradas.size(), 1);
    const entrada &e = p.entradas[0];
    // Batch 8605 was made by boning batch 8601: its weighing and its
    // quarter's slaughter; the property's name from the purchase's owner.
    EXPECT_EQ(e.numeroPedido, u"8601"_qs);
    EXPECT_EQ(e.loteDesossa, u"8601"_qs);
    // Weighing 8601 was at 10:00 in São Paulo, which is 13:00 UTC. The later weighing 8602, of 11
    // December, would show here if the search stopped one boning too early.
    EXPECT_EQ(e.dataDesossa, u"2026-12-09 13:00:00 UTC"_qs);
    // This is the slaughter batch's sequencia, 3, and not its key 8601.
    EXPECT_EQ(e.loteAbate, u"3"_qs);
    EXPECT_EQ(e.razaoSocialPropriedade, u"MARIA CRIADORA"_qs);
    // The number is the owner's tax id without its punctuation. At 27483916087 it is too large for
    // 32 bits, so the field must be wider.
    EXPECT_EQ(e.cnpjPropriedade, 27483916087);
    // The fixture gives the property a postal code but no city, and the company's own city is
    // Santos, so the name cannot have come from either of those columns.
    EXPECT_EQ(e.municipioPropriedade, u"SÃO PAULO"_qs);
    // The group's description is reported, not the species 'NELORE' itself. It is reached through
    // the cattle received for the purchase.
    EXPECT_EQ(p.tipoProteina, u"BOVINOS"_qs);
    ASSERT_EQ(p.caixas.size(), 1);
    EXPECT_EQ(p.caixas[0].idCaixa, u"CX0004"_qs);
}

TEST_F(SafeTrace, WithoutSlaughtersHereABoxTakesItsSlaughterFromItsProductionOrderOrItsReceipt)
{
    // No slaughter record: plant mode "N". Box CX0001 was made by
    // production order 8602; CX0002 was received and keeps its own date.
    testsupport::execAdmin(
        "DELETE FROM kavro_pec.registro_abate;"
        "INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, data_abate, sif)"
        "  VALUES (8602, 8601, TIMESTAMP '2026-12-05 00:00:00', '7777');"
        "INSERT INTO kavro_ven.item_recepcao_produto (id_item_recepcao_produto, data_abate, sif)"
        "  VALUES (8601, TIMESTAMP '2026-12-04 00:00:00', '6666');"
        "UPDATE kavro_pcp.lote_entrada SET data_abate = NULL, id_ordem_producao = 8602 WHERE id_lote_entrada = 8601;"
        "UPDATE kavro_pcp.lote_entrada SET id_item_recepcao_produto = 8601 WHERE id_lote_entrada = 8602;"
        "INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, id_tabela_pcp, data_producao, codigo_sif)"
        "  VALUES (8604, 'CX0004', 8601, TIMESTAMP '2026-12-11 15:00:00', '1234');"
        "INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido_lote, numero_pedido, codigo_produto, peso, id_lote_entrada)"
        "  VALUES (8603, 8601, 8601, 20, 8604);");
    const pedido p = monta(86010);
    // The third box was added for this test, and the loop below indexes all three.
    ASSERT_EQ(p.caixas.size(), 3);
    // CX0001 has no date of its own and takes date and SIF from production order 8602. CX0002
    // keeps its own 8 December, not the receipt's 4 December, but takes the receipt's SIF 6666.
    // CX0004 has neither source, so both fields stay empty; its own codigo_sif 1234 is not used
    // instead.
    const std::pair<QString, QString> esperado[] = {
        {u"2026-12-05 UTC"_qs, u"7777"_qs}, {u"2026-12-08 UTC"_qs, u"6666"_qs}, {QString(), QString()}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.caixas[i].loteDesossa.inter, esperado[i].first) << p.caixas[i].idCaixa.toStdString();
        EXPECT_EQ(p.caixas[i].sifFrigorifico, esperado[i].second) << p.caixas[i].idCaixa.toStdString();
    }
    // Entries and protein type come from the slaughter chain, so without slaughter records both
    // stay empty while the boxes are still reported.
    EXPECT_TRUE(p.entradas.isEmpty());
    EXPECT_EQ(p.tipoProteina, QString());
}

TEST_F(SafeTrace, OnlyTheOrderWhoseMeatCameFromAnotherPlantReadsThatPlantThroughItsLink)
{
    // The plant of company 88 keeps the slaughter side of slaughter 8601 in
    // its own database, reached through the loopback link UNIDADE_ORIGEM.
    testsupport::execAdminOn("postgres", "CREATE DATABASE " + bancoOrigem() + " TEMPLATE " + testsupport::templateName());
    // The plant's rows reuse slaughter 8601 and company 86 but hold other values: sequence 9, a
    // weight of 150 and the property FAZENDA REMOTA. A lookup in the wrong database therefore
    // shows in the XML. The purchase and property have keys 8801, which the main database does not
    // get from this fixture.
    testsupport::execAdminOn(bancoOrigem(),
        "INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (86, 'Frigorífico de Origem');"
        "UPDATE kavro_fis.empresa SET cgc = '22.333.444/0001-05', sif = '5555', uf = 'MS', cidade = 'Campo Grande'"
        "  WHERE codigo_empresa = 86;"
        "INSERT INTO kavro_pec.lote_abate (id_lote_abate, data, sequencia, id_ordem_compra_gado)"
        "  VALUES (8601, TIMESTAMP '2026-12-07 06:00:00', 9, 8801);"
        "INSERT INTO kavro_pec.ordem_compra_gado (id_ordem_compra_gado, id_propriedade_rural) VALUES (8801, 8801);"
        "INSERT INTO kavro_pec.propriedade_rural (id_propriedade_rural, descricao, cep, cnpj_propriedade)"
        "  VALUES (8801, 'FAZENDA REMOTA', '01310-100', '12.345.678/0001-95');"
        "INSERT INTO kavro_pec.carcaca_pesagem (id_carcaca_pesagem, id_registro_abate, peso1, peso2) VALUES (8801, 8601, 150, 149);");
    // The server options are set before importa_tabelas is called, so that the link already leads
    // to the new database. Batch 8603 keeps its quarter here and gains a receipt from company 88,
    // so order 86010 has a source in both places.
    testsupport::execAdmin(
        "ALTER SERVER unidade_origem OPTIONS (SET host '" + testsupport::serverHost() + "', SET port '" +
        testsupport::serverPort() + "', SET dbname '" + bancoOrigem() + "');"
        "SELECT kavro.pkg_unidade__importa_tabelas('UNIDADE_ORIGEM');"
        // Batch 8603, boned for order 86010's boxes, was received from company
        // 88; its first plant has no link, the second has.
        "INSERT INTO kavro_ven.item_recepcao_produto (id_item_recepcao_produto) VALUES (8602);"
        "UPDATE kavro_pcp.lote_entrada SET id_item_recepcao_produto = 8602 WHERE id_lote_entrada = 8603;"
        "INSERT INTO kavro_ven.consistencia_item_recepcao (id_consistencia_item_recepcao, id_item_recepcao_produto,"
        "  codigo_empresa_origem) VALUES (8601, 8602, 88);"
        "INSERT INTO kavro.unidade (codigo_unidade, codigo_empresa, dblink) VALUES (8601, 88, NULL), (8602, 88, 'UNIDADE_ORIGEM');"
        // Order 86020's box was boned from a batch of the same quarter made here.
        "INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, id_quarteio, codigo_sif) VALUES (8605, 8601, '1234');");
    // Gives order 86020 its box once batch 8605 exists. That batch has the quarter but no receipt,
    // so nothing in it points to the other plant.
    caixaDoPedido86020();

    // Both orders go out in one call. This matters for the second: what was learned about the
    // other plant for the first order must not carry over.
    ASSERT_EQ(envia(86, 8601), "");
    const QString primeiro = valor("SELECT xml_remessa FROM kavro_ven.safetrace_pedido WHERE sequencial_pedido = 86010");
    const QString segundo = valor("SELECT xml_remessa FROM kavro_ven.safetrace_pedido WHERE sequencial_pedido = 86020");
    // The first order: the entry read here and the one read at the plant.
    EXPECT_TRUE(primeiro.contains(u"<nomePropriedade>FAZENDA REMOTA</nomePropriedade>"_qs)) << primeiro.toStdString();
    EXPECT_TRUE(primeiro.contains(u"<razaosocialFrigorifico>Frigorífico de Origem</razaosocialFrigorifico>"_qs));
    // The weight is written with three decimals. The local weighing of the same slaughter is
    // 145.5, so 150.000 can only be the plant's.
    EXPECT_TRUE(primeiro.contains(u"<pesoCarcacaQuente>150.000</pesoCarcacaQuente>"_qs));
    // The remote entry is added to the local one and does not replace it.
    EXPECT_TRUE(primeiro.contains(u"<nomePropriedade>FAZENDA BOA ESPERANCA</nomePropriedade>"_qs));
    // The second order reads this database only.
    EXPECT_TRUE(segundo.contains(u"<nomePropriedade>FAZENDA BOA ESPERANCA</nomePropriedade>"_qs)) << segundo.toStdString();
    // Fails if the link or the entries of the first order were still in use while the second was
    // built.
    EXPECT_FALSE(segundo.contains(u"FAZENDA REMOTA"_qs));

    // A link that is no name of the database is refused, not run.
    testsupport::execAdmin("UPDATE kavro.unidade SET dblink = 'x; DROP TABLE kavro_ven.pedido' WHERE codigo_unidade = 8602");
    // A link name becomes part of the SQL text and cannot be passed as a bound value, so it has to
    // be checked before use. The unit without a link does not help here, as the changed row is the
    // only one of company 88 with a link.
    const QString erro = envia(86, 8601);
    EXPECT_TRUE(erro.contains(u"Link de banco de dados inválido na unidade de origem"_qs)) << erro.toStdString();
    // The earlier send left "E", so "P" shows that a failure while the data is gathered is
    // recorded like a refused send.
    EXPECT_EQ(valor("SELECT situacao FROM kavro_ven.safetrace WHERE sequencial_romaneio = 8601"), "P");
}

} // namespace
