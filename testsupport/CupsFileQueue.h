#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A real CUPS scheduler of the test's own (cupsd from cups-daemon, listening
// only on a private socket) with one raw queue whose device writes each job to
// a file (scripts/cups-backend-arquivo). lp, the real client, reaches it
// through CUPS_SERVER, which start() sets for the test process.
//
// Without cupsd or without the root rights the scheduler needs, start()
// returns nothing and the test falls back to the printer's folder output;
// whoever calls it says which road ran (reason()).
class CupsFileQueue
{
public:
    static std::unique_ptr<CupsFileQueue> start(const QString &queue, QString *reason = nullptr);
    ~CupsFileQueue();

    const QString &queue() const { return queue_; }
    // The bytes of a job, by the request id lp gave ("queue-12"), once the
    // device has written them; empty after the time-out.
    QByteArray waitForJob(const QString &jobId, int timeoutMs = 20000) const;

private:
    CupsFileQueue() = default;

    QTemporaryDir root_;
    QProcess cupsd_;
    QString queue_;
    QString outDir_;
    QByteArray previousServer_;
    bool hadServer_ = false;
};
