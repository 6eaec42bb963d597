#pragma once

// The small read-only windows the approval window opens on the focused item:
// the dates of a payable's approval steps, the cancelled endorsements and
// approvals of an item, and the origin titles of a converted payable.

#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Query.h"
#include "platform/types/DateTime.h"
#include "platform/ui/DBGrid.h"

#include <QWidget>

class TF_AprovacaoTituloPagar;

// "Detalhe": creation, endorsement and approval dates of a payable. The
// caller opens Q_Detalhe with SEQUENCIAL = the payable and shows it.
class TF_Detalhe_Aprovacao_Titulo_Pagar : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Detalhe_Aprovacao_Titulo_Pagar(QWidget *Owner = nullptr);

    Query *Q_Detalhe;
    Label *DBText1; // "Criação"
    Label *DBText2; // "Visto": the latest endorsement date (hint: every date)
    Label *DBText3; // "Aprovação": the latest approval date (hint: every date)

private:
    void Q_DetalheAfterOpen();
};

extern TF_Detalhe_Aprovacao_Titulo_Pagar *F_Detalhe_Aprovacao_Titulo_Pagar;

// "Histórico Cancelamento de Visto e Aprovação" of one item. The caller binds
// the key of the item's kind, 0 for the other three, and opens Q_Ocorrencia.
class TF_AprovacaoTituloPagarOcorrencia : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_AprovacaoTituloPagarOcorrencia(QWidget *Owner = nullptr);

    Query *Q_Ocorrencia;
    DBGrid *cxGrid1DBTableView1;

    // Binds the parameters for an item of kind `tipo` ('T', 'M', 'I', 'O').
    void VinculaItem(const QString &tipo, double chave);
};

// "Aprovação Financeiro - Títulos Origem": the origin titles of the
// conversions whose destination is the payable bound to Q_TItulos.
class TF_AprovacaoTituloPagarTitulosConvertido : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_AprovacaoTituloPagarTitulosConvertido(QWidget *Owner = nullptr);

    Query *Q_TItulos;
    DBGrid *cxGrid1DBTableView1;
    // "&Nota Fiscal": the purchase invoice of the origin title, enabled for a
    // row that has one.
    SpeedButton *B_NotaFiscal;

    void B_NotaFiscalClick(QObject *Sender);
};

// "Detalhes da Devolução": the return behind a collection instruction (the
// receivable, its sales order, agent and invoices; the receivable's
// instructions, the order's returned items and the agent's current account).
// Shown by the approval window on its focused instruction; in history mode
// (titulo_historico) the caller binds the receivable and order itself.
class TF_AprovacaoTituloPagarDetalhe : public TF_Consult_Form
{
    Q_OBJECT
public:
    explicit TF_AprovacaoTituloPagarDetalhe(QWidget *Owner = nullptr);

    bool titulo_historico = false;
    // The receivable shown; the caller sets it (normal mode: the approval
    // window's focused instruction's receivable).
    double TituloReceber = 0;
    // The approval window that opened it (normal mode).
    TF_AprovacaoTituloPagar *Aprovacao = nullptr;

    Query *Q_Detalhes;
    Query *Q_Instrucao;
    Query *Q_Comissao;
    Query *Q_ContaCorrente;
    Label *DBText1, *DBText2, *DBText3, *DBText4; // "Pedido", "Nota Fiscal", "Título", "Agente"
    PageControl *PageControl1;
    TabSheet *TabSheet1, *TabSheet2, *TabSheet3; // "Instruções", "Itens Devolvidos", "Conta Corrente"
    DBGrid *DBGrid1, *DBGrid2, *DBGrid3;
    Label *L_ValorBase, *L_Comissao, *L_Extorno;  // the current account's footers

    void FormShow(QObject *Sender) override;
    // "&Título Receber": the receivable, read-only.
    void b_detalheClick(QObject *Sender);
    // "&Pedido" (menu "Pedido", Ctrl+P): the order of the return, read-only
    // in the return order entry; disabled in history mode.
    void b_imprimeClick(QObject *Sender);
    MenuItem *Pedido1;

private:
    void abre();
};

// The receivables window, hidden, on one receivable (of `Empresa`, 0 all) and
// its detail shown read-only; a receivable the list does not show gives a
// message. The list is released afterwards.
void MostraTituloReceberSoLeitura(QWidget *Dono, int Empresa, double Chave);

// The purchase invoice `Nota` (of company `Empresa`, booked on `DataLivro`)
// shown read-only in its record window through a purchase-invoice list
// created hidden for it (F_NotasEntrada), released afterwards.
void MostraNotaEntradaDaAprovacao(QWidget *Dono, double Empresa, DateTime DataLivro, double Nota);
