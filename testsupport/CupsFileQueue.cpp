/*
 * Runs a private cupsd from a temporary folder with one print queue, so that printed output ends
 * up as files that can be read back. start() checks the preconditions, lays out the folder, writes
 * the configuration, launches the daemon, points CUPS_SERVER at its socket and creates the queue.
 * waitForJob() then polls the output folder for a job's file. The destructor stops the daemon and
 * puts the environment back; CUPS_SERVER is process-wide, so overlapping instances must be
 * destroyed in reverse order of creation.
 */
#include "testsupport/CupsFileQueue.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <unistd.h>

namespace {

const char *const Cupsd = "/usr/sbin/cupsd";

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Returns the program's exit code, or -1 if it does not start within 10 s, does not finish within
// 20 s, or crashes. On a timeout, p's destructor kills the process.
int run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted(10000) || !p.waitForFinished(20000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

std::unique_ptr<CupsFileQueue> CupsFileQueue::start(const QString &queue, QString *reason)
{
    auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return std::unique_ptr<CupsFileQueue>();
    };
    if (!QFileInfo::exists(QString::fromLatin1(Cupsd)))
        return fail(QStringLiteral("cupsd não está instalado"));
    if (geteuid() != 0)
        return fail(QStringLiteral("cupsd precisa de root"));

    // From here on a failed return destroys q, so its destructor also stops a daemon that was
    // already launched.
    std::unique_ptr<CupsFileQueue> q(new CupsFileQueue);
    if (!q->root_.isValid())
        return fail(QStringLiteral("pasta temporária"));
    const QDir root(q->root_.path());
    for (const char *d : {"conf", "spool", "cache", "state", "run", "out", "serverbin/backend"})
        root.mkpath(QString::fromLatin1(d));
    const QString sock = root.filePath(QStringLiteral("run/cups.sock"));
    q->outDir_ = root.filePath(QStringLiteral("out"));

    // CUPS picks a backend by the scheme of the device URI, so this file name must match the
    // "arquivo:" prefix given to lpadmin below.
    const QString backend = root.filePath(QStringLiteral("serverbin/backend/arquivo"));
    QFile::copy(QStringLiteral(VALTRINO_CUPS_BACKEND), backend);
    // 0700: CUPS runs such a backend as root, so the output folder stays private.
    QFile::setPermissions(backend, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // ServerBin is redirected below, so cupsd looks for its helper programs under this folder
    // rather than the system one.
    QFile::link(QStringLiteral("/usr/lib/cups/daemon"), root.filePath(QStringLiteral("serverbin/daemon")));

    const QByteArray cupsd = QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                            "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                            "</Location>\n")
                                 .arg(sock)
                                 .toUtf8();
    // The multi-argument arg() fills every placeholder in one pass, so a repeated number reuses
    // its value: RequestRoot and TempDir share spool, and both AccessLog and PageLog go to
    // /dev/null.
    const QByteArray files = QStringLiteral("FileDevice No\nServerRoot %1\nServerBin %2\nRequestRoot %3\nCacheDir %4\n"
                                            "StateDir %5\nTempDir %3\nErrorLog %6\nAccessLog %7\nPageLog %7\n"
                                            "User lp\nGroup lp\nSystemGroup root\n")
                                 .arg(root.filePath(QStringLiteral("conf")), root.filePath(QStringLiteral("serverbin")),
                                      root.filePath(QStringLiteral("spool")), root.filePath(QStringLiteral("cache")),
                                      root.filePath(QStringLiteral("state")), root.filePath(QStringLiteral("error_log")),
                                      QStringLiteral("/dev/null"))
                                 .toUtf8();
    if (!writeFile(root.filePath(QStringLiteral("conf/cupsd.conf")), cupsd) ||
        !writeFile(root.filePath(QStringLiteral("conf/cups-files.conf")), files))
        return fail(QStringLiteral("configuração do cupsd"));

    q->cupsd_.setProgram(QString::fromLatin1(Cupsd));
    // -f keeps cupsd in the foreground; if it detached, cupsd_ would no longer track the daemon
    // for the state check below or for terminate().
    q->cupsd_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("conf/cupsd.conf")),
                            QStringLiteral("-s"), root.filePath(QStringLiteral("conf/cups-files.conf"))});
    q->cupsd_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    q->cupsd_.start();
    if (!q->cupsd_.waitForStarted(10000))
        return fail(QStringLiteral("cupsd não iniciou"));
    const QDeadlineTimer deadline(15000);
    // A started process is not yet listening, so wait for the socket, giving up after 15 s or as
    // soon as cupsd exits.
    while (!QFileInfo::exists(sock) && !deadline.hasExpired() && q->cupsd_.state() == QProcess::Running)
        QThread::msleep(50);
    if (!QFileInfo::exists(sock))
        return fail(QStringLiteral("cupsd não abriu o soquete"));

    // qgetenv() returns an empty array for both an unset and an empty variable, so the flag is
    // what tells them apart on restore. Both must be read before the overwrite.
    q->hadServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    q->previousServer_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", sock.toUtf8());
    q->queue_ = queue;
    // After -p, -E enables the queue and makes it accept jobs; placed before it, the option would
    // request encryption.
    if (run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("arquivo:") + q->outDir_}) != 0)
        return fail(QStringLiteral("lpadmin não criou a fila"));
    return q;
}

CupsFileQueue::~CupsFileQueue()
{
    // Ask politely first, and force the exit only after 10 s. Members are destroyed after this
    // body, so the daemon is dealt with before root_ goes away.
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) {
            cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
    }
    if (hadServer_)
        qputenv("CUPS_SERVER", previousServer_);
    else
        qunsetenv("CUPS_SERVER");
}

// Job "7" is read from "7.prn" in the output folder. A timeout of 0 checks once without sleeping,
// and -1 waits forever. An empty result can mean a timeout, an unreadable file or an empty one.
QByteArray CupsFileQueue::waitForJob(const QString &jobId, int timeoutMs) const
{
    const QString path = QDir(outDir_).filePath(jobId + QStringLiteral(".prn"));
    const QDeadlineTimer deadline(timeoutMs);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QThread::msleep(50);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
