#pragma once

#include "foundation/RegistroSQL.h"

// The statements of the employee window (marker /*PRG #4375*/).
namespace FuncionarioSQL {

// The person's employee rows (0 = any registration number, any company),
// the current row (no dismissal date) first.
inline const char *const Funcionario = R"(SELECT /*PRG #4375*/ F.*,
       E.CEP,
       E.ENDERECO,
       E.NUMERO,
       E.BAIRRO,
       E.CIDADE,
       E.E_MAIL,
       E.FONE AS FONE_ENTIDADE,
       E.UF,
       E.RG_INSCRICAO,
       E.CPF_CNPJ,
       E.DATA_NASCIMENTO AS NASCIMENTO_ENTIDADE,
       CC.CONTA AS NUMERO_CONTA,
       CC.DESCRICAO AS DESCRICAO_CONTA,
       EM.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA,
       FU.DESCRICAO AS DESCRICAO_FUNCAO,
       OC.DESCRICAO AS DESCRICAO_OBJETO_CUSTO,
       BF.NOME AS NOME_BANCO_FGTS,
       COALESCE(F.CANCELAR_ORDEM_COMPRA_GADO, 0) AS CANCELAR_OC_GADO,
       S.NOME AS NOME_SEGURADORA
  FROM KAVRO_RH.FUNCIONARIO F
  JOIN KAVRO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = F.CODIGO_EMPRESA
  LEFT JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = F.CONTA_CONTABIL
  LEFT JOIN KAVRO_RH.FUNCAO FU ON FU.CODIGO_FUNCAO = F.CODIGO_FUNCAO
  LEFT JOIN KAVRO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = F.CODIGO_OBJETO_CUSTO
  LEFT JOIN KAVRO_FIN.BANCO BF ON BF.CODIGO_BANCO = F.CODIGO_BANCO_FGTS
  LEFT JOIN KAVRO_FIS.SEGURADORA S ON S.ID_SEGURADORA = F.ID_SEGURADORA
 WHERE F.ID_ENTIDADE = :ID_ENTIDADE
   AND (:CODIGO_RE = 0 OR F.CODIGO_RE = :CODIGO_RE)
   AND (:CODIGO_EMPRESA = 0 OR F.CODIGO_EMPRESA = :CODIGO_EMPRESA)
   AND F.TIPO = 'PR'
 ORDER BY F.DATA_DEMISSAO DESC NULLS FIRST, F.CODIGO_FUNCIONARIO)";

// The employee row as the window writes it: the rights of DireitosFuncionario
// are added to these columns (TabelaFuncionario()).
inline const std::vector<ColunaGravada> ColunasFuncionario = {
    {"ID_ENTIDADE"}, {"CODIGO_EMPRESA"}, {"CODIGO_RE"}, {"NOME"}, {"TIPO"}, {"SITUACAO"}, {"USERNAME"},
    {"CODIGO_OBJETO_CUSTO"}, {"CONTA_CONTABIL"}, {"REFERENCIA_NUMERICA"}, {"CODIGO_FUNCAO"},
    // Documents
    {"ORGAO_EMISSOR_RG"}, {"DATA_EMISSAO_RG"}, {"UF_EMISSAO_RG"}, {"CNH"}, {"DATA_VALIDADE_CNH"}, {"NUMERO_PIS"},
    {"ID_SEGURADORA"}, {"CODIGO_SEGURO"}, {"DATA_VIGENCIA_SEGURO"},
    // Industrial maintenance costs
    {"CUSTO_HORA_NORMAL"}, {"CUSTO_HORA_EXTRA"}, {"CUSTO_HORA_TERCEIRO"},
    // Personal data without a control here, written back as read
    {"NUMERO_CARTEIRA_TRABALHO"}, {"SERIE_CARTEIRA_TRABALHO"}, {"DATA_EMISSAO_CARTEIRA"}, {"UF_EMISSAO_CARTEIRA"},
    {"NOME_PAI"}, {"NOME_MAE"}, {"LOCAL_NASCIMENTO"}, {"UF_NASCIMENTO"}, {"NUMERO_CARTEIRA_RESERVISTA"},
    {"CATEGORIA_RESERVISTA"}, {"TITULO_ELEITOR"}, {"ZONA_TITULO_ELEITOR"}, {"SECAO_TITULO_ELEITOR"},
    {"DATA_CHEGADA"}, {"CASADO_BRASILEIRO"}, {"NATURALIZADO"}, {"NOME_CONJUGE"}, {"SEXO"}, {"GRUPO_SANGUINEO"},
    {"DEFICIENTE_FISICO"}, {"TIPO_DEFICIENCIA"}, {"NUMERO_REGISTRO"}, {"NUMERO_CHAPEIRA"}, {"NUMERO_CARTAO"},
    {"NUMERO_FOLHA"}, {"CONTA_FGTS"}, {"CODIGO_BANCO_FGTS"}, {"CODIGO_AGENCIA_FGTS"}, {"DIGITO_AGENCIA_FGTS"},
    {"DIGITO_CONTA_FGTS"}, {"ID_TIPO_AVISO"}, {"ID_CAUSA_DEMISSAO"}, {"ID_CAGED_DEMISSAO"}, {"DATA_DEMISSAO"},
    {"DATA_AVISO_PREVIO"},
    // The birth date is the entity's.
    {"DATA_NASCIMENTO", ":NASCIMENTO_ENTIDADE"},
    // Written by the insert only
    {"TIPO_FUNCIONARIO", nullptr, nullptr, true}, {"CODIGO_ESTABELECIMENTO", nullptr, nullptr, true},
    {"CODIGO_SECAO", nullptr, nullptr, true}, {"GERENTE_VENDAS", nullptr, nullptr, true},
    {"APONTAMENTO_BIS", nullptr, nullptr, true}, {"MOTIVO_DEMISSAO", nullptr, nullptr, true},
    {"SALARIO", nullptr, nullptr, true}, {"ALTERAR_FINANCEIRO_MATRICULA", "0", nullptr, true},
};

// --- Numbering -------------------------------------------------------------------------------

inline const char *const LinhasDaEntidade = R"(SELECT /*PRG #4375*/ COUNT(*) AS QTDE
  FROM KAVRO_RH.FUNCIONARIO
 WHERE ID_ENTIDADE = :ID_ENTIDADE)";

// The next registration number over every row, or over one company's.
inline const char *const ProximoRE = R"(SELECT /*PRG #4375*/ COALESCE(MAX(CODIGO_RE) + 1, 1) AS PROXIMO
  FROM KAVRO_RH.FUNCIONARIO)";
inline const char *const ProximoREEmpresa = R"(SELECT /*PRG #4375*/ COALESCE(MAX(CODIGO_RE) + 1, 1) AS PROXIMO
  FROM KAVRO_RH.FUNCIONARIO
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

inline const char *const ProximaReferencia = R"(SELECT /*PRG #4375*/ COALESCE(MAX(REFERENCIA_NUMERICA), 0) + 1 AS PROXIMO
  FROM KAVRO_RH.FUNCIONARIO)";

// --- Checks before the post ---------------------------------------------------------------

inline const char *const MesmaEmpresaETipo = R"(SELECT /*PRG #4375*/ COUNT(*) AS QTDE
  FROM KAVRO_RH.FUNCIONARIO
 WHERE ID_ENTIDADE = :ID_ENTIDADE
   AND CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND TIPO = :TIPO
   AND CODIGO_FUNCIONARIO <> :CODIGO_FUNCIONARIO)";

// An empty reference is compared as 0.
inline const char *const MesmaReferencia = R"(SELECT /*PRG #4375*/ CODIGO_FUNCIONARIO, NOME
  FROM KAVRO_RH.FUNCIONARIO
 WHERE COALESCE(REFERENCIA_NUMERICA, 0) = COALESCE(CAST(:REFERENCIA_NUMERICA AS numeric), 0)
   AND ID_ENTIDADE <> :ID_ENTIDADE
 ORDER BY CODIGO_FUNCIONARIO
 LIMIT 1)";

inline const char *const MesmoRE = R"(SELECT /*PRG #4375*/ CODIGO_FUNCIONARIO, NOME
  FROM KAVRO_RH.FUNCIONARIO
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND CODIGO_RE = :CODIGO_RE
   AND CODIGO_FUNCIONARIO <> :CODIGO_FUNCIONARIO
 ORDER BY CODIGO_FUNCIONARIO
 LIMIT 1)";

// An active row of another person that lends its rights to the same login.
inline const char *const MesmoUsuario = R"(SELECT /*PRG #4375*/ CODIGO_FUNCIONARIO, NOME
  FROM KAVRO_RH.FUNCIONARIO
 WHERE UPPER(TRIM(USERNAME)) = UPPER(:USERNAME)
   AND COALESCE(SITUACAO, 'A') <> 'D'
   AND ID_ENTIDADE IS DISTINCT FROM CAST(:ID_ENTIDADE AS numeric)
   AND CODIGO_FUNCIONARIO <> :CODIGO_FUNCIONARIO
 ORDER BY CODIGO_FUNCIONARIO
 LIMIT 1)";

// Saves linking one login are taken one at a time (two clerks linking the
// same login to two persons): the check and the commit run under this lock.
inline const char *const TravaUsuario = R"(SELECT /*PRG #4375*/ PG_ADVISORY_LOCK(4375, HASHTEXT(UPPER(:USERNAME))) AS TRAVA)";
inline const char *const LiberaUsuario =
    R"(SELECT /*PRG #4375*/ PG_ADVISORY_UNLOCK(4375, HASHTEXT(UPPER(:USERNAME))) AS LIBERADA)";

// The ledger account of a number, in the company or a branch of it.
inline const char *const ContaDoNumero = R"(SELECT /*PRG #4375*/ C.CODIGO_CONTA_CONTABIL,
       COALESCE(C.ATIVA, 1) AS ATIVA,
       KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) AS POSSUI_FILHOS
  FROM KAVRO_FIS.CONTA_CONTABIL C
 WHERE C.CONTA = :NUMERO_CONTA
   AND (C.CODIGO_EMPRESA = :CODIGO_EMPRESA
        OR C.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA
                                  FROM KAVRO_FIS.FILIAL FI
                                 WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))
 ORDER BY C.CODIGO_CONTA_CONTABIL
 LIMIT 1)";

inline const char *const ValidaPis = R"(SELECT /*PRG #4375*/ KAVRO.VALIDA_PIS(:PIS) AS VALIDO FROM DUAL)";

inline const char *const DriverObrigatorio = R"(SELECT /*PRG #4375*/ COALESCE(OBRIGATORIO_MOTORISTA_CTE, 0) AS OBRIGATORIO
  FROM KAVRO_VEN.PARAMETROS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

inline const char *const LayoutExportacao = R"(SELECT /*PRG #4375*/ COALESCE(LAYOUT_EXPORTACAO_DADOS, 0) AS LAYOUT
  FROM KAVRO_VEN.PARAMETROS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// --- The database user -------------------------------------------------------------------

// Logins holding the product's role, other than the schema owner.
inline const char *const PesquisaUsuario = R"(SELECT /*PRG #4375*/ R.ROLNAME AS "USERNAME", R.OID AS "USER_ID"
  FROM PG_ROLES R
  JOIN PG_AUTH_MEMBERS M ON M.MEMBER = R.OID
  JOIN PG_ROLES P ON P.OID = M.ROLEID AND P.ROLNAME = 'KAVRO_USER'
 WHERE R.ROLCANLOGIN
   AND R.ROLNAME <> 'KAVRO' )";

// A login of that name holding the product's role (the schema owner included).
inline const char *const UsuarioExiste = R"(SELECT /*PRG #4375*/ COUNT(*) AS QTDE
  FROM PG_ROLES R
  JOIN PG_AUTH_MEMBERS M ON M.MEMBER = R.OID
  JOIN PG_ROLES P ON P.OID = M.ROLEID AND P.ROLNAME = 'KAVRO_USER'
 WHERE R.ROLNAME = :USERNAME)";

// --- Look-ups ----------------------------------------------------------------------------

inline const char *const PesquisaEmpresa =
    R"(SELECT /*PRG #4375*/ RAZAO_SOCIAL "Razão Social", CODIGO_EMPRESA "Código" FROM KAVRO_FIS.EMPRESA)";

// Active objects not yet allowed to the employee (%1: the employee's code).
inline const char *const PesquisaObjetoCusto = R"(SELECT /*PRG #4375*/ O.DESCRICAO "Descrição", O.CODIGO_OBJETO_CUSTO "Código"
  FROM KAVRO_GER.OBJETO_CUSTO O
 WHERE O.ATIVO = 1
   AND NOT EXISTS (SELECT 1
                     FROM KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF
                    WHERE OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
                      AND OCF.CODIGO_FUNCIONARIO = %1) )";

// Last-level active accounts of the company or of a company it is a branch of (%1).
inline const char *const PesquisaConta = R"(SELECT /*PRG #4375*/ C.DESCRICAO "Descrição", C.CONTA "Conta", C.CLASSIFICACAO "Classificação",
       C.CODIGO_CONTA_CONTABIL "Código"
  FROM KAVRO_FIS.CONTA_CONTABIL C
 WHERE KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0
   AND COALESCE(C.ATIVA, 1) = 1
   AND (C.CODIGO_EMPRESA = %1
        OR C.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = %1)) )";

inline const char *const PesquisaFuncao =
    R"(SELECT /*PRG #4375*/ DESCRICAO "Descrição", CODIGO_FUNCAO "Código" FROM KAVRO_RH.FUNCAO)";
inline const char *const PesquisaEstado = R"(SELECT /*PRG #4375*/ NOME "Nome", UF "U.F." FROM KAVRO_MAT.ESTADO)";
inline const char *const PesquisaSeguradora =
    R"(SELECT /*PRG #4375*/ ID_SEGURADORA "Código", NOME "Nome" FROM KAVRO_FIS.SEGURADORA)";

// --- Child lists -------------------------------------------------------------------------

inline const char *const EmpresasPermitidas = R"(SELECT /*PRG #4375*/ FE.SEQUENCIAL_FUNCIONARIO_EMPRESA,
       FE.CODIGO_EMPRESA,
       FE.CODIGO_FUNCIONARIO,
       EM.RAZAO_SOCIAL,
       EM.CNPJ AS CGC
  FROM KAVRO_RH.FUNCIONARIO_EMPRESA FE
  JOIN KAVRO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = FE.CODIGO_EMPRESA
 WHERE FE.CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
 ORDER BY FE.CODIGO_EMPRESA)";

inline const char *const Subordinados = R"(SELECT /*PRG #4375*/ S.SEQUENCIAL_SUBORDINADO,
       S.CODIGO_FUNCIONARIO,
       S.CODIGO_SUBORDINADO,
       F.NOME,
       F.USERNAME
  FROM KAVRO_RH.FUNCIONARIO_SUBORDINADO S
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = S.CODIGO_SUBORDINADO
 WHERE S.CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
 ORDER BY F.NOME)";

// Every active cost object, ticked when allowed to the employee, its
// description indented by its level.
inline const char *const ObjetosCusto = R"(SELECT /*PRG #4375*/ CASE WHEN OCF.CODIGO_OBJETO_CUSTO IS NULL THEN 0 ELSE 1 END AS PERMITIDO,
       O.CODIGO_OBJETO_CUSTO,
       O.CLASSIFICACAO,
       SUBSTR(REPEAT(' ', 4 * KAVRO_GER.PKG_OBJETO_CUSTO_FUNCIONARIO__NIVEL(O.CLASSIFICACAO)::int) || O.DESCRICAO, 1, 120)
           AS DESCRICAO,
       OCF.SEQUENCIAL_OBJETO_FUNCIONARIO
  FROM KAVRO_GER.OBJETO_CUSTO O
  LEFT JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF
         ON OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
        AND OCF.CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
 WHERE O.ATIVO = 1
 ORDER BY O.CLASSIFICACAO, O.CODIGO_OBJETO_CUSTO)";

inline const char *const IncluiObjetoCusto = R"(INSERT /*PRG #4375*/ INTO KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO
       (SEQUENCIAL_OBJETO_FUNCIONARIO,
        CODIGO_OBJETO_CUSTO,
        CODIGO_FUNCIONARIO)
VALUES (NEXTVAL('KAVRO_GER.SQ_OBJETO_FUNCIONARIO'),
        :CODIGO_OBJETO_CUSTO,
        :CODIGO_FUNCIONARIO)
ON CONFLICT DO NOTHING)";
inline const char *const ExcluiObjetoCusto = R"(DELETE /*PRG #4375*/ FROM KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
   AND CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO)";

inline const char *const ExcluiEmpresa = R"(DELETE /*PRG #4375*/ FROM KAVRO_RH.FUNCIONARIO_EMPRESA
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
   AND CODIGO_EMPRESA = :CODIGO_EMPRESA)";
inline const char *const ExcluiSubordinado = R"(DELETE /*PRG #4375*/ FROM KAVRO_RH.FUNCIONARIO_SUBORDINADO
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
   AND CODIGO_SUBORDINADO = :CODIGO_SUBORDINADO)";

// Digital files of the person (the entity's code), sizes in KB or MB.
inline const char *const Arquivos = R"(SELECT /*PRG #4375*/ ID_FUNCIONARIO_ARQUIVO,
       ID_FUNCIONARIO,
       DESCRICAO,
       DATA_CRIACAO,
       CASE WHEN OCTET_LENGTH(ARQUIVO) < 1048576
            THEN TRIM(TO_CHAR(COALESCE(OCTET_LENGTH(ARQUIVO), 0) / 1024.0, '999,999.00')) || ' KB'
            ELSE TRIM(TO_CHAR(OCTET_LENGTH(ARQUIVO) / 1048576.0, '999,999.00')) || ' MB'
       END AS TAMANHO
  FROM KAVRO_RH.FUNCIONARIO_ARQUIVO
 WHERE ID_FUNCIONARIO = :ID_FUNCIONARIO
 ORDER BY ID_FUNCIONARIO_ARQUIVO)";
inline const char *const ConteudoArquivo = R"(SELECT /*PRG #4375*/ DESCRICAO, ARQUIVO
  FROM KAVRO_RH.FUNCIONARIO_ARQUIVO
 WHERE ID_FUNCIONARIO_ARQUIVO = :ID_FUNCIONARIO_ARQUIVO)";
inline const char *const IncluiArquivo = R"(INSERT /*PRG #4375*/ INTO KAVRO_RH.FUNCIONARIO_ARQUIVO
       (ID_FUNCIONARIO_ARQUIVO,
        ID_FUNCIONARIO,
        DESCRICAO,
        ARQUIVO,
        DATA_CRIACAO)
VALUES (NEXTVAL('KAVRO_RH.SQ_FUNCIONARIO_ARQUIVO'),
        :ID_FUNCIONARIO,
        :DESCRICAO,
        :ARQUIVO,
        :DATA_CRIACAO))";
inline const char *const ExcluiArquivo = R"(DELETE /*PRG #4375*/ FROM KAVRO_RH.FUNCIONARIO_ARQUIVO
 WHERE ID_FUNCIONARIO_ARQUIVO = :ID_FUNCIONARIO_ARQUIVO)";

// --- Photo and signature, written at once --------------------------------------------------

inline const char *const GravaFoto = R"(UPDATE /*PRG #4375*/ KAVRO_RH.FUNCIONARIO
   SET FOTO = :FOTO,
       NOME_ARQUIVO_FOTO = :NOME_ARQUIVO_FOTO
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO)";
inline const char *const LeFoto = R"(SELECT /*PRG #4375*/ FOTO, NOME_ARQUIVO_FOTO
  FROM KAVRO_RH.FUNCIONARIO
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO)";
inline const char *const GravaAssinatura = R"(UPDATE /*PRG #4375*/ KAVRO_RH.FUNCIONARIO
   SET ASSINATURA = :ASSINATURA
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO)";

} // namespace FuncionarioSQL
