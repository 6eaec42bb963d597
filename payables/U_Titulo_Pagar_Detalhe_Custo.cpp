#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"

TF_Titulo_Pagar_Detalhe_Custo *F_Titulo_Pagar_Detalhe_Custo = nullptr;

TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Detalhe_Custo"));
    SetCaption(QStringLiteral("Distribuição Financeira"));
}
