#pragma once

// A database of a benchmark's own, made from the template at each run (the old
// one dropped first) and filled by the benchmark's statements; the platform's
// Database "Data_Base" connected to it as the administrator. Needs the cluster:
//     scripts/pg.sh start && eval "$(scripts/pg.sh env)"

#include "platform/db/Database.h"

#include <QString>

#include <libpq-fe.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace bench {

// The benchmarks' own rows take keys from PrimeiraChave + 1 on, a range far
// above every key of the demo's data (which the template holds), so that
// no benchmark's data can meet a demo row.
inline constexpr int PrimeiraChave = 90000000;

// A benchmark's statements with @PRIMEIRA written as PrimeiraChave and @N as
// the number of rows it makes (the run's size).
inline std::string Preparo(std::string sql, int n)
{
    const auto troca = [&sql](const std::string &marca, const std::string &valor) {
        for (std::size_t i = sql.find(marca); i != std::string::npos; i = sql.find(marca, i + valor.size()))
            sql.replace(i, marca.size(), valor);
    };
    troca("@PRIMEIRA", std::to_string(PrimeiraChave));
    troca("@N", std::to_string(n));
    return sql;
}

inline void Executa(PGconn *c, const std::string &sql)
{
    PGresult *r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const std::string erro = r ? PQresultErrorMessage(r) : PQerrorMessage(c);
    PQclear(r);
    if (!ok)
        throw std::runtime_error(erro);
}

inline std::string Conexao(const std::string &banco)
{
    const char *host = std::getenv("VALTRINO_PGHOST");
    const char *port = std::getenv("VALTRINO_PGPORT");
    if (!host || !port)
        throw std::runtime_error(
            "start the cluster and load its settings: scripts/pg.sh start && eval \"$(scripts/pg.sh env)\"");
    return std::string("host='") + host + "' port=" + port + " user=postgres dbname=" + banco;
}

inline Database *CriaBase(const std::string &banco, const std::string &preparo)
{
    PGconn *admin = PQconnectdb(Conexao("postgres").c_str());
    Executa(admin, "DROP DATABASE IF EXISTS " + banco + " WITH (FORCE)");
    Executa(admin, "CREATE DATABASE " + banco + " TEMPLATE valtrino_template");
    PQfinish(admin);
    PGconn *c = PQconnectdb(Conexao(banco).c_str());
    Executa(c, preparo);
    // The data's rows counted by the server's statistics now, then vacuumed
    // and analysed after they were committed: otherwise the server's own
    // vacuum and analysis of the fresh tables ran in the first seconds of
    // the measurement (seconds at 200,000 titles), and each new analysis
    // made every prepared statement be planned again.
    Executa(c, "SELECT pg_stat_force_next_flush()");
    Executa(c, "VACUUM (ANALYZE)");
    PQfinish(c);
    auto *d = new Database(QStringLiteral("Data_Base"));
    const QString host = QString::fromLocal8Bit(std::getenv("VALTRINO_PGHOST"));
    const QString port = QString::fromLocal8Bit(std::getenv("VALTRINO_PGPORT"));
    d->SetParams({QStringLiteral("SERVER NAME=%1:%2/%3").arg(host, port, QString::fromStdString(banco)),
                  QStringLiteral("USER NAME=postgres")});
    d->Open();
    return d;
}

} // namespace bench
