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

-- Entry note 6001: carcaças bought from a supplier; the reception split them
-- into traseiros (a child of the carcaça) and one whole carcaça.
INSERT INTO kavro_mat.produto (codigo_produto, descricao, codigo_material, expede_por_composicao,
    conta_quantidade_expedida) VALUES
    (1006, 'Dianteiro bovino resfriado', 12, 0, 1),
    (1007, 'Kit traseiro e dianteiro', 12, 1, 0);
UPDATE kavro_mat.produto SET expede_por_composicao = 0, conta_quantidade_expedida = 1 WHERE codigo_produto = 1003;
UPDATE kavro_mat.produto SET expede_por_composicao = 0, conta_quantidade_expedida = 0 WHERE codigo_produto = 1002;
INSERT INTO kavro_mat.composicao (codigo_produto_pai, codigo_produto_filho, quantidade, codigo_almoxarifado) VALUES
    (1002, 1003, 2, 4),
    (1002, 1006, 2, 4),
    (1002, 1007, 1, 4),
    (1007, 1003, 1, 4),
    (1007, 1006, 1, 4);
INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, id_entidade, nota_entrada, serie,
    data_entrada) VALUES (6001, 1, 9001, 88120, '1', '2026-11-19 07:45:00');
INSERT INTO kavro_ven.recepcao_produto (id_recepcao_produto, id_entidade, numero_nota, serie) VALUES (7001, 9001, 88120, '1');
INSERT INTO kavro_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, codigo_produto,
    codigo_almoxarifado, quantidade, peso) VALUES
    (700101, 7001, 1003, 3, 4, 236.000),
    (700102, 7001, 1003, 3, NULL, 60.500),
    (700103, 7001, 1007, 3, 9, 118.000),
    (700104, 7001, 1002, 3, 1, 240.000);

-- Production table 3002: deboning of carcaças into traseiros and dianteiros.
INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, operacao, data_criacao, codigo_produto) VALUES
    (3002, 1, 'D', '2026-11-19 16:20:00', NULL);
INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_produto) VALUES (30021, 3002, 1002);
INSERT INTO kavro_pcp.tipo_movimento (id_tipo_movimento, descricao, classificacao) VALUES
    (1, 'Saída por reclassificação', 'R'),
    (2, 'Saída por perda', 'P');
INSERT INTO kavro_pcp.movimento_tabela_pcp (id_movimento_tabela_pcp, id_tabela_pcp, operacao, id_tipo_movimento,
    codigo_produto, quantidade, quantidade_peso) VALUES
    (300201, 3002, 'S', 1, 1003, 1, 61.200),
    (300202, 3002, 'S', 1, 1003, 1, 59.800),
    (300203, 3002, 'S', 1, 1006, 1, 55.000),
    (300204, 3002, 'S', 2, 1006, 1, 3.000),  -- a loss: not reclassified
    (300205, 3002, 'S', 1, 1006, 0, 0),      -- nothing weighed
    (300206, 3002, 'E', 1, 1006, 1, 50.000); -- an entry
INSERT INTO kavro_pec.pesagem_desossa (id_pesagem_desossa, id_movimento_tabela_pcp, peso) VALUES
    (1, 300201, 61.200), (2, 300202, 59.800), (3, 300203, 55.000), (4, 300204, 3.000), (5, 300205, 0),
    (6, 300206, 50.000);
