#pragma once

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_EntryGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

// "Motivo Devolução": the reasons a merchandise return is recorded under
// (KAVRO_VEN.MOTIVO_DEVOLUCAO_VENDA), active or inactive ones by the choice
// above the grid. The returns wizard opens it from its reason page:
//
//   F_MotivoDevolucao = Form::CreateForm<TF_MotivoDevolucao>(this);
//   F_MotivoDevolucao->ShowModal();
//   std::exchange(F_MotivoDevolucao, nullptr)->Free();
//
// The list creates its record window into F_MotivoDevolucaoDetalhe and
// releases it with itself. A reason saved as a weight break stays one: the
// record window locks its box and the table refuses the change.

// "Motivo Devolução Detalhe": one reason of the list's query.
class TF_MotivoDevolucaoDetalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_MotivoDevolucaoDetalhe(QWidget *Owner = nullptr);

    DBEdit *DBText1; // the code
    DBEdit *DBEdit1; // the description
    DBLookupComboBox *cmbSetorOcorrenciaDevolucao;
    DBCheckBox *ckbQuebraPeso;
    DBCheckBox *ckbConfirmar;
    DBCheckBox *ckbAtivo;
    Query *qrySetorOcorrenciaDevolucao;

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
};

class TF_MotivoDevolucao : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_MotivoDevolucao(QWidget *Owner = nullptr);

    Query *Q_MotivoDevolucao;
    UpdateSQL UPD_MotivoDevolucao;
    RadioGroup *rdgAtivos; // "Ativo" (1), "Inativo" (0)
    DBGrid *DBGrid1;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void rdgAtivosClick(QObject *Sender);
    // A new reason: the next code, active, confirmed at reception, no weight break.
    void Q_MotivoDevolucaoAfterInsert(DataSet &DataSet);
    // The "Sim"/"Não" columns follow the flags, so the grid shows a save at once.
    void Q_MotivoDevolucaoBeforePost(DataSet &DataSet);

    // Closes the list and opens it again on the chosen situation.
    void Reabre();
};

extern TF_MotivoDevolucao *F_MotivoDevolucao;
extern TF_MotivoDevolucaoDetalhe *F_MotivoDevolucaoDetalhe;
