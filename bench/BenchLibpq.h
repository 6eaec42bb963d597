#pragma once

// The bare-libpq side of the window benchmarks: a window's statement turned
// into $n parameters with their values, and that statement fetched with every
// value of every row read, on one connection, as the yardstick the window's
// own opening is measured against; the plain read of the same rows' own
// columns (SELECT * of the title table), and the report that ends a run with
// each benchmark's time as a ratio to that plain read.

#include "bench/BenchDatabase.h"
#include "bench/BenchMain.h"

#include <QRegularExpression>
#include <QString>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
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

// Each statement of `leituras` run in turn on `c` at every iteration, every
// value read; the rows of all of them together must be `linhas`.
inline void LeTabelas(benchmark::State &state, PGconn *c, const std::vector<std::string> &leituras, int linhas,
                      const char *contador)
{
    for (auto _ : state) {
        int lidas = 0;
        for (const std::string &sql : leituras) {
            PGresult *r = PQexec(c, sql.c_str());
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                state.SkipWithError(PQresultErrorMessage(r));
                PQclear(r);
                return;
            }
            std::size_t bytes = 0;
            const int n = PQntuples(r), colunas = PQnfields(r);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < colunas; ++j)
                    bytes += std::strlen(PQgetvalue(r, i, j));
            benchmark::DoNotOptimize(bytes);
            lidas += n;
            PQclear(r);
        }
        if (lidas != linhas)
            state.SkipWithError("the read does not read every row");
    }
    state.counters[contador] = benchmark::Counter(double(state.iterations()) * linhas, benchmark::Counter::kIsRate);
}

// The plain read: each statement of `leituras` (SELECT * FROM a table for
// the benchmark's rows) run in turn at every iteration, every value read; the
// rows of all of them together must be `linhas`.
inline void LeituraSimples(benchmark::State &state, const std::string &banco, const std::vector<std::string> &leituras,
                           int linhas, const char *contador)
{
    PGconn *c = PQconnectdb(Conexao(banco).c_str());
    LeTabelas(state, c, leituras, linhas, contador);
    PQfinish(c);
}

// The result of `comando` stored once in a temporary table, then read back
// at every iteration with every value read: the same rows and columns with
// nothing left to compute, what no statement of that shape can beat.
inline void LeResultadoGuardado(benchmark::State &state, const std::string &banco, const ComandoLibpq &comando,
                                int linhas, const char *contador)
{
    PGconn *c = PQconnectdb(Conexao(banco).c_str());
    std::string executa = "CREATE TEMP TABLE resultado_guardado AS EXECUTE resultado";
    for (std::size_t i = 0; i < comando.valores.size(); ++i) {
        executa += i == 0 ? "(" : ", ";
        if (comando.valores[i].empty()) {
            executa += "NULL";
        } else {
            char *literal = PQescapeLiteral(c, comando.valores[i].data(), comando.valores[i].size());
            executa += literal;
            PQfreemem(literal);
        }
    }
    if (!comando.valores.empty())
        executa += ")";
    PGresult *p = PQprepare(c, "resultado", comando.sql.c_str(), 0, nullptr);
    const bool preparado = PQresultStatus(p) == PGRES_COMMAND_OK;
    PQclear(p);
    PGresult *r = preparado ? PQexec(c, executa.c_str()) : nullptr;
    if (!r || PQresultStatus(r) != PGRES_COMMAND_OK)
        state.SkipWithError(PQerrorMessage(c));
    else
        LeTabelas(state, c, {"SELECT * FROM resultado_guardado"}, linhas, contador);
    PQclear(r);
    PQfinish(c);
}

// The console report, followed by each benchmark's mean wall time per
// iteration (in the benchmarks' unit, milliseconds) as a ratio to that of the
// benchmark named `base` (the plain read).
class RazaoParaLeituraSimples : public RelatorioComErros<>
{
public:
    explicit RazaoParaLeituraSimples(std::string base) : RelatorioComErros(OO_Tabular), base_(std::move(base)) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        RelatorioComErros::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred || r.iterations == 0)
                continue;
            if (r.run_type == Run::RT_Iteration) {
                auto &[total, vezes] = tempos_[r.run_name.function_name];
                total += r.GetAdjustedRealTime();
                ++vezes;
                double &pior = piores_[r.run_name.function_name];
                pior = std::max(pior, r.GetAdjustedRealTime());
            } else if (r.aggregate_name == "mean") {
                medias_[r.run_name.function_name] = r.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // The mean of the repetitions where there is one, else of the runs.
        std::map<std::string, double> tempo = medias_;
        for (const auto &[nome, t] : tempos_)
            tempo.try_emplace(nome, t.first / t.second);
        const auto base = tempo.find(base_);
        if (base == tempo.end())
            return;
        // Beside the mean's ratio, the slowest repetition's against the
        // plain read's mean: a figure that holds in every repetition.
        std::printf("\nratio of each to the plain read (%s, %.0f ms; slowest repetition in brackets):\n",
                    base_.c_str(), base->second);
        for (const auto &[nome, t] : tempo)
            if (nome != base_) {
                std::printf("  %-32s %8.0f ms  %5.2fx", nome.c_str(), t, t / base->second);
                if (const double pior = piores_[nome]; pior > 0)
                    std::printf("  (%8.0f ms  %5.2fx)", pior, pior / base->second);
                std::printf("\n");
            }
        std::fflush(stdout);
    }

private:
    std::string base_;
    std::map<std::string, std::pair<double, int>> tempos_;
    std::map<std::string, double> medias_;
    std::map<std::string, double> piores_;
};

// main() of a window benchmark: the benchmarks, then the ratios to the plain
// read `base` (see Executa for the status).
inline int ExecutaComRazao(int argc, char **argv, const char *base)
{
    RazaoParaLeituraSimples relatorio(base);
    return Executa(argc, argv, relatorio);
}

} // namespace bench
