#pragma once

#include "platform/matrix/RawPrintJob.h"
#include "platform/ui/Form.h"

class Edit;
class Label;
class SpeedButton;
class ToolBarStrip;

// The printer set-up dialog of the matrix printer: shows where the job goes
// (queue or folder) and lets the user name another queue or folder of the
// same kind. OK keeps the edited name; Cancel cancels the print.
class TF_ConfiguraImpressoraMatricial : public Form
{
    Q_OBJECT
public:
    TF_ConfiguraImpressoraMatricial(QWidget *Owner, const MatrixDestination &destination);

    MatrixDestination Destino() const;

    ToolBarStrip *Panel_ToolBar;
    SpeedButton *B_OK;
    SpeedButton *B_Cancela;
    Label *L_Tipo;
    Edit *E_Destino;

private:
    MatrixDestination::Kind kind_;
};
