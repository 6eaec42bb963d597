#pragma once

#include "foundation/RegistroSQL.h"

// The statements of the postal-code register (KAVRO_FIN.CEP with the name of
// its city).
namespace CepCadastroSQL {

inline const char *const Lista = R"(SELECT * FROM(
SELECT C.CEP,
       C.LOGRADOURO,
       C.CODIGO_CIDADE,
       CI.DESCRICAO AS CIDADE
  FROM KAVRO_FIN.CEP C
  LEFT JOIN KAVRO_FIN.CIDADE CI ON CI.ID_CIDADE = C.CODIGO_CIDADE
) X
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY CEP)";

// The code itself may be changed: the modify finds the row by the code read.
inline const TabelaGravada Tabela{"KAVRO_FIN.CEP", {"CEP"}, {{"CEP"}, {"LOGRADOURO"}, {"CODIGO_CIDADE"}}};

// The city look-up: the aliases are the look-up's column titles.
inline const char *const PesquisaCidade = R"(SELECT ID_CIDADE AS "Código",
       DESCRICAO AS "Descrição",
       UF AS "UF"
  FROM KAVRO_FIN.CIDADE)";

} // namespace CepCadastroSQL
