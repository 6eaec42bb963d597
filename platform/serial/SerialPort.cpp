/*
 * Connects a QSerialPort to the application's windows. Open opens the device and then applies
 * Settings one by one; from there readyRead drives readAvailable, which passes the bytes through
 * the packet splitter and hands each finished packet to OnPacket if the receiver's window is
 * active. Settings is read only while opening or when the setup dialog is shown, so a change made
 * on an open port takes effect after Close and Open.
 */
#include "platform/serial/SerialPort.h"

#include "platform/serial/SerialSetupDialog.h"
#include "platform/types/Exception.h"

#include <QApplication>
#include <QSerialPort>
#include <QWidget>

namespace {

// The return after the switch catches a number cast to the enum that matches no member, and gives
// one stop bit. The two overloads below fall back in the same way.
QSerialPort::StopBits toQt(SerialSettings::StopBits s)
{
    switch (s) {
    case SerialSettings::StopBits::One: return QSerialPort::OneStop;
    case SerialSettings::StopBits::OneAndHalf:
#ifdef Q_OS_WIN
        return QSerialPort::OneAndHalfStop;
#else
        // Only Windows drivers know one and a half stop bits; elsewhere the
        // port opens with two, which a receiver reads the same way.
        return QSerialPort::TwoStop;
#endif
    case SerialSettings::StopBits::Two: return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

QSerialPort::Parity toQt(SerialSettings::Parity p)
{
    switch (p) {
    case SerialSettings::Parity::None: return QSerialPort::NoParity;
    case SerialSettings::Parity::Even: return QSerialPort::EvenParity;
    case SerialSettings::Parity::Odd: return QSerialPort::OddParity;
    case SerialSettings::Parity::Mark: return QSerialPort::MarkParity;
    case SerialSettings::Parity::Space: return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl toQt(SerialSettings::FlowControl f)
{
    switch (f) {
    case SerialSettings::FlowControl::None: return QSerialPort::NoFlowControl;
    case SerialSettings::FlowControl::Hardware: return QSerialPort::HardwareControl;
    case SerialSettings::FlowControl::Software: return QSerialPort::SoftwareControl;
    }
    return QSerialPort::NoFlowControl;
}

} // namespace

SerialPort::SerialPort(QObject *parent) : QObject(parent), port_(std::make_unique<QSerialPort>())
{
    QObject::connect(port_.get(), &QSerialPort::readyRead, this, [this] { readAvailable(); });
}

// Unlike Close, this does not call AfterClose.
SerialPort::~SerialPort()
{
    if (port_->isOpen())
        port_->close();
}

bool SerialPort::Connected() const
{
    return port_->isOpen();
}

// Replaces the whole splitter, so a packet already begun under the old framing is lost.
void SerialPort::SetFraming(const QByteArray &start, const QByteArray &stop, int size)
{
    splitter_ = PacketSplitter(start, stop, size);
}

void SerialPort::SetReceiver(QWidget *window)
{
    receiver_ = window;
    // Remembered apart from the pointer, which turns null by itself when the widget is destroyed.
    receiverSet_ = window != nullptr;
}

void SerialPort::apply()
{
    // Each setting is checked: a device that refuses one (a speed the driver
    // lacks) is named in the error.
    const auto fail = [this](const QString &what) {
        // The reason is read before close(), which resets the device's error string. The lambda
        // always throws, so the first refused setting ends apply() with the port closed.
        const QString reason = port_->errorString();
        port_->close();
        throw Exception(QStringLiteral("Porta serial %1: %2 não aceito (%3).").arg(Settings.port, what, reason));
    };
    if (!port_->setBaudRate(Settings.baudRate))
        fail(QStringLiteral("velocidade %1").arg(Settings.baudRate));
    if (!port_->setDataBits(QSerialPort::DataBits(Settings.dataBits)))
        fail(QStringLiteral("bits de dados %1").arg(Settings.dataBits));
    if (!port_->setStopBits(toQt(Settings.stopBits)))
        fail(QStringLiteral("bits de parada %1").arg(StopBitsName(Settings.stopBits)));
    if (!port_->setParity(toQt(Settings.parity)))
        fail(QStringLiteral("paridade %1").arg(ParityName(Settings.parity)));
    if (!port_->setFlowControl(toQt(Settings.flowControl)))
        fail(QStringLiteral("controle de fluxo %1").arg(FlowControlName(Settings.flowControl)));
}

void SerialPort::Open()
{
    if (port_->isOpen())
        return;
    port_->setPortName(Settings.port);
    splitter_.Reset();
    if (!port_->open(QIODevice::ReadWrite))
        throw Exception(QStringLiteral("Não foi possível abrir a porta serial %1: %2")
                            .arg(Settings.port, port_->errorString()));
    // Applied on the open port, so each setter acts on the device at once and can report its own
    // refusal. If one throws, AfterOpen is not called.
    apply();
    if (AfterOpen)
        AfterOpen();
}

void SerialPort::Close()
{
    if (!port_->isOpen())
        return;
    port_->close();
    splitter_.Reset();
    if (AfterClose)
        AfterClose();
}

void SerialPort::readAvailable()
{
    // The packets are cut out before any handler runs, so a handler that calls Close or SetFraming
    // does not disturb the rest of this batch.
    const QList<QByteArray> packets = splitter_.Feed(port_->readAll());
    for (const QByteArray &packet : packets) {
        if (receiverSet_) {
            // The receiver was destroyed: its packets are dropped rather than delivered as if none
            // had been required.
            if (!receiver_)
                continue;
            QWidget *window = receiver_->window();
            if (QApplication::activeWindow() != window)
                continue;
        }
        if (OnPacket)
            OnPacket(QString::fromLatin1(packet));
    }
}

bool SerialPort::ShowSetupDialog(QWidget *owner)
{
    auto *dialog = Form::CreateForm<TF_ConfiguraPortaSerial>(owner, Settings);
    const bool ok = dialog->ShowModal() == ModalResult::OK;
    // Configuracao reads the dialog's controls, so it must run before Free. An open port keeps its
    // old settings until it is reopened.
    if (ok)
        Settings = dialog->Configuracao();
    dialog->Free();
    return ok;
}
