#pragma once

#include <QString>
#include <QStringList>

struct pg_conn;
class HostLibrary;

// The host's own database session: a product login, the product role and
// settings enabled, the current company set, and the connection parameters
// left in the session table for the library's DBSync.
struct HostLogin {
    QString server;   // SERVER NAME as the product keeps it: "host:port/dbname", "host/dbname" or "dbname"
    QString user;
    QString password; // never printed
    int company = 1;
    int language = 1;
};

class HostSession
{
public:
    // Connects and sets the session up; throws Exception with the server's message.
    explicit HostSession(const HostLogin &login);
    ~HostSession();
    HostSession(const HostSession &) = delete;
    HostSession &operator=(const HostSession &) = delete;

    pg_conn *connection() const { return conn_; }

    // Writes the rows "*BDE*SERVER NAME", "*BDE*USER NAME", "*BDE*PASSWORD",
    // "*BDE*DEFAULT COMPANY" and "*BDE*LANGUAGE" (n_value 1 to 5) into
    // KAVRO.KAVRO_SESSION; the library reads and deletes them at DBSync.
    // Rows that sessions already ended left behind are removed first.
    void writeSessionRows();
    // Removes this session's "*BDE*" rows (a DBSync that worked left none).
    void removeSessionRows();

    // Writes the session rows and hands the connection to the library's
    // DBSync. When DBSync fails the rows are removed before its exception
    // goes on: the login's password never outlives a failed hand-over.
    void handOver(HostLibrary &library);

    // Runs one statement with bound text parameters; returns the first column
    // of the first row (empty when none).
    QString exec(const char *sql, const QStringList &params = {});

private:
    HostLogin login_;
    pg_conn *conn_ = nullptr;
};
