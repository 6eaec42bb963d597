#pragma once

#include "foundation/forms/U_EntryGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"

class TF_Banco_Detalhe;

// "Banco": the bank register (KAVRO_FIN.BANCO). Other windows create it into
// F_Banco, show it modally and free it; its editor edits the list's row.
class TF_Banco : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_Banco(QWidget *Owner = nullptr);

    Query *Q_Banco;
    UpdateSQL UpdateSQL1;
    DBGrid *DBGrid1;
    TF_Banco_Detalhe *F_Banco_Detalhe = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
};

extern TF_Banco *F_Banco;
