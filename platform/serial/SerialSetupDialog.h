#pragma once

#include "platform/serial/SerialSettings.h"
#include "platform/ui/Form.h"

class ComboBox;
class SpeedButton;
class ToolBarStrip;

// "Configurar Porta Serial": the port's own settings dialog. The port names
// the system offers are listed and any other may be typed; OK keeps the
// choices (Configuracao), Cancel leaves the port's settings as they were.
class TF_ConfiguraPortaSerial : public Form
{
    Q_OBJECT
public:
    TF_ConfiguraPortaSerial(QWidget *Owner, const SerialSettings &settings);

    SerialSettings Configuracao() const;

    ToolBarStrip *Panel_ToolBar;
    SpeedButton *B_OK;
    SpeedButton *B_Cancela;
    ComboBox *CB_Porta;
    ComboBox *CB_Velocidade;
    ComboBox *CB_BitsDados;
    ComboBox *CB_BitsParada;
    ComboBox *CB_Paridade;
    ComboBox *CB_ControleFluxo;
};
