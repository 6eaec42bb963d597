-- Demo receivables of the receivables list: one title of every origin and
-- approval state, open, overdue and settled (the tests fix the server's day
-- at 17/12/2026), with the customers, agents and account groups they use.
--   6451 D pending, not yet due (ANA's)     6452 P overdue, outside the flow
--   6453 F settled (BRUNO's)                6454 T sent for approval
--   6455 A settled and overdue, approved    6456 M overdue, refused
--   6457 O conversion, not yet due          6458 D of company 2 (ELIAS's)

INSERT INTO kavro_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) VALUES
    (6451, 'Receitas operacionais', 'R'),
    (6452, 'Receitas não operacionais', 'I'),
    (6453, 'Despesas administrativas', 'D')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, codigo_grupo_empenho) VALUES
    ('3.5.01', 'Receita de vendas', 1, 1, 6451),
    ('3.5.02', 'Outras receitas', 1, 1, 6452),
    ('3.5.90', 'Receitas (grupo)', 1, 1, 6451)
ON CONFLICT DO NOTHING;
UPDATE kavro_ger.empenho SET codigo_grupo_empenho = 6453 WHERE codigo_empenho = '500' AND codigo_grupo_empenho IS NULL;

-- The unified chart's accounts: 3.5.01 takes cost objects (100 allowed),
-- 3.5.90 has an account below it.
INSERT INTO kavro_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, conta_pai,
    possui_centro_custo) VALUES
    (6451, 1, '3.5.01', 'Receita de vendas', NULL, 1),
    (6452, 1, '3.5.02', 'Outras receitas', NULL, 0),
    (6453, 1, '3.5.90', 'Receitas (grupo)', NULL, 0),
    (6454, 1, '3.5.91', 'Receitas (conta filha)', 6453, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo) VALUES (6451, 100)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, nome, ativa) VALUES
    (6451, 6451, 'Comercial Horizonte Ltda', 1),
    (6452, 6452, 'Agropecuária Pampa Ltda', 0),
    (6453, 6453, 'PAULO REPRESENTAÇÕES', 1),
    (6454, 6454, 'RITA REPRESENTAÇÕES', 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, id_entidade) VALUES
    (6451, 'Comercial Horizonte Ltda', 'Horizonte', 6451),
    (6452, 'Agropecuária Pampa Ltda', 'Pampa', 6452)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.representante (codigo_representante, razao_social, id_entidade) VALUES
    (6451, 'PAULO REPRESENTAÇÕES', 6453),
    (6452, 'RITA REPRESENTAÇÕES', 6454)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.bordero (sequencial_bordero, data) VALUES (6451, DATE '2026-12-01') ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente,
    numero_titulo, sequencial_especie_titulo, origem, manual, codigo_empenho, codigo_indice, data_emissao,
    data_vencimento_original, data_vencimento, valor, data_baixa, valor_recebido, codigo_tipo_baixa, usuario_baixa,
    situacao_aprovacao, data_aprovacao, usuario_aprovacao, usuario_criacao, data_criacao, numero_titulo_banco,
    codigo_representante, sequencial_bordero) VALUES
    (6451, 1, 1, 6451, 'RC-6451', 1, 'D', 1, '3.5.01', 1, DATE '2026-12-10', DATE '2027-01-15', DATE '2027-01-15',
     1500.00, NULL, 0, NULL, NULL, 'P', NULL, NULL, 'ANA', TIMESTAMP '2026-12-10 09:00:00', '00006451', 6451, 6451),
    (6452, 1, 1, 6451, 'RC-6452', 1, 'P', 0, '3.5.01', 1, DATE '2026-10-10', DATE '2026-11-10', DATE '2026-11-10',
     820.40, NULL, 0, NULL, NULL, NULL, NULL, NULL, 'CARLA', TIMESTAMP '2026-10-10 14:30:00', NULL, NULL, NULL),
    (6453, 1, 1, 6451, 'RC-6453', 1, 'F', 0, '3.5.01', 1, DATE '2026-11-05', DATE '2026-12-05', DATE '2026-12-05',
     2300.00, DATE '2026-12-05', 2300.00, 1, 'BRUNO', NULL, NULL, NULL, 'BRUNO', TIMESTAMP '2026-11-05 08:00:00',
     '00006453', NULL, NULL),
    (6454, 1, 1, 6451, 'RC-6454', 1, 'T', 0, '3.5.02', 1, DATE '2026-12-01', DATE '2027-02-01', DATE '2027-02-01',
     5000.00, NULL, 0, NULL, NULL, 'N', NULL, NULL, 'ANA', TIMESTAMP '2026-12-01 10:00:00', NULL, NULL, NULL),
    (6455, 1, 1, 6451, 'RC-6455', 1, 'A', 0, '3.5.01', 1, DATE '2026-09-01', DATE '2026-10-01', DATE '2026-10-01',
     750.00, DATE '2026-10-20', 750.00, 1, 'CARLA', 'A', TIMESTAMP '2026-09-02 11:00:00', 'DIEGO', 'ANA',
     TIMESTAMP '2026-09-01 16:00:00', NULL, NULL, NULL),
    (6456, 1, 1, 6452, 'RC-6456', 1, 'M', 0, '3.5.01', 1, DATE '2026-11-01', DATE '2026-12-01', DATE '2026-12-01',
     430.00, NULL, 0, NULL, NULL, 'R', TIMESTAMP '2026-11-03 15:00:00', 'DIEGO', 'ANA', TIMESTAMP '2026-11-01 08:30:00',
     NULL, NULL, NULL),
    (6457, 1, 1, 6451, 'RC-6457', 4, 'O', 0, '3.5.01', 1, DATE '2026-12-15', DATE '2027-01-20', DATE '2027-01-20',
     990.00, NULL, 0, NULL, NULL, NULL, NULL, NULL, 'BRUNO', TIMESTAMP '2026-12-15 17:45:00', NULL, NULL, NULL),
    (6458, 2, 2, 6451, 'RC-6458', 1, 'D', 1, '3.5.01', 1, DATE '2026-12-12', DATE '2027-01-05', DATE '2027-01-05',
     310.00, NULL, 0, NULL, NULL, 'P', NULL, NULL, 'ELIAS', TIMESTAMP '2026-12-12 12:00:00', NULL, NULL, NULL)
ON CONFLICT DO NOTHING;
