/*
 * Works out the figures, instruction codes and texts of a collection instruction without touching
 * the window or the database, so each function depends on its arguments alone. A return's
 * complement travels from ComplementoDaDevolucao, which uses Truncar, through ComplementoMostrado
 * to the clerk and then through ComplementoGravado into storage.
 */
#include "receivables/instrucoes/InstrucaoLoteRegras.h"

#include "platform/types/Format.h"

#include <QRegularExpression>

#include <cmath>

MoraMulta CalculaMoraMulta(Currency Valor, Currency PercentualMora, Currency MultaEspecie, const QString &CalculoMora,
                           const QString &CalculoMulta)
{
    const bool moraC = CalculoMora.trimmed().toUpper() == QLatin1String("METODO_C");
    const bool multaC = CalculoMulta.trimmed().toUpper() == QLatin1String("METODO_C");
    MoraMulta r;
    r.MoraDiaria = moraC ? PercentualMora : PercentualMora * Valor / 100;
    r.Multa = multaC ? MultaEspecie * Valor / 100 : MultaEspecie;
    return r;
}

Currency Truncar(double Valor)
{
    const double inteiro = std::trunc(Valor);
    // The 0.0001 lifts a product that binary floating point leaves just under its true value: for
    // 12.345 the step gives about 34.5001, so the cents are 34, the third digit is 5 and the
    // result 12.35.
    const double a = (Valor - inteiro) * 100 + 0.0001;
    const double centavos = std::trunc(a);
    const double terceira = std::trunc((a - centavos) * 10);
    double r = inteiro + centavos / 100;
    if (terceira >= 5)
        r += 0.01;
    return Currency::fromDouble(r).round(2, Currency::RoundMode::HalfAwayFromZero);
}

Variant InstrucaoDaDevolucao(const DadosDevolucao &D, const InstrucoesDevolucao &C, bool Eletronica,
                             const Variant &Atual)
{
    Variant codigo = Atual;
    const bool devolucaoOuRefaturamento = D.Tipo == 0 || D.Tipo == 1;
    // QuebraPeso is tested before the extent, so a kind 0 return with it takes the classification
    // code even when it is partial or full.
    if ((D.Tipo == 0 && D.QuebraPeso) || D.Tipo == 6)
        codigo = Eletronica ? C.ClassificacaoComEnvio : C.ClassificacaoSemEnvio;
    else if (devolucaoOuRefaturamento && D.Abrangencia == 0)
        codigo = Eletronica ? C.Parcial : C.ParcialDeposito;
    else if (devolucaoOuRefaturamento && D.Abrangencia == 1)
        codigo = Eletronica ? C.Integral : C.IntegralDeposito;
    if (D.Tipo == 8)
        codigo = Eletronica ? C.OutraVendaComEnvio : C.OutraVendaSemEnvio;
    return codigo;
}

ComplementoProposto ComplementoDaDevolucao(const DadosDevolucao &D, Currency ValorAberto, Currency Abatimento,
                                           Currency ValorTitulo)
{
    if (D.Composicao == QLatin1String("O"))
        return {Truncar(D.DescontoSobrepreco), false};
    if (D.Agrupado) {
        const Currency x = Abatimento + D.TotalDesconto;
        // A value of 100 with 30 already abated and 80 of discount proposes 70, so the two
        // together do not exceed the title.
        return {ValorTitulo < x ? ValorTitulo - Abatimento : D.TotalDesconto, false};
    }
    if (D.Abrangencia != 0 || D.Tipo == 3 || D.Tipo == 6) {
        const Currency x = D.TotalValorIcmsSt + D.TotalDesconto2;
        if (ValorAberto >= x)
            return {x, true};
        return {ValorAberto, false};
    }
    return {D.TotalGeral, false};
}

QString ComplementoMostrado(const ComplementoProposto &C)
{
    if (C.DuasCasas)
        return FormatCurr(QStringLiteral("#,##0.00"), C.Valor);
    // The shortest exact form: no thousands separator, no trailing zeros.
    QString t = C.Valor.toString();
    // Without a decimal point the zeros are significant: 100 must not shrink to 1.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString ComplementoGravado(const QString &Mostrado)
{
    static const QRegularExpression brasileiro(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*(,\\d+)?$|^-?\\d+(,\\d+)?$"));
    const QString t = Mostrado.trimmed();
    if (!brasileiro.match(t).hasMatch())
        return Mostrado;
    QString r = t;
    // Thousands dots must go before the comma turns into a dot, or "1.118,00" would lose its
    // decimal place.
    r.remove(QLatin1Char('.'));
    return r.replace(QLatin1Char(','), QLatin1Char('.'));
}

bool ConfereAoFechar(const DadosDevolucao &D)
{
    return !D.Agrupado && (D.Tipo == 0 || D.Tipo == 1) && D.Abrangencia == 1 && D.Composicao != QLatin1String("O");
}
