#pragma once

// A console report (of `Base`, a RelatorioComErros) that ends with each
// repetition's wall time (or CPU time: the benchmark's thread's, as Google
// Benchmark measures it) as a ratio to the same repetition of another
// benchmark (the first repetition of each against the first, and so on), for
// the pairs a benchmark's goal compares, with the highest ratio and the goal:
// a goal "within N times" holds in every repetition when the highest is at
// most N (a goal "at least N times", `minimo`, when the lowest is at least
// N); and, for a goal of time, each repetition's wall time against it. Run
// with --benchmark_repetitions and without
// --benchmark_report_aggregates_only, so each repetition is reported.
//
//     bench::RazaoPorRepeticao relatorio({{"BM_Leitura", "BM_Laco", 2.0}});
//     return bench::Executa(argc, argv, relatorio);

#include "bench/BenchMain.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct ParDeRazao {
    std::string medido;   // the benchmark measured
    std::string referencia; // the one it is measured against
    double meta;          // the goal: at most this ratio
    bool cpu = false;     // CPU times instead of wall times
    bool minimo = false;  // the goal: at least this ratio
};

struct MetaDeTempo {
    std::string medido;
    double ms; // the goal: at most this wall time per iteration, in every repetition
};

template <class Base = RelatorioComErros<>>
class RazaoPorRepeticao : public Base
{
public:
    using Run = typename Base::Run;

    // A tabular console report.
    explicit RazaoPorRepeticao(std::vector<ParDeRazao> pares, std::vector<MetaDeTempo> metas = {})
        : Base(benchmark::ConsoleReporter::OO_Tabular), pares_(std::move(pares)), metas_(std::move(metas))
    {
    }
    // `argumentos`: those of Base's constructor.
    template <class Primeiro, class... Argumentos>
    RazaoPorRepeticao(std::vector<ParDeRazao> pares, std::vector<MetaDeTempo> metas, Primeiro &&primeiro,
                      Argumentos &&...argumentos)
        : Base(std::forward<Primeiro>(primeiro), std::forward<Argumentos>(argumentos)...), pares_(std::move(pares)),
          metas_(std::move(metas))
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        Base::ReportRuns(runs);
        for (const Run &r : runs)
            if (!r.error_occurred && r.iterations > 0 && r.run_type == Run::RT_Iteration)
                tempos_[r.run_name.function_name].push_back({r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()});
    }

    void Finalize() override
    {
        Base::Finalize();
        for (const MetaDeTempo &meta : metas_) {
            const auto medido = tempos_.find(meta.medido);
            if (medido == tempos_.end())
                continue;
            std::printf("\n%s, wall, each repetition (goal: at most %.1f ms):\n", meta.medido.c_str(), meta.ms);
            double maior = 0;
            for (std::size_t i = 0; i < medido->second.size(); ++i) {
                maior = std::max(maior, medido->second[i].parede);
                std::printf("  %zu: %8.2f ms\n", i + 1, medido->second[i].parede);
            }
            std::printf("  slowest %.2f ms: the goal %s in every repetition\n", maior,
                        maior <= meta.ms ? "holds" : "does not hold");
        }
        for (const ParDeRazao &par : pares_) {
            const auto medido = tempos_.find(par.medido), referencia = tempos_.find(par.referencia);
            if (medido == tempos_.end() || referencia == tempos_.end())
                continue;
            const std::size_t n = std::min(medido->second.size(), referencia->second.size());
            std::printf("\n%s against %s, %s, each repetition (goal: at %s %.2fx):\n", par.medido.c_str(),
                        par.referencia.c_str(), par.cpu ? "CPU" : "wall", par.minimo ? "least" : "most", par.meta);
            double maior = 0, menor = 1e300;
            for (std::size_t i = 0; i < n; ++i) {
                const double m = par.cpu ? medido->second[i].cpu : medido->second[i].parede;
                const double ref = par.cpu ? referencia->second[i].cpu : referencia->second[i].parede;
                const double razao = m / ref;
                maior = std::max(maior, razao);
                menor = std::min(menor, razao);
                std::printf("  %zu: %8.1f / %8.1f  %5.2fx\n", i + 1, m, ref, razao);
            }
            const bool cumpre = par.minimo ? menor >= par.meta : maior <= par.meta;
            std::printf("  %s %.2fx: the goal %s in every repetition\n", par.minimo ? "lowest" : "highest",
                        par.minimo ? menor : maior, cumpre ? "holds" : "does not hold");
        }
        std::fflush(stdout);
    }

private:
    std::vector<ParDeRazao> pares_;
    std::vector<MetaDeTempo> metas_;
    struct Tempos {
        double parede, cpu;
    };
    std::map<std::string, std::vector<Tempos>> tempos_;
};

} // namespace bench
