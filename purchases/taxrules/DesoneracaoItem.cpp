/*
 * Works out the ICMS relief of an invoice item from a set of facts and reports what to store,
 * without changing the item itself. RecalculaDesoneracao first refuses an impossible rate and
 * skips unknown methods; Decide then chooses to keep, clear or define the relief, and Valor
 * computes the amount for the chosen formula. HabilitaDesoneracao is independent of that path and
 * only tells which fields may be edited.
 */
#include "purchases/taxrules/DesoneracaoItem.h"

namespace taxrules {

namespace {

enum class Formula { Simples, PorDentro, PorDentroReduzida };
// Manter leaves the stored relief untouched, which differs from Limpar, where a stored amount is
// reset to zero.
enum class Desfecho { Manter, Limpar, Definir };

struct Decisao {
    Desfecho Acao = Desfecho::Manter;
    Formula Tipo = Formula::Simples;
    int Motivo = MotivoBeneficio;
};

Decisao Define(Formula Tipo, int Motivo = MotivoBeneficio)
{
    return {Desfecho::Definir, Tipo, Motivo};
}

Decisao Limpa()
{
    return {Desfecho::Limpar, Formula::Simples, 0};
}

// The reduced-base rule of a taxed CST.
Decisao RegraBaseReduzida(const FatosDesoneracao &F)
{
    const double A = F.AliquotaDesoneracao;
    // A reduction type without deferral needs both a rate and a reduction percentage. Otherwise
    // only deferral 1 with a rate defines a relief, and the rest is cleared.
    if (F.Diferimento == 0 && F.CodigoTipoReducao > 0)
        return A > 0 && F.ReducaoIcms > 0 ? Define(Formula::PorDentroReduzida) : Limpa();
    return A > 0 && F.Diferimento == 1 ? Define(Formula::PorDentro) : Limpa();
}

Decisao Decide(const FatosDesoneracao &F)
{
    const QString &Metodo = F.CalculoFaturamento;
    const bool SuframaInformado = !F.Suframa.isEmpty();
    if (Metodo == QStringLiteral("METODO_M") || Metodo == QStringLiteral("METODO_H")) {
        const bool SuframaValido =
            SuframaInformado && F.DataValidadeSuframa && F.DataEntrada <= *F.DataValidadeSuframa;
        // A registration valid on the entry date or a public body is enough here, before the
        // benefit conditions below are looked at. The public body's own motive is used only when
        // no registration is given.
        if (SuframaValido || F.OrgaoPublico == 1)
            return Define(Formula::Simples,
                          F.OrgaoPublico == 1 && !SuframaInformado ? MotivoOrgaoPublico : MotivoSuframa);
    } else if (Metodo == QStringLiteral("METODO_O") || Metodo == QStringLiteral("METODO_P")) {
        // Keeps what is stored, so the benefit conditions below cannot clear it.
        if (SuframaInformado)
            return {};
    }

    if (!(F.ExigeBeneficioFiscalIcms == 1 && F.AliquotaDesoneracao > 0 && F.PossuiBeneficioIcms))
        return Limpa();

    const int Tipo = F.CodigoTipoTributacao;
    const int Resolucao = F.PossuiResolucaoIcmsSefaz;
    // This method falls back to the simple formula when there is no resolution; the others keep
    // the stored relief unless the value is exactly 1.
    if (Metodo == QStringLiteral("METODO_M")) {
        if (Tipo == 2)
            return Resolucao != 0 ? Define(Formula::PorDentro) : Define(Formula::Simples);
        if (Resolucao == 0)
            return Define(Formula::Simples);
        return Tipo == 1 ? RegraBaseReduzida(F) : Define(Formula::PorDentro);
    }
    if (Resolucao != 1)
        return {};
    return Tipo == 1 ? RegraBaseReduzida(F) : Define(Formula::PorDentro);
}

double Valor(Formula Tipo, const FatosDesoneracao &F)
{
    const double A = F.AliquotaDesoneracao / 100;
    const double V = F.ValorMercadoria;
    switch (Tipo) {
    case Formula::Simples:
        return A * F.BaseCalculoIcms;
    case Formula::PorDentro:
        // The price is taken as net of tax: 820 at 18% is 820 / 0.82 * 0.18 = 180. The rate check
        // in RecalculaDesoneracao keeps the divisor above zero.
        return V / (1 - A) * A;
    case Formula::PorDentroReduzida:
        // With 820, 18% and a reduction of 50 this is 0.91 * 820 / 0.82 - 820 = 90; a reduction of
        // 100 gives the full 180.
        return (1 - A * (1 - F.ReducaoIcms / 100)) * V / (1 - A) - V;
    }
    return 0;
}

bool MetodoConhecido(const QString &M)
{
    for (const char *Nome : {"METODO_M", "METODO_E", "METODO_H", "METODO_O", "METODO_P"})
        if (M == QLatin1String(Nome))
            return true;
    return false;
}

} // namespace

std::optional<MensagemFiscal> RecusaAliquotaDesoneracao(double Aliquota)
{
    // 99.99 passes and 100 is refused, since at 100% the gross-up would divide by zero.
    if (Aliquota < 100)
        return std::nullopt;
    return MensagemFiscal{QStringLiteral("A alíquota de desoneração deve ser menor que 100%. Por favor verifique!"),
                          TipoMensagem::Erro, {}};
}

ResultadoDesoneracao RecalculaDesoneracao(const FatosDesoneracao &F)
{
    ResultadoDesoneracao R;
    if ((R.Recusa = RecusaAliquotaDesoneracao(F.AliquotaDesoneracao)))
        return R;
    if (!MetodoConhecido(F.CalculoFaturamento))
        return R;

    const Decisao D = Decide(F);
    switch (D.Acao) {
    case Desfecho::Manter:
        break;
    case Desfecho::Limpar:
        // With nothing stored there is nothing to clear, so no write is requested.
        if (F.ValorDesoneracao > 0) {
            R.GravaValor = R.GravaMotivo = R.GravaAjuste = true;
            R.ValorDesoneracao = 0;
        }
        break;
    case Desfecho::Definir: {
        R.GravaValor = true;
        R.ValorDesoneracao = Valor(D.Tipo, F);
        // A zero result is still written as the value, but brings no motive or adjustment code
        // with it.
        if (R.ValorDesoneracao > 0) {
            R.GravaMotivo = true;
            R.Motivo = D.Motivo;
            // A gross-up reports the benefit's adjustment code; a simple relief never touches it.
            if (D.Tipo != Formula::Simples) {
                R.GravaAjuste = true;
                // The item's own code wins; the category's is used only when the item has none.
                R.CodAjuste = !F.CodAjusteItem.isEmpty() ? F.CodAjusteItem : F.AjusteCategoria;
            }
        }
        break;
    }
    }
    return R;
}

EstadoDesoneracao HabilitaDesoneracao(int SolicitarBoletimOcorrencia, bool PossuiMotivo, int ExigeBeneficioFiscalIcms,
                                      bool ValorLiberado, int RegimeEspecial)
{
    EstadoDesoneracao E;
    if (SolicitarBoletimOcorrencia == 1 && (PossuiMotivo || ExigeBeneficioFiscalIcms == 1)) {
        E.AliquotaHabilitada = true;
        E.ValorHabilitado = ValorLiberado;
    } else {
        // On this path the value field follows the rate field, and ValorLiberado plays no part.
        E.AliquotaHabilitada = RegimeEspecial == 1;
        E.ValorHabilitado = E.AliquotaHabilitada;
    }
    // Needs all three to be absent: a motive or the special regime alone keeps the fields'
    // contents.
    E.ZeraCampos = SolicitarBoletimOcorrencia == 0 && !PossuiMotivo && RegimeEspecial == 0;
    return E;
}

} // namespace taxrules
