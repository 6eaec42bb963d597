/*
 * Drives the window that lists the return reasons, and its detail window, through their own
 * controls, then checks the list and the stored rows. SetUp shows the list and keeps the detail
 * window in D; a test puts its actions in janela, which is called with the detail window when a
 * button or a double-click on the grid opens it. Saves go to the real table, so TearDown repairs
 * it with execAdmin.
 */
#include "purchases/returns/U_MotivoDevolucao.h"

#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QTest>

namespace {

class MotivoDevolucaoTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        F_MotivoDevolucao = Form::CreateForm<TF_MotivoDevolucao>(nullptr);
        F_MotivoDevolucao->Show();
        // Read only after CreateForm, since the global is expected to be set by then; D does not
        // own the window and TearDown frees just the list form.
        D = F_MotivoDevolucaoDetalhe;
    }
    void TearDown() override
    {
        F_MotivoDevolucao->Close();
        // The global is already null when Free runs, so nothing can reach the form through it
        // during or after its destruction.
        std::exchange(F_MotivoDevolucao, nullptr)->Free();
        // Reasons created by a test take codes from 100 up; 941 and 942 lie in that range but
        // belong to the fixed data and must stay. Reason 1 is then restored because one test makes
        // it inactive.
        testsupport::execAdmin("DELETE FROM kavro_ven.motivo_devolucao_venda WHERE codigo_motivo_devolucao_venda >= 100 "
                               "AND codigo_motivo_devolucao_venda NOT IN (941, 942)");
        testsupport::execAdmin("UPDATE kavro_ven.motivo_devolucao_venda SET ativo = 1, descricao = 'Produto avariado' "
                               "WHERE codigo_motivo_devolucao_venda = 1");
        DataBaseTest::TearDown();
    }
    // Gives code/weight break/confirmation for each row in the query's order. The walk leaves the
    // query at its end, so a test that needs a certain record has to Locate it afterwards.
    QStringList listados() const
    {
        QStringList r;
        Query *q = F_MotivoDevolucao->Q_MotivoDevolucao;
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA")).AsString() + u'/' +
                     q->FieldByName(QStringLiteral("DESCRICAO_QUEBRA_PESO")).AsString() + u'/' +
                     q->FieldByName(QStringLiteral("DESCRICAO_CONFIRMAR")).AsString();
        return r;
    }
    // Replaces the description as a user would: the old text is deleted, the new one typed, and
    // the focus moves to another control so that the edit is left before B_Grava is clicked.
    void digita(const QString &texto)
    {
        D->DBEdit1->setFocus(Qt::TabFocusReason);
        D->DBEdit1->selectAll();
        QTest::keyClick(D->DBEdit1, Qt::Key_Delete);
        QTest::keyClicks(D->DBEdit1, texto);
        D->ckbAtivo->setFocus(Qt::TabFocusReason);
    }
    TF_MotivoDevolucaoDetalhe *D = nullptr;
};

TEST_F(MotivoDevolucaoTest, TheListShowsTheActiveOrInactiveReasonsWithTheirFlags)
{
    EXPECT_EQ(F_MotivoDevolucao->Caption(), "Motivo Devolução");
    EXPECT_EQ(listados(), QStringList({"1/Não/Sim", "2/Sim/Sim", "3/Não/Não", "941/Não/Sim", "942/Não/Sim"}));
    F_MotivoDevolucao->rdgAtivos->SetItemIndex(1);
    // The click handler is called directly after the index is set, so the list is refreshed
    // whether or not SetItemIndex raises the event.
    F_MotivoDevolucao->rdgAtivosClick(F_MotivoDevolucao->rdgAtivos);
    EXPECT_EQ(listados(), QStringList({"4/Não/Sim"}));
}

// A new reason starts active, confirmed at reception and without weight
// break, with its code from the sequence; saved, it is listed at once.
TEST_F(MotivoDevolucaoTest, ANewReasonTakesItsDefaultsAndItsCodeFromTheSequence)
{
    QStringList marcadas;
    bool quebraLivre = false;
    // Runs while B_Novo's click is still in progress, so the state of the boxes is copied into
    // locals and compared after the window is done; it is recorded before typing and saving can
    // change it.
    janela = [&](Form *w) {
        EXPECT_EQ(w, D);
        EXPECT_EQ(D->Caption(), "Motivo Devolução Detalhe");
        for (DBCheckBox *c : {D->ckbQuebraPeso, D->ckbConfirmar, D->ckbAtivo})
            if (c->isChecked())
                marcadas << c->objectName();
        quebraLivre = D->ckbQuebraPeso->isEnabled();
        digita(QStringLiteral("Embalagem violada"));
        D->B_Grava->Click();
        return ModalResult::None;
    };
    F_MotivoDevolucao->B_Novo->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(marcadas, QStringList({"ckbConfirmar", "ckbAtivo"}));
    EXPECT_TRUE(quebraLivre);
    // The code condition proves that the number came from the range that TearDown cleans; a lower
    // code would give no row here.
    EXPECT_EQ(valor("SELECT concat_ws('/', quebra_peso, confirmar_motivo, ativo) FROM kavro_ven.motivo_devolucao_venda "
                    "WHERE descricao = 'Embalagem violada' AND codigo_motivo_devolucao_venda >= 100"),
              "0/1/1");
    // The five active reasons plus the new one, without the test asking for a refresh.
    EXPECT_EQ(listados().size(), 6) << listados().join(u' ').toStdString();
}

// A saved weight-break reason keeps its mark: the box is locked in the
// window and the table refuses the change; a reason without it may take it.
TEST_F(MotivoDevolucaoTest, AWeightBreakReasonCannotBeUnmarked)
{
    Query *q = F_MotivoDevolucao->Q_MotivoDevolucao;
    // Reason 2 has the weight-break mark and reason 1 does not. The flag habilitada starts as the
    // opposite of what is expected, so a window that never opens makes the check fail instead of
    // passing by chance.
    for (const auto &[codigo, livre] : {std::pair{2, false}, std::pair{1, true}}) {
        ASSERT_TRUE(q->Locate(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), Variant(codigo)));
        bool habilitada = !livre;
        janela = [&](Form *) {
            habilitada = D->ckbQuebraPeso->isEnabled();
            // Leaves without saving, so neither reason is changed by this check.
            D->B_Sair->Click();
            return ModalResult::None;
        };
        F_MotivoDevolucao->B_Altera->Click();
        EXPECT_EQ(habilitada, livre) << codigo;
    }
    // Goes straight to the table, without the window, to show that the rule also holds in the
    // database.
    EXPECT_THROW(testsupport::execAdmin("UPDATE kavro_ven.motivo_devolucao_venda SET quebra_peso = 0 "
                                        "WHERE codigo_motivo_devolucao_venda = 2"),
                 std::exception);
}

// Saved as inactive while the list shows the active ones: gone from the list.
TEST_F(MotivoDevolucaoTest, AReasonSavedAsInactiveLeavesTheActiveList)
{
    Query *q = F_MotivoDevolucao->Q_MotivoDevolucao;
    ASSERT_TRUE(q->Locate(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), Variant(1)));
    janela = [&](Form *) {
        // The click lands near the left edge at half height, on the box itself; reason 1 is
        // active, so one click clears the mark.
        QTest::mouseClick(D->ckbAtivo, Qt::LeftButton, {}, QPoint(6, D->ckbAtivo->height() / 2));
        D->B_Grava->Click();
        return ModalResult::None;
    };
    // Opens the detail window through the grid's double-click handler, the other way in besides
    // B_Altera.
    F_MotivoDevolucao->DBGrid1->OnDblClick(F_MotivoDevolucao->DBGrid1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(valor("SELECT ativo FROM kavro_ven.motivo_devolucao_venda WHERE codigo_motivo_devolucao_venda = 1"), "0");
    EXPECT_EQ(listados(), QStringList({"2/Sim/Sim", "3/Não/Não", "941/Não/Sim", "942/Não/Sim"}));
}

} // namespace
