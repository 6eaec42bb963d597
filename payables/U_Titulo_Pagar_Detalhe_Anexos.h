#pragma once

// One attachment of the payable shown in the detail window.
// The detail window creates it once and releases it with itself.

#include "foundation/forms/U_DetailGrid.h"

class TF_Titulo_Pagar_Detalhe_Anexos : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos(QWidget *Owner = nullptr);
};

extern TF_Titulo_Pagar_Detalhe_Anexos *F_Titulo_Pagar_Detalhe_Anexos;
