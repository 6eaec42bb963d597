#pragma once

// The tax situation of a livestock-species line of an entry invoice: the
// product item's recomputation (SituacaoItem.h) cut down to a line that
// carries no share of the invoice's discount, expenses or freight, no price
// list, no exception-invoice treatment, no relief, ST, DIFAL or ISS and no
// release switches. M is the line total; nothing is rounded. PIS/COFINS
// count as taxed only for type 1, and both values come from the one PIS base.

#include "purchases/taxrules/SituacaoItem.h"

#include <optional>

namespace taxrules {

// The line's tax fields (an empty field reads as 0 unless it is optional here).
struct CamposSituacaoEspecie {
    double ValorTotal = 0;                    // M
    double AliquotaIcms = 0;
    std::optional<double> BaseCalculoIcms;
    double ReducaoBaseIcms = 0;
    double ValorIcmsNfe = 0;
    double IcmsDiferido = 0;
    double AliquotaIpi = 0;
    double BaseCalculoIpi = 0;
    double ValorIpiNfe = 0;
    double BaseCalculoPis = 0;
    double AliquotaPis = 0;
    double AliquotaCofins = 0;
    double CredPresumido = 0;
    double ValorPis = 0;
    double ValorCofins = 0;
};

// What the window's caller asks: the opening and the value boxes (pergunta
// off, the rest on), the ICMS CST (pergunta on, atualiza off), the IPI CST
// (pergunta and atualiza off).
struct FlagsSituacaoEspecie {
    bool pergunta = false;
    bool atualiza = true;
    bool atualiza_base_ipi = true;
    bool atualiza_valor_ipi = true;
    bool atualiza_pis_cofins = true;
};

// The boxes the recomputation arranges (Aberta: enabled on clWindow, Fechada:
// disabled; the deferral box closes on clMenu, the others on clInactiveBorder).
struct CaixasSituacaoEspecie {
    EstadoCaixa Diferido = EstadoCaixa::Inalterada;
    EstadoCaixa ReducaoIcms = EstadoCaixa::Inalterada;
    EstadoCaixa AliquotaIcms = EstadoCaixa::Inalterada;
    EstadoCaixa BaseIcms = EstadoCaixa::Inalterada;
    EstadoCaixa Ipi = EstadoCaixa::Inalterada;        // IPI rate and value
    EstadoCaixa PisCofins = EstadoCaixa::Inalterada;  // PIS and COFINS rates, presumed credit, both values
};

struct ResultadoSituacaoEspecie {
    CamposSituacaoEspecie Campos;
    CaixasSituacaoEspecie Caixas;
};

// The question (TextoPerguntaReprocessar) is asked for a taxed ICMS code
// whose base is filled when the caller asks a question and no update.
bool PerguntaReprocessarEspecie(const TiposSituacaoItem &T, const CamposSituacaoEspecie &C,
                                const FlagsSituacaoEspecie &F);

// The recomputation; Resposta is the answer to the question when it was asked.
ResultadoSituacaoEspecie VerificaSituacaoEspecie(const TiposSituacaoItem &T, const CamposSituacaoEspecie &C,
                                                 const FlagsSituacaoEspecie &F, bool Resposta = false);

} // namespace taxrules
