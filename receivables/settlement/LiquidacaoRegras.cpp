/*
 * Works out the figures and choices for settling receivable titles. The company's parameters and a
 * title's row are first read into plain structures, and from these a work line is prepared with
 * its gross and net values, additions, discounts and accounts. Further functions convert between
 * gross and net, find a missing account, and pick the settlement act and its buttons. Just the
 * reading of the parameters runs a query; the rest works on what it is given and keeps no state.
 */
#include "receivables/settlement/LiquidacaoRegras.h"

#include "receivables/settlement/LiquidacaoSQL.h"

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace {

// Halves go away from zero: 0.125 becomes 0.13 and -0.125 becomes -0.13.
Currency centavos(Currency Valor)
{
    return Valor.round(2, Currency::RoundMode::HalfAwayFromZero);
}

// A null column counts as zero, so the sums below need no null checks.
Currency moeda(const DataSet &Linha, const char *Coluna)
{
    const Field &f = Linha.FieldByName(QString::fromLatin1(Coluna));
    return f.IsNull() ? Currency() : f.AsCurrency();
}

} // namespace

// Case and surrounding blanks do not matter; an empty or unknown letter is refused.
FormaLiquidacao FormaDoTipoBaixa(const QString &Letra)
{
    const QString l = Letra.trimmed().toUpper();
    if (l == QLatin1String("D") || l == QLatin1String("F") || l == QLatin1String("N"))
        return FormaLiquidacao::TituloAtual;
    if (l == QLatin1String("B") || l == QLatin1String("C") || l == QLatin1String("V"))
        return FormaLiquidacao::Selecionados;
    return FormaLiquidacao::Recusada;
}

// Returns nothing when the company has no parameter row, which the caller must tell apart from
// parameters that are all off.
std::optional<ParametrosLiquidacao> LeParametrosLiquidacao(const Variant &Empresa)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::Parametros));
    q.ParamByName(QStringLiteral("empresa")).SetValue(Empresa);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    ParametrosLiquidacao p;
    p.ContaAcrescimo1 = q.FieldByName(QStringLiteral("CONTA_ACRESCIMO1")).AsString();
    p.ContaAcrescimo2 = q.FieldByName(QStringLiteral("CONTA_ACRESCIMO2")).AsString();
    p.ContaDesconto1 = q.FieldByName(QStringLiteral("CONTA_DESCONTO1")).AsString();
    p.ContaDesconto2 = q.FieldByName(QStringLiteral("CONTA_DESCONTO2")).AsString();
    const auto flag = [&](const char *coluna) { return q.FieldByName(QString::fromLatin1(coluna)).AsInteger() == 1; };
    p.Acrescimo1Multa = flag("REC_ACRESCIMO1_MULTA");
    p.Acrescimo1Mora = flag("REC_ACRESCIMO1_MORA");
    p.Acrescimo2Multa = flag("REC_ACRESCIMO2_MULTA");
    p.Acrescimo2Mora = flag("REC_ACRESCIMO2_MORA");
    p.Desconto1DescontoAte = flag("REC_DESCONTO1_DESCONTO_ATE");
    p.Desconto1Abatimento = flag("REC_DESCONTO1_ABATIMENTO");
    p.Desconto2DescontoAte = flag("REC_DESCONTO2_DESCONTO_ATE");
    p.Desconto2Abatimento = flag("REC_DESCONTO2_ABATIMENTO");
    return p;
}

TituloAberto LeTituloAberto(const DataSet &Linha)
{
    TituloAberto t;
    t.Sequencial = Linha.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value();
    t.ValorAberto = moeda(Linha, "VALOR_ABERTO");
    t.ValorAtualizado = moeda(Linha, "VALOR_ATUALIZADO");
    t.ValorMulta = moeda(Linha, "VALOR_MULTA");
    t.ValorMora = moeda(Linha, "VALOR_MORA");
    t.Abatimento = moeda(Linha, "ABATIMENTO");
    t.DescontoPercentual = moeda(Linha, "DESCONTO");
    t.DiasAtraso = Linha.FieldByName(QStringLiteral("DIAS_ATRASO")).AsInteger();
    const Field &data = Linha.FieldByName(QStringLiteral("DATA_DESCONTO"));
    // A null date becomes a zero date, which PreparaLinhaTrabalho takes as no discount period; the
    // time of day is dropped.
    t.DataDesconto = data.IsNull() ? DateTime() : data.AsDateTime().date();
    return t;
}

LinhaTrabalho PreparaLinhaTrabalho(const TituloAberto &Titulo, const ParametrosLiquidacao &Parametros, int TipoBaixa,
                                   DateTime DataBase, bool Integral)
{
    LinhaTrabalho l;
    l.Titulo = Titulo.Sequencial;
    l.TipoBaixa = TipoBaixa;
    l.Data = DataBase.date();
    // An integral settlement carries only the title, type and date; amounts and accounts keep
    // their defaults.
    if (Integral)
        return l;
    l.Liquido = centavos(Titulo.ValorAtualizado);
    l.Bruto = centavos(Titulo.ValorAberto);
    l.ContaAcrescimo1 = Parametros.ContaAcrescimo1;
    l.ContaAcrescimo2 = Parametros.ContaAcrescimo2;
    l.ContaDesconto1 = Parametros.ContaDesconto1;
    l.ContaDesconto2 = Parametros.ContaDesconto2;
    // Fine and interest count only for a late title. The flags are tested one by one, so a column
    // can receive both charges: a fine of 10.00 and interest of 4.00 give 14.00.
    if (Titulo.DiasAtraso > 0) {
        if (Parametros.Acrescimo1Multa)
            l.Acrescimo1 += Titulo.ValorMulta;
        if (Parametros.Acrescimo1Mora)
            l.Acrescimo1 += Titulo.ValorMora;
        if (Parametros.Acrescimo2Multa)
            l.Acrescimo2 += Titulo.ValorMulta;
        if (Parametros.Acrescimo2Mora)
            l.Acrescimo2 += Titulo.ValorMora;
    }
    // The last discount day still counts, as both sides are compared without the time.
    const bool dentroDoDesconto = !Titulo.DataDesconto.isZero() && l.Data <= Titulo.DataDesconto.date();
    if (dentroDoDesconto) {
        // The discount is a percentage of the gross value: 2.5 on 500.00 gives 12.50.
        const Currency desconto = Titulo.DescontoPercentual * l.Bruto / 100;
        if (Parametros.Desconto1DescontoAte)
            l.Desconto1 += desconto;
        if (Parametros.Desconto2DescontoAte)
            l.Desconto2 += desconto;
    }
    // Unlike the discount above, the rebate does not depend on any date.
    if (Parametros.Desconto1Abatimento)
        l.Desconto1 += Titulo.Abatimento;
    if (Parametros.Desconto2Abatimento)
        l.Desconto2 += Titulo.Abatimento;
    // Rounding waits until the parts are summed: 1.004 + 1.004 gives 2.01, while rounding each
    // part first would give 2.00.
    for (Currency *v : {&l.Acrescimo1, &l.Acrescimo2, &l.Desconto1, &l.Desconto2})
        *v = centavos(*v);
    return l;
}

// For example 500.00 + 10.00 + 5.00 - 20.00 - 0.00 = 495.00.
Currency LiquidoDoBruto(const ValoresLinha &v)
{
    return v.Bruto + v.Acrescimo1 + v.Acrescimo2 - v.Desconto1 - v.Desconto2;
}

// Exact inverse of LiquidoDoBruto: 495.00 - 10.00 - 5.00 + 20.00 + 0.00 = 500.00. A change to one
// formula must be mirrored in the other.
Currency BrutoDoLiquido(const ValoresLinha &v)
{
    return v.Liquido - v.Acrescimo1 - v.Acrescimo2 + v.Desconto1 + v.Desconto2;
}

// Returns the message for the first amount above zero whose account is blank, in the order of the
// table, or an empty text when none is missing.
QString ContaQueFalta(const ValoresLinha &Valores, const QString &ContaAcrescimo1, const QString &ContaAcrescimo2,
                      const QString &ContaDesconto1, const QString &ContaDesconto2)
{
    const struct {
        Currency valor;
        const QString &conta;
        const char *mensagem;
    } linhas[] = {
        {Valores.Acrescimo1, ContaAcrescimo1, "Falta Conta Acréscimo 1 !"},
        {Valores.Acrescimo2, ContaAcrescimo2, "Falta Conta Acréscimo 2 !"},
        {Valores.Desconto1, ContaDesconto1, "Falta Conta Desconto 1 !"},
        {Valores.Desconto2, ContaDesconto2, "Falta Conta Desconto 2 !"},
    };
    for (const auto &l : linhas)
        if (l.valor > Currency() && l.conta.trimmed().isEmpty())
            return QString::fromUtf8(l.mensagem);
    return {};
}

// The order of the tests is the precedence: a title wins over a movement and a movement over a
// cheque. The invoice receipt decides only when the other three are zero.
AtoLiquidacao AtoDaBaixa(qint64 RecebimentoFatura, qint64 Titulo, qint64 Movimento, qint64 Cheque)
{
    if (Titulo != 0)
        return AtoLiquidacao::Fatura;
    if (Movimento != 0)
        return AtoLiquidacao::Movimento;
    if (Cheque != 0)
        return AtoLiquidacao::Cheque;
    return RecebimentoFatura != 0 ? AtoLiquidacao::Conversao : AtoLiquidacao::Nenhum;
}

// The permission to cancel matters only for a movement; without an act the default buttons are
// returned.
BotoesAto BotoesDoAto(AtoLiquidacao Ato, bool PermiteCancelar)
{
    switch (Ato) {
    case AtoLiquidacao::Fatura:
    case AtoLiquidacao::Cheque:
        return {true, false, false};
    case AtoLiquidacao::Movimento:
        return {true, PermiteCancelar, false};
    case AtoLiquidacao::Conversao:
        return {false, false, true};
    case AtoLiquidacao::Nenhum:
        break;
    }
    return {};
}
