#pragma once

#include "foundation/RegistroSQL.h"

// The statements of the units of measure (KAVRO_MAT.UNIDADE_MEDIDA) and of
// their CT-e unit codes (the view KAVRO_FIS.V_CTE_UNIDADE_MEDIDA).
namespace UnidadeMedidaSQL {

inline const char *const Lista = R"(SELECT U.*,
       CT.DESCRICAO DESCRICAO_UNIDADE_CTE
  FROM KAVRO_MAT.UNIDADE_MEDIDA U
  LEFT JOIN KAVRO_FIS.V_CTE_UNIDADE_MEDIDA CT ON CT.CODIGO_UNIDADE_MEDIDA = U.UNIDADE_MEDIDA_CTE
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY U.CODIGO_UNIDADE_MEDIDA)";

// The abbreviation is the key and may be changed: the modify finds the row by the one read.
inline const TabelaGravada Tabela{"KAVRO_MAT.UNIDADE_MEDIDA",
                                  {"CODIGO_UNIDADE_MEDIDA"},
                                  {{"CODIGO_UNIDADE_MEDIDA"}, {"DESCRICAO"}, {"FATOR"}, {"UNIDADE_MEDIDA_CTE"}}};

// Another unit already linked to a CT-e code.
inline const char *const OutraUnidadeDoCte = R"(SELECT CODIGO_UNIDADE_MEDIDA,
       DESCRICAO
  FROM KAVRO_MAT.UNIDADE_MEDIDA
 WHERE UNIDADE_MEDIDA_CTE = :UNIDADE_MEDIDA_CTE
   AND CODIGO_UNIDADE_MEDIDA <> :CODIGO_UNIDADE_MEDIDA)";

// The CT-e look-up: the aliases are the look-up's column titles.
inline const char *const PesquisaCte = R"(SELECT CODIGO_UNIDADE_MEDIDA AS "Código",
       DESCRICAO AS "Descrição"
  FROM KAVRO_FIS.V_CTE_UNIDADE_MEDIDA
 ORDER BY DESCRICAO)";

} // namespace UnidadeMedidaSQL
