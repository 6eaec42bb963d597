#include "fiscaldocs/windows/U_eDocSetaChaveNFSe.h"

#include "platform/ui/Controls.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

// The verification key window against a table "TspdNFSe" in a scratch
// database of its own, standing in for the gateway's, reached through the
// ODBC data source EdocNFSe (unixODBC and the PostgreSQL driver) that the
// test configures in its own odbc.ini.

namespace {

class ChaveNFSeTeste : public testsupport::DataBaseTest
{
protected:
    static void SetUpTestSuite()
    {
        base = testsupport::databaseName() + "_tspdnfse";
        testsupport::execAdminOn("postgres", "DROP DATABASE IF EXISTS " + base);
        testsupport::execAdminOn("postgres", "CREATE DATABASE " + base);
        testsupport::execAdminOn(base, R"(CREATE TABLE "TspdNFSe" (handle serial, nrps varchar(20), situacao varchar(30),
                                          nprotocolo varchar(100), dtautorizacao timestamp, nnota varchar(20),
                                          codverificacao varchar(20));
                                          GRANT SELECT, UPDATE ON "TspdNFSe" TO PUBLIC)");
        pasta = new QTemporaryDir;
        const QString ini = pasta->filePath(QStringLiteral("odbc.ini"));
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("[EdocNFSe]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\nServername=%1\nPort=%2\nDatabase=%3\n"
                               "Username=ANA\nPassword=%4\n")
                    .arg(QString::fromStdString(testsupport::serverHost()), QString::fromStdString(testsupport::serverPort()),
                         QString::fromStdString(base), QString::fromStdString(testsupport::demoPassword()))
                    .toUtf8());
        f.close();
        setenv("ODBCINI", ini.toUtf8().constData(), 1);
        unsetenv(CONFIG_DSN_EDOC_NFSE);
    }
    static void TearDownTestSuite()
    {
        delete pasta;
        testsupport::execAdminOn("postgres", "DROP DATABASE IF EXISTS " + base);
    }

    void SetUp() override
    {
        DataBaseTest::SetUp();
        testsupport::execAdminOn(base, R"(DELETE FROM "TspdNFSe";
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
            try {
                w->B_OK->Click();
            } catch (const Abort &) {
            }
            fechou = !w->isVisible();
            return ModalResult::OK;
        };
        MostraChaveNFSe(nullptr, rps);
        return fechou;
    }

    static std::string linha(const std::string &rps)
    {
        return testsupport::valueAdminOn(base, "SELECT concat_ws('|', situacao, nprotocolo, dtautorizacao::date, nnota, codverificacao) "
                                               "FROM \"TspdNFSe\" WHERE nrps = '" + rps + "'");
    }

    static inline std::string base;
    static inline QTemporaryDir *pasta = nullptr;
};

TEST_F(ChaveNFSeTeste, ChaveDeNoveAceitaESeteRecusada)
{
    EXPECT_FALSE(aplica(u"120"_qs, u"ABC-XYZ"_qs));
    EXPECT_EQ(mensagens.value(0), u"Informe a chave!"_qs);
    EXPECT_EQ(linha("120"), "REJEITADA");

    mensagens.clear();
    EXPECT_TRUE(aplica(u"120"_qs, u"abcd-xyzw"_qs));
    EXPECT_EQ(mensagens.value(0), u"Ok, chave aplicada!"_qs);
    const QString hoje = QDate::currentDate().toString(u"dd/MM/yyyy"_qs);
    EXPECT_EQ(linha("120"), (u"ENVIADA|ABCD-XYZW_"_qs + hoje + u" 00:00:00_1_2705101|"_qs
                             + QDate::currentDate().toString(Qt::ISODate) + u"|120|"_qs)
                                .toStdString());
    // Only that RPS.
    EXPECT_EQ(linha("122"), "REJEITADA");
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

} // namespace
