// Fetching 100,000 rows of 20 columns through Query against the same fetch
// through bare libpq, on one connection in the same run.
//
//     scripts/pg.sh start && eval "$(scripts/pg.sh env)"
//     build/bench/bench_platform_db --benchmark_min_time=2
//
// Each pair does the same work: run the SELECT, walk every row and read every
// column, either as text (QString) or as its typed value (integers, exact
// amounts from numeric, doubles, DateTime, booleans, text). The libpq side uses
// the same value parsers the layer uses, so the ratio is the layer's own cost.

#include "platform/db/Database.h"
#include "platform/db/PgText.h"
#include "platform/db/Query.h"

#include "bench/BenchDatabase.h"
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Set by main before a benchmark runs. The table is built with this count on the first use of
// connection(), so a later change would leave the table at its old size while the items processed
// were reported with the new one.
int Rows = 100000; // --size
const char *const Select = "SELECT * FROM bench_rows";

// Connects and builds the table on the first call, then hands out the same connection. The table
// is temporary, so only this session sees it: bare libpq and Query must both go through here. A
// throw leaves the static unset, and the next call starts over.
PGconn *connection()
{
    static PGconn *conn = [] {
        const char *host = std::getenv("VALTRINO_PGHOST");
        const char *port = std::getenv("VALTRINO_PGPORT");
        if (!host || !port)
            throw std::runtime_error("start the cluster and load its settings: scripts/pg.sh start && eval \"$(scripts/pg.sh env)\"");
        // The quotes around the host keep a value with spaces, such as a socket directory, in one
        // piece.
        const std::string conninfo = std::string("host='") + host + "' port=" + port + " user=postgres dbname=postgres";
        PGconn *c = PQconnectdb(conninfo.c_str());
        // PQconnectdb returns an object on a failed connection too, so the status has to be asked
        // for.
        if (PQstatus(c) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(c));
        // Twenty columns of a payable-like row: codes, amounts, names, dates, flags.
        PGresult *r = PQexec(c, bench::Preparo(R"(
            CREATE TEMP TABLE bench_rows AS
            SELECT g AS sequencial, g % 97 AS empresa, g % 5000 AS fornecedor, g % 12 AS parcela,
                   g::bigint * 1000003 AS documento, g::bigint * 7 AS lote,
                   (g * 1.37)::numeric(15,2) AS valor_bruto, (g * 0.05)::numeric(15,2) AS desconto,
                   (g * 0.021)::numeric(15,2) AS juros, (g * 1.3)::numeric(15,2) AS valor_liquido,
                   g * 0.000125::float8 AS taxa,
                   'FORNECEDOR ' || g AS razao_social, 'TIT-' || g AS numero_titulo,
                   'Rua das Palmeiras, ' || (g % 900) AS endereco, 'São Paulo' AS cidade,
                   md5(g::text) AS observacao,
                   timestamp '2026-01-01 08:00' + g * interval '37 seconds' AS data_emissao,
                   timestamp '2026-02-01' + (g % 400) * interval '1 day' AS data_vencimento,
                   date '2026-03-01' + (g % 300) AS data_pagamento,
                   g % 3 = 0 AS aprovado
            FROM generate_series(1, @N) g;
            ANALYZE bench_rows;)", Rows).c_str());
        // PQexec stops at the first statement that fails and otherwise returns the result of the
        // last one, so this one check covers both the CREATE and the ANALYZE.
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            throw std::runtime_error(PQerrorMessage(c));
        PQclear(r);
        return c;
    }();
    return conn;
}

// Wraps the connection that holds the temporary table instead of opening another, which could not
// see bench_rows. It is made once and kept until the process ends.
Database &database()
{
    static Database *db = [] {
        auto *d = new Database;
        d->Adopt(connection());
        return d;
    }();
    return *db;
}

// Opens the query and takes its field objects once, as a loop over many rows does.
std::vector<Field *> openFields(Query &q)
{
    // The fields are counted and collected only once the query is open. The callers collect them
    // again after each reopening, and keep no pointer past Close.
    q.Open();
    std::vector<Field *> fields;
    for (int c = 0; c < q.FieldCount(); ++c)
        fields.push_back(&q.Fields(c));
    return fields;
}

void LibpqAsString(benchmark::State &state)
{
    PGconn *conn = connection();
    for (auto _ : state) {
        PGresult *res = PQexec(conn, Select);
        // The text lengths are added up so that each conversion to QString has a result that is
        // used.
        const int rows = PQntuples(res), cols = PQnfields(res);
        qsizetype chars = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                chars += QString::fromUtf8(PQgetvalue(res, r, c), PQgetlength(res, r, c)).size();
        benchmark::DoNotOptimize(chars);
        // Freed inside the timed loop, as the Query side closes inside its own; left out, each
        // iteration would keep a full result set in memory.
        PQclear(res);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void QueryAsString(benchmark::State &state)
{
    Query q(database());
    q.SQL->Add(QString::fromLatin1(Select));
    for (auto _ : state) {
        const std::vector<Field *> fields = openFields(q);
        qsizetype chars = 0;
        // The same field pointers serve the whole walk: after each Next they give the values of
        // the new current row.
        for (q.First(); !q.Eof(); q.Next())
            for (Field *f : fields)
                chars += f->AsString().size();
        benchmark::DoNotOptimize(chars);
        q.Close();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// Product code usually names the field on every row.
void QueryAsStringByName(benchmark::State &state)
{
    Query q(database());
    q.SQL->Add(QString::fromLatin1(Select));
    // An untimed opening just to learn the column names, put in lower case here so that the timed
    // loop pays for the look-up alone: 100,000 rows of 20 columns make 2,000,000 look-ups an
    // iteration.
    q.Open();
    QStringList names;
    for (int c = 0; c < q.FieldCount(); ++c)
        names << q.Fields(c).FieldName().toLower();
    q.Close();
    for (auto _ : state) {
        q.Open();
        qsizetype chars = 0;
        for (q.First(); !q.Eof(); q.Next())
            for (const QString &name : names)
                chars += q.FieldByName(name).AsString().size();
        benchmark::DoNotOptimize(chars);
        q.Close();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// One total for each kind of value. Both typed benchmarks fill it, so every parsed value is used
// and the two sides do matching work.
struct Sums
{
    std::int64_t ints = 0;
    Currency money;
    double floats = 0;
    double dates = 0;
    qsizetype chars = 0;
    int flags = 0;
};

void LibpqTyped(benchmark::State &state)
{
    PGconn *conn = connection();
    for (auto _ : state) {
        PGresult *res = PQexec(conn, Select);
        const int rows = PQntuples(res), cols = PQnfields(res);
        Sums s;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const char *v = PQgetvalue(res, r, c);
                const int len = PQgetlength(res, r, c);
                // The column's type is asked for at every cell, as the Query side asks DataType()
                // at every cell.
                switch (PQftype(res, c)) {
                case pgtext::Int4:
                // The documento column needs the eight-byte type: at row 100,000 it holds
                // 100,000,300,000, far beyond the 2,147,483,647 of an int4.
                case pgtext::Int8: {
                    std::int64_t i = 0;
                    pgtext::parseInt64(v, len, i);
                    s.ints += i;
                    break;
                }
                case pgtext::Numeric:
                    // Built from the digits of the text, without passing through a double, so the
                    // amount stays exact.
                    s.money += Currency::fromString(QString::fromLatin1(v, len));
                    break;
                case pgtext::Float8: {
                    double d = 0;
                    pgtext::parseDouble(v, len, d);
                    s.floats += d;
                    break;
                }
                case pgtext::Timestamp:
                // Plain dates go through the timestamp parser as well, and both add to one total.
                case pgtext::Date: {
                    DateTime t;
                    pgtext::parseTimestamp(v, len, t);
                    s.dates += t.value();
                    break;
                }
                case pgtext::Bool:
                    // In text format PostgreSQL sends a boolean as "t" or "f".
                    s.flags += v[0] == 't';
                    break;
                default:
                    s.chars += QString::fromUtf8(v, len).size();
                }
            }
        }
        benchmark::DoNotOptimize(s);
        PQclear(res);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void QueryTyped(benchmark::State &state)
{
    Query q(database());
    q.SQL->Add(QString::fromLatin1(Select));
    for (auto _ : state) {
        const std::vector<Field *> fields = openFields(q);
        Sums s;
        for (q.First(); !q.Eof(); q.Next()) {
            for (Field *f : fields) {
                // These groups have to mirror the type switch in LibpqTyped; a kind of column
                // converted differently on one side would make the two times incomparable.
                switch (f->DataType()) {
                case FieldType::Integer:
                case FieldType::LargeInt:
                    s.ints += f->AsLargeInt();
                    break;
                case FieldType::Numeric:
                    s.money += f->AsCurrency();
                    break;
                case FieldType::Float:
                    s.floats += f->AsFloat();
                    break;
                case FieldType::Date:
                case FieldType::DateTime:
                    s.dates += f->AsDateTime().value();
                    break;
                case FieldType::Boolean:
                    s.flags += f->AsBoolean();
                    break;
                default:
                    s.chars += f->AsString().size();
                }
            }
        }
        benchmark::DoNotOptimize(s);
        q.Close();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// Without UseRealTime the iteration count and the row rate follow this process's CPU time, so the
// wait for the server weighs on the wall-clock column but not on the rate.
BENCHMARK(LibpqAsString)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryAsString)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryAsStringByName)->Unit(benchmark::kMillisecond);
BENCHMARK(LibpqTyped)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryTyped)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before Executa, which runs the benchmarks and so leads to the table being built
    // with this count.
    Rows = bench::Tamanho(argc, argv, Rows);
    return bench::Executa(argc, argv);
}
