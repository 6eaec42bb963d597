#pragma once

// "Entidade - Clientes com mesmo endereço": shown by the entity window
// before a customer is created at an address where other customers are
// registered. "&Confirmar" goes on with the customer, "&Cancelar" gives it
// up; closing it otherwise goes on, as the entity window assumed before
// showing it. The answer is the entity window's cadastraEnderecoCliente.

#include "foundation/forms/U_Global_Form.h"

class DBGrid;
class Label;

class TF_Entidade2_Cliente_EnderecoR : public TF_Global_Form
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_EnderecoR(QWidget *Owner = nullptr);

    Label *lbAtencao;
    DBGrid *DBGrid1;
    SpeedButton *B_Confirma;
    SpeedButton *b_cancelar;

    void B_ConfirmaClick(QObject *Sender);
    void b_cancelarClick(QObject *Sender);
};
