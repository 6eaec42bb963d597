#pragma once

// "Conta Categoria": the ledger account of one outgoing order category of
// the customer, edited through the customer window's category-account list
// (no dataset of its own). Its look-ups and exits fill the descriptions; the
// row's checks are the list's, run when it is posted.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_Entidade2ClienteContaCategoria : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Entidade2ClienteContaCategoria(QWidget *Owner = nullptr);

    DBEdit *dbCategoria;   // SEQUENCIAL_CATEGORIA_PEDIDO
    SpeedButton *sbCategoria;
    DBEdit *dbConta;       // NUMERO_CONTA
    SpeedButton *sbConta;
    DBEdit *dbHistorico;   // CODIGO_HISTORICO
    SpeedButton *sbHistorico;
    DBEdit *dbEmpresa;     // CODIGO_EMPRESA
    SpeedButton *sbEmpresa;

    // A refused write is told by its constraint and the window stays open.
    void B_GravaClick(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;

    void sbCategoriaClick(QObject *Sender);
    void sbContaClick(QObject *Sender);
    void sbHistoricoClick(QObject *Sender);
    void sbEmpresaClick(QObject *Sender);
    void dbCategoriaExit(QObject *Sender);
    void dbContaExit(QObject *Sender);
    void dbHistoricoExit(QObject *Sender);
    void dbEmpresaExit(QObject *Sender);

private:
    // The row's company, or the session's when it has none.
    Variant EmpresaDaLinha() const;
};
