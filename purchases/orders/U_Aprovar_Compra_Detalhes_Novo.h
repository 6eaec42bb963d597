#pragma once

// "Aprovação de Compra": the purchase orders of one company that wait for the
// current user's signature (up to his limit, and from the company's minimum
// on when it uses one). The user approves or refuses a whole order or single
// items after confirming his password; the decisions are the database's
// procedures, the list is adjusted in memory. Beside them: the item's
// quantity, requests, quotations, payment terms, the supplier's record and
// the material's recent purchases.
//
// Viewer mode (the financial approval, on the orders an invoice delivered):
//
//     auto *j = Form::CreateForm<TF_Aprovar_Compra_Detalhes_Novo>(this);
//     j->Q_Ordem_Compra->SQL.SetText(sqlDoChamador);   // the columns of OrdemCompraSQL::ColunasOrdem
//     j->Q_Ordem_Compra->ParamByName("CODIGO_EMPRESA") ...; j->Q_Ordem_Compra->Open();
//     j->aprovacao_titulo = true;                       // the show keeps the caller's list
//     j->ShowModal(); j->Free();
//
// In viewer mode the decisions stay disabled however the list changes.

#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QHash>

class TF_Aprovar_Compra_Detalhe_Novo_Item;

class TF_Aprovar_Compra_Detalhes_Novo : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Aprovar_Compra_Detalhes_Novo(QWidget *Owner = nullptr);
    ~TF_Aprovar_Compra_Detalhes_Novo() override;

    // True when the caller supplied its own order list (viewer mode).
    bool aprovacao_titulo = false;
    // 1 only while an item approval reloads the order list.
    int aprova_item = 0;

    Query *Q_Empresa;
    Query *Q_Parametros;
    Query *Q_Ordem_Compra;       // cached: the list's changes are never applied
    QString Q_Ordem_Compra_Minimo; // the list's text with the company's minimum
    Query *Q_Item_Compra;        // cached, written by Upd_ItemCompra
    UpdateSQL Upd_ItemCompra;
    Query *Q_Solicitacao;
    Query *Q_Consulta_Fornecedor;
    Query *Q_Cores;

    ComboBox *combo_empresas;
    DBGrid *DBGrid1; // orders
    DBGrid *DBGrid2; // items
    DBGrid *DBGrid3; // requests
    DBMemo *RichEdit1; // the request's observation
    // The panel over the order grid.
    DBEdit *DBText1;  // supplier
    DBEdit *DBText2;  // order number
    DBEdit *DBText3;  // total
    DBEdit *DBText4;  // foreseen total
    DBEdit *DBText5;  // signers
    DBEdit *DBText6;  // order number (items' title)
    DBEdit *DBText7;  // justification
    DBEdit *DBText8;  // subtotal
    DBEdit *DBText9;  // freight
    DBEdit *DBText10; // IPI
    DBEdit *DBText11; // discounts
    DBEdit *DBText12; // currency
    DBEdit *DBText13; // additions

    SpeedButton *B_AP_ORDEM;
    SpeedButton *B_NA_ORDEM;
    SpeedButton *b1;                 // refuse the item
    SpeedButton *b_NaoAprovarItens;  // approve the item
    SpeedButton *b_AlteraQtde;
    SpeedButton *b_cotacao;
    SpeedButton *b_fornecedor;
    SpeedButton *b_legenda;
    SpeedButton *SpeedButton1;       // last purchases
    SpeedButton *b_forma_pagamento;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;

    void combo_empresasCloseUp(QObject *Sender);
    void Q_Ordem_CompraAfterScroll();
    void Q_Item_CompraAfterScroll();
    void Q_Item_CompraBeforePost();
    void B_AP_ORDEMClick(QObject *Sender);
    void B_NA_ORDEMClick(QObject *Sender);
    void b1Click(QObject *Sender);
    void b_NaoAprovarItensClick(QObject *Sender);
    void b_AlteraQtdeClick(QObject *Sender);
    void b_cotacaoClick(QObject *Sender);
    void b_fornecedorClick(QObject *Sender);
    void b_legendaClick(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    void b_forma_pagamentoClick(QObject *Sender);

    // Loads the pending orders of a company (0: every permitted one).
    void CarregaOrdens(int Empresa);
    // The company chosen in the combo (0 for "<Todos>").
    int EmpresaEscolhida() const;
    // The colour of an order row of the grid (cached per order until the list reloads).
    QColor CorDaLinha(int Linha);
    // Copies the order's stored amounts into its listed row (in memory).
    void AtualizaValoresOrdem();

private:
    // The order buttons follow the list; in viewer mode they stay off.
    void habilitaBotoesOrdem();
    void abreItens();
    void abreFornecedor();
    // Asks for the password; false (and "Exibir Cotação" disabled) when refused.
    bool confirmaSenha(QString &Usuario);
    void decideOrdem(int Flag);
    void decideItem(int Flag);
    // Runs a decision procedure (which receives the total the window shows)
    // in a transaction of its own. When it fails and the order no longer
    // holds the total shown (another window changed it), the order's row and
    // its items are read again before the message reaches the clerk, so the
    // next decision is taken on what the database holds.
    void executaDecisao(Query &Procedimento);
    void leOrdemSeAlterada();
    // The current order's items as the window shows them, in the form of
    // KAVRO_MAT.ITENS_ORDEM_COMPRA.
    QString itensMostrados() const;
    // Opens ValoresOrdem for the current order.
    void abreValoresOrdem(Query &Valores);
    void habilitaCotacaoDeProcesso();

    QList<int> empresas_;
    int utilizaMinimo_ = 0;
    QHash<QString, QColor> cores_;
};

extern TF_Aprovar_Compra_Detalhes_Novo *F_Aprovar_Compra_Detalhes_Novo;
