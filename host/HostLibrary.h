#pragma once

#include "host_api/Exportacoes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Runs a call into a product library. What the call throws leaves as the
// host's own copy (an Exception with the same message, Abort as Abort): the
// library's exception object is destroyed by the library's code, which is
// gone once the library is unloaded, and an unload can come before the
// exception is read (main's handler, a destructor on the way there).
void CallIntoLibrary(const std::function<void()> &call);

// One product library loaded by the host: dlopen, DBSync, exports by name,
// LibExit, dlclose. Errors of the loader (library or export missing) throw
// Exception; what DBSync, a window export or LibExit throws leaves as the
// host's copy (CallIntoLibrary).
class HostLibrary
{
public:
    explicit HostLibrary(const QString &path);
    ~HostLibrary(); // unloads (after LibExit when the library was synchronised)
    HostLibrary(const HostLibrary &) = delete;
    HostLibrary &operator=(const HostLibrary &) = delete;

    const QString &path() const { return path_; }

    // The export's address, or nullptr when the library has no such export.
    void *symbol(const QString &name) const;
    bool hasExport(const QString &name) const { return symbol(name) != nullptr; }

    // The library's export table (TabelaExportacoes): empty for a library
    // without one. The rows' texts live in the library while it is loaded.
    std::vector<ExportacaoBiblioteca> exportTable() const;
    // The row of an export of the table whose kind this host can call.
    std::optional<ExportacaoBiblioteca> findExport(const QString &name) const;

    void dbSync(pg_conn *connection);
    void callWindowExport(const QString &name, bool modal);
    void libExit();
    // LibExit unless it was called already, then dlclose.
    void unload();
    bool loaded() const { return handle_ != nullptr; }

private:
    void *require(const QString &name) const;

    QString path_;
    void *handle_ = nullptr;
    bool exitDue_ = true; // LibExit not yet called
};
