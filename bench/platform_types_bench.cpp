// Throughput of the bank-record engine and the number texts, the hot paths of
// writing and reading remittance and return files.
#include "platform/types/FixedRecord.h"
#include "platform/types/Format.h"

#include <QDir>

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

namespace {

// Columns count from 1 and each field starts where the previous one ends: DATA_PAGAMENTO has no
// width argument but takes 8 columns, 94 to 101, as MOEDA starts at 102. The last blank runs from
// 135 for 106 columns and so ends at 240, the record length. A change to one width moves every
// start after it.
inline constexpr auto Segmento = MakeRecord("Segmento A", 240,
                                            {
                                                RecordField::num("BANCO", 1, 3),
                                                RecordField::num("LOTE", 4, 4),
                                                RecordField::constant("TIPO_REGISTRO", 8, "3"),
                                                RecordField::num("NUMERO_REGISTRO", 9, 5),
                                                RecordField::constant("SEGMENTO", 14, "A"),
                                                RecordField::blank("BRANCOS", 15, 29),
                                                RecordField::text("NOME_FAVORECIDO", 44, 30),
                                                RecordField::textAsIs("SEU_NUMERO", 74, 20),
                                                RecordField::date("DATA_PAGAMENTO", 94),
                                                RecordField::constant("MOEDA", 102, "BRL"),
                                                RecordField::zeros("QUANTIDADE_MOEDA", 105, 15),
                                                RecordField::amount("VALOR_PAGAMENTO", 120, 15),
                                                RecordField::blank("BRANCOS", 135, 106),
                                            });

// Fills only the fields that vary; the constant, blank and zero fields are left to the layout. For
// i = 42 the number is 42, the reference D42 and the amount 123498 cents. The name has accents and
// 31 characters against a field of 30, so the text handling gets more than a plain short value.
FixedRecord segmento(int i)
{
    FixedRecord r(Segmento);
    r.set("BANCO", 341)
        .set("LOTE", 1)
        .set("NUMERO_REGISTRO", i)
        .set("NOME_FAVORECIDO", QStringLiteral("Comércio de Peças São João Ltda"))
        .set("SEU_NUMERO", QStringLiteral("D%1").arg(i))
        .set("DATA_PAGAMENTO", DateTime::fromDate(2024, 3, 15))
        .set("VALOR_PAGAMENTO", Currency::fromCents(123456 + i));
    return r;
}

// Times building a record and turning it into a line together. The remainder keeps the number
// between 0 and 99998, within the five digits of NUMERO_REGISTRO.
void WriteRecord(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(segmento(++i % 99999).toLine());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WriteRecord);

void ParseRecord(benchmark::State &state)
{
    // Built once outside the loop, so that writing does not count towards reading.
    const QString line = segmento(42).toLine();
    for (auto _ : state) {
        const FixedRecord r = FixedRecord::parse(Segmento, line, {QStringLiteral("RET.TXT"), 3});
        // One number, one text, one amount and one date are read, so the conversions are timed
        // along with the parse.
        benchmark::DoNotOptimize(r.number("NUMERO_REGISTRO"));
        benchmark::DoNotOptimize(r.text("NOME_FAVORECIDO"));
        benchmark::DoNotOptimize(r.amount("VALOR_PAGAMENTO"));
        benchmark::DoNotOptimize(r.date("DATA_PAGAMENTO"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ParseRecord);

// A remittance of 10,000 payments written through the text file.
void WriteFile(benchmark::State &state)
{
    const QString path = QDir::temp().filePath(QStringLiteral("valtrino_bench.rem"));
    for (auto _ : state) {
        TextFileWriter w(path);
        for (int i = 1; i <= 10000; ++i)
            segmento(i).writeTo(w);
        // Closing inside the loop makes each iteration pay for the complete file, from opening it
        // to the last write.
        w.close();
    }
    QFile::remove(path);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(WriteFile)->Unit(benchmark::kMillisecond);

void FormatAmount(benchmark::State &state)
{
    // Seven integer digits make the pattern place two group separators. The value is parsed before
    // the loop, so only formatting is timed.
    const Currency c = Currency::fromString(QStringLiteral("1234567.89"));
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatCurr(QStringLiteral("#,##0.00"), c));
}
BENCHMARK(FormatAmount);

} // namespace

int main(int argc, char **argv)
{
    return bench::Executa(argc, argv);
}
