/*
 * Holds the SQL text of the cheque receiving, from reading the day's cheques to locking titles,
 * storing receipts and looking up accounts, banks and kinds. The statements only work together in
 * a certain order: the titles are locked, a key is drawn with Sequence, the receipt is inserted
 * with it, and the links then refer to that key. Parameter and column names are part of the
 * contract, since the calling code binds and reads by name. The two account statements are built
 * from one shared condition, defined as a macro and removed again after its last use.
 */
#pragma once

#include "foundation/RegistroSQL.h"

// The statements of the cheque receiving.
namespace RecebimentoChequeSQL {

// The cheques of the day entered after the key the settlement reserved
// (the settlement window's Q_Cheque_Pre), written through ChequePre.
inline const char *const ChequesDoDia = R"(SELECT *
  FROM KAVRO_FIN.V_CHEQUE_PRE
 WHERE SEQUENCIAL_CHEQUE_PRE > :ULTIMA_SEQUENCE
   AND DATA >= DATE_TRUNC('day', KAVRO.SYSDATE())
 ORDER BY SEQUENCIAL_CHEQUE_PRE)";

// The cheques are read through the view V_CHEQUE_PRE but stored in the table CHEQUE_PRE, so the
// target table, its key and the columns to write are spelt out here.
inline const TabelaGravada ChequePre{"KAVRO_FIN.CHEQUE_PRE",
                                     {"SEQUENCIAL_CHEQUE_PRE"},
                                     {{"CODIGO_EMPRESA"},
                                      {"CODIGO_BANCO"},
                                      {"CODIGO_AGENCIA"},
                                      {"NUMERO_CONTA"},
                                      {"NUMERO_CHEQUE"},
                                      {"CODIGO_ESPECIE"},
                                      {"CODIGO_BARRA"},
                                      {"VENCIMENTO_ORIGINAL"},
                                      {"VENCIMENTO"},
                                      {"CODIGO_CLIENTE"},
                                      {"CODIGO_EMPENHO"},
                                      {"PORTADOR"},
                                      {"VALOR"},
                                      {"NUMERO_COBRANCA"},
                                      {"CODIGO_REPRESENTANTE"},
                                      {"SEQUENCIAL_CONTA_CORRENTE"}}};

// The titles of the work rows, locked for the settlement (in key order, so
// two sessions locking titles they share never wait on each other in a
// circle); a title settled meanwhile by someone else comes back with its
// settlement date.
inline const char *const TravaTitulosTrabalho = R"(SELECT T.NUMERO_TITULO, T.DATA_BAIXA
  FROM KAVRO_FIN.TITULO_RECEBER T
 WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT SEQUENCIAL_TITULO_RECEBER FROM KAVRO_FIN.WORK_RECEBIMENTO)
 ORDER BY T.SEQUENCIAL_TITULO_RECEBER
   FOR UPDATE)";

// The alias is the field name GravaRecebimentoCheques reads. NEXTVAL is not undone by a rollback,
// so a cancelled receipt leaves a gap in the keys; code must not count on them being consecutive.
inline const char *const Sequence = R"(SELECT NEXTVAL('kavro_fin.sq_recebimento_titulo_cheque') AS sequence)";

// The key arrives as a parameter instead of being drawn here, because the links inserted
// afterwards need to know it. The columns are not grouped by meaning (CONTA_ACRESCIMO1 stands
// apart from the other accounts), and VALUES follows the same order: a column added to one list
// must go to the same place in the other.
inline const char *const InsereRecebimento = R"(INSERT INTO KAVRO_FIN.RECEBIMENTO_TITULO_CHEQUE
       (ID_RECEBIMENTO_TITULO_CHEQUE,
        SEQUENCIAL_TITULO_RECEBER,
        CONTA_ACRESCIMO1,
        CODIGO_TIPO_BAIXA,
        VALOR_BRUTO,
        VALOR_LIQUIDO,
        ACRESCIMO1,
        ACRESCIMO2,
        DESCONTO1,
        DESCONTO2,
        DATA,
        CONTA_ACRESCIMO2,
        CONTA_DESCONTO1,
        CONTA_DESCONTO2)
VALUES (:ID_RECEBIMENTO_TITULO_CHEQUE,
        :SEQUENCIAL_TITULO_RECEBER,
        :CONTA_ACRESCIMO1,
        :CODIGO_TIPO_BAIXA,
        :VALOR_BRUTO,
        :VALOR_LIQUIDO,
        :ACRESCIMO1,
        :ACRESCIMO2,
        :DESCONTO1,
        :DESCONTO2,
        :DATA,
        :CONTA_ACRESCIMO2,
        :CONTA_DESCONTO1,
        :CONTA_DESCONTO2))";

// The link's own key is drawn inside the statement because the calling code never needs it. It
// runs once for each pair of receipt and cheque, so a receipt paid with 3 cheques executes it
// three times with the same receipt key.
inline const char *const InsereLink = R"(INSERT INTO KAVRO_FIN.LINK_RECEBIMENTO_CHEQUE
       (ID_LINK_RECEBIMENTO_CHEQUE,
        ID_RECEBIMENTO_TITULO_CHEQUE,
        SEQUENCIAL_CHEQUE_PRE)
VALUES (NEXTVAL('kavro_fin.sq_link_recebimento_cheque'),
        :ID_RECEBIMENTO_TITULO_CHEQUE,
        :SEQUENCIAL_CHEQUE_PRE))";

// The net total of the titles being received.
inline const char *const Total = R"(SELECT SUM(VALOR_LIQUIDO) VALOR_LIQUIDO
  FROM KAVRO_FIN.WORK_RECEBIMENTO)";

// The reader settings of this company and workstation.
inline const char *const ParametroPerifericos = R"(SELECT /*PRG #6018 */
       TIPO_LEITOR,
       PORTA_LEITOR,
       BITS_SEGUNDOS_LEITOR,
       BITS_DADOS_LEITOR,
       BITS_PARADA_LEITOR,
       PARIDADE_LEITOR,
       CONTROLE_FLUXO_LEITOR
  FROM KAVRO_PCP.PARAMETRO_BALANCA
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND ESTACAO = :ESTACAO)";

// The receiving account of the write-off type and whether it may change.
inline const char *const ContaTipoBaixa = R"(SELECT CC.NUMERO_CONTA,
       TB.PERMITE_ALTERAR_CONTA
  FROM KAVRO_FIN.TIPO_BAIXA TB
  LEFT JOIN KAVRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = TB.SEQUENCIAL_CONTA_CORRENTE
 WHERE TB.CODIGO_TIPO_BAIXA = :TIPO_BAIXA)";

// Accounts that may receive: active, of the local company or its branches
// when the configuration limits them, allowed for the write-off type.
#define RECEBIMENTO_CHEQUE_CONTAS_VALIDAS                                                                     \
    "  FROM KAVRO_FIN.CONTA_CORRENTE CC\n"                                                                    \
    "  JOIN KAVRO_FIN.AGENCIA A ON A.CODIGO_BANCO = CC.CODIGO_BANCO AND A.CODIGO_AGENCIA = CC.CODIGO_AGENCIA\n" \
    "  JOIN KAVRO_FIN.BANCO B ON B.CODIGO_BANCO = CC.CODIGO_BANCO\n"                                          \
    " WHERE CC.ATIVA = 'S'\n"                                                                                 \
    "   AND (COALESCE(:UTILIZA_EMPRESA_LOCAL, 0) <> 1\n"                                                      \
    "        OR CC.CODIGO_EMPRESA = :EMPRESA_LOCAL\n"                                                         \
    "        OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA\n"                                              \
    "                                   FROM KAVRO_FIS.FILIAL F\n"                                            \
    "                                  WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA_LOCAL))\n"                    \
    "   AND KAVRO_FIN.PKG_TIPO_BAIXA__PERMISSAO_CONTA_CORRENTE(:TIPO_BAIXA, CC.SEQUENCIAL_CONTA_CORRENTE) = 1\n"

// With the setting at 1 and local company 5, an account passes when it belongs to 5 or to a
// company that has 5 as a branch in FILIAL; with 0 or null, accounts of other companies pass too.
// The joins to agency and bank are inner, so an account lacking either is not found. In the
// ordering, the type's own account gets 0 and the rest 1; if the type has no account, the
// comparison is null, all get 1 and the lowest key wins. Adjacent literals are joined as they
// stand, so each line needs its own line break or space.
inline const char *const ContaValida = "SELECT CC.SEQUENCIAL_CONTA_CORRENTE,\n"
                                       "       CC.NOME AS NOME_CONTA,\n"
                                       "       CC.CODIGO_BANCO,\n"
                                       "       B.NOME AS NOME_BANCO,\n"
                                       "       CC.CODIGO_AGENCIA,\n"
                                       "       A.NOME AS NOME_AGENCIA\n" RECEBIMENTO_CHEQUE_CONTAS_VALIDAS
                                       "   AND CC.NUMERO_CONTA = :NUMERO_CONTA\n"
                                       // Accounts of different banks may share a number: the
                                       // write-off type's own account comes first.
                                       " ORDER BY CASE WHEN CC.SEQUENCIAL_CONTA_CORRENTE =\n"
                                       "                    (SELECT TB.SEQUENCIAL_CONTA_CORRENTE FROM KAVRO_FIN.TIPO_BAIXA TB\n"
                                       "                      WHERE TB.CODIGO_TIPO_BAIXA = :TIPO_BAIXA) THEN 0 ELSE 1 END,\n"
                                       "          CC.SEQUENCIAL_CONTA_CORRENTE";

// Shares the conditions of ContaValida, so the list offers only accounts the write-off type
// accepts. The name is matched from its start, ignoring case: "cai" finds "Caixa Central" but not
// "Conta Caixa", and an empty text finds every account that has a name. The quoted aliases keep
// their capitals and accents, and the number must stay first because PesquisaContaRecebimento asks
// for column 1.
inline const char *const PesquisaConta = "SELECT CC.NUMERO_CONTA AS \"Conta\",\n"
                                         "       CC.NOME AS \"Nome\",\n"
                                         "       A.NOME AS \"Agência\",\n"
                                         "       B.NOME AS \"Banco\"\n" RECEBIMENTO_CHEQUE_CONTAS_VALIDAS
                                         "   AND UPPER(CC.NOME) LIKE UPPER(:WordSearch) || '%'\n"
                                         " ORDER BY CC.NOME";

#undef RECEBIMENTO_CHEQUE_CONTAS_VALIDAS

// Here the name comes first and the code second, the reverse of PesquisaConta, so a caller wanting
// the code must ask for the second column. The typed text again matches only the beginning of the
// name.
inline const char *const PesquisaBanco = R"(SELECT NOME AS "Banco",
       CODIGO_BANCO AS "Código"
  FROM KAVRO_FIN.BANCO
 WHERE UPPER(NOME) LIKE UPPER(:WordSearch) || '%'
 ORDER BY NOME)";

// Takes no :WordSearch parameter, unlike the other look-ups: the whole list comes back, ordered by
// description, with the code in the second column.
inline const char *const PesquisaEspecie = R"(SELECT DESCRICAO AS "Descrição",
       CODIGO_ESPECIE AS "Código"
  FROM KAVRO_FIN.ESPECIE_TITULO
 ORDER BY DESCRICAO)";

} // namespace RecebimentoChequeSQL
