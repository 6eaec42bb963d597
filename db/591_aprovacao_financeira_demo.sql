-- Demo of the financial approval: ANA creates, BRUNO endorses, CARLA (ANA's
-- superior) and DIEGO approve; ELIAS has no employee row. One title or
-- occurrence per listing rule of the approval list (the movements are in
-- 670, the instructions in 640, the invoices in 940).

INSERT INTO kavro_rh.funcionario (codigo_funcionario, username, nome) VALUES
    (5101, 'ANA', 'Ana'), (5104, 'DIEGO', 'Diego')
ON CONFLICT DO NOTHING;
UPDATE kavro_rh.funcionario SET aprovacao_pagamento = 0, aprovacao_modo = 'N' WHERE username = 'ANA';
UPDATE kavro_rh.funcionario SET aprovacao_pagamento = 1, aprovacao_modo = 'V' WHERE username = 'BRUNO';
UPDATE kavro_rh.funcionario SET aprovacao_pagamento = 1, aprovacao_modo = 'A' WHERE username IN ('CARLA', 'DIEGO');
-- CARLA approves ANA's items; DIEGO is BRUNO's superior without that right.
INSERT INTO kavro_rh.funcionario_subordinado (codigo_funcionario, codigo_subordinado, aprovacao_titulo) VALUES
    (9303, 5101, 1),
    (5104, 9302, 0)
ON CONFLICT DO NOTHING;

-- Company 2's books are closed up to the end of November.
INSERT INTO kavro_fis.fechamento_contabil (codigo_empresa, data_fechamento) VALUES (2, DATE '2026-11-30')
ON CONFLICT DO NOTHING;

-- Titles 5920-5934:
--   5920 ANA's, pending                 5928 purchase invoice 'F' with delivered orders
--   5921 endorsed by BRUNO              5929 BRUNO's, redirected to DIEGO
--   5922 approved by CARLA              5930 ANA's endorsed, redirected to DIEGO
--   5923 refused by DIEGO               5931 company 2, approved once by DIEGO (2 needed)
--   5924 forecast (origin P): never     5932 company 2, in the closed period
--   5925 without cost lines: never      5933 CARLA's own
--   5926 settled: never                 5934 destination of a conversion
--   5927 purchase invoice not 'F': never
INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
    numero_titulo, numero_titulo_banco, origem, sequencial_especie_titulo, codigo_indice, data_emissao,
    data_vencimento_original, data_vencimento, valor, observacao, usuario_criacao, situacao_aprovacao,
    usuario_redirecionamento, data_redirecionamento, sequencial_nota_entrada, data_baixa)
VALUES
 (5920, 1, 1, 10, 'AP-5920', '.', 'D', 6, 1, '2026-12-01', '2026-12-28', '2026-12-28', 1250.00, 'Frete de dezembro', 'ANA', 'N', NULL, NULL, NULL, NULL),
 (5921, 1, 1, 11, 'AP-5921', '.', 'D', 6, 1, '2026-12-02', '2026-12-29', '2026-12-29', 830.40, 'Peças da caldeira', 'ANA', 'V', NULL, NULL, NULL, NULL),
 (5922, 1, 1, 10, 'AP-5922', '.', 'D', 6, 1, '2026-12-03', '2026-12-30', '2026-12-30', 2200.00, NULL, 'ANA', 'A', NULL, NULL, NULL, NULL),
 (5923, 1, 1, 12, 'AP-5923', '.', 'D', 6, 1, '2026-12-04', '2027-01-04', '2027-01-04', 99.90, NULL, 'ANA', 'R', NULL, NULL, NULL, NULL),
 (5924, 1, 1, 10, 'AP-5924', '.', 'P', 6, 1, '2026-12-05', '2027-01-05', '2027-01-05', 500.00, NULL, 'ANA', 'N', NULL, NULL, NULL, NULL),
 (5925, 1, 1, 10, 'AP-5925', '.', 'D', 6, 1, '2026-12-05', '2027-01-05', '2027-01-05', 510.00, NULL, 'ANA', 'N', NULL, NULL, NULL, NULL),
 (5926, 1, 1, 11, 'AP-5926', '.', 'D', 6, 1, '2026-12-05', '2026-12-10', '2026-12-10', 520.00, NULL, 'ANA', 'N', NULL, NULL, NULL, '2026-12-10'),
 (5927, 1, 1, 10, 'NF-9401/1', '.', 'M', 6, 1, '2026-12-06', '2027-01-06', '2027-01-06', 530.00, NULL, 'ANA', 'N', NULL, NULL, 9401, NULL),
 (5928, 1, 1, 10, 'NF-9402/1', '.', 'M', 6, 1, '2026-12-07', '2027-01-07', '2027-01-07', 3140.00, NULL, 'ANA', 'N', NULL, NULL, 9402, NULL),
 (5929, 1, 1, 11, 'AP-5929', '.', 'D', 6, 1, '2026-12-08', '2027-01-08', '2027-01-08', 640.00, NULL, 'BRUNO', 'N', 'DIEGO', '2026-12-09 10:00:00', NULL, NULL),
 (5930, 1, 1, 12, 'AP-5930', '.', 'D', 6, 1, '2026-12-08', '2027-01-09', '2027-01-09', 700.00, NULL, 'ANA', 'V', 'DIEGO', '2026-12-09 11:00:00', NULL, NULL),
 (5931, 2, 2, 10, 'AP-5931', '.', 'D', 6, 1, '2026-12-09', '2027-01-10', '2027-01-10', 880.00, NULL, 'ANA', 'V', 'DIEGO', '2026-12-10 09:00:00', NULL, NULL),
 (5932, 2, 2, 11, 'AP-5932', '.', 'D', 6, 1, '2026-11-20', '2026-12-20', '2026-12-20', 410.00, 'Competência de novembro', 'ANA', 'N', NULL, NULL, NULL, NULL),
 (5933, 1, 1, 12, 'AP-5933', '.', 'D', 6, 1, '2026-12-10', '2027-01-12', '2027-01-12', 150.00, NULL, 'CARLA', 'N', NULL, NULL, NULL, NULL),
 (5934, 1, 1, 10, 'CV-5934', '.', 'O', 6, 1, '2026-12-11', '2027-01-15', '2027-01-15', 3600.00, NULL, 'ANA', 'N', NULL, NULL, NULL, NULL)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
    codigo_objeto_custo, valor, observacao)
SELECT k * 10, k, CASE WHEN k % 2 = 0 THEN '500' ELSE '4.1.01' END, CASE WHEN k % 3 = 0 THEN 100 END,
       (SELECT valor FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = k), NULL
  FROM generate_series(5920, 5934) AS k
 WHERE k <> 5925
ON CONFLICT DO NOTHING;
-- 5920 is shared between two commitments.
UPDATE kavro_fin.custo_titulo_pagar SET valor = 1000.00 WHERE sequencial_custo_titulo_pagar = 59200;
INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
    codigo_objeto_custo, valor) VALUES (59201, 5920, '4.1.01', 100, 250.00)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, sequencial_titulo_pagar, tipo, usuario, data) VALUES
    (5921, 5921, 'V', 'BRUNO', '2026-12-03 09:10:00'),
    (5922, 5922, 'V', 'BRUNO', '2026-12-04 09:00:00'),
    (5923, 5922, 'A', 'CARLA', '2026-12-14 16:20:00'),
    (5924, 5923, 'R', 'DIEGO', '2026-12-15 08:05:00'),
    (5925, 5930, 'V', 'BRUNO', '2026-12-09 10:30:00'),
    (5926, 5931, 'V', 'BRUNO', '2026-12-10 08:00:00'),
    (5927, 5931, 'A', 'DIEGO', '2026-12-11 17:45:00')
ON CONFLICT DO NOTHING;

-- 5934 replaced the conversion title 5907.
INSERT INTO kavro_fin.item_conversao_pagar (id_item_conversao_pagar, id_conversao_pagar, sequencial_titulo_origem,
    sequencial_titulo_destino) VALUES
    (1, 1, 5907, NULL),
    (2, 1, NULL, 5934)
ON CONFLICT DO NOTHING;

-- Occurrences: type 5 needs approval, type 4 does not.
--   5941 ANA's on 5920, pending          5943 type without approval: never
--   5942 on the settled 5926: never      5944 on 5921, redirected to DIEGO
INSERT INTO kavro_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, necessita_aprovacao) VALUES
    (5, 'Desconto negociado', 1)
ON CONFLICT DO NOTHING;
UPDATE kavro_fin.ocorrencia_pagar SET necessita_aprovacao = 1 WHERE id_ocorrencia_pagar = 5;
INSERT INTO kavro_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,
    complemento, data, usuario, observacao, situacao_aprovacao, usuario_redirecionamento, data_redirecionamento) VALUES
    (5941, 5920, 5, '5%', '2026-12-11 10:00:00', 'ANA', 'Desconto por pagamento antecipado', 'N', NULL, NULL),
    (5942, 5926, 5, '2%', '2026-12-11 10:05:00', 'ANA', NULL, 'N', NULL, NULL),
    (5943, 5920, 4, 'Cobrar nota', '2026-12-11 10:10:00', 'ANA', NULL, 'N', NULL, NULL),
    (5944, 5921, 5, '3%', '2026-12-12 14:00:00', 'ANA', 'Acordo com o fornecedor', 'N', 'DIEGO', '2026-12-12 15:00:00')
ON CONFLICT DO NOTHING;
