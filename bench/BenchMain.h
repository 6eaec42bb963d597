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
#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// A console report that ends with every repetition's ratio: each benchmark's
// wall and CPU time in the n-th repetition against the benchmark named `base`
// in its n-th repetition (run as `--benchmark_repetitions=N` without
// `--benchmark_report_aggregates_only`, so each repetition is reported), and
// the range of those ratios. The CPU time is the benchmark's thread's (the
// caller's), as Google Benchmark measures it.
class RazaoDeCadaRepeticao : public RelatorioComErros<>
{
public:
    explicit RazaoDeCadaRepeticao(std::string base) : base_(std::move(base)) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        RelatorioComErros::ReportRuns(runs);
        for (const Run &r : runs)
            if (!r.error_occurred && r.iterations > 0 && r.run_type == Run::RT_Iteration) {
                std::string nome = r.run_name.function_name;
                if (!r.run_name.args.empty())
                    nome += "/" + r.run_name.args;
                if (!tempos_.count(nome))
                    ordem_.push_back(nome);
                tempos_[nome].push_back({r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()});
            }
    }

    void Finalize() override
    {
        RelatorioComErros::Finalize();
        const auto base = tempos_.find(base_);
        if (base == tempos_.end())
            return;
        std::printf("\nratio of each repetition to %s's in the same repetition (wall, CPU):\n", base_.c_str());
        for (const std::string &nome : ordem_) {
            if (nome == base_)
                continue;
            const auto &t = tempos_[nome];
            double menor = 1e300, maior = 0, menorCpu = 1e300, maiorCpu = 0;
            std::printf("  %s:", nome.c_str());
            for (std::size_t i = 0; i < t.size() && i < base->second.size(); ++i) {
                const double parede = t[i].first / base->second[i].first;
                const double cpu = t[i].second / base->second[i].second;
                menor = std::min(menor, parede), maior = std::max(maior, parede);
                menorCpu = std::min(menorCpu, cpu), maiorCpu = std::max(maiorCpu, cpu);
                std::printf(" %.2f/%.2f", parede, cpu);
            }
            std::printf("\n    wall %.2f to %.2f, CPU %.2f to %.2f\n", menor, maior, menorCpu, maiorCpu);
        }
        std::fflush(stdout);
    }

private:
    std::string base_;
    std::vector<std::string> ordem_;
    std::map<std::string, std::vector<std::pair<double, double>>> tempos_;
};

// main() of a benchmark whose goal is a ratio to the benchmark `base`.
inline int ExecutaComRazaoDeCadaRepeticao(int argc, char **argv, const char *base)
{
    RazaoDeCadaRepeticao relatorio(base);
    return Executa(argc, argv, relatorio);
}

} // namespace bench
