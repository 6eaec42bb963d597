-- Demo CT-e of company 1, issued by its transport firm Valtrino Transportes
-- (entity 838001, an issuing carrier of a CNPJ of its own; company 1 has no
-- carrier of its own CNPJ), all closed and in editing on
-- 17/12/2026, in homologation:
--   1       layout 3.00, normal: one NF-e carried, two components, two
--           cargo rows, insurance and a toll voucher (not written in 3.00),
--           two previous CT-e of another carrier (838005), two vehicles and a driver;
--           ICMS 00; the sender is the taker and has a billing e-mail;
--   838002  layout 4.00, normal, five vehicles (four are written), two
--           drivers; ICMS 20; the other taker (role 4) has no billing e-mail;
--   838003  layout 4.00, a complement (type 1) of CT-e 1 with two components;
--   838004  layout 3.00, typed by hand (category 8382): the gateway never sees it.

INSERT INTO kavro_fis.categoria_cte (id_categoria_cte, descricao, documento_manual) VALUES
    (8381, 'CT-E FRETE RODOVIÁRIO', 0),
    (8382, 'CT-E DIGITADO MANUALMENTE', 1)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_mat.material (codigo_material, descricao, nome, codigo_unidade_medida) VALUES
    (838001, 'Frete peso', 'FRETE PESO', 'UN'),
    (838002, 'Pedágio', 'PEDAGIO', 'UN'),
    (838003, 'Frete valor (ad valorem)', 'FRETE VALOR AD VALOREM', 'UN')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, rg_inscricao, nome, fantasia,
    endereco, numero, complemento_endereco, bairro, cidade, uf, cep, codigo_municipio_ibge, e_mail, fone, ativa,
    nao_contribuinte_icms) VALUES
    (838001, 8381, 'J', '45.987.654/0001-10', '110.042.490.114', 'Valtrino Transportes Ltda',
     'Valtrino Transportes', 'Rua da Consolação', '1500', 'Conjunto 12', 'Consolação', 'São Paulo', 'SP', '01301-100',
     3550308, NULL, '(11) 3256-7788', 1, 0),
    (838002, 8382, 'J', '61.585.865/0001-51', '114.334.227.119', 'Frigorífico Serra Azul Ltda', 'Serra Azul',
     'Avenida das Indústrias', '2200', NULL, 'Distrito Industrial', 'Jundiaí', 'SP', '13213-100', 3525904,
     'expedicao@serraazul.com.br', '(11) 4582-3300', 1, 0),
    (838003, 8383, 'J', '17.469.701/0001-77', '062.307.904.0081', 'Mercado Bom Preço Ltda', 'Bom Preço',
     'Rua dos Guajajaras', '910', 'Loja 2', 'Centro', 'Belo Horizonte', 'MG', '30180-100', 3106200,
     'compras@bompreco.com.br', '(31) 3222-4100', 1, 0),
    (838004, 8384, 'J', '27.865.757/0001-02', 'ISENTO', 'Distribuidora Horizonte Ltda', 'Horizonte',
     'Rua Paraíba', '330', NULL, 'Funcionários', 'Belo Horizonte', 'MG', '30130-140', 3106200, NULL,
     '(31) 3261-0909', 1, 0),
    (838005, 8385, 'J', '08.765.432/0001-98', '407.118.552.113', 'Transportes Rota Sul Ltda', 'Rota Sul',
     'Rodovia dos Bandeirantes KM 72', 'S/N', NULL, 'Distrito Industrial', 'Jundiaí', 'SP', '13213-300', 3525904,
     NULL, '(11) 4589-7000', 1, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.entidade_email (id_entidade_email, id_entidade, tipo_mail, email) VALUES
    (838001, 838002, 'FA', 'fiscal@serraazul.com.br'),
    (838002, 838002, 'FA', 'frete@serraazul.com.br'),
    (838003, 838003, 'FA', 'nfe@bompreco.com.br')
ON CONFLICT DO NOTHING;

-- The issuing carrier.
INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, endereco, numero, bairro,
    cidade, cep, uf, cgc, inscricao_estadual, gerar_conhecimento_transporte, serie_transporte, rntrc) VALUES
    (838001, 838001, 'Valtrino Transportes Ltda', 'Rua da Consolação', '1500', 'Consolação', 'São Paulo',
     '01301-100', 'SP', '45.987.654/0001-10', '110.042.490.114', 1, '1', '44556677')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fis.cte (id_cte, codigo_empresa, id_categoria_cte, situacao, fechado, forma_emissao, serie,
    numero_documento, cct, cfop, natureza_operacao, data_emissao, tipo_ambiente, tipo_cte, tipo_servico, versao_modal,
    processo_emissao_cte_versao, municipio_inicio_ibge, municipio_inicio, uf_inicio, municipio_fim_ibge, municipio_fim,
    uf_fim, retira, tomador_papel, emitente_id_entidade, remetente_id_entidade, destinatario_id_entidade,
    tomador_id_entidade, valor_prestacao_servico_total, valor_prestacao_serv_receber, valor_total_carga,
    produto_predominante, icms_cst, icms_base_calculo, icms_aliquota, icms_valor, icms_reducao_base,
    observacoes_gerais, mrodo_rntrc, usuario_criacao) VALUES
    (1, 1, 8381, 'D', 1, 1, '1', 3801, '00003801', '6353', 'PRESTACAO DE SERVICO DE TRANSPORTE',
     TIMESTAMP '2026-12-17 09:30:00', 2, 0, 0, '3.00', 'Valtrino 1.0', 3525904, 'Jundiaí', 'SP', 3106200,
     'Belo Horizonte', 'MG', 1, 0, 838001, 838002, 838003, NULL, 1850.00, 1850.00, 48250.75,
     'CARNE BOVINA RESFRIADA', '00', 1850.00, 12.00, 222.00, NULL, 'Entrega agendada com o recebimento.',
     '44556677', 'ANA'),
    (838002, 1, 8381, 'D', 1, 1, '1', 3802, '00003802', '6353', 'PRESTACAO DE SERVICO DE TRANSPORTE',
     TIMESTAMP '2026-12-17 10:15:00', 2, 0, 0, '4.00', 'Valtrino 1.0', 3525904, 'Jundiaí', 'SP', 3106200,
     'Belo Horizonte', 'MG', 1, 4, 838001, 838002, 838003, 838004, 2400.00, 2400.00, 61000.00,
     'CORTES SUINOS CONGELADOS', '20', 2000.00, 12.00, 240.00, 16.67, NULL, '44556677', 'ANA'),
    (838003, 1, 8381, 'D', 1, 1, '1', 3803, '00003803', '6353', 'COMPLEMENTO DE FRETE',
     TIMESTAMP '2026-12-17 11:00:00', 2, 1, 0, '4.00', 'Valtrino 1.0', 3525904, 'Jundiaí', 'SP', 3106200,
     'Belo Horizonte', 'MG', 1, 0, 838001, 838002, 838003, NULL, 150.00, 150.00, NULL, NULL, '00', 150.00, 12.00,
     18.00, NULL, NULL, '44556677', 'ANA'),
    (838004, 1, 8382, 'D', 1, 1, '1', 3804, '00003804', '6353', 'PRESTACAO DE SERVICO DE TRANSPORTE',
     TIMESTAMP '2026-12-17 11:30:00', 2, 0, 0, '3.00', 'Valtrino 1.0', 3525904, 'Jundiaí', 'SP', 3550308,
     'São Paulo', 'SP', 1, 0, 838001, 838002, 838003, NULL, 320.00, 320.00, 5400.00, 'EMBUTIDOS', '00', 320.00,
     12.00, 38.40, NULL, NULL, '44556677', 'ANA')
ON CONFLICT DO NOTHING;
UPDATE kavro_fis.cte
   SET chave_acesso = kavro_nfe.gera_chave_acesso(35, data_emissao::date, '45987654000110', 57, serie::numeric,
                                                  numero_documento, forma_emissao, cct::numeric)
 WHERE id_cte IN (1, 838002, 838003, 838004) AND chave_acesso IS NULL;
UPDATE kavro_fis.cte c
   SET chave_acesso_complemento = o.chave_acesso
  FROM kavro_fis.cte o
 WHERE c.id_cte = 838003 AND o.id_cte = 1 AND c.chave_acesso_complemento IS NULL;

INSERT INTO kavro_fis.cte_documento (id_cte_documento, id_cte, modelo, serie, numero_documento, data_emissao,
    valor_documento, chave_acesso_nfe, data_prevista_entrega) VALUES
    (838001, 1, '55', '1', '4712', DATE '2026-12-17', 48250.75, '35261261585865000151550010000047121000047120',
     DATE '2026-12-19'),
    (838002, 838002, '55', '1', '9120', DATE '2026-12-17', 61000.00, '35261261585865000151550010000091201000091201',
     DATE '2026-12-19')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte_servico_componente (id_cte_servico_componente, id_cte, codigo_material, valor) VALUES
    (838001, 1, 838001, 1700.00),
    (838002, 1, 838002, 150.00),
    (838003, 838002, 838001, 2400.00)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte_carga (id_cte_carga, id_cte, codigo_unidade, tipo_medida, quantidade) VALUES
    (838001, 1, '01', 'PESO BRUTO', 12500.5),
    (838002, 1, '03', 'CAIXAS', 840),
    (838003, 838002, '01', 'PESO BRUTO', 18000)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte_seguro (id_cte_seguro, id_cte, responsavel_seguro, nome_seguradora, numero_apolice,
    numero_averbacao, valor_carga) VALUES
    (838001, 1, 4, 'Carga Segura Seguros S.A.', 'AP-2026-0001', NULL, 48250.75)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte_vale_pedagio (id_cte_vale_pedagio, id_cte, cnpj_fornecedor, numero_compra, cnpj_pagador) VALUES
    (838001, 1, '04.088.208/0001-65', '900112233', '61.585.865/0001-51')
ON CONFLICT DO NOTHING;
-- Two previous CT-e of the carrier Transportes Rota Sul (entity 838005 by
-- the CNPJ inside the keys).
INSERT INTO kavro_fis.cte_docanterior (id_cte_docanterior, id_cte, chave_acesso)
SELECT 838000 + n, 1, kavro_nfe.gera_chave_acesso(35, DATE '2026-12-10', '08765432000198', 57, 1, 700 + n, 1, 700 + n)
  FROM generate_series(1, 2) n
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte_complemento (id_cte_complemento, id_cte, chave_acesso)
SELECT 838001, 838003, c.chave_acesso FROM kavro_fis.cte c WHERE c.id_cte = 1
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte_complemento_componente (id_cte_complemento_componente, id_cte_complemento, codigo_material,
    valor) VALUES
    (838001, 838001, 838001, 100.00),
    (838002, 838001, 838003, 50.00)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte_veiculo (id_cte_veiculo, id_cte, codigo_interno, renavam, placa, tara, capacidade_kg,
    capacidade_m3, tipo_proprietario, tipo_rodado, tipo_carroceria, uf) VALUES
    (838001, 1, 'CV01', '123456789', 'VAL1A23', 9500, 25000, 80, 'P', '03', '02', 'SP'),
    (838002, 1, 'CR01', '987654321', 'VAL2B34', 7200, 30000, 90, 'P', '00', '02', 'SP'),
    (838003, 838002, 'CV02', '223456789', 'VAL3C45', 9600, 26000, 80, 'P', '03', '02', 'SP'),
    (838004, 838002, 'CR02', '323456789', 'VAL4D56', 7100, 30000, 90, 'P', '00', '02', 'SP'),
    (838005, 838002, 'CR03', '423456789', 'VAL5E67', 7100, 30000, 90, 'P', '00', '02', 'SP'),
    (838006, 838002, 'CR04', '523456789', 'VAL6F78', 7000, 28000, 85, 'P', '00', '02', 'SP'),
    (838007, 838002, 'CR05', '623456789', 'VAL7G89', 7000, 28000, 85, 'P', '00', '02', 'SP')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte_motorista (id_cte_motorista, id_cte, nome, cpf) VALUES
    (838001, 1, 'Marcos Antônio Ribeiro', '39053344705'),
    (838002, 838002, 'Paulo Henrique Souza', '11144477735'),
    (838003, 838002, 'Carlos Eduardo Lima', '52998224725')
ON CONFLICT DO NOTHING;
