#include "purchases/invoices/NotasEntradaCusto.h"

#include "platform/types/Format.h"

#include <cmath>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

bool bloqueia(const TituloDaDistribuicao &t)
{
    return (t.SituacaoAprovacao == QLatin1String("A") || t.SituacaoAprovacao == QLatin1String("V")) &&
           t.Origem != QLatin1String("P");
}

} // namespace

std::optional<QString> RecusaDistribuicao(OperacaoDistribuicao Operacao, const DireitosDistribuicao &Direitos,
                                          bool AprovacaoPagamento, const std::vector<TituloDaDistribuicao> &Titulos)
{
    const bool modifica = Operacao == OperacaoDistribuicao::Modifica;
    if (Direitos.PermiteExcluirDistribFin == 0)
        return modifica ? S("Usuário não possui permissão para alterar a Distribuição Financeira !")
                        : S("Usuário não possui permissão para excluir a Distribuição Financeira !");
    if (!AprovacaoPagamento || !Direitos.Existe || Direitos.AlterarDistribuicao != 0)
        return std::nullopt;
    for (const TituloDaDistribuicao &t : Titulos)
        if (bloqueia(t))
            return modifica ? S("Usuário não possui permissão para alterar a Distribuição Financeira de Títulos "
                                "Aprovados ou Vistados !")
                            : S("Usuário não possui permissão para excluir a Distribuição Financeira de Títulos "
                                "Aprovados ou Vistados !");
    return std::nullopt;
}

std::optional<QString> RecusaNovaDistribuicao(const QDate &DataSistemaCusto, const QDate &DataEntrada,
                                              double ADistribuir, double Distribuido)
{
    if (DataSistemaCusto.isValid() && DataEntrada.isValid() && DataSistemaCusto > DataEntrada)
        return S("Data de Entrada menor que a Data do Sistema de Custo!!!");
    if (ADistribuir == 0 && Distribuido > 0)
        return S("Não há mais Saldo a ser Distribuído!!!");
    return std::nullopt;
}

std::optional<QString> DivergenciaRateio(double Distribuido, double ValorNota)
{
    // Amounts of cents: compared to the cent.
    if (std::llround(Distribuido * 100) == std::llround(ValorNota * 100))
        return std::nullopt;
    const QString formato = QStringLiteral("#,###,##0.00");
    return S("O total do rateio custo ( ") + FormatFloat(formato, Distribuido) + S(" ) não confere com o ") +
           u'\n' + S("valor da nota ( ") + FormatFloat(formato, ValorNota) + S(" ) !");
}
