#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/tests/GerenciadorCTeFixture.h"

#include "fiscaldocs/cte/tests/StandInSeguradora.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

// The manager's cargo-insurance run on the demo CT-e of db/838 against the
// stand-in gateway and the stand-in insurer (hand-written replies of
// fiscaldocs/cte/tests/data/averbacao): after a send, from the buttons, and
// the pending cancellations. CT-e 1's insurance row 838001 and a row 844003
// of CT-e 838002 belong to insurer 844001, which uses the web service.

namespace {

const QString SenhaSeguradora = u"S3nh@-Segur4"_qs;
const QString Verde = u"#008000"_qs;
const QString Vermelho = u"#ff0000"_qs;

class AverbacaoGerenciadorTeste : public GerenciadorCTeTeste
{
protected:
    void SetUp() override
    {
        GerenciadorCTeTeste::SetUp();
        executa(u"INSERT INTO kavro_fis.seguradora (id_seguradora, nome, utiliza_web_service, codigo_atm, usuario_web_service,"
                " senha_web_service, bo_enviar_averbacao_pendente, numero_dia_envio)"
                " VALUES (844001, 'Seguradora Averba S.A.', 1, '84400101', 'ATM.VALTRINO', '"_qs
                + SenhaSeguradora + u"', 1, 5)"_qs);
        testsupport::execAdmin("INSERT INTO kavro_fis.seguradora_empresa VALUES (844001, 1)");
        executa(u"UPDATE kavro_fis.cte SET tipo_cte = 0 WHERE id_cte IN (1, 838002)"_qs);
        executa(u"UPDATE kavro_fis.cte_seguro SET id_seguradora = 844001 WHERE id_cte_seguro = 838001"_qs);
        executa(u"INSERT INTO kavro_fis.cte_seguro (id_cte_seguro, id_cte, responsavel_seguro, id_seguradora, nome_seguradora)"
                " VALUES (844003, 838002, 4, 844001, 'Seguradora Averba S.A.')"_qs);
    }
    void TearDown() override
    {
        executa(u"UPDATE kavro_fis.cte_seguro SET id_seguradora = NULL WHERE id_seguradora = 844001"_qs);
        executa(u"DELETE FROM kavro_fis.seguradora WHERE id_seguradora = 844001"_qs);
        GerenciadorCTeTeste::TearDown();
    }
    // situation | protocol of an insurance row ("-" for null).
    QString seguro(int idCteSeguro)
    {
        return valor(u"SELECT COALESCE(situacao_averbacao, '-') || '|' || COALESCE(numero_averbacao, '-')"
                     " FROM kavro_fis.cte_seguro WHERE id_cte_seguro = %1"_qs
                         .arg(idCteSeguro));
    }
    static QList<int> marcados(Query &q)
    {
        QList<int> ids;
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(u"sel"_qs).AsInteger() == 1)
                ids << q.FieldByName(u"id_cte"_qs).AsInteger();
        return ids;
    }

    StandInSeguradora seguradora;
};

// A send registers the CT-e it authorised and only those: the rejected one
// is not sent to the insurer. The sent CT-e are ticked again.
TEST_F(AverbacaoGerenciadorTeste, EnvioAverbaOsAutorizados)
{
    executa(u"UPDATE kavro_nfe.parametros SET versao_cte_modal = '3.00' WHERE codigo_empresa = 1"_qs);
    executa(u"UPDATE kavro_fis.cte SET situacao = 'D', arquivo_cte = NULL WHERE id_cte IN (1, 838002)"_qs);
    gateway.roteiro(chave(838002), roteiro(u"REJEITADA"_qs, u"539"_qs, u"Rejeicao: Falha no Schema XML"_qs));
    seguradora.responde(u"resposta_averbado.xml"_qs);
    QStringList log;
    QList<int> ticados;
    naJanela({1, 838002}, {1, 838002}, [&](TF_eDoc &w) {
        w.btnEnvia->Click();
        log = linhasDoLog(*w.RichProgresso);
        ticados = marcados(*w.Q_Cte);
    });
    ASSERT_EQ(cte(1), u"A"_qs) << log.join(u'\n').toStdString();
    // Rejected: discarded at the gateway and back in typing, never insured.
    EXPECT_EQ(cte(838002), u"D"_qs);

    const QList<StandInRequest> pedidos = seguradora.servidor.requests();
    ASSERT_EQ(pedidos.size(), 1) << log.join(u'\n').toStdString();
    EXPECT_TRUE(QString::fromLatin1(pedidos[0].body).contains(chave(1)));
    EXPECT_EQ(seguro(838001), u"A|06186211000000012345"_qs);
    EXPECT_EQ(seguro(844003), u"-|-"_qs);
    EXPECT_TRUE(log.contains(u"Averbação Seguro. CTe 3801 Averbado com Sucesso! Protocolo Averbação: 06186211000000012345|"_qs + Verde))
        << log.join(u'\n').toStdString();
    EXPECT_EQ(ticados, (QList<int>{1, 838002}));
}

// The buttons: refused while the gateway is out of control; an insurer's
// error written as pending and told in red; a SOAP fault told in red without
// the password, nothing written and nothing raised.
TEST_F(AverbacaoGerenciadorTeste, BotaoRecusadoSemControleErroEFalha)
{
    executa(u"UPDATE kavro_fis.cte SET situacao = 'A', arquivo_cte = '<cteProc>3801</cteProc>' WHERE id_cte = 1"_qs);
    QStringList comErro, comFalha;
    naJanela({1}, {1}, [&](TF_eDoc &w) {
        EXPECT_FALSE(w.btnAverbarSeguroManual->isHidden());
        EXPECT_TRUE(w.btnAverbarSeguro->isHidden()); // the trip tab's
        mensagens.clear();
        w.FSemControle = true;
        w.btnAverbarSeguroManual->Click();
        EXPECT_EQ(mensagens, QStringList{u"Atenção! \"Não poder ser efetuada a Averbação do Documento Fiscal\"! Processo sem Controle."_qs});
        EXPECT_TRUE(seguradora.servidor.requests().isEmpty());

        w.FSemControle = false;
        seguradora.responde(u"resposta_erro.xml"_qs);
        w.btnAverbarSeguroManual->Click();
        comErro = linhasDoLog(*w.RichProgresso);
        EXPECT_EQ(seguro(838001), u"P|-"_qs);
        executa(u"UPDATE kavro_fis.cte_seguro SET situacao_averbacao = NULL WHERE id_cte_seguro = 838001"_qs);
        seguradora.responde(u"resposta_falha.xml"_qs, 500);
        w.btnAverbarSeguroManual->Click();
        comFalha = linhasDoLog(*w.RichProgresso);
    });
    EXPECT_TRUE(comErro.contains(u"Averbação Seguro. CTe 3801. Erro: 912 | Valor da mercadoria acima do limite da apólice|"_qs + Vermelho))
        << comErro.join(u'\n').toStdString();
    EXPECT_EQ(seguro(838001), u"-|-"_qs); // the fault wrote nothing after the error's 'P' was cleared
    const QString falha = comFalha.filter(u"não autorizado"_qs).value(0);
    EXPECT_TRUE(falha.endsWith(Vermelho)) << comFalha.join(u'\n').toStdString();
    EXPECT_FALSE(comFalha.join(u'\n').contains(SenhaSeguradora));
}

// The pending cancellations: a cancelled CT-e whose first pending row keeps
// a registration reply, of an insurer that sends pending ones, within its
// days; the run cancels their registration even with nothing ticked.
TEST_F(AverbacaoGerenciadorTeste, CancelamentosPendentes)
{
    const auto prepara = [this](int diasAtras, int enviaPendente, const char *xml) {
        executa(u"UPDATE kavro_fis.cte SET situacao = 'C', xml_cancelamento = '<procEventoCTe>3801</procEventoCTe>',"
                " data_emissao = kavro.sysdate() - interval '%1 days' WHERE id_cte = 1"_qs
                    .arg(diasAtras));
        executa(u"UPDATE kavro_fis.seguradora SET bo_enviar_averbacao_pendente = %1 WHERE id_seguradora = 844001"_qs.arg(enviaPendente));
        executa(u"UPDATE kavro_fis.cte_seguro SET situacao_averbacao = 'P', numero_averbacao = NULL, xml_retorno_averbacao = %1"
                " WHERE id_cte_seguro = 838001"_qs
                    .arg(QString::fromLatin1(xml)));
    };
    const struct {
        int diasAtras;
        int enviaPendente;
        const char *xml;
        bool pendente;
    } casos[]{
        {3, 1, "'<Resposta/>'", true},   {-5, 1, "'<Resposta/>'", true}, {6, 1, "'<Resposta/>'", false},
        {3, 0, "'<Resposta/>'", false},  {3, 1, "NULL", false},
    };
    naJanela({1}, {}, [&](TF_eDoc &w) {
        for (const auto &c : casos) {
            prepara(c.diasAtras, c.enviaPendente, c.xml);
            Query &pendentes = w.selecionarCTeAverbacaoPendente();
            EXPECT_EQ(pendentes.IsEmpty(), !c.pendente) << c.diasAtras << ' ' << c.enviaPendente << ' ' << c.xml;
        }
    });

    prepara(3, 1, "'<Resposta/>'");
    seguradora.responde(u"resposta_averbado.xml"_qs);
    QStringList log;
    naJanela({1}, {}, [&](TF_eDoc &w) {
        w.btnAverbarSeguroManual->Click();
        log = linhasDoLog(*w.RichProgresso);
    });
    ASSERT_EQ(seguradora.servidor.requests().size(), 1) << log.join(u'\n').toStdString();
    EXPECT_TRUE(seguradora.servidor.requests()[0].body.contains("&lt;procEventoCTe&gt;3801"));
    EXPECT_EQ(seguro(838001), u"C|06186211000000012345"_qs);
    EXPECT_TRUE(log.contains(u"Averbação Seguro. CTe 3801 Cancelamento Averbação com Sucesso! Protocolo Averbação: "
                             "06186211000000012345|"_qs
                             + Verde))
        << log.join(u'\n').toStdString();
}

} // namespace
