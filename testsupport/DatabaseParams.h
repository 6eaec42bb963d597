#pragma once

#include "testsupport/TestDatabase.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// The parameter list with which a platform/db Database opens its own connection
// to the test binary's database copy, as a product login (empty: the
// administrator, who needs no password):
//     Database db("Data_Base");
//     db.SetParams(testsupport::databaseParams("ANA"));
//     db.Open();
inline QStringList databaseParams(const std::string &user = "ANA")
{
    QStringList params{
        QStringLiteral("SERVER NAME=%1:%2/%3")
            .arg(QString::fromStdString(serverHost()), QString::fromStdString(serverPort()),
                 QString::fromStdString(databaseName())),
        QStringLiteral("USER NAME=%1").arg(QString::fromStdString(user.empty() ? "postgres" : user))};
    if (!user.empty())
        params << QStringLiteral("PASSWORD=%1").arg(QString::fromStdString(demoPassword()));
    return params;
}

} // namespace testsupport
