#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

TF_Titulo_Pagar_Detalhe_Modalidade *F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Detalhe_Modalidade"));
    SetCaption(QStringLiteral("Modalidade de Pagamento"));
}
