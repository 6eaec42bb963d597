-- Demo rows of the document manager (company 1, whose gateway is the
-- stand-in): an own NF-e, an imported inbound note and shipping list 1 with
-- 51 notes to customer 6451, two of them already authorised; the billing
-- date of their exit day is open.

INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, especie, serie, numero_documento,
    data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao, chave_acesso, numero_protocolo, data_autorizacao,
    usuario_criacao, data_criacao, data_saida_entrada) VALUES
    (833001, 1, 1, '55', 'NFe', '1', 4711, TIMESTAMP '2026-12-17 09:30:00', 6451, 1234.56, 'A', 1,
     '35261211222333000181550010000047111000047118', '135260000047111', TIMESTAMP '2026-12-17 09:31:12', 'ANA',
     TIMESTAMP '2026-12-17 09:29:00', DATE '2026-12-17')
ON CONFLICT DO NOTHING;

-- The imported note: known to the purchase invoices only.
INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, situacao) VALUES (833002, 1, 'A')
ON CONFLICT DO NOTHING;
UPDATE kavro_mat.nota_entrada
   SET id_nota_fiscal = 833002, importada = 1, especie = 'NFE', nota_entrada = 90817, data_emissao = DATE '2026-12-16',
       codigo_fornecedor = 1, chave_acesso_nfe = '35261299888777000166550010000908171000908170', valor_total = 845.10,
       usuario_criacao = 'ANA'
 WHERE sequencial_nota_entrada = 833002;

INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (1, 1) ON CONFLICT DO NOTHING;
UPDATE kavro_ven.romaneio SET data_faturamento = DATE '2026-12-17' WHERE sequencial_romaneio = 1;
INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,
    data_saida, sequencial_romaneio, valor_total, peso_bruto)
SELECT 833100 + n, 5000 + n, 1, 1, DATE '2026-12-17', DATE '2026-12-17', 1, 100 + n * 10.5, 250 + n
  FROM generate_series(1, 51) n
ON CONFLICT DO NOTHING;
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, tipo_documento, modelo, especie, serie,
    numero_documento, data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao, usuario_criacao, data_criacao,
    data_saida_entrada)
SELECT 833100 + n, 1, 833100 + n, 1, '55', 'NFe', '1', 5000 + n, TIMESTAMP '2026-12-17 08:00:00', 6451, 100 + n * 10.5,
       CASE WHEN n <= 2 THEN 'A' ELSE 'D' END, 1, 'ANA', TIMESTAMP '2026-12-17 08:00:00', DATE '2026-12-17'
  FROM generate_series(1, 51) n
ON CONFLICT DO NOTHING;

-- Each note carries its access key, made as the note's generation makes it
-- (the company's state and CNPJ, model 55, series 1, its number), so the
-- list's notes in editing can be sent.
UPDATE kavro_nfe.nota_fiscal
   SET chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '11222333000181', 55, 1, numero_documento, 1,
                                                  numero_documento)
 WHERE id_nota_fiscal BETWEEN 833101 AND 833151
   AND chave_acesso IS NULL;

INSERT INTO kavro_fis.controle_data_faturamento (data_faturamento, codigo_empresa, situacao) VALUES
    (DATE '2026-12-17', 1, 'A')
ON CONFLICT DO NOTHING;
