#include "testsupport/FonteOdbcNFSe.h"
#include "testsupport/HostProcess.h"
#include "testsupport/StandInGateway.h"
#include "testsupport/TestDatabase.h"

#include <QDate>

#include <gtest/gtest.h>

// The document manager through valtrino-host as a clerk's scripted run
// calls it: company 1's gateway is the stand-in gateway on 127.0.0.1; the
// host presses the buttons of --clica once the manager shows, prints what the
// window shows and closes it.

namespace {

testsupport::HostRun gerenciador(const QStringList &argumentos, const QString &entrada = QStringLiteral("nfe"),
                                 const QMap<QString, QString> &ambiente = {})
{
    return testsupport::runHost(QStringLiteral(VALTRINO_HOST_EXE),
                                QStringList{QStringLiteral("--lib"), QStringLiteral(VALTRINO_LIB), QStringLiteral("--server"),
                                            testsupport::hostServer(), QStringLiteral("--user"), QStringLiteral("ANA"),
                                            QStringLiteral("--edoc"), entrada}
                                    + argumentos,
                                ambiente);
}

// Company 1's gateway is the stand-in.
void apontaGateway(const StandInGateway &gateway)
{
    testsupport::execAdmin("UPDATE kavro_nfe.parametros SET edoc_host = '127.0.0.1', edoc_porta = " + std::to_string(gateway.port())
                           + ", edoc_grupo = 'grupo-host', edoc_usuario = 'usuario.host', edoc_senha = 'Senha-do-Host',"
                             " edoc_delimitador = '|' WHERE codigo_empresa = 1");
}

} // namespace

TEST(GerenciadorEdocHost, MostraAmbienteEModoEEnviaANotaDemo)
{
    StandInGateway gateway({QStringLiteral("grupo-host"), QStringLiteral("usuario.host"), QStringLiteral("Senha-do-Host")});
    apontaGateway(gateway);
    const QString nota = QStringLiteral(NOTA_DEMO_EDOC);
    const QString numero = QString::fromStdString(
        testsupport::valueAdmin("SELECT numero_documento FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = " + nota.toStdString()));

    // Opened: the status refresh fills the environment; the mode was read at show.
    const testsupport::HostRun aberta = gerenciador({QStringLiteral("--id"), nota});
    EXPECT_EQ(aberta.exitCode, 0) << aberta.err.toStdString();
    EXPECT_TRUE(aberta.out.contains(QStringLiteral("\nAmbiente: 2 - Homologação\n"))) << aberta.out.toStdString();
    EXPECT_TRUE(aberta.out.contains(QStringLiteral("\nModo: Normal\n"))) << aberta.out.toStdString();
    EXPECT_TRUE(aberta.out.contains(QStringLiteral("\nSEFAZ: "))) << aberta.out.toStdString();

    // Sent: the note authorised, its line green.
    const testsupport::HostRun enviada =
        gerenciador({QStringLiteral("--id"), nota, QStringLiteral("--clica"), QStringLiteral("btnAtualizaStatus,btnEnvia")});
    EXPECT_EQ(enviada.exitCode, 0) << enviada.err.toStdString();
    EXPECT_TRUE(enviada.out.contains(QStringLiteral("Log [verde]: NFe: %1 : Autorizado o uso da NF-e").arg(numero)))
        << enviada.out.toStdString();
    EXPECT_TRUE(enviada.out.contains(QStringLiteral("Nota %1: A ").arg(nota))) << enviada.out.toStdString();
    EXPECT_FALSE(enviada.out.contains(QStringLiteral("Senha-do-Host"))) << enviada.out.toStdString();
    EXPECT_EQ(testsupport::valueAdmin("SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = " + nota.toStdString()), "A");
}

// The demo's authorised note 2 cancelled as a clerk does it: "Cancela", Yes,
// the justification typed in the cancellation window and OK.
TEST(GerenciadorEdocHost, CancelaANotaAutorizadaDemo)
{
    StandInGateway gateway({QStringLiteral("grupo-host"), QStringLiteral("usuario.host"), QStringLiteral("Senha-do-Host")});
    apontaGateway(gateway);
    ASSERT_EQ(testsupport::valueAdmin("SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 2"), "A");
    const testsupport::HostRun cancelada = gerenciador(
        {QStringLiteral("--id"), QStringLiteral("2"), QStringLiteral("--clica"), QStringLiteral("btnCancela"), QStringLiteral("--responde"),
         QStringLiteral("Sim"), QStringLiteral("--responde"),
         QStringLiteral("F_eDocCancelamento.MemoJustificativaCancelamento=Nota emitida com o preço errado"), QStringLiteral("--responde"),
         QStringLiteral("F_eDocCancelamento.B_Sair")});
    EXPECT_EQ(cancelada.exitCode, 0) << cancelada.err.toStdString();
    EXPECT_TRUE(cancelada.out.contains(QStringLiteral("Nota 2: C "))) << cancelada.out.toStdString();
    EXPECT_TRUE(cancelada.out.contains(QStringLiteral("Log [verde]: Evento registrado e vinculado a NF-e"))) << cancelada.out.toStdString();
    EXPECT_EQ(testsupport::valueAdmin("SELECT situacao || '|' || justificativa_cancelamento FROM kavro_nfe.nota_fiscal"
                                      " WHERE id_nota_fiscal = 2"),
              "C|Nota emitida com o preço errado");
    EXPECT_NE(testsupport::valueAdmin("SELECT xml_cancelamento FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 2"), "");
    testsupport::execAdmin("UPDATE kavro_nfe.nota_fiscal SET situacao = 'A', numero_protocolo_cancelamento = NULL,"
                           " data_cancelamento = NULL, xml_cancelamento = NULL, justificativa_cancelamento = NULL"
                           " WHERE id_nota_fiscal = 2");
}

// The demo CT-e 1 (layout 3.00) sent in its batch: authorised, its line green.
TEST(GerenciadorEdocHost, EnviaOCTeDemo)
{
    StandInGateway gateway({QStringLiteral("grupo-host"), QStringLiteral("usuario.host"), QStringLiteral("Senha-do-Host")});
    apontaGateway(gateway);
    testsupport::execAdmin("UPDATE kavro_fis.cte SET situacao = 'D' WHERE id_cte = 1");
    const testsupport::HostRun enviado =
        gerenciador({QStringLiteral("--id"), QStringLiteral("1"), QStringLiteral("--clica"), QStringLiteral("btnEnvia")},
                    QStringLiteral("cte"));
    EXPECT_EQ(enviado.exitCode, 0) << enviado.err.toStdString();
    EXPECT_TRUE(enviado.out.contains(QStringLiteral("Log [verde]: CTe: 3801 : Resultado: 100  Autorizado o uso do CT-e")))
        << enviado.out.toStdString();
    EXPECT_EQ(testsupport::valueAdmin("SELECT situacao FROM kavro_fis.cte WHERE id_cte = 1"), "A");
    EXPECT_FALSE(enviado.out.contains(QStringLiteral("Senha-do-Host"))) << enviado.out.toStdString();
}

// The demo MDF-e 1 sent and then closed as a clerk does it: "Envia", then
// "Encerra" and Yes: authorised on the way (its protocol), then closed.
TEST(GerenciadorEdocHost, EnviaEEncerraOMDFeDemo)
{
    StandInGateway gateway({QStringLiteral("grupo-host"), QStringLiteral("usuario.host"), QStringLiteral("Senha-do-Host")});
    apontaGateway(gateway);
    const testsupport::HostRun encerrado = gerenciador({QStringLiteral("--id"), QStringLiteral("1"), QStringLiteral("--clica"),
                                                        QStringLiteral("btnEnvia,btnEncerra"), QStringLiteral("--responde"),
                                                        QStringLiteral("Sim")},
                                                       QStringLiteral("mdfe"));
    EXPECT_EQ(encerrado.exitCode, 0) << encerrado.err.toStdString();
    // The closing clears the send's lines from the log.
    EXPECT_TRUE(encerrado.out.contains(QStringLiteral("Log [verde]: MDFe: 101 : Resultado: 135  Evento registrado e vinculado a MDF-e")))
        << encerrado.out.toStdString();
    EXPECT_EQ(testsupport::valueAdmin("SELECT situacao_mdfe || '|' || (numero_protocolo IS NOT NULL) || '|'"
                                      " || (numero_protocolo_encerramento IS NOT NULL) FROM kavro_fis.mdfe WHERE id_mdfe = 1"),
              "E|true|true");
    EXPECT_FALSE(encerrado.out.contains(QStringLiteral("Senha-do-Host"))) << encerrado.out.toStdString();
    testsupport::execAdmin("UPDATE kavro_fis.mdfe SET situacao_mdfe = 'D', numero_protocolo = NULL, data_autorizacao = NULL,"
                           " numero_protocolo_encerramento = NULL, data_encerramento = NULL, arquivo_mdfe = NULL,"
                           " arquivo_tx2 = NULL WHERE id_mdfe = 1");
}

// "Certificados" of the demo's authorised manual invoice 946001 opens the
// certificate window; its "Imprime" without a document type tells the clerk
// (a box a pressed button opens is answered too).
TEST(GerenciadorEdocHost, CertificadosAbreAJanelaDaNotaAvulsa)
{
    StandInGateway gateway({QStringLiteral("grupo-host"), QStringLiteral("usuario.host"), QStringLiteral("Senha-do-Host")});
    apontaGateway(gateway);
    const testsupport::HostRun certificado =
        gerenciador({QStringLiteral("--id"), QStringLiteral("946001"), QStringLiteral("--clica"), QStringLiteral("BtnCertificados"),
                     QStringLiteral("--responde"), QStringLiteral("F_Rel_Nota_Avulsa_Certificado_Inspecao.B_Imprime")});
    EXPECT_EQ(certificado.exitCode, 0) << certificado.err.toStdString();
    EXPECT_TRUE(certificado.out.contains(
        QStringLiteral("Exibido: Informação: Informe o tipo de Documento para imprimir!\n"
                       "Exibido: Parâmetros de Impressão do Certificado / Guia\n")))
        << certificado.out.toStdString();
}

// The demo service invoice 848001 (RPS 101) sent as a clerk does it; the
// verification-key window the send opens for its RPS is answered (the key
// typed, OK) and the key reaches the gateway's NFS-e table through the ODBC
// data source EdocNFSe, set up as ./run sets up the demo's: unixODBC, the
// PostgreSQL driver, the data source's password in its pgpass file.
TEST(GerenciadorEdocHost, ChaveNFSeGravadaNaTabelaDoGatewayPelaFonteOdbc)
{
    StandInGateway gateway({QStringLiteral("grupo-host"), QStringLiteral("usuario.host"), QStringLiteral("Senha-do-Host")});
    apontaGateway(gateway);
    const testsupport::FonteOdbcNFSe fonte;
    ASSERT_EQ(fonte.linha("101"), "REJEITADA");
    const testsupport::HostRun enviada =
        gerenciador({QStringLiteral("--id"), QStringLiteral("848001"), QStringLiteral("--clica"), QStringLiteral("btnAtualizaStatus,btnEnvia"),
                     QStringLiteral("--responde"), QStringLiteral("TF_eDocSetaChaveNFSe.edChave=abcd-efgh"), QStringLiteral("--responde"),
                     QStringLiteral("TF_eDocSetaChaveNFSe.B_OK")},
                    QStringLiteral("nfse"), fonte.ambiente());
    EXPECT_EQ(enviada.exitCode, 0) << enviada.err.toStdString();
    EXPECT_TRUE(enviada.out.contains(QStringLiteral(": Ok, chave aplicada!\n"))) << enviada.out.toStdString();
    EXPECT_FALSE(enviada.out.contains(QStringLiteral("indisponível"))) << enviada.out.toStdString();
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(fonte.linha("101"), QStringLiteral("ENVIADA|ABCD-EFGH_%1 00:00:00_1_2705101|%2|101|")
                                      .arg(hoje.toString(QStringLiteral("dd/MM/yyyy")), hoje.toString(Qt::ISODate))
                                      .toStdString())
        << enviada.out.toStdString();
    // Only that RPS.
    EXPECT_EQ(fonte.linha("102"), "REJEITADA");
    EXPECT_EQ(testsupport::valueAdmin("SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 848001"), "A")
        << enviada.out.toStdString();
    testsupport::execAdmin("UPDATE kavro_nfe.nota_fiscal SET situacao = 'D', numero_protocolo = NULL, data_autorizacao = NULL"
                           " WHERE id_nota_fiscal = 848001");
}
