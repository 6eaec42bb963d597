/*
 * Exercises the data-bound edits, choice controls, picture and grid against small in-memory
 * tables. The tests type, click and move the focus as a user would, then compare the dataset with
 * what the controls show; others change the dataset and look at the controls. Edits hand over
 * their text when the focus leaves, so a second control to move to is part of many steps. Errors
 * raised on the way are collected through the application's exception handler, which is shared by
 * the process and therefore put back at the end of a test that replaces it.
 */
#include "platform/db/MemTable.h"
#include "platform/types/EditMask.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBImage.h"
#include "platform/ui/Form.h"

#include "UiTestApp.h"

#include <QAbstractItemModelTester>
#include <QAbstractButton>
#include <QBuffer>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Three banks: code, name, balance, opening date.
class Bancos : public MemTable
{
public:
    // The tests count on this order and these amounts: record 1 is code 1, record 2 is 341 and
    // record 3 is 237, and the balances add up to 1500.25 - 200.50 + 10.00 = 1309.75. Appending
    // leaves the cursor on the last row, so First puts it back on record 1.
    Bancos()
    {
        AddField("CODIGO", FieldType::Integer);
        AddField("NOME", FieldType::String, 40);
        AddField("SALDO", FieldType::Currency);
        AddField("ABERTURA", FieldType::Date);
        AddField("ATIVO", FieldType::String, 1);
        CreateDataSet();
        linha(1, "Banco do Brasil", "1500.25", 2020, 1, 2, "S");
        linha(341, "Itaú", "-200.5", 2021, 5, 6, "N");
        linha(237, "Bradesco", "10", 2022, 12, 31, "S");
        First();
    }
    // Adds one posted row. The name is decoded as UTF-8 because it may carry accents, and the
    // balance is given as text with a decimal point, not in the Brazilian form the controls show.
    void linha(int codigo, const char *nome, const char *saldo, int y, int m, int d, const char *ativo)
    {
        Append();
        FieldByName("CODIGO").SetAsInteger(codigo);
        FieldByName("NOME").SetAsString(QString::fromUtf8(nome));
        FieldByName("SALDO").SetAsCurrency(Currency::fromString(saldo));
        FieldByName("ABERTURA").SetAsDateTime(DateTime::fromDate(y, m, d));
        FieldByName("ATIVO").SetAsString(ativo);
        Post();
    }
};

// A window with one control per kind of field, its members public so that the tests can type into
// them. E_Outro is bound to no field: it is a neutral place to send the focus when an edit must be
// left.
class Janela : public Form
{
public:
    Janela(QWidget *owner, DataSet *ds) : Form(owner)
    {
        E_Nome = new DBEdit(Client(), "E_Nome", ds, "NOME");
        E_Saldo = new DBCurrencyEdit(Client(), "E_Saldo", ds, "SALDO");
        E_Abertura = new DBDateEdit(Client(), "E_Abertura", ds, "ABERTURA");
        C_Ativo = new DBCheckBox(Client(), "C_Ativo", "Ativo", ds, "ATIVO");
        E_Outro = new Edit(Client(), "E_Outro");
        Client()->AddRow("Nome", E_Nome);
        Client()->AddRow("Saldo", E_Saldo);
        Client()->AddRow("Abertura", E_Abertura);
        Client()->AddRow(C_Ativo);
        Client()->AddRow("Outro", E_Outro);
    }
    DBEdit *E_Nome;
    DBCurrencyEdit *E_Saldo;
    DBDateEdit *E_Abertura;
    DBCheckBox *C_Ativo;
    Edit *E_Outro;
};

class DataControlsTest : public ::testing::Test
{
protected:
    // Runs before each test body, because Qt needs its application object before the first widget
    // is built.
    void SetUp() override { uiTestApp(); }
};

TEST_F(DataControlsTest, EditsShowTheCurrentRecordAndWriteWhenTheFocusLeaves)
{
    Bancos ds;
    auto *f = Form::CreateForm<Janela>(nullptr, &ds);
    f->Show();
    // Focus changes are delivered properly only in an active window, and the edits write on losing
    // the focus, so the test stops here if the window never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(f->E_Nome->Text(), "Banco do Brasil");
    EXPECT_EQ(f->E_Saldo->Text(), "1.500,25");
    EXPECT_EQ(f->E_Abertura->Text(), "02/01/2020");
    EXPECT_TRUE(f->C_Ativo->Checked());

    QStringList ordem;
    // The handler records the field's value at the moment it runs. Reading "exit:BB" later
    // therefore proves the order: the edit writes its text to the field first and calls OnExit
    // afterwards.
    f->E_Nome->OnExit = [&](QObject *) { ordem << "exit:" + ds.FieldByName("NOME").AsString(); };
    f->E_Nome->setFocus();
    f->E_Nome->selectAll();
    QTest::keyClicks(f->E_Nome, "BB");
    EXPECT_EQ(ds.State(), DataSetState::Edit);            // typing starts editing
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "Banco do Brasil"); // not written yet
    f->E_Saldo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ordem, QStringList{"exit:BB"});

    f->E_Saldo->selectAll();
    QTest::keyClicks(f->E_Saldo, "2.345,67");
    f->E_Abertura->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ds.FieldByName("SALDO").AsCurrency(), Currency::fromString("2345.67"));
    // Selecting the whole date and deleting it leaves the edit blank, and leaving a blank date
    // stores null in the field rather than some zero date.
    f->E_Abertura->selectAll();
    QTest::keyClick(f->E_Abertura, Qt::Key_Delete);
    f->E_Outro->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ds.FieldByName("ABERTURA").IsNull());

    // A check box has no pending text: the click writes the value at once, without the focus
    // having to leave.
    f->C_Ativo->click();
    EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "N");
    ds.Post();

    // From here the dataset moves and the controls must follow. Going back to the first record
    // shows "BB", the posted value, so the edit is filled from the record and not from what it
    // held before.
    ds.Next();
    EXPECT_EQ(f->E_Nome->Text(), "Itaú");
    EXPECT_EQ(f->E_Saldo->Text(), "-200,50");
    EXPECT_FALSE(f->C_Ativo->Checked());
    ds.Prior();
    EXPECT_EQ(f->E_Nome->Text(), "BB");
    f->Close();
    f->Free();
}

// A value written into the field while the user had typed there (a look-up's
// pick) is what the edit shows and keeps: the typed text never wins over it.
TEST_F(DataControlsTest, AValueWrittenToTheFieldReplacesWhatWasTyped)
{
    Bancos ds;
    auto *f = Form::CreateForm<Janela>(nullptr, &ds);
    f->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->E_Nome->setFocus();
    f->E_Nome->selectAll();
    QTest::keyClicks(f->E_Nome, "abc");
    // At this point "abc" is still pending in the edit and the field has its old value. The write
    // from outside must replace the text shown and also drop the pending state; otherwise leaving
    // the edit on the next step would put "abc" over "Escolhido".
    ds.FieldByName("NOME").SetAsString("Escolhido");
    EXPECT_EQ(f->E_Nome->Text(), "Escolhido");
    f->E_Saldo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "Escolhido");
    // Another field written meanwhile leaves the typing alone.
    f->E_Saldo->selectAll();
    QTest::keyClicks(f->E_Saldo, "12");
    // The reverse case: "12" is pending for SALDO while NOME changes in the same record. A control
    // that reloaded on any change of the record would lose the typing here.
    ds.FieldByName("NOME").SetAsString("Outro");
    EXPECT_EQ(f->E_Saldo->Text(), "12");
    f->E_Nome->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ds.FieldByName("SALDO").AsCurrency(), Currency::fromString("12"));
    // The record is still being edited, so the changes are dropped before the window goes.
    ds.Cancel();
    f->Close();
    f->Free();
}

// An amount edit takes only what its column holds: digits, the thousand
// dots, one decimal comma and the decimals the column has.
TEST_F(DataControlsTest, AmountEditTakesOnlyWhatItsColumnHolds)
{
    Bancos ds;
    auto *f = Form::CreateForm<Janela>(nullptr, &ds);
    f->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    struct Case {
        const char *typed, *shown;
    };
    // Unfit keys are dropped one by one and the rest go on. In "12a3,4x5" the letters vanish and
    // 123,45 remains; in "1.234,56789" the fifth decimal, 9, is refused because a currency has
    // four; in "1,2,3" the second comma is refused and the 3 becomes the second decimal, giving
    // 1,23.
    const Case cases[] = {
        {"12a3,4x5", "123,45"},
        {"12345678901234567890", "12345678901234"}, // a currency holds 14 digits before the comma
        {"1.234,56789", "1.234,5678"},
        {"-7,5", "-7,5"},
        {"1,2,3", "1,23"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        f->E_Saldo->setFocus();
        // With the old text selected, the first accepted key replaces it, so a case does not
        // inherit the text of the one before.
        f->E_Saldo->selectAll();
        QTest::keyClicks(f->E_Saldo, c.typed);
        EXPECT_EQ(f->E_Saldo->Text(), c.shown);
    }
    ds.Cancel();
    f->Close();
    f->Free();
}

// A date is typed through dd/mm/aaaa: digits only, the slashes in place; a
// date left half typed is refused and the field keeps its date.
TEST_F(DataControlsTest, DateEditTypesThroughTheDateMask)
{
    Bancos ds;
    auto *f = Form::CreateForm<Janela>(nullptr, &ds);
    QStringList erros;
    // A refused date is raised while the focus is leaving, where no caller in the test could catch
    // it. It reaches the application's handler instead, which here only notes the message.
    auto antigo = Application::SetOnException([&](QObject *, const std::exception &e) { erros << e.what(); });
    f->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(f->E_Abertura->EditText(), "02/01/2020");
    struct Case {
        const char *typed, *shown, *stored, *error;
    };
    // The rows depend on their order. The first two store 15/03/2026, the second with letters and
    // slashes thrown in. "3112" stops before the year and "31022026" fills the mask but names a
    // day February does not have, so both are refused and the stored date stays 15/03/2026. The
    // last row types nothing and empties the field.
    const Case cases[] = {
        {"15032026", "15/03/2026", "15/03/2026", ""},
        {"1a5/b03x2026", "15/03/2026", "15/03/2026", ""},
        {"3112", "31/12/____", "15/03/2026", "'31/12/' não é uma data válida"},
        {"31022026", "31/02/2026", "15/03/2026", "'31/02/2026' não é uma data válida"},
        {"", "__/__/____", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        erros.clear();
        f->E_Abertura->setFocus(Qt::TabFocusReason);
        f->E_Abertura->selectAll();
        QTest::keyClick(f->E_Abertura, Qt::Key_Delete);
        // Typing through a mask fills positions from the cursor on, so after the clearing it must
        // stand at the first one.
        f->E_Abertura->setCursorPosition(0);
        QTest::keyClicks(f->E_Abertura, c.typed);
        EXPECT_EQ(f->E_Abertura->EditText(), c.shown);
        f->E_Outro->setFocus(Qt::TabFocusReason);
        // A null field is compared as empty text; otherwise only the first ten characters count,
        // the length of dd/mm/yyyy.
        EXPECT_EQ(ds.FieldByName("ABERTURA").IsNull() ? QString() : ds.FieldByName("ABERTURA").AsString().left(10),
                  c.stored);
        EXPECT_EQ(erros.join(u'|'), c.error);
    }
    ds.Cancel();
    // The installed handler refers to the local list of errors, so it must not outlive this test.
    Application::SetOnException(antigo);
    f->Close();
    f->Free();
}

TEST_F(DataControlsTest, ReadOnlyControlsNeverWrite)
{
    Bancos ds;
    auto *f = Form::CreateForm<Janela>(nullptr, &ds);
    f->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->E_Nome->SetReadOnly(true);
    f->C_Ativo->ReadOnly = true;
    f->E_Nome->setFocus();
    QTest::keyClicks(f->E_Nome, "X");
    f->C_Ativo->click();
    f->E_Outro->setFocus(Qt::TabFocusReason);
    // Still browsing means more than an unchanged value: neither the key nor the click even put
    // the dataset into editing. The check box also has to stay ticked after the click, since its
    // record still says "S".
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_TRUE(f->C_Ativo->Checked());
    f->Close();
    f->Free();
}

TEST_F(DataControlsTest, GridModelFollowsTheDataSetAndPassesTheModelTester)
{
    Bancos ds;
    DBGrid grid(nullptr, "Grid", &ds);
    grid.AddColumn("CODIGO", "Código");
    grid.AddColumn("NOME", "Nome");
    DBGridColumn *saldo = grid.AddColumn("SALDO", "Saldo", 0, "#,##0.00");
    grid.AddColumn("ABERTURA", "Abertura", 0, "dd/mm/yyyy");
    // The tester watches the model's signals for the rest of the test and aborts the run on a
    // breach of Qt's model rules, such as a row count that changes without the matching insert or
    // remove signals. The appends, the deletion and the closing below are therefore checked too.
    QAbstractItemModelTester tester(grid.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    DataSetModel *m = grid.Model();
    ASSERT_EQ(m->rowCount(), 3);
    ASSERT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(m->index(1, 1).data().toString(), "Itaú");
    EXPECT_EQ(m->index(1, 2).data().toString(), "-200,50");
    EXPECT_EQ(m->index(2, 3).data().toString(), "31/12/2022");
    // The alignment is a set of flags that may also hold a vertical part, so only the right-align
    // bit is compared.
    EXPECT_EQ(m->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));

    // Reading cells never moves the dataset.
    int scrolls = 0;
    // Painting a grid reads many rows. If that moved the dataset's cursor, scroll handlers would
    // run and the current record would change under the user, so the scroll events are counted
    // while a whole column is read.
    ds.AfterScroll += [&](DataSet &) { ++scrolls; };
    for (int r = 0; r < m->rowCount(); ++r)
        m->index(r, 1).data();
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(ds.RecNo(), 1);

    // Both ways: the dataset moves the grid, the grid moves the dataset.
    ds.Last();
    EXPECT_EQ(grid.View()->currentIndex().row(), 2);
    // Model rows count from 0 and records from 1, so row 1 is record 2.
    grid.View()->setCurrentIndex(m->index(1, 0));
    EXPECT_EQ(ds.RecNo(), 2);

    saldo->Footer = FooterKind::Sum;
    // 1500.25 - 200.50 + 10.00 = 1309.75, shown with the column's own format.
    EXPECT_EQ(grid.FooterText(saldo), "1.309,75");

    ds.Append();
    ds.FieldByName("CODIGO").SetAsInteger(104);
    ds.FieldByName("SALDO").SetAsCurrency(Currency::fromString("0.25"));
    // The row being inserted is already a row of the grid before it is posted.
    EXPECT_EQ(m->rowCount(), 4);
    ds.Post();
    // The posted 0.25 brings the total from 1309.75 to 1310.00.
    EXPECT_EQ(grid.FooterText(saldo), "1.310,00");
    // The new row is still the current one, so the deletion takes the grid back to three rows.
    ds.Delete();
    EXPECT_EQ(m->rowCount(), 3);
    ds.Close();
    EXPECT_EQ(m->rowCount(), 0);
}

// The footer strip shows the totals as the data stands: a column resized or
// the grid scrolled keeps them, a new format shows at the next resize, an
// edited value and a posted row count again.
TEST_F(DataControlsTest, GridFooterShowsTheTotalsAfterResizesAndEdits)
{
    Bancos ds;
    DBGrid grid(nullptr, "Grid", &ds);
    grid.AddColumn("CODIGO", "Código");
    DBGridColumn *saldo = grid.AddColumn("SALDO", "Saldo", 0, "#,##0.00");
    DBGridColumn *codigo = grid.ColumnByField("CODIGO");
    codigo->Footer = FooterKind::Count;
    saldo->Footer = FooterKind::Sum;
    grid.RefreshLayout();
    // A footer label carries its field's name as object name. When there is no such label the
    // helper returns a text that matches no expected total, so the check fails with a readable
    // message instead of a null access.
    const auto rodape = [&](const char *campo) {
        const QLabel *l = grid.findChild<QLabel *>(QString::fromLatin1(campo));
        return l ? l->text() : QStringLiteral("(sem rodapé)");
    };
    EXPECT_EQ(rodape("SALDO"), "1.309,75");
    EXPECT_EQ(rodape("CODIGO"), "3");

    // Section 1 is SALDO. Resizing it and scrolling to the far right both move the footer labels
    // about, and the totals must come through unchanged.
    grid.View()->setColumnWidth(1, 300);
    grid.View()->horizontalScrollBar()->setValue(grid.View()->horizontalScrollBar()->maximum());
    EXPECT_EQ(rodape("SALDO"), "1.309,75");
    // Setting the format alone repaints nothing; the resize that follows makes the footer pick it
    // up. "0.00" has no thousand separator, so 1.309,75 becomes 1309,75.
    saldo->FooterFormat = "0.00";
    grid.View()->setColumnWidth(1, 200);
    EXPECT_EQ(rodape("SALDO"), "1309,75");

    ds.First();
    const Currency antes = ds.FieldByName("SALDO").AsCurrency();
    ds.Edit();
    ds.FieldByName("SALDO").SetAsCurrency(antes + Currency::fromString("10"));
    // The 10 added to the first record counts while the record is still being edited: 1309.75 + 10
    // = 1319.75, before any Post.
    EXPECT_EQ(rodape("SALDO"), "1319,75");
    ds.Post();
    ds.Append();
    ds.FieldByName("CODIGO").SetAsInteger(104);
    ds.FieldByName("SALDO").SetAsCurrency(Currency::fromString("0.25"));
    ds.Post();
    // The new row adds 0.25, giving 1320.00, and the count goes from 3 to 4.
    EXPECT_EQ(rodape("SALDO"), "1320,00");
    EXPECT_EQ(rodape("CODIGO"), "4");
}

// A text column without a width of its window is as wide as what its rows
// show: a long name is shown whole though its field is short, and a wide
// field whose rows are empty keeps only its title's room (the favoured
// party's name beside an empty city).
TEST_F(DataControlsTest, TextColumnsAreAsWideAsTheirTexts)
{
    // The two columns pull in opposite directions. The first field is declared 8 long but gets a
    // text of 36 characters; the second is declared 60 long and stays empty. Widths taken from the
    // declared sizes would fail both checks.
    MemTable ds;
    ds.AddField("FAVORECIDO", FieldType::String, 8);
    ds.AddField("CIDADE", FieldType::String, 60);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("FAVORECIDO").SetAsString(QStringLiteral("Cooperativa Agroindustrial Vale Ltda"));
    ds.Post();
    DBGrid grid(nullptr, "Grid", &ds);
    grid.AddColumn("FAVORECIDO", "Favorecido");
    grid.AddColumn("CIDADE", "Cidade");
    grid.RefreshLayout();
    const QFontMetrics fm = grid.View()->fontMetrics();
    EXPECT_GE(grid.View()->columnWidth(0), fm.horizontalAdvance(QStringLiteral("Cooperativa Agroindustrial Vale Ltda")));
    // Ten average characters and 20 pixels are far less than 60 characters need, yet leave room
    // for the title, which the next check measures in the header's own font.
    EXPECT_LT(grid.View()->columnWidth(1), 10 * fm.averageCharWidth() + 20);
    EXPECT_GE(grid.View()->columnWidth(1), grid.View()->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Cidade")));
}

// Without a format of the window, an amount shows in the Brazilian form
// with its decimals in a grid and in a plain edit, a typed amount with
// thousand dots is read back, codes stay plain, a date column is wide
// enough for the whole date and a title for its caption, and an edit too
// narrow for its text shows the text's start.
TEST_F(DataControlsTest, AmountsAndDatesShowInTheBrazilianFormWithoutAFormat)
{
    Bancos ds;
    DBGrid grid(nullptr, "Grid", &ds);
    grid.AddColumn("CODIGO", "Código");
    grid.AddColumn("SALDO", "Saldo");
    // The widths asked for, 20 here and 30 for the next column, are too small on purpose: the grid
    // has to widen the first to its dates and the second to its long title.
    grid.AddColumn("ABERTURA", "Abertura", 20);
    grid.AddColumn("NOME", "Um título mais largo que a coluna", 30);
    grid.RefreshLayout();
    DataSetModel *m = grid.Model();
    // The integer code and the amounts are both numbers, but only the amounts get separators and
    // decimals: 1 stays "1", while 10 shows as "10,00".
    EXPECT_EQ(m->index(0, 0).data().toString(), "1");
    EXPECT_EQ(m->index(0, 1).data().toString(), "1.500,25");
    EXPECT_EQ(m->index(2, 1).data().toString(), "10,00");
    const QFontMetrics fm = grid.View()->fontMetrics();
    EXPECT_GE(grid.View()->columnWidth(2), fm.horizontalAdvance(m->index(2, 2).data().toString()));
    EXPECT_GE(grid.View()->columnWidth(3),
              grid.View()->horizontalHeader()->fontMetrics().horizontalAdvance("Um título mais largo que a coluna"));

    auto *janela = Form::CreateForm<Form>(nullptr);
    auto *saldo = new DBEdit(janela->Client(), "E_SaldoTexto", &ds, "SALDO");
    auto *nome = new DBEdit(janela->Client(), "E_Nome", &ds, "NOME");
    janela->Client()->AddRow("Saldo", saldo);
    janela->Client()->AddRow("Nome", nome);
    // Too narrow for "Bradesco", so which part of the name is visible depends on where the edit's
    // cursor stands.
    nome->setFixedWidth(30);
    EXPECT_EQ(saldo->text(), "1.500,25");
    janela->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    saldo->setFocus();
    saldo->selectAll();
    // In this plain edit the dot is read as a thousand separator and the comma as the decimal one,
    // so the text becomes 2345.6 in the field.
    QTest::keyClicks(saldo, "2.345,6");
    nome->setFocus();
    EXPECT_EQ(ds.FieldByName("SALDO").AsCurrency(), Currency::fromString("2345.6"));
    // The edit has the focus when the row is posted, and must still change from the typed form to
    // 2.345,60.
    saldo->setFocus();
    ds.Post();
    EXPECT_EQ(saldo->text(), "2.345,60");
    ds.Last();
    EXPECT_EQ(nome->text(), "Bradesco");
    // A line edit scrolls to keep its cursor in view, so position 0 is what makes the start of the
    // name show.
    EXPECT_EQ(nome->cursorPosition(), 0);
    janela->Free();
}

TEST_F(DataControlsTest, GridTitlesBandsMultiSelectAndColumnStep)
{
    Bancos ds;
    DBGrid grid(nullptr, "Grid", &ds);
    const int band = grid.AddBand("Identificação");
    DBGridColumn *codigo = grid.AddColumn("CODIGO", "Código");
    DBGridColumn *nome = grid.AddColumn("NOME", "Nome");
    codigo->Band = band;
    nome->Band = band;
    EXPECT_EQ(grid.BandText(nome), "Identificação");

    QString clicada;
    grid.OnTitleClick = [&](DBGridColumn *c) { clicada = c->FieldName; };
    // Emitting the header's signal stands for a click on the second title without needing a shown
    // window or mouse coordinates.
    grid.View()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(clicada, "NOME");

    grid.SetMultiSelect(true);
    // Rows 0 and 2 are selected through the selection model, which leaves the current row alone.
    // The bookmarks must therefore come from the selection and not from the dataset's cursor.
    grid.View()->selectionModel()->select(grid.Model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid.View()->selectionModel()->select(grid.Model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QList<Bookmark> marcadas = grid.SelectedRows();
    ASSERT_EQ(marcadas.size(), 2);
    // Bookmarks come in row order here, so the second one leads to the third record.
    ds.GotoBookmark(marcadas[1]);
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "Bradesco");

    // The column count and the selected index are what a window's Enter rule works with when it
    // steps through a grid.
    EXPECT_EQ(grid.ColumnCount(), 2);
    grid.SetSelectedIndex(1);
    EXPECT_EQ(grid.SelectedIndex(), 1);
}

// What was drawn on a grid's rows area: the box of the pixels that differ
// from its background, and the darkest of them (255 when none).
struct Tinta {
    // Stays a null rectangle until a differing pixel is found, which is how the tests tell that
    // nothing was drawn.
    QRect caixa;
    int maisEscuro = 255;
};

// Takes a picture of the rows area without its header and compares it with the palette's base
// colour. Rows of pixels above desdeY are skipped, so a caller can leave out what the grid's data
// rows draw.
Tinta tintaDaGrade(DBGrid &grid, int desdeY = 0)
{
    QWidget *area = grid.View()->viewport();
    const QImage img = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb fundo = area->palette().color(QPalette::Base).rgb();
    Tinta t;
    for (int y = desdeY; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (const QRgb p = img.pixel(x, y); p != fundo) {
                // Uniting a null rectangle with a pixel gives just that pixel, so the box needs no
                // special first case.
                t.caixa |= QRect(x, y, 1, 1);
                t.maisEscuro = std::min(t.maisEscuro, qGray(p));
            }
    return t;
}

TEST_F(DataControlsTest, GridWithoutRowsShowsItsEmptyTextCentredGreyInItsFont)
{
    const QString texto = QStringLiteral("<Sem dados para exibição>");
    Bancos ds;
    while (!ds.IsEmpty())
        ds.Delete();
    DBGrid grid(nullptr, "Grid", &ds);
    grid.AddColumn("NOME", "Nome", 120);
    // The font is made larger than usual so that a text drawn in some default font would miss the
    // width measured below.
    QFont fonte = grid.font();
    fonte.setPointSize(18);
    grid.setFont(fonte);
    grid.resize(520, 260);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_TRUE(tintaDaGrade(grid).caixa.isNull()); // no text set: nothing drawn

    grid.SetEmptyText(texto);
    EXPECT_EQ(grid.EmptyText(), texto);
    const QFontMetrics medidas(fonte);
    // Checks place, width and shade of the text from its pixels. The tolerances are there because
    // the drawn glyphs do not fill their line box: the ink may sit a little off the line's middle,
    // and its width differs slightly from the font's advance. An asserted failure leaves only this
    // lambda, and the trace names which of the calls it was.
    const auto confereTexto = [&](const char *quando) {
        SCOPED_TRACE(quando);
        const QSize area = grid.View()->viewport()->size();
        const Tinta t = tintaDaGrade(grid);
        ASSERT_FALSE(t.caixa.isNull());
        EXPECT_NEAR(t.caixa.center().x(), area.width() / 2, 3);
        EXPECT_NEAR(t.caixa.center().y(), area.height() / 2, medidas.height() / 4);
        EXPECT_NEAR(t.caixa.width(), medidas.horizontalAdvance(texto), medidas.averageCharWidth());
        EXPECT_GT(t.maisEscuro, 100); // grey, not the rows' black
        EXPECT_LT(t.maisEscuro, 200);
    };
    confereTexto("empty");

    // A row hides the text; once the dataset is empty again, or closed, it comes back.
    ds.Append();
    ds.FieldByName("NOME").SetAsString("Itaú");
    ds.Post();
    // The one data row draws its own ink at the top, so only the area below two row heights is
    // examined; the empty text, in the middle of the area, would show up there.
    EXPECT_TRUE(tintaDaGrade(grid, 2 * grid.View()->rowHeight(0)).caixa.isNull());
    ds.Delete();
    confereTexto("emptied");
    ds.Close();
    confereTexto("closed");
}

TEST_F(DataControlsTest, EditableGridWritesThroughItsColumnsAndOffersPickLists)
{
    Bancos ds;
    DBGrid grid(nullptr, "Grid", &ds);
    DBGridColumn *codigo = grid.AddColumn("CODIGO", "Código");
    DBGridColumn *ativo = grid.AddColumn("ATIVO", "Ativo");
    ativo->PickList = QStringList{"S", "N"};
    // Two switches decide whether a cell can be edited: the grid's and the column's. The checks go
    // through them in turn: a read-only grid refuses the free column, and a grid opened for
    // writing still refuses this one.
    codigo->ReadOnly = true;
    DataSetModel *m = grid.Model();
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable); // a read-only grid
    grid.SetReadOnly(false);
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);

    QStyleOptionViewItem opcao;
    // The delegate is called directly, as the view would do it. The editor is a child of the
    // viewport but is deleted first, because locals are destroyed in reverse order, so it has one
    // deletion only.
    std::unique_ptr<QWidget> editor(grid.View()->itemDelegate()->createEditor(grid.View()->viewport(), opcao, m->index(1, 1)));
    ASSERT_TRUE(qobject_cast<QComboBox *>(editor.get()));
    // Record 2 holds "N", so picking the first entry, "S", is a real change. The dataset still
    // stands on record 1, and writing to row 1 of the model has to bring it to record 2 and start
    // editing.
    qobject_cast<QComboBox *>(editor.get())->setCurrentIndex(0);
    grid.View()->itemDelegate()->setModelData(editor.get(), m, m->index(1, 1));
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "S");
}

// Typing into an editable grid and leaving with Enter, Tab or Down: leaving
// the row's last cell posts the row through the dataset's own checks (a
// refused row stays in editing with the error shown); Tab out of an inner
// cell writes the cell and stays on the row.
TEST_F(DataControlsTest, GridEntryKeysPostTheRowWithItsChecks)
{
    Bancos ds;
    QStringList postados;
    // Stands for a table's own check: 31 passes and 32 is refused. Throwing before the post keeps
    // the row unposted, and AfterPost below then never notes it.
    ds.BeforePost += [](DataSet &d) {
        if (d.FieldByName("CODIGO").AsInteger() > 31)
            throw Exception("Dia inválido!");
    };
    ds.AfterPost += [&](DataSet &d) { postados << d.FieldByName("CODIGO").AsString(); };
    QStringList erros;
    auto antigo = Application::SetOnException([&](QObject *, const std::exception &e) { erros << e.what(); });
    Form *f = Form::CreateForm<Form>(nullptr);
    auto *grid = new DBGrid(f->Client(), "Grid", &ds);
    f->Client()->AddRow(grid);
    grid->AddColumn("NOME", "Nome");
    grid->AddColumn("CODIGO", "Dia");
    grid->SetReadOnly(false);
    f->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    struct Caso {
        const char *nome;
        Qt::Key tecla;
        const char *dia;
        bool postado;
        const char *erro;
    };
    // The three keys leave the row with valid days and must post it. The refused cases cover Enter
    // and Down, where the row has to stay in insertion and the message be shown once.
    const Caso casos[] = {
        {"Enter", Qt::Key_Return, "31", true, ""},
        {"Tab", Qt::Key_Tab, "30", true, ""},
        {"Down", Qt::Key_Down, "29", true, ""},
        {"Enter refused", Qt::Key_Return, "32", false, "Dia inválido!"},
        {"Down refused", Qt::Key_Down, "33", false, "Dia inválido!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        postados.clear();
        erros.clear();
        // A refused case leaves its row unposted, so it is cancelled before the next one appends
        // its own.
        if (ds.State() != DataSetState::Browse)
            ds.Cancel();
        ds.Append();
        QTableView *v = grid->View();
        v->setFocus();
        // The name first: Tab out of the inner cell writes it and keeps the row.
        v->setCurrentIndex(grid->Model()->index(ds.RecNo() - 1, 0));
        // Key by key to whatever has the focus: the first key opens the cell's editor.
        const auto digita = [](const char *texto) {
            // The focus widget is asked for again at each key, because the first key opens an
            // editor that takes the focus from the grid.
            for (const char *p = texto; *p; ++p)
                QTest::keyClick(QApplication::focusWidget(), *p);
        };
        digita("Novo");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(ds.FieldByName("NOME").AsString(), "Novo");
        // Tab from the name moves on to CODIGO in the same row: the cell is written, but nothing
        // is posted yet.
        EXPECT_EQ(ds.State(), DataSetState::Insert);
        EXPECT_EQ(grid->FocusedColumn()->FieldName, "CODIGO");
        digita(c.dia);
        QTest::keyClick(QApplication::focusWidget(), c.tecla);
        EXPECT_EQ(postados, c.postado ? QStringList{c.dia} : QStringList{});
        EXPECT_EQ(ds.State(), c.postado ? DataSetState::Browse : DataSetState::Insert);
        EXPECT_EQ(erros.join(u'|'), c.erro);
    }
    // The refused row (33) stays current when the clerk clicks another row:
    // the grid goes back to it.
    const int recusada = ds.RecNo();
    erros.clear();
    // Making another row current would make the dataset leave the refused row, which first tries
    // to post it. Code 33 fails the check again, so one new message is expected and the record
    // must not change.
    grid->View()->setCurrentIndex(grid->Model()->index(0, 0));
    // Lets anything queued by the change of row run before the grid's position is looked at.
    QCoreApplication::processEvents();
    EXPECT_EQ(erros, QStringList{"Dia inválido!"});
    EXPECT_EQ(ds.RecNo(), recusada);
    EXPECT_EQ(grid->View()->currentIndex().row(), recusada - 1);
    // A number cell takes only what its column holds, as the edits do.
    ds.Cancel();
    ds.Append();
    grid->View()->setCurrentIndex(grid->Model()->index(ds.RecNo() - 1, 1));
    grid->View()->setFocus();
    // The letter, the comma and the minus after the first digits are dropped. What is left, 1 2 5
    // 3 4 5 6 7 8 9, makes ten digits, and the final 0, 1 and 2 no longer fit.
    for (const char ch : std::string("12a,5-3456789012"))
        QTest::keyClick(QApplication::focusWidget(), ch);
    // The focus is in the cell's own editor, not in the grid, so the text is read from there
    // before it is written to the field.
    auto *celula = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(celula, nullptr);
    EXPECT_EQ(celula->text(), "1253456789"); // an integer: no letters, comma or inner minus; 10 digits
    ds.Cancel();
    Application::SetOnException(antigo);
    f->Close();
    f->Free();
}

TEST_F(DataControlsTest, FlagColumnShowsACheckBoxThatWritesItsValues)
{
    Bancos ds;
    DBGrid grid(nullptr, "Grid", &ds);
    grid.AddColumn("NOME", "Nome");
    DBGridColumn *ativo = grid.AddColumn("ATIVO", QString());
    ativo->CheckBox = true;
    ativo->ValueChecked = "S";
    ativo->ValueUnchecked = "N";
    DataSetModel *m = grid.Model();
    // The tick comes from comparing the field with the column's two values: record 1 holds "S" and
    // is ticked, record 2 holds "N" and is not.
    EXPECT_EQ(m->data(m->index(0, 1), Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(m->data(m->index(1, 1), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::DisplayRole).isValid()) << "no text beside the box";
    EXPECT_FALSE(m->data(m->index(0, 0), Qt::CheckStateRole).isValid());
    EXPECT_FALSE(m->setData(m->index(1, 1), Qt::Checked, Qt::CheckStateRole)) << "a read-only grid";

    grid.SetReadOnly(false);
    // The cell can be ticked but not edited as text, so no editor opens over the box. The name
    // column shows that ticking belongs to the flag column alone.
    EXPECT_TRUE(m->flags(m->index(1, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(1, 0)) & Qt::ItemIsUserCheckable);
    // Ticking row 1 first moves the dataset to record 2 and then writes "S" there, not on the
    // record that was current.
    EXPECT_TRUE(m->setData(m->index(1, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "S");
    EXPECT_EQ(m->data(m->index(1, 1), Qt::CheckStateRole), Qt::Checked);
    // Posts before row 0 is touched, so the next tick starts from a dataset that is browsing.
    ds.Post();
    EXPECT_TRUE(m->setData(m->index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "N");
    ds.Post();

    // A boolean field is ticked when true, whatever the column's values.
    MemTable flags;
    flags.AddField("ATIVO", FieldType::Boolean);
    flags.CreateDataSet();
    flags.Append();
    flags.FieldByName("ATIVO").SetAsBoolean(true);
    flags.Post();
    DBGrid g2(nullptr, "Grid2", &flags);
    // No checked or unchecked value is set on this column: the boolean itself decides the tick and
    // receives the change.
    g2.AddColumn("ATIVO", QString())->CheckBox = true;
    g2.SetReadOnly(false);
    EXPECT_EQ(g2.Model()->data(g2.Model()->index(0, 0), Qt::CheckStateRole), Qt::Checked);
    EXPECT_TRUE(g2.Model()->setData(g2.Model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(flags.FieldByName("ATIVO").AsBoolean());
}

TEST_F(DataControlsTest, ChoiceControlsStoreTheirValues)
{
    Bancos ds;
    MemTable tipos;
    tipos.AddField("ID", FieldType::String, 1);
    tipos.AddField("DESCRICAO", FieldType::String, 20);
    tipos.CreateDataSet();
    for (auto [id, d] : {std::pair{"S", "Sim"}, std::pair{"N", "Não"}}) {
        tipos.Append();
        tipos.FieldByName("ID").SetAsString(id);
        tipos.FieldByName("DESCRICAO").SetAsString(QString::fromUtf8(d));
        tipos.Post();
    }
    tipos.First();
    // Captions and stored values are parallel lists: "Sim" at 0 stores "S" and "Não" at 1 stores
    // "N". The radio group, the combo and the look-up are bound to the same field on purpose, so a
    // change made in one must show in the others.
    DBRadioGroup radio(nullptr, "R_Ativo", "Ativo", {"Sim", "Não"}, &ds, "ATIVO", {"S", "N"});
    DBComboBox combo(nullptr, "C_Ativo", {"Sim", "Não"}, &ds, "ATIVO", {"S", "N"});
    DBLookupComboBox lookup(nullptr, "L_Ativo", &ds, "ATIVO", &tipos, "ID", "DESCRICAO");
    DBMemo memo(nullptr, "M_Nome", &ds, "NOME");
    EXPECT_EQ(radio.ItemIndex(), 0);
    EXPECT_EQ(combo.currentText(), "Sim");
    EXPECT_EQ(lookup.currentText(), "Sim");
    EXPECT_EQ(memo.Text(), "Banco do Brasil");
    EXPECT_EQ(tipos.RecNo(), 1); // filling the list left the look-up dataset where it was

    // Qt sends this signal when the user picks an entry and not when code sets the index, so it is
    // emitted by hand. Entry 1 is the look-up table's second row, whose key is "N".
    emit lookup.activated(1);
    EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "N");
    EXPECT_EQ(radio.ItemIndex(), 1);
    EXPECT_EQ(combo.currentText(), "Não");
    // Goes back to the stored "S"; without it the radio click below would choose what is already
    // there and prove nothing.
    ds.Cancel();
    radio.findChildren<QAbstractButton *>().at(1)->click();
    EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "N");
    ds.Cancel();
    radio.ReadOnly = true;
    // The button clicked would normally stay checked by itself, so a read-only group has to put
    // the choice back to the field's value as well as leave the dataset alone.
    radio.findChildren<QAbstractButton *>().at(1)->click();
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(radio.ItemIndex(), 0);
    ds.Next();
    EXPECT_EQ(lookup.currentText(), "Não");
    EXPECT_EQ(memo.Text(), "Itaú");
}

TEST_F(DataControlsTest, ListBoxCommaText)
{
    ListBox l(nullptr, "ListFieldOrderSelect");
    // An item with a space needs quotes to stay one item, and gets them again when the list is
    // written back, so the text survives the round trip. Empty text gives no items, not one empty
    // item.
    l.SetCommaText("NOME,\"VALOR desc\",CODIGO");
    EXPECT_EQ(l.Items(), (QStringList{"NOME", "VALOR desc", "CODIGO"}));
    EXPECT_EQ(l.CommaText(), "NOME,\"VALOR desc\",CODIGO");
    l.SetCommaText("");
    EXPECT_TRUE(l.Items().isEmpty());
}

} // namespace

TEST_F(DataControlsTest, MaskedEditTypesThroughItsFieldsMask)
{
    MemTable ds;
    ds.AddField("CEP", FieldType::String, 9);
    ds.AddField("NOME", FieldType::String, 40);
    ds.CreateDataSet();
    // The mask has three parts: five digits, a literal hyphen and three digits; a 1 that keeps the
    // hyphen in the stored text; and the underscore shown at blank positions. The field is 9 long
    // to hold the hyphen.
    ds.FieldByName("CEP").SetEditMask("00000\\-000;1;_");
    ds.Append();
    ds.FieldByName("CEP").SetAsString("01310100");
    ds.Post();

    Form *f = Form::CreateForm<Form>(nullptr);
    auto *E_Cep = new DBEdit(f->Client(), "E_Cep", &ds, "CEP");
    auto *E_Nome = new DBEdit(f->Client(), "E_Nome", &ds, "NOME");
    f->Client()->AddRow("Cep", E_Cep);
    f->Client()->AddRow("Nome", E_Nome);
    QStringList erros;
    auto antigo = Application::SetOnException([&](QObject *, const std::exception &e) { erros << e.what(); });
    f->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // A value stored without its hyphen is shown through the mask, in the
    // edit and in a grid.
    EXPECT_EQ(E_Cep->EditText(), "01310-100");
    // The grid is built after the edit on the same field, showing that the mask belongs to the
    // field and not to one control.
    auto *grade = new DBGrid(f->Client(), "DBGrid1", &ds);
    grade->AddColumn("CEP", "Cep");
    EXPECT_EQ(grade->View()->model()->index(0, 0).data().toString(), "01310-100");

    // Eight digits typed: the field gets them with the hyphen.
    E_Cep->setFocus();
    E_Cep->selectAll();
    QTest::keyClick(E_Cep, Qt::Key_Delete);
    // After the deletion the cursor goes to the first position, so that eight digits fill the mask
    // from its start; the hyphen is not typed but still reaches the field.
    E_Cep->setCursorPosition(0);
    QTest::keyClicks(E_Cep, "87013000");
    E_Nome->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ds.FieldByName("CEP").AsString(), "87013-000");
    EXPECT_TRUE(erros.isEmpty());

    // Half a code is refused and stays pending, so leaving again refuses it again.
    E_Cep->setFocus(Qt::TabFocusReason);
    E_Cep->selectAll();
    QTest::keyClick(E_Cep, Qt::Key_Delete);
    E_Cep->setCursorPosition(0);
    QTest::keyClicks(E_Cep, "870");
    E_Nome->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ds.FieldByName("CEP").AsString(), "87013-000");
    // Earlier steps raised nothing, so a single entry means that leaving once reported the refusal
    // once.
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0], "Valor inválido. Use a tecla Esc para abandonar as alterações.");
    // Called directly, the commit throws to its caller; on a change of focus the same refusal ends
    // in the application's handler. That it throws again shows that "870" is still pending and was
    // not quietly dropped.
    EXPECT_THROW(E_Cep->CommitText(), EditMaskError);
    EXPECT_EQ(ds.FieldByName("CEP").AsString(), "87013-000");
    // Clearing every position empties the field.
    E_Cep->setFocus(Qt::TabFocusReason);
    E_Cep->selectAll();
    QTest::keyClick(E_Cep, Qt::Key_Delete);
    E_Nome->setFocus(Qt::TabFocusReason);
    // Blank positions with only the hyphen left count as no value: the field becomes null instead
    // of being refused like a half-typed code.
    EXPECT_TRUE(ds.FieldByName("CEP").IsNull());
    Application::SetOnException(antigo);
    f->Close();
    f->Free();
}

namespace {

// Encodes a plain 30 by 10 picture in the format named and returns the bytes, as they would lie in
// a picture field.
QByteArray figura(const char *formato, QColor cor)
{
    QImage img(30, 10, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, formato);
    return bytes;
}

} // namespace

TEST_F(DataControlsTest, APictureFieldShowsItsRecordsPicture)
{
    // Two records: a JPEG and a bitmap; a third without picture, a fourth with bytes of no picture.
    MemTable fotos;
    fotos.AddField("FOTO", FieldType::Blob);
    fotos.CreateDataSet();
    for (const QByteArray &b : {figura("JPEG", Qt::red), figura("BMP", Qt::blue), QByteArray(), QByteArray("texto")}) {
        fotos.Append();
        // The third record's field is never written, so it stays null, which is different from the
        // fourth, whose bytes cannot be decoded.
        if (!b.isEmpty())
            fotos.FieldByName("FOTO").SetAsBytes(b);
        fotos.Post();
    }
    fotos.First();
    DBImage imagem(nullptr, "DBImage1", &fotos, "FOTO");
    imagem.resize(120, 40);
    // The decoded picture keeps its own 30 by 10 size although the control is 120 by 40.
    EXPECT_EQ(imagem.Picture().size(), QSize(30, 10));
    // JPEG changes colours slightly, so the checks ask for a strong channel and not for an exact
    // colour.
    EXPECT_GT(qRed(imagem.Picture().pixel(5, 5)), 200);
    fotos.Next();
    EXPECT_GT(qBlue(imagem.Picture().pixel(5, 5)), 200);
    EXPECT_FALSE(imagem.pixmap().isNull());
    fotos.Next();
    // Moving to a record without a picture has to clear both the image and what is displayed, or
    // the blue one would stay on screen. The undecodable bytes of the next record must end in the
    // same empty state, without an error.
    EXPECT_TRUE(imagem.Picture().isNull());
    EXPECT_TRUE(imagem.pixmap().isNull());
    fotos.Next();
    EXPECT_TRUE(imagem.Picture().isNull());
    // A new value written into the field is shown at once.
    fotos.Edit();
    fotos.FieldByName("FOTO").SetAsBytes(figura("PNG", Qt::green));
    EXPECT_GT(qGreen(imagem.Picture().pixel(5, 5)), 200);
    // Bytes read apart, their format named.
    imagem.LoadFromBytes(figura("BMP", Qt::blue), "BMP");
    // The fourth record's field now holds the green picture, so a blue pixel shows that the bytes
    // given directly replaced the field's picture in the control.
    EXPECT_GT(qBlue(imagem.Picture().pixel(5, 5)), 200);
    // A double click runs the handler.
    int cliques = 0;
    imagem.OnDblClick = [&](QObject *) { ++cliques; };
    QTest::mouseDClick(&imagem, Qt::LeftButton);
    EXPECT_EQ(cliques, 1);
}
