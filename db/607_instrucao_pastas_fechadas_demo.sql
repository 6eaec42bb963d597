-- Demo of the closed folders: duplicatas go to the bank in a remittance;
-- shipment 6071 carried order 5502 and is closed, shipment 6072 (order
-- 5503) is still open.
UPDATE kavro_fin.especie_titulo SET remessa_bancaria = 1 WHERE codigo_especie = 'DM';

INSERT INTO kavro_ven.romaneio (sequencial_romaneio) VALUES (6071), (6072) ON CONFLICT DO NOTHING;
UPDATE kavro_ven.romaneio SET data_baixa = TIMESTAMP '2026-12-15 17:30:00' WHERE sequencial_romaneio = 6071;
INSERT INTO kavro_ven.item_romaneio (sequencial_romaneio, numero_pedido, sequencial_item) VALUES
    (6071, 5502, 1), (6072, 5503, 1)
ON CONFLICT DO NOTHING;
