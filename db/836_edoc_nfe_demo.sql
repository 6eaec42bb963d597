-- Demo NF-e of the TX2 text (company 1 issues through the stand-in gateway):
--   1       a note with every group: two referenced documents, an invoice of
--           three instalments, the foreign-trade fields, a contributor
--           remark, two parties allowed to fetch the XML, an indirect-export
--           item with drawback and three container rows (10 units), a fuel
--           item of two origin states, an imported item with its import
--           declaration, card payment (ELO) through an intermediary;
--   836002  a note of a natural-person issuer (company 6) in series 920;
--   836003  a note to be sent in EPEC (form 4, "4" at key position 35).
-- All three are in editing ('D') on 17/12/2026.

-- The emitter's fiscal data.
UPDATE kavro_fis.empresa
   SET codigo_municipio = 3550308, complemento = 'Conjunto 12', crt = 3, fuso_horario = '-03:00'
 WHERE codigo_empresa = 1;

-- Company 6: a rural producer who issues as a natural person.
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, ramo_atividade, tipo_pessoa, cnpj, endereco, numero,
    bairro, cidade, cep, uf, fone, inscricao_estadual, codigo_municipio, crt) VALUES
    (6, 'João Carlos Trino', 'Produção rural', 'F', '111.444.777-35', 'Estrada Municipal do Trino', 'KM 7',
     'Zona Rural', 'Itapetininga', '18200-000', 'SP', '(15) 3271-0406', '417.093.551.110', 3522307, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.parametros (codigo_empresa, tipo_pessoa) VALUES (6, 'F') ON CONFLICT DO NOTHING;
INSERT INTO kavro_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha,
    edoc_delimitador, versao_xml)
VALUES (6, '127.0.0.1', 8099, :'edoc_grupo', :'edoc_usuario', :'edoc_senha', '|', '4.00')
ON CONFLICT (codigo_empresa) DO NOTHING;

-- Company 1's technical responsible (its CSRT is a deployment setting and
-- not in the demo: without it no hash is sent).
UPDATE kavro_nfe.parametros
   SET versao_xml = '4.00', resp_tecnico_cnpj = '11222333000181', resp_tecnico_contato = 'Suporte Valtrino',
       resp_tecnico_email = 'nfe@valtrino.com.br', resp_tecnico_fone = '1132567788'
 WHERE codigo_empresa = 1;

-- Technical notes in force for company 1 (model 55), in both environments.
INSERT INTO kavro_pdv.datavigencianotatecnica (codigo_nota_tecnica, codigo_empresa, modelo_documento, versao, ambiente,
    data_vigencia)
SELECT n.codigo, 1, '55', n.versao, a.ambiente, n.vigencia
  FROM (VALUES ('2020.005', 1.00, TIMESTAMP '2021-06-01 00:00:00'),
               ('2020.005', 1.20, TIMESTAMP '2022-06-01 00:00:00'),
               ('2020.006', 1.00, TIMESTAMP '2021-04-05 00:00:00'),
               ('2020.006', 1.10, TIMESTAMP '2021-04-05 00:00:00'),
               ('2020.006', 1.20, TIMESTAMP '2022-04-04 00:00:00')) AS n(codigo, versao, vigencia)
 CROSS JOIN (VALUES ('P'), ('H')) AS a(ambiente)
ON CONFLICT DO NOTHING;

-- The recipients' towns.
UPDATE kavro_fin.cliente SET codigo_municipio_ibge = 3550308 WHERE codigo_cliente = 7051;

-- A card acquirer and its collection species; the order category "VENDA
-- SEM MDF-E" (db/7xx) sells for indirect export through an intermediary
-- (the other areas' lists count the demo categories: none is added).
INSERT INTO kavro_fin.credenciadora_cartao (tipo_integracao_api, descricao, cnpj) VALUES
    (36, 'Credenciadora Trino Pagamentos', '22333444000172')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, tipo_integracao_api) VALUES
    (8361, 'CARTÃO - CREDENCIADORA TRINO', 'CT', 36)
ON CONFLICT DO NOTHING;
UPDATE kavro_ven.categoria_pedido
   SET sub_operacao = 'EXP', venda_exportacao_indireta = 1, cnpj_intermediador = '55666777000190',
       identificacao_perfil = 'LOJA-VALTRINO-01'
 WHERE sequencial_categoria_pedido = 7402;

-- Products: a fuel with its ANP code and an imported cheese.
INSERT INTO kavro_ven.produto (codigo_produto, descricao, codigo_unidade_medida) VALUES
    (8361, 'Óleo diesel B S10', 'L'),
    (8362, 'Queijo parmesão importado', 'KG')
ON CONFLICT DO NOTHING;
UPDATE kavro_ven.produto SET ean = '17891234000019', padrao_ean = '14' WHERE codigo_produto = 8001;
INSERT INTO kavro_ven.produto_origem_combustivel (id_produto_origem_combustivel, codigo_produto, indicador_exportacao,
    uf_origem_produtor, percentual_origem_uf) VALUES
    (836101, 8361, 0, 'SP', 70),
    (836102, 8361, 1, 'PR', 30)
ON CONFLICT DO NOTHING;

-- The order and the outgoing invoice of note 1.
INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_cliente, codigo_empresa, data_emissao,
    id_especie_cobranca, sequencial_categoria_pedido) VALUES
    (836001, 836001, 7051, 1, TIMESTAMP '2026-12-16 15:00:00', 8361, 7402)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, codigo_produto, quantidade, preco_unitario,
    sequencial_item_pedido, sequencial_pedido, numero_drawnback) VALUES
    (836001, 1, 8001, 10, 25.90, 8360011, 836001, '20269876543')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,
    data_saida, numero_pedido, sequencial_pedido, valor_total) VALUES
    (836001, 4712, 1, 7051, DATE '2026-12-17', DATE '2026-12-17', 836001, 836001, 1369.00)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_saida_produto (sequencial_nota_saida, sequencial_item, codigo_produto, quantidade,
    valor_unitario) VALUES
    (836001, 1, 8001, 10, 25.90)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.historico_transacao_cartao (id_historico_transacao_cartao, sequencial_pedido, operacao, data,
    valor, status, bandeira, codigo_autorizacao) VALUES
    (836001, 836001, 'P', TIMESTAMP '2026-12-16 15:05:00', 1369.00, 1, 'Visa', 'OLD111'),
    (836002, 836001, 'C', TIMESTAMP '2026-12-17 09:00:00', 1369.00, 1, 'Elo', '7HF3K2')
ON CONFLICT DO NOTHING;

-- The container of the exported rice and its three indirect-export rows
-- (the inbound notes the goods came with).
INSERT INTO kavro_ven.container_produto (id_container_produto, numero_pedido, codigo_produto, numero_container, drawback,
    numero_re, exportacao_indireta) VALUES
    (836001, 836001, 8001, 'TRNU1234567', '20269876543', '261234567', 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, situacao) VALUES
    (836011, 1, 'A'), (836012, 1, 'A'), (836013, 1, 'A')
ON CONFLICT DO NOTHING;
UPDATE kavro_mat.nota_entrada n
   SET chave_acesso_nfe = k.chave, nota_entrada = k.numero, especie = 'NFE', data_emissao = DATE '2026-12-01'
  FROM (VALUES (836011, 901, '35261244555666000181550010000009011000009012'),
               (836012, 902, '35261244555666000181550010000009021000009028'),
               (836013, 903, '35261244555666000181550010000009031000009033')) AS k(seq, numero, chave)
 WHERE n.sequencial_nota_entrada = k.seq;
INSERT INTO kavro_ven.container_export_indireta (id_container_export_indireta, id_container_produto,
    sequencial_nota_entrada, numero_re) VALUES
    (836011, 836001, 836011, '261234567'),
    (836012, 836001, 836012, '261234568'),
    (836013, 836001, 836013, NULL)
ON CONFLICT DO NOTHING;

-- Note 1 ------------------------------------------------------------------------------
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, tipo_documento, modelo, especie,
    serie, numero_documento, data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao, origem, categoria,
    usuario_criacao, data_criacao, data_saida_entrada)
VALUES (1, 1, 836001, 1, '55', 'NFe', '1', 4712, TIMESTAMP '2026-12-17 10:15:00', 7051, 1369.00, 'D', 1, 'F', 7402,
        'ANA', TIMESTAMP '2026-12-17 10:00:00', DATE '2026-12-17')
ON CONFLICT DO NOTHING;
UPDATE kavro_nfe.nota_fiscal
   SET natureza_operacao = 'VENDA DE MERCADORIA P/ FIM ESPECIFICO DE EXPORTACAO', finalidade_emissao = 1,
       codigo_numerico = 10004712, hora_saida_entrada = '10:30:00', sequencial_transportadora = 7401,
       chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '11222333000181', 55, 1, 4712, 1, 10004712),
       forma_pgto_sefaz = '03', base_icms = 1010.00, valor_icms = 121.20, valor_produtos = 1369.00, valor_pis = 22.59,
       valor_cofins = 104.04, valor_total_tributos = 247.83, modalidade_frete = 0, placa_veiculo = 'BRA2E19',
       uf_veiculo = 'SP', rntc = '012345678', especie_volume = 'SACOS', marca_volume = 'VALTRINO', peso_liquido = 520,
       peso_bruto = 535.5, quantidade_volumes = 14,
       informacoes_complementares = E'Mercadoria destinada a exportação indireta.\n   Pedido 836001.',
       uf_embarque = 'SP', local_embarque = 'PORTO DE SANTOS', local_despacho = 'RECINTO ALFANDEGADO SANTOS',
       obs_cont_campo = 'Pedido', obs_cont_texto = '836001', numero_fatura = '4712', valor_fatura = 1369.00,
       desconto_fatura = 0
 WHERE id_nota_fiscal = 1;

INSERT INTO kavro_nfe.item_nota (id_item_nota, id_nota_fiscal, numero_item, codigo_produto, sequencial_item_saida,
    descricao, ncm, cfop, unidade_medida, quantidade, valor_unitario, valor_total, ean, cst_icms, modalidade_bc,
    base_icms, aliquota_icms, valor_icms, cst_ipi, enquadramento_ipi, cst_pis, base_pis, aliquota_pis, valor_pis,
    cst_cofins, base_cofins, aliquota_cofins, valor_cofins, valor_total_tributos, pedido_cliente, item_pedido_cliente,
    codigo_produto_cliente) VALUES
    (8360101, 1, 1, 8001, 1, 'Arroz tipo 1 5 kg', '10063021', '5501', 'FD', 10, 25.90, 259.00, '7891234000012',
     '041', NULL, NULL, NULL, NULL, '53', '999', '08', NULL, NULL, NULL, '08', NULL, NULL, NULL, 0, 'PC-7788', 1,
     'ARZ-05'),
    (8360102, 1, 2, 8361, NULL, 'Óleo diesel B S10', '27101921', '5656', 'L', 150, 6.00, 900.00, NULL,
     '060', NULL, NULL, NULL, NULL, '53', '999', '04', NULL, NULL, NULL, '04', NULL, NULL, NULL, 180.00, NULL, NULL,
     NULL),
    (8360103, 1, 3, 8362, NULL, 'Queijo parmesão importado', '04069010', '5102', 'KG', 5, 42.00, 210.00, NULL,
     '100', 3, 210.00, 18, 37.80, '53', '999', '01', 210.00, 1.65, 3.47, '01', 210.00, 7.6, 15.96, 67.83, NULL, NULL,
     NULL)
ON CONFLICT DO NOTHING;
UPDATE kavro_nfe.item_nota
   SET codigo_anp = '820101034', descricao_anp = 'ÓLEO DIESEL B S10 - COMUM', uf_consumo = 'SP',
       percentual_biodiesel = 14
 WHERE id_item_nota = 8360102;

INSERT INTO kavro_nfe.item_nota_di (id_item_nota_di, id_item_nota, numero_di, data_di, local_desembaraco, uf_desembaraco,
    data_desembaraco, via_transporte, valor_afrmm, intermedio, codigo_exportador) VALUES
    (836001, 8360103, '2612345678', DATE '2026-11-20', 'PORTO DE SANTOS', 'SP', DATE '2026-11-25', 1, 12.50, 1,
     'CASEIFICIO PARMA')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_nfe.item_nota_di_adicao (id_item_nota_di_adicao, id_item_nota_di, numero_adicao, sequencial_adicao,
    codigo_fabricante) VALUES
    (836001, 836001, 1, 1, 'CASEIFICIO PARMA')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_nfe.nota_fiscal_referenciada (id_nota_fiscal_referenciada, id_nota_fiscal, tipo_referencia,
    chave_acesso, codigo_uf, ano_mes, cnpj, cpf, inscricao_estadual, modelo, serie, numero) VALUES
    (836001, 1, 'COMPLEMENTO', '35261211222333000181550010000047111000047118', NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL),
    (836002, 1, 'PRODUTOR', NULL, 35, '2612', NULL, '11144477735', '417093551110', '04', '0', 1234)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_nfe.nota_fiscal_duplicata (id_nota_fiscal_duplicata, id_nota_fiscal, numero, data_vencimento, valor)
VALUES (836001, 1, '4712/1', DATE '2027-01-16', 456.34),
       (836002, 1, '4712/2', DATE '2027-02-15', 456.33),
       (836003, 1, '4712/3', DATE '2027-03-17', 456.33)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_nfe.nota_fiscal_autoriza_xml (id_nota_fiscal, id_entidade) VALUES (1, 7401), (1, 7052)
ON CONFLICT DO NOTHING;

-- Note 836002: natural-person issuer --------------------------------------------------
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, especie, serie,
    numero_documento, data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao, usuario_criacao,
    data_criacao, data_saida_entrada)
VALUES (836002, 6, 1, '55', 'NFe', '920', 31, TIMESTAMP '2026-12-17 14:00:00', 7051, 4500.00, 'D', 1, 'ANA',
        TIMESTAMP '2026-12-17 13:50:00', DATE '2026-12-17')
ON CONFLICT DO NOTHING;
UPDATE kavro_nfe.nota_fiscal
   SET natureza_operacao = 'VENDA DE PRODUCAO DO ESTABELECIMENTO', codigo_numerico = 20000031,
       chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '11144477735', 55, 920, 31, 1, 20000031),
       forma_pgto_sefaz = '01', valor_produtos = 4500.00, modalidade_frete = 1, quantidade_volumes = 30,
       especie_volume = 'SACAS', peso_liquido = 1800, peso_bruto = 1830
 WHERE id_nota_fiscal = 836002;
INSERT INTO kavro_nfe.item_nota (id_item_nota, id_nota_fiscal, numero_item, codigo_produto, descricao, ncm, cfop,
    unidade_medida, quantidade, valor_unitario, valor_total, cst_icms, csosn, cst_pis, cst_cofins) VALUES
    (8360201, 836002, 1, 8002, 'Feijão carioca em sacas de 60 kg', '07133399', '5101', 'SC', 30, 150.00, 4500.00,
     '041', '400', '49', '49')
ON CONFLICT DO NOTHING;

-- Note 836003: sent in EPEC --------------------------------------------------------------
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, especie, serie,
    numero_documento, data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao, usuario_criacao,
    data_criacao, data_saida_entrada)
VALUES (836003, 1, 1, '55', 'NFe', '1', 4713, TIMESTAMP '2026-12-17 16:40:00', 7052, 51.80, 'D', 4, 'ANA',
        TIMESTAMP '2026-12-17 16:35:00', DATE '2026-12-17')
ON CONFLICT DO NOTHING;
UPDATE kavro_nfe.nota_fiscal
   SET natureza_operacao = 'VENDA DE MERCADORIA', codigo_numerico = 10004713,
       chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '11222333000181', 55, 1, 4713, 4, 10004713),
       contingencia_justificativa = 'Serviço da SEFAZ paralisado', data_contingencia = TIMESTAMP '2026-12-17 16:38:00',
       forma_pgto_sefaz = '01', valor_produtos = 51.80, modalidade_frete = 9
 WHERE id_nota_fiscal = 836003;
INSERT INTO kavro_nfe.item_nota (id_item_nota, id_nota_fiscal, numero_item, codigo_produto, descricao, ncm, cfop,
    unidade_medida, quantidade, valor_unitario, valor_total, ean, cst_icms, cst_pis, cst_cofins) VALUES
    (8360301, 836003, 1, 8001, 'Arroz tipo 1 5 kg', '10063021', '5102', 'FD', 2, 25.90, 51.80, '7891234000012',
     '040', '07', '07')
ON CONFLICT DO NOTHING;
