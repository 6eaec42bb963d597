#pragma once

// What every benchmark's main() shares: the size option, the run, and an exit
// status that tells a broken benchmark.
//
//     build/bench/bench_x [--size=N] [Google Benchmark flags]
//
// --size=N makes the benchmark's data N rows (titles, items, details, notes:
// the unit its own header names) instead of its default, so that `./test` runs
// every benchmark's set-up and one iteration on a small size (bench/CMakeLists.txt
// registers each as a ctest test with --size and --benchmark_min_time=0). A
// benchmark that skips with an error, or whose set-up throws, ends the program
// with a non-zero status.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace bench {

// The data's size of this run: the value of --size=N (taken out of the
// arguments), else `padrao`.
inline int Tamanho(int &argc, char **argv, int padrao)
{
    int tamanho = padrao;
    int saida = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--size=", 7) == 0) {
            char *fim = nullptr;
            const long n = std::strtol(argv[i] + 7, &fim, 10);
            if (*fim != '\0' || n < 1 || n > 10'000'000) {
                std::fprintf(stderr, "--size wants a whole number from 1 to 10000000: %s\n", argv[i]);
                std::exit(2);
            }
            tamanho = int(n);
        } else {
            argv[saida++] = argv[i];
        }
    }
    argc = saida;
    argv[argc] = nullptr;
    return tamanho;
}

// A console report that remembers whether any benchmark skipped with an error.
template <class Base = benchmark::ConsoleReporter>
class RelatorioComErros : public Base
{
public:
    using Base::Base;
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run> &runs) override
    {
        for (const auto &r : runs)
            if (r.error_occurred) {
                erro_ = true;
                std::fprintf(stderr, "%s: %s\n", r.benchmark_name().c_str(), r.error_message.c_str());
            }
        Base::ReportRuns(runs);
    }
    bool erro() const { return erro_; }

private:
    bool erro_ = false;
};

// Runs the benchmarks the flags select with `relatorio` (a RelatorioComErros);
// 0 when all ran, 1 when one failed or the set-up threw.
template <class Relatorio>
int Executa(int argc, char **argv, Relatorio &relatorio)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    try {
        benchmark::RunSpecifiedBenchmarks(&relatorio);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "the benchmark's set-up failed: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return relatorio.erro() ? 1 : 0;
}

inline int Executa(int argc, char **argv)
{
    RelatorioComErros<> relatorio;
    return Executa(argc, argv, relatorio);
}

} // namespace bench
