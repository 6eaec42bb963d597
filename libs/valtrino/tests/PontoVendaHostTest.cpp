#include "PontoVendaDeTeste.h"

#include "testsupport/HostProcess.h"

#include <gtest/gtest.h>

// A small point-of-sale caller through valtrino-host: its own session as the
// point-of-sale connection, the demo coupon sent to the stand-in gateway
// (the till's parameters of company 1 pointed at it), the fita printed.

TEST(PontoVendaHost, EnviaOCupomDemoEImprimeOResultado)
{
    StandInGateway gateway(pontovenda::ContaGateway());
    pontovenda::ApontaGateway(gateway);
    testsupport::execAdmin("UPDATE kavro_pdv.cupom SET situacao = 'D' WHERE id_cupom = 1");
    const testsupport::HostRun e = testsupport::runHost(
        QStringLiteral(VALTRINO_HOST_EXE),
        {QStringLiteral("--lib"), QStringLiteral(VALTRINO_LIB), QStringLiteral("--server"), testsupport::hostServer(),
         QStringLiteral("--user"), QStringLiteral("ANA"), QStringLiteral("--pos"), QStringLiteral("nfce"), QStringLiteral("--cupom"),
         QStringLiteral("1")});
    EXPECT_EQ(e.exitCode, 0) << e.err.toStdString() << e.out.toStdString();
    EXPECT_TRUE(e.out.contains(QStringLiteral("ex_pdv_nfce: cupom 1 emitido. Cupom 1: A Autorizada"))) << e.out.toStdString();
    EXPECT_TRUE(e.out.contains(QStringLiteral("Fita [verde]:    Autorizado o uso da NFCe"))) << e.out.toStdString();
    EXPECT_FALSE(e.out.contains(QStringLiteral("Senha-do-PDV"))) << e.out.toStdString();
    EXPECT_EQ(testsupport::valueAdmin("SELECT situacao FROM kavro_pdv.cupom WHERE id_cupom = 1"), "A");
    testsupport::execAdmin(pontovenda::RestauraCupomNFCe);
}

// The demo SAT coupon (coupon 2 on till 1, which has a SAT) issued through
// the stand-in SAT, an instance of its own on its own port.
TEST(PontoVendaHost, EmiteOCupomSATDemo)
{
    const QMap<QString, QString> conta = pontovenda::AmbienteSAT();
    StandInSAT sat(pontovenda::ContaSAT());
    StandInGateway gateway(pontovenda::ContaGateway());
    pontovenda::ApontaGateway(gateway);
    pontovenda::ApontaSAT(sat.port());
    testsupport::execAdmin("UPDATE kavro_pdv.cupom SET situacao = 'D' WHERE id_cupom = 2");
    const testsupport::HostRun e = testsupport::runHost(
        QStringLiteral(VALTRINO_HOST_EXE),
        {QStringLiteral("--lib"), QStringLiteral(VALTRINO_LIB), QStringLiteral("--server"), testsupport::hostServer(),
         QStringLiteral("--user"), QStringLiteral("ANA"), QStringLiteral("--pos"), QStringLiteral("sat"), QStringLiteral("--cupom"),
         QStringLiteral("2")},
        conta);
    EXPECT_EQ(e.exitCode, 0) << e.err.toStdString() << e.out.toStdString();
    EXPECT_TRUE(e.out.contains(QStringLiteral("ex_pdv_sat: cupom 2 emitido. Cupom 2: A Autorizada"))) << e.out.toStdString();
    EXPECT_TRUE(e.out.contains(QStringLiteral("Fita [verde]:    Autorizado o uso da CFe"))) << e.out.toStdString();
    EXPECT_FALSE(e.out.contains(QStringLiteral("Senha-do-SAT"))) << e.out.toStdString();
    EXPECT_TRUE(sat.contem(QStringLiteral("2")));
    testsupport::execAdmin(pontovenda::RestauraCupomSAT);
    pontovenda::ApontaSAT(8098);
}
