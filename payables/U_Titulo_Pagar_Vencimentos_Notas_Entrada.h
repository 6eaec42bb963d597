#pragma once

// "Vencimentos da Nota de Entrada": the payables of one purchase invoice
// (read only). The caller creates it into its global instance, sets
// pb_Sequencial_Nota_Entrada, shows it modally and releases it.

#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"

class TF_Titulo_Pagar_Vencimentos_Notas_Entrada : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Vencimentos_Notas_Entrada(QWidget *Owner = nullptr);

    int pb_Sequencial_Nota_Entrada = 0;
    Query *Q_VencimentosNotaEntrada;
    DBGrid *DBGrid1;

    void FormShow(QObject *Sender) override;
};

extern TF_Titulo_Pagar_Vencimentos_Notas_Entrada *F_Titulo_Pagar_Vencimentos_Notas_Entrada;
