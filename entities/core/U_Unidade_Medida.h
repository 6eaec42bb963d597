#pragma once

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_EntryGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

// "Unidade de Medida": the register of the units of measure
// (KAVRO_MAT.UNIDADE_MEDIDA), each optionally linked to one CT-e unit code.
// Callers open it through its global instance:
//
//   F_Unidade_Medida = Form::CreateForm<TF_Unidade_Medida>(nullptr);
//   F_Unidade_Medida->ShowModal();
//   F_Unidade_Medida->Free();

// The refusal of a CT-e code that the unit Codigo (Descricao) already holds.
QString MensagemCteVinculado(const QString &Codigo, const QString &Descricao);

// "Detalhe de Unidade de Medida": one unit of the list's query.
class TF_Unidade_Medida_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Unidade_Medida_Detalhe(QWidget *Owner = nullptr);

    DBEdit *E_Sigla;
    DBEdit *E_Descricao;
    DBRadioGroup *RG_Fator;
    DBEdit *E_Unidade_Cte;
    SpeedButton *B_Pesquisa_Cte;
    DBEdit *E_Descricao_Cte;

    // The CT-e look-up (button, or F3 in the code): the chosen code is
    // written, the code gets the focus and its exit runs.
    void B_Pesquisa_CteClick(QObject *Sender);
    // Leaving the CT-e code: empty clears the link, a known code shows its
    // description, an unknown one is cleared with a warning.
    void E_Unidade_CteExit(QObject *Sender);
};

class TF_Unidade_Medida : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_Unidade_Medida(QWidget *Owner = nullptr);

    Query *Query1;
    UpdateSQL UpdateSQL1;
    DBGrid *DBGrid1;
    TF_Unidade_Medida_Detalhe *F_Unidade_Medida_Detalhe = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    // A new unit is decimal.
    void Query1AfterInsert(DataSet &DataSet);
    // The abbreviation in upper case; a CT-e code held by another unit is
    // refused, naming that unit.
    void Query1BeforePost(DataSet &DataSet);
};

extern TF_Unidade_Medida *F_Unidade_Medida;
