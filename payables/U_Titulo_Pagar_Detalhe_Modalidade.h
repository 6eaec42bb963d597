#pragma once

// The payment modality window: how one share of the payable shown in the
// detail window is paid.
// The detail window creates it once and releases it with itself.

#include "foundation/forms/U_DetailGrid.h"

class TF_Titulo_Pagar_Detalhe_Modalidade : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Modalidade(QWidget *Owner = nullptr);
};

extern TF_Titulo_Pagar_Detalhe_Modalidade *F_Titulo_Pagar_Detalhe_Modalidade;
