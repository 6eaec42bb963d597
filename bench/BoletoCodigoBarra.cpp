// Bar code plus digitable line for a stream of varied titles of every
// registered bank, on one core. The stream cycles over ten titles per bank with
// different agencies, accounts, portfolios, nosso números, due dates and
// amounts; like the batch boleto window, which refills one title object per
// receivable, the titles' data stays in the core's cache.
#include "boleto/engine/bolCobranca.h"

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

std::vector<std::unique_ptr<TbolTitulo>> titulos()
{
    std::vector<std::unique_ptr<TbolTitulo>> lista;
    const auto bancos = BancosRegistrados();
    for (int i = 0; i < int(bancos.size()) * 10; ++i) {
        auto t = std::make_unique<TbolTitulo>();
        TbolContaBancaria &c = t->Cedente.ContaBancaria;
        c.Banco.SetCodigo(QString::fromLatin1(bancos[size_t(i) % bancos.size()].Codigo));
        c.CodigoAgencia = QString::number(100 + i % 9000);
        c.DigitoAgencia = QString::number(i % 10);
        c.PostoAgencia = QStringLiteral("02");
        c.NumeroConta = QString::number(10000 + i * 37);
        c.DigitoConta = QString::number(i % 9);
        c.TipoContrato = QStringLiteral("01");
        c.NumeroContrato = QString::number(500000 + i);
        c.DigitoContrato = QStringLiteral("3");
        t->Cedente.CodigoCedente = QString::number(1000000 + i * 13);
        t->Cedente.DigitoCodigoCedente = QString::number((i / 3) % 10);
        t->Cedente.CodigoConvenio = QStringLiteral("1234567");
        t->Cedente.CodigoEmpresaBanco = QStringLiteral("11223344");
        t->Carteira = QString::number(1 + i % 9);
        t->NossoNumero = QString::number(1 + i * 7919);
        t->Parcela = QString::number(1 + i % 12);
        t->DataJuliana = QStringLiteral("1315");
        t->DataDocumento = DateTime::fromDate(2025, 1, 2);
        t->DataVencimento = DateTime::fromDate(2025, 1, 1) + double(i % 700);
        t->ValorDocumento = Currency::fromCents(100 + std::int64_t(i) * 98765);
        lista.push_back(std::move(t));
    }
    return lista;
}

void BM_CodigoBarraELinhaDigitavel(benchmark::State &state)
{
    auto lista = titulos();
    size_t i = 0;
    for (auto _ : state) {
        TbolTitulo &t = *lista[i++ % lista.size()];
        const TbolCobCodBar cb = t.CodigoBarra();
        QString linha = cb.LinhaDigitavel();
        benchmark::DoNotOptimize(linha);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodigoBarraELinhaDigitavel);

} // namespace

int main(int argc, char **argv)
{
    return bench::Executa(argc, argv);
}
