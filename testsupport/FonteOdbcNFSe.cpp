/*
 * Runs a shell script that builds a database and its ODBC set-up, and turns the exports it prints
 * into a map of environment variables. The constructor completes this or throws; ambiente_ then
 * serves child programs directly, or this process through aplicaNoProcesso. The destructor drops
 * the database by the name that was passed to the script.
 */
#include "testsupport/FonteOdbcNFSe.h"

#include "testsupport/TestDatabase.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <cstdlib>
#include <stdexcept>

namespace testsupport {

FonteOdbcNFSe::FonteOdbcNFSe() : banco_(databaseName() + "_tspdnfse")
{
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VALTRINO_PGHOST"), QString::fromStdString(serverHost()));
    env.insert(QStringLiteral("VALTRINO_PGPORT"), QString::fromStdString(serverPort()));
    // A value inherited from the caller's environment must not reach the script.
    env.remove(QStringLiteral("VALTRINO_EDOC_NFSE_DSN"));
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(VALTRINO_ODBC_NFSE_SCRIPT), {QString::fromStdString(banco_), pasta_.path()});
    // False after 60 seconds, and also when the script could not be started.
    const bool terminou = script.waitForFinished(60000);
    const QString saida = QString::fromUtf8(script.readAll());
    if (!terminou || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        throw std::runtime_error("scripts/odbc-nfse.sh failed:\n" + saida.toStdString());
    // Its exports, one a line: export NAME='value'.
    static const QRegularExpression exporta(QStringLiteral("^export (\\w+)='([^']*)'$"), QRegularExpression::MultilineOption);
    // The line export ODBCINI='/tmp/a' becomes the pair ODBCINI, /tmp/a; lines of another shape
    // are skipped.
    for (auto m = exporta.globalMatch(saida); m.hasNext();) {
        const auto achado = m.next();
        ambiente_.insert(achado.captured(1), achado.captured(2));
    }
    if (!ambiente_.contains(QStringLiteral("ODBCINI")))
        throw std::runtime_error("scripts/odbc-nfse.sh exported no ODBCINI:\n" + saida.toStdString());
}

FonteOdbcNFSe::~FonteOdbcNFSe()
{
    try {
        // FORCE ends sessions still connected, which would otherwise make the drop fail.
        execAdminOn("postgres", "DROP DATABASE IF EXISTS " + banco_ + " WITH (FORCE)");
    } catch (const std::exception &) {
        // The cluster is gone already: nothing left to drop.
    }
}

void FonteOdbcNFSe::aplicaNoProcesso() const
{
    for (auto i = ambiente_.cbegin(); i != ambiente_.cend(); ++i)
        setenv(i.key().toUtf8().constData(), i.value().toUtf8().constData(), 1);
}

std::string FonteOdbcNFSe::linha(const std::string &rps) const
{
    // concat_ws skips NULL columns without leaving an empty place, so a row with only situacao and
    // nnota set gives two parts, not five.
    return valueAdminOn(banco_, "SELECT concat_ws('|', situacao, nprotocolo, dtautorizacao::date, nnota, codverificacao) "
                                "FROM \"TspdNFSe\" WHERE nrps = '" + rps + "'");
}

} // namespace testsupport
