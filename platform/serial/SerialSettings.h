#pragma once

#include <QString>

// The settings of a serial port, in the terms of the product's port
// component: name, speed, data bits, stop bits, parity and flow control.
// The defaults are the cheque reader's design settings (COM2, 2400 baud, 7
// data bits, no parity, one stop bit, no flow control).
struct SerialSettings {
    enum class StopBits { One, OneAndHalf, Two };
    enum class Parity { None, Even, Odd, Mark, Space };
    enum class FlowControl { None, Hardware, Software };

    QString port = QStringLiteral("COM2");
    int baudRate = 2400;
    int dataBits = 7;
    StopBits stopBits = StopBits::One;
    Parity parity = Parity::None;
    FlowControl flowControl = FlowControl::None;

    // The product's reader-settings columns, each applied by its own rule:
    //  - speed: only 2400, 4800, 9600, 14400, 19200 or 38400; any other value
    //    keeps the current speed;
    //  - data bits: only 5, 6, 7 or 8, else unchanged;
    //  - stop bits: 1 is one, 1.5 one and a half, anything else two;
    //  - parity: "Nenhum" none, "Par" even, "Ímpar" odd, "Marca" mark, any
    //    other text (lower case included) space;
    //  - flow control: "Nenhum" none, "Hardware", "Software", else unchanged.
    void ApplySpeed(int bitsPerSecond);
    void ApplyDataBits(int bits);
    void ApplyStopBits(double bits);
    void ApplyParity(const QString &name);
    void ApplyFlowControl(const QString &name);
};

// The Portuguese names the settings dialog shows ("Nenhum", "Par" ...).
QString ParityName(SerialSettings::Parity parity);
QString FlowControlName(SerialSettings::FlowControl flow);
QString StopBitsName(SerialSettings::StopBits stopBits);
