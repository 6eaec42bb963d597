#pragma once

#include "host/HostExports.h"
#include "host/HostSession.h"

#include <QString>
#include <QStringList>

// The host's command line. The password is never an option: it comes from the
// environment variable VALTRINO_PASSWORD or is asked on the terminal.
struct HostOptions {
    QString libraryPath;
    HostLogin login;      // without the password
    QString exportName;   // empty: no export call
    bool modal = true;
    bool list = false;
    bool demo = false;
    bool boletoPdf = false; // write the demonstration boleto's PDF
    ExportArguments exportArguments;
};

// Thrown for a command line that cannot be used; the text says why.
struct HostUsageError {
    QString message;
};

// Parses the arguments (argv[0] included). Throws HostUsageError.
HostOptions parseHostCommandLine(const QStringList &arguments, const QString &defaultLibraryPath);
QString hostUsage();
