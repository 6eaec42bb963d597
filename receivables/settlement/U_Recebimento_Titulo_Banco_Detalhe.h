#pragma once

// "Detalhes Recebimento Título": one settlement line (a work row of the
// settlement window, or a settled row being corrected): gross and net
// amounts recomputed one from the other, two surcharges and two discounts
// with their ledger account numbers, the date and a remark. It owns no
// dataset: AlteraRegistro/ExcluiRegistro open it on the settlement's
// Q_Recebimento_Titulo. What the user may change of the amounts and accounts
// follows the Local company's financial parameters (none: all read only).
//
// Tag tells the caller whether the line was saved: 1 after "&Grava", and
// also after leaving with "&Sair" when the question "Dados alterados.
// Deseja gravar o registro?" was answered Yes (the line was saved); 0 when
// it was left unsaved. In the settlement's return mode nothing is saved
// here (the caller commits) and "&Grava" only closes.

#include "foundation/forms/U_DetailGrid.h"

class DBEdit;
class DBMemo;
class QRadioButton;
class TF_Recebimento_Titulo;

class TF_Recebimento_Titulo_Banco_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Banco_Detalhe(QWidget *Owner, TF_Recebimento_Titulo *Liquidacao);

    int Tag = 0;
    // The correction of a settled line's accounts: every amount read only.
    bool somente_contas = false;

    Label *DBText1, *DBText2, *DBText3, *DBText4, *DBText5;
    QRadioButton *RadioBruto;   // "&Bruto"
    QRadioButton *RadioLiquido; // "&Líquido"
    DBEdit *DBEdit1;  // VALOR_BRUTO
    DBEdit *DBEdit6;  // VALOR_LIQUIDO
    DBEdit *DBEdit7, *DBEdit8;   // ACRESCIMO1, ACRESCIMO2
    DBEdit *DBEdit9, *DBEdit10;  // DESCONTO1, DESCONTO2
    DBEdit *DBEdit11, *DBEdit12, *DBEdit13, *DBEdit14; // CONTA_CA1, CONTA_CA2, CONTA_CD1, CONTA_CD2
    SpeedButton *b_ca1, *b_ca2, *b_cd1, *b_cd2;
    Label *Label22, *Label1, *Label2, *Label3;
    DBEdit *AdrockDBDateTimeEdit1; // DATA
    DBMemo *DBMemo1;               // OBSERVACAO

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void B_GravaClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    void Grava() override;
    // Net from gross ("&Bruto") or gross from net ("&Líquido") on the current row.
    void Atualiza_Valor();
    void Verifica_Opcao();
    // The account look-up and description of one account edit.
    void PesquisaConta(DBEdit *Conta);
    void MostraDescricaoConta(DBEdit *Conta);

private:
    struct Conta {
        DBEdit *Campo;
        SpeedButton *Botao;
        Label *Descricao;
    };
    Conta contas_[4];
    TF_Recebimento_Titulo *liquidacao_;
    void mostraTextos();
};

extern TF_Recebimento_Titulo_Banco_Detalhe *F_Recebimento_Titulo_Banco_Detalhe;
