/*
 * Checks the toolkit's windows, dialogs, edits and translation tables, mostly by sending key
 * events to live widgets and reading back their state. Modal calls block, so a test gets inside
 * them in one of two ways: a ScopedModalHook lambda that receives the request and answers it, or a
 * QTimer whose callback runs in the dialog's own event loop and closes it. The active language and
 * the exception handler are shared by the whole process, so what one test leaves set is what the
 * next one meets.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/Translation.h"
#include "platform/types/Exception.h"

#include "UiTestApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTreeView>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A window with two edits around a memo, enough to test focus order, Enter handling, menu
// shortcuts and closing. It records what happens to it (shows, exits) and can be told to refuse a
// close, so tests read these fields instead of watching the screen.
class SampleForm : public Form
{
public:
    explicit SampleForm(QWidget *owner) : Form(owner)
    {
        E1 = new Edit(Client(), "E1");
        M1 = new Memo(Client(), "M1");
        E2 = new Edit(Client(), "E2");
        Client()->AddRow("Um", E1);
        Client()->AddRow("Memo", M1);
        Client()->AddRow("Dois", E2);
        Menu = new PopupMenu(this, "PopupMenu1");
        RegisterMenu(Menu);
        // Escape reaches Close() through this item's shortcut, so a test can close the window from
        // the keyboard with the focus in an edit.
        Sair1 = Menu->Add("Sair1", "&Sair", QKeySequence(Qt::Key_Escape), [this](QObject *) { Close(); });
        E1->OnExit = [this](QObject *) { exits << "E1"; };
    }
    void FormShow(QObject *Sender) override
    {
        Form::FormShow(Sender);
        ++shows;
    }
    void FormClose(QObject *Sender, CloseAction &Action) override
    {
        // The base handler runs first and may set Action; the refusal is written afterwards so
        // that it has the last word.
        Form::FormClose(Sender, Action);
        if (refuseClose)
            Action = CloseAction::None;
    }
    Edit *E1, *E2;
    Memo *M1;
    PopupMenu *Menu;
    MenuItem *Sair1;
    int shows = 0;
    // While true, each Close() leaves the window open; a test must clear it before the window can
    // go away.
    bool refuseClose = false;
    // Grows by one name per exit, in the order the exits happen; only E1 has a handler that writes
    // here.
    QStringList exits;
};

class FormTest : public ::testing::Test
{
protected:
    // Qt widgets cannot be constructed before a QApplication exists, so the application is
    // obtained ahead of each test body.
    void SetUp() override { uiTestApp(); }
};

TEST_F(FormTest, MessageBoxesPassThroughTheHookWithTheProductCaptions)
{
    QList<ModalRequest> seen;
    ScopedModalHook hook([&](ModalRequest &r) {
        // The request is copied because the checks on its caption and buttons run after the dialog
        // call has returned.
        seen << r;
        return ModalResult::No;
    });
    EXPECT_EQ(Dialogs::MessageDlg("Deseja excluir registro?", MsgDlgType::Confirmation, mbYesNo), ModalResult::No);
    Dialogs::MessageDlg("Falhou", MsgDlgType::Error, mbOK);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].caption, "Confirmação");
    EXPECT_EQ(seen[0].buttons, unsigned(mbYes | mbNo));
    EXPECT_EQ(seen[1].caption, "Erro");
    EXPECT_EQ(Dialogs::ButtonCaption(mbYes), "&Sim");
    EXPECT_EQ(Dialogs::ButtonCaption(mbNo), "&Não");
}

// A message box shown on screen speaks the session's language: its caption
// and its buttons.
TEST_F(FormTest, MessageBoxCaptionAndButtonsFollowTheSessionLanguage)
{
    // This test needs a box on screen. With a hook installed the request would be answered there
    // and the timer below would find no modal widget.
    ASSERT_FALSE(Dialogs::HasHook());
    struct Caso {
        int idioma;
        const char *legenda;
        QStringList botoes;
    };
    const Caso casos[] = {
        {LanguagePortuguese, "Confirmação", {"&Sim", "&Não", "Cancelar"}},
        {LanguageSpanish, "Confirmación", {"&Sí", "&No", "Cancelar"}},
        {LanguageEnglish, "Confirmation", {"&Yes", "&No", "Cancel"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.idioma);
        LanguageDispatcher::Main().SetActiveLanguage(c.idioma);
        QString legenda;
        QStringList botoes;
        // MessageDlg does not return until the box closes, so the inspection is queued first; the
        // zero timer fires once the box's event loop is running. The captured locals outlive that
        // call.
        QTimer::singleShot(0, [&] {
            auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(caixa, nullptr);
            legenda = caixa->windowTitle();
            for (QAbstractButton *b : caixa->buttons())
                botoes << b->text();
            caixa->reject(); // closed without a button, as with Esc
        });
        const ModalResult r = Dialogs::MessageDlg("Dados alterados. Deseja gravar o registro?",
                                                  MsgDlgType::Confirmation, mbYesNoCancel);
        // The dispatcher is shared, so Portuguese goes back before the checks, and tests that
        // expect Portuguese captions are not affected by this one.
        LanguageDispatcher::Main().SetActiveLanguage(LanguagePortuguese);
        EXPECT_EQ(r, ModalResult::Cancel);
        EXPECT_EQ(legenda, c.legenda);
        // Both lists are sorted so that only the set of captions counts, not the order in which
        // the box lists its buttons.
        botoes.sort();
        QStringList esperados = c.botoes;
        esperados.sort();
        EXPECT_EQ(botoes, esperados);
    }
}

TEST_F(FormTest, InputAndFilePickersTakeTheHooksAnswer)
{
    ScopedModalHook hook([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Input) {
            r.value = "42";
            return ModalResult::OK;
        }
        if (r.kind == ModalRequest::Kind::SaveFile) {
            // The hook sees the filter as the caller wrote it, description and pattern split by a
            // bar, before any conversion to Qt's syntax.
            EXPECT_EQ(r.filter, "Excel XLSX (*.xlsx)|*.XLSX");
            r.value = "/tmp/planilha";
            return ModalResult::OK;
        }
        return ModalResult::Cancel;
    });
    // The starting value is replaced through the reference once the hook answers OK: "1" becomes
    // "42".
    QString v = "1";
    EXPECT_TRUE(Dialogs::InputQuery("Número", "Informe", v));
    EXPECT_EQ(v, "42");
    // The chosen name has no extension, so the default one is appended after a dot:
    // "/tmp/planilha" with "Null" gives "/tmp/planilha.Null".
    EXPECT_EQ(Dialogs::SaveFileName("Exportar", "Excel XLSX (*.xlsx)|*.XLSX", "Null"), "/tmp/planilha.Null");
    // An open request falls to the hook's last return, Cancel, and a cancelled picker yields an
    // empty name.
    EXPECT_EQ(Dialogs::OpenFileName("Abrir", "Texto|*.txt"), "");
    // Each description and pattern pair becomes one Qt entry, and the pattern after the bar
    // replaces the one in the description's parentheses: "(*.xlsx)|*.XLSX" ends as "(*.XLSX)".
    EXPECT_EQ(Dialogs::QtFilter("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"),
              "Excel XLSX (*.XLSX);;Excel XLS (*.XLS)");
}

TEST_F(FormTest, ModalWindowRunsShowAndEndsWithTheResultItWasClosedWith)
{
    auto *f = Form::CreateForm<SampleForm>(nullptr);
    // The hook is called with the window already visible. It returns None, so the OK that
    // ShowModal gives back can only come from SetModalResult.
    ScopedModalHook hook([&](ModalRequest &r) {
        EXPECT_EQ(r.window, f);
        EXPECT_TRUE(f->isVisible());
        f->SetModalResult(ModalResult::OK);
        return ModalResult::None;
    });
    EXPECT_EQ(f->ShowModal(), ModalResult::OK);
    EXPECT_EQ(f->shows, 1);
    EXPECT_FALSE(f->isVisible());
    f->Free();
}

TEST_F(FormTest, CloseRefusedByTheCloseHandlerKeepsTheWindowOpen)
{
    auto *f = Form::CreateForm<SampleForm>(nullptr);
    bool stayedOpen = false;
    ScopedModalHook hook([&](ModalRequest &) {
        // The first Close is refused and must leave the window visible; the second, with the flag
        // cleared, goes through. ShowModal then reports Cancel, since no other result was set.
        f->refuseClose = true;
        f->Close();
        stayedOpen = f->isVisible();
        f->refuseClose = false;
        f->Close();
        return ModalResult::None;
    });
    EXPECT_EQ(f->ShowModal(), ModalResult::Cancel);
    EXPECT_TRUE(stayedOpen);
    f->Free();
}

TEST_F(FormTest, MenuShortcutRunsItsItemAndExitHandlersRunOnFocusChange)
{
    auto *f = Form::CreateForm<SampleForm>(nullptr);
    ScopedModalHook hook([&](ModalRequest &) {
        // Focus changes and shortcuts depend on the window being active, which the window system
        // grants asynchronously.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        f->E1->setFocus();
        QTest::keyClicks(f->E1, "abc");
        // Leaving E1 fires its OnExit at once, so the list is checked without returning to the
        // event loop.
        f->E2->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(f->exits, QStringList{"E1"});
        // The key goes to the edit, yet it must run the Sair1 item, whose action closes the
        // window.
        QTest::keyClick(f->E2, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
        return ModalResult::None;
    });
    f->ShowModal();
    f->Free();
}

TEST_F(FormTest, EnterMovesOnAndAMemoKeepsItOnlyWhereTheRuleSaysSo)
{
    struct Case {
        const char *name;
        EnterRule rule;
        bool memoKeeps;
    };
    const Case cases[] = {
        {"next control, memo as elsewhere", EnterRule::NextControl, false},
        {"memo keeps Enter", EnterRule::NextControlMemoKeeps, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *f = Form::CreateForm<SampleForm>(nullptr);
        f->KeyPreview = true;
        f->EnterKeyRule = c.rule;
        // Shown non-modally, so no hook is needed and the keys can be sent straight from the test
        // body.
        f->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->E1->setFocus();
        QTest::keyClick(f->E1, Qt::Key_Return);
        EXPECT_EQ(f->ActiveControl(), f->M1);
        QTest::keyClicks(f->M1, "x");
        QTest::keyClick(f->M1, Qt::Key_Return);
        // Memo and Edit pointers have no common type for the conditional operator, hence the cast
        // to QWidget.
        EXPECT_EQ(f->ActiveControl(), c.memoKeeps ? static_cast<QWidget *>(f->M1) : f->E2);
        // After "x" and Enter, a memo that keeps the key holds two lines, the second empty;
        // otherwise Enter moved the focus to E2 and one line remains.
        EXPECT_EQ(f->M1->Lines().size(), c.memoKeeps ? 2 : 1);
        f->Close();
        f->Free();
    }
}

TEST_F(FormTest, HandlerFailureGoesToTheExceptionHandlerAndAbortIsSilent)
{
    QStringList shown;
    // The previous handler is kept and put back below, because this lambda refers to the local
    // list and must not outlive the test.
    auto old = Application::SetOnException([&](QObject *, const std::exception &e) { shown << QString::fromUtf8(e.what()); });
    SpeedButton b(nullptr, "B", "&B");
    b.OnClick = [](QObject *) { throw Exception("Falhou"); };
    b.Click();
    // Abort also ends the handler early but must not reach the exception handler, so the list
    // still holds just the first message.
    b.OnClick = [](QObject *) { throw Abort(); };
    b.Click();
    Application::SetOnException(old);
    EXPECT_EQ(shown, QStringList{"Falhou"});
}

TEST_F(FormTest, DispatcherSwitchesEveryTableAtOnce)
{
    auto *f = Form::CreateForm<SampleForm>(nullptr);
    f->setObjectName("F_Sample");
    auto *t = new TranslationTable(f, "siLang_F_Sample");
    // Entries are keyed by object name, which is why the form is named first; the texts follow in
    // the order Portuguese, Spanish, English.
    t->AddCaption("F_Sample", "Amostra", "Muestra", "Sample");
    t->AddCaption("Sair1", "&Sair", "&Salir", "E&xit");
    t->AddString("IDS_0", "Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?");
    LanguageDispatcher::Main().SetActiveLanguage(LanguageEnglish);
    EXPECT_EQ(f->Caption(), "Sample");
    EXPECT_EQ(f->Sair1->Caption(), "E&xit");
    EXPECT_EQ(t->GetText("IDS_0"), "Do you delete record?");
    LanguageDispatcher::Main().SetActiveLanguage(LanguageSpanish);
    EXPECT_EQ(f->Sair1->Caption(), "&Salir");
    // The table has three texts per entry; language 7 has none of its own and gets the Portuguese
    // one.
    LanguageDispatcher::Main().SetActiveLanguage(7);
    EXPECT_EQ(t->GetText("IDS_0"), "Deseja excluir registro?");
    f->Free();
}

// Where a window goes on a 1280 x 800 screen with a task bar: its frame, title
// bar included, inside the available area, centred on its owner unless an
// edge stops it; the routine gives the client's geometry.
TEST_F(FormTest, AWindowIsPlacedWithItsFrameInsideTheScreensArea)
{
    const QRect area(0, 0, 1280, 770); // a 30-pixel task bar below
    const QMargins moldura(4, 32, 4, 4);
    // Worked case, the small window: with margins of 4, 32, 4 and 4 the 400 x 200 client has a 408
    // x 236 frame. Centred on (640, 400) with QRect's inclusive edges, the frame starts at (437,
    // 283) and the client at (441, 315). In the bottom right case the frame is pushed back to 1280
    // - 608 = 672 and 770 - 536 = 234, so the client starts at (676, 266).
    const struct {
        const char *caso;
        QSize client;
        QPoint centro;
        QRect esperado;
    } casos[] = {
        {"as tall as the area allows, centred on the screen", {1025, 734}, area.center(), {127, 32, 1025, 734}},
        {"small, centred on its owner", {400, 200}, {640, 400}, {441, 315, 400, 200}},
        {"owner in the top left corner", {600, 500}, {260, 160}, {4, 32, 600, 500}},
        {"owner in the bottom right corner", {600, 500}, {1200, 740}, {676, 266, 600, 500}},
        {"taller than the area: the title bar stays on it", {800, 900}, area.center(), {240, 32, 800, 900}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QRect cliente = Form::LugarNaTela(area, c.client, moldura, c.centro);
        EXPECT_EQ(cliente, c.esperado);
        const QRect janela = cliente.marginsAdded(moldura);
        EXPECT_GE(janela.top(), area.top());
        EXPECT_GE(janela.left(), area.left());
        // A frame taller than the area cannot be contained in it, so only its top and left edges
        // are checked. Width needs no such test, as each case here is narrower than the area.
        if (c.client.height() + moldura.top() + moldura.bottom() <= area.height())
            EXPECT_TRUE(area.contains(janela));
    }
}

TEST_F(FormTest, ComboEntryMarkedDisabledIsGreyAndNotChoosable)
{
    ComboBox c(nullptr, "comboModo", {"Normal", "FS-DA", "SCAN"});
    // Indexes count from zero, so this marks "FS-DA", the middle entry, which the Down key must
    // later jump over.
    c.SetItemDisabled(1, true);
    EXPECT_TRUE(c.ItemDisabled(1));
    EXPECT_FALSE(c.ItemDisabled(0));
    EXPECT_EQ(c.itemData(1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    // The user moving down from the first entry skips it.
    c.SetItemIndex(0);
    QTest::keyClick(&c, Qt::Key_Down);
    EXPECT_EQ(c.ItemIndex(), 2);
    // Enabling removes the grey instead of painting another colour: the foreground role is left
    // without a value and the entry takes the normal text colour again.
    c.SetItemDisabled(1, false);
    EXPECT_FALSE(c.ItemDisabled(1));
    EXPECT_FALSE(c.itemData(1, Qt::ForegroundRole).isValid());
}

// A plain edit a window declares numeric takes what an edit over a number
// field takes: letters never reach it, nor more digits or decimals than it holds.
TEST_F(FormTest, NumericPlainEditTakesOnlyItsNumber)
{
    Form f;
    auto *valor = new Edit(f.Client(), "E_Valor");
    auto *parcelas = new Edit(f.Client(), "E_Parcelas");
    auto *texto = new Edit(f.Client(), "E_Texto");
    // Five is the limit for digits before the comma; the two decimals, the dots and the sign are
    // not counted in it. So "123456" stops at "12345", while "-1.234,567" keeps six digits and
    // loses only the third decimal.
    valor->SetNumerico(5, 2);
    // With no decimals declared the comma is refused but the digits after it still arrive, so
    // typing "1,5" leaves "15".
    parcelas->SetNumerico(3);
    f.Client()->AddRow("Valor", valor);
    f.Client()->AddRow("Parcelas", parcelas);
    f.Client()->AddRow("Texto", texto);
    EXPECT_TRUE(valor->Numerico() && parcelas->Numerico());
    EXPECT_FALSE(texto->Numerico());
    const struct {
        Edit *edit;
        const char *digitado, *fica;
    } casos[] = {
        {valor, "abc", ""},     {valor, "12a3,45", "123,45"}, {valor, "-1.234,567", "-1.234,56"},
        {valor, "123456", "12345"}, {parcelas, "1,5", "15"},   {parcelas, "ab5200", "520"},
        {texto, "ab5200", "ab5200"},
    };
    for (const auto &c : casos) {
        // Each case starts from an empty edit, since text left by the previous one would use up
        // the digit limit. Keys are sent one at a time, so a refused character does not stop those
        // that follow.
        c.edit->clear();
        QTest::keyClicks(c.edit, QString::fromUtf8(c.digitado));
        EXPECT_EQ(c.edit->Text(), QString::fromUtf8(c.fica)) << c.edit->objectName().toStdString() << " " << c.digitado;
    }
}

// The log follows its last line: after a long run its view ends on it.
TEST_F(FormTest, RichEditLogFollowsItsLastLine)
{
    RichEdit log(nullptr, "RichEditLog");
    // The height is kept small so that sixty lines overflow the view and there is something to
    // scroll.
    log.resize(300, 80);
    log.show();
    for (int i = 0; i < 60; ++i)
        log.AppendLines({QStringLiteral("linha %1").arg(i)}, i % 2 ? QColor(Qt::red) : QColor(Qt::black));
    QCoreApplication::processEvents();
    // Without a scroll range the value and the maximum would both be zero and the next check would
    // pass without proving anything.
    ASSERT_GT(log.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(log.verticalScrollBar()->value(), log.verticalScrollBar()->maximum());
}

// Every read-only edit looks alike, whatever the window painted or the panel
// it sits on: the application's window grey; made editable again it takes
// back the window's own background.
TEST_F(FormTest, ReadOnlyEditsLookAlike)
{
    // Expected colours come from the application's palette, not from constants, so the test holds
    // under different styles.
    const QColor cinza = QApplication::palette().color(QPalette::Window);
    const QColor branco = QApplication::palette().color(QPalette::Base);
    const QColor amarelo(255, 255, 174);
    Panel painel(nullptr);
    painel.SetColor(Qt::white);
    // Paints as a window would, through the widget's public palette; setColor without a group
    // changes the Base colour in all of them.
    const auto pinta = [](QWidget *w, const QColor &c) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, c);
        w->setPalette(p);
    };
    // QWidget has no setReadOnly, so each kind of edit brings its own cast along with its
    // constructor, and one loop can run the same checks on them all.
    struct Tipo {
        const char *nome;
        std::function<QWidget *()> cria;
        std::function<void(QWidget *, bool)> somenteLeitura;
    };
    const Tipo tipos[] = {
        {"Edit", [&] { return new Edit(&painel, "E"); }, [](QWidget *w, bool s) { static_cast<Edit *>(w)->setReadOnly(s); }},
        {"Memo", [&] { return new Memo(&painel, "M"); }, [](QWidget *w, bool s) { static_cast<Memo *>(w)->setReadOnly(s); }},
        {"SpinEdit", [&] { return new SpinEdit(&painel, "S"); },
         [](QWidget *w, bool s) { static_cast<SpinEdit *>(w)->setReadOnly(s); }},
    };
    for (const Tipo &t : tipos) {
        SCOPED_TRACE(t.nome);
        // Read-only on a white panel.
        QWidget *a = t.cria();
        t.somenteLeitura(a, true);
        EXPECT_EQ(a->palette().color(QPalette::Base), cinza);
        t.somenteLeitura(a, false);
        EXPECT_EQ(a->palette().color(QPalette::Base), branco);
        // Painted white (or grey of its own) by the window while read-only.
        QWidget *b = t.cria();
        // Read-only comes first and the painting after it, so the grey has to survive palette
        // changes made while the edit is locked.
        t.somenteLeitura(b, true);
        pinta(b, Qt::white);
        EXPECT_EQ(b->palette().color(QPalette::Base), cinza);
        pinta(b, QColor(212, 208, 200));
        EXPECT_EQ(b->palette().color(QPalette::Base), cinza);
        // The window's colour of an editable field comes back.
        pinta(b, amarelo);
        // A colour painted during read-only is hidden but remembered; unlocking shows the latest
        // one, the yellow, not the white or grey painted earlier.
        t.somenteLeitura(b, false);
        EXPECT_EQ(b->palette().color(QPalette::Base), amarelo);
        // Disabled reads as read-only, in every colour group.
        b->setEnabled(false);
        // Both groups are checked because a palette stores a separate Base colour for each, and
        // the grey must not depend on which one is drawn.
        EXPECT_EQ(b->palette().color(QPalette::Disabled, QPalette::Base), cinza);
        EXPECT_EQ(b->palette().color(QPalette::Active, QPalette::Base), cinza);
        b->setEnabled(true);
        EXPECT_EQ(b->palette().color(QPalette::Base), amarelo);
    }
}

// The file dialog lists its files' dates as a Brazilian clerk reads them,
// whatever the process's locale (the tests run under C, whose dates carry
// English month names).
TEST_F(FormTest, FileDialogShowsDatesInTheProductsLocale)
{
    Application::UsaLocalidadeDoProduto();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QFile arquivo(QDir(pasta.path()).filePath(QStringLiteral("RETORNO.RET")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("0");
    // The byte is flushed before the time is set, because a buffered write reaching the disk at
    // close would replace the modification time with the current one.
    arquivo.flush();
    ASSERT_TRUE(arquivo.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    arquivo.close();
    QString data, titulo;
    QElapsedTimer relogio;
    relogio.start();
    QTimer espera;
    // The picker blocks in its own event loop and fills its file list asynchronously, so the
    // callback polls: each tick looks for the dialog, then for the file's row, and tries again on
    // the next tick if either is not there yet.
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        // "treeView" is the object name Qt's own file dialog gives its detailed list.
        auto *lista = dialogo->findChild<QTreeView *>(QStringLiteral("treeView"));
        if (lista && lista->model()) {
            const QAbstractItemModel *m = lista->model();
            // Rows are counted under the root index, the folder on display. In Qt's file system
            // model column 0 holds the name and column 3 the modification date.
            for (int i = 0; i < m->rowCount(lista->rootIndex()); ++i)
                if (m->index(i, 0, lista->rootIndex()).data().toString() == QStringLiteral("RETORNO.RET"))
                    data = m->index(i, 3, lista->rootIndex()).data().toString();
        }
        // Once the dialog is up, five seconds is the limit: if the row never appears the dialog is
        // still closed, and the test fails on an empty date instead of hanging.
        if (!data.isEmpty() || relogio.elapsed() > 5000) {
            titulo = dialogo->windowTitle();
            dialogo->reject();
        }
    });
    espera.start(20);
    // The callback rejects the dialog, so the picker must return an empty name; the title and date
    // were captured just before that.
    EXPECT_TRUE(Dialogs::OpenFileName(QStringLiteral("Arquivo de retorno"), QString(), pasta.path()).isEmpty());
    EXPECT_EQ(titulo, QStringLiteral("Arquivo de retorno"));
    EXPECT_EQ(data, QStringLiteral("05/03/2026 14:07"));
}

TEST_F(FormTest, ClipboardTakesAndGivesText)
{
    // Forty-four digits are more than a 64-bit integer can hold, so the round trip shows that the
    // value stays text throughout.
    Clipboard::SetAsText("35261211222333000181550010000000011000000015");
    EXPECT_EQ(Clipboard::AsText(), "35261211222333000181550010000000011000000015");
}

} // namespace
