#pragma once

#include "platform/db/DatabaseError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct pg_conn;   // libpq's PGconn
struct pg_result; // libpq's PGresult
class DataSet;

// The connection through which datasets reach the product's database: the
// original's database component, found by its alias.
//
//     Database db("Data_Base");               // registers the alias
//     Query q("data_base");                   // any case finds it
//
// A Database either adopts a connection that someone else opened and keeps
// (the host's, handed over at DBSync) or opens its own from its parameter list.
//
// Parameter list: lines "NAME=value" as the product keeps them (names compared
// without regard to case; the original's driver settings such as
// "SQLPASSTHRU MODE=SHARED AUTOCOMMIT" may be there and are ignored). An own
// connection reads:
//   SERVER NAME  where the database is, in the Easy Connect form the product's
//                server names already used: "host:port/dbname", "host/dbname" or
//                just "dbname". The host may be a name, an address ("[::1]" for
//                IPv6) or the folder of the server's Unix socket
//                ("/var/run/postgresql:5432/valtrino"). The last '/' separates
//                the database name, the last ':' before it the port.
//   HOST, PORT, DBNAME  optional; each overrides that part of SERVER NAME.
//   USER NAME, PASSWORD  the login. The password is only handed to libpq: it is
//                never part of a message, a log line or the connection text.
// What the list leaves out, libpq takes from its environment (PGHOST, PGPORT ...).
// Every connection talks UTF-8 to the server.
//
// Mode: autocommit. Each statement commits on its own unless StartTransaction
// (or a ScopedTransaction) opened a transaction, as the original's "shared
// autocommit" mode had it. InTransaction() asks the connection itself, so it is
// right also for a transaction that the host or a server block opened.
//
// Errors of the server come as EDBEngineError (message, SQLSTATE, constraint ...).
//
// One thread: the user-interface thread, like everything in the product.
class Database
{
public:
    // An empty name registers no alias (a private connection, found by pointer).
    explicit Database(const QString &databaseName = QString());
    ~Database(); // closes its datasets and its own connection; never the adopted one
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The database registered under this alias (case does not matter), or nullptr.
    static Database *FindDatabase(const QString &databaseName);

    const QString &DatabaseName() const { return name_; }
    // Registers the new alias; an alias already taken by another Database throws.
    void SetDatabaseName(const QString &databaseName);

    QStringList &Params() { return params_; }
    const QStringList &Params() const { return params_; }
    void SetParams(const QStringList &params) { params_ = params; }
    // The value of NAME in the parameter list; empty when absent.
    QString ParamValue(const QString &name) const;

    // Runs right after the Database opened its own connection (Open, or a dataset
    // opened while not connected), never when a connection is adopted. When it
    // throws, the exception reaches whoever caused the connect and the
    // connection stays open.
    std::function<void(Database &)> AfterConnect;

    // Opens an own connection from the parameter list (nothing when connected).
    void Open();
    // Opens an own connection to the server, database and login of `other`'s
    // connection (adopted or own), as libpq keeps them in it, also after that
    // connection was lost (nothing when connected). The parameter list is not
    // used; a server that does not answer fails after a few seconds.
    void OpenLike(const Database &other);
    // Closes the datasets, then the own connection; an adopted connection is only
    // let go (its owner closes it).
    void Close();
    bool Connected() const { return conn_ != nullptr; }
    void SetConnected(bool connected) { connected ? Open() : Close(); }

    // Uses a connection opened and kept by someone else (the host). Any own
    // connection is closed first; the after-connect hook does not run. nullptr
    // is the same as Close().
    void Adopt(pg_conn *connection);
    // Lets go of the connection without closing it and returns it (datasets stay
    // as they are; they find the connection again when it is re-adopted).
    pg_conn *Detach();
    pg_conn *Handle() const { return conn_; }
    bool OwnsHandle() const { return owns_; }

    // Transactions. StartTransaction when one is already active throws.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // Datasets that use this database (open or not).
    int DataSetCount() const { return int(dataSets_.size()); }
    DataSet *DataSets(int index) const { return dataSets_.at(index); }
    void CloseDataSets();

    // Runs a statement without parameters and without rows to read (for the
    // platform's own commands; product statements go through Query).
    void ExecuteDirect(const QString &sql);

    // --- for the platform's datasets ---
    // Connects when needed and runs the statement; the result belongs to the
    // caller (PQclear). Server errors throw EDBEngineError with `sql` attached.
    pg_result *execParams(const QByteArray &sql, int count, const unsigned *types, const char *const *values,
                          const int *lengths, const int *formats);
    // Prepared statements of a query: prepare() connects when needed and names
    // the statement on the server; execPrepared() runs it. The connection the
    // statement lives on is Handle() after prepare().
    void prepare(const QByteArray &name, const QByteArray &sql, int count, const unsigned *types);
    pg_result *execPrepared(const QByteArray &name, const QByteArray &sql, int count, const char *const *values,
                            const int *lengths, const int *formats);
    // Lets a prepared statement go (nothing when the connection is another one,
    // or gone; a failure is ignored: the server drops it with the session).
    void deallocate(const QByteArray &name, pg_conn *preparedOn, int pid) noexcept;
    // The server process of the session (0 when not connected). With Handle() it
    // tells one session from the next: a new connection may reuse the old one's
    // address, never together with its process.
    int sessionPid() const;
    void attachDataSet(DataSet *dataSet);
    void detachDataSet(DataSet *dataSet);

private:
    void registerName(const QString &name);
    void unregisterName();
    void ensureConnected();
    void adoptOwn(pg_conn *connection);

    QString name_;
    QStringList params_;
    pg_conn *conn_ = nullptr;
    bool owns_ = false;
    QList<DataSet *> dataSets_;
};

// A transaction for one block of code: started by the constructor, rolled back
// by the destructor unless Commit() ran. Cached updates are applied inside one:
//
//     ScopedTransaction t(db);
//     q.ApplyUpdates();      // throws: the destructor rolls back, updates stay pending
//     t.Commit();
//     q.CommitUpdates();
class ScopedTransaction
{
public:
    explicit ScopedTransaction(Database &database);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction &) = delete;
    ScopedTransaction &operator=(const ScopedTransaction &) = delete;

    void Commit();
    void Rollback();

private:
    Database &database_;
    bool done_ = false;
};

// A read-only transaction around a look-up whose text the user shaped (the
// free condition of a filter): the server refuses any write or row lock made
// inside it. Inside a caller's transaction nothing is done (the caller's
// writes must go on); the destructor rolls back.
class ScopedReadOnly
{
public:
    explicit ScopedReadOnly(Database &database);
    ~ScopedReadOnly();
    ScopedReadOnly(const ScopedReadOnly &) = delete;
    ScopedReadOnly &operator=(const ScopedReadOnly &) = delete;

private:
    Database &database_;
    bool active_;
};

// Statement-level protection inside a caller's transaction: a failing
// statement aborts a whole PostgreSQL transaction, so a step that may fail
// while the caller keeps its transaction open (a look-up that also writes)
// runs after a savepoint; the destructor rolls back to it unless Release()
// ran, and the caller's transaction goes on. Outside a transaction the
// connection is in autocommit and nothing is done.
class ScopedSavepoint
{
public:
    ScopedSavepoint(Database &database, const QString &name);
    ~ScopedSavepoint();
    ScopedSavepoint(const ScopedSavepoint &) = delete;
    ScopedSavepoint &operator=(const ScopedSavepoint &) = delete;

    void Release();

private:
    Database &database_;
    QString name_;
    bool active_;
};
