/*
 * Exercises the database layer against a live PostgreSQL server, so it needs the server and logins
 * that testsupport describes. An administrator connection creates one small table for the suite
 * and empties it before each test, while the tests themselves work through an ordinary login. The
 * fixture's database is given its parameters but not opened; the first query or an explicit Open
 * connects it. Where a test must prove what was really committed or who owns a connection, it uses
 * a second session or a raw libpq handle.
 */
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "testsupport/DatabaseParams.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

// GoogleTest builds a new fixture object for each test, so db and its alias are created afresh
// every time. Queries local to a test are destroyed before db, which they refer to.
class DatabaseTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the suite. The grant is needed because the tests do not log in as the
        // administrator that creates the table. The constraint has an explicit name because a test
        // below expects to find it in the error.
        testsupport::execAdmin(R"(
            CREATE TABLE kavro.teste_conexao (codigo integer CONSTRAINT teste_conexao_pk PRIMARY KEY, nome varchar(20));
            GRANT SELECT, INSERT, UPDATE, DELETE ON kavro.teste_conexao TO "KAVRO_USER";
        )");
    }
    void SetUp() override
    {
        // Rows committed by an earlier test outlive it, so the table is emptied here; the tests
        // count on starting with no rows.
        testsupport::execAdmin("DELETE FROM kavro.teste_conexao");
        db.SetParams(testsupport::databaseParams("ANA"));
    }

    // Returns the first column of the first row as text, connecting first if needed. Numbers
    // therefore compare as strings, such as "7".
    static QString scalar(Database &db, const QString &sql)
    {
        Query q(db);
        q.SQL->Add(sql);
        q.Open();
        return q.Fields(0).AsString();
    }

    Database db{"Data_Base"};
};

TEST_F(DatabaseTest, AliasIsFoundInAnyCaseAndCannotBeTakenTwice)
{
    EXPECT_EQ(Database::FindDatabase("data_base"), &db);
    EXPECT_EQ(Database::FindDatabase("DATA_BASE"), &db);
    EXPECT_EQ(Database::FindDatabase("outro"), nullptr);
    // The alias differs only in case from the fixture's, so the constructor must refuse it while
    // db is alive.
    EXPECT_THROW(Database("DATA_base"), EDatabaseError);
    Query q("DaTa_BaSe");
    EXPECT_EQ(q.GetDatabase(), &db);
}

// The hook runs when the database connects by itself (here because a query
// opened while not connected), and never for an adopted connection.
TEST_F(DatabaseTest, OwnConnectRunsTheAfterConnectHookAndAdoptingDoesNot)
{
    int hookRuns = 0;
    // The hook opens a query on the very database that is connecting. That must not start another
    // connect, which the count of 1 below confirms.
    db.AfterConnect = [&](Database &d) {
        ++hookRuns;
        Query q(d);
        q.SQL->Add("SELECT kavro.pkg_kavro__set_empresa(:empresa)");
        q.ParamByName("empresa").SetAsInteger(d.ParamValue("default company").toInt());
        q.Open();
    };
    db.Params() << "DEFAULT COMPANY=7" << "SQLPASSTHRU MODE=SHARED AUTOCOMMIT";
    // This query triggers the connect. It reads 7 only if the hook has already finished when the
    // query itself runs.
    EXPECT_EQ(scalar(db, "SELECT kavro.pkg_kavro__get_empresa()"), "7");
    EXPECT_EQ(scalar(db, "SELECT current_user"), "ANA");
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(db.OwnsHandle());

    PGconn *host = PQconnectdb(testsupport::connectionString("BRUNO").c_str());
    ASSERT_EQ(PQstatus(host), CONNECTION_OK);
    // Adopts while the database's own connection is still open; later queries must run on the new
    // session, as the change of current_user shows.
    db.Adopt(host);
    EXPECT_EQ(scalar(db, "SELECT current_user"), "BRUNO");
    // The adopted session reports 1 rather than 7 because the hook did not run there to set the
    // company.
    EXPECT_EQ(scalar(db, "SELECT kavro.pkg_kavro__get_empresa()"), "1");
    EXPECT_EQ(hookRuns, 1);
    EXPECT_FALSE(db.OwnsHandle());
    // Closing lets the host's connection go without closing it.
    db.Close();
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(PQstatus(host), CONNECTION_OK);
    db.Adopt(host);
    // Detach hands back the same pointer and leaves the connection open. Ownership stayed with the
    // test throughout, so the test must finish the handle itself.
    EXPECT_EQ(db.Detach(), host);
    EXPECT_EQ(PQstatus(host), CONNECTION_OK);
    PQfinish(host);
}

TEST_F(DatabaseTest, AFailingHookReachesTheCallerAndLeavesTheConnectionOpen)
{
    // The role does not exist, so the server rejects the statement after the login has succeeded.
    // The error leaves Open, yet the session remains usable.
    db.AfterConnect = [](Database &d) { d.ExecuteDirect("SET ROLE \"NAO_EXISTE\""); };
    EXPECT_THROW(db.Open(), EDBEngineError);
    EXPECT_TRUE(db.Connected());
}

TEST_F(DatabaseTest, ServerNameForms)
{
    const QString host = QString::fromStdString(testsupport::serverHost());
    const QString port = QString::fromStdString(testsupport::serverPort());
    const QString name = QString::fromStdString(testsupport::databaseName());
    const QString password = "PASSWORD=" + QString::fromStdString(testsupport::demoPassword());
    // Three ways to name the same server: all in SERVER NAME, the database there with host and
    // port apart, and separate entries that must win over a SERVER NAME pointing elsewhere. The
    // last form also writes a key in lower case.
    const QStringList forms[] = {
        {"SERVER NAME=" + host + ":" + port + "/" + name, "USER NAME=ANA", password},
        {"SERVER NAME=" + name, "HOST=" + host, "PORT=" + port, "USER NAME=ANA", password},
        {"SERVER NAME=elsewhere:1/nowhere", "HOST=" + host, "PORT=" + port, "DBNAME=" + name, "user name=ANA",
         password},
    };
    for (const QStringList &params : forms) {
        Database d;
        d.SetParams(params);
        d.Open();
        EXPECT_EQ(scalar(d, "SELECT current_database()"), name) << params.join(" | ").toStdString();
    }
}

TEST_F(DatabaseTest, RefusedLoginRaisesWithoutThePassword)
{
    db.SetParams({"SERVER NAME=" + QString::fromStdString(testsupport::serverHost()) + ":" +
                      QString::fromStdString(testsupport::serverPort()) + "/" +
                      QString::fromStdString(testsupport::databaseName()),
                  "USER NAME=ANA", "PASSWORD=Segredo#errado"});
    try {
        db.Open();
        // Without this line a login that wrongly succeeded would let the test go on without
        // checking the error.
        FAIL() << "connected with a wrong password";
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.sqlState(), "08001");
        // Searches for a fragment of the password, so a partly quoted one would be caught too.
        EXPECT_FALSE(e.message().contains("Segredo"));
    }
    EXPECT_FALSE(db.Connected());
}

TEST_F(DatabaseTest, ServerErrorsCarryMessageStateAndConstraint)
{
    Query q(db);
    q.SQL->Add("INSERT INTO kavro.teste_conexao (codigo, nome) VALUES (:codigo, 'x')");
    q.ParamByName("codigo").SetAsInteger(1);
    q.ExecSQL();
    try {
        // The parameter keeps its value between runs, so the second execution inserts key 1 again
        // and breaks the primary key. 23505 is PostgreSQL's code for a unique violation.
        q.ExecSQL();
        FAIL() << "duplicate key accepted";
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_EQ(e.constraintName(), "teste_conexao_pk");
        EXPECT_TRUE(e.message().contains("teste_conexao_pk"));
        EXPECT_TRUE(e.technicalText().contains("INSERT INTO kavro.teste_conexao"));
    }
}

TEST_F(DatabaseTest, AutocommitOutsideTransactionsAndScopedRollback)
{
    Query ins(db);
    ins.SQL->Add("INSERT INTO kavro.teste_conexao (codigo) VALUES (:c)");
    ins.ParamByName("c").SetAsInteger(1);
    ins.ExecSQL(); // autocommit: visible to any other session at once
    {
        ScopedTransaction t(db);
        EXPECT_TRUE(db.InTransaction());
        // A second start is refused, but the running transaction is not harmed: the insert that
        // follows still works.
        EXPECT_THROW(db.StartTransaction(), EDatabaseError);
        ins.ParamByName("c").SetAsInteger(2);
        ins.ExecSQL();
    } // not committed: rolled back
    EXPECT_FALSE(db.InTransaction());
    {
        ScopedTransaction t(db);
        ins.ParamByName("c").SetAsInteger(3);
        ins.ExecSQL();
        t.Commit();
    }
    // A separate connection sees only committed rows. Row 1 was committed on its own, 2 was rolled
    // back with its scope and 3 was committed, hence "1,3".
    Database other;
    other.SetParams(testsupport::databaseParams("BRUNO"));
    EXPECT_EQ(scalar(other, "SELECT string_agg(codigo::text, ',' ORDER BY codigo) FROM kavro.teste_conexao"), "1,3");
}

// The server answers COMMIT after a failed statement with a silent rollback;
// Commit must not report that as saved.
TEST_F(DatabaseTest, CommitAfterAFailedStatementThrowsAndRollsBack)
{
    db.StartTransaction();
    db.ExecuteDirect("INSERT INTO kavro.teste_conexao (codigo) VALUES (1)");
    // The duplicate key aborts the whole transaction on the server, so the first insert is lost as
    // well and the final count is 0.
    EXPECT_THROW(db.ExecuteDirect("INSERT INTO kavro.teste_conexao (codigo) VALUES (1)"), EDBEngineError);
    EXPECT_THROW(db.Commit(), EDatabaseError);
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM kavro.teste_conexao"), "0");
}

// Reads pass inside a read-only scope and a write is refused by the server;
// inside a caller's transaction the scope leaves the caller's writes alone.
TEST_F(DatabaseTest, ReadOnlyScopeRefusesWritesAndLeavesACallersTransactionAlone)
{
    {
        ScopedReadOnly leitura(db);
        EXPECT_EQ(scalar(db, "SELECT count(*) FROM kavro.teste_conexao"), "0");
        // The refused write leaves the server's transaction in a failed state; the scope must
        // still end it, which the check after the block confirms.
        EXPECT_THROW(db.ExecuteDirect("INSERT INTO kavro.teste_conexao (codigo) VALUES (1)"), EDBEngineError);
    }
    EXPECT_FALSE(db.InTransaction());
    {
        ScopedTransaction t(db);
        {
            // The caller's transaction is already open, so this scope neither makes it read-only
            // nor ends it. The insert passes, and the commit still belongs to the outer scope.
            ScopedReadOnly leitura(db);
            db.ExecuteDirect("INSERT INTO kavro.teste_conexao (codigo) VALUES (2)");
        }
        EXPECT_TRUE(db.InTransaction());
        t.Commit();
    }
    EXPECT_EQ(scalar(db, "SELECT string_agg(codigo::text, ',') FROM kavro.teste_conexao"), "2");
}

TEST_F(DatabaseTest, ClosingTheDatabaseClosesItsDatasets)
{
    // One query finds the database by alias, the other by reference; both must be counted as its
    // datasets.
    Query a("Data_Base"), b(db);
    a.SQL->Add("SELECT 1");
    b.SQL->Add("SELECT 2");
    a.Open();
    b.Open();
    EXPECT_EQ(db.DataSetCount(), 2);
    // Closing deactivates both queries but does not cut them off from the database, so b can be
    // opened again.
    db.Close();
    EXPECT_FALSE(a.Active());
    EXPECT_FALSE(b.Active());
    b.Open(); // connects again by itself
    EXPECT_TRUE(db.Connected());
}

} // namespace
