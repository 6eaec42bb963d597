/*
 * Applies the tax types of an item's codes to its fields: each tax opens or closes its boxes, then
 * recomputes or clears its values from the line total. The caller first asks
 * PerguntaReprocessarEspecie whether the user must confirm, then passes the answer to
 * VerificaSituacaoEspecie, which works on a copy of the fields and returns it with the box states.
 */
#include "purchases/taxrules/SituacaoGado.h"

namespace taxrules {

namespace {

// An empty base and a base of 0 both count as not filled in.
bool BasePreenchida(const CamposSituacaoEspecie &C) { return C.BaseCalculoIcms.value_or(0) != 0; }

} // namespace

bool PerguntaReprocessarEspecie(const TiposSituacaoItem &T, const CamposSituacaoEspecie &C,
                                const FlagsSituacaoEspecie &F)
{
    return T.TipoIcms == 1 && BasePreenchida(C) && !F.atualiza && F.pergunta;
}

ResultadoSituacaoEspecie VerificaSituacaoEspecie(const TiposSituacaoItem &T, const CamposSituacaoEspecie &C,
                                                 const FlagsSituacaoEspecie &F, bool Resposta)
{
    ResultadoSituacaoEspecie R{C, {}};
    CamposSituacaoEspecie &L = R.Campos;
    CaixasSituacaoEspecie &K = R.Caixas;
    const double M = C.ValorTotal;

    // Deferral first: a code that does not allow it clears the share the
    // ICMS value is computed with.
    K.Diferido = T.Diferimento == 1 ? EstadoCaixa::Aberta : EstadoCaixa::Fechada;
    if (T.Diferimento != 1)
        L.IcmsDiferido = 0;

    if (T.TipoIcms == 1) {
        K.ReducaoIcms = T.TipoReducao != 0 ? EstadoCaixa::Aberta : EstadoCaixa::Fechada;
        if (T.TipoReducao == 0)
            L.ReducaoBaseIcms = 0;
        K.AliquotaIcms = K.BaseIcms = EstadoCaixa::Aberta;
        // The answer matters only for a filled base without atualiza, which is when the question
        // is asked; an empty base is always computed.
        const bool recalcula = !BasePreenchida(L) || F.atualiza || (F.pergunta && Resposta);
        if (recalcula) {
            // Each step needs the one before: M 1000, reduction 20, rate 10 and deferral 50 give
            // base 800, then 80, then 40.
            L.BaseCalculoIcms = M - L.ReducaoBaseIcms * M / 100;
            L.ValorIcmsNfe = L.AliquotaIcms * *L.BaseCalculoIcms / 100;
            L.ValorIcmsNfe = L.ValorIcmsNfe * (1 - L.IcmsDiferido / 100);
        }
    } else {
        K.AliquotaIcms = K.ReducaoIcms = EstadoCaixa::Fechada;
        L.AliquotaIcms = 0;
        L.ReducaoBaseIcms = 0;
        // The untaxed base is the full total, and the user's answer plays no part here.
        if (!BasePreenchida(L) || F.atualiza)
            L.BaseCalculoIcms = M;
        L.ValorIcmsNfe = 0;
    }

    if (T.TipoIpi == 1) {
        K.Ipi = EstadoCaixa::Aberta;
        if (F.atualiza_base_ipi)
            L.BaseCalculoIpi = M;
        // With only this flag set, the value is computed on the base already stored.
        if (F.atualiza_valor_ipi)
            L.ValorIpiNfe = L.AliquotaIpi * L.BaseCalculoIpi / 100;
    } else {
        K.Ipi = EstadoCaixa::Fechada;
        L.AliquotaIpi = 0;
        // The untaxed IPI joins the base (the value as it stood).
        if (F.atualiza_base_ipi)
            L.BaseCalculoIpi = M + L.ValorIpiNfe;
        // Cleared only after the base has taken it in: M 1000 and IPI 50 give a base of 1050 and
        // then a value of 0.
        if (F.atualiza_valor_ipi)
            L.ValorIpiNfe = 0;
    }

    if (T.TipoPisCofins == 1) {
        K.PisCofins = EstadoCaixa::Aberta;
        if (F.atualiza_pis_cofins) {
            L.BaseCalculoPis = M;
            L.ValorPis = L.AliquotaPis * L.BaseCalculoPis / 100;
            L.ValorCofins = L.AliquotaCofins * L.BaseCalculoPis / 100;
        }
    } else {
        K.PisCofins = EstadoCaixa::Fechada;
        // Without this flag the box closes but the rates and values remain.
        if (F.atualiza_pis_cofins) {
            L.BaseCalculoPis = M;
            L.AliquotaPis = L.AliquotaCofins = L.CredPresumido = L.ValorPis = L.ValorCofins = 0;
        }
    }
    return R;
}

} // namespace taxrules
