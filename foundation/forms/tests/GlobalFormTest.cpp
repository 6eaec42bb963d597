/*
 * Checks the behaviour that windows inherit from the framework's base forms: what Enter does in a
 * memo, button sizes, Esc, and the result a dialog closes with. A small template puts the same
 * three controls on any base, so one helper can compare the bases. Tests that send keys show the
 * window and wait until it is active, because focus and key handling depend on it. Modal tests
 * click inside a ScopedModalHook and then look at what ShowModal returns.
 */
#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_EntryGrid.h"
#include "foundation/forms/U_Global_Form.h"

#include "platform/ui/tests/UiTestApp.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Three controls in tab order: edit, memo, edit.
template <class Base>
class Amostra : public Base
{
public:
    explicit Amostra(QWidget *owner) : Base(owner)
    {
        // The base is a template parameter, so its members are reached through this->; a bare
        // Client() would not be looked up there.
        E1 = new Edit(this->Client(), "E1");
        M1 = new Memo(this->Client(), "M1");
        E2 = new Edit(this->Client(), "E2");
        this->Client()->AddRow("Um", E1);
        this->Client()->AddRow("Memo", M1);
        this->Client()->AddRow("Dois", E2);
    }
    Edit *E1, *E2;
    Memo *M1;
};

class GlobalFormTest : public ::testing::Test
{
protected:
    void SetUp() override { uiTestApp(); }

    // Where Enter in the memo leaves the focus, and whether the memo got a line.
    template <class Base>
    std::pair<QString, bool> enterInMemo()
    {
        auto *f = Form::CreateForm<Amostra<Base>>(nullptr);
        f->Show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        f->M1->setFocus();
        QTest::keyClick(f->M1, Qt::Key_Return);
        // Focus and text are read before the window is closed and freed. No active control gives
        // an empty name.
        const QString at = f->ActiveControl() ? f->ActiveControl()->objectName() : QString();
        const bool newLine = f->M1->toPlainText().contains('\n');
        f->Close();
        f->Free();
        return {at, newLine};
    }
};

TEST_F(GlobalFormTest, EnterRulePerBase)
{
    // The pair E2 and false means Enter moved on to the next control; M1 and true means the memo
    // kept the key and broke the line.
    EXPECT_EQ(enterInMemo<TF_Single_Form>(), std::make_pair(QString("E2"), false));
    EXPECT_EQ(enterInMemo<TCF_Global_Form7>(), std::make_pair(QString("E2"), false));
    EXPECT_EQ(enterInMemo<TF_Single_Form5>(), std::make_pair(QString("M1"), true));
    EXPECT_EQ(enterInMemo<TFilter>(), std::make_pair(QString("M1"), true));
    EXPECT_EQ(enterInMemo<TFilter5>(), std::make_pair(QString("E2"), false));
    EXPECT_EQ(enterInMemo<TF_DetailGrid5>(), std::make_pair(QString("M1"), true));
    EXPECT_EQ(enterInMemo<TF_DetailGrid2>(), std::make_pair(QString("M1"), true));
    EXPECT_EQ(enterInMemo<TF_EntryGrid2>(), std::make_pair(QString("E2"), false));
    // No key preview: Enter is the memo's own.
    EXPECT_EQ(enterInMemo<TDetail_Form>(), std::make_pair(QString("M1"), true));
}

TEST_F(GlobalFormTest, ToolBarButtonSizesPerBase)
{
    // The button belongs to the window beside it, so its size has to be read before that window is
    // freed.
    struct Caso {
        const char *nome;
        Form *janela;
        SpeedButton *botao;
        QSize tamanho;
    };
    auto *single = Form::CreateForm<TF_Single_Form>(nullptr);
    auto *filter = Form::CreateForm<TFilter>(nullptr);
    auto *filter5 = Form::CreateForm<TFilter5>(nullptr);
    auto *detail = Form::CreateForm<TDetail_Form>(nullptr);
    const Caso casos[] = {
        {"single window", single, single->B_Sair, QSize(70, 26)},
        {"parameter dialog", filter, filter->B_OK, QSize(67, 25)},
        {"generation-5 parameter dialog", filter5, filter5->SpeedButton2, QSize(67, 25)},
        {"OK/cancel dialog: narrow, full height", detail, detail->B_OK, QSize(67, 26)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.botao->size(), c.tamanho);
        c.janela->Free();
    }
}

class Saida : public TF_Single_Form
{
public:
    using TF_Single_Form::TF_Single_Form;
    // Counts the call and then runs the inherited handler, which is still needed to close the
    // window.
    void B_SairClick(QObject *Sender) override
    {
        ++saidas;
        TF_Single_Form::B_SairClick(Sender);
    }
    int saidas = 0;
};

TEST_F(GlobalFormTest, EscRunsTheDescendantsExitHandler)
{
    auto *f = Form::CreateForm<Saida>(nullptr);
    f->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::keyClick(f, Qt::Key_Escape);
    // One call and a hidden window show that Esc goes through the overridden handler and not
    // straight to closing.
    EXPECT_EQ(f->saidas, 1);
    EXPECT_FALSE(f->isVisible());
    f->Free();
}

TEST_F(GlobalFormTest, Filter5OkRunsThePendingExitHandlerBeforeClosingWithOk)
{
    auto *f = Form::CreateForm<Amostra<TFilter5>>(nullptr);
    QStringList order;
    // The order list gets "exit" from this handler and "closed" from the hook, so a handler that
    // ran too late or not at all would show.
    f->E1->OnExit = [&](QObject *) { order << "exit"; };
    ScopedModalHook hook([&](ModalRequest &) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        f->E1->setFocus();
        f->SpeedButton2->Click();
        order << (f->isVisible() ? "open" : "closed");
        // None makes no choice of its own, so the OK expected below comes from the button click.
        return ModalResult::None;
    });
    EXPECT_EQ(f->ShowModal(), ModalResult::OK);
    EXPECT_EQ(order, (QStringList{"exit", "closed"}));
    f->Free();
}

TEST_F(GlobalFormTest, FilterButtonsCloseWithCancelResult)
{
    auto *f = Form::CreateForm<TFilter>(nullptr);
    ScopedModalHook hook([&](ModalRequest &) {
        f->B_OK->Click();
        return ModalResult::None;
    });
    // Even B_OK gives Cancel here, unlike the OK button of TFilter5 in the test above. Code that
    // calls a TFilter can't tell the buttons apart by this result.
    EXPECT_EQ(f->ShowModal(), ModalResult::Cancel);
    f->Free();
}

} // namespace
