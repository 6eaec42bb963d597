// The movement list: an account number held twice opens the look-up
// restricted to it, the day's movements and balances show, the row buttons
// follow the row, and the editor opened read-only by another window.
#include "banking/U_Movimento_Bancario_Novo.h"
#include "banking/U_Transferencia_Manual.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Drives the movement list, its editor and the transfer window through their own event handlers,
// then checks what the controls show and what the tables hold. Windows that open modally are
// answered by the `janela` callback, so it has to be set before the action that opens them, and
// what it reads inside is kept in local variables for checking afterwards. Tests that store
// movements delete them at their end, because several of them work on the same account and day.
class MovimentoJanelaTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
        F_Movimento_Bancario_Novo = Form::CreateForm<TF_Movimento_Bancario_Novo>(nullptr);
        F = F_Movimento_Bancario_Novo;
    }
    void TearDown() override
    {
        // `F` and `F_Movimento_Bancario_Novo` point to the same form, so one Free() serves both.
        // The forms go before the base's TearDown(), the reverse of the order in SetUp().
        F->Close();
        F->Free();
        F_Movimento_Bancario_Novo = nullptr;
        TF_PesquisaGlobal5->Free();
        TF_PesquisaGlobal5 = nullptr;
        DataBaseTest::TearDown();
    }
    TF_Movimento_Bancario_Novo *F = nullptr;
};

TEST_F(MovimentoJanelaTest, ContaRepetidaPesquisaEDiaMostraMovimentosESaldos)
{
    F->Show();
    int linhasPesquisa = -1;
    // Has to be in place before Edit2Exit() below, which opens the look-up and returns only after
    // this callback has chosen a row.
    janela = [&](Form *w) {
        EXPECT_EQ(w, TF_PesquisaGlobal5);
        linhasPesquisa = TF_PesquisaGlobal5->Query->RecordCount();
        // Two rows match, so the cursor is moved to the wanted one before OK is pressed; that
        // row's ID must end up in `seq_conta`.
        EXPECT_TRUE(TF_PesquisaGlobal5->Query->Locate(QStringLiteral("ID"), Variant(6720)));
        TF_PesquisaGlobal5->B_OK->Click();
        return ModalResult::None;
    };
    // The date goes in before the account, because leaving the account field is the last step here
    // and must already find the day whose movements it loads.
    F->E_Data->SetText(QStringLiteral("01/12/2026"));
    F->Edit2->SetText(QStringLiteral("67200"));
    F->PesquisarConta = true;
    F->Edit2Exit(F->Edit2);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(linhasPesquisa, 2); // only the accounts numbered 67200
    // 67200 is the number typed and 6720 the row's key; as two accounts share the number, only the
    // key shows which one was taken.
    EXPECT_EQ(F->seq_conta.toInt(), 6720);
    EXPECT_EQ(F->L_NomeConta->text(), u"Movimento Itaú");
    EXPECT_EQ(F->Q_Movimento_Bancario->RecordCount(), 5);
    EXPECT_EQ(F->DB_SaldoAtual->text(), u"580,00");
    EXPECT_EQ(F->DB_SaldoBanco->text(), u"900,00");
    EXPECT_TRUE(F->B_Transferencia->isEnabled());
    EXPECT_TRUE(F->B_Novo->isEnabled());
    // A manual movement: changed and deleted.
    EXPECT_TRUE(F->B_Altera->isEnabled());
    EXPECT_TRUE(F->B_Exclui->isEnabled());
}

TEST_F(MovimentoJanelaTest, OutraJanelaMostraUmMovimentoSoParaConsulta)
{
    // As the approval window does: the list hidden, its queries opened on one movement.
    F->Q_VerificaPermissao->ParamByName(QStringLiteral("USUARIO")).SetAsString(QStringLiteral("ANA"));
    F->Q_VerificaPermissao->Open();
    auto *m = F->Q_Movimento_Bancario;
    m->ParamByName(QStringLiteral("seq_conta")).SetAsInteger(6720);
    m->ParamByName(QStringLiteral("data")).SetAsDateTime(DateTime::fromDate(2026, 12, 3));
    // The key narrows the account and day to a single movement, which the row count below confirms
    // before the editor is opened on it.
    m->ParamByName(QStringLiteral("CHAVE")).SetAsInteger(6725);
    m->ParamByName(QStringLiteral("especie")).SetAsInteger(1);
    m->Open();
    ASSERT_EQ(m->RecordCount(), 1);
    TF_Movimento_Bancario_Detalhe_Novo *D = F->F_Detalhe;
    D->consulta = 1;
    QString documento;
    // Starts as the opposite of the expected result, so the test fails if the callback never runs.
    bool valorEditavel = true;
    janela = [&](Form *) {
        documento = D->DBEdit_Documento->text();
        valorEditavel = !D->DBEdit_Valor->isReadOnly();
        D->B_Sair->Click();
        return ModalResult::None;
    };
    // Editing is switched off and `consulta` set before ConsultaRegistro(), since the callback
    // inspects the controls while that call is still running.
    HabilitaEdicaoControles(D->Client(), false);
    D->ConsultaRegistro(m);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(documento, u"503");
    EXPECT_FALSE(valorEditavel);
}

TEST_F(MovimentoJanelaTest, NovoMovimentoTomaOsPadroesDoHistoricoEGrava)
{
    F->Show();
    F->E_Data->SetText(QStringLiteral("02/12/2026"));
    F->Edit2->SetText(QStringLiteral("67220"));
    F->PesquisarConta = true;
    F->Edit2Exit(F->Edit2);
    ASSERT_EQ(F->seq_conta.toInt(), 6722);
    TF_Movimento_Bancario_Detalhe_Novo *D = F->F_Detalhe;
    // Both start opposite to what is expected after the history code is applied, so an editor that
    // never opened can't pass.
    bool nominal = true, especie = false;
    janela = [&](Form *) {
        D->MainTable->FieldByName(QStringLiteral("CODIGO_HISTORICO")).SetAsInteger(14);
        // Writing the field through the dataset moves no focus, so the exit handler is called
        // directly; the enabled state of the two controls is read after it.
        D->DBEdit4Exit(D->DBEdit4);
        nominal = D->DBEdit_Nominal->isEnabled();
        especie = D->DBEdit1->isEnabled();
        D->MainTable->FieldByName(QStringLiteral("VALOR")).SetAsFloat(33);
        D->B_Grava->Click();
        return ModalResult::None;
    };
    F->B_Novo->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_FALSE(nominal); // a fee is no cheque
    EXPECT_TRUE(especie);
    // The columns are joined into one string to be compared at once. COALESCE is needed for the
    // empty commitment, as a null operand would make the whole concatenation null.
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_especie_movimento || '|' || CAST(valor AS text) || '|' || origem || '|' || "
                                   "situacao || '|' || CAST(codigo_empresa AS text) || '|' || COALESCE(codigo_empenho, '-') "
                                   "FROM kavro_fin.movimento_bancario WHERE sequencial_conta_corrente = 6722 "
                                   "AND data = '2026-12-02'")),
              u"DB|33.00|B|L|1|-");
    // The day's totals follow the new movement.
    EXPECT_EQ(F->DB_Debito->text(), u"33,00");
    // The next test stores a movement for the same account and day and expects to read back just
    // its own. The checks above don't stop the test on failure, so this line is still reached.
    testsupport::execAdmin("DELETE FROM kavro_fin.movimento_bancario WHERE sequencial_conta_corrente = 6722");
}

// Under the unified chart the commitment is a ledger account: the account
// panel hides, an account without cost centre clears and locks the cost
// object, an account that takes several opens it again, and the movement is
// stored with the account's object.
TEST_F(MovimentoJanelaTest, PlanoUnificadoAContaDecideOObjetoDeCusto)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET plano_contas_unificado = 1");
    F->Show();
    F->E_Data->SetText(QStringLiteral("02/12/2026"));
    F->Edit2->SetText(QStringLiteral("67220"));
    F->PesquisarConta = true;
    F->Edit2Exit(F->Edit2);
    TF_Movimento_Bancario_Detalhe_Novo *D = F->F_Detalhe;
    bool painel = true, semCentro = true, varios = false;
    // The dash differs from the empty text expected later, so a field that was cleared can be told
    // from a callback that never ran.
    QString objetoSemCentro = QStringLiteral("-");
    janela = [&](Form *) {
        painel = D->Panel_ContaContabil->isVisibleTo(D);
        DataSet *m = D->MainTable;
        m->FieldByName(QStringLiteral("CODIGO_HISTORICO")).SetAsInteger(14);
        D->DBEdit4Exit(D->DBEdit4);
        m->FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetAsString(QStringLiteral("4.1.09"));
        // Gives the cost object a value first, so that there is something for the account without
        // cost centre to clear.
        m->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).SetAsInteger(100);
        D->DBEdit3Exit(D->DBEdit3);
        objetoSemCentro = m->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).AsString();
        semCentro = D->DBEdit6->isEnabled();
        m->FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetAsString(QStringLiteral("4.1.01"));
        D->DBEdit3Exit(D->DBEdit3);
        varios = D->DBEdit6->isEnabled();
        // 101 rather than the earlier 100, so the stored row proves that the object entered after
        // the second account was the one kept.
        m->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).SetAsInteger(101);
        D->DBEdit6Exit(D->DBEdit6);
        m->FieldByName(QStringLiteral("VALOR")).SetAsFloat(12);
        D->B_Grava->Click();
        return ModalResult::None;
    };
    F->B_Novo->Click();
    // The setting lives in the database and would outlast this test, so it is put back as soon as
    // the editor has closed.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET plano_contas_unificado = 0");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_FALSE(painel);
    EXPECT_EQ(objetoSemCentro, QString());
    EXPECT_FALSE(semCentro);
    EXPECT_TRUE(varios);
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_empenho || '|' || CAST(codigo_objeto_custo AS text) "
                                   "FROM kavro_fin.movimento_bancario WHERE sequencial_conta_corrente = 6722 "
                                   "AND data = '2026-12-02'")),
              u"4.1.01|101");
    testsupport::execAdmin("DELETE FROM kavro_fin.movimento_bancario WHERE sequencial_conta_corrente = 6722");
}

TEST_F(MovimentoJanelaTest, TransferenciaMostraCambioEConfirmadaGrava)
{
    auto *d = Form::CreateForm<TF_Transferencia_Manual>(nullptr);
    d->SetDados(QStringLiteral("67200"), 6720, DateTime::fromDate(2026, 12, 4), 1);
    EXPECT_FALSE(d->E_Cotacao->isVisibleTo(d)); // no other account yet
    d->E_Conta->SetText(QStringLiteral("67220"));
    d->PesquisarConta = true;
    d->E_ContaExit(d->E_Conta);
    EXPECT_EQ(d->sequencial_conta_corrente.toInt(), 6722);
    EXPECT_EQ(d->L_Conta->text(), u"Itaú dólar");
    // The label is the bank's code followed directly by its name; the name is read from the table
    // instead of being written out here.
    EXPECT_EQ(d->L_Banco->text(), valor(QStringLiteral("SELECT '341' || nome FROM kavro_fin.banco WHERE codigo_banco = 341")));
    EXPECT_TRUE(d->E_Cotacao->isVisibleTo(d)); // reais to dollars
    EXPECT_EQ(d->L_Indice->text(), u"Dólar americano");
    // Receiving: the list's account in reais becomes the destination.
    d->RG_Operacao->SetItemIndex(1);
    // Called after each change of direction to refresh the currency label: index 1 shows while the
    // account in reais is the destination, and the dollar returns once the direction is set back.
    d->AtualizaCambio();
    EXPECT_EQ(d->L_Indice->text(), valor(QStringLiteral("SELECT descricao FROM kavro_fin.indice WHERE codigo_indice = 1")));
    // Back to the first direction before saving, so that the transfer runs from 6720 to 6722 and
    // the rate typed below is the dollar's.
    d->RG_Operacao->SetItemIndex(0);
    d->AtualizaCambio();
    d->E_Historico->SetText(QStringLiteral("15"));
    d->E_HistoricoExit(d->E_Historico);
    EXPECT_EQ(d->L_Historico->text(), u"Transferência entre contas");
    d->E_Valor->SetText(QStringLiteral("1.250,00"));
    d->E_Cotacao->SetText(QStringLiteral("5,40"));
    QStringList perguntas;
    {
        // The hook lasts only for this block. A prompt offering Yes gets Yes and any other gets
        // OK, and the texts are kept in order, so the question must come before the closing
        // notice.
        ScopedModalHook sim([&](ModalRequest &r) {
            perguntas << r.text;
            return r.buttons & mbYes ? ModalResult::Yes : ModalResult::OK;
        });
        d->B_OKClick(d->B_OK);
    }
    EXPECT_EQ(perguntas, QStringList({QStringLiteral("Deseja executar essa Transferência Bancária?"),
                                      QStringLiteral("Transferência Bancária Concluída!")}));
    // Both accounts get the amount as typed: "1.250,00" is stored as 1250.00 on each side, not
    // divided by the rate of 5,40. Ordering inside string_agg keeps the compared text stable.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(CAST(sequencial_conta_corrente AS text) || ':' || "
                                   "CAST(valor AS text), ',' ORDER BY sequencial_conta_corrente) "
                                   "FROM kavro_fin.movimento_bancario WHERE data = '2026-12-04' AND transferencia = 1")),
              u"6720:1250.00,6722:1250.00");
    // Confirming also writes the typed rate as the day's value of index 3, so 5,40 reads back with
    // six decimals.
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(valor AS text) FROM kavro_fin.movimento_indice WHERE codigo_indice = 3 "
                                   "AND data = '2026-12-04'")),
              u"5.400000");
    // This window was created by the test itself, so TearDown() doesn't free it.
    d->Free();
    // The transfer and its movements are deleted, but the day's rate row is set to 5.05 instead of
    // being removed.
    testsupport::execAdmin("DELETE FROM kavro_fin.transferencia_bancaria; "
                           "DELETE FROM kavro_fin.movimento_bancario WHERE data = '2026-12-04'; "
                           "UPDATE kavro_fin.movimento_indice SET valor = 5.05 WHERE codigo_indice = 3 AND data = '2026-12-04'");
}

} // namespace
