#pragma once

// "Detalhes Inconsistência": why boletos could not be made for the title on
// which the receivables list stands, read-only, in the order they were
// recorded. The list creates it, shows it modally and releases it.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"

class TF_Titulo_Receber_Inconsistencias : public TCF_DetailGrid7
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Inconsistencias(QWidget *Owner = nullptr);

    Query *Q_Inconsistencias;
    DBGrid *grd_Inconsistencias;

    // Reads the rows of the list's current title.
    void FormShow(QObject *Sender) override;
};

extern TF_Titulo_Receber_Inconsistencias *F_Titulo_Receber_Inconsistencias;
