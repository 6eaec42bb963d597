#pragma once

#include "testsupport/TestDatabase.h"

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// valtrino-host run as a program of its own on the test binary's database,
// the way a scripted run of a clerk calls it.
namespace testsupport {

// The --server value of the binary's database (socket folder:port/database).
inline QString hostServer()
{
    return QString::fromStdString(serverHost() + ":" + serverPort() + "/" + databaseName());
}

struct HostRun {
    int exitCode = -1; // -1: the program did not end in time
    bool crashed = false; // ended by a signal (a crash)
    QString out;
    QString err;
};

// Runs the host program `executable` with `arguments`, offscreen, with the
// demo password (or `password`) in VALTRINO_PASSWORD; `environment` sets
// further variables, and an empty value removes one.
inline HostRun runHost(const QString &executable, const QStringList &arguments,
                       const QMap<QString, QString> &environment = {}, const QString &password = {})
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VALTRINO_PASSWORD"),
               password.isEmpty() ? QString::fromStdString(demoPassword()) : password);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto i = environment.cbegin(); i != environment.cend(); ++i)
        i.value().isEmpty() ? env.remove(i.key()) : env.insert(i.key(), i.value());
    host.setProcessEnvironment(env);
    host.start(executable, arguments);
    HostRun run;
    if (!host.waitForFinished(120000))
        return run;
    run.exitCode = host.exitCode();
    run.crashed = host.exitStatus() == QProcess::CrashExit;
    run.out = QString::fromUtf8(host.readAllStandardOutput());
    run.err = QString::fromUtf8(host.readAllStandardError());
    return run;
}

} // namespace testsupport
