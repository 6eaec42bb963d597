/*
 * Delivers a block of printer bytes as one job, either to a CUPS queue through the lp program or
 * as a new file in a folder. SendRawJob checks that a destination is set and picks the road; both
 * roads clean the title with safeTitle and report failure by throwing. The queue road goes through
 * a temporary file and returns the job id that lp prints. The folder road returns the path of the
 * file it made.
 */
#include "platform/matrix/RawPrintJob.h"

#include "platform/types/Exception.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// Applies to each wait by itself: once for lp to start and once more for it to finish.
constexpr int LpTimeoutMs = 60000;

// A title keeps letters, digits, '-' and '_' (it names a file and a job).
QString safeTitle(const QString &title)
{
    QString t;
    // Each UTF-16 unit outside the kept set becomes one '_': "../../etc" gives "______etc" and
    // "Ação 1" gives "A__o_1". No path separator survives.
    for (QChar c : title)
        t += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'-' || c == u'_' ? c : QChar(u'_');
    return t.isEmpty() ? QStringLiteral("trabalho") : t.left(60);
}

RawJobResult sendToQueue(const QString &queue, const QByteArray &bytes, const QString &title)
{
    // Refused before any file or process exists, since lp could read a leading '-' as an option.
    if (queue.startsWith(u'-'))
        throw Exception(QStringLiteral("Nome de fila de impressão inválido: \"%1\".").arg(queue));
    QTemporaryDir dir; // 0700, removed with everything in it
    if (!dir.isValid())
        throw Exception(QStringLiteral("Não foi possível criar a pasta temporária do trabalho de impressão: %1")
                            .arg(dir.errorString()));
    const QString file = dir.filePath(safeTitle(title) + QStringLiteral(".prn"));
    QSaveFile out(file);
    // The order counts: open, write, then commit, which puts the file under its final name. lp is
    // started only once the complete file is there.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o trabalho de impressão em %1: %2")
                            .arg(file, out.errorString()));

    QProcess lp;
    lp.setProgram(QStringLiteral("lp"));
    lp.setArguments({QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-t"),
                     safeTitle(title), QStringLiteral("--"), file});
    lp.start();
    if (!lp.waitForStarted(LpTimeoutMs))
        throw Exception(QStringLiteral("Não foi possível executar o programa de impressão lp: %1").arg(lp.errorString()));
    // Gives lp an end of file on its standard input, so it cannot sit waiting for something to be
    // typed.
    lp.closeWriteChannel();
    // On a timeout lp is killed and given a second to end, so that QProcess is not destroyed with
    // its child still running.
    if (!lp.waitForFinished(LpTimeoutMs)) {
        lp.kill();
        lp.waitForFinished(1000);
        throw Exception(QStringLiteral("A fila de impressão \"%1\" não respondeu.").arg(queue));
    }
    const QString output = QString::fromLocal8Bit(lp.readAllStandardOutput()).trimmed();
    const QString errors = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        throw Exception(QStringLiteral("A fila de impressão \"%1\" não aceitou o trabalho: %2")
                            .arg(queue, errors.isEmpty() ? QStringLiteral("lp terminou com o código %1").arg(lp.exitCode())
                                                         : errors));
    RawJobResult r;
    // From "request id is fila-12 (1 file(s))" this takes "fila-12", stopping at the blank. When
    // the wording differs, as in another language, the whole output stands as the id.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("request id is (\\S+)")).match(output);
    r.jobId = m.hasMatch() ? m.captured(1) : output;
    return r;
}

// A job of a folder queue is written whole under a hidden temporary name,
// then given its name by a hard link, which fails where the name is taken
// instead of replacing that file: the queue never reads half a job, and two
// programs printing at the same moment never overwrite each other's job (the
// second takes the next number). A folder that cannot hold hard links gets
// the file created exclusively under its name.
RawJobResult sendToFolder(const QString &folder, const QByteArray &bytes, const QString &title)
{
    QDir dir(folder);
    if (!dir.exists())
        throw Exception(QStringLiteral("A pasta de saída da impressora não existe: %1").arg(folder));
    const auto falha = [](const QString &path, const QString &motivo) {
        return Exception(QStringLiteral("Não foi possível gravar o trabalho de impressão em %1: %2").arg(path, motivo));
    };
    // Made in the target folder itself because a hard link cannot cross file systems.
    // QTemporaryFile removes this name on every way out, leaving only the linked one.
    QTemporaryFile temporario(dir.absoluteFilePath(QStringLiteral(".trabalho-XXXXXX")));
    // fsync comes before the link, so the final name appears only once the data has been passed to
    // the disk.
    if (!temporario.open() || temporario.write(bytes) != bytes.size() || !temporario.flush()
        || ::fsync(temporario.handle()) != 0)
        throw falha(temporario.fileName(), temporario.errorString());
    // QTemporaryFile creates the file for its owner alone. The link shares the same inode, so
    // these wider permissions let a reader under another user open the job.
    temporario.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                              | QFileDevice::ReadOther);
    // The time is taken once, so the names tried below differ only in the number n.
    const QString base = QStringLiteral("%1-%2-").arg(safeTitle(title),
                                                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz")));
    bool semLink = false;
    for (int n = 1;; ++n) {
        const QString path = dir.absoluteFilePath(base + QString::number(n) + QStringLiteral(".prn"));
        if (!semLink) {
            if (::link(QFile::encodeName(temporario.fileName()).constData(), QFile::encodeName(path).constData()) == 0)
                return RawJobResult{QString(), path};
            // The name is taken by another job: try the next number.
            if (errno == EEXIST)
                continue;
            // These three codes mean that hard links cannot be made here. Anything else, such as a
            // full disk or a missing permission, ends the job.
            if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV)
                throw falha(path, QString::fromLocal8Bit(std::strerror(errno)));
            // Falls through to exclusive creation with the same n, and stays set so that later
            // rounds skip the link.
            semLink = true;
        }
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (out.write(bytes) != bytes.size() || !out.flush()) {
                const QString motivo = out.errorString();
                // Removes the partial file so that the folder's reader does not find an incomplete
                // job.
                out.remove();
                throw falha(path, motivo);
            }
            return RawJobResult{QString(), path};
        }
        // NewOnly also fails when the name is taken. If the file exists the loop goes on to the
        // next n; if not, the failure is a real one and repeating would not end.
        if (!out.exists())
            throw falha(path, out.errorString());
    }
}

} // namespace

QString MatrixDestination::describe() const
{
    switch (kind) {
    case Kind::Queue: return QStringLiteral("fila de impressão \"%1\"").arg(name);
    case Kind::Folder: return QStringLiteral("pasta %1").arg(name);
    // Leaves the switch for the text shared with unset destinations.
    case Kind::None: break;
    }
    return QStringLiteral("nenhuma saída");
}

RawJobResult SendRawJob(const MatrixDestination &destination, const QByteArray &bytes, const QString &title)
{
    if (!destination.isSet())
        throw Exception(QStringLiteral("A impressora matricial não tem fila de impressão nem pasta de saída configurada."));
    if (destination.kind == MatrixDestination::Kind::Queue)
        return sendToQueue(destination.name.trimmed(), bytes, title);
    // isSet() has already ruled out None, so what is not a queue is a folder.
    return sendToFolder(destination.name, bytes, title);
}
