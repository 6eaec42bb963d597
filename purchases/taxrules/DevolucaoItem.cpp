/*
 * Keeps the taxes of a customer-return line in step with its CSTs and its sale data, changing one
 * LinhaDevolucao in place. VerificaSituacaoDevolucao stores the ICMS type and clears the rates and
 * reductions the codes rule out; RecalculaImpostosDevolucao reads those same fields, so after a
 * code change it belongs second. Inside the recalculation ICMS and IPI are settled first, because
 * ICMS ST builds on the stored IPI value and ICMS rate, while PIS and COFINS start from the ICMS
 * base.
 */
#include "purchases/taxrules/DevolucaoItem.h"

#include "purchases/taxrules/ArredondamentoFiscal.h"

namespace taxrules {

namespace {

bool PorQuilo(const LinhaDevolucao &L)
{
    // A "KG" line without a weight falls back to the quantity, so a missing weight does not turn
    // the total into 0.
    return L.CodigoUnidadeMedida == QStringLiteral("KG") && L.Peso > 0;
}

bool UsaPauta(const QString &Ramo)
{
    return Ramo == QStringLiteral("FRIG") || Ramo == QStringLiteral("SOAP");
}

} // namespace

double Valor_TotalDevolucao(const LinhaDevolucao &L, const QString &RamoAtividade)
{
    const double T = RamoAtividade == QStringLiteral("FRIG") && PorQuilo(L) ? L.ValorUnitario * L.Peso
                                                                             : L.ValorUnitario * L.Quantidade;
    return RedondaValores(T, 2);
}

CaixasDevolucao VerificaSituacaoDevolucao(LinhaDevolucao &L, const SituacoesDevolucao &S, bool Atualiza)
{
    CaixasDevolucao C;
    L.CodigoTipoTributacaoIcms = S.TipoTributacaoIcms;

    C.DiferidoIcms = S.Diferimento == 1 ? EstadoCaixa::Aberta : EstadoCaixa::Fechada;
    if (S.Diferimento != 1)
        L.IcmsDiferido = 0;

    if (S.TipoTributacaoIcms == 1) {
        C.ReducaoBaseIcms = S.TipoReducaoIcms != 0 ? EstadoCaixa::Aberta : EstadoCaixa::Fechada;
        if (S.TipoReducaoIcms == 0)
            L.ReducaoBaseIcms = 0;
        C.BaseIcms = EstadoCaixa::Aberta;
    } else {
        // C.BaseIcms is not set on this path and stays Inalterada.
        C.ReducaoBaseIcms = EstadoCaixa::Fechada;
        L.AliquotaIcmsNfe = 0;
        L.ReducaoBaseIcms = 0;
        L.ValorIcmsNfe = 0;
    }

    if (S.SubstituicaoTributaria == 1) {
        L.SubstituicaoTributaria = 1;
        C.IcmsSt = EstadoCaixa::Aberta;
    } else {
        C.IcmsSt = EstadoCaixa::Fechada;
        L.BaseCalculoIcmsSt = 0;
        L.SubstituicaoTributaria = 0;
        L.AliquotaIcmsSt = 0;
        L.AliquotaReducaoIcmsSt = 0;
        L.ValorIcmsSt = 0;
    }

    if (S.TipoTributacaoIpi != 1)
        L.AliquotaIpiNfe = 0;
    if (Atualiza) {
        L.BaseCalculoIpi = L.ValorTotal;
        // Uses the rate after the check above may have cleared it, and the line total without
        // discounts: 200 at 5% gives 10.
        L.ValorIpiNfe = S.TipoTributacaoIpi == 1 ? L.AliquotaIpiNfe * L.BaseCalculoIpi / 100 : 0;

        L.BaseCalculoPis = L.ValorTotal;
        if (S.TipoTributacaoPisCofins == 1 || S.TipoTributacaoPisCofins == 3) {
            L.ValorPisNfe = L.AliquotaPercentualPis * L.BaseCalculoPis / 100;
            L.ValorCofinsNfe = L.AliquotaPercentualCofins * L.BaseCalculoPis / 100;
        } else {
            L.AliquotaPercentualPis = L.AliquotaPercentualCofins = 0;
            L.ValorPisNfe = L.ValorCofinsNfe = 0;
        }
    }
    return C;
}

void RecalculaImpostosDevolucao(LinhaDevolucao &L, const FatosDevolucao &F, const ImpostosDevolucao &Impostos)
{
    // Here the unit and weight alone choose the multiplier, whatever the company's branch, and the
    // total stays unrounded.
    const double Q = PorQuilo(L) ? L.Peso : L.Quantidade;
    L.ValorTotal = L.ValorUnitario * Q;

    double B = L.ValorTotal;
    // The reduction counts only with a positive rate and outside public-body sales. Order matters:
    // the promotional discount applies to the reduced base and insurance is added undiscounted. A
    // total of 1000 with reduction 10, discount 5 and insurance 20 goes 900, 855, 875.
    if (!(L.VendaOrgaoPublico != 0 || L.AliquotaIcmsNfe <= 0 || L.ReducaoBaseIcms <= 0))
        B = L.ValorTotal * (1 - L.ReducaoBaseIcms / 100);
    B = B - L.DescontoPromocional * B / 100;
    B = B + L.ValorSeguro;

    // Must precede the Vp formulas and the ICMS ST base, which read this rate and value.
    if (Impostos.Ipi && !F.SuframaValidoNaLinha && L.CodigoTipoTributacaoIpi != 1) {
        L.ValorIpiNfe = 0;
        L.AliquotaIpiNfe = 0;
    }

    // The operation's value after both discounts.
    const double Descontos = (1 - L.DescontoPromocional / 100) * (1 - L.DescontoConcedido / 100);
    double A = 0, Bi = 0, Vi = 0, Bp = 0, Vp = 0;
    if (L.AliquotaIcmsNfe != 0 && L.VendaOrgaoPublico != 1) {
        A = L.AliquotaIcmsNfe;
        Bi = B;
        Bp = B;
        Vp = L.AliquotaIpiNfe / 100 * Bp;
        Vi = B * A / 100;
        if (UsaPauta(F.RamoAtividade)) {
            // The net unit price decides between sale price and list price. A price of 10 less 10%
            // is 9; against a list price of 9.5 the ICMS base uses 9.5, while the IPI base keeps
            // the discounted sale value.
            const double N = L.ValorUnitario * Descontos;
            double Ag = 0;
            double X = 0;
            if (N >= L.ValorUnitarioPauta) {
                X = L.ValorUnitario * Q * Descontos + L.ValorSeguro;
                Bp = X;
                Vp = L.AliquotaIpiNfe / 100 * Bp;
                L.ModalidadeIcms = 3;
            } else {
                Bp = L.ValorUnitario * Q * Descontos; // without insurance
                Vp = L.AliquotaIpiNfe / 100 * Bp;
                X = L.ValorUnitarioPauta * Q + L.ValorSeguro;
                L.ModalidadeIcms = 1;
            }
            if (L.AgregarIpiIcms == 1)
                Ag = Vp;
            // The reduction is taken on X alone, so added IPI is not reduced: X 100, Ag 5 and
            // reduction 20 give 85.
            Bi = X + Ag - L.ReducaoBaseIcms * X / 100;
            Vi = A / 100 * Bi;
        }
    } else {
        // Both percentages are taken from the same B, not one after the other: 1000 with 1% and 4%
        // gives 950.
        Bi = F.BeneficioPisCofins != 1
                 ? B
                 : B - B * L.AliquotaPercentualPis / 100 - L.AliquotaPercentualCofins / 100 * B;
        if (F.SuframaValido)
            Bi = Bi - Bi * L.AliquotaIcmsNfe / 100;
        Bp = Bi;
        Vp = L.AliquotaIpiNfe / 100 * Bp;
        A = 0;
        Vi = 0;
    }

    if (Impostos.Icms) {
        // Stored before the ICMS ST step, whose deduction reads this rate; a 0 from the branch
        // above means nothing is deducted there.
        L.AliquotaIcmsNfe = A;
        L.BaseCalculoIcms = Bi;
        L.ValorIcmsNfe = L.CodigoTipoTributacaoIcms == 1 ? Vi : 0;
        // Only the stored value loses the deferred share: Vi 180 with 50% deferred stores 90, and
        // Vi stays 180 for the PIS and COFINS deduction.
        L.ValorIcmsNfe = L.ValorIcmsNfe * (1 - L.IcmsDiferido / 100);
        L.BaseIcmsIsentasOutras = Bi;
        L.ValorDescontoIcmsIsento =
            L.CodigoTipoTributacaoIcms == 2 ? L.BaseIcmsIsentasOutras * L.AliquotaDescontoIcmsIsento / 100 : 0;
    }

    if (Impostos.Ipi && !F.SuframaValido) {
        if (L.CodigoTipoTributacaoIpi == 1)
            L.ValorIpiNfe = Vp;
        L.BaseCalculoIpi = Bp;
    }

    if (L.SubstituicaoTributaria == 1 && Impostos.IcmsSt) {
        const double O = L.ValorUnitario * Q * Descontos + L.ValorSeguro;
        const double Sb = (O + L.ValorFrete + L.ValorIpiNfe) * (1 + L.MargemLucro / 100)
                          * (1 - L.AliquotaReducaoIcmsSt / 100) * (1 - L.AnulacaoProporcional / 100);
        // With a base or rate of 0 or less the stored ICMS ST fields keep their earlier values.
        // Otherwise the operation's own ICMS is deducted: O 1000, margin 40, ST rate 18 and ICMS
        // rate 12, without freight, IPI or reductions, give 1400 x 18% - 120 = 132.
        if (Sb > 0 && L.AliquotaIcmsSt > 0) {
            L.BaseCalculoIcmsSt = Sb;
            L.ValorIcmsSt =
                L.AliquotaIcmsSt / 100 * Sb - L.AliquotaIcmsNfe / 100 * (O - O * L.AliquotaReducaoIcmsSt / 100);
        }
    }

    // Vi is the ICMS value before the deferred share.
    for (int Tipo : F.TiposParametroPisCofins) {
        // A row other than 3 is handled as COFINS. Without rows both taxes stay as they were, and
        // a repeated row gives the same result, since Bi and Vi no longer change.
        if (Tipo == 3) {
            if (Impostos.Pis) {
                L.BaseCalculoPis = F.DeduzIcmsPis == 1 ? Bi - Vi : Bi;
                L.ValorPisNfe = L.BaseCalculoPis * L.AliquotaPercentualPis / 100;
            }
        } else if (Impostos.Cofins) {
            L.BaseCalculoCofins = F.DeduzIcmsCofins == 1 ? Bi - Vi : Bi;
            L.ValorCofinsNfe = L.BaseCalculoCofins * L.AliquotaPercentualCofins / 100;
        }
    }
}

} // namespace taxrules
