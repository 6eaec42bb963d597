#pragma once

// "Detalhe Dependentes": one dependant of the customer, edited through the
// customer window's dependant list (no dataset of its own).

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class DependentesCliente;

class TF_Entidade2_Cliente_Dependente : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_Dependente(QWidget *Owner = nullptr);

    // The list that opens the editor (set by it).
    DependentesCliente *Dependentes = nullptr;

    DBEdit *DBEdit1;      // NOME
    DBDateEdit *DBEdit2;  // DATA_NASCIMENTO
    DBEdit *DBEdit3;      // RG
    DBEdit *DBEdit4;      // CPF
    DBRadioGroup *rgSexo;
    DBRadioGroup *rgGrauParentesco;
    DBRadioGroup *rgSituacao;

    // With the CPF check on (VALIDAR_CNPJ_CPF 1), an invalid CPF is told and
    // the focus goes back to it; the clerk is not stopped.
    void DBEdit4Exit(QObject *Sender);
    void B_SairClick(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
};
