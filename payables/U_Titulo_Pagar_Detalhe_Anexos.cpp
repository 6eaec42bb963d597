#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"

TF_Titulo_Pagar_Detalhe_Anexos *F_Titulo_Pagar_Detalhe_Anexos = nullptr;

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Detalhe_Anexos"));
    SetCaption(QStringLiteral("Título Pagar Detalhe Anexos"));
}
