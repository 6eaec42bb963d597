#pragma once

// The tax situation of a product item of an entry invoice: the shares of the
// invoice's discount, expenses and freight the item carries, and the
// recomputation of its ICMS, IPI, ICMS ST, PIS/COFINS and ISS bases and values
// that the item window runs whenever a tax box changes. The window reads the
// item's fields and its CSTs' rows into the structs below, runs the two
// stages and writes back what changed; the boxes take the states returned.
//
// The work is split in two stages because the ICMS value's change runs its own
// follow-up in the window (the highlighted ICMS and a recomputation of
// PIS/COFINS) before the rest goes on: VerificaSituacaoIcms, the window's
// follow-up, then VerificaSituacaoDemais on the fields as they then are.
// Nothing is rounded except the price-list base (server rounding).

#include "purchases/taxrules/PisCofinsItem.h"
#include "purchases/taxrules/U_NotaEntradaRotinas.h"

#include <QString>

#include <optional>

namespace taxrules {

// --- Shares of the invoice's values -------------------------------------------------

struct ValoresNotaRateio {
    double Descontos = 0;
    double DespesasAcessorias = 0;
    double Frete = 0;
    double TotalProdutos = 0;
    double ValorServico = 0;
};

// D, E and M of the item.
struct PartesItem {
    double Desconto = 0;      // D: over products and services
    double Despesas = 0;      // E: expenses over products and services, freight over products alone
    double ValorLiquido = 0;  // M = merchandise + E - D
};

// The item's shares by its merchandise value. A zero total (products and
// services, or products alone for the freight) gives a zero share instead of
// dividing by zero.
PartesItem PartesDoItem(double ValorMercadoria, const ValoresNotaRateio &Nota);

// --- The recomputation --------------------------------------------------------------

// The types of the item's three CSTs (a code without a row counts as type 0).
struct TiposSituacaoItem {
    int TipoIcms = 0;               // Ti, 1 = taxed
    int SubstituicaoTributaria = 0; // S, 1 = ST with credit
    int TipoReducao = 0;            // R, non-zero = reduced base allowed
    int Diferimento = 0;            // Df, 1 = deferral allowed
    int TipoIpi = 0;                // Tp, 1 = taxed
    int TipoPisCofins = 0;          // Tc, 1 and 3 carry values
};

// What the window's caller asks to recompute.
struct FlagsSituacao {
    bool pergunta = false;
    bool atualiza_base = false;
    bool atualiza_valor_imposto = false;
    bool atualiza_base_ipi = false;
    bool atualiza_valor_ipi = false;
    bool atualiza_base_pis_cofins = false;
    bool atualiza_base_iss = false;
    bool atualiza_valor_pis = false;
    bool atualiza_valor_cofins = false;
    bool atualiza_valor_iss = false;
    bool atualiza_valor_desoneracao = false;
};

// The item's tax fields (an empty field reads as 0 unless it is optional here).
struct CamposSituacaoItem {
    double ValorMercadoria = 0;
    double ValorTotal = 0;
    double QuantidadeConversao = 0;
    // ICMS
    QString Cst;
    double Icms = 0;
    std::optional<double> BaseCalculoIcms;
    double ReducaoIcms = 0;
    double ValorIcmsNfe = 0;
    double IcmsDiferido = 0;
    int ModalidadeIcms = 0;
    std::optional<double> ValorUnitarioPauta;
    double AliquotaDesoneracao = 0;
    double ValorDesoneracao = 0;
    // IPI
    double Ipi = 0;
    double BaseCalculoIpi = 0;
    double ValorIpiNfe = 0;
    double ValorIpi = 0;
    // ICMS ST
    double BaseCalculoIcmsSt = 0;
    double AliquotaIcmsSt = 0;
    double AliquotaReducaoIcmsSt = 0;
    double AnulacaoProporcional = 0;
    double ValorIcmsSt = 0;
    std::optional<int> FormatoIcmsStRetido;
    double BaseCalculoIcmsStRetido = 0;
    double AliquotaIcmsStRetido = 0;
    double AliquotaRedIcmsStRetido = 0;
    double ValorIcmsStRetido = 0;
    // PIS/COFINS
    double BaseCalculoPis = 0;
    double BaseCalculoCofins = 0;
    double AliquotaPercentualPis = 0;
    double AliquotaPercentualCofins = 0;
    double ValorPisNfe = 0;
    double ValorCofinsNfe = 0;
    double ValorIcmsDestacadoNfe = 0;
    // ISS
    double BaseCalculoIss = 0;
    double AliquotaIss = 0;
    double ValorIss = 0;
    // Credits
    int CreditaIcms = 0;
    int CreditaIcmsSt = 0;
    int CreditaIpi = 0;
};

// What the invoice and the window tell the recomputation.
struct FatosSituacaoItem {
    ValoresNotaRateio Nota;
    // The invoice is an ICMS transfer or of special regime (an exception invoice).
    bool NotaExcecao = false;
    // The ICMS rate kept by the window (restored for CST "090" in an exception invoice).
    double AliquotaGuardada = 0;
    // Step 16: the special regime applies and the item is being edited.
    bool DesoneracaoRegimeEspecial = false;
    // The answer to the reprocessing question, when it was asked (see PerguntaReprocessar).
    bool RespostaPergunta = false;
};

// The boxes the ICMS stage arranges.
struct CaixasIcms {
    EstadoCaixa Reducao = EstadoCaixa::Inalterada;       // DBEdit20
    EstadoCaixa Diferido = EstadoCaixa::Inalterada;      // the deferral box (Aberta white, Fechada clMenu)
    bool AbreBaseEAliquota = false;                      // CST "090" of an exception invoice
};

// The reprocessing question of a filled ICMS base: asked when the code is
// taxed, the base is filled, its update was not asked and `pergunta` is set.
bool PerguntaReprocessar(const TiposSituacaoItem &T, const CamposSituacaoItem &C, const FlagsSituacao &F);
const char *const TextoPerguntaReprocessar =
    "Este item sofreu alterações que poderão refletir nos campos Base de Cálculo de ICMS e Valor Imposto! Deseja "
    "reprocessar o valor destes campos? ";

// Steps 3 to 7: deferral, the shares, the ICMS base and value.
CaixasIcms VerificaSituacaoIcms(CamposSituacaoItem &C, const TiposSituacaoItem &T, const FlagsSituacao &F,
                                const FatosSituacaoItem &N);

// The boxes of the ICMS ST tab after the stage below.
struct CaixasIcmsSt {
    bool GrupoComCredito = false;  // "Aproveitamento de Crédito" and its five boxes open
    bool GrupoSemCredito = false;  // "Sem Aproveitamento de Crédito": format list and value box open
    bool RetidoAberto = false;     // the retained base, rate and reduction boxes (format 1 or 2)
    bool RetidoNoValor = false;    // the value box now shows VALOR_ICMS_ST_RETIDO
};

struct CaixasDemais {
    CaixasIcmsSt IcmsSt;
    bool CreditaPisCofins = false; // cbPis and cbCofins ticked (Tc = 1)
};

// Steps 8 to 16 (IPI, ICMS ST, PIS/COFINS bases and values, ISS, credit
// boxes, relief under the special regime). Deducao holds the deduction flags
// and the poverty-fund value (its highlighted ICMS is taken from the fields);
// the deduction applies when the highlighted ICMS is above 0 and the invoice
// carries the injunction. A relief rate of 100 or more is refused (Recusa):
// the relief is then left as it was.
struct ResultadoDemais {
    CaixasDemais Caixas;
    std::optional<MensagemFiscal> Recusa;
};
ResultadoDemais VerificaSituacaoDemais(CamposSituacaoItem &C, const TiposSituacaoItem &T, const FlagsSituacao &F,
                                       const FatosSituacaoItem &N, FatosDeducaoPisCofins Deducao);

} // namespace taxrules
