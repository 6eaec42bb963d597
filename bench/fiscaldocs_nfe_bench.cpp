// A batch of 50 NF-e of 30 items each, copies of the demo note with every
// group (db/836_edoc_nfe_demo.sql), built into TX2 text (every tag query, the
// field writer, the e-mail lines and the stored copy), against the same tag
// queries run alone with the same values and every field of every row read,
// in the same run; the run ends with each repetition's ratio (wall and the
// program's CPU) to the queries alone. Needs the cluster:
//     scripts/pg.sh start && eval "$(scripts/pg.sh env)"
//     build/bench/bench_fiscaldocs_nfe --benchmark_repetitions=3

#include "bench/BenchDatabase.h"
#include "bench/BenchMain.h"
#include "bench/BenchRazao.h"
#include "fiscaldocs/nfe/TX2NFe.h"
#include "fiscaldocs/nfe/TX2NFeSQL.h"

#include "platform/db/Query.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// Both benchmarks and their rates read it, so main sets it before any benchmark runs.
int Notas = 50; // --size (of the 50 copies made, the first N are written)
// Preparo numbers the copies 900000 + g for g from 1 to 50, so the ids run from 900001 to 900050.
// A change to that numbering must be made here too.
constexpr int Primeira = 900001;

// 50 copies of note 1 with 30 items each (its three items in turn, the
// imported one with its import declaration), their referenced documents,
// instalments and parties.
const char *const Preparo = R"(
INSERT INTO kavro_nfe.nota_fiscal
SELECT (jsonb_populate_record(NULL::kavro_nfe.nota_fiscal, to_jsonb(nf) || jsonb_build_object(
           'id_nota_fiscal', 900000 + g, 'numero_documento', 5000 + g,
           'chave_acesso', kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '11222333000181', 55, 1, 5000 + g, 1, 5000 + g)))).*
  FROM kavro_nfe.nota_fiscal nf, generate_series(1, 50) g
 WHERE nf.id_nota_fiscal = 1;
INSERT INTO kavro_nfe.item_nota
SELECT (jsonb_populate_record(NULL::kavro_nfe.item_nota, to_jsonb(i) || jsonb_build_object(
           'id_item_nota', (900000 + g) * 100 + k, 'id_nota_fiscal', 900000 + g, 'numero_item', k))).*
  FROM generate_series(1, 50) g
 CROSS JOIN generate_series(1, 30) k
  JOIN kavro_nfe.item_nota i ON i.id_item_nota = 8360100 + (k - 1) % 3 + 1;
INSERT INTO kavro_nfe.item_nota_di (id_item_nota_di, id_item_nota, numero_di, data_di, local_desembaraco, uf_desembaraco,
    data_desembaraco, via_transporte, valor_afrmm, intermedio, codigo_exportador)
SELECT i.id_item_nota, i.id_item_nota, d.numero_di, d.data_di, d.local_desembaraco, d.uf_desembaraco, d.data_desembaraco,
       d.via_transporte, d.valor_afrmm, d.intermedio, d.codigo_exportador
  FROM kavro_nfe.item_nota i, kavro_nfe.item_nota_di d
 WHERE i.id_nota_fiscal > 900000 AND i.codigo_produto = 8362 AND d.id_item_nota_di = 836001;
INSERT INTO kavro_nfe.item_nota_di_adicao (id_item_nota_di_adicao, id_item_nota_di, numero_adicao, sequencial_adicao,
    codigo_fabricante)
SELECT d.id_item_nota_di, d.id_item_nota_di, 1, 1, 'CASEIFICIO PARMA'
  FROM kavro_nfe.item_nota_di d WHERE d.id_item_nota_di > 90000000;
INSERT INTO kavro_nfe.nota_fiscal_referenciada
SELECT (jsonb_populate_record(NULL::kavro_nfe.nota_fiscal_referenciada, to_jsonb(r) || jsonb_build_object(
           'id_nota_fiscal_referenciada', (900000 + g) * 10 + r.id_nota_fiscal_referenciada % 10,
           'id_nota_fiscal', 900000 + g))).*
  FROM kavro_nfe.nota_fiscal_referenciada r, generate_series(1, 50) g
 WHERE r.id_nota_fiscal = 1;
INSERT INTO kavro_nfe.nota_fiscal_duplicata (id_nota_fiscal_duplicata, id_nota_fiscal, numero, data_vencimento, valor)
SELECT (900000 + g) * 10 + d.id_nota_fiscal_duplicata % 10, 900000 + g, d.numero, d.data_vencimento, d.valor
  FROM kavro_nfe.nota_fiscal_duplicata d, generate_series(1, 50) g
 WHERE d.id_nota_fiscal = 1;
INSERT INTO kavro_nfe.nota_fiscal_autoriza_xml (id_nota_fiscal, id_entidade)
SELECT 900000 + g, a.id_entidade
  FROM kavro_nfe.nota_fiscal_autoriza_xml a, generate_series(1, 50) g
 WHERE a.id_nota_fiscal = 1
)";

// Runs the query and reads each field of each row as text, so the baseline pays for fetching and
// converting the values. The query stays open at its end: a caller that needs the rows again goes
// back with First().
void AbreELe(Query &q, benchmark::State &state)
{
    q.Close();
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        for (int i = 0; i < q.FieldCount(); ++i)
            benchmark::DoNotOptimize(q.Fields(i).AsString());
    (void)state;
}

// A new Query for each call, owned by the caller, so the baseline also pays for setting up each
// statement. Parameters are bound after this, since they belong to the text set here.
std::unique_ptr<Query> Comando(const char *sql)
{
    auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
    q->SQL->SetText(QString::fromUtf8(sql));
    return q;
}

// Binds a value only when the statement has a parameter of that name and otherwise does nothing,
// so one list of values can serve statements with different parameters. A misspelt name is
// therefore passed over in silence.
void Liga(Query &q, const QString &nome, const QString &valor)
{
    if (Param *p = q.FindParam(nome))
        p->SetAsString(valor);
}

void Liga(Query &q, const QString &nome, int valor)
{
    if (Param *p = q.FindParam(nome))
        p->SetAsInteger(valor);
}

// The tag queries of one note as the builder runs them, with the same
// values, every field read.
void ConsultasDaNota(int id, benchmark::State &state)
{
    auto dados = Comando(TX2NFeSQL::DadosNota);
    Liga(*dados, QStringLiteral("id_nota"), id);
    AbreELe(*dados, state);

    auto tags = Comando(TX2NFeSQL::TagsNFe);
    // These values have to stay equal to what the builder binds for the same note; other values
    // could select other rows, and the ratio would no longer compare like with like.
    Liga(*tags, QStringLiteral("id_nota"), id);
    Liga(*tags, QStringLiteral("existeCST900"), 0);
    Liga(*tags, QStringLiteral("existeCSTMonofasica"), 0);
    Liga(*tags, QStringLiteral("impressora_edoc"), QString());
    Liga(*tags, QStringLiteral("NAO_ENVIA_TRANSP"), 0);
    Liga(*tags, QStringLiteral("AMBIENTE"), QStringLiteral("P"));
    Liga(*tags, QStringLiteral("hashCSRT"), QString());
    AbreELe(*tags, state);

    // Pairs of a statement and its "tipo"; nullptr marks a statement that takes none. The same
    // text comes back with another type, so these nine entries are nine executions per note.
    const char *const referencias[][2] = {{TX2NFeSQL::RefChave, "COMPLEMENTO"}, {TX2NFeSQL::RefChave, "EXPORTACAO_INDIRETA"},
                                          {TX2NFeSQL::RefChave, "DEVOLUCAO"},    {TX2NFeSQL::RefDocumentos, "ENTRADA"},
                                          {TX2NFeSQL::RefDocumentos, "SAIDA"},   {TX2NFeSQL::RefECF, nullptr},
                                          {TX2NFeSQL::RefChave, "CUPOM"},        {TX2NFeSQL::RefProdutor, nullptr},
                                          {TX2NFeSQL::RefChave, "DEVOLUCAO_EXP_IND"}};
    for (const auto &r : referencias) {
        auto q = Comando(r[0]);
        Liga(*q, QStringLiteral("id_nota"), id);
        if (r[1])
            Liga(*q, QStringLiteral("tipo"), QString::fromLatin1(r[1]));
        AbreELe(*q, state);
    }
    for (const char *sql : {TX2NFeSQL::TagsNFeFatura, TX2NFeSQL::TagsNFeDuplicatas, TX2NFeSQL::TagsNFeExportacao,
                            TX2NFeSQL::ObsCont, TX2NFeSQL::TagsNFeAutorizaXML}) {
        auto q = Comando(sql);
        Liga(*q, QStringLiteral("id_nota"), id);
        AbreELe(*q, state);
    }

    // Preparo gives each note 30 items, so whatever the loop over this query runs is repeated 30
    // times per note.
    auto itens = Comando(TX2NFeSQL::TagsNFeItem);
    Liga(*itens, QStringLiteral("id_nota_fiscal"), id);
    Liga(*itens, QStringLiteral("MODELO_DOC"), QStringLiteral("55"));
    Liga(*itens, QStringLiteral("AMBIENTE"), QStringLiteral("P"));
    Liga(*itens, QStringLiteral("EMPRESA"), 1);
    Liga(*itens, QStringLiteral("NOME_BANCO"), QStringLiteral("VALTRINO"));
    benchmark::DoNotOptimize(modeloDocumentoNota(id));
    AbreELe(*itens, state);
    // A second pass over rows that AbreELe has already read, now to run the queries of each item.
    // The item query stays open meanwhile, which is why each inner statement has a Query of its
    // own.
    for (itens->First(); !itens->Eof(); itens->Next()) {
        // The item's id is taken by position, from the last column, so TagsNFeItem must keep it
        // last. The declaration's id is read from TagsNFeItemDI in the same way.
        const int item = itens->Fields(itens->FieldCount() - 1).AsInteger();
        auto di = Comando(TX2NFeSQL::TagsNFeItemDI);
        Liga(*di, QStringLiteral("id_item_nota"), item);
        AbreELe(*di, state);
        // Has no pass for an item without an import declaration. Preparo copies a declaration only
        // to items of product 8362, and gives each copied declaration one addition.
        for (di->First(); !di->Eof(); di->Next()) {
            auto adicoes = Comando(TX2NFeSQL::TagsNFeItemDIAdicoes);
            Liga(*adicoes, QStringLiteral("id_item_nota_di"), di->Fields(di->FieldCount() - 1).AsInteger());
            AbreELe(*adicoes, state);
        }
        auto exportacao = Comando(TX2NFeSQL::TagsNFeItemExportacao);
        Liga(*exportacao, QStringLiteral("id_item_nota"), item);
        AbreELe(*exportacao, state);
        // Read to its end before its RecordCount() sets the number of look-ups below: 3 rows give
        // 3 passes, and 0 rows still give 1.
        auto det = Comando(TX2NFeSQL::DetExportIndireta);
        Liga(*det, QStringLiteral("id_item_nota"), item);
        AbreELe(*det, state);
        // The drawback look-up, once per export part (once without any).
        for (int vezes = std::max(1, det->RecordCount()); vezes > 0; --vezes) {
            // Each pass binds the same item: the repetition is there for its cost, not for
            // different rows.
            auto draw = Comando(TX2NFeSQL::BuscaDrawBack);
            Liga(*draw, QStringLiteral("id_item_nota"), item);
            AbreELe(*draw, state);
        }
        auto combustivel = Comando(TX2NFeSQL::TagsNFeItemOrigemCombustivel);
        Liga(*combustivel, QStringLiteral("id_item_nota"), item);
        AbreELe(*combustivel, state);
    }

    auto intermediador = Comando(TX2NFeSQL::IntermediadorNota);
    Liga(*intermediador, QStringLiteral("id_nota"), id);
    AbreELe(*intermediador, state);
    // The note's look-ups (each its own statement).
    benchmark::DoNotOptimize(modeloDocumentoNota(id));
    benchmark::DoNotOptimize(tipoDocumentoNota(id));
    benchmark::DoNotOptimize(empresaNotaFiscal(id));
    benchmark::DoNotOptimize(consultarVigenciaNotaTecnica(QStringLiteral("2020.006"), 1, QStringLiteral("55"), 1.00,
                                                          QStringLiteral("P")));
    // Both statements get the same list of values; Liga leaves out the names a statement does not
    // have.
    for (const char *sql : {TX2NFeSQL::TagsNFePagamentoCartao, TX2NFeSQL::ParteYB}) {
        auto q = Comando(sql);
        Liga(*q, QStringLiteral("id_nota_fiscal"), id);
        Liga(*q, QStringLiteral("ENVIOU_B25C"), QStringLiteral("1"));
        Liga(*q, QStringLiteral("CNPJ_INTERMED"), QStringLiteral("55666777000190"));
        Liga(*q, QStringLiteral("ID_PERFIL"), QStringLiteral("LOJA-VALTRINO-01"));
        Liga(*q, QStringLiteral("EMPRESA"), 1);
        Liga(*q, QStringLiteral("MODELO_DOC"), QStringLiteral("55"));
        Liga(*q, QStringLiteral("AMBIENTE"), QStringLiteral("P"));
        AbreELe(*q, state);
    }
}

// The database is created on the first call, by whichever benchmark runs first, and the other one
// then uses the same copies.
Database *Base()
{
    static Database *base = bench::CriaBase("valtrino_bench_nfe", Preparo);
    return base;
}

void BM_TX2DoLote(benchmark::State &state)
{
    // Called ahead of the timed loop, so that creating the database and running Preparo stay out
    // of the measured time.
    Base();
    for (auto _ : state) {
        for (int id = Primeira; id < Primeira + Notas; ++id) {
            // A new object per note, so nothing built for one note carries over to the next. The
            // id must be set before montarTX2NFe, which gets the note from it.
            TNFe nota;
            nota.id_nota = id;
            montarTX2NFe(nota, ContextoTX2NFe{QString(), QStringLiteral("Produção"), nullptr, {}});
            benchmark::DoNotOptimize(nota.NFe);
        }
    }
    // Notes written over all iterations, divided by time: 4 iterations of 50 notes are 200 notes.
    // Without UseRealTime the divisor is the thread's CPU time, so waiting for the server does not
    // lower this rate.
    state.counters["notas/s"] = benchmark::Counter(double(state.iterations()) * Notas, benchmark::Counter::kIsRate);
}
// The report finds its times by function name, so a renamed benchmark needs the same change in
// main's pairs; a pair with a name not found is skipped without a message.
BENCHMARK(BM_TX2DoLote)->Unit(benchmark::kMillisecond);

// The reference of both ratios: the same notes in the same order, with the queries alone.
void BM_SoConsultasDoLote(benchmark::State &state)
{
    Base();
    for (auto _ : state) {
        for (int id = Primeira; id < Primeira + Notas; ++id)
            ConsultasDaNota(id, state);
    }
    state.counters["notas/s"] = benchmark::Counter(double(state.iterations()) * Notas, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoConsultasDoLote)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Takes --size out of the arguments before Executa, which would otherwise refuse it as
    // unrecognized and return 2. The cap keeps the ids within the copies made: --size=200 still
    // writes 50 notes.
    Notas = std::min(bench::Tamanho(argc, argv, Notas), 50);
    QCoreApplication app(argc, argv);
    // The same pair twice, first by CPU time and then by wall time, each with a goal of at most
    // 1.5. A repetition of 300 ms against 240 ms is 1.25x and within it; 420 ms against 240 ms is
    // 1.75x and is not.
    bench::RazaoPorRepeticao relatorio({{"BM_TX2DoLote", "BM_SoConsultasDoLote", 1.5, true},
                                        {"BM_TX2DoLote", "BM_SoConsultasDoLote", 1.5}});
    // A missed goal is only printed: the exit status tells of errors, not of ratios.
    return bench::Executa(argc, argv, relatorio);
}
