/*
 * Answers the PIS/COFINS questions of an item from plain values, without keeping state: credit,
 * rate table, default rates and deducted bases. The functions do not call each other; the caller
 * carries results from one to the next.
 */
#include "purchases/taxrules/PisCofinsItem.h"

namespace taxrules {

bool CreditaPisCofins(int CodigoTipoTributacao, int IncideCustoMedio)
{
    return CodigoTipoTributacao == 1 && IncideCustoMedio == 1;
}

TabelaPisCofinsClassificacao TabelaClassificacaoPisCofins(const QString &TipoEntidade)
{
    return TipoEntidade == QStringLiteral("J") ? TabelaPisCofinsClassificacao::PessoaJuridica
                                               : TabelaPisCofinsClassificacao::PessoaFisica;
}

AliquotasPisCofins AliquotasPadraoPisCofins(const AliquotasSituacaoPisCofins &S,
                                            std::optional<int> IncidenciaTribPisCofins)
{
    if (IncidenciaTribPisCofins.value_or(1) == 1)
        return {S.AliqPisNaoCumulativo, S.AliqCofinsNaoCumulativo};
    return {S.AliqPisCumulativo, S.AliqCofinsCumulativo};
}

std::optional<BasesPisCofins> DeduzBasePisCofins(double V, double E, double D, double X,
                                                 const FatosDeducaoPisCofins &F)
{
    if (F.LiminarExcluirIcmsBasePis != 1)
        return std::nullopt;
    // The flags are taken as one set: with the exception on, an item flag of 0 prevents a
    // deduction even where the company's is 1.
    const DeducoesPisCofins &Flags = F.PossuiExcecaoBasePisCofins == 1 ? F.Item : F.Empresa;
    const double N = V + E - D + X;
    auto Base = [&](int DeduzIcms, int DeduzFecp) {
        return N - (DeduzIcms == 1 ? F.ValorIcmsDestacadoNfe : 0) - (DeduzFecp == 1 ? F.DifalValorCombatePobreza : 0);
    };
    // With N 1020, ICMS 180 and only IcmsPis set, PIS gets 840 and COFINS 1020.
    return BasesPisCofins{Base(Flags.IcmsPis, Flags.FecpPis), Base(Flags.IcmsCofins, Flags.FecpCofins)};
}

} // namespace taxrules
