// One refresh of the financial approval window over 20,000 pending items
// (5,000 each of payable titles, bank movements, collection instructions and
// payable occurrences, all the session user's own): the window's refresh
// routine (parameters, the "Pendentes" statement composed and opened, the
// grid's model filled, the focused row's buttons and cost lines) against the
// same statement run through bare libpq with every value of every row read,
// the statement's own result read back from a table, and the plain read of the
// same items' own columns (SELECT * of each of the four tables), on one
// connection in the same run; the run ends with each time
// as a ratio to the plain read. The goals: the refresh within 1.5x of the bare
// fetch and within 3x of the plain read.
//
//     scripts/pg.sh start && eval "$(scripts/pg.sh env)"
//     build/bench/bench_payables_approval --benchmark_min_time=2
//
// The items live in a database of their own made from the template (dropped
// and made again at each run).

#include "foundation/U_KAVRO.h"
#include "payables/approval/AprovacaoSQL.h"
#include "payables/approval/U_AprovacaoTituloPagar.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QApplication>

#include "bench/BenchDatabase.h"
#include "bench/BenchLibpq.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstring>

namespace {

int PorTipo = 5000; // --size: items of each kind
const char *const Banco = "bench_aprovacao";

Database &Base()
{
    static Database *db = bench::CriaBase(Banco, bench::Preparo(R"(
            INSERT INTO kavro_rh.funcionario (codigo_funcionario, username, nome, aprovacao_pagamento, aprovacao_modo)
            VALUES (98001, 'postgres', 'Aprovador', 1, 'A');
            INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo,
                origem, sequencial_especie_titulo, codigo_indice, data_emissao, data_vencimento, valor, observacao,
                usuario_criacao, situacao_aprovacao)
            SELECT @PRIMEIRA + g, 1 + g % 2, 10 + g % 3, 'AP-' || g, 'D', 6, 1, date '2026-12-01',
                   date '2026-12-01' + g % 90, 100 + g * 0.37, 'Despesa ' || g, 'postgres', 'N'
              FROM generate_series(1, @N) g;
            INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor)
            SELECT @PRIMEIRA + g, @PRIMEIRA + g, '500', 100 + g * 0.37 FROM generate_series(1, @N) g;
            INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, sequencial_conta_corrente,
                documento, data, valor, codigo_especie_movimento, nominal, complemento, codigo_empenho, codigo_historico,
                usuario_criacao, situacao_aprovacao)
            SELECT @PRIMEIRA + g, 1, 1, 'TED-' || g, date '2026-12-01' + g % 90, 50 + g * 0.11, 'DB', 'Favorecido ' || g,
                   'Pagamento', '500', 13, 'postgres', 'N'
              FROM generate_series(1, @N) g;
            INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_cliente, numero_titulo,
                data_emissao, data_vencimento, valor, sequencial_especie_titulo)
            VALUES (@PRIMEIRA + 1, 1, 6401, 'DM-' || (@PRIMEIRA + 1), date '2026-12-01', date '2027-01-01', 1000, 1);
            INSERT INTO kavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, codigo_instrucao_cobranca,
                data, complemento, observacao, usuario_criacao, situacao_aprovacao)
            SELECT @PRIMEIRA + g, @PRIMEIRA + 1, 6, timestamp '2026-12-01 08:00' + g * interval '10 minutes', '5%', 'Instrução ' || g,
                   'postgres', 'N'
              FROM generate_series(1, @N) g;
            INSERT INTO kavro_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,
                complemento, data, usuario, observacao, situacao_aprovacao)
            SELECT @PRIMEIRA + g, @PRIMEIRA + g, 5, '2%', timestamp '2026-12-01 08:00' + g * interval '10 minutes', 'postgres',
                   'Ocorrência ' || g, 'N'
              FROM generate_series(1, @N) g;)", PorTipo));
    return *db;
}

TF_AprovacaoTituloPagar *Janela()
{
    static TF_AprovacaoTituloPagar *janela = [] {
        Base();
        auto *f = Form::CreateForm<TF_AprovacaoTituloPagar>(nullptr);
        f->Timer1->stop();
        return f;
    }();
    return janela;
}

void BM_AtualizacaoDaJanela(benchmark::State &state)
{
    TF_AprovacaoTituloPagar *f = Janela();
    for (auto _ : state) {
        f->SpeedButton1Click(nullptr);
        if (f->cxGridDBTableView1->Model()->rowCount() != 4 * PorTipo)
            state.SkipWithError("the list does not hold every item");
    }
    state.counters["itens/s"] = benchmark::Counter(double(state.iterations()) * 4 * PorTipo, benchmark::Counter::kIsRate);
}

// The "Pendentes" statement the window runs, with its company as $1.
bench::ComandoLibpq comandoDaLista()
{
    Base();
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(AprovacaoSQL::Lista(AprovacaoSQL::Filtro::Pendentes));
    AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-E")}, false);
    bench::ComandoLibpq comando;
    comando.sql = q.SQL.Text().replace(QLatin1String(":EMPRESA"), QLatin1String("$1::int4")).toStdString();
    comando.valores = {"0"};
    return comando;
}

// The same statement and values through libpq: run, then read every column of every row.
void BM_MesmaConsultaPelaLibpq(benchmark::State &state)
{
    bench::LeTudoPelaLibpq(state, Banco, comandoDaLista(), 4 * PorTipo, "itens/s",
                           "the statement does not list every item");
}

// The list's own result read back from a table (the floor of its shape).
void BM_ResultadoGuardado(benchmark::State &state)
{
    bench::LeResultadoGuardado(state, Banco, comandoDaLista(), 4 * PorTipo, "itens/s");
}

// The plain read of the same 20,000 items' own columns: the rows of each of
// the four tables the list reads (the collection instructions' title once).
void BM_LeituraSimples(benchmark::State &state)
{
    Base();
    bench::LeituraSimples(state, Banco,
                          {bench::Preparo("SELECT * FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar > @PRIMEIRA", 0),
                           bench::Preparo("SELECT * FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario > @PRIMEIRA", 0),
                           bench::Preparo("SELECT * FROM kavro_fin.instrucao_titulo WHERE id_instrucao_titulo > @PRIMEIRA", 0),
                           bench::Preparo("SELECT * FROM kavro_fin.historico_ocorrencia WHERE id_historico_ocorrencia > @PRIMEIRA", 0)},
                          4 * PorTipo, "itens/s");
}

BENCHMARK(BM_AtualizacaoDaJanela)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MesmaConsultaPelaLibpq)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResultadoGuardado)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LeituraSimples)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PorTipo = bench::Tamanho(argc, argv, PorTipo);
    QApplication app(argc, argv);
    return bench::ExecutaComRazao(argc, argv, "BM_LeituraSimples");
}
