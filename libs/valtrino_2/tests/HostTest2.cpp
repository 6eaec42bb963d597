// libvaltrino_2.so through the host's side of the contract: load, DBSync
// with the session rows, the export Ex_ParametroFinanceiro modeless and
// modal, a new parameters row saved through the real windows, LibExit and
// unload. The library's dialogs run their own loops here (no test hook
// reaches inside the library), so a timer answers whatever modal window is
// on top, as a user would.
#include "host/HostLibrary.h"
#include "host/HostSession.h"
#include "libs/valtrino/tests/LoginDeTeste.h"
#include "testsupport/HostProcess.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Readable texts in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The logins differ only in the language: 2 is the Spanish one whose button caption the first test
// checks, the other tests pass 1.
HostLogin login(int idioma) { return LoginDeTeste(1, idioma); }

// Only visible windows count, so one that was closed but not yet freed reads as absent. The check
// after lista->close() relies on this.
QWidget *janela(const QString &nome)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible())
            return w;
    return nullptr;
}

// Answers the modal windows that come up while `acao` runs: each step gets
// the modal widget on top and returns true when it dealt with it.
class Roteiro
{
public:
    using Passo = std::function<bool(QWidget *modal)>;
    // The script starts with its construction and must exist before the call that opens a modal
    // window, because that call returns only once the window has been answered.
    explicit Roteiro(std::vector<Passo> passos) : passos_(std::move(passos))
    {
        timer_.setInterval(30);
        // The timer ticks inside the modal window's own event loop, which is what lets a step act
        // while the calling test line is still blocked.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || proximo_ >= passos_.size() || ocupado_)
                return;
            // A step may run the event loop itself, for instance through a click. Without this
            // flag a tick in there would start the same step again, since proximo_ advances only
            // after it returns.
            ocupado_ = true;
            // A step that returns false keeps its turn and is tried again on the next tick, so it
            // can wait for its window to come up.
            if (passos_[proximo_](m))
                ++proximo_;
            ocupado_ = false;
        });
        timer_.start();
    }
    // True once every step has dealt with a window; a script that still waits for one stays
    // incomplete.
    bool Completo() const { return proximo_ == passos_.size(); }

private:
    std::vector<Passo> passos_;
    size_t proximo_ = 0;
    bool ocupado_ = false;
    // Declared last and so destroyed first: no tick can reach the steps after they are gone.
    QTimer timer_;
};

// A message box: its text is kept, then the button with this caption is pressed.
Roteiro::Passo responde(QString *texto, const QString &botao)
{
    // The caption is copied into the step but the text goes out through the caller's pointer, so
    // that string must outlive the script. A null pointer means the text is not wanted.
    return [texto, botao](QWidget *m) {
        auto *caixa = qobject_cast<QMessageBox *>(m);
        if (!caixa)
            return false;
        // Read before the click, since the click may end the box.
        if (texto)
            *texto = caixa->text();
        // The caption must match exactly, with any mnemonic ampersand included.
        for (QAbstractButton *b : caixa->buttons())
            if (b->text() == botao) {
                b->click();
                return true;
            }
        // A missing button fails the test but still closes the box and counts as answered.
        // Otherwise the box would stay open and the blocked call would never return.
        ADD_FAILURE() << "sem o botão " << botao.toStdString() << " em: " << caixa->text().toStdString();
        caixa->reject();
        return true;
    };
}

QString valor(HostSession &s, const char *sql) { return s.exec(sql); }

class Biblioteca2 : public ::testing::Test
{
protected:
    // The clock offset lives in the database and would outlast the test that shifts it. TearDown
    // runs even after a failed ASSERT, so later tests start with the offset at zero.
    void TearDown() override { testsupport::execAdmin("UPDATE kavro.relogio_servidor SET deslocamento = interval '0'"); }
};

TEST_F(Biblioteca2, SincronizaEmEspanholAbreAListaNaoModalComAsLinhasDemoEDescarrega)
{
    // The session is declared before the library and is therefore destroyed after it; the library
    // was handed the session's connection.
    HostSession sessao(login(2));
    HostLibrary biblioteca(QStringLiteral(VALTRINO_2_LIB));
    for (const char *e : {"DBSync", "LibExit", "Ex_ParametroFinanceiro"})
        EXPECT_TRUE(biblioteca.hasExport(QString::fromLatin1(e))) << e;
    EXPECT_FALSE(biblioteca.hasExport(QStringLiteral("ExibeFormulario")));
    // The rows go in before dbSync; the Spanish caption checked below depends on the language they
    // carry.
    sessao.writeSessionRows();
    biblioteca.dbSync(sessao.connection());
    // In LIKE only the percent sign is a wildcard here, so the asterisks are literal: no name
    // starting with *BDE* may remain.
    EXPECT_EQ(valor(sessao, "SELECT count(*) FROM kavro.kavro_session WHERE name LIKE '*BDE*%'"), QStringLiteral("0"));

    // Modeless: the call returns with the window still open, so it can be looked up by object
    // name.
    biblioteca.callWindowExport(QStringLiteral("Ex_ParametroFinanceiro"), false);
    QWidget *lista = janela(QStringLiteral("TF_ParametroFinanceiro"));
    ASSERT_TRUE(lista) << "a lista não ficou aberta depois da chamada";
    // The title stays Portuguese in a Spanish session, and it differs from the menu text in the
    // export table, which ends in "Financeiros".
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Parâmetros Financeiro"));
    // The language row said Spanish: the list base's buttons speak it.
    auto *novo = lista->findChild<QAbstractButton *>(QStringLiteral("B_Novo"));
    ASSERT_TRUE(novo);
    EXPECT_EQ(novo->text(), QStringLiteral("&Nuevo"));

    auto *grade = lista->findChild<QTableView *>();
    ASSERT_TRUE(grade);
    QAbstractItemModel *m = grade->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Empresa"));
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("1"));
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("Valtrino Alimentos São Paulo Ltda"));
    EXPECT_EQ(m->data(m->index(1, 1)).toString(), QStringLiteral("Trino Transportes e Logística S.A."));

    // Closing hides it; the host goes on. LibExit and the unload free it.
    lista->close();
    EXPECT_FALSE(janela(QStringLiteral("TF_ParametroFinanceiro")));
    biblioteca.unload();
    // Events still pending after the unload are handled before the check that no top-level window
    // is left.
    QCoreApplication::processEvents();
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    // The host's own session must still answer, as the same user, after the library is gone.
    EXPECT_EQ(valor(sessao, "SELECT current_user"), QStringLiteral("ANA"));
}

TEST_F(Biblioteca2, ModalComORelogioDoServidorTresHorasEUmSegundoAFrenteAvisaELiberaAJanela)
{
    HostSession sessao(login(1));
    HostLibrary biblioteca(QStringLiteral(VALTRINO_2_LIB));
    sessao.writeSessionRows();
    biblioteca.dbSync(sessao.connection());
    // Shifted after dbSync and before the export, so it is the window call that meets the changed
    // clock.
    testsupport::execAdmin("UPDATE kavro.relogio_servidor SET deslocamento = interval '3 hours 1 second'");

    QString aviso;
    // Only the message box has a step. If the list stayed up modally after it, nothing would
    // answer it and the call below would not return.
    Roteiro roteiro({responde(&aviso, QStringLiteral("OK"))});
    biblioteca.callWindowExport(QStringLiteral("Ex_ParametroFinanceiro"), true);
    EXPECT_TRUE(roteiro.Completo());
    EXPECT_EQ(aviso, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    QCoreApplication::processEvents();
    // Unlike janela(), this loop ignores visibility, so a window that is merely hidden fails too.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("TF_ParametroFinanceiro")) << "a janela não foi liberada";
    biblioteca.unload();
}

TEST_F(Biblioteca2, NovoRegistroPelaJanelaDeDetalheGravaOsPadroes)
{
    HostSession sessao(login(1));
    HostLibrary biblioteca(QStringLiteral(VALTRINO_2_LIB));
    sessao.writeSessionRows();
    biblioteca.dbSync(sessao.connection());
    biblioteca.callWindowExport(QStringLiteral("Ex_ParametroFinanceiro"), false);
    QWidget *lista = janela(QStringLiteral("TF_ParametroFinanceiro"));
    ASSERT_TRUE(lista);

    // The step fills these while the detail window is open, and the checks read them after it has
    // closed.
    bool gravou = false;
    QSize tamanho, tamanhoImagem;
    QRect tintaEmpresa;
    Roteiro roteiro({[&](QWidget *m) {
        if (m->objectName() != QLatin1String("TF_ParametroFinanceiroDetalhe"))
            return false;
        auto *empresa = m->findChild<QLineEdit *>(QStringLiteral("DBEdit_Empresa"));
        if (!empresa)
            return false;
        // The company is typed as key events into the focused field, so it takes the same path as
        // a user's input.
        empresa->setFocus();
        QTest::keyClicks(empresa, QStringLiteral("3"));
        // The picture of the detail window as the user sees it.
        const QImage imagem = testsupport::windowPicture(m, QStringLiteral(VALTRINO_TEST_OUTPUT),
                                                         QStringLiteral("ParametroFinanceiroDetalhe"));
        // Sizes and ink are measured before the save, while the window and its field surely still
        // exist.
        tamanho = m->size();
        tamanhoImagem = imagem.size();
        tintaEmpresa = testsupport::inkInField(imagem, m, empresa);
        m->findChild<QAbstractButton *>(QStringLiteral("B_Grava"))->click();
        gravou = true;
        return true;
    }});
    // The click returns only when the detail window is done, so the step has already typed and
    // saved by the next line.
    lista->findChild<QAbstractButton *>(QStringLiteral("B_Novo"))->click();
    EXPECT_TRUE(gravou);
    EXPECT_EQ(tamanhoImagem, tamanho);
    // The typed company is drawn in its field (a text cursor alone is one or two pixels wide).
    EXPECT_GT(tintaEmpresa.width(), 3);

    EXPECT_EQ(valor(sessao, "SELECT count(*) FROM kavro_fin.parametros WHERE codigo_empresa = 3"), QStringLiteral("1"));
    // concat_ws skips nulls, so a column left null shortens the text and fails the comparison. The
    // two closing "t" values say that the start date is today and that pag_acrescimo1 is null.
    EXPECT_EQ(valor(sessao, R"(SELECT concat_ws('/', pag_acrescimo1_multa, pag_acrescimo2_mora, pag_acrescimo2_outros,
               pag_desconto1_desconto_ate, pag_desconto2_abatimento, rec_abate_comissao_desc2, valor_limite_cobranca::int,
               data_identificacao_ci, altera_titulo_pagar, qtde_aprovacao_financeira, habilita_nao_aprovar,
               aprova_titulo_vencido, separador_sufixo_parcela, formato_sufixo_parcela, forma_saldo_sem_cheque_pre,
               incluir_titulo_pendente_fluxo, tipo_desconto_cobranca, tipo_acrescimo_cobranca,
               data_inicio_ocorrencia_pagar = current_date, pag_acrescimo1 IS NULL)
          FROM kavro_fin.parametros WHERE codigo_empresa = 3)"),
              QStringLiteral("1/1/1/1/1/1/0/E/1/1/1/1/-/999/V/1/D/A/t/t"));
    // The list that stayed open must show the new row: the two demo rows plus company 3.
    auto *grade = lista->findChild<QTableView *>();
    EXPECT_EQ(grade->model()->rowCount(), 3);
    biblioteca.unload();
}

TEST(ValtrinoHost2, OProgramaOfereceAExportacaoDaSegundaBiblioteca)
{
    // Runs the real host program as a separate process, so this test covers its command line as
    // well as the library.
    const testsupport::HostRun host = testsupport::runHost(
        QStringLiteral(VALTRINO_HOST_EXE),
        {QStringLiteral("--lib"), QStringLiteral(VALTRINO_2_LIB), QStringLiteral("--server"), login(1).server,
         QStringLiteral("--user"), QStringLiteral("ANA"), QStringLiteral("--export"),
         QStringLiteral("Ex_ParametroFinanceiro"), QStringLiteral("--modeless")});
    const QString &saida = host.out;
    EXPECT_EQ(host.exitCode, 0) << host.err.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("Ex_ParametroFinanceiro: janela aberta."))) << saida.toStdString();
}

} // namespace
