/*
 * Drives the returns wizard through its buttons against the test database and checks the page
 * reached, the messages shown and the rows written. The fixture holds the returns window with its
 * items, the wizard F opened on it, and a hook that answers each modal window or question without
 * a user. A usual walk is abre, motivo, B_GerarPedido to update the order, SpeedButton2 to
 * advance, then the instruction and the page's finish or cancel button. Tests that open the wizard
 * several times must free F before the next abre, which overwrites the pointer.
 */
#include "purchases/returns/U_DevolucaoMercadoriaAssistente.h"
#include "purchases/returns/tests/U_DevolucaoMercadoria.h"

#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "receivables/instrucoes/U_Instrucao_Titulo.h"

#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <utility>

namespace {

// Tests steer the dialogs through two members: janela decides what happens to a modal window,
// resposta answers the Yes/No questions. The texts of the message boxes gather in mensagens.
class AssistenteDevolucaoTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // As the library does when it loads.
        RegistraTituloPagarDevolucao(GeraTituloPagarDaDevolucao);
        // A window with no janela set is cancelled, so an unexpected one cannot block the run.
        // Message boxes are recorded and get resposta when they offer both Yes and No; the others
        // get OK.
        hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Window)
                return janela ? janela(r.window) : ModalResult::Cancel;
            mensagens << r.text;
            return (r.buttons & mbYesNo) == mbYesNo ? resposta : ModalResult::OK;
        });
        devolucao = std::make_unique<TF_DevolucaoMercadoria>();
        // The last argument is the quantity to return: 10 of product 9161 and 5 of 9162, the
        // figures found later in devolucao_pedido_item.
        devolucao->DevolveItem(9161, 25, 10);
        devolucao->DevolveItem(9162, 8, 5);
    }
    void TearDown() override
    {
        // The wizard goes before the returns window it works on, and the hook last, so that
        // dialogs raised while they close are still answered. F is still set when a test ended
        // with the wizard open or stopped at a failed ASSERT.
        if (F)
            std::exchange(F, nullptr)->Free();
        F_DevolucaoMercadoriaAssistente = nullptr;
        devolucao.reset();
        hook_.reset();
        // Finished returns stay in the database, so they are removed by hand. The instruction rows
        // find their return through devolucao_pedido and must go before it. The order's items go
        // back to nothing returned. This covers order 9160 and the link row 91630; changes a test
        // makes elsewhere it has to undo itself.
        testsupport::execAdmin(
            "DELETE FROM kavro_ven.devolucao_pedido_instrucao WHERE id_devolucao_pedido IN "
            "(SELECT id_devolucao_pedido FROM kavro_ven.devolucao_pedido WHERE sequencial_pedido = 9160); "
            "DELETE FROM kavro_ven.devolucao_pedido_item WHERE sequencial_pedido = 9160; "
            "DELETE FROM kavro_ven.devolucao_pedido WHERE sequencial_pedido = 9160; "
            "DELETE FROM kavro_fin.relacionamento_titulo_receber WHERE id_relacionamento_titulo_receber = 91630; "
            "UPDATE kavro_ven.item_pedido SET quantidade_devolvida = NULL, desconto = 0, id_motivo_devolucao = NULL, "
            "tipo_devolucao = NULL WHERE numero_pedido = 9160");
        DataBaseTest::TearDown();
    }
    // The wizard shown by the returns window for a return of this kind.
    void abre(int tipo, int abrangencia = 0, bool quebra = false)
    {
        devolucao->dados.Tipo = tipo;
        devolucao->dados.Abrangencia = abrangencia;
        devolucao->dados.QuebraPeso = quebra;
        F = Form::CreateForm<TF_DevolucaoMercadoriaAssistente>(nullptr);
        F_DevolucaoMercadoriaAssistente = F;
        F->Show();
    }
    // Setting the text from code does not move the focus, so the exit handler is called by hand
    // before advancing. The wizard then stands on page 0 for most kinds, on page 10 for kind 8 and
    // still on page 6 for kind 5.
    void motivo(const char *codigo = "1")
    {
        F->CurrencyEdit1->SetText(QLatin1String(codigo));
        F->CurrencyEdit1Exit(F->CurrencyEdit1);
        F->SpeedButton14->Click();
    }
    // The instruction window the button opens: the code it was preset with.
    QString instrucao(SpeedButton *Botao)
    {
        // This start value tells a window that never opened from one that opened with an empty
        // code, which is what kind 2 expects.
        QString preset = QStringLiteral("<não aberta>");
        janela = [&](Form *w) {
            auto *i = qobject_cast<TF_Instrucao_Titulo *>(w);
            EXPECT_NE(i, nullptr);
            if (i) {
                preset = i->Edit_Instrucao->Text();
                EXPECT_TRUE(i->devolucao);
                EXPECT_FALSE(i->B_Pesquisa->isEnabled());
            }
            // The window is cancelled, yet having opened it is enough for the wizard to enable the
            // page's finish button, as the tests check afterwards.
            return ModalResult::Cancel;
        };
        Botao->Click();
        // The handler refers to the local preset, so it must not outlive this call.
        janela = nullptr;
        return preset;
    }
    // What the returns process writes, to compare before and after.
    QString contagem()
    {
        return valor("SELECT concat_ws('/', (SELECT count(*) FROM kavro_ven.devolucao_pedido), "
                     "(SELECT count(*) FROM kavro_ven.devolucao_pedido_item), "
                     "(SELECT count(*) FROM kavro_ven.devolucao_pedido_pagar), "
                     "(SELECT count(*) FROM kavro_ven.devolucao_pedido_instrucao), "
                     "(SELECT count(*) FROM kavro_fin.titulo_pagar), (SELECT count(*) FROM kavro_fin.titulo_receber), "
                     "(SELECT count(*) FROM kavro_fin.instrucao_titulo), "
                     "(SELECT coalesce(sum(quantidade_devolvida), 0) FROM kavro_ven.item_pedido "
                     " WHERE numero_pedido = 9160))");
    }
    // One "letter:order" pair for each return recorded for order 9160, with "-" where no other
    // order is involved: "D:-" for a plain return, "O:9163" when it is set against order 9163. A
    // return recorded twice would show as two pairs, and none gives an empty text.
    QString letra()
    {
        return valor("SELECT string_agg(tipo_devolucao || ':' || coalesce(sequencial_pedido_abatimento::text, '-'), ' ') "
                     "FROM kavro_ven.devolucao_pedido WHERE sequencial_pedido = 9160");
    }
    int pagina() const { return F->Pagina_Atual(); }
    // A kind 0 wizard whose update of the returned order is refused: the
    // refusal the clerk read after the confirmation. Page 0 stays as before
    // the update (update again, not advance).
    QString atualizacaoRecusada()
    {
        abre(0);
        motivo();
        mensagens.clear();
        F->B_GerarPedido->Click();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_EQ(mensagens.value(0), QStringLiteral("Confirma atualização do pedido? "));
        EXPECT_FALSE(F->atualiza_item);
        EXPECT_TRUE(F->B_GerarPedido->isEnabled());
        EXPECT_FALSE(F->SpeedButton2->isEnabled());
        EXPECT_TRUE(F->SpeedButton1->isEnabled());
        return mensagens.mid(1).join(u'\n');
    }

    std::unique_ptr<TF_DevolucaoMercadoria> devolucao;
    TF_DevolucaoMercadoriaAssistente *F = nullptr;
    // Yes by default, so confirmations and cancels go through unless a test says otherwise.
    ModalResult resposta = ModalResult::Yes;
    std::unique_ptr<ScopedModalHook> hook_;
};

// Each kind walks its pages: the letter recorded for the return, the
// instruction's preset, and the page where the kind leaves the common path.
TEST_F(AssistenteDevolucaoTest, EachKindWalksItsPagesWithItsLetterAndInstruction)
{
    // A null preset marks a kind whose page after the order has no instruction to open.
    struct Caso {
        int tipo, abrangencia;
        bool quebra;
        int paginaAposPedido; // after "&Avançar >" on page 0
        const char *letra, *preset;
    };
    // The weight break alone changes the outcome of kind 0: letter D with preset 1 becomes Q with
    // preset 4. Kind 6 keeps the letter D but goes to page 9 and not to page 1.
    const Caso casos[] = {
        {0, 0, false, 1, "D:-", "1"}, {0, 0, true, 1, "Q:-", "4"}, {3, 0, false, 1, "B:-", "3"},
        {4, 0, false, 1, "B:-", "3"}, {6, 0, false, 9, "D:-", "4"}, {1, 0, false, 4, "R:-", nullptr},
        {8, 0, false, 5, "O:9163", "5"},
    };
    // Ties receivable 68001 to order 9163, the order that the kind 8 case enters on page 10.
    // TearDown removes the row.
    testsupport::execAdmin("INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber, "
                           "sequencial_titulo_receber, sequencial_pedido) VALUES (91630, 68001, 9163)");
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.tipo) + (c.quebra ? " Q" : ""));
        abre(c.tipo, c.abrangencia, c.quebra);
        EXPECT_EQ(pagina(), 6);
        EXPECT_EQ(devolucao->v_AssistenteAtivo, 1);
        motivo();
        // Kind 8 has one more page between the reason and page 0, where the other order is
        // entered. Its exit handler has to accept the number before the advance button is enabled.
        if (c.tipo == 8) {
            EXPECT_EQ(pagina(), 10);
            F->CurrencyEdit2->SetText(QStringLiteral("9163"));
            F->CurrencyEdit2Exit(F->CurrencyEdit2);
            ASSERT_TRUE(F->SpeedButton39->isEnabled());
            F->SpeedButton39->Click();
        }
        ASSERT_EQ(pagina(), 0);
        F->B_GerarPedido->Click();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_EQ(letra(), QLatin1String(c.letra));
        EXPECT_FALSE(F->B_GerarPedido->isEnabled());
        F->SpeedButton2->Click();
        ASSERT_EQ(pagina(), c.paginaAposPedido);
        if (c.preset) {
            // Each page has its own pair of buttons: page 1 uses B_Instrucao and SpeedButton3,
            // page 5 SpeedButton4 and SpeedButton8, page 9 SpeedButton33 and SpeedButton34.
            SpeedButton *b = pagina() == 1 ? F->B_Instrucao : pagina() == 5 ? F->SpeedButton4 : F->SpeedButton33;
            EXPECT_EQ(instrucao(b), QLatin1String(c.preset));
            SpeedButton *fim = pagina() == 1 ? F->SpeedButton3 : pagina() == 5 ? F->SpeedButton8 : F->SpeedButton34;
            ASSERT_TRUE(fim->isEnabled());
            // For kind 4 the same button reads "&Avançar >" because the wizard goes on from here,
            // so the case stops without clicking it. For the others it finishes: the return is
            // reported as concluded and no transaction is left open.
            if (c.tipo == 4) {
                EXPECT_EQ(fim->Caption(), "&Avançar >");
            } else {
                fim->Click();
                EXPECT_TRUE(devolucao->v_Concluido);
                EXPECT_FALSE(db->InTransaction());
            }
        } else {
            // A re-invoicing goes on with the new order (DigitacaoPedidoTest).
            EXPECT_TRUE(F->b_Pedido->isEnabled());
            EXPECT_FALSE(F->SpeedButton15->isEnabled());
        }
        // The cases share order 9160, so each must leave it without returns. Otherwise letra would
        // give "D:- Q:-" in the second case, where "Q:-" is expected.
        std::exchange(F, nullptr)->Free();
        testsupport::execAdmin("DELETE FROM kavro_ven.devolucao_pedido_item WHERE sequencial_pedido = 9160; "
                               "DELETE FROM kavro_ven.devolucao_pedido WHERE sequencial_pedido = 9160; "
                               "UPDATE kavro_ven.item_pedido SET quantidade_devolvida = NULL WHERE numero_pedido = 9160");
        // Cleared so that a true value in the next case comes from that case's own finish.
        devolucao->v_Concluido = false;
    }
}

// Kind 2 opens on the instruction page with no way back, kind 5 stays on the
// reason page, kind 4 of a bonus order finishes at once.
TEST_F(AssistenteDevolucaoTest, InstructionsRejectedAndBonusKindsTakeTheirShortPaths)
{
    abre(2);
    EXPECT_EQ(pagina(), 5);
    // There is no earlier page to go back to, and finishing stays disabled until the instruction
    // window has been opened once, even if it is then cancelled.
    EXPECT_FALSE(F->SpeedButton11->isEnabled());
    EXPECT_FALSE(F->SpeedButton8->isEnabled());
    // An empty code here means the window did open, with no instruction preset; an unopened one
    // would give "<não aberta>".
    EXPECT_EQ(instrucao(F->SpeedButton4), "");
    ASSERT_TRUE(F->SpeedButton8->isEnabled());
    F->SpeedButton8->Click();
    EXPECT_TRUE(devolucao->v_Concluido);
    std::exchange(F, nullptr)->Free();

    abre(5);
    motivo();
    EXPECT_EQ(pagina(), 6);
    std::exchange(F, nullptr)->Free();

    // Puts the order in the bonus category for this one walk. TearDown does not restore the
    // category, so it is set back right after the last click and before the checks.
    testsupport::execAdmin("UPDATE kavro_ven.pedido SET sequencial_categoria_pedido = 7262 WHERE sequencial_pedido = 9160");
    // Kind 2 left this true; without the reset the check after kind 4 would pass whatever the
    // wizard did.
    devolucao->v_Concluido = false;
    abre(4);
    motivo();
    F->B_GerarPedido->Click();
    // With a bonus order the advance from page 0 concludes the return at once, where the same kind
    // on an ordinary order goes to page 1.
    F->SpeedButton2->Click();
    testsupport::execAdmin("UPDATE kavro_ven.pedido SET sequencial_categoria_pedido = 7261 WHERE sequencial_pedido = 9160");
    EXPECT_TRUE(devolucao->v_Concluido);
    EXPECT_EQ(letra(), "B:-");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Kind 7: a payable detail closed without saving leaves "&Avançar" and every
// page-0 button enabled, and no link row.
TEST_F(AssistenteDevolucaoTest, APayableNotSavedLeavesThePageAsItWas)
{
    abre(7);
    motivo();
    F->B_GerarPedido->Click();
    bool detalhe = false;
    // Notes whether the window that opened is the payable detail and closes it as a clerk who
    // saves nothing would.
    janela = [&](Form *w) {
        detalhe = qobject_cast<TF_Titulo_Pagar_Detalhe *>(w) != nullptr;
        return ModalResult::Cancel;
    };
    F->SpeedButton2->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(detalhe);
    // The count of 0 and the unchanged caption show that the wizard still takes the payable as not
    // generated, so the clerk can press the button again.
    EXPECT_EQ(F->gerou_titulo, 0);
    EXPECT_EQ(F->SpeedButton2->Caption(), "&Avançar");
    for (SpeedButton *b : {F->SpeedButton1, F->SpeedButton2, F->SpeedButton25})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.devolucao_pedido_pagar"), "0");
}

// Cancel on any page puts the database back as it was before the wizard,
// empties the returned items and reports the cancel.
TEST_F(AssistenteDevolucaoTest, CancelOnAnyPageUndoesEverything)
{
    // Taken before the first wizard opens and compared after every case, so something left behind
    // by one case also fails the cases after it.
    const QString antes = contagem();
    struct Caso {
        const char *nome;
        int tipo;
        // A function and not a button, because the wizard does not exist yet when the table is
        // built: F is read when the walk runs, after abre has created it.
        std::function<SpeedButton *()> caminho; // walks and gives the page's cancel button
    };
    const Caso casos[] = {
        {"reason page", 0, [&] { return F->SpeedButton13; }},
        {"page 0 after the update", 0,
         [&] {
             motivo();
             F->B_GerarPedido->Click();
             return F->SpeedButton25;
         }},
        {"page 1 after the instruction", 0,
         [&] {
             motivo();
             F->B_GerarPedido->Click();
             F->SpeedButton2->Click();
             instrucao(F->B_Instrucao);
             return F->SpeedButton26;
         }},
        {"page 9", 6,
         [&] {
             motivo();
             F->B_GerarPedido->Click();
             F->SpeedButton2->Click();
             return F->SpeedButton36;
         }},
        {"page 4", 1,
         [&] {
             motivo();
             F->B_GerarPedido->Click();
             F->SpeedButton2->Click();
             return F->SpeedButton27;
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The cancel of the case before emptied the items, so they are entered again for each
        // walk.
        devolucao->itens.EmptyTable();
        devolucao->DevolveItem(9161, 25, 10);
        devolucao->DevolveItem(9162, 8, 5);
        // Set to true beforehand, so that finding it false at the end proves the wizard reported
        // the cancel.
        devolucao->v_Concluido = true;
        abre(c.tipo);
        SpeedButton *cancela = c.caminho();
        // The reason page cancels without a question; elsewhere No changes nothing.
        if (cancela != F->SpeedButton13) {
            // A recorded return shows the update did reach the database, so the cancel below has
            // something to undo.
            EXPECT_NE(letra(), "");
            // Answering No must leave the wizard open with both items still in place, after which
            // the same button is pressed again with Yes.
            resposta = ModalResult::No;
            cancela->Click();
            EXPECT_TRUE(F->Visible());
            EXPECT_EQ(devolucao->itens.RecordCount(), 2);
        }
        resposta = ModalResult::Yes;
        cancela->Click();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_FALSE(F->Visible());
        EXPECT_FALSE(devolucao->v_Concluido);
        EXPECT_TRUE(devolucao->itens.IsEmpty());
        // Both are needed: no transaction left open, and the counts and returned quantity equal to
        // those before the first walk.
        EXPECT_FALSE(db->InTransaction());
        EXPECT_EQ(contagem(), antes);
        std::exchange(F, nullptr)->Free();
    }
}

// The second item fails: the clerk reads the error, nothing of the update
// stays, and the retry records the return once and each item once.
TEST_F(AssistenteDevolucaoTest, AFailingUpdateIsShownAndTheRetryAppliesEachCallOnce)
{
    // The last item is 9162, so 9161 is processed before the failure. Product 9999 is not on the
    // order, and the empty letra afterwards shows that the return already started was undone as
    // well.
    devolucao->itens.Last();
    devolucao->itens.Edit();
    devolucao->itens.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).SetAsFloat(9999);
    devolucao->itens.Post();
    EXPECT_EQ(atualizacaoRecusada(), QStringLiteral("O produto 9999 não pertence ao pedido 9160."));
    EXPECT_EQ(letra(), "");

    // Edits the current record, which must still be the one changed above, and gives it back its
    // product.
    devolucao->itens.Edit();
    devolucao->itens.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).SetAsFloat(9162);
    devolucao->itens.Post();
    F->B_GerarPedido->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    F->SpeedButton2->Click();
    instrucao(F->B_Instrucao);
    F->SpeedButton3->Click();
    EXPECT_TRUE(devolucao->v_Concluido);
    // Each joined row is one item of one return, so the right count is 2. An item kept from the
    // failed attempt would make it 3 or more, and a quantity applied twice would show in the list.
    EXPECT_EQ(valor("SELECT count(*) || ' | ' || string_agg(i.sequencial_produto || ':' || i.quantidade_devolvida, ' ' "
                    "ORDER BY i.sequencial_produto) FROM kavro_ven.devolucao_pedido d "
                    "JOIN kavro_ven.devolucao_pedido_item i ON i.id_devolucao_pedido = d.id_devolucao_pedido "
                    "WHERE d.sequencial_pedido = 9160"),
              "2 | 9161:10.000 9162:5.000");
    EXPECT_EQ(letra(), "D:-");
}

// A quantity beyond what is left of the order's item (50 sold, 45 returned
// before): the clerk reads the product's message, nothing of the update
// stays, and the page is as before it; the wizard can still be cancelled.
TEST_F(AssistenteDevolucaoTest, AQuantityBeyondWhatIsLeftIsRefusedAndLeavesNothing)
{
    // With 45 of the 50 already returned, 5 are left, while the return asks for 10. The message
    // must name both figures.
    testsupport::execAdmin("UPDATE kavro_ven.item_pedido SET quantidade_devolvida = 45 WHERE numero_pedido = 9160 "
                           "AND codigo_produto = 9161");
    // Taken after the 45 are set, so the comparison includes them.
    const QString antes = contagem();
    EXPECT_EQ(atualizacaoRecusada(), QStringLiteral("Quantidade a devolver maior que o saldo do item 9161 (QUEIJO MINAS "
                                                    "500G) do pedido 9160: a devolver 10,000, saldo 5,000."));
    EXPECT_EQ(contagem(), antes);
    // The refusal must not leave the wizard stuck: cancelling still works and changes nothing in
    // the counts.
    F->SpeedButton25->Click();
    EXPECT_FALSE(devolucao->v_Concluido);
    EXPECT_EQ(contagem(), antes);
}

// An order invoiced through a grouping order (v_PedidoAgrupado 1): the
// return is recorded against the grouping order's invoice and the
// instruction works on the grouping order's receivables; a grouping order
// without receivables leaves the returns window's invoice and order.
TEST_F(AssistenteDevolucaoTest, AGroupedOrderIsReturnedThroughItsGroupingOrder)
{
    // Does a whole walk for order 9170 and cancels it. It gives back the invoice recorded for the
    // return and appends the keys of the receivables offered by the instruction window.
    const auto percorre = [&](QString &nota, QStringList &titulos) {
        devolucao->v_SequencialPedido = 9170;
        devolucao->v_SequencialNotaSaida = 91601;
        devolucao->v_PedidoAgrupado = 1;
        // The returns window starts with the items of order 9160, so they are removed before the
        // one of this order is entered.
        while (!devolucao->itens.IsEmpty())
            devolucao->itens.Delete();
        devolucao->DevolveItem(9161, 0, 5);
        abre(0);
        motivo();
        F->B_GerarPedido->Click();
        // Read while the return is still recorded, since the cancel below removes it.
        nota = valor("SELECT string_agg(coalesce(sequencial_nota_saida::text, '-'), ' ') FROM kavro_ven.devolucao_pedido "
                     "WHERE sequencial_pedido = 9170");
        F->SpeedButton2->Click();
        // Walks through the window's receivables from first to last and then cancels it, so no
        // instruction is given.
        janela = [&](Form *w) {
            if (auto *i = qobject_cast<TF_Instrucao_Titulo *>(w))
                for (i->Q_Titulo->First(); !i->Q_Titulo->Eof(); i->Q_Titulo->Next())
                    titulos << i->Q_Titulo->FieldByName(QStringLiteral("Chave")).AsString();
            return ModalResult::Cancel;
        };
        F->B_Instrucao->Click();
        janela = nullptr;
        F->SpeedButton26->Click(); // cancel: nothing stays
        std::exchange(F, nullptr)->Free();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    };
    QString nota;
    QStringList titulos;
    percorre(nota, titulos);
    // Here the returns window proposed invoice 91601, but the return carries 91711, reached
    // through grouping order 9171, and the instruction lists that order's receivable.
    EXPECT_EQ(nota, "91711");
    EXPECT_EQ(titulos, QStringList({"91711"}));

    // Moves the receivable to another order number, which leaves grouping order 9171 without any.
    // The second walk then keeps invoice 91601 and lists nothing.
    testsupport::execAdmin("UPDATE kavro_fin.relacionamento_titulo_receber SET sequencial_pedido = 91710 "
                           "WHERE id_relacionamento_titulo_receber = 91711");
    // The walk appends to the list, so the key from the first one has to go.
    titulos.clear();
    percorre(nota, titulos);
    // Put back before the checks, because TearDown does not touch this row.
    testsupport::execAdmin("UPDATE kavro_fin.relacionamento_titulo_receber SET sequencial_pedido = 9171 "
                           "WHERE id_relacionamento_titulo_receber = 91711");
    EXPECT_EQ(nota, "91601");
    EXPECT_EQ(titulos, QStringList());
    // TearDown clears order 9160 alone, so the cancel in each walk has to have removed the return
    // of order 9170.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.devolucao_pedido WHERE sequencial_pedido = 9170"), "0");
}

// While the wizard lives the receivable detail and the settlement reach it;
// released, the pointers are cleared.
TEST_F(AssistenteDevolucaoTest, TheReturnsModePointersLiveWithTheWizard)
{
    // Both must be null before the wizard opens, which also shows that earlier tests released
    // theirs.
    EXPECT_EQ(AssistenteDevolucaoTituloReceber, nullptr);
    EXPECT_EQ(AssistenteDevolucaoLiquidacao, nullptr);
    abre(0);
    EXPECT_EQ(AssistenteDevolucaoTituloReceber, F);
    EXPECT_EQ(AssistenteDevolucaoLiquidacao, F);
    EXPECT_EQ(F_DevolucaoMercadoria, devolucao.get());
    EXPECT_FALSE(F->titulo_devolucao);
    // The wizard's receivables query is restricted to the order being returned.
    EXPECT_TRUE(F->SqlTitulosDevolucao().contains(QStringLiteral("R.SEQUENCIAL_PEDIDO = 9160")));
    std::exchange(F, nullptr)->Free();
    EXPECT_EQ(AssistenteDevolucaoTituloReceber, nullptr);
    EXPECT_EQ(AssistenteDevolucaoLiquidacao, nullptr);
}

} // namespace
