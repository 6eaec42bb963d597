#pragma once

// One occurrence of the payable shown in the detail window.
// The detail window creates it once and releases it with itself.

#include "foundation/forms/U_DetailGrid.h"

class TF_Titulo_Pagar_Detalhe_Ocorrencia : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Ocorrencia(QWidget *Owner = nullptr);
};

extern TF_Titulo_Pagar_Detalhe_Ocorrencia *F_Titulo_Pagar_Detalhe_Ocorrencia;
