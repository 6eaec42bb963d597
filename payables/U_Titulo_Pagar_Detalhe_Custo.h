#pragma once

// The cost line window of a payable: one apportionment line (commitment,
// cost object, value) of the title shown in the detail window.
// The detail window creates it once and releases it with itself.

#include "foundation/forms/U_DetailGrid.h"

class TF_Titulo_Pagar_Detalhe_Custo : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Custo(QWidget *Owner = nullptr);
};

extern TF_Titulo_Pagar_Detalhe_Custo *F_Titulo_Pagar_Detalhe_Custo;
