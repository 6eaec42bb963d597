/*
 * Converts documents by running soffice as a child process, and counts the jobs waiting in a CUPS
 * queue through lpstat. Converte builds one command for all its files, starts it in a process
 * group of its own, waits in a local event loop and then checks that every output exists. The
 * program path and the time limit are shared by all objects, while the profile folder and the
 * processes belong to one object until Encerra or the destructor ends them. Failures reach the
 * caller as Exception, a cancel as Abort.
 */
#include "foundation/reports/LibreOffice.h"

#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/types/Exception.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// A conversion of a few pages takes seconds; the first run of a profile
// builds it, which takes longer.
constexpr int TempoConversaoMs = 180000;

// Holds the path set through DefinePrograma. It is returned by reference so that the setter writes
// to the same static that Programa reads.
QString &programaDefinido()
{
    static QString caminho;
    return caminho;
}

int &tempoLimite()
{
    static int ms = TempoConversaoMs;
    return ms;
}

// soffice runs in a process group of its own (it starts oosplash and
// soffice.bin under it): the whole group is ended, first asked, then
// killed. A group with no process left is no error.
void EncerraGrupo(qint64 grupo)
{
    // Group 0 marks a process that never started. Passing it on to kill would signal the caller's
    // own group.
    if (grupo <= 0)
        return;
    if (::kill(-static_cast<pid_t>(grupo), SIGTERM) != 0)
        return;
    // Signal 0 only asks whether the group still exists. Twenty rounds of 50 ms give it about one
    // second to end by itself before SIGKILL.
    for (int i = 0; i < 20 && ::kill(-static_cast<pid_t>(grupo), 0) == 0; ++i)
        QThread::msleep(50);
    ::kill(-static_cast<pid_t>(grupo), SIGKILL);
}

enum class FimEspera { Terminou, TempoEsgotado, Cancelado };

// Waits for the conversion while the window goes on painting and its
// timers run: a busy indicator with a cancel button (window-modal, so the
// clerk cannot start another output meanwhile) shows after a moment.
FimEspera AguardaConversao(QProcess &processo, int limiteMs)
{
    // A process that has already ended sends no further finished signal, so waiting for one would
    // last until the time limit.
    if (processo.state() == QProcess::NotRunning)
        return FimEspera::Terminou;
    QEventLoop espera;
    // Stays Terminou unless the timer or the cancel button changes it; the finished signal merely
    // ends the loop.
    FimEspera fim = FimEspera::Terminou;
    QObject::connect(&processo, &QProcess::finished, &espera, &QEventLoop::quit);
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &espera, [&] {
        fim = FimEspera::TempoEsgotado;
        espera.quit();
    });
    limite.start(limiteMs);
    std::unique_ptr<QProgressDialog> progresso;
    QTimer mostra;
    // Widgets need a QApplication. Under a plain QCoreApplication the wait goes on without the
    // indicator.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        progresso = std::make_unique<QProgressDialog>(QStringLiteral("Convertendo o documento no LibreOffice..."),
                                                      QStringLiteral("Cancelar"), 0, 0, QApplication::activeWindow());
        progresso->setWindowTitle(QStringLiteral("Aguarde"));
        progresso->setWindowModality(Qt::WindowModal);
        progresso->setMinimumDuration(0);
        progresso->setAutoClose(false);
        progresso->setAutoReset(false);
        // Kept hidden so that the timer below decides when it appears: a conversion that ends
        // within 400 ms never shows it.
        progresso->hide();
        QObject::connect(progresso.get(), &QProgressDialog::canceled, &espera, [&] {
            fim = FimEspera::Cancelado;
            espera.quit();
        });
        mostra.setSingleShot(true);
        QObject::connect(&mostra, &QTimer::timeout, progresso.get(), &QProgressDialog::show);
        mostra.start(400);
    }
    // Checked again because a quit that comes before exec is lost, and the loop would then run
    // until the time limit.
    if (processo.state() != QProcess::NotRunning)
        espera.exec();
    return fim;
}

} // namespace

LibreOfficeHeadless::LibreOfficeHeadless() = default;

LibreOfficeHeadless::~LibreOfficeHeadless()
{
    Encerra();
}

QString LibreOfficeHeadless::Programa()
{
    // A path that was set but cannot be executed gives an empty text and does not fall back to the
    // PATH. That is how "not installed" is simulated.
    const QString &definido = programaDefinido();
    if (!definido.isEmpty())
        return QFileInfo(definido).isExecutable() ? definido : QString();
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

QString LibreOfficeHeadless::DefinePrograma(const QString &Caminho)
{
    // A copy, not a reference, because the next line overwrites the shared value.
    QString anterior = programaDefinido();
    programaDefinido() = Caminho;
    return anterior;
}

QStringList LibreOfficeHeadless::Converte(const QStringList &Arquivos, const QString &Formato)
{
    // Tested before the empty list, so a missing program throws even when there is nothing to
    // convert.
    const QString programa = Programa();
    if (programa.isEmpty())
        throw Exception(QStringLiteral("O LibreOffice não está instalado."));
    if (Arquivos.isEmpty())
        return {};
    // The profile is built by the first call and reused by later ones until Encerra, which spares
    // them the slow first start.
    if (!perfil_) {
        perfil_ = std::make_unique<QTemporaryDir>(RetornaDiretorioPrivado() + QStringLiteral("perfil-office-XXXXXX"));
        if (!perfil_->isValid())
            throw Exception(QStringLiteral("Não foi possível criar a pasta do LibreOffice."));
    }
    // All files of one call share a folder (the copies of one model do).
    const QString pasta = QFileInfo(Arquivos.first()).absolutePath();
    QStringList argumentos{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil_->path()).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                           QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"), Formato,
                           QStringLiteral("--outdir"), pasta};
    QStringList convertidos;
    for (const QString &arquivo : Arquivos) {
        const QFileInfo info(arquivo);
        argumentos << info.absoluteFilePath();
        // Only the last suffix is replaced, and the filter after the colon is dropped: "a.b.doc"
        // with "pdf:filter" gives "a.b.pdf".
        convertidos << QDir(pasta).filePath(info.completeBaseName() + u'.' + Formato.section(u':', 0, 0));
    }
    // Old outputs go first, so a file found after the run must come from this run.
    for (const QString &c : convertidos)
        QFile::remove(c);

    // The vector holds pointers, so processo stays valid when it grows. processos_ and grupos_ are
    // filled in step, as Encerra pairs them by index.
    auto *processo = processos_.emplace_back(std::make_unique<QProcess>()).get();
    grupos_.push_back(0);
    processo->setProgram(programa);
    processo->setArguments(argumentos);
    processo->setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child before soffice starts. It makes the child the leader of a new group, so
    // the group's number equals the process id read below.
    processo->setChildProcessModifier([] { ::setpgid(0, 0); });
    processo->start();
    if (!processo->waitForStarted(30000))
        throw Exception(QStringLiteral("O LibreOffice não pôde ser iniciado.\n%1").arg(processo->errorString()));
    const qint64 grupo = processo->processId();
    grupos_.back() = grupo;
    const FimEspera fim = AguardaConversao(*processo, tempoLimite());
    if (fim != FimEspera::Terminou) {
        EncerraGrupo(grupo);
        processo->waitForFinished(5000);
        // A cancel is the user's own choice and carries no error text, unlike the time limit,
        // which is reported in seconds (180000 ms reads as 180).
        if (fim == FimEspera::Cancelado)
            throw Abort();
        throw Exception(QStringLiteral("O LibreOffice não terminou a conversão em %1 segundos e foi encerrado.")
                            .arg(tempoLimite() / 1000));
    }
    // What soffice left running under it (a failed run) goes with it.
    EncerraGrupo(grupo);
    const QString saida = QString::fromLocal8Bit(processo->readAll()).trimmed();
    if (processo->exitStatus() != QProcess::NormalExit || processo->exitCode() != 0)
        throw Exception(QStringLiteral("O LibreOffice não converteu o documento.\n%1").arg(saida));
    // An exit code of 0 does not prove that each file was written, so every expected output is
    // looked for.
    for (const QString &c : convertidos)
        if (!QFileInfo(c).isFile())
            throw Exception(QStringLiteral("O LibreOffice não converteu o documento %1.\n%2").arg(c, saida));
    return convertidos;
}

void LibreOfficeHeadless::Encerra()
{
    // A conversion ends its group when it ends; a run still going (a
    // conversion left by an exception) is ended here.
    for (std::size_t i = 0; i < processos_.size(); ++i) {
        QProcess &p = *processos_[i];
        if (p.state() == QProcess::NotRunning)
            continue;
        EncerraGrupo(grupos_[i]);
        p.waitForFinished(5000);
    }
    // The processes go before the profile folder, which QTemporaryDir deletes when it is
    // destroyed, so none of them is still using it.
    processos_.clear();
    grupos_.clear();
    perfil_.reset();
}

int LibreOfficeHeadless::DefineTempoLimite(int Milissegundos)
{
    const int anterior = tempoLimite();
    tempoLimite() = Milissegundos > 0 ? Milissegundos : TempoConversaoMs;
    return anterior;
}

int TrabalhosPendentesImpressora(const QString &Impressora)
{
    QProcess lpstat;
    QStringList argumentos{QStringLiteral("-o")};
    if (!Impressora.isEmpty())
        argumentos << Impressora;
    lpstat.start(QStringLiteral("lpstat"), argumentos);
    // A missing lpstat, a timeout and an error exit all count as 0 jobs, so the caller cannot tell
    // them from an empty queue.
    if (!lpstat.waitForStarted(5000) || !lpstat.waitForFinished(10000) || lpstat.exitStatus() != QProcess::NormalExit ||
        lpstat.exitCode() != 0)
        return 0;
    int trabalhos = 0;
    // lpstat prints one job per line. The split leaves an empty piece after the final line break,
    // which must not be counted.
    for (const QByteArray &linha : lpstat.readAllStandardOutput().split('\n'))
        if (!linha.trimmed().isEmpty())
            ++trabalhos;
    return trabalhos;
}
