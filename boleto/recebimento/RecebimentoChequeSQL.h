#pragma once

// The statements of the cheque receiving.
namespace RecebimentoChequeSQL {

inline const char *const Sequence = R"(SELECT NEXTVAL('kavro_fin.sq_recebimento_titulo_cheque') AS sequence)";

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

} // namespace RecebimentoChequeSQL
