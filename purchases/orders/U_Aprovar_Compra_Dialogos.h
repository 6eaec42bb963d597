#pragma once

// The small windows of the purchase-order approval: the order's payment
// terms, the item's quantity, the quotations of the item's material and the
// colour legend. The quantity dialog and the quotation window read the
// approval window through F_Aprovar_Compra_Detalhes_Novo.

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

// "Formas Pagamento": the payment lines of the order's process and supplier
// (:ano_ordem, :numero_ordem), a line due on a date showing its date.
class TF_Aprovar_Compra_Detalhes_Pagamento : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Aprovar_Compra_Detalhes_Pagamento(QWidget *Owner = nullptr);
    Query *Q_Pagamento;
    DBGrid *DBGrid1;
};

// "Detalhes do Item": the quantity of the approval window's current item.
// Saving takes the list price (the item's discount goes) and shows the
// order's amounts as the database holds them afterwards.
class TF_Aprovar_Compra_Detalhe_Novo_Item : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Aprovar_Compra_Detalhe_Novo_Item(QWidget *Owner = nullptr);
    DBEdit *DBEdit_Quantidade;

    void FormShow(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
};

// "Cotação": the proposals for the current item's material in the order's
// purchasing process, the winner first; read-only.
class TF_Cotacao_Novo : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Cotacao_Novo(QWidget *Owner = nullptr);
    Query *Q_Proposta;
    DBEdit *DBText_Material;
    DBGrid *DBCtrlGrid1;

    void FormShow(QObject *Sender) override;
};

// "Legenda": the colours of the item and order grids.
class TF_Aprovar_Compra_Legenda : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Aprovar_Compra_Legenda(QWidget *Owner = nullptr);
};

extern TF_Aprovar_Compra_Detalhe_Novo_Item *F_Aprovar_Compra_Detalhe_Novo_Item;
