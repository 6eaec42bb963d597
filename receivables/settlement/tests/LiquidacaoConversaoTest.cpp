/*
 * Converts two open titles of one customer into new ones through the settlement window, the
 * conversion window and the window of a new title, then checks messages and stored rows.
 * `converte` installs the `janela` hook and presses the settlement button; adding a title inside
 * the hook opens a further window, so the hook is entered again while its first call is still
 * running. A test sets `valores` and `empenho` beforehand, and reads `propostos`, `cliente` and
 * `mascara` afterwards. New titles are stored as they are saved, before the conversion is
 * confirmed, so several tests compare the table before and after leaving the window.
 */
#include "receivables/settlement/U_Recebimento_Titulo.h"
#include "receivables/settlement/U_Recebimento_Titulo_Conversao.h"

#include "platform/db/Database.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"
#include "receivables/settlement/tests/LiquidacaoTeste.h"

#include <QItemSelectionModel>

namespace {

// Titles of customer 64400 (company 1, local 1), due in 2099: 64401 (600.00)
// and 64402 (400.00), converted with type 4 ("Conversão de boleto", V).
const char *const Titulos = R"(
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social) VALUES (64400, 'Cliente da Conversão')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente,
    numero_titulo, sequencial_especie_titulo, data_emissao, data_vencimento, valor, codigo_representante,
    codigo_empenho, codigo_indice) VALUES
    (64401, 1, 1, 64400, 'CV-1', 1, DATE '2026-10-01', DATE '2099-01-10', 600.00, 6451, '3.5.01', 1),
    (64402, 1, 1, 64400, 'CV-2', 1, DATE '2026-10-01', DATE '2099-02-10', 400.00, 6451, '3.5.01', 1))";

// The order matters: the items are found through the conversions and the receipts through the
// titles, so those parent rows must still exist when the subqueries run. The customer is not
// deleted, which is why inserting it tolerates a conflict.
const char *const Limpa = R"(
DELETE FROM kavro_fin.item_conversao_receber WHERE sequencial_conversao IN
    (SELECT sequencial_conversao FROM kavro_fin.conversao_receber WHERE codigo_cliente = 64400);
DELETE FROM kavro_fin.conversao_receber WHERE codigo_cliente = 64400;
DELETE FROM kavro_fin.recebimento_fatura WHERE sequencial_titulo_receber IN
    (SELECT sequencial_titulo_receber FROM kavro_fin.titulo_receber WHERE codigo_cliente = 64400);
DELETE FROM kavro_fin.work_recebimento_linhas WHERE sequencial_titulo_receber IN
    (SELECT sequencial_titulo_receber FROM kavro_fin.titulo_receber WHERE codigo_cliente = 64400);
DELETE FROM kavro_fin.titulo_receber WHERE codigo_cliente = 64400;
DELETE FROM kavro_fin.especie_titulo WHERE codigo_especie = 'NPR')";

class LiquidacaoConversaoTest : public testsupport::DataBaseTest
{
protected:
    // Cleaning comes before inserting because the titles have fixed keys: rows left by an
    // interrupted run would otherwise collide. Both titles are already selected when a test body
    // starts.
    void SetUp() override
    {
        DataBaseTest::SetUp();
        testsupport::execAdmin(Limpa);
        testsupport::execAdmin(Titulos);
        F = AbreLiquidacaoDoCliente(QStringLiteral("64400"), 4);
        SelecionaTitulos(*F, {64401, 64402});
    }
    void TearDown() override
    {
        // F is still null if SetUp stopped before opening the window.
        if (F)
            F->Free();
        testsupport::execAdmin(Limpa);
        DataBaseTest::TearDown();
    }
    // Converts the two titles; `age` drives the conversion window, whose new
    // titles take the values of `valores` in turn (empty: as proposed).
    void converte(const std::function<void(TF_Recebimento_Titulo_Conversao &)> &age)
    {
        // This handles the conversion window, the new title's window nested inside it, and
        // anything unexpected, told apart by dynamic_cast.
        janela = [&](Form *w) {
            if (auto *c = dynamic_cast<TF_Recebimento_Titulo_Conversao *>(w)) {
                cliente = c->lbCliente->Caption();
                age(*c);
                // A test may return with the window still open; it is then cancelled here, which
                // also takes back the new titles. After OK or Close the window is no longer
                // visible and this click is skipped.
                if (c->isVisible())
                    c->B_Cancela->Click();
                return ModalResult::None;
            }
            if (auto *d = dynamic_cast<TF_Recebimento_Titulo_Conversao_Detalhe *>(w)) {
                DataSet &t = *d->MainTable;
                // Noted before anything is typed, so it holds what the window itself proposed, as
                // value/species/cost item: "666,67//3.5.01" has an empty species.
                propostos << t.FieldByName(QStringLiteral("VALOR")).AsString() + QLatin1Char('/') +
                                 t.FieldByName(QStringLiteral("CODIGO_ESPECIE")).AsString() + QLatin1Char('/') +
                                 t.FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString();
                // Once the list runs out the proposed value stands. With two values of 333,33 for
                // three titles, the third keeps its proposal of 333,34.
                if (!valores.isEmpty())
                    t.FieldByName(QStringLiteral("VALOR")).SetAsString(valores.takeFirst());
                // The member is read anew for each new title, so a test can change it between two
                // clicks.
                if (!empenho.isEmpty())
                    t.FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetAsString(empenho);
                // The exit handler is called by hand because no focus moves here. It must run
                // before the mask is read on the next line.
                d->DBEdit13->OnExit(d->DBEdit13);
                mascara = t.FieldByName(QStringLiteral("VALOR")).DisplayFormat();
                t.FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).SetAsString(QStringLiteral("10/03/2099"));
                t.FieldByName(QStringLiteral("DATA_VENCIMENTO")).SetAsString(QStringLiteral("10/03/2099"));
                d->B_Grava->Click();
                if (d->isVisible()) { // refused: left unsaved
                    // The pending edit is dropped first, so that B_Sair leaves a dataset with
                    // nothing to save.
                    t.Cancel();
                    d->B_Sair->Click();
                }
                return ModalResult::None;
            }
            // Any other window is cancelled, so an unexpected one cannot hold up the run.
            return ModalResult::Cancel;
        };
        // Abort is the silent way out of a click handler and is no failure here; other exceptions
        // pass on to the test.
        try {
            F->b_baixarClick(F->b_baixar);
        } catch (const Abort &) {
        }
    }
    // Describes the customer's titles other than the two origins, in key order, as
    // value/origin/species key/whether the number equals the key, for example "333.33/D/-/true". A
    // lone "-" means there are none.
    QString novos()
    {
        return valor("SELECT COALESCE(string_agg(valor || '/' || origem || '/' || COALESCE(sequencial_especie_titulo::text, '-') "
                     "|| '/' || (numero_titulo = sequencial_titulo_receber::text), ' ' ORDER BY sequencial_titulo_receber), '-') "
                     "FROM kavro_fin.titulo_receber WHERE codigo_cliente = 64400 AND sequencial_titulo_receber NOT IN (64401, 64402)");
    }

    TF_Recebimento_Titulo *F = nullptr;
    QString cliente;
    // Gets one entry per new title's window opened, including one whose save is refused.
    QStringList propostos;
    // Used up from the front by the hook, so it must be filled again for another conversion.
    QStringList valores;
    // Empty leaves the proposed cost item alone.
    QString empenho;
    // Overwritten by each new title's window: after `converte` it holds the mask seen in the last
    // one.
    QString mascara;
};

// 1000.00 does not divide by three: the proposals go 1000, then 1000 - 333.33 = 666.67, then
// 666.67 - 333.33 = 333.34, and the three stored values add up to exactly 1000.00.
TEST_F(LiquidacaoConversaoTest, ThirdsOfAThousandAreAcceptedToTheCent)
{
    valores = QStringList{QStringLiteral("333,33"), QStringLiteral("333,33")};
    QString totalDestino;
    converte([&](TF_Recebimento_Titulo_Conversao &c) {
        for (int i = 0; i < 3; ++i)
            c.b_adiciona->Click();
        totalDestino = c.lbTotalTitulo->Caption();
        c.B_OK->Click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Liquidação realizada com sucesso!")});
    EXPECT_EQ(cliente, "64400 - Cliente da Conversão");
    // Each new title is proposed with what is left, without species (no "NPR"), with the origin's cost item.
    EXPECT_EQ(propostos, (QStringList{"1000//3.5.01", "666,67//3.5.01", "333,34//3.5.01"}));
    EXPECT_EQ(totalDestino, "1.000,00");
    EXPECT_EQ(novos(), "333.33/D/-/true 333.33/D/-/true 333.34/D/-/true");
    // The conversion, its items, and the origin titles settled by their conversion payments.
    EXPECT_EQ(valor("SELECT count(*) || ' ' || min(to_char(data, 'DD/MM/YYYY')) FROM kavro_fin.conversao_titulo_receber "
                    "WHERE codigo_cliente = 64400"),
              "1 21/11/2026");
    // count(column) skips NULLs, so one query gives the items naming an origin title (2) and those
    // naming a new title (3).
    EXPECT_EQ(valor("SELECT count(sequencial_titulo_origem) || ' ' || count(sequencial_titulo_destino) "
                    "FROM kavro_fin.item_conversao_receber i JOIN kavro_fin.conversao_titulo_receber c "
                    "USING (sequencial_conversao) WHERE c.codigo_cliente = 64400"),
              "2 3");
    EXPECT_EQ(valor("SELECT string_agg(f.sequencial_titulo_receber || ':' || f.valor_liquido || ':' || f.codigo_tipo_baixa "
                    "|| ':' || to_char(t.data_baixa, 'DD/MM/YYYY'), ' ' ORDER BY 1) FROM kavro_fin.recebimento_fatura f "
                    "JOIN kavro_fin.titulo_receber t USING (sequencial_titulo_receber) WHERE t.codigo_cliente = 64400"),
              "64401:600.00:4:21/11/2026 64402:400.00:4:21/11/2026");
    // The settled list shows the conversion with the new titles' total.
    F->PageControl1->SetActivePage(F->TabSheet2);
    F->PageControl1Change(F->PageControl1);
    F->AdrockDateTimeEdit1->SetText(QStringLiteral("21/11/2026"));
    F->AdrockDateTimeEdit2->SetText(QStringLiteral("21/11/2026"));
    F->SpeedButton1Click(F->SpeedButton1);
    // An ASSERT, because the checks after it read the row on which Locate stops.
    ASSERT_TRUE(F->Q_Baixa->Locate(QStringLiteral("ESPECIE"), Variant(QStringLiteral("CONV."))));
    EXPECT_EQ(F->Q_Baixa->FieldByName(QStringLiteral("VALOR")).AsString(), "1000");
    EXPECT_EQ(F->AtoAtual(), AtoLiquidacao::Conversao);
}

TEST_F(LiquidacaoConversaoTest, UnequalTotalsAreRefusedAndCancellingDeletesTheNewTitles)
{
    // Three times 333.33 is 999.99, one cent short of the 1000.00 being converted.
    valores = QStringList{QStringLiteral("333,33"), QStringLiteral("333,33"), QStringLiteral("333,33")};
    QString antesDeCancelar;
    converte([&](TF_Recebimento_Titulo_Conversao &c) {
        for (int i = 0; i < 3; ++i)
            c.b_adiciona->Click();
        c.B_OK->Click();
        // Read after the refused OK and before Cancel: the refusal keeps the window open and the
        // stored titles in place, and it is Cancel that deletes them.
        antesDeCancelar = novos();
        c.B_Cancela->Click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Valores do(s) Recebimento(s) e do(s) Títulos(s) não podem ser "
                                                    "diferentes !\nProcessamento Cancelado.")});
    EXPECT_EQ(antesDeCancelar, "333.33/D/-/true 333.33/D/-/true 333.33/D/-/true")
        << "each new title is stored when saved";
    EXPECT_EQ(novos(), "-");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.conversao_receber WHERE codigo_cliente = 64400"), "0");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.titulo_receber WHERE codigo_cliente = 64400 AND data_baixa IS NULL"),
              "2");
}

// Closing the window by its title bar after storing new titles takes them
// back as Cancel does.
TEST_F(LiquidacaoConversaoTest, ClosingTheWindowWithoutOKDeletesTheNewTitles)
{
    // The totals match, so the missing OK is the one reason for the titles to be taken back.
    valores = QStringList{QStringLiteral("500,00"), QStringLiteral("500,00")};
    QString antesDeFechar;
    converte([&](TF_Recebimento_Titulo_Conversao &c) {
        c.b_adiciona->Click();
        c.b_adiciona->Click();
        antesDeFechar = novos();
        c.Close();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // Without this check the last ones would also pass if no title had ever been stored.
    EXPECT_NE(antesDeFechar, "-");
    EXPECT_EQ(novos(), "-");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.conversao_receber WHERE codigo_cliente = 64400"), "0");
}

TEST_F(LiquidacaoConversaoTest, TheNewTitleTakesSpeciesNPRAndARevenueCostItem)
{
    testsupport::execAdmin("INSERT INTO kavro_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) "
                           "VALUES (64400, 'NPR', 'Nota promissória')");
    // The currency row is shared with other tests, so its mask is put back to NULL right after the
    // conversion, ahead of the ASSERT that could end the test early.
    testsupport::execAdmin("UPDATE kavro_fin.indice SET mascara = '#,##0.000' WHERE codigo_indice = 1");
    empenho = QStringLiteral("500"); // a group of expenses
    QString gravado;
    converte([&](TF_Recebimento_Titulo_Conversao &c) {
        c.b_adiciona->Click();
        empenho = QStringLiteral("509"); // revenue
        c.b_adiciona->Click();
        // One row is expected here although two titles were tried. It carries the whole 1000.00,
        // since the refused title took nothing from the amount left.
        gravado = novos();
    });
    testsupport::execAdmin("UPDATE kavro_fin.indice SET mascara = NULL WHERE codigo_indice = 1");
    ASSERT_EQ(propostos.size(), 2);
    EXPECT_TRUE(propostos[0].startsWith(QStringLiteral("1000/NPR/")));
    EXPECT_EQ(mascara, "#,##0.000") << "leaving the currency gives the amounts its mask";
    EXPECT_EQ(mensagens, QStringList{QStringLiteral(
                             "O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !")});
    // The first was refused and left unsaved; the second stored with the
    // species' key, and cancelling the window deleted it.
    EXPECT_EQ(gravado, "1000.00/D/64400/true");
    EXPECT_EQ(novos(), "-");
}

TEST_F(LiquidacaoConversaoTest, AFailingItemWritesNoConversionAndCancelStillDeletesTheNewTitles)
{
    // The trigger rejects just the items that name a new title; items of origin titles pass. A
    // single new title at the proposed 1000 makes the totals agree, so OK gets as far as writing.
    testsupport::execAdmin(R"(
CREATE OR REPLACE FUNCTION kavro_fin.teste_recusa_item() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.sequencial_titulo_destino IS NOT NULL THEN RAISE EXCEPTION 'item recusado'; END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER teste_recusa_item BEFORE INSERT ON kavro_fin.item_conversao_receber
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.teste_recusa_item();)");
    // Starts as true so that the check fails if the callback does not run.
    bool transacao = true;
    converte([&](TF_Recebimento_Titulo_Conversao &c) {
        c.b_adiciona->Click();
        try {
            // The handler is called directly and its exception caught here, so the test can go on
            // to look at the transaction and then cancel.
            c.B_OKClick(c.B_OK);
        } catch (const std::exception &e) {
            erros << QString::fromUtf8(e.what());
        }
        // Must be read before Cancel, which does database work of its own.
        transacao = db->InTransaction();
        c.B_Cancela->Click();
    });
    // Dropped before the ASSERT: a trigger left behind by an early return would make the other
    // conversion tests fail.
    testsupport::execAdmin("DROP TRIGGER teste_recusa_item ON kavro_fin.item_conversao_receber");
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("item recusado")));
    EXPECT_FALSE(transacao) << "nothing is left half-written in an open transaction";
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.conversao_receber WHERE codigo_cliente = 64400"), "0");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.recebimento_fatura f JOIN kavro_fin.titulo_receber t "
                    "USING (sequencial_titulo_receber) WHERE t.codigo_cliente = 64400"),
              "0");
    EXPECT_EQ(novos(), "-");
}

} // namespace
