#pragma once

// The statements of the receivable title KAVRO_FIN.TITULO_RECEBER: the
// columns the receivables list writes (one list, from which the insert and
// the update are built), the list query with its computed columns and
// optional blocks, and the small statements of the posting rules. Every
// window that reads or writes a receivable does it through the list's
// dataset Q_Titulo_Receber, whose texts these are.

#include "foundation/RegistroSQL.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace TituloReceberSQL {

// Which write statements carry a column.
enum class Escrita {
    InsereAltera, // insert and update
    Carregada,    // insert and update, written back as read: another writer's value must be kept
    SoInsere,     // insert only: never changed by an update
    SoLeitura,    // neither: written by the database, the boleto issuing or the approval
};

struct ColunaTitulo {
    const char *Coluna;
    Escrita Gravacao = Escrita::InsereAltera;
    const char *Expressao = nullptr; // of both statements (null: ":COLUNA")
};

// The stored columns, the key first, then the insert's 55 others in its
// order, then those no statement writes.
const std::vector<ColunaTitulo> &ColunasTitulo();
// The carried columns (Escrita::Carregada).
QStringList ColunasCarregadas();

// The table as the list's update object writes it: key bound from CHAVE.
const TabelaGravada &TabelaTitulo();
// Insert, update and delete of Upd_Titulo_Receber.
const ComandosRegistro &Comandos();

// The carried columns of one stored title, locked for the save that reads
// them (parameter chave).
QString ColunasCarregadasArmazenadas();

// --- The list query (Q_Titulo_Receber) --------------------------------------------------
//
// The columns the list shows and uses (the key, the grid's, the listing's
// and the export's), over the titles of permitted companies. Optional blocks one per line
// ("/*CRITERIO-A(I)*/ ... /*CRITERIO-A(F)*/"); the search blocks compare
// with the placeholder "==" that the chosen operator replaces. The text ends
// with the line "/*ORDENACAO*/", which the sort replaces.
// Parameters: HOJE, ABERTO, LIQUIDADO, VENCIDO, CHAVE, EMPRESA, USUARIO and
// one per search field.
QString Lista();
// Every column of the list query (the stored ones, then the computed ones)
// for the titles whose keys are in the text-array parameter CHAVES, with
// the same parameters: the columns Lista() leaves out are read with it, per
// title, when first asked for (Query::SetDeferredSQL, key field CHAVE).
QString DemaisColunas();

// --- Statements of the posting rules ---------------------------------------------------

inline const char *const EspecieMaisAlta = R"(SELECT CODIGO_ESPECIE, DESCRICAO
  FROM KAVRO_FIN.ESPECIE_TITULO
 ORDER BY CODIGO_ESPECIE DESC
 LIMIT 1)";

inline const char *const CifraMoedaNacional = R"(SELECT I.CIFRA
  FROM KAVRO.CONFIG_KAVRO CFG
  JOIN KAVRO_FIN.INDICE I ON I.CODIGO_INDICE = CFG.MOEDA_NACIONAL)";

// The commitment belongs to a group of revenues or non-operating items.
inline const char *const EmpenhoDeReceita = R"(SELECT COUNT(*)
  FROM KAVRO_GER.EMPENHO E
  JOIN KAVRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
 WHERE E.CODIGO_EMPENHO = :empenho
   AND G.TIPO IN ('R', 'I'))";

inline const char *const ObrigatorioObjetoCusto = R"(SELECT COALESCE(OBRIGATORIO_OBJETO_CUSTO, 0)
  FROM KAVRO_FIN.PARAMETROS
 WHERE CODIGO_EMPRESA = :empresa)";

// The supplier advance a title reimburses.
inline const char *const AdiantamentoDoTitulo = R"(SELECT ID_ADIANTAMENTO_FORNECEDOR
  FROM KAVRO_FIN.ADIANTAMENTO_RESARCIMENTO
 WHERE SEQUENCIAL_TITULO_RECEBER = :chave
 LIMIT 1)";

// An advance's value and date, what its payable paid and the other
// reimbursement titles (the one being posted left out).
inline const char *const SaldoAdiantamento = R"(SELECT A.VALOR_ADIANTAMENTO,
       A.DATA_CRIACAO,
       COALESCE((SELECT SUM(VN.VALOR_PAGO) FROM KAVRO_MAT.VENCIMENTOS_NOTA VN
                  WHERE VN.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR), 0) VALOR_PAGO,
       COALESCE((SELECT SUM(T.VALOR) FROM KAVRO_FIN.ADIANTAMENTO_RESARCIMENTO R
                   JOIN KAVRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
                  WHERE R.ID_ADIANTAMENTO_FORNECEDOR = A.ID_ADIANTAMENTO_FORNECEDOR
                    AND T.SEQUENCIAL_TITULO_RECEBER <> :chave), 0) OUTROS_TITULOS
  FROM KAVRO_FIN.ADIANTAMENTO_FORNECEDOR A
 WHERE A.ID_ADIANTAMENTO_FORNECEDOR = :adiantamento)";

// Employee rows of the user that let him see every title (none: only his own).
inline const char *const VisualizaTodosTitulos = R"(SELECT COUNT(*)
  FROM KAVRO_RH.FUNCIONARIO
 WHERE USERNAME = :usuario
   AND COALESCE(VISUALIZAR_TITULO_RECEBER, 0) <> 0)";

// Links the title to a CT-e: the existing link row, else a new one.
inline const char *const VinculaCTe = R"(WITH ATUAL AS (
    UPDATE KAVRO_FIS.CTE_TITULO_RECEBER
       SET SEQUENCIAL_TITULO_RECEBER = :chave
     WHERE ID_CTE = :id_cte
       AND SEQUENCIAL_TITULO_RECEBER = :chave
 RETURNING 1)
INSERT INTO KAVRO_FIS.CTE_TITULO_RECEBER (ID_CTE_TITULO_RECEBER, ID_CTE, SEQUENCIAL_TITULO_RECEBER)
SELECT NEXTVAL('KAVRO_FIS.SQ_CTE_TITULO_RECEBER'), :id_cte, :chave
 WHERE NOT EXISTS (SELECT 1 FROM ATUAL))";

inline const char *const VencimentoProrrogado =
    R"(SELECT KAVRO_FIN.PKG_FINANCEIRO__VENCIMENTO_PRORROGADO(:empresa, :data))";

inline const char *const InsereInconsistencia = R"(INSERT INTO KAVRO_FIN.TITULO_RECEB_INCONSISTENCIA
       (ID_TITULO_RECEB_INCONSISTENCIA, SEQUENCIAL_TITULO_RECEBER, MENSAGEM)
VALUES (NEXTVAL('KAVRO_FIN.SQ_TITULO_RECEB_INCONSISTENCIA'), :sequencial_titulo_receber, :msg))";

inline const char *const Inconsistencias = R"(SELECT ID_TITULO_RECEB_INCONSISTENCIA,
       SEQUENCIAL_TITULO_RECEBER,
       MENSAGEM
  FROM KAVRO_FIN.TITULO_RECEB_INCONSISTENCIA
 WHERE SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber
 ORDER BY ID_TITULO_RECEB_INCONSISTENCIA)";

} // namespace TituloReceberSQL

namespace TituloReceberSQL {

// The instalments generated during the list's life (IN-list key 33) are
// linked to the invoice (:nota) and its order (:pedido, 0: none): the
// existing relation rows are updated, the others inserted.
inline const char *const RelacionaTitulosGerados = R"(WITH GERADOS AS (
    SELECT DISTINCT NUMERO SEQUENCIAL_TITULO_RECEBER FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 33),
ATUAIS AS (
    UPDATE KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
       SET SEQUENCIAL_PEDIDO = NULLIF(CAST(:pedido AS numeric), 0)
     WHERE R.SEQUENCIAL_NOTA_SAIDA = :nota
       AND R.SEQUENCIAL_TITULO_RECEBER IN (SELECT SEQUENCIAL_TITULO_RECEBER FROM GERADOS)
 RETURNING R.SEQUENCIAL_TITULO_RECEBER)
INSERT INTO KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER
       (ID_RELACIONAMENTO_TITULO_RECEBER, SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA)
SELECT NEXTVAL('KAVRO_FIN.SQ_RELACIONAMENTO_TITULO_RECEB'), G.SEQUENCIAL_TITULO_RECEBER,
       NULLIF(CAST(:pedido AS numeric), 0), :nota
  FROM GERADOS G
 WHERE G.SEQUENCIAL_TITULO_RECEBER NOT IN (SELECT SEQUENCIAL_TITULO_RECEBER FROM ATUAIS))";

} // namespace TituloReceberSQL
