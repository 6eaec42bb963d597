-- Demo invoices for sanitary certificates and transit guides: company 1
-- (SIF 1234, the clerk types the SIF number), three authorised manual
-- invoices (origin 'A') of customer 7051 on shipping list 946:
--   946001 (number 94601): edible products only, and a free line;
--   946002 (number 94602): a non-edible product only;
--   946003 (number 94603): an edible and a non-edible product.
-- Open one with `valtrino-host --edoc nfe --id 946001`.

UPDATE kavro_fis.empresa SET sif = '1234' WHERE codigo_empresa = 1;
UPDATE kavro_ven.parametros
   SET serie_certificado = 7, graus_certificado = 4, vias_certificado = 3, informar_numero_sif = 1,
       imprime_dados_certificado = 0
 WHERE codigo_empresa = 1;
UPDATE kavro.config_kavro
   SET imprime_guia_transito = 'ex_impressao_guia_transito_qxr_molt',
       imprime_certificado_inspecao = 'ex_impressao_certificado_sanitario_balmiske';

INSERT INTO kavro_ven.produto (codigo_produto, descricao, codigo_unidade_medida, comestivel, descricao_certificado,
    especie_volume) VALUES
    (946001, 'CARNE BOVINA DESOSSADA CONGELADA', 'KG', 1, 'CARNE BOVINA CONGELADA', 'CAIXAS'),
    (946002, 'LINGUICA TOSCANA RESFRIADA', 'KG', 1, NULL, 'CAIXAS'),
    (946003, 'FARINHA DE OSSO CALCINADA', 'KG', 0, 'FARINHA DE OSSO', 'SACOS')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (946, 1) ON CONFLICT DO NOTHING;

INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,
    data_saida, sequencial_romaneio, situacao, serie, valor_total) VALUES
    (946001, 94601, 1, 7051, DATE '2026-12-16', DATE '2026-12-16', 946, 'I', '1', 5230.00),
    (946002, 94602, 1, 7051, DATE '2026-12-16', DATE '2026-12-16', 946, 'I', '1', 980.00),
    (946003, 94603, 1, 7051, DATE '2026-12-17', DATE '2026-12-17', 946, 'I', '1', 3100.00)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, origem, tipo_documento, modelo,
    especie, serie, numero_documento, data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao,
    usuario_criacao, data_criacao, data_saida_entrada) VALUES
    (946001, 1, 946001, 'A', 1, '55', 'NFe', '1', 94601, TIMESTAMP '2026-12-16 10:00:00', 7051, 5230.00, 'A', 1, 'ANA',
     TIMESTAMP '2026-12-16 10:00:00', DATE '2026-12-16'),
    (946002, 1, 946002, 'A', 1, '55', 'NFe', '1', 94602, TIMESTAMP '2026-12-16 11:00:00', 7051, 980.00, 'A', 1, 'ANA',
     TIMESTAMP '2026-12-16 11:00:00', DATE '2026-12-16'),
    (946003, 1, 946003, 'A', 1, '55', 'NFe', '1', 94603, TIMESTAMP '2026-12-17 09:00:00', 7051, 3100.00, 'A', 1, 'ANA',
     TIMESTAMP '2026-12-17 09:00:00', DATE '2026-12-17')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_mat.item_nota_servico (id_item_nota_servico, sequencial_item_nota_servico, sequencial_nota_saida,
    codigo_produto, descricao, unidade, quantidade, peso, valor_unitario, valor_total) VALUES
    (946001, 1, 946001, 946001, 'CARNE BOVINA DESOSSADA CONGELADA', 'CX', 120, 2400.000, 20, 2400.00),
    (946002, 2, 946001, 946002, 'LINGUICA TOSCANA RESFRIADA', 'CX', 80, 1000.500, 20, 1600.00),
    (946003, 3, 946001, 946001, 'CARNE BOVINA DESOSSADA CONGELADA', 'CX', 30, 600.000, 20, 600.00),
    (946004, 4, 946001, NULL, 'PALETES DE MADEIRA', 'UN', 4, 80.000, 157.50, 630.00),
    (946005, 1, 946002, 946003, 'FARINHA DE OSSO CALCINADA', 'SC', 40, 2000.000, 24.50, 980.00),
    (946006, 1, 946003, 946003, 'FARINHA DE OSSO CALCINADA', 'SC', 20, 1000.000, 25, 500.00),
    (946007, 2, 946003, 946001, 'CARNE BOVINA DESOSSADA CONGELADA', 'CX', 130, 2600.000, 20, 2600.00)
ON CONFLICT DO NOTHING;
