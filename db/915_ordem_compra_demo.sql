-- Demo purchase orders and their approval.
--
-- Approvers: ANA signs up to 20,000.00 of company 1 (minimum 1,000.00) and up
-- to 5,000.00 of company 2 (minimum 1,000.00); CARLA up to 100,000.00 of
-- company 1; DIEGO up to 15,000.00 of company 1 (minimum 500.00). Company 1
-- needs two signatures and does not use the minimum; company 2 needs one and
-- uses it.
--
-- Pending orders (year 2026, foreseen total):
--   3303 company 1, Paulista Grãos, process 2026/42, 850.00, no signature;
--   3304 company 1, Aurora, no process, 4,200.00, no signature, one item refused;
--   3305 company 1, Boa Viagem, process 2026/43, 12,500.00, signed by DIEGO;
--   3306 company 2, Aurora, 600.00 (below ANA's minimum there);
--   3307 company 2, Paulista Grãos, 2,500.00;
--   3308 company 1, Aurora, 60,000.00 (above ANA's and DIEGO's limits).
-- Not listed: 3309 (approved), 3310 (sent), 3311 (outside the workflow).
-- The invoice 9402 (payable 5928) delivered 3301 (process 2026/41, signed by
-- CARLA) and 3302 (no process, signed by DIEGO); the invoices 9150 and 9151
-- delivered the older orders 3290 and 3291.

INSERT INTO kavro_mat.parametro_materiais (codigo_empresa, utiliza_alcada_minimo, quantidade_assinaturas) VALUES
    (1, 0, 2), (2, 1, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.alcada_ordem_compra (usuario, codigo_empresa, valor_limite, valor_minimo) VALUES
    ('ANA', 1, 20000.00, 1000.00), ('ANA', 2, 5000.00, 1000.00),
    ('CARLA', 1, 100000.00, 0), ('DIEGO', 1, 15000.00, 500.00)
ON CONFLICT DO NOTHING;

UPDATE kavro_mat.material SET estoque_minimo = 40, lead_time = 7, icms_entrada = 12, ipi_entrada = 0, icms_saida = 18,
       ipi_saida = 0 WHERE codigo_material = 75001 AND estoque_minimo IS NULL;
UPDATE kavro_mat.material SET estoque_minimo = 25, lead_time = 10, icms_entrada = 12, ipi_entrada = 0, icms_saida = 18,
       ipi_saida = 0 WHERE codigo_material = 75004 AND estoque_minimo IS NULL;
UPDATE kavro_mat.fornecedor SET nome_vendedor = 'Rogério' WHERE codigo_fornecedor = 10 AND nome_vendedor IS NULL;

INSERT INTO kavro_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor, data_emissao,
    ano_processo, numero_processo, valor_total, frete, ipi, valor_acrescimos, valor_descontos, enviada, aprovado,
    justificativa_baixa, codigo_indice, workflow) VALUES
    (2026, 3290, 1, 10,   '2026-06-02', 2026, 31, 1700.00,   0,      0,  NULL, NULL,  1, 'S', NULL, 1, 1),
    (2026, 3291, 1, 7051, '2026-09-15', 2026, 35, 1350.00,   50.00,  0,  NULL, NULL,  1, 'S', NULL, 1, 1),
    (2026, 3301, 1, 10,   '2026-11-20', 2026, 41, 1950.00,   50.00,  0,  NULL, NULL,  1, NULL, NULL, 1, 1),
    (2026, 3302, 1, 10,   '2026-11-22', NULL, NULL, 1240.00, 0,      0,  NULL, NULL,  1, NULL, NULL, 1, 1),
    (2026, 3303, 1, 7051, '2026-12-01', 2026, 42, 880.00,    30.00,  0,  NULL, NULL,  0, NULL, NULL, 1, 1),
    (2026, 3304, 1, 10,   '2026-12-02', NULL, NULL, 4410.00, 100.00, 150.00, 10.00, 50.00, NULL, NULL,
     'Reposição de estoque', 1, 1),
    (2026, 3305, 1, 11,   '2026-12-03', 2026, 43, 12500.00,  0,      0,  NULL, NULL,  0, NULL, NULL, 1, 1),
    (2026, 3306, 2, 10,   '2026-12-04', NULL, NULL, 600.00,  0,      0,  NULL, NULL,  0, NULL, NULL, 1, 1),
    (2026, 3307, 2, 7051, '2026-12-05', NULL, NULL, 2500.00, 0,      0,  NULL, NULL,  0, NULL, NULL, 2, 1),
    (2026, 3308, 1, 10,   '2026-12-06', NULL, NULL, 60000.00, 0,     0,  NULL, NULL,  0, NULL, NULL, 1, 1),
    (2026, 3309, 1, 10,   '2026-12-07', NULL, NULL, 900.00,  0,      0,  NULL, NULL,  0, 'S', NULL, 1, 1),
    (2026, 3310, 1, 10,   '2026-12-08', NULL, NULL, 900.00,  0,      0,  NULL, NULL,  1, NULL, NULL, 1, 1),
    (2026, 3311, 1, 10,   '2026-12-09', NULL, NULL, 900.00,  0,      0,  NULL, NULL,  0, NULL, NULL, 1, 0)
ON CONFLICT DO NOTHING;

-- The orders above are stored with their totals, and some are decided: the
-- items are written as they stand, without the triggers that move an
-- order's total and guard a decided order's items.
ALTER TABLE kavro_mat.item_compra DISABLE TRIGGER item_compra_total_ordem;
ALTER TABLE kavro_mat.item_compra DISABLE TRIGGER item_compra_altera_valor;
INSERT INTO kavro_mat.item_compra (id_item_compra, ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade,
    valor_unitario, valor_total, aprovado, usuario) VALUES
    (915001, 2026, 3290, 75001, 20, 85.00, 1700.00, 1, 'BRUNO'),
    (915002, 2026, 3291, 75001, 15, 86.6667, 1300.00, 1, 'BRUNO'),
    (915011, 2026, 3301, 75001, 10, 90.00, 900.00, NULL, 'BRUNO'),
    (915012, 2026, 3301, 75004, 10, 100.00, 1000.00, NULL, 'BRUNO'),
    (915021, 2026, 3302, 75002, 40, 31.00, 1240.00, NULL, 'BRUNO'),
    (915031, 2026, 3303, 75001, 10, 85.00, 850.00, NULL, 'BRUNO'),
    (915041, 2026, 3304, 75003, 20, 110.00, 2200.00, 0, 'BRUNO'),
    (915042, 2026, 3304, 75004, 20, 102.50, 2000.00, NULL, 'BRUNO'),
    (915051, 2026, 3305, 75003, 100, 125.00, 12500.00, NULL, 'BRUNO'),
    (915061, 2026, 3306, 75002, 20, 30.00, 600.00, NULL, 'BRUNO'),
    (915071, 2026, 3307, 75001, 25, 100.00, 2500.00, NULL, 'BRUNO'),
    (915081, 2026, 3308, 75004, 500, 120.00, 60000.00, NULL, 'BRUNO'),
    (915091, 2026, 3309, 75002, 30, 30.00, 900.00, 1, 'BRUNO'),
    (915101, 2026, 3310, 75002, 30, 30.00, 900.00, NULL, 'BRUNO'),
    (915111, 2026, 3311, 75002, 30, 30.00, 900.00, NULL, 'BRUNO')
ON CONFLICT DO NOTHING;
ALTER TABLE kavro_mat.item_compra ENABLE TRIGGER item_compra_total_ordem;
ALTER TABLE kavro_mat.item_compra ENABLE TRIGGER item_compra_altera_valor;
-- 3304's second item carries a discount (20 x 102.50 = 2,050.00, total 2,000.00).

INSERT INTO kavro_mat.aprovacao_ordem_compra (sequencial_aprovacao_ordem, ano_ordem_compra, numero_ordem_compra, usuario,
    situacao, prioridade, data) VALUES
    (1, 2026, 3290, 'CARLA', 'S', NULL, '2026-06-03 10:00'),
    (2, 2026, 3290, 'DIEGO', 'S', NULL, '2026-06-03 11:00'),
    (3, 2026, 3291, 'CARLA', 'S', NULL, '2026-09-16 10:00'),
    (4, 2026, 3291, 'DIEGO', 'S', NULL, '2026-09-16 11:00'),
    (5, 2026, 3301, 'CARLA', 'S', NULL, '2026-11-21 09:30'),
    (6, 2026, 3302, 'DIEGO', 'S', NULL, '2026-11-23 14:10'),
    (7, 2026, 3305, 'DIEGO', 'S', NULL, '2026-12-03 16:00'),
    (8, 2026, 3309, 'CARLA', 'S', NULL, '2026-12-07 10:00'),
    (9, 2026, 3309, 'DIEGO', 'S', NULL, '2026-12-07 11:00')
ON CONFLICT DO NOTHING;

-- Deliveries: two older invoices (the approval's invoice 9402 is in 940).
INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, situacao, data_entrada) VALUES
    (9150, 1, 'F', '2026-06-20'), (9151, 1, 'F', '2026-10-02')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.ordem_compra_entregue (id_ordem_compra_entregue, sequencial_nota_entrada, numero_ordem_compra,
    ano_ordem_compra) VALUES
    (9150, 9150, 3290, 2026), (9151, 9151, 3291, 2026)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, quantidade,
    valor_unitario) VALUES
    (915001, 9150, 75001, 20, 85.00),
    (915002, 9151, 75001, 15, 86.6667),
    (915003, 9402, 75001, 10, 90.00),
    (915004, 9402, 75004, 10, 100.00),
    (915005, 9402, 75002, 40, 31.00)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.participante_compra (ano_processo, numero_processo, codigo_fornecedor, vendedor) VALUES
    (2026, 35, 7051, 'Marta Lopes')
ON CONFLICT DO NOTHING;

-- Requests of the processes and two without one, from May to December.
INSERT INTO kavro_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, codigo_material, data,
    previsao_entrega, quantidade, observacao, uso_interno, codigo_objeto_custo, codigo_empenho, codigo_funcionario,
    autorizante, ano_processo, numero_processo) VALUES
    (2026, 12, 1, 75001, '2026-05-18', '2026-06-10', 20, 'Reposição mensal', 'Silo 2', 101, '500', 7651, 'CARLA', 2026, 31),
    (2026, 25, 1, 75001, '2026-09-01', '2026-09-20', 15, 'Reposição mensal', NULL, 101, '500', 7651, 'CARLA', 2026, 35),
    (2026, 40, 1, 75001, '2026-11-10', '2026-11-30', 10, 'Ração do confinamento', 'Lote 7', 101, '500', 7651, 'CARLA',
     2026, 41),
    (2026, 41, 1, 75004, '2026-11-10', '2026-11-30', 10, 'Ração do confinamento', NULL, 102, '500', 7651, 'CARLA', 2026, 41),
    (2026, 44, 1, 75001, '2026-11-25', '2026-12-15', 10, 'Estoque de segurança', NULL, 101, '500', 5101, 'DIEGO', 2026, 42),
    (2026, 45, 1, 75003, '2026-11-28', '2026-12-20', 100, 'Fábrica de ração', NULL, 102, '500', 5101, 'DIEGO', 2026, 43),
    (2026, 46, 1, 75001, '2026-12-04', '2026-12-28', 8, 'Pedido sem processo', NULL, 101, '500', 7651, NULL, NULL, NULL)
ON CONFLICT DO NOTHING;

-- Quotations: process 2026/42 in the old proposal table and in the
-- quotation tables (Paulista Grãos won; Aurora quoted; Boa Viagem's zero
-- price is not a proposal).
INSERT INTO kavro_mat.forma_pagamento (codigo_forma_pagamento, descricao) VALUES (1, 'BOLETO'), (2, 'DEPÓSITO')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.pagamento_compra (id_pagamento_compra, ano_processo, numero_processo, codigo_fornecedor,
    codigo_forma_pagamento, data, percentual_pagamento) VALUES
    (915001, 2026, 42, 7051, 1, '2026-12-20', 50),
    (915002, 2026, 42, 7051, 1, '2027-01-20', 50),
    (915003, 2026, 43, 11, 2, NULL, 100)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.proposta_compra (sequencial_proposta_compra, ano_processo, numero_processo, codigo_material,
    codigo_fornecedor, quantidade, quantidade_compra, valor_unitario, prazo_entrega, valor_frete, percentual_ipi, marca,
    vencedor, justificativa) VALUES
    (915001, 2026, 42, 75001, 7051, 10, 10, 85.00, 5, 30.00, 0, 'Safra 2026', 1, 'Menor preço'),
    (915002, 2026, 42, 75001, 10, 10, 10, 91.50, 3, 0, 0, NULL, 0, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.condicao_pagamento_compra (id_condicao_pagamento_compra, descricao) VALUES (1, '30/60 DIAS')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) VALUES (915001, 2026, 42)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor,
    prazo_entrega, valor_frete, tipo_frete, id_condicao_pagamento_compra) VALUES
    (915001, 915001, 7051, 5, 30.00, 'CIF', NULL),
    (915002, 915001, 10, 3, 0, 'FOB', 1),
    (915003, 915001, 11, 8, 0, 'FOB', NULL)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.cotacao_compra_material (id_cotacao_compra_material, id_cotacao_compra_fornecedor, codigo_material,
    quantidade, quantidade_compra, valor_unitario, vencedor, justificativa) VALUES
    (915001, 915001, 75001, 10, 10, 85.00, 1, 'Menor preço'),
    (915002, 915002, 75001, 10, 10, 91.50, 0, NULL),
    (915003, 915003, 75001, 10, 10, 0, 0, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.cotacao_compra_pagamento (id_cotacao_compra_pagamento, id_cotacao_compra_fornecedor, dias, percentual)
VALUES (915001, 915001, 30, 50), (915002, 915001, 60, 50)
ON CONFLICT DO NOTHING;

-- Stock: corn issued every month from March to November, soy for three months.
INSERT INTO kavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome) VALUES
    (9151, 1, 'ALMOXARIFADO CENTRAL'), (9152, 2, 'DEPÓSITO DA FROTA')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.saldo_estoque (codigo_almoxarifado, codigo_material, data, quantidade_entrada, quantidade_saida) VALUES
    (9151, 75001, '2026-03-01', 30, 12), (9151, 75001, '2026-04-01', 0, 14), (9151, 75001, '2026-05-01', 20, 16),
    (9151, 75001, '2026-06-01', 20, 18), (9151, 75001, '2026-07-01', 0, 20), (9151, 75001, '2026-08-01', 15, 10),
    (9151, 75001, '2026-09-01', 15, 12), (9151, 75001, '2026-10-01', 10, 8),  (9151, 75001, '2026-11-01', 10, 6),
    (9151, 75004, '2026-09-01', 40, 30), (9151, 75004, '2026-10-01', 40, 45), (9151, 75004, '2026-11-01', 60, 60)
ON CONFLICT DO NOTHING;
