/*
 * Runs the settlement window as a clerk would, by filling its fields and calling their handlers,
 * and checks the prepared work rows, the receipts and the state of the titles. A test lists
 * titles, enters a write-off type, moves to or selects rows, and then settles; the type decides
 * whether one row or several are taken and which window receives them. Windows opened on the way
 * are answered by the `janela` hook or by a ScopedModalHook, while type letter B goes to a
 * function that merely records what it was handed. LinhaTest builds on the same fixture for the
 * window of a single line. The base date is fixed at 21/11/2026, and the expected charges depend
 * on it.
 */
#include "receivables/settlement/U_Recebimento_Titulo.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "boleto/recebimento/U_Recebimento_Titulo_Cheque.h"
#include "boleto/recebimento/U_Recebimento_Titulo_Cheque_Detalhe.h"

#include "foundation/PesquisaLista.h"
#include "platform/db/Database.h"
#include "platform/types/Format.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/DatabaseParams.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QItemSelectionModel>
#include <QRadioButton>

namespace {

// Titles of the tests (company 1, local 1): 64101 overdue since 01/11/2026
// (100.00, fine 2%, 0.10 a day), 64102 and 64103 due in 2099 (200.00 and
// 300.00), all of customer 64100; 64104 (50.00) of customer 64199.
const char *const Titulos = R"(
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social) VALUES
    (64100, 'Cliente da Liquidação'), (64199, 'Outro Cliente')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente,
    numero_titulo, sequencial_especie_titulo, data_emissao, data_vencimento, valor, multa, mora_diaria,
    numero_titulo_banco, codigo_representante, codigo_empenho, codigo_indice) VALUES
    (64101, 1, 1, 64100, 'LQ-1', 1, DATE '2026-10-01', DATE '2026-11-01', 100.00, 2, 0.10, '0064101', 6451, '3.5.01', 1),
    (64102, 1, 1, 64100, 'LQ-2', 1, DATE '2026-10-01', DATE '2099-01-10', 200.00, 0, 0, '0064102', 6451, '3.5.01', 1),
    (64103, 1, 1, 64100, 'LQ-3', 1, DATE '2026-10-01', DATE '2099-02-10', 300.00, 0, 0, '0064103', 6451, '3.5.01', 1),
    (64104, 1, 1, 64199, 'LQ-4', 1, DATE '2026-10-01', DATE '2099-03-10', 50.00, 0, 0, '0064104', 6451, '3.5.01', 1))";

// Rows that refer to the titles go before the titles themselves. The two customers stay, so
// inserting them again must tolerate a conflict.
const char *const Limpa = R"(
DELETE FROM kavro_fin.recebimento_fatura WHERE sequencial_titulo_receber BETWEEN 64101 AND 64104;
DELETE FROM kavro_fin.work_recebimento_linhas WHERE sequencial_titulo_receber BETWEEN 64101 AND 64104;
DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber BETWEEN 64101 AND 64104;
DELETE FROM kavro_fin.tipo_baixa_especie_cobranca WHERE id_especie_cobranca = 6401)";

// The settlement window shown as the clerk finds it.
class LiquidacaoTest : public testsupport::DataBaseTest
{
protected:
    // Old rows are cleared first because the titles use fixed keys. The window is also put in the
    // global F_Recebimento_Titulo, and has its base date before any title is listed.
    void SetUp() override
    {
        DataBaseTest::SetUp();
        testsupport::execAdmin(Limpa);
        testsupport::execAdmin(Titulos);
        F = Form::CreateForm<TF_Recebimento_Titulo>();
        F_Recebimento_Titulo = F;
        F->Show();
        F->DataBase->SetText(QStringLiteral("21/11/2026"));
        // The text was set without going through the field's enter and exit handlers, so the
        // window's own copy of the date is set here as well.
        F->v_data_base = F->DataBaseInformada();
        // Takes the place of the receiving window for letter B and notes document|total|keys, for
        // example "DIVERSOS|304,00|64101,64102". Nothing is settled by it, so the same titles can
        // be delivered again within one test.
        RegistraJanelaLiquidacao(QLatin1Char('B'), [this](TF_Recebimento_Titulo &L, const EntregaLiquidacao &E) {
            entregas << E.Documento + QLatin1Char('|') + FormatCurr(QStringLiteral("0.00"), E.Total) +
                            QLatin1Char('|') + chaves(L.Q_Recebimento_Titulo());
            // Runs while the settlement is still handing over its rows, which lets a test act in
            // the middle of it.
            if (durante)
                durante();
        });
    }
    void TearDown() override
    {
        // The registered function holds `this`, so it is replaced by an empty one before the
        // fixture goes away.
        RegistraJanelaLiquidacao(QLatin1Char('B'), {});
        if (F)
            F->Free();
        testsupport::execAdmin(Limpa);
        DataBaseTest::TearDown();
    }
    // Lists the title keys of a query in sorted order, whatever order the query has; no rows give
    // an empty string. It leaves the cursor at the end, so a caller that needs a current row must
    // locate it again.
    static QString chaves(Query &q)
    {
        QStringList c;
        for (q.First(); !q.Eof(); q.Next())
            c << q.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsString();
        c.sort();
        return c.join(QLatin1Char(','));
    }
    // The indexes used in the tests are 0 title key, 1 title number, 2 customer, 3 due period and
    // 4 bank number. The change handler is called explicitly.
    void criterio(int indice)
    {
        F->ComboBox1->SetItemIndex(indice);
        F->ComboBox1Change(nullptr);
    }
    // The customer's open titles listed by the search button.
    void listaCliente(const char *codigo = "64100")
    {
        criterio(2);
        F->Edit2->SetText(QString::fromLatin1(codigo));
        F->b_executaClick(F->b_executa);
    }
    // Leaving the field adds the key to those already listed, so repeated calls build up the list.
    // Unlike `tipo` and `baixa`, this lets Abort out, and a test that expects a refusal must catch
    // it.
    void chave(const char *titulo)
    {
        F->Edit1->SetText(QString::fromLatin1(titulo));
        F->Edit1Exit(F->Edit1);
    }
    // A refused type ends in Abort, which is swallowed; the test sees the refusal in `mensagens`
    // and in the state of b_baixar.
    void tipo(int codigo)
    {
        F->Edit3->SetText(QString::number(codigo));
        try {
            F->Edit3Exit(F->Edit3);
        } catch (const Abort &) {
        }
    }
    // An ASSERT in a helper returns from the helper alone: the test is marked as failed but its
    // next statements still run.
    void vaiPara(int titulo) { ASSERT_TRUE(F->Q_Titulo_Aberto->Locate(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), Variant(titulo))); }
    // Adds the row to the selection and keeps the rows selected before. It also moves the current
    // row there, so a test that wants another current row calls `vaiPara` afterwards.
    void seleciona(int titulo)
    {
        vaiPara(titulo);
        // RecNo counts from 1 and the model's rows from 0: the third record is row 2.
        const QModelIndex i = F->DBGrid3->Model()->index(F->Q_Titulo_Aberto->RecNo() - 1, 0);
        F->DBGrid3->View()->selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Presses the settlement button. Abort, with which a refused settlement ends, is swallowed, so
    // tests look at messages and rows instead.
    void baixa()
    {
        try {
            F->b_baixarClick(F->b_baixar);
        } catch (const Abort &) {
        }
    }
    // The receipt as one line: type, gross, net, surcharges 1 and 2, discounts 1 and 2, the
    // account keys of surcharge 1, surcharge 2 and discount 1 ("-" for none), and the date. A
    // title without a receipt gives "<nenhuma linha>".
    QString recebimento(int titulo)
    {
        return valor(QStringLiteral("SELECT codigo_tipo_baixa || ' ' || valor_bruto || ' ' || valor_liquido || ' ' || "
                                    "acrescimo1 || ' ' || acrescimo2 || ' ' || desconto1 || ' ' || desconto2 || ' ' || "
                                    "COALESCE(conta_acrescimo1::text, '-') || ' ' || COALESCE(conta_acrescimo2::text, '-') "
                                    "|| ' ' || COALESCE(conta_desconto1::text, '-') || ' ' || to_char(data, 'DD/MM/YYYY') "
                                    "FROM kavro_fin.recebimento_fatura WHERE sequencial_titulo_receber = %1")
                         .arg(titulo));
    }

    TF_Recebimento_Titulo *F = nullptr;
    // One entry per delivery to the function registered for letter B, in the order of the
    // settlements.
    QStringList entregas;
    // Empty unless a test sets it; called from inside the delivery.
    std::function<void()> durante;
};

// --- Work rows -----------------------------------------------------------------------------------

TEST_F(LiquidacaoTest, SettlementOfSeveralTitlesTakesTheSelectedRowsOrTheCurrentOne)
{
    // Several-title type, nothing selected: the current row alone, its number as the document.
    listaCliente();
    // The fourth title belongs to the other customer and must not be listed.
    ASSERT_EQ(F->Q_Titulo_Aberto->RecordCount(), 3);
    tipo(1);
    ASSERT_TRUE(F->b_baixar->Enabled());
    vaiPara(64103);
    baixa();
    // Two rows selected: both, "DIVERSOS", their net total.
    seleciona(64101);
    seleciona(64102);
    // The current row is moved off the selection to show that it is not added under this
    // criterion: the total stays 104.00 + 200.00 = 304.00, without the 300.00 of 64103.
    vaiPara(64103);
    baixa();
    // Criterion "Chave": the current row joins the selection.
    criterio(0);
    chave("64101");
    chave("64102");
    ASSERT_EQ(F->Q_Titulo_Aberto->RecordCount(), 2);
    seleciona(64101);
    // One title is selected and the other is merely current, yet the delivery must equal the one
    // before it, where both were selected.
    vaiPara(64102);
    baixa();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // 64101 at 21/11/2026: 100.00 + fine 2.00 + 20 days of 0.10.
    EXPECT_EQ(entregas, QStringList({QStringLiteral("LQ-3|300,00|64103"), QStringLiteral("DIVERSOS|304,00|64101,64102"),
                                     QStringLiteral("DIVERSOS|304,00|64101,64102")}));
    // The rows as prepared: the overdue title's surcharges by the company's flags
    // (fine into surcharge 1, interest into surcharge 2), the account of surcharge 1 as its key.
    EXPECT_EQ(valor("SELECT string_agg(sequencial_titulo_receber || ':' || valor_bruto || '/' || valor_liquido || '/' || "
                    "acrescimo1 || '/' || acrescimo2 || '/' || COALESCE(conta_acrescimo1::text, '-') || '/' || "
                    "sequencial_movimento_bancario || '/' || to_char(data, 'DD/MM/YYYY HH24:MI'), ' ' "
                    "ORDER BY sequencial_titulo_receber) FROM kavro_fin.work_recebimento"),
              "64101:100.00/104.00/2.00/2.00/1001/1/21/11/2026 00:00 64102:200.00/200.00/0.00/0.00/-/1/21/11/2026 00:00");
    // A finished settlement leaves no row selected, so the next one does not pick up old rows.
    EXPECT_TRUE(F->DBGrid3->SelectedRows().isEmpty());
}

TEST_F(LiquidacaoTest, SingleTitleTypeSettlesTheCurrentRowEvenAfterRowsWereSelected)
{
    listaCliente();
    tipo(1);
    // The rows are selected under a several-title type, and the type is changed afterwards. The
    // selection must then count for nothing, and 64102, which was not selected, is the one
    // settled.
    seleciona(64101);
    seleciona(64103);
    tipo(41); // "A Vista"
    vaiPara(64102);
    QString linhas;
    int tag = -1;
    janela = [&](Form *w) {
        auto *L = dynamic_cast<TF_Recebimento_Titulo_Banco_Detalhe *>(w);
        EXPECT_NE(L, nullptr);
        // The failed cast is already reported; cancelling avoids a null pointer and lets the run
        // end.
        if (!L)
            return ModalResult::Cancel;
        linhas = chaves(*L->MainTable);
        // Listing the keys moved the cursor to the end, so the row is located again before it is
        // saved.
        L->MainTable->Locate(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), Variant(64102));
        L->B_Grava->Click();
        // Read after the save: Tag is 1 once the line was written. The starting value of -1 tells
        // a hook that did not run from one that saw 0.
        tag = L->Tag;
        return ModalResult::None;
    };
    baixa();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(linhas, "64102");
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(recebimento(64102), "41 200.00 200.00 0.00 0.00 0.00 0.00 - - - 21/11/2026");
    // The settled title leaves the list; the others stay.
    EXPECT_EQ(valor("SELECT to_char(data_baixa, 'DD/MM/YYYY') || ' ' || valor_recebido || ' ' || codigo_tipo_baixa "
                    "FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 64102"),
              "21/11/2026 200.00 41");
    // The window refreshes its list by itself after the settlement; the test does not search
    // again.
    EXPECT_EQ(chaves(*F->Q_Titulo_Aberto), "64101,64103");
}

TEST_F(LiquidacaoTest, RefusalsOfTheSettlement)
{
    // Titles of two customers refuse a conversion.
    RegistraJanelaLiquidacao(QLatin1Char('V'), [&](TF_Recebimento_Titulo &, const EntregaLiquidacao &) {
        entregas << QStringLiteral("conversão");
    });
    criterio(0);
    chave("64101");
    chave("64104");
    tipo(4);
    seleciona(64101);
    seleciona(64104);
    baixa();
    // A species that refuses the type names the titles.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_receber SET id_especie_cobranca = 6401 "
                           "WHERE sequencial_titulo_receber IN (64101, 64102)");
    // A row in this table bars the write-off type for the charge species. Here type 1 is barred
    // for species 6401, and further down type 41 as well.
    testsupport::execAdmin("INSERT INTO kavro_fin.tipo_baixa_especie_cobranca VALUES (6401, 1)");
    chave("64102");
    tipo(1);
    seleciona(64101);
    seleciona(64102);
    baixa();
    // A title settled alone is checked too.
    testsupport::execAdmin("INSERT INTO kavro_fin.tipo_baixa_especie_cobranca VALUES (6401, 41)");
    tipo(41);
    // Title 64102 has the barred species too, but a single-title type looks at the current row
    // alone, so the message names LQ-1 and not LQ-2.
    vaiPara(64101);
    baixa();
    // A type of a letter the settlement does not take.
    tipo(7);
    // The function refers to locals of this test, so it is removed before the ASSERT below can end
    // the test.
    RegistraJanelaLiquidacao(QLatin1Char('V'), {});
    EXPECT_TRUE(entregas.isEmpty());
    // An ASSERT, because the checks after it index the list.
    ASSERT_EQ(mensagens.size(), 4) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(mensagens[0], QStringLiteral("ATENÇÃO: Os titulos devem ser do mesmo cliente !"));
    EXPECT_EQ(mensagens[1],
              QStringLiteral("O tipo de baixa selecionado não é permitido para a espécie de cobrança do(s) título(s): LQ-1, LQ-2!"));
    EXPECT_EQ(mensagens[2],
              QStringLiteral("O tipo de baixa selecionado não é permitido para a espécie de cobrança do(s) título(s): LQ-1!"));
    EXPECT_TRUE(mensagens[3].startsWith(QStringLiteral("Tipo de baixa inválida !\nSó serão permitidas os tipos de baixa")));
    EXPECT_EQ(recebimento(64101), "<nenhuma linha>");
    EXPECT_FALSE(F->b_baixar->Enabled());
}

// Type C: the selected titles go to the cheque receiving, whose cheque is
// staged in this window's Q_Cheque_Pre (key, company, species, account) and
// whose confirmation settles both titles.
TEST_F(LiquidacaoTest, PreDatedChequesPayTheSelectedTitles)
{
    // Takes a number from the cheque sequence as a marker: cheques written by this test get higher
    // keys, which is how they are found below.
    const int ultima = valor("SELECT NEXTVAL('kavro_fin.sq_cheque_pre')").toInt();
    listaCliente();
    tipo(21);
    seleciona(64102);
    seleciona(64103);
    QString total, titulos;
    // One hook answers messages, the cheque editor and the receiving window. Clicking SpeedButton1
    // in the receiving window opens the editor, so the hook is entered again before that click
    // returns.
    ScopedModalHook hook([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Message) {
            mensagens << r.text;
            return ModalResult::OK;
        }
        auto *R = F_Recebimento_Titulo_Cheque;
        if (r.window == R->F_Cheque) {
            DataSet &c = *R->F_Cheque->MainTable;
            c.FieldByName("CODIGO_BANCO").SetAsInteger(237);
            c.FieldByName("CODIGO_AGENCIA").SetAsString(QStringLiteral("1234"));
            c.FieldByName("NUMERO_CONTA").SetAsString(QStringLiteral("98765"));
            c.FieldByName("NUMERO_CHEQUE").SetAsString(QStringLiteral("000888"));
            // Covers both titles exactly: 200.00 + 300.00.
            c.FieldByName("VALOR").SetAsString(QStringLiteral("500.00"));
            c.FieldByName("VENCIMENTO_ORIGINAL").SetAsDateTime(DateTime::fromDate(2099, 1, 10));
            c.FieldByName("VENCIMENTO").SetAsDateTime(DateTime::fromDate(2099, 1, 10));
            R->F_Cheque->B_Grava->Click();
            return ModalResult::None;
        }
        EXPECT_EQ(r.window, R);
        total = R->L_Total->Caption();
        // Read while the receiving window is open, before the confirmation settles the titles.
        titulos = chaves(F->Q_Recebimento_Titulo());
        R->SpeedButton1->Click();
        R->B_OK->Click();
        return ModalResult::None;
    });
    baixa();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // The clerk is told the settlement was written, as on the other paths.
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Liquidação realizada com sucesso!")});
    EXPECT_EQ(total, "500,00");
    EXPECT_EQ(titulos, "64102,64103");
    // The person type, companies, date, representative and account checked here are not typed in
    // the hook; the program fills them in when the cheque is staged.
    EXPECT_EQ(valor("SELECT tipo_pessoa || ' ' || codigo_empresa || ' ' || codigo_empresa_local || ' ' || "
                    "to_char(data, 'DD/MM/YYYY') || ' ' || codigo_representante || ' ' || sequencial_conta_corrente "
                    "|| ' ' || valor FROM kavro_fin.cheque_pre WHERE sequencial_cheque_pre > " + QString::number(ultima)),
              "F 1 1 21/11/2026 6451 1 500.00");
    EXPECT_EQ(valor("SELECT string_agg(sequencial_titulo_receber || ':' || to_char(data_baixa, 'DD/MM/YYYY'), ' ' "
                    "ORDER BY 1) FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber IN (64102, 64103)"),
              "64102:21/11/2026 64103:21/11/2026");
    EXPECT_EQ(chaves(*F->Q_Titulo_Aberto), "64101");
    // The fixture's cleaning does not cover these two tables. The links and receipts have to go
    // here, before TearDown deletes the titles, and the links go first.
    testsupport::execAdmin("DELETE FROM kavro_fin.link_recebimento_cheque WHERE sequencial_cheque_pre > " +
                           std::to_string(ultima));
    testsupport::execAdmin("DELETE FROM kavro_fin.recebimento_titulo_cheque WHERE sequencial_titulo_receber IN (64102, 64103)");
}

// A cheque staged while the receiving account typed in the cheque window is
// unknown is refused, and nothing is staged.
TEST_F(LiquidacaoTest, AChequeWithAnUnknownReceivingAccountIsNotStaged)
{
    listaCliente();
    tipo(21);
    seleciona(64102);
    // Starts at -1, so the expected 0 can come only from the count taken in the hook.
    int cheques = -1;
    bool editorAberto = false;
    ScopedModalHook hook([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Message) {
            mensagens << r.text;
            return ModalResult::OK;
        }
        auto *R = F_Recebimento_Titulo_Cheque;
        if (r.window == R->F_Cheque) {
            editorAberto = true;
            // Should the editor open after all, it is cancelled, and the flag makes the test fail
            // instead of waiting for input.
            return ModalResult::Cancel;
        }
        R->Edit3->SetText(QStringLiteral("000000"));
        R->SpeedButton1->Click();
        // Counted with the receiving window still open, right after the refused click, so that
        // cancelling cannot be what emptied the list.
        cheques = F->Q_Cheque_Pre().RecordCount();
        R->B_Cancela->Click();
        return ModalResult::None;
    });
    baixa();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(mensagens, QStringList({QStringLiteral("Número de Conta Corrente Inválido !")}));
    EXPECT_FALSE(editorAberto);
    EXPECT_EQ(cheques, 0);
    // A bare boolean read through a field gives "True"; joined to text inside the SQL it would
    // read "true".
    EXPECT_EQ(valor("SELECT data_baixa IS NULL FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 64102"),
              "True");
}

// "&Detalhes" shows the current title in the receivable window, read only.
TEST_F(LiquidacaoTest, DetailsShowTheCurrentTitleReadOnly)
{
    listaCliente();
    vaiPara(64103);
    QString numero;
    bool somenteLeitura = false;
    janela = [&](Form *w) {
        auto *D = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe *>(w);
        EXPECT_NE(D, nullptr);
        if (!D)
            return ModalResult::Cancel;
        numero = D->MainTable->FieldByName("NUMERO_TITULO").AsString();
        // Both halves matter: saving must be off, and leaving must still be possible.
        somenteLeitura = !D->B_Grava->Enabled() && D->B_Sair->Enabled();
        D->B_Sair->Click();
        return ModalResult::None;
    };
    F->b_detalhes->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(numero, "LQ-3");
    EXPECT_TRUE(somenteLeitura);
}

// Two sessions of one login (two windows open at once) each keep their own
// work rows: preparing or opening a settlement in one does not touch the other's.
TEST_F(LiquidacaoTest, TwoSessionsOfOneLoginKeepTheirOwnWorkRows)
{
    // A second connection with the same login, so the work rows can be told apart by session and
    // not by user.
    Database outra(QStringLiteral("Outra_Sessao"));
    outra.SetParams(testsupport::databaseParams("ANA"));
    outra.Open();
    // Returns the first field of a SELECT and an empty string for other statements. The test for
    // SELECT is case-sensitive, so queries must begin with it in capitals.
    const auto naOutra = [&](const QString &sql) {
        Query q(outra);
        q.SQL.SetText(sql);
        if (sql.startsWith(QLatin1String("SELECT"))) {
            q.Open();
            return q.Fields(0).AsString();
        }
        q.ExecSQL();
        return QString();
    };
    QString durante1;
    durante = [&] {
        // The other session opens its settlement window (which empties its rows)
        // and prepares a row of its own while this one is in its bank window.
        naOutra(QStringLiteral("DELETE FROM kavro_fin.work_recebimento"));
        naOutra(QStringLiteral("INSERT INTO kavro_fin.work_recebimento (sequencial_titulo_receber, codigo_tipo_baixa, "
                               "valor_bruto, valor_liquido) VALUES (64104, 1, 50, 50)"));
        // Closed and reopened to fetch the rows from the database again; the records already
        // loaded would not show a deletion made by the other session.
        Query &w = F->Q_Recebimento_Titulo();
        w.Close();
        w.Open();
        durante1 = chaves(w);
    };
    listaCliente();
    tipo(1);
    seleciona(64101);
    seleciona(64103);
    baixa();
    EXPECT_EQ(durante1, "64101,64103");
    EXPECT_EQ(naOutra(QStringLiteral("SELECT string_agg(sequencial_titulo_receber::text, ',') FROM kavro_fin.work_recebimento")),
              "64104");
    // Still there after the settlement: the other session's DELETE had no WHERE and yet removed
    // nothing here.
    EXPECT_EQ(valor("SELECT string_agg(sequencial_titulo_receber::text, ',' ORDER BY 1) FROM kavro_fin.work_recebimento"),
              "64101,64103");
    // A new window of this session starts with no rows; the other's stay.
    F->Free();
    // Creating the window is enough to empty this session's rows; it need not be shown. F is
    // reassigned so that TearDown frees the new window.
    F = Form::CreateForm<TF_Recebimento_Titulo>();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM kavro_fin.work_recebimento"), "0");
    EXPECT_EQ(naOutra(QStringLiteral("SELECT COUNT(*) FROM kavro_fin.work_recebimento")), "1");
}

// Return mode: the wizard's own search text and transaction. A full return
// writes the payment row with zeros inside the wizard's transaction, which
// stays open (nothing is committed or ended by the settlement).
TEST_F(LiquidacaoTest, ReturnModeWorksInsideTheCallersTransaction)
{
    // Stands in for the return wizard. It supplies the search with zero charges and the parameters
    // :EMPRESA, :LOCAL and :DATA_BASE, where 0 lifts a company filter. Its SQL allows 64102 and
    // 64104, and the customer criterion of the window narrows them to 64102.
    struct Assistente : TDevolucaoLiquidacao {
        QString SqlTitulosDevolucao() const override
        {
            return QStringLiteral(
                "SELECT V.*, 0 VALOR_MULTA, 0 VALOR_MORA, V.VALOR_ABERTO VALOR_ATUALIZADO "
                "FROM KAVRO_FIN.V_TITULO_RECEBER_ABERTO V "
                "WHERE (:EMPRESA = 0 OR V.CODIGO_EMPRESA = :EMPRESA) AND (:LOCAL = 0 OR V.CODIGO_EMPRESA_LOCAL = :LOCAL) "
                "AND V.SEQUENCIAL_TITULO_RECEBER IN (64102, 64104) AND :DATA_BASE IS NOT NULL");
        }
    } assistente;
    AssistenteDevolucaoLiquidacao = &assistente;
    // The window from SetUp was created outside a transaction, so it is replaced by one created
    // after StartTransaction, as in the return flow.
    F->Free();
    db->StartTransaction();
    F = Form::CreateForm<TF_Recebimento_Titulo>();
    F_Recebimento_Titulo = F;
    // The return flags, companies, date and customer are all set before Show, because in this mode
    // showing the window already lists the titles, with no click on the search button.
    F->devolucao = true;
    F->devolucao_integral = true;
    F->Q_Local->SQL.SetText(F->Q_Empresa->SQL.Text());
    F->Q_Local->Open();
    F->SelecionaLocal(0);
    F->SelecionaEmpresa(0);
    // Replaces the fixture's fixed date, so the receipt below is expected with today's date.
    F->DataBase->SetText(DateToStr(DateTime::today()));
    F->ComboBox1->SetItemIndex(2);
    F->ComboBox1Change(nullptr);
    F->Edit2->SetText(QStringLiteral("64100"));
    F->Show();
    ASSERT_TRUE(F->Q_Titulo_Aberto->Active());
    EXPECT_EQ(chaves(*F->Q_Titulo_Aberto), "64102");
    tipo(41);
    bool somenteLeitura = false;
    janela = [&](Form *w) {
        auto *L = static_cast<TF_Recebimento_Titulo_Banco_Detalhe *>(w);
        // Company 0 has no parameters: amounts and accounts read only.
        somenteLeitura = !L->DBEdit7->isEnabled() && !L->DBEdit11->isEnabled() && !L->b_ca1->Enabled();
        L->B_Grava->Click();
        return ModalResult::None;
    };
    baixa();
    // It points to a local of this test and must not outlive it.
    AssistenteDevolucaoLiquidacao = nullptr;
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Liquidação realizada com sucesso!")});
    EXPECT_TRUE(somenteLeitura);
    EXPECT_TRUE(db->InTransaction());
    // A full return writes the receipt with gross and net at zero, although the title is worth
    // 200.00.
    EXPECT_EQ(recebimento(64102), "41 0.00 0.00 0.00 0.00 0.00 0.00 - - - " + DateToStr(DateTime::today()));
    // The returned title counts as settled (inside the caller's transaction).
    EXPECT_EQ(valor("SELECT data_baixa IS NOT NULL FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 64102"),
              "True");
    // The rollback belongs to the caller. The receipt disappearing with it proves that the
    // settlement committed nothing on its own.
    db->Rollback();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM kavro_fin.recebimento_fatura WHERE sequencial_titulo_receber = 64102"), "0");
}

// --- The line window -----------------------------------------------------------------------------

// The line of 64102 opened in the line window with `acao` driving it.
class LinhaTest : public LiquidacaoTest
{
protected:
    // Lists the customer, enters the single-title type, goes to 64102 and settles, with `acao` run
    // while the line window is open. `acao` has to leave the window itself, by B_Grava or B_Sair.
    void abreLinha(const std::function<void(TF_Recebimento_Titulo_Banco_Detalhe *)> &acao)
    {
        listaCliente();
        tipo(41);
        vaiPara(64102);
        // `acao` is copied because the hook is kept in a member and lasts longer than this call.
        janela = [&, acao](Form *w) {
            auto *L = static_cast<TF_Recebimento_Titulo_Banco_Detalhe *>(w);
            acao(L);
            return ModalResult::None;
        };
        baixa();
    }
    // Writes to the dataset field and not to the control, so no exit handler runs; a test that
    // needs a recalculation calls OnExit itself. The value is read as UTF-8, so accented text
    // works.
    static void poe(TF_Recebimento_Titulo_Banco_Detalhe *L, const char *campo, const char *texto)
    {
        L->MainTable->FieldByName(QString::fromLatin1(campo)).SetAsString(QString::fromUtf8(texto));
    }
};

TEST_F(LinhaTest, NetFromGrossAndGrossFromNetThenSaved)
{
    QString liquido, bruto;
    abreLinha([&](TF_Recebimento_Titulo_Banco_Detalhe *L) {
        poe(L, "VALOR_BRUTO", "100.00");
        poe(L, "ACRESCIMO1", "2.00");
        poe(L, "ACRESCIMO2", "0.50");
        poe(L, "DESCONTO1", "1.00");
        // The row was prepared without surcharges, so it keeps no account: each is typed.
        poe(L, "CONTA_CA1", "3.1.01");
        poe(L, "CONTA_CA2", "3.1.02");
        poe(L, "CONTA_CD1", "4.1.02");
        // Net from gross: 100.00 + 2.00 + 0.50 - 1.00 = 101.50.
        L->DBEdit7->OnExit(L->DBEdit7);
        liquido = FormatCurr(QStringLiteral("0.00"), L->MainTable->FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsCurrency());
        L->RadioLiquido->click();
        // The gross is set to zero first, so the 100.00 expected later must come from the
        // calculation and cannot be left over. It runs backwards: 101.50 - 2.00 - 0.50 + 1.00 =
        // 100.00.
        poe(L, "VALOR_BRUTO", "0");
        poe(L, "VALOR_LIQUIDO", "101.50");
        L->DBEdit6->OnExit(L->DBEdit6);
        bruto = FormatCurr(QStringLiteral("0.00"), L->MainTable->FieldByName(QStringLiteral("VALOR_BRUTO")).AsCurrency());
        L->B_Grava->Click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Liquidação realizada com sucesso!")});
    EXPECT_EQ(liquido, "101,50");
    // The typed accounts 3.1.01, 3.1.02 and 4.1.02 come back as the keys 1001, 1002 and 1005.
    EXPECT_EQ(bruto, "100,00");
    // The account numbers are stored as the company's account keys.
    EXPECT_EQ(recebimento(64102), "41 100.00 101.50 2.00 0.50 1.00 0.00 1001 1002 1005 21/11/2026");
}

TEST_F(LinhaTest, AnAmountWithoutItsAccountIsRefusedAndZeroNeedsNone)
{
    bool aberta = false;
    abreLinha([&](TF_Recebimento_Titulo_Banco_Detalhe *L) {
        // One cent is enough to require an account.
        poe(L, "ACRESCIMO2", "0.01");
        L->B_Grava->Click();
        // The refusal must leave the window open and the row in edit, so that the clerk can
        // correct the amount and save again in the same window.
        aberta = L->isVisible() && L->MainTable->State() == DataSetState::Edit;
        poe(L, "ACRESCIMO2", "0.00");
        L->B_Grava->Click();
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(mensagens, QStringList({QStringLiteral("Falta Conta Acréscimo 2 !"), QStringLiteral("Liquidação realizada com sucesso!")}));
    EXPECT_EQ(recebimento(64102), "41 200.00 200.00 0.00 0.00 0.00 0.00 - - - 21/11/2026");
}

// Leaving with "&Sair" and answering Yes to the question saves the line: the
// title is settled as the clerk was told, not left open with a saved line.
TEST_F(LinhaTest, LeavingWithSairAndAnsweringYesWritesThePaymentRow)
{
    int tag = -1;
    QStringList perguntas;
    // Answers Yes to every message, the final success message included, and notes their texts in
    // order.
    ScopedModalHook sim([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Message) {
            perguntas << r.text;
            return ModalResult::Yes;
        }
        auto *L = static_cast<TF_Recebimento_Titulo_Banco_Detalhe *>(r.window);
        // Without a change there would be nothing to save and no question on leaving.
        poe(L, "OBSERVACAO", "pago no balcão");
        L->B_Sair->Click();
        tag = L->Tag;
        return ModalResult::None;
    });
    listaCliente();
    tipo(41);
    vaiPara(64102);
    baixa();
    EXPECT_EQ(perguntas, QStringList({QStringLiteral("Dados alterados. Deseja gravar o registro?"), QStringLiteral("Liquidação realizada com sucesso!")}));
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(recebimento(64102), "41 200.00 200.00 0.00 0.00 0.00 0.00 - - - 21/11/2026");
    EXPECT_EQ(valor("SELECT observacao FROM kavro_fin.recebimento_fatura WHERE sequencial_titulo_receber = 64102"),
              QStringLiteral("pago no balcão"));
}

// Another clerk settles the title while this line is open: confirming the
// line writes no second payment row and says why.
TEST_F(LinhaTest, ATitleSettledMeanwhileByAnotherClerkIsNotSettledTwice)
{
    // A connection of its own, so that the receipt comes from another session than the one holding
    // the line open.
    Database outra(QStringLiteral("Outro_Caixa"));
    outra.SetParams(testsupport::databaseParams("ANA"));
    outra.Open();
    abreLinha([&](TF_Recebimento_Titulo_Banco_Detalhe *L) {
        Query q(outra);
        // Type 42 and the date 20/11/2026 differ from what this line would write (41 and
        // 21/11/2026), so the checks can tell whose receipt survived.
        q.SQL.SetText(QStringLiteral("INSERT INTO kavro_fin.recebimento_fatura (sequencial_titulo_receber, "
                                     "codigo_tipo_baixa, valor_bruto, valor_liquido, data) "
                                     "VALUES (64102, 42, 200, 200, TIMESTAMP '2026-11-20 00:00:00')"));
        q.ExecSQL();
        L->B_Grava->Click();
    });
    EXPECT_EQ(mensagens, QStringList({QStringLiteral("Este título foi liquidado por outro usuário enquanto estava aberto; "
                                                     "nenhum recebimento foi gravado.")}));
    EXPECT_EQ(recebimento(64102), "42 200.00 200.00 0.00 0.00 0.00 0.00 - - - 20/11/2026");
    // The title keeps the other clerk's 200.00; a second receipt would have changed the received
    // value or the type.
    EXPECT_EQ(valor("SELECT valor_recebido || ' ' || codigo_tipo_baixa FROM kavro_fin.titulo_receber "
                    "WHERE sequencial_titulo_receber = 64102"),
              "200.00 42");
}

// The line is left without a change: no receipt is written and the title stays in the open list.
TEST_F(LinhaTest, LeavingUnsavedWritesNoPaymentRow)
{
    abreLinha([](TF_Recebimento_Titulo_Banco_Detalhe *L) { L->B_Sair->Click(); });
    EXPECT_EQ(recebimento(64102), "<nenhuma linha>");
    EXPECT_EQ(chaves(*F->Q_Titulo_Aberto), "64101,64102,64103");
}

TEST_F(LinhaTest, ACompanyWithoutParametersShowsAmountsAndAccountsReadOnly)
{
    // Company 1 has its parameters: what they allow is open.
    bool aberto = false, fechado = true;
    abreLinha([&](TF_Recebimento_Titulo_Banco_Detalhe *L) {
        aberto = L->DBEdit7->isEnabled() && L->DBEdit11->isEnabled() && L->b_ca1->Enabled() && L->DBMemo1->isEnabled();
        L->B_Sair->Click();
    });
    // Company 3 has none: the line of the same work row opened with Local 3.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_receber SET codigo_empresa_local = 3 WHERE sequencial_titulo_receber = 64102");
    // The work row prepared by the first opening is still there, because that line was left
    // unsaved. It is reopened here under the other local company.
    F->SelecionaLocal(3);
    F->Q_Recebimento_Titulo().Open();
    // Opened directly and not through the settlement button, so the test creates and frees this
    // window itself.
    auto *L = Form::CreateForm<TF_Recebimento_Titulo_Banco_Detalhe>(F, F);
    janela = [&](Form *) {
        // Despite its name, `fechado` becomes true when something is wrong: an amount or account
        // control that is enabled, or the notes field being disabled. False is the expected
        // result.
        fechado = L->DBEdit1->isEnabled() || L->DBEdit6->isEnabled() || L->DBEdit7->isEnabled() ||
                  L->DBEdit8->isEnabled() || L->DBEdit9->isEnabled() || L->DBEdit10->isEnabled();
        for (QWidget *w : std::initializer_list<QWidget *>{L->DBEdit11, L->DBEdit12, L->DBEdit13, L->DBEdit14, L->b_ca1,
                                                           L->b_ca2, L->b_cd1, L->b_cd2})
            fechado = fechado || w->isEnabled();
        fechado = fechado || !L->DBMemo1->isEnabled();
        L->B_Sair->Click();
        return ModalResult::None;
    };
    L->AlteraRegistro(&F->Q_Recebimento_Titulo());
    L->Free();
    EXPECT_TRUE(aberto);
    EXPECT_FALSE(fechado);
}

// --- The open-title search -----------------------------------------------------------------------

TEST_F(LiquidacaoTest, CustomerZeroKeepsTheListClosed)
{
    // Customer 0 stands for no customer, so the search does not open the list and there is no
    // title for the details button to show.
    listaCliente("0");
    EXPECT_FALSE(F->Q_Titulo_Aberto->Active());
    EXPECT_FALSE(F->b_detalhes->Enabled());
}

TEST_F(LiquidacaoTest, TheSameKeyTwiceIsListedOnce)
{
    criterio(0);
    chave("64101");
    chave("64101");
    // The clause keeps the repeated key; SQL's IN still returns the row once, so the list needs no
    // check for duplicates.
    EXPECT_EQ(F->clausula_in_titulo, "64101,64101");
    EXPECT_EQ(chaves(*F->Q_Titulo_Aberto), "64101");
    // A settled or unknown key is refused, and the list stays as it was.
    try {
        // The refusal ends in Abort, which `chave` does not catch.
        chave("6453");
    } catch (const Abort &) {
    }
    EXPECT_EQ(mensagens, QStringList({QStringLiteral("Título receber inexistente nesta empresa ou já liquidado !")}));
    EXPECT_EQ(chaves(*F->Q_Titulo_Aberto), "64101");
    // By title number and by bank number.
    criterio(1);
    F->Edit4->SetText(QStringLiteral("LQ-3"));
    F->Edit4Exit(F->Edit4);
    criterio(4);
    F->Edit4->SetText(QStringLiteral("0064102"));
    F->Edit4Exit(F->Edit4);
    // A new criterion replaces the list: neither the earlier key nor the title found by number
    // remains.
    EXPECT_EQ(chaves(*F->Q_Titulo_Aberto), "64102");
}

// Choosing a Local company copies it into "Empresa"; "Empresa" 0 then
// searches every permitted company whose titles belong to that local company.
TEST_F(LiquidacaoTest, TheLocalCompanyIsCopiedIntoTheCompanySelector)
{
    // Just the company changes; the title still belongs to local company 1. The two selectors
    // therefore give different results for it.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_receber SET codigo_empresa = 2 WHERE sequencial_titulo_receber = 64103");
    // Chooses the local company by the start of its text and returns what the company selector
    // holds afterwards.
    const auto local = [&](const char *empresa) {
        F->DBLookupComboBox1->SetItemIndex(F->DBLookupComboBox1->findText(QString::fromLatin1(empresa), Qt::MatchStartsWith));
        return F->EmpresaSelecionada(F->DBLookupComboBox3);
    };
    EXPECT_EQ(local("( 02)"), 2);
    // Also leaves local company 1 chosen for the searches below.
    EXPECT_EQ(local("( 01)"), 1);
    listaCliente();
    EXPECT_EQ(chaves(*F->Q_Titulo_Aberto), "64101,64102");
    // The local company stays at 1 while the company filter is lifted, which brings back 64103.
    F->SelecionaEmpresa(0);
    listaCliente();
    EXPECT_EQ(chaves(*F->Q_Titulo_Aberto), "64101,64102,64103");
}

TEST_F(LiquidacaoTest, ChangingTheBaseDateRefreshesTheChargesOnce)
{
    listaCliente();
    int aberturas = 0;
    // Counted from here on, so the opening made by the first search is not included.
    F->Q_Titulo_Aberto->AfterOpen += [&](DataSet &) { ++aberturas; };
    const auto atualizado = [&] {
        // Reopening the list may move the current row, so the title is located before its amounts
        // are read.
        vaiPara(64101);
        return FormatCurr(QStringLiteral("0.00"), F->Q_Titulo_Aberto->FieldByName(QStringLiteral("VALOR_ATUALIZADO")).AsCurrency()) +
               QLatin1Char('/') +
               FormatCurr(QStringLiteral("0.00"), F->Q_Titulo_Aberto->FieldByName(QStringLiteral("VALOR_MORA")).AsCurrency());
    };
    EXPECT_EQ(atualizado(), "104,00/2,00");
    // The enter and exit handlers are called as a pair around the change, as when the clerk passes
    // through the field.
    F->DataBaseEnter(F->DataBase);
    F->DataBase->SetText(QStringLiteral("11/11/2026"));
    F->DataBaseExit(F->DataBase);
    EXPECT_EQ(aberturas, 1);
    // On 11/11/2026 the title is 10 days overdue: 100.00 + 2.00 + 10 x 0.10 = 103.00. The fine
    // does not depend on the number of days.
    EXPECT_EQ(atualizado(), "103,00/1,00");
    // Passing through the field without changing the date must not search again.
    F->DataBaseEnter(F->DataBase);
    F->DataBaseExit(F->DataBase);
    EXPECT_EQ(aberturas, 1);
}

TEST_F(LiquidacaoTest, PeriodSearchAndItsRefusal)
{
    criterio(3);
    F->DateEdit1->SetText(QStringLiteral("01/01/2099"));
    F->DateEdit2->SetText(QStringLiteral("28/02/2099"));
    F->b_executaClick(F->b_executa);
    // 64102 and 64103 fall due on 10/01 and 10/02/2099. 64104, due on 10/03/2099, lies outside the
    // period.
    EXPECT_EQ(chaves(*F->Q_Titulo_Aberto), "64102,64103");
    // One day before the start date, so the period is refused.
    F->DateEdit2->SetText(QStringLiteral("31/12/2098"));
    try {
        F->b_executaClick(F->b_executa);
    } catch (const Abort &) {
    }
    EXPECT_EQ(mensagens, QStringList({QStringLiteral("Data Inicial não pode ser maior que Data Final !")}));
    // The refusal clears the start date. Blanks and slashes are removed first, because the empty
    // field may still show its date mask.
    EXPECT_TRUE(F->DateEdit1->Text().remove(u' ').remove(u'/').isEmpty());
}


// What the clerk sees: the list of open titles, and the line of the overdue
// title with its surcharges and the account of surcharge 1 described.
TEST_F(LinhaTest, PicturesOfTheListAndOfTheLine)
{
    listaCliente();
    // A fixed size keeps the measurements below independent of the screen.
    F->resize(1000, 700);
    const QImage lista = testsupport::windowPicture(F, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("TF_Recebimento_Titulo"));
    const QRect grade = testsupport::inkInField(lista, F, F->DBGrid3->View()->viewport());
    tipo(41);
    // The overdue title is the one with surcharges to show, so the line is opened by hand here and
    // not with `abreLinha`, which goes to 64102.
    vaiPara(64101);
    QRect conta, acrescimo, liquido, desconto;
    QString descricao;
    janela = [&](Form *w) {
        auto *L = static_cast<TF_Recebimento_Titulo_Banco_Detalhe *>(w);
        // The picture is taken and the areas measured while the line window is open; just the
        // resulting rectangles are kept for the checks.
        const QImage linha = testsupport::windowPicture(L, QStringLiteral(VALTRINO_TEST_OUT),
                                                        QStringLiteral("TF_Recebimento_Titulo_Banco_Detalhe"));
        conta = testsupport::inkInField(linha, L, L->DBEdit11);
        acrescimo = testsupport::inkInField(linha, L, L->DBEdit7);
        liquido = testsupport::inkInField(linha, L, L->DBEdit6);
        desconto = testsupport::inkInField(linha, L, L->DBEdit13);
        descricao = L->Label22->Caption();
        L->B_Sair->Click();
        return ModalResult::None;
    };
    baixa();
    // The sizes are loose lower bounds: they show that something was drawn in each field without
    // fixing the exact font.
    EXPECT_GT(grade.height(), 40); // three rows
    EXPECT_GT(conta.width(), 20);  // "3.1.01"
    EXPECT_GT(acrescimo.width(), 15); // "2,00"
    EXPECT_GT(liquido.width(), 20);   // "104,00"
    EXPECT_TRUE(desconto.isEmpty());  // no account for discount 1
    EXPECT_EQ(descricao, "Juros recebidos");
}

} // namespace
