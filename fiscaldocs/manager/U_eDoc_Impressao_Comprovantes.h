#pragma once

#include "foundation/forms/C_Print_Form.h"

class CheckBox;

// "Impressão Comprovantes": which of the delivery receipts and the stub list
// to print, both ticked when it opens. "Im&prime" and "&Visualiza" close it
// with OK (vVisualiza false or true) when a box is ticked, else warn
// "Não foi selecionado uma opção para impressão!" and stay open; "Sair"
// closes it with Cancel.
class TF_eDoc_Impressao_Comprovantes : public TF_Print_Form
{
    Q_OBJECT
public:
    explicit TF_eDoc_Impressao_Comprovantes(QWidget *Owner = nullptr);

    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;

    CheckBox *CheckComprovante, *CheckCanhotos;
    bool vVisualiza = false;

private:
    void fecha(bool visualiza);
};
