#pragma once

// "Cliente Proprietário": one owner of the customer, edited through the
// customer window's owner list (no dataset of its own); the owner check of
// the list runs when the row is posted.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_Entidade2_Cliente_Proprietario : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_Proprietario(QWidget *Owner = nullptr);

    // The share typed last (kept on leaving "Percentual").
    double percentual = 0;

    DBEdit *DBEdit1; // NOME
    DBEdit *DBEdit2; // CPF (CPF or CNPJ, at most 14 characters)
    DBEdit *DBEdit3; // PERCENTUAL
    DBDateEdit *DBEdit4; // DATA_ENTRADA

    void DBEdit3Exit(QObject *Sender);
};
