#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace testsupport {

// Two linked pseudo-terminals made by socat (raw, no echo): the code under
// test opens PortPath() as its serial port, the test plays the device
// through Write(), which sends bytes into the other end. The pair goes with
// the object.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool Ready() const { return ready_; }
    QString Error() const { return error_; }
    QString PortPath() const;
    // Writes the bytes to the device end and waits until they were written.
    void Write(const QByteArray &bytes);

private:
    QTemporaryDir dir_;
    QProcess socat_;
    int deviceFd_ = -1;
    bool ready_ = false;
    QString error_;
};

// Lets the event loop run until `done` holds or `ms` milliseconds passed.
bool ProcessEventsUntil(const std::function<bool()> &done, int ms = 3000);

} // namespace testsupport
