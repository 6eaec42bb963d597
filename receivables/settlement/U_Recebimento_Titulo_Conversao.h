#pragma once

// "Detalhes Recebimento" of a conversion: open titles of one customer (the
// settlement's work rows of a type of letter 'V', "Origem") settled by new
// titles of the same total ("Destino"). Each new title is written and
// committed when the clerk saves it in the line editor
// (TF_Recebimento_Titulo_Conversao_Detalhe); OK needs the totals equal to
// the cent and records, in one transaction, the conversion
// (KAVRO_FIN.CONVERSAO_TITULO_RECEBER), one item per origin and per new
// title, and the conversion payment (KAVRO_FIN.RECEBIMENTO_FATURA) of each
// origin title, which settles it. Cancel deletes the new titles again.

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_Global_Form.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"

#include "platform/db/Query.h"

class DBEdit;
class DBGrid;
class DBMemo;
class DBRadioGroup;
class Label;
class TF_Recebimento_Titulo_Conversao_Detalhe;

class TF_Recebimento_Titulo_Conversao : public TFilter
{
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Conversao(QWidget *Owner, TF_Recebimento_Titulo *Liquidacao);

    Label *lbCliente;
    DBGrid *DBGrid1; // "Origem": the settlement's work rows
    SpeedButton *b_exclui_origem;
    Label *DBText1;  // origin total
    DBGrid *DBGrid2; // "Destino"
    SpeedButton *b_adiciona, *b_modifica, *b_exclui, *B_Imprime;
    Label *lbTotalTitulo;
    Query *Q_Titulo_Destino;
    UpdateSQL Upd_Titulo_Destino;
    Query *Q_Total;
    TF_Recebimento_Titulo_Conversao_Detalhe *F_Detalhe = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_OKClick(QObject *Sender) override;
    void B_CancelaClick(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void b_adicionaClick(QObject *Sender);
    void b_modificaClick(QObject *Sender);
    void b_excluiClick(QObject *Sender);
    void b_exclui_origemClick(QObject *Sender);
    void B_ImprimeClick(QObject *Sender);
    // The new titles' total, shown in lbTotalTitulo.
    void Total_Titulo();
    // Removes the origin lines from the list and deletes the new titles.
    void Cancelar_Operacao();
    Currency TotalOrigem();
    TF_Recebimento_Titulo &Liquidacao() { return *liquidacao_; }

private:
    void novoTitulo(DataSet &Titulo);
    void antesDeGravar(DataSet &Titulo);
    void grava();
    void desfaz();
    TF_Recebimento_Titulo *liquidacao_;
    Currency valor_novo_titulo;
    bool encerrada_ = false; // written by OK or taken back by Cancel
};

extern TF_Recebimento_Titulo_Conversao *F_Recebimento_Titulo_Conversao;

// One new title of a conversion, on the conversion's Q_Titulo_Destino.
class TF_Recebimento_Titulo_Conversao_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Conversao_Detalhe(QWidget *Owner, TF_Recebimento_Titulo_Conversao *Conversao);

    // The unified chart of accounts (configuration): the cost item is chosen
    // as a ledger account.
    int plano_contas_unificado = 0;

    DBEdit *DBEdit11, *DBEdit30, *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit27, *DBEdit12, *DBEdit16, *DBEdit8;
    DBEdit *AdrockDBDateTimeEdit1, *AdrockDBDateTimeEdit2, *AdrockDBDateTimeEdit3;
    DBEdit *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit13, *DBEdit9, *DBEdit10;
    DBEdit *DBDateEdit4;
    DBMemo *DBMemo1;
    DBRadioGroup *AdrockDBRadioGroup1;
    Label *DBText1, *Label30, *Label42, *Label36, *LabelEmpenho;
    SpeedButton *b_Local, *b_empresa, *b_empenho, *b_banco, *B_Especie, *b_representante, *b_Especie_Cobranca, *b_indice;

    void FormShow(QObject *Sender) override;

private:
    void pesquisa(DBEdit *Campo, const QString &Sql, int Resultado, bool PorPalavra, bool FocaAntes = true);
    void descricoes(DBEdit *Campo);
    bool editando() const;
    TF_Recebimento_Titulo_Conversao *conversao_;
};

extern TF_Recebimento_Titulo_Conversao_Detalhe *F_Recebimento_Titulo_Conversao_Detalhe;

// The conversion of the prepared work rows (type letter 'V').
void LiquidaPorConversao(TF_Recebimento_Titulo &Liquidacao, const EntregaLiquidacao &Entrega);
