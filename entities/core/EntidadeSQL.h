/*
 * Holds the SQL text and write descriptions the entity window works with: the entity row, its
 * e-mails and phones, the checks around a save, the look-ups and the removal of roles. Nothing is
 * executed here; values enter as named parameters and results are read by column or alias, so
 * renaming either breaks the code that uses it. A SELECT decides what is read and a TabelaGravada
 * what is written back by key, so a new saved column belongs in both. The date and user of a block
 * are read with the entity but left out of TabelaEntidade, because BloqueioDesbloqueio writes
 * them.
 */
#pragma once

#include "entities/core/PapeisEntidade.h"
#include "foundation/RegistroSQL.h"

// The statements of the entity window (marker /*PRG#4370*/).
namespace EntidadeSQL {

// The entity with its descriptions, country and employee code. Its columns
// by name: the sender e-mail's password is no product login's to read (the
// window neither shows nor writes it).
inline const char *const Entidade = R"(SELECT /*PRG#4370*/ E.ID_ENTIDADE, E.CODIGO_ENTIDADE, E.NOME, E.ATIVA,
       E.TIPO_ENTIDADE, E.CPF_CNPJ, E.RG_INSCRICAO, E.NUMERO_RG, E.INSCRICAO_MUNICIPAL, E.FANTASIA, E.ENDERECO,
       E.NUMERO, E.COMPLEMENTO_ENDERECO, E.BAIRRO, E.CIDADE, E.UF, E.CEP, E.CAIXA_POSTAL, E.ID_PAIS, E.E_MAIL,
       E.FONE, E.FAX, E.CELULAR, E.CONTATO, E.OBSERVACAO, E.CODIGO_ANTIGO, E.DATA_NASCIMENTO, E.DATA_CADASTRO,
       E.USUARIO, E.APROVACAO, E.DATA_VALIDADE, E.ID_SETUP_TIPO_CADASTRO, E.IERG, E.COMISSAO,
       E.SIMPLES_NACIONAL, E.NAO_CONTRIBUINTE_ICMS, E.PARTE_RELACIONADA, E.REGIME_ESPECIAL,
       E.DOCUMENTO_TEMPORARIO, E.CODIGO_CNAE, E.DATA_BLOQUEIO_DESBLOQUEIO, E.USUARIO_BLOQUEIO_DESBLOQUEIO,
       E.CODIGO_ENTIDADE || ' - ' || E.NOME AS DESCRICAO_ENTIDADE,
       E.USUARIO || ' - ' || TO_CHAR(E.DATA_CADASTRO, 'DD/MM/YYYY') AS CADASTRO,
       P.DESCRICAO AS DESCRICAO_PAIS,
       P.CODIGO_PAIS,
       (SELECT MIN(F.CODIGO_FUNCIONARIO)
          FROM KAVRO_RH.FUNCIONARIO F
         WHERE F.ID_ENTIDADE = E.ID_ENTIDADE) AS CODIGO_FUNCIONARIO
  FROM KAVRO_VEN.ENTIDADE E
  LEFT JOIN KAVRO_FIS.PAIS P ON P.ID_PAIS = E.ID_PAIS
 WHERE E.ID_ENTIDADE = :ID_ENTIDADE)";

// What the window writes of the entity row (usqlEntidade).
inline const TabelaGravada TabelaEntidade{
    "KAVRO_VEN.ENTIDADE",
    {"ID_ENTIDADE"},
    {{"CODIGO_ENTIDADE"}, {"TIPO_ENTIDADE"}, {"CPF_CNPJ"}, {"RG_INSCRICAO"}, {"NUMERO_RG"},
     {"INSCRICAO_MUNICIPAL"}, {"NOME"}, {"FANTASIA"}, {"ENDERECO"}, {"NUMERO"}, {"COMPLEMENTO_ENDERECO"},
     {"BAIRRO"}, {"CIDADE"}, {"UF"}, {"CEP"}, {"CAIXA_POSTAL"}, {"ID_PAIS"}, {"E_MAIL"}, {"FONE"}, {"FAX"},
     {"CELULAR"}, {"CONTATO"}, {"OBSERVACAO"}, {"CODIGO_ANTIGO"}, {"DATA_NASCIMENTO"}, {"DATA_CADASTRO"},
     {"USUARIO"}, {"APROVACAO"}, {"DATA_VALIDADE"}, {"ID_SETUP_TIPO_CADASTRO"}, {"IERG"}, {"COMISSAO"},
     {"SIMPLES_NACIONAL"}, {"NAO_CONTRIBUINTE_ICMS"}, {"PARTE_RELACIONADA"},
     {"REGIME_ESPECIAL"}, {"DOCUMENTO_TEMPORARIO"}, {"CODIGO_CNAE"}, {"ATIVA"}},
    "/*PRG#4370*/"};

// The type-id row: the ID_TIPO_ENTIDADE of each role code, and a second row
// naming only the contractor's.
inline const char *const ParametroSetup = R"(SELECT /*PRG#4370*/ CLI.ID_TIPO_ENTIDADE AS "Cliente",
       REP.ID_TIPO_ENTIDADE AS "Representante",
       FORN.ID_TIPO_ENTIDADE AS "Fornecedor",
       TRA.ID_TIPO_ENTIDADE AS "Transportadora",
       PEC.ID_TIPO_ENTIDADE AS "Pecuarista",
       ASS.ID_TIPO_ENTIDADE AS "Assessor",
       FUN.ID_TIPO_ENTIDADE AS "Funcionario",
       COO.ID_TIPO_ENTIDADE AS "Cooperado",
       TER.ID_TIPO_ENTIDADE AS "Terceiro"
  FROM KAVRO_VEN.TIPO_ENTIDADE CLI,
       KAVRO_VEN.TIPO_ENTIDADE REP,
       KAVRO_VEN.TIPO_ENTIDADE FORN,
       KAVRO_VEN.TIPO_ENTIDADE TRA,
       KAVRO_VEN.TIPO_ENTIDADE PEC,
       KAVRO_VEN.TIPO_ENTIDADE ASS,
       KAVRO_VEN.TIPO_ENTIDADE FUN,
       KAVRO_VEN.TIPO_ENTIDADE COO,
       KAVRO_VEN.TIPO_ENTIDADE TER
 WHERE CLI.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_CLIENTE
   AND REP.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_REPRESENTANTE
   AND FORN.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_FORNECEDOR
   AND TRA.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_TRANSPORTADORA
   AND PEC.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_PECUARISTA
   AND ASS.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_ASSESSOR
   AND FUN.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_FUNCIONARIO
   AND COO.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_COOPERADO
   AND TER.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_TERCEIRO
UNION ALL
SELECT 0, 0, 0, 0, 0, 0, 0, 0, TER.ID_TIPO_ENTIDADE
  FROM KAVRO_VEN.TIPO_ENTIDADE TER
 WHERE TER.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_TERCEIRO)";

// The roles of the login's entity set-up.
inline const char *const SetupEntidade = R"(SELECT /*PRG#4370*/ I.ID_TIPO_ENTIDADE,
       I.PERMISSAO_CADASTRO,
       I.PERMISSAO_APROVACAO,
       I.PERMISSAO_FULL
  FROM KAVRO_VEN.SETUP_ENTIDADE S
  JOIN KAVRO_VEN.ITEM_SETUP_ENTIDADE I ON I.ID_SETUP_ENTIDADE = S.ID_SETUP_ENTIDADE
 WHERE UPPER(S.USERNAME) = UPPER(:USUARIO))";

// The right to change the document, per held role (codes as a list); the
// lowest first, so one role without it locks the document.
inline const char *const AlteraCpfCnpj = R"(SELECT /*PRG#4370*/ I.ALTERA_CPF_CNPJ
  FROM KAVRO_VEN.SETUP_ENTIDADE S
  JOIN KAVRO_VEN.ITEM_SETUP_ENTIDADE I ON I.ID_SETUP_ENTIDADE = S.ID_SETUP_ENTIDADE
  JOIN KAVRO_VEN.TIPO_ENTIDADE T ON T.ID_TIPO_ENTIDADE = I.ID_TIPO_ENTIDADE
 WHERE UPPER(S.USERNAME) = UPPER(:USUARIO)
   AND T.CODIGO_TIPO_ENTIDADE::text = ANY(:CODIGOS)
 ORDER BY I.ALTERA_CPF_CNPJ)";

// Another entity with the same document, whether it was stored with the
// mask's punctuation or without it.
inline const char *const CpfCnpjExistente = R"(SELECT /*PRG#4370*/ ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA
  FROM KAVRO_VEN.ENTIDADE
 WHERE REGEXP_REPLACE(CPF_CNPJ, '[^0-9]', '', 'g') = REGEXP_REPLACE(:CPF_CNPJ, '[^0-9]', '', 'g')
   AND ID_ENTIDADE <> :ID_ENTIDADE
 ORDER BY ID_ENTIDADE)";

// The check runs in the database function KAVRO_MAT.CNPJ, so its rule is changed there and not
// here. The result is read by the alias VALIDO.
inline const char *const CnpjValido = "SELECT /*PRG#4370*/ KAVRO_MAT.CNPJ(:CNPJ) AS VALIDO FROM DUAL";

// A postal code with its city (none: no city).
inline const char *const CepCidade = R"(SELECT /*PRG#4370*/ CEP.CEP,
       CEP.LOGRADOURO,
       CEP.CODIGO_CIDADE,
       C.DESCRICAO,
       C.UF,
       (SELECT COUNT(*) FROM KAVRO_FIN.CIDADE X WHERE X.CODIGO = CEP.CODIGO_CIDADE) AS CIDADES
  FROM KAVRO_FIN.CEP CEP
  LEFT JOIN KAVRO_FIN.CIDADE C ON C.ID_CIDADE = CEP.CODIGO_CIDADE
 WHERE CEP.CEP = :CEP)";

// The postal code is registered with its city (the save's check).
inline const char *const CepRegistrado = R"(SELECT /*PRG#4370*/ COUNT(*) AS N
  FROM KAVRO_FIN.CIDADE C
  JOIN KAVRO_FIN.CEP CEP ON C.CODIGO = CEP.CODIGO_CIDADE
 WHERE CEP.CEP = :CEP)";

// The vehicle-owner data of a natural person with an employee record.
inline const char *const Proprietario = R"(SELECT /*PRG#4370*/ F.NOME_MAE,
       F.NUMERO_PIS,
       F.DATA_NASCIMENTO,
       F.FONE
  FROM KAVRO_VEN.ENTIDADE E
  JOIN KAVRO_FRO.PROPRIETARIO P ON P.CNPJ_CPF = E.CPF_CNPJ
  JOIN KAVRO_RH.FUNCIONARIO F ON F.ID_ENTIDADE = E.ID_ENTIDADE
 WHERE E.TIPO_ENTIDADE = 'F'
   AND E.CPF_CNPJ = :CPF_CNPJ)";

// One statement both blocks and unblocks; :ATIVA decides which. Date and user come from the
// database session, not from the client: the time is the start of the transaction rounded to whole
// seconds, so 14:03:27.6 is stored as 14:03:28. TabelaEntidade can write ATIVA too, but without
// date and user, so a change made that way leaves no trace in these two columns. An unknown id
// updates no row and raises no error.
inline const char *const BloqueioDesbloqueio = R"(UPDATE /*PRG#4370*/ KAVRO_VEN.ENTIDADE
   SET ATIVA = :ATIVA,
       DATA_BLOQUEIO_DESBLOQUEIO = LOCALTIMESTAMP(0),
       USUARIO_BLOQUEIO_DESBLOQUEIO = TRIM(USER)
 WHERE ID_ENTIDADE = :ID_ENTIDADE)";

// USERNAME is compared as it stands, while the role set-up queries ignore case and
// PermiteIncluirAgente trims, so the parameter must have the stored spelling. A user without an
// employee record gives an empty result, not a row of zeros, and the caller has to treat that as a
// case of its own.
inline const char *const DireitosBloqueio = R"(SELECT /*PRG#4370*/ PERMITE_BLOQUEAR_ENTIDADE,
       PERMITE_DESBLOQUEAR_ENTIDADE
  FROM KAVRO_RH.FUNCIONARIO
 WHERE USERNAME = :USERNAME)";

// The TRIM on both sides makes 'ANA ' and 'ANA' the same user, but case still counts. As there is
// no aggregate, a user without an employee record gives no row at all, and one with two records
// gives two rows.
inline const char *const PermiteIncluirAgente = R"(SELECT /*PRG#4370*/ PERMITE_INCLUIR_AGENTE
  FROM KAVRO_RH.FUNCIONARIO
 WHERE TRIM(USERNAME) = TRIM(:USUARIO))";

// E-mail and phone lists.
inline const char *const Email = R"(SELECT /*PRG#4370*/ E.*,
       (SELECT T.DESCRICAO FROM KAVRO_VEN.V_TIPO_EMAIL T WHERE T.CODIGO = E.TIPO_MAIL) AS DESCRICAO_TIPO
  FROM KAVRO_VEN.ENTIDADE_EMAIL E
 WHERE E.ID_ENTIDADE = :ID_ENTIDADE
 ORDER BY E.ID_ENTIDADE_EMAIL)";
// Email reads E.* plus a computed description, but only these three columns are written, the row
// being found by ID_ENTIDADE_EMAIL. DESCRICAO_TIPO must stay out because the subquery makes it and
// the table does not store it. A column added to the table is read at once through E.*, yet is not
// saved until it is listed here.
inline const TabelaGravada TabelaEmail{
    "KAVRO_VEN.ENTIDADE_EMAIL", {"ID_ENTIDADE_EMAIL"}, {{"ID_ENTIDADE"}, {"TIPO_MAIL"}, {"EMAIL"}}, "/*PRG#4370*/"};
// The choices for TIPO_MAIL. They come from the same view that gives Email its DESCRICAO_TIPO, so
// the list offered and the text shown in the grid agree.
inline const char *const TipoEmail = "SELECT /*PRG#4370*/ CODIGO, DESCRICAO FROM KAVRO_VEN.V_TIPO_EMAIL ORDER BY CODIGO";
// COUNT gives exactly one row, so test N and not whether the result is empty: two 'FA' rows give N
// = 2, none gives N = 0. It counts rows in the table, so an e-mail typed in the window but not yet
// written is not seen; the check belongs after the e-mail list is applied.
inline const char *const EmailFaturamento = R"(SELECT /*PRG#4370*/ COUNT(*) AS N
  FROM KAVRO_VEN.ENTIDADE_EMAIL
 WHERE ID_ENTIDADE = :ID_ENTIDADE
   AND TIPO_MAIL = 'FA')";

// The CASE has no ELSE, so a null or unlisted TIPO_TELEFONE shows an empty description instead of
// failing. A new type needs its own WHEN here. The cast's 11 characters just fit the longest
// label, 'Residencial'; a longer label would be cut without an error, so widen the cast with it.
// Sorting by the key keeps the rows in a fixed order.
inline const char *const Telefones = R"(SELECT /*PRG#4370*/ T.*,
       CAST(CASE T.TIPO_TELEFONE
              WHEN 'PR' THEN 'Principal'
              WHEN 'CO' THEN 'Comercial'
              WHEN 'RS' THEN 'Residencial'
              WHEN 'CE' THEN 'Celular'
              WHEN 'OU' THEN 'Outros'
              WHEN 'RC' THEN 'Recado'
              WHEN 'FX' THEN 'Fax'
            END AS VARCHAR(11)) AS DESCRICAO_TIPO
  FROM KAVRO_VEN.TELEFONE_ENTIDADE T
 WHERE T.ID_ENTIDADE = :ID_ENTIDADE
 ORDER BY T.ID_TELEFONE_ENTIDADE)";
// DESCRICAO_TIPO is left out since the CASE in Telefones computes it. Rows are found by
// ID_TELEFONE_ENTIDADE, so changing the type or the number updates the same row.
inline const TabelaGravada TabelaTelefones{"KAVRO_VEN.TELEFONE_ENTIDADE",
                                           {"ID_TELEFONE_ENTIDADE"},
                                           {{"ID_ENTIDADE", nullptr, nullptr, true},
                                            {"TIPO_TELEFONE"},
                                            {"DDI"},
                                            {"DDD"},
                                            {"NUMERO_TELEFONE"}},
                                           "/*PRG#4370*/"};

// Look-ups (the aliases are the columns' titles).
inline const char *const PesquisaCep = R"(SELECT CEP.CEP AS "CEP",
       CEP.LOGRADOURO AS "Logradouro",
       C.DESCRICAO AS "Cidade",
       C.UF AS "Estado"
  FROM KAVRO_FIN.CEP CEP
  JOIN KAVRO_FIN.CIDADE C ON C.ID_CIDADE = CEP.CODIGO_CIDADE)";
// The aliases are quoted because PostgreSQL folds unquoted names to lower case, which would spoil
// the titles. Column order matters as well: the look-up dialog returns a column by its 1-based
// position, so here 1 is the country code and 2 its name. Swapping them would hand the caller the
// wrong value.
inline const char *const PesquisaPais = R"(SELECT CODIGO_PAIS AS "Código",
       DESCRICAO AS "País"
  FROM KAVRO_FIS.PAIS)";
// %1: the document column's title, as an identifier.
inline const char *const PesquisaDocumento = R"(SELECT NOME AS "Razão Social",
       CPF_CNPJ AS %1,
       CODIGO_ENTIDADE AS "Código"
  FROM KAVRO_VEN.ENTIDADE)";

// Rows written for a customer by the taxpayer-registry query and the credit analysis.
inline const char *const OcorrenciaSefaz = R"(INSERT /*PRG#4370*/ INTO KAVRO_FIN.OCORRENCIA_CLIENTE
       (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO,
        DATA_CRIACAO, USUARIO, NOME_ARQUIVO, ARQUIVO)
VALUES (NEXTVAL('KAVRO_FIN.SQ_OCORRENCIA_CLIENTE'), :CODIGO_CLIENTE, LOCALTIMESTAMP(0), 'Z', 0,
        'Consulta Automática Sefaz', LOCALTIMESTAMP(0), USER, :NOME_ARQUIVO, :ARQUIVO))";
// Only adds a history row; the statement itself does not touch ATIVA in KAVRO_VEN.ENTIDADE. It is
// keyed by the customer's code and not by ID_ENTIDADE, so the entity must already have its
// customer record. Type, reason and TIPO_MOTIVO are fixed, leaving :CODIGO_CLIENTE as the single
// parameter.
inline const char *const BloqueioSefaz = R"(INSERT /*PRG#4370*/ INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE
       (ID_HISTORICO_BLOQUEIO, DATA, MOTIVO, TIPO, CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO)
VALUES (NEXTVAL('KAVRO_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE'), LOCALTIMESTAMP(0), 'NEGATIVADO - INATIVO NA SEFAZ', 'B',
        :CODIGO_CLIENTE, USER, 7))";
// Records a request in situation 'P' with the amount asked for; it does not itself set a limit on
// the customer. The id comes from a sequence, and PostgreSQL does not give sequence numbers back
// on a rollback, so gaps between ids are normal.
inline const char *const LimiteCredito = R"(INSERT /*PRG#4370*/ INTO KAVRO_FIN.LIMITE_SOLICITACAO
       (ID_LIMITE_SOLICITACAO, CODIGO_CLIENTE, VALOR_SOLICITADO, DATA, USUARIO, SITUACAO, MOTIVO, ORIGEM)
VALUES (NEXTVAL('KAVRO_FIN.SQ_LIMITE_SOLICITACAO'), :CODIGO_CLIENTE, :VALOR_SOLICITADO, LOCALTIMESTAMP(0), USER, 'P',
        'LIMITE DE CRÉDITO INICIAL', 'EN'))";


// --- Role links ----------------------------------------------------------------------------

// Customers at the same address as the entity (another entity), newest first.
inline const char *const LocalizaEnderecoClientes = R"(SELECT /*PRG#4370*/ CODIGO_CLIENTE,
       RAZAO_SOCIAL,
       CGC AS CNPJ,
       CEP,
       ENDERECO,
       NUMERO,
       BAIRRO,
       DATA_CADASTRO
  FROM KAVRO_FIN.CLIENTE
 WHERE CEP = :CEP
   AND ENDERECO = :ENDERECO
   AND NUMERO = :NUMERO
   AND ID_ENTIDADE <> :ID_ENTIDADE
 ORDER BY DATA_CADASTRO DESC, CODIGO_CLIENTE DESC)";

// An employee ('PR') or contractor ('TR') row of the entity that is not
// dismissed ('D'): the two roles exclude each other.
inline const char *const VinculoAtivo = R"(SELECT /*PRG#4370*/ COUNT(*)
  FROM KAVRO_RH.FUNCIONARIO
 WHERE ID_ENTIDADE = :ID_ENTIDADE
   AND TIPO = :TIPO
   AND COALESCE(SITUACAO, 'A') <> 'D')";

// Removes the link to one role and leaves the entity's other links. The role's own data is a
// separate matter, deleted by ExclusoesPapeis. Note the parameter name :OLD_ID_ENTIDADE, where the
// neighbouring statements use :ID_ENTIDADE. An entity that loses its last link still appears in
// the entity list, which also accepts entities without any role.
inline const char *const DelRelacEntidade = R"(DELETE /*PRG#4370*/ FROM KAVRO_VEN.RELACIONAMENTO_ENTIDADE
 WHERE ID_ENTIDADE = :OLD_ID_ENTIDADE
   AND ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE)";

// Changes the table directly, past the row the window has loaded. That row keeps the old
// REGIME_ESPECIAL until it is read again, and the column is among those TabelaEntidade writes.
inline const char *const RegimeEspecialDesligado = R"(UPDATE /*PRG#4370*/ KAVRO_VEN.ENTIDADE
   SET REGIME_ESPECIAL = 0
 WHERE ID_ENTIDADE = :ID_ENTIDADE)";

// "&Excluir": the question and the delete of each role's rows of the entity.
struct ExclusaoPapel {
    // Identifies the entry; match on this and not on the position, as the order differs from that
    // of the columns in ParametroSetup.
    PapelEntidade Papel;
    // Holds accented letters, so it has to be converted as UTF-8 and not as Latin-1.
    const char *Pergunta;
    // Takes :ID_ENTIDADE as its only parameter, which lets the same code run any entry.
    const char *Exclusao;
};
// One entry for each of the nine roles. Employee and contractor share KAVRO_RH.FUNCIONARIO, so the
// TIPO test is what stops one role's delete from removing the other's row, and DATA_DEMISSAO IS
// NULL keeps the records of past employment. For example, with a dismissed 'PR' row and a current
// 'TR' row, the Terceiro delete removes the second and the Funcionario delete removes nothing. In
// the texts split over two literals, the space before the closing quote keeps the words apart.
inline const ExclusaoPapel ExclusoesPapeis[] = {
    {PapelEntidade::Assessor, "Deseja excluir os dados de assessor pecuário?",
     "DELETE /*PRG#4370*/ FROM KAVRO_PEC.ASSESSOR_PECUARIO WHERE ID_ENTIDADE = :ID_ENTIDADE"},
    {PapelEntidade::Cliente, "Deseja excluir os dados de cliente?",
     "DELETE /*PRG#4370*/ FROM KAVRO_FIN.CLIENTE WHERE ID_ENTIDADE = :ID_ENTIDADE"},
    {PapelEntidade::Fornecedor, "Deseja excluir os dados de fornecedor?",
     "DELETE /*PRG#4370*/ FROM KAVRO_MAT.FORNECEDOR WHERE ID_ENTIDADE = :ID_ENTIDADE"},
    {PapelEntidade::Funcionario, "Deseja excluir os dados de funcionario?",
     "DELETE /*PRG#4370*/ FROM KAVRO_RH.FUNCIONARIO WHERE ID_ENTIDADE = :ID_ENTIDADE AND TIPO = 'PR' "
     "AND DATA_DEMISSAO IS NULL"},
    {PapelEntidade::Pecuarista, "Deseja excluir os dados de pecuarista?",
     "DELETE /*PRG#4370*/ FROM KAVRO_PEC.PECUARISTA WHERE ID_ENTIDADE = :ID_ENTIDADE"},
    {PapelEntidade::Representante, "Deseja excluir os dados de representante?",
     "DELETE /*PRG#4370*/ FROM KAVRO_FIN.REPRESENTANTE WHERE ID_ENTIDADE = :ID_ENTIDADE"},
    {PapelEntidade::Transportadora, "Deseja excluir os dados de transportadora?",
     "DELETE /*PRG#4370*/ FROM KAVRO_VEN.TRANSPORTADORA WHERE ID_ENTIDADE = :ID_ENTIDADE"},
    {PapelEntidade::Cooperado, "Deseja excluir os dados do Cooperado?",
     "DELETE /*PRG#4370*/ FROM KAVRO_COOP.COOPERADO WHERE ID_ENTIDADE = :ID_ENTIDADE"},
    {PapelEntidade::Terceiro, "Deseja excluir os dados de Terceiro?",
     "DELETE /*PRG#4370*/ FROM KAVRO_RH.FUNCIONARIO WHERE ID_ENTIDADE = :ID_ENTIDADE AND TIPO = 'TR' "
     "AND DATA_DEMISSAO IS NULL"},
};

} // namespace EntidadeSQL
