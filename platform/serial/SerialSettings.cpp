/*
 * Converts stored reader settings into SerialSettings fields and gives the enum values their
 * Portuguese names. The Apply methods report nothing when a value is unknown: depending on the
 * field it is ignored or mapped to a fallback. The names serve both the setup dialog's lists and
 * the port's error messages.
 */
#include "platform/serial/SerialSettings.h"

#include <array>

// For example, 57600 leaves baudRate as it was. The setup dialog sets baudRate directly and is not
// bound to this list.
void SerialSettings::ApplySpeed(int bitsPerSecond)
{
    static constexpr std::array<int, 6> speeds{2400, 4800, 9600, 14400, 19200, 38400};
    for (int s : speeds)
        if (s == bitsPerSecond)
            baudRate = s;
}

void SerialSettings::ApplyDataBits(int bits)
{
    if (bits >= 5 && bits <= 8)
        dataBits = bits;
}

// Exact comparison works here because 1.0 and 1.5 have exact binary forms. A 0 gives two stop
// bits.
void SerialSettings::ApplyStopBits(double bits)
{
    if (bits == 1.0)
        stopBits = StopBits::One;
    else if (bits == 1.5)
        stopBits = StopBits::OneAndHalf;
    else
        stopBits = StopBits::Two;
}

// "Espaço", the name ParityName gives for space, has no test of its own and arrives through the
// last branch, as does an empty text.
void SerialSettings::ApplyParity(const QString &name)
{
    if (name == QStringLiteral("Nenhum"))
        parity = Parity::None;
    else if (name == QStringLiteral("Par"))
        parity = Parity::Even;
    else if (name == QStringLiteral("Ímpar"))
        parity = Parity::Odd;
    else if (name == QStringLiteral("Marca"))
        parity = Parity::Mark;
    else
        parity = Parity::Space;
}

// There is no final else, so an unknown name keeps the current flow control, unlike parity.
void SerialSettings::ApplyFlowControl(const QString &name)
{
    if (name == QStringLiteral("Nenhum"))
        flowControl = FlowControl::None;
    else if (name == QStringLiteral("Hardware"))
        flowControl = FlowControl::Hardware;
    else if (name == QStringLiteral("Software"))
        flowControl = FlowControl::Software;
}

// The texts must match those ApplyParity compares, accents included, for a name to convert back to
// the same parity.
QString ParityName(SerialSettings::Parity parity)
{
    switch (parity) {
    case SerialSettings::Parity::None: return QStringLiteral("Nenhum");
    case SerialSettings::Parity::Even: return QStringLiteral("Par");
    case SerialSettings::Parity::Odd: return QStringLiteral("Ímpar");
    case SerialSettings::Parity::Mark: return QStringLiteral("Marca");
    case SerialSettings::Parity::Space: return QStringLiteral("Espaço");
    }
    return {};
}

QString FlowControlName(SerialSettings::FlowControl flow)
{
    switch (flow) {
    case SerialSettings::FlowControl::None: return QStringLiteral("Nenhum");
    case SerialSettings::FlowControl::Hardware: return QStringLiteral("Hardware");
    case SerialSettings::FlowControl::Software: return QStringLiteral("Software");
    }
    return {};
}

QString StopBitsName(SerialSettings::StopBits stopBits)
{
    switch (stopBits) {
    case SerialSettings::StopBits::One: return QStringLiteral("1");
    case SerialSettings::StopBits::OneAndHalf: return QStringLiteral("1,5");
    case SerialSettings::StopBits::Two: return QStringLiteral("2");
    }
    return {};
}
