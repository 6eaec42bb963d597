#pragma once

// The statements shared by the supplier's "Fornecimento" list and its record
// windows.
namespace FornecimentoSQL {

// The supplier's family/group links with the names of family and group.
inline const char *const GruposFornecedor = R"(SELECT /*PRG # 4371*/ GF.*, F.NOME AS DESCRICAO_FAMILIA, G.NOME AS DESCRICAO_GRUPO
  FROM KAVRO_MAT.GRUPO_FORNECEDOR GF
  LEFT JOIN KAVRO_MAT.FAMILIA F ON F.CODIGO_FAMILIA = GF.CODIGO_FAMILIA
  LEFT JOIN KAVRO_MAT.GRUPO G ON G.CODIGO_GRUPO = GF.CODIGO_GRUPO AND G.CODIGO_FAMILIA = GF.CODIGO_FAMILIA
 WHERE GF.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)";
// ... one of them.
inline const char *const UmGrupo = " AND GF.CODIGO_FAMILIA = :CODIGO_FAMILIA AND GF.CODIGO_GRUPO = :CODIGO_GRUPO";

// The supplier's materials with the material's name, family and group.
inline const char *const MateriaisFornecedor = R"(SELECT /*PRG # 4371*/ V.*
  FROM KAVRO_MAT.V_MATERIAL_FORNECEDOR V
 WHERE V.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)";
// ... of a family and group, or one of them.
inline const char *const DoGrupo = " AND V.CODIGO_FAMILIA_MATERIAL = :CODIGO_FAMILIA AND V.CODIGO_GRUPO_MATERIAL = :CODIGO_GRUPO";
inline const char *const UmMaterial = " AND V.CODIGO_MATERIAL = :CODIGO_MATERIAL";

} // namespace FornecimentoSQL
