/*
 * Supplies the livestock assessor window with its SQL: one query reads the record of an entity, a
 * table description names what is written back, and a search and a description statement serve
 * both the commission type and the closing type.
 */
#pragma once

#include "foundation/RegistroSQL.h"

// The statements of the livestock assessor window.
namespace AssessorPecuarioSQL {

// LEFT JOIN keeps the assessor row even when a type is blank or has no match; its description is
// then null.
inline const char *const Assessor = R"(SELECT A.ID_ASSESSOR_PECUARIO,
       A.ID_ENTIDADE,
       A.ID_TIPO_COMISSAO,
       A.ID_TIPO_FECHAMENTO_COMISSAO,
       TC.DESCRICAO AS DESCRICAO_TIPO_COMISSAO,
       TF.DESCRICAO AS DESCRICAO_TIPO_FECHAMENTO
  FROM KAVRO_PEC.ASSESSOR_PECUARIO A
  LEFT JOIN KAVRO_PEC.TIPO_COMISSAO TC ON TC.ID_TIPO_COMISSAO = A.ID_TIPO_COMISSAO
  LEFT JOIN KAVRO_FIN.TIPO_FECHAMENTO_COMISSAO TF ON TF.ID_TIPO_FECHAMENTO_COMISSAO = A.ID_TIPO_FECHAMENTO_COMISSAO
 WHERE A.ID_ENTIDADE = :ID_ENTIDADE)";

// The two descriptions joined into the query above are left out here, because they belong to other
// tables.
inline const TabelaGravada TabelaAssessor{"KAVRO_PEC.ASSESSOR_PECUARIO",
                                          {"ID_ASSESSOR_PECUARIO"},
                                          {{"ID_ENTIDADE"}, {"ID_TIPO_COMISSAO"}, {"ID_TIPO_FECHAMENTO_COMISSAO"}}};

inline const char *const PesquisaComissao =
    R"( SELECT ID_TIPO_COMISSAO "Código", DESCRICAO "Descrição" FROM KAVRO_PEC.TIPO_COMISSAO)";
inline const char *const DescricaoComissao =
    "SELECT DESCRICAO FROM KAVRO_PEC.TIPO_COMISSAO WHERE ID_TIPO_COMISSAO = :SEQUENCIAL";
inline const char *const PesquisaFechamento =
    R"( SELECT ID_TIPO_FECHAMENTO_COMISSAO "Código", DESCRICAO "Descrição" from kavro_fin.tipo_fechamento_comissao)";
inline const char *const DescricaoFechamento =
    "SELECT DESCRICAO FROM kavro_fin.tipo_fechamento_comissao WHERE ID_TIPO_FECHAMENTO_COMISSAO = :SEQUENCIAL";

} // namespace AssessorPecuarioSQL
