/*
 * Gives each test process a private database, copied from a template, and the connections to reach
 * it. The environment's SetUp finds the cluster, fills g_host, g_port and g_database, and creates
 * the copy; TearDown drops it. The other functions read those three globals, so they are of use
 * only after SetUp has run. Each statement goes through execOn on a connection of its own, so
 * session settings and temporary tables do not last from one call to the next.
 */
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {
namespace {

std::string g_host;
std::string g_port;
std::string g_database;

// Returns the first line only, without its line break; a file that cannot be opened gives empty
// text, which locateCluster treats as "not there".
std::string readFile(const std::string &path)
{
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

// A variable that is set but empty counts as unset.
std::string envOr(const char *name, const std::string &fallback)
{
    const char *v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

// Where ./test or scripts/pg.sh put the cluster, when the binary runs by hand.
void locateCluster()
{
    const std::string location = readFile(std::string(VALTRINO_BUILD_DIR) + "/pg/location");
    g_host = envOr("VALTRINO_PGHOST", location.empty() ? "" : location + "/run");
    g_port = envOr("VALTRINO_PGPORT", location.empty() ? "" : readFile(location + "/port"));
    if (g_host.empty() || g_port.empty())
        throw std::runtime_error("the private database cluster is not running: start it with scripts/pg.sh start");
}

// Quotes a value for a libpq connection string, where a quote or backslash takes a backslash
// before it: O'x becomes 'O\'x'.
std::string quoteConn(const std::string &v)
{
    std::string out = "'";
    for (char c : v) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

// Runs the statement; returns the first column of its first row (empty
// without rows).
std::string execOn(const std::string &conninfo, const std::string &sql)
{
    PGconn *conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(conn);
        // libpq needs PQfinish even after a failed connection; the message is copied first because
        // it belongs to the connection.
        PQfinish(conn);
        throw std::runtime_error("test database connection failed: " + msg);
    }
    PGresult *res = PQexec(conn, sql.c_str());
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
    std::string msg = ok ? "" : PQerrorMessage(conn);
    // Copied before PQclear frees the result. An SQL NULL also comes back as empty text.
    const std::string first = ok && PQntuples(res) > 0 && PQnfields(res) > 0 ? PQgetvalue(res, 0, 0) : "";
    PQclear(res);
    PQfinish(conn);
    if (!ok)
        throw std::runtime_error("test database statement failed: " + msg + "\n" + sql);
    return first;
}

std::string adminConn(const std::string &db)
{
    return "host=" + quoteConn(g_host) + " port=" + g_port + " user=postgres dbname=" + quoteConn(db);
}

class DatabaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        locateCluster();
        std::random_device rd;
        std::ostringstream name;
        // Process id and a random number from 0 to 99999, as in t_4711_123, keep test binaries
        // running side by side apart. Lower-case letters, digits and underscores need no quoting
        // in SQL.
        name << "t_" << getpid() << "_" << (rd() % 100000);
        g_database = name.str();
        // Issued from the "postgres" database, because PostgreSQL refuses to copy a template while
        // other sessions are connected to it.
        execOn(adminConn("postgres"), "CREATE DATABASE " + g_database + " TEMPLATE " + templateName());
    }
    void TearDown() override
    {
        // The name is still empty if the cluster was not found. FORCE ends sessions that tests
        // left open, which would otherwise block the drop.
        if (!g_database.empty() && !std::getenv("VALTRINO_KEEP_TEST_DB"))
            execOn(adminConn("postgres"), "DROP DATABASE IF EXISTS " + g_database + " WITH (FORCE)");
    }
};

} // namespace

std::string connectionString(const std::string &user, const std::string &password)
{
    // No user means the administrator's connection; a user without a password gets the demo
    // password.
    if (user.empty())
        return adminConn(g_database);
    return "host=" + quoteConn(g_host) + " port=" + g_port + " dbname=" + quoteConn(g_database) +
           " user=" + quoteConn(user) + " password=" + quoteConn(password.empty() ? demoPassword() : password);
}

const std::string &databaseName() { return g_database; }
const std::string &serverHost() { return g_host; }
const std::string &serverPort() { return g_port; }

std::string demoPassword() { return envOr("VALTRINO_DEMO_PASSWORD", ""); }

void execAdmin(const std::string &sql) { execOn(adminConn(g_database), sql); }

std::string valueAdmin(const std::string &sql) { return execOn(adminConn(g_database), sql); }

void execAdminOn(const std::string &database, const std::string &sql) { execOn(adminConn(database), sql); }

std::string valueAdminOn(const std::string &database, const std::string &sql) { return execOn(adminConn(database), sql); }

// Leaves the login with just the listed companies that exist; `empresas` is a comma-separated list
// of codes such as "1,2". With empty text the login keeps none, and the insert is skipped because
// "IN ()" is not valid SQL.
void soEmpresas(const std::string &login, const std::string &empresas)
{
    execAdmin("DELETE FROM kavro.usuario_empresa WHERE usuario = '" + login + "'");
    if (!empresas.empty())
        execAdmin("INSERT INTO kavro.usuario_empresa SELECT '" + login + "', codigo_empresa FROM kavro_fis.empresa"
                  " WHERE codigo_empresa IN (" + empresas + ")");
}

// Adds the companies the login lacks; rows already there are passed over by ON CONFLICT.
void todasEmpresas(const std::string &login)
{
    execAdmin("INSERT INTO kavro.usuario_empresa SELECT '" + login + "', codigo_empresa FROM kavro_fis.empresa"
              " ON CONFLICT DO NOTHING");
}

std::string templateName() { return envOr("VALTRINO_TEMPLATE_DB", "valtrino_template"); }

::testing::Environment *makeDatabaseEnvironment() { return new DatabaseEnvironment; }

} // namespace testsupport
