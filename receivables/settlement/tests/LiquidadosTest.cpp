/*
 * Settles six titles of one customer in four different ways directly in the database, then lists,
 * filters, undoes and corrects those acts through the settlement window's own controls. The
 * fixture clears its fixed keys, inserts the acts and opens the window, so the tests start from
 * the same rows. A search has to come first, since it fills Q_Baixa; the current row there decides
 * what Q_Linhas shows and which buttons are on. The tests then click a button and compare both the
 * grid and the stored rows, while messages and errors collect in the base fixture's mensagens and
 * erros. Several tests also change rows behind the window's back, through the admin helper or a
 * second connection, to play another clerk.
 */
#include "receivables/settlement/U_Recebimento_Titulo.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco_Detalhe.h"

#include "platform/db/Database.h"
#include "platform/ui/DBControls.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <libpq-fe.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

// Acts of 10/12/2026 on titles of customer 64300 (company 1, local 1):
//  - a payment at sight (type 41) of 64301 (100.00);
//  - bank movement 64310 (type 1) of 64302 (200.00) and 64303 (300.00),
//    and bank movement 64311 of 64304 (400.00);
//  - pre-dated cheque 64320 (type 21) paying 64305 (50.00);
//  - conversion 64330 (type 4) of 64306 (600.00) into the new title 64307.
const char *const Atos = R"(
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social) VALUES (64300, 'Cliente Liquidado')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente,
    numero_titulo, sequencial_especie_titulo, data_emissao, data_vencimento, valor, codigo_empenho, codigo_indice) VALUES
    (64301, 1, 1, 64300, 'LD-1', 1, DATE '2026-10-01', DATE '2099-01-10', 100.00, '3.5.01', 1),
    (64302, 1, 1, 64300, 'LD-2', 1, DATE '2026-10-01', DATE '2099-01-10', 200.00, '3.5.01', 1),
    (64303, 1, 1, 64300, 'LD-3', 1, DATE '2026-10-01', DATE '2099-01-10', 300.00, '3.5.01', 1),
    (64304, 1, 1, 64300, 'LD-4', 1, DATE '2026-10-01', DATE '2099-01-10', 400.00, '3.5.01', 1),
    (64305, 1, 1, 64300, 'LD-5', 1, DATE '2026-10-01', DATE '2099-01-10', 50.00, '3.5.01', 1),
    (64306, 1, 1, 64300, 'LD-6', 1, DATE '2026-10-01', DATE '2099-01-10', 600.00, '3.5.01', 1),
    (64307, 1, 1, 64300, 'LD-7', 1, DATE '2026-12-10', DATE '2099-06-10', 600.00, '3.5.01', 1);
INSERT INTO kavro_fin.recebimento_fatura (sequencial_recebimento_fatura, sequencial_titulo_receber, codigo_tipo_baixa,
    valor_bruto, valor_liquido, acrescimo1, data) VALUES
    (64301, 64301, 41, 100.00, 100.00, 0, '2026-12-10'),
    (64306, 64306, 4, 600.00, 600.00, 0, '2026-12-10');
INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, sequencial_conta_corrente, data,
    codigo_historico, codigo_especie_movimento, documento, origem, valor) VALUES
    (64310, 1, 6720, '2026-12-10', 10, 'CR', 'DIVERSOS', 'R', 500.00),
    (64311, 1, 6720, '2026-12-10', 10, 'CR', 'LD-4', 'R', 400.00);
INSERT INTO kavro_fin.recebimento_titulo (sequencial_movimento_bancario, sequencial_titulo_receber, codigo_tipo_baixa,
    valor_bruto, valor_liquido, data) VALUES
    (64310, 64302, 1, 200.00, 200.00, '2026-12-10'), (64310, 64303, 1, 300.00, 300.00, '2026-12-10'),
    (64311, 64304, 1, 400.00, 400.00, '2026-12-10');
INSERT INTO kavro_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, data, codigo_banco, numero_cheque, valor,
    codigo_cliente, codigo_empresa_local) VALUES (64320, 1, '2026-12-10', 341, '000777', 50.00, 64300, 1);
INSERT INTO kavro_fin.recebimento_titulo_cheque (id_recebimento_titulo_cheque, sequencial_titulo_receber,
    codigo_tipo_baixa, valor_bruto, valor_liquido, data) VALUES (64320, 64305, 21, 50.00, 50.00, '2026-12-10');
INSERT INTO kavro_fin.link_recebimento_cheque VALUES (64320, 64320, 64320);
INSERT INTO kavro_fin.conversao_titulo_receber (sequencial_conversao, data, codigo_cliente)
    VALUES (64330, '2026-12-10', 64300);
INSERT INTO kavro_fin.item_conversao_receber (id_item_conversao_receber, sequencial_conversao,
    sequencial_titulo_origem, sequencial_titulo_destino) VALUES (64331, 64330, 64306, NULL), (64332, 64330, NULL, 64307);
UPDATE kavro_rh.funcionario SET cancelar_liquidacao = 1 WHERE username = 'ANA')";

// Rows that point to others go before the rows they point to: conversion items before the
// conversion, the cheque link before the cheque, receipts before the titles. Receipts are deleted
// by title and not by their own key, so the ones a test adds to 64302 or 64307 without naming a
// key go too. The last statement takes back the right to undo that Atos gives to ANA.
const char *const Limpa = R"(
DELETE FROM kavro_fin.recebimento_fatura WHERE sequencial_titulo_receber BETWEEN 64301 AND 64307;
DELETE FROM kavro_fin.item_conversao_receber WHERE sequencial_conversao = 64330;
DELETE FROM kavro_fin.conversao_receber WHERE sequencial_conversao = 64330;
DELETE FROM kavro_fin.link_recebimento_cheque WHERE sequencial_cheque_pre = 64320;
DELETE FROM kavro_fin.recebimento_titulo_cheque WHERE id_recebimento_titulo_cheque = 64320;
DELETE FROM kavro_fin.cheque_pre WHERE sequencial_cheque_pre = 64320;
DELETE FROM kavro_fin.recebimento_titulo WHERE sequencial_titulo_receber BETWEEN 64301 AND 64307;
DELETE FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario IN (64310, 64311);
DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber BETWEEN 64301 AND 64307;
UPDATE kavro_rh.funcionario SET cancelar_liquidacao = 0 WHERE username = 'ANA')";

class LiquidadosTest : public testsupport::DataBaseTest
{
protected:
    // Limpa runs before Atos because nearly all of these inserts use fixed keys without ON
    // CONFLICT; rows left by an interrupted run would make them fail. The window is opened last,
    // when the acts and ANA's right to undo are already stored.
    void SetUp() override
    {
        DataBaseTest::SetUp();
        testsupport::execAdmin(Limpa);
        testsupport::execAdmin(Atos);
        abre();
    }
    // The window goes before its rows and before the base fixture is taken down. F is still null
    // if SetUp stopped before abre().
    void TearDown() override
    {
        if (F)
            F->Free();
        testsupport::execAdmin(Limpa);
        DataBaseTest::TearDown();
    }
    // May be called again within a test: the earlier window is freed and a new one is made, which
    // then works with the rights as they are stored now. The period of 01/12 to 31/12/2026 takes
    // in both the acts of 10/12 and the receipts some tests add on 11/12.
    void abre()
    {
        if (F)
            F->Free();
        F = Form::CreateForm<TF_Recebimento_Titulo>();
        F_Recebimento_Titulo = F;
        F->Show();
        F->PageControl1->SetActivePage(F->TabSheet2);
        // The change handler is called directly, so the tab is prepared whether or not
        // SetActivePage raises the event itself.
        F->PageControl1Change(F->PageControl1);
        F->AdrockDateTimeEdit1->SetText(QStringLiteral("01/12/2026"));
        F->AdrockDateTimeEdit2->SetText(QStringLiteral("31/12/2026"));
    }
    // The combo box is set by the type's code through findData, not by position, so the tests can
    // name types as the database does. With the default 0 the search lists acts of all four kinds.
    // Run it again after changing the type, because setting the combo box alone is not relied on
    // to refresh the list.
    void busca(int tipo = 0)
    {
        F->DBLookupComboBox2->SetItemIndex(F->DBLookupComboBox2->findData(tipo));
        F->SpeedButton1Click(F->SpeedButton1);
    }
    // The acts listed: species, document and value.
    QStringList atos()
    {
        QStringList l;
        // This is the window's own dataset, and the loop leaves it at the end. A test that needs a
        // current act afterwards has to call vaiPara() again.
        Query &b = *F->Q_Baixa;
        for (b.First(); !b.Eof(); b.Next())
            l << b.FieldByName(QStringLiteral("ESPECIE")).AsString() + QLatin1Char(' ') +
                     b.FieldByName(QStringLiteral("DOCUMENTO")).AsString() + QLatin1Char(' ') +
                     b.FieldByName(QStringLiteral("VALOR")).AsString();
        // Sorting keeps the expected lists independent of the query's order. By plain character
        // order "CONV." comes before "CR", then "P R E", then "T I T".
        l.sort();
        return l;
    }
    // Stops with Q_Baixa on the first row where species and document both match, and the window
    // follows that row. When nothing matches, the failure is recorded but the test goes on with
    // the dataset at its end, so later failures in the same test may only be a consequence.
    void vaiPara(const char *especie, const char *documento)
    {
        Query &b = *F->Q_Baixa;
        for (b.First(); !b.Eof(); b.Next())
            if (b.FieldByName(QStringLiteral("ESPECIE")).AsString() == QLatin1String(especie) &&
                b.FieldByName(QStringLiteral("DOCUMENTO")).AsString() == QLatin1String(documento))
                return;
        ADD_FAILURE() << "no act " << especie << ' ' << documento;
    }
    // Keeps the order of the query, unlike atos(), so the expected text also fixes the order of
    // the lines: movement 64310 reads "LD-2:200 LD-3:300". Like atos(), it leaves the dataset at
    // its end; use Locate before acting on one line.
    QString linhas()
    {
        QStringList l;
        Query &q = *F->Q_Linhas;
        for (q.First(); !q.Eof(); q.Next())
            l << q.FieldByName(QStringLiteral("NUMERO_TITULO")).AsString() + QLatin1Char(':') +
                     q.FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsString();
        return l.join(QLatin1Char(' '));
    }
    // A title counts as open while data_baixa is null. The '-' stands for "none open", which keeps
    // that answer apart from an empty result.
    QString abertos()
    {
        return valor("SELECT COALESCE(string_agg(sequencial_titulo_receber::text, ',' ORDER BY sequencial_titulo_receber), '-') "
                     "FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber BETWEEN 64301 AND 64307 "
                     "AND data_baixa IS NULL");
    }
    // Undoes the current act, answering Yes.
    void desfaz()
    {
        // Yes is given only to the exact question about undoing. Other texts are kept in mensagens
        // and answered with OK, so an unexpected warning shows up in the tests that check that
        // list.
        ScopedModalHook sim([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Message && r.text == QStringLiteral("Deseja Realmente Cancelar a Baixa ?"))
                return ModalResult::Yes;
            mensagens << r.text;
            return ModalResult::OK;
        });
        F->b_cancelar->Click();
    }

    // Owned by the fixture and freed in abre() or TearDown(). F_Recebimento_Titulo points to the
    // same window.
    TF_Recebimento_Titulo *F = nullptr;
};

TEST_F(LiquidadosTest, TheFourKindsAreListedAndTheTypeFilterKeepsItsOwn)
{
    EXPECT_EQ(F->DBLookupComboBox2->currentText(), "<Todos>");
    busca();
    EXPECT_EQ(atos(), (QStringList{"CONV. 64330 600", "CR DIVERSOS 500", "CR LD-4 400", "P R E 000777 50",
                                   "T I T LD-1 100"}));
    EXPECT_EQ(F->LabelQuantidade->Caption(), "5");
    // Five acts although six titles are settled, because movement 64310 covers two of them. The
    // total is 100 + 500 + 400 + 50 + 600 = 1650.
    EXPECT_EQ(F->LabelValorTotal->Caption(), "1.650,00");
    // Each act shows its titles, and the buttons of its kind.
    const struct {
        const char *especie, *documento, *linhas;
        AtoLiquidacao ato;
        bool modifica, retira, imprime;
    } casos[] = {
        {"T I T", "LD-1", "LD-1:100", AtoLiquidacao::Fatura, true, false, false},
        {"CR", "DIVERSOS", "LD-2:200 LD-3:300", AtoLiquidacao::Movimento, true, true, false},
        {"P R E", "000777", "LD-5:50", AtoLiquidacao::Cheque, true, false, false},
        {"CONV.", "64330", "LD-6:600", AtoLiquidacao::Conversao, false, false, true},
    };
    // Moving to the row is all that happens between cases, so the buttons must follow the current
    // act by themselves. Only a bank movement lets single titles be taken out, and only a
    // conversion can be printed; a conversion is also the one act whose accounts cannot be
    // corrected.
    for (const auto &c : casos) {
        vaiPara(c.especie, c.documento);
        EXPECT_EQ(F->AtoAtual(), c.ato) << c.documento;
        EXPECT_EQ(linhas(), c.linhas);
        EXPECT_EQ(F->b_modifica->Enabled(), c.modifica) << c.documento;
        EXPECT_EQ(F->SpeedButton2->Enabled(), c.retira) << c.documento;
        // isVisibleTo(F) asks whether the button would show when the form does, so the answer does
        // not hang on the state of the form itself.
        EXPECT_EQ(F->B_Imprime->isVisibleTo(F), c.imprime) << c.documento;
        EXPECT_TRUE(F->b_cancelar->Enabled());
    }
    // A type of letter V lists only the conversions; the bank type only its movements.
    busca(4);
    EXPECT_EQ(atos(), QStringList{"CONV. 64330 600"});
    busca(1);
    EXPECT_EQ(atos(), (QStringList{"CR DIVERSOS 500", "CR LD-4 400"}));
}

TEST_F(LiquidadosTest, EachKindIsUndoneWhole)
{
    busca();
    // Before anything is undone, the conversion's new title is the only open one; the other six
    // are settled.
    EXPECT_EQ(abertos(), "64307");
    for (const auto &[especie, documento] : {std::pair{"T I T", "LD-1"}, std::pair{"CR", "DIVERSOS"},
                                             std::pair{"P R E", "000777"}, std::pair{"CONV.", "64330"}}) {
        vaiPara(especie, documento);
        desfaz();
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    // No new search is made after the loop, so undoing must itself bring the list up to date. LD-4
    // stays because its movement 64311 was not among the acts undone, which is also why 64304 is
    // missing from the open titles below.
    EXPECT_EQ(atos(), QStringList{"CR LD-4 400"});
    // Every title of the undone acts is open again; the conversion's new title is gone.
    EXPECT_EQ(abertos(), "64301,64302,64303,64305,64306");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 64307"), "0");
    // The header rows have to go with their lines: a movement or cheque left without titles would
    // still count as money received.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario = 64310"), "0");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.cheque_pre WHERE sequencial_cheque_pre = 64320"), "0");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.conversao_receber WHERE sequencial_conversao = 64330"), "0");
    EXPECT_FALSE(db->InTransaction());
}

TEST_F(LiquidadosTest, AConversionWhoseNewTitleWasReceivedIsNotUndone)
{
    // The receipt covers the full 600 of the new title, which settles it. That is why abertos()
    // gives "-" further down: 64307 is no longer open and the refused undo reopened nothing.
    testsupport::execAdmin("INSERT INTO kavro_fin.recebimento_fatura (sequencial_titulo_receber, codigo_tipo_baixa, "
                           "valor_bruto, valor_liquido, data) VALUES (64307, 41, 600, 600, '2026-12-11')");
    busca();
    vaiPara("CONV.", "64330");
    desfaz();
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("O título LD-7 gerado pela conversão já foi recebido"))) << erros[0].toStdString();
    // Both items, the origin and the destination, are still there, so the refusal left no
    // half-undone conversion.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.item_conversao_receber WHERE sequencial_conversao = 64330"), "2");
    EXPECT_EQ(abertos(), "-");
    EXPECT_FALSE(db->InTransaction());
}

TEST_F(LiquidadosTest, TakingTitlesOutOfABankMovement)
{
    busca();
    // One of two: the movement keeps the other title's net amount.
    vaiPara("CR", "DIVERSOS");
    // The take-out button works on the current line of Q_Linhas, so the title is chosen there
    // first.
    F->Q_Linhas->Locate(QStringLiteral("NUMERO_TITULO"), Variant(QStringLiteral("LD-2")));
    F->SpeedButton2->Click();
    EXPECT_EQ(linhas(), "LD-3:300");
    // 500 less the 200 of LD-2. The movement's value has to follow its lines, or the bank account
    // would show more than its titles brought in.
    EXPECT_EQ(valor("SELECT valor FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario = 64310"), "300");
    // The only title: the movement goes, and its act leaves the list.
    vaiPara("CR", "LD-4");
    F->SpeedButton2->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario = 64311"), "0");
    EXPECT_FALSE(atos().contains(QStringLiteral("CR LD-4 400")));
    // 64302 and 64304 were taken out by the two clicks; 64307 was open from the start. 64303 stays
    // settled by what is left of movement 64310.
    EXPECT_EQ(abertos(), "64302,64304,64307");
    // Reopening clears more than the date: the received amount returns to zero and the write-off
    // type to null, shown here as "-".
    EXPECT_EQ(valor("SELECT valor_recebido || ' ' || COALESCE(codigo_tipo_baixa::text, '-') FROM kavro_fin.titulo_receber "
                    "WHERE sequencial_titulo_receber = 64302"),
              "0.00 -");
}

// Two clerks take the two titles of one movement out at once: the second
// waits for the first and then deletes the emptied movement.
TEST_F(LiquidadosTest, TwoClerksTakingOutTheTitlesOfOneMovementLeaveNoMovementBehind)
{
    busca();
    vaiPara("CR", "DIVERSOS");
    F->Q_Linhas->Locate(QStringLiteral("NUMERO_TITULO"), Variant(QStringLiteral("LD-2")));
    // Tells the main thread that the other session has made its changes and still holds them
    // uncommitted.
    std::promise<void> retirou;
    std::thread outro([&] {
        // A libpq connection of its own is needed, because only a separate session can hold row
        // locks that the window's connection must wait for.
        PGconn *c = PQconnectdb(testsupport::connectionString().c_str());
        const auto exec = [c](const char *sql) { PQclear(PQexec(c, sql)); };
        exec("BEGIN");
        exec("DELETE FROM kavro_fin.recebimento_titulo WHERE sequencial_movimento_bancario = 64310"
             " AND sequencial_titulo_receber = 64303");
        exec("UPDATE kavro_fin.movimento_bancario SET valor = 200 WHERE sequencial_movimento_bancario = 64310");
        retirou.set_value();
        // Keeps the transaction open long enough for the click below to run into the lock. Until
        // the COMMIT the window's session still sees LD-3 on the movement, so deciding without
        // waiting would leave a movement with no titles.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        exec("COMMIT");
        PQfinish(c);
    });
    retirou.get_future().wait();
    F->SpeedButton2->Click();
    // The thread uses the promise on this stack frame, so it must end before the test returns;
    // after the join its COMMIT has also been sent.
    outro.join();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(valor("SELECT count(*) || ' ' || COALESCE(sum(valor)::text, '-') FROM kavro_fin.movimento_bancario"
                    " WHERE sequencial_movimento_bancario = 64310"),
              "0 -");
}

// A list older than another clerk's take-out: the title, settled again
// since, is not reopened.
TEST_F(LiquidadosTest, ATitleAlreadyTakenOutByAnotherClerkIsLeftAsItIs)
{
    busca();
    vaiPara("CR", "DIVERSOS");
    F->Q_Linhas->Locate(QStringLiteral("NUMERO_TITULO"), Variant(QStringLiteral("LD-2")));
    // Does what another clerk would do while this list stays on screen: LD-2 leaves the movement,
    // the movement drops to 300, and the title is settled again by an act of type 41.
    testsupport::execAdmin(R"(
DELETE FROM kavro_fin.recebimento_titulo WHERE sequencial_movimento_bancario = 64310 AND sequencial_titulo_receber = 64302;
UPDATE kavro_fin.movimento_bancario SET valor = 300 WHERE sequencial_movimento_bancario = 64310;
INSERT INTO kavro_fin.recebimento_fatura (sequencial_titulo_receber, codigo_tipo_baixa, valor_bruto, valor_liquido, data)
    VALUES (64302, 41, 200, 200, '2026-12-11'))");
    F->SpeedButton2->Click();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral(
                             "O título LD-2 já foi retirado deste movimento por outro usuário. Nada foi alterado.")});
    EXPECT_EQ(valor("SELECT valor_recebido || ' ' || (data_baixa IS NOT NULL) FROM kavro_fin.titulo_receber"
                    " WHERE sequencial_titulo_receber = 64302"),
              "200.00 true");
    // Still 300. Taking the 200 of LD-2 off a second time would have left 100.
    EXPECT_EQ(valor("SELECT valor FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario = 64310"), "300");
}

TEST_F(LiquidadosTest, AUserWhoMayNotUndoStillListsAndCorrectsAccounts)
{
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET cancelar_liquidacao = 0 WHERE username = 'ANA'");
    // SetUp opened the window while ANA still had the right, so it is opened again after the right
    // is withdrawn.
    abre();
    busca();
    vaiPara("CR", "DIVERSOS");
    EXPECT_FALSE(F->b_cancelar->Enabled());
    EXPECT_FALSE(F->SpeedButton2->Enabled());
    // Clicking the disabled button must do nothing: both lines of the movement are still stored.
    F->b_cancelar->Click();
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.recebimento_titulo WHERE sequencial_movimento_bancario = 64310"), "2");
    // The accounts of a settled line: the amounts read only, only the accounts written.
    vaiPara("T I T", "LD-1");
    ASSERT_TRUE(F->b_modifica->Enabled());
    bool valoresTravados = false;
    janela = [&](Form *w) {
        auto *l = dynamic_cast<TF_Recebimento_Titulo_Banco_Detalhe *>(w);
        if (!l)
            return ModalResult::Cancel;
        // The flag starts false and is set only here, so the later check also proves that the
        // detail window was opened.
        valoresTravados = !l->DBEdit1->isEnabled() && !l->DBEdit7->isEnabled() && !l->DBEdit6->isEnabled();
        // The field takes the account as the user types it, looked up from code 1001; what is
        // stored in conta_acrescimo1 is the code.
        l->MainTable->FieldByName(QStringLiteral("CONTA_CA1")).SetAsString(
            valor("SELECT conta FROM kavro_fis.conta_contabil WHERE codigo_conta_contabil = 1001"));
        // Writes to the dataset directly, past the disabled edit. The stored net amount must still
        // be 100.00, which shows that saving a settled line leaves the amounts out and does not
        // merely lock the controls.
        l->MainTable->FieldByName(QStringLiteral("VALOR_LIQUIDO")).SetAsString(QStringLiteral("1"));
        l->B_Grava->Click();
        return ModalResult::None;
    };
    F->b_modifica->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(valoresTravados);
    EXPECT_EQ(valor("SELECT conta_acrescimo1 || ' ' || valor_liquido FROM kavro_fin.recebimento_fatura "
                    "WHERE sequencial_recebimento_fatura = 64301"),
              "1001 100.00");
    // The work rows are the settlement's again.
    EXPECT_TRUE(F->Q_Recebimento_Titulo().SQL.Text().contains(QStringLiteral("KAVRO_FIN.WORK_RECEBIMENTO WORK_RECEBIMENTO")));
}

TEST_F(LiquidadosTest, AConversionPrintsOneNotePerNewTitle)
{
    busca();
    vaiPara("CONV.", "64330");
    int previas = 0;
    // Counts each window opened by printing and closes it at once; a single preview is expected
    // for the whole conversion.
    janela = [&](Form *) {
        ++previas;
        return ModalResult::Cancel;
    };
    F->B_Imprime->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(previas, 1);
    // The keys handed to the report are in clausula_in under key 0. Only the new title 64307 is
    // there, not the origin 64306.
    EXPECT_EQ(valor("SELECT string_agg(numero::text, ',') FROM kavro.clausula_in WHERE chave = 0"), "64307");
}

} // namespace
