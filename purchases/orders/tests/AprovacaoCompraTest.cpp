// The purchase-order approval over the demo orders: the list by limit and
// minimum, the decisions through the password dialog and the database's
// procedures, viewer mode, the supplier record and the small dialogs.

#include "purchases/orders/OrdemCompraSQL.h"
#include "purchases/orders/U_Aprovar_Compra_Detalhes_Novo.h"
#include "purchases/orders/U_Aprovar_Compra_Dialogos.h"

#include "entities/roles/U_Entidade2_Fornecedor.h"
#include "foundation/forms/U_Login_Confirmacao.h"
#include "platform/db/Database.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/DatabaseParams.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QApplication>

namespace {

// Drives the real window by clicks on the base class's connection and compares three things: what
// the window shows, what the database holds, and the messages gathered in erros. F is the window
// under test. The helpers move its current order or item, because the buttons act on the current
// row.
class AprovacaoCompraTest : public testsupport::DataBaseTest
{
protected:
    // The decisions commit: every test starts from the demo's orders.
    void SetUp() override
    {
        testsupport::DataBaseTest::SetUp();
        // IF NOT EXISTS keeps the first copy ever taken, so later tests don't overwrite it with
        // their own changes. The database must therefore hold the demo's values when the first of
        // these tests runs.
        testsupport::execAdmin(R"(
            CREATE TABLE IF NOT EXISTS public.copia_ordem AS
            SELECT ano_ordem_compra, numero_ordem_compra, aprovado, valor_total FROM kavro_mat.ordem_compra;
            CREATE TABLE IF NOT EXISTS public.copia_item AS
            SELECT id_item_compra, aprovado, quantidade, valor_total FROM kavro_mat.item_compra;
            CREATE TABLE IF NOT EXISTS public.copia_parametro AS SELECT * FROM kavro_mat.parametro_materiais;)");
    }
    void TearDown() override
    {
        // The window goes before the data is put back. F is null when a test failed before opening
        // one, or freed it itself.
        if (F)
            F->Free();
        // The item triggers are off while the items are written back, so the restore doesn't set
        // them off; the orders follow with their copied totals. Signatures numbered from 1000 came
        // from the tests and are deleted, while the demo's own, if annulled, return to S. The copy
        // has no codigo_material, so a test that changes an item's material must change it back
        // itself.
        testsupport::execAdmin(R"(
            ALTER TABLE kavro_mat.item_compra DISABLE TRIGGER item_compra_total_ordem;
            ALTER TABLE kavro_mat.item_compra DISABLE TRIGGER item_compra_altera_valor;
            UPDATE kavro_mat.item_compra x SET aprovado = c.aprovado, quantidade = c.quantidade, valor_total = c.valor_total
              FROM public.copia_item c WHERE c.id_item_compra = x.id_item_compra;
            ALTER TABLE kavro_mat.item_compra ENABLE TRIGGER item_compra_total_ordem;
            ALTER TABLE kavro_mat.item_compra ENABLE TRIGGER item_compra_altera_valor;
            UPDATE kavro_mat.aprovacao_ordem_compra SET situacao = 'S'
             WHERE sequencial_aprovacao_ordem < 1000 AND situacao = 'AN';
            UPDATE kavro_mat.ordem_compra x SET aprovado = c.aprovado, valor_total = c.valor_total
              FROM public.copia_ordem c WHERE c.ano_ordem_compra = x.ano_ordem_compra AND c.numero_ordem_compra = x.numero_ordem_compra;
            UPDATE kavro_mat.parametro_materiais x SET utiliza_alcada_minimo = c.utiliza_alcada_minimo
              FROM public.copia_parametro c WHERE c.codigo_empresa = x.codigo_empresa;
            DELETE FROM kavro_mat.aprovacao_ordem_compra WHERE sequencial_aprovacao_ordem >= 1000;
            DELETE FROM kavro_mat.aprovacao_item_compra;)");
        testsupport::DataBaseTest::TearDown();
    }

    // Data_Base opened again as another demo login.
    void conecta(const char *login)
    {
        // The new login takes effect when the connection opens, hence the close first. Later
        // queries through db run as that user.
        db->Close();
        db->SetParams(testsupport::databaseParams(login));
        db->Open();
    }

    // The window of a demo login, shown (its show handler ran).
    TF_Aprovar_Compra_Detalhes_Novo *abre(const char *login = "ANA")
    {
        // ANA is taken to be connected already. After another login a test has to call
        // conecta("ANA") itself, as the first test does, or the window opens as the earlier user.
        if (QLatin1String(login) != QLatin1String("ANA"))
            conecta(login);
        // Kept in F so that TearDown can free it. A second abre in the same test needs the first
        // window freed before, or its pointer is lost.
        F = Form::CreateForm<TF_Aprovar_Compra_Detalhes_Novo>(nullptr);
        F->Show();
        return F;
    }

    // Chooses a company as a user would; 0 stands for all of them. The entry is found by its
    // start, with the code padded to two digits, so 1 looks for "(01)".
    void empresa(int codigo)
    {
        const int i = F->combo_empresas->findText(codigo == 0 ? QStringLiteral("<Todos>")
                                                              : QStringLiteral("(%1)").arg(codigo, 2, 10, QLatin1Char('0')),
                                                  Qt::MatchStartsWith);
        // In a helper an ASSERT leaves the helper and not the test, which would go on with the old
        // company.
        ASSERT_GE(i, 0);
        F->combo_empresas->SetItemIndex(i);
        // Qt sends activated when a user picks an entry, not when code sets the index, so the
        // signal is sent here to make the window read its list again.
        emit F->combo_empresas->activated(i);
    }

    // The listed orders by number, in order.
    QStringList ordens() const
    {
        // Walks the window's own query, which moves the current order. The bookmark puts it back,
        // because the tests go on to press buttons that act on that row. A closed or empty query
        // gives an empty list.
        QStringList out;
        Query *q = F->Q_Ordem_Compra;
        if (!q->Active() || q->IsEmpty())
            return out;
        const Bookmark marca = q->GetBookmark();
        for (q->First(); !q->Eof(); q->Next())
            out << q->FieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).AsString();
        q->GotoBookmark(marca);
        return out;
    }
    // Makes an order current, as a click on its row would. It fails if the order is not in the
    // present list, so it also checks that the row is there.
    void vaiPara(int numero)
    {
        ASSERT_TRUE(F->Q_Ordem_Compra->Locate(QStringLiteral("NUMERO_ORDEM_COMPRA"), Variant(numero)));
    }
    // Looks among the items of the current order, so vaiPara has to come first.
    void vaiParaItem(int material)
    {
        ASSERT_TRUE(F->Q_Item_Compra->Locate(QStringLiteral("CODIGO_MATERIAL"), Variant(material)));
    }

    // Answers the password dialog with the demo password (or a wrong one);
    // other windows go to `outra`.
    std::unique_ptr<ScopedModalHook> respondeSenha(bool errada = false, std::function<ModalResult(Form *)> outra = {})
    {
        // The caller has to keep the returned pointer: the hook answers for as long as it lives.
        // That is why the tests hold it in a local variable, in a block of its own where the
        // answers must end early.
        return std::make_unique<ScopedModalHook>([this, errada, outra](ModalRequest &r) {
            // Message boxes are kept in mensagens and answered with OK, so a notice can't stop the
            // test.
            if (r.kind == ModalRequest::Kind::Message) {
                mensagens << r.text;
                return ModalResult::OK;
            }
            auto *senha = qobject_cast<TF_Login_Confirmacao *>(r.window);
            // The cast gives null for any window other than the password dialog. Such a window
            // goes to outra, or is cancelled when the test gave none.
            if (!senha)
                return outra ? outra(r.window) : ModalResult::Cancel;
            senha->Senha->SetText(errada ? QStringLiteral("errada") : QString::fromStdString(testsupport::demoPassword()));
            senha->B_OK->Click();
            // A wrong password doesn't end the dialog by OK, so Cancel is pressed after it to get
            // out.
            if (errada)
                senha->B_Cancela->Click();
            // The clicks above have already answered the dialog, so the hook adds no result of its
            // own.
            return ModalResult::None;
        });
    }

    // Gives the order's decision and then its signatures in the order they were made, such as "S
    // DIEGO=S,ANA=S". An order with neither gives "- ", with the blank at the end, because the
    // signatures fall back to an empty text.
    QString decisoes(int numero)
    {
        return valor(QStringLiteral("SELECT COALESCE(o.aprovado, '-') || ' ' || COALESCE((SELECT string_agg(a.usuario || '=' || "
                                    "a.situacao, ',' ORDER BY a.sequencial_aprovacao_ordem) FROM kavro_mat.aprovacao_ordem_compra a "
                                    "WHERE a.ano_ordem_compra = o.ano_ordem_compra AND a.numero_ordem_compra = o.numero_ordem_compra), '') "
                                    "FROM kavro_mat.ordem_compra o WHERE o.ano_ordem_compra = 2026 AND o.numero_ordem_compra = %1")
                         .arg(numero));
    }
    // Each item's material and decision by item id, as in "75003=0,75004=-": 0 is refused, 1
    // approved and a dash undecided.
    QString itens(int numero)
    {
        return valor(QStringLiteral("SELECT string_agg(codigo_material || '=' || COALESCE(aprovado::text, '-'), ',' ORDER BY "
                                    "id_item_compra) FROM kavro_mat.item_compra WHERE ano_ordem_compra = 2026 AND "
                                    "numero_ordem_compra = %1")
                         .arg(numero));
    }

    TF_Aprovar_Compra_Detalhes_Novo *F = nullptr;
};

TEST_F(AprovacaoCompraTest, ListsPendingOrdersUpToTheLimitAndFromTheMinimum)
{
    // Each row is one login, with the minimum rule on or off, and one company or all of them. The
    // rule is switched for company 1, yet it also drops 3306 from ANA's list over all companies.
    const struct {
        const char *login;
        int minimo; // UTILIZA_ALCADA_MINIMO of company 1 (the login's company)
        int empresa;
        QStringList esperadas;
    } casos[] = {
        {"ANA", 0, 1, {"3303", "3304", "3305"}},
        {"ANA", 0, 0, {"3303", "3304", "3305", "3306", "3307"}},
        {"ANA", 1, 1, {"3304", "3305"}},          // 3303 (850.00) is below ANA's minimum of 1,000.00
        {"ANA", 1, 0, {"3304", "3305", "3307"}},  // 3306 (600.00) too
        {"CARLA", 0, 1, {"3303", "3304", "3305", "3308"}},
        {"DIEGO", 1, 1, {"3303", "3304", "3305"}}, // his minimum is 500.00
        {"ELIAS", 0, 0, {}},                       // no limit anywhere
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.login) + " minimo " + std::to_string(c.minimo) + " empresa " + std::to_string(c.empresa));
        // Written before the window opens, because the list is read while it is being shown.
        testsupport::execAdmin("UPDATE kavro_mat.parametro_materiais SET utiliza_alcada_minimo = " + std::to_string(c.minimo) +
                               " WHERE codigo_empresa = 1");
        abre(c.login);
        // The window opens on company 1, so the combo is touched just for the other cases.
        if (c.empresa != 1)
            empresa(c.empresa);
        EXPECT_EQ(ordens(), c.esperadas);
        // With nothing listed there is no order to decide, so the button has to be off, as for
        // ELIAS.
        EXPECT_EQ(F->B_AP_ORDEM->Enabled(), !c.esperadas.isEmpty());
        F->Free();
        // Cleared so that TearDown doesn't free the same window again if a later step fails.
        F = nullptr;
    }
    // The last case left the connection with ELIAS, who sees no orders at all.
    conecta("ANA");
    abre();
    // The colours: 3304 waits (one item refused), 3305 is signed by DIEGO.
    vaiPara(3304);
    // RecNo counts from 1 and CorDaLinha from 0, hence the subtraction.
    EXPECT_EQ(F->CorDaLinha(F->Q_Ordem_Compra->RecNo() - 1), QColor(Qt::black));
    vaiPara(3305);
    EXPECT_EQ(F->CorDaLinha(F->Q_Ordem_Compra->RecNo() - 1), QColor(Qt::blue));
    // The panel of the current order.
    vaiPara(3304);
    EXPECT_EQ(F->DBText2->Text(), "2026/00003304");
    EXPECT_EQ(F->DBText1->Text(), "00000010 - Distribuidora Aurora Ltda");
    EXPECT_EQ(F->DBText4->Text(), "4.200,00");
    EXPECT_EQ(F->DBText8->Text(), "4.200,00");
    EXPECT_EQ(F->Q_Ordem_Compra->FieldByName("TIPO").AsString(), "DI");
}

// Follows three orders through one decision each. They differ in what was there before: 3304 has
// no signature, 3305 already has one, and 3303 is refused.
TEST_F(AprovacaoCompraTest, ApprovingAnOrderSignsItPartlyOrFully)
{
    abre();
    auto senha = respondeSenha();
    // 3304 needs two signatures: ANA's is the first, the row stays.
    vaiPara(3304);
    F->B_AP_ORDEM->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // The signature is stored while the order's own decision stays empty, because one of two is
    // not enough.
    EXPECT_EQ(decisoes(3304), "- ANA=S");
    EXPECT_EQ(ordens(), QStringList({"3303", "3304", "3305"}));
    EXPECT_EQ(F->Q_Ordem_Compra->FieldByName("NUMERO_ORDEM_COMPRA").AsInteger(), 3304);
    EXPECT_EQ(F->Q_Ordem_Compra->FieldByName("NOMES").AsString(), "ANA");
    // The list shows PA although the order's stored aprovado is still null: the query works this
    // value out from the signatures.
    EXPECT_EQ(F->Q_Ordem_Compra->FieldByName("APROVADO").AsString(), "PA");
    // 3305 was signed by DIEGO: ANA's makes it approved and it leaves the list.
    vaiPara(3305);
    // With DIEGO's signature already there, ANA's completes the pair. The database sets S, and the
    // window drops the row without being asked to read the list again.
    F->B_AP_ORDEM->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(decisoes(3305), "S DIEGO=S,ANA=S");
    EXPECT_EQ(ordens(), QStringList({"3303", "3304"}));
    EXPECT_TRUE(F->b_cotacao->Enabled()) << "an order of a purchasing process";
    // Refusing 3303 is stored; the row stays until the list is read again.
    vaiPara(3303);
    F->B_NA_ORDEM->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(decisoes(3303), "N ANA=N");
    // The refused 3303 is still listed even though N is stored. It disappears below, where
    // choosing another company reads the list again.
    EXPECT_EQ(ordens(), QStringList({"3303", "3304"}));
    empresa(0); // every company: 3304 waits for its second signature
    EXPECT_EQ(ordens(), QStringList({"3304", "3306", "3307"}));
    // A second decision of the same approver is the database's refusal.
    F->B_AP_ORDEM->Click();
    // 3304 is first in the new list and so the current order, and ANA signed it at the start of
    // this test.
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.first().contains("O usuário ANA já decidiu a ordem de compra 2026/3304")) << erros.first().toStdString();
    EXPECT_EQ(decisoes(3304), "- ANA=S");
}

// The password is checked before anything is sent, so the decision must leave no trace in the
// database, both for an order and for an item.
TEST_F(AprovacaoCompraTest, AWrongPasswordDecidesNothingAndDisablesTheQuotation)
{
    abre();
    vaiPara(3305);
    // Checked first, because the later EXPECT_FALSE would prove nothing if the button had been off
    // from the start.
    ASSERT_TRUE(F->b_cotacao->Enabled());
    {
        // The hook lives in its own block, so it is gone before the next attempt sets up another.
        auto senha = respondeSenha(true);
        F->B_AP_ORDEM->Click();
    }
    EXPECT_EQ(erros, QStringList{"Usuário não permitido a usar este programa"});
    EXPECT_FALSE(F->b_cotacao->Enabled());
    // DIEGO's signature is the demo's own; ANA's attempt added nothing to it.
    EXPECT_EQ(decisoes(3305), "- DIEGO=S");
    erros.clear();
    vaiParaItem(75003);
    {
        auto senha = respondeSenha(true);
        F->b1->Click();
    }
    EXPECT_EQ(erros, QStringList{"Usuário não permitido a usar este programa"});
    EXPECT_EQ(itens(3305), "75003=-");
}

// Mind the button names: b1 refuses the current item and b_NaoAprovarItens approves it, as the
// stored 0 and 1 below show. After each decision the window chooses between keeping its list and
// reading it again, and the current item can change with that.
TEST_F(AprovacaoCompraTest, ItemDecisionsAndTheListAfterThem)
{
    abre();
    auto senha = respondeSenha();
    vaiPara(3304);
    // 3304: 75003 refused, 75004 undecided. Refusing 75004 leaves the first
    // item current: the buttons follow it (refused: "Não Aprovar" hidden).
    vaiParaItem(75004);
    EXPECT_TRUE(F->b1->Visible());
    F->b1->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(itens(3304), "75003=0,75004=0");
    // The refusal was for 75004, yet 75003 is current afterwards. The next click therefore acts on
    // 75003.
    EXPECT_EQ(F->Q_Item_Compra->FieldByName("CODIGO_MATERIAL").AsInteger(), 75003);
    EXPECT_FALSE(F->b1->Visible());
    EXPECT_TRUE(F->b_NaoAprovarItens->Visible());
    // Approving 75003: the decided items now differ, the list stays.
    F->b_NaoAprovarItens->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(itens(3304), "75003=1,75004=0");
    // Approving 75004 too: every decided item is approved, the list is read
    // again and 3304 found back.
    vaiParaItem(75004);
    // From here both items hold 1. The list is read again, which would normally leave its first
    // order current, so the next checks make sure that 3304 is found back.
    F->b_NaoAprovarItens->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(itens(3304), "75003=1,75004=1");
    EXPECT_EQ(F->Q_Ordem_Compra->FieldByName("NUMERO_ORDEM_COMPRA").AsInteger(), 3304);
    EXPECT_EQ(F->aprova_item, 0);
    EXPECT_EQ(F->Q_Item_Compra->FieldByName("CONTADOR").AsInteger(), 1);
    // The same decision twice is refused by the database.
    F->b1->Click();
    F->b1->Click();
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.first().contains("O item 75003 da ordem de compra 2026/3304 já está não aprovado")) << erros.first().toStdString();

    // An item decided on a signed order annuls its signatures: the row shows it pending again.
    erros.clear();
    vaiPara(3305); // signed by DIEGO
    ASSERT_EQ(F->Q_Ordem_Compra->FieldByName("APROVADO").AsString(), "PA");
    // Refusing the item changes what DIEGO had signed. His signature stays on record but turns
    // from S to AN, and the order has to collect its signatures anew.
    F->b1->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(decisoes(3305), "- DIEGO=AN");
    // The row goes from PA to PE and loses its names at once, without the test reading the list
    // again.
    EXPECT_EQ(F->Q_Ordem_Compra->FieldByName("APROVADO").AsString(), "PE");
    EXPECT_EQ(F->Q_Ordem_Compra->FieldByName("NOMES").AsString(), "");
}

// Viewer mode is a look: the decisions and the quantity change are off and
// hidden however the list moves; the buttons that only read stay.
TEST_F(AprovacaoCompraTest, ViewerModeNeverEnablesTheDecisions)
{
    // abre isn't used, because it shows the window straight away, and viewer mode has to be set up
    // before the show handler runs.
    F = Form::CreateForm<TF_Aprovar_Compra_Detalhes_Novo>(nullptr);
    F->Q_Ordem_Compra->Close();
    // Ordens(false) is another form of the list statement than the one the window uses for
    // deciding. The company has to be set again, because new SQL text starts with fresh
    // parameters.
    F->Q_Ordem_Compra->SQL.SetText(OrdemCompraSQL::Ordens(false));
    F->Q_Ordem_Compra->ParamByName("CODIGO_EMPRESA").SetAsInteger(1);
    F->Q_Ordem_Compra->Open();
    for (SpeedButton *b : {F->B_AP_ORDEM, F->B_NA_ORDEM, F->b1})
        b->SetEnabled(false);
    // Set before Show, so that the handlers which run with the window already know they must not
    // enable anything.
    F->aprovacao_titulo = true;
    F->Show();
    // True when every button that changes data is both disabled and hidden while the ones that
    // just read are visible. isVisibleTo asks whether a button would show inside F, so the answer
    // doesn't depend on the window itself being on screen.
    const auto desligados = [this] {
        for (SpeedButton *b : {F->B_AP_ORDEM, F->B_NA_ORDEM, F->b1, F->b_NaoAprovarItens, F->b_AlteraQtde})
            if (b->Enabled() || b->isVisibleTo(F))
                return false;
        return F->b_cotacao->isVisibleTo(F) && F->b_forma_pagamento->isVisibleTo(F) && F->SpeedButton1->isVisibleTo(F);
    };
    EXPECT_TRUE(desligados());
    EXPECT_TRUE(F->b_cotacao->Enabled()) << "the quotations are a view";
    // Moving to another order is the moment when the buttons are normally set afresh, so the check
    // is repeated here and again after the list is read for all companies.
    vaiPara(3305);
    EXPECT_TRUE(desligados());
    empresa(0);
    EXPECT_TRUE(desligados());
    F->B_AP_ORDEM->Click(); // a disabled button's handler decides nothing either
    EXPECT_EQ(decisoes(3305), "- DIEGO=S");
}

// The supplier window opens from the current order. The test checks that it shows the right
// supplier, and that a transaction is left neither open nor closed behind the caller's back.
TEST_F(AprovacaoCompraTest, SupplierDetailsLeaveNoTransactionBehind)
{
    abre();
    vaiPara(3304);
    ASSERT_TRUE(F->b_fornecedor->Enabled());
    QStringList vistos;
    // Notes the supplier code and whether the exit button works, then answers Cancel so that the
    // window closes and the click returns.
    janela = [&](Form *w) {
        if (auto *f = qobject_cast<TF_Entidade2_Fornecedor *>(w)) {
            vistos << f->qryFornecedor->FieldByName("CODIGO_FORNECEDOR").AsString();
            vistos << (f->B_Sair->isEnabled() ? "sair" : "-");
        }
        return ModalResult::Cancel;
    };
    F->b_fornecedor->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(vistos, QStringList({"10", "sair"}));
    // The caller had no transaction before the click, so none may be left after it.
    EXPECT_FALSE(db->InTransaction());
    // A transaction the caller had open stays open.
    db->StartTransaction();
    F->b_fornecedor->Click();
    EXPECT_TRUE(db->InTransaction());
    db->Rollback();
}

// The item goes from 20 to 10 units. Before, 20 x 102.50 less 50.00 gave 2,000.00; afterwards 10 x
// 102.50 gives 1,025.00, with the discount gone and not halved.
TEST_F(AprovacaoCompraTest, QuantityChangeDropsTheDiscountAndShowsTheStoredTotals)
{
    abre();
    vaiPara(3304);
    vaiParaItem(75004); // 20 x 102.50 with 50.00 of discount
    EXPECT_EQ(F->Q_Item_Compra->FieldByName("TOTAL_DESCONTO").AsString(), "50");
    // The item's quantity, unit price, discount and total with four decimals.
    const auto celula = [this](const char *titulo) {
        // Reads the text the grid really displays, finding the column by its title. A title that
        // isn't there gives an empty string, so a renamed column fails the comparison.
        const QAbstractItemModel *m = F->DBGrid2->View()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(titulo))
                return m->index(F->Q_Item_Compra->RecNo() - 1, c).data().toString();
        return QString();
    };
    EXPECT_EQ(QStringList({celula("Quantidade"), celula("Unitário"), celula("Desconto"), celula("Total")}),
              QStringList({"20,0000", "102,5000", "50,0000", "2.000,0000"}));
    janela = [](Form *w) {
        auto *item = qobject_cast<TF_Aprovar_Compra_Detalhe_Novo_Item *>(w);
        if (!item)
            return ModalResult::Cancel;
        // The quantity is put straight into the dialog's table, and its own save button then works
        // out and stores the new total.
        item->MainTable->FieldByName("QUANTIDADE").SetAsInteger(10);
        item->B_Grava->Click();
        return ModalResult::OK;
    };
    F->b_AlteraQtde->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(valor("SELECT quantidade || ' ' || valor_total FROM kavro_mat.item_compra WHERE id_item_compra = 915042"),
              "10.0000 1025.00");
    EXPECT_EQ(F->Q_Item_Compra->FieldByName("TOTAL_DESCONTO").AsCurrency(), Currency());
    // The order: 4,410.00 - 2,000.00 + 1,025.00, shown as stored.
    EXPECT_EQ(F->Q_Ordem_Compra->FieldByName("VALOR_TOTAL").AsString(), "3435");
    EXPECT_EQ(F->DBText3->Text(), "3.435,00");
    EXPECT_EQ(F->Q_Ordem_Compra->FieldByName("NUMERO_ORDEM_COMPRA").AsInteger(), 3304);
}

// A change of a signed order's item asks first; Yes annuls the signatures
// (the order waits for every approver again), No changes nothing. An order
// approved meanwhile refuses the change with its message.
TEST_F(AprovacaoCompraTest, AQuantityChangeAnnulsTheSignaturesOrIsRefusedOnADecidedOrder)
{
    abre();
    ModalResult resposta = ModalResult::No;
    QStringList perguntas;
    const int novaQuantidade = 90;
    // One hook answers both kinds of request: the questions and notices, which it records, and the
    // quantity dialog itself.
    ScopedModalHook hook([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Message) {
            perguntas << r.text;
            // Both bits of mbYesNo have to be present for this to be a question; it then gets the
            // answer chosen by the test. A box with a single button gets OK.
            return (r.buttons & mbYesNo) == mbYesNo ? resposta : ModalResult::OK;
        }
        auto *item = qobject_cast<TF_Aprovar_Compra_Detalhe_Novo_Item *>(r.window);
        if (!item)
            return ModalResult::Cancel;
        item->MainTable->FieldByName("QUANTIDADE").SetAsInteger(novaQuantidade);
        item->B_Grava->Click();
        // A state other than Browse after the save means the change was not stored and the table
        // is still being edited. Cancelling drops it, so the dialog can close without pending
        // data.
        if (item->MainTable->State() != DataSetState::Browse)
            item->MainTable->Cancel(); // the clerk gives up the refused change
        return ModalResult::OK;
    });
    vaiPara(3305); // 100 x 125.00, signed by DIEGO
    F->b_AlteraQtde->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_EQ(perguntas.first(), "A ordem de compra 2026/3305 já foi assinada por DIEGO. Alterar o item desfaz essas "
                                 "assinaturas e a ordem volta a aguardar todos os aprovadores. Deseja continuar?");
    EXPECT_EQ(valor("SELECT quantidade::text FROM kavro_mat.item_compra WHERE id_item_compra = 915051"), "100.0000");
    // After No, the quantity is still 100 and DIEGO's signature still counts.
    EXPECT_EQ(decisoes(3305), "- DIEGO=S");

    // The same click with the other answer: 90 x 125.00 is stored as 11250.00, and DIEGO's S
    // becomes AN.
    resposta = ModalResult::Yes;
    F->b_AlteraQtde->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(valor("SELECT quantidade || ' ' || valor_total FROM kavro_mat.item_compra WHERE id_item_compra = 915051"),
              "90.0000 11250.00");
    EXPECT_EQ(decisoes(3305), "- DIEGO=AN");
    EXPECT_EQ(F->Q_Ordem_Compra->FieldByName("APROVADO").AsString(), "PE");
    EXPECT_EQ(F->Q_Ordem_Compra->FieldByName("NOMES").AsString(), "");

    // 3303 approved by another window while listed here.
    vaiPara(3303);
    // Written past the window, whose row still shows 3303 as pending. To give the right message
    // the window has to ask the database and not trust its own row.
    testsupport::execAdmin("UPDATE kavro_mat.ordem_compra SET aprovado = 'S' WHERE numero_ordem_compra = 3303");
    perguntas.clear();
    F->b_AlteraQtde->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // One notice and no question: an approved order leaves nothing to agree to.
    EXPECT_EQ(perguntas, QStringList({"A ordem de compra 2026/3303 já foi aprovada: a quantidade dos seus itens não pode "
                                      "mais ser alterada."}));
    EXPECT_EQ(valor("SELECT quantidade::text FROM kavro_mat.item_compra WHERE id_item_compra = 915031"), "10.0000");
}

// A change committed behind the window a moment before "&Aprovar": the
// procedure refuses the total (or the items) the window no longer matches,
// naming both amounts, and the window reads the order again (its row and its
// items), so the next press signs what the clerk then sees.
TEST_F(AprovacaoCompraTest, AnOrderChangedBehindTheWindowIsRefusedAndReadAgain)
{
    abre();
    vaiPara(3303);
    ASSERT_EQ(F->DBText3->Text(), "880,00");
    // The statement touches the item alone. The order's total follows in the database, 8500.00
    // plus 30.00 of freight, while the window keeps showing 880,00.
    testsupport::execAdmin("UPDATE kavro_mat.item_compra SET quantidade = 100, valor_total = 8500 WHERE id_item_compra = 915031");
    // The password is right, so the refusals below come from the procedure and not from the
    // dialog.
    auto senha = respondeSenha();
    F->B_AP_ORDEM->Click();
    EXPECT_EQ(erros, QStringList{"A ordem de compra 2026/3303 foi alterada: a tela mostra o total de 880,00, e a ordem tem "
                                 "agora 8.530,00. A ordem foi lida novamente; confira-a antes de decidir."});
    // The dash and blank mean neither decision nor signature: the refused press stored nothing.
    EXPECT_EQ(decisoes(3303), "- ");
    // The refused press read the order again, so the panel and the items now hold the new figures
    // without any other step.
    EXPECT_EQ(F->DBText3->Text(), "8.530,00");
    EXPECT_DOUBLE_EQ(F->Q_Item_Compra->FieldByName("QUANTIDADE").AsFloat(), 100);

    // Another material at the same total.
    erros.clear();
    testsupport::execAdmin("UPDATE kavro_mat.item_compra SET codigo_material = 75004 WHERE id_item_compra = 915031");
    F->B_AP_ORDEM->Click();
    EXPECT_EQ(erros, QStringList{"A ordem de compra 2026/3303 foi alterada: os itens que a tela mostra (material, total ou "
                                 "decisão) não são mais os da ordem. A ordem foi lida novamente; confira-a antes de decidir."});
    EXPECT_EQ(decisoes(3303), "- ");
    EXPECT_EQ(F->Q_Item_Compra->FieldByName("CODIGO_MATERIAL").AsInteger(), 75004);
    // Puts the demo's material back, which TearDown doesn't do. It is also one more change behind
    // the window, which by now shows 75004.
    testsupport::execAdmin("UPDATE kavro_mat.item_compra SET codigo_material = 75001 WHERE id_item_compra = 915031");

    erros.clear();
    // The first press is refused because the window's items are outdated once more, and that
    // refusal makes it read them again. The second press sends what the order holds and is signed.
    F->B_AP_ORDEM->Click();
    EXPECT_FALSE(erros.isEmpty()) << "the material changed back behind the window";
    erros.clear();
    F->B_AP_ORDEM->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(decisoes(3303), "- ANA=S");
}

// Opens three dialogs from one order and gathers what each shows in a single list, so one
// comparison covers both their contents and the order they came in.
TEST_F(AprovacaoCompraTest, PaymentTermsQuotationsAndLegend)
{
    abre();
    vaiPara(3303); // process 2026/42, corn
    QStringList linhas;
    // Each window is recognised by its type, read while it is open and then cancelled. An
    // unexpected window would add nothing to the list.
    janela = [&](Form *w) {
        if (auto *p = qobject_cast<TF_Aprovar_Compra_Detalhes_Pagamento *>(w)) {
            // The description comes from the query, but the percentage from the grid's model, to
            // check it as displayed. The model's rows count from 0 and RecNo from 1.
            for (p->Q_Pagamento->First(); !p->Q_Pagamento->Eof(); p->Q_Pagamento->Next())
                linhas << p->Q_Pagamento->FieldByName("DESCRICAO").AsString() + " " +
                              p->DBGrid1->Model()->data(p->DBGrid1->Model()->index(p->Q_Pagamento->RecNo() - 1, 2)).toString();
        } else if (auto *c = qobject_cast<TF_Cotacao_Novo *>(w)) {
            linhas << c->DBText_Material->Text();
            // Walks the proposals in the query's own order, which is part of what is tested: rows
            // with VENCEDOR 1 have to come before those with 0.
            for (c->Q_Proposta->First(); !c->Q_Proposta->Eof(); c->Q_Proposta->Next())
                linhas << c->Q_Proposta->FieldByName("VENCEDOR").AsString() + " " +
                              c->Q_Proposta->FieldByName("CODIGO_NOME_FORNECEDOR").AsString() + " " +
                              c->Q_Proposta->FieldByName("VALOR_UNITARIO").AsString() + " " +
                              c->Q_Proposta->FieldByName("FORMA_PAGAMENTO").AsString();
        } else if (qobject_cast<TF_Aprovar_Compra_Legenda *>(w)) {
            linhas << w->Caption();
        }
        return ModalResult::Cancel;
    };
    // The order of these clicks fixes the order of the expected lines below.
    F->b_forma_pagamento->Click();
    F->b_cotacao->Click();
    F->b_legenda->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(linhas, QStringList({
                          "20/12/2026 50,00 %",
                          "20/01/2027 50,00 %",
                          "75001 - MILHO EM GRÃO",
                          // The winner first, from both sources; Boa Viagem's zero price is no proposal.
                          "1 7051 - COMERCIAL PAULISTA DE GRÃOS LTDA 85 50.00% 20/12/2026; 50.00% 20/01/2027",
                          "1 7051 - COMERCIAL PAULISTA DE GRÃOS LTDA 85 50.00% 30 dias; 50.00% 60 dias",
                          "0 0010 - Distribuidora Aurora Ltda 91,5 ",
                          "0 0010 - Distribuidora Aurora Ltda 91,5 30/60 DIAS",
                          "Legenda",
                      }));
}

// Checks the colours through the grid's own callback, for orders and for items, and saves a
// picture of the window.
TEST_F(AprovacaoCompraTest, PictureWithTheGridColours)
{
    abre();
    // A fixed size keeps the picture's layout the same from run to run.
    F->resize(1100, 780);
    vaiPara(3304);
    // Lets the pending resize and paint events run, so that the picture shows the window after the
    // move to 3304.
    QApplication::processEvents();
    testsupport::windowPicture(F, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("TF_Aprovar_Compra_Detalhes_Novo"));
    DBGrid *ordens = F->DBGrid1;
    DBGridColumn *coluna = ordens->ColumnByField("ANO_NUMERO_ORDEM_COMPRA");
    // The local grid named ordens hides the helper of the same name, hence this->. The position of
    // an order in this list is also its row in the grid, counted from 0.
    const QStringList lista = this->ordens();
    EXPECT_EQ(ordens->OnCellColors(int(lista.indexOf("3304")), coluna, false).Text, QColor(Qt::black));
    EXPECT_EQ(ordens->OnCellColors(int(lista.indexOf("3305")), coluna, false).Text, QColor(Qt::blue));
    // The refused item of 3304 in red, the undecided one in black.
    DBGrid *itens = F->DBGrid2;
    // Rows 0 and 1 are the items 75003 and 75004 of 3304, the current order since vaiPara above.
    EXPECT_EQ(itens->OnCellColors(0, itens->ColumnByField("NOME_MATERIAL"), false).Text, QColor(Qt::red));
    EXPECT_EQ(itens->OnCellColors(1, itens->ColumnByField("NOME_MATERIAL"), false).Text, QColor(Qt::black));
    // Looks for drawn text in the supplier field of the picture itself. A field can hold the right
    // text and still not be painted, which a check of its Text would miss.
    EXPECT_FALSE(testsupport::inkInField(testsupport::windowPicture(F, QStringLiteral(VALTRINO_TEST_OUT),
                                                                    QStringLiteral("TF_Aprovar_Compra_Detalhes_Novo")),
                                         F, F->DBText1)
                     .isEmpty());
}

} // namespace
