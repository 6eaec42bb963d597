#pragma once

// "Assistente - Devolução Mercadoria": the step-by-step window that finishes a
// merchandise return the product's returns window (F_DevolucaoMercadoria, the
// contract TDevolucaoMercadoria) started. Its twelve pages form a state
// machine driven by the return kind, the extent and the weight break: the
// reason, the update of the returned order, then by kind the collection
// instruction, the write-off of the titles, a receivable or a payable for the
// discount, each in its window opened in returns mode.
//
// The returns window creates it, shows it modally and reads v_Concluido:
//
//   F_DevolucaoMercadoriaAssistente = Form::CreateForm<TF_DevolucaoMercadoriaAssistente>(this);
//   F_DevolucaoMercadoriaAssistente->ShowModal();
//   std::exchange(F_DevolucaoMercadoriaAssistente, nullptr)->Free();
//
// One transaction. The wizard's first step of work opens a transaction when
// none is open (else it works inside the returns window's one) and takes a
// savepoint there; each step runs behind a savepoint of its own, so a failing
// step is shown and leaves nothing. No window it opens commits: finishing
// keeps everything (committing the wizard's own transaction), cancelling
// rolls back to the start, so "Todo processo já realizado será desfeito!"
// holds. While it lives, the receivable detail, the settlement and the
// instruction window in returns mode reach it (AssistenteDevolucaoTituloReceber,
// AssistenteDevolucaoLiquidacao) and the returns window (F_DevolucaoMercadoria);
// releasing it clears the two pointers it set.

#include "purchases/returns/PedidoDevolucao.h"
#include "purchases/returns/ProcessoDevolucao.h"

#include "foundation/forms/U_Global_Form.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"

#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"

#include <QStackedWidget>

#include <array>
#include <memory>
#include <optional>

class Edit;
class Label;
class RadioGroup;

class TF_DevolucaoMercadoriaAssistente : public TF_Global_Form,
                                         public TDevolucaoTituloReceber,
                                         public TDevolucaoLiquidacao
{
    Q_OBJECT
public:
    explicit TF_DevolucaoMercadoriaAssistente(QWidget *Owner = nullptr);
    ~TF_DevolucaoMercadoriaAssistente() override;

    double pedido = 0;                       // the new order for the returned goods
    double sequencial_pedido_abatimento = 0; // kind 8: the order of the abatement
    bool atualiza_item = false;              // the returned order was updated
    double gerou_titulo = 0;                 // the payable made from the wizard; 0 none
    QString tipo_devolucao;                  // the letter sent to the returns package

    // The order record the return order entry edits: the new order for the
    // returned goods (defaults on insert, the checks before a post), or an
    // order shown read-only. DigitacaoPedido is what the checks read of the
    // entry window; FocaEquipeVenda puts the focus on its sales-team field.
    Query *Q_Pedido;
    UpdateSQL UPD_Pedido;
    PedidoDevolucao::EstadoDigitacao DigitacaoPedido;
    std::function<void()> FocaEquipeVenda;
    void Q_PedidoAfterInsert(DataSet &DataSet);
    void Q_PedidoBeforePost(DataSet &DataSet);

    QStackedWidget *Notebook1;
    std::array<QWidget *, 12> Pagina{};
    // Page 0: update of the returned order.
    SpeedButton *B_GerarPedido, *SpeedButton1, *SpeedButton2, *SpeedButton25;
    // Page 1: instruction.
    SpeedButton *B_Instrucao, *SpeedButton5, *SpeedButton3, *SpeedButton26;
    // Page 2: integral instruction.
    SpeedButton *SpeedButton6, *SpeedButton9, *SpeedButton7, *SpeedButton28;
    // Page 3: write-off.
    SpeedButton *B_BaixaTitulo, *SpeedButton12, *SpeedButton10, *SpeedButton29;
    // Page 4: new order.
    SpeedButton *b_Pedido, *SpeedButton16, *SpeedButton15, *SpeedButton27;
    // Page 5: instruction (kinds 2 and 8).
    SpeedButton *SpeedButton4, *SpeedButton11, *SpeedButton8, *SpeedButton30;
    // Page 6: reason.
    Edit *CurrencyEdit1;
    SpeedButton *SpeedButton17, *SpeedButton21, *SpeedButton14, *SpeedButton13;
    Label *Label16;
    // Page 7: receivable.
    SpeedButton *SpeedButton20, *SpeedButton19, *SpeedButton18, *SpeedButton31;
    // Page 8: shipped boxes.
    SpeedButton *SpeedButton22, *b_ExpManual, *SpeedButton24, *SpeedButton23, *SpeedButton32;
    // Page 9: instruction or payable.
    SpeedButton *SpeedButton33, *SpeedButton37, *SpeedButton35, *SpeedButton34, *SpeedButton36;
    // Page 10: abatement order.
    Edit *CurrencyEdit2;
    SpeedButton *SpeedButton38, *SpeedButton40, *SpeedButton39, *SpeedButton41;
    // Page 11: instruction or payable (re-invoicing).
    RadioGroup *cxRadioGroup1;
    SpeedButton *SpeedButton43, *SpeedButton42, *SpeedButton44;

    int Pagina_Atual() const { return Notebook1->currentIndex(); }

    void FormShow(QObject *Sender) override;

    void CurrencyEdit1Exit(QObject *Sender);
    void SpeedButton17Click(QObject *Sender); // reason look-up
    void SpeedButton21Click(QObject *Sender); // reasons list
    void SpeedButton14Click(QObject *Sender);
    void CurrencyEdit2Exit(QObject *Sender);
    void SpeedButton38Click(QObject *Sender); // abatement order look-up
    void B_GerarPedidoClick(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void InstrucaoClick(QObject *Sender);     // B_Instrucao, SpeedButton4, SpeedButton33
    void SpeedButton6Click(QObject *Sender);  // integral instruction
    void B_BaixaTituloClick(QObject *Sender);
    void TituloPagarClick(QObject *Sender);   // SpeedButton2 (kind 7), SpeedButton37, SpeedButton42
    void SpeedButton20Click(QObject *Sender); // receivable
    void SpeedButton42Click(QObject *Sender);
    void b_PedidoClick(QObject *Sender);    // the return order entry on a new order
    void SpeedButton22Click(QObject *Sender); // the boxes of the returned order to the new one
    void b_ExpManualClick(QObject *Sender); // the shipped quantities typed by hand
    void Cancela(QObject *Sender);

    // The settlement's title query in returns mode: the open receivables of the returned order.
    QString SqlTitulosDevolucao() const override;

private:
    void vaiPara(int Pagina);
    void conclui();
    void voltaOuConclui(); // SpeedButton5, 11, 35
    void voltaAntesDaAtualizacao(); // a failed update of the returned order: the page as before it
    double motivo() const;
    // The order whose receivables an instruction works on.
    double pedidoDaInstrucao() const;
    // The grouping order the returned order was invoiced through (none when
    // it was not, or when that order holds no receivables).
    std::optional<ProcessoDevolucao::Agrupamento> agrupamento() const;
    // Runs one step of work behind its savepoint inside the wizard's transaction.
    void passo(const QString &Nome, const std::function<void()> &Trabalho);
    // The instruction window in returns mode on the receivables of Pedido,
    // its search locked (SoPesquisa: only the search boxes), preset with the
    // code of the Q_Parametros column given (none when empty).
    void abreInstrucao(double Pedido, bool SoPesquisa, const QString &Coluna);
    void iniciaTransacao();

    Database &base_;
    int v_controla_numeracao_pedido = 0;
    std::unique_ptr<OwnTransaction> transacao_;
    std::optional<ScopedSavepoint> inicio_;
};

extern TF_DevolucaoMercadoriaAssistente *F_DevolucaoMercadoriaAssistente;
