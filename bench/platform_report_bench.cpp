// The report engine on a long listing: laying the rows out into pages, and
// writing the prepared pages as a PDF file.
#include "platform/report/Report.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Cursor over rows made up on the fly, so the timings contain no database work. The row index is
// the whole state, and first() puts it back to 0 for another pass.
class Linhas : public ReportRowSource
{
public:
    explicit Linhas(int quantidade) : quantidade_(quantidade) {}
    void first() override { atual_ = 0; }
    void next() override { ++atual_; }
    bool eof() const override { return atual_ >= quantidade_; }
    QVariant value(const QString &campo) const override
    {
        if (campo == QLatin1String("CODIGO"))
            return atual_ + 1;
        if (campo == QLatin1String("VALOR"))
            return 1234.5 + atual_;
        // Any other field name ends here, which is how NOME gets a text that differs from row to
        // row.
        return QStringLiteral("Fornecedor de materiais de construção %1 Ltda").arg(atual_);
    }

private:
    int quantidade_;
    int atual_ = 0;
};

// A4 listing: three fields a row, 5 mm rows (about 52 rows a page).
void montaListagem(Report &relatorio, Linhas &linhas)
{
    // The report is given the address of the caller's object, so the rows must outlive it; both
    // benchmarks declare linhas before relatorio for that reason.
    relatorio.source = &linhas;
    relatorio.addBand(ReportBandType::PageHeader, 15)->addLabel(QStringLiteral("Listagem de Fornecedores"), 0, 0, 190, 8);
    ReportBand *detalhe = relatorio.addBand(ReportBandType::Detail, 5);
    detalhe->addField(QStringLiteral("CODIGO"), 0, 0, 20, 5);
    detalhe->addField(QStringLiteral("NOME"), 25, 0, 120, 5);
    detalhe->addField(QStringLiteral("VALOR"), 150, 0, 40, 5)->displayFormat = QStringLiteral("#,##0.00");
    auto *pagina = relatorio.addBand(ReportBandType::PageFooter, 8)->add<ReportSystemData>();
    // Same left edge and width as the VALOR column above.
    pagina->setGeometry(150, 0, 40, 5);
}

void BM_PrepararListagem(benchmark::State &state)
{
    Linhas linhas(static_cast<int>(state.range(0)));
    Report relatorio;
    montaListagem(relatorio, linhas);
    // Each iteration lays out the whole listing again; building the bands stays outside the
    // timing.
    for (auto _ : state) {
        relatorio.prepare();
        benchmark::DoNotOptimize(relatorio.pageCount());
    }
    // Counts rows, not passes: 10 iterations over 1000 rows report 10000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["pages"] = relatorio.pageCount();
}
BENCHMARK(BM_PrepararListagem)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GravarPdf(benchmark::State &state)
{
    Linhas linhas(static_cast<int>(state.range(0)));
    Report relatorio;
    montaListagem(relatorio, linhas);
    // Prepared once before the loop, so that only the export is timed.
    relatorio.prepare();
    const QString arquivo = QDir::temp().filePath(QStringLiteral("bench_platform_report.pdf"));
    for (auto _ : state)
        relatorio.exportPdf(arquivo);
    state.counters["pages"] = relatorio.pageCount();
    QFile::remove(arquivo);
}
BENCHMARK(BM_GravarPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, since Qt picks its platform plugin while
    // constructing it; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::Executa(argc, argv);
}
