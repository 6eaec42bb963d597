#include "host/HostSession.h"

#include "host/HostLibrary.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"

#include <libpq-fe.h>

#include <vector>

HostSession::HostSession(const HostLogin &login) : login_(login)
{
    // The platform's database opens the connection from the same parameter
    // list the library will receive; the host then keeps the connection.
    Database db;
    db.SetParams({QStringLiteral("SERVER NAME=") + login.server, QStringLiteral("USER NAME=") + login.user,
                  QStringLiteral("PASSWORD=") + login.password});
    db.Open();
    conn_ = db.Detach();

    // The session as the product's host sets it: the product role, the
    // language and number settings, the current company.
    const QString rolePassword = qEnvironmentVariable("VALTRINO_ROLE_PASSWORD");
    if (!rolePassword.isEmpty())
        exec("SELECT kavro.habilita_papel('KAVRO_USER', $1)", {rolePassword});
    exec("SELECT kavro.set_nls_parameters()");
    exec("SELECT kavro.pkg_kavro__set_empresa($1)", {QString::number(login.company)});
}

HostSession::~HostSession()
{
    if (!conn_)
        return;
    try {
        removeSessionRows();
    } catch (const Exception &) {
        // The rows are keyed by this session, which ends now: no later
        // session reads them, and the next host start removes them.
    }
    PQfinish(conn_);
}

QString HostSession::exec(const char *sql, const QStringList &params)
{
    std::vector<QByteArray> values;
    std::vector<const char *> pointers;
    for (const QString &p : params)
        values.push_back(p.toUtf8());
    for (const QByteArray &v : values)
        pointers.push_back(v.constData());
    PGresult *res = PQexecParams(conn_, sql, int(pointers.size()), nullptr, pointers.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char *primary = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY);
        const QString message = QString::fromUtf8(primary ? primary : PQerrorMessage(conn_)).trimmed();
        PQclear(res);
        throw Exception(message);
    }
    QString first;
    if (PQntuples(res) > 0 && PQnfields(res) > 0)
        first = QString::fromUtf8(PQgetvalue(res, 0, 0));
    PQclear(res);
    return first;
}

void HostSession::writeSessionRows()
{
    const QStringList rows[] = {
        {QStringLiteral("*BDE*SERVER NAME"), QStringLiteral("1"), login_.server},
        {QStringLiteral("*BDE*USER NAME"), QStringLiteral("2"), login_.user},
        {QStringLiteral("*BDE*PASSWORD"), QStringLiteral("3"), login_.password},
        {QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("4"), QString::number(login_.company)},
        {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("5"), QString::number(login_.language)},
    };
    exec("SELECT kavro.limpa_sessoes_encerradas()");
    try {
        for (const QStringList &row : rows)
            exec("INSERT INTO kavro.kavro_session (name, n_value, c_value) VALUES ($1, $2, $3)", row);
    } catch (const Exception &) {
        removeSessionRows();
        throw;
    }
}

void HostSession::removeSessionRows()
{
    // A DBSync that failed inside a transaction left it open or aborted:
    // nothing of it is kept, and the deletion must not wait on a commit that
    // never comes.
    const PGTransactionStatusType state = PQtransactionStatus(conn_);
    if (state == PQTRANS_INTRANS || state == PQTRANS_INERROR)
        exec("ROLLBACK");
    exec("DELETE FROM kavro.kavro_session WHERE name LIKE '*BDE*%'");
}

void HostSession::handOver(HostLibrary &library)
{
    writeSessionRows();
    try {
        library.dbSync(conn_);
    } catch (...) {
        try {
            removeSessionRows();
        } catch (const Exception &) {
            // DBSync's own failure is the one to tell.
        }
        throw;
    }
}
