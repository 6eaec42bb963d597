/*
 * Drives the collection instruction window against a test database by setting its controls and
 * calling its event handlers directly, then comparing the title list, the messages and the stored
 * rows with expected text. A typical test opens the window, enters an instruction, searches,
 * selects listed titles, adds them as pending lines and confirms them. The base fixture reloads
 * the data around each test and answers modal windows through a replaceable callback. A derived
 * fixture puts the same window into return mode, fed by a test double of the merchandise return.
 * Selection needs the title to be in the current list, so a search or the opening query must come
 * first.
 */
#include "receivables/instrucoes/U_Instrucao_Titulo.h"
#include "receivables/U_Instrucao_Titulo_Detalhe.h"

#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QItemSelectionModel>

namespace {

// Titles of customer 64500 (company 1, local 1, manual 'D', no bank): 64501
// (500.00), 64502 (90.00), 64503 (300.00), all of order 64500. Collection
// species 64501 "CO" of bank 341 (2 % a day, fine 10) and the instruction
// 64501 that moves a title to another species.
const char *const Dados = R"(
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social) VALUES (64500, 'Cliente da Instrução')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente,
    numero_titulo, sequencial_especie_titulo, data_emissao, data_vencimento, valor, origem, multa, mora_diaria) VALUES
    (64501, 1, 1, 64500, 'IN-1', 1, DATE '2026-10-01', DATE '2099-01-10', 500.00, 'D', 0, 0),
    (64502, 1, 1, 64500, 'IN-2', 1, DATE '2026-10-01', DATE '2099-02-10', 90.00, 'D', 0, 0),
    (64503, 1, 1, 64500, 'IN-3', 1, DATE '2026-10-01', DATE '2099-03-10', 300.00, 'D', 0, 0);
INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber, sequencial_titulo_receber,
    sequencial_pedido) VALUES (64501, 64501, 64500), (64502, 64502, 64500), (64503, 64503, 64500);
INSERT INTO kavro_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, codigo_banco, percentual_mora_diaria, multa)
    VALUES (64501, 'Cobrança Itaú', 'CO', 341, 2, 10);
INSERT INTO kavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, visivel_titulo_receber)
    VALUES (64501, 'Alteração de espécie de cobrança', 'I', 1);
UPDATE kavro.config_kavro SET calculo_mora = 'METODO_C', calculo_multa = 'METODO_C')";

// Runs both before and after each test, so it also covers rows that just some tests create: titles
// 64504 and 64505, the shipments, title species 64501 and the relations of return 64599. Rows that
// refer to others go before the rows they refer to. The customer is left in place, which is why
// the insert in Dados tolerates a conflict. Changes outside these ranges, such as to instruction
// 633 or the company parameters, must be undone by the test that makes them.
const char *const Limpa = R"(
DELETE FROM kavro_ven.devolucao_pedido_instrucao WHERE id_devolucao_pedido = 64599;
DELETE FROM kavro_fin.instrucao_titulo WHERE sequencial_titulo_receber BETWEEN 64501 AND 64505;
DELETE FROM kavro_fin.relacionamento_titulo_receber WHERE sequencial_titulo_receber BETWEEN 64501 AND 64505;
DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber BETWEEN 64501 AND 64505;
DELETE FROM kavro_fin.instrucao_cobranca WHERE codigo_instrucao_cobranca BETWEEN 64501 AND 64503;
DELETE FROM kavro_fin.especie_titulo WHERE sequencial_especie_titulo = 64501;
DELETE FROM kavro_ven.item_romaneio WHERE sequencial_romaneio IN (64601, 64602);
DELETE FROM kavro_ven.romaneio WHERE sequencial_romaneio IN (64601, 64602);
DELETE FROM kavro_fin.especie_cobranca WHERE id_especie_cobranca = 64501;
UPDATE kavro.config_kavro SET calculo_mora = NULL, calculo_multa = NULL)";

// The return window as the instruction window reads it: a full return of
// order 64500 with 100.00 of discount 2 and 18.00 of ICMS ST.
class DevolucaoDeTeste : public TDevolucaoMercadoria
{
public:
    // Public so that a test can change the totals while the window is open; Dados() hands out a
    // copy on each call, so a later change shows up the next time the window asks.
    DadosDevolucao dados;
    DadosDevolucao Dados() const override { return dados; }
    Variant SequencialPedido() const override { return Variant(64500); }
    // The same id appears in Limpa and in the relation counts below, so a change here has to be
    // made there too.
    Variant IdDevolucaoPedido() const override { return Variant(64599); }
    // Matches the instruction that abreDevolucao types into the window.
    Variant CodigoInstrucaoIntegral() const override { return Variant(631); }
    // The instruction window reads nothing else of the return.
    double EmpresaDevolucao() const override { return 1; }
    // There is no data set to return a reference to, so an unexpected call throws and shows up as
    // an error instead of going on with made-up data.
    DataSet &Q_Parametros() override { throw Exception(QStringLiteral("não usado")); }
    QString SqlInstrucaoTitulo() const override { return {}; }
    DataSet &Q_WorkItemPedido() override { throw Exception(QStringLiteral("não usado")); }
    void RetiraItemDevolvido() override {}
};

// Keeps the open window, the complements it showed and the default answers to its modal windows;
// the tests reach db, erros, mensagens, valor and janela through the base class.
class InstrucaoTituloTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // Cleaning first lets the fixed keys be inserted even when an earlier run stopped before
        // its TearDown.
        testsupport::execAdmin(Limpa);
        testsupport::execAdmin(Dados);
        // Default answer to modal windows: the complement window is accepted as it stands, after
        // noting the text it proposed, and any other window is cancelled. A test that needs
        // another answer assigns its own callback after SetUp.
        janela = [this](Form *w) {
            if (auto *d = dynamic_cast<TF_Instrucao_Titulo_Detalhe *>(w)) {
                complementos << d->DBEdit1->Text();
                return ModalResult::OK;
            }
            return ModalResult::Cancel;
        };
    }
    void TearDown() override
    {
        // The window goes before the data and before the pointer to the return is cleared, because
        // closing it in return mode reads that return. A test that frees the window itself must
        // set F to null, or it would be freed twice.
        if (F)
            F->Free();
        F_DevolucaoMercadoria = nullptr;
        testsupport::execAdmin(Limpa);
        DataBaseTest::TearDown();
    }
    // Creates and shows the window without searching. The global pointer is set along with F so
    // that both name the same window.
    void abre()
    {
        F = Form::CreateForm<TF_Instrucao_Titulo>();
        F_Instrucao_Titulo = F;
        F->Show();
    }
    // The customer's titles by the name of the favoured party.
    void pesquisa()
    {
        // Index 4 is the favoured party and index 1, used in a later test, is the number: the
        // positions follow the columns of the title query counted from 0. The upper-case text
        // stops before the accented letters of the name, so finding the customer needs a partial
        // match that ignores case but no case conversion of those letters.
        F->ComboBox1->SetItemIndex(4);
        F->ComboBox2->SetItemIndex(0);
        F->Edit_Pesquisa->SetText(QStringLiteral("CLIENTE DA INSTRU"));
        F->B_PesquisaClick(F->B_Pesquisa);
    }
    // Setting the text alone is not enough: the exit handler is called by hand, as leaving the
    // field would do, so that the window looks the instruction up.
    void instrucao(const char *codigo)
    {
        F->Edit_Instrucao->SetText(QString::fromLatin1(codigo));
        F->Edit_InstrucaoExit(F->Edit_Instrucao);
    }
    // Replaces the grid selection by the given titles. A title that is not listed fails the test,
    // but a fatal assertion in a helper returns only from the helper, so the calling test goes on
    // with the titles selected so far.
    void seleciona(std::initializer_list<int> titulos)
    {
        F->DBGrid1->View()->selectionModel()->clearSelection();
        for (int t : titulos) {
            ASSERT_TRUE(F->Q_Titulo->Locate(QStringLiteral("Chave"), Variant(t)));
            // RecNo counts from 1 and model rows from 0, so the third record is row 2. Selecting
            // without clearing adds each row to the ones before it, and the Rows flag widens the
            // single cell to its whole row.
            const QModelIndex i = F->DBGrid1->Model()->index(F->Q_Titulo->RecNo() - 1, 0);
            F->DBGrid1->View()->selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Returns the listed keys as one sorted text, empty for an empty list, so the expectations do
    // not depend on the grid's order. It leaves the query at its end; code that needs a current
    // title must locate it again.
    QString lista()
    {
        QStringList c;
        for (F->Q_Titulo->First(); !F->Q_Titulo->Eof(); F->Q_Titulo->Next())
            c << F->Q_Titulo->FieldByName(QStringLiteral("Chave")).AsString();
        c.sort();
        return c.join(QLatin1Char(','));
    }
    // Gives each stored line as title:instruction:complement:account, separated by blanks. A null
    // complement or account reads '-', while an empty complement leaves nothing between its
    // colons, so "64501:633::-" has an empty complement and no account. A lone '-' means that no
    // line is stored for titles 64501 to 64503.
    QString gravadas()
    {
        return valor("SELECT COALESCE(string_agg(sequencial_titulo_receber || ':' || codigo_instrucao_cobranca || ':' || "
                     "COALESCE(complemento, '-') || ':' || COALESCE(seq_conta_corrente::text, '-'), ' ' "
                     "ORDER BY sequencial_titulo_receber, id_instrucao_titulo), '-') "
                     "FROM kavro_fin.instrucao_titulo WHERE sequencial_titulo_receber BETWEEN 64501 AND 64503");
    }
    // Runs an action with its own modal hook: the question that ends in "Deseja Continuar!" gets
    // the given answer, any other message gets OK, and windows still go to the fixture's callback.
    // The texts are collected in mensagens for the test to check.
    void responde(ModalResult r, const std::function<void()> &acao)
    {
        // The hook lives until the end of this function, so the action has to run inside it and
        // the usual answers come back afterwards.
        ScopedModalHook hook([&](ModalRequest &m) {
            if (m.kind == ModalRequest::Kind::Message) {
                mensagens << m.text;
                return m.text.endsWith(QStringLiteral("Deseja Continuar!")) ? r : ModalResult::OK;
            }
            return janela(m.window);
        });
        acao();
    }

    // Owned by the fixture from abre or abreDevolucao until TearDown frees it.
    TF_Instrucao_Titulo *F = nullptr;
    // One entry for each time the complement window opened, in the displayed form with a decimal
    // comma.
    QStringList complementos;
};

// Follows a line from the list to the table: adding hides its title, removing shows it again, and
// confirming stores the pending lines and ends its transaction. The total follows the pending
// lines: 0,00 once the only one is removed, then 500.00 + 300.00 = 800,00.
TEST_F(InstrucaoTituloTest, APendingLineTakesItsTitleOffTheListAndConfirmingWritesEveryLineTogether)
{
    abre();
    pesquisa();
    EXPECT_EQ(lista(), "64501,64502,64503");
    instrucao("633"); // text complement
    seleciona({64502});
    F->b_adicionaClick(F->b_adiciona);
    EXPECT_EQ(lista(), "64501,64503");
    F->b_removeClick(F->b_remove);
    EXPECT_EQ(lista(), "64501,64502,64503") << "removing the line brings the title back";
    EXPECT_EQ(F->Label_Total->Caption(), "0,00");
    // Two titles at once: one complement for both.
    seleciona({64501, 64503});
    F->b_adicionaClick(F->b_adiciona);
    EXPECT_EQ(lista(), "64502");
    EXPECT_EQ(F->Label_Total->Caption(), "800,00");
    EXPECT_TRUE(F->b_confirmar->Enabled());
    F->b_confirmarClick(F->b_confirmar);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Operação confirmada !")});
    EXPECT_EQ(gravadas(), "64501:633::- 64503:633::-");
    // One for the line that was removed and one shared by the two titles added together; a
    // question per title would give 3.
    EXPECT_EQ(complementos.size(), 2);
    EXPECT_FALSE(F->b_confirmar->Enabled());
    EXPECT_FALSE(db->InTransaction());
}

// Confirming reads each title again under its lock: one settled (or
// cancelled) since it was listed, or one that got the same instruction
// meanwhile (a kind the remittance carries to the bank), refuses the whole
// confirmation with a message; the pending lines stay for the clerk.
TEST_F(InstrucaoTituloTest, AConfirmationRefusesATitleChangedSinceItWasListed)
{
    // Each case changes title 64503 behind the window's back and names what the table must then
    // hold. Title 64501 is unchanged in both, yet it gets no line either, which shows that the
    // refusal covers the whole confirmation. In the second case the one stored line is the one the
    // case itself inserted.
    const struct {
        const char *nome;
        const char *meanwhile;
        const char *gravadas;
        QString mensagem;
    } casos[] = {
        {"settled", "UPDATE kavro_fin.titulo_receber SET data_baixa = DATE '2026-12-20' WHERE sequencial_titulo_receber = 64503",
         "-",
         u"O título IN-3 foi baixado (liquidado ou cancelado) e não pode receber a instrução!\rNenhuma instrução foi "
         "confirmada."_qs},
        {"instructed", "INSERT INTO kavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, "
                       "codigo_instrucao_cobranca) VALUES (64599, 64503, 633)",
         "64503:633:-:-",
         u"O título IN-3 já tem a instrução 633 pendente de envio ao banco!\rNenhuma instrução foi confirmada."_qs},
    };
    // The refusal of a repeated instruction is tested with one that generates a remittance, so 633
    // is marked as such for this test. Limpa does not touch 633, hence the reset after the loop.
    testsupport::execAdmin("UPDATE kavro_fin.instrucao_cobranca SET gera_remessa = 1 WHERE codigo_instrucao_cobranca = 633");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        abre();
        pesquisa();
        instrucao("633");
        seleciona({64501, 64503});
        F->b_adicionaClick(F->b_adiciona);
        testsupport::execAdmin(c.meanwhile);
        mensagens.clear();
        // The message is shown first and Abort then leaves the handler, so both are checked.
        EXPECT_THROW(F->b_confirmarClick(F->b_confirmar), Abort);
        EXPECT_EQ(mensagens, QStringList{c.mensagem});
        EXPECT_EQ(gravadas(), c.gravadas);
        EXPECT_EQ(F->Q_Instrucao->RecordCount(), 2);
        EXPECT_FALSE(db->InTransaction());
        // Each case needs a fresh window and fresh rows, since the previous one settled or
        // instructed a title. Clearing F keeps TearDown from freeing this window again if nothing
        // reopens it.
        F->Free();
        F = nullptr;
        testsupport::execAdmin(Limpa);
        testsupport::execAdmin(Dados);
    }
    testsupport::execAdmin("UPDATE kavro_fin.instrucao_cobranca SET gera_remessa = 0 WHERE codigo_instrucao_cobranca = 633");
}

// Adds a line for 64502 before any search and then alternates two searches. The number search must
// find 64503 alone and the following name search both remaining titles, so neither result narrows
// the next. The pending title stays out until its line is removed, and then returns without a new
// search.
TEST_F(InstrucaoTituloTest, EverySearchStartsFromTheOpenTitlesAndPendingTitlesNeverShowTwice)
{
    abre();
    instrucao("633");
    // Before any search the list holds every open title: a line still takes its title off.
    ASSERT_TRUE(F->Q_Titulo->Locate(QStringLiteral("Chave"), Variant(64502)));
    seleciona({64502});
    F->b_adicionaClick(F->b_adiciona);
    EXPECT_FALSE(F->Q_Titulo->Locate(QStringLiteral("Chave"), Variant(64502)));
    EXPECT_TRUE(F->Q_Titulo->Locate(QStringLiteral("Chave"), Variant(64501)));
    // A second search on another column is not confined to the first one's result.
    pesquisa();
    EXPECT_EQ(lista(), "64501,64503");
    F->ComboBox1->SetItemIndex(1); // "Numero"
    F->ComboBox2->SetItemIndex(3); // "="
    F->Edit_Pesquisa->SetText(QStringLiteral("IN-3"));
    F->B_PesquisaClick(F->B_Pesquisa);
    EXPECT_EQ(lista(), "64503");
    pesquisa();
    EXPECT_EQ(lista(), "64501,64503");
    ASSERT_TRUE(F->Q_Instrucao->Locate(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), Variant(64502)));
    F->b_removeClick(F->b_remove);
    EXPECT_EQ(lista(), "64501,64502,64503") << "the removed line's title comes back";
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Changing to species 64501 shows the account panel and is refused until the local company is
// given. Once accepted, the species takes the place of the complement, so the third part of the
// stored line is the species id. The account typed as 67220 is stored as 6722, which is the last
// part.
TEST_F(InstrucaoTituloTest, ASpeciesChangeNeedsTheLocalCompanyAndRecomputesFineAndInterest)
{
    abre();
    pesquisa();
    instrucao("64501");
    F->Edit_Especie->SetText(QStringLiteral("64501"));
    F->Edit_EspecieExit(F->Edit_Especie);
    EXPECT_TRUE(F->PanelConta->isVisibleTo(F));
    seleciona({64501});
    QString titulo;
    {
        // A local hook is used because the window's caption is checked as well as its text.
        ScopedModalHook hook([&](ModalRequest &m) {
            mensagens << m.text;
            titulo = m.caption;
            return ModalResult::OK;
        });
        // The refusal may leave the handler by Abort; catching it here lets the test go on to the
        // message and then to a second attempt.
        try {
            F->b_adicionaClick(F->b_adiciona);
        } catch (const Abort &) {
        }
    }
    ASSERT_EQ(mensagens, QStringList{QStringLiteral("Informe a Empresa Local!")});
    EXPECT_EQ(titulo, QStringLiteral(".:: Atenção ::."));
    mensagens.clear();
    F->Edit_Local->SetText(QStringLiteral("1"));
    F->ValidaEmpresaLocal(F->Edit_Local);
    F->Edit_Conta->SetText(QStringLiteral("67220"));
    pesquisa();
    seleciona({64501});
    F->b_adicionaClick(F->b_adiciona);
    EXPECT_TRUE(complementos.isEmpty()) << "a species change asks for no complement";
    F->b_confirmarClick(F->b_confirmar);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(gravadas(), "64501:64501:64501:6722");
    // METODO_C: the species' percentage itself as daily interest, the fine as a percentage of 500.00.
    EXPECT_EQ(valor("SELECT mora_diaria::numeric(10,2) || ' ' || multa::numeric(10,2) FROM kavro_fin.titulo_receber "
                    "WHERE sequencial_titulo_receber = 64501"),
              "2.00 50.00");
}

// Makes the second of two species changes fail in the database and checks that the first is undone
// with it: no line is stored, the fine of 64501 is still 0.00 and both lines remain pending.
TEST_F(InstrucaoTituloTest, AFailingFineUpdateLeavesNoLine)
{
    // The trigger refuses just a changed fine on 64503. The species would raise it from 0 to 10 %
    // of 300.00 = 30.00, so the confirmation is sure to meet the error, while updates of 64501
    // pass.
    testsupport::execAdmin(R"(
CREATE OR REPLACE FUNCTION kavro_fin.teste_recusa_multa() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.sequencial_titulo_receber = 64503 AND NEW.multa IS DISTINCT FROM OLD.multa THEN
        RAISE EXCEPTION 'multa recusada';
    END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER teste_recusa_multa BEFORE UPDATE ON kavro_fin.titulo_receber
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.teste_recusa_multa();)");
    abre();
    instrucao("64501");
    F->Edit_Especie->SetText(QStringLiteral("64501"));
    F->Edit_EspecieExit(F->Edit_Especie);
    F->Edit_Local->SetText(QStringLiteral("1"));
    F->ValidaEmpresaLocal(F->Edit_Local);
    F->Edit_Conta->SetText(QStringLiteral("67220"));
    pesquisa();
    seleciona({64501, 64503});
    F->b_adicionaClick(F->b_adiciona);
    // The error is noted instead of ending the test, because the trigger has to be dropped from
    // the shared table before a fatal assertion can return.
    try {
        F->b_confirmarClick(F->b_confirmar);
    } catch (const std::exception &e) {
        erros << QString::fromUtf8(e.what());
    }
    testsupport::execAdmin("DROP TRIGGER teste_recusa_multa ON kavro_fin.titulo_receber");
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("multa recusada")));
    EXPECT_EQ(gravadas(), "-");
    EXPECT_EQ(valor("SELECT multa::numeric(10,2)::text FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 64501"),
              "0.00");
    EXPECT_EQ(F->Q_Instrucao->RecordCount(), 2) << "the lines stay to be confirmed again";
    EXPECT_FALSE(db->InTransaction());
}

// With the company's limit at 634, the look-up must offer 634 itself but neither 7211 nor 64501.
// The limit applies to the look-up alone: typing 7211 still finds its description and brings up no
// message.
TEST_F(InstrucaoTituloTest, AnInstructionAboveTheCompanysLimitIsNotOfferedButAcceptedTyped)
{
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET codigo_instrucao_cobranca = 634 WHERE codigo_empresa = 1");
    // The look-up window is shared through a global pointer, so it is created just when no earlier
    // code has done so, and the callback recognises it by that pointer.
    if (!TF_PesquisaGlobal)
        TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(nullptr);
    abre();
    QStringList oferecidas;
    // Reads the offered codes while the look-up is still open and its query still holds them;
    // Cancel then leaves the instruction unchosen.
    janela = [&](Form *w) {
        if (w == TF_PesquisaGlobal) {
            Query &q = *TF_PesquisaGlobal->Query;
            for (q.First(); !q.Eof(); q.Next())
                oferecidas << q.Fields(1).AsString();
        }
        return ModalResult::Cancel;
    };
    F->b_instrucaoClick(F->b_instrucao);
    instrucao("7211");
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET codigo_instrucao_cobranca = NULL WHERE codigo_empresa = 1");
    EXPECT_TRUE(oferecidas.contains(QStringLiteral("634")));
    EXPECT_FALSE(oferecidas.contains(QStringLiteral("7211")));
    EXPECT_FALSE(oferecidas.contains(QStringLiteral("64501")));
    EXPECT_EQ(F->Label_Instrucao->Caption(), QStringLiteral("Não receber após o vencimento"));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

// Closed folders: 64501 (DM) and 64502 (PF) are of order 64601, in the closed
// shipment 64601 (twice, by two items), 64501 with an instruction that sends
// nothing to the bank; 64503 is of that order too but already has an
// instruction that generates a remittance; 64504 is of order 64602, whose
// shipment is still open; 64505 is of a title species (NP) that is not sent
// in a remittance.
TEST_F(InstrucaoTituloTest, TheClosedFoldersListTheirTitlesNotYetSentToTheBankBySpeciesOnRequest)
{
    // Each title left out fails a single condition: 64503 by its instruction, 64504 by its
    // shipment and 64505 by its species. Order 64601 has two shipment items, so a plain join would
    // list its titles twice.
    testsupport::execAdmin(R"(
UPDATE kavro_fin.especie_titulo SET remessa_bancaria = 1 WHERE sequencial_especie_titulo = 1;
UPDATE kavro_fin.especie_titulo SET remessa_bancaria = 0 WHERE sequencial_especie_titulo = 3;
INSERT INTO kavro_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao, remessa_bancaria)
    VALUES (64501, 'PF', 'Pasta fechada', 1);
INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente,
    numero_titulo, sequencial_especie_titulo, data_emissao, data_vencimento, valor, origem, multa, mora_diaria) VALUES
    (64504, 1, 1, 64500, 'IN-4', 1, DATE '2026-10-01', DATE '2099-04-10', 40.00, 'D', 0, 0),
    (64505, 1, 1, 64500, 'IN-5', 3, DATE '2026-10-01', DATE '2099-05-10', 50.00, 'D', 0, 0);
UPDATE kavro_fin.titulo_receber SET id_especie_cobranca = 64501 WHERE sequencial_titulo_receber BETWEEN 64501 AND 64505;
UPDATE kavro_fin.titulo_receber SET sequencial_especie_titulo = 64501 WHERE sequencial_titulo_receber = 64502;
INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber, sequencial_titulo_receber,
    numero_pedido) VALUES (64511, 64501, 64601), (64512, 64502, 64601), (64513, 64503, 64601), (64514, 64504, 64602),
    (64515, 64505, 64601);
INSERT INTO kavro_ven.romaneio (sequencial_romaneio, data_baixa) VALUES
    (64601, TIMESTAMP '2026-12-15 17:00:00'), (64602, NULL);
INSERT INTO kavro_ven.item_romaneio (sequencial_romaneio, numero_pedido, sequencial_item) VALUES
    (64601, 64601, 1), (64601, 64601, 2), (64602, 64602, 1);
INSERT INTO kavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, visivel_titulo_receber,
    gera_remessa) VALUES (64502, 'Pedido de baixa', 'N', 1, 1), (64503, 'Anotação interna', 'N', 1, 0);
INSERT INTO kavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, codigo_instrucao_cobranca)
    VALUES (64501, 64501, 64503), (64503, 64503, 64502))");
    abre();
    EXPECT_FALSE(F->CheckBox_EspecieTitulo->isVisibleTo(F));
    F->CheckBox_Periodo->click();
    // The period was ticked just before, so this click has something to untick; the two filters
    // exclude each other, and the last click of the test checks the other direction.
    F->CheckBox_PastasFechadas->click();
    EXPECT_FALSE(F->CheckBox_Periodo->Checked()) << "the closed folders untick the period";
    EXPECT_FALSE(F->DateEdit1->isVisibleTo(F));
    EXPECT_TRUE(F->CheckBox_EspecieTitulo->isVisibleTo(F));
    EXPECT_FALSE(F->CheckBox_EspecieTitulo->Checked());
    EXPECT_FALSE(F->Edit_EspecieTitulo->isEnabled());
    pesquisa();
    EXPECT_EQ(lista(), "64501,64502");
    ASSERT_TRUE(F->Q_Titulo->Locate(QStringLiteral("Chave"), Variant(64502)));
    EXPECT_EQ(F->Q_Titulo->FieldByName(QStringLiteral("Especie")).AsString(), "PF");
    EXPECT_EQ(F->Q_Titulo->FieldByName(QStringLiteral("Favorecido")).AsString().left(19), "Cliente da Instruçã");

    // One title species, offered by the look-up.
    F->CheckBox_EspecieTitulo->click();
    EXPECT_TRUE(F->Edit_EspecieTitulo->isEnabled());
    if (!TF_PesquisaGlobal)
        TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(nullptr);
    QStringList oferecidas;
    // The callback for the look-up cancels every window. The former one is put back afterwards,
    // because the complement window has to be accepted when the line is added below.
    const auto complemento = janela;
    janela = [&](Form *w) {
        if (w == TF_PesquisaGlobal) {
            Query &q = *TF_PesquisaGlobal->Query;
            for (q.First(); !q.Eof(); q.Next())
                oferecidas << q.Fields(1).AsString();
        }
        return ModalResult::Cancel;
    };
    F->b_especie_tituloClick(F->b_especie_titulo);
    janela = complemento;
    EXPECT_TRUE(oferecidas.contains(QStringLiteral("PF")) && oferecidas.contains(QStringLiteral("DM")))
        << oferecidas.join(u',').toStdString();
    F->Edit_EspecieTitulo->SetText(QStringLiteral("PF"));
    F->Edit_EspecieTituloExit(F->Edit_EspecieTitulo);
    EXPECT_EQ(F->Label_EspecieTitulo->Caption(), "Pasta fechada");
    pesquisa();
    EXPECT_EQ(lista(), "64502");
    // The exit handler is not called this time, yet the search must use DM, so the filter has to
    // come from the text in the field.
    F->Edit_EspecieTitulo->SetText(QStringLiteral("DM"));
    pesquisa();
    EXPECT_EQ(lista(), "64501");

    // A line for the title takes it off the list, as in every other search.
    instrucao("633");
    seleciona({64501});
    F->b_adicionaClick(F->b_adiciona);
    // Nothing is left: 64502 is kept out by the species filter and 64501 by its pending line.
    EXPECT_EQ(lista(), "");
    F->CheckBox_Periodo->click();
    EXPECT_FALSE(F->CheckBox_PastasFechadas->Checked()) << "the period unticks the closed folders";
    EXPECT_FALSE(F->CheckBox_EspecieTitulo->isVisibleTo(F));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Return mode: the wizard's title query, the complement from the return's
// totals shown in the Brazilian form and stored canonical, the confirmed
// titles leaving the list, and the close check.
class InstrucaoDevolucaoTest : public InstrucaoTituloTest
{
protected:
    // Does by hand what the wizard does to the window. The pointer to the return is set before the
    // window is created, and the mode, the query and the instruction before it is shown. The
    // titles now come from the order's relations instead of a search by the user.
    void abreDevolucao()
    {
        devolucao.dados.Tipo = 0;
        devolucao.dados.Abrangencia = 1;
        // Deliberately different from the 100.00 + 18.00 = 118.00 that the complement is made of,
        // so that the check on closing has a difference to report.
        devolucao.dados.TotalDesconto = Currency::fromString(QStringLiteral("120"));
        devolucao.dados.TotalDesconto2 = Currency::fromString(QStringLiteral("100"));
        devolucao.dados.TotalValorIcmsSt = Currency::fromString(QStringLiteral("18"));
        F_DevolucaoMercadoria = &devolucao;
        F = Form::CreateForm<TF_Instrucao_Titulo>();
        F_Instrucao_Titulo = F;
        F->devolucao = true;
        F->Q_Titulo->Close();
        F->Q_Titulo->SQL.SetText(QStringLiteral(
            "SELECT T.SEQUENCIAL_TITULO_RECEBER \"Chave\", T.NUMERO_TITULO \"Numero\", T.CODIGO_EMPRESA \"Codigo Empresa\",\n"
            "       T.CODIGO_ESPECIE \"Especie\", T.FAVORECIDO \"Favorecido\", T.DATA_VENCIMENTO \"Vencimento\",\n"
            "       T.VALOR \"Valor\", T.ABATIMENTO \"Abatimento\", T.NUMERO_TITULO_BANCO \"numero_titulo_banco\",\n"
            "       T.VALOR_ABERTO \"VALOR_ABERTO\"\n"
            "  FROM KAVRO_FIN.V_TITULO_RECEBER T\n"
            " WHERE T.DATA_BAIXA IS NULL\n"
            "   AND T.SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER\n"
            "         FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)"));
        F->Q_Titulo->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetAsInteger(64500);
        F->Q_Titulo->Open();
        F->Edit_Instrucao->SetText(QStringLiteral("631"));
        F->Label_Instrucao->SetCaption(QStringLiteral("Conceder desconto em dias"));
        F->Show();
    }
    // Adds one title at a time, so each gets its own complement.
    void adiciona(int titulo)
    {
        seleciona({titulo});
        F->b_adicionaClick(F->b_adiciona);
    }
    // A member of the fixture, so it outlives the window, which TearDown frees before the members
    // are destroyed.
    DevolucaoDeTeste devolucao;
};

TEST_F(InstrucaoDevolucaoTest, TheComplementComesFromTheReturnAndIsStoredCanonical)
{
    abreDevolucao();
    EXPECT_EQ(lista(), "64501,64502,64503");
    adiciona(64501);
    adiciona(64502);
    // For the title of 500.00 the complement is 100.00 + 18.00 = 118,00. The title of 90.00 cannot
    // take that much and gets its own value, 90.
    EXPECT_EQ(complementos, (QStringList{QStringLiteral("118,00"), QStringLiteral("90")}));
    F->b_confirmarClick(F->b_confirmar);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(gravadas(), "64501:631:118.00:- 64502:631:90:-");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.devolucao_pedido_instrucao WHERE id_devolucao_pedido = 64599"), "2");
    EXPECT_EQ(lista(), "64503") << "the confirmed titles leave the list";
    EXPECT_EQ(F->Edit_Instrucao->Text(), "631") << "the instruction stays";
    adiciona(64503);
    F->b_confirmarClick(F->b_confirmar);
    EXPECT_EQ(lista(), "");
}

TEST_F(InstrucaoDevolucaoTest, AFailureWhileRelatingTheLinesLeavesNoneAndARetryWritesEachOnce)
{
    // Lets the first relation of a return through and refuses the second, because the first row is
    // then already there. The failure thus comes halfway, after part of the confirmation has been
    // written.
    testsupport::execAdmin(R"(
CREATE OR REPLACE FUNCTION kavro_ven.teste_recusa_relacao() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM kavro_ven.devolucao_pedido_instrucao WHERE id_devolucao_pedido = NEW.id_devolucao_pedido) THEN
        RAISE EXCEPTION 'relação recusada';
    END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER teste_recusa_relacao BEFORE INSERT ON kavro_ven.devolucao_pedido_instrucao
    FOR EACH ROW EXECUTE FUNCTION kavro_ven.teste_recusa_relacao();)");
    abreDevolucao();
    adiciona(64501);
    adiciona(64502);
    const auto confirma = [&] {
        try {
            F->b_confirmarClick(F->b_confirmar);
        } catch (const std::exception &e) {
            erros << QString::fromUtf8(e.what());
        }
    };
    // Inside the wizard's transaction: nothing of the confirmation, the transaction still usable.
    db->StartTransaction();
    confirma();
    EXPECT_TRUE(db->InTransaction());
    EXPECT_EQ(gravadas(), "-");
    db->Rollback();
    ASSERT_EQ(erros.size(), 1);
    erros.clear();
    // On its own.
    confirma();
    testsupport::execAdmin("DROP TRIGGER teste_recusa_relacao ON kavro_ven.devolucao_pedido_instrucao");
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("relação recusada")));
    EXPECT_EQ(gravadas(), "-");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.devolucao_pedido_instrucao WHERE id_devolucao_pedido = 64599"), "0");
    EXPECT_EQ(F->Q_Instrucao->RecordCount(), 2) << "the lines stay to be confirmed again";
    EXPECT_FALSE(db->InTransaction());
    erros.clear();
    // With the trigger gone, the same pending lines are confirmed once more; a single stored line
    // per title shows that the two failed attempts left nothing behind.
    F->b_confirmarClick(F->b_confirmar);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(gravadas(), "64501:631:118.00:- 64502:631:90:-");
    EXPECT_EQ(lista(), "64503");
}

// Answering No deletes the 631 line and its relation to the return, but the 633 line of the same
// title stays, so the deletion must go by return and not by title.
TEST_F(InstrucaoDevolucaoTest, ClosingWithADifferentTotalAsksAndNoRemovesOnlyThisReturnsLines)
{
    // An instruction of another origin on a title of the order.
    testsupport::execAdmin("INSERT INTO kavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, "
                           "codigo_instrucao_cobranca, data, complemento) VALUES (64590, 64501, 633, '2026-12-01', 'Cartório')");
    abreDevolucao();
    adiciona(64501);
    F->b_confirmarClick(F->b_confirmar);
    mensagens.clear();
    // 118.00 instructed against a discount of 120.00.
    responde(ModalResult::No, [&] { F->Close(); });
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0], QStringLiteral("Valor da Instrução (R$ 118,00) não confere com o Valor Total da Devolução "
                                           "(R$ 120,00). Deseja Continuar!"));
    EXPECT_TRUE(F->isVisible()) << "No keeps the window open";
    EXPECT_EQ(gravadas(), "64501:633:Cartório:-");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.devolucao_pedido_instrucao WHERE id_devolucao_pedido = 64599"), "0");
    // With nothing instructed for a return of nothing, it closes without asking.
    mensagens.clear();
    // The earlier No left no instructed lines, so zero now stands against zero; even with No as
    // the prepared answer the window closes, because nothing is asked.
    devolucao.dados.TotalDesconto = Currency();
    responde(ModalResult::No, [&] { F->Close(); });
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_FALSE(F->isVisible());
}

} // namespace
