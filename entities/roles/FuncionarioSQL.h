/*
 * Supplies the SQL texts and table descriptions with which the employee and contractor windows
 * read, number, check and write rows of KAVRO_RH.FUNCIONARIO and the tables hanging from it.
 * Nothing is executed here: a caller picks a text, binds its ":" parameters and runs it on
 * PostgreSQL. The two main reads, Funcionario and Terceiro, are joined at program start from the
 * same fragments, so they take the same parameters. Look-ups containing %1 need that mark replaced
 * in the text before they run. For logins the order matters: TravaUsuario, then MesmoUsuario and
 * the commit, then LiberaUsuario.
 */
#pragma once

#include "foundation/RegistroSQL.h"

#include <string>

// The statements of the employee window (marker /*PRG #4375*/).
namespace FuncionarioSQL {

// The person's employee rows (0 = any registration number, any company;
// SEM_LINHA 1 reads none), the current row (no dismissal date) first, with the descriptions of every
// code the row holds. The contractor window reads the same row without the
// ledger account and cost object (Funcionario, Terceiro below).
namespace detail {
// F.* brings the stored row, and the joined tables add descriptions under aliases of their own.
// NASCIMENTO_ENTIDADE must keep its name, because ColunasFuncionario writes DATA_NASCIMENTO from
// the parameter :NASCIMENTO_ENTIDADE. The texts built with || become null when either side is
// null, so a row without a dismissal cause reads null and not ' - '. The fragment ends without a
// comma: the optional column fragments bring their own, and Tabelas can follow directly.
inline const char *const Colunas = R"(SELECT /*PRG #4375*/ F.*,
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
       EM.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA,
       FU.DESCRICAO AS DESCRICAO_FUNCAO,
       BF.NOME AS NOME_BANCO_FGTS,
       COALESCE(F.CANCELAR_ORDEM_COMPRA_GADO, 0) AS CANCELAR_OC_GADO,
       S.NOME AS NOME_SEGURADORA,
       NA.CODIGO_NACIONALIDADE,
       NA.DESCRICAO AS DESCRICAO_NACIONALIDADE,
       NP.CODIGO_NACIONALIDADE AS CODIGO_NACIONALIDADE_PAI,
       NP.DESCRICAO AS DESCRICAO_NACIONALIDADE_PAI,
       NM.CODIGO_NACIONALIDADE AS CODIGO_NACIONALIDADE_MAE,
       NM.DESCRICAO AS DESCRICAO_NACIONALIDADE_MAE,
       CR.CODIGO_COR_RACA,
       CR.DESCRICAO AS DESCRICAO_COR_RACA,
       EC.CODIGO_ESTADO_CIVIL,
       EC.DESCRICAO AS DESCRICAO_ESTADO_CIVIL,
       TF.DESCRICAO AS DESCRICAO_TIPO_FOLHA,
       SI.NOME AS NOME_SINDICATO,
       TFU.DESCRICAO AS DESCRICAO_TIPO_FUNCIONARIO,
       CA.DESCRICAO AS DESCRICAO_CARGO,
       CA.NUMERO_CBO,
       HT.DESCRICAO AS DESCRICAO_HORARIO_TRABALHO,
       GI.CODIGO_GRAU_INSTRUCAO,
       GI.DESCRICAO AS DESCRICAO_GRAU_INSTRUCAO,
       TP.DESCRICAO AS DESCRICAO_TIPO_PAGAMENTO,
       VE.CODIGO_VINCULO_EMPREGATICIO,
       VE.DESCRICAO AS DESCRICAO_VINCULO_EMPREGATICIO,
       JT.DESCRICAO AS DESCRICAO_JORNADA_TRABALHO,
       FP.CODIGO_FPAS,
       FP.DESCRICAO AS DESCRICAO_FPAS,
       FP.PERCENTUAL AS PERCENTUAL_FPAS,
       OS.CODIGO_OCORRENCIA_SEFIP,
       OS.DESCRICAO AS DESCRICAO_OCORRENCIA_SEFIP,
       CT.DESCRICAO AS DESCRICAO_CATEGORIA,
       PS.DESCRICAO AS DESCRICAO_PLANO_SAUDE,
       CGA.DESCRICAO AS DESCRICAO_CAGEDA,
       CGD.CODIGO_CAGED || ' - ' || CGD.DESCRICAO AS DESCRICAO_CAGEDD,
       CD.CODIGO_CAUSA_DEMISSAO || ' - ' || CD.DESCRICAO AS CAUSA_DEMISSAO,
       F.ID_TIPO_AVISO || ' - ' || TA.DESCRICAO AS DESCRICAO_TIPO_AVISO,
       BA.NOME AS NOME_BANCO)";
// Begins with the comma that continues Colunas, so it has to stand between Colunas and Tabelas.
// Its aliases CC and OC are declared in TabelasContaObjeto; using one fragment without the other
// gives a statement the database rejects or joins whose columns nobody reads.
inline const char *const ColunasContaObjeto = R"(,
       CC.CONTA AS NUMERO_CONTA,
       CC.DESCRICAO AS DESCRICAO_CONTA,
       OC.DESCRICAO AS DESCRICAO_OBJETO_CUSTO)";
// Any state other than 'D' reads 'Bloqueado', a null one included, because a comparison with null
// is not true and falls to ELSE. It needs no join, as the state is a column of the row itself.
inline const char *const ColunaBloqueio = R"(,
       CASE WHEN F.SITUACAO_BLOQUEIO = 'D' THEN 'Desbloqueado' ELSE 'Bloqueado' END AS DESCRICAO_BLOQUEIO)";
// The company is an inner join, so a row whose company code is empty or unknown is not read at
// all. The other tables are outer joins, which keep a row with codes still empty and leave the
// descriptions null. NACIONALIDADE is joined three times (person, father, mother), BANCO twice
// (FGTS and salary account) and CAGED twice (admission and dismissal); each alias must keep its
// own key column, or a description would show under the wrong field.
inline const char *const Tabelas = R"(
  FROM KAVRO_RH.FUNCIONARIO F
  JOIN KAVRO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = F.CODIGO_EMPRESA
  LEFT JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE
  LEFT JOIN KAVRO_RH.FUNCAO FU ON FU.CODIGO_FUNCAO = F.CODIGO_FUNCAO
  LEFT JOIN KAVRO_FIN.BANCO BF ON BF.CODIGO_BANCO = F.CODIGO_BANCO_FGTS
  LEFT JOIN KAVRO_FIN.BANCO BA ON BA.CODIGO_BANCO = F.CODIGO_BANCO
  LEFT JOIN KAVRO_FIS.SEGURADORA S ON S.ID_SEGURADORA = F.ID_SEGURADORA
  LEFT JOIN KAVRO_RH.NACIONALIDADE NA ON NA.ID_NACIONALIDADE = F.ID_NACIONALIDADE
  LEFT JOIN KAVRO_RH.NACIONALIDADE NP ON NP.ID_NACIONALIDADE = F.ID_NACIONALIDADE_PAI
  LEFT JOIN KAVRO_RH.NACIONALIDADE NM ON NM.ID_NACIONALIDADE = F.ID_NACIONALIDADE_MAE
  LEFT JOIN KAVRO_RH.COR_RACA CR ON CR.ID_COR_RACA = F.ID_COR_RACA
  LEFT JOIN KAVRO_RH.ESTADO_CIVIL EC ON EC.ID_ESTADO_CIVIL = F.ID_ESTADO_CIVIL
  LEFT JOIN KAVRO_RH.TIPO_FOLHA TF ON TF.ID_TIPO_FOLHA = F.ID_TIPO_FOLHA
  LEFT JOIN KAVRO_RH.SINDICATO SI ON SI.ID_SINDICATO = F.ID_SINDICATO
  LEFT JOIN KAVRO_RH.TIPO_FUNCIONARIO TFU ON TFU.ID_TIPO_FUNCIONARIO = F.ID_TIPO_FUNCIONARIO
  LEFT JOIN KAVRO_RH.CARGO CA ON CA.ID_CARGO = F.ID_CARGO
  LEFT JOIN KAVRO_RH.HORARIO_TRABALHO HT ON HT.ID_HORARIO_TRABALHO = F.ID_HORARIO_TRABALHO
  LEFT JOIN KAVRO_RH.GRAU_INSTRUCAO GI ON GI.ID_GRAU_INSTRUCAO = F.ID_GRAU_INSTRUCAO
  LEFT JOIN KAVRO_RH.TIPO_PAGAMENTO TP ON TP.ID_TIPO_PAGAMENTO = F.ID_TIPO_PAGAMENTO
  LEFT JOIN KAVRO_RH.VINCULO_EMPREGATICIO VE ON VE.ID_VINCULO_EMPREGATICIO = F.ID_VINCULO_EMPREGATICIO
  LEFT JOIN KAVRO_RH.JORNADA_TRABALHO JT ON JT.ID_JORNADA_TRABALHO = F.ID_JORNADA_TRABALHO
  LEFT JOIN KAVRO_RH.FPAS FP ON FP.ID_FPAS = F.ID_FPAS
  LEFT JOIN KAVRO_RH.OCORRENCIA_SEFIP OS ON OS.ID_OCORRENCIA_SEFIP = F.ID_OCORRENCIA_SEFIP
  LEFT JOIN KAVRO_RH.CATEGORIA_TRABALHADOR CT ON CT.ID_CATEGORIA_TRABALHADOR = F.ID_CATEGORIA_TRABALHADOR
  LEFT JOIN KAVRO_RH.PLANO_SAUDE PS ON PS.ID_PLANO_SAUDE = F.ID_PLANO_SAUDE
  LEFT JOIN KAVRO_RH.CAGED CGA ON CGA.ID_CAGED = F.ID_CAGED_ADMISSAO
  LEFT JOIN KAVRO_RH.CAGED CGD ON CGD.ID_CAGED = F.ID_CAGED_DEMISSAO
  LEFT JOIN KAVRO_RH.CAUSA_DEMISSAO CD ON CD.ID_CAUSA_DEMISSAO = F.ID_CAUSA_DEMISSAO
  LEFT JOIN KAVRO_RH.TIPO_AVISO TA ON TA.ID_TIPO_AVISO = F.ID_TIPO_AVISO)";
// Continues the FROM clause, so it goes after Tabelas and before Filtro. The outer joins keep an
// employee who has no ledger account or cost object.
inline const char *const TabelasContaObjeto = R"(
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = F.CONTA_CONTABIL
  LEFT JOIN KAVRO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = F.CODIGO_OBJETO_CUSTO)";
// A filter is switched off with 0, not with null: a null :CODIGO_RE makes the whole bracket
// unknown and no row is read. With :CODIGO_RE = 0 and :CODIGO_EMPRESA = 3, the person's rows in
// company 3 come back whatever their registration number. :SEM_LINHA = 1 makes the condition false
// for every row, which still gives a result with all its columns but no rows. The brackets keep
// each OR apart from the ANDs around it, and further AND conditions can be appended.
inline const char *const Filtro = R"(
 WHERE F.ID_ENTIDADE = :ID_ENTIDADE
   AND :SEM_LINHA = 0
   AND (:CODIGO_RE = 0 OR F.CODIGO_RE = :CODIGO_RE)
   AND (:CODIGO_EMPRESA = 0 OR F.CODIGO_EMPRESA = :CODIGO_EMPRESA))";
// Rows without a dismissal date come first, then the latest dismissal. A person dismissed in year
// 2 and again in year 5, and now readmitted, is read as current row, year 5, year 2. Rows with
// equal dates follow their code, lowest first, so the order is the same at each read.
inline const char *const Ordem = R"(
 ORDER BY F.DATA_DEMISSAO DESC NULLS FIRST, F.CODIGO_FUNCIONARIO)";
} // namespace detail

// The first piece is turned into a std::string because two C string pointers cannot be added with
// +. The TIPO condition must sit between Filtro and Ordem, since it extends the WHERE clause and
// nothing but the ordering may follow it. A row with an empty TIPO does not pass it, which is why
// Readmite writes 'PR' itself.
inline const std::string Funcionario = std::string(detail::Colunas) + detail::ColunasContaObjeto + detail::Tabelas +
                                       detail::TabelasContaObjeto + detail::Filtro + "\n   AND F.TIPO = 'PR'" +
                                       detail::Ordem;

// A contractor's rows (TIPO 'TR') of an entity holding the contractor role
// (role type code 10), with the transport-block state of the person.
inline const std::string Terceiro = std::string(detail::Colunas) + detail::ColunaBloqueio + detail::Tabelas +
                                    detail::Filtro + R"(
   AND F.TIPO = 'TR'
   AND EXISTS (SELECT 1
                 FROM KAVRO_VEN.RELACIONAMENTO_ENTIDADE RE
                 JOIN KAVRO_VEN.TIPO_ENTIDADE TE ON TE.ID_TIPO_ENTIDADE = RE.ID_TIPO_ENTIDADE
                WHERE RE.ID_ENTIDADE = F.ID_ENTIDADE
                  AND TE.CODIGO_TIPO_ENTIDADE = 10))" + detail::Ordem;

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
    // Keys of the personal codes, derived at every save
    {"ID_NACIONALIDADE"}, {"ID_NACIONALIDADE_PAI"}, {"ID_NACIONALIDADE_MAE"}, {"ID_COR_RACA"}, {"ID_ESTADO_CIVIL"},
    // Payroll: identification
    {"ID_TIPO_FOLHA"}, {"ID_SINDICATO"}, {"ID_TIPO_FUNCIONARIO"}, {"ID_CARGO"}, {"ID_HORARIO_TRABALHO"},
    {"ID_GRAU_INSTRUCAO"}, {"ID_TIPO_PAGAMENTO"}, {"CODIGO_BANCO"}, {"CODIGO_AGENCIA"}, {"DIGITO_AGENCIA"},
    {"CONTA_BANCARIA"}, {"DIGITO_CONTA_BANCARIA"}, {"TIPO_CONTA"}, {"ID_VINCULO_EMPREGATICIO"}, {"ID_JORNADA_TRABALHO"},
    {"ID_FPAS"}, {"ID_PLANO_SAUDE"}, {"ID_OCORRENCIA_SEFIP"}, {"ID_CATEGORIA_TRABALHADOR"}, {"ESTAGIARIO"},
    // Payroll: admission, trial contract, medical exam
    {"ID_CAGED_ADMISSAO"}, {"DATA_ADMISSAO"}, {"DATA_INICIO_EXPERIENCIA"}, {"DATA_FINAL_EXPERIENCIA"},
    {"DIAS_PRIMEIRO_PERIODO"}, {"DIAS_PRORROGACAO"}, {"DATA_INICIO_PRORROGACAO"}, {"DATA_FINAL_PRORROGACAO"},
    {"SALARIO_CONTRATUAL"}, {"APRENDIZ"}, {"CONTRIBUICAO_SINDICAL_ADMISSAO"}, {"PERIODICIDADE_EXAME"},
    {"DATA_ULTIMO_EXAME"},
    // Payroll: calculation flags
    {"POSSUI_ADICIONAL_PERICULOSIDAD"}, {"POSSUI_ADICIONAL_INSALUBRIDADE"}, {"PERCENTUAL_INSALUBRIDADE"},
    {"CONTRIBUI_PREVIDENCIA"}, {"CONTRIBUI_MENSALIDADE"}, {"UTILIZA_VALE_TRANSPORTE"}, {"RECEBE_CESTA_BASICA"},
    {"RECEBE_ADIANTAMENTO_SALARIAL"}, {"RECEBE_HORA_EXTRA"}, {"CARTAO_PONTO_AUTOMATICO"}, {"CONTRIBUI_CONFEDERATIVA"},
    {"UTILIZA_VALE_REFEICAO"}, {"RECEBE_GRATIFICACAO_FUNCAO"}, {"CONTRIBUI_SINDICAL"},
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
// In a company without rows MAX is null, null + 1 stays null, and COALESCE turns it into 1. With
// numbers 4 and 9 in use the answer is 10: gaps are not filled. The rows of contractors count too,
// as TIPO is not tested; MesmoRE looks at the same pair of company and number in the same way.
inline const char *const ProximoREEmpresa = R"(SELECT /*PRG #4375*/ COALESCE(MAX(CODIGO_RE) + 1, 1) AS PROXIMO
  FROM KAVRO_RH.FUNCIONARIO
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// Here the null of an empty table becomes 0 before 1 is added, so the first reference is again 1.
// The maximum is taken over all companies and types. With 3 and 12 in use this gives 13, while a
// walk over TerceiroSQL::ReferenciasEmUso would stop at 1, the lowest free number.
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

// A returned row means the number is taken in that company; the same number in another company is
// no conflict. The row being saved is left out by its own code, so an unchanged number passes.
// :CODIGO_FUNCIONARIO has to hold a value for a new row as well, because a comparison with null
// would leave out every row and report no conflict. Of several matches the one with the lowest
// code is returned.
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
// An advisory lock taken by TravaUsuario belongs to the database session, not to the transaction:
// commit and rollback leave it held. This must therefore run on the same connection, also after a
// failed save, or the next save of that login waits until the session ends. Both statements build
// the key from 4375 and the upper-case name, so "ab" and "AB" share one lock. A lock taken twice
// has to be released twice. LIBERADA is false when the session did not hold the lock.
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

// The number is judged by the database function, and its answer comes back in the single row as
// VALIDO. FROM DUAL needs a relation of that name in the database, as PostgreSQL has none of its
// own.
inline const char *const ValidaPis = R"(SELECT /*PRG #4375*/ KAVRO.VALIDA_PIS(:PIS) AS VALIDO FROM DUAL)";

// COALESCE turns an empty setting into 0, but it cannot help when the company has no row in
// PARAMETROS: the result is then empty, and the reader has to tell that case from a 0.
inline const char *const DriverObrigatorio = R"(SELECT /*PRG #4375*/ COALESCE(OBRIGATORIO_MOTORISTA_CTE, 0) AS OBRIGATORIO
  FROM KAVRO_VEN.PARAMETROS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// Reads another setting from the same table as DriverObrigatorio, under the same rule: 0 stands
// for an empty setting, while a company without parameters gives no row.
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

// The quoted aliases are the column names of the result, with their accents and capitals. Code
// that takes the chosen value from the row has to use the same spelling, so changing a heading
// here also changes the name to read it by.
inline const char *const PesquisaFuncao =
    R"(SELECT /*PRG #4375*/ DESCRICAO "Descrição", CODIGO_FUNCAO "Código" FROM KAVRO_RH.FUNCAO)";
// "U.F." has to be quoted because of its dots. The value under it is the state's abbreviation, the
// column by which Dependente joins ESTADO, so it can be stored as it is chosen.
inline const char *const PesquisaEstado = R"(SELECT /*PRG #4375*/ NOME "Nome", UF "U.F." FROM KAVRO_MAT.ESTADO)";
// The value under "Código" is ID_SEGURADORA, which is what the employee row stores and what
// Tabelas joins on. The code comes before the name here, the reverse of PesquisaFuncao and
// PesquisaEstado, so columns are better taken by name than by position.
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

// CODIGO_FUNCIONARIO is the manager and CODIGO_SUBORDINADO the person below; name and login come
// from the subordinate's row. No company is tested here, unlike in SubordinadosDoGerente: a
// manager of company 1 with one subordinate in company 1 and one in company 2 sees both in this
// list and one in the other.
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

// Where a unique index covers the employee and the object, allowing the same object again leaves
// the existing row as it is and reports no error, with 0 rows affected. Without such an index no
// conflict arises and a second row would be stored, which ObjetosCusto would then list twice. A
// sequence value taken by a refused insert is not given back, so the keys may have gaps.
inline const char *const IncluiObjetoCusto = R"(INSERT /*PRG #4375*/ INTO KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO
       (SEQUENCIAL_OBJETO_FUNCIONARIO,
        CODIGO_OBJETO_CUSTO,
        CODIGO_FUNCIONARIO)
VALUES (NEXTVAL('KAVRO_GER.SQ_OBJETO_FUNCIONARIO'),
        :CODIGO_OBJETO_CUSTO,
        :CODIGO_FUNCIONARIO)
ON CONFLICT DO NOTHING)";
// Deletes by employee and object rather than by SEQUENCIAL_OBJETO_FUNCIONARIO, since
// IncluiObjetoCusto does not return the key it draws. An object can thus be allowed and withdrawn
// again without reading the list in between. When the pair is not stored, nothing is deleted and
// no error is raised.
inline const char *const ExcluiObjetoCusto = R"(DELETE /*PRG #4375*/ FROM KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
   AND CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO)";

// Removes the permission by its pair of codes, so if the same company was allowed twice both rows
// go. The pair also stays valid after an edit, whereas the sequence key changes at every save (see
// TabelaEmpresaPermitida).
inline const char *const ExcluiEmpresa = R"(DELETE /*PRG #4375*/ FROM KAVRO_RH.FUNCIONARIO_EMPRESA
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
   AND CODIGO_EMPRESA = :CODIGO_EMPRESA)";
// The direction of the pair matters: with manager 10 and subordinate 25, CODIGO_FUNCIONARIO is 10
// and CODIGO_SUBORDINADO is 25. Exchanged, the statement would address the link in which 25
// manages 10. The employee rows of both persons stay.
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
// The content is fetched here for one file at a time; the list in Arquivos returns just its
// formatted size, so opening the list does not transfer the files themselves.
inline const char *const ConteudoArquivo = R"(SELECT /*PRG #4375*/ DESCRICAO, ARQUIVO
  FROM KAVRO_RH.FUNCIONARIO_ARQUIVO
 WHERE ID_FUNCIONARIO_ARQUIVO = :ID_FUNCIONARIO_ARQUIVO)";
// ID_FUNCIONARIO takes the entity's code, not CODIGO_FUNCIONARIO, so the files belong to the
// person and are shared by the rows of all companies. ARQUIVO has to be bound as binary data, as
// the size in Arquivos is counted from its bytes. The new key comes from the sequence and is not
// returned: the list must be read again before the file can be opened or deleted by it.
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
// The key alone selects the row, without a test of the person, so it has to come from a list just
// read. Pictures shown through TerceiroSQL::Fotos are rows of this same table, and deleting one
// takes it out of both lists.
inline const char *const ExcluiArquivo = R"(DELETE /*PRG #4375*/ FROM KAVRO_RH.FUNCIONARIO_ARQUIVO
 WHERE ID_FUNCIONARIO_ARQUIVO = :ID_FUNCIONARIO_ARQUIVO)";

// --- Dependants ----------------------------------------------------------------------------

// The employee's dependants. Nationality, civil state and state are optional
// (outer joins): a dependant registered without them is listed and opened too.
inline const char *const Dependentes = R"(SELECT /*PRG #4375*/ D.ID_DEPENDENTE,
       D.CODIGO_FUNCIONARIO,
       D.ID_NACIONALIDADE,
       D.ID_ESTADO_CIVIL,
       D.NOME,
       D.CPF,
       D.DATA_NASCIMENTO,
       D.LOCAL_NASCIMENTO,
       D.DATA_ENTREGA_CERTIDAO,
       D.GRAU_PARENTESCO,
       D.DEPENDE_SALARIO_FAMILIA,
       D.DEPENDE_IMPOSTO_RENDA,
       D.DEPENDE_PLANO_SAUDE,
       D.CARTORIO,
       D.NUMERO_REGISTRO,
       D.NUMERO_LIVRO,
       D.NUMERO_FOLHA,
       D.SEXO,
       NA.DESCRICAO AS DESCRICAO_NACIONALIDADE,
       EC.DESCRICAO AS DESCRICAO_ESTADO_CIVIL
  FROM KAVRO_RH.DEPENDENTE D
  LEFT JOIN KAVRO_RH.NACIONALIDADE NA ON NA.ID_NACIONALIDADE = D.ID_NACIONALIDADE
  LEFT JOIN KAVRO_RH.ESTADO_CIVIL EC ON EC.ID_ESTADO_CIVIL = D.ID_ESTADO_CIVIL
 WHERE D.CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
 ORDER BY D.ID_DEPENDENTE)";

// One dependant in its window (outer joins, as the list).
inline const char *const Dependente = R"(SELECT /*PRG #7576*/ D.*,
       ES.NOME AS NOME_ESTADO,
       NA.CODIGO_NACIONALIDADE,
       NA.DESCRICAO AS DESCRICAO_NACIONALIDADE,
       EC.CODIGO_ESTADO_CIVIL,
       EC.DESCRICAO AS DESCRICAO_ESTADO_CIVIL
  FROM KAVRO_RH.DEPENDENTE D
  LEFT JOIN KAVRO_MAT.ESTADO ES ON ES.UF = D.UF
  LEFT JOIN KAVRO_RH.NACIONALIDADE NA ON NA.ID_NACIONALIDADE = D.ID_NACIONALIDADE
  LEFT JOIN KAVRO_RH.ESTADO_CIVIL EC ON EC.ID_ESTADO_CIVIL = D.ID_ESTADO_CIVIL
 WHERE D.CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
   AND D.ID_DEPENDENTE = :ID_DEPENDENTE)";

// UF, DATA_FREQUENCIA_ESCOLAR and DATA_ULTIMA_VACINACAO are written here but are not selected by
// the list Dependentes; Dependente brings them through D.*. The values for a change therefore have
// to come from Dependente, not from the list's row. The joined names, such as NOME_ESTADO, are
// left out because they are no columns of this table. A new stored field needs its entry here as
// well as in the table.
inline const TabelaGravada TabelaDependente{
    "KAVRO_RH.DEPENDENTE",
    {"ID_DEPENDENTE"},
    {{"CODIGO_FUNCIONARIO"}, {"ID_NACIONALIDADE"}, {"ID_ESTADO_CIVIL"}, {"NOME"}, {"CPF"}, {"DATA_NASCIMENTO"},
     {"LOCAL_NASCIMENTO"}, {"DATA_ENTREGA_CERTIDAO"}, {"GRAU_PARENTESCO"}, {"DEPENDE_SALARIO_FAMILIA"},
     {"DEPENDE_IMPOSTO_RENDA"}, {"DEPENDE_PLANO_SAUDE"}, {"CARTORIO"}, {"NUMERO_REGISTRO"}, {"NUMERO_LIVRO"},
     {"NUMERO_FOLHA"}, {"SEXO"}, {"UF"}, {"DATA_FREQUENCIA_ESCOLAR"}, {"DATA_ULTIMA_VACINACAO"}},
    "/*PRG #7576*/"};

// The employee's code is tested together with the dependant's key, so a key belonging to another
// employee's dependant deletes nothing.
inline const char *const ExcluiDependente = R"(DELETE /*PRG #4375*/ FROM KAVRO_RH.DEPENDENTE
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
   AND ID_DEPENDENTE = :ID_DEPENDENTE)";

// --- Allowed company and subordinate windows -------------------------------------------------

inline const char *const EmpresaPermitida = R"(SELECT /*PRG #4375*/ SEQUENCIAL_FUNCIONARIO_EMPRESA,
       CODIGO_EMPRESA,
       CODIGO_FUNCIONARIO
  FROM KAVRO_RH.FUNCIONARIO_EMPRESA
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
   AND SEQUENCIAL_FUNCIONARIO_EMPRESA = :SEQUENCIAL_FUNCIONARIO_EMPRESA)";

// The key is a new sequence value at every save (the modify writes it too).
inline const TabelaGravada TabelaEmpresaPermitida{"KAVRO_RH.FUNCIONARIO_EMPRESA",
                                                  {"SEQUENCIAL_FUNCIONARIO_EMPRESA"},
                                                  {{"SEQUENCIAL_FUNCIONARIO_EMPRESA"}, {"CODIGO_EMPRESA"},
                                                   {"CODIGO_FUNCIONARIO", nullptr, nullptr, true}},
                                                  "/*PRG #4375*/"};

// The manager's subordinates of the manager's company.
inline const char *const SubordinadosDoGerente = R"(SELECT /*PRG #4375*/ S.CODIGO_FUNCIONARIO,
       S.CODIGO_SUBORDINADO,
       F.NOME AS NOME_SUBORDINADO,
       F.USERNAME AS USERNAME_SUBORDINADO,
       S.SEQUENCIAL_SUBORDINADO,
       S.APROVACAO_TITULO
  FROM KAVRO_RH.FUNCIONARIO_SUBORDINADO S
  JOIN KAVRO_RH.FUNCIONARIO G ON G.CODIGO_FUNCIONARIO = S.CODIGO_FUNCIONARIO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = S.CODIGO_SUBORDINADO
                             AND F.CODIGO_EMPRESA = G.CODIGO_EMPRESA
 WHERE S.CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
 ORDER BY S.SEQUENCIAL_SUBORDINADO)";

// The key has two parts, so a link is found under its manager as well as by its sequence number.
// SEQUENCIAL_SUBORDINADO is also among the written columns, as in TabelaEmpresaPermitida, which
// lets a change replace it; the old value must then be kept to find the row. APROVACAO_TITULO is
// marked as insert only: changing the subordinate leaves the stored approval as it was.
inline const TabelaGravada TabelaSubordinado{"KAVRO_RH.FUNCIONARIO_SUBORDINADO",
                                             {"SEQUENCIAL_SUBORDINADO", "CODIGO_FUNCIONARIO"},
                                             {{"SEQUENCIAL_SUBORDINADO"}, {"CODIGO_SUBORDINADO"},
                                              {"APROVACAO_TITULO", nullptr, nullptr, true}},
                                             "/*PRG #4375*/"};

// Employees of the companies that allow employees to others.
inline const char *const PesquisaSubordinado = R"(SELECT /*PRG #4375*/ F.NOME "Nome", F.CODIGO_FUNCIONARIO "Código", F.CODIGO_EMPRESA "Empresa"
  FROM KAVRO_RH.FUNCIONARIO F
 WHERE F.CODIGO_EMPRESA IN (SELECT FE.CODIGO_EMPRESA FROM KAVRO_RH.FUNCIONARIO_EMPRESA FE) )";

// --- The per-company list of the person's employee rows ---------------------------------------

inline const char *const EmpresasDoFuncionario = R"(SELECT /* PRG # 8650*/ F.CODIGO_EMPRESA,
       EM.RAZAO_SOCIAL,
       MAX(F.CODIGO_FUNCIONARIO) AS CODIGO_FUNCIONARIO,
       MAX(F.CODIGO_RE) AS CODIGO_RE,
       F.NOME
  FROM KAVRO_RH.FUNCIONARIO F
  JOIN KAVRO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = F.CODIGO_EMPRESA
 WHERE F.ID_ENTIDADE = :ID_ENTIDADE
   AND F.TIPO = 'PR'
 GROUP BY F.CODIGO_EMPRESA, EM.RAZAO_SOCIAL, F.NOME
 ORDER BY F.CODIGO_EMPRESA)";

// Deletes one employee row by its code. EmpresasDoFuncionario lists the highest code per company
// and name: with codes 5 and 9 in company 1 it offers 9, and after that row is deleted the next
// read offers 5. No child table is named here, so what happens to dependants, permissions and
// subordinates is decided by the foreign keys of the database.
inline const char *const ExcluiFuncionario = R"(DELETE /* PRG # 8650*/ FROM KAVRO_RH.FUNCIONARIO
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO)";

// --- Dismissals and readmission --------------------------------------------------------------

// The person's dismissals of any type whose date differs from the current
// row's (an empty date is passed as the zero date: every dismissal).
inline const char *const Demissoes = R"(SELECT /*PRG #4375*/ CODIGO_RE,
       ID_ENTIDADE,
       DATA_ADMISSAO,
       DATA_DEMISSAO,
       CODIGO_EMPRESA
  FROM KAVRO_RH.FUNCIONARIO
 WHERE ID_ENTIDADE = :ID_ENTIDADE
   AND DATA_DEMISSAO IS NOT NULL
   AND DATA_DEMISSAO <> :DATA_DEMISSAO
 ORDER BY DATA_DEMISSAO DESC, CODIGO_FUNCIONARIO)";

// The readmitted row: the person, company, sex and name of the dismissed row
// with a new code and registration number. TIPO is written here, so the new
// row is listed by the window whatever the table's default.
inline const char *const Readmite = R"(INSERT /*PRG #4375*/ INTO KAVRO_RH.FUNCIONARIO
       (ID_ENTIDADE,
        CODIGO_EMPRESA,
        SEXO,
        NOME,
        CODIGO_FUNCIONARIO,
        CODIGO_RE,
        TIPO)
VALUES (:ID_ENTIDADE,
        :CODIGO_EMPRESA,
        :SEXO,
        :NOME,
        :CODIGO_FUNCIONARIO,
        :CODIGO_RE,
        'PR'))";

// The copy of another employee's payroll data, decided by the database.
inline const char *const CopiaDados =
    R"(SELECT /*PRG #4375*/ KAVRO_RH.PKG_FUNCIONARIO__COPIAR_DADOS_FUNCIONARIO(:P_FUNCIONARIO_ORIGEM, :P_FUNCIONARIO_DESTINO))";

// There is no filter: contractors, dismissed employees and all companies are offered. A person
// with three rows appears three times under the same name, and the code tells them apart.
inline const char *const PesquisaFuncionario =
    R"(SELECT /*PRG #4375*/ NOME "Nome", CODIGO_FUNCIONARIO "Código" FROM KAVRO_RH.FUNCIONARIO)";

// --- Photo and signature, written at once --------------------------------------------------

inline const char *const GravaFoto = R"(UPDATE /*PRG #4375*/ KAVRO_RH.FUNCIONARIO
   SET FOTO = :FOTO,
       NOME_ARQUIVO_FOTO = :NOME_ARQUIVO_FOTO
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO)";
// Returns the two columns GravaFoto writes, for a fresh read after the picture was stored. Neither
// is in ColunasFuncionario, so saving the employee window does not write back an older picture it
// still holds.
inline const char *const LeFoto = R"(SELECT /*PRG #4375*/ FOTO, NOME_ARQUIVO_FOTO
  FROM KAVRO_RH.FUNCIONARIO
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO)";
// Stores the signature directly on the row; binding null clears it. Like the photo, ASSINATURA is
// missing from ColunasFuncionario on purpose of use: the value read through F.* stays the earlier
// one until the row is read again, and must not be saved over the new one.
inline const char *const GravaAssinatura = R"(UPDATE /*PRG #4375*/ KAVRO_RH.FUNCIONARIO
   SET ASSINATURA = :ASSINATURA
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO)";

} // namespace FuncionarioSQL

// The contractor window's own statements (marker /*PRG #4375*/ as the employee's).
namespace TerceiroSQL {

// Another row of the person in the company that is an active employee's.
inline const char *const FuncionarioAtivoNaEmpresa = R"(SELECT /*PRG #4375*/ COUNT(*) AS QTDE
  FROM KAVRO_RH.FUNCIONARIO
 WHERE ID_ENTIDADE = :ID_ENTIDADE
   AND CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND COALESCE(TIPO, 'PR') <> 'TR'
   AND COALESCE(SITUACAO, 'A') <> 'D'
   AND CODIGO_FUNCIONARIO <> :CODIGO_FUNCIONARIO)";

// Another person's row with the same numeric reference (an empty one binds 0).
inline const char *const MesmaReferencia = R"(SELECT /*PRG #4375*/ T.CODIGO_FUNCIONARIO, T.NOME
  FROM KAVRO_RH.FUNCIONARIO T
 WHERE T.REFERENCIA_NUMERICA = COALESCE(CAST(:REFERENCIA_NUMERICA AS numeric), 0)
   AND T.ID_ENTIDADE <> :ID_ENTIDADE
 ORDER BY T.CODIGO_FUNCIONARIO
 LIMIT 1)";

// Each number once (a person keeps one number on the rows of every company),
// so that the walk over them stops at the lowest free one.
inline const char *const ReferenciasEmUso = R"(SELECT /*PRG #4375*/ DISTINCT F.REFERENCIA_NUMERICA
  FROM KAVRO_RH.FUNCIONARIO F
 WHERE F.REFERENCIA_NUMERICA > 0
 ORDER BY F.REFERENCIA_NUMERICA)";

// The tables are joined in the WHERE clause, which works as an inner join: a company without
// payroll parameters, or with an empty ID_FPAS in them, gives no row. The result holds the code
// and description but not ID_FPAS, the key that the employee row stores, so the key has to be
// found from the code.
inline const char *const FpasDaEmpresa = R"(SELECT /*PRG #4375*/ F.CODIGO_FPAS, F.DESCRICAO
  FROM KAVRO_RH.FPAS F, KAVRO_RH.PARAMETRO_FOLHA P
 WHERE F.ID_FPAS = P.ID_FPAS
   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// Personal and commercial references of the contractor.
inline const char *const Referencias = R"(SELECT /*PRG #4375*/ R.ID_FUNCIONARIO_REFERENCIA,
       R.CODIGO_FUNCIONARIO,
       R.REFERENCIA,
       R.NOME,
       R.FONE1,
       R.FONE2,
       R.OBSERVACAO,
       SUBSTR(R.OBSERVACAO, 1, 200) AS OBSERVACAO_LISTA,
       CASE WHEN R.REFERENCIA = 'P' THEN 'Pessoal' ELSE 'Comercial' END AS DESCRICAO_REFERENCIA
  FROM KAVRO_RH.FUNCIONARIO_REFERENCIA R
 WHERE R.CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO
 ORDER BY R.ID_FUNCIONARIO_REFERENCIA)";

// REFERENCIA holds the letter, where 'P' is personal and anything else is listed as commercial;
// its description is computed in Referencias and is not written. The same goes for
// OBSERVACAO_LISTA, cut to 200 characters: of a note of 350 the list shows 200, and the full
// OBSERVACAO has to be the one saved.
inline const TabelaGravada TabelaReferencia{"KAVRO_RH.FUNCIONARIO_REFERENCIA",
                                            {"ID_FUNCIONARIO_REFERENCIA"},
                                            {{"CODIGO_FUNCIONARIO"}, {"REFERENCIA"}, {"NOME"}, {"FONE1"}, {"FONE2"},
                                             {"OBSERVACAO"}},
                                            "/*PRG #4375*/"};

// The entity's transport-block history, newest first.
inline const char *const HistoricoBloqueio = R"(SELECT /*PRG #4375*/ H.ID_HISTORICO_BLOQUEIO_TRANSP,
       H.CODIGO_EQUIPAMENTO,
       H.ID_ENTIDADE,
       H.DATA_HISTORICO_BLOQUEIO,
       H.DATA_CRIACAO,
       H.USUARIO_CRIACAO,
       CASE WHEN H.SITUACAO = 'D' THEN 'Desbloqueado' ELSE 'Bloqueado' END AS SITUACAO,
       H.MOTIVO
  FROM KAVRO_FIS.HISTORICO_BLOQUEIO_TRANSPORTE H
 WHERE H.ID_ENTIDADE = :ID_ENTIDADE
 ORDER BY H.ID_HISTORICO_BLOQUEIO_TRANSP DESC)";

// The person's pictures among the digital files (entity code).
inline const char *const Fotos = R"(SELECT /*PRG #4375*/ ID_FUNCIONARIO_ARQUIVO,
       ID_FUNCIONARIO,
       DESCRICAO,
       ARQUIVO,
       DATA_CRIACAO
  FROM KAVRO_RH.FUNCIONARIO_ARQUIVO
 WHERE ID_FUNCIONARIO = :ID_FUNCIONARIO
   AND (LOWER(DESCRICAO) LIKE '%.jpeg' OR LOWER(DESCRICAO) LIKE '%.jpg' OR LOWER(DESCRICAO) LIKE '%.bmp')
 ORDER BY ID_FUNCIONARIO_ARQUIVO)";

// Writes to the same table as FuncionarioSQL::IncluiArquivo, with ID_FUNCIONARIO again the
// entity's code, so a picture also appears among the digital files. DESCRICAO has to keep the
// file's ending, since Fotos recognises pictures by it: "A.JPG" is found because the text is
// lowered first, while "a.png" is stored but not returned there.
inline const TabelaGravada TabelaFoto{"KAVRO_RH.FUNCIONARIO_ARQUIVO",
                                      {"ID_FUNCIONARIO_ARQUIVO"},
                                      {{"ID_FUNCIONARIO"}, {"DESCRICAO"}, {"ARQUIVO"}, {"DATA_CRIACAO"}},
                                      "/*PRG #4375*/"};

} // namespace TerceiroSQL
