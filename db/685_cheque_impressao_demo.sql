-- Demo cheques: two banks' cheque forms and company 1's unprinted cheques on
-- its Itaú account (1: agency 0912, account 45678): a cheque paying one title, 14, 15 and 29 titles, and a
-- cheque of a budget commitment without titles; and one printed cheque (120),
-- so the window proposes 121 as the first number.

-- Itaú: one cheque per sheet of 22 lines at 6 lines per inch, 80 columns.
UPDATE kavro_fin.banco
   SET impressao_oitavos = 0, largura = 80, quantidade_cheques = 1,
       quantidade_linhas = 22,
       linha_valor = 2, coluna_valor = 58, linha_extenso1 = 5, coluna_extenso1 = 12,
       linha_extenso2 = 7, coluna_extenso2 = 3, linha_nominal = 9, coluna_nominal = 6,
       linha_data = 11, coluna_data = 35, linha_vencimento = 13, coluna_vencimento = 6,
       descricao_vencimento = 'Bom para', linha_ano = 11, coluna_ano = 68, ano_quantidade_casas = 4
 WHERE codigo_banco = 341;

-- Bradesco: two cheques side by side on a sheet of 30 lines at 8 lines per
-- inch, each 85 columns wide.
UPDATE kavro_fin.banco
   SET impressao_oitavos = 1, largura = 85, quantidade_cheques = 2,
       quantidade_linhas = 30,
       linha_valor = 3, coluna_valor = 62, linha_extenso1 = 7, coluna_extenso1 = 14,
       linha_extenso2 = 9, coluna_extenso2 = 4, linha_nominal = 12, coluna_nominal = 8,
       linha_data = 15, coluna_data = 40, linha_vencimento = 18, coluna_vencimento = 8,
       descricao_vencimento = NULL, linha_ano = 15, coluna_ano = 74, ano_quantidade_casas = 2
 WHERE codigo_banco = 237;

UPDATE kavro_fin.conta_corrente SET nome = 'Itaú movimento' WHERE sequencial_conta_corrente = 1 AND nome IS NULL;
UPDATE kavro_fin.conta_corrente SET nome = 'Bradesco Multipag' WHERE sequencial_conta_corrente = 22 AND nome IS NULL;

-- The cheques (value filled from their payments below).
-- Each carries the cheque historic 16, as every movement carries its historic.
INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, sequencial_conta_corrente,
    documento, data, valor, codigo_especie_movimento, codigo_historico, nominal, codigo_empenho, imprime_recibo) VALUES
    (68100, 1, 1, '120', DATE '2026-12-01', 980.00, 'CHE', 16, 'Distribuidora Aurora Ltda', NULL, 1),
    (68101, 1, 1, '-', DATE '2026-12-15', 0, 'CHE', 16, 'Distribuidora Aurora Ltda', NULL, 1),
    (68102, 1, 1, '-', DATE '2026-12-15', 0, 'CHE', 16, 'Distribuidora Aurora Ltda', NULL, 1),
    (68103, 1, 1, '-', DATE '2026-12-16', 0, 'CHE', 16, 'Transportes Boa Viagem Ltda', NULL, 0),
    (68104, 1, 1, '-', DATE '2026-12-16', 0, 'CHE', 16, 'Companhia de Energia Paulista', NULL, 0),
    (68105, 1, 1, '-', DATE '2026-12-17', 350.00, 'CHE', 16, 'Oficina Mecânica Central', '500', 0)
ON CONFLICT DO NOTHING;

-- The titles they pay: 68111 (one), 68121-68134 (14), 68141-68155 (15),
-- 68161-68189 (29), settled on the cheque's day.
WITH cheque(movimento, fornecedor, primeiro, quantidade, base, data) AS (VALUES
    (68101, 10, 68111, 1, 1234.56, DATE '2026-12-15'),
    (68102, 10, 68121, 14, 100.00, DATE '2026-12-15'),
    (68103, 11, 68141, 15, 210.00, DATE '2026-12-16'),
    (68104, 13, 68161, 29, 35.50, DATE '2026-12-16'))
INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo,
    numero_titulo_banco, origem, sequencial_especie_titulo, codigo_indice, data_emissao, data_vencimento_original,
    data_vencimento, valor, codigo_banco, data_baixa, valor_pago)
SELECT c.primeiro + i, 1, c.fornecedor, 'NF' || (c.primeiro + i),
       CASE WHEN i % 3 = 1 THEN '1090' || (c.primeiro + i) ELSE '.' END,
       'M', 6, 1, c.data - 30, c.data, c.data, c.base + i, 341, c.data, c.base + i
  FROM cheque c, generate_series(0, c.quantidade - 1) i
ON CONFLICT DO NOTHING;

WITH cheque(movimento, primeiro, quantidade, data) AS (VALUES
    (68101, 68111, 1, DATE '2026-12-15'),
    (68102, 68121, 14, DATE '2026-12-15'),
    (68103, 68141, 15, DATE '2026-12-16'),
    (68104, 68161, 29, DATE '2026-12-16'))
INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,
    sequencial_movimento_bancario, data_pagamento, valor_pago, codigo_indice, valor_bruto, acrescimo1, acrescimo2,
    desconto1, desconto2, valor_liquido)
SELECT t.sequencial_titulo_pagar, t.sequencial_titulo_pagar, c.movimento, c.data, t.valor, 1, t.valor, 0, 0, 0, 0,
       t.valor
  FROM cheque c
  JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar BETWEEN c.primeiro AND c.primeiro + c.quantidade - 1
ON CONFLICT DO NOTHING;

-- The single title's payment carries a surcharge and a discount.
UPDATE kavro_fin.pagamento_titulo
   SET valor_bruto = 1234.56, acrescimo1 = 12.35, desconto1 = 24.69, valor_liquido = 1222.22
 WHERE sequencial_pagamento_titulo = 68111;

UPDATE kavro_fin.movimento_bancario m
   SET valor = (SELECT SUM(p.valor_liquido) FROM kavro_fin.pagamento_titulo p
                 WHERE p.sequencial_movimento_bancario = m.sequencial_movimento_bancario)
 WHERE m.sequencial_movimento_bancario BETWEEN 68101 AND 68104;

UPDATE kavro_mat.fornecedor SET codigo_conta_contabil = 2101 WHERE codigo_fornecedor IN (10, 11, 13);
