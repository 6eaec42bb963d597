#include "testsupport/HostProcess.h"
#include "testsupport/StandInGateway.h"
#include "testsupport/StandInSAT.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

// A small point-of-sale caller through valtrino-host: its own session as the
// point-of-sale connection, the demo coupon sent to the stand-in gateway
// (the till's parameters of company 1 pointed at it), the fita printed.

TEST(PontoVendaHost, EnviaOCupomDemoEImprimeOResultado)
{
    StandInGateway gateway({QStringLiteral("grupo-pdv"), QStringLiteral("caixa.pdv"), QStringLiteral("Senha-do-PDV")});
    testsupport::execAdmin("UPDATE kavro_pdv.parametros SET edoc_host = '127.0.0.1', edoc_porta = " + std::to_string(gateway.port())
                           + ", edoc_grupo = 'grupo-pdv', edoc_usuario = 'caixa.pdv', edoc_senha = 'Senha-do-PDV'"
                             " WHERE codigo_empresa = 1");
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
    testsupport::execAdmin("UPDATE kavro_pdv.cupom SET situacao = 'D', numero_protocolo = NULL, data_autorizacao = NULL"
                           " WHERE id_cupom = 1");
}

// The demo SAT coupon (coupon 2 on till 1, which has a SAT) issued through
// the stand-in SAT, an instance of its own on its own port.
TEST(PontoVendaHost, EmiteOCupomSATDemo)
{
    const QMap<QString, QString> conta{{QStringLiteral("VALTRINO_SAT_CNPJ"), QStringLiteral("11222333000181")},
                                       {QStringLiteral("VALTRINO_SAT_GRUPO"), QStringLiteral("grupo-sat")},
                                       {QStringLiteral("VALTRINO_SAT_USUARIO"), QStringLiteral("caixa.sat")},
                                       {QStringLiteral("VALTRINO_SAT_SENHA"), QStringLiteral("Senha-do-SAT")}};
    StandInSAT sat({conta.value(QStringLiteral("VALTRINO_SAT_CNPJ")), conta.value(QStringLiteral("VALTRINO_SAT_GRUPO")),
                    conta.value(QStringLiteral("VALTRINO_SAT_USUARIO")), conta.value(QStringLiteral("VALTRINO_SAT_SENHA"))});
    StandInGateway gateway({QStringLiteral("grupo-pdv"), QStringLiteral("caixa.pdv"), QStringLiteral("Senha-do-PDV")});
    testsupport::execAdmin("UPDATE kavro_pdv.parametros SET edoc_host = '127.0.0.1', edoc_porta = " + std::to_string(gateway.port())
                           + ", edoc_grupo = 'grupo-pdv', edoc_usuario = 'caixa.pdv', edoc_senha = 'Senha-do-PDV'"
                             " WHERE codigo_empresa = 1");
    testsupport::execAdmin("UPDATE kavro_pdv.pdv SET sat_porta = " + std::to_string(sat.port()) + " WHERE sequencial_pdv = 1");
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
    testsupport::execAdmin("UPDATE kavro_pdv.cupom SET situacao = 'D', numero_documento = NULL, serie_nfe = NULL, txt2 = NULL,"
                           " data_autorizacao = NULL, log_operacao_venda = NULL, log_operacao_envio = NULL,"
                           " chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '11222333000181', 65, 1,"
                           " numero_cupom, tipo_emissao_nfce, senha_chave_acesso) WHERE id_cupom = 2");
    testsupport::execAdmin("UPDATE kavro_pdv.pdv SET sat_porta = 8098 WHERE sequencial_pdv = 1");
}
