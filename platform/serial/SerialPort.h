#pragma once

#include "platform/serial/PacketSplitter.h"
#include "platform/serial/SerialSettings.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QSerialPort;
class QWidget;

// A serial port (QtSerialPort) with the product's port component's shape:
// settings, Open/Close with notices after each, and a packet splitter whose
// packets reach the window that owns the reader.
//
//     ComPort = new SerialPort(this);
//     ComPort->Settings.ApplySpeed(9600);
//     ComPort->SetFraming(QByteArray("\x02<"), QByteArray(":\x03"));
//     ComPort->SetReceiver(this);                    // this window only
//     ComPort->OnPacket = [this](const QString &p) { ... };
//     ComPort->Open();                               // raises on failure
//
// The port lives on the thread that made it (the user-interface thread), so
// its reads and the packet handler run there, between other events; there is
// no lock and no thread of its own. Packets that complete while the receiver
// is not the active window are dropped, as are packets with no receiver set
// while a receiver is required (SetReceiver(nullptr) delivers always).
class SerialPort : public QObject
{
    Q_OBJECT
public:
    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    SerialSettings Settings;

    // Opens the port with Settings; an error is an Exception naming the port
    // and the system's reason. Opening an open port does nothing.
    void Open();
    // Closes the port (nothing when closed) and forgets a packet begun.
    void Close();
    bool Connected() const;

    // The packet framing: start and stop strings and, without a stop string,
    // the packet size (PacketSplitter).
    void SetFraming(const QByteArray &start, const QByteArray &stop, int size = 0);
    const PacketSplitter &Framing() const { return splitter_; }

    // The window whose packets these are: delivered only while it (its
    // top-level window) is the application's active window.
    void SetReceiver(QWidget *window);

    // Packet bytes are read as Latin-1 (the readers send ASCII).
    std::function<void(const QString &packet)> OnPacket;
    std::function<void()> AfterOpen;
    std::function<void()> AfterClose;

    // The settings dialog ("Configurar Porta Serial"), modal through the
    // Dialogs hook; OK stores the chosen settings in Settings and returns
    // true. The port is neither opened nor closed here.
    bool ShowSetupDialog(QWidget *owner = nullptr);

private:
    void readAvailable();
    void apply();

    std::unique_ptr<QSerialPort> port_;
    PacketSplitter splitter_;
    QPointer<QWidget> receiver_;
    bool receiverSet_ = false;
};
