#pragma once

// The customer's small record windows of the preferences lists, bound to
// the customer window's queries (no dataset of their own):
// - "Categorias do Cliente": one order category of the customer, offered
//   only among the active categories the customer does not have yet;
// - "Preferências por Linha de Produto": one product-line preference with
//   its refused inspection (SIF) codes, a second list of the customer
//   window that the owner hands in (Q_RestricaoSIFCliente).

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

class TF_Entidade2_ClienteCateg : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Entidade2_ClienteCateg(QWidget *Owner = nullptr);

    DBEdit *dbSequencialCateg; // SEQUENCIAL_CATEGORIA_PEDIDO
    SpeedButton *sbCategoria;
    DBCheckBox *cbPadrao;      // "DEFAULT"

    void sbCategoriaClick(QObject *Sender);
    void dbSequencialCategExit(QObject *Sender);
};

class TF_Entidade2_ClienteLinha : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Entidade2_ClienteLinha(QWidget *Owner = nullptr);

    // The refused SIF codes of the line preferences (the owner's list; its
    // new rows take their keys from it).
    Query *Q_RestricaoSIFCliente = nullptr;

    DBEdit *dbLinha;  // CODIGO_LINHA
    SpeedButton *sbLinha;
    DBEdit *dbLimite; // LIMITE_DATA_PRODUCAO
    DBGrid *dbgRestricao;
    SpeedButton *B_AdicionaSIF;
    SpeedButton *B_ExcluiSIF;

    void FormShow(QObject *Sender) override;
    void sbLinhaClick(QObject *Sender);
    // Leaving the line or the production limit.
    void dbLinhaExit(QObject *Sender);
    void B_AdicionaSIFClick(QObject *Sender);
    void B_ExcluiSIFClick(QObject *Sender);

private:
    // A line row being edited is stored first and put back into edit.
    void GravaLinha();
};
