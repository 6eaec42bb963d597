/*
 * Keeps the look-up statements as constants apart from the code that runs them. Parameters are
 * bound and columns read by name in ConsultasNFe.cpp, so a rename has to be made on both sides.
 */
#pragma once

// The statements of the NF-e look-ups (ConsultasNFe.h).
namespace ConsultasNFeSQL {

// The date is read by position, so it must stay the first column.
inline constexpr const char *VigenciaNotaTecnica = R"(
SELECT kavro_pdv.datavigencianotatecnica(:codtecnico, :empresa, :modelo_documento, :versao, :ambiente) AS data_vigencia
)";

inline constexpr const char *EmpresaNota = R"(
SELECT codigo_empresa
  FROM kavro_nfe.nota_fiscal
 WHERE id_nota_fiscal = :nota
)";

// The inner join drops a note that has no model; the caller turns the missing row into "55".
inline constexpr const char *ModeloNota = R"(
SELECT m.codigo
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_fis.modelo_documento_efd m ON m.id_modelo_documento_efd = nf.id_modelo_documento_efd
 WHERE nf.id_nota_fiscal = :nota
)";

// The caller's default of 0 coincides with the inbound value.
inline constexpr const char *TipoDocumentoNota = R"(
SELECT tipo_documento
  FROM kavro_nfe.nota_fiscal
 WHERE id_nota_fiscal = :nota
)";

// The category of the purchase invoice behind an inbound note.
inline constexpr const char *CategoriaNotaEntrada = R"(
SELECT c.sequencial_categoria_entrada, c.descricao, c.atualiza_estoque_entrada, c.tipo_movimentacao_cancelamento
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_mat.nota_entrada ne ON ne.sequencial_nota_entrada = nf.sequencial_nota
  JOIN kavro_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
 WHERE nf.id_nota_fiscal = :nota
   AND nf.origem = 'ES'
)";

} // namespace ConsultasNFeSQL
