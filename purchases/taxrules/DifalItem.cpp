/*
 * Works out the rate difference of an item and splits it between origin and destination state. The
 * base and value formulas of each method come from the FuncoesDifal object passed in;
 * CalculaDifalPartilha takes their results and reworks them when a reduction or a poverty share
 * applies. Results are returned with Grava flags, so a caller must check these and Recusa before
 * storing values.
 */
#include "purchases/taxrules/DifalItem.h"

#include "purchases/taxrules/ArredondamentoFiscal.h"

namespace taxrules {

bool HabilitaAbaDifal(const QString &Cfop)
{
    return Cfop.startsWith(u'2') || Cfop.startsWith(u'3');
}

std::optional<BaseValorDifal> AplicaDiferencialAliquota(FuncoesDifal &Funcoes, const QString &Forma,
                                                        const FatosGrupoDifal &F)
{
    if (F.ValorMercadoria <= 0)
        return std::nullopt;
    return CalculaBaseValorDifal(Funcoes, Forma, F.BaseCalculoIcms, F.DiferencialAliquota, F.AliquotaEstadoOrigem,
                                 F.AliquotaIcmsInterno, F.BaseLiberada ? 1 : 0, F.BaseDiferencialAliquota);
}

ResultadoPartilhaDifal CalculaDifalPartilha(FuncoesDifal &Funcoes, const FatosPartilhaDifal &F)
{
    ResultadoPartilhaDifal R;
    // A stored 0 also becomes 100; a negative share is kept and ends in the zeroing below.
    const double PP = F.PercentualPartilha.value_or(0) == 0 ? 100 : *F.PercentualPartilha;
    const double PF = F.PercentualPobreza.value_or(0) <= 0 ? 0 : *F.PercentualPobreza;
    R.PercentualPartilha = PP;
    R.PercentualPobreza = PF;
    const double AD = F.AliquotaIcmsDestino.value_or(0);
    const double AI = F.AliquotaInterestadual.value_or(0);
    const double RD = F.AliquotaReducaoDestino.value_or(0);
    const double BI = F.BaseCalculoIcms;

    if (AD <= 0 || AI <= 0 || PP <= 0) {
        R.GravaValores = true; // all three become 0
        return R;
    }
    if (F.ValorMercadoria <= 0)
        return R;

    const double D = CalculaDiferencialAliquota(AD, AI);
    const double B0 = Funcoes.CalculaBaseDifal(F.Forma, BI, D, AI, AD, 0, 0);
    const double V0 = Funcoes.CalculaValorDifal(F.Forma, BI, B0, D, AD, AI);
    const double IO = RedondaValores(BI * AI / 100, 2); // the origin state's ICMS

    if (F.Forma == QStringLiteral("U")) {
        double V = V0;
        if (RD > 0) {
            const double W = Redonda(B0 - RD * B0 / 100, 2);
            // Replaces V0 by the tax on the reduced base less the origin's ICMS: B0 and BI 1000,
            // RD 10, AD 18 and AI 12 give 162 - 120 = 42.
            V = RedondaValores(AD / 100 * W, 2) - IO;
        }
        R.GravaBaseDestino = true;
        R.BaseIcmsDestino = B0;
        R.GravaValores = true;
        R.ValorIcmsDestino = RedondaValores(PP / 100 * V, 2);
        R.ValorIcmsInicio = RedondaValores((100 - PP) / 100 * V, 2);
        R.ValorCombatePobreza = PF <= 0 ? 0 : RedondaValores(PF / 100 * B0, 2);
        return R;
    }

    double V = V0;
    double BaseDestino = B0;
    if (RD > 0 || PF > 0) {
        double W = RedondaValores(BI - IO, 2);
        if (RD > 0)
            W = RedondaValores(W - RD * W / 100, 2);
        double q = (AD + PF) / 100;
        // If only the poverty share pushes the sum to 100% or more, it is left out of q: AD 99
        // with PF 2 gives 0.99. The refusal below is thus reached only when AD itself is 100 or
        // more.
        if (q >= 1 && AD < 100)
            q = AD / 100;
        if (q >= 1) {
            R.Recusa = MensagemFiscal{QStringLiteral("A alíquota da UF de término deve ser menor que 100%. "
                                                     "Por favor verifique!"),
                                      TipoMensagem::Erro, {}};
            return R;
        }
        // Example: BI 1000 and AI 12 give W 880; AD 18 and PF 2 give q 0.2, so the base is 1100
        // and V is 220 - 120 = 100. The poverty share is then 20, leaving 80 to split.
        BaseDestino = RedondaValores(W / (1 - q), 2);
        V = RedondaValores(BaseDestino * q, 2) - IO;
    }
    R.GravaBaseDestino = true;
    R.BaseIcmsDestino = BaseDestino;
    R.GravaValores = true;
    R.ValorCombatePobreza = PF <= 0 ? 0 : RedondaValores(PF / 100 * BI, 2);
    R.ValorIcmsDestino = RedondaValores((V - R.ValorCombatePobreza) * PP / 100, 2);
    // Taken as the remainder, so rounding cannot make the two shares differ from the amount split.
    R.ValorIcmsInicio = RedondaValores((V - R.ValorCombatePobreza) - R.ValorIcmsDestino, 2);
    return R;
}

} // namespace taxrules
