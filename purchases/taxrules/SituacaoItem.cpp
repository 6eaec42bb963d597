#include "purchases/taxrules/SituacaoItem.h"

#include "purchases/taxrules/ArredondamentoFiscal.h"
#include "purchases/taxrules/DesoneracaoItem.h"

namespace taxrules {

namespace {

// The share of a value by the item's part of a total; a total of 0 shares nothing.
long double Parte(double Valor, double ValorMercadoria, double Total)
{
    if (Valor <= 0 || Total == 0)
        return 0;
    return Valor * (static_cast<long double>(ValorMercadoria) * 100 / Total) / 100;
}

bool Vazia(const std::optional<double> &Base)
{
    return !Base || *Base == 0;
}

// The ICMS base of step 6b, automatic: from the price list when the item's
// modality asks for it and there is a price-list base, else the net value less
// the reduction of the item's total with its shares. The total carries the
// item's ICMS ST, the tax of the buyer's next sale, which is no part of this
// sale's own ICMS base: the reduction leaves it out (vProd 154.08 less 33.33 %
// with 29.03 of ST is a base of 102.73, as the supplier's note has it). The
// IPI in the total stays in.
double BaseAutomatica(const CamposSituacaoItem &C, const PartesItem &P, double Pauta)
{
    const double E = P.Despesas, D = P.Desconto;
    if (C.ModalidadeIcms == 1 && Pauta > 0)
        return (Pauta + E - D) - C.ReducaoIcms * (Pauta + E - D) / 100;
    const double TotalSemSt = C.ValorTotal - C.ValorIcmsSt;
    return P.ValorLiquido - C.ReducaoIcms * (TotalSemSt + E - D) / 100;
}

double ValorIcms(const CamposSituacaoItem &C, double Base)
{
    const double Cheio = C.Icms * Base / 100;
    return Cheio * (1 - C.IcmsDiferido / 100);
}

} // namespace

PartesItem PartesDoItem(double ValorMercadoria, const ValoresNotaRateio &N)
{
    const double ProdutosEServicos = N.TotalProdutos + N.ValorServico;
    const long double D = Parte(N.Descontos, ValorMercadoria, ProdutosEServicos);
    const long double E = Parte(N.DespesasAcessorias, ValorMercadoria, ProdutosEServicos)
                          + Parte(N.Frete, ValorMercadoria, N.TotalProdutos);
    return {double(D), double(E), double(ValorMercadoria + E - D)};
}

bool PerguntaReprocessar(const TiposSituacaoItem &T, const CamposSituacaoItem &C, const FlagsSituacao &F)
{
    return T.TipoIcms == 1 && !Vazia(C.BaseCalculoIcms) && !F.atualiza_base && F.pergunta;
}

CaixasIcms VerificaSituacaoIcms(CamposSituacaoItem &C, const TiposSituacaoItem &T, const FlagsSituacao &F,
                                const FatosSituacaoItem &N)
{
    CaixasIcms K;
    const double Pauta = C.ValorUnitarioPauta && *C.ValorUnitarioPauta > 0
                             ? Redonda(*C.ValorUnitarioPauta * C.QuantidadeConversao, 2)
                             : 0;
    if (T.Diferimento == 1) {
        K.Diferido = EstadoCaixa::Aberta;
    } else {
        K.Diferido = EstadoCaixa::Fechada;
        C.IcmsDiferido = 0;
    }
    const PartesItem P = PartesDoItem(C.ValorMercadoria, N.Nota);
    const bool Recalcula = Vazia(C.BaseCalculoIcms) || F.atualiza_base;

    if (T.TipoIcms == 1) {
        K.Reducao = T.TipoReducao != 0 ? EstadoCaixa::Aberta : EstadoCaixa::Fechada;
        if (T.TipoReducao == 0)
            C.ReducaoIcms = 0;
        if (Recalcula)
            C.BaseCalculoIcms = BaseAutomatica(C, P, Pauta);
        else if (F.pergunta && N.RespostaPergunta)
            // The question's path: the net value on both sides, no price list.
            C.BaseCalculoIcms = P.ValorLiquido - C.ReducaoIcms * P.ValorLiquido / 100;
        if (F.atualiza_valor_imposto)
            C.ValorIcmsNfe = ValorIcms(C, C.BaseCalculoIcms.value_or(0));
        return K;
    }

    K.Reducao = EstadoCaixa::Fechada;
    const bool Cst090 = C.Cst == QLatin1String("090");
    if (N.NotaExcecao && Cst090) {
        C.Icms = N.AliquotaGuardada;
        K.AbreBaseEAliquota = true;
    } else {
        C.Icms = 0;
    }
    C.ReducaoIcms = 0;
    if (Recalcula)
        C.BaseCalculoIcms = BaseAutomatica(C, P, Pauta);
    if (!N.NotaExcecao || !Cst090)
        C.ValorIcmsNfe = 0;
    if (F.atualiza_valor_imposto && N.NotaExcecao)
        C.ValorIcmsNfe = ValorIcms(C, C.BaseCalculoIcms.value_or(0));
    return K;
}

ResultadoDemais VerificaSituacaoDemais(CamposSituacaoItem &C, const TiposSituacaoItem &T, const FlagsSituacao &F,
                                       const FatosSituacaoItem &N, FatosDeducaoPisCofins Deducao)
{
    ResultadoDemais R;
    const PartesItem P = PartesDoItem(C.ValorMercadoria, N.Nota);

    // IPI
    if (T.TipoIpi == 1) {
        if (F.atualiza_base_ipi)
            C.BaseCalculoIpi = P.ValorLiquido;
        if (F.atualiza_valor_ipi)
            C.ValorIpiNfe = C.Ipi * C.BaseCalculoIpi / 100;
    } else {
        C.Ipi = 0;
        if (F.atualiza_base_ipi)
            C.BaseCalculoIpi = C.ValorIpi + P.ValorLiquido;
        if (F.atualiza_valor_ipi)
            C.ValorIpiNfe = 0;
    }

    // ICMS ST
    CaixasIcmsSt &St = R.Caixas.IcmsSt;
    if (T.SubstituicaoTributaria == 1) {
        St.GrupoComCredito = true;
        C.FormatoIcmsStRetido.reset();
        C.BaseCalculoIcmsStRetido = C.AliquotaIcmsStRetido = C.AliquotaRedIcmsStRetido = 0;
    } else {
        C.BaseCalculoIcmsSt = C.AliquotaIcmsSt = C.AliquotaReducaoIcmsSt = C.AnulacaoProporcional = 0;
        St.GrupoSemCredito = true;
        const int Formato = C.FormatoIcmsStRetido.value_or(0);
        if (Formato == 1 || Formato == 2) {
            St.RetidoAberto = true;
            St.RetidoNoValor = true;
            if (Formato == 1 && C.ValorIcmsStRetido == 0)
                C.ValorIcmsSt = 0;
        }
    }

    // PIS/COFINS
    if (F.atualiza_base_pis_cofins) {
        C.BaseCalculoPis = P.ValorLiquido;
        C.BaseCalculoCofins = C.BaseCalculoPis;
    }
    if (C.ValorIcmsDestacadoNfe > 0) {
        Deducao.ValorIcmsDestacadoNfe = C.ValorIcmsDestacadoNfe;
        if (const auto B = DeduzBasePisCofins(C.ValorMercadoria, P.Despesas, P.Desconto, 0, Deducao)) {
            C.BaseCalculoPis = B->Pis;
            C.BaseCalculoCofins = B->Cofins;
        }
    }
    if (T.TipoPisCofins == 1 || T.TipoPisCofins == 3) {
        if (F.atualiza_valor_pis)
            C.ValorPisNfe = C.AliquotaPercentualPis * C.BaseCalculoPis / 100;
        if (F.atualiza_valor_cofins)
            C.ValorCofinsNfe = C.AliquotaPercentualCofins * C.BaseCalculoCofins / 100;
    }

    // ISS
    if (F.atualiza_base_iss)
        C.BaseCalculoIss = P.ValorLiquido;
    if (F.atualiza_valor_iss)
        C.ValorIss = C.AliquotaIss * C.BaseCalculoIss / 100;

    R.Caixas.CreditaPisCofins = T.TipoPisCofins == 1;

    // Relief under the special regime.
    if (F.atualiza_valor_desoneracao && N.DesoneracaoRegimeEspecial) {
        if ((R.Recusa = RecusaAliquotaDesoneracao(C.AliquotaDesoneracao)))
            return R;
        if (C.AliquotaDesoneracao > 0) {
            const ValoresDesoneracao V =
                CalculaDesoneracaoICMS(C.BaseCalculoIcms.value_or(0), C.Icms, C.AliquotaDesoneracao);
            C.ValorIcmsNfe = V.ValorIcms;
            C.ValorDesoneracao = V.ValorDesonerado;
        } else if (C.ValorDesoneracao > 0) {
            C.ValorDesoneracao = 0;
        }
    }
    return R;
}

} // namespace taxrules
