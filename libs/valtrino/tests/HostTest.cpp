// The host's side of the contract, with the real libraries: dlopen, session
// rows, DBSync, window exports through ExibeFormulario, exceptions reaching
// the call site, LibExit and dlclose; and the valtrino-host program itself.
#include "host/HostCommandLine.h"
#include "host/HostLibrary.h"
#include "host/HostMainWindow.h"
#include "host/HostSession.h"
#include "host/HostTranslation.h"
#include "libs/valtrino/tests/LoginDeTeste.h"
#include "platform/types/Exception.h"
#include "testsupport/HostProcess.h"
#include "testsupport/TestDatabase.h"

#include <QApplication>
#include <QListWidget>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

HostLogin loginTeste(int idioma = 2) { return LoginDeTeste(2, idioma); }

QString linhasBDE(HostSession &s)
{
    return s.exec("SELECT count(*) FROM kavro.kavro_session WHERE name LIKE '*BDE*%'");
}

QString valorAdmin(const QString &sql)
{
    return QString::fromStdString(testsupport::valueAdmin(sql.toStdString()));
}

QString linhasDaSessaoNaTabela(const QString &pid)
{
    return valorAdmin(QStringLiteral("SELECT count(*) FROM kavro.kavro_session_rows WHERE sessao = %1").arg(pid));
}

TEST(Host, CarregaSincronizaEDescarregaABibliotecaDoProduto)
{
    HostSession sessao(loginTeste());
    EXPECT_EQ(sessao.exec("SELECT kavro.pkg_kavro__get_empresa()"), QStringLiteral("2"));
    for (int vez = 0; vez < 2; ++vez) {
        HostLibrary biblioteca(QStringLiteral(VALTRINO_LIB));
        EXPECT_TRUE(biblioteca.hasExport(QStringLiteral("DBSync")));
        EXPECT_TRUE(biblioteca.hasExport(QStringLiteral("LibExit")));
        EXPECT_FALSE(biblioteca.hasExport(QStringLiteral("IniciaBiblioteca"))); // internal routines stay hidden
        sessao.writeSessionRows();
        EXPECT_EQ(linhasBDE(sessao), QStringLiteral("5"));
        biblioteca.dbSync(sessao.connection());
        EXPECT_EQ(linhasBDE(sessao), QStringLiteral("0"));
        biblioteca.unload();
        EXPECT_FALSE(biblioteca.loaded());
        QCoreApplication::processEvents();
    }
    // The host's connection is still its own and open.
    EXPECT_EQ(sessao.exec("SELECT current_user"), QStringLiteral("ANA"));
}

TEST(Host, JanelaPorExibeFormularioEExcecoesNoPontoDaChamada)
{
    HostSession sessao(loginTeste());
    HostLibrary biblioteca(QStringLiteral(VALTRINO_TESTE_LIB));
    using Contador = int (*)();
    using Aberta = bool (*)();
    auto exibidas = reinterpret_cast<Contador>(biblioteca.symbol(QStringLiteral("teste_janelas_exibidas")));
    auto aberta = reinterpret_cast<Aberta>(biblioteca.symbol(QStringLiteral("teste_janela_aberta")));
    auto listagem = reinterpret_cast<Aberta>(biblioteca.symbol(QStringLiteral("teste_listagem_ligada")));
    auto liberadas = reinterpret_cast<Contador>(biblioteca.symbol(QStringLiteral("teste_janelas_liberadas")));
    auto esquece = reinterpret_cast<void (*)()>(biblioteca.symbol(QStringLiteral("teste_esquece_janela")));
    ASSERT_TRUE(exibidas && aberta && listagem && liberadas && esquece);

    sessao.writeSessionRows();
    biblioteca.dbSync(sessao.connection());
    // A list window inside the loaded library prints its listing.
    EXPECT_TRUE(listagem());

    biblioteca.callWindowExport(QStringLiteral("ex_janela_teste"), true);
    EXPECT_EQ(exibidas(), 1);
    EXPECT_FALSE(aberta()); // shown modally, then freed

    biblioteca.callWindowExport(QStringLiteral("ex_janela_teste"), false);
    EXPECT_EQ(exibidas(), 2);
    EXPECT_TRUE(aberta()); // modeless: still open after the call

    EXPECT_THROW(biblioteca.callWindowExport(QStringLiteral("ex_cancela_teste"), true), Abort);
    try {
        biblioteca.callWindowExport(QStringLiteral("ex_falha_teste"), true);
        FAIL() << "sem exceção";
    } catch (const Abort &) {
        FAIL() << "Abort no lugar da falha";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Falha da exportação de teste."));
    }

    // LibExit leaves the modeless window open; the unload deletes it with
    // the application object (without its destroy handler), then what that
    // handler would have freed and a window of the library's classes left
    // behind: no widget of the library outlives its code.
    esquece();
    biblioteca.libExit();
    EXPECT_TRUE(aberta());
    EXPECT_EQ(liberadas(), 1);
    biblioteca.unload();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QApplication::allWidgets().isEmpty());
}

// --- Command line ---------------------------------------------------------------------

TEST(LinhaDeComando, OpcoesComunsEPadroes)
{
    const HostOptions o = parseHostCommandLine(
        {"valtrino-host", "--user", "ANA", "--server", "h:5432/db", "--language", "2", "--company", "3", "--export",
         "ex_aprovacaotitulopagar", "--modeless"},
        QStringLiteral("/padrao/libvaltrino.so"));
    EXPECT_EQ(o.libraryPath, QStringLiteral("/padrao/libvaltrino.so"));
    EXPECT_EQ(o.login.user, QStringLiteral("ANA"));
    EXPECT_EQ(o.login.server, QStringLiteral("h:5432/db"));
    EXPECT_EQ(o.login.language, 2);
    EXPECT_EQ(o.login.company, 3);
    EXPECT_EQ(o.exportName, QStringLiteral("ex_aprovacaotitulopagar"));
    EXPECT_FALSE(o.modal);
    EXPECT_TRUE(o.login.password.isEmpty());
}

// --edoc names the manager's entry; --id may repeat (the shipping lists).
TEST(LinhaDeComando, GerenciadorEdocPelaEntradaEComVariosIds)
{
    const HostOptions o = parseHostCommandLine({"valtrino-host", "--user", "ANA", "--edoc", "romaneio", "--id", "1", "--id", "4501"},
                                               QString());
    EXPECT_EQ(o.exportName, QStringLiteral("ex_edoc_romaneio"));
    EXPECT_EQ(o.exportArguments.value(QStringLiteral("id")), QStringLiteral("1,4501"));
    // An export named outright wins.
    const HostOptions n = parseHostCommandLine(
        {"valtrino-host", "--user", "ANA", "--export", "ex_edoc_nfe", "--edoc", "romaneio", "--id", "833001"}, QString());
    EXPECT_EQ(n.exportName, QStringLiteral("ex_edoc_nfe"));
}

TEST(LinhaDeComando, RecusaOQueNaoServeInclusiveSenha)
{
    const QStringList casos[] = {
        {"valtrino-host"},                                        // no user
        {"valtrino-host", "--user", "ANA", "--language", "4"},   // no such language
        {"valtrino-host", "--user", "ANA", "--password", "x"},   // never on the command line
        {"valtrino-host", "--user", "ANA", "sobra"},
    };
    for (const QStringList &c : casos)
        EXPECT_THROW(parseHostCommandLine(c, QString()), HostUsageError) << c.join(u' ').toStdString();
}

// The main window lists each library's exports under its own heading; a
// library without exports the host calls says so.
TEST(Host, JanelaPrincipalAgrupaAsExportacoesPorBiblioteca)
{
    HostSession sessao(loginTeste());
    HostLibrary produto(QStringLiteral(VALTRINO_LIB));
    HostLibrary teste(QStringLiteral(VALTRINO_TESTE_LIB));
    for (HostLibrary *biblioteca : {&produto, &teste}) {
        sessao.writeSessionRows();
        biblioteca->dbSync(sessao.connection());
    }
    HostMainWindow janela({&produto, &teste});
    const auto *lista = janela.findChild<QListWidget *>();
    ASSERT_NE(lista, nullptr);
    QStringList linhas;
    for (int i = 0; i < lista->count(); ++i)
        linhas << lista->item(i)->text().trimmed();
    const qsizetype segunda = linhas.indexOf(QStringLiteral("Biblioteca: ") + QStringLiteral(VALTRINO_TESTE_LIB));
    ASSERT_EQ(linhas.value(0), QStringLiteral("Biblioteca: ") + QStringLiteral(VALTRINO_LIB));
    ASSERT_GT(segunda, 1);
    EXPECT_EQ(linhas.mid(segunda + 1), QStringList{QStringLiteral("(nenhuma exportação que este hospedeiro chame)")});
    EXPECT_TRUE(linhas.mid(1, segunda - 1).contains(
        QStringLiteral("ex_gera_pagamento_eletronico_itau — Pagamento eletrônico Itaú SISPAG")));
    // Every window the ERP's other modules open has its entry.
    for (const char *entrada : {"ex_janela_titulo_pagar — Títulos a Pagar", "ex_janela_titulo_receber — Títulos a Receber",
                                "ex_janela_banco — Bancos", "ex_janela_movimento_bancario — Movimento de Contas",
                                "ex_janela_transferencia_bancaria — Transferência Bancária",
                                "ex_janela_recebimento_titulo — Liquidação de Títulos a Receber",
                                "ex_janela_entidade — Entidades", "ex_janela_instrucao_titulo — Instruções de Cobrança",
                                "ex_janela_monitoramento_viagens — Monitoramento de Viagens"})
        EXPECT_TRUE(linhas.mid(1, segunda - 1).contains(QString::fromUtf8(entrada))) << entrada;
    EXPECT_FALSE(lista->item(0)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(lista->item(1)->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(lista->item(1)->data(Qt::UserRole).toString(), QStringLiteral("ex_gera_pagamento_eletronico_cnab240"));
    // Wide enough for its longest line.
    EXPECT_GT(janela.width(), lista->sizeHintForColumn(0));
    // Enter on an export calls it, as a double click does (a heading calls nothing).
    auto *listaAtiva = janela.findChild<QListWidget *>();
    int ativadas = 0;
    QObject::connect(listaAtiva, &QListWidget::itemActivated, [&] { ++ativadas; });
    janela.show();
    listaAtiva->setFocus();
    listaAtiva->setCurrentRow(0);
    QTest::keyClick(listaAtiva, Qt::Key_Return);
    EXPECT_EQ(ativadas, 1);
    EXPECT_TRUE(janela.statusBar()->currentMessage().isEmpty());
}

// "Chave" of the main window reaches each kind of export as its command-line
// option does: a record window's key and mode, the manager's documents, the
// point of sale's coupon; nothing for a kind without a key or an empty "Chave".
TEST(Host, ChaveDaJanelaPrincipalPorTipoDeExportacao)
{
    const struct {
        TipoExportacao tipo;
        const char *chave;
        ExportArguments esperado;
    } casos[] = {
        {TipoExportacao::JanelaRegistro, " 5920 ", {{"key", "5920"}, {"mode", "consulta"}}},
        {TipoExportacao::GerenciadorEdoc, "1", {{"id", "1"}}},
        {TipoExportacao::GerenciadorEdoc, "1,862", {{"id", "1,862"}}},
        {TipoExportacao::PontoVenda, "2", {{"cupom", "2"}}},
        {TipoExportacao::ArquivoPagamento, "1001", {}},
        {TipoExportacao::GerenciadorEdoc, "  ", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.chave);
        EXPECT_EQ(argumentosDaChave(c.tipo, QString::fromUtf8(c.chave), QStringLiteral("consulta")), c.esperado);
    }
}

// A host that unloads the library without a DBSync (it failed before, or the
// host gave up) still calls LibExit, which frees only what exists; so does a
// second LibExit.
TEST(Host, LibExitSemDBSyncOuRepetidoNaoDerrubaOHospedeiro)
{
    HostLibrary semSincronizar(QStringLiteral(VALTRINO_LIB));
    semSincronizar.unload();
    EXPECT_FALSE(semSincronizar.loaded());

    HostSession sessao(loginTeste());
    HostLibrary biblioteca(QStringLiteral(VALTRINO_LIB));
    sessao.writeSessionRows();
    biblioteca.dbSync(sessao.connection());
    biblioteca.libExit();
    biblioteca.libExit();
    biblioteca.unload();
    EXPECT_FALSE(biblioteca.loaded());
}

// A DBSync that fails (here: the library was finished by LibExit, so it has
// no data module) leaves no session row behind, the password's above all;
// the failure still reaches the host.
TEST(Host, DBSyncQueFalhaNaoDeixaLinhaDeSessao)
{
    HostSession sessao(loginTeste());
    const QString pid = sessao.exec("SELECT pg_backend_pid()");
    HostLibrary biblioteca(QStringLiteral(VALTRINO_LIB));
    sessao.handOver(biblioteca);
    biblioteca.libExit();
    EXPECT_THROW(sessao.handOver(biblioteca), Exception);
    EXPECT_EQ(linhasDaSessaoNaTabela(pid), QStringLiteral("0"));
    EXPECT_EQ(sessao.exec("SELECT current_user"), QStringLiteral("ANA")); // the session goes on
}

// Rows belong to one live session, named by its process id and its start:
// a row an ended session left under the same process id is neither read nor
// kept, another login reaches none, and a session's rows end with it.
TEST(Host, LinhasDeSessaoSoDaPropriaSessaoViva)
{
    auto sessao = std::make_unique<HostSession>(loginTeste());
    const QString pid = sessao->exec("SELECT pg_backend_pid()");
    testsupport::execAdmin(QStringLiteral("INSERT INTO kavro.kavro_session_rows (sessao, inicio, name, n_value, c_value) "
                                          "VALUES (%1, '2001-02-03 04:05:06', '*BDE*PASSWORD', 3, 'senha-antiga')")
                               .arg(pid)
                               .toStdString());
    EXPECT_EQ(linhasBDE(*sessao), QStringLiteral("0"));
    sessao->writeSessionRows();
    EXPECT_EQ(linhasBDE(*sessao), QStringLiteral("5"));
    EXPECT_EQ(valorAdmin(QStringLiteral("SELECT count(*) FROM kavro.kavro_session_rows WHERE c_value = 'senha-antiga'")),
              QStringLiteral("0"));

    HostLogin outroLogin = loginTeste();
    outroLogin.user = QStringLiteral("BRUNO");
    HostSession outra(outroLogin);
    EXPECT_EQ(outra.exec("SELECT count(*) FROM kavro.kavro_session_rows"), QStringLiteral("0"));
    outra.exec("DELETE FROM kavro.kavro_session_rows");
    outra.exec("SELECT kavro.limpa_sessoes_encerradas()"); // a live session's rows stay
    EXPECT_EQ(linhasBDE(*sessao), QStringLiteral("5"));

    sessao.reset();
    EXPECT_EQ(linhasDaSessaoNaTabela(pid), QStringLiteral("0"));
}

// A condition of the caller runs only on the caller's own session rows: a
// cast that fails on a value of a row another session left under the same
// process id (another login's password) neither runs on it nor shows it.
TEST(Host, CondicaoDoChamadorSoCorreNasLinhasDaPropriaSessao)
{
    HostSession sessao(loginTeste());
    const QString pid = sessao.exec("SELECT pg_backend_pid()");
    testsupport::execAdmin(QStringLiteral("INSERT INTO kavro.kavro_session_rows (sessao, inicio, name, n_value, c_value) "
                                          "VALUES (%1, '2001-02-03 04:05:06', '*BDE*PASSWORD', 3, 'senha-de-outro')")
                               .arg(pid)
                               .toStdString());
    for (const char *sql : {"SELECT count(*) FROM kavro.kavro_session WHERE c_value::numeric = 0",
                            "SELECT count(*) FROM kavro.kavro_session WHERE n_value = 3 AND c_value::numeric = 0",
                            "SELECT count(*) FROM kavro.kavro_session_rows WHERE c_value::numeric = 0"}) {
        SCOPED_TRACE(sql);
        try {
            EXPECT_EQ(sessao.exec(sql), QStringLiteral("0"));
        } catch (const Exception &e) {
            ADD_FAILURE() << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("senha-de-outro")));
        }
    }
    testsupport::execAdmin(QStringLiteral("DELETE FROM kavro.kavro_session_rows WHERE c_value = 'senha-de-outro'").toStdString());
}

// Qt's own dialogs (message box buttons, file dialogs) speak the session's language.
TEST(TraducaoQt, BotoesEDialogosNoIdiomaDaSessao)
{
    auto &app = *QCoreApplication::instance();
    const auto cancelar = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    const auto nomeArquivo = [] { return QCoreApplication::translate("QFileDialog", "File &name:"); };
    ASSERT_TRUE(InstalaTraducaoQt(app, 1));
    EXPECT_EQ(cancelar(), QStringLiteral("Cancelar"));
    EXPECT_EQ(nomeArquivo(), QStringLiteral("&Nome do arquivo:"));
    ASSERT_TRUE(InstalaTraducaoQt(app, 2));
    EXPECT_EQ(cancelar(), QStringLiteral("Cancelar"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Guardar"));
    ASSERT_TRUE(InstalaTraducaoQt(app, 3));
    EXPECT_EQ(cancelar(), QStringLiteral("Cancel"));
}

// --- The program -------------------------------------------------------------------------

TEST(ValtrinoHost, ExecucaoRoteirizadaCarregaSincronizaEDescarrega)
{
    const testsupport::HostRun host = testsupport::runHost(
        QStringLiteral(VALTRINO_HOST_EXE), {QStringLiteral("--lib"), QStringLiteral(VALTRINO_LIB), QStringLiteral("--server"),
                                            loginTeste().server, QStringLiteral("--user"), QStringLiteral("ANA"),
                                            QStringLiteral("--demo")});
    const QString &saida = host.out;
    EXPECT_EQ(host.exitCode, 0) << host.err.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("linhas *BDE* que ficaram na sessão: 0"))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("LibExit chamado e biblioteca descarregada."))) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QString::fromStdString(testsupport::demoPassword())));
}

TEST(ValtrinoHost, ErroDeLoginSaiComAMensagemECodigoUm)
{
    const testsupport::HostRun host = testsupport::runHost(
        QStringLiteral(VALTRINO_HOST_EXE),
        {QStringLiteral("--server"), loginTeste().server, QStringLiteral("--user"), QStringLiteral("ANA"),
         QStringLiteral("--list")},
        {}, QStringLiteral("senha-errada"));
    EXPECT_EQ(host.exitCode, 1);
    const QString &erro = host.err;
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(erro.contains(QStringLiteral("senha-errada")));
}

} // namespace
