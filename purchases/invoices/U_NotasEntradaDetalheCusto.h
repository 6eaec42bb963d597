#pragma once

// "Detalhes Distribuição Financeira": one line of an invoice's financial
// distribution, over the record window's Q_DistribuicaoCusto (MainTable),
// opened by its "&Adiciona" (NovoRegistro) and "M&odifica" (AlteraRegistro).
// The record window creates it with itself. A line books part of the invoice
// total to a commitment (under the unified chart: a ledger account's
// number), a cost object and, without the unified chart, a ledger account.
//
// The exits of the three code boxes check what is typed only once the
// window has been shown with the focus on the value (vchecaFormShow); the
// checks of the whole line run when it is posted (the record window's
// Q_DistribuicaoCustoBeforePost).

#include "foundation/ContaContabil.h"
#include "foundation/forms/U_DetailGrid.h"
#include "purchases/invoices/NotasEntradaCusto.h"

#include "platform/ui/DBControls.h"

class TF_NotasEntradaDetalhe;

class TF_NotasEntradaDetalheCusto : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_NotasEntradaDetalheCusto(QWidget *Owner = nullptr);
    ~TF_NotasEntradaDetalheCusto() override;

    TF_NotasEntradaDetalhe *Detalhe = nullptr;
    int plano_contas_unificado = 0;
    bool vchecaFormShow = false;
    // The account behind the line's commitment (last read).
    ContaContabil Q_ContaContabil;

    Label *lblDistribuido;  // "Distribuído R$ "
    Label *lblADistribuir;  // "A Distribuir R$ "
    DBCurrencyEdit *DBEdit4; // "Valor" (VALOR)
    Label *Label_Empenho;   // "Empenho" / "Conta Contábil"
    DBEdit *DBEdit2;        // CODIGO_EMPENHO
    SpeedButton *b_empenho;
    DBEdit *DBEdit1;        // CODIGO_OBJETO_CUSTO
    SpeedButton *b_ObjetoCusto;
    Panel *PnlContaContabil;
    DBEdit *DBEdit3;        // CONTA
    SpeedButton *b_ContaContabil;

    void FormShow(QObject *Sender) override;
    void DBEdit2Exit(QObject *Sender);
    void DBEdit1Exit(QObject *Sender);
    void DBEdit3Exit(QObject *Sender);
    void b_empenhoClick(QObject *Sender);
    void b_ObjetoCustoClick(QObject *Sender);
    void b_ContaContabilClick(QObject *Sender);

    // The account behind the commitment decides the line's cost object (as
    // the record window's for the header) and CONTA takes the commitment.
    void verifica_conta_contabil(const QString &codigo_empenho);
    // The totals of the record window in the two labels.
    void MostraTotais(double Distribuido, double ADistribuir);
    // A refused line: its message, the box concerned, a silent abort.
    void Recusa(const RecusaLinha &Motivo);

private:
    // The cost object's box and button closed (grey) or open (white).
    void travaObjeto(bool Trava);
    Variant empresa() const;
    bool unificado() const { return plano_contas_unificado == 1; }
    void pesquisa(const QString &Sql, int Resultado, int Padrao, const char *Coluna, DBEdit *Campo);
    QWidget *caixa(FocoLinha Foco) const;
};

extern TF_NotasEntradaDetalheCusto *F_NotasEntradaDetalheCusto;
