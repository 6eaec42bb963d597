// The export table of libvaltrino.so. DBSync and LibExit come from
// ExportacoesComuns.cpp; each export below is a thin entry point that passes
// its arguments unchanged to its routine, and exists once that routine works.
#include "libs/valtrino/ExportacoesComuns.h"
#include "payments/remittance/ExportacaoRemessa.h"

// --- Payment files -----------------------------------------------------------------
VALTRINO_EXPORT void ex_gera_pagamento_eletronico_cnab240(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) { GeraPagamentoEletronicoCNAB240(janela, senha); }
VALTRINO_EXPORT void ex_gera_pagamento_eletronico_itau(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) { GeraPagamentoEletronicoItau(janela, senha); }
VALTRINO_EXPORT void ex_gera_pagamento_eletronico_hsbc(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) { GeraPagamentoEletronicoHSBC(janela, senha); }
VALTRINO_EXPORT void ex_gera_pagamento_eletronico_santander(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) { GeraPagamentoEletronicoSantander(janela, senha); }
VALTRINO_EXPORT void ex_gera_pagamento_eletronico_real(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) { GeraPagamentoEletronicoReal(janela, senha); }
VALTRINO_EXPORT void ex_gera_pagamento_eletronico_bradescocnab240(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) { GeraPagamentoEletronicoBradescoCNAB240(janela, senha); }
VALTRINO_EXPORT void ex_gera_pagamento_eletronico_brasil(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) { GeraPagamentoEletronicoBrasil(janela, senha); }
VALTRINO_EXPORT void ex_gera_pagamento_eletronico_bradesco(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) { GeraPagamentoEletronicoBradesco(janela, senha); }
VALTRINO_EXPORT void ex_gera_pagamento_eletronico_safra(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) { GeraPagamentoEletronicoSafra(janela, senha); }
VALTRINO_EXPORT void ex_gera_pagamento_eletronico_citibank(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) { GeraPagamentoEletronicoCitiBank(janela, senha); }
VALTRINO_EXPORT void ex_gera_pagamento_eletronico_unibanco(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha) { GeraPagamentoEletronicoUnibanco(janela, senha); }

// --- Payment return files ---------------------------------------------------
#include "libs/host_api.h"
#include "payments/returns/ReturnDatabase.h"

VALTRINO_EXPORT void ex_processar_retorno_bradesco(TF_Processar_Retorno **janela) { ProcessarRetornoBradesco(janela); }
VALTRINO_EXPORT void ex_processar_retorno_bradescocnab240(TF_Processar_Retorno **janela) { ProcessarRetornoBradescoCNAB240(janela); }
VALTRINO_EXPORT void ex_processar_retorno_brasil(TF_Processar_Retorno **janela) { ProcessarRetornoBrasil(janela); }
VALTRINO_EXPORT void ex_processar_retorno_cnab240(TF_Processar_Retorno **janela) { ProcessarRetornoCNAB240(janela); }
VALTRINO_EXPORT void ex_processar_retorno_hsbc(TF_Processar_Retorno **janela) { ProcessarRetornoHSBC(janela); }
VALTRINO_EXPORT void ex_processar_retorno_itau(TF_Processar_Retorno **janela) { ProcessarRetornoItau(janela); }
VALTRINO_EXPORT void ex_processar_retorno_real(TF_Processar_Retorno **janela) { ProcessarRetornoREAL(janela); }
VALTRINO_EXPORT void ex_processar_retorno_safra(TF_Processar_Retorno **janela) { ProcessarRetornoSafra(janela); }
VALTRINO_EXPORT void ex_processar_retorno_santander(TF_Processar_Retorno **janela) { ProcessarRetornoSantander(janela); }
VALTRINO_EXPORT void ex_processar_retorno_unibanco(TF_Processar_Retorno **janela) { ProcessarRetornoUnibanco(janela); }
