#pragma once

#include "banking/BancoRegras.h"
#include "foundation/forms/U_DetailGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

class TF_TipoCodBar;
class TF_Banco_Detalhe_Extrato_Bancario;

// Shows a refusal of the bank rules as its message box and ends the handler
// silently (Abort), the field named by the refusal focused by the caller.
[[noreturn]] void MostraRecusaBanco(const RecusaBanco &r);

// Runs a rule of the banking windows; its refusal is told and ends the handler.
template <class F> void AplicaRegraBanco(F &&f)
{
    try {
        f();
    } catch (const RecusaBanco &r) {
        MostraRecusaBanco(r);
    }
}

// The record is being inserted or changed.
inline bool EmEdicao(DataSet *d)
{
    return d && (d->State() == DataSetState::Insert || d->State() == DataSetState::Edit);
}

// "Detalhes do Banco": the bank row of the list's Q_Banco (MainTable) with
// its child lists: bar-code types, statement mapping and financial products.
// Each child list is saved at once; a bank being edited is saved first.
class TF_Banco_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Banco_Detalhe(QWidget *Owner = nullptr);

    DBEdit *DBEdit1;      // CODIGO_BANCO
    DBEdit *DBEdit_Nome;
    DBEdit *DBEdit_HomePage;
    DBCheckBox *DBCheckBox_Correspondente;
    PageControl *PageControl1;
    DBEdit *DBEdit_Remessa;
    DBEdit *DBEdit_Retorno;
    DBComboBox *DBComboBox_Leiaute;
    DBEdit *DBEdit_ISPB;
    DBEdit *DBEdit_VersaoLayout;
    DBEdit *DBEdit_Densidade;
    DBEdit *DBEdit_NumeroInicial;
    SpeedButton *B_Valor, *B_Extenso, *B_Extenso2, *B_Nominal, *B_Data, *B_Ano, *B_Vencimento;

    Query *Q_TipoCodBar;
    DBGrid *DBGrid_TipoCodBar;
    SpeedButton *B_AdicionaTipo, *B_ModificaTipo, *B_ExcluiTipo, *B_CopiaTipo;
    Query *Q_HistConcBanco;
    DBGrid *DBGrid_Extrato;
    SpeedButton *B_AdicionaExtrato, *B_ModificaExtrato, *B_ExcluiExtrato;
    Query *Q_ProdutoFinanceiro;
    DBGrid *DBGrid_Produto;
    SpeedButton *B_AdicionaProduto, *B_ExcluiProduto;

    TF_TipoCodBar *F_TipoCodBar = nullptr;
    TF_Banco_Detalhe_Extrato_Bancario *F_Extrato = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    // Reopens the child lists; the code, name and correspondent flag of a
    // homologated bank being changed are locked.
    void FormShow(QObject *Sender) override;
    // Leaving the code fills name and web page from a registered bank.
    void DBEdit1Exit(QObject *Sender);
    void TipoCodBarClick(QObject *Sender);
    void CopiaTipoCodBarClick(QObject *Sender);
    void ExtratoClick(QObject *Sender);
    void AdicionaProdutoClick(QObject *Sender);
    void ExcluiProdutoClick(QObject *Sender);

private:
    // A bank being edited or inserted is saved and put back into edit.
    void gravaBanco();
    void reabreFilhos();
    template <class Dialogo> void abreCheque();
};

// "Banco Extrato Bancário": one statement mapping row of the bank editor's
// Q_HistConcBanco.
class TF_Banco_Detalhe_Extrato_Bancario : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Banco_Detalhe_Extrato_Bancario(QWidget *Owner = nullptr);

    DBEdit *DBEdit_Descricao;
    DBEdit *DBEdit_Credito;
    DBEdit *DBEdit_Debito;
    SpeedButton *B_PesquisaCredito, *B_PesquisaDebito;
    DBCheckBox *DBCheckBox_Atualiza;
    DBRadioGroup *DBRadioGroup_Forma;

    // Leaving a historic: its description, or the refusal.
    void HistoricoExit(char tipo);
    void PesquisaHistorico(char tipo);
};

extern TF_Banco_Detalhe *F_Banco_Detalhe;
