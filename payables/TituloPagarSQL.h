#pragma once

// The statements of the payable title KAVRO_FIN.TITULO_PAGAR: the columns the
// payables windows write (one list, from which the insert and the modify are
// built), the list query with its optional blocks, and the small statements of
// the record rules. Every window that reads or writes a title through the
// payables list (Q_TituloPagar) uses these texts.

#include "foundation/RegistroSQL.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace TituloPagarSQL {

// Which write statements carry a column.
enum class Escrita {
    InsereAltera, // insert and update
    SoInsere,     // insert only: never changed by an update
    SoLeitura,    // neither: filled by the database packages or other subsystems
};

// A stored column of KAVRO_FIN.TITULO_PAGAR as the payables windows handle it,
// with the expressions that give its value (null: the record's value, ":COLUNA").
struct ColunaTitulo {
    const char *Coluna;
    Escrita Gravacao = Escrita::InsereAltera;
    const char *NaInclusao = nullptr;  // expression of the insert
    const char *NaAlteracao = nullptr; // expression of the update, where it differs
};

// The stored columns, in the order of the list query (the key first).
const std::vector<ColunaTitulo> &ColunasTitulo();

// The table as the dataset's write statements write it: the key (from
// KAVRO_FIN.SQ_TITULO_PAGAR, inserted only) and every written column. The
// update is keyed by the key the row had when it was read.
const TabelaGravada &TabelaTitulo();
// Insert, update and delete of the dataset (UpdateSQL1 of the payables list).
const ComandosRegistro &Comandos();

// --- The list query (Q_TituloPagar) ----------------------------------------------------
//
// Every stored column of the title (OBSERVACAO whole) with the display columns,
// over the titles whose company and local company the user may use. The
// optional conditions are named blocks ("/*CRITERIO-A(I)*/ ... /*CRITERIO-A(F)*/",
// one per line) switched by AtivaBlocosSQL before each opening.
// Parameters: HOJE (date), ABERTO, LIQUIDADO, VENCIDO ('S'/'N'), CHAVE,
// USUARIO, EMPRESA, RETORNO_PAGFOR, and one per search field.
QString Lista();

// Whether approved or endorsed titles of a company may still be changed.
inline const char *const BloqueiaAlteracaoTitulo = R"(SELECT ALTERA_TITULO_PAGAR
  FROM KAVRO_FIN.PARAMETROS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// Employee rows of the user that may see every title (none: only his own).
inline const char *const VisualizaTodosTitulos = R"(SELECT COUNT(*)
  FROM KAVRO_RH.FUNCIONARIO
 WHERE USERNAME = :usuario
   AND COALESCE(VISUALIZAR_TITULO_PAGAR, 0) <> 0)";

// --- Statements of the record rules ----------------------------------------------------

// The species the user may use, "DUP" first, then "TIT", then the others.
inline const char *const EspeciesDoUsuario = R"(SELECT E.SEQUENCIAL_ESPECIE_TITULO,
       E.CODIGO_ESPECIE,
       E.DESCRICAO
  FROM KAVRO_FIN.ESPECIE_TITULO E
 WHERE EXISTS (SELECT 1
                 FROM KAVRO_FIN.ESPECIE_TITULO_USUARIO U
                WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO
                  AND U.USUARIO = UPPER(TRIM(:usuario)))
 ORDER BY CASE E.CODIGO_ESPECIE WHEN 'DUP' THEN 0 WHEN 'TIT' THEN 1 ELSE 2 END,
          E.SEQUENCIAL_ESPECIE_TITULO)";

inline const char *const EspecieDoCodigo = R"(SELECT SEQUENCIAL_ESPECIE_TITULO
  FROM KAVRO_FIN.ESPECIE_TITULO
 WHERE CODIGO_ESPECIE = :codigo)";

inline const char *const EspeciePermitida = R"(SELECT COUNT(*)
  FROM KAVRO_FIN.ESPECIE_TITULO_USUARIO
 WHERE ID_ESPECIE_TITULO = :especie
   AND USUARIO = UPPER(TRIM(:usuario)))";

// The company's currency index with its description.
inline const char *const IndiceDaEmpresa = R"(SELECT E.CODIGO_INDICE,
       I.DESCRICAO
  FROM KAVRO_FIS.EMPRESA E
  LEFT JOIN KAVRO_FIN.INDICE I ON I.CODIGO_INDICE = E.CODIGO_INDICE
 WHERE E.CODIGO_EMPRESA = :empresa)";

inline const char *const DescricaoTitulo = R"(SELECT SUBSTR(KAVRO_FIN.DESCRICAO_TITULO(:chave), 1, 40))";

// An enrolment of a course of the company.
inline const char *const MatriculaDaEmpresa = R"(SELECT COUNT(*)
  FROM KAVRO_ACAD.MATRICULA M
  JOIN KAVRO_ACAD.SERIE S ON S.ID_SERIE = M.ID_SERIE
  JOIN KAVRO_ACAD.CURSO C ON C.ID_CURSO = S.ID_CURSO
 WHERE M.ID_MATRICULA = :matricula
   AND C.CODIGO_EMPRESA = :empresa)";

inline const char *const DiasVencimentoFuturo = R"(SELECT DIAS_VENCIMENTO_FUTURO_PAGAR
  FROM KAVRO_FIN.PARAMETROS
 WHERE CODIGO_EMPRESA = :empresa)";

inline const char *const SituacaoFornecedor = R"(SELECT SITUACAO,
       ID_ENTIDADE
  FROM KAVRO_MAT.FORNECEDOR
 WHERE CODIGO_FORNECEDOR = :fornecedor)";

// A supplier, debt-purchase or advance contract of the supplier (or of none).
inline const char *const ContratoDoFornecedor = R"(SELECT COUNT(*)
  FROM KAVRO_FIN.CONTRATO C
  JOIN KAVRO_FIN.TIPO_CONTRATO TC ON TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO
 WHERE C.ID_CONTRATO = :contrato
   AND TC.TIPO IN ('FO', 'DP', 'CG')
   AND (C.CODIGO_FORNECEDOR = :fornecedor OR C.CODIGO_FORNECEDOR IS NULL))";

// The abatement of a title: the total of its abatement occurrences (the
// complement holds the amount, with the decimal comma).
inline const char *const AbatimentoOcorrencias = R"(SELECT COALESCE(SUM(CAST(REPLACE(TRIM(H.COMPLEMENTO), ',', '.') AS numeric)), 0)
  FROM KAVRO_FIN.HISTORICO_OCORRENCIA H
  JOIN KAVRO_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR
 WHERE H.SEQUENCIAL_TITULO_PAGAR = :chave
   AND O.TIPO_COMPLEMENTO = 'N'
   AND O.CAMPO_MODIFICACAO = 'A'
   AND O.TIPO_MODIFICACAO = 'A'
   AND O.ATUALIZA_TITULO = 1)";

inline const char *const EmpresaPermitida = R"(SELECT COUNT(*)
  FROM KAVRO.EMPRESAS_PERMITIDAS
 WHERE CODIGO_EMPRESA = :empresa)";

// The account of the favoured supplier's entity registered for the supplier's entity.
inline const char *const ContaFavorecido = R"(SELECT CCE.ID_CONTA_CORRENTE_ENTIDADE
  FROM KAVRO_FIN.CONTA_CORRENTE_ENTIDADE CCE
 WHERE CCE.ID_ENTIDADE = (SELECT ID_ENTIDADE FROM KAVRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :fornecedor)
   AND CCE.ID_ENTIDADE_FAVORECIDO = (SELECT ID_ENTIDADE FROM KAVRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :favorecido)
 ORDER BY CCE.ID_CONTA_CORRENTE_ENTIDADE)";

// The stored approval state, its text and due date of a title.
inline const char *const TituloArmazenado = R"(SELECT SITUACAO_APROVACAO,
       CASE SITUACAO_APROVACAO WHEN 'N' THEN 'Pendente' WHEN 'V' THEN 'Vistado'
                               WHEN 'A' THEN 'Aprovado' WHEN 'R' THEN 'Não Aprovado' END SITUACAO,
       DATA_VENCIMENTO
  FROM KAVRO_FIN.TITULO_PAGAR
 WHERE SEQUENCIAL_TITULO_PAGAR = :chave)";

} // namespace TituloPagarSQL
