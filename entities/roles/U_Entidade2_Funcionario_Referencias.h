#pragma once

// "Detalhes da Referência": one personal or commercial reference of a
// contractor, opened by the contractor window on its reference list.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_Entidade2_Funcionario_Referencias : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Funcionario_Referencias(QWidget *Owner = nullptr);

    DBEdit *DBEdit_Nome;
    DBRadioGroup *rgReferencia;
};
