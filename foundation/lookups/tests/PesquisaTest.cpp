/*
 * Exercises four search dialogs and the grid sort helper against the rows of a demonstration
 * table. A test stores a callback in janela, which runs while Open is in progress: it works the
 * controls, then either returns the result that ends the dialog or returns None after an action
 * has already closed it. What Open returns is checked afterwards, often with the collected
 * messages and errors. The expected codes and counts rest on the table's six rows, so a change to
 * that data shifts the numbers here.
 */
#include "foundation/lookups/C_PesquisaGlobal5Report.h"
#include "testsupport/DataBaseTest.h"

#include <QBrush>
#include <QHeaderView>
#include <QRadioButton>
#include <QTest>

namespace {

// Open counts result columns from 1, so with this statement 1 asks for CODIGO and 2 for DESCRICAO.
// Reordering the columns would change what the tests get back.
const QString SQL_INSTRUCAO = QStringLiteral("SELECT CODIGO, DESCRICAO, DIAS FROM KAVRO.DEMO_INSTRUCAO");

// The dialogs live in global pointers that SetUp fills anew for each test. State such as the last
// search text can therefore pass between two Open calls of one test, but not from one test to the
// next.
class PesquisaTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first here and taken down last in TearDown, so the dialogs
        // exist only while its set-up stands.
        DataBaseTest::SetUp();
        TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(nullptr);
        TF_PesquisaGlobal2 = Form::CreateForm<TF_PesquisaGlobal2_Class>(nullptr);
        TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
        TF_PesquisaGlobal5Report = Form::CreateForm<TF_PesquisaGlobal5Report_Class>(nullptr);
    }
    void TearDown() override
    {
        TF_PesquisaGlobal->Free();
        TF_PesquisaGlobal2->Free();
        TF_PesquisaGlobal5->Free();
        delete TF_PesquisaGlobal5Report;
        DataBaseTest::TearDown();
    }

    // Column, operator and value typed into a search panel.
    static void escolhe(TF_PesquisaColunas *f, const QString &coluna, const QString &operador, const QString &valor)
    {
        // findText gives -1 for a text that is not in the list. A misspelt column or operator is
        // not reported here and shows up only in a later check.
        f->ComboBox1->SetItemIndex(f->ComboBox1->findText(coluna));
        f->ComboBox2->SetItemIndex(f->ComboBox2->findText(operador));
        f->Word_Search->SetText(valor);
    }
};

TEST_F(PesquisaTest, WordSearchWithOneHitClosesTheDialogWithItsValue)
{
    struct Case {
        const char *name;
        const char *operador;
        const char *valor;
        int esperado;
    };
    // The first two cases must lead to row 2 and the third to row 5, O'NEIL ATACADO. Each value
    // has to match exactly one row, because a single hit is what makes the dialog close by itself.
    const Case cases[] = {
        {"accents folded on both sides", "Iniciado", "ação", 2},
        {"lower-case text with accents, contains", "Contendo", "cobrança", 2},
        {"a quote in the value is doubled and found", "Iniciado", "O'NEIL", 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Shows that the callback ran at all; without it, the checks inside could be skipped
        // unnoticed.
        bool aberta = false;
        // The callback holds c and aberta by reference, so it is replaced in each round and serves
        // the Open call of that round, while both are still alive.
        janela = [&](Form *) {
            aberta = true;
            escolhe(TF_PesquisaGlobal5, "DESCRICAO", c.operador, QString::fromUtf8(c.valor));
            EXPECT_TRUE(TF_PesquisaGlobal5->B_Localiza->Enabled());
            TF_PesquisaGlobal5->B_Localiza->Click();
            EXPECT_FALSE(TF_PesquisaGlobal5->isVisible()) << "one hit closes the dialog";
            return ModalResult::None;
        };
        // The search runs on DESCRICAO, but the first number asks for column 1, so the result is
        // the CODIGO of the row found.
        const Variant r = TF_PesquisaGlobal5->Open(SQL_INSTRUCAO, 1, 2, 1, pgWordSearch, "DESCRICAO");
        EXPECT_TRUE(aberta);
        EXPECT_EQ(r.toInt(), c.esperado);
        // The query is already closed at this point, so the returned value must not depend on the
        // cursor.
        EXPECT_FALSE(TF_PesquisaGlobal5->Query->Active());
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(PesquisaTest, KeyboardEnterSearchesThenPicksAndEscCancels)
{
    janela = [&](Form *) {
        auto *f = TF_PesquisaGlobal5;
        // The text stays empty here and is typed below as key events, so the key handling of the
        // box is what gets tested.
        escolhe(f, "DESCRICAO", "Contendo", "");
        // Starting with the focus in the box is what lets the later focus check prove a move to
        // the grid.
        f->Word_Search->setFocus();
        QTest::keyClicks(f->Word_Search, "vencimento");
        QTest::keyClick(f->Word_Search, Qt::Key_Return);
        // Two hits are needed here: a single one would close the dialog before the grid could be
        // tried.
        EXPECT_EQ(f->Query->RecordCount(), 2);
        EXPECT_TRUE(f->DBGrid1->View()->hasFocus()) << "Enter in the search box moves to the grid";
        // Steps to the second hit, row 3. The 3 expected from Open then proves that Enter picks
        // the current row and not simply the first one.
        f->Query->Next();
        QTest::keyClick(f->DBGrid1->View(), Qt::Key_Return);
        EXPECT_FALSE(f->isVisible());
        return ModalResult::None;
    };
    EXPECT_EQ(TF_PesquisaGlobal5->Open(SQL_INSTRUCAO, 1, 2, 1, pgWordSearch, "CODIGO").toInt(), 3);
    // The same dialog is opened again after a successful pick, so the null below also proves that
    // the earlier result is not handed out a second time.
    janela = [&](Form *) {
        QTest::keyClick(TF_PesquisaGlobal5->DBGrid1->View(), Qt::Key_Escape);
        EXPECT_FALSE(TF_PesquisaGlobal5->isVisible());
        return ModalResult::None;
    };
    EXPECT_TRUE(TF_PesquisaGlobal5->Open(SQL_INSTRUCAO, 1, 2, 1, pgSingle).isNull());
}

TEST_F(PesquisaTest, SeveralHitsStayOpenOnTheFirstRowAndOKReturnsTheAskedColumn)
{
    janela = [&](Form *) {
        EXPECT_EQ(TF_PesquisaGlobal5->ComboBox2->Text(), "Iniciado") << "operator 1 of the fifth dialog";
        escolhe(TF_PesquisaGlobal5, "DESCRICAO", "Contendo", "após");
        TF_PesquisaGlobal5->B_Localiza->Click();
        EXPECT_TRUE(TF_PesquisaGlobal5->isVisible());
        EXPECT_EQ(TF_PesquisaGlobal5->Query->RecordCount(), 3);
        EXPECT_EQ(TF_PesquisaGlobal5->Query->RecNo(), 1);
        // A title click sorts and keeps the condition; a new search keeps the order.
        TF_PesquisaGlobal5->DBGrid1->ClickTitle(TF_PesquisaGlobal5->DBGrid1->ColumnByField("DIAS"));
        // Row 3 has the smallest DIAS of the three hits, so it comes first once the title click
        // has sorted them in ascending order.
        EXPECT_EQ(TF_PesquisaGlobal5->Query->FieldByName("CODIGO").AsInteger(), 3);
        // Moves from a text match to a comparison on another column. Four rows have DIAS above 4,
        // one more than the earlier search found, so the old condition must be gone.
        escolhe(TF_PesquisaGlobal5, "DIAS", ">", "4");
        TF_PesquisaGlobal5->RadioIdentico->setChecked(true);
        TF_PesquisaGlobal5->B_Localiza->Click();
        EXPECT_EQ(TF_PesquisaGlobal5->Query->RecordCount(), 4);
        // The name is quoted in lower case because PostgreSQL folds unquoted names to lower case;
        // a quoted "DIAS" would be a different column.
        EXPECT_EQ(TF_PesquisaGlobal5->Query->SQL.Lines().last(), "ORDER BY \"dias\"");
        // In ascending order the last row has the largest DIAS. Its description is the text
        // expected below, so the result depends on the order having survived the new search.
        TF_PesquisaGlobal5->Query->Last();
        TF_PesquisaGlobal5->B_OK->Click();
        return ModalResult::None;
    };
    // Result column 2 makes Open return the description instead of the code.
    const Variant r = TF_PesquisaGlobal5->Open(SQL_INSTRUCAO, 2, 2, 1, pgWordSearch);
    EXPECT_EQ(r.toString(), "DEVOLVER APÓS 60 DIAS");
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(PesquisaTest, CancelReturnsNullInEveryDialog)
{
    // One callback serves all four dialogs. Three of them report the cancel as a null Variant, the
    // report dialog as an optional without a value.
    janela = [](Form *) { return ModalResult::Cancel; };
    EXPECT_TRUE(TF_PesquisaGlobal2->Open(SQL_INSTRUCAO, 1, 2, 1, pgWordSearch).isNull());
    EXPECT_EQ(TF_PesquisaGlobal2->ComboBox2->Text(), "Contendo") << "operator 1 of the second dialog";
    EXPECT_TRUE(TF_PesquisaGlobal5->Open(SQL_INSTRUCAO, 1, 2, 1, pgSingle).isNull());
    // This dialog takes its statement through its own Query before Open, not as an argument.
    TF_PesquisaGlobal->Query->SQL.SetText(SQL_INSTRUCAO);
    EXPECT_TRUE(TF_PesquisaGlobal->Open().isNull());
    TF_PesquisaGlobal5Report->parametrosPesquisa.Sql = SQL_INSTRUCAO;
    // 3 differs from the default of 2, so the last check can tell a real reset from a setting that
    // was never touched.
    TF_PesquisaGlobal5Report->parametrosPesquisa.DefaultField = 3;
    EXPECT_FALSE(TF_PesquisaGlobal5Report->Open().has_value());
    EXPECT_EQ(TF_PesquisaGlobal5Report->parametrosPesquisa.Sql, "") << "cancel resets the settings";
    EXPECT_EQ(TF_PesquisaGlobal5Report->parametrosPesquisa.DefaultField.toInt(), 2);
}

TEST_F(PesquisaTest, SecondDialogSearchesWithEnterAndReturnsTheRow)
{
    janela = [&](Form *) {
        // Only row 4, COBRAR JUROS DE MORA, ends with this word, and the lower-case text still has
        // to match it.
        escolhe(TF_PesquisaGlobal2, "DESCRICAO", "Finalizado", "mora");
        TF_PesquisaGlobal2->RadioMinuscula->setChecked(true);
        TF_PesquisaGlobal2->B_Pesquisa->Click();
        EXPECT_TRUE(TF_PesquisaGlobal2->isVisible()) << "only the fifth dialog closes on one hit";
        EXPECT_EQ(TF_PesquisaGlobal2->Query->RecordCount(), 1);
        // None is returned next, so this click is what ends the dialog and settles the result.
        TF_PesquisaGlobal2->B_OK->Click();
        return ModalResult::None;
    };
    EXPECT_EQ(TF_PesquisaGlobal2->Open(SQL_INSTRUCAO, 1, 2, 1, pgWordSearch).toInt(), 4);
}

TEST_F(PesquisaTest, SecondDialogEnterAnywhereOnTheSearchPanelSearches)
{
    // The second dialog's search menu belongs to the whole search panel,
    // so Enter in the column or operator list searches instead of picking.
    janela = [&](Form *) {
        auto *f = TF_PesquisaGlobal2;
        escolhe(f, "DESCRICAO", "Contendo", "mora");
        // The focus is put on the operator list, away from the text box, so a key handler bound to
        // the box alone would not pass.
        f->ComboBox2->setFocus();
        QTest::keyClick(f->ComboBox2, Qt::Key_Return);
        EXPECT_TRUE(f->isVisible()) << "Enter on the panel does not pick a row";
        // One row left out of the table's six proves that Enter ran the search.
        EXPECT_EQ(f->Query->RecordCount(), 1);
        EXPECT_TRUE(f->DBGrid1->View()->hasFocus());
        return ModalResult::Cancel;
    };
    EXPECT_TRUE(TF_PesquisaGlobal2->Open(SQL_INSTRUCAO, 1, 2, 1, pgWordSearch).isNull());
}

TEST_F(PesquisaTest, RowidIsNeitherShownNorOffered)
{
    janela = [&](Form *) {
        EXPECT_EQ(TF_PesquisaGlobal5->ComboBox1->findText("ROWID"), -1);
        // The field stays in the query, where code can still read it, and is only hidden from the
        // grid.
        EXPECT_FALSE(TF_PesquisaGlobal5->Query->FieldByName("ROWID").Visible());
        // ROWID is column 1 and CODIGO column 2 in the statement. Once ROWID leaves the list,
        // CODIGO is its first entry, so applying the 2 after the removal would miss it.
        EXPECT_EQ(TF_PesquisaGlobal5->ComboBox1->Text(), "CODIGO") << "default field 2 counted before ROWID left";
        TF_PesquisaGlobal5->Query->Locate("CODIGO", 3);
        return ModalResult::OK;
    };
    // PostgreSQL has no ROWID, so its row position ctid is given that name, as text. The first 2
    // also counts ROWID, which makes CODIGO the result column.
    const Variant r = TF_PesquisaGlobal5->Open("SELECT ctid::text AS ROWID, CODIGO FROM KAVRO.DEMO_INSTRUCAO", 2, 2, 1,
                                               pgWordSearch, "CODIGO");
    EXPECT_EQ(r.toInt(), 3);
}

TEST_F(PesquisaTest, FirstDialogBindsTheSearchTextAndKeepsTheRow)
{
    // The text travels as the value of :WordSearch, so the quote in "o'n" needs no doubling. The
    // statement upper-cases only the column side, so the dialog has to raise the typed text itself
    // to find O'NEIL ATACADO.
    TF_PesquisaGlobal->Query->SQL.SetText(
        "SELECT CODIGO, DESCRICAO FROM KAVRO.DEMO_INSTRUCAO WHERE UPPER(DESCRICAO) LIKE :WordSearch ORDER BY CODIGO");
    TF_PesquisaGlobal->ResultField = 2;
    TF_PesquisaGlobal->WordSearch = true;
    janela = [&](Form *) {
        EXPECT_EQ(TF_PesquisaGlobal->Query->RecordCount(), 6) << "the first display lists every row";
        TF_PesquisaGlobal->RadioButton2->setChecked(true);
        TF_PesquisaGlobal->Word_Search->SetText("o'n");
        TF_PesquisaGlobal->B_Pesquisa->Click();
        EXPECT_EQ(TF_PesquisaGlobal->Query->RecordCount(), 1);
        return ModalResult::OK;
    };
    EXPECT_EQ(TF_PesquisaGlobal->Open().toString(), "O'NEIL ATACADO");
    // Open gives only the ResultField column; the other columns of the picked row are read here,
    // after the query has closed.
    EXPECT_EQ(TF_PesquisaGlobal->GetResults(1).toInt(), 5);
    EXPECT_FALSE(TF_PesquisaGlobal->Query->Active());
}

TEST_F(PesquisaTest, AlternaOrdemGridTogglesAndRestoresARefusedStatement)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText("SELECT CODIGO, DIAS FROM KAVRO.DEMO_INSTRUCAO WHERE DIAS > :minimo");
    q.ParamByName("minimo").SetAsInteger(0);
    q.Open();
    // The grid holds the address of q and is declared after it, so it is destroyed first.
    DBGrid grade(nullptr, "DBGrid1", &q);
    // The first call sorts ascending: row 4 has the smallest DIAS above 0. The second call on the
    // same column reverses the order and brings row 6 to the top.
    AlternaOrdemGrid(&grade, grade.ColumnByField("DIAS"));
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 4);
    AlternaOrdemGrid(&grade, grade.ColumnByField("DIAS"));
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 6);
    // The direction is written into the statement itself, so it can be read back from the text.
    EXPECT_TRUE(q.SQL.Text().contains("order by \"dias\" DESC /* ORDER DESC */"));
    EXPECT_EQ(q.ParamByName("minimo").AsInteger(), 0) << "parameters kept";

    // A text the cut makes unreadable: the old statement comes back.
    q.Close();
    // "where" is found inside a column name: the cut makes no statement.
    q.SQL.SetText("SELECT CODIGO AS somewhere_x, DIAS FROM KAVRO.DEMO_INSTRUCAO\n");
    q.Open();
    // Taken after Open, so it is the exact text of a statement that ran and can be compared with
    // what the failed sort leaves behind.
    const QString antes = q.SQL.Text();
    // The user gets one message and the caller an Abort. By then the old text must be back and the
    // query open again, as the checks below require.
    EXPECT_THROW(AlternaOrdemGrid(&grade, grade.ColumnByField("DIAS")), Abort);
    EXPECT_EQ(mensagens, QStringList{"Erro no filtro!"});
    EXPECT_EQ(q.SQL.Text(), antes);
    EXPECT_TRUE(q.Active());
}

class PesquisaRelatorioTest : public PesquisaTest
{
protected:
    // Must be called before each Open that needs it, because the dialog resets its settings when
    // it ends. SEL is the tick column and is not counted in ResultField here: 1 gives CODIGO,
    // although it stands second in the statement.
    void multipla()
    {
        TParametrosPesquisa &p = TF_PesquisaGlobal5Report->parametrosPesquisa;
        p.Sql = "SELECT 0 SEL, CODIGO, DESCRICAO, ATIVO FROM KAVRO.DEMO_INSTRUCAO ORDER BY CODIGO";
        p.utilizaMultiplasSelecao = true;
        p.ResultField = 1;
    }
    // Walks the whole query and leaves the cursor at the end, so callers use Locate before they
    // act on a row.
    static QList<int> codigos(Query *q)
    {
        QList<int> r;
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName("CODIGO").AsInteger();
        return r;
    }
};

TEST_F(PesquisaRelatorioTest, TickedRowsComeBackInQueryOrder)
{
    multipla();
    janela = [&](Form *) {
        auto *f = TF_PesquisaGlobal5Report;
        EXPECT_TRUE(f->pnlAtivo->isVisibleTo(f)) << "ATIVO in the statement shows the activity filter";
        EXPECT_EQ(codigos(f->Query), (QList<int>{1, 2, 3, 5})) << "the first display shows the active rows";
        EXPECT_EQ(f->ComboBox1->findText("SEL"), -1);
        // Model column 0 is SEL, so index (0, 1) is the CODIGO cell of the first row. Active rows
        // are black, the counterpart of the red checked in the next test.
        EXPECT_EQ(f->DBGrid1->Model()->data(f->DBGrid1->Model()->index(0, 1), Qt::ForegroundRole).value<QBrush>().color(),
                  QColor(Qt::black));
        EXPECT_EQ(f->ComboBox1->findText("ATIVO"), -1);
        // Row 5 is ticked before row 2 on purpose: the result "2", "5" then shows that the ticking
        // order plays no part.
        f->Query->Locate("CODIGO", 5);
        f->AlternaMarcaLinha();
        f->Query->Locate("CODIGO", 2);
        f->AlternaMarcaLinha();
        return ModalResult::OK;
    };
    const auto r = TF_PesquisaGlobal5Report->Open();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (QStringList{"2", "5"}));
    EXPECT_FALSE(TF_PesquisaGlobal5Report->parametrosPesquisa.utilizaMultiplasSelecao) << "reset after OK";
}

TEST_F(PesquisaRelatorioTest, SelectionButtonsAndTheActivityBoxes)
{
    multipla();
    janela = [&](Form *) {
        auto *f = TF_PesquisaGlobal5Report;
        // Leaves only the inactive rows, 4 and 6, the complement of the 1, 2, 3 and 5 shown at
        // first.
        f->chkInativos->SetChecked(true);
        f->chkAtivos->SetChecked(false);
        Application::RunHandler(f, [f] { f->B_LocalizaClick(nullptr); });
        EXPECT_EQ(codigos(f->Query), (QList<int>{4, 6}));
        EXPECT_EQ(f->DBGrid1->Model()->data(f->DBGrid1->Model()->index(0, 1), Qt::ForegroundRole).value<QBrush>().color(),
                  QColor(Qt::red))
            << "inactive rows in red";
        // With both boxes clear the search is refused with a message and the rows of the previous
        // search stay.
        f->chkInativos->SetChecked(false);
        Application::RunHandler(f, [f] { f->B_LocalizaClick(nullptr); });
        EXPECT_EQ(mensagens, QStringList{"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"});
        EXPECT_EQ(codigos(f->Query), (QList<int>{4, 6})) << "the grid keeps its rows";
        f->Query->Locate("CODIGO", 6);
        // Selecting all ticks 4 and 6, inverting clears both, and the single toggle below ticks 4
        // again. The result "4" therefore needs all three steps to work.
        f->b_SelecionarTodosClick(nullptr);
        f->b_InverterSelecaoClick(nullptr);
        f->Query->Locate("CODIGO", 4);
        f->AlternaMarcaLinha();
        // Toggling a mark must not move the cursor away from the row.
        EXPECT_EQ(f->Query->FieldByName("CODIGO").AsInteger(), 4);
        return ModalResult::OK;
    };
    EXPECT_EQ(TF_PesquisaGlobal5Report->Open().value_or(QStringList{"none"}), QStringList{"4"});
}

TEST_F(PesquisaRelatorioTest, ColumnsFitTheirContentFromFourSearchColumnsWithSelCounted)
{
    // SEL still counts when the width is chosen; only the activity column
    // has left the column list by then.
    struct Case {
        const char *name;
        const char *sql;
        bool multipla;
        QHeaderView::ResizeMode modo;
    };
    // ATIVO is left out of the count. SEL, CODIGO, DESCRICAO and DIAS make four entries, which fit
    // their content; without DIAS there are three, which stretch over the width.
    const Case cases[] = {
        {"SEL and three columns: four entries", "SELECT 0 SEL, CODIGO, DESCRICAO, DIAS, ATIVO FROM KAVRO.DEMO_INSTRUCAO",
         true, QHeaderView::ResizeToContents},
        {"SEL and two columns: three entries", "SELECT 0 SEL, CODIGO, DESCRICAO, ATIVO FROM KAVRO.DEMO_INSTRUCAO", true,
         QHeaderView::Stretch},
        {"three columns without SEL", "SELECT CODIGO, DESCRICAO, DIAS FROM KAVRO.DEMO_INSTRUCAO", false,
         QHeaderView::Stretch},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in every round, because the cancel that ends the previous one resets the
        // settings.
        TF_PesquisaGlobal5Report->parametrosPesquisa.Sql = c.sql;
        TF_PesquisaGlobal5Report->parametrosPesquisa.utilizaMultiplasSelecao = c.multipla;
        // No case expects Interactive, so a callback that never runs makes the comparison fail.
        QHeaderView::ResizeMode modo = QHeaderView::Interactive;
        janela = [&](Form *) {
            modo = TF_PesquisaGlobal5Report->DBGrid1->View()->horizontalHeader()->sectionResizeMode(0);
            return ModalResult::Cancel;
        };
        TF_PesquisaGlobal5Report->Open();
        EXPECT_EQ(modo, c.modo);
    }
}

TEST_F(PesquisaRelatorioTest, OneRowComesBackEvenWhenNotTicked)
{
    multipla();
    janela = [&](Form *) {
        auto *f = TF_PesquisaGlobal5Report;
        // CODIGO 3 is a single hit and nothing is ticked, yet the multiple selection must return
        // that row.
        escolhe(f, "CODIGO", "=", "3");
        f->RadioIdentico->setChecked(true);
        f->B_Localiza->Click();
        EXPECT_FALSE(f->isVisible()) << "one hit closes the dialog";
        return ModalResult::None;
    };
    EXPECT_EQ(TF_PesquisaGlobal5Report->Open().value_or(QStringList{"none"}), QStringList{"3"});
    // Single selection: the current row; OK on an empty grid picks nothing.
    TF_PesquisaGlobal5Report->parametrosPesquisa.Sql = SQL_INSTRUCAO;
    // OK on an empty grid gives a list without entries, not a missing value; that one is kept for
    // cancel and failure.
    janela = [&](Form *) { return ModalResult::OK; };
    EXPECT_EQ(TF_PesquisaGlobal5Report->Open().value_or(QStringList{"none"}), QStringList{});
    // Single selection returns the current row's column.
    TF_PesquisaGlobal5Report->parametrosPesquisa.Sql = SQL_INSTRUCAO;
    TF_PesquisaGlobal5Report->parametrosPesquisa.ResultField = 2;
    janela = [&](Form *) {
        // The dialog keeps the last search: an empty box lists every row.
        EXPECT_TRUE(TF_PesquisaGlobal5Report->Query->IsEmpty());
        // The box still holds the text of the first search. Clearing it and searching again brings
        // back all six rows, so row 4 can be located.
        TF_PesquisaGlobal5Report->Word_Search->SetText("");
        Application::RunHandler(nullptr, [] { TF_PesquisaGlobal5Report->B_LocalizaClick(nullptr); });
        EXPECT_EQ(TF_PesquisaGlobal5Report->Query->RecordCount(), 6);
        TF_PesquisaGlobal5Report->Query->Locate("CODIGO", 4);
        return ModalResult::OK;
    };
    EXPECT_EQ(TF_PesquisaGlobal5Report->Open().value_or(QStringList{"none"}), QStringList{"COBRAR JUROS DE MORA"});
    // A statement the server refuses gives no list and no message.
    TF_PesquisaGlobal5Report->parametrosPesquisa.Sql = "SELECT nada FROM lugar_nenhum";
    // The last callback is still set and would answer OK, so the missing value shows that the
    // dialog never got that far.
    EXPECT_FALSE(TF_PesquisaGlobal5Report->Open().has_value());
    EXPECT_TRUE(mensagens.isEmpty());
}

} // namespace
