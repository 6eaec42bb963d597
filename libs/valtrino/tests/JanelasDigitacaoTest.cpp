// Every window the host opens by --window, as a clerk uses it: letters are
// typed into each numeric control of each page (and of the windows its
// buttons open, one level down), then each button is pressed, questions
// answered "Não". No numeric control takes a letter, no box or window shows
// without its frame and title, and no text of the database server reaches
// the screen: the error window and the message boxes say it in the
// product's words. A window the host opens joins the table by one row.
#include "entities/roles/JanelasPapeis.h"
#include "foundation/forms/U_Erro.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/lookups/C_PesquisaGlobal5Report.h"
#include "libs/valtrino/JanelasDoHospedeiro.h"
#include "platform/ui/Controls.h"
#include "testsupport/DataBaseTest.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

namespace {

// Drives each listed host export through one modal hook and gathers what goes wrong as text, so a
// single run reports every failing window. The fixture builds the shared windows and the test
// opens the exports one after another. The hook answers message boxes, reads the error window and
// hands other windows to a driver. That driver types and clicks, and a click that opens a window
// comes back through the same hook one level deeper. The level counter and the current export's
// name are shared by these lambdas, so each window must leave the counter as it found it.
class JanelasDigitacao : public testsupport::DataBaseTest
{
protected:
    // The shared windows the library's start-up creates: the look-ups and
    // the error window, the exception handler.
    void SetUp() override
    {
        DataBaseTest::SetUp();
        TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(nullptr);
        TF_PesquisaGlobal2 = Form::CreateForm<TF_PesquisaGlobal2_Class>(nullptr);
        TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
        TF_PesquisaGlobal5Report = Form::CreateForm<TF_PesquisaGlobal5Report_Class>(nullptr);
        TF_Erro = Form::CreateForm<TF_Erro_Class>(nullptr);
        TF_Erro->Instala();
    }
    void TearDown() override
    {
        // The global is set to null before Free runs, so nothing reached during the destruction
        // finds a half-destroyed window through it. The windows go in reverse order of creation,
        // and the base fixture is torn down last.
        std::exchange(TF_Erro, nullptr)->Free();
        std::exchange(TF_PesquisaGlobal5Report, nullptr)->Free();
        std::exchange(TF_PesquisaGlobal5, nullptr)->Free();
        std::exchange(TF_PesquisaGlobal2, nullptr)->Free();
        std::exchange(TF_PesquisaGlobal, nullptr)->Free();
        DataBaseTest::TearDown();
    }
};

// findChildren also returns controls of windows parented to f, which the window() test drops. A
// control on a tab page that is not current counts as not visible.
bool Visivel(const QWidget *w, const Form *f) { return w->window() == f && w->isVisible() && w->isEnabled(); }

// The server's own words, as libpq and PostgreSQL write them.
bool TextoDoBanco(const QString &texto)
{
    // Matched anywhere in the text and in any case: "null value in column" is caught, while a
    // Portuguese "Erro: ..." is not, since it lacks "ERROR:".
    static const QRegularExpression servidor(
        QStringLiteral("ERROR:|invalid input syntax|violates|syntax error|does not exist|null value in column|"
                       "duplicate key|value too long|numeric field overflow|out of range for type|SQLSTATE|"
                       "relation \"|column \"|function .*\\(|permission denied"),
        QRegularExpression::CaseInsensitiveOption);
    return servidor.match(texto).hasMatch();
}

// The plain edits a window declares numeric, by window and control.
const QMap<QString, QStringList> &EditsNumericos()
{
    // Keyed by the window's objectName, with the objectNames of its edits as the value.
    static const QMap<QString, QStringList> edits = {
        {QStringLiteral("TF_Transferencia_Manual"), {QStringLiteral("E_Valor"), QStringLiteral("E_Cotacao")}},
        {QStringLiteral("F_IntegracaoMonitoramentoViagens"), {QStringLiteral("dbRomaneio")}},
    };
    return edits;
}

TEST_F(JanelasDigitacao, NumerosSoComDigitosEMensagensDoProdutoEmCaixasComMoldura)
{
    InstalaJanelasPapeis();
    const char *const exportacoes[] = {
        "ex_janela_titulo_pagar",      "ex_janela_titulo_receber",         "ex_janela_banco",
        "ex_janela_movimento_bancario", "ex_janela_transferencia_bancaria", "ex_janela_recebimento_titulo",
        "ex_janela_entidade",          "ex_janela_instrucao_titulo",       "ex_janela_monitoramento_viagens",
        "ex_janela_layout_nota_fiscal", "ex_janela_nota_entrada",           "ex_janela_aprovacao_compra",
    };
    QStringList falhas, mostradas, digitados;
    QString atual;
    int nivel = 0;
    // Declared ahead of the hook, which captures it by reference, and assigned below before any
    // window opens.
    std::function<ModalResult(Form *)> conduz;
    const auto confereMoldura = [&](const QWidget *w, const QString &titulo) {
        if (w->windowFlags().testFlag(Qt::FramelessWindowHint) || titulo.trimmed().isEmpty())
            falhas << atual + QStringLiteral(": janela sem moldura ou título: ") + w->objectName();
    };
    ScopedModalHook hook([&](ModalRequest &r) {
        switch (r.kind) {
        case ModalRequest::Kind::Message:
            if (r.caption.trimmed().isEmpty())
                falhas << atual + QStringLiteral(": caixa sem título: ") + r.text;
            if (TextoDoBanco(r.text))
                falhas << atual + QStringLiteral(": texto do banco numa caixa: ") + r.text;
            // A box without a "No" button gets OK, so a plain notice does not stop the run.
            return (r.buttons & mbNo) ? ModalResult::No : ModalResult::OK;
        case ModalRequest::Kind::Window:
            confereMoldura(r.window, r.window->windowTitle());
            // The error window is only read and dismissed. It never reaches conduz, so it takes up
            // no level.
            if (r.window == TF_Erro) {
                const QString texto = TF_Erro->Memo1->Lines().join(u'\n');
                if (TextoDoBanco(texto))
                    falhas << atual + QStringLiteral(": texto do banco na janela de erro: ") + texto;
                return ModalResult::OK;
            }
            return conduz(r.window);
        default:
            return ModalResult::Cancel;
        }
    });
    conduz = [&](Form *f) {
        // The export's window enters at 0 and runs as level 1, and one opened by its button enters
        // at 1 and runs as level 2. A third enters at 2 and is cancelled untouched.
        if (nivel > 1)
            return ModalResult::Cancel;
        ++nivel;
        QCoreApplication::processEvents();
        if (nivel == 1)
            mostradas << atual;
        // Runs faz on the window as it opened, then once per usable tab. With one control of three
        // tabs faz runs four times, so controls outside the tabs are visited four times, and faz
        // must bear repetition.
        const auto cadaPagina = [&](const std::function<void()> &faz) {
            faz();
            for (QTabWidget *abas : f->findChildren<QTabWidget *>())
                if (Visivel(abas, f))
                    for (int i = 0; i < abas->count(); ++i)
                        if (abas->isTabVisible(i) && abas->isTabEnabled(i)) {
                            abas->setCurrentIndex(i);
                            QCoreApplication::processEvents();
                            faz();
                        }
        };
        // A window missing from the map yields an empty list and skips this check.
        for (const QString &nome : EditsNumericos().value(f->objectName())) {
            auto *e = f->findChild<Edit *>(nome);
            if (!e || !e->Numerico())
                falhas << atual + QStringLiteral(": ") + f->objectName() + u'.' + nome + QStringLiteral(" não é numérico");
        }
        cadaPagina([&] {
            for (QLineEdit *e : f->findChildren<QLineEdit *>()) {
                // The validator is what marks an edit as numeric here. An edit without one is
                // passed over silently, which is why the declared edits are checked by name above.
                if (!Visivel(e, f) || e->isReadOnly() || !qobject_cast<const NumeroDaColuna *>(e->validator()))
                    continue;
                digitados << f->objectName() + u'.' + e->objectName();
                const QString antes = e->text();
                e->setFocus();
                // Puts the caret after the existing text with nothing selected, so an accepted
                // letter would be appended.
                e->end(false);
                QTest::keyClicks(e, QStringLiteral("abc"));
                if (e->text() != antes)
                    falhas << atual + QStringLiteral(": ") + f->objectName() + u'.' + e->objectName()
                                  + QStringLiteral(" aceitou letras: ") + e->text();
            }
        });
        // Buttons are pressed only in the export's own window; one opened by a button gets just
        // the typing.
        if (nivel == 1)
            cadaPagina([&] {
                for (QAbstractButton *b : f->findChildren<QAbstractButton *>()) {
                    // Visibility is tested again at each button because an earlier click may have
                    // hidden or disabled it. The exit button is left out, and the window is closed
                    // by Esc after the loop.
                    if (!Visivel(b, f) || b->objectName() == QLatin1String("B_Sair"))
                        continue;
                    // Check boxes and radio buttons are QAbstractButtons too, and are left alone.
                    if (!qobject_cast<SpeedButton *>(b) && !qobject_cast<QPushButton *>(b))
                        continue;
                    b->click();
                    QCoreApplication::processEvents();
                }
            });
        QTest::keyClick(f, Qt::Key_Escape);
        QCoreApplication::processEvents();
        if (f->isVisible())
            f->Close();
        // Pairs with the increment above. If it were skipped, the next export would run as level
        // 2, with its buttons unpressed and its name absent from mostradas.
        --nivel;
        return ModalResult::Cancel;
    };
    for (const char *exportacao : exportacoes) {
        atual = QString::fromLatin1(exportacao);
        SCOPED_TRACE(exportacao);
        AbreJanelaDoHospedeiro(exportacao, 1, "", "", true);
        QCoreApplication::processEvents();
    }
    // Errors recorded by the fixture rather than shown in a window, gathered over all the exports,
    // so these entries name none.
    for (const QString &e : erros)
        if (TextoDoBanco(e))
            falhas << QStringLiteral("erro sem a janela de erro: ") + e;
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    // Every window showed, and the numbers typed into were there.
    EXPECT_EQ(mostradas.size(), int(std::size(exportacoes))) << mostradas.join(u' ').toStdString();
    // Proves that the typing loop reached these two edits, since it reports no failure when it
    // finds nothing to type into.
    for (const char *edit : {"TF_Transferencia_Manual.E_Valor", "F_IntegracaoMonitoramentoViagens.dbRomaneio"})
        EXPECT_TRUE(digitados.contains(QString::fromLatin1(edit))) << edit << ": " << digitados.join(u' ').toStdString();
}

} // namespace
