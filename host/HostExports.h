#pragma once

#include "host_api/Exportacoes.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimer>

class HostLibrary;
class QWidget;
struct HostLogin;
struct pg_conn;

// Values of the export-specific options given on the command line
// (option name without the dashes -> value; the options are the contract's
// OpcoesExportacao).
using ExportArguments = QMap<QString, QString>;

// What the host does around one export call: its runner calls the export with
// the host objects it needs and returns what the export produced, as text.
struct HostExportCall {
    HostLibrary &library;
    QString name;
    bool modal;
    const ExportArguments &arguments;
    pg_conn *connection = nullptr; // the host's session, for exports that read host queries
    int company = 1;               // the session's company (--company)
    const HostLogin *login = nullptr; // the login, for exports that take a connection of their own
};
using ExportRunner = QString (*)(const HostExportCall &call);

// The host's runner of a kind of export; nullptr for a kind this host does not
// know how to call. A new kind of export adds its runner here.
ExportRunner hostRunner(TipoExportacao kind);

// Whether the host has a screen (not the offscreen or minimal platform): a
// host with one asks for what the command line did not give and shows the
// library's dialogs; without one it runs scripted.
bool hostHasScreen();

// Scripted (no screen): while it lives, each modal window or box that comes
// up is closed once it is up and named in texto() ("\nExibido: ..."); one
// whose close keeps failing is ended on the third try. With a screen it
// does nothing. An export's runner keeps one around the call, and the host
// one around the library's unload (a window freed then may still ask).
class FechaModaisSemTela
{
public:
    FechaModaisSemTela();
    FechaModaisSemTela(const FechaModaisSemTela &) = delete;
    FechaModaisSemTela &operator=(const FechaModaisSemTela &) = delete;
    // Stops closing; the windows and boxes closed, one "\nExibido: ..." each.
    QString texto();

private:
    QTimer fecha_;
    QStringList exibidos_;
    QHash<const QWidget *, int> tentativas_;
};

// Calls the library's export by its row of the library's export table.
QString runHostExport(const ExportacaoBiblioteca &row, const HostExportCall &call);
