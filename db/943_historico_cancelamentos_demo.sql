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
