#pragma once

// The statements of the financial parameters windows: the list's query and
// its three update statements, the account check, and the child registers.

#include "foundation/RegistroSQL.h"

#include <QString>

#include <vector>

namespace ParametroFinanceiroSQL {

// KAVRO_FIN.PARAMETROS as the list's record writes it: the key and every
// written column, in table order.
const TabelaGravada &Parametros();
// Columns the list selects but no statement writes.
const std::vector<const char *> &ColunasSomenteLidas();

// The list's query: the row's columns (the web-service password never: it
// is written apart and never read back) with the joined descriptions,
// ordered by company.
QString Lista();
// The record's insert, modify and delete, built from Parametros().
const ComandosRegistro &Comandos();

// Writes a newly typed web-service password (the list never holds it).
inline const char *const GravaSenhaWebService = R"(UPDATE /*PRG #4086*/ KAVRO_FIN.PARAMETROS
   SET SENHA_WEBSERVICE_FLUXO_CAIXA = :SENHA
 WHERE ID_PARAMETRO = :ID_PARAMETRO)";

// A ledger account by its number, of the company or one of its branches.
inline const char *const ValidaConta = R"(SELECT CODIGO_CONTA_CONTABIL,
       KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) POSSUI_FILHOS
  FROM KAVRO_FIS.CONTA_CONTABIL
 WHERE CONTA = :numero_conta
   AND (CODIGO_EMPRESA = :codigo_empresa
        OR CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA
                                FROM KAVRO_FIS.FILIAL F
                               WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa)))";

// Another parameters row of the same company.
inline const char *const OutraLinhaDaEmpresa = R"(SELECT COUNT(*)
  FROM KAVRO_FIN.PARAMETROS
 WHERE CODIGO_EMPRESA = :codigo_empresa
   AND ID_PARAMETRO <> :id_parametro)";

// --- Authorising users ----------------------------------------------------------
inline const char *const UsuariosAutorizaVencimento = R"(SELECT ID_USUARIOS_AUTORIZA_VECTO,
       ID_PARAMETRO,
       USUARIO
  FROM KAVRO_FIN.USUARIOS_AUTORIZA_VENCIMENTO
 WHERE ID_PARAMETRO = :id_parametro
 ORDER BY USUARIO)";
inline const TabelaGravada Usuarios{"KAVRO_FIN.USUARIOS_AUTORIZA_VENCIMENTO", {"ID_USUARIOS_AUTORIZA_VECTO"},
                                    {{"ID_PARAMETRO"}, {"USUARIO"}}};
// Employees with a database login not yet in the row's list.
inline const char *const PesquisaUsuarios = R"(SELECT F.CODIGO_FUNCIONARIO "Codigo",
       F.USERNAME "Usuário",
       F.NOME "Nome"
  FROM KAVRO_RH.FUNCIONARIO F
 WHERE F.USERNAME IS NOT NULL
   AND F.USERNAME IN (SELECT ROLNAME FROM PG_ROLES WHERE ROLCANLOGIN)
   AND F.USERNAME NOT IN (SELECT U.USUARIO
                            FROM KAVRO_FIN.USUARIOS_AUTORIZA_VENCIMENTO U
                           WHERE U.ID_PARAMETRO = %1)
 ORDER BY F.USERNAME)";

// --- Fixed due days ------------------------------------------------------------------
inline const char *const DiasVectoFixo = R"(SELECT ID_PARAMETROS_DIAS_FIXOS_VECTO,
       CODIGO_EMPRESA,
       DIA_VECTO
  FROM KAVRO_FIN.PARAMETROS_DIAS_FIXOS_VECTO
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
 ORDER BY DIA_VECTO)";
inline const TabelaGravada Dias{"KAVRO_FIN.PARAMETROS_DIAS_FIXOS_VECTO", {"ID_PARAMETROS_DIAS_FIXOS_VECTO"},
                                {{"CODIGO_EMPRESA"}, {"DIA_VECTO"}}};
inline const char *const DiaRepetido = R"(SELECT COUNT(*)
  FROM KAVRO_FIN.PARAMETROS_DIAS_FIXOS_VECTO
 WHERE CODIGO_EMPRESA = :codigo_empresa
   AND DIA_VECTO = :dia_vecto
   AND ID_PARAMETROS_DIAS_FIXOS_VECTO <> :id)";

// --- Commitment minimum due days -------------------------------------------------------
inline const char *const ParametrosEmpenho = R"(SELECT /*PRG #4087*/ PE.ID_PARAMETROS_EMPENHO,
       PE.ID_PARAMETRO,
       PE.DIAS_MINIMO_VENCIMENTO,
       PE.CODIGO_EMPENHO,
       E.DESCRICAO DESCRICAO_EMPENHO
  FROM KAVRO_FIN.PARAMETROS_EMPENHO PE
  JOIN KAVRO_FIN.PARAMETROS P ON P.ID_PARAMETRO = PE.ID_PARAMETRO
  JOIN KAVRO_GER.EMPENHO E ON E.CODIGO_EMPENHO = PE.CODIGO_EMPENHO
 WHERE PE.ID_PARAMETRO = :ID_PARAMETRO
/* Clausula WHERE */
/* Clausula ORDER BY */)";
inline const TabelaGravada Empenho{"KAVRO_FIN.PARAMETROS_EMPENHO", {"ID_PARAMETROS_EMPENHO"},
                                   {{"ID_PARAMETRO"}, {"CODIGO_EMPENHO"}, {"DIAS_MINIMO_VENCIMENTO"}},
                                   "/*PRG #4087*/"};
// An active financial commitment whose code is a last-level account of the
// company or one of its branches (the unified chart of accounts).
inline const char *const EmpenhoContaValida = R"(SELECT COUNT(*)
  FROM KAVRO_GER.EMPENHO E
  JOIN KAVRO_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO
 WHERE E.CODIGO_EMPENHO = :codigo_empenho
   AND E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1
   AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0
   AND (C.CODIGO_EMPRESA = :codigo_empresa
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA
                                  FROM KAVRO_FIS.FILIAL F
                                 WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa)))";

// --- Freight and commission closing periods ---------------------------------------------
// The general periods of a company and its exceptions by entity, with the
// display columns (kind caption, period, display day).
QString FechamentoFreteComissao();
QString ExcecaoFechamento();
// The general periods, and the exceptions that add the entity.
inline const TabelaGravada Fechamento{"KAVRO_FIN.FECHAMENTO_COMISSAO_FRETE", {"ID_FECHAMENTO_COMISSAO_FRETE"},
                                      {{"CODIGO_EMPRESA"}, {"TIPO"}, {"DIA_INICIAL_PERIODO"}, {"DIA_FINAL_PERIODO"},
                                       {"DIA_EXIBIR_FLUXO"}, {"MES_EXIBIR_FLUXO"}},
                                      "/*PRG #4087*/"};
inline const TabelaGravada Excecao{"KAVRO_FIN.FECHAMENTO_COMISSAO_FRETE", {"ID_FECHAMENTO_COMISSAO_FRETE"},
                                   {{"CODIGO_EMPRESA"}, {"TIPO"}, {"DIA_INICIAL_PERIODO"}, {"DIA_FINAL_PERIODO"},
                                    {"DIA_EXIBIR_FLUXO"}, {"MES_EXIBIR_FLUXO"}, {"ID_ENTIDADE"}},
                                   "/*PRG #4087*/"};
// A period of the same company, kind and entity (none counting as 0), other
// key, overlapping the line's days.
inline const char *const ValidaFechamento = R"(SELECT COUNT(*)
  FROM KAVRO_FIN.FECHAMENTO_COMISSAO_FRETE F
 WHERE F.CODIGO_EMPRESA = :codigo_empresa
   AND F.TIPO = :tipo
   AND COALESCE(F.ID_ENTIDADE, 0) = COALESCE(CAST(:id_entidade AS numeric), 0)
   AND F.ID_FECHAMENTO_COMISSAO_FRETE <> :id
   AND ((CAST(:dia_inicial AS numeric) BETWEEN F.DIA_INICIAL_PERIODO AND F.DIA_FINAL_PERIODO)
     OR (CAST(:dia_final AS numeric) BETWEEN F.DIA_INICIAL_PERIODO AND F.DIA_FINAL_PERIODO)
     OR (CAST(:dia_inicial AS numeric) < F.DIA_INICIAL_PERIODO AND CAST(:dia_final AS numeric) > F.DIA_FINAL_PERIODO)))";
// The active entities of the entity look-ups.
inline const char *const EntidadesAtivas =
    R"(SELECT CODIGO_ENTIDADE "Código" , NOME "Nome" from kavro_ven.entidade e WHERE ATIVA = 1 order by nome)";
inline const char *const CopiarExcecao = R"(SELECT KAVRO_FIN.COPIAR_EXCECAO_FECHAMENTO(:id, :id_entidade))";

// --- Factoring write-off exceptions ------------------------------------------------------
inline const char *const DuplicataFactoring = R"(SELECT D.ID_DESCONTO_DUPLICATA_FACTORIN,
       D.ID_PARAMETRO,
       D.CODIGO_FACTORING,
       D.TIPO_BAIXA,
       F.RAZAO_SOCIAL NOME_FACTORING,
       TB.DESCRICAO DESCRICAO_TIPO_BAIXA
  FROM KAVRO_FIN.DESCONTO_DUPLICATA_FACTORING D
  JOIN KAVRO_FIN.PARAMETROS P ON P.ID_PARAMETRO = D.ID_PARAMETRO
  JOIN KAVRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = D.TIPO_BAIXA
  JOIN KAVRO_FIN.FACTORING F ON F.CODIGO_FACTORING = D.CODIGO_FACTORING
 WHERE D.ID_PARAMETRO = :ID_PARAMETRO
 ORDER BY D.CODIGO_FACTORING)";
inline const TabelaGravada Factoring{"KAVRO_FIN.DESCONTO_DUPLICATA_FACTORING", {"ID_DESCONTO_DUPLICATA_FACTORIN"},
                                     {{"ID_PARAMETRO"}, {"CODIGO_FACTORING"}, {"TIPO_BAIXA"}}};
inline const char *const ExisteExcecaoFactoring = R"(SELECT COUNT(*)
  FROM KAVRO_FIN.FACTORING F
  JOIN KAVRO_FIN.DESCONTO_DUPLICATA_FACTORING D ON D.CODIGO_FACTORING = F.CODIGO_FACTORING
 WHERE F.CODIGO_FACTORING = :codigo_factoring
   AND D.ID_PARAMETRO = :id_parametro)";

} // namespace ParametroFinanceiroSQL
