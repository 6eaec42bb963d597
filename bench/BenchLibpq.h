#pragma once

// The bare-libpq side of the window benchmarks: a window's statement turned
// into $n parameters with their values, and that statement fetched with every
// value of every row read, on one connection, as the yardstick the window's
// own opening is measured against.

#include "bench/BenchDatabase.h"

#include <QRegularExpression>
#include <QString>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

// A statement with its parameters as $n and their values (empty = null).
struct ComandoLibpq {
    std::string sql;
    std::vector<std::string> valores;
};

// Numbers each named parameter (:NAME) of `texto` once, in order of first
// appearance, taking its value from `ligados` (absent: null).
inline ComandoLibpq ParaLibpq(const QString &texto, const std::map<QString, std::string> &ligados)
{
    static const QRegularExpression parametro(QStringLiteral("(?<![:\\w]):([A-Za-z_][A-Za-z0-9_]*)"));
    std::map<QString, int> numeros;
    ComandoLibpq c;
    QString saida;
    qsizetype desde = 0;
    for (auto it = parametro.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString nome = m.captured(1).toUpper();
        auto [pos, novo] = numeros.try_emplace(nome, int(numeros.size()) + 1);
        if (novo) {
            const auto v = ligados.find(nome);
            c.valores.push_back(v == ligados.end() ? std::string() : v->second);
        }
        saida += texto.mid(desde, m.capturedStart() - desde) + QStringLiteral("$%1").arg(pos->second);
        desde = m.capturedEnd();
    }
    saida += texto.mid(desde);
    c.sql = saida.toStdString();
    return c;
}

// Runs `comando` on database `banco` at every iteration, reading every value of
// every row; a run that does not return `linhas` rows is reported as an error.
// The rate is counted under `contador`.
inline void LeTudoPelaLibpq(benchmark::State &state, const std::string &banco, const ComandoLibpq &comando,
                            int linhas, const char *contador, const char *faltando)
{
    std::vector<const char *> valores;
    for (const std::string &v : comando.valores)
        valores.push_back(v.empty() ? nullptr : v.c_str());
    PGconn *c = PQconnectdb(Conexao(banco).c_str());
    for (auto _ : state) {
        PGresult *r = PQexecParams(c, comando.sql.c_str(), int(valores.size()), nullptr, valores.data(), nullptr,
                                   nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            state.SkipWithError(PQresultErrorMessage(r));
            PQclear(r);
            break;
        }
        std::size_t bytes = 0;
        const int lidas = PQntuples(r), colunas = PQnfields(r);
        for (int i = 0; i < lidas; ++i)
            for (int j = 0; j < colunas; ++j)
                bytes += std::strlen(PQgetvalue(r, i, j));
        benchmark::DoNotOptimize(bytes);
        if (lidas != linhas)
            state.SkipWithError(faltando);
        PQclear(r);
    }
    PQfinish(c);
    state.counters[contador] = benchmark::Counter(double(state.iterations()) * linhas, benchmark::Counter::kIsRate);
}

} // namespace bench
