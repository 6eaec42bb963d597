/*
 * The two rules are free functions over values the caller has already read. RecusaPreco compares
 * the typed price with a table price only after r has brought both to cents. ValorUnitarioTabela
 * reaches the price package only through its callback.
 */
#include "purchases/returns/PrecoItemDevolucao.h"

#include "platform/types/Currency.h"
#include "platform/types/Format.h"

namespace PrecoItemDevolucao {

double r(double x)
{
    return Currency::fromDouble(x).round(2, Currency::RoundMode::HalfEven).toDouble();
}

namespace {

QString Recusa(double Valor)
{
    return QStringLiteral("Valor unitário não pode ser menor que %1 !").arg(FormatFloat(QStringLiteral("0.00"), Valor));
}

} // namespace

std::optional<QString> RecusaPreco(double ValorUnitario, const PrecoTabela &P, const QString &CodigoProduto)
{
    const double U = r(ValorUnitario);
    if (P.TABELA_PRECO_BASE == 0)
        return r(P.PRECO_MINIMO) > U ? std::optional(Recusa(P.PRECO_MINIMO)) : std::nullopt;

    if (!P.SEQUENCIAL_PRODUTO_BASE)
        return QStringLiteral("O Produto %1 não está informado na Tabela Base %2 .Verifique!")
            .arg(CodigoProduto, P.NUMERO_TABELA_BASE);
    if (r(P.PRECO_BASE) <= U)
        return std::nullopt;
    // A PRECO_LIBERADO above zero decides alone: with base 10.00, PRECO_LIBERADO 8.00 and
    // PRECO_PROMOCAO 9.00, a typed 8.50 stands.
    if (P.PRECO_LIBERADO > 0)
        return r(P.PRECO_LIBERADO) > U ? std::optional(Recusa(P.PRECO_LIBERADO)) : std::nullopt;
    if (r(P.PRECO_PROMOCAO) <= 0)
        return Recusa(P.PRECO_BASE);
    if (U < r(P.PRECO_PROMOCAO))
        return Recusa(r(P.PRECO_PROMOCAO));
    return std::nullopt;
}

std::optional<double> ValorUnitarioTabela(const RegraTabela &R, const std::function<double()> &ValorTabela)
{
    // Tested first, so the earlier table price is kept whatever the composition and the
    // configuration say.
    if (R.Refaturamento)
        return R.TabelaAnterior;
    if (!R.Composicao || *R.Composicao != QLatin1String("O"))
        return std::nullopt;
    if (R.ConfiguracaoTabela != QLatin1String("T"))
        return R.PrecoMinimo;
    return ValorTabela();
}

} // namespace PrecoItemDevolucao
