/*
 * Holds the SQL text and the write description for a cooperative member record. Cooperado reads
 * the record by entity, TabelaCooperado names what belongs to the member table itself, and the
 * remaining queries serve bank and ledger account lookups. The left joins keep the member row when
 * its bank or account is not filled in.
 */
#pragma once

#include "foundation/RegistroSQL.h"

// The statements of the cooperative member window (marker /*PRG # 4369*/).
namespace CooperadoSQL {

// The member row of the entity with its carrier, bank and ledger account.
inline const char *const Cooperado = R"(SELECT /*PRG # 4369*/ C.*,
       (SELECT MAX(T.RAZAO_SOCIAL)
          FROM KAVRO_VEN.TRANSPORTADORA T
         WHERE T.SEQUENCIAL_TRANSPORTADORA = C.SEQUENCIAL_TRANSPORTADORA) AS RAZAO_SOCIAL,
       B.NOME AS NOME_BANCO,
       CC.CONTA AS NUMERO_CONTA,
       CC.DESCRICAO AS DESCRICAO_CONTA_CONTABIL
  FROM KAVRO_COOP.COOPERADO C
  LEFT JOIN KAVRO_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL
 WHERE C.ID_ENTIDADE = :ID_ENTIDADE)";

// RAZAO_SOCIAL, NOME_BANCO, NUMERO_CONTA and DESCRICAO_CONTA_CONTABIL are left out because
// Cooperado takes them from other tables. C.* picks up a new member column by itself, but this
// list has to be extended by hand.
inline const TabelaGravada TabelaCooperado{
    "KAVRO_COOP.COOPERADO",
    {"ID_COOPERADO"},
    {{"CODIGO_COOPERADO"}, {"ID_ENTIDADE"}, {"DATA_ADMISSAO"}, {"DATA_DESLIGAMENTO"}, {"SEQUENCIAL_TRANSPORTADORA"},
     {"TIPO_CARRETO"}, {"CODIGO_ANTIGO"}, {"FORNECEDOR_NAO_COOPERADO"}, {"FORMA_PAGAMENTO"}, {"CODIGO_BANCO"},
     {"CODIGO_AGENCIA"}, {"AGENCIA"}, {"CONTA_CORRENTE"}, {"CODIGO_CONTA_CONTABIL"}, {"FAVORECIDO"},
     {"NUMERO_MATRICULA"}, {"NUMERO_LIVRO"}, {"NUMERO_FOLHA"}, {"VALOR_COTA_CAPITAL_SOCIAL"}, {"OBSERVACAO"},
     {"TIPO_PESSOA"}},
    "/*PRG # 4369*/"};

inline const char *const PesquisaBanco =
    R"(SELECT /*PRG # 4369*/ codigo_banco "Código", nome "Nome"  FROM KAVRO_FIN.Banco )";

// Only last-level accounts (no account below them).
inline const char *const PesquisaConta = R"(SELECT /*PRG # 4369*/ conta "Código", Descricao "Descrição", classificacao "Classificação"
  FROM Kavro_Fis.Conta_Contabil
 WHERE kavro_fis.pkg_conta_contabil__possui_filhos(codigo_conta_contabil) = 0 )";

// Returns possui_filhos instead of filtering on it, so an unknown number (no row) can be told from
// an account that has others below it.
inline const char *const ContaDoNumero = R"(SELECT /*PRG # 4369*/ codigo_conta_contabil,
       kavro_fis.pkg_conta_contabil__possui_filhos(codigo_conta_contabil) possui_filhos
  FROM KAVRO_FIS.Conta_Contabil
 WHERE conta = :numero_conta)";

} // namespace CooperadoSQL
