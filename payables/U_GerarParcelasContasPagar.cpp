#include "payables/U_GerarParcelasContasPagar.h"

TF_GerarParcelasContasPagar *F_GerarParcelasContasPagar = nullptr;

TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(QWidget *Owner) : Form(Owner)
{
    setObjectName(QStringLiteral("TF_GerarParcelasContasPagar"));
    SetCaption(QStringLiteral("Gerar Parcelas Contas Pagar"));
}
