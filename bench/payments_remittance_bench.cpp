// An Itaú remittance of 10,000 items written end to end through the export
// (validation, lotes, records, file, check, batch update) against fetching
// the same item query alone, on one connection in the same run.
//
//     scripts/pg.sh start && eval "$(scripts/pg.sh env)"
//     build/bench/bench_payments_remittance --benchmark_min_time=2 --benchmark_repetitions=3
//     build/bench/bench_payments_remittance --size=100000 --benchmark_repetitions=3
//
// The batch lives in a database of its own made from the template (dropped
// and made again at each run). Goal: the whole export within twice the bare
// fetch; the run ends with each repetition's ratio. At 100,000 items the
// batch goes in three lotes (49,999 items of segments A and B fill one).

#include "host/PaymentWindowSql.h"
#include "payments/remittance/ExportacaoRemessa.h"
#include "payments/remittance/RemessaBanco.h"
#include "foundation/ValidaDocumento.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "bench/BenchDatabase.h"
#include "bench/BenchMain.h"
#include "bench/BenchRazao.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

int Itens = 10000; // --size
const char *const Banco = "bench_remessa";

// The database with batch PrimeiraChave + 1: 10,000 (--size) credits in Itaú accounts (segments A and B).
Database &Base()
{
    static Database *db = bench::CriaBase(Banco, bench::Preparo(R"(
            INSERT INTO kavro_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa, sequencial_conta_corrente,
                numero_pagamento, data_pagamento)
            VALUES (@PRIMEIRA + 1, 1, 1, 90, '2026-12-21');
            INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo,
                data_vencimento_original, valor)
            SELECT @PRIMEIRA + g, 1, 10, 'NF-' || g, date '2026-12-21', 10 + g * 0.01 FROM generate_series(1, @N) g;
            INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
                modalidade_pagamento, finalidade_doc, codigo_banco_fornecedor, codigo_agencia_fornecedor,
                digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor)
            SELECT @PRIMEIRA + g, @PRIMEIRA + g, 341, '01', '20', '341', '1500', '1', lpad((g % 99999)::text, 5, '0'), '7'
            FROM generate_series(1, @N) g;
            INSERT INTO kavro_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
                sequencial_titulo_pagar, id_titulo_pagar_modalidade)
            SELECT @PRIMEIRA + g, @PRIMEIRA + 1, @PRIMEIRA + g, @PRIMEIRA + g FROM generate_series(1, @N) g;)", Itens));
    return *db;
}

struct Janela : TF_Enviar_Pagamento_Banco {
    RegistroDados pagamento;
    RegistroDados Q_Pagamento() const override { return pagamento; }
    RegistroDados Q_Parametro() const override
    {
        return *ParametroPagamento(Base(), pagamento.texto(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")));
    }
    QString SQLArquivo() const override { return QString::fromUtf8(SQLArquivoPagamento); }
};

struct Portador : TF_Enviar_Pagamento_Banco_Senha {
    QString OpenDialog1(const QString &) override { return {}; }
    bool CheckCPF1(const QString &cpf) override { return CpfValido(cpf); }
    bool CheckCGC1(const QString &cnpj) override { return CnpjValido(cnpj); }
    bool TomaMensagens() const override { return true; }
    void Mensagem(const QString &m) override { ultima = m; }
    bool Inconsistencias(const QStringList &) override { return true; }
    QString ultima;
};

void BM_ConsultaItens(benchmark::State &state)
{
    const RegistroDados pagamento = PagamentoEletronico(Base(), QString::number(bench::PrimeiraChave + 1));
    for (auto _ : state) {
        FonteItensBanco itens(Base(), QString::fromUtf8(SQLArquivoPagamento), pagamento);
        const auto linhas = itens.itens();
        if (int(linhas.size()) != Itens)
            state.SkipWithError("wrong item count");
        benchmark::DoNotOptimize(linhas.data());
    }
    state.SetItemsProcessed(state.iterations() * Itens);
}

void BM_ExportacaoItau(benchmark::State &state)
{
    QTemporaryDir pasta;
    Query ajuste(Base());
    ajuste.SQL.SetText(QStringLiteral("UPDATE kavro_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '")
                       + pasta.path() + QStringLiteral("/'"));
    ajuste.ExecSQL();
    Janela janela;
    janela.pagamento = PagamentoEletronico(Base(), QString::number(bench::PrimeiraChave + 1));
    for (auto _ : state) {
        state.PauseTiming();
        Query volta(Base());
        volta.SQL.SetText(QStringLiteral("UPDATE kavro_fin.pagamento_eletronico SET situacao = 'A', nome_arquivo = NULL"));
        volta.ExecSQL();
        for (const QString &f : QDir(pasta.path()).entryList(QDir::Files))
            QFile::remove(pasta.filePath(f));
        state.ResumeTiming();

        TF_Enviar_Pagamento_Banco *variavel = &janela;
        Portador senha;
        GeraPagamentoEletronicoHost("ex_gera_pagamento_eletronico_itau", &variavel, &senha);
        if (senha.Resultado.situacao != ResultadoEnvio::Gerado)
            state.SkipWithError(senha.ultima.toUtf8().constData());
    }
    state.SetItemsProcessed(state.iterations() * Itens);
}

BENCHMARK(BM_ConsultaItens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportacaoItau)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    Itens = bench::Tamanho(argc, argv, Itens);
    QCoreApplication app(argc, argv);
    bench::RazaoPorRepeticao relatorio({{"BM_ExportacaoItau", "BM_ConsultaItens", 2.0}});
    return bench::Executa(argc, argv, relatorio);
}
