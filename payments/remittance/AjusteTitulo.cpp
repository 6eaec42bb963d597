/*
 * Works out, for one payment item, its charges, its discounts and the nominal value that follows
 * from them. Both rules let an item whose TIPO is not "D" through with neither, gather charges and
 * then discounts, and end in fecha. Two dates play different parts: dataPagamento decides whether
 * a discount still applies, while hoje decides how many days the daily one is worth. Nothing is
 * kept between calls.
 */
#include "payments/remittance/AjusteTitulo.h"

#include <cmath>

namespace {

const QString Tipo = u"TIPO"_qs;

bool ehTitulo(const RegistroDados &item)
{
    return item.texto(Tipo) == u"D"_qs;
}

// Compares whole days, so a discount is still valid on its last day whatever the time. A zero date
// counts as no discount at all.
bool naData(DateTime data, DateTime dataPagamento)
{
    return !data.isZero() && data.date() >= dataPagamento.date();
}

// The fixed discount: an amount, or a percentage of the amount paid.
Currency DescontoFixo(const RegistroDados &item)
{
    const Currency desconto = item.valor(u"DESCONTO"_qs);
    if (item.texto(u"TIPO_DESCONTO"_qs) == u"P"_qs)
        return item.valor(u"VALOR_BRUTO"_qs) * desconto / 100;
    return desconto;
}

// Works back from the amount paid: 105.00 paid with 10.00 of charges and 5.00 of discounts gives a
// nominal value of 100.00.
AjusteTitulo fecha(const RegistroDados &item, Currency encargos, Currency descontos)
{
    return {encargos, descontos, item.valor(u"VALOR_BRUTO"_qs) - encargos + descontos};
}

} // namespace

// Counts whole days: 2.00 a day, due on the 10th and today the 7th, gives 6.00.
Currency DescontoDiario(Currency descontoDiario, DateTime vencimento, DateTime hoje)
{
    const auto dias = std::int64_t(std::floor(vencimento.date() - hoje.date()));
    if (dias <= 0 || descontoDiario <= Currency())
        return Currency();
    return descontoDiario * dias;
}

AjusteTitulo AjusteRegraA(const RegistroDados &item, DateTime dataPagamento, DateTime hoje,
                          bool diarioSoAntesDoVencimento)
{
    if (!ehTitulo(item))
        return fecha(item, Currency(), Currency());
    const Currency zero;
    Currency c1, c2, d1, d2;
    const Currency despesas = item.valor(u"DESPESAS"_qs);
    const Currency multa = item.valor(u"MULTA"_qs);
    const Currency valorMora = item.valor(u"VALOR_MORA"_qs);
    if (despesas != zero)
        c1 = despesas;
    if (item.inteiro(u"DIAS_ATRASO"_qs) > 0) {
        // With expenses present only one more charge is added, the fine before the interest:
        // expenses 5.00, fine 2.00 and interest 1.00 give 7.00. Without expenses, fine and
        // interest are both charged, giving 3.00. MORA_DIARIA only opens its branch; the amount
        // comes from VALOR_MORA.
        if (c1 != zero) {
            if (multa > zero)
                c2 = multa;
            else if (item.valor(u"MORA_DIARIA"_qs) > zero)
                c2 = valorMora;
        } else {
            c1 = multa;
            c2 = valorMora;
        }
    }
    const Currency abatimento = item.valor(u"ABATIMENTO"_qs);
    if (abatimento > zero)
        d1 = abatimento;
    const DateTime dataDesconto = item.data(u"DATA_DESCONTO1"_qs);
    const DateTime vencimento = item.data(u"DATA_VENCIMENTO_ORIGINAL"_qs);
    const Currency descontoDiario = item.valor(u"DESCONTO_DIARIO"_qs);
    // Beside a rebate, the fixed and the daily discount exclude each other, and the DESCONTO test
    // lets a zero fixed discount give way to the daily one. Without a rebate the two can add up.
    if (d1 != zero) {
        if (naData(dataDesconto, dataPagamento) && item.valor(u"DESCONTO"_qs) > zero)
            d2 = DescontoFixo(item);
        else if (naData(vencimento, dataPagamento) && descontoDiario > zero)
            d2 = DescontoDiario(descontoDiario, vencimento, hoje);
    } else {
        if (naData(dataDesconto, dataPagamento))
            d1 = DescontoFixo(item);
        const bool antesDoVencimento = hoje.date() < vencimento.date();
        if (naData(vencimento, dataPagamento) && descontoDiario > zero
            && (!diarioSoAntesDoVencimento || antesDoVencimento))
            d2 = DescontoDiario(descontoDiario, vencimento, hoje);
    }
    return fecha(item, c1 + c2, d1 + d2);
}

AjusteTitulo AjusteRegraB(const RegistroDados &item, DateTime dataPagamento, DateTime hoje)
{
    if (!ehTitulo(item))
        return fecha(item, Currency(), Currency());
    // Unlike rule A, nothing here depends on DIAS_ATRASO: each amount the item carries is added as
    // it stands.
    const Currency encargos = item.valor(u"DESPESAS"_qs) + item.valor(u"TAXA_BOLETO"_qs)
                              + item.valor(u"VALOR_MORA"_qs) + item.valor(u"MULTA"_qs);
    Currency descontos = item.valor(u"ABATIMENTO"_qs);
    if (naData(item.data(u"DATA_DESCONTO1"_qs), dataPagamento))
        descontos += DescontoFixo(item);
    const DateTime vencimento = item.data(u"DATA_VENCIMENTO_ORIGINAL"_qs);
    if (naData(vencimento, dataPagamento) && hoje.date() < vencimento.date())
        descontos += DescontoDiario(item.valor(u"DESCONTO_DIARIO"_qs), vencimento, hoje);
    return fecha(item, encargos, descontos);
}
