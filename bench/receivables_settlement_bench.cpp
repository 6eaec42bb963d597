// The settlement of receivable titles over 50,000 open titles of one
// customer: the open-title search (criterion "Cliente": the statement with
// the fine, interest and updated value of every title at the base date, every
// row held by the dataset and the grid's model filled), and the preparation
// of the work rows of 1,000 selected titles for a bank settlement (type
// check, key list, species check, parameters, 1,000 rows written and read
// back, the list refreshed), each against the same search statement run
// through bare libpq with every value of every row read, on one connection
// in the same run, and the plain read of the titles' own columns (SELECT * of
// the title table); the run ends with each time as a ratio to the plain read.
// The goals: both within 2x of the bare fetch, the search within 3x of the
// plain read.
//
//     scripts/pg.sh start && eval "$(scripts/pg.sh env)"
//     build/bench/bench_receivables_settlement --benchmark_min_time=2
//
// The titles live in a database of their own made from the template (dropped
// and made again at each run).

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QRegularExpression>

#include "bench/BenchDatabase.h"
#include "bench/BenchLibpq.h"
#include "receivables/tests/TitulosEmVolume.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

int Titulos = 50000; // --size
int Selecionados = 1000; // at most the titles
const char *const Banco = "bench_liquidacao_titulo_receber";
int Entregues = 0; // work rows the last settlement handed on

Database &Base()
{
    static Database *db = bench::CriaBase(Banco, titulos_em_volume::DaLiquidacao(Titulos));
    return *db;
}

TF_Recebimento_Titulo *Janela()
{
    static TF_Recebimento_Titulo *janela = [] {
        Base();
        auto *f = Form::CreateForm<TF_Recebimento_Titulo>(nullptr);
        F_Recebimento_Titulo = f;
        f->Show();
        f->DataBase->SetText(QStringLiteral("17/12/2026"));
        f->v_data_base = f->DataBaseInformada();
        f->SelecionaLocal(1);
        f->SelecionaEmpresa(0);
        f->ComboBox1->SetItemIndex(2);
        f->ComboBox1Change(nullptr);
        f->Edit2->SetText(QStringLiteral("64190"));
        // The bank settlement's own window is another subsystem's: here it
        // takes the prepared rows and returns.
        RegistraJanelaLiquidacao(QLatin1Char('B'), [](TF_Recebimento_Titulo &L, const EntregaLiquidacao &) {
            Entregues = L.Q_Recebimento_Titulo().RecordCount();
        });
        f->Edit3->SetText(QStringLiteral("1"));
        f->Edit3Exit(f->Edit3);
        return f;
    }();
    return janela;
}

void pesquisa(TF_Recebimento_Titulo *f)
{
    f->b_executaClick(f->b_executa);
}

void BM_PesquisaTitulosAbertos(benchmark::State &state)
{
    TF_Recebimento_Titulo *f = Janela();
    for (auto _ : state) {
        pesquisa(f);
        if (f->DBGrid3->Model()->rowCount() != Titulos)
            state.SkipWithError("the list does not hold every title");
    }
    state.counters["titulos/s"] = benchmark::Counter(double(state.iterations()) * Titulos, benchmark::Counter::kIsRate);
}

void BM_PreparaMilTitulos(benchmark::State &state)
{
    TF_Recebimento_Titulo *f = Janela();
    pesquisa(f);
    for (auto _ : state) {
        state.PauseTiming();
        QItemSelectionModel *s = f->DBGrid3->View()->selectionModel();
        s->clearSelection();
        const QAbstractItemModel *m = f->DBGrid3->Model();
        s->select(QItemSelection(m->index(0, 0), m->index(Selecionados - 1, 0)),
                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        state.ResumeTiming();
        Entregues = 0;
        f->b_baixarClick(f->b_baixar);
        if (Entregues != Selecionados)
            state.SkipWithError("not every selected title was prepared");
    }
    state.counters["titulos/s"] =
        benchmark::Counter(double(state.iterations()) * Selecionados, benchmark::Counter::kIsRate);
}

// The statement the search ran, with its parameters as $n and their values.
bench::ComandoLibpq comandoDaPesquisa()
{
    TF_Recebimento_Titulo *f = Janela();
    pesquisa(f);
    const std::map<QString, std::string> ligados{{QStringLiteral("DATA_BASE"), "2026-12-17"},
                                                 {QStringLiteral("EMPRESA"), "0"},
                                                 {QStringLiteral("LOCAL"), "1"},
                                                 {QStringLiteral("CODIGO"), "64190"},
                                                 {QStringLiteral("MES"), "00"}};
    return bench::ParaLibpq(f->Q_Titulo_Aberto->SQL.Text(), ligados);
}

void BM_MesmaConsultaPelaLibpq(benchmark::State &state)
{
    bench::LeTudoPelaLibpq(state, Banco, comandoDaPesquisa(), Titulos, "titulos/s",
                           "the statement does not list every title");
}

// The plain read of the same 50,000 titles' own columns.
void BM_LeituraSimples(benchmark::State &state)
{
    Base();
    bench::LeituraSimples(state, Banco,
                          {"SELECT * FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber > " +
                           std::to_string(titulos_em_volume::Primeira)},
                          Titulos, "titulos/s");
}

BENCHMARK(BM_PesquisaTitulosAbertos)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreparaMilTitulos)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MesmaConsultaPelaLibpq)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LeituraSimples)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Titulos = bench::Tamanho(argc, argv, Titulos);
    Selecionados = std::min(Selecionados, Titulos);
    QApplication app(argc, argv);
    return bench::ExecutaComRazao(argc, argv, "BM_LeituraSimples");
}
