/*
 * Pairs the SELECT that fills the list with a description of the one table that is written.
 * Columns the SELECT joins in or computes are for display and are absent from the written columns.
 */
#pragma once

#include "foundation/RegistroSQL.h"

// The statements of the price-table types (KAVRO_VEN.TIPO_TABELA): the list
// shows each flag as "Sim"/"Não" and the approval level's description.
namespace TipoTabelaSQL {

// The LEFT JOIN keeps a type without an approval level in the list, with a null description. A
// null flag is not equal to 0, so it falls to the ELSE and shows "Sim".
inline const char *const Lista = R"(SELECT T.*,
       TA.DESCRICAO DESCRICAO_TIPO_ALCADA,
       CASE WHEN T.NECESSITA_APROVACAO = 0 THEN 'Não' ELSE 'Sim' END CONFIRMAR,
       CASE WHEN T.NECESSITA_PERMISSAO = 0 THEN 'Não' ELSE 'Sim' END PERMISSAO,
       CASE WHEN T.PERMITIR_ALTERAR_PRECO = 0 THEN 'Não' ELSE 'Sim' END ALTERACAO,
       CASE WHEN T.TABELA_CUSTO = 0 THEN 'Não' ELSE 'Sim' END CUSTO,
       CASE WHEN T.TABELA_VENDA = 0 THEN 'Não' ELSE 'Sim' END VENDA
  FROM KAVRO_VEN.TIPO_TABELA T
  LEFT JOIN KAVRO_GER.TIPO_ALCADA TA ON TA.ID_TIPO_ALCADA = T.ID_TIPO_ALCADA
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY T.ID_TIPO_TABELA)";

// The key comes first, then the stored columns under their real names.
inline const TabelaGravada Tabela{"KAVRO_VEN.TIPO_TABELA",
                                  {"ID_TIPO_TABELA"},
                                  {{"DESCRICAO"},
                                   {"NECESSITA_APROVACAO"},
                                   {"NECESSITA_PERMISSAO"},
                                   {"ID_TIPO_ALCADA"},
                                   {"PERMITIR_ALTERAR_PRECO"},
                                   {"TABELA_CUSTO"},
                                   {"TABELA_VENDA"},
                                   {"CAMPANHA_VENDA"}}};

} // namespace TipoTabelaSQL
