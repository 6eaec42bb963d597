#include "fiscaldocs/nfse/TX2NFSe.h"

#include "platform/db/Query.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/LinhasTX2.h"

#include <gtest/gtest.h>

// The RPS of the demo service invoices (db/848_edoc_nfse.sql) against the
// expected files of tests/data, written by hand: company 1 in the standard
// layout and company 8 in TORVELA's, each with no title, one and two.

namespace {

class TX2NFSeTeste : public testsupport::DataBaseTest
{
protected:
    QStringList gera(int id, const QString &cidade, const QString &impressora = {})
    {
        TNFe nota;
        nota.id_nota = id;
        gerarNFSe(nota, cidade, impressora);
        return nota.NFe;
    }
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
    QString consulta(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.Open();
        return q.Fields(0).AsString();
    }
};

TEST_F(TX2NFSeTeste, RpsDasNotasDeDemonstracaoComoOsArquivosEsperados)
{
    struct Caso {
        int id;
        const char *cidade;
    };
    const Caso casos[] = {{848001, "São Paulo"}, {848002, "São Paulo"}, {848003, "São Paulo"},
                          {848011, "TORVELA"},   {848012, "TORVELA"},   {848013, "TORVELA"}};
    for (const Caso &c : casos) {
        const QString arquivo = QStringLiteral("rps_%1.tx2").arg(c.id);
        const QStringList linhas = gera(c.id, QString::fromUtf8(c.cidade));
        EXPECT_EQ(linhas, testsupport::LinhasEsperadas(QStringLiteral(VALTRINO_TEST_DATA), arquivo)) << arquivo.toStdString();
        // The text is kept with the invoice.
        EXPECT_EQ(consulta(QStringLiteral("SELECT arquivo_tx2 FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = %1").arg(c.id)),
                  linhas.join(QStringLiteral("\r\n")));
    }
}

TEST_F(TX2NFSeTeste, CidadeTorvelaComparadaExatamente)
{
    // "Torvela" is not TORVELA for the window, while the tag queries compare
    // the upper-cased city: the standard header and an RPS without tags.
    executa(QStringLiteral("UPDATE kavro_fis.empresa SET cidade = 'Torvela' WHERE codigo_empresa = 8"));
    EXPECT_FALSE(CidadeTorvela(QStringLiteral("Torvela")));
    EXPECT_TRUE(CidadeTorvela(QStringLiteral("TORVELA")));
    const QStringList linhas = gera(848012, QStringLiteral("Torvela"));
    EXPECT_EQ(linhas.first(), QStringLiteral("INCLUIRRPS"));
    EXPECT_EQ(linhas.last(), QStringLiteral("SALVARRPS"));
    EXPECT_EQ(linhas.filter(QStringLiteral("NUMERORT=")).size(), 0);
    EXPECT_EQ(linhas.filter(QStringLiteral("NumeroRps=")).size(), 0);
    EXPECT_EQ(linhas.size(), 5) << linhas.join(u'\n').toStdString(); // INCLUIRRPS, three e-mail lines, SALVARRPS
    executa(QStringLiteral("UPDATE kavro_fis.empresa SET cidade = 'TORVELA' WHERE codigo_empresa = 8"));
}

TEST_F(TX2NFSeTeste, InscricaoMunicipal555555SoEmHomologacao)
{
    struct Caso {
        const char *ambiente;
        const char *esperado;
    };
    // The demo's homologation last: the database copy is shared by the tests.
    const Caso casos[] = {{"1", "InscricaoMunicipalPrestador=12345678"},
                          {"NULL", "InscricaoMunicipalPrestador=12345678"},
                          {"2", "InscricaoMunicipalPrestador=555555"}};
    for (const Caso &c : casos) {
        executa(QStringLiteral("UPDATE kavro_nfe.parametros SET identificacao_ambiente_nfe = %1 WHERE codigo_empresa IN (1, 8)")
                    .arg(QLatin1String(c.ambiente)));
        EXPECT_EQ(testsupport::LinhasComPrefixo(gera(848001, QStringLiteral("São Paulo")), QStringLiteral("InscricaoMunicipalPrestador=")),
                  QStringList{QLatin1String(c.esperado)})
            << c.ambiente;
        const QString emissor = QString::fromLatin1(c.esperado).section(u'=', 1).replace(QLatin1String("12345678"), QLatin1String("848848"));
        EXPECT_EQ(testsupport::LinhasComPrefixo(gera(848011, QStringLiteral("TORVELA")), QStringLiteral("INSCRICAOMUNICIPALEMISSOR=")),
                  QStringList{QStringLiteral("INSCRICAOMUNICIPALEMISSOR=") + emissor})
            << c.ambiente;
    }
}

TEST_F(TX2NFSeTeste, LinhaDaImpressoraAntesDoEmail)
{
    const QStringList linhas = gera(848001, QStringLiteral("São Paulo"), QStringLiteral("Expedicao"));
    const qsizetype impressora = linhas.indexOf(QStringLiteral("IMPRESSORA=Expedicao"));
    ASSERT_GE(impressora, 0);
    EXPECT_TRUE(linhas.at(impressora + 1).startsWith(QStringLiteral("EmailDestinatario=")));
    // No "FA" address: no e-mail lines at all.
    executa(QStringLiteral("UPDATE kavro_ven.entidade_email SET tipo_mail = 'XX' WHERE id_entidade_email = 705101"));
    EXPECT_EQ(gera(848001, QStringLiteral("São Paulo")).filter(QStringLiteral("Email")).size(), 0);
    executa(QStringLiteral("UPDATE kavro_ven.entidade_email SET tipo_mail = 'FA' WHERE id_entidade_email = 705101"));
}

} // namespace
