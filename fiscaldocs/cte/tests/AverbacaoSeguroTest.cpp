#include "fiscaldocs/cte/AverbacaoSeguro.h"

#include "fiscaldocs/cte/tests/CopiaTabelasCTe.h"
#include "fiscaldocs/cte/tests/StandInSeguradora.h"
#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <memory>

#include <gtest/gtest.h>

// The cargo-insurance registration of the demo CT-e 1 (db/838) against a
// stand-in of the insurer's SOAP service whose envelopes are written by hand
// (tests/data/averbacao, ISO-8859-1). The CT-e carries two own-insurance
// rows: 838001 (insurer 844001, the first) and 844002 (insurer 844002).

namespace {

QByteArray Arquivo(const QString &nome) { return StandInSeguradora::Arquivo(nome); }

const QString Senha = QStringLiteral("S3nh@-Segur4");

class AverbacaoSeguroTeste : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        copia = std::make_unique<CopiaTabelasCTe>(*db);
        executa(u"INSERT INTO kavro_fis.seguradora (id_seguradora, nome, utiliza_web_service, codigo_atm, usuario_web_service,"
                " senha_web_service) VALUES (844001, 'Seguradora Averba S.A.', 1, '84400101', 'ATM.VALTRINO', '"_qs + Senha +
                u"'), (844002, 'Outra Seguros Ltda', 1, '84400202', 'OUTRO.USUARIO', 'outra-senha')"_qs);
        testsupport::execAdmin("INSERT INTO kavro_fis.seguradora_empresa VALUES (844001, 1), (844002, 1)");
        executa(u"UPDATE kavro_fis.cte SET tipo_cte = 0, arquivo_cte = '<cteProc versao=\"3.00\"><CTe><infCte"
                " Id=\"CTe35261261585865000151570010000038011000038010\"><xMunIni>São Paulo</xMunIni></infCte></CTe></cteProc>',"
                " xml_cancelamento = '<procEventoCTe><tpEvento>110111</tpEvento></procEventoCTe>' WHERE id_cte = 1"_qs);
        executa(u"UPDATE kavro_fis.cte_seguro SET id_seguradora = 844001 WHERE id_cte_seguro = 838001"_qs);
        executa(u"INSERT INTO kavro_fis.cte_seguro (id_cte_seguro, id_cte, responsavel_seguro, id_seguradora, nome_seguradora)"
                " VALUES (844002, 1, 4, 844002, 'Outra Seguros Ltda')"_qs);
    }
    void TearDown() override
    {
        copia->restaura();
        copia.reset();
        executa(u"DELETE FROM kavro_fis.seguradora WHERE id_seguradora IN (844001, 844002)"_qs);
        // The registrations the CT-e's left in the demo MDF-e's insurance.
        executa(u"DELETE FROM kavro_fis.mdfe_seguro_averbacao WHERE id_mdfe_seguro_averbacao > 846002"_qs);
        DataBaseTest::TearDown();
    }
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
    // situation | protocol | user | date of a row ("-" for null).
    QString linha(int idCteSeguro, bool cancelamento = false)
    {
        return valor(u"SELECT COALESCE(situacao_averbacao, '-') || '|' || COALESCE(numero_averbacao, '-') || '|' ||"
                     " COALESCE(%1, '-') || '|' || COALESCE(to_char(%2, 'DD/MM/YYYY HH24:MI:SS'), '-')"
                     " FROM kavro_fis.cte_seguro WHERE id_cte_seguro = %3"_qs
                         .arg(cancelamento ? u"usuario_cancelamento"_qs : u"usuario_averbacao"_qs,
                              cancelamento ? u"data_cancelamento"_qs : u"data_averbacao"_qs)
                         .arg(idCteSeguro));
    }
    QString usuario() { return valor(u"SELECT upper(current_user)"_qs); }

    std::unique_ptr<CopiaTabelasCTe> copia;
    StandInSeguradora seguradora;
};

TEST_F(AverbacaoSeguroTeste, PedidoComoEscritoAMao)
{
    seguradora.responde(u"resposta_averbado.xml"_qs);
    AverbarCTe(false, 1);

    const StandInRequest pedido = seguradora.servidor.lastRequest();
    EXPECT_EQ(pedido.body, Arquivo(u"pedido_averbaCTe20.xml"_qs));
    EXPECT_EQ(pedido.header("SOAPAction"), "\"urn:ATMWebSvr#averbaCTe20\"");
    EXPECT_EQ(pedido.header("Content-Type"), "text/xml; charset=ISO-8859-1");

    // A cancellation sends the cancellation event with the same insurer.
    AverbarCTe(true, 1);
    EXPECT_TRUE(seguradora.servidor.lastRequest().body.contains(
        "<xmlCTe xsi:type=\"xsd:string\">&lt;procEventoCTe&gt;&lt;tpEvento&gt;110111&lt;/tpEvento&gt;&lt;/procEventoCTe&gt;</xmlCTe>"));
}

// Each reply read and written: the kind, the protocol, the row's situation;
// the second insurance row never changes.
TEST_F(AverbacaoSeguroTeste, TabelaDeRespostas)
{
    const struct {
        const char *arquivo;
        TTipoRetorno tipo;
        const char *protocolo;
        const char *codigoErro;
        const char *linha; // of row 838001 after writing; "%u" the database user, "%d" the server's date
    } casos[]{
        {"resposta_averbado.xml", TTipoRetorno::trAverbado, "06186211000000012345", "", "A|06186211000000012345|%u|18/12/2026 09:41:07"},
        {"resposta_teste.xml", TTipoRetorno::trTeste, "TESTE-0001", "", "A|TESTE-0001|%u|17/12/2026 23:59:58"},
        {"resposta_erro_001.xml", TTipoRetorno::trAverbado, "06186211000000009999", "001", "A|06186211000000009999|%u|16/12/2026 08:00:00"},
        {"resposta_erro.xml", TTipoRetorno::trErroAverbacao, "", "912", "P|-|-|-"},
        {"resposta_sem_data.xml", TTipoRetorno::trAverbado, "06186211000000012346", "", "A|06186211000000012346|%u|%d"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        executa(u"UPDATE kavro_fis.cte_seguro SET situacao_averbacao = NULL, numero_averbacao = NULL, usuario_averbacao = NULL,"
                " data_averbacao = NULL WHERE id_cte = 1"_qs);
        seguradora.responde(QString::fromLatin1(c.arquivo));
        const TXMLAverbacao r = AverbarCTe(false, 1);
        EXPECT_EQ(r.tipoRetorno, c.tipo);
        EXPECT_EQ(r.ProtocoloAverbacao, QString::fromLatin1(c.protocolo));
        EXPECT_EQ(r.CodigoErro, QString::fromLatin1(c.codigoErro));
        EXPECT_EQ(r.NumDoc, u"3801"_qs);
        EXPECT_EQ(r.idCteSeguro, 838001);

        const QString antes = valor(u"SELECT to_char(kavro.sysdate(), 'DD/MM/YYYY HH24:MI:SS')"_qs);
        gravarRetornoAverbacao(r, false, 1);
        const QString depois = valor(u"SELECT to_char(kavro.sysdate(), 'DD/MM/YYYY HH24:MI:SS')"_qs);
        QString esperado = QString::fromLatin1(c.linha).replace(u"%u"_qs, usuario());
        const QString gravado = linha(838001);
        if (esperado.contains(u"%d"_qs)) // the server's time, read around the write
            esperado.replace(u"%d"_qs, gravado.endsWith(depois) ? depois : antes);
        EXPECT_EQ(gravado, esperado);
        EXPECT_EQ(linha(844002), u"-|-|-|-"_qs);
        if (c.tipo != TTipoRetorno::trErroAverbacao) {
            EXPECT_EQ(valor(u"SELECT xml_retorno_averbacao FROM kavro_fis.cte_seguro WHERE id_cte_seguro = 838001"_qs), r.XML);
        }
    }

    // The error's details.
    seguradora.responde(u"resposta_erro.xml"_qs);
    const TXMLAverbacao erro = AverbarCTe(false, 1);
    EXPECT_EQ(erro.ValorEnviado + u' ' + erro.ValorEsperado + u' ' + erro.Limite, u"48250.75 40000.00 40000.00"_qs);
    EXPECT_EQ(erro.DescCompletaErro, u"Valor da mercadoria acima do limite da apólice"_qs);
}

// The reply goes to the row whose insurer was called (the first), not to
// every insurance row of the CT-e; a cancelled row is not sent again, so the
// next one's insurer is then called.
TEST_F(AverbacaoSeguroTeste, SoAPrimeiraLinhaDeSeguroMuda)
{
    seguradora.responde(u"resposta_averbado.xml"_qs);
    gravarRetornoAverbacao(AverbarCTe(false, 1), false, 1);
    EXPECT_EQ(linha(838001), u"A|06186211000000012345|"_qs + usuario() + u"|18/12/2026 09:41:07"_qs);
    EXPECT_EQ(linha(844002), u"-|-|-|-"_qs);

    seguradora.responde(u"resposta_teste.xml"_qs);
    gravarRetornoAverbacao(AverbarCTe(true, 1), true, 1);
    EXPECT_EQ(linha(838001, true), u"C|TESTE-0001|"_qs + usuario() + u"|17/12/2026 23:59:58"_qs);
    EXPECT_EQ(linha(844002, true), u"-|-|-|-"_qs);

    AverbarCTe(false, 1);
    EXPECT_TRUE(seguradora.servidor.lastRequest().body.contains("<usuario xsi:type=\"xsd:string\">OUTRO.USUARIO</usuario>"));
}

// A registration's protocol reaches the insurance rows of the CT-e's trip
// order whose insurer was sent (demo CT-e 844001 of trip order 844001), not
// those of another insurer; a cancellation leaves them.
TEST_F(AverbacaoSeguroTeste, ProtocoloNoSeguroDoPedidoDaViagem)
{
    executa(u"UPDATE kavro_fis.cte SET tipo_cte = 0, arquivo_cte = '<cteProc/>' WHERE id_cte = 844001"_qs);
    executa(u"UPDATE kavro_fis.cte_seguro SET id_seguradora = 844001, situacao_averbacao = NULL WHERE id_cte_seguro = 844011"_qs);
    executa(u"INSERT INTO kavro_fis.cte_viagem_pedido_seguro (id_cte_viagem_pedido_seguro, id_cte_viagem_pedido, id_seguradora,"
            " numero_averbacao) VALUES (844091, 844001, 844001, NULL), (844092, 844001, 844002, 'ANTERIOR')"_qs);
    const auto pedidos = [this] {
        return valor(u"SELECT string_agg(id_cte_viagem_pedido_seguro || ':' || COALESCE(numero_averbacao, '-'), ','"
                     " ORDER BY id_cte_viagem_pedido_seguro) FROM kavro_fis.cte_viagem_pedido_seguro"
                     " WHERE id_cte_viagem_pedido_seguro IN (844091, 844092)"_qs);
    };
    seguradora.responde(u"resposta_averbado.xml"_qs);
    gravarRetornoAverbacao(AverbarCTe(false, 844001), false, 844001);
    const QString averbado = pedidos();
    seguradora.responde(u"resposta_teste.xml"_qs);
    gravarRetornoAverbacao(AverbarCTe(true, 844001), true, 844001);
    const QString cancelado = pedidos();
    executa(u"DELETE FROM kavro_fis.cte_viagem_pedido_seguro WHERE id_cte_viagem_pedido_seguro IN (844091, 844092)"_qs);
    EXPECT_EQ(averbado, u"844091:06186211000000012345,844092:ANTERIOR"_qs);
    EXPECT_EQ(cancelado, averbado);
}

// The insurance of the MDF-e that carry the CT-e (db/846: MDF-e 1 carries
// CT-e 1 and has two insurance rows, the first with a registration of its
// own): a registration writes its protocol once, into the first insurance
// row; its cancellation (whose reply names another protocol) deletes it.
TEST_F(AverbacaoSeguroTeste, AverbacaoNoSeguroDoMDFe)
{
    const auto averbacoes = [this] {
        return valor(u"SELECT string_agg(id_mdfe_seguro || ':' || numero_averbacao, ',' ORDER BY id_mdfe_seguro_averbacao)"
                     " FROM kavro_fis.mdfe_seguro_averbacao WHERE id_mdfe_seguro_averbacao > 846002"_qs);
    };
    seguradora.responde(u"resposta_averbado.xml"_qs);
    gravarRetornoAverbacao(AverbarCTe(false, 1), false, 1);
    EXPECT_EQ(averbacoes(), u"846001:06186211000000012345"_qs);
    gravarRetornoAverbacao(AverbarCTe(false, 1), false, 1);
    EXPECT_EQ(averbacoes(), u"846001:06186211000000012345"_qs);

    seguradora.responde(u"resposta_teste.xml"_qs);
    gravarRetornoAverbacao(AverbarCTe(true, 1), true, 1);
    EXPECT_EQ(averbacoes(), QString());
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_fis.mdfe_seguro_averbacao WHERE id_mdfe_seguro = 846001"_qs), u"2"_qs);
}

// A SOAP fault raises without the password (which the service echoed) and
// writes nothing; no row or an insurer without web service calls nothing.
TEST_F(AverbacaoSeguroTeste, FalhaSemSenhaESemChamada)
{
    seguradora.responde(u"resposta_falha.xml"_qs, 500);
    try {
        AverbarCTe(false, 1);
        ADD_FAILURE() << "a falha SOAP não foi levantada";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(u"não autorizado"_qs)) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(Senha)) << e.message().toStdString();
    }
    EXPECT_EQ(linha(838001), u"-|-|-|-"_qs);

    seguradora.servidor.clearRequests();
    executa(u"UPDATE kavro_fis.seguradora SET utiliza_web_service = 0 WHERE id_seguradora = 844001"_qs);
    EXPECT_EQ(AverbarCTe(false, 1).tipoRetorno, TTipoRetorno::trNaoUtilizaWebService);
    executa(u"UPDATE kavro_fis.cte_seguro SET responsavel_seguro = 0 WHERE id_cte = 1"_qs);
    EXPECT_EQ(AverbarCTe(false, 1).tipoRetorno, TTipoRetorno::trNaoPossuiSeguradora);
    EXPECT_TRUE(seguradora.servidor.requests().isEmpty());

    // A reply that is not XML raises too.
    EXPECT_THROW(LeRetornoAverbacao(u"<Resposta><AVERBADO>"_qs), Exception);
}

} // namespace
