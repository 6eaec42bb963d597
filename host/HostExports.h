#pragma once

#include <QMap>
#include <QString>

#include <vector>

class HostLibrary;
struct pg_conn;

// Values of the export-specific options given on the command line
// (option name without the dashes -> value).
using ExportArguments = QMap<QString, QString>;

// What the host does around one export call: its runner calls the export with
// the host objects it needs and returns what the export produced, as text.
struct HostExportCall {
    HostLibrary &library;
    QString name;
    bool modal;
    const ExportArguments &arguments;
    pg_conn *connection = nullptr; // the host's session, for exports that read host queries
};
using ExportRunner = QString (*)(const HostExportCall &call);

// The product's exports the host knows how to call, with their runner.
struct HostExport {
    const char *name;
    const char *description;
    ExportRunner run;
};
const std::vector<HostExport> &hostExports();
const HostExport *findHostExport(const QString &name);

// Options that exports read besides the common ones ("--lote N"): an issue
// that adds an export with arguments adds its options to this table.
struct ExportOption {
    const char *name;       // without the leading dashes
    const char *valueName;  // shown in the usage text
    const char *help;
};
const std::vector<ExportOption> &exportOptions();
