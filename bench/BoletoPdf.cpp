// 1,000 (--size) boletos of the four layouts (Itaú, Caixa, Banestes and HSBC without
// registration in turn, each with its own nosso número and amount): written
// as one PDF file each through GerarPDF on one core, the same files written
// on the machine's cores (TbolGravadorPDF, as the batch boleto window writes
// them), as one merged document, and drawn as page pictures only, in the
// same run. The run ends with each repetition's ratio to the files written
// on the cores (the one-core files' ratio is the speed-up):
//
//     build/bench/bench_boleto_pdf --benchmark_repetitions=3
#include "boleto/engine/layouts/bolBoleto5.h"
#include "boleto/engine/layouts/bolGravadorPDF.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "bench/BenchMain.h"
#include "bench/BenchRazao.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <sys/resource.h>

namespace
{

int Boletos = 1000; // --size

std::vector<std::unique_ptr<TbolTitulo>> titulos()
{
    struct Banco {
        const char *codigo, *agencia, *conta, *cedente, *digitoCedente, *carteira;
        int registrada, digitosNossoNumero;
    };
    static constexpr Banco bancos[] = {
        {"341", "0057", "12345", "", "", "109", 1, 8},
        {"104", "1234", "", "005507", "7", "RG", 1, 0},
        {"021", "0123", "1234567890", "12345678901", "2", "11", 1, 8},
        {"399", "0123", "12345", "1234567", "", "CNR", 0, 16},
    };
    std::vector<std::unique_ptr<TbolTitulo>> lista;
    for (int i = 0; i < Boletos; ++i) {
        const Banco &b = bancos[i % 4];
        auto t = std::make_unique<TbolTitulo>();
        TbolContaBancaria &c = t->Cedente.ContaBancaria;
        c.Banco.SetCodigo(QString::fromLatin1(b.codigo));
        c.CodigoAgencia = QString::fromLatin1(b.agencia);
        c.NumeroConta = QString::fromLatin1(b.conta);
        c.DigitoConta = QStringLiteral("1");
        t->Cedente.CodigoCedente = QString::fromLatin1(b.cedente);
        t->Cedente.DigitoCodigoCedente = QString::fromLatin1(b.digitoCedente);
        t->Cedente.Nome = QStringLiteral("Comércio Exemplo Ltda");
        t->Carteira = QString::fromLatin1(b.carteira);
        t->CobrancaRegistrada = b.registrada;
        t->DataJuliana = QStringLiteral("1405");
        // Caixa's registered nosso número starts with 14 and has 17 digits.
        t->NossoNumero = b.digitosNossoNumero
                             ? QString::number(1000 + i).rightJustified(b.digitosNossoNumero, u'0')
                             : QStringLiteral("14") + QString::number(1000 + i).rightJustified(15, u'0');
        t->NumeroDocumento = QStringLiteral("NF%1-1").arg(4000 + i);
        t->DataDocumento = DateTime::fromDate(2025, 4, 30);
        t->DataVencimento = DateTime::fromDate(2025, 5, 20) + i % 60;
        t->ValorDocumento = Currency::fromCents(1000 + 37 * i);
        t->Sacado.Nome = QStringLiteral("Cliente %1").arg(i);
        t->Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
        t->Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
        t->Sacado.Endereco.Numero = QString::number(i);
        t->Sacado.Endereco.Cidade = QStringLiteral("Curitiba");
        t->Sacado.Endereco.Estado = QStringLiteral("PR");
        t->Sacado.Endereco.CEP = QStringLiteral("80010000");
        t->Instrucoes = {QStringLiteral("Não receber após 30 dias do vencimento")};
        lista.push_back(std::move(t));
    }
    return lista;
}

void rate(benchmark::State &state)
{
    state.counters["boletos/s"] =
        benchmark::Counter(double(Boletos), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BoletosPdfArquivos(benchmark::State &state)
{
    auto lista = titulos();
    QTemporaryDir pasta;
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    for (auto _ : state) {
        for (auto &t : lista) {
            QStringList mensagem;
            benchmark::DoNotOptimize(t->GerarPDF(QStringLiteral("X"), QStringLiteral("A"), mensagem));
        }
    }
    rate(state);
}

// The files written on the cores, taken back in order as the window takes
// them; "pico MB" is the process's peak resident memory so far (run this
// benchmark alone, --benchmark_filter, for its own).
void BM_BoletosPdfNosNucleos(benchmark::State &state)
{
    auto lista = titulos();
    QTemporaryDir pasta;
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    for (auto _ : state) {
        TbolGravadorPDF gravador;
        for (auto &t : lista) {
            while (gravador.Pendentes() == gravador.Limite() || gravador.ProximoPronto())
                benchmark::DoNotOptimize(gravador.Proximo());
            gravador.Grava(*t, QStringLiteral("A"));
        }
        while (gravador.Pendentes() > 0)
            benchmark::DoNotOptimize(gravador.Proximo());
    }
    rate(state);
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    state.counters["pico MB"] = double(uso.ru_maxrss) / 1024;
}

void BM_BoletosPdfMesclado(benchmark::State &state)
{
    auto lista = titulos();
    QTemporaryDir pasta;
    for (auto _ : state) {
        QPdfWriter writer(pasta.filePath(QStringLiteral("boletos.pdf")));
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        bool primeira = true;
        for (auto &t : lista) {
            const auto layout = CriarLayoutBoleto(*t);
            layout->PreencherBoleto(*t);
            layout->prepare();
            for (const ReportPreparedPage &pagina : layout->pages()) {
                if (!primeira)
                    writer.newPage();
                primeira = false;
                Report::paintPage(painter, pagina);
            }
        }
        painter.end();
    }
    rate(state);
}

void BM_BoletosImagens(benchmark::State &state)
{
    auto lista = titulos();
    const double dpi = double(state.range(0));
    for (auto _ : state) {
        for (auto &t : lista) {
            const auto layout = CriarLayoutBoleto(*t);
            layout->PreencherBoleto(*t);
            layout->prepare();
            for (int p = 0; p < layout->pageCount(); ++p)
                benchmark::DoNotOptimize(layout->pageImage(p, dpi));
        }
    }
    rate(state);
}

BENCHMARK(BM_BoletosPdfArquivos)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BoletosPdfNosNucleos)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BoletosPdfMesclado)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BoletosImagens)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Boletos = bench::Tamanho(argc, argv, Boletos);
    QGuiApplication app(argc, argv);
    // The one-core files' time over the cores' time: the speed-up.
    bench::RazaoPorRepeticao relatorio({{"BM_BoletosPdfArquivos", "BM_BoletosPdfNosNucleos", 6.0, false, true}});
    return bench::Executa(argc, argv, relatorio);
}
