/*
 * Loads a product library with dlopen, finds its exports by name and calls them through
 * CallIntoLibrary, which turns whatever they throw into the host's own exceptions. A call needs an
 * open handle: symbol() gives nullptr without one, and require() turns that into an Exception.
 * dbSync() and libExit() share exitDue_, which tells unload() whether LibExit must still run
 * before dlclose.
 */
#include "host/HostLibrary.h"

#include "host/HostExports.h"
#include "platform/types/Exception.h"

#include <dlfcn.h>

void CallIntoLibrary(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Abort &) {
        throw Abort();
    } catch (const Exception &failure) {
        throw Exception(failure.message());
    } catch (const std::exception &failure) {
        throw Exception(QString::fromUtf8(failure.what()));
    } catch (...) {
        throw Exception(QStringLiteral("A biblioteca terminou com uma falha desconhecida."));
    }
}

HostLibrary::HostLibrary(const QString &path) : path_(path)
{
    // RTLD_LOCAL: each library keeps its own copy of the shared units (both
    // product libraries carry the foundation), as two separate modules would.
    handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw Exception(QStringLiteral("Não foi possível carregar a biblioteca %1: %2")
                            .arg(path, QString::fromLocal8Bit(dlerror())));
}

HostLibrary::~HostLibrary()
{
    try {
        unload();
    } catch (...) {
        // A failing LibExit while the host goes down: the library is unloaded anyway.
        if (handle_) {
            dlclose(handle_);
            handle_ = nullptr;
        }
    }
}

void *HostLibrary::symbol(const QString &name) const
{
    return handle_ ? dlsym(handle_, name.toLatin1().constData()) : nullptr;
}

std::vector<ExportacaoBiblioteca> HostLibrary::exportTable() const
{
    const auto table = reinterpret_cast<TabelaExportacoesProc>(symbol(QLatin1String(EXPORT_TABELA)));
    if (!table)
        return {};
    int count = 0;
    const ExportacaoBiblioteca *rows = table(&count);
    return std::vector<ExportacaoBiblioteca>(rows, rows + count);
}

std::optional<ExportacaoBiblioteca> HostLibrary::findExport(const QString &name) const
{
    // A row in the table is not enough: its kind needs a runner in this host and its name must
    // resolve as a symbol, so a row without its function is passed over.
    for (const ExportacaoBiblioteca &row : exportTable())
        if (name == QLatin1String(row.nome) && hostRunner(row.tipo) && hasExport(name))
            return row;
    return std::nullopt;
}

void *HostLibrary::require(const QString &name) const
{
    void *s = symbol(name);
    if (!s)
        throw Exception(QStringLiteral("A biblioteca %1 não exporta %2.").arg(path_, name));
    return s;
}

void HostLibrary::dbSync(pg_conn *connection)
{
    auto sync = reinterpret_cast<DBSyncProc>(require(QLatin1String(EXPORT_DBSYNC)));
    CallIntoLibrary([&] { sync(nullptr, connection, nullptr); });
    // Set only once DBSync has returned, so synchronising again after a LibExit makes another
    // LibExit due.
    exitDue_ = true;
}

void HostLibrary::callWindowExport(const QString &name, bool modal)
{
    auto window = reinterpret_cast<WindowExportProc>(require(name));
    CallIntoLibrary([&] { window(nullptr, modal); });
}

void HostLibrary::libExit()
{
    auto exitProc = reinterpret_cast<LibExitProc>(require(QLatin1String(EXPORT_LIBEXIT)));
    // Cleared before the call, so a LibExit that throws is not run twice: the next unload() goes
    // straight to dlclose.
    exitDue_ = false;
    CallIntoLibrary(exitProc);
}

void HostLibrary::unload()
{
    if (!handle_)
        return;
    // When libExit() throws here, the handle stays open and loaded() stays true; the destructor
    // closes it in its handler.
    if (exitDue_)
        libExit();
    dlclose(handle_);
    handle_ = nullptr;
}
