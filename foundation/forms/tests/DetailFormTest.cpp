/*
 * Drives a small record window over an in-memory table, without a database, and checks the field
 * flag helpers. In the window test each opening call hands control to a modal hook, which acts as
 * the user and must finish with the window closed or ready to be closed. The same window serves
 * all the openings in turn, so whatever one mode switches off has to be undone for the next.
 */
#include "foundation/forms/U_DetailGrid.h"

#include "platform/db/MemTable.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/tests/UiTestApp.h"

#include <gtest/gtest.h>

namespace {

// Creates its dataset in the constructor, so a test can insert or read flags at once.
class Tabela : public MemTable
{
public:
    Tabela()
    {
        AddField("A", FieldType::String, 10);
        AddField("B", FieldType::Integer);
        AddField("C", FieldType::String, 10);
        CreateDataSet();
    }
};

class Janela : public TF_Detail_Grid
{
public:
    // The edits are plain ones with no field behind them, so the tests write to the table directly
    // instead of typing.
    explicit Janela(QWidget *owner) : TF_Detail_Grid(owner)
    {
        E_A = new Edit(Client(), "E_A");
        E_B = new Edit(Client(), "E_B");
        Client()->AddRow("A", E_A);
        Client()->AddRow("B", E_B);
        FirstTabField = E_A;
    }
    Edit *E_A, *E_B;
};

class DetailFormTest : public ::testing::Test
{
protected:
    void SetUp() override { uiTestApp(); }
};

TEST_F(DetailFormTest, SimpleRecordWindowModes)
{
    Tabela t;
    auto *f = Form::CreateForm<Janela>(nullptr);
    {
        // 'N': OK posts and starts the next row; closing then drops that row.
        ScopedModalHook hook([&](ModalRequest &) {
            EXPECT_EQ(t.State(), DataSetState::Insert);
            t.FieldByName("A").SetAsString("um");
            // OK posts "um" and leaves the window open on a fresh insert, which is why the state
            // is still Insert afterwards.
            f->B_OK->Click();
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(t.State(), DataSetState::Insert);
            t.FieldByName("A").SetAsString("rascunho");
            f->Close();
            return ModalResult::None;
        });
        f->NovoRegistro(&t);
    }
    // One row: "um" was posted, while "rascunho" was dropped by the close.
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.State(), DataSetState::Browse);
    {
        // 'C': the controls are off, OK only closes; 'A' afterwards finds them on again.
        ScopedModalHook hook([&](ModalRequest &) {
            // Off means disabled here, while OK stays usable as the way out of viewing.
            EXPECT_FALSE(f->E_A->isEnabled());
            EXPECT_TRUE(f->B_OK->Enabled());
            f->B_OK->Click();
            return ModalResult::None;
        });
        f->ConsultaRegistro(&t);
    }
    {
        ScopedModalHook hook([&](ModalRequest &) {
            EXPECT_TRUE(f->E_A->isEnabled());
            EXPECT_EQ(t.State(), DataSetState::Edit);
            t.FieldByName("A").SetAsString("dois");
            f->Close(); // without OK: cancelled
            return ModalResult::None;
        });
        f->AlteraRegistro(&t);
    }
    // The edit to "dois" was cancelled, so the posted value is back.
    EXPECT_EQ(t.FieldByName("A").AsString(), "um");
    {
        QStringList mensagens;
        ScopedModalHook hook([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Message)
                mensagens << r.text;
            return ModalResult::OK;
        });
        // Without a dataset the window reports the problem and returns without opening.
        f->AlteraRegistro(nullptr);
        EXPECT_EQ(mensagens, QStringList{"Procedimento inválido de ativação do formulário."});
        EXPECT_FALSE(f->isVisible());
    }
    f->Free();
}

TEST_F(DetailFormTest, UpdateFlagsOfFields)
{
    Tabela t;
    // Set so that the check below can show SetFlagField clearing it.
    t.FieldByName("A").SetRequired(true);
    // The given flags replace the old ones: A loses pfInUpdate and pfInWhere, which the unlisted B
    // still has.
    TCF_Global_Form7::SetFlagField(&t, {"A", "C"}, pfInKey | pfHidden);
    EXPECT_EQ(t.FieldByName("A").ProviderFlags(), unsigned(pfInKey | pfHidden));
    EXPECT_FALSE(t.FieldByName("A").Required());
    EXPECT_EQ(t.FieldByName("B").ProviderFlags(), unsigned(pfInUpdate | pfInWhere));
    EXPECT_THROW(TCF_Global_Form7::SetFlagField(&t, {"B", "X"}, pfInUpdate), std::exception);
    EXPECT_EQ(t.FieldByName("B").ProviderFlags(), unsigned(pfInUpdate)); // handled before the failure

    Tabela k;
    // Listed fields gain pfInKey and keep the other two flags; the unlisted C loses pfInWhere.
    TCF_Global_Form7::SetFlagKey(&k, {"A", "B"});
    EXPECT_EQ(k.FieldByName("A").ProviderFlags(), unsigned(pfInUpdate | pfInWhere | pfInKey));
    EXPECT_EQ(k.FieldByName("B").ProviderFlags(), unsigned(pfInUpdate | pfInWhere | pfInKey));
    EXPECT_EQ(k.FieldByName("C").ProviderFlags(), unsigned(pfInUpdate));
    // "a" matches nothing, so A is treated as unlisted and loses pfInWhere. Its pfInKey from the
    // previous call stays, because unlisted fields are not reset.
    TCF_Global_Form7::SetFlagKey(&k, {"a"}); // exact names only
    EXPECT_EQ(k.FieldByName("A").ProviderFlags(), unsigned(pfInUpdate | pfInKey));
}

} // namespace
