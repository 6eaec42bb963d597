-- Demo: cancellations a payable's history tabs list. Title 5001: its
-- modality 5001 was sent in batch 1001 (rejected by the bank) and the sending
-- cancelled; title 5909: a settlement of 50,00 cancelled before it was paid
-- again.
INSERT INTO kavro_fin.historico_cancelamento_pagfor (id_historico_cancelamento_pagfor, sequencial_pagamento,
    id_titulo_pagar_modalidade, retorno, data_baixa, usuario_cancelamento, data_cancelamento)
VALUES (1, 1001, 5001, 'R', NULL, 'ANA', TIMESTAMP '2026-12-17 15:20:00')
ON CONFLICT DO NOTHING;
SELECT setval('kavro_fin.sq_historico_cancelamento_pagfor',
              GREATEST((SELECT MAX(id_historico_cancelamento_pagfor) FROM kavro_fin.historico_cancelamento_pagfor), 1)::bigint);

INSERT INTO kavro_fin.historico_cancelamento_liquida (id_historico_cancelamento, tipo, id_documento, data_criacao,
    usuario, data, valor)
VALUES (9430, 'P', 5909, TIMESTAMP '2026-12-08 16:40:00', 'CARLA', DATE '2026-12-08', 50)
ON CONFLICT DO NOTHING;

-- Demo: the supplier advance 5903 (700,00) is apportioned to commitment 500
-- and settled 100,00 of title 5911: its "Compensação" tab shows 700,00
-- compensated by 100,00, balance 600,00.
INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor,
    observacao)
VALUES (59030, 5903, '500', 700.00, 'Adiantamento a fornecedor')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.pagamento_tit_com_adiantamento (id_pagamento_tit_com_adiantamento, sequencial_titulo_pagar,
    sequencial_titulo_adiantamento, valor_pago)
VALUES (9431, 5911, 5903, 100.00)
ON CONFLICT DO NOTHING;
