#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>

namespace {

std::string scalar(PGconn *conn, const char *sql)
{
    PGresult *res = PQexec(conn, sql);
    EXPECT_EQ(PQresultStatus(res), PGRES_TUPLES_OK) << PQerrorMessage(conn);
    std::string v = PQntuples(res) ? PQgetvalue(res, 0, 0) : "";
    PQclear(res);
    return v;
}

// A demo login reaches its own copy of the template, sees the product's
// schemas, and its user name reads in upper case as the product compares it.
TEST(TestDatabase, DemoLoginSeesProductSchemasAndUpperCaseUser)
{
    PGconn *conn = PQconnectdb(testsupport::connectionString("ANA").c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    EXPECT_EQ(scalar(conn, "SELECT current_user"), "ANA");
    EXPECT_EQ(scalar(conn, "SELECT current_database()"), testsupport::databaseName());
    EXPECT_EQ(scalar(conn, "SELECT count(*) FROM pg_namespace WHERE nspname IN "
                           "('kavro','kavro_fin','kavro_fis','kavro_mat','kavro_ven',"
                           "'kavro_rh','kavro_ger','kavro_nfe','kavro_pec','kavro_pcp')"),
              "10");
    PQfinish(conn);
}

TEST(TestDatabase, WrongPasswordIsRefused)
{
    PGconn *conn = PQconnectdb(testsupport::connectionString("ANA", "not-the-password").c_str());
    EXPECT_NE(PQstatus(conn), CONNECTION_OK);
    PQfinish(conn);
}

} // namespace
