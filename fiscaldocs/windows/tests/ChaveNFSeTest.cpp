#include "fiscaldocs/windows/U_eDocSetaChaveNFSe.h"

#include "platform/ui/Controls.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/FonteOdbcNFSe.h"
#include "testsupport/TestDatabase.h"

#include <QDate>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// The verification key window against the gateway's table "TspdNFSe" in a
// scratch database of its own, reached through the ODBC data source
// EdocNFSe (unixODBC and the PostgreSQL driver) that scripts/odbc-nfse.sh
// sets up for the test as ./run does for the demo.

namespace {

class ChaveNFSeTeste : public testsupport::DataBaseTest
{
protected:
    static void SetUpTestSuite()
    {
        fonte = std::make_unique<testsupport::FonteOdbcNFSe>();
        fonte->aplicaNoProcesso();
        unsetenv(CONFIG_DSN_EDOC_NFSE);
    }
    static void TearDownTestSuite() { fonte.reset(); }

    void SetUp() override
    {
        DataBaseTest::SetUp();
        testsupport::execAdminOn(fonte->banco(), R"(DELETE FROM "TspdNFSe";
            INSERT INTO "TspdNFSe" (nrps, situacao) VALUES ('120', 'REJEITADA'), ('121', 'AUTORIZADA'), ('122', 'REJEITADA'))");
    }

    // The window on `rps` with `chave` typed and OK pressed; false when it stayed open.
    bool aplica(const QString &rps, const QString &chave)
    {
        bool fechou = false;
        janela = [&](Form *f) {
            auto *w = dynamic_cast<TF_eDocSetaChaveNFSe *>(f);
            if (!w)
                return ModalResult::Cancel;
            w->edChave->SetText(chave);
            w->B_OK->Click();
            fechou = !w->isVisible();
            return ModalResult::OK;
        };
        MostraChaveNFSe(nullptr, rps);
        return fechou;
    }

    static std::string linha(const std::string &rps) { return fonte->linha(rps); }

    static inline std::unique_ptr<testsupport::FonteOdbcNFSe> fonte;
};

TEST_F(ChaveNFSeTeste, ChaveDeNoveAceitaESeteRecusada)
{
    EXPECT_FALSE(aplica(u"120"_qs, u"ABC-XYZ"_qs));
    EXPECT_EQ(mensagens.value(0), u"Informe a chave!"_qs);
    EXPECT_EQ(linha("120"), "REJEITADA");

    // Eight letters without the hyphen the town hall's key has: refused
    // before anything is written, the window open to mend it.
    for (const QString &chave : {u"ABCDEFGH"_qs, u"ABCDEFGHI"_qs, u"ABC-DEFGH"_qs}) {
        mensagens.clear();
        EXPECT_FALSE(aplica(u"120"_qs, chave)) << chave.toStdString();
        EXPECT_EQ(mensagens.value(0), u"A chave deve ter 8 letras separadas por um hífen, por exemplo: ABCD-XYZW."_qs);
        EXPECT_EQ(linha("120"), "REJEITADA");
    }

    mensagens.clear();
    EXPECT_TRUE(aplica(u"120"_qs, u"abcd-xyzw"_qs));
    EXPECT_EQ(mensagens.value(0), u"Ok, chave aplicada!"_qs);
    const QString hoje = QDate::currentDate().toString(u"dd/MM/yyyy"_qs);
    EXPECT_EQ(linha("120"), (u"ENVIADA|ABCD-XYZW_"_qs + hoje + u" 00:00:00_1_2705101|"_qs
                             + QDate::currentDate().toString(Qt::ISODate) + u"|120|"_qs)
                                .toStdString());
    // Only that RPS.
    EXPECT_EQ(linha("122"), "REJEITADA");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(ChaveNFSeTeste, RpsNaoRejeitadaNaoMudaENaoDizOk)
{
    EXPECT_TRUE(aplica(u"121"_qs, u"ABCD-XYZW"_qs));
    EXPECT_EQ(linha("121"), "AUTORIZADA");
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().startsWith(u"Nenhuma linha alterada"_qs)) << mensagens.first().toStdString();
    mensagens.clear();
    EXPECT_TRUE(aplica(u"999"_qs, u"ABCD-XYZW"_qs));
    EXPECT_TRUE(mensagens.value(0).startsWith(u"Nenhuma linha alterada"_qs));
}

// Where the data source is not set up (the station's ODBC configuration
// does not name it: the driver manager's "IM002 ... Data source name not
// found") or its table is not there, the clerk reads the product's sentence
// with the data source's name, the driver's text after it; nothing is
// written and the window stays open to cancel.
TEST_F(ChaveNFSeTeste, SemFonteDeDadosOuSemTabelaAChaveNaoEAplicada)
{
    setenv(CONFIG_DSN_EDOC_NFSE, "EdocNFSeAusente", 1);
    {
        const auto restaura = qScopeGuard([] { unsetenv(CONFIG_DSN_EDOC_NFSE); });
        EXPECT_FALSE(aplica(u"120"_qs, u"ABCD-XYZW"_qs));
    }
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(u"A chave não foi aplicada: não foi possível gravar na tabela de NFS-e do Manager e-Doc pela "
                                    "fonte de dados ODBC \"EdocNFSeAusente\". Verifique a fonte de dados desta estação.\n"_qs))
        << erros[0].toStdString();
    EXPECT_TRUE(erros[0].contains(u"IM002"_qs)) << erros[0].toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(linha("120"), "REJEITADA");

    erros.clear();
    testsupport::execAdminOn(fonte->banco(), R"(ALTER TABLE "TspdNFSe" RENAME TO "TspdNFSeAntiga")");
    const auto devolve = qScopeGuard([] { testsupport::execAdminOn(fonte->banco(), R"(ALTER TABLE "TspdNFSeAntiga" RENAME TO "TspdNFSe")"); });
    EXPECT_FALSE(aplica(u"120"_qs, u"ABCD-XYZW"_qs));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(u"A chave não foi aplicada: "_qs)) << erros[0].toStdString();
    EXPECT_TRUE(erros[0].contains(u"TspdNFSe"_qs)) << erros[0].toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(testsupport::valueAdminOn(fonte->banco(), R"(SELECT situacao FROM "TspdNFSeAntiga" WHERE nrps = '120')"), "REJEITADA");
}

} // namespace
