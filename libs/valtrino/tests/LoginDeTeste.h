#pragma once

// The demo login ANA on the test's own database, for the tests that drive a
// product library as the host does.

#include "host/HostSession.h"
#include "testsupport/TestDatabase.h"

inline HostLogin LoginDeTeste(int empresa, int idioma)
{
    HostLogin l;
    l.server = QString::fromStdString(testsupport::serverHost() + ":" + testsupport::serverPort() + "/" +
                                      testsupport::databaseName());
    l.user = QStringLiteral("ANA");
    l.password = QString::fromStdString(testsupport::demoPassword());
    l.company = empresa;
    l.language = idioma;
    return l;
}
