// The approval window's read-only views of the focused item: which window
// each caption and button opens, in which state, and the refresh timer
// around them.

#include "payables/approval/U_AprovacaoTituloPagar.h"
#include "payables/approval/U_AprovacaoTituloPagarDetalhes.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/invoices/U_NotasEntradaDetalhe.h"
#include "purchases/returns/U_DevolucaoDigitacaoPedido.h"

#include "banking/U_Movimento_Bancario_Novo.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "foundation/lookups/C_PesquisaGlobal.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/DatabaseParams.h"
#include "testsupport/TestDatabase.h"

#include <QTest>

#include <stdexcept>

namespace {

// Drives the approval window as a clerk would: log in, focus one list row, click a button and
// judge what opens. A test assigns the inherited hook janela, which receives the windows that
// open, notes facts about them as text and returns the modal result, so the facts are ready to
// compare when the click returns. abre comes first, since foca and the clicks work on the window
// it creates. Messages and errors gather in mensagens and erros. Several tests change shared
// database rows and put them back before comparing, so that a failed comparison does not leave
// them changed.
class AprovacaoDetalhesTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        testsupport::DataBaseTest::SetUp();
        // The look-up form is made after the base set-up and freed before the base tear-down, so
        // it exists for the whole life of the approval window under test.
        TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    }
    // Takes things down in the reverse order of their making: the approval window, the look-up
    // form, the rows a test added, and the base fixture last, because the row deletion still needs
    // the test database.
    void TearDown() override
    {
        // F is still null when a test stops before abre has created the window.
        if (F)
            F->Free();
        TF_PesquisaGlobal5->Free();
        TF_PesquisaGlobal5 = nullptr;
        // The approval-date test numbers its rows 100001 to 100004, so this bound removes them and
        // leaves approvals with lower ids alone. Doing it here covers a test that stops early as
        // well.
        testsupport::execAdmin("DELETE FROM kavro_fin.titulo_pagar_aprovacao WHERE id_titulo_pagar_aprovacao >= 100000");
        testsupport::DataBaseTest::TearDown();
    }

    // Reconnects the fixture's database as the given login and opens the approval window on that
    // connection. Call it once per test: a second call would overwrite F, and TearDown frees just
    // the window F points to. Rows the list should show must be in place before the call.
    void abre(const char *login)
    {
        // The connection is closed before its parameters change and reopened before the window is
        // created, so the window reads its lists as the new login.
        db->Close();
        db->SetParams(testsupport::databaseParams(login));
        db->Open();
        F = Form::CreateForm<TF_AprovacaoTituloPagar>(nullptr);
        F->Show();
    }

    // Focuses the list row of an item ("T5920", "M6701" ...).
    void foca(const QString &item)
    {
        for (int i = 0; i < F->cxGridDBTableView1->Model()->rowCount(); ++i) {
            const LinhaAprovacao l = F->LinhaDaLista(i);
            // The key is turned into a whole number before it becomes text, so type T and key 5920
            // give exactly "T5920", without decimals.
            if (l.tipo + QString::number(qint64(l.chave)) == item) {
                // Model rows count from 0 and record numbers from 1, so row 0 is record 1. Moving
                // the dataset, and not just the grid, is what the window's captions and buttons
                // react to.
                F->Q_Titulo->SetRecNo(i + 1);
                return;
            }
        }
        // FAIL ends this helper and marks the test failed, but the caller carries on with whatever
        // row was focused before.
        FAIL() << "not listed: " << item.toStdString();
    }

    // The demo order 9410's agent current-account rows, after a test took them away.
    static void devolveContaCorrenteDoPedido()
    {
        // The ids are fixed, so the order's rows must have been deleted before this runs. The
        // amounts are 5 percent of their bases: 210.00 of 4200.00 and 9.00 of 180.00, and the
        // instruction test finds those same figures in the captions of the return window.
        testsupport::execAdmin(R"(
        INSERT INTO kavro_fin.conta_corrente_agente (id_conta_corrente_agente, sequencial_pedido, sequencial_item, tipo_liberacao,
            data_criacao, usuario, data, documento, valor, valor_base, aliquota_comissao) VALUES
            (9411, 9410, NULL, 'L', '2026-11-30 10:00:00', 'ANA', '2026-11-30', 'NF-94101', 210.00, 4200.00, 5),
            (9412, 9410, 1, 'D', '2026-12-12 09:10:00', 'ANA', '2026-12-12', 'DEV-1', 9.00, 180.00, 5))");
    }

    // Created by abre without a parent, so the fixture owns it and TearDown has to free it. Null
    // until then.
    TF_AprovacaoTituloPagar *F = nullptr;
};

// What a modal window looked like when it was shown.
struct Vista {
    QString janela;
    // Starts as true, the value the test rejects, so a record whose flag was not filled in could
    // not pass for a stopped timer.
    bool timerAtivo = true;
    QStringList estado; // facts the test checks, per window
};

// Runs three kinds of item through one hook and one table of expectations. The facts are compared
// as a list, so their order in the hook must match their order in the table; adding a fact means
// adding it in both places at the same position.
TEST_F(AprovacaoDetalhesTest, EachCaptionOpensItsWindowReadOnlyWithTheTimerOff)
{
    abre("ANA");
    QList<Vista> vistas;
    // The facts have to be read here, while the window exists; after the click returns there is no
    // window left to ask. The branch taken depends on the class of the window, and a window of
    // another class would leave an empty list of facts.
    janela = [&](Form *f) {
        Vista v{f->objectName(), F->Timer1->isActive(), {}};
        if (auto *d = qobject_cast<TF_Titulo_Pagar_Detalhe *>(f)) {
            PageControl &abas = *d->PageControl1;
            // The first fact is the payable's key, not the key of the list row: for O5941 it is
            // 5920, the payable that the occurrence belongs to. The tab facts then tell the two
            // uses apart, with TabSheet1 active for a title and TabSheet5 for an occurrence.
            v.estado << QString::number(d->MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").AsInteger())
                     << (d->aprovacao ? "aprovacao" : "-") << (d->Grava1->Visible() ? "grava" : "sem grava")
                     << (d->Novo1->Visible() ? "novo" : "sem novo") << (d->B_Sair->isEnabled() ? "sair" : "-")
                     << (d->AdrockDBCalcEdit4->ReadOnly() ? "desconto lido" : "desconto editavel")
                     << (abas.isTabEnabled(abas.indexOf(d->TabSheet4)) ? "modalidade" : "sem modalidade")
                     << (abas.isTabVisible(abas.indexOf(d->TabSheet1)) ? "documento" : "sem documento")
                     << abas.ActivePage()->objectName() << (d->Adiciona1->Enabled() ? "adiciona" : "sem adiciona")
                     << (d->b_parcela->isVisible() ? "parcelas" : "sem parcelas");
        } else if (auto *m = qobject_cast<TF_Movimento_Bancario_Detalhe_Novo *>(f)) {
            // What the clerk reads: the fields show the movement.
            v.estado << QString::number(m->MainTable->FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").AsInteger())
                     << (m->consulta == 1 ? "consulta" : "-") << (m->Grava1->Visible() ? "grava" : "sem grava")
                     << (m->DBEdit_Documento->isReadOnly() ? "lido" : "editavel") << m->DBEdit_Documento->text()
                     << m->DBEdit_Complemento->text() << m->DBEdit_Valor->text() << m->DBEdit4->text()
                     << (m->B_Grava->isVisible() || m->B_Novo->isVisible() ? "botoes de gravar" : "sem botoes de gravar");
        } else if (auto *r = qobject_cast<TF_Titulo_Receber_Novo_Detalhe *>(f)) {
            v.estado << QString::number(r->MainTable->FieldByName("SEQUENCIAL_TITULO_RECEBER").AsInteger())
                     << (r->Grava1->Visible() ? "grava" : "sem grava") << (r->b_parcela->isVisible() ? "parcela" : "sem parcela")
                     << (r->AdrockDBRadioGroup1->ReadOnly ? "origem lida" : "origem editavel");
        }
        vistas << v;
        // Cancel answers the modal call as if the clerk had dismissed the window.
        return ModalResult::Cancel;
    };
    const struct {
        const char *item, *legenda, *janela;
        QStringList estado;
    } casos[] = {
        {"T5920", "Detalhes Título Pagar", "TF_Titulo_Pagar_Detalhe",
         {"5920", "aprovacao", "sem grava", "sem novo", "sair", "desconto lido", "sem modalidade", "documento", "TabSheet1",
          "sem adiciona", "sem parcelas"}},
        {"O5941", "Detalhes Ocorrência", "TF_Titulo_Pagar_Detalhe",
         {"5920", "aprovacao", "sem grava", "sem novo", "sair", "desconto lido", "modalidade", "sem documento",
          "TabSheet5", "sem adiciona", "sem parcelas"}},
        {"M6701", "Detalhes Movimento", "TF_Movimento_Bancario_Detalhe_Novo",
         {"6701", "consulta", "sem grava", "lido", "TED-6701", "Revisão do caminhão", "980,00", "13",
          "sem botoes de gravar"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.item);
        // Emptied for each item so that the size check below counts the windows of this click
        // alone.
        vistas.clear();
        foca(QString::fromLatin1(c.item));
        // The caption is read before the click, because it must already follow the focused row.
        EXPECT_EQ(F->b_detalhes_titulo->Caption(), QString::fromUtf8(c.legenda));
        F->b_detalhes_titulo->Click();
        // An assertion that stops the test, since the next lines read element 0. The gathered
        // messages and errors are printed because they are the likely reason for a window that did
        // not open.
        ASSERT_EQ(vistas.size(), 1) << mensagens.join('\n').toStdString() << erros.join('\n').toStdString();
        EXPECT_EQ(vistas[0].janela, QString::fromLatin1(c.janela));
        // The timer was off at the moment the window was shown, and two lines further on it must
        // be running again.
        EXPECT_FALSE(vistas[0].timerAtivo);
        EXPECT_EQ(vistas[0].estado, c.estado);
        EXPECT_TRUE(F->Timer1->isActive());
        // The three list forms behind the detail windows are checked after every item, whichever
        // of them the item used, so a list left behind by one kind of item is noticed at once.
        EXPECT_EQ(F_Titulo_Pagar, nullptr);
        EXPECT_EQ(F_Movimento_Bancario_Novo, nullptr);
        EXPECT_EQ(F_Titulo_Receber_Novo, nullptr);
    }

    // A failure inside a view: the error reaches the handler, the list is
    // released and the timer runs again.
    janela = [&](Form *) -> ModalResult { throw std::runtime_error("falha na vista"); };
    // The movement was focused last, so the payable is focused again before the failing click.
    foca(QStringLiteral("T5920"));
    F->b_detalhes_titulo->Click();
    EXPECT_EQ(erros.size(), 1);
    EXPECT_TRUE(F->Timer1->isActive());
    EXPECT_EQ(F_Titulo_Pagar, nullptr);
    erros.clear();
}

// The details of an occurrence open its payable on the occurrence the clerk
// chose: two occurrences to approve on one payable among others, neither of
// them first in the payable's list nor next to the first.
TEST_F(AprovacaoDetalhesTest, TheOccurrenceViewShowsTheChosenOccurrence)
{
    // By creation time the payable's list runs 9431, 9434, 9432, 9433 and, with its date moved to
    // 5 December, 5941. That puts the two chosen occurrences at positions 5 and 3. The ids do not
    // follow the dates, so a position worked out from the id order would put 5941 first.
    testsupport::execAdmin(R"(
        INSERT INTO kavro_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,
            complemento, data, usuario, situacao_aprovacao, data_criacao) VALUES
            (9431, 5920, 4, 'Primeira', '2026-12-01', 'ANA', 'N', '2026-12-01 08:00:00'),
            (9434, 5920, 4, 'Segunda', '2026-12-02', 'ANA', 'N', '2026-12-02 08:00:00'),
            (9432, 5920, 5, '1%', '2026-12-03', 'ANA', 'N', '2026-12-03 08:00:00'),
            (9433, 5920, 4, 'Quarta', '2026-12-04', 'ANA', 'N', '2026-12-04 08:00:00');
        UPDATE kavro_fin.historico_ocorrencia SET data_criacao = '2026-12-05 08:00:00' WHERE id_historico_ocorrencia = 5941)");
    abre("ANA");
    QStringList vistas;
    janela = [&](Form *f) {
        if (auto *d = qobject_cast<TF_Titulo_Pagar_Detalhe *>(f)) {
            // Four things must agree on the chosen occurrence: the record's id, the dataset's
            // position, the grid's current row and the grid's selected row. They are read
            // separately because a dataset can move without the grid following it.
            Query &q = *d->Q_HistoricoOcorrencia;
            const QTableView &grade = *d->DBGrid4->View();
            const QModelIndexList marcadas = grade.selectionModel()->selectedRows();
            // Grid rows count from 0 and gain 1 to match the record number. A selection of no row
            // or of several rows is told as -1, which cannot equal a real position.
            vistas << QStringLiteral("%1 linha %2 grade %3 marcada %4")
                          .arg(q.FieldByName("ID_HISTORICO_OCORRENCIA").AsInteger())
                          .arg(q.RecNo())
                          .arg(grade.currentIndex().row() + 1)
                          .arg(marcadas.size() == 1 ? marcadas[0].row() + 1 : -1);
        }
        return ModalResult::Cancel;
    };
    // Both occurrences go through the same approval window, so the second click also shows that
    // nothing of the first choice is kept.
    for (const char *item : {"O5941", "O9432"}) {
        foca(item);
        F->b_detalhes_titulo->Click();
    }
    // The demo occurrence loses its creation date again and the added ones go, ahead of the
    // comparisons.
    testsupport::execAdmin("DELETE FROM kavro_fin.historico_ocorrencia WHERE id_historico_ocorrencia BETWEEN 9431 AND 9434;"
                           "UPDATE kavro_fin.historico_ocorrencia SET data_criacao = NULL WHERE id_historico_ocorrencia = 5941");
    EXPECT_EQ(vistas, (QStringList{"5941 linha 5 grade 5 marcada 5", "9432 linha 3 grade 3 marcada 3"}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// "Itens Devolvidos" takes back the commission of the agent's debit rows (or
// rows without species) only; a credit row of a returned item is left out.
TEST_F(AprovacaoDetalhesTest, ReturnedItemsTakeBackOnlyTheDebitCommission)
{
    // Item 2 gets a credit of 7.00 on 140.00 and a debit of 2.10 on 42.00, told apart by the
    // operation of their species. Item 1 already has the demo's debit of 9.00 on 180.00, whose row
    // carries no species.
    testsupport::execAdmin(R"(
        INSERT INTO kavro_fin.especie_comissao (id_especie_comissao, descricao, operacao) VALUES
            (9413, 'Comissão', 'C'), (9414, 'Estorno de comissão', 'D');
        INSERT INTO kavro_fin.conta_corrente_agente (id_conta_corrente_agente, sequencial_pedido, sequencial_item, tipo_liberacao,
            data_criacao, usuario, data, documento, valor, valor_base, aliquota_comissao, id_especie_comissao) VALUES
            (9415, 9410, 2, 'L', '2026-11-30 10:00:00', 'ANA', '2026-11-30', 'NF-94101', 7.00, 140.00, 5, 9413),
            (9416, 9410, 2, 'D', '2026-12-12 09:20:00', 'ANA', '2026-12-12', 'DEV-2', 2.10, 42.00, 5, 9414))");
    abre("ANA");
    QStringList itens;
    janela = [&](Form *f) {
        if (auto *d = qobject_cast<TF_AprovacaoTituloPagarDetalhe *>(f)) {
            Query &q = *d->Q_Comissao;
            // The rows are walked while the window is open, since its query belongs to it.
            for (q.First(); !q.Eof(); q.Next())
                itens << QString::number(q.FieldByName("DESCONTO").AsFloat()) + "|" +
                             QString::number(q.FieldByName("DESC_COMISSAO").AsFloat());
        }
        return ModalResult::Cancel;
    };
    foca("I6411");
    F->b_detalhes_titulo->Click();
    // The current-account rows name the two species, so they are deleted before the species are.
    testsupport::execAdmin("DELETE FROM kavro_fin.conta_corrente_agente WHERE id_conta_corrente_agente IN (9415, 9416);"
                           "DELETE FROM kavro_fin.especie_comissao WHERE id_especie_comissao IN (9413, 9414)");
    // Item 1 counts although its row has no species, and item 2 shows just the debit. Had the
    // credit been added in, item 2 would read 182 and 9.1.
    EXPECT_EQ(itens, (QStringList{"180|9", "42|2.1"}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// "&Pedido" opens the return's order read-only in the return order entry
// (purchases/returns tests the view itself); an order the database does not
// hold is said instead of an empty record.
TEST_F(AprovacaoDetalhesTest, TheReturnsOrderIsShownOrSaidMissing)
{
    abre("ANA");
    QStringList pedidos;
    // The hook is entered twice for one click: first with the return's window, where it presses
    // the order button, and from inside that press again with the order's window, whose key it
    // notes.
    janela = [&](Form *f) {
        if (auto *d = qobject_cast<TF_AprovacaoTituloPagarDetalhe *>(f))
            d->b_imprime->Click();
        else if (auto *e = qobject_cast<TF_DevolucaoDigitacaoPedido *>(f))
            pedidos << e->MainTable->FieldByName("SEQUENCIAL_PEDIDO").AsString();
        return ModalResult::Cancel;
    };
    foca("I6411");
    // Emptied so that the check after the click speaks of this click alone.
    mensagens.clear();
    F->b_detalhes_titulo->Click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(pedidos, QStringList{"9410"});
    EXPECT_EQ(F_DevolucaoDigitacaoPedido, nullptr);
    // A cancelled order is not shown.
    testsupport::execAdmin("UPDATE kavro_ven.pedido SET situacao = 'C' WHERE sequencial_pedido = 9410");
    // The same item is still focused, so the cancelled state of its order is the one thing that
    // changed between the two clicks.
    F->b_detalhes_titulo->Click();
    testsupport::execAdmin("UPDATE kavro_ven.pedido SET situacao = 'F' WHERE sequencial_pedido = 9410");
    EXPECT_EQ(mensagens, QStringList{"O pedido 9410 não foi encontrado."});
    // Still the single entry of the first click: the second one gave the message and opened no
    // order window.
    EXPECT_EQ(pedidos, QStringList{"9410"});
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// In history mode the caller binds the return itself: the window shows it
// with "&Pedido" and its menu item disabled, and neither opens the order.
TEST_F(AprovacaoDetalhesTest, HistoryModeDisablesTheOrder)
{
    abre("ANA");
    // The window is created directly, without the approval window behind it, so its two inputs are
    // set by hand before FormShow reads them. It has no parent and is freed at the end of the
    // test.
    auto *d = Form::CreateForm<TF_AprovacaoTituloPagarDetalhe>(nullptr);
    d->titulo_historico = true;
    d->TituloReceber = 6401;
    d->FormShow(nullptr);
    // The receivable 6401 alone was given; the order number 9410 was found from it.
    EXPECT_EQ(d->DBText1->Caption(), "9410");
    EXPECT_FALSE(d->b_imprime->isEnabled());
    EXPECT_FALSE(d->Pedido1->Enabled());
    mensagens.clear();
    // The handler is called directly, past the disabled button, to show that it refuses by itself
    // too, and does so without a message.
    d->b_imprimeClick(nullptr);
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(F_DevolucaoDigitacaoPedido, nullptr);

    // The same window is shown again outside history mode, which proves that FormShow sets the
    // button and the menu item in both directions and does not merely switch them off.
    d->titulo_historico = false;
    d->FormShow(nullptr);
    EXPECT_TRUE(d->b_imprime->isEnabled());
    EXPECT_TRUE(d->Pedido1->Enabled());
    d->Free();
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// An instruction whose order has agent current-account rows shows the
// return; "&Título Receber" there, or an order without such rows, shows the
// receivable read-only, its dates with their four-digit years.
TEST_F(AprovacaoDetalhesTest, InstructionShowsTheReturnOrTheReceivable)
{
    abre("ANA");
    QStringList vistas;
    // For the return's window the hook presses the receivable button, which brings the hook in
    // again with the receivable. The return's facts are noted before that press, so they come
    // first in the list.
    janela = [&](Form *f) {
        if (auto *r = qobject_cast<TF_Titulo_Receber_Novo_Detalhe *>(f)) {
            vistas << QStringList{"receber", QString::number(r->MainTable->FieldByName("SEQUENCIAL_TITULO_RECEBER").AsInteger()),
                                  r->Grava1->Visible() ? "grava" : "sem grava", r->b_parcela->isVisible() ? "parcela" : "sem parcela",
                                  r->AdrockDBRadioGroup1->ReadOnly ? "origem lida" : "origem editavel",
                                  r->b_del_instrucao->isEnabled() || r->ExcluiInstrucao1->Enabled() ? "exclui" : "sem exclui",
                                  r->DBEdit_DataEmissao->text(), r->DBEdit_Vencimento->text()}
                          .join(' ');
        } else if (auto *d = qobject_cast<TF_AprovacaoTituloPagarDetalhe *>(f)) {
            EXPECT_FALSE(F->Timer1->isActive());
            vistas << QStringList{"devolucao", d->Caption(), d->DBText1->Caption(), d->DBText3->Caption(),
                                  QString::number(d->Q_Instrucao->RecordCount()), QString::number(d->Q_Comissao->RecordCount()),
                                  QString::number(d->Q_ContaCorrente->RecordCount()), d->L_ValorBase->Caption(),
                                  d->L_Comissao->Caption(), d->L_Extorno->Caption(), d->PageControl1->ActivePage()->objectName(),
                                  d->b_imprime->isEnabled() ? "pedido" : "sem pedido"}
                          .join('|');
            d->b_detalhe->Click();
        }
        return ModalResult::Cancel;
    };
    foca("I6411");
    F->b_detalhes_titulo->Click();
    // Without current-account rows the same instruction goes straight to the receivable, so the
    // second click adds one entry where the first added two.
    testsupport::execAdmin("DELETE FROM kavro_fin.conta_corrente_agente WHERE sequencial_pedido = 9410");
    F->b_detalhes_titulo->Click();
    devolveContaCorrenteDoPedido();
    // The first entry carries the totals of the two current-account rows: base 4.200,00,
    // commission 210,00 and 9,00 taken back. The two receivable entries are equal, whether reached
    // from the return or directly.
    EXPECT_EQ(vistas, (QStringList{"devolucao|Detalhes da Devolução|9410|DM-6401|3|2|2|4.200,00|210,00|9,00|TabSheet1|pedido",
                                   "receber 6401 sem grava sem parcela origem lida sem exclui 01/12/2026 02/01/2027",
                                   "receber 6401 sem grava sem parcela origem lida sem exclui 01/12/2026 02/01/2027"}));
    EXPECT_TRUE(F->Timer1->isActive());
    EXPECT_EQ(F_Titulo_Receber_Novo, nullptr);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// The receivable shown read-only: nothing in it changed by showing it, its
// fields look read-only, nothing saves, and Esc closes it without a question.
TEST_F(AprovacaoDetalhesTest, AReadOnlyReceivableClosesOnEscWithoutAQuestion)
{
    // Taken away first so that the click opens the receivable itself and not the return.
    testsupport::execAdmin("DELETE FROM kavro_fin.conta_corrente_agente WHERE sequencial_pedido = 9410");
    abre("ANA");
    QStringList vistas;
    janela = [&](Form *f) {
        auto *r = qobject_cast<TF_Titulo_Receber_Novo_Detalhe *>(f);
        if (!r)
            return ModalResult::Cancel;
        // Each field's present value is compared with its value as read, both as text, and the
        // names of those that differ are reported. This catches a window that fills in defaults
        // merely by being shown.
        QStringList alterados;
        for (int i = 0; i < r->MainTable->FieldCount(); ++i) {
            const Field &c = r->MainTable->Fields(i);
            if (c.Value().toString() != c.OldValue().toString())
                alterados << c.FieldName();
        }
        // A field counts as read-only in looks when its background is the colour of the window
        // around it.
        const QColor fundo = r->DBEdit_EmpresaLocal->palette().color(QPalette::Base);
        vistas << QStringList{alterados.isEmpty() ? "sem alteracao" : "alterados: " + alterados.join(','),
                              r->B_Grava->isVisible() ? "grava" : "sem grava", r->B_Novo->isVisible() ? "novo" : "sem novo",
                              fundo == r->palette().color(QPalette::Window) ? "campo cinza" : "campo branco"}
                      .join(' ');
        // The key is sent while the hook still holds the window, and its visibility is read
        // straight after, so the closing is due to Esc and not to the modal result returned below.
        QTest::keyClick(r, Qt::Key_Escape);
        vistas << (r->isVisible() ? "aberta" : "fechada");
        return ModalResult::Cancel;
    };
    foca("I6411");
    F->b_detalhes_titulo->Click();
    devolveContaCorrenteDoPedido();
    EXPECT_EQ(vistas, (QStringList{"sem alteracao sem grava sem novo campo cinza", "fechada"}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// The window as the clerk's keyboard and mouse reach it: maximised, its menu
// on a right click of the list, Alt+S selects every row (the menu's key, not
// the exit button's letter) and Alt+E opens the receivable of an
// instruction; the companies in code order.
TEST_F(AprovacaoDetalhesTest, MenuKeysWinOverButtonLettersAndTheWindowOpensMaximised)
{
    testsupport::execAdmin("DELETE FROM kavro_fin.conta_corrente_agente WHERE sequencial_pedido = 9410");
    abre("ANA");
    EXPECT_TRUE(F->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(F->cxGridDBTableView1->View()->contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList empresas;
    // Just the first four characters are kept, which is enough for the company codes and leaves
    // the check independent of the companies' names.
    for (int i = 0; i < F->DBLookupComboBox1->count(); ++i)
        empresas << F->DBLookupComboBox1->itemText(i).left(4);
    EXPECT_EQ(empresas.first(), "<Tod");
    EXPECT_EQ(empresas.mid(1, 2), (QStringList{"(01)", "(02)"}));
    QStringList vistas;
    janela = [&](Form *f) {
        vistas << f->metaObject()->className();
        return ModalResult::Cancel;
    };
    QWidget *lista = F->cxGridDBTableView1->View();
    lista->setFocus();
    // Had the exit button taken the letter, the approval window would be gone; it has to be still
    // visible, with as many rows selected as the list holds.
    QTest::keyClick(lista, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(F->isVisible());
    EXPECT_EQ(F->cxGridDBTableView1->View()->selectionModel()->selectedRows().size(),
              F->cxGridDBTableView1->Model()->rowCount());
    // Alt+S left the whole list selected, so one item is focused again before the key that opens
    // its details.
    foca("I6411");
    QTest::keyClick(lista, Qt::Key_E, Qt::AltModifier);
    devolveContaCorrenteDoPedido();
    EXPECT_EQ(vistas, QStringList{"TF_Titulo_Receber_Novo_Detalhe"});
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// A subordinate's title outside the hidden list's own-titles rule: a message,
// no window on an empty dataset.
TEST_F(AprovacaoDetalhesTest, ATitleTheUserCannotSeeGivesAMessage)
{
    // CARLA lists her subordinate ANA's title but sees only her own payables.
    abre("CARLA");
    // The list is switched to the pending items, where the subordinate's title appears and can be
    // focused.
    F->SelecionaFiltro(AprovacaoSQL::Filtro::Pendentes);
    // A count is enough here, since no window of any class may open.
    int janelas = 0;
    janela = [&](Form *) {
        ++janelas;
        return ModalResult::Cancel;
    };
    foca(QStringLiteral("T5920"));
    F->b_detalhes_titulo->Click();
    EXPECT_EQ(janelas, 0);
    EXPECT_EQ(mensagens, QStringList{"O título a pagar 5920 não está entre os títulos que você pode consultar."});
    // The refusal goes through the same ending as a shown window: the timer runs again and the
    // hidden list is gone.
    EXPECT_TRUE(F->Timer1->isActive());
    EXPECT_EQ(F_Titulo_Pagar, nullptr);
}

// Approval dates: the latest date of each kind, every date in the hint;
// "&Detalhes" serves titles and occurrences (the occurrence's payable) only.
TEST_F(AprovacaoDetalhesTest, ApprovalDatesOfTitlesAndOccurrences)
{
    // Two endorsements fall within one minute and two approvals on different days, to try both how
    // the latest date is chosen and how the hint lists them.
    testsupport::execAdmin(R"(
        UPDATE kavro_fin.titulo_pagar SET data_criacao = '2026-12-01 08:30:00' WHERE sequencial_titulo_pagar = 5920;
        INSERT INTO kavro_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, sequencial_titulo_pagar, tipo, usuario, data) VALUES
            (100001, 5920, 'V', 'BRUNO', '2026-12-02 10:15:05'),
            (100002, 5920, 'V', 'BRUNO', '2026-12-02 10:15:40'),
            (100003, 5920, 'A', 'CARLA', '2026-12-03 09:00:00'),
            (100004, 5920, 'A', 'DIEGO', '2026-12-04 17:45:00'))");
    abre("ANA");
    QStringList vistas;
    janela = [&](Form *f) {
        auto *d = qobject_cast<TF_Detalhe_Aprovacao_Titulo_Pagar *>(f);
        if (!d)
            return ModalResult::Cancel;
        // This small window leaves the timer running, unlike the detail windows.
        EXPECT_TRUE(F->Timer1->isActive());
        vistas << QStringList{d->DBText1->Caption(), d->DBText2->Caption(), d->DBText2->toolTip(), d->DBText3->Caption(),
                              d->DBText3->toolTip()}
                      .join('|');
        return ModalResult::Cancel;
    };
    // Creation is shown alone. The endorsements of 10:15:05 and 10:15:40 read the same to the
    // minute, so the hint has 10:15 once. Of the approvals the caption shows 04/12 17:45, the
    // later one, while the hint has both, oldest first.
    const QString esperado = "01/12/2026 08:30|02/12/2026 10:15|02/12/2026 10:15|04/12/2026 17:45|"
                             "03/12/2026 09:00, 04/12/2026 17:45";
    foca("T5920");
    EXPECT_TRUE(F->b_detalhes->isEnabled());
    F->b_detalhes->Click();
    foca("O5941"); // an occurrence of 5920
    F->b_detalhes->Click();
    EXPECT_EQ(vistas, (QStringList{esperado, esperado}));
    // The button and its menu item are checked apart, because either could be left enabled.
    for (const char *item : {"M6701", "I6411"}) {
        foca(item);
        EXPECT_FALSE(F->b_detalhes->isEnabled()) << item;
        EXPECT_FALSE(F->Detalhes1->Enabled()) << item;
    }
    EXPECT_EQ(F_Detalhe_Aprovacao_Titulo_Pagar, nullptr);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// Cancellation history of each kind: the item's own rows only (the other
// three keys are 0).
TEST_F(AprovacaoDetalhesTest, CancellationHistoryPerKind)
{
    abre("ANA");
    QStringList motivos;
    janela = [&](Form *f) {
        auto *h = qobject_cast<TF_AprovacaoTituloPagarOcorrencia *>(f);
        if (!h)
            return ModalResult::Cancel;
        EXPECT_EQ(h->Caption(), "Histórico Cancelamento de Visto e Aprovação");
        QStringList linhas;
        // Every row of the query goes into the text, joined by semicolons, so a row belonging to
        // another item would show up as extra text and fail the comparison.
        for (h->Q_Ocorrencia->First(); !h->Q_Ocorrencia->Eof(); h->Q_Ocorrencia->Next())
            linhas << h->Q_Ocorrencia->FieldByName("DATA").AsString() + " " +
                          h->Q_Ocorrencia->FieldByName("USUARIO_LIBERACAO").AsString() + "/" +
                          h->Q_Ocorrencia->FieldByName("USUARIO_SOLICITANTE").AsString() + " " +
                          h->Q_Ocorrencia->FieldByName("MOTIVO").AsString();
        motivos << linhas.join(';');
        return ModalResult::Cancel;
    };
    for (const char *item : {"T5920", "I6411", "M6701", "O5941"}) {
        foca(item);
        F->b_historico->Click();
    }
    EXPECT_EQ(motivos, (QStringList{"10/12/2026 09:15 CARLA/ANA Valor corrigido pelo fornecedor",
                                    "12/12/2026 10:00 DIEGO/ANA Desconto refeito",
                                    "14/12/2026 16:20 DIEGO/ANA Conta de débito trocada",
                                    "15/12/2026 08:40 CARLA/ANA Ocorrência lançada em duplicidade"}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// A converted payable's "&Nota Fiscal" lists its origin titles; the invoice
// button there stays disabled (no purchase invoice window).
TEST_F(AprovacaoDetalhesTest, ConvertedPayableShowsItsOriginTitles)
{
    abre("ANA");
    QStringList vistas;
    janela = [&](Form *f) {
        auto *c = qobject_cast<TF_AprovacaoTituloPagarTitulosConvertido *>(f);
        if (!c)
            return ModalResult::Cancel;
        EXPECT_FALSE(F->Timer1->isActive());
        QStringList linhas;
        for (c->Q_TItulos->First(); !c->Q_TItulos->Eof(); c->Q_TItulos->Next())
            linhas << c->Q_TItulos->FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString() + " " +
                          c->Q_TItulos->FieldByName("CODIGO_ESPECIE").AsString();
        vistas << c->Caption() + ": " + linhas.join(',') + (c->B_NotaFiscal->isEnabled() ? " nota" : " sem nota");
        return ModalResult::Cancel;
    };
    // ANA's 5934 replaced the conversion title 5907.
    const bool listado = [&] {
        // The row is searched for here and not with foca, because foca would fail the test if the
        // title were not listed, and this test accepts that case.
        for (int i = 0; i < F->cxGridDBTableView1->Model()->rowCount(); ++i)
            if (F->LinhaDaLista(i).tipo == "T" && F->LinhaDaLista(i).chave == 5934) {
                F->Q_Titulo->SetRecNo(i + 1);
                return true;
            }
        return false;
    }();
    if (listado) {
        EXPECT_TRUE(F->b_nota_fiscal->isEnabled());
        F->b_nota_fiscal->Click();
    } else {
        // Not pending for ANA in this demo: the window itself over 5934.
        auto *c = Form::CreateForm<TF_AprovacaoTituloPagarTitulosConvertido>(F);
        c->Q_TItulos->ParamByName("sequencial_titulo_pagar").SetAsInteger(5934);
        c->Q_TItulos->Open();
        janela(c);
        c->Free();
    }
    EXPECT_EQ(vistas, QStringList{"Aprovação Financeiro - Títulos Origem: 5907 DUP sem nota"});
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// "&Nota Fiscal" of a payable that is not converted: the purchase invoice's
// record window in consultation, over a list that is never shown; closing it
// asks nothing and saves nothing, browsing the hidden list writes nothing,
// and the list is released. The origin titles' "&Nota Fiscal" opens the
// invoice of an origin title the same way.
TEST_F(AprovacaoDetalhesTest, NotaFiscalAbreANotaEmConsulta)
{
    // The log starts empty so that the counts of 0 further down prove that viewing the invoice
    // wrote nothing to it.
    testsupport::execAdmin("DELETE FROM kavro_mat.log_rotina_nota_entrada");
    abre("ANA");
    // abre keeps the window in F; this test also puts it in the global pointer, and sets that back
    // to null at its end, before TearDown frees the window.
    F_AprovacaoTituloPagar = F;
    QStringList vistas;
    janela = [&](Form *f) {
        auto *d = qobject_cast<TF_NotasEntradaDetalhe *>(f);
        if (!d)
            return ModalResult::Cancel;
        // The list behind the invoice exists and knows it was opened for the approval window, yet
        // stays hidden.
        EXPECT_TRUE(F_NotasEntrada && F_NotasEntrada->v_AprovacaoTituloPagar);
        EXPECT_FALSE(F_NotasEntrada->isVisible());
        EXPECT_FALSE(d->B_Grava->Enabled());
        EXPECT_FALSE(d->Grava1->Visible());
        EXPECT_TRUE(d->DBEdit4->isReadOnly());
        EXPECT_TRUE(d->DBEdit_ChaveAcessoNFe->isReadOnly());
        // The word timer is added when the approval window's timer is running, which makes the two
        // ways of opening the invoice distinguishable in the expected texts.
        vistas << d->MainTable->FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsString() + " " +
                      d->MainTable->FieldByName("NOTA_ENTRADA").AsString() + (F->Timer1->isActive() ? " timer" : "");
        // A change recorded meanwhile would make an edit-mode list mark and
        // post the row when the window closes; even a changed row closes
        // without the question, and nothing is stored.
        testsupport::execAdmin("INSERT INTO kavro_mat.historico_alteracao_nf_entrada (sequencial_nota_entrada, data,"
                               " usuario, nome_tabela, nome_campo, valor_anterior, valor_novo) VALUES"
                               " (9402, '2026-12-12 08:00', 'ANA', 'NOTA_ENTRADA', 'SERIE', '2', '1')");
        // A real edit is left pending in the record, and the window is then closed from inside the
        // hook.
        d->MainTable->FieldByName("SERIE").SetAsString("9");
        d->Close();
        return ModalResult::Cancel;
    };
    foca("T5928");
    ASSERT_TRUE(F->b_nota_fiscal->isEnabled());
    F->b_nota_fiscal->Click();
    EXPECT_EQ(vistas, QStringList{"9402 9402"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(F_NotasEntrada, nullptr);
    EXPECT_TRUE(F->Timer1->isActive());
    // The series is still 1, so the 9 typed into the record was dropped on closing.
    EXPECT_EQ(valor("SELECT serie FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 9402"), "1");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_mat.log_rotina_nota_entrada"), "0");

    // Title 5907 is the origin of 5934. It gets an invoice for the length of this step so that the
    // origin titles' window has one to open.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET sequencial_nota_entrada = 9402 WHERE sequencial_titulo_pagar = 5907");
    auto *c = Form::CreateForm<TF_AprovacaoTituloPagarTitulosConvertido>(F);
    c->Q_TItulos->ParamByName("sequencial_titulo_pagar").SetAsInteger(5934);
    c->Q_TItulos->Open();
    // The state is kept in a variable and checked after the demo title has been put back.
    const bool comNota = c->B_NotaFiscal->isEnabled();
    c->B_NotaFiscal->Click();
    c->Free();
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET sequencial_nota_entrada = NULL WHERE sequencial_titulo_pagar = 5907");
    EXPECT_TRUE(comNota);
    // The second entry has the timer running because the origin titles' window was created by the
    // test and not through the approval window's button, so nothing stopped the timer.
    EXPECT_EQ(vistas, (QStringList{"9402 9402", "9402 9402 timer"})) << "the origin titles' window opened by itself";
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_mat.log_rotina_nota_entrada"), "0");
    testsupport::execAdmin("DELETE FROM kavro_mat.historico_alteracao_nf_entrada WHERE sequencial_nota_entrada = 9402");
    F_AprovacaoTituloPagar = nullptr;
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

} // namespace
