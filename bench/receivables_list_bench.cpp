// The receivables list opened over 50,000 titles with every computed column
// (quotes, converted, cancelled, received, updated and open values, approval
// display, inconsistency and boleto counts, the invoice relation): the list
// window's opening (criteria composed, the statement run, every row held by
// the dataset and the grid's model filled) against the same statement run
// through bare libpq with every value of every row read, on one connection in
// the same run. The goal: the opening within 1.5x.
//
//     scripts/pg.sh start && eval "$(scripts/pg.sh env)"
//     build/bench/bench_receivables_list --benchmark_min_time=2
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

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int Titulos = 50000;
const char *const Banco = "bench_titulo_receber";

Database &Base()
{
    static Database *db = bench::CriaBase(Banco, R"(
            UPDATE kavro.relogio_servidor SET deslocamento = TIMESTAMP '2026-12-17 10:00:00'
                - date_trunc('second', clock_timestamp() AT TIME ZONE 'America/Sao_Paulo');
            INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local,
                codigo_cliente, numero_titulo, sequencial_especie_titulo, origem, manual, codigo_empenho, codigo_indice,
                data_emissao, data_vencimento_original, data_vencimento, valor, data_baixa, valor_recebido,
                codigo_tipo_baixa, situacao_aprovacao, usuario_criacao, data_criacao, codigo_representante,
                sequencial_bordero)
            SELECT 900000 + g, 1 + g % 2, 1 + g % 2, 6451 + g % 2, 'RB-' || g, 1, (ARRAY['D','P','F','T','A','O'])[1 + g % 6],
                   CASE WHEN g % 6 = 0 THEN 1 ELSE 0 END, '3.5.01', 1, date '2026-10-01' + g % 60,
                   date '2026-11-01' + g % 120, date '2026-11-01' + g % 120, 100 + g * 0.13,
                   CASE WHEN g % 5 = 0 THEN date '2026-12-01' END, CASE WHEN g % 5 = 0 THEN 100 + g * 0.13 ELSE 0 END,
                   CASE WHEN g % 5 = 0 THEN 1 END, (ARRAY[NULL,'P','N','A','R'])[1 + g % 5], 'postgres',
                   timestamp '2026-10-01 08:00' + g * interval '1 minute', 6451, CASE WHEN g % 7 = 0 THEN 6451 END
              FROM generate_series(1, 50000) g;
            INSERT INTO kavro_fin.titulo_receb_inconsistencia (id_titulo_receb_inconsistencia, sequencial_titulo_receber, mensagem)
            SELECT 900000 + g, 900000 + g, 'Conta sem convênio ' || g FROM generate_series(1, 50000, 11) g;
            INSERT INTO kavro_fin.titulo_receber_boleto (id_titulo_receber_boleto, sequencial_titulo_receber, nome_arquivo)
            SELECT 900000 + g, 900000 + g, 'boleto_' || g || '.pdf' FROM generate_series(1, 50000, 3) g;
            INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, especie, serie)
            SELECT 900000 + g, 10000 + g, 'NF', '1' FROM generate_series(1, 50000, 4) g;
            INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber,
                sequencial_titulo_receber, sequencial_nota_saida)
            SELECT 900000 + g, 900000 + g, 900000 + g FROM generate_series(1, 50000, 4) g;)");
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

// Opens the list as another window does: every status, every company.
void abre(TF_Titulo_Receber_Novo *f)
{
    Query &q = *f->Q_Titulo_Receber;
    q.Close();
    q.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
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

BENCHMARK(BM_AberturaDaLista)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MesmaConsultaPelaLibpq)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
