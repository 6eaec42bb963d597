-- Demo payable titles, one of every origin, with what their rules read.

-- Currencies: the national one (1) shown as reais, and the dollar with quotes.
UPDATE kavro_fin.indice SET mascara = ',0.00', cifra = 'R$' WHERE codigo_indice = 1;
INSERT INTO kavro_fin.indice (codigo_indice, descricao, mascara, cifra) VALUES (3, 'Dólar americano', ',0.00', 'US$')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.cotacao_indice (codigo_indice, data, valor) VALUES
    (3, DATE '2026-12-01', 5.412300),
    (3, DATE '2026-12-15', 5.398700)
ON CONFLICT DO NOTHING;

-- Species: duplicate and title, and who may use which. ANA may use
-- duplicates, titles and trade duplicates; BRUNO titles and promissory notes;
-- CARLA promissory notes only; DIEGO none.
INSERT INTO kavro_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES
    (6, 'DUP', 'Duplicata'),
    (7, 'TIT', 'Título')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.especie_titulo_usuario (id_especie_titulo, usuario) VALUES
    (6, 'ANA'), (7, 'ANA'), (1, 'ANA'),
    (7, 'BRUNO'), (3, 'BRUNO'),
    (3, 'CARLA')
ON CONFLICT DO NOTHING;

-- BRUNO sees every title; CARLA (flag unset) and ANA (no employee row) their own.
UPDATE kavro_rh.funcionario SET visualizar_titulo_pagar = 1 WHERE username = 'BRUNO';

-- Other-expenses titles may be dated up to 5 days back.
INSERT INTO kavro_fis.parametro_contabil (nome, valor_n) VALUES ('p$dias_emissao_titulo_avulso', 5)
ON CONFLICT DO NOTHING;

-- Occurrences that change the abatement.
INSERT INTO kavro_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, tipo_complemento, campo_modificacao,
    tipo_modificacao, atualiza_titulo) VALUES
    (3, 'Abatimento concedido', 'N', 'A', 'A', 1),
    (4, 'Observação de cobrança', 'T', NULL, NULL, 0)
ON CONFLICT DO NOTHING;

-- Contracts: a supplier contract of Aurora (10) and a service contract of anyone.
INSERT INTO kavro_fin.tipo_contrato (id_tipo_contrato, descricao, tipo) VALUES
    (1, 'Fornecimento', 'FO'),
    (2, 'Locação', 'LO')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.contrato (id_contrato, id_tipo_contrato, codigo_fornecedor, descricao) VALUES
    (1, 1, 10, 'Fornecimento de embalagens 2026'),
    (2, 2, NULL, 'Locação do galpão')
ON CONFLICT DO NOTHING;

-- A course of company 1 with one enrolment.
INSERT INTO kavro_acad.curso (id_curso, codigo_empresa, descricao) VALUES (1, 1, 'Técnico em Agronegócio')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_acad.serie (id_serie, id_curso, descricao) VALUES (1, 1, '1º módulo') ON CONFLICT DO NOTHING;
INSERT INTO kavro_acad.matricula (id_matricula, id_serie, nome_aluno) VALUES (4411, 1, 'Lucas Ferreira')
ON CONFLICT DO NOTHING;

-- Titles: 5901-5908 one per origin (M, T, A, D, P, C, O, L), 5909 settled,
-- 5910 in dollars created by BRUNO, 5911 overdue.
INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
    numero_titulo, numero_titulo_banco, origem, sequencial_especie_titulo, codigo_indice, data_emissao,
    data_vencimento_original, data_vencimento, valor, despesas, abatimento, multa, mora_diaria, juros_multa, juros_mora,
    desconto, tipo_desconto, data_desconto, desconto_diario, valor_juros, valor_documento, modalidade_pagamento,
    id_contrato, documento, observacao, usuario_criacao, codigo_usuario, situacao_aprovacao, data_baixa, valor_pago)
VALUES
 (5901, 1, 1, 10, 'NF-2001/1', '.', 'M', 6, 1, '2026-12-01', '2026-12-30', '2026-12-30', 1800.00, 0, 0, 0, 0, 0, 0,
  0, 'P', NULL, 0, 0, 0, '00', NULL, NULL, 'Embalagens de dezembro', 'ANA', NULL, 'V', NULL, NULL),
 (5902, 1, 1, 10, 'CT-1/12', '.', 'T', 7, 1, '2026-12-01', '2027-01-10', '2027-01-10', 5000.00, 0, 0, 0, 0, 0, 0,
  0, 'P', NULL, 0, 0, 0, '00', 1, NULL, NULL, 'ANA', NULL, 'N', NULL, NULL),
 (5903, 1, 1, 11, 'AD-0031', '.', 'A', 6, 1, '2026-12-05', '2026-12-20', '2026-12-20', 700.00, 0, 0, 0, 0, 0, 0,
  0, 'P', NULL, 0, 0, 0, '00', NULL, NULL, NULL, 'ANA', NULL, 'N', NULL, NULL),
 (5904, 1, 1, 12, 'RC-501', '.', 'D', 6, 1, '2026-12-10', '2026-12-28', '2026-12-28', 420.50, 0, 0, 0, 0, 0, 0,
  5.00, 'P', '2026-12-20', 0, 0, 0, '00', NULL, NULL, NULL, 'ANA', NULL, 'A', NULL, NULL),
 (5905, 1, 1, 10, 'PREV-01/27', '.', 'P', 7, 1, '2026-12-10', '2027-01-25', '2027-01-25', 2500.00, 0, 0, 0, 0, 0, 0,
  0, 'P', NULL, 0, 0, 0, '00', NULL, NULL, NULL, 'ANA', NULL, 'N', NULL, NULL),
 (5906, 1, 1, 17, 'MENS-12', '.', 'C', 6, 1, '2026-12-01', '2026-12-22', '2026-12-22', 380.00, 0, 0, 0, 0, 0, 0,
  0, 'P', NULL, 0, 0, 0, '00', NULL, '4411', NULL, 'ANA', NULL, 'N', NULL, NULL),
 (5907, 1, 1, 10, 'CONV-77', '.', 'O', 6, 1, '2026-12-03', '2027-02-03', '2027-02-03', 3600.00, 0, 0, 0, 0, 0, 0,
  0, 'P', NULL, 0, 0, 0, '00', NULL, NULL, NULL, 'ANA', NULL, 'N', NULL, NULL),
 (5908, 1, 1, 17, 'FOLHA-12', '.', 'L', 7, 1, '2026-12-01', '2026-12-05', '2026-12-05', 2900.00, 0, 0, 0, 0, 0, 0,
  0, 'P', NULL, 0, 0, 0, '00', NULL, NULL, NULL, 'ANA', NULL, 'N', NULL, NULL),
 (5909, 1, 1, 11, 'NF-1990/1', '.', 'M', 6, 1, '2026-11-10', '2026-12-10', '2026-12-10', 640.00, 0, 0, 0, 0, 0, 0,
  0, 'P', NULL, 0, 0, 0, '00', NULL, NULL, NULL, 'ANA', NULL, 'A', '2026-12-09', 640.00),
 (5910, 1, 1, 10, 'INV-US-9', '.', 'D', 7, 3, '2026-12-12', '2027-01-12', '2027-01-12', 1000.00, 0, 0, 0, 0, 0, 0,
  0, 'P', NULL, 0, 0, 0, '00', NULL, NULL, NULL, 'BRUNO', NULL, 'N', NULL, NULL),
 (5911, 1, 1, 12, 'RC-480', '.', 'D', 6, 1, '2026-11-20', '2026-12-10', '2026-12-10', 150.00, 0, 0, 2.00, 0.10, 0, 0,
  0, 'P', NULL, 0, 0, 0, '00', NULL, NULL, NULL, 'ANA', NULL, 'N', NULL, NULL)
ON CONFLICT DO NOTHING;

-- 5901 endorsed by BRUNO; 5904 and 5909 approved by CARLA.
INSERT INTO kavro_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, sequencial_titulo_pagar, tipo, usuario, data) VALUES
    (1, 5901, 'V', 'BRUNO', '2026-12-02 10:15:00'),
    (2, 5904, 'V', 'BRUNO', '2026-12-11 09:00:00'),
    (3, 5904, 'A', 'CARLA', '2026-12-11 14:30:00'),
    (4, 5909, 'A', 'CARLA', '2026-11-12 08:45:00')
ON CONFLICT DO NOTHING;

-- The payment of the settled title, from company 1's Itaú account.
INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, sequencial_conta_corrente,
    documento, data, valor, codigo_especie_movimento, codigo_historico)
SELECT 1, 1, MIN(sequencial_conta_corrente), '000184', DATE '2026-12-09', 640.00, 'DB', 13
  FROM kavro_fin.conta_corrente WHERE codigo_empresa = 1
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,
    sequencial_movimento_bancario, data_pagamento, valor_pago, codigo_indice) VALUES
    (1, 5909, 1, DATE '2026-12-09', 640.00, 1)
ON CONFLICT DO NOTHING;

-- The cost lines of the contract title.
INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
    valor, observacao) VALUES
    (1, 5902, '500', 5000.00, 'Contrato de embalagens')
ON CONFLICT DO NOTHING;
