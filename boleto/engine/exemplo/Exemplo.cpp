// Prints the bar code and digitable line of one Itaú title: a build check that
// the engine's public header is enough on its own.
#include "boleto/engine/bolCobranca.h"

#include <cstdio>

int main()
{
    TbolTitulo titulo;
    titulo.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("341"));
    titulo.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0057");
    titulo.Cedente.ContaBancaria.NumeroConta = QStringLiteral("12345");
    titulo.Carteira = QStringLiteral("109");
    titulo.NossoNumero = QStringLiteral("12345678");
    titulo.DataVencimento = DateTime::fromDate(2024, 5, 10);
    titulo.ValorDocumento = Currency::fromCents(123456);

    const TbolCobCodBar codigo = titulo.CodigoBarra();
    std::printf("%s\n%s\n", qPrintable(codigo.Codigo), qPrintable(codigo.LinhaDigitavel()));
    return 0;
}
