#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"

TF_Titulo_Pagar_Detalhe_Ocorrencia *F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;

TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Detalhe_Ocorrencia"));
    SetCaption(QStringLiteral("Detalhes Ocorrências"));
}
