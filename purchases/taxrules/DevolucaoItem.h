#pragma once

// The tax recalculation of a customer-return line of an entry invoice: its
// total, which ICMS and ICMS ST boxes its CSTs open, and the full recomputation
// of ICMS, ICMS ST, IPI, PIS and COFINS from the sale data the line carries.
// Apart from the total, nothing is rounded: each value is computed in the order
// the steps give.

#include "purchases/taxrules/U_NotaEntradaRotinas.h"

#include <QString>

#include <optional>
#include <vector>

namespace taxrules {

// The fields of the return line (empty fields read as 0 by the caller).
struct LinhaDevolucao {
    QString CodigoUnidadeMedida;
    double Quantidade = 0;
    double Peso = 0;
    double ValorUnitario = 0;
    double ValorTotal = 0;
    double ValorSeguro = 0;
    double ValorFrete = 0;
    int VendaOrgaoPublico = 0;
    double DescontoPromocional = 0;
    double DescontoConcedido = 0;
    double ValorUnitarioPauta = 0;
    double MargemLucro = 0;
    double AnulacaoProporcional = 0;
    int AgregarIpiIcms = 0;
    double AliquotaDescontoIcmsIsento = 0;
    double BaseIcmsIsentasOutras = 0;
    double ValorDescontoIcmsIsento = 0;
    int ModalidadeIcms = 0;
    // ICMS
    double AliquotaIcmsNfe = 0;
    double ReducaoBaseIcms = 0;
    double BaseCalculoIcms = 0;
    double ValorIcmsNfe = 0;
    double IcmsDiferido = 0;
    int CodigoTipoTributacaoIcms = 0;
    // ICMS ST
    int SubstituicaoTributaria = 0;
    double BaseCalculoIcmsSt = 0;
    double AliquotaIcmsSt = 0;
    double AliquotaReducaoIcmsSt = 0;
    double ValorIcmsSt = 0;
    // IPI
    int CodigoTipoTributacaoIpi = 0;
    double AliquotaIpiNfe = 0;
    double BaseCalculoIpi = 0;
    double ValorIpiNfe = 0;
    // PIS/COFINS
    double AliquotaPercentualPis = 0;
    double AliquotaPercentualCofins = 0;
    double BaseCalculoPis = 0;
    double BaseCalculoCofins = 0;
    double ValorPisNfe = 0;
    double ValorCofinsNfe = 0;
};

// Valor_Total of the line, rounded to cents halves to even: price x quantity,
// or price x weight for a "KG" line of a "FRIG" company with a weight.
double Valor_TotalDevolucao(const LinhaDevolucao &L, const QString &RamoAtividade);

// The CST rows VerificaSituacaoDevolucao reads; a missing row reads as 0.
struct SituacoesDevolucao {
    int TipoTributacaoIcms = 0;  // Ti
    int TipoReducaoIcms = 0;     // R
    int SubstituicaoTributaria = 0; // S
    int Diferimento = 0;         // Df
    int TipoTributacaoIpi = 0;   // Tp
    int TipoTributacaoPisCofins = 0; // Tc
};

struct CaixasDevolucao {
    EstadoCaixa DiferidoIcms = EstadoCaixa::Inalterada;  // closed zeroes ICMS_DIFERIDO
    EstadoCaixa ReducaoBaseIcms = EstadoCaixa::Inalterada;
    EstadoCaixa BaseIcms = EstadoCaixa::Inalterada;
    EstadoCaixa IcmsSt = EstadoCaixa::Inalterada;        // base, rate, reduction and value of ICMS ST
};

// VerificaSituacaoDevolucao: the boxes, and the line's fields it changes.
CaixasDevolucao VerificaSituacaoDevolucao(LinhaDevolucao &L, const SituacoesDevolucao &S, bool Atualiza);

// The invoice's and the company's facts that RecalculaImpostosDevolucao reads.
struct FatosDevolucao {
    QString RamoAtividade;               // "FRIG" and "SOAP" use the price list
    bool SuframaValido = false;          // a registration valid on the emission date
    bool SuframaValidoNaLinha = false;   // the same, by the line's own emission date
    int BeneficioPisCofins = 0;
    int DeduzIcmsPis = 0;
    int DeduzIcmsCofins = 0;
    // The PIS/COFINS parameter rows of the operation (3 = PIS, 4 = COFINS), in order.
    std::vector<int> TiposParametroPisCofins;
};

struct ImpostosDevolucao {
    bool Icms = true;
    bool IcmsSt = true;
    bool Ipi = true;
    bool Pis = true;
    bool Cofins = true;
};

// RecalculaImpostosDevolucao: recomputes the taxes whose flag is set (the bases
// are always worked out).
void RecalculaImpostosDevolucao(LinhaDevolucao &L, const FatosDevolucao &F, const ImpostosDevolucao &Impostos);

} // namespace taxrules
