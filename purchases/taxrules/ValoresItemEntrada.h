#pragma once

// The values of a product item of an entry invoice: its merchandise value and
// total, the unit value derived back from the merchandise value, and the average
// unit cost of the product over the invoice's chain of complementary invoices.
// Empty fields are read as 0 by the caller.

#include <QtGlobal>

#include <functional>
#include <optional>

namespace taxrules {

// The value fields of the item record.
struct ValoresItem {
    double QuantidadeConversao = 0;     // purchase quantity
    double ValorUnitarioItem = 0;       // unit value in the purchase unit
    double PercentualDescontoItem = 0;
    double ValorDescontoItem = 0;
    double ValorMercadoria = 0;
    double ValorIpi = 0;
    double ValorIcmsSt = 0;
};

// Valor_Total_Item: the new merchandise value (gross rounded to cents on the
// server's rule, less the discount, which is not rounded); std::nullopt when the
// gross is 0 (a zero unit value or quantity leaves the value as it was).
std::optional<double> Valor_Total_Item(const ValoresItem &V);

// Valor_Total: merchandise + IPI + ICMS ST; freight is not part of the total.
double Valor_Total(const ValoresItem &V);

// Valor_Unitario_Item: the unit value derived from the merchandise value, only
// when that value is above 0 and the unit value is 0 or below; a purchase
// quantity of 0 gives 0 (there is no unit value to derive).
std::optional<double> Valor_Unitario_Item(const ValoresItem &V);

// --- Average unit cost ------------------------------------------------------------

// One item row with the totals of its invoice (the _NOTA columns).
struct LinhaCustoItem {
    double QuantidadeUnd = 0;
    double ValorMercadoria = 0;
    double PercentualDesconto = 0;
    double ValorDesconto = 0;
    double PercentualAcrescimo = 0;
    double ValorAcrescimo = 0;
    double Ipi = 0; // rate
    double ValorIpi = 0;
    double Icms = 0; // rate
    double ReducaoIcms = 0;
    double ValorPisNfe = 0;
    double ValorCofinsNfe = 0;
    double ValorIcmsSt = 0;
    // For the item being edited it is recomputed first when a row of the
    // chain credits the differential (ValorUnitarioMedio).
    double ValorDiferencialAliquota = 0;
    int CreditaIpi = 0;
    int CreditaIcms = 0;
    int CreditaPis = 0;
    int CreditaCofins = 0;
    int CreditaDiferencialAliquota = 0;
    double TotalProdutosNota = 0;
    double DescontosNota = 0;
    double DespesasAcessoriasNota = 0;
    double FreteNota = 0;
};

// CustoItemNota: adds the row's stock quantity to QuantidadeAcumulada and gives
// the row's cost (nothing rounded). ICMS ST always enters the cost.
double CustoItemNota(const LinhaCustoItem &L, double &QuantidadeAcumulada);

// An invoice of the chain as the walk's cursor.
struct NotaCadeia {
    qint64 SequencialNotaEntrada = 0;
    qint64 CodigoEmpresa = 0;
    qint64 CodigoCliFor = 0; // supplier of a purchase, customer of a return
    int Devolucao = 0;       // the category's return flag
};

// The chain of complementary invoices as the database gives it.
class CadeiaNotasEntrada
{
public:
    virtual ~CadeiaNotasEntrada() = default;
    // The next invoice forward: one whose complement fields name this one.
    virtual std::optional<NotaCadeia> Complementar(const NotaCadeia &Nota) = 0;
    // The previous invoice backward: the one this invoice complements.
    virtual std::optional<NotaCadeia> Origem(const NotaCadeia &Nota) = 0;
    // The product's row on another invoice of the chain, when it is there.
    virtual std::optional<LinhaCustoItem> Item(qint64 SequencialNotaEntrada) = 0;
};

// Valor_Unitario: the cost of the product over the whole chain divided by its
// stock quantity over the chain (a quantity of 0 is taken as 1). The edited
// invoice counts with the item's unsaved values. A chain whose complement fields
// point back to an invoice already visited is followed only up to that invoice.
// Before any row that credits the rate differential is costed, the edited
// item's differential is recomputed (RecalculaDiferencial gives its new value,
// which the edited row then carries); without it the stored value counts.
double ValorUnitarioMedio(CadeiaNotasEntrada &Cadeia, const NotaCadeia &Editada, const LinhaCustoItem &ItemEditado,
                          const std::function<double()> &RecalculaDiferencial = {});

} // namespace taxrules
