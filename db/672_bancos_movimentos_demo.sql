-- Demo of the bank register and the movement list.
--
-- Historics: their default species; 15 is the transfer historic, 16 the
-- cheque historic whose species cannot be changed.
UPDATE kavro_fin.historico_bancario SET codigo_especie_movimento = 'CR' WHERE codigo_historico_bancario IN (10, 12);
UPDATE kavro_fin.historico_bancario SET codigo_especie_movimento = 'DB' WHERE codigo_historico_bancario IN (11, 13, 14);
INSERT INTO kavro_fin.historico_bancario (codigo_historico_bancario, descricao, codigo_especie_movimento,
    codigo_empenho, permite_alterar_especie, permite_alterar_empenho, permite_alterar_objeto_custo, transferencia) VALUES
    (15, 'Transferência entre contas', 'DB', NULL, 1, 1, 1, 1),
    (16, 'Cheque emitido', 'CHE', '500', 0, 1, 1, 0)
ON CONFLICT DO NOTHING;

-- Accounts of company 1: 6720 the movement account, 6721 another account of
-- the same number at another agency, 6722 an account in dollars.
INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito, nome, descricao, codigo_indice, ativa) VALUES
    (6720, 1, 341, '0912', '67200', '1', 'Movimento Itaú', 'Conta movimento', 1, 'S'),
    (6721, 1, 104, '1234', '67200', '7', 'Movimento Caixa', 'Conta movimento', 1, 'S'),
    (6722, 1, 341, '0912', '67220', '4', 'Itaú dólar', 'Conta em dólar', 3, 'S')
ON CONFLICT DO NOTHING;

-- Movements of account 6720 over three days (none on the 2nd):
--   1st: deposit 1000, fee 100, pre-dated cheque 501 of 200 due on the 10th,
--        cheque 502 of 50 reconciled on the 3rd, cheque 504 of 70 due on the 2nd;
--   3rd: cheque 503 of 80 reversed that day, fee 20.
INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, sequencial_conta_corrente,
    data, codigo_historico, codigo_especie_movimento, documento, complemento, nominal, valor, origem, situacao,
    data_conciliacao, data_vencimento, codigo_empenho, usuario_criacao, data_criacao) VALUES
    (6721, 1, 6720, '2026-12-01', 10, 'CR',  'DEP-1', 'Depósito inicial', NULL, 1000.00, 'B', 'L', NULL, NULL, '500', 'ANA', '2026-12-01 09:00'),
    (6722, 1, 6720, '2026-12-01', 14, 'DB',  'TAR-1', 'Tarifa', NULL, 100.00, 'B', 'L', NULL, NULL, '500', 'ANA', '2026-12-01 09:01'),
    (6723, 1, 6720, '2026-12-01', 16, 'CHE', '501', NULL, 'Distribuidora Aurora Ltda', 200.00, 'B', 'L', NULL, '2026-12-10', '500', 'ANA', '2026-12-01 09:02'),
    (6724, 1, 6720, '2026-12-01', 16, 'CHE', '502', NULL, 'Gráfica Central', 50.00, 'B', 'C', '2026-12-03', NULL, '500', 'ANA', '2026-12-01 09:03'),
    (6727, 1, 6720, '2026-12-01', 16, 'CHE', '504', NULL, 'Posto Rota Sul', 70.00, 'B', 'L', NULL, '2026-12-02', '500', 'ANA', '2026-12-01 09:04'),
    (6725, 1, 6720, '2026-12-03', 16, 'CHE', '503', NULL, 'Oficina Ipê', 80.00, 'P', 'L', NULL, NULL, '500', 'ANA', '2026-12-03 09:00'),
    (6726, 1, 6720, '2026-12-03', 14, 'DB',  'TAR-2', 'Tarifa', NULL, 20.00, 'B', 'L', NULL, NULL, '500', 'ANA', '2026-12-03 09:01')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.estorno_pagamento (id_estorno_pagamento, id_movimento_estornado, data) VALUES
    (6725, 6725, '2026-12-03')
ON CONFLICT DO NOTHING;

-- The dollar's rate of the demo days.
INSERT INTO kavro_fin.movimento_indice (codigo_indice, data, valor) VALUES
    (3, '2026-12-01', 5.10), (3, '2026-12-02', 5.12), (3, '2026-12-03', 5.08), (3, '2026-12-04', 5.05)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.produto_financeiro (id_produto_financeiro, descricao) VALUES
    (1, 'Aplicação CDB'), (2, 'Fundo DI'), (3, 'Conta garantida')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.banco_produto_financeiro (id_banco_produto_financeiro, id_produto_financeiro, codigo_banco) VALUES
    (1, 1, 341)
ON CONFLICT DO NOTHING;
SELECT setval('kavro_fin.sq_banco_produto_financeiro', 100);

-- Commitment 4.1.01 with cost object 100 is booked to the ledger account
-- 4.1.01 (Juros pagos).
UPDATE kavro_ger.empenho_conta SET codigo_conta_contabil = 1004
 WHERE codigo_empenho = '4.1.01' AND codigo_objeto_custo = 100 AND codigo_conta_contabil IS NULL;
