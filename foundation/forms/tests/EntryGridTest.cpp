/*
 * Checks list forms against the demo table: buttons that follow rights and rows, title sorts,
 * filters, printing, row refresh and the round trip to the detail form. A test creates a form,
 * shows it, acts on it by clicks, keys or direct calls, then compares SQL text, rows and recorded
 * messages. Modal windows are answered by a ScopedModalHook, which has to exist before the action
 * that opens the window. Expected values lean on demo rows 1, 2 and 3, where row 1 has the largest
 * VALOR and row 3 the smallest.
 */
#include "DbFixture.h"
#include "Exemplo.h"

#include "foundation/U_KAVRO.h"
#include "foundation/lookups/C_FiltroGlobal.h"
#include "platform/report/Report.h"
#include "foundation/reports/U_Preview.h"

#include <QTest>

namespace {

// A first-generation list over the demo table, without marker lines.
class Lista2 : public TF_EntryGrid2
{
public:
    // Wires by hand what the base class works on: MainTable for the data, Grid for the listing,
    // and the title click forwarded to the inherited OnCliqueTitulo. The statement is set before
    // the query is handed to the grid.
    explicit Lista2(QWidget *owner) : TF_EntryGrid2(owner)
    {
        Q = new Q_Exemplo(this);
        Q->SQL.SetText("SELECT CODIGO, NOME, VALOR FROM KAVRO.DEMO_CADASTRO");
        MainTable = Q;
        Grid = new DBGrid(Client(), "DBGrid1", Q);
        Grid->OnTitleClick = [this](DBGridColumn *c) { OnCliqueTitulo(c); };
        Client()->AddRow(Grid);
    }
    // The same object as MainTable, kept under its concrete type so that tests can reach it
    // directly.
    Q_Exemplo *Q;
};

class EntryGridTest : public FormsDbTest
{
protected:
    // Writes the rights row of ANA. The arguments are pasted into the statement as SQL text, so
    // "NULL" stores a real null and not a string. A value of 1 denies the action.
    void direitos(const char *insert, const char *update, const char *del)
    {
        testsupport::execAdmin(std::string("INSERT INTO kavro.direito_usuario VALUES ('ANA', ") + insert + ", " + update
                               + ", " + del + ")");
    }
};

// One row of the rights table and what the buttons must show for it. The three no* fields are SQL
// text for direitos(); altera is the expected caption, because that button changes its wording and
// is not disabled.
struct RightsCase {
    const char *name;
    const char *noInsert, *noUpdate, *noDelete;
    bool novo;
    const char *altera;
    bool exclui;
};

TEST_F(EntryGridTest, RightsDriveTheButtonsAndMenuItems)
{
    // Only the value 1 takes a right away; 0, 2 and NULL all leave it. Without the update right
    // the record can still be opened, so the caption turns from "&Altera" into "&Visualiza" while
    // the button stays enabled.
    const RightsCase cases[] = {
        {"every right", "0", "0", "0", true, "&Altera", true},
        {"no insert, no update", "1", "1", "0", false, "&Visualiza", true},
        {"no delete only", "0", "0", "1", true, "&Altera", false},
        {"null and other values allow", "NULL", "2", "NULL", true, "&Altera", true},
    };
    for (const RightsCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the row of the previous case, so that exactly one row for ANA decides the result.
        // This comes before the form is created, which then meets the rights of its own case.
        testsupport::execAdmin("DELETE FROM kavro.direito_usuario");
        direitos(c.noInsert, c.noUpdate, c.noDelete);
        auto *f = Form::CreateForm<Lista2>(nullptr);
        EXPECT_TRUE(FormularioListaCriado);
        f->Show();
        EXPECT_EQ(f->B_Novo->Enabled(), c.novo);
        EXPECT_EQ(f->B_Altera->Caption(), c.altera);
        EXPECT_TRUE(f->B_Altera->Enabled());
        EXPECT_EQ(f->B_Exclui->Enabled(), c.exclui);
        EXPECT_EQ(f->Novo1->Enabled(), c.novo);
        EXPECT_EQ(f->Exclui1->Enabled(), c.exclui);
        EXPECT_TRUE(f->MainTable->Active());
        f->Close();
        f->Free();
    }
}

// Starts from an empty result and adds one row, to show that the change, delete and print buttons
// need a row while the new button does not. The delete right is denied throughout, which separates
// "no row" from "no right".
TEST_F(EntryGridTest, Generation5ButtonsFollowTheRows)
{
    direitos("0", "0", "1");
    auto *f = Form::CreateForm<TF_Exemplo_Lista>(nullptr);
    // No demo row has a negative code, so the list opens empty. The statement has to be replaced
    // before Show for the first button state to reflect it.
    f->Q_Lista->SQL.SetText("SELECT CODIGO, NOME, VALOR, DATA_CADASTRO, ATIVO, OBSERVACAO\n"
                            "  FROM KAVRO.DEMO_CADASTRO\n WHERE CODIGO < 0");
    f->Show();
    EXPECT_TRUE(f->B_Novo->Enabled());
    EXPECT_FALSE(f->B_Altera->Enabled());
    EXPECT_FALSE(f->Altera1->Enabled());
    EXPECT_FALSE(f->B_Exclui->Enabled());
    EXPECT_FALSE(f->B_Print->Enabled());
    // Posting gives the dataset its first row; the buttons must react without the list being
    // reopened.
    f->Q_Lista->Append();
    f->Q_Lista->FieldByName("CODIGO").SetAsInteger(50);
    f->Q_Lista->FieldByName("NOME").SetAsString("Novo");
    f->Q_Lista->Post();
    EXPECT_TRUE(f->B_Altera->Enabled());
    EXPECT_TRUE(f->Imprime1->Enabled());
    EXPECT_FALSE(f->B_Exclui->Enabled()); // never without the delete right
    // Discards the row added above before the list closes, so code 50 is not left as a pending
    // change.
    f->Q_Lista->CancelUpdates();
    f->Close();
    f->Free();
}

// Covers three title sorts: the plain one of the sample list, the one that alternates its
// direction on the focused column, and the first-generation one that wraps the statement.
TEST_F(EntryGridTest, TitleSortsRewriteTheSqlAndReopen)
{
    auto *f = Form::CreateForm<TF_Exemplo_Lista>(nullptr);
    f->Show();
    f->DBGrid1->ClickTitle(f->DBGrid1->ColumnByField("NOME"));
    // Only the last three lines are compared, since the sort is written at the end of the
    // statement and the part before it belongs to the list.
    const QStringList linhas = f->Q_Lista->SQL.Lines();
    EXPECT_EQ(linhas.mid(linhas.size() - 3), (QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                                          "ORDER BY \"nome\""}));
    EXPECT_EQ(linhas.count("/* Clausula WHERE */"), 1); // the list keeps its one WHERE marker
    EXPECT_TRUE(f->Q_Lista->Active());
    EXPECT_EQ(f->Q_Lista->FieldByName("NOME").AsString(), "Armazém Central");
    f->DBGrid1->ClickTitle(f->DBGrid1->ColumnByField("VALOR"));
    // Row 3 has the smallest VALOR, so it leads an ascending sort.
    EXPECT_EQ(f->Q_Lista->FieldByName("CODIGO").AsInteger(), 3);
    EXPECT_TRUE(erros.isEmpty()) << erros.join("\n").toStdString();
    f->Close();
    f->Free();

    // The sort that shows its order on the focused column's title.
    f = Form::CreateForm<TF_Exemplo_Lista>(nullptr);
    f->Show();
    // Column indexes start at 0, so 2 is the third column added by the list. The call below passes
    // no column, which leaves the focused one to decide the sort.
    f->DBGrid1->SetSelectedIndex(2); // VALOR
    QStringList fim;
    // Repeated clicks alternate: ascending, descending, ascending. Three rounds prove that the
    // direction turns back and does not stay descending.
    for (int i = 0; i < 3; ++i) {
        f->CliqueTituloCxGrid(f->DBGrid1, nullptr);
        fim << f->Q_Lista->SQL.Lines().last();
    }
    EXPECT_EQ(fim, (QStringList{"ORDER BY \"valor\" ASC", "ORDER BY \"valor\" DESC", "ORDER BY \"valor\" ASC"}));
    EXPECT_EQ(f->Q_Lista->FieldByName("CODIGO").AsInteger(), 3);
    f->Close();
    f->Free();

    auto *g = Form::CreateForm<Lista2>(nullptr);
    g->Show();
    DBGridColumn *valor = g->Grid->ColumnByField("VALOR");
    QStringList primeiros;
    // The first row reveals the direction: code 3 has the smallest value and code 1 the largest,
    // so three clicks give 3, 1, 3.
    for (int i = 0; i < 3; ++i) {
        g->Grid->ClickTitle(valor);
        primeiros << g->Q->FieldByName("CODIGO").AsString();
    }
    EXPECT_EQ(primeiros, (QStringList{"3", "1", "3"}));
    // The SQL text ends with a line break, so the wrapping closes on a line of its own.
    EXPECT_EQ(g->Q->SQL.Lines(), (QStringList{"SELECT * FROM (SELECT CODIGO, NOME, VALOR FROM KAVRO.DEMO_CADASTRO", ") X",
                                              "/* Clausula ORDER BY */", "ORDER BY \"valor\" ASC /* ORDER ASC */"}));
    // The remembered sort is the quoted column alone, without the direction that stands in the
    // statement.
    EXPECT_EQ(g->ULTIMO_ORDER_BY_Filtro, "\"valor\"");
    EXPECT_TRUE(erros.isEmpty()) << erros.join("\n").toStdString();
    g->Close();
    g->Free();
}

TEST_F(EntryGridTest, ListOpensItsDetailToChangeAndDelete)
{
    auto *f = Form::CreateForm<TF_Exemplo_Lista>(nullptr);
    f->Show();
    f->Q_Lista->Locate("CODIGO", Variant(2));
    int abriu = 0;
    {
        // The hook runs while the detail form is open, so it can edit the row there. A request
        // that is not a window gets No, and abriu still counts it, which makes an unexpected
        // question fail the check for exactly one opening.
        ScopedModalHook hook([&](ModalRequest &r) {
            ++abriu;
            if (r.kind != ModalRequest::Kind::Window)
                return ModalResult::No;
            f->F_Detalhe->E_Nome->setFocus();
            f->F_Detalhe->E_Nome->selectAll();
            QTest::keyClicks(f->F_Detalhe->E_Nome, "Sementes Boas");
            QTest::keyClick(f->F_Detalhe->E_Nome, Qt::Key_S, Qt::ControlModifier); // Grava1
            return ModalResult::None;
        });
        QTest::keyClick(f->DBGrid1->View(), Qt::Key_Return, Qt::AltModifier); // Altera1
    }
    EXPECT_EQ(abriu, 1) << erros.join("\n").toStdString();
    // Checks the saved name twice: in the table, and in the grid at row 1, column 1, which counted
    // from 0 is the second record's name. The second check shows that the open list follows the
    // save.
    EXPECT_EQ(valor("SELECT nome FROM kavro.demo_cadastro WHERE codigo = 2"), "Sementes Boas");
    EXPECT_EQ(f->DBGrid1->Model()->index(1, 1).data().toString(), "Sementes Boas");
    {
        // A new hook in its own block answers the delete question; the one used for editing went
        // out of scope above.
        ScopedModalHook hook([&](ModalRequest &r) {
            EXPECT_EQ(r.text, "Deseja excluir registro?");
            return ModalResult::Yes;
        });
        QTest::keyClick(f->DBGrid1->View(), Qt::Key_Delete, Qt::ControlModifier); // Exclui1
    }
    EXPECT_EQ(valor("SELECT count(*) FROM kavro.demo_cadastro WHERE codigo = 2"), "0");
    // Three demo rows less the deleted one.
    EXPECT_EQ(f->DBGrid1->Model()->rowCount(), 2);
    EXPECT_TRUE(erros.isEmpty()) << erros.join("\n").toStdString();
    f->Close();
    f->Free();
}

TEST_F(EntryGridTest, PrintPreviewsTheGridListingOnlyWhenThereIsAGrid)
{
    auto *f = Form::CreateForm<TF_Exemplo_Lista>(nullptr);
    f->Show();
    QStringList janelas;
    // For a preview it records the first text on the first page, which is the listing's title. For
    // anything else it records the message, so an unexpected box shows up in the comparison.
    ScopedModalHook hook([&](ModalRequest &r) {
        if (auto *preview = qobject_cast<TF_Preview *>(r.window))
            janelas << preview->ppViewer1->report()->page(0).texts().value(0);
        else
            janelas << r.text;
        return ModalResult::Cancel;
    });
    QTest::keyClick(f->DBGrid1->View(), Qt::Key_P, Qt::ControlModifier); // Imprime1
    EXPECT_EQ(janelas, QStringList{"Listagem Cadastros de Exemplo"});
    EXPECT_TRUE(erros.isEmpty()) << erros.join("\n").toStdString();
    // Without a grid there is nothing to list: the click must open no window, so the count stays
    // at 1.
    f->Grid = nullptr;
    f->B_Print->Click();
    EXPECT_EQ(janelas.size(), 1);
    f->Close();
    f->Free();
}

TEST_F(EntryGridTest, RowRefreshShowsTheDatabaseValuesWithoutPendingChanges)
{
    auto *g = Form::CreateForm<Lista2>(nullptr);
    g->Show();
    g->Q->Locate("CODIGO", Variant(3));
    // Changes the row outside the list's dataset, which still holds the old name until the refresh
    // reads it again.
    testsupport::execAdmin("UPDATE kavro.demo_cadastro SET nome = 'Cooperativa Nova' WHERE codigo = 3");
    g->AtualizaValueFields("CODIGO");
    EXPECT_EQ(g->Q->FieldByName("NOME").AsString(), "Cooperativa Nova");
    // The refreshed value must not count as an edit, or a later save would try to write it back.
    EXPECT_FALSE(g->Q->UpdatesPending());
    EXPECT_EQ(g->Q->State(), DataSetState::Browse);
    // The argument names the key field; text that is no field name must raise an exception.
    EXPECT_THROW(g->AtualizaValueFields("CODIGO; DROP TABLE X"), Exception);
    g->Close();
    g->Free();
}

TEST_F(EntryGridTest, EnterInADataGridStepsTheColumnThenWrapsAround)
{
    auto *f = Form::CreateForm<TF_Single_Form>(nullptr);
    Q_Exemplo q;
    q.Open();
    auto *grid = new DBGrid(f->Client(), "DBGrid1", &q);
    grid->AddColumn("CODIGO", "Código");
    grid->AddColumn("NOME", "Nome");
    grid->AddColumn("VALOR", "Valor");
    f->Client()->AddRow(grid);
    f->Show();
    // Key events need an active window with focus, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    grid->View()->setFocus();
    QList<int> colunas;
    // Three columns and four presses: from column 0 the selection goes to 1, 2, back to 0, then 1.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(grid->View(), Qt::Key_Return);
        colunas << grid->SelectedIndex();
    }
    EXPECT_EQ(colunas, (QList<int>{1, 2, 0, 1}));
    EXPECT_EQ(f->ActiveControl(), grid->View());
    f->Close();
    f->Free();
}


// The generation-5 list filters through the criteria dialog; a criterion the
// server refuses leaves the list's statement as it was and the stored
// criteria untouched.
TEST_F(EntryGridTest, Generation5FilterKeepsTheLastGoodCriteria)
{
    auto *f = Form::CreateForm<TF_Exemplo_Lista>(nullptr);
    f->Show();
    QStringList mensagens;
    // The hook reads this list by reference, so each click on the filter button applies whatever
    // was assigned just before it.
    QList<QStringList> criterios;
    int vistos = 0;
    ScopedModalHook hook([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Message) {
            mensagens << r.text;
            return ModalResult::OK;
        }
        auto *d = qobject_cast<TF_FiltroGlobal2_Class *>(r.window);
        if (!d)
            return ModalResult::Cancel;
        // Counted before the loop appends anything, so it tells how many criteria the dialog was
        // opened with.
        vistos = d->Q_Criterio->RecordCount();
        for (const QStringList &c : criterios) {
            d->Q_Criterio->Append();
            d->Q_Criterio->FieldByName("CAMPO").SetAsString(c[0]);
            d->Q_Criterio->FieldByName("OPERADOR").SetAsString(c[1]);
            d->Q_Criterio->FieldByName("VALOR1").SetAsString(c[2]);
            d->Q_Criterio->Post();
        }
        return ModalResult::OK;
    });
    criterios = {{"VALOR", "MAIOR", "300"}};
    f->B_Filtro->Click();
    EXPECT_EQ(f->MainTable->RecordCount(), 2);
    EXPECT_EQ(f->Q_Criterio_Filtro2->RecordCount(), 1);
    const QStringList filtrado = f->MainTable->SQL.Lines();
    EXPECT_TRUE(filtrado.contains("  \"valor\" > 300"));
    EXPECT_TRUE(filtrado.contains("ORDER BY CODIGO")) << "the list's own order, inside the filtered statement";

    // "trezentos" cannot be compared with a numeric column. The dialog then holds two criteria,
    // but after the refusal the stored set must still have one and the list its two rows.
    criterios = {{"VALOR", "IGUAL", "trezentos"}};
    f->B_Filtro->Click();
    EXPECT_EQ(vistos, 1) << "the dialog starts with the last good criteria";
    EXPECT_EQ(mensagens, QStringList{"Erro no Critério de Seleção!"});
    EXPECT_EQ(f->MainTable->SQL.Lines(), filtrado);
    EXPECT_EQ(f->MainTable->RecordCount(), 2);
    EXPECT_EQ(f->Q_Criterio_Filtro2->RecordCount(), 1);
    f->Close();
    f->Free();
}

// A criterion on each visible column of the sample list finds its rows.
TEST_F(EntryGridTest, Generation5FilterOnEachVisibleColumn)
{
    struct Case {
        const char *campo, *operador, *valor;
        QList<int> codigos;
    };
    const Case cases[] = {
        {"CODIGO", "IGUAL", "2", {2}},
        {"NOME", "INICIADO", "Banco", {2}},
        {"VALOR", "MAIOR", "300", {1, 2}},
        {"DATA_CADASTRO", "IGUAL", "15/03/2026", {3}},
    };
    auto *f = Form::CreateForm<TF_Exemplo_Lista>(nullptr);
    f->Show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.campo);
        QStringList mensagens;
        ScopedModalHook hook([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Message) {
                mensagens << r.text;
                return ModalResult::OK;
            }
            auto *d = qobject_cast<TF_FiltroGlobal2_Class *>(r.window);
            if (!d)
                return ModalResult::Cancel;
            // Reopening the criteria query drops what the previous case left in it. Otherwise
            // "Banco" would still apply to the VALOR case and yield only row 2, not rows 1 and 2.
            d->Q_Criterio->Close();
            d->Q_Criterio->Open();
            d->Q_Criterio->Append();
            d->Q_Criterio->FieldByName("CAMPO").SetAsString(c.campo);
            d->Q_Criterio->FieldByName("OPERADOR").SetAsString(c.operador);
            d->Q_Criterio->FieldByName("VALOR1").SetAsString(c.valor);
            d->Q_Criterio->Post();
            return ModalResult::OK;
        });
        f->B_Filtro->Click();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
        QList<int> codigos;
        for (f->MainTable->First(); !f->MainTable->Eof(); f->MainTable->Next())
            codigos << f->MainTable->FieldByName("CODIGO").AsInteger();
        EXPECT_EQ(codigos, c.codigos);
    }
    f->Close();
    f->Free();
}

TEST_F(EntryGridTest, Generation2FiltersFromTheInitialStatement)
{
    auto *f = Form::CreateForm<Lista2>(nullptr);
    f->Show();
    // Accepts whatever opens during the direct filter calls; a nested hook takes over below where
    // the dialog's content matters.
    ScopedModalHook hook([&](ModalRequest &) { return ModalResult::OK; });
    f->AplicaFiltro("VALOR > 100");
    EXPECT_EQ(f->MainTable->RecordCount(), 2);
    EXPECT_EQ(f->ULTIMA_CONDICAO_EXTRA, "VALOR > 100");
    EXPECT_EQ(f->MainTable->SQL.Text(),
              "SELECT * FROM ( SELECT CODIGO, NOME, VALOR FROM KAVRO.DEMO_CADASTRO\n) X where (VALOR > 100)\n");
    // The list's statement with a clerk's condition runs under the free
    // condition's time limit (10 s unless the deployment sets another).
    EXPECT_EQ(f->MainTable->StatementTimeout(), 10000);
    // A title sort is remembered as the next filter's sort.
    f->Grid->ClickTitle(f->Grid->ColumnByField("NOME"));
    EXPECT_EQ(f->ULTIMO_ORDER_BY_Filtro, "\"nome\"");
    // Replaces the first condition and does not add to it. Only row 1, at 1500.25, exceeds 1000,
    // and the remembered "nome" sort comes back as the closing order by.
    f->AplicaFiltro("VALOR > 1000");
    EXPECT_EQ(f->MainTable->RecordCount(), 1);
    EXPECT_TRUE(f->MainTable->SQL.Text().endsWith("/* Clausula ORDER BY */ order by nome\n"));
    // The visible filter starts with the remembered condition and sort; a
    // cancel changes nothing.
    QString memo, ordem;
    {
        // Copies the dialog's fields while it is open, then cancels, so the statement and the
        // remembered condition can be compared with their values from before.
        ScopedModalHook visivel([&](ModalRequest &r) {
            if (auto *d = qobject_cast<TF_FiltroGlobal_Class *>(r.window)) {
                memo = d->MemoWhere->Text();
                ordem = d->OrdemCommaText();
            }
            return ModalResult::Cancel;
        });
        const QString filtrado = f->MainTable->SQL.Text();
        f->ULTIMO_CRITERIO_Filtro = "NOME LIKE 'A%'";
        f->B_Filtro->Click();
        EXPECT_EQ(memo, "NOME LIKE 'A%'");
        EXPECT_EQ(ordem, "nome");
        EXPECT_EQ(f->MainTable->SQL.Text(), filtrado);
        EXPECT_EQ(f->ULTIMO_CRITERIO_Filtro, "NOME LIKE 'A%'");
    }
    // A refused condition: the box, the silent Abort, the list as it was.
    const QString antes = f->MainTable->SQL.Text();
    EXPECT_THROW(f->AplicaFiltro("VALOR >> 1"), Abort);
    EXPECT_EQ(f->MainTable->SQL.Text(), antes);
    // Without a condition the list's own statement runs without the limit.
    f->ULTIMO_CRITERIO_Filtro.clear();
    // With no condition the filter is lifted: all three rows return and the timeout goes back to
    // 0.
    f->AplicaFiltro("");
    EXPECT_EQ(f->MainTable->RecordCount(), 3);
    EXPECT_EQ(f->MainTable->StatementTimeout(), 0);
    f->Close();
    f->Free();
}

} // namespace
