/*
 * Keeps one libpq connection per Database, along with a list of the databases by name, and turns
 * failed statements into EDBEngineError. The connection comes from the parameter lines, from
 * another database's settings, or from outside through Adopt(); owns_ tells whether Close()
 * finishes it. Statements run through execParams(), prepare() and execPrepared(), which open the
 * connection when there is none. Transaction calls go through ExecuteDirect() and read their state
 * from libpq instead of keeping a flag. The scoped classes undo in their destructors what was not
 * committed or released.
 */
#include "platform/db/Database.h"

#include "platform/db/DataSet.h"

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace {

// Built on first use, so a Database constructed during static initialization already finds it. The
// pointers are not owned; each database removes itself in its destructor.
QList<Database *> &registry()
{
    static QList<Database *> databases;
    return databases;
}

// Accepts a null result, which libpq returns when it cannot produce one, and gives a null string
// then.
QString field(const PGresult *res, int code)
{
    const char *v = res ? PQresultErrorField(res, code) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

// Copies every text out of `res` but does not free it: the callers' guards clear it while the
// exception unwinds.
[[noreturn]] void throwServerError(PGconn *conn, const PGresult *res, const QByteArray &sql)
{
    EDBEngineError::Details d;
    d.sqlState = field(res, PG_DIAG_SQLSTATE);
    d.detail = field(res, PG_DIAG_MESSAGE_DETAIL);
    d.hint = field(res, PG_DIAG_MESSAGE_HINT);
    d.constraintName = field(res, PG_DIAG_CONSTRAINT_NAME);
    d.tableName = field(res, PG_DIAG_TABLE_NAME);
    d.columnName = field(res, PG_DIAG_COLUMN_NAME);
    d.statement = QString::fromUtf8(sql);
    QString message = field(res, PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty()) {
        // No answer from the server: the connection itself failed.
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        // A lost connection carries no SQLSTATE of its own, so callers get the standard
        // connection-failure code to test for.
        if (d.sqlState.isEmpty() && PQstatus(conn) == CONNECTION_BAD)
            d.sqlState = QStringLiteral("08006");
    }
    throw EDBEngineError(message, std::move(d));
}

// Connection options as parallel arrays, each key held once. An empty value is ignored instead of
// erasing, so a later source overrides an earlier one only where it says something.
struct Settings
{
    std::vector<QByteArray> keys, values;
    void set(const char *key, const QString &value)
    {
        if (value.isEmpty())
            return;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                values[i] = value.toUtf8();
                return;
            }
        }
        keys.emplace_back(key);
        values.push_back(value.toUtf8());
    }
    QByteArray value(const char *key) const
    {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key)
                return values[i];
        return {};
    }
};

// SERVER NAME in the Easy Connect form: [host[:port]/]dbname.
void splitServerName(const QString &server, Settings &s)
{
    const qsizetype slash = server.lastIndexOf(u'/');
    if (slash < 0) {
        s.set("dbname", server.trimmed());
        return;
    }
    QString hostPort = server.left(slash).trimmed();
    s.set("dbname", server.mid(slash + 1).trimmed());
    QString port;
    const qsizetype colon = hostPort.lastIndexOf(u':');
    const qsizetype bracket = hostPort.lastIndexOf(u']');
    // A colon inside brackets belongs to an IPv6 address. In "[::1]:5433" the last colon (5) is
    // after the bracket (4), so the port is 5433 and the host becomes "::1"; in "[::1]" the last
    // colon (2) is before it and there is no port.
    if (colon > bracket && colon >= 0) {
        port = hostPort.mid(colon + 1);
        hostPort.truncate(colon);
    }
    if (hostPort.startsWith(u'[') && hostPort.endsWith(u']'))
        hostPort = hostPort.mid(1, hostPort.size() - 2);
    s.set("host", hostPort);
    s.set("port", port);
}

// A new connection with the settings; a failure is an EDBEngineError (08001).
PGconn *connectWith(Settings &s)
{
    // Set last, so it also replaces an encoding OpenLike() copied from the other connection; the
    // conversions here all assume UTF-8.
    s.set("client_encoding", QStringLiteral("UTF8"));
    s.set("fallback_application_name", QStringLiteral("valtrino"));
    std::vector<const char *> keys, values;
    for (size_t i = 0; i < s.keys.size(); ++i) {
        keys.push_back(s.keys[i].constData());
        values.push_back(s.values[i].constData());
    }
    // libpq finds the end of both arrays by a null key. The pointers lead into `s`, which must
    // stay unchanged until the connection call returns.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // expand_dbname = 0: a database name is only a name, never read as connection settings.
    PGconn *conn = PQconnectdbParams(keys.data(), values.data(), 0);
    // A failed attempt still returns an object to be freed, and its message lives inside it: the
    // reason is copied before PQfinish.
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString reason = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        EDBEngineError::Details d;
        d.sqlState = QStringLiteral("08001");
        throw EDBEngineError(QStringLiteral("Não foi possível conectar ao banco de dados: %1").arg(reason),
                             std::move(d));
    }
    return conn;
}

} // namespace

QString EDBEngineError::technicalText() const
{
    QStringList lines{message()};
    auto add = [&](const char *label, const QString &v) {
        if (!v.isEmpty())
            lines << QString::fromUtf8(label) + v;
    };
    add("SQLSTATE: ", details_.sqlState);
    add("Detalhe: ", details_.detail);
    add("Dica: ", details_.hint);
    add("Restrição: ", details_.constraintName);
    add("Tabela: ", details_.tableName);
    add("Coluna: ", details_.columnName);
    add("SQL: ", details_.statement);
    return lines.join(u'\n');
}

Database::Database(const QString &databaseName)
{
    registerName(databaseName);
}

// The datasets close while the connection still exists; those still attached then hear through
// databaseGone() that this object is going.
Database::~Database()
{
    Close();
    for (DataSet *ds : std::as_const(dataSets_))
        ds->databaseGone(this);
    unregisterName();
}

// Unnamed databases are registered too but skipped here, so an empty name finds nothing.
Database *Database::FindDatabase(const QString &databaseName)
{
    for (Database *db : std::as_const(registry()))
        if (!db->name_.isEmpty() && db->name_.compare(databaseName, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

void Database::SetDatabaseName(const QString &databaseName)
{
    // Same name, perhaps in another case: only the spelling changes, and the place in the registry
    // is kept.
    if (databaseName.compare(name_, Qt::CaseInsensitive) == 0) {
        name_ = databaseName;
        return;
    }
    registerName(databaseName);
}

// The duplicate check comes before anything changes, so a refused name leaves the database
// registered under its old one.
void Database::registerName(const QString &name)
{
    if (!name.isEmpty()) {
        Database *other = FindDatabase(name);
        if (other && other != this)
            throw EDatabaseError(QStringLiteral("Nome de banco de dados duplicado: '%1'").arg(name));
    }
    unregisterName();
    name_ = name;
    registry().append(this);
}

void Database::unregisterName()
{
    registry().removeAll(this);
    name_.clear();
}

// The first matching line wins. Spaces around the name are ignored, but the value is everything
// after the first '=', untouched: "PASSWORD=a=b" gives "a=b".
QString Database::ParamValue(const QString &name) const
{
    for (const QString &line : params_) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

void Database::Open()
{
    if (conn_)
        return;
    Settings s;
    // The separate parameters come after SERVER NAME and override its parts. With "db1:5433/sales"
    // and PORT=5440, the host stays db1, the database stays sales and the port becomes 5440.
    splitServerName(ParamValue(QStringLiteral("SERVER NAME")), s);
    s.set("host", ParamValue(QStringLiteral("HOST")));
    s.set("port", ParamValue(QStringLiteral("PORT")));
    s.set("dbname", ParamValue(QStringLiteral("DBNAME")));
    s.set("user", ParamValue(QStringLiteral("USER NAME")));
    s.set("password", ParamValue(QStringLiteral("PASSWORD")));
    adoptOwn(connectWith(s));
}

// Opens a second, independent session with the options the other connection is really using, so it
// works even when that one was adopted and has no parameter lines.
void Database::OpenLike(const Database &other)
{
    if (conn_)
        return;
    if (!other.conn_)
        throw EDatabaseError(QStringLiteral("A conexão de origem não está aberta."));
    Settings s;
    PQconninfoOption *options = PQconninfo(other.conn_);
    if (!options)
        throw EDatabaseError(QStringLiteral("Sem memória para ler os parâmetros da conexão."));
    for (const PQconninfoOption *o = options; o->keyword; ++o)
        if (o->val && *o->val)
            s.set(o->keyword, QString::fromUtf8(o->val));
    PQconninfoFree(options);
    // A server that does not answer must not hold the caller for long.
    if (s.value("connect_timeout").isEmpty())
        s.set("connect_timeout", QStringLiteral("10"));
    adoptOwn(connectWith(s));
}

// The connection is in place before AfterConnect runs, so a handler can execute statements without
// ensureConnected() opening another.
void Database::adoptOwn(pg_conn *connection)
{
    conn_ = connection;
    owns_ = true;
    if (AfterConnect)
        AfterConnect(*this);
}

// Datasets go first, while the connection can still serve them. A borrowed connection is only
// forgotten; its owner finishes it.
void Database::Close()
{
    CloseDataSets();
    if (conn_ && owns_)
        PQfinish(conn_);
    conn_ = nullptr;
    owns_ = false;
}

// The caller keeps ownership and must keep the connection alive while it is used here. The
// previous connection is closed before the new one is checked, so a refused one leaves the
// database closed. AfterConnect does not run.
void Database::Adopt(pg_conn *connection)
{
    if (connection == conn_)
        return;
    Close();
    if (!connection)
        return;
    if (PQstatus(connection) != CONNECTION_OK)
        throw EDatabaseError(QStringLiteral("A conexão recebida não está aberta."));
    // The layer reads and writes UTF-8.
    const char *encoding = PQparameterStatus(connection, "client_encoding");
    if (!encoding || qstrcmp(encoding, "UTF8") != 0)
        PQsetClientEncoding(connection, "UTF8");
    conn_ = connection;
    owns_ = false;
}

// Hands the connection over without closing it or the datasets; if it was owned, finishing it is
// now the caller's duty.
pg_conn *Database::Detach()
{
    pg_conn *c = conn_;
    conn_ = nullptr;
    owns_ = false;
    return c;
}

void Database::ensureConnected()
{
    if (!conn_)
        Open();
}

// A failed transaction counts as active because it still needs a ROLLBACK. A broken connection
// reports an unknown status, which gives false.
bool Database::InTransaction() const
{
    if (!conn_)
        return false;
    const PGTransactionStatusType st = PQtransactionStatus(conn_);
    return st == PQTRANS_INTRANS || st == PQTRANS_INERROR || st == PQTRANS_ACTIVE;
}

void Database::StartTransaction()
{
    ensureConnected();
    if (InTransaction())
        throw EDatabaseError(QStringLiteral("Já existe uma transação ativa."));
    ExecuteDirect(QStringLiteral("BEGIN"));
}

void Database::Commit()
{
    if (!InTransaction())
        throw EDatabaseError(QStringLiteral("Não há transação ativa."));
    // After a failed statement the server answers COMMIT with a rollback and no
    // error; the caller must not take that for a saved transaction.
    const bool failed = PQtransactionStatus(conn_) == PQTRANS_INERROR;
    // The transaction is already over when this exception arrives, so calling Rollback() in
    // response would throw as well.
    if (failed) {
        ExecuteDirect(QStringLiteral("ROLLBACK"));
        throw EDatabaseError(
            QStringLiteral("A transação foi desfeita: uma instrução falhou antes da confirmação."));
    }
    ExecuteDirect(QStringLiteral("COMMIT"));
}

void Database::Rollback()
{
    if (!InTransaction())
        throw EDatabaseError(QStringLiteral("Não há transação ativa."));
    ExecuteDirect(QStringLiteral("ROLLBACK"));
}

void Database::CloseDataSets()
{
    // Closing may run handlers that open or close other datasets: work on a copy.
    const QList<DataSet *> sets = dataSets_;
    // A handler may have detached, even destroyed, a dataset of the copy; the pointer is used only
    // while the live list still holds it.
    for (DataSet *ds : sets)
        if (dataSets_.contains(ds))
            ds->Close();
}

// Uses the extended protocol, which accepts a single statement per call.
void Database::ExecuteDirect(const QString &sql)
{
    PQclear(execParams(sql.toUtf8(), 0, nullptr, nullptr, nullptr, nullptr));
}

// Results come back in text format, and the caller must PQclear the one returned. A null result is
// treated as a fatal error.
pg_result *Database::execParams(const QByteArray &sql, int count, const unsigned *types, const char *const *values,
                                const int *lengths, const int *formats)
{
    ensureConnected();
    PGresult *res = PQexecParams(conn_, sql.constData(), count, types, values, lengths, formats, 0);
    const ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK)
        return res;
    std::unique_ptr<PGresult, decltype(&PQclear)> guard(res, &PQclear);
    if (st == PGRES_COPY_IN || st == PGRES_COPY_OUT || st == PGRES_COPY_BOTH) {
        throw EDatabaseError(QStringLiteral("Instrução COPY não é suportada por esta camada."));
    }
    throwServerError(conn_, res, sql);
}

void Database::prepare(const QByteArray &name, const QByteArray &sql, int count, const unsigned *types)
{
    ensureConnected();
    PGresult *res = PQprepare(conn_, name.constData(), sql.constData(), count, types);
    std::unique_ptr<PGresult, decltype(&PQclear)> guard(res, &PQclear);
    if (!res || PQresultStatus(res) != PGRES_COMMAND_OK)
        throwServerError(conn_, res, sql);
}

// `sql` is not sent; it only supplies the statement text for the error.
pg_result *Database::execPrepared(const QByteArray &name, const QByteArray &sql, int count,
                                  const char *const *values, const int *lengths, const int *formats)
{
    ensureConnected();
    PGresult *res = PQexecPrepared(conn_, name.constData(), count, values, lengths, formats, 0);
    const ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK)
        return res;
    std::unique_ptr<PGresult, decltype(&PQclear)> guard(res, &PQclear);
    throwServerError(conn_, res, sql);
}

int Database::sessionPid() const
{
    return conn_ ? PQbackendPID(conn_) : 0;
}

// The statement exists only in the session that prepared it. The process id is compared as well as
// the pointer, since a new connection may reuse the address of a freed one. In a failed
// transaction the server would refuse the command. Its result is ignored.
void Database::deallocate(const QByteArray &name, pg_conn *preparedOn, int pid) noexcept
{
    if (!conn_ || conn_ != preparedOn || sessionPid() != pid || PQtransactionStatus(conn_) == PQTRANS_INERROR)
        return;
    PQclear(PQexec(conn_, ("DEALLOCATE " + name).constData()));
}

void Database::attachDataSet(DataSet *dataSet)
{
    if (!dataSets_.contains(dataSet))
        dataSets_.append(dataSet);
}

void Database::detachDataSet(DataSet *dataSet)
{
    dataSets_.removeAll(dataSet);
}

// Throws when a transaction is already active, so these cannot be nested; ScopedSavepoint serves
// inside one.
ScopedTransaction::ScopedTransaction(Database &database) : database_(database)
{
    database_.StartTransaction();
}

ScopedTransaction::~ScopedTransaction()
{
    if (done_ || !database_.InTransaction())
        return;
    try {
        database_.Rollback();
    } catch (...) {
        // A destructor must not throw; a lost connection has rolled back anyway.
    }
}

void ScopedTransaction::Commit()
{
    // Set before the attempt: if Commit() throws, the destructor leaves the transaction alone,
    // Commit() having already rolled back a failed one.
    done_ = true;
    database_.Commit();
}

void ScopedTransaction::Rollback()
{
    done_ = true;
    if (database_.InTransaction())
        database_.Rollback();
}

// Inside an existing transaction it does nothing, leaving that transaction's mode and end to
// whoever started it.
ScopedReadOnly::ScopedReadOnly(Database &database) : database_(database), active_(!database.InTransaction())
{
    if (active_)
        database_.ExecuteDirect(QStringLiteral("BEGIN READ ONLY"));
}

ScopedReadOnly::~ScopedReadOnly()
{
    if (!active_ || !database_.InTransaction())
        return;
    try {
        database_.ExecuteDirect(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // A destructor must not throw; the failure that brought us here is the one reported.
    }
}

// The name goes into the SQL as given, so it must be a valid identifier. Outside a transaction the
// server refuses SAVEPOINT, hence the inactive case.
ScopedSavepoint::ScopedSavepoint(Database &database, const QString &name)
    : database_(database), name_(name), active_(database.InTransaction())
{
    if (active_)
        database_.ExecuteDirect(QStringLiteral("SAVEPOINT ") + name_);
}

// Rolling back to the savepoint also makes a failed transaction usable again, keeping the work
// done before it.
ScopedSavepoint::~ScopedSavepoint()
{
    if (!active_ || !database_.InTransaction())
        return;
    try {
        database_.ExecuteDirect(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
    } catch (...) {
        // A destructor must not throw; the failure that brought us here is the one reported.
    }
}

void ScopedSavepoint::Release()
{
    if (active_)
        database_.ExecuteDirect(QStringLiteral("RELEASE SAVEPOINT ") + name_);
    // Cleared only after RELEASE succeeds; if that throws, the destructor still rolls back to the
    // savepoint.
    active_ = false;
}
