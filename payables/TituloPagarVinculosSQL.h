#pragma once

// Statements of the read-only tabs "Conversão" and "Títulos de Adiantamento"
// of the payable detail window.

namespace TituloPagarVinculosSQL {

// The conversion the title :titulo took part in: the first item row where it
// is origin or destination (0 when none).
inline const char *const ChaveConversao = R"(SELECT COALESCE((SELECT I.ID_CONVERSAO_PAGAR
                          FROM KAVRO_FIN.ITEM_CONVERSAO_PAGAR I
                         WHERE I.SEQUENCIAL_TITULO_ORIGEM = CAST(:titulo AS numeric)
                            OR I.SEQUENCIAL_TITULO_DESTINO = CAST(:titulo AS numeric)
                         ORDER BY I.ID_ITEM_CONVERSAO_PAGAR LIMIT 1), 0) CONVERSAO)";

// The titles of the conversion :conversao on one side (%1: ORIGEM or
// DESTINO); an origin shows the value converted, a destination its value.
inline const char *const LadoConversao = R"(SELECT DISTINCT T.SEQUENCIAL_TITULO_PAGAR CHAVE, T.CODIGO_FORNECEDOR FORNECEDOR,
       T.DATA_EMISSAO EMISSAO, T.DATA_VENCIMENTO VENCIMENTO, %2 VALOR, T.CODIGO_EMPRESA_LOCAL LOCAL,
       T.CODIGO_EMPRESA EMPRESA, T.NUMERO_TITULO, C.ID_CONVERSAO_PAGAR CONVERSAO, C.DATA, E.CODIGO_ESPECIE ESP
  FROM KAVRO_FIN.TITULO_PAGAR T
  JOIN KAVRO_FIN.ITEM_CONVERSAO_PAGAR I ON I.SEQUENCIAL_TITULO_%1 = T.SEQUENCIAL_TITULO_PAGAR
  JOIN KAVRO_FIN.CONVERSAO_TITULO_PAGAR C ON C.ID_CONVERSAO_PAGAR = I.ID_CONVERSAO_PAGAR
                                        AND C.CODIGO_EMPRESA = T.CODIGO_EMPRESA
  LEFT JOIN KAVRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
 WHERE I.ID_CONVERSAO_PAGAR = :conversao
 ORDER BY 1)";

// The advances used to pay the title, with the total paid by them.
inline const char *const TitulosAdiantamento = R"(SELECT A.SEQUENCIAL_TITULO_PAGAR, A.NUMERO_TITULO, A.VALOR, A.DATA_BAIXA,
       F.RAZAO_SOCIAL, P.VALOR_PAGO, SUM(P.VALOR_PAGO) OVER () TOTAL_PAGO
  FROM KAVRO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P
  JOIN KAVRO_FIN.TITULO_PAGAR A ON A.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_ADIANTAMENTO
  LEFT JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = A.CODIGO_FORNECEDOR
 WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar
 ORDER BY A.SEQUENCIAL_TITULO_PAGAR)";

// The payables of the invoice :pb_Sequencial_Nota_Entrada: those naming it
// without a due-date row, and those linked by its due-date rows.
inline const char *const VencimentosNota = R"(SELECT CASE T.ORIGEM WHEN 'M' THEN 'Notas de Entradas' WHEN 'T' THEN 'Contatos'
                       WHEN 'A' THEN 'Adiantamentos' WHEN 'D' THEN 'Outras Despesas' WHEN 'P' THEN 'Previsões'
                       WHEN 'C' THEN 'Acadêmico' WHEN 'O' THEN 'Conversão' WHEN 'L' THEN 'Folha de Pagamento'
                       ELSE '' END ORIGEM,
       T.SEQUENCIAL_TITULO_PAGAR, E.CODIGO_ESPECIE, E.DESCRICAO, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO,
       T.VALOR, KAVRO_FIN.PKG_TITULO_PAGAR__VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, CAST(KAVRO.SYSDATE() AS date)) VALOR_ABERTO,
       KAVRO_FIN.PKG_TITULO_PAGAR__VALOR_PAGO(T.SEQUENCIAL_TITULO_PAGAR) VALOR_LIQUIDADO
  FROM KAVRO_FIN.TITULO_PAGAR T
  LEFT JOIN KAVRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
 WHERE (T.SEQUENCIAL_NOTA_ENTRADA = :pb_Sequencial_Nota_Entrada
        AND NOT EXISTS (SELECT 1 FROM KAVRO_MAT.VENCIMENTOS_NOTA V
                         WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR))
    OR T.SEQUENCIAL_TITULO_PAGAR IN (SELECT V.SEQUENCIAL_TITULO_PAGAR FROM KAVRO_MAT.VENCIMENTOS_NOTA V
                                      WHERE V.SEQUENCIAL_NOTA_ENTRADA = :pb_Sequencial_Nota_Entrada)
 ORDER BY T.DATA_EMISSAO, T.DATA_VENCIMENTO)";

} // namespace TituloPagarVinculosSQL
