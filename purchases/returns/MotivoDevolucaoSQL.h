#pragma once

#include "foundation/RegistroSQL.h"

// The statements of the return reasons (KAVRO_VEN.MOTIVO_DEVOLUCAO_VENDA):
// the list of the active or inactive ones with the two flags as "Sim"/"Não",
// and the occurrence sectors a reason is charged to.
namespace MotivoDevolucaoSQL {

inline const char *const Lista = R"(SELECT M.CODIGO_MOTIVO_DEVOLUCAO_VENDA, M.DESCRICAO, M.QUEBRA_PESO, M.CONFIRMAR_MOTIVO,
       M.ID_SETOR_OCORRENCIA_DEVOLUCAO, M.ATIVO, M.GERA_ENTRADA_ESTOQUE, M.EFETUA_ABATIMENTO_TITULO,
       M.CODIGO_BAIXA_DEVOLUCAO, M.DEDUZIR_COTA_VENDA, M.GERA_DEBITO_COMISSAO_AGENTE,
       M.INSTRUCAO_COBRANCA_COM_ENVIO, M.INSTRUCAO_COBRANCA_SEM_ENVIO,
       CASE WHEN M.QUEBRA_PESO = 0 THEN 'Não' ELSE 'Sim' END DESCRICAO_QUEBRA_PESO,
       CASE WHEN M.CONFIRMAR_MOTIVO = 0 THEN 'Não' ELSE 'Sim' END DESCRICAO_CONFIRMAR
  FROM KAVRO_VEN.MOTIVO_DEVOLUCAO_VENDA M
 WHERE M.ATIVO = :ATIVO
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY M.CODIGO_MOTIVO_DEVOLUCAO_VENDA)";

inline const TabelaGravada Tabela{"KAVRO_VEN.MOTIVO_DEVOLUCAO_VENDA",
                                  {"CODIGO_MOTIVO_DEVOLUCAO_VENDA"},
                                  {{"DESCRICAO"},
                                   {"QUEBRA_PESO"},
                                   {"CONFIRMAR_MOTIVO"},
                                   {"ID_SETOR_OCORRENCIA_DEVOLUCAO"},
                                   {"ATIVO"}}};

inline const char *const Setores = R"(SELECT ID_SETOR_OCORRENCIA_DEVOLUCAO, DESCRICAO
  FROM KAVRO_VEN.SETOR_OCORRENCIA_DEVOLUCAO
 ORDER BY DESCRICAO)";

} // namespace MotivoDevolucaoSQL
