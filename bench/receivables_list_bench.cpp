// The receivables list opened over 50,000 titles (the columns it shows and
// uses; a title's other columns are read when first asked for): the list
// window's opening (criteria composed, the statement run, every row held by
// the dataset and the grid's model filled) against the same statement run
// through bare libpq with every value of every row read, the statement's own
// result read back from a table, and the plain read of the same titles' own
// columns (SELECT * of the title table), on one connection in the same run;
// beside them the list opened on one title with every column of it read. The
// run ends with each time as a ratio to the plain read (of the mean and of the
// slowest repetition). The goals: the opening within 1.5x of the bare fetch
// and within 2.5x of the plain read in every repetition.
//
//     scripts/pg.sh start && eval "$(scripts/pg.sh env)"
//     build/bench/bench_receivables_list [--size=50000] --benchmark_repetitions=3
//
// The titles live in a database of their own made from the template (dropped
// and made again at each run).

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "receivables/U_Titulo_Receber_Novo.h"

#include <QApplication>
#include <QRegularExpression>

#include "bench/BenchDatabase.h"
#include "bench/BenchLibpq.h"
#include "bench/BenchRazao.h"
#include "receivables/tests/TitulosEmVolume.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

int Titulos = 50000; // --size
const char *const Banco = "bench_titulo_receber";

Database &Base()
{
    static Database *db = bench::CriaBase(Banco, titulos_em_volume::DaLista(Titulos));
    return *db;
}

TF_Titulo_Receber_Novo *Janela()
{
    static TF_Titulo_Receber_Novo *janela = [] {
        Base();
        return Form::CreateForm<TF_Titulo_Receber_Novo>(nullptr);
    }();
    return janela;
}

// Opens the list as another window does: every status, every company, one
// title or (0) all.
void abre(TF_Titulo_Receber_Novo *f, int chave = 0)
{
    Query &q = *f->Q_Titulo_Receber;
    q.Close();
    q.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(chave);
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(0);
    for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        q.ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("S"));
    q.Open();
}

void BM_AberturaDaLista(benchmark::State &state)
{
    TF_Titulo_Receber_Novo *f = Janela();
    for (auto _ : state) {
        abre(f);
        if (f->view_TituloReceber->Model()->rowCount() != Titulos)
            state.SkipWithError("the list does not hold every title");
    }
    state.counters["titulos/s"] = benchmark::Counter(double(state.iterations()) * Titulos, benchmark::Counter::kIsRate);
}

// The list opened on one title, as the windows that show a title open it,
// and every column of that title read: the columns outside the list are read
// then, for that title.
void BM_UmTituloInteiro(benchmark::State &state)
{
    TF_Titulo_Receber_Novo *f = Janela();
    Query &q = *f->Q_Titulo_Receber;
    const int primeira = titulos_em_volume::Primeira + 1, ultima = titulos_em_volume::Primeira + Titulos;
    int chave = primeira;
    for (auto _ : state) {
        abre(f, chave);
        std::size_t tamanho = 0;
        for (int i = 0; i < q.FieldCount(); ++i)
            tamanho += std::size_t(q.Fields(i).AsString().size());
        benchmark::DoNotOptimize(tamanho);
        if (q.RecordCount() != 1 || q.FieldByName(QStringLiteral("P_HOJE")).IsNull())
            state.SkipWithError("the title is not read whole");
        chave = chave == ultima ? primeira : chave + 1;
    }
}

// The statement the list ran, with its parameters as $n and their values.
bench::ComandoLibpq comandoDaLista()
{
    TF_Titulo_Receber_Novo *f = Janela();
    abre(f);
    const std::map<QString, std::string> ligados{
        {QStringLiteral("HOJE"), "2026-12-17"}, {QStringLiteral("ABERTO"), "S"},   {QStringLiteral("LIQUIDADO"), "S"},
        {QStringLiteral("VENCIDO"), "S"},       {QStringLiteral("CHAVE"), "0"},    {QStringLiteral("EMPRESA"), "0"},
        {QStringLiteral("USUARIO"), "postgres"}};
    return bench::ParaLibpq(f->Q_Titulo_Receber->SQL.Text(), ligados);
}

void BM_MesmaConsultaPelaLibpq(benchmark::State &state)
{
    bench::LeTudoPelaLibpq(state, Banco, comandoDaLista(), Titulos, "titulos/s",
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

// The list's own result read back from a table (the floor of its shape).
void BM_ResultadoGuardado(benchmark::State &state)
{
    bench::LeResultadoGuardado(state, Banco, comandoDaLista(), Titulos, "titulos/s");
}

BENCHMARK(BM_AberturaDaLista)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UmTituloInteiro)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MesmaConsultaPelaLibpq)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResultadoGuardado)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LeituraSimples)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Titulos = bench::Tamanho(argc, argv, Titulos);
    // Every benchmark here runs for at least two seconds per repetition, so a
    // repetition is the mean of several iterations rather than one (at 50,000
    // titles the opening takes a third of a second), unless the command line
    // sets the minimum itself (`./test` runs one iteration of each).
    static char tempoMinimo[] = "--benchmark_min_time=2";
    std::vector<char *> argumentos(argv, argv + argc);
    if (std::none_of(argumentos.begin(), argumentos.end(),
                     [](const char *a) { return std::strncmp(a, "--benchmark_min_time", 20) == 0; }))
        argumentos.push_back(tempoMinimo);
    int n = int(argumentos.size());
    argumentos.push_back(nullptr);
    QApplication app(n, argumentos.data());
    // The ratios to the plain read, then each repetition of one title opened
    // whole against its goal (within 8 ms at every size).
    bench::RazaoPorRepeticao<bench::RazaoParaLeituraSimples> relatorio({}, {{"BM_UmTituloInteiro", 8.0}},
                                                                       std::string("BM_LeituraSimples"));
    return bench::Executa(n, argumentos.data(), relatorio);
}
