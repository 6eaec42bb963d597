/*
 * Stands in for a serial line without hardware: socat joins two pseudo-terminals, one offered
 * through PortPath(), the other held open here so that Write() can play the device. A step that
 * fails in the constructor leaves its reason in error_ and returns early, so ready_ is set only
 * once the whole chain stands. ProcessEventsUntil keeps the Qt event loop turning while a test
 * waits for a result.
 */
#include "testsupport/PseudoTerminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

PseudoTerminal::PseudoTerminal()
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    const QString port = dir_.filePath(QStringLiteral("porta"));
    const QString device = dir_.filePath(QStringLiteral("leitor"));
    socat_.setProgram(QStringLiteral("socat"));
    socat_.setArguments({QStringLiteral("pty,raw,echo=0,link=") + port,
                         QStringLiteral("pty,raw,echo=0,link=") + device});
    socat_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    socat_.start();
    if (!socat_.waitForStarted(5000)) {
        error_ = QStringLiteral("socat did not start: ") + socat_.errorString();
        return;
    }
    QElapsedTimer t;
    t.start();
    // socat makes the two links some time after it has started, so they are polled for, up to 5
    // seconds.
    while (!(QFileInfo::exists(port) && QFileInfo::exists(device)) && t.elapsed() < 5000)
        QThread::msleep(10);
    if (!QFileInfo::exists(device)) {
        error_ = QStringLiteral("socat made no pseudo-terminals");
        return;
    }
    // O_NOCTTY keeps the terminal from becoming this process's controlling terminal.
    deviceFd_ = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY);
    if (deviceFd_ < 0) {
        error_ = QStringLiteral("cannot open ") + device;
        return;
    }
    ready_ = true;
}

PseudoTerminal::~PseudoTerminal()
{
    if (deviceFd_ >= 0)
        ::close(deviceFd_);
    if (socat_.state() != QProcess::NotRunning) {
        socat_.terminate();
        if (!socat_.waitForFinished(3000)) {
            socat_.kill();
            socat_.waitForFinished(3000);
        }
    }
}

QString PseudoTerminal::PortPath() const
{
    return dir_.filePath(QStringLiteral("porta"));
}

void PseudoTerminal::Write(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // One write may take only part of the bytes; done carries on from there, and an error ends
        // the method silently.
        const ssize_t n = ::write(deviceFd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
    ::tcdrain(deviceFd_);
}

bool ProcessEventsUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    // Asked once more, so a condition that came true in the last round counts even when the time
    // is up.
    return done();
}

} // namespace testsupport
