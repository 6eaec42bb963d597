-- Demo rows of the point of sale: company 1's till copy, its gateway account
-- (the stand-in gateway of ./run, the demo deployment's settings), three tills
-- (the third out of use), payment forms and card operators, and four
-- coupons in typing: 1 paid in cash with change, 2 by card through the
-- terminal, 3 of an identified customer with an e-mail (also issued as an
-- NF-e in the tests), 4 in offline contingency.

INSERT INTO kavro_pdv.cidade (id_cidade, nome, uf, codigo_ibge) VALUES
    (1, 'São Paulo', 'SP', 3550308),
    (2, 'Campinas', 'SP', 3509502)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pdv.cep (cep, id_cidade) VALUES
    ('01301-100', 1), ('04101-300', 1), ('13010-111', 2)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_pdv.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, endereco, numero, bairro, cep, cidade,
    uf, fone, inscricao_estadual, regime_tributario) VALUES
    (1, 'Valtrino Alimentos São Paulo Ltda', 'Empório Valtrino', '11.222.333/0001-81', 'Rua da Consolação ', '1500',
     'Consolação', '01301-100', 'São Paulo', 'SP', '(11) 3256-7788', '110.042.490.114', 3)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_pdv.entidade (id_entidade, cpf_cnpj, nao_contribuinte_icms) VALUES
    (8521, '123.456.789-09', 1),
    (8591, '01.027.058/0001-91', 0),
    (8592, '04.740.876/0001-25', 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pdv.cliente (codigo_cliente, id_entidade, razao_social, tipo_pessoa, endereco, numero, bairro, cep,
    cidade, fone, inscricao_estadual, suframa) VALUES
    (8521, 8521, 'Marina Souza Trino', 'F', 'Rua Vergueiro', '2045', 'Vila Mariana', '04101-300', 'SÃO PAULO',
     '(11) 98877-6655', NULL, NULL)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_pdv.natureza_operacao (codigo_natureza_operacao, descricao) VALUES
    (5102, 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS'),
    (5405, 'VENDA DE MERCADORIA COM ST')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pdv.categoria_pedido (sequencial_categoria_pedido, descricao, utiliza_intermediador) VALUES
    (1, 'VENDA BALCÃO', 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pdv.modelo_documento_efd (id_modelo_documento_efd, codigo) VALUES (65, '65'), (55, '55')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_pdv.classificacao_fiscal (id_classificacao_fiscal, ncm, cest) VALUES
    (1, '1006.30.21', NULL),
    (2, '0713.33.19', NULL),
    (3, '2202.10.00', '03.007.00')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pdv.produto (codigo_produto, descricao, codigo_unidade_medida, id_classificacao_fiscal) VALUES
    (8521, 'ARROZ AGULHINHA TIPO 1 5KG', 'PCT', 1),
    (8522, 'FEIJAO CARIOCA TIPO 1 1KG', 'PCT', 2),
    (8523, 'REFRIGERANTE COLA PET 2L', 'UN', 3)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_pdv.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha,
    edoc_delimitador, edoc_serie_scan, edoc_motivos_contingencia, impressoras_edoc, versao_xml_nfce, versao_xml,
    identificacao_ambiente_nfce, cnpj_resp_tecnico, nome_resp_tecnico, email_resp_tecnico, fone_resp_tecnico)
VALUES (1, '127.0.0.1', 8099, :'edoc_grupo', :'edoc_usuario', :'edoc_senha', '|', '900',
        'Falha na comunicação com a SEFAZ;Sem acesso à internet;Falta de energia elétrica', 'EPSON TM-T20',
        '4.00', '4.00', 2, '11222333000181', 'Suporte Valtrino', 'nfe@valtrino.com.br', '1132567788')
ON CONFLICT (codigo_empresa) DO NOTHING;
INSERT INTO kavro_pdv.parametros_venda (codigo_empresa, serie_nfe) VALUES (1, '2') ON CONFLICT DO NOTHING;

INSERT INTO kavro_pdv.pdv (sequencial_pdv, codigo_empresa, numero_pdv, ativo, modo_integracao, tipo_emissao,
    nfce_impressora, forma_impressao, serie_nota) VALUES
    (1, 1, 1, 1, 'ONLINE', 1, 'EPSON TM-T20', 'E', '1'),
    (2, 1, 2, 1, 'ONLINE', 1, NULL, 'L', '2'),
    (3, 1, 3, 0, 'ONLINE', 1, NULL, 'E', '3')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_pdv.forma_pagamento (id_forma_pagamento, codigo_empresa, descricao, codigo_forma_pgto_sefaz, ativo)
VALUES (1, 1, 'DINHEIRO', '01', 1),
       (2, 1, 'CARTÃO DE CRÉDITO', '03', 1),
       (3, 1, 'CARTÃO DE DÉBITO', '04', 1),
       (4, 1, 'CREDIÁRIO', '05', 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pdv.rede_cartao (id_rede_cartao, descricao) VALUES (1, 'REDE CIELO') ON CONFLICT DO NOTHING;
INSERT INTO kavro_pdv.cartao_operadora (id_cartao_operadora, id_rede_cartao, descricao, id_entidade) VALUES
    (1, 1, 'VISA CREDITO', 8591),
    (2, 1, 'ALELO REFEICAO', 8592)
ON CONFLICT DO NOTHING;

-- The coupons: keys of model 65, series 1, the emission form at position 35.
INSERT INTO kavro_pdv.cupom (id_cupom, codigo_empresa, sequencial_pdv, numero_cupom, serie, numero_documento,
    codigo_modelo_documento, id_modelo_documento_efd, tipo_nota, situacao, chave_acesso, senha_chave_acesso,
    criacao_user, criacao_data, tipo_emissao_nfce, id_transmitido, data_emissao, resolver_contingencia_offline,
    sequencial_categoria_pedido, email, cpf, codigo_cliente, observacoes, valor_troco)
SELECT c.id, 1, 1, c.numero, '1', c.numero_documento, '65', 65, 'NFCE', 'D',
       kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '11222333000181', 65, 1, c.numero, c.forma, c.codigo),
       c.codigo, 'ANA', TIMESTAMP '2026-12-17 10:00:00', c.forma, NULL, c.emissao, c.resolver, 1, c.email, c.cpf,
       c.cliente, c.observacoes, c.troco
  FROM (VALUES (1, 1201, NULL::numeric, 1, 52170001, TIMESTAMP '2026-12-17 10:15:00', 0, NULL, '00000000000',
                NULL::numeric, NULL, 7.50),
               (2, 1202, NULL, 1, 52170002, TIMESTAMP '2026-12-17 10:21:30', 0, NULL, '00000000000', NULL,
                NULL, NULL),
               (3, 1203, 852003, 1, 52170003, TIMESTAMP '2026-12-17 10:40:05', 0, 'marina.trino@example.com.br',
                '12345678909', 8521, 'Entrega no balcão', NULL),
               (4, 1204, NULL, 9, 52170004, TIMESTAMP '2026-12-17 11:02:44', 1, NULL, '00000000000', NULL,
                NULL, NULL))
       AS c(id, numero, numero_documento, forma, codigo, emissao, resolver, email, cpf, cliente, observacoes, troco)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_pdv.cupom_item (id_cupom_item, id_cupom, sequencial_ins, codigo_produto, codigo_barra,
    codigo_natureza_operacao, quantidade, valor_unitario, valor_bruto, valor_desconto, valor_total, origem, icms_cst,
    icms_base_calculo, icms_aliquota, icms_valor, icms_modalidade, icms_st_base_calculo, icms_st_valor,
    pis_cst, pis_base_calculo, pis_aliquota, pis_valor, cofins_cst, cofins_base_calculo, cofins_aliquota, cofins_valor,
    valor_aproximado_tributos, valor_total_tributos) VALUES
    -- 1: rice and beans, 42.50 paid with 50.00
    (1, 1, 1, 8521, '7891234500018', 5102, 1, 27.90, 27.90, 0, 27.90, 0, '000', 27.90, 7, 1.95, 3, NULL, NULL,
     '01', 27.90, 1.65, 0.46, '01', 27.90, 7.60, 2.12, 4.38, 0),
    (2, 1, 2, 8522, '7891234500025', 5102, 2, 7.30, 14.60, 0, 14.60, 0, '040', NULL, NULL, NULL, NULL, NULL, NULL,
     '06', NULL, NULL, NULL, '06', NULL, NULL, NULL, 0, 1.37),
    -- 2: two soft drinks under ST, one discounted
    (3, 2, 1, 8523, '7894900011517', 5405, 2, 9.99, 19.98, 1.00, 18.98, 0, '060', NULL, NULL, NULL, NULL, NULL,
     NULL, '04', NULL, NULL, NULL, '04', NULL, NULL, NULL, 6.12, 0),
    -- 3: rice for an identified customer
    (4, 3, 1, 8521, '7891234500018', 5102, 3, 27.90, 83.70, 0, 83.70, 0, '000', 83.70, 7, 5.86, 3, NULL, NULL,
     '01', 83.70, 1.65, 1.38, '01', 83.70, 7.60, 6.36, 13.14, 0),
    -- 4: beans in offline contingency
    (5, 4, 1, 8522, '7891234500025', 5102, 1, 7.30, 7.30, 0, 7.30, 0, '040', NULL, NULL, NULL, NULL, NULL, NULL,
     '06', NULL, NULL, NULL, '06', NULL, NULL, NULL, 0, 0.69)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_pdv.cupom_recebimento (id_cupom_recebimento, id_cupom, id_forma_pagamento, id_cartao_operadora,
    id_rede_cartao, nome_adm_cartao, valor, origem, protocolo_autorizacao) VALUES
    (1, 1, 1, NULL, NULL, NULL, 42.50, 'M', NULL),
    (2, 2, 2, 1, 1, 'VISA', 18.98, 'T', '024518'),
    (3, 3, 3, NULL, NULL, NULL, 50.00, 'M', NULL),
    (4, 3, 1, NULL, NULL, NULL, 33.70, 'M', NULL),
    (5, 4, 1, NULL, NULL, NULL, 7.30, NULL, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pdv.cupom_recebimento_tef (id_cupom_recebimento_tef, id_cupom_recebimento, tipo_operacao) VALUES
    (1, 2, 'CRT')
ON CONFLICT DO NOTHING;

-- The technical notes in force for the coupons (model 65) of company 1.
INSERT INTO kavro_pdv.datavigencianotatecnica (codigo_nota_tecnica, codigo_empresa, modelo_documento, versao, ambiente,
    data_vigencia)
SELECT n.codigo, 1, '65', n.versao, a.ambiente, n.vigencia
  FROM (VALUES ('2020.006', 1.00, TIMESTAMP '2021-04-05 00:00:00'),
               ('2020.006', 1.10, TIMESTAMP '2021-04-05 00:00:00'),
               ('2020.006', 1.20, TIMESTAMP '2022-04-04 00:00:00')) AS n(codigo, versao, vigencia)
 CROSS JOIN (VALUES ('P'), ('H')) AS a(ambiente)
ON CONFLICT DO NOTHING;
