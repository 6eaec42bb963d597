/*
 * Drives the table-type and unit-of-measure windows through their own controls and checks the
 * result in the form, in the collected messages and in the database. A test first stores in janela
 * the callback that will act on the record window, then clicks the button or fires the double
 * click that opens it, so the callback runs inside that call and the checks come after it. The
 * fixtures keep the windows in global pointers and share one database, so what a test saves has to
 * be undone before the next one starts.
 */
#include "entities/core/U_Tipo_Tabela.h"
#include "entities/core/U_Unidade_Medida.h"
#include "entities/core/tests/RespostasTeste.h"

#include "foundation/lookups/C_PesquisaGlobal.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QTest>

namespace {

// Types into a field of a record window and leaves it, as a user does.
void digita(DBEdit *e, const QString &texto, QWidget *proximo)
{
    // Selecting all and pressing Delete empties the field first, so an existing record's text is
    // replaced and not appended to. Moving the focus to proximo makes the field lose focus, so
    // work tied to leaving it happens before the caller reads another control or saves.
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texto);
    proximo->setFocus(Qt::TabFocusReason);
}

// Opens a fresh list window for each test and puts the table back to its starting rows afterwards.
class TipoTabelaTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        F_Tipo_Tabela = Form::CreateForm<TF_Tipo_Tabela>(nullptr);
        F_Tipo_Tabela->Show();
    }
    void TearDown() override
    {
        F_Tipo_Tabela->Close();
        F_Tipo_Tabela->Free();
        F_Tipo_Tabela = nullptr;
        // Rows 1 to 3 are the starting data and stay; what the tests insert has a higher id and
        // goes. Row 1 survives this delete, so the update after it resets the flag and description
        // by hand. A test that changes another column or row needs its own restore here.
        testsupport::execAdmin("DELETE FROM kavro_ven.tipo_tabela WHERE id_tipo_tabela > 3");
        testsupport::execAdmin("UPDATE kavro_ven.tipo_tabela SET tabela_custo = 0, descricao = 'TABELA PADRÃO DE VENDA' "
                               "WHERE id_tipo_tabela = 1");
        DataBaseTest::TearDown();
    }
    // The grid's text of a column of the current row.
    QString mostra(const char *coluna) const
    {
        // Reads the query's current record, not the painted cell, so the answer depends on where
        // the cursor stands after a save or a Locate.
        return F_Tipo_Tabela->Q_Tipo_Tabela->FieldByName(QLatin1String(coluna)).AsString();
    }
};

TEST_F(TipoTabelaTest, ANewTypeIsASalesTableThatAllowsPriceChanges)
{
    QStringList marcadas;
    // Captures marcadas by reference, which works because the callback runs during the B_Novo
    // click below, while the local is alive. The boxes are read before anything is typed, so the
    // list holds the defaults of a new record.
    janela = [&](Form *w) {
        auto *d = qobject_cast<TF_Tipo_Tabela_Detalhe *>(w);
        EXPECT_NE(d, nullptr);
        EXPECT_EQ(d->Caption(), "Detalhes Tipo Tabela");
        for (DBCheckBox *c : {d->C_Necessita_Aprovacao, d->C_Permitir_Alterar_Preco, d->C_Tabela_Custo,
                              d->C_Tabela_Venda, d->C_Campanha_Venda})
            if (c->isChecked())
                marcadas << c->objectName();
        digita(d->E_Descricao, QStringLiteral("TABELA ATACADO"), d->C_Tabela_Venda);
        d->B_Grava->Click();
        return ModalResult::None;
    };
    F_Tipo_Tabela->B_Novo->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // The comparison depends on order: names are collected in the order of the loop, so
    // C_Permitir_Alterar_Preco comes before C_Tabela_Venda.
    EXPECT_EQ(marcadas, QStringList({"C_Permitir_Alterar_Preco", "C_Tabela_Venda"}));
    // Read by position, 0/0/1/0/1/0 means only permitir_alterar_preco and tabela_venda are set.
    // The id condition also requires the new row to be numbered above 100, well clear of the rows
    // that TearDown keeps.
    EXPECT_EQ(valor("SELECT concat_ws('/', necessita_aprovacao, necessita_permissao, permitir_alterar_preco, "
                    "tabela_custo, tabela_venda, campanha_venda) FROM kavro_ven.tipo_tabela "
                    "WHERE descricao = 'TABELA ATACADO' AND id_tipo_tabela > 100"),
              "0/0/1/0/1/0");
    // The grid shows the saved row's flags without a reload; the record window is gone.
    EXPECT_EQ(mostra("DESCRICAO"), "TABELA ATACADO");
    // The query gives the flags as words: a stored 1 reads "Sim" and a stored 0 reads "Não".
    EXPECT_EQ(QStringList({mostra("CONFIRMAR"), mostra("ALTERACAO"), mostra("CUSTO"), mostra("VENDA")}),
              QStringList({"Não", "Sim", "Não", "Sim"}));
    EXPECT_EQ(F_Tipo_Tabela_Detalhe, nullptr);
}

TEST_F(TipoTabelaTest, AChangedFlagShowsInTheGridRightAfterSaving)
{
    // The double click opens the current row, so the cursor must be on type 1 first. The flag must
    // also start as "Não", because the click toggles it and would otherwise switch it off;
    // TearDown restores that state.
    ASSERT_TRUE(F_Tipo_Tabela->Q_Tipo_Tabela->Locate(QStringLiteral("ID_TIPO_TABELA"), Variant(1)));
    ASSERT_EQ(mostra("CUSTO"), "Não");
    janela = [&](Form *w) {
        auto *d = qobject_cast<TF_Tipo_Tabela_Detalhe *>(w);
        // Six pixels from the left edge at half height lands on the box itself, not on the empty
        // part of a wide control.
        QTest::mouseClick(d->C_Tabela_Custo, Qt::LeftButton, {}, QPoint(6, d->C_Tabela_Custo->height() / 2));
        d->B_Grava->Click();
        return ModalResult::None;
    };
    // Calls the handler directly with the grid as sender, so no cell position is involved and the
    // row chosen by Locate is used.
    F_Tipo_Tabela->DBGrid1->OnDblClick(F_Tipo_Tabela->DBGrid1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(mostra("CUSTO"), "Sim");
    EXPECT_EQ(valor("SELECT tabela_custo FROM kavro_ven.tipo_tabela WHERE id_tipo_tabela = 1"), "1");
}

// Adds to the base fixture a hook that answers questions with No, and the search window that the
// CTe look-up opens.
class UnidadeMedidaTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // Questions are answered No.
        hook_ = RespondeComo(janela, mensagens, titulos_, resposta_);
        TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
        F_Unidade_Medida = Form::CreateForm<TF_Unidade_Medida>(nullptr);
        F_Unidade_Medida->Show();
        // D is borrowed from the list form and is valid only until that form is freed in TearDown.
        D = F_Unidade_Medida->F_Unidade_Medida_Detalhe;
    }
    void TearDown() override
    {
        F_Unidade_Medida->Close();
        F_Unidade_Medida->Free();
        F_Unidade_Medida = nullptr;
        TF_PesquisaGlobal5->Free();
        TF_PesquisaGlobal5 = nullptr;
        // Keeps the four starting units by code. A test that renames one of them must rename it
        // back itself, since the row under its new code would be deleted here.
        testsupport::execAdmin("DELETE FROM kavro_mat.unidade_medida WHERE codigo_unidade_medida NOT IN "
                               "('TN', 'UN', 'CX', 'LT')");
        // The hook is released before the base fixture is torn down, the reverse of the order in
        // SetUp.
        hook_.reset();
        DataBaseTest::TearDown();
    }
    // A new unit typed in the record window and saved (or refused).
    void nova(const char *sigla, const char *descricao, const char *cte)
    {
        // The arguments are captured by value because janela still holds this callback after nova
        // returns.
        janela = [=, this](Form *) {
            digita(D->E_Sigla, QString::fromUtf8(sigla), D->E_Descricao);
            digita(D->E_Descricao, QString::fromUtf8(descricao), D->E_Unidade_Cte);
            // Focus goes back to E_Descricao so that the CTe field is left before its description
            // is read; the description is taken before saving, while the record is still on
            // screen.
            digita(D->E_Unidade_Cte, QString::fromUtf8(cte), D->E_Descricao);
            descricaoCte = D->E_Descricao_Cte->Text();
            D->B_Grava->Click();
            return ModalResult::None;
        };
        F_Unidade_Medida->B_Novo->Click();
    }
    QString unidade(const char *sigla)
    {
        // concat_ws skips NULL, so a unit without a CTe link gives two parts, as in "PEÇA/D", and
        // a linked one three, as in "QUILOGRAMA/D/01".
        return valor(QStringLiteral("SELECT concat_ws('/', descricao, fator, unidade_medida_cte) FROM "
                                    "kavro_mat.unidade_medida WHERE codigo_unidade_medida = '%1'")
                         .arg(QLatin1String(sigla)));
    }

    TF_Unidade_Medida_Detalhe *D = nullptr;
    QString descricaoCte;
    QStringList titulos_;
    const ModalResult resposta_ = ModalResult::No;
    // Declared last so that it is destroyed before titulos_ and resposta_, which it was built
    // with.
    std::unique_ptr<ScopedModalHook> hook_;
};

TEST_F(UnidadeMedidaTest, KgIsStoredAsKGWithItsCteLinkAndANewUnitIsDecimal)
{
    // The abbreviation is typed in lower case and looked up as "KG", so it must be stored in
    // capitals. The D in the expected row was not typed; it is the factor a new unit gets.
    nova("kg", "QUILOGRAMA", "01");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(descricaoCte, "KG");
    EXPECT_EQ(unidade("KG"), "QUILOGRAMA/D/01");
}

TEST_F(UnidadeMedidaTest, ACteCodeHeldByAnotherUnitIsRefusedNamingIt)
{
    // TN holds code 02: a new unit asking for it is refused and not saved.
    bool aberta = true;
    janela = [&](Form *) {
        digita(D->E_Sigla, QStringLiteral("TON"), D->E_Descricao);
        digita(D->E_Descricao, QStringLiteral("TONELADA MÉTRICA"), D->E_Unidade_Cte);
        digita(D->E_Unidade_Cte, QStringLiteral("02"), D->E_Descricao);
        D->B_Grava->Click();
        // Still visible after the save click means the record was refused and left open. Closing
        // it then raises the second message, the question that the hook answers with No.
        aberta = D->isVisible();
        D->Close();
        return ModalResult::None;
    };
    F_Unidade_Medida->B_Novo->Click();
    EXPECT_TRUE(aberta);
    // Stops the test here if the count differs, so first() and last() are not called on an empty
    // list.
    ASSERT_EQ(mensagens.size(), 2) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(mensagens.last(), "Dados alterados. Deseja gravar o registro?"); // closing the refused record: No
    // The first check ties the message to the shared function, the second to literal text, so a
    // changed wording in that function is noticed too.
    EXPECT_EQ(mensagens.first(), MensagemCteVinculado(QStringLiteral("TN"), QStringLiteral("TONELADA")));
    EXPECT_TRUE(mensagens.first().startsWith("Operação Não Permitida! A Unidade de Medida \"TN-TONELADA\" já está "
                                             "vinculada a esta Unidade de Medida CTe.\r\nSomente é permitido"));
    EXPECT_EQ(unidade("TON"), "<nenhuma linha>");

}

// The owner of a link changes its description and its abbreviation and keeps the link.
TEST_F(UnidadeMedidaTest, TheOwnerOfACteLinkSavesAgain)
{
    ASSERT_TRUE(F_Unidade_Medida->Query1->Locate(QStringLiteral("CODIGO_UNIDADE_MEDIDA"), Variant(QStringLiteral("TN"))));
    janela = [&](Form *) {
        // The CTe field gets the focus but no typing, so code 02 must survive the rename from TN
        // to TL.
        digita(D->E_Sigla, QStringLiteral("tl"), D->E_Descricao);
        digita(D->E_Descricao, QStringLiteral("TONELADA MÉTRICA"), D->E_Unidade_Cte);
        D->B_Grava->Click();
        return ModalResult::None;
    };
    F_Unidade_Medida->B_Altera->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(unidade("TL"), "TONELADA MÉTRICA/D/02");
    // Needed because TearDown would delete TL and leave the later tests without TN. The checks
    // above are EXPECT, which carry on after a failure, so this restore is still reached.
    testsupport::execAdmin("UPDATE kavro_mat.unidade_medida SET codigo_unidade_medida = 'TN', descricao = 'TONELADA' "
                           "WHERE codigo_unidade_medida = 'TL'");
}

TEST_F(UnidadeMedidaTest, AnUnregisteredCteCodeIsClearedSoTheUnitIsSavedWithoutALink)
{
    // Code 09 brings exactly one message and an empty description, yet the save goes through with
    // the link left NULL.
    nova("PC", "PEÇA", "09");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(mensagens, QStringList({"ATENÇÃO! Unidade Medida não localizada, por favor verifique!"}));
    EXPECT_EQ(descricaoCte, "");
    EXPECT_EQ(unidade("PC"), "PEÇA/D");
}

TEST_F(UnidadeMedidaTest, TheCteLookUpWritesTheChosenCode)
{
    // Runs twice, nested: first for the record window, then for the search window that F3 opens
    // from inside the first call. Comparing w with the global pointer tells them apart.
    janela = [&](Form *w) {
        if (w == TF_PesquisaGlobal5) {
            EXPECT_TRUE(TF_PesquisaGlobal5->Query->Locate(QStringLiteral("Código"), Variant(QStringLiteral("00"))));
            TF_PesquisaGlobal5->B_OK->Click();
            return ModalResult::None;
        }
        digita(D->E_Sigla, QStringLiteral("M3"), D->E_Descricao);
        digita(D->E_Descricao, QStringLiteral("METRO CÚBICO"), D->E_Unidade_Cte);
        QTest::keyClick(D->E_Unidade_Cte, Qt::Key_F3);
        // Read after the F3 key press returns, when the search has closed and code 00 has brought
        // its description.
        descricaoCte = D->E_Descricao_Cte->Text();
        D->B_Grava->Click();
        return ModalResult::None;
    };
    F_Unidade_Medida->B_Novo->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(descricaoCte, "M3");
    EXPECT_EQ(unidade("M3"), "METRO CÚBICO/D/00");
}

} // namespace
