/*
 * Drives the settlement of selected titles through the bank window against a real test database,
 * then compares the stored rows with expected strings. The fixture inserts three titles and opens
 * the settlement window; a test selects titles first and then calls baixa, whose callback acts as
 * the clerk while the bank window is open. Results are read back as compact text from the movement
 * and receipt tables and from the window's own list of open titles. Several tests cover refusals,
 * where neither a movement nor a receipt may remain.
 */
#include "receivables/settlement/U_Recebimento_Titulo.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco_Detalhe.h"

#include "platform/db/Database.h"
#include "platform/ui/DBGrid.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"
#include "receivables/settlement/tests/LiquidacaoTeste.h"

#include <QItemSelectionModel>
#include <QRadioButton>

namespace {

// Titles of customer 64200 (company 1, local 1): 64201 overdue since
// 01/11/2026 (100.00, fine 2 %, 0.10 a day: 104.00 at 21/11/2026), 64202
// and 64203 due in 2099 (200.00 and 300.00). The bank write-off type 1
// receives into account 6720 ("67200", which account 6721 of another bank
// also holds) with history 10 (species CR).
const char *const Titulos = R"(
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social) VALUES (64200, 'Cliente do Banco')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente,
    numero_titulo, sequencial_especie_titulo, data_emissao, data_vencimento, valor, multa, mora_diaria,
    codigo_representante, codigo_empenho, codigo_indice) VALUES
    (64201, 1, 1, 64200, 'BC-1', 1, DATE '2026-10-01', DATE '2026-11-01', 100.00, 2, 0.10, 6451, '3.5.01', 1),
    (64202, 1, 1, 64200, 'BC-2', 1, DATE '2026-10-01', DATE '2099-01-10', 200.00, 0, 0, 6451, '3.5.01', 1),
    (64203, 1, 1, 64200, 'BC-3', 1, DATE '2026-10-01', DATE '2099-02-10', 300.00, 0, 0, 6451, '3.5.01', 1);
UPDATE kavro_fin.tipo_baixa SET sequencial_conta_corrente = 6720, permite_alterar_conta = 1,
       codigo_historico_bancario = 10, permite_alterar_historico = 1
 WHERE codigo_tipo_baixa = 1)";

// Payments, receipts and work rows are deleted before the titles they refer to. The customer
// stays, which is why Titulos inserts it with ON CONFLICT DO NOTHING. The write-off type is not
// reset here either: Titulos sets it again before each test, and tests that change its account put
// it back themselves.
const char *const Limpa = R"(
DELETE FROM kavro_fin.recebimento_fatura WHERE sequencial_titulo_receber BETWEEN 64201 AND 64203;
DELETE FROM kavro_fin.recebimento_titulo WHERE sequencial_titulo_receber BETWEEN 64201 AND 64203;
DELETE FROM kavro_fin.movimento_bancario WHERE origem = 'R' AND sequencial_conta_corrente IN (6720, 6721);
DELETE FROM kavro_fin.work_recebimento_linhas WHERE sequencial_titulo_receber BETWEEN 64201 AND 64203;
DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber BETWEEN 64201 AND 64203;
UPDATE kavro.config_kavro SET gera_doc_sequencial_bancario = 0)";

// Holds the settlement window, what the bank window first showed, and an optional action for the
// line window. A test that edits a line must set `linha` before calling baixa.
class LiquidacaoBancoTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // Cleaning comes first because the titles have fixed keys: rows left by an interrupted run
        // would make the insert fail.
        testsupport::execAdmin(Limpa);
        testsupport::execAdmin(Titulos);
        // The window is opened after the titles are in the table, so its list can show them.
        F = AbreLiquidacaoDoCliente(QStringLiteral("64200"), 1);
    }
    void TearDown() override
    {
        // F is still null when SetUp failed before opening the window.
        if (F)
            F->Free();
        testsupport::execAdmin(Limpa);
        DataBaseTest::TearDown();
    }
    void seleciona(std::initializer_list<int> titulos) { SelecionaTitulos(*F, titulos); }
    // Settles the selection through the bank window, which `age` drives.
    void baixa(const std::function<void(TF_Recebimento_Titulo_Banco &)> &age)
    {
        // Answers each window by its type: the bank window goes to `age`, the line window to
        // `linha` when one is set, and any other is cancelled so that the test does not wait for a
        // clerk.
        janela = [&](Form *w) {
            if (auto *b = dynamic_cast<TF_Recebimento_Titulo_Banco *>(w)) {
                // Taken before `age` touches the fields, so `mostrado` holds the values the window
                // proposed, not those a test typed.
                mostrado = QStringList{b->Edit3->Text(), b->Label6->Caption(), b->Edit5->Text(), b->Label13->Caption(),
                                       b->Edit6->Text(), b->DateEdit1->Text(), b->Edit7->Text(), b->Label9->Caption()}
                               .join(QLatin1Char('|'));
                age(*b);
                // A window still open here was refused or left unconfirmed; cancelling it lets
                // b_baixarClick return.
                if (b->isVisible())
                    b->B_Cancela->Click();
                return ModalResult::None;
            }
            if (auto *l = dynamic_cast<TF_Recebimento_Titulo_Banco_Detalhe *>(w)) {
                if (linha)
                    linha(*l);
                return ModalResult::None;
            }
            return ModalResult::Cancel;
        };
        // Abort is the silent way out of an operation and is expected after a cancelled or refused
        // settlement. Other exceptions pass through and fail the test.
        try {
            F->b_baixarClick(F->b_baixar);
        } catch (const Abort &) {
        }
    }
    // Gives the movements of origin 'R' in key order, separated by "; ". Without rows string_agg
    // yields null, which becomes "-", so a refused settlement can be compared as text too.
    QString movimentos()
    {
        return valor("SELECT COALESCE(string_agg(sequencial_conta_corrente || ' ' || to_char(data, 'DD/MM/YYYY') || ' ' || "
                     "codigo_historico || ' ' || codigo_especie_movimento || ' ' || documento || ' ' || origem || ' ' || "
                     "valor || ' ' || codigo_empresa, '; ' ORDER BY sequencial_movimento_bancario), '-') "
                     "FROM kavro_fin.movimento_bancario WHERE origem = 'R'");
    }
    // Per title: gross, net, first addition, write-off type, whether the receipt points to the
    // movement, and the settlement date or "aberto". The join pairs a receipt with every movement
    // of origin 'R', so the text has one entry per title as long as there is at most one such
    // movement.
    QString recebimentos()
    {
        return valor("SELECT COALESCE(string_agg(r.sequencial_titulo_receber || ':' || r.valor_bruto || '/' || "
                     "r.valor_liquido || '/' || r.acrescimo1 || '/' || r.codigo_tipo_baixa || '/' || "
                     "(r.sequencial_movimento_bancario = m.sequencial_movimento_bancario) || '/' || "
                     "COALESCE(to_char(t.data_baixa, 'DD/MM/YYYY'), 'aberto'), ' ' ORDER BY r.sequencial_titulo_receber), '-') "
                     "FROM kavro_fin.recebimento_titulo r "
                     "JOIN kavro_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber "
                     "LEFT JOIN kavro_fin.movimento_bancario m ON m.origem = 'R' "
                     "WHERE r.sequencial_titulo_receber BETWEEN 64201 AND 64203");
    }
    // Reads the list in the window, not the table, and so also proves that the window was
    // refreshed after the settlement.
    QString abertos()
    {
        QStringList c;
        for (F->Q_Titulo_Aberto->First(); !F->Q_Titulo_Aberto->Eof(); F->Q_Titulo_Aberto->Next())
            c << F->Q_Titulo_Aberto->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsString();
        return c.join(QLatin1Char(','));
    }

    TF_Recebimento_Titulo *F = nullptr;
    QString mostrado;
    std::function<void(TF_Recebimento_Titulo_Banco_Detalhe &)> linha;
};

// The amounts follow from the titles: 64201 is 20 days late, so 100.00 + 2.00 fine + 20 x 0.10 =
// 104.00, and with the 200.00 of 64202 the movement is 304.00. Two titles share the movement,
// hence the document "DIVERSOS" instead of a title number.
TEST_F(LiquidacaoBancoTest, OneCreditMovementForTheNetTotalAndOneReceiptPerTitle)
{
    seleciona({64201, 64202});
    baixa([](TF_Recebimento_Titulo_Banco &b) { b.B_OK->Click(); });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // The clerk is told the settlement was written.
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Liquidação realizada com sucesso!")});
    // Shown: the type's account (of bank 341, not the other account of that
    // number), the type's history and its species, the base date, "DIVERSOS".
    EXPECT_EQ(mostrado, QStringLiteral("67200|341|10|Depósito|CR|21/11/2026|DIVERSOS|304,00"));
    EXPECT_EQ(movimentos(), "6720 21/11/2026 10 CR DIVERSOS R 304.00 1");
    EXPECT_EQ(recebimentos(), "64201:100.00/104.00/2.00/1/true/21/11/2026 64202:200.00/200.00/0.00/1/true/21/11/2026");
    EXPECT_EQ(abertos(), "64203") << "the settled titles leave the open list";
    // The work rows carry the movement.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.work_recebimento w JOIN kavro_fin.movimento_bancario m "
                    "ON m.sequencial_movimento_bancario = w.sequencial_movimento_bancario"),
              "2");
}

TEST_F(LiquidacaoBancoTest, AFailingReceiptLeavesNeitherMovementNorReceipts)
{
    // The trigger refuses the receipt of 64202 and lets that of 64201 pass, so a settlement
    // written by halves would show up in the checks below.
    testsupport::execAdmin(R"(
CREATE OR REPLACE FUNCTION kavro_fin.teste_recusa_64202() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.sequencial_titulo_receber = 64202 THEN RAISE EXCEPTION 'recibo recusado'; END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER teste_recusa BEFORE INSERT ON kavro_fin.recebimento_titulo
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.teste_recusa_64202();)");
    seleciona({64201, 64202});
    bool aberta = false;
    baixa([&](TF_Recebimento_Titulo_Banco &b) {
        try {
            // The handler is called directly, not through Click, so that the exception arrives in
            // this catch block and its text can be checked.
            b.B_OKClick(b.B_OK);
        } catch (const std::exception &e) {
            erros << QString::fromUtf8(e.what());
        }
        // Must be read inside the callback, because baixa cancels a window that is still open
        // right after it.
        aberta = b.isVisible();
    });
    // Dropped before the first assertion: a failing ASSERT_EQ leaves the test at once and the
    // trigger would then disturb the tests that follow.
    testsupport::execAdmin("DROP TRIGGER teste_recusa ON kavro_fin.recebimento_titulo");
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("recibo recusado")));
    EXPECT_TRUE(aberta) << "the window stays open to be confirmed again";
    EXPECT_EQ(movimentos(), "-");
    EXPECT_EQ(recebimentos(), "-");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.titulo_receber WHERE data_baixa IS NULL "
                    "AND sequencial_titulo_receber IN (64201, 64202)"),
              "2");
    // The failure has to end the transaction as well, or later work would join it.
    EXPECT_FALSE(db->InTransaction());
}

// With this setting the window proposes the key of the future movement as its document. The first
// OK, with "DEP-1", is refused and leaves the window open; the second, with the proposal put back,
// writes.
TEST_F(LiquidacaoBancoTest, TheProposedMovementKeyIsTheDocumentAndADocumentInUseIsRefused)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET gera_doc_sequencial_bancario = 1");
    seleciona({64203});
    QString proposto;
    baixa([&](TF_Recebimento_Titulo_Banco &b) {
        // Kept before the field is overwritten, as the proposal is needed again for the second
        // attempt and for the checks.
        proposto = b.Edit7->Text();
        // The deposit "DEP-1" of species CR is already on the account.
        b.Edit7->SetText(QStringLiteral("DEP-1"));
        b.B_OK->Click();
        b.Edit7->SetText(proposto);
        b.B_OK->Click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !"),
                                   QStringLiteral("Liquidação realizada com sucesso!")}));
    EXPECT_EQ(movimentos(), QStringLiteral("6720 21/11/2026 10 CR %1 R 300.00 1").arg(proposto));
    // The stored key equals the number shown earlier, so the key is fixed when it is proposed and
    // not drawn anew on saving.
    EXPECT_EQ(valor("SELECT sequencial_movimento_bancario FROM kavro_fin.movimento_bancario WHERE origem = 'R'"), proposto);
}

TEST_F(LiquidacaoBancoTest, ASettlementWithoutLinesIsRefused)
{
    seleciona({64202, 64203});
    // Removing a line asks for confirmation, so this hook answers Yes to that question. Other
    // messages are recorded, and windows still go to the handler that baixa installs.
    ScopedModalHook sim([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Message && r.text == QStringLiteral("Deseja excluir registro?"))
            return ModalResult::Yes;
        if (r.kind == ModalRequest::Kind::Message) {
            mensagens << r.text;
            return ModalResult::OK;
        }
        return janela(r.window);
    });
    QString total;
    baixa([&](TF_Recebimento_Titulo_Banco &b) {
        // Two clicks for the two selected titles, which empties the settlement and brings the
        // total to 0,00.
        b.b_exclui->Click();
        b.b_exclui->Click();
        total = b.Label9->Caption();
        b.B_OK->Click();
    });
    EXPECT_EQ(total, "0,00");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Nenhum título a liquidar: inclua ao menos um título ou cancele.")});
    EXPECT_EQ(movimentos(), "-");
    // Lines removed in the bank window go back to the open list, together with the title that was
    // never selected.
    EXPECT_EQ(abertos(), "64201,64202,64203");
}

TEST_F(LiquidacaoBancoTest, ALineCorrectedToNetZeroStillGetsItsReceipt)
{
    seleciona({64202, 64203});
    // The net option is chosen before the value is typed, so the line is corrected by its net
    // amount.
    linha = [](TF_Recebimento_Titulo_Banco_Detalhe &l) {
        l.RadioLiquido->click();
        l.MainTable->FieldByName(QStringLiteral("VALOR_LIQUIDO")).SetAsCurrency(Currency());
        l.B_Grava->Click();
    };
    baixa([this](TF_Recebimento_Titulo_Banco &b) {
        // b_modifica works on the current row, so the cursor is moved to 64202 first.
        F->Q_Recebimento_Titulo().Locate(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), Variant(64202));
        b.b_modifica->Click();
        b.B_OK->Click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // The movement is 0.00 + 300.00 = 300.00. The zero line still gets a receipt and a settlement
    // date, which is what keeps title 64202 from staying open.
    EXPECT_EQ(movimentos(), "6720 21/11/2026 10 CR DIVERSOS R 300.00 1");
    EXPECT_EQ(recebimentos(), "64202:0.00/0.00/0.00/1/true/21/11/2026 64203:300.00/300.00/0.00/1/true/21/11/2026");
}

TEST_F(LiquidacaoBancoTest, RequiredFieldsAndTheAccountAreCheckedBeforeWriting)
{
    // With no account on the type, the window opens with that field empty, which the first OK
    // needs.
    testsupport::execAdmin("UPDATE kavro_fin.tipo_baixa SET sequencial_conta_corrente = NULL WHERE codigo_tipo_baixa = 1");
    seleciona({64202});
    // Each step repairs the previous mistake and brings in the next, so the four clicks yield one
    // message each, in this order: account missing, account unknown, debit species, date missing.
    // A missing and an unknown account share the same text.
    baixa([](TF_Recebimento_Titulo_Banco &b) {
        b.B_OK->Click(); // no account
        b.Edit3->SetText(QStringLiteral("99999"));
        b.B_OK->Click(); // no such account
        b.Edit3->SetText(QStringLiteral("67200"));
        b.Edit6->SetText(QStringLiteral("DB"));
        b.B_OK->Click(); // a debit species
        b.Edit6->SetText(QStringLiteral("CR"));
        b.DateEdit1->SetText(QString());
        b.B_OK->Click(); // no date
    });
    testsupport::execAdmin("UPDATE kavro_fin.tipo_baixa SET sequencial_conta_corrente = 6720 WHERE codigo_tipo_baixa = 1");
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("Número de Conta Corrente Inválido !"),
                                      QStringLiteral("Número de Conta Corrente Inválido !"),
                                      QStringLiteral("Informe uma espécie de movimento de crédito cadastrada!"),
                                      QStringLiteral("Falta Dados !")}));
    EXPECT_EQ(movimentos(), "-");
}

TEST_F(LiquidacaoBancoTest, TheTypesOwnAccountIsTakenWhenAnotherBankHoldsTheSameNumber)
{
    // Accounts 6720 (bank 341) and 6721 (bank 104) both carry the number 67200. The type now
    // points to 6721, so a lookup by number alone could settle into the wrong bank.
    testsupport::execAdmin("UPDATE kavro_fin.tipo_baixa SET sequencial_conta_corrente = 6721 WHERE codigo_tipo_baixa = 1");
    seleciona({64202});
    baixa([](TF_Recebimento_Titulo_Banco &b) { b.B_OK->Click(); });
    testsupport::execAdmin("UPDATE kavro_fin.tipo_baixa SET sequencial_conta_corrente = 6720 WHERE codigo_tipo_baixa = 1");
    EXPECT_TRUE(mostrado.startsWith(QStringLiteral("67200|104|"))) << mostrado.toStdString();
    // A single title gives the movement its own number as document, here BC-2.
    EXPECT_EQ(movimentos(), "6721 21/11/2026 10 CR BC-2 R 200.00 1");
}

TEST_F(LiquidacaoBancoTest, ATitleSettledMeanwhileByAnotherClerkRefusesTheWholeMovement)
{
    seleciona({64202, 64203});
    baixa([](TF_Recebimento_Titulo_Banco &b) {
        // The payment is inserted while the bank window is open, after the titles were selected,
        // so the conflict can only be noticed when OK is pressed.
        testsupport::execAdmin("INSERT INTO kavro_fin.recebimento_fatura (sequencial_titulo_receber, codigo_tipo_baixa, "
                               "valor_bruto, valor_liquido, data) VALUES (64202, 41, 200, 200, '2026-11-21')");
        b.B_OK->Click();
    });
    // The message names just the title already settled, yet 64203 is not written either: the
    // movement is refused as a whole. The other clerk's payment lies in recebimento_fatura, which
    // recebimentos() does not read, so "-" is still expected.
    EXPECT_EQ(mensagens, QStringList{QStringLiteral(
                             "Título(s) já liquidado(s) por outro usuário: BC-2. Nenhum recebimento foi gravado.")});
    EXPECT_EQ(movimentos(), "-");
    EXPECT_EQ(recebimentos(), "-");
    EXPECT_FALSE(db->InTransaction());
}

} // namespace
