// valtrino-host: a stand-in for the ERP host program. It creates the
// application, logs in as a product user, loads a product library, hands it
// the connection (DBSync), calls an export, then LibExit and unloads.
//
// Exit codes: 0 done; 1 an error (the message on the error output);
// 2 a command line that cannot be used; 3 the export was cancelled (silent).
#include "host/BoletoDemonstracao.h"
#include "host/HostCommandLine.h"
#include "host/HostExports.h"
#include "host/HostLibrary.h"
#include "host/HostMainWindow.h"
#include "host/HostSession.h"
#include "host/HostTranslation.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <vector>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace {

// The product's other library in the same folder: libvaltrino_2.so beside
// libvaltrino.so and the reverse; empty when it is not there.
QString productLibraryBeside(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName() == QLatin1String("libvaltrino.so")     ? QStringLiteral("libvaltrino_2.so")
                         : info.fileName() == QLatin1String("libvaltrino_2.so") ? QStringLiteral("libvaltrino.so")
                                                                                : QString();
    const QString other = name.isEmpty() ? QString() : info.dir().filePath(name);
    return !other.isEmpty() && QFileInfo::exists(other) ? other : QString();
}

enum ExitCode { Done = 0, Failed = 1, Usage = 2, Cancelled = 3 };

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// The password: the environment, else the terminal without echo.
QString readPassword(const QString &user)
{
    const QString fromEnvironment = qEnvironmentVariable("VALTRINO_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    FILE *tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        throw Exception(QStringLiteral("Sem terminal para pedir a senha: defina VALTRINO_PASSWORD."));
    std::fprintf(tty, "Senha de %s: ", user.toUtf8().constData());
    std::fflush(tty);
    termios old{};
    const bool isTerminal = tcgetattr(fileno(tty), &old) == 0;
    if (isTerminal) {
        termios noEcho = old;
        noEcho.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fileno(tty), TCSANOW, &noEcho);
    }
    char buffer[512] = {};
    const bool read = std::fgets(buffer, sizeof buffer, tty) != nullptr;
    if (isTerminal)
        tcsetattr(fileno(tty), TCSANOW, &old);
    std::fprintf(tty, "\n");
    std::fclose(tty);
    QString password = read ? QString::fromLocal8Bit(buffer) : QString();
    while (password.endsWith(u'\n') || password.endsWith(u'\r'))
        password.chop(1);
    std::fill(std::begin(buffer), std::end(buffer), '\0');
    return password;
}

int runExport(HostLibrary &library, const HostOptions &options, pg_conn *connection, const HostLogin &login)
{
    const std::optional<ExportacaoBiblioteca> e = library.findExport(options.exportName);
    if (!e)
        throw Exception(QStringLiteral("A biblioteca não exporta %1.").arg(options.exportName));
    // The runners call the library's exports by their addresses: what they
    // throw is copied here, before the library is unloaded.
    CallIntoLibrary([&] {
        out() << runHostExport(*e, HostExportCall{library, options.exportName, options.modal, options.exportArguments,
                                                  connection, options.login.company, &login})
              << Qt::endl;
    });
    return Done;
}

void listExports(HostLibrary &library)
{
    int found = 0;
    for (const ExportacaoBiblioteca &e : library.exportTable())
        if (hostRunner(e.tipo)) {
            out() << "  " << e.nome << "  " << QString::fromUtf8(e.descricao) << Qt::endl;
            ++found;
        }
    if (found == 0)
        out() << "  (nenhuma exportação que este hospedeiro chame; só DBSync e LibExit)" << Qt::endl;
}

int run(QApplication &app, const HostOptions &options)
{
    HostLogin login = options.login;
    login.password = readPassword(login.user);
    HostSession session(login);

    HostLibrary library(options.libraryPath);
    if (options.demo)
        out() << "Biblioteca carregada: " << library.path() << Qt::endl;

    session.handOver(library);
    if (options.demo) {
        out() << "DBSync: conexão entregue (usuário " << login.user << ", empresa " << login.company << ", idioma "
              << login.language << "); linhas *BDE* que ficaram na sessão: "
              << session.exec("SELECT count(*) FROM kavro.kavro_session WHERE name LIKE '*BDE*%'") << Qt::endl;
        out() << "Exportações disponíveis:" << Qt::endl;
        listExports(library);
    } else if (options.list) {
        listExports(library);
    }

    int code = Done;
    if (!options.exportName.isEmpty())
        code = runExport(library, options, session.connection(), login);
    if (options.boletoPdf) {
        QString beneficiario = session.exec("SELECT razao_social FROM kavro_fis.empresa WHERE codigo_empresa = $1",
                                            {QString::number(login.company)});
        if (beneficiario.isEmpty())
            beneficiario = QStringLiteral("Empresa %1").arg(login.company);
        out() << "Boleto de demonstração: " << GerarBoletoDemonstracao(beneficiario) << Qt::endl;
    }
    if (options.exportName.isEmpty() && !options.boletoPdf && !options.demo && !options.list) {
        // The window offers the exports of the product's other library too,
        // when it sits beside this one (libvaltrino.so and libvaltrino_2.so).
        std::unique_ptr<HostLibrary> other;
        const QString otherPath = productLibraryBeside(library.path());
        if (!otherPath.isEmpty()) {
            other = std::make_unique<HostLibrary>(otherPath);
            session.handOver(*other);
        }
        std::vector<HostLibrary *> libraries{&library};
        if (other)
            libraries.push_back(other.get());
        HostMainWindow window(libraries, session.connection(), login.company, &login);
        window.show();
        code = app.exec();
        if (other)
            other->unload();
    }
    {
        // A window the unload frees may still ask something (an error box
        // of a lost connection): scripted, it is closed and named too.
        FechaModaisSemTela fecha;
        library.unload();
        if (const QString exibidos = fecha.texto(); !exibidos.isEmpty())
            out() << exibidos.mid(1) << Qt::endl;
    }
    if (options.demo)
        out() << "LibExit chamado e biblioteca descarregada." << Qt::endl;
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Application::UsaLocalidadeDoProduto();
    const QString defaultLibrary = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/libvaltrino.so"));
    HostOptions options;
    // Portuguese until the command line names another language, so that its
    // own errors are Portuguese too.
    InstalaTraducaoQt(app, options.login.language);
    try {
        options = parseHostCommandLine(QCoreApplication::arguments(), QDir::cleanPath(defaultLibrary));
        InstalaTraducaoQt(app, options.login.language);
    } catch (const HostUsageError &e) {
        if (!e.message.isEmpty())
            err() << "valtrino-host: " << e.message << Qt::endl;
        err() << hostUsage();
        return e.message.isEmpty() ? Done : Usage;
    }
    try {
        return run(app, options);
    } catch (const Abort &) {
        return Cancelled;
    } catch (const std::exception &e) {
        err() << QString::fromUtf8(e.what()) << Qt::endl;
        return Failed;
    }
}
