#pragma once

// "Detalhes da Distribuição Financeira": one line of an invoice item's split
// over cost objects and commitments, over the item window's
// Q_Objeto_Custo_Empenho (AlteraRegistro); saving stores the line at once.
// Under the unified chart of accounts the commitment is a ledger account,
// whose cost-object rules come from foundation/ContaContabil.

#include "foundation/ContaContabil.h"
#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_NotasEntradaDetalheItemObjetoCustoDetalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_NotasEntradaDetalheItemObjetoCustoDetalhe(QWidget *Owner = nullptr);

    int plano_contas_unificado = 0;
    // The account of the line's commitment, as verifica_conta_contabil read it.
    ContaContabil Conta;

    DBEdit *DBEdit3; // VALOR
    DBEdit *DBEdit1; // CODIGO_OBJETO_CUSTO
    SpeedButton *b_objeto_custo;
    Label *Label2;
    DBEdit *DBEdit2; // CODIGO_EMPENHO
    SpeedButton *b_empenho;
    Panel *gpbFrotas;
    DBEdit *edtKMAtual;

    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void b_objeto_custoClick(QObject *Sender);
    void b_empenhoClick(QObject *Sender);
    void DBEdit1Exit(QObject *Sender);
    void DBEdit2Exit(QObject *Sender);
    void Atualiza_Valores();
    void verifica_conta_contabil(const QString &Empenho);
    // The line's checks before it is stored (unified chart: the account's
    // cost objects and a visible account).
    void VerificaLinha();

private:
    DataSet &linha() const { return *MainTable; }
    Variant empresa() const;
    void recusa(const char *Mensagem, QWidget *Foco);
};

extern TF_NotasEntradaDetalheItemObjetoCustoDetalhe *F_NotasEntradaDetalheItemObjetoCustoDetalhe;
