/*
 * Tests the form builders against the example database in two ways. The first test opens a detail
 * window made only with builders, edits record 2 and adds a child row through the keyboard, then
 * reads the table back. The second attaches the grid event helpers to a plain grid, writes each
 * event down as text and compares the whole sequence, so a missing, extra or misplaced event fails
 * it.
 */
#include "DbFixture.h"
#include "Exemplo.h"

#include "foundation/forms/Construtores.h"

#include <QApplication>
#include <QGroupBox>
#include <QLayout>
#include <QTest>

namespace {

using namespace Construtores;

// A detail window laid out only with the builders: a framed group with a
// code and its description, a currency field and a flag, and a child
// register with its button bar and grid menu.
class TF_Construida : public TF_DetailGrid5
{
public:
    explicit TF_Construida(QWidget *Owner = nullptr) : TF_DetailGrid5(Owner)
    {
        setObjectName(QStringLiteral("TF_Construida"));
        Panel *geral = Grupo(Client(), QStringLiteral("Identificação"));
        // One call yields two edits: the code field returned here and a description bound to NOME,
        // which the test finds under the name E_Codigo_Descricao.
        E_Codigo = Codigo(geral, QStringLiteral("E_Codigo"), QStringLiteral("Código"), QStringLiteral("CODIGO"),
                          QStringLiteral("NOME"));
        B_Pesquisa = BotaoDePesquisa(E_Codigo);
        B_Pesquisa->OnClick = [this](QObject *) { ++pesquisas; };
        E_Valor = Campo<DBCurrencyEdit>(geral, QStringLiteral("E_Valor"), QStringLiteral("Valor"), QStringLiteral("VALOR"));
        // S and N are the values stored for ticked and unticked. The test sees the box checked,
        // clicks it once and expects N in the table.
        C_Ativo = Marca(geral, QStringLiteral("C_Ativo"), QStringLiteral("Ativo"), QStringLiteral("ATIVO"),
                        QStringLiteral("S"), QStringLiteral("N"));

        // Reads the same table as the record being edited, so the row added through this grid can
        // be checked there by its code.
        Q_Outros = Consulta(this, QStringLiteral("Q_Outros"),
                            QStringLiteral("SELECT * FROM KAVRO.DEMO_CADASTRO ORDER BY CODIGO"), ExemploSQL::Cadastro);
        Panel *outros = Grupo(Client(), QStringLiteral("Outros cadastros"));
        Grade = new DBGrid(outros, QStringLiteral("Grade"), Q_Outros);
        Grade->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
        QWidget *barra = Barra(outros);
        B_Adiciona = Botao(barra, QStringLiteral("B_Adiciona"), QStringLiteral("Adiciona"), QStringLiteral("Novo cadastro"));
        outros->AddRow(Grade);
        Menu = new PopupMenu(this, QStringLiteral("Menu"));
        // The shortcut presses the button instead of repeating its work. Its OnClick is set only
        // further down, which is fine because Click looks it up when the key is pressed.
        Menu->Add(QStringLiteral("Adiciona1"), QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert),
                  [this](QObject *) { B_Adiciona->Click(); });
        MenuDaGrade(this, Menu, Grade);
        B_Adiciona->OnClick = [this](QObject *) {
            Q_Outros->Append();
            Q_Outros->FieldByName(QStringLiteral("CODIGO")).SetAsInteger(20);
            Q_Outros->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Filial Oeste"));
            Q_Outros->Post();
        };
        FirstTabField = E_Codigo;
    }

    DBEdit *E_Codigo;
    SpeedButton *B_Pesquisa;
    // Counts the presses of the search button, so that the F3 test can tell exactly one from none
    // or several.
    int pesquisas = 0;
    DBCurrencyEdit *E_Valor;
    DBCheckBox *C_Ativo;
    Query *Q_Outros;
    DBGrid *Grade;
    SpeedButton *B_Adiciona;
    PopupMenu *Menu;
};

class ConstrutoresTest : public FormsDbTest
{};

TEST_F(ConstrutoresTest, ADetailWindowLaidOutWithTheBuildersEditsTheRecordAndItsChildRegister)
{
    Q_Exemplo lista;
    lista.Open();
    // The window edits the row the list stands on, so the test stops here if record 2 cannot be
    // found.
    ASSERT_TRUE(lista.Locate(QStringLiteral("CODIGO"), Variant(2)));
    auto *f = Form::CreateForm<TF_Construida>(nullptr);
    // The hook has to be in place before AlteraRegistro is called, because that call shows the
    // window and the checks inside the hook run while it is open.
    ScopedModalHook hook([&](ModalRequest &r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::Window);
        // The fields show the record; the description is read-only and out of the Tab order.
        auto *descricao = f->findChild<DBEdit *>(QStringLiteral("E_Codigo_Descricao"));
        EXPECT_TRUE(descricao && descricao->isReadOnly() && descricao->focusPolicy() == Qt::NoFocus);
        EXPECT_EQ(descricao ? descricao->text() : QString(), QStringLiteral("Banco de Sementes"));
        EXPECT_EQ(f->E_Codigo->text(), QStringLiteral("2"));
        // Its search button stands between code and description; F3 presses it.
        auto *linha = f->E_Codigo->parentWidget()->layout();
        // Checks places relative to the code field: if it is at position 0 of its row, the button
        // must be at 1 and the description at 2.
        EXPECT_EQ(linha->indexOf(f->B_Pesquisa), linha->indexOf(f->E_Codigo) + 1);
        EXPECT_EQ(linha->indexOf(descricao), linha->indexOf(f->E_Codigo) + 2);
        QTest::keyClick(f->E_Codigo, Qt::Key_F3);
        EXPECT_EQ(f->pesquisas, 1);
        EXPECT_EQ(f->E_Valor->text(), QStringLiteral("320,00"));
        // Climbs three parents from the code field to reach the group box, so this line depends on
        // how deeply the builders nest their panels.
        auto *grupo = qobject_cast<QGroupBox *>(f->E_Codigo->parentWidget()->parentWidget()->parentWidget());
        EXPECT_EQ(grupo ? grupo->title() : QString(), QStringLiteral("Identificação"));
        EXPECT_EQ(f->B_Adiciona->toolTip(), QStringLiteral("Novo cadastro"));
        EXPECT_TRUE(f->C_Ativo->isChecked());
        f->C_Ativo->click();

        // The child register: Insert on its grid presses the bar's button; its
        // statements write the new row.
        f->Q_Outros->Open();
        // The key press goes to the grid's inner view, which needs the focus for the Insert
        // shortcut to act.
        f->Grade->View()->setFocus();
        QTest::keyClick(f->Grade->View(), Qt::Key_Insert);
        f->Q_Outros->ApplyUpdates();
        f->Q_Outros->CommitUpdates();

        f->B_Grava->Click();
        return ModalResult::None;
    });
    f->AlteraRegistro(&lista);
    // Any collected error text is printed with the failure, which shows the cause before the table
    // values are compared.
    EXPECT_TRUE(erros.isEmpty()) << erros.join("\n").toStdString();
    EXPECT_EQ(valor("SELECT ativo FROM kavro.demo_cadastro WHERE codigo = 2"), "N");
    EXPECT_EQ(valor("SELECT nome FROM kavro.demo_cadastro WHERE codigo = 20"), "Filial Oeste");
    f->Free();
}

TEST_F(ConstrutoresTest, GridEventsFollowTheColumnsTheKeysAndTheFocus)
{
    Form f;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("SELECT CODIGO, NOME, VALOR FROM KAVRO.DEMO_CADASTRO WHERE CODIGO > :C ORDER BY CODIGO"));
    q.ParamByName(QStringLiteral("C")).SetAsInteger(0);
    q.Open();
    auto *grade = new DBGrid(f.Client(), QStringLiteral("Grade"), &q);
    for (const char *c : {"CODIGO", "NOME", "VALOR"})
        grade->AddColumn(QLatin1String(c), QLatin1String(c), 80);
    grade->SetReadOnly(false);
    f.Client()->AddRow(grade);
    auto *outro = new Edit(f.Client(), QStringLiteral("Outro"));
    f.Client()->AddRow(outro);
    QStringList eventos;
    AoMudarColuna(grade, [&](DBGridColumn *saiu, DBGridColumn *entrou) {
        // Written as left>entered, with "-" where there is no column on that side. Moving from the
        // first column to the second gives "CODIGO>NOME".
        eventos << (saiu ? saiu->FieldName : QStringLiteral("-")) + QStringLiteral(">") + (entrou ? entrou->FieldName : QStringLiteral("-"));
    });
    TeclaDaGrade(grade, QKeySequence(Qt::Key_F3), [&] { eventos << QStringLiteral("F3 ") + grade->FocusedColumn()->FieldName; });
    AoDigitarNaGrade(grade, [&] { eventos << QStringLiteral("digitou"); });
    AoSair(grade, [&] { eventos << QStringLiteral("saiu"); });
    f.Show();
    QApplication::setActiveWindow(&f);
    grade->View()->setFocus();
    grade->SetSelectedIndex(0);
    // Discards whatever showing the form, focusing the grid and choosing column 0 produced, so the
    // comparison starts from a known state.
    eventos.clear();
    grade->SetSelectedIndex(1);
    grade->SetSelectedIndex(1); // the same column: nothing
    grade->SetSelectedIndex(2);
    QTest::keyClick(grade->View(), Qt::Key_F3);
    // VALOR is the last column, so the key has no further column to go to, and as it types no
    // character it must not report "digitou" either.
    QTest::keyClick(grade->View(), Qt::Key_Right); // no character
    QTest::keyClick(grade->View(), Qt::Key_5);
    QApplication::processEvents();
    // The focus may now be in the cell editor. Bringing it back to the view must not count as
    // leaving the grid, since the expected list has no "saiu" for it.
    if (QApplication::focusWidget() != grade->View())
        grade->View()->setFocus(); // the cell editor the digit opened
    outro->setFocus();
    grade->View()->setFocus();
    outro->setFocus();
    // Two column changes, one F3 on VALOR and one typed digit are followed by two exits, one for
    // each time the focus went to the other field.
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("CODIGO>NOME"), QStringLiteral("NOME>VALOR"), QStringLiteral("F3 VALOR"),
                                    QStringLiteral("digitou"), QStringLiteral("saiu"), QStringLiteral("saiu")}));
    // Drops the edit begun by the typed 5 before the query and the form are destroyed.
    q.Cancel();
}

} // namespace
