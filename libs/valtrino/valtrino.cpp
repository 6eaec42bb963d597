// The export table of libvaltrino.so. DBSync and LibExit come from
// ExportacoesComuns.cpp; each export below is a thin entry point that passes
// its arguments unchanged to its routine, and exists once that routine works.
#include "libs/valtrino/ExportacoesComuns.h"
#include "payments/remittance/ExportacaoRemessa.h"

// --- Payment files -----------------------------------------------------------------
VALTRINO_EXPORT void ex_gera_pagamento_eletronico_cnab240(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) { GeraPagamentoEletronicoCNAB240(janela, senha); }
VALTRINO_EXPORT void ex_gera_pagamento_eletronico_itau(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) { GeraPagamentoEletronicoItau(janela, senha); }
