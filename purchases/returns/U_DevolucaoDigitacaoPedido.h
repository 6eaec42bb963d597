#pragma once

// "Digitação Pedido": the sales order that re-invoices returned goods. The
// window never owns its header: it edits the returns wizard's order record
// (Q_Pedido, with its defaults and its checks before a post) and adds the
// returned products as the order's items, whose prices the price table
// bounds when a row is saved. Closing removes an order left without items
// or with a zero price (with its link to the return) and, after "&Grava",
// ships every order saved through the entry.
//
// Two callers: the returns wizard ("&Gerar Pedido", a new order, behind a
// savepoint of the returns process's transaction) and the payables
// approval's return details ("&Pedido", an existing order shown read-only).
// The window commits nothing while a transaction is open: its saves stand
// or go with the return.

#include "purchases/returns/ItensPedidoDevolucao.h"

#include "foundation/forms/U_DetailGrid.h"

#include "platform/db/Query.h"

class CheckBox;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBMemo;
class Label;
class Memo;
class PageControl;
class TabSheet;
class TF_DevolucaoMercadoriaAssistente;

class TF_DevolucaoDigitacaoPedido : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_DevolucaoDigitacaoPedido(QWidget *Owner = nullptr);

    int vFiltroCategoriaVenda = 0;
    QString vFiltro_digitacao_pedido;
    int especie_pagamento_cliente = 0;
    int tabela_preco_descentralizada = 0;
    int LimiteItensPedido = 0;
    double sequencial_linha = 0;
    bool efetivado = false;

    // Header.
    DBEdit *DBEdit2, *DBEdit7, *dbEquipeVenda, *DBEdit1, *DBEdit4, *DBEdit9, *DBEdit3, *DBEdit5, *DBEdit6, *DBEdit11;
    SpeedButton *SpeedButton1, *SpeedButton2, *b_EquipeVenda, *b_representante, *b_Cliente, *b_secao, *B_Categoria,
        *B_TabelaPreco, *B_CondicaoPagamento, *B_EspeciePagamento, *b_adiciona, *b_Composicao, *SpeedButton4,
        *B_Devolucao;
    CheckBox *CheckBox1;
    DBDateEdit *DBDateEdit1;
    Panel *Panel_Regiao, *Panel_Equipe, *Panel_Secao;
    Label *L_Situacao, *L_LimitePedido, *L_LimiteCredito, *L_Debito, *L_Saldo, *L_ValorTotal, *L_PesoTotal;
    PageControl *PageControl1;
    TabSheet *TabProdutos, *TabObservacoes, *TabDescontos;
    Memo *Memo1; // "Obs. Romaneio"
    DBEdit *DBDescontoPromocional, *DBDescontoEspecial, *DBDescontoFinanceiro;
    // Items.
    DBGrid *DBGrid1;
    Query *Q_Item_Pedido, *Q_Peso, *Q_Cliente, *Q_Credito_Cliente, *Q_VerificaPermissao;
    UpdateSQL Upd_Item;

    static bool ValidaTabelaPreco();
    void Visualiza_Descontos();

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void Grava() override;
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;

    // Exits of the header's code edits.
    void DBEdit2Exit();  // company
    void DBEdit7Exit();  // sales region
    void DBEdit1Exit();  // agent
    void DBEdit4Exit();  // customer
    void DBEdit9Exit();  // commercial section
    void DBEdit3Exit();  // category
    void DBEdit5Exit();  // price table
    void DBEdit6Exit();  // payment condition
    void DBEdit11Exit(); // payment species
    void dbEquipeVendaExit();
    void CheckBox1Click();

    void b_adicionaClick(QObject *Sender);
    void b_ComposicaoClick(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);

    // The statement a look-up button offers (shown for its field).
    QString SqlPesquisa(QWidget *Campo) const;

private:
    TF_DevolucaoMercadoriaAssistente &assistente() const;
    Field &campo(const char *Nome) const;
    Variant valor(const char *Nome) const;
    bool alterado() const;
    void pesquisa(DBEdit *Campo, const char *Coluna, int Resultado, int Coluna_, int Operador,
                  void (TF_DevolucaoDigitacaoPedido::*Saida)());
    // Posts and applies a dataset inside a savepoint, committing only a
    // transaction of its own.
    void aplica(Query &Q);
    void gravaCabecalho();
    void reabreItens(const Variant &Localiza = Variant());
    void editaItens();
    void reabreCredito();
    void representanteConectado();
    void estadoDigitacao();
    void abreTabelaPreco(bool Habilita);
    void recusa(const QString &Mensagem, MsgDlgType Tipo, QWidget *Foco = nullptr);
    bool fechamento();

    bool representanteDigitando_ = false;
    double codigoRepresentanteConectado_ = 0;
    QString tipoRepresentante_;
};

extern TF_DevolucaoDigitacaoPedido *F_DevolucaoDigitacaoPedido;

// Shows an order read-only in the entry, over a returns wizard that is not
// shown (the payables approval's "&Pedido"): every editable control off but
// "&Sair"; nothing is saved or removed on close. An order not found is said.
void MostraPedidoDevolucaoSoLeitura(QWidget *Dono, double Pedido);
