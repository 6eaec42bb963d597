#pragma once

// "Detalhes Cooperado": the cooperative-member role of the entity (one row
// of KAVRO_COOP.COOPERADO): admission and leaving, register book, capital
// quota, how the cooperative pays the member and the member's ledger
// account. Opened by the entity window's "&Detalhe" (role frame).

#include "entities/roles/U_Entidade2_Papel.h"

#include "platform/ui/DBControls.h"

class TF_Entidade2_Cooperado : public TF_Entidade2_Papel
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cooperado(QWidget *Owner = nullptr);

    Query *QryCooperado;
    Label *lbCooperado;      // code and name of the entity
    Label *lbCPF;
    Label *lbInscricao;
    DBDateEdit *DBEdit_DataAdmissao;
    DBDateEdit *DBEdit_DataDesligamento;
    DBEdit *DBEdit_CodigoAntigo;
    DBCheckBox *DBCheckBox_FornecedorNaoCooperado;
    DBRadioGroup *AdrockDBRadioGroup1; // "Forma Pagamento"
    Panel *pnlBanco;                   // the bank controls of a deposit or NPR
    DBEdit *DBEdit2;                   // bank
    SpeedButton *b_banco;
    DBEdit *DBEdit_CodigoAgencia;
    DBEdit *DBEdit_Agencia;
    DBEdit *DBEdit_ContaCorrente;
    DBEdit *DBEdit19;                  // ledger account number
    SpeedButton *b_conta;
    DBEdit *DBEdit_Favorecido;
    DBEdit *DBEdit_Matricula;
    DBEdit *DBEdit_Livro;
    DBEdit *DBEdit_Folha;
    DBCurrencyEdit *DBEdit_CotaCapital;
    DBMemo *DBMemo_Observacao;
    DBRadioGroup *DBRadioGroup_TipoPessoa;

    void FormShow(QObject *Sender) override;
    // The payment form: a deposit or NPR shows the bank controls; any other
    // hides them and, while editing, empties the bank data of the row.
    void AdrockDBRadioGroup1Click(QObject *Sender);
    void b_bancoClick(QObject *Sender);
    void b_contaClick(QObject *Sender);
    void DBEdit2Exit(QObject *Sender);
    void DBEdit19Exit(QObject *Sender);

private:
    void QryCooperadoAfterInsert();
    void QryCooperadoBeforePost();
};
