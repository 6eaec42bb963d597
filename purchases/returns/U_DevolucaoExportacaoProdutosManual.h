#pragma once

// "Exportação dos Produtos Expedidos - Manual": the shipped quantity and
// weight of each product of an order made for returned goods, typed by hand
// when the shipped boxes are not transferred from the returned order. The
// returns wizard opens it modally from its page of shipped products and
// reads nothing back.
//
// The orders offered are those posted through the return order entry (key
// 0 of the IN list). A posted row is written at once (the quantity to
// invoice becomes the shipped quantity) on the returns process's
// transaction: the wizard runs the window behind a savepoint of its own, so
// the typed quantities stand or go with the return.

#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Query.h"

class DBGrid;
class Edit;
class Label;

class TF_DevolucaoExportacaoProdutosManual : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_DevolucaoExportacaoProdutosManual(QWidget *Owner = nullptr);

    Edit *EditPedido;
    SpeedButton *b_pedido;
    Label *Label4;
    DBGrid *DBGrid1;
    Query *Q_Item_Pedido;

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void b_pedidoClick(QObject *Sender);
    void EditPedidoExit(QObject *Sender);

private:
    void gravaLinha();
};

extern TF_DevolucaoExportacaoProdutosManual *F_DevolucaoExportacaoProdutosManual;
