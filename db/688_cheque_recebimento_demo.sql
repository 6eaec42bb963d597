-- Demo rows of the cheque receiving, the boleto bar-code configuration and
-- the promissory note: write-off types, the reader of workstation CAIXA01,
-- Itaú's bar-code types with their layout lines, and two titles with a
-- settlement linked to their promissory note.

INSERT INTO kavro_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo, receber, sequencial_conta_corrente,
    permite_alterar_conta)
VALUES (21, 'Recebimento em cheque', 'C', 1, 1, 1),
       (22, 'Recebimento em cheque (conta fixa)', 'C', 1, 4, 0)
ON CONFLICT (codigo_tipo_baixa) DO NOTHING;
INSERT INTO kavro_fin.tipo_baixa_conta_corrente (codigo_tipo_baixa, sequencial_conta_corrente)
VALUES (21, 1), (21, 4), (22, 4)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_pcp.parametro_balanca (codigo_empresa, estacao, tipo_leitor, porta_leitor, bits_segundos_leitor,
    bits_dados_leitor, bits_parada_leitor, paridade_leitor, controle_fluxo_leitor)
VALUES (1, 'CAIXA01', 'S', 'ttyUSB0', 9600, 8, 1, 'Nenhum', 'Nenhum')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, codigo_barra_padrao)
VALUES (68801, 341, 'Boleto bancário', 1),
       (68802, 341, 'Concessionária', 0)
ON CONFLICT (id_tipo_codbar) DO NOTHING;
INSERT INTO kavro_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, codigo_banco, ordem, descricao,
    nome_campo, posicao, tamanho, tipo)
VALUES (68801, 68801, 341, 1, 'Banco', 'CODIGO_COMPENSACAO', 1, 3, 0),
       (68802, 68801, 341, 2, 'Código de barras', 'CODIGO_BARRA_BOLETO', 1, 44, 0),
       (68803, 68801, 341, 3, 'Carteira', 'CARTEIRA', 20, 3, 0),
       (68804, 68801, 341, 4, 'Nosso número', 'NOSSO_NUMERO', 23, 8, 0),
       (68805, 68801, 341, 1, 'Linha digitável', 'LINHA_DIGITAVEL_BOLETO', 1, 47, 1)
ON CONFLICT (sequencial_config_boleto) DO NOTHING;
SELECT setval('kavro_fin.sq_tipo_codbar', 68900);
SELECT setval('kavro_fin.sq_config_boleto', 68900);

INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_cliente, numero_titulo,
    data_emissao, data_vencimento, data_vencimento_original, valor, codigo_empenho)
VALUES (68801, 1, 9001, '8801-1', DATE '2024-02-15', DATE '2024-03-15', DATE '2024-03-15', 1000000.00, '500'),
       (68802, 1, 9001, '8802-1', DATE '2026-12-01', DATE '2027-01-01', DATE '2027-01-01', 350.25, '500'),
       (68803, 1, 9001, '8803-1', DATE '2026-12-01', DATE '2027-02-01', DATE '2027-02-01', 149.75, '500')
ON CONFLICT (sequencial_titulo_receber) DO NOTHING;
INSERT INTO kavro_fin.recebimento_titulo (sequencial_recebimento_titulo, sequencial_titulo_receber, data, valor_liquido)
VALUES (68801, 68802, TIMESTAMP '2026-12-10 10:00:00', 350.25),
       (68802, 68803, TIMESTAMP '2026-12-10 10:00:00', 149.75)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.link_recebimento_nota (sequencial_titulo_receber, sequencial_recebimento_titulo)
VALUES (68801, 68801), (68801, 68802)
ON CONFLICT DO NOTHING;
