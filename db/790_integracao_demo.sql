-- Demo rows of the integration console and of the reclassification webhook.
--
-- The webhook receiver: its address is the demo's, tests point it at their
-- stand-in server. The account is the demo receiver's; a real installation
-- registers its own.
INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome, url, usuario, senha) VALUES
    (780, 'QuorvaneWebhooks', 'https://127.0.0.1:8443/', 'valtrino.demo', 'demo-webhook-2026');
INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure,
    frequencia, resolve_automatico) VALUES
    (780, 780, 'Reclassificacao', 'webhooks/reclassificacao', 0, 0);

INSERT INTO kavro_mat.material (codigo_material, descricao, tipo_item_efd) VALUES
    (10, 'Bovino para abate', '00'),
    (11, 'Carcaça bovina', '04'),
    (12, 'Traseiro bovino', '04'),
    (13, 'Embalagem plástica', NULL);
INSERT INTO kavro_mat.produto (codigo_produto, descricao, codigo_material) VALUES
    (1001, 'Boi gordo em pé', 10),
    (1002, 'Carcaça bovina resfriada', 11),
    (1003, 'Traseiro serrote resfriado', 12),
    (1004, 'Carcaça bovina congelada', 11),
    (1005, 'Saco plástico 50 kg', 13);
INSERT INTO kavro_mat.movimento_conta (id_movimento_conta, codigo_produto, codigo_almoxarifado) VALUES
    (5001, 1002, 3),
    (5002, 1004, 3),
    (5003, 1005, 3);

-- Shipment 4501: the traseiro shipped from batches that entered as carcaça
-- (two batches reclassified, one shipped as it entered).
-- Shipment 4502: every batch shipped as it entered: nothing to reclassify.
-- Shipment 4503: only packaging, no EFD item type: no reclassification.
INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (4501, 1), (4502, 1), (4503, 1);
INSERT INTO kavro_ven.pedido (numero_pedido, codigo_empresa, sequencial_romaneio, data_emissao) VALUES
    (45011, 1, 4501, '2026-11-20 08:30:00'),
    (45021, 1, 4502, '2026-11-21 10:00:00'),
    (45031, 1, 4503, '2026-11-22 11:15:00');
INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, codigo_produto) VALUES
    (45011, 1, 1003),
    (45011, 2, 1002),
    (45021, 1, 1004),
    (45031, 1, 1005);
INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido_lote, numero_pedido, sequencial_item, codigo_produto,
    codigo_almoxarifado, peso, id_movimento_conta_entrada) VALUES
    (4501101, 45011, 1, 1003, 3, 120.500, 5001),
    (4501102, 45011, 1, 1003, 3, 118.250, 5001),
    (4501201, 45011, 2, 1002, 3, 240.000, 5001),
    (4502101, 45021, 1, 1004, 3, 250.000, 5002),
    (4503101, 45031, 1, 1005, 3, 50.000, 5003);

-- Production table 3001: carcaça resfriada reclassified as congelada.
INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, operacao, data_criacao, codigo_produto) VALUES
    (3001, 1, 'C', '2026-11-18 14:00:00', 1004);
INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_produto) VALUES (30011, 3001, 1002);
INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, id_ordem_producao, codigo_produto, codigo_almoxarifado, peso) VALUES
    (3001101, 30011, 1002, 5, 250.000),
    (3001102, 30011, 1002, 5, 245.500);
