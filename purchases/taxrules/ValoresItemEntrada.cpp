/*
 * Computes the money values of one entry-invoice item and the average unit cost of its product
 * over linked invoices. Valor_Total_Item and Valor_Unitario_Item work in opposite directions
 * between unit value and merchandise value, and give std::nullopt when there is nothing to write.
 * ValorUnitarioMedio walks the chain through CadeiaNotasEntrada, first forward and then backward,
 * and hands the rows it finds to CustoItemNota, which returns the row's cost and adds its quantity
 * to a running sum owned by the walk.
 */
#include "purchases/taxrules/ValoresItemEntrada.h"

#include "purchases/taxrules/ArredondamentoFiscal.h"

#include <set>

namespace taxrules {

std::optional<double> Valor_Total_Item(const ValoresItem &V)
{
    const double Bruto = Redonda(V.QuantidadeConversao * V.ValorUnitarioItem, 2);
    if (Bruto == 0)
        return std::nullopt;
    // A nonzero percentage wins over the fixed discount: a gross of 200.00 with 10 % gives 180,
    // whatever ValorDescontoItem holds.
    const double Desconto =
        V.PercentualDescontoItem != 0 ? Bruto * V.PercentualDescontoItem / 100 : V.ValorDescontoItem;
    return Bruto - Desconto;
}

double Valor_Total(const ValoresItem &V)
{
    return V.ValorMercadoria + V.ValorIpi + V.ValorIcmsSt;
}

std::optional<double> Valor_Unitario_Item(const ValoresItem &V)
{
    if (V.ValorMercadoria <= 0 || V.ValorUnitarioItem > 0)
        return std::nullopt;
    if (V.QuantidadeConversao == 0)
        return 0.0;
    // Undoes the discount: 90 with 10 % off goes back to 90 / 0.9 = 100, and 4 units then give 25
    // each.
    const double Bruto = V.PercentualDescontoItem <= 0
                             ? V.ValorMercadoria + V.ValorDescontoItem
                             : V.ValorMercadoria / ((100 - V.PercentualDescontoItem) / 100);
    return Bruto / V.QuantidadeConversao;
}

double CustoItemNota(const LinhaCustoItem &L, double &QuantidadeAcumulada)
{
    QuantidadeAcumulada += L.QuantidadeUnd;
    const double VM = L.ValorMercadoria;
    // Invoice totals are shared out by the row's weight: 250 out of products of 1000 is 25 %, so a
    // freight of 80 adds 20 here.
    const double Participacao = L.TotalProdutosNota != 0 ? VM * 100 / L.TotalProdutosNota : 0;
    const double DescontoNota = L.DescontosNota * Participacao / 100;
    const double DespesasNota = L.DespesasAcessoriasNota * Participacao / 100;
    const double FreteNota = L.FreteNota * Participacao / 100;
    const double Desconto = L.PercentualDesconto != 0 ? L.PercentualDesconto * VM / 100 : L.ValorDesconto;
    const double Acrescimo = L.PercentualAcrescimo != 0 ? L.PercentualAcrescimo * VM / 100 : L.ValorAcrescimo;
    const double CreditoIpi = L.CreditaIpi == 1 ? L.Ipi * VM / 100 : 0;
    double CreditoIcms = 0;
    if (L.CreditaIcms == 1) {
        // The credit leaves freight and expenses out: a net of 1000 with a 20 % reduction and a 12
        // % rate credits 96.
        const double Liquido = VM - DescontoNota - Desconto + Acrescimo;
        const double Base = Liquido - Liquido * L.ReducaoIcms / 100;
        // A 100 % reduction credits the full-rate amount on the net value.
        CreditoIcms = Base != 0 ? L.Icms * Base / 100 : Liquido * L.Icms / 100;
    }
    const double CreditoPis = L.CreditaPis == 1 ? L.ValorPisNfe : 0;
    const double CreditoCofins = L.CreditaCofins == 1 ? L.ValorCofinsNfe : 0;
    const double Diferencial = L.CreditaDiferencialAliquota == 1 ? L.ValorDiferencialAliquota : 0;
    return VM + L.ValorIpi - CreditoIpi - CreditoIcms - CreditoPis - CreditoCofins + Acrescimo - Desconto
           - DescontoNota + DespesasNota + FreteNota + L.ValorIcmsSt + Diferencial;
}

double ValorUnitarioMedio(CadeiaNotasEntrada &Cadeia, const NotaCadeia &Editada, const LinhaCustoItem &ItemEditado,
                          const std::function<double()> &RecalculaDiferencial)
{
    // The edited row as costed: its differential follows each recomputation.
    LinhaCustoItem Editado = ItemEditado;
    // Writes to Editado even when Linha is another row, so the new differential is in place once
    // the walk reaches the edited invoice.
    const auto Recalcula = [&](const LinhaCustoItem &Linha) {
        if (Linha.CreditaDiferencialAliquota == 1 && RecalculaDiferencial)
            Editado.ValorDiferencialAliquota = RecalculaDiferencial();
    };
    // Forward to the last complement of the chain.
    NotaCadeia Cursor = Editada;
    std::set<qint64> Visitadas{Cursor.SequencialNotaEntrada};
    while (auto Proxima = Cadeia.Complementar(Cursor)) {
        if (!Visitadas.insert(Proxima->SequencialNotaEntrada).second)
            break;
        Cursor = *Proxima;
    }

    // Backward to the first origin, adding the product's cost on each invoice.
    double Custo = 0;
    double Quantidade = 0;
    // The way back passes the same invoices again, so the forward marks must go or the walk would
    // stop at once.
    Visitadas.clear();
    for (;;) {
        Visitadas.insert(Cursor.SequencialNotaEntrada);
        if (Cursor.SequencialNotaEntrada == Editada.SequencialNotaEntrada) {
            Recalcula(Editado);
            Custo += CustoItemNota(Editado, Quantidade);
        } else if (auto Linha = Cadeia.Item(Cursor.SequencialNotaEntrada)) {
            Recalcula(*Linha);
            Custo += CustoItemNota(*Linha, Quantidade);
        }
        auto Anterior = Cadeia.Origem(Cursor);
        if (!Anterior || Visitadas.count(Anterior->SequencialNotaEntrada))
            break;
        Cursor = *Anterior;
    }
    if (Quantidade == 0)
        Quantidade = 1;
    return Custo / Quantidade;
}

} // namespace taxrules
