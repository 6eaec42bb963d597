/*
 * Holds the SQL that takes a cheque from bank movement to printed form. Rows are copied from
 * movimento_bancario into the session's work_cheque under a list number, edited and numbered
 * there, and their number and payee are then written back to the movement. The flag imprime ties
 * the list statements together: 1 is waiting to print, 0 is already taken off. CriaTabelaTrabalho
 * and CriaSequenciaLista have to run in a session before a statement that names their objects. The
 * remaining statements look up banks, agencies and accounts, and read the data for copies and
 * versos.
 */
#pragma once

// The statements of the cheque window, its print list and its printouts.
namespace ChequeSQL {

// --- The print list (session's temporary table) ---------------------------------

inline constexpr const char *CriaTabelaTrabalho = R"(
CREATE TEMP TABLE IF NOT EXISTS work_cheque (
    id_lista                       integer NOT NULL,
    documento                      varchar(10) NOT NULL,
    documento_movimento            varchar(30),
    nominal                        varchar(40),
    valor                          numeric(14,2) NOT NULL,
    imprime                        numeric(1),
    recibo                         numeric(1),
    sequencial_movimento_bancario  numeric(10) NOT NULL,
    sequencial_conta_corrente      numeric(10) NOT NULL,
    codigo_empresa                 numeric(4),
    data                           date,
    PRIMARY KEY (id_lista, sequencial_movimento_bancario)
))";

// The sequence is temporary like the table, so list numbers are unique within one session. Two
// sessions may both hold list 1 without meeting, because each has its own work_cheque.
inline constexpr const char *CriaSequenciaLista = "CREATE TEMP SEQUENCE IF NOT EXISTS work_cheque_lista";
// nextval gives a bigint; the cast fits it to the integer column id_lista.
inline constexpr const char *ProximaLista = "SELECT nextval('work_cheque_lista')::integer";
// Filtering by list number keeps the rows of other windows that share the session's table.
inline constexpr const char *ApagaLista = "DELETE FROM work_cheque WHERE id_lista = :lista";

// The columns a listed movement brings.
#define CHEQUE_SQL_MOVIMENTO                                                                           \
    "SELECT :lista, m.documento, m.documento, LEFT(m.nominal, 40), m.valor, 1, m.imprime_recibo,\n"    \
    "       m.sequencial_movimento_bancario, m.sequencial_conta_corrente, m.codigo_empresa, m.data\n"   \
    "  FROM kavro_fin.movimento_bancario m\n"
// These columns pair by position with the select list of CHEQUE_SQL_MOVIMENTO, so a change in one
// needs the same change in the other. The movement's document goes in twice: documento is replaced
// when the list is numbered, while documento_movimento keeps the value that GravaNumeroNominal
// compares later. The payee is cut to 40 characters because a longer one would not fit the column
// and would fail the insert.
#define CHEQUE_SQL_INSERE                                                                              \
    "INSERT INTO work_cheque (id_lista, documento, documento_movimento, nominal, valor, imprime, recibo,\n" \
    "    sequencial_movimento_bancario, sequencial_conta_corrente, codigo_empresa, data)\n"

// A document of '-' marks a cheque that has no number yet. There is no account filter, so the grid
// and the selection narrow the rows by account afterwards. Running it twice on the same list fails
// on the primary key if a movement is still unprinted and already listed.
inline constexpr const char *PreencheNaoImpressos = CHEQUE_SQL_INSERE CHEQUE_SQL_MOVIMENTO R"(
 WHERE m.codigo_especie_movimento = 'CHE'
   AND m.documento = '-'
 ORDER BY m.documento, m.nominal, m.sequencial_movimento_bancario)";

// Tests neither species nor document, so printed cheques can be listed too. A movement that
// already has a row in the list, even one with imprime = 0, would break the primary key; Adiciona
// therefore asks SituacaoNaLista first.
inline constexpr const char *InsereMovimento = CHEQUE_SQL_INSERE CHEQUE_SQL_MOVIMENTO R"(
 WHERE m.sequencial_movimento_bancario = :movimento)";

#undef CHEQUE_SQL_MOVIMENTO
#undef CHEQUE_SQL_INSERE

// Tells three cases apart: no row means never listed or deleted from the list, 1 means waiting to
// print, and 0 means taken off by RetiraLinha.
inline constexpr const char *SituacaoNaLista = R"(
SELECT imprime
  FROM work_cheque
 WHERE id_lista = :lista
   AND sequencial_movimento_bancario = :movimento)";

// Listed again, with the movement's document as it is now.
inline constexpr const char *RelistaMovimento = R"(
UPDATE work_cheque w
   SET imprime = 1,
       documento_movimento = m.documento
  FROM kavro_fin.movimento_bancario m
 WHERE w.id_lista = :lista
   AND w.sequencial_movimento_bancario = :movimento
   AND m.sequencial_movimento_bancario = w.sequencial_movimento_bancario)";

// The window's grid: the listed rows of the account.
inline constexpr const char *ListaDaConta = R"(
SELECT documento, nominal, valor, recibo, sequencial_movimento_bancario, sequencial_conta_corrente, data,
       id_lista
  FROM work_cheque
 WHERE id_lista = :lista
   AND imprime = 1
   AND sequencial_conta_corrente = :conta
 ORDER BY documento, nominal, sequencial_movimento_bancario)";

// Changes the payee in the list alone. The movement gets the new payee when the cheque is printed,
// through the nominal that SelecionaParaImprimir reads and GravaNumeroNominal writes.
inline constexpr const char *ModificaNominal = R"(
UPDATE work_cheque
   SET nominal = :NOMINAL
 WHERE id_lista = :OLD_ID_LISTA
   AND sequencial_movimento_bancario = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO)";

// Removes the row itself, unlike RetiraLinha. If the movement is added again it is inserted
// afresh, and a payee edited in the grid is lost.
inline constexpr const char *ExcluiLinha = R"(
DELETE FROM work_cheque
 WHERE id_lista = :OLD_ID_LISTA
   AND sequencial_movimento_bancario = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO)";

// Uses the same filter as ListaDaConta, so the total agrees with the rows in the grid. SUM over no
// rows is null, which COALESCE turns into 0.
inline constexpr const char *TotalDaConta = R"(
SELECT COALESCE(SUM(valor), 0) AS total
  FROM work_cheque
 WHERE id_lista = :lista
   AND imprime = 1
   AND sequencial_conta_corrente = :conta)";

// The rows to print: ordered first, then limited, so the faces, the
// numbers and the movements written are always the same rows.
inline constexpr const char *SelecionaParaImprimir = R"(
SELECT documento, documento_movimento, nominal, valor, sequencial_movimento_bancario, sequencial_conta_corrente,
       codigo_empresa, data
  FROM work_cheque
 WHERE id_lista = :lista
   AND imprime = 1
   AND sequencial_conta_corrente = :conta
 ORDER BY documento, nominal, sequencial_movimento_bancario
 LIMIT :quantidade)";

// Leaves documento_movimento alone on purpose: it has to stay equal to the movement's present
// document until the cheque is printed, or GravaNumeroNominal would match no row.
inline constexpr const char *NumeraLinha = R"(
UPDATE work_cheque
   SET documento = :documento
 WHERE id_lista = :lista
   AND sequencial_movimento_bancario = :movimento)";

// Keeps the row with imprime = 0 so that a later Adiciona can list it again, with the payee it
// had, instead of inserting a second one.
inline constexpr const char *RetiraLinha = R"(
UPDATE work_cheque
   SET imprime = 0
 WHERE id_lista = :lista
   AND sequencial_movimento_bancario = :movimento)";

// --- The movements ------------------------------------------------------------

// Only numeric documents count: a text compare would put "9" above "10",
// and a document such as "ABC" is no cheque number.
inline constexpr const char *PropostaPrimeiroNumero = R"(
SELECT COALESCE(MAX(CASE WHEN BTRIM(documento) ~ '^[0-9]{1,15}$' THEN BTRIM(documento)::numeric END), 0) + 1
  FROM kavro_fin.movimento_bancario
 WHERE sequencial_conta_corrente = :conta
   AND codigo_especie_movimento = 'CHE'
   AND documento <> '-')";

// The numbers of a range held by cheques of the account other than the ones
// about to be printed (:proprios, their keys joined by commas).
inline constexpr const char *NumerosOcupados = R"(
SELECT BTRIM(documento)
  FROM kavro_fin.movimento_bancario
 WHERE sequencial_conta_corrente = :conta
   AND codigo_especie_movimento = 'CHE'
   AND documento <> '-'
   AND BTRIM(documento) ~ '^[0-9]{1,15}$'
   AND BTRIM(documento)::numeric BETWEEN :primeiro AND :ultimo
   AND sequencial_movimento_bancario <> ALL (string_to_array(:proprios, ',')::numeric[])
 ORDER BY BTRIM(documento)::numeric)";

// The number and payee of a printed cheque, only while its document is the
// one listed (no other window printed it meanwhile).
inline constexpr const char *GravaNumeroNominal = R"(
UPDATE kavro_fin.movimento_bancario
   SET documento = :documento,
       nominal = :nominal
 WHERE sequencial_movimento_bancario = :movimento
   AND codigo_especie_movimento = 'CHE'
   AND documento = :anterior)";

// The add window: unprinted cheques of the account, or printed ones of a period.
inline constexpr const char *NaoImpressos = R"(
SELECT m.documento AS "Documento", m.nominal AS "Nominal", m.valor AS "Valor", m.data AS "Data",
       m.sequencial_movimento_bancario
  FROM kavro_fin.movimento_bancario m
 WHERE m.sequencial_conta_corrente = :conta
   AND m.codigo_especie_movimento = 'CHE'
   AND m.documento = '-'
   AND NOT EXISTS (SELECT 1 FROM work_cheque w
                    WHERE w.id_lista = :lista
                      AND w.imprime = 1
                      AND w.sequencial_movimento_bancario = m.sequencial_movimento_bancario)
 ORDER BY m.documento, m.sequencial_movimento_bancario)";

// BETWEEN includes both the first and the last day. A cheque printed in this window has imprime =
// 0, so it is offered here again and goes back to the list through RelistaMovimento. The document
// is sorted as text, which puts "10" before "9".
inline constexpr const char *Impressos = R"(
SELECT m.documento AS "Documento", m.nominal AS "Nominal", m.valor AS "Valor", m.data AS "Data",
       m.sequencial_movimento_bancario
  FROM kavro_fin.movimento_bancario m
 WHERE m.sequencial_conta_corrente = :conta
   AND m.codigo_especie_movimento = 'CHE'
   AND m.documento <> '-'
   AND m.data BETWEEN :inicio AND :fim
   AND NOT EXISTS (SELECT 1 FROM work_cheque w
                    WHERE w.id_lista = :lista
                      AND w.imprime = 1
                      AND w.sequencial_movimento_bancario = m.sequencial_movimento_bancario)
 ORDER BY m.documento, m.sequencial_movimento_bancario)";

// --- Bank, agency, account ------------------------------------------------------

inline constexpr const char *LeiauteBanco = R"(
SELECT codigo_banco, nome, sequencial_conta_corrente, impressao_oitavos, largura, quantidade_cheques,
       quantidade_linhas, linha_valor, coluna_valor, linha_extenso1, coluna_extenso1, linha_extenso2,
       coluna_extenso2, linha_nominal, coluna_nominal, linha_data, coluna_data, linha_ano, coluna_ano
  FROM kavro_fin.banco
 WHERE codigo_banco = :banco)";

inline constexpr const char *Banco = R"(
SELECT nome, codigo_banco, sequencial_conta_corrente
  FROM kavro_fin.banco
 WHERE codigo_banco = :banco)";

// The agency is joined on bank and agency code together, since the code alone does not tell which
// bank it belongs to. An account without a matching agency gives no row.
inline constexpr const char *ContaPadraoDoBanco = R"(
SELECT cc.numero_conta, ag.codigo_agencia
  FROM kavro_fin.conta_corrente cc
  JOIN kavro_fin.agencia ag ON ag.codigo_banco = cc.codigo_banco AND ag.codigo_agencia = cc.codigo_agencia
 WHERE cc.sequencial_conta_corrente = :conta)";

inline constexpr const char *Agencia = R"(
SELECT nome, codigo_agencia
  FROM kavro_fin.agencia
 WHERE codigo_banco = :banco
   AND codigo_agencia = :agencia)";

// Turns the bank, agency and account number into sequencial_conta_corrente, the key by which the
// list and movement statements filter.
inline constexpr const char *Conta = R"(
SELECT nome, sequencial_conta_corrente
  FROM kavro_fin.conta_corrente
 WHERE codigo_banco = :banco
   AND codigo_agencia = :agencia
   AND numero_conta = :numero)";

// Finds the text anywhere in the name and ignores case: 'TRAL' finds 'Central'.
inline constexpr const char *PesquisaBancos = R"(
SELECT codigo_banco AS "Código", nome AS "Nome do Banco"
  FROM kavro_fin.banco
 WHERE UPPER(nome) LIKE '%' || UPPER(:WordSearch) || '%'
 ORDER BY codigo_banco)";

// Compares the whole name with its case, unlike the bank search: 'Cen' does not find 'Centro'.
inline constexpr const char *PesquisaAgencias = R"(
SELECT codigo_agencia AS "Código", nome AS "Nome"
  FROM kavro_fin.agencia
 WHERE codigo_banco = :banco
   AND (:WordSearch = '' OR nome = :WordSearch)
 ORDER BY codigo_agencia)";

// Offers just the accounts of the session's current company, which the database function supplies.
// The name has to match in full, as in the agency search.
inline constexpr const char *PesquisaContas = R"(
SELECT numero_conta AS "Nro. da Conta", nome AS "Nome"
  FROM kavro_fin.conta_corrente
 WHERE codigo_banco = :banco
   AND codigo_agencia = :agencia
   AND codigo_empresa = kavro.pkg_kavro__get_empresa()
   AND (:WordSearch = '' OR nome = :WordSearch)
 ORDER BY numero_conta)";

// Takes no parameter: the company comes from the session, not from the cheque being printed.
inline constexpr const char *CidadeEmpresa = R"(
SELECT cidade
  FROM kavro_fis.empresa
 WHERE codigo_empresa = kavro.pkg_kavro__get_empresa())";

// COALESCE covers a null setting but not a company without a row in parametros. That case returns
// nothing, and ImprimeFacesCheques treats it as 0 as well.
inline constexpr const char *ImprimirValorExtenso = R"(
SELECT COALESCE(imprimir_valor_extenso, 0)
  FROM kavro_fin.parametros
 WHERE codigo_empresa = :empresa)";

// --- Copies and verso -------------------------------------------------------------

// Titles paid by a cheque; a cheque of a budget commitment without payments
// gives one row of the commitment.
inline constexpr const char *TitulosCopia = R"(
SELECT m.codigo_especie_movimento, m.data, RPAD(t.numero_titulo, 10) AS numero_titulo, t.codigo_fornecedor,
       RPAD(COALESCE(kavro_fin.descricao_titulo(t.sequencial_titulo_pagar), ''), 40) AS razao_social,
       m.nominal, p.valor_liquido, b.nome AS nome_banco, e.codigo_especie, m.documento
  FROM kavro_fin.pagamento_titulo p
  JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
  LEFT JOIN kavro_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  JOIN kavro_fin.movimento_bancario m ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
  JOIN kavro_fin.conta_corrente cc ON cc.sequencial_conta_corrente = m.sequencial_conta_corrente
  JOIN kavro_fin.agencia ag ON ag.codigo_banco = cc.codigo_banco AND ag.codigo_agencia = cc.codigo_agencia
  JOIN kavro_fin.banco b ON b.codigo_banco = ag.codigo_banco
 WHERE m.sequencial_movimento_bancario = :seq
UNION ALL
SELECT m.codigo_especie_movimento, m.data, ' -        ', 0,
       RPAD(COALESCE(em.descricao, ''), 38), m.nominal, m.valor, b.nome, '-', m.documento
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_ger.empenho em ON em.codigo_empenho = m.codigo_empenho
  LEFT JOIN kavro_fin.banco b ON b.codigo_banco = :codigo_banco
 WHERE m.sequencial_movimento_bancario = :seq
   AND m.codigo_especie_movimento = 'CHE'
   AND NOT EXISTS (SELECT 1 FROM kavro_fin.pagamento_titulo p2
                    WHERE p2.sequencial_movimento_bancario = m.sequencial_movimento_bancario)
 ORDER BY 10, 3)";

// The inner join on payments means that a cheque which paid no title gives no rows. The species is
// a left join, so a title without one still appears, with a null codigo_especie.
inline constexpr const char *TitulosVerso = R"(
SELECT BTRIM(t.numero_titulo) AS numero_titulo, t.numero_titulo_banco, e.codigo_especie
  FROM kavro_fin.pagamento_titulo p
  JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
  LEFT JOIN kavro_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  JOIN kavro_fin.movimento_bancario m ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
 WHERE m.sequencial_movimento_bancario = :seq
 ORDER BY m.documento, t.numero_titulo)";

} // namespace ChequeSQL
