#pragma once

#include "foundation/RegistroSQL.h"

// The statements of the boleto bar-code configuration.
namespace ConfigBoletoSQL {

// The layout lines of one bar-code type.
inline const char *const Linhas = R"(SELECT /*PRG# 3467*/
       SEQUENCIAL_CONFIG_BOLETO,
       ID_TIPO_CODBAR,
       CODIGO_BANCO,
       ORDEM,
       DESCRICAO,
       NOME_CAMPO,
       POSICAO,
       TAMANHO,
       TIPO,
       DESCRICAO_TIPO
  FROM KAVRO_FIN.V_CONFIG_BOLETO
 WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR
 ORDER BY TIPO, ORDEM)";

// All nine columns, the key included (it is in the modify as well).
inline const TabelaGravada Tabela{"KAVRO_FIN.CONFIG_BOLETO",
                                  {"SEQUENCIAL_CONFIG_BOLETO"},
                                  {{"SEQUENCIAL_CONFIG_BOLETO"},
                                   {"ID_TIPO_CODBAR"},
                                   {"CODIGO_BANCO"},
                                   {"ORDEM"},
                                   {"DESCRICAO"},
                                   {"NOME_CAMPO"},
                                   {"POSICAO"},
                                   {"TAMANHO"},
                                   {"TIPO"}},
                                  "/*PRG# 3467*/"};

inline const char *const ProximaOrdem = R"(SELECT COALESCE(MAX(ORDEM), 0) + 1 AS ORDEM
  FROM KAVRO_FIN.CONFIG_BOLETO
 WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR
   AND TIPO = :TIPO)";

// A column of the payment modality owned by KAVRO_FIN; the catalogue keeps
// names in upper case, so the name is compared as typed.
inline const char *const ColunaModalidade = R"(SELECT /*PRG# 3496*/ 1
  FROM ALL_TAB_COLUMNS
 WHERE OWNER = 'KAVRO_FIN'
   AND TABLE_NAME = 'TITULO_PAGAR_MODALIDADE'
   AND COLUMN_NAME = :COLUMN_NAME)";

inline const char *const PesquisaColunas = R"(SELECT /*PRG# 3496*/ COLUMN_NAME AS "Nome do Campo"
  FROM ALL_TAB_COLUMNS
 WHERE OWNER = 'KAVRO_FIN'
   AND TABLE_NAME = 'TITULO_PAGAR_MODALIDADE'
 ORDER BY COLUMN_ID)";

inline const char *const PesquisaBanco = R"(SELECT /*PRG #3564*/ NOME AS "Nome",
       CODIGO_BANCO AS "Código"
  FROM KAVRO_FIN.BANCO
 WHERE UPPER(NOME) LIKE UPPER(:WordSearch) || '%'
 ORDER BY NOME)";

// The copy of a type to another bank: the type (never the bank's default),
// then its lines with the new type and the destination bank.
inline const char *const CopiaTipo = R"(INSERT INTO KAVRO_FIN.TIPO_CODBAR
       (ID_TIPO_CODBAR,
        CODIGO_BANCO,
        DESCRICAO,
        CODIGO_BARRA_PADRAO)
SELECT NEXTVAL('kavro_fin.sq_tipo_codbar'),
       :CODIGO_BANCO_DESTINO,
       DESCRICAO,
       0
  FROM KAVRO_FIN.TIPO_CODBAR
 WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR_ORIGEM
RETURNING ID_TIPO_CODBAR)";

inline const char *const CopiaLinhas = R"(INSERT INTO KAVRO_FIN.CONFIG_BOLETO
       (SEQUENCIAL_CONFIG_BOLETO,
        ID_TIPO_CODBAR,
        CODIGO_BANCO,
        ORDEM,
        DESCRICAO,
        NOME_CAMPO,
        POSICAO,
        TAMANHO,
        TIPO)
SELECT NEXTVAL('kavro_fin.sq_config_boleto'),
       :ID_TIPO_CODBAR_NOVO,
       :CODIGO_BANCO_DESTINO,
       ORDEM,
       DESCRICAO,
       NOME_CAMPO,
       POSICAO,
       TAMANHO,
       TIPO
  FROM (SELECT *
          FROM KAVRO_FIN.CONFIG_BOLETO
         WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR_ORIGEM
         ORDER BY SEQUENCIAL_CONFIG_BOLETO) L)";

} // namespace ConfigBoletoSQL
