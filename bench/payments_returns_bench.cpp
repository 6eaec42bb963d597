// A FEBRABAN CNAB 240 payment return of 150,000 details (--size) (segments A, one
// batch) read into the host's result dataset through the export's routine:
// file, checks, records, the items of the whole file looked up in one
// statement, rows posted into the host window's in-memory table. Beside it,
// the same file read with the look-ups answered in memory (the reading's own
// cost) and the set-based look-up of its items alone (the database's
// share). The goal: the database reading within 2x of the reading in memory.
//
//     scripts/pg.sh start && eval "$(scripts/pg.sh env)"
//     build/bench/bench_payments_returns --benchmark_min_time=2
//
// The batch lives in a database of its own made from the template (dropped
// and made again at each run).

#include "host/ReturnWindow.h"
#include "payments/returns/ReturnDatabase.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include "bench/BenchDatabase.h"
#include "bench/BenchMain.h"
#include "bench/BenchRazao.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

int Detalhes = 150000; // --size
const char *const Banco = "bench_retorno";

// Batch PrimeiraChave + 1 of the Caixa account: its items PrimeiraChave + 1 onwards paying titles of the same numbers.
Database &Base()
{
    static Database *db = bench::CriaBase(Banco, bench::Preparo(R"(
            INSERT INTO kavro_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa, sequencial_conta_corrente,
                numero_pagamento, data_pagamento, situacao)
            VALUES (@PRIMEIRA + 1, 1, 2, 91, '2026-12-21', 'E');
            INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo,
                data_vencimento_original, valor)
            SELECT @PRIMEIRA + g, 1, 10, 'NF-' || g, date '2026-12-21', 10 + g * 0.01 FROM generate_series(1, @N) g;
            INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
                modalidade_pagamento, finalidade_doc)
            SELECT @PRIMEIRA + g, @PRIMEIRA + g, 104, '01', '20' FROM generate_series(1, @N) g;
            INSERT INTO kavro_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
                sequencial_titulo_pagar, id_titulo_pagar_modalidade)
            SELECT @PRIMEIRA + g, @PRIMEIRA + 1, @PRIMEIRA + g, @PRIMEIRA + g FROM generate_series(1, @N) g;)", Detalhes));
    return *db;
}

QString Campo(QString linha, int posicao, const QString &valor)
{
    return linha.replace(posicao - 1, valor.size(), valor);
}

// The return file: header, batch header, the segments A, trailers.
const QString &Arquivo()
{
    static QTemporaryDir pasta;
    static const QString caminho = [] {
        const QString nome = pasta.filePath(QStringLiteral("retorno.ret"));
        QFile f(nome);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the return file");
        const QString branco(240, u' ');
        auto escreve = [&f](const QString &linha) { f.write(linha.toLatin1() + "\r\n"); };
        escreve(Campo(Campo(Campo(branco, 1, "1040000"), 8, "0"), 143, "2"));
        escreve(Campo(Campo(Campo(branco, 1, "1040001"), 8, "1C20"), 12, "01"));
        for (int i = 1; i <= Detalhes; ++i) {
            QString a = Campo(branco, 1, QStringLiteral("10400013%1A000").arg(i % 100000, 5, 10, QLatin1Char('0')));
            a = Campo(a, 21, QStringLiteral("341015001000000023456 7DISTRIBUIDORA AURORA LTDA"));
            a = Campo(a, 74, QStringLiteral("%1").arg(bench::PrimeiraChave + i, 20, 10, QLatin1Char('0')));
            a = Campo(a, 94, QStringLiteral("21122026BRL000000000000000%1").arg(1000 + i, 15, 10, QLatin1Char('0')));
            a = Campo(a, 155, QStringLiteral("21122026%1").arg(1000 + i, 15, 10, QLatin1Char('0')));
            a = Campo(a, 231, i % 10 ? QStringLiteral("00") : QStringLiteral("AG"));
            escreve(a);
        }
        // The lote trailer counts its records and sums the payments' values.
        const qint64 soma = qint64(Detalhes) * 1000 + qint64(Detalhes) * (Detalhes + 1) / 2;
        escreve(Campo(Campo(Campo(branco, 1, "1040001"), 8, "5"), 18,
                      QStringLiteral("%1%2").arg(Detalhes + 2, 6, 10, QLatin1Char('0')).arg(soma, 18, 10, QLatin1Char('0'))));
        escreve(Campo(Campo(Campo(branco, 1, "1049999"), 8, "9"), 18, QStringLiteral("000001%1").arg(Detalhes + 4, 6, 10, QLatin1Char('0'))));
        return nome;
    }();
    return caminho;
}

const ReturnReaderEntry &Febraban()
{
    return *FindReturnReader(QStringLiteral("ex_processar_retorno_cnab240"));
}

// Every item of the batch found, as the database would answer.
struct Memoria : ReturnLookupsByKey {
    std::optional<ReturnMatch> item(const QString &n) override
    {
        const qint64 sequencial = n.toLongLong();
        return ReturnMatch{sequencial, sequencial, {}};
    }
    std::optional<ReturnMatch> transfer(const QString &) override { return std::nullopt; }
    std::optional<ReturnMatch> trackingCode(const QString &) override { return std::nullopt; }
};

// The process's resident memory now and its peak so far, in KB.
long residenteKB()
{
    long paginas = 0, residentes = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &paginas, &residentes) != 2)
            residentes = 0;
        std::fclose(f);
    }
    return residentes * (sysconf(_SC_PAGESIZE) / 1024);
}

long picoKB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// The counters of a reading: details and megabytes of the file per second,
// and the memory the reading took at its peak per detail, over what the
// process held before it (the result dataset included; a figure of the
// benchmark run alone, --benchmark_filter, as the peak is the process's).
void Contadores(benchmark::State &state, long antesKB)
{
    const double bytes = double(QFileInfo(Arquivo()).size());
    state.counters["detalhes/s"] = benchmark::Counter(double(state.iterations()) * Detalhes, benchmark::Counter::kIsRate);
    state.counters["MB/s"] =
        benchmark::Counter(double(state.iterations()) * bytes / 1e6, benchmark::Counter::kIsRate);
    state.counters["KB/detalhe"] = double(std::max(0L, picoKB() - antesKB)) / Detalhes;
}

void Confere(benchmark::State &state, ReturnWindow &janela)
{
    if (janela.Q_Retorno.RecordCount() != Detalhes)
        state.SkipWithError("wrong row count");
}

void BM_RetornoNoConjuntoDoHospedeiro(benchmark::State &state)
{
    ReturnWindow janela(Base().Handle(), nullptr);
    janela.Edit2->setText(Arquivo());
    const long antes = residenteKB();
    for (auto _ : state) {
        ProcessarRetorno(Febraban(), Base(), janela);
        Confere(state, janela);
    }
    Contadores(state, antes);
}

void BM_LeituraSemBanco(benchmark::State &state)
{
    ReturnWindow janela(Base().Handle(), nullptr);
    janela.Edit2->setText(Arquivo());
    const long antes = residenteKB();
    for (auto _ : state) {
        Memoria consultas;
        ReturnContext contexto{janela, consultas};
        Febraban().read(contexto);
        Confere(state, janela);
    }
    Contadores(state, antes);
}

void BM_ConsultaEmConjunto(benchmark::State &state)
{
    std::vector<ReturnKey> chaves;
    for (int i = 1; i <= Detalhes; ++i)
        chaves.push_back({ReturnKey::Kind::Item, QString::number(bench::PrimeiraChave + i)});
    for (auto _ : state) {
        ReturnDatabaseLookups consultas(Base(), Febraban().statements);
        int achados = 0;
        for (const auto &achado : consultas.find(chaves))
            achados += achado.has_value();
        if (achados != Detalhes)
            state.SkipWithError("items not found");
    }
    state.counters["consultas/s"] = benchmark::Counter(double(state.iterations()) * Detalhes, benchmark::Counter::kIsRate);
}

// The yardstick of the reading: a bare loop over the same file on one core.
// The file is read into fresh memory (one fread into a buffer allocated for
// the iteration), then line after line: the width (240 characters and CR
// LF), the record type at 8, the segment "A" at 14 of a detail, and five
// fields parsed from their digits (the bank at 21-23, the item number at
// 74-93, the due date at 94-101 and the payment date at 155-162 as day,
// month and year checked in range, the amount at 163-177), the amounts
// summed and the details counted; at the end the lote trailer's count
// (18-23) and sum (24-41) and the file trailer's record count (24-29).
// Nothing is kept, no row made, no text decoded.
bool Digitos(const char *p, int n, qint64 &valor)
{
    valor = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        valor = valor * 10 + (p[i] - '0');
    }
    return true;
}

bool Data(const char *p)
{
    qint64 dia, mes, ano;
    return Digitos(p, 2, dia) && Digitos(p + 2, 2, mes) && Digitos(p + 4, 4, ano) && dia >= 1 && dia <= 31 && mes >= 1 &&
           mes <= 12;
}

bool LacoSimples()
{
    std::FILE *f = std::fopen(Arquivo().toLocal8Bit().constData(), "rb");
    if (!f)
        return false;
    const long tamanho = long(QFileInfo(Arquivo()).size());
    std::unique_ptr<char[]> bytes(new char[std::size_t(tamanho)]);
    const bool lido = std::fread(bytes.get(), 1, std::size_t(tamanho), f) == std::size_t(tamanho);
    std::fclose(f);
    if (!lido)
        return false;
    constexpr long Linha = 242;
    if (tamanho % Linha != 0)
        return false;
    qint64 soma = 0, detalhes = 0, somaTrailer = 0, registrosLote = 0, registrosArquivo = 0, v = 0;
    for (long inicio = 0; inicio < tamanho; inicio += Linha) {
        const char *l = bytes.get() + inicio;
        if (l[240] != '\r' || l[241] != '\n')
            return false;
        switch (l[7]) {
        case '3':
            if (l[13] != 'A' || !Digitos(l + 20, 3, v) || !Digitos(l + 73, 20, v) || !Data(l + 93) || !Data(l + 154) ||
                !Digitos(l + 162, 15, v))
                return false;
            soma += v;
            ++detalhes;
            break;
        case '5':
            if (!Digitos(l + 17, 6, registrosLote) || !Digitos(l + 23, 18, somaTrailer))
                return false;
            break;
        case '9':
            if (!Digitos(l + 23, 6, registrosArquivo))
                return false;
            break;
        case '0':
        case '1': break;
        default: return false;
        }
    }
    return detalhes == Detalhes && soma == somaTrailer && registrosLote == detalhes + 2 &&
           registrosArquivo * Linha == tamanho;
}

void BM_LacoSimples(benchmark::State &state)
{
    for (auto _ : state)
        if (!LacoSimples())
            state.SkipWithError("the loop does not read the file as whole");
}

BENCHMARK(BM_RetornoNoConjuntoDoHospedeiro)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LeituraSemBanco)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConsultaEmConjunto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LacoSimples)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Detalhes = bench::Tamanho(argc, argv, Detalhes);
    QApplication app(argc, argv);
    // The goals: the reading on the database within 2x the reading in
    // memory, and that within 2x the bare loop, in every repetition.
    bench::RazaoPorRepeticao relatorio({{"BM_RetornoNoConjuntoDoHospedeiro", "BM_LeituraSemBanco", 2.0},
                                        {"BM_LeituraSemBanco", "BM_LacoSimples", 2.0}});
    return bench::Executa(argc, argv, relatorio);
}
