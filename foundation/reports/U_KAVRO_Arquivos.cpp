// qpdf: use its std::shared_ptr interface, without the old pointer holder.
#define POINTERHOLDER_TRANSITION 4

#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/types/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The print client answers at once with the job's id or its error (no
// such queue, no scheduler): it is waited for, and it succeeded when it
// ended normally with status 0.
bool ExecutaAteOFim(const QString &programa, const QStringList &argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    // A program that is not installed fails here, within 10 seconds, before there is an exit
    // status to read.
    if (!processo.waitForStarted(10000))
        return false;
    // A client still running after 60 seconds is killed and counts as failed; the second wait lets
    // the killed process end before processo is destroyed.
    if (!processo.waitForFinished(60000)) {
        processo.kill();
        processo.waitForFinished(5000);
        return false;
    }
    // The exit code means something only after a normal end, so a crashed client fails on the
    // first test whatever its code.
    return processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0;
}

// How long the desktop's opener is given to say it found no program.
constexpr int EsperaDoAbridorMs = 2000;

// The desktop's opener (xdg-open) ends at once with a status other than 0
// when no program on the desktop takes the file (3: none found, 4: the
// program failed); with one found it hands the file over and ends with 0,
// or runs as long as the program it started. It is waited for that moment
// only: still running, the document is open, and the opener is left to end
// on its own (never killed with the viewer it holds).
bool AbreNoDesktop(const QString &programa, const QStringList &argumentos)
{
    // On the heap because it may outlive this call: the destructor of QProcess kills a process
    // that is still running, so a local object would close the viewer on return.
    auto *processo = new QProcess;
    // Nobody reads the output of a program that may run for hours, so it is discarded instead of
    // piling up in QProcess's buffers.
    processo->setStandardOutputFile(QProcess::nullDevice());
    processo->setStandardErrorFile(QProcess::nullDevice());
    processo->start(programa, argumentos);
    if (!processo->waitForStarted(10000)) {
        delete processo;
        return false;
    }
    // Running out of time is the good case here: an opener that ends with 3 after 300 ms falls
    // through to false, one still running at 2000 ms gives true.
    if (!processo->waitForFinished(EsperaDoAbridorMs)) {
        // From here on the object belongs to itself and is deleted when the process ends, which
        // needs this thread's event loop to be running.
        QObject::connect(processo, &QProcess::finished, processo, &QObject::deleteLater);
        return true;
    }
    const bool aberto = processo->exitStatus() == QProcess::NormalExit && processo->exitCode() == 0;
    delete processo;
    return aberto;
}

// Holds the one launcher that opening, web addresses and printing all go through, returned by
// reference so that DefineExecutorDesktop can replace it. The default chooses by program name: lp
// is followed to its end, anything else is treated as an opener that may stay running. There is no
// lock, so replace it while no other thread is launching.
ExecutorDesktop &executor()
{
    static ExecutorDesktop atual = [](const QString &programa, const QStringList &argumentos) {
        if (programa == QLatin1String("lp"))
            return ExecutaAteOFim(programa, argumentos);
        return AbreNoDesktop(programa, argumentos);
    };
    return atual;
}

// A document the desktop may open: a plain, non-executable file that is not a
// launcher (xdg-open would start the program a .desktop file names).
bool documentoSeguro(const QFileInfo &info)
{
    if (!info.isFile() || info.isExecutable())
        return false;
    // suffix() is the part after the last dot, so "nota.pdf.SH" gives "sh" and is refused.
    const QString sufixo = info.suffix().toLower();
    static const QStringList lancadores = {QStringLiteral("desktop"), QStringLiteral("sh"), QStringLiteral("run"),
                                           QStringLiteral("appimage"), QStringLiteral("exe"), QStringLiteral("bat"),
                                           QStringLiteral("cmd"), QStringLiteral("com"), QStringLiteral("jar")};
    return !lancadores.contains(sufixo);
}

// An empty path stays empty, since adding the separator would turn it into the root folder.
QString comBarra(QString pasta)
{
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

// qpdf takes file names as char pointers, so the path is encoded as the file system expects.
// Callers take constData() from a temporary, valid only until the end of that statement.
QByteArray nomeLocal(const QString &caminho)
{
    return QFile::encodeName(QDir::toNativeSeparators(caminho));
}

} // namespace

// Returns the launcher that was in place so the caller can put it back later. An empty function
// must not be left here: the next open or print would throw std::bad_function_call.
ExecutorDesktop DefineExecutorDesktop(ExecutorDesktop Executor)
{
    ExecutorDesktop anterior = std::move(executor());
    executor() = std::move(Executor);
    return anterior;
}

bool AbreArquivo(const QString &Arquivo, QWidget *)
{
    const QFileInfo info(Arquivo);
    if (!info.exists() || !documentoSeguro(info))
        return false;
    // The absolute path does not depend on the opener's working directory and, starting with "/",
    // cannot be taken for an option.
    return executor()(QStringLiteral("xdg-open"), {info.absoluteFilePath()});
}

bool AbreEndereco(const QUrl &Endereco)
{
    const QString esquema = Endereco.scheme().toLower();
    if (!Endereco.isValid() || Endereco.host().isEmpty()
        || (esquema != QLatin1String("https") && esquema != QLatin1String("http")))
        return false;
    return executor()(QStringLiteral("xdg-open"), {Endereco.toString(QUrl::FullyEncoded)});
}

// An empty queue and one copy leave out both -d and -n, so lp uses its own defaults.
bool ImprimeArquivo(const QString &Arquivo, QWidget *)
{
    return ImprimeArquivo(Arquivo, QString(), 1);
}

bool ImprimeArquivo(const QString &Arquivo, const QString &Impressora, int Copias)
{
    const QFileInfo info(Arquivo);
    if (!info.exists() || !info.isFile())
        return false;
    QStringList argumentos;
    if (!Impressora.isEmpty())
        argumentos << QStringLiteral("-d") << Impressora;
    if (Copias > 1)
        argumentos << QStringLiteral("-n") << QString::number(Copias);
    // "--" ends the options. Queue "Balcao" with 3 copies gives: -d Balcao -n 3 --
    // /pasta/nota.pdf; a count of 0 or less adds no -n and prints once.
    argumentos << QStringLiteral("--") << info.absoluteFilePath();
    return executor()(QStringLiteral("lp"), argumentos);
}

QString MensagemFalhaImpressao(const QString &Arquivo, const QString &Impressora)
{
    // Both markers are filled in one arg call, so a file name that itself contains "%2" is not
    // replaced by the queue.
    return QStringLiteral("Não foi possível enviar o documento %1 para a impressora %2.")
        .arg(QFileInfo(Arquivo).fileName(), Impressora.isEmpty() ? QStringLiteral("padrão") : Impressora);
}

QString MensagemFalhaAbertura(const QString &Arquivo)
{
    return QStringLiteral("Não foi possível abrir o documento %1. Verifique se há um programa instalado para visualizá-lo.")
        .arg(QDir::toNativeSeparators(QFileInfo(Arquivo).absoluteFilePath()));
}

// call_once makes one folder per process even when several threads ask first at the same time. A
// failed creation leaves pasta empty and is not tried again, so later calls throw as well.
QString RetornaDiretorioPrivado()
{
    static std::once_flag criada;
    static QString pasta;
    std::call_once(criada, [] {
        const QString base = RetornaDiretorioTemporario();
        const QString modelo = base + QStringLiteral("valtrino-%1-XXXXXX").arg(QCoreApplication::applicationPid());
        QByteArray caminho = QFile::encodeName(modelo);
        // mkdtemp needs the name to end in six X and overwrites them in the buffer, hence the
        // modifiable byte array; it creates the folder with access for its owner only.
        if (mkdtemp(caminho.data()))
            pasta = comBarra(QFile::decodeName(caminho));
    });
    if (pasta.isEmpty())
        throw Exception(QStringLiteral("Não foi possível criar a pasta temporária."));
    return pasta;
}

QString CaminhoArquivoPrivado(const QString &NomeArmazenado)
{
    // Stored names may carry either separator.
    QString nome = NomeArmazenado.trimmed();
    // The later of the two separators counts: in "docs\2020/nota.pdf" they stand at 4 and 9, so
    // the name starts at 10. With neither, -1 + 1 keeps the whole text.
    nome = nome.mid(std::max(nome.lastIndexOf(QLatin1Char('/')), nome.lastIndexOf(QLatin1Char('\\'))) + 1);
    // Removed before the tests below, so a name that only becomes ".." without its null characters
    // is refused too.
    nome.remove(QChar(0));
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        throw Exception(QStringLiteral("Nome de arquivo inválido: %1").arg(NomeArmazenado));
    return RetornaDiretorioPrivado() + nome;
}

QString GravaArquivoPrivado(const QString &NomeArmazenado, const QByteArray &Conteudo)
{
    const QString caminho = CaminhoArquivoPrivado(NomeArmazenado);
    QSaveFile arquivo(caminho);
    // QSaveFile writes beside the target and commit() renames over it, so a short write or a
    // failed commit leaves an earlier file of that name untouched. A successful write replaces it.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Conteudo) != Conteudo.size() || !arquivo.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1").arg(caminho));
    // Done after commit, when the file exists under its final name. Without an execute bit it also
    // passes the check in AbreArquivo.
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
    return caminho;
}

bool VerificaDLLDisponivel(const QString &NomeDLL)
{
    // QLibrary also tries the platform's prefix and suffix, so a bare name can find its .so.
    // Loading runs the library's initializers.
    QLibrary biblioteca(NomeDLL);
    if (!biblioteca.load())
        return false;
    biblioteca.unload();
    return true;
}

QString RetornaDiretorioTemporario()
{
    return comBarra(QDir::tempPath());
}

QString RetornaPastaEspecial(int Csidl)
{
    auto local = [](QStandardPaths::StandardLocation onde) { return QStandardPaths::writableLocation(onde); };
    switch (Csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        return local(QStandardPaths::DesktopLocation);
    case CSIDL_PERSONAL:
        return local(QStandardPaths::DocumentsLocation);
    case CSIDL_MYMUSIC:
        return local(QStandardPaths::MusicLocation);
    case CSIDL_MYVIDEO:
        return local(QStandardPaths::MoviesLocation);
    case CSIDL_MYPICTURES:
        return local(QStandardPaths::PicturesLocation);
    case CSIDL_FONTS:
        return local(QStandardPaths::FontsLocation);
    case CSIDL_APPDATA:
        return local(QStandardPaths::GenericConfigLocation);
    case CSIDL_LOCAL_APPDATA:
        return local(QStandardPaths::GenericDataLocation);
    case CSIDL_INTERNET_CACHE:
        return local(QStandardPaths::GenericCacheLocation);
    case CSIDL_PROFILE:
        return local(QStandardPaths::HomeLocation);
    case CSIDL_COMMON_APPDATA:
    case CSIDL_COMMON_DOCUMENTS: {
        // The system-wide data folders of XDG_DATA_DIRS; the first one.
        const QStringList todas = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        // The list starts with the user's own data folder, which is skipped: from
        // /home/ana/.local/share, /usr/local/share and /usr/share the second is returned.
        const QString pessoal = local(QStandardPaths::GenericDataLocation);
        for (const QString &pasta : todas)
            if (pasta != pessoal)
                return pasta;
        return QStringLiteral("/usr/local/share");
    }
    default:
        return {};
    }
}

QString RetornaPastaDadosComuns()
{
    return RetornaPastaEspecial(CSIDL_COMMON_APPDATA);
}

QString MesclaArquivosPDF(const QStringList &Arquivos, const QString &NomeArquivo)
{
    // Resolved outside the try, so an unusable name keeps its own message instead of being
    // reported as a merge error.
    const QString saida = CaminhoArquivoPrivado(NomeArquivo);
    try {
        QPDF mesclado;
        // Gives the target a valid document without pages, which addPage needs; an empty input
        // list therefore still writes a PDF.
        mesclado.emptyPDF();
        QPDFPageDocumentHelper paginas(mesclado);
        // The sources must live until the merged file is written.
        std::vector<std::unique_ptr<QPDF>> fontes;
        for (const QString &arquivo : Arquivos) {
            auto fonte = std::make_unique<QPDF>();
            fonte->processFile(nomeLocal(arquivo).constData());
            for (QPDFPageObjectHelper &pagina : QPDFPageDocumentHelper(*fonte).getAllPages())
                paginas.addPage(pagina, false);
            // Only the pointer moves into the vector; the QPDF object stays at its address, so the
            // copied pages can still read their stream data from it.
            fontes.push_back(std::move(fonte));
        }
        QPDFWriter escritor(mesclado, nomeLocal(saida).constData());
        escritor.write();
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Erro ao mesclar os arquivos PDF: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    // The writer has gone out of scope by now, so the output is closed before its permissions are
    // narrowed.
    QFile::setPermissions(saida, QFile::ReadOwner | QFile::WriteOwner);
    return saida;
}
