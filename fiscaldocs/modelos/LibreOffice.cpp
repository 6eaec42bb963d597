/*
 * Converts documents by running LibreOffice as a headless child process, and counts waiting print
 * jobs through lpstat. The first conversion creates a temporary profile that later ones reuse
 * until Encerra, which also kills processes still running. A conversion blocks its caller and
 * throws on failure, whereas the job count falls back to zero.
 */
#include "fiscaldocs/modelos/LibreOffice.h"

#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/types/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// A conversion of a few pages takes seconds; the first run of a profile
// builds it, which takes longer.
constexpr int TempoConversaoMs = 180000;

// One value for the whole process, shared by all instances; empty means that no program was set.
QString &programaDefinido()
{
    static QString caminho;
    return caminho;
}

} // namespace

LibreOfficeHeadless::LibreOfficeHeadless() = default;

LibreOfficeHeadless::~LibreOfficeHeadless()
{
    Encerra();
}

QString LibreOfficeHeadless::Programa()
{
    const QString &definido = programaDefinido();
    // A program set but not executable gives an empty result without trying the PATH, so Converte
    // reports LibreOffice as not installed.
    if (!definido.isEmpty())
        return QFileInfo(definido).isExecutable() ? definido : QString();
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

QString LibreOfficeHeadless::DefinePrograma(const QString &Caminho)
{
    // Copied before the overwrite, so the caller can hand it back later to restore the previous
    // setting.
    QString anterior = programaDefinido();
    programaDefinido() = Caminho;
    return anterior;
}

QStringList LibreOfficeHeadless::Converte(const QStringList &Arquivos, const QString &Formato)
{
    // Checked before the empty list, so a missing LibreOffice throws even when there is nothing to
    // convert.
    const QString programa = Programa();
    if (programa.isEmpty())
        throw Exception(QStringLiteral("O LibreOffice não está instalado."));
    if (Arquivos.isEmpty())
        return {};
    if (!perfil_) {
        perfil_ = std::make_unique<QTemporaryDir>(RetornaDiretorioPrivado() + QStringLiteral("perfil-office-XXXXXX"));
        if (!perfil_->isValid())
            throw Exception(QStringLiteral("Não foi possível criar a pasta do LibreOffice."));
    }
    // All files of one call share a folder (the copies of one model do).
    const QString pasta = QFileInfo(Arquivos.first()).absolutePath();
    // With a profile of its own, the process does not hand the work over to a LibreOffice the user
    // already has open. The option expects a URL, not a plain path.
    QStringList argumentos{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil_->path()).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                           QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"), Formato,
                           QStringLiteral("--outdir"), pasta};
    QStringList convertidos;
    for (const QString &arquivo : Arquivos) {
        const QFileInfo info(arquivo);
        argumentos << info.absoluteFilePath();
        // Only the last extension is replaced: nota.v2.odt with pdf becomes nota.v2.pdf. Formato
        // therefore has to be a bare extension, without a filter name.
        convertidos << QDir(pasta).filePath(info.completeBaseName() + u'.' + Formato);
    }
    // The final check only looks for the files' existence, so a leftover from an earlier run would
    // pass for a new result.
    for (const QString &c : convertidos)
        QFile::remove(c);

    // Owned by the object rather than this call: after a timeout throws, Encerra can still find
    // the process and end it.
    auto *processo = processos_.emplace_back(std::make_unique<QProcess>()).get();
    processo->setProgram(programa);
    processo->setArguments(argumentos);
    processo->setProcessChannelMode(QProcess::MergedChannels);
    processo->start();
    const bool terminou = processo->waitForStarted(30000) && processo->waitForFinished(TempoConversaoMs);
    const QString saida = QString::fromLocal8Bit(processo->readAll()).trimmed();
    if (!terminou || processo->exitStatus() != QProcess::NormalExit || processo->exitCode() != 0)
        throw Exception(QStringLiteral("O LibreOffice não converteu o documento.\n%1").arg(saida));
    // LibreOffice can exit with code 0 without having written a file, so each expected output is
    // checked.
    for (const QString &c : convertidos)
        if (!QFileInfo(c).isFile())
            throw Exception(QStringLiteral("O LibreOffice não converteu o documento %1.\n%2").arg(c, saida));
    return convertidos;
}

// Processes end before the profile goes, because resetting perfil_ deletes the folder they use.
// Calling it again is harmless, and a later Converte builds a new profile.
void LibreOfficeHeadless::Encerra()
{
    for (auto &p : processos_) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->kill(); // SIGKILL to this process id alone
        p->waitForFinished(5000);
    }
    processos_.clear();
    perfil_.reset();
}

// An empty name counts the jobs of all printers. Zero can also mean that lpstat failed or timed
// out, not just an empty queue.
int TrabalhosPendentesImpressora(const QString &Impressora)
{
    QProcess lpstat;
    QStringList argumentos{QStringLiteral("-o")};
    if (!Impressora.isEmpty())
        argumentos << Impressora;
    lpstat.start(QStringLiteral("lpstat"), argumentos);
    if (!lpstat.waitForStarted(5000) || !lpstat.waitForFinished(10000) || lpstat.exitStatus() != QProcess::NormalExit ||
        lpstat.exitCode() != 0)
        return 0;
    int trabalhos = 0;
    // Output ending in a newline splits into an extra empty piece: two jobs give three pieces, and
    // the blank one is not counted.
    for (const QByteArray &linha : lpstat.readAllStandardOutput().split('\n'))
        if (!linha.trimmed().isEmpty())
            ++trabalhos;
    return trabalhos;
}
