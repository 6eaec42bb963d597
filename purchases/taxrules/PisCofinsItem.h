#pragma once

// PIS/COFINS of an entry-invoice item: the credit boxes a CST sets, the default
// rates of a CST by the company's regime, and the deduction of the highlighted
// ICMS and of the poverty fund from both bases under a court injunction.

#include <QString>

#include <optional>

namespace taxrules {

// The credit boxes "PIS(-)" and "COFINS(-)" after a CST row was read: both
// ticked exactly when the CST is taxed (type 1) and enters the average cost;
// both disabled.
bool CreditaPisCofins(int CodigoTipoTributacao, int IncideCustoMedio);

// The supplier's entity type selects the rate table by classification: the
// legal-entity table for 'J', the natural-person table for anything else.
enum class TabelaPisCofinsClassificacao { PessoaJuridica, PessoaFisica };
TabelaPisCofinsClassificacao TabelaClassificacaoPisCofins(const QString &TipoEntidade);

// The CST's default rates (columns of KAVRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS).
struct AliquotasSituacaoPisCofins {
    double AliqPisNaoCumulativo = 0;
    double AliqPisCumulativo = 0;
    double AliqCofinsNaoCumulativo = 0;
    double AliqCofinsCumulativo = 0;
};
struct AliquotasPisCofins {
    double Pis = 0;
    double Cofins = 0;
};
// The non-cumulative rates when the company's INCIDENCIA_TRIB_PIS_COFINS is 1
// or empty, the cumulative ones otherwise.
AliquotasPisCofins AliquotasPadraoPisCofins(const AliquotasSituacaoPisCofins &S,
                                            std::optional<int> IncidenciaTribPisCofins);

// The four deduction flags (1 = deduct).
struct DeducoesPisCofins {
    int IcmsPis = 0;
    int IcmsCofins = 0;
    int FecpPis = 0;
    int FecpCofins = 0;
};

struct FatosDeducaoPisCofins {
    int LiminarExcluirIcmsBasePis = 0;     // the invoice's injunction
    int PossuiExcecaoBasePisCofins = 0;    // the item's flags win when 1
    DeducoesPisCofins Item;
    DeducoesPisCofins Empresa;
    double ValorIcmsDestacadoNfe = 0;
    double DifalValorCombatePobreza = 0;
};

struct BasesPisCofins {
    double Pis = 0;
    double Cofins = 0;
};

// DeduzBasePisCofins of the merchandise value V, the expense share E, the
// discount share D and an addend X: std::nullopt without the injunction.
// Nothing is rounded.
std::optional<BasesPisCofins> DeduzBasePisCofins(double V, double E, double D, double X,
                                                 const FatosDeducaoPisCofins &F);

} // namespace taxrules
