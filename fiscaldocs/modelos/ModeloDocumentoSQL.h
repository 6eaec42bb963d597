#pragma once

// The statements of the document-model window.
namespace ModeloDocumentoSQL {

// Who may use a model: its folder's group lists the connection's login. The
// login is compared whole: a group row is a user name, never a pattern.
#define VALTRINO_MODELO_ACESSO                                                                                 \
    "\n  FROM KAVRO.MODELO_DOCUMENTO MODELO"                                                                      \
    "\n  JOIN KAVRO.GRUPO_DOCUMENTO_PASTA PASTA ON PASTA.ID_GRUPO_DOCUMENTO_PASTA = MODELO.ID_GRUPO_DOCUMENTO_PASTA" \
    "\n  JOIN KAVRO.GRUPO_DOCUMENTO_USUARIO GRUPO ON GRUPO.ID_GRUPO_DOCUMENTO = PASTA.ID_GRUPO_DOCUMENTO"          \
    "\n WHERE GRUPO.USUARIO = TRIM(USER)\n"

// The description of a model the user may use (no row: not found or not allowed).
inline constexpr const char *DescricaoPermitida =
    "SELECT MODELO.DESCRICAO" VALTRINO_MODELO_ACESSO "   AND MODELO.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO\n";

// The models the user may use, for the look-up.
inline constexpr const char *ModelosPermitidos = R"(
SELECT MODELO.ID_MODELO_DOCUMENTO AS "Código",
       MODELO.DESCRICAO AS "Descrição")" VALTRINO_MODELO_ACESSO;

// qryParametros: the visible parameters of a model, in ORDEM (two of one
// ORDEM by name, so that which list fills a shared IN-list last is fixed).
inline constexpr const char *ParametrosVisiveis = R"(
SELECT P.NOME, P.LABEL, P.TIPO, P.VALOR_DEFAULT, P.TAMANHO, P.ORDEM, P.PESQUISA_DESCRICAO,
       M.TIPO AS TIPO_MODELO
  FROM KAVRO.MODELO_DOCUMENTO_PARAMETRO P
  JOIN KAVRO.MODELO_DOCUMENTO M ON M.ID_MODELO_DOCUMENTO = P.ID_MODELO_DOCUMENTO
 WHERE P.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO
   AND COALESCE(P.PARAMETRO_INTERNO, 0) = 0
 ORDER BY P.ORDEM, P.NOME
)";

// Every parameter of a model, the internal ones too, for the datasets.
inline constexpr const char *ParametrosModelo = R"(
SELECT NOME, TIPO, VALOR_DEFAULT, COALESCE(PARAMETRO_INTERNO, 0) AS PARAMETRO_INTERNO
  FROM KAVRO.MODELO_DOCUMENTO_PARAMETRO
 WHERE ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO
 ORDER BY ORDEM
)";

// Q_Reports: the model row.
inline constexpr const char *Modelo = R"(
SELECT ID_MODELO_DOCUMENTO, DESCRICAO, TIPO, NOME_ARQUIVO, MODELO, ID_GRUPO_DOCUMENTO_PASTA
  FROM KAVRO.MODELO_DOCUMENTO
 WHERE ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO
)";

// The search command of a parameter.
inline constexpr const char *SqlPesquisa = R"(
SELECT Q.COMANDO_SQL
  FROM KAVRO.MODELO_DOCUMENTO_QUERY Q
  JOIN KAVRO.MODELO_DOCUMENTO_PARAMETRO P ON P.ID_MODELO_DOCUMENTO_QUERY = Q.ID_MODELO_DOCUMENTO_QUERY
 WHERE UPPER(P.NOME) = UPPER(:NOME)
   AND P.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO
)";

// The data queries of a model, the top-level ones first.
inline constexpr const char *ConsultasDados = R"(
SELECT Q.ID_MODELO_DOCUMENTO_QUERY, Q.NOME, Q.COMANDO_SQL, MASTER.NOME AS NOME_MASTER,
       COALESCE(Q.ID_QUERY_MASTER, 0) AS ID_QUERY_MASTER
  FROM KAVRO.MODELO_DOCUMENTO_QUERY Q
  LEFT JOIN KAVRO.MODELO_DOCUMENTO_QUERY MASTER ON MASTER.ID_MODELO_DOCUMENTO_QUERY = Q.ID_QUERY_MASTER
 WHERE Q.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO
   AND COALESCE(Q.PESQUISA, 0) = 0
 ORDER BY COALESCE(Q.ID_QUERY_MASTER, 0), Q.ID_MODELO_DOCUMENTO_QUERY
)";

} // namespace ModeloDocumentoSQL
