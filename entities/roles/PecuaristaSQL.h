/*
 * Holds the SQL texts and table write maps for a livestock producer's record, signature cards,
 * documents and linked lawsuits. Each of these four has a SELECT that fills its view and a
 * TabelaGravada naming the table, its key and the columns written; columns that a SELECT joins in
 * from elsewhere are not in the write map. File bytes stay out of both and travel through separate
 * statements addressed by the row's key. The remaining texts are lookups for choice lists and
 * counts that look for clashing rows. Parameters are bound by name, so a renamed one must change
 * at its callers too.
 */
#pragma once

#include "foundation/RegistroSQL.h"

// The statements of the livestock producer window and its documents window.
namespace PecuaristaSQL {

// Looks up by the entity's id, not by the producer's own key, so an entity without a producer row
// gives an empty result.
inline const char *const Pecuarista = R"(SELECT /*PRG# 7348*/ * FROM(
SELECT P.*
  FROM KAVRO_PEC.PECUARISTA P
 WHERE P.ID_ENTIDADE = :ID_ENTIDADE) PECUARISTA)";

// The key is ID_PECUARISTA although the SELECT searches by ID_ENTIDADE. PREVIDENCIA_CONTRIBUICAO
// goes through COALESCE: a null is stored as '1', while a filled '0' stays '0'.
inline const TabelaGravada TabelaPecuarista{"KAVRO_PEC.PECUARISTA",
                                            {"ID_PECUARISTA"},
                                            {{"ID_ENTIDADE"},
                                             {"CPF_CNPJ"},
                                             {"CNPJ"},
                                             {"POSSUI_CNPJ"},
                                             {"UTILIZA_CNPJ_SEFAZ"},
                                             {"DESTACA_FUNRURAL"},
                                             {"INCIDENCIA_FUNRURAL"},
                                             {"ALIQUOTA_FUNRURAL"},
                                             {"TIPO_PESSOA"},
                                             {"PREVIDENCIA_CONTRIBUICAO", "COALESCE(:PREVIDENCIA_CONTRIBUICAO,'1')"},
                                             {"NR_LOTE_INICIAL"},
                                             {"NR_LOTE_FINAL"}},
                                            "/*PRG# 7348*/"};

// There is no WHERE clause: the result has as many rows as config_kavro, and both masks come from
// the same row.
inline const char *const Mascaras = "select /*PRG# 7348*/ mascara_cnpj, mascara_cpf from kavro.config_kavro";

// Sorted by description, so the list's order says nothing about the codes.
inline const char *const IndicadoresAquisicao =
    "SELECT /*PRG# 7348*/ CODIGO, DESCRICAO FROM KAVRO_PEC.V_INDICADOR_AQUISICAO_PEC ORDER BY DESCRICAO";

// The bound number passes through kavro.so_numero before the digit function receives it. The
// result is read from the column digito.
inline const char *const DigitoRuc =
    "SELECT /*PRG#4370*/ kavro_ven.pkg_entidade__Pa_Calcular_Dv_11_A(kavro.so_numero(:numero)) digito";

// The quotes fix the column name as lower-case valido, which is the name to read it by.
inline const char *const CnpjValido = R"(select /*PRG#4370*/ kavro_mat.cnpj(:cnpj) "valido")";

// --- Signature cards (the file's bytes by their own statements) ---
inline const char *const Cartoes = R"(SELECT /*PRG# 7348*/ A.ID_PECUARISTA_ASSINATURA,
       A.ID_PECUARISTA,
       A.USUARIO,
       A.DATA_INCLUSAO,
       A.DATA_VIGENCIA,
       A.CARTAO_ASSINATURA_NOME
  FROM KAVRO_PEC.PECUARISTA_ASSINATURA A
 WHERE A.ID_PECUARISTA = :ID_PECUARISTA
/* Clausula WHERE */
/* Clausula ORDER BY */
 ORDER BY A.DATA_INCLUSAO)";

// CARTAO_ASSINATURA_ARQUIVO is left out, so saving a card row never touches the stored bytes;
// GravaArquivoCartao writes them.
inline const TabelaGravada TabelaCartoes{"KAVRO_PEC.PECUARISTA_ASSINATURA",
                                         {"ID_PECUARISTA_ASSINATURA"},
                                         {{"ID_PECUARISTA"},
                                          {"USUARIO"},
                                          {"DATA_INCLUSAO"},
                                          {"DATA_VIGENCIA"},
                                          {"CARTAO_ASSINATURA_NOME"}},
                                         "/*PRG# 7348*/"};

// A null data_vigencia marks the card still in force. Of two cards, one dated and one null, only
// the null one receives :agora; the dated one keeps its date. Run it before inserting a new card
// with a null date, because afterwards it would close that card as well.
inline const char *const EncerraCartaoVigente = R"(UPDATE /*PRG# 7348*/ kavro_pec.pecuarista_assinatura
   SET data_vigencia = :agora
 WHERE id_pecuarista = :id_pecuarista
   AND data_vigencia IS NULL)";

// This is an UPDATE by key, so the card's row must already be in the database: with an unknown id
// it changes no row and raises no error.
inline const char *const GravaArquivoCartao = R"(UPDATE /*PRG# 7348*/ kavro_pec.pecuarista_assinatura
   SET cartao_assinatura_arquivo = :arquivo
 WHERE id_pecuarista_assinatura = :id_pecuarista_assinatura)";

// Fetches one card's bytes together with its name on demand; the Cartoes list carries the name
// alone, so opening the list does not load every file.
inline const char *const ArquivoCartao = R"(SELECT /*PRG# 7348*/ cartao_assinatura_nome, cartao_assinatura_arquivo
  FROM KAVRO_PEC.PECUARISTA_ASSINATURA
 WHERE ID_PECUARISTA_ASSINATURA = :ID_PECUARISTA_ASSINATURA)";

// --- Documents ---
inline const char *const Documentos = R"(SELECT /*PRG# 7348*/ D.ID_PECUARISTA_DOCUMENTOS,
       D.ID_PECUARISTA,
       D.DESCRICAO,
       D.TIPO,
       D.DATA_VALIDADE,
       D.RESULTADO,
       D.DATA_EMISSAO_CERTIDAO,
       D.NOME_ARQUIVO,
       D.URL_RETORNO_NICEPLANET,
       D.ID_INTEGRACAO,
       D.EXCLUIDO,
       V.CODIGO || ' - ' ||  V.DESCRICAO DESCRICAO_TIPO,
       R.DESCRICAO DESCRICAO_RESULTADO
  FROM KAVRO_PEC.PECUARISTA_DOCUMENTOS D
  JOIN KAVRO_PEC.V_TIPO_DOC_PECUARISTA_SMGEO V ON V.CODIGO = D.TIPO
  LEFT JOIN KAVRO_PEC.V_RESULT_DOC_PECUARISTA_SMGEO R ON R.CODIGO = D.RESULTADO
 WHERE D.ID_PECUARISTA = :ID_PECUARISTA
   AND D.EXCLUIDO = 0
 ORDER BY D.ID_PECUARISTA_DOCUMENTOS)";

// The attach step alone writes the file and its name.
inline const TabelaGravada TabelaDocumentos{"KAVRO_PEC.PECUARISTA_DOCUMENTOS",
                                            {"ID_PECUARISTA_DOCUMENTOS"},
                                            {{"ID_PECUARISTA", nullptr, nullptr, true},
                                             {"DESCRICAO"},
                                             {"TIPO"},
                                             {"DATA_VALIDADE"},
                                             {"RESULTADO"},
                                             {"DATA_EMISSAO_CERTIDAO"},
                                             {"URL_RETORNO_NICEPLANET", nullptr, nullptr, true},
                                             {"ID_INTEGRACAO", nullptr, nullptr, true},
                                             {"EXCLUIDO"}},
                                            "/*PRG# 7348*/"};

// Another type-1 document of the producer emitted on the same day.
inline const char *const CertidaoMesmoDia = R"(SELECT /*PRG# 7348*/ COUNT(*)
  FROM KAVRO_PEC.PECUARISTA_DOCUMENTOS
 WHERE ID_PECUARISTA = :ID_PECUARISTA
   AND ID_PECUARISTA_DOCUMENTOS <> :ID_PECUARISTA_DOCUMENTOS
   AND TIPO = :TIPO
   AND EXCLUIDO = 0
   AND DATE_TRUNC('day', DATA_EMISSAO_CERTIDAO) = CAST(:DATA_EMISSAO AS DATE))";

// Bytes and name are set in one statement, so a document cannot end up with a new file under the
// old name. The document's row must have been written first, otherwise no row matches.
inline const char *const ArquivoDocumento = R"(UPDATE KAVRO_PEC.PECUARISTA_DOCUMENTOS SET ARQUIVO = :ARQUIVO , NOME_ARQUIVO = :NOME_ARQUIVO  
  WHERE ID_PECUARISTA_DOCUMENTOS = :ID_PECUARISTA_DOCUMENTOS )";

// The text is joined without blanks: code 1 with description X reads "1-X" here, but "1 - X" in
// the DESCRICAO_TIPO column of Documentos. The two texts must therefore not be compared; compare
// the codes.
inline const char *const TiposDocumento =
    "SELECT codigo , codigo || '-' || descricao descricao  FROM KAVRO_PEC.V_TIPO_DOC_PECUARISTA_SMGEO ORDER BY codigo";
// Documentos reaches this same view through a LEFT JOIN, so a document whose result is still null
// stays listed, with an empty description.
inline const char *const ResultadosDocumento =
    "SELECT CODIGO, DESCRICAO FROM KAVRO_PEC.V_RESULT_DOC_PECUARISTA_SMGEO ORDER BY DESCRICAO";

// --- Lawsuits ---
inline const char *const Processos = R"(SELECT /*PRG# 7348*/ PJ.ID_PECUARISTA_PROC_JUDICIAL,
       PJ.ID_PECUARISTA,
       PJ.ID_REINF_PROCESSO,
       RP.NUMERO_PROCESSO,
       RP.CODIGO_TIPO_PROCESSO,
       TP.DESCRICAO TIPO,
       RP.INICIO_VALIDADE,
       RP.FIM_VALIDADE
  FROM KAVRO_PEC.PECUARISTA_PROCESSO_JUDICIAL PJ
  JOIN KAVRO_FIS.REINF_PROCESSO RP ON RP.ID_REINF_PROCESSO = PJ.ID_REINF_PROCESSO
  LEFT JOIN KAVRO_FIS.V_REINF_TIPO_PROCESSO TP ON TP.CODIGO = RP.CODIGO_TIPO_PROCESSO
 WHERE PJ.ID_PECUARISTA = :ID_PECUARISTA
 ORDER BY RP.NUMERO_PROCESSO)";

// Only the link between producer and lawsuit is written. The number, type and validity shown by
// Processos belong to REINF_PROCESSO and are not changed through this map.
inline const TabelaGravada TabelaProcessos{"KAVRO_PEC.PECUARISTA_PROCESSO_JUDICIAL",
                                           {"ID_PECUARISTA_PROC_JUDICIAL"},
                                           {{"ID_PECUARISTA"}, {"ID_REINF_PROCESSO"}},
                                           "/*PRG# 7348*/"};

// The lawsuits not yet linked to the producer (its id bound, not written
// into the text).
inline const char *const PesquisaProcessos = R"(select id_reinf_processo "Chave Processo",
       numero_processo "Número Processo",
       codigo_empresa "Empresa",
       inicio_validade "Início Validade",
       fim_validade "Fim Validade"
  from kavro_fis.reinf_processo rp
 where not exists (select 1
                     from kavro_pec.pecuarista_processo_judicial pj
                    where pj.id_pecuarista = :ID_PECUARISTA
                      and pj.id_reinf_processo = rp.id_reinf_processo))";

// Reads by key the lawsuit's own data, which Processos otherwise gets through its join, so it can
// be had before the link is stored.
inline const char *const ProcessoEscolhido = R"(SELECT /*PRG# 7348*/ NUMERO_PROCESSO, INICIO_VALIDADE, FIM_VALIDADE
  FROM KAVRO_FIS.REINF_PROCESSO
 WHERE ID_REINF_PROCESSO = :ID_REINF_PROCESSO)";

// Another lawsuit of the producer with the same validity.
inline const char *const ProcessoMesmaValidade = R"(SELECT /*PRG# 7348*/ COUNT(*)
  FROM KAVRO_PEC.PECUARISTA_PROCESSO_JUDICIAL PJ
  JOIN KAVRO_FIS.REINF_PROCESSO RP ON RP.ID_REINF_PROCESSO = PJ.ID_REINF_PROCESSO
  JOIN KAVRO_FIS.REINF_PROCESSO NOVO ON NOVO.ID_REINF_PROCESSO = :ID_REINF_PROCESSO
 WHERE PJ.ID_PECUARISTA = :ID_PECUARISTA
   AND PJ.ID_REINF_PROCESSO <> NOVO.ID_REINF_PROCESSO
   AND RP.INICIO_VALIDADE = NOVO.INICIO_VALIDADE
   AND RP.FIM_VALIDADE = NOVO.FIM_VALIDADE)";

// Counts the exact pair of producer and lawsuit; zero means the link does not exist yet.
// ProcessoMesmaValidade cannot tell this, because it leaves out the lawsuit being added, and
// PesquisaProcessos hides linked lawsuits only from its own result, not from an id that arrives
// another way.
inline const char *const ProcessoJaLigado = R"(SELECT /*PRG# 7348*/ COUNT(*)
  FROM KAVRO_PEC.PECUARISTA_PROCESSO_JUDICIAL
 WHERE ID_PECUARISTA = :ID_PECUARISTA
   AND ID_REINF_PROCESSO = :ID_REINF_PROCESSO)";

} // namespace PecuaristaSQL
