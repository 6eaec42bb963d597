#pragma once

// The statements of the entity list and of the windows it opens: the
// customer pre-registrations and the registry's change history.
namespace EntidadeListaSQL {

// The search condition goes after the continuation marker; title sorts
// replace what follows the ORDER BY marker. An entity appears when it holds
// one of the nine chosen roles, or none at all.
inline const char *const MarcadorContinuacao = "/*CONTINUACAO DA CLAUSULA WHERE*/";

inline const char *const Entidades = R"(SELECT E.ID_ENTIDADE,
       E.CODIGO_ENTIDADE,
       E.ID_SETUP_TIPO_CADASTRO,
       E.NOME,
       E.FANTASIA,
       E.ENDERECO,
       E.BAIRRO,
       E.CIDADE,
       E.CEP,
       E.UF,
       E.E_MAIL,
       E.CAIXA_POSTAL,
       E.FONE,
       E.FAX,
       E.TIPO_ENTIDADE,
       E.CPF_CNPJ,
       E.RG_INSCRICAO,
       E.APROVACAO,
       E.DATA_VALIDADE,
       E.OBSERVACAO,
       E.DATA_NASCIMENTO,
       E.CODIGO_ANTIGO,
       E.CELULAR,
       E.COMPLEMENTO_ENDERECO,
       E.SIMPLES_NACIONAL,
       E.NUMERO_RG,
       (SELECT MAX(F.CODIGO_FUNCIONARIO)
          FROM KAVRO_RH.FUNCIONARIO F
         WHERE F.ID_ENTIDADE = E.ID_ENTIDADE
           AND F.DATA_DEMISSAO IS NULL) AS CODIGO_FUNCIONARIO,
       E.ATIVA
  FROM KAVRO_VEN.ENTIDADE E
 WHERE (EXISTS (SELECT 1
                  FROM KAVRO_VEN.RELACIONAMENTO_ENTIDADE R
                 WHERE R.ID_ENTIDADE = E.ID_ENTIDADE
                   AND R.ID_TIPO_ENTIDADE IN (:TIPO1, :TIPO2, :TIPO3, :TIPO4, :TIPO5, :TIPO6, :TIPO7, :TIPO8, :TIPO9))
        OR NOT EXISTS (SELECT 1 FROM KAVRO_VEN.RELACIONAMENTO_ENTIDADE R WHERE R.ID_ENTIDADE = E.ID_ENTIDADE))
   AND COALESCE(E.ATIVA, 1) = :ATIVA
/*CONTINUACAO DA CLAUSULA WHERE*/
/* Clausula ORDER BY */
ORDER BY E.NOME)";

inline const char *const ExcluiEntidade = "DELETE FROM KAVRO_VEN.ENTIDADE WHERE ID_ENTIDADE = :ID_ENTIDADE";

// The role types by code: id and whether the installation uses the role.
inline const char *const TiposEntidade = R"(SELECT CODIGO_TIPO_ENTIDADE,
       ID_TIPO_ENTIDADE,
       COALESCE(ATIVADO, 1) AS ATIVADO
  FROM KAVRO_VEN.TIPO_ENTIDADE)";

// Whether the session's user may confirm pre-registrations (1).
inline const char *const PermiteEfetivarPreCadastro = R"(SELECT COALESCE(MAX(F.PERMITE_EFETIVAR_PRE_CAD_ENTID), 0)
  FROM KAVRO_RH.FUNCIONARIO F
 WHERE F.USERNAME = SESSION_USER)";

// The pending pre-registrations: all of them for a user who may confirm
// them, else only the user's own.
inline const char *const PreCadastros = R"(SELECT P.ID_ENTIDADE_PRE_CADASTRO,
       P.ID_ENTIDADE,
       P.RAZAO_SOCIAL,
       P.FANTASIA,
       P.ENDERECO,
       P.ENDERECO_NUMERO,
       P.ENDERECO_COMPLEMENTO,
       P.ENDERECO_BAIRRO,
       P.CIDADE,
       P.CEP,
       P.UF,
       P.ID_PAIS,
       P.E_MAIL,
       P.CAIXA_POSTAL,
       P.FONE,
       P.FAX,
       P.CELULAR,
       P.CONTATO,
       P.TIPO_ENTIDADE,
       P.CPF_CNPJ,
       P.RG_INSCRICAO,
       P.INSCRICAO_MUNICIPAL,
       P.DATA_EFETIVACAO,
       P.DATA_CADASTRO,
       P.DATA_NASCIMENTO,
       P.DATA_CANCELAMENTO,
       P.SITUACAO,
       P.MOTIVO_CANCELAMENTO,
       P.SUGESTAO_LIMITE_CREDITO,
       P.SEQUENCIAL_REGIAO_VENDA,
       P.SEQUENCIAL_TABELA_PRECO,
       P.USUARIO_CRIACAO,
       P.OBSERVACAO,
       P.CODIGO_REPRESENTANTE,
       P.USUARIO_CRIACAO_EFETIVA,
       PA.CODIGO_PAIS,
       PA.DESCRICAO AS DESCRICAO_PAIS,
       R.RAZAO_SOCIAL AS RAZAO_SOCIAL_AGENTE,
       R.NOME_FANTASIA AS NOME_FANTASIA_AGENTE,
       TP.NUMERO_TABELA,
       TP.DESCRICAO AS DESCRICAO_TABELA_PRECO,
       RV.NOME AS DESCRICAO_REGIAO_VENDA,
       SUBSTR(CASE P.TIPO_ENTIDADE
                  WHEN 'J' THEN KAVRO.FORMATA_CNPJ(P.CPF_CNPJ)
                  WHEN 'F' THEN KAVRO.FORMATA_CPF(P.CPF_CNPJ)
                  ELSE P.CPF_CNPJ
              END, 1, 20) AS CPF_CNPJ_FORMATADO,
       CASE WHEN P.CODIGO_REPRESENTANTE IS NULL THEN ''
            ELSE P.CODIGO_REPRESENTANTE || '-' || R.NOME_FANTASIA
       END AS DESCRICAO_REPRESENTANTE
  FROM KAVRO_VEN.ENTIDADE_PRE_CADASTRO P
  LEFT JOIN KAVRO_FIS.PAIS PA ON PA.ID_PAIS = P.ID_PAIS
  LEFT JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
  LEFT JOIN KAVRO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO
  LEFT JOIN KAVRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA
 WHERE P.SITUACAO = 'P'
   AND (P.USUARIO_CRIACAO = SESSION_USER
        OR EXISTS (SELECT 1
                     FROM KAVRO_RH.FUNCIONARIO F
                    WHERE F.USERNAME = SESSION_USER
                      AND F.PERMITE_EFETIVAR_PRE_CAD_ENTID = 1)))";

// The cancellation the reason dialog confirms: only a row still pending.
inline const char *const CancelaPreCadastro = R"(UPDATE KAVRO_VEN.ENTIDADE_PRE_CADASTRO
   SET MOTIVO_CANCELAMENTO = :MOTIVO_CANCELAMENTO,
       DATA_CANCELAMENTO = :DATA_CANCELAMENTO,
       SITUACAO = 'C'
 WHERE ID_ENTIDADE_PRE_CADASTRO = :OLD_ID_ENTIDADE_PRE_CADASTRO
   AND SITUACAO = 'P')";

inline const char *const EfetivaPreCadastro =
    "SELECT KAVRO_VEN.PKG_ENTIDADE__EFETIVAR_PRE_CADASTRO_CLIENTE(:ID_ENTIDADE_PRE_CADASTRO)";

// The audit rows of the registry tables (:TABELAS) for customer keys, newest first.
inline const char *const Historico = R"(SELECT /*PRG# 8419*/ L.DATA_ALTERACAO,
       L.USUARIO,
       L.NOME_TABELA,
       E.CODIGO_ENTIDADE,
       L.CHAVE_TABELA,
       L.NOME_CAMPO,
       L.VALOR_ANTERIOR,
       L.VALOR_ATUAL
  FROM KAVRO.PARAMETRO_LOG L
  JOIN KAVRO_FIN.CLIENTE C ON CAST(C.CODIGO_CLIENTE AS VARCHAR) = L.CHAVE_TABELA
  LEFT JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE
 WHERE L.NOME_TABELA = ANY(:TABELAS)
   AND CAST(L.DATA_ALTERACAO AS DATE) BETWEEN :DATA_ALTERACAO_INICIAL AND :DATA_ALTERACAO_FINAL
   AND (:NOME_TABELA = '<<TODAS>>' OR L.NOME_TABELA = :NOME_TABELA)
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY L.DATA_ALTERACAO DESC)";

} // namespace EntidadeListaSQL
