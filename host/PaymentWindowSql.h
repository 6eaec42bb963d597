#pragma once

// The payment window's item statement (SQLArquivo): every item of one batch,
// titles and transfers, with every column any remittance layout reads (the
// consolidated view of db/300_pagamento_eletronico.sql), as the derived table V
// so that the generators can append their lote conditions after it.
inline constexpr const char *SQLArquivoPagamento = R"(SELECT V.*
  FROM (SELECT I.*
          FROM KAVRO_FIN.V_ITEM_REMESSA_PAGAMENTO I
         WHERE I.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO
           AND I.DATA_PAGAMENTO_LOTE = :DATA_PAGAMENTO
         ORDER BY I.TIPO, I.SEQUENCIAL_ITEM_PAGAMENTO) V)";
