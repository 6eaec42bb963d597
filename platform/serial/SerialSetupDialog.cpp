/*
 * Lets the user edit a copy of a port's settings. The constructor fills the combo boxes and
 * selects the values it was given; the buttons only set the modal result; Configuracao then builds
 * new settings from what the controls show. The caller's settings are never written here, so the
 * caller must check the result and store the copy itself. Stop bits, parity and flow control
 * travel as list positions, which ties the order of those lists to the enums.
 */
#include "platform/serial/SerialSetupDialog.h"

#include "platform/ui/Controls.h"

#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace {

// Wider than the six speeds SerialSettings::ApplySpeed accepts, so a speed chosen here, such as
// 115200, may be one that method would ignore.
const QList<int> kSpeeds{110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};

// A text missing from the list is still shown if the combo can be edited; otherwise the selection
// stays as it was.
void selectText(ComboBox *combo, const QString &text)
{
    const int i = combo->findText(text);
    if (i >= 0)
        combo->setCurrentIndex(i);
    else if (combo->isEditable())
        combo->setEditText(text);
}

} // namespace

TF_ConfiguraPortaSerial::TF_ConfiguraPortaSerial(QWidget *Owner, const SerialSettings &settings) : Form(Owner)
{
    setObjectName(QStringLiteral("F_ConfiguraPortaSerial"));
    SetCaption(QStringLiteral("Configurar Porta Serial"));
    Panel_ToolBar = new ToolBarStrip(this);
    MainLayout()->insertWidget(0, Panel_ToolBar);
    B_OK = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_OK->OnClick = [this](QObject *) { SetModalResult(ModalResult::OK); };
    B_Cancela = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Cancela->OnClick = [this](QObject *) { SetModalResult(ModalResult::Cancel); };
    TeclasOkCancela(B_OK, B_Cancela);

    // The ports are listed once, when the dialog is built. A device plugged in later does not
    // appear, but its name can be typed.
    QStringList portas;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        portas << info.portName();
    CB_Porta = new ComboBox(Client(), QStringLiteral("CB_Porta"), portas);
    CB_Porta->setEditable(true);
    QStringList velocidades;
    for (int v : kSpeeds)
        velocidades << QString::number(v);
    CB_Velocidade = new ComboBox(Client(), QStringLiteral("CB_Velocidade"), velocidades);
    CB_BitsDados = new ComboBox(Client(), QStringLiteral("CB_BitsDados"),
                                {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")});
    // The items must follow the order of the StopBits enum, because the position is cast to the
    // enum and back. The same holds for parity and flow control below; a new enum member needs its
    // item at the same position.
    CB_BitsParada = new ComboBox(Client(), QStringLiteral("CB_BitsParada"),
                                 {StopBitsName(SerialSettings::StopBits::One),
                                  StopBitsName(SerialSettings::StopBits::OneAndHalf),
                                  StopBitsName(SerialSettings::StopBits::Two)});
    CB_Paridade = new ComboBox(Client(), QStringLiteral("CB_Paridade"),
                               {ParityName(SerialSettings::Parity::None), ParityName(SerialSettings::Parity::Even),
                                ParityName(SerialSettings::Parity::Odd), ParityName(SerialSettings::Parity::Mark),
                                ParityName(SerialSettings::Parity::Space)});
    CB_ControleFluxo = new ComboBox(Client(), QStringLiteral("CB_ControleFluxo"),
                                    {FlowControlName(SerialSettings::FlowControl::None),
                                     FlowControlName(SerialSettings::FlowControl::Hardware),
                                     FlowControlName(SerialSettings::FlowControl::Software)});
    Client()->AddRow(QStringLiteral("Porta"), CB_Porta);
    Client()->AddRow(QStringLiteral("Bits por segundo"), CB_Velocidade);
    Client()->AddRow(QStringLiteral("Bits de dados"), CB_BitsDados);
    Client()->AddRow(QStringLiteral("Bits de parada"), CB_BitsParada);
    Client()->AddRow(QStringLiteral("Paridade"), CB_Paridade);
    Client()->AddRow(QStringLiteral("Controle de fluxo"), CB_ControleFluxo);

    // Selection comes after the lists are filled, since it searches them. A configured port the
    // system does not offer, such as COM2 on a machine without it, appears as typed text.
    selectText(CB_Porta, settings.port);
    selectText(CB_Velocidade, QString::number(settings.baudRate));
    selectText(CB_BitsDados, QString::number(settings.dataBits));
    // Position equals enum value: Parity::Odd is 2 and selects the third item, "Ímpar".
    CB_BitsParada->setCurrentIndex(int(settings.stopBits));
    CB_Paridade->setCurrentIndex(int(settings.parity));
    CB_ControleFluxo->setCurrentIndex(int(settings.flowControl));
    resize(320, 230);
}

// Reads the controls as they stand, whichever button was pressed, so the result is meaningful only
// after OK.
SerialSettings TF_ConfiguraPortaSerial::Configuracao() const
{
    SerialSettings s;
    // The name may have been typed, so surrounding blanks are removed before it is used to open
    // the port.
    s.port = CB_Porta->currentText().trimmed();
    // toInt gives 0 for a text that is not a whole number.
    s.baudRate = CB_Velocidade->Text().toInt();
    s.dataBits = CB_BitsDados->Text().toInt();
    s.stopBits = SerialSettings::StopBits(CB_BitsParada->ItemIndex());
    s.parity = SerialSettings::Parity(CB_Paridade->ItemIndex());
    s.flowControl = SerialSettings::FlowControl(CB_ControleFluxo->ItemIndex());
    return s;
}
