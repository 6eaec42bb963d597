-- Demo data of the CNAB 240 bank layouts of Banco do Brasil, Bradesco, Real,
-- Santander and HSBC: the company's accounts at those banks with their
-- electronic-payment parameters, titles with their payment modalities and the
-- batches:
--   2101  Banco do Brasil, every record and segment form of its layout
--   2102  Banco do Brasil, an item for every validation finding
--   2201  Bradesco CNAB 240, every record and segment form (PIX forms included)
--   2202  Bradesco CNAB 240, an item for every validation finding
--   2301  Banco Real, every record and segment form (vehicle taxes included)
--   2302  Banco Real, an item for every validation finding
--   2401  Santander, every record and segment form (segment I, ".TXT" file)
--   2402  Santander, an item for every validation finding
--   2501  HSBC, every record and segment form (segment D for federal tributes)
--   2502  HSBC, an item for every validation finding
-- All batches are paid on Monday 21/12/2026, as those of 310.

INSERT INTO kavro_fin.banco (codigo_banco, nome, leiaute_pagfor, versao_leiaute_arquivo_pagfor, densidade_gravacao_pagfor, codigo_ispb)
VALUES (356, 'Banco Real S.A.',        'CNAB 240', '040', '01600', '33066408'),
       (399, 'HSBC Bank Brasil S.A.',  'CNAB 240', '020', '01600', '01701201')
ON CONFLICT (codigo_banco) DO NOTHING;

INSERT INTO kavro_fin.agencia (codigo_banco, codigo_agencia, digito, nome)
VALUES (1,   '3064', '3', 'Paulista'),
       (237, '3381', '2', 'Lapa'),
       (356, '0501', '1', 'Centro'),
       (33,  '2271', '0', 'Pinheiros'),
       (399, '0123', '4', 'Berrini')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito, codigo_convenio_pagamento, codigo_convenio_santander, identificacao_empresa, descricao)
VALUES (21, 1, 1,   '3064', '87654',    '0',  '123456', NULL, NULL, 'Banco do Brasil pagamentos');

INSERT INTO kavro_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, codigo_banco, quantidade_aprovacao,
    diretorio_arquivo_remessa, diretorio_arquivo_retorno, numero_pagamento, sequencial_paga_eletronico)
VALUES (21, 1, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 31, 12);

-- Titles: 6001-6020 Banco do Brasil batch, 6021-6030 its findings.
INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
    data_emissao, data_vencimento, data_vencimento_original, valor, despesas, taxa_boleto, abatimento, multa,
    mora_diaria, desconto, tipo_desconto, data_desconto, desconto_diario, data_baixa)
VALUES
 (6001, 1, 12, 'RC-201',     'CP', '2026-12-01', '2026-12-21', '2026-12-21',  410.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6002, 1, 11, 'CT-9101',    'CP', '2026-12-01', '2026-12-21', '2026-12-21', 4999.99, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6003, 1, 11, 'CT-9102',    'CP', '2026-12-01', '2026-12-21', '2026-12-21', 5000.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6004, 1, 10, 'NF-3001',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  275.30, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6005, 1, 10, 'NF-3002',    'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1000.00, 0, 2.50, 5.00, 0, 0, 2, 'P', '2026-12-21', 0, NULL),
 (6006, 1, 11, 'CT-9103',    'CP', '2026-12-01', '2026-12-28', '2026-12-28',  640.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0.50, NULL),
 (6007, 1, 13, 'EN-202612C', 'CP', '2026-12-01', '2026-12-21', '2026-12-21',  245.67, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6008, 1, 14, 'FGTS-1126C', 'CP', '2026-12-01', '2026-12-21', '2026-12-21',  151.23, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6009, 1, 14, 'DARF-0561C', 'CP', '2026-12-01', '2026-12-21', '2026-12-21', 3456.78, 0, 0, 0, 12.50, 0, 0, NULL, NULL, 0, NULL),
 (6010, 1, 14, 'GPS-1126C',  'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1200.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6011, 1, 14, 'DAS-1126C',  'CP', '2026-12-01', '2026-12-21', '2026-12-21',  812.34, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6012, 1, 14, '2026/4455-7','CP', '2026-12-01', '2026-12-21', '2026-12-21',  530.00, 0, 0, 0, 3.10, 0, 0, NULL, NULL, 0, NULL),
 (6013, 1, 14, 'GARE-1126',  'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1890.40, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6021, 1, 10, 'NF-3101',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  100.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6022, 1, 10, 'NF-3102',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  101.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6023, 1, 10, 'NF-3103',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  102.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6024, 1, 11, 'CT-9104',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  103.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6025, 1, 12, 'RC-202',     'CP', '2026-12-01', '2026-12-21', '2026-12-21',  104.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, '2026-12-15'),
 (6026, 1, 12, 'RC-203',     'CP', '2026-12-01', '2026-12-21', '2026-12-21',  105.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6027, 1, 11, 'CT-9105',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  106.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6028, 1, 12, 'RC-204',     'CP', '2026-12-01', '2026-12-21', '2026-12-21',  107.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL);

-- Credits and their findings.
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, tipo_conta, codigo_compensacao, codigo_banco_fornecedor,
    codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido)
VALUES
 (6001, 6001, 1, '01', '20', '01', '01', '018', '001', '2877', '3', '12345', 'X',  NULL, NULL, NULL),
 (6002, 6002, 1, '03', '20', '01', '01', '018', '237', '3381', '2', '0012345', '6', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81'),
 (6003, 6003, 1, '03', '20', '01', '01', '018', '237', '3381', '2', '0012345', '6', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81'),
 (6004, 6004, 1, '10', '20', '01', '01', '000', NULL,  NULL,   NULL, NULL, NULL,     'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6021, 6021, 1, '04', '20', '01', '01', '000', '001', '2877', '3', '12345', 'X',  NULL, NULL, NULL),
 (6022, 6022, 1, '05', '20', '01', '01', '000', '001', '2877', '3', '12345', 'X',  NULL, NULL, NULL),
 (6025, 6025, 1, '01', '20', '01', '01', '000', '001', '2877', '3', '12345', 'X',  NULL, NULL, NULL),
 (6026, 6026, 1, NULL, '20', '01', '01', '000', '001', '2877', '3', '12345', 'X',  NULL, NULL, NULL),
 (6027, 6027, 1, '41', '20', '01', '01', '018', '237', '3381', '2', '0012345', '6', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81'),
 (6028, 6028, 1, '01', NULL, '01', '01', '000', '001', '2877', '3', '12345', 'X',  NULL, NULL, NULL);

-- Bar-coded slips.
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, codigo_banco_fornecedor, razao_social_favorecido,
    tipo_pessoa_favorecido, cnpj_cpf_favorecido, codigo_barra_boleto, valor_documento, data_vencimento_boleto, carteira,
    nosso_numero, tipo_pessoa_pagador, cnpj_cpf_pagador, razao_social_pagador, tipo_pessoa_sacador, cnpj_cpf_sacador,
    razao_social_sacador)
VALUES
 (6005, 6005, 1, '30', '98', '01', '001', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81',
  '00192166700001000000000001234567000000000017', 1000.00, '2026-12-21', '17', '12345670000000001',
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', NULL, NULL, NULL),
 (6006, 6006, 1, '31', '98', '01', '237', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81',
  '23791000000000000000945678901234567890000120', 0, '2026-12-28', '09', '45678901234',
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', 'J', '12.345.678/0001-95', 'Companhia de Energia Paulista'),
 (6023, 6023, 1, '30', '20', '01', '001', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81',
  '00194166700000102000000001234567000000000017', 102.00, '2026-12-21', '17', '1', 'J', '11.222.333/0001-81',
  'Valtrino Alimentos São Paulo Ltda', NULL, NULL, NULL),
 (6024, 6024, 1, '31', '98', '01', '237', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81',
  NULL, 103.00, '2026-12-21', '09', NULL, 'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', NULL, NULL, NULL);

-- Bills and tributes.
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, razao_social_favorecido, codigo_barra_boleto,
    data_vencimento_boleto, nosso_numero, nome_contribuinte, tipo_contribuinte, id_contribuinte, codigo_receita_tributo,
    numero_referencia_tributo, exercicio, valor_receita_bruta_acumulada, valor_outras_entidades, pagamento_fgts,
    numero_lacre_conect_social, digito_lacre_conect_social, id_fgts, inscricao_estadual, codigo_divida_ativa,
    numero_parcela_notificacao)
VALUES
 (6007, 6007, 1, '11', '98', '01', 'Companhia de Energia Paulista', '83660000002456700481000012345678926122026172',
  '2026-12-21', '2026120002', 'Companhia de Energia Paulista', NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, NULL, NULL,
  NULL, NULL, NULL),
 (6008, 6008, 1, '11', '98', '01', 'Caixa FGTS', '85810000001512300651220000000000001234567890',
  '2026-12-21', NULL, 'Valtrino Alimentos São Paulo Ltda', '1', '11.222.333/0001-81', '0181', NULL, NULL, 0, 0, 1,
  '123456789', '07', '2026110000012345', NULL, NULL, NULL),
 (6009, 6009, 1, '16', '98', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '0561', '12345678901234567', '30112026', 0, 7.25, 0, NULL, NULL, NULL, NULL, NULL, NULL),
 (6010, 6010, 1, '17', '98', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '01', '11.222.333/0001-81', '2100', NULL, '112026', 0, 150.00, 0, NULL, NULL, NULL, NULL, NULL, NULL),
 (6011, 6011, 1, '18', '98', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '6106', NULL, '30112026', 150000.00, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL),
 (6012, 6012, 1, '21', '98', '01', 'Secretaria da Fazenda RJ', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '0311', NULL, '122026', 0, 0, 0, NULL, NULL, NULL, '77.123.456', NULL, NULL),
 (6013, 6013, 1, '22', '98', '01', 'Secretaria da Fazenda SP', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '0462', NULL, '112026', 0, 0, 0, NULL, NULL, NULL, '110.042.490.114', '1234567',
  '0003');

-- Batches.
INSERT INTO kavro_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa, sequencial_conta_corrente,
    numero_pagamento, data, data_pagamento, usuario, situacao, remessa_pix)
VALUES (2101, 1, 21, 31, '2026-12-17 10:00', '2026-12-21', 'ANA', 'A', 0),
       (2102, 1, 21, 32, '2026-12-17 10:10', '2026-12-21', 'ANA', 'A', 0);

INSERT INTO kavro_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
    sequencial_titulo_pagar, id_titulo_pagar_modalidade)
SELECT t.sequencial_titulo_pagar + 1000,
       CASE WHEN t.sequencial_titulo_pagar BETWEEN 6001 AND 6020 THEN 2101
            WHEN t.sequencial_titulo_pagar BETWEEN 6021 AND 6040 THEN 2102
       END,
       t.sequencial_titulo_pagar,
       m.id_titulo_pagar_modalidade
FROM kavro_fin.titulo_pagar t
LEFT JOIN kavro_fin.titulo_pagar_modalidade m ON m.sequencial_titulo_pagar = t.sequencial_titulo_pagar
WHERE t.sequencial_titulo_pagar BETWEEN 6001 AND 6040;
SELECT setval('kavro_fin.seq_item_pagamento_eletronico', 8000);

-- A transfer to the company's Itaú account.
INSERT INTO kavro_fin.item_pagamento_transferencia (id_item_pagamento_transf, sequencial_pagamento,
    sequencial_conta_destino, documento, complemento, valor, modalidade_pagamento, tipo_doc, finalidade_doc, tipo_conta)
VALUES (3201, 2101, 4, 'TRF-3201', 'Reserva de caixa', 2500.00, '01', '01', '20', '01');
SELECT setval('kavro_fin.seq_item_pagamento_transf', 4000);

-- Bradesco CNAB 240 ---------------------------------------------------------------
INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito, codigo_convenio_pagamento, descricao)
VALUES (22, 1, 237, '3381', '0054321', '7', '123456789012', 'Bradesco Multipag');

INSERT INTO kavro_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, codigo_banco, quantidade_aprovacao,
    diretorio_arquivo_remessa, diretorio_arquivo_retorno, numero_pagamento, sequencial_paga_eletronico)
VALUES (22, 237, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 8, 4);

-- Titles: 6101-6120 Bradesco batch, 6121-6140 its findings.
INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
    data_emissao, data_vencimento, data_vencimento_original, valor, despesas, taxa_boleto, abatimento, multa,
    mora_diaria, desconto, tipo_desconto, data_desconto, desconto_diario, data_baixa)
VALUES
 (6101, 1, 11, '9201-1',     'CP', '2026-12-01', '2026-12-21', '2026-12-21',  800.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6102, 1, 10, 'NF-3201',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  300.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6103, 1, 12, 'RC-301',     'CP', '2026-12-01', '2026-12-21', '2026-12-21', 7500.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6104, 1, 12, 'RC-302',     'CP', '2026-12-01', '2026-12-21', '2026-12-21',   89.90, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6105, 1, 17, 'RC-303',     'CP', '2026-12-01', '2026-12-21', '2026-12-21',   45.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6106, 1, 11, 'CT-9202',    'CP', '2026-12-01', '2026-12-18', '2026-12-18',  503.20, 0, 0, 0, 2.00, 0.40, 0, NULL, NULL, 0, NULL),
 (6107, 1, 10, 'NF-3202',    'CP', '2026-12-01', '2026-12-28', '2026-12-28',  210.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6108, 1, 13, 'EN-202612D', 'CP', '2026-12-01', '2026-12-21', '2026-12-21',  245.67, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6109, 1, 14, 'FGTS-1126D', 'CP', '2026-12-01', '2026-12-21', '2026-12-21',  151.23, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6110, 1, 14, 'DARF-0561D', 'CP', '2026-12-01', '2026-12-21', '2026-12-21', 3456.78, 0, 0, 0, 12.50, 0, 0, NULL, NULL, 0, NULL),
 (6111, 1, 14, 'GPS-1126D',  'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1200.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6112, 1, 14, 'DAS-1126D',  'CP', '2026-12-01', '2026-12-21', '2026-12-21',  812.34, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6113, 1, 14, '2026/4456-8','CP', '2026-12-01', '2026-12-21', '2026-12-21',  530.00, 0, 0, 0, 3.10, 0, 0, NULL, NULL, 0, NULL),
 (6114, 1, 14, 'GARE-1126D', 'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1890.40, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6115, 1, 10, 'NF-3203',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  150.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6121, 1, 10, 'NF-3301',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  100.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6122, 1, 11, 'CT-9301',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  101.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6123, 1, 10, 'NF-3302',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  102.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6124, 1, 10, '3303',       'CP', '2026-12-01', '2026-12-21', '2026-12-21',  103.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6125, 1, 10, 'NF-3304',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  104.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6126, 1, 11, 'CT-9302',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  105.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6127, 1, 10, '12A',        'CP', '2026-12-01', '2026-12-21', '2026-12-21',  106.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6128, 1, 10, 'NF-3305',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  107.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6129, 1, 10, '123-4/5',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  108.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, '2026-12-14'),
 (6130, 1, 10, 'NF-3306',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  109.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6131, 1, 10, 'NF-3307',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  110.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6132, 1, 10, '3308',       'CP', '2026-12-01', '2026-12-21', '2026-12-21',  111.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL);

INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, tipo_conta, codigo_compensacao, codigo_banco_fornecedor,
    codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido)
VALUES
 (6101, 6101, 237, '01', '20', '01', '01', NULL, '237', '3381', '2', '0012345', '6', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81'),
 (6102, 6102, 237, '03', '20', '01', '02', NULL, '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6103, 6103, 237, '41', '20', '01', '01', NULL, '001', '2877', '3', '12345', 'X', 'João da Silva Açougue', 'F', '123.456.789-09'),
 (6115, 6115, 237, '05', '20', '01', '02', NULL, '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6121, 6121, 237, '03', '20', '01', '01', NULL, NULL,  '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6123, 6123, 237, '02', '20', '01', '01', NULL, '341', '1500', NULL, '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6124, 6124, 237, '01', '20', '01', '01', NULL, '341', '1500', '1', NULL, '7',    'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6125, 6125, 237, '41', '20', '01', '01', NULL, '341', '1500', '1', '23456', NULL, 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6127, 6127, 237, '01', '20', '01', '01', NULL, '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6129, 6129, 237, '01', '20', '01', '01', NULL, '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6130, 6130, 237, NULL, '20', '01', '01', NULL, '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6131, 6131, 237, '99', '20', '01', '01', NULL, '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6132, 6132, 237, '01', NULL, '01', '01', NULL, '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81');

-- PIX by key and by QR code.
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, razao_social_favorecido, tipo_pessoa_favorecido,
    cnpj_cpf_favorecido, tipo_pessoa_pagador, cnpj_cpf_pagador, razao_social_pagador, tipo_chave, chave_pix, pix_qrcode,
    informacao_pix)
VALUES
 (6104, 6104, 237, '45', '20', '01', 'João da Silva Açougue', 'F', '123.456.789-09', 'J', '11.222.333/0001-81',
  'Valtrino Alimentos São Paulo Ltda', '02', 'joao.silva@example.com', NULL, 'Pedido 4411'),
 (6105, 6105, 237, '47', '20', '01', 'Maria Oliveira', 'F', '987.654.321-00', 'J', '11.222.333/0001-81',
  'Valtrino Alimentos São Paulo Ltda', '04', '+5511987654321', 'QR0123456789ABCDEFGHIJ', 'Aluguel dez/2026');

-- Slips.
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, codigo_banco_fornecedor, codigo_agencia_fornecedor,
    digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, razao_social_favorecido, tipo_pessoa_favorecido,
    cnpj_cpf_favorecido, codigo_barra_boleto, valor_documento, data_vencimento_boleto, carteira, nosso_numero,
    tipo_pessoa_pagador, cnpj_cpf_pagador, razao_social_pagador, tipo_pessoa_sacador, cnpj_cpf_sacador,
    razao_social_sacador)
VALUES
 (6106, 6106, 237, '30', '98', '01', '237', '3381', '2', '0012345', '6', 'Transportes Boa Viagem Ltda', 'J',
  '77.888.999/0001-81', '23798166400000500003381090000012345600543210', 500.00, '2026-12-18', '09', '00000123456',
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', NULL, NULL, NULL),
 (6107, 6107, 237, '31', '98', '01', '341', NULL, NULL, NULL, NULL, 'Distribuidora Aurora Ltda', 'J',
  '44.555.666/0001-81', '34190000000000000001570012345678091234500000', 0, '2026-12-28', '157', '12345678',
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', 'F', '123.456.789-09', 'João da Silva Açougue'),
 (6122, 6122, 237, '31', '98', '01', '237', '3381', NULL, '0012345', '6', 'Transportes Boa Viagem Ltda', 'J',
  '77.888.999/0001-81', '23798166400000500003381090000012345600543210', 500.00, '2026-12-18', '09', '00000123456',
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', NULL, NULL, NULL),
 (6126, 6126, 237, '31', '98', '01', '237', '3381', '2', '0012345', '6', 'Transportes Boa Viagem Ltda', 'J',
  '77.888.999/0001-81', '23798166400000500003381090000012345600543210', 500.00, '2026-12-18', NULL, NULL,
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', NULL, NULL, NULL),
 (6128, 6128, 237, '31', '98', '01', '341', NULL, NULL, NULL, NULL, 'Distribuidora Aurora Ltda', 'J',
  '44.555.666/0001-81', '3419', 107.00, '2026-12-21', '157', '12345678',
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', NULL, NULL, NULL);

-- Bills and tributes.
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, razao_social_favorecido, codigo_barra_boleto,
    data_vencimento_boleto, nosso_numero, nome_contribuinte, tipo_contribuinte, id_contribuinte, codigo_receita_tributo,
    numero_referencia_tributo, exercicio, valor_receita_bruta_acumulada, valor_outras_entidades, pagamento_fgts,
    numero_lacre_conect_social, digito_lacre_conect_social, id_fgts, inscricao_estadual, codigo_divida_ativa,
    numero_parcela_notificacao)
VALUES
 (6108, 6108, 237, '11', '98', '01', 'Companhia de Energia Paulista', '83660000002456700481000012345678926122026172',
  '2026-12-21', '2026120003', 'Companhia de Energia Paulista', NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, NULL, NULL,
  NULL, NULL, NULL),
 (6109, 6109, 237, '11', '98', '01', 'Caixa FGTS', '85810000001512300651220000000000001234567890',
  '2026-12-21', NULL, 'Valtrino Alimentos São Paulo Ltda', '1', '11.222.333/0001-81', '0181', NULL, NULL, 0, 0, 1,
  '987654321', '03', '2026110000054321', NULL, NULL, NULL),
 (6110, 6110, 237, '16', '98', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '0561', '12345678901234567', '30112026', 0, 7.25, 0, NULL, NULL, NULL, NULL, NULL, NULL),
 (6111, 6111, 237, '17', '98', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '01', '11.222.333/0001-81', '2100', NULL, '112026', 0, 150.00, 0, NULL, NULL, NULL, NULL, NULL, NULL),
 (6112, 6112, 237, '18', '98', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '6106', NULL, '30112026', 150000.00, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL),
 (6113, 6113, 237, '21', '98', '01', 'Secretaria da Fazenda RJ', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '0311', NULL, '122026', 0, 0, 0, NULL, NULL, NULL, '77.123.456', NULL, NULL),
 (6114, 6114, 237, '22', '98', '01', 'Secretaria da Fazenda SP', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '0462', NULL, '112026', 0, 0, 0, NULL, NULL, NULL, '110.042.490.114', '1234567',
  '0003');

INSERT INTO kavro_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa, sequencial_conta_corrente,
    numero_pagamento, data, data_pagamento, usuario, situacao, remessa_pix)
VALUES (2201, 1, 22, 8, '2026-12-17 10:20', '2026-12-21', 'ANA', 'A', 1),
       (2202, 1, 22, 9, '2026-12-17 10:30', '2026-12-21', 'ANA', 'A', 0);

INSERT INTO kavro_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
    sequencial_titulo_pagar, id_titulo_pagar_modalidade)
SELECT t.sequencial_titulo_pagar + 1000,
       CASE WHEN t.sequencial_titulo_pagar <= 6120 THEN 2201 ELSE 2202 END,
       t.sequencial_titulo_pagar,
       m.id_titulo_pagar_modalidade
FROM kavro_fin.titulo_pagar t
LEFT JOIN kavro_fin.titulo_pagar_modalidade m ON m.sequencial_titulo_pagar = t.sequencial_titulo_pagar
WHERE t.sequencial_titulo_pagar BETWEEN 6101 AND 6140;

-- Banco Real -------------------------------------------------------------------------
INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito, descricao)
VALUES (23, 1, 356, '0501', '12345', '6', 'Real pagamentos a fornecedores');

INSERT INTO kavro_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, codigo_banco, quantidade_aprovacao,
    diretorio_arquivo_remessa, diretorio_arquivo_retorno, numero_pagamento, sequencial_paga_eletronico)
VALUES (23, 356, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 44, 20);

-- Titles: 6201-6220 Real batch, 6221-6240 its findings.
INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
    data_emissao, data_vencimento, data_vencimento_original, valor, despesas, taxa_boleto, abatimento, multa,
    mora_diaria, desconto, tipo_desconto, data_desconto, desconto_diario, data_baixa)
VALUES
 (6201, 1, 10, 'NF-3401',    'CP', '2026-12-01', '2026-12-18', '2026-12-18',  512.00, 10.00, 0, 4.00, 2.00, 0.50, 6.00, 'V', '2026-12-21', 0, NULL),
 (6202, 1, 14, '2026/4457-9','CP', '2026-12-01', '2026-12-21', '2026-12-21',  530.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6203, 1, 11, 'CT-9401',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  800.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6204, 1, 11, 'CT-9402',    'CP', '2026-12-01', '2026-12-28', '2026-12-28',  640.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0.50, NULL),
 (6205, 1, 13, 'EN-202612E', 'CP', '2026-12-01', '2026-12-21', '2026-12-21',  245.67, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6206, 1, 14, 'FGTS-1126E', 'CP', '2026-12-01', '2026-12-21', '2026-12-21',  151.23, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6207, 1, 14, 'DARF-0561E', 'CP', '2026-12-01', '2026-12-21', '2026-12-21', 3456.78, 0, 0, 0, 12.50, 0, 0, NULL, NULL, 0, NULL),
 (6208, 1, 14, 'GPS-1126E',  'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1200.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6209, 1, 14, 'DAS-1126E',  'CP', '2026-12-01', '2026-12-21', '2026-12-21',  812.34, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6210, 1, 14, 'GARE-1126E', 'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1890.40, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6211, 1, 14, 'IPVA-2026',  'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1432.10, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6212, 1, 14, 'LIC-2026',   'CP', '2026-12-01', '2026-12-21', '2026-12-21',  160.22, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6213, 1, 14, 'DPVAT-2026', 'CP', '2026-12-01', '2026-12-21', '2026-12-21',   63.69, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6221, 1, 10, 'NF-3501',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  100.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, '2026-12-12'),
 (6222, 1, 15, 'NF-3502',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  101.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6223, 1, 16, 'NF-3503',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  102.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6224, 1, 10, 'NF-3504',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  103.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6225, 1, 14, 'TRIB-3505',  'CP', '2026-12-01', '2026-12-21', '2026-12-21',  104.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6226, 1, 10, 'NF-3506',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  105.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL);

INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, tipo_conta, codigo_compensacao, codigo_banco_fornecedor,
    codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido)
VALUES
 (6201, 6201, 356, '01', '20', '01', '01', '000', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6202, 6202, 356, '21', '20', '01', '01', '000', NULL, NULL, NULL, NULL, NULL, 'Secretaria da Fazenda RJ', 'J', '42.498.600/0001-71'),
 (6221, 6221, 356, '01', '20', '01', '01', '000', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6222, 6222, 356, '01', '20', '01', '01', '000', '341', '1500', '1', '11111', '2', 'Pedro Alves Transportes', 'F', '123.456.789-00'),
 (6223, 6223, 356, '01', '20', '01', '01', '000', '341', '1500', '1', '22222', '3', 'Comercial Repetida Ltda', 'J', '11.111.111/1111-11'),
 (6224, 6224, 356, NULL, '20', '01', '01', '000', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (6225, 6225, 356, '19', '98', '01', '01', '000', NULL, NULL, NULL, NULL, NULL, 'Receita Federal do Brasil', 'J', '98.765.432/0001-98'),
 (6226, 6226, 356, '01', NULL, '01', '01', '000', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81');

INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, codigo_banco_fornecedor, razao_social_favorecido,
    tipo_pessoa_favorecido, cnpj_cpf_favorecido, codigo_barra_boleto, valor_documento, data_vencimento_boleto, carteira,
    nosso_numero)
VALUES
 (6203, 6203, 356, '30', '98', '01', '356', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81',
  '35696166700000800000501001234560000000012345', 800.00, '2026-12-21', '20', '0000000012345'),
 (6204, 6204, 356, '31', '98', '01', '237', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81',
  '23791000000000000000945678901234567890000120', 0, '2026-12-28', '09', '45678901234');

-- Bills and tributes, vehicle taxes among them.
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, razao_social_favorecido, codigo_barra_boleto,
    data_vencimento_boleto, nosso_numero, nome_contribuinte, tipo_contribuinte, id_contribuinte, codigo_receita_tributo,
    numero_referencia_tributo, exercicio, valor_receita_bruta_acumulada, valor_outras_entidades, pagamento_fgts,
    numero_lacre_conect_social, digito_lacre_conect_social, id_fgts, inscricao_estadual, codigo_divida_ativa,
    numero_parcela_notificacao, renavam, unidade_federativa, codigo_municipio, placa)
VALUES
 (6205, 6205, 356, '11', '98', '01', 'Companhia de Energia Paulista', '83660000002456700481000012345678926122026172',
  '2026-12-21', '2026120004', 'Companhia de Energia Paulista', NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, NULL, NULL,
  NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (6206, 6206, 356, '11', '98', '01', 'Caixa FGTS', '85810000001512300651220000000000001234567890',
  '2026-12-21', NULL, 'Valtrino Alimentos São Paulo Ltda', '1', '11.222.333/0001-81', '0181', NULL, NULL, 0, 0, 1,
  '123456789', '07', '2026110000012345', NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (6207, 6207, 356, '16', '98', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '0561', '12345678901234567', '30112026', 0, 7.25, 0, NULL, NULL, NULL, NULL, NULL, NULL,
  NULL, NULL, NULL, NULL),
 (6208, 6208, 356, '17', '98', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '01', '11.222.333/0001-81', '2100', NULL, '112026', 0, 150.00, 0, NULL, NULL, NULL, NULL, NULL, NULL,
  NULL, NULL, NULL, NULL),
 (6209, 6209, 356, '18', '98', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '6106', NULL, '30112026', 150000.00, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL,
  NULL, NULL, NULL, NULL),
 (6210, 6210, 356, '22', '98', '01', 'Secretaria da Fazenda SP', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '0462', NULL, '112026', 0, 0, 0, NULL, NULL, NULL, '110.042.490.114', '1234567', '0003',
  NULL, NULL, NULL, NULL),
 (6211, 6211, 356, '25', '98', '01', 'Secretaria da Fazenda SP', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '1503', NULL, '2026', 0, 0, 0, NULL, NULL, NULL, NULL, NULL, '1',
  '00123456789', 'SP', '3550308', 'ABC1234'),
 (6212, 6212, 356, '26', '98', '01', 'Detran SP', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '2011', NULL, '2026', 0, 0, 0, NULL, NULL, NULL, NULL, NULL, '0',
  '98765432', 'SP', '3550308', 'XYZ-9K88'),
 (6213, 6213, 356, '27', '98', '01', 'Seguradora Líder DPVAT', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '3001', NULL, '2026', 0, 0, 0, NULL, NULL, NULL, NULL, NULL, '0',
  '123456789', 'SP', '3550308', 'ABC1234');

INSERT INTO kavro_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa, sequencial_conta_corrente,
    numero_pagamento, data, data_pagamento, usuario, situacao, remessa_pix)
VALUES (2301, 1, 23, 44, '2026-12-17 10:40', '2026-12-21', 'ANA', 'A', 0),
       (2302, 1, 23, 45, '2026-12-17 10:50', '2026-12-21', 'ANA', 'A', 0);

INSERT INTO kavro_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
    sequencial_titulo_pagar, id_titulo_pagar_modalidade)
SELECT t.sequencial_titulo_pagar + 1000,
       CASE WHEN t.sequencial_titulo_pagar <= 6220 THEN 2301 ELSE 2302 END,
       t.sequencial_titulo_pagar,
       m.id_titulo_pagar_modalidade
FROM kavro_fin.titulo_pagar t
LEFT JOIN kavro_fin.titulo_pagar_modalidade m ON m.sequencial_titulo_pagar = t.sequencial_titulo_pagar
WHERE t.sequencial_titulo_pagar BETWEEN 6201 AND 6240;

INSERT INTO kavro_fin.item_pagamento_transferencia (id_item_pagamento_transf, sequencial_pagamento,
    sequencial_conta_destino, documento, complemento, valor, modalidade_pagamento, tipo_doc, finalidade_doc, tipo_conta)
VALUES (3301, 2301, 4, 'TRF-3301', 'Reserva de caixa', 1000.00, '01', '01', '20', '01');

-- Santander --------------------------------------------------------------------------
INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito, codigo_convenio_santander, identificacao_empresa, descricao)
VALUES (24, 1, 33, '2271', '13000456', '7', '0332271000987654321', '987654321', 'Santander pagamentos');

INSERT INTO kavro_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, codigo_banco, quantidade_aprovacao,
    diretorio_arquivo_remessa, diretorio_arquivo_retorno, numero_pagamento, sequencial_paga_eletronico)
VALUES (24, 33, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 51, 9);

-- Titles: 6301-6320 Santander batch, 6321-6340 its findings.
INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
    data_emissao, data_vencimento, data_vencimento_original, valor, despesas, taxa_boleto, abatimento, multa,
    mora_diaria, desconto, tipo_desconto, data_desconto, desconto_diario, data_baixa)
VALUES
 (6301, 1, 17, 'RC-401',     'CP', '2026-12-01', '2026-12-21', '2026-12-21',   89.90, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6302, 1, 10, 'NF-3601',    'CP', '2026-12-01', '2026-12-23', '2026-12-23',  300.00, 0, 0, 5.00, 0, 0, 0, NULL, NULL, 0.25, NULL),
 (6303, 1, 11, 'CT-9601',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  500.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6304, 1, 11, 'CT-9602',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  700.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6305, 1, 13, 'EN-202612F', 'CP', '2026-12-01', '2026-12-21', '2026-12-21',  245.67, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6306, 1, 14, 'DARF-0561F', 'CP', '2026-12-01', '2026-12-21', '2026-12-21', 3456.78, 0, 0, 0, 12.50, 0, 0, NULL, NULL, 0, NULL),
 (6307, 1, 14, 'GPS-1126F',  'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1200.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6308, 1, 14, 'DAS-1126F',  'CP', '2026-12-01', '2026-12-21', '2026-12-21',  812.34, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6309, 1, 14, 'GARE-1126F', 'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1890.40, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6310, 1, 14, 'IPVA-2026F', 'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1432.10, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6311, 1, 14, 'LIC-2026F',  'CP', '2026-12-01', '2026-12-21', '2026-12-21',  160.22, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6312, 1, 14, 'DPVAT-2026F','CP', '2026-12-01', '2026-12-21', '2026-12-21',   63.69, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6321, 1, 10, 'NF-3701',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  100.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, '2026-12-11'),
 (6322, 1, 15, 'NF-3702',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  101.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6323, 1, 16, 'NF-3703',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  102.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6324, 1, 10, 'NF-3704',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  103.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6325, 1, 10, 'NF-3705',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  104.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6326, 1, 13, 'EN-3706',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  105.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6327, 1, 10, 'NF-3707',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  106.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL);

INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, tipo_conta, codigo_compensacao, codigo_banco_fornecedor,
    codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido, observacao_pagfor, linha_digitavel_boleto)
VALUES
 (6301, 6301, 33, '01', '20', '01', '01', '000', '033', '0101', '1', '300123', '4', 'Maria Oliveira', 'F', '987.654.321-00', 'Reembolso de despesas', NULL),
 (6302, 6302, 33, '01', '20', '01', '01', '018', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL, NULL),
 (6303, 6303, 33, '35', '20', '01', '01', '000', '033', '2271', '0', '13000999', '1', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81', NULL, NULL),
 (6321, 6321, 33, '01', '20', '01', '01', '000', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL, NULL),
 (6322, 6322, 33, '01', '20', '01', '01', '000', '341', '1500', '1', '11111', '2', 'Pedro Alves Transportes', 'F', '123.456.789-00', NULL, NULL),
 (6323, 6323, 33, '01', '20', '01', '01', '000', '341', '1500', '1', '22222', '3', 'Comercial Repetida Ltda', 'J', '11.111.111/1111-11', NULL, NULL),
 (6324, 6324, 33, NULL, '20', '01', '01', '000', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL, NULL),
 (6325, 6325, 33, '01', NULL, '01', '01', '000', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL, NULL),
 (6326, 6326, 33, '13', '22', '01', '01', NULL,  NULL,  NULL,   NULL, NULL,    NULL, 'Companhia de Energia Paulista', 'J', '12.345.678/0001-95', NULL, NULL),
 (6327, 6327, 33, '41', '20', '01', '01', '018', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL, NULL);

INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, codigo_banco_fornecedor, razao_social_favorecido,
    tipo_pessoa_favorecido, cnpj_cpf_favorecido, codigo_barra_boleto, valor_documento, data_vencimento_boleto, carteira,
    nosso_numero, tipo_pessoa_pagador, cnpj_cpf_pagador, razao_social_pagador)
VALUES
 (6304, 6304, 33, '30', '98', '01', '033', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81',
  '03395166700000700009123456700000001234560101', 700.00, '2026-12-21', '101', '0000001234560',
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda');

INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, razao_social_favorecido, codigo_barra_boleto,
    data_vencimento_boleto, nosso_numero, nome_contribuinte, tipo_contribuinte, id_contribuinte, codigo_receita_tributo,
    numero_referencia_tributo, exercicio, valor_receita_bruta_acumulada, valor_outras_entidades, pagamento_fgts,
    inscricao_estadual, codigo_divida_ativa, numero_parcela_notificacao, renavam, unidade_federativa,
    codigo_municipio, placa, novo_renavam)
VALUES
 (6305, 6305, 33, '11', '98', '01', 'Companhia de Energia Paulista', '83660000002456700481000012345678926122026172',
  '2026-12-21', '2026120005', 'Companhia de Energia Paulista', NULL, NULL, NULL, NULL, NULL, 0, 0, 0,
  NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (6306, 6306, 33, '16', '98', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '0561', '12345678901234567', '30112026', 0, 7.25, 0, NULL, NULL, NULL, NULL, NULL, NULL,
  NULL, NULL),
 (6307, 6307, 33, '17', '98', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '01', '11.222.333/0001-81', '2100', NULL, '112026', 0, 150.00, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (6308, 6308, 33, '18', '98', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '6106', NULL, '30112026', 150000.00, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (6309, 6309, 33, '22', '98', '01', 'Secretaria da Fazenda SP', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '0462', NULL, '112026', 0, 0, 0, '110.042.490.114', '1234567', '0003', NULL, NULL, NULL,
  NULL, NULL),
 (6310, 6310, 33, '25', '98', '01', 'Secretaria da Fazenda SP', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '1503', NULL, '2026', 0, 0, 0, NULL, NULL, '1', '00123456789', 'SP', '3550308', 'ABC1234',
  '00123456789'),
 (6311, 6311, 33, '26', '98', '01', 'Detran SP', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '2011', NULL, '2026', 0, 0, 0, NULL, NULL, '0', '98765432', 'SP', '3550308', 'XYZ-9K88',
  NULL),
 (6312, 6312, 33, '27', '98', '01', 'Seguradora Líder DPVAT', NULL, NULL, NULL, 'Valtrino Alimentos São Paulo Ltda',
  '02', '11.222.333/0001-81', '3001', NULL, '2026', 0, 0, 0, NULL, NULL, '0', '123456789', 'SP', '3550308', 'ABC1234',
  NULL);

INSERT INTO kavro_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa, sequencial_conta_corrente,
    numero_pagamento, data, data_pagamento, usuario, situacao, remessa_pix)
VALUES (2401, 1, 24, 51, '2026-12-17 11:00', '2026-12-21', 'ANA', 'A', 0),
       (2402, 1, 24, 52, '2026-12-17 11:10', '2026-12-21', 'ANA', 'A', 0);

INSERT INTO kavro_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
    sequencial_titulo_pagar, id_titulo_pagar_modalidade)
SELECT t.sequencial_titulo_pagar + 1000,
       CASE WHEN t.sequencial_titulo_pagar <= 6320 THEN 2401 ELSE 2402 END,
       t.sequencial_titulo_pagar,
       m.id_titulo_pagar_modalidade
FROM kavro_fin.titulo_pagar t
LEFT JOIN kavro_fin.titulo_pagar_modalidade m ON m.sequencial_titulo_pagar = t.sequencial_titulo_pagar
WHERE t.sequencial_titulo_pagar BETWEEN 6301 AND 6340;

-- HSBC -------------------------------------------------------------------------------
INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito, identificacao_empresa, descricao)
VALUES (25, 1, 399, '0123', '12345', '67', '445566', 'HSBC pagamentos');

INSERT INTO kavro_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, codigo_banco, quantidade_aprovacao,
    diretorio_arquivo_remessa, diretorio_arquivo_retorno, numero_pagamento, sequencial_paga_eletronico)
VALUES (25, 399, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 61, 2);

-- Titles: 6401-6420 HSBC batch, 6421-6440 its findings.
INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
    data_emissao, data_vencimento, data_vencimento_original, valor, despesas, taxa_boleto, abatimento, multa,
    mora_diaria, desconto, tipo_desconto, data_desconto, desconto_diario, data_baixa)
VALUES
 (6401, 1, 10, 'NF-3801',    'CP', '2026-12-01', '2026-12-18', '2026-12-18',  100.00, 0, 0, 0, 10.00, 0, 0, NULL, NULL, 0, NULL),
 (6402, 1, 11, 'CT-9801',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  720.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6403, 1, 10, 'NF-3802',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  250.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6404, 1, 10, 'NF-3803',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  130.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6405, 1, 12, 'RC-501',     'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1850.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6406, 1, 14, 'INSS-1126',  'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1200.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6407, 1, 11, 'CT-9802',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  345.00, 0, 0, 5.00, 0, 0, 0, NULL, NULL, 0, NULL),
 (6408, 1, 11, 'CT-9803',    'CP', '2026-12-01', '2026-12-18', '2026-12-18',  503.20, 0, 0, 0, 2.00, 0.40, 0, NULL, NULL, 0, NULL),
 (6421, 1, 10, 'NF-3901',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  100.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, '2026-12-10'),
 (6422, 1, 15, 'NF-3902',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  101.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6423, 1, 16, 'NF-3903',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  102.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6424, 1, 10, 'NF-3904',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  103.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6425, 1, 10, 'NF-3905',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  104.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6426, 1, 11, 'CT-9901',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  105.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6427, 1, 10, 'NF-3906',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  106.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6428, 1, 10, 'NF-3907',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  107.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6429, 1, 11, 'CT-9902',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  108.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6430, 1, 10, 'NF-3908',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  109.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (6431, 1, 10, 'NF-3909',    'CP', '2026-12-01', '2026-12-21', '2026-12-21',  110.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL);

INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, tipo_conta, codigo_compensacao, codigo_banco_fornecedor,
    codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido, id_parametro_pagamento_inss)
VALUES
 (6401, 6401, 399, '01', '20', '01', '01', '000', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL),
 (6402, 6402, 399, '01', '20', '01', '01', '000', '399', '0456', '7', '778899', '12', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81', NULL),
 (6403, 6403, 399, '02', '20', '01', '01', '700', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL),
 (6404, 6404, 399, '05', '20', '01', '02', '000', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL),
 (6405, 6405, 399, '07', '30', '01', '01', '000', '399', '0456', '7', NULL, NULL, 'João da Silva Açougue', 'F', '123.456.789-09', NULL),
 (6406, 6406, 399, '34', '22', '01', '01', '000', '001', NULL, NULL, NULL, NULL, 'Receita Federal do Brasil', 'J', '98.765.432/0001-98', 1),
 (6421, 6421, 399, '01', '20', '01', '01', '000', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL),
 (6422, 6422, 399, '01', '20', '01', '01', '000', '341', '1500', '1', '11111', '2', 'Pedro Alves Transportes', 'F', '123.456.789-00', NULL),
 (6423, 6423, 399, '01', '20', '01', '01', '000', '341', '1500', '1', '22222', '3', 'Comercial Repetida Ltda', 'J', '11.111.111/1111-11', NULL),
 (6424, 6424, 399, NULL, '20', '01', '01', '000', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL),
 (6425, 6425, 399, '03', '20', '01', '01', '700', NULL,  '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL),
 (6426, 6426, 399, '01', '20', '01', '01', '000', '399', '0456', '7', '778899', NULL, 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81', NULL),
 (6427, 6427, 399, '02', '20', '01', '01', '700', '341', NULL,  NULL, '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL),
 (6428, 6428, 399, '03', '20', '01', '01', '700', '341', '1500', '1', NULL, '7',    'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL),
 (6431, 6431, 399, '01', NULL, '01', '01', '000', '341', '1500', '1', '23456', '7', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', NULL);

INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, codigo_banco_fornecedor, codigo_agencia_fornecedor,
    digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, razao_social_favorecido, tipo_pessoa_favorecido,
    cnpj_cpf_favorecido, codigo_barra_boleto, valor_documento, data_vencimento_boleto, carteira, nosso_numero)
VALUES
 (6407, 6407, 399, '30', '20', '01', '399', '0456', '7', '778899', '12', 'Transportes Boa Viagem Ltda', 'J',
  '77.888.999/0001-81', '39992166700000350001234567890012345000000002', 350.00, '2026-12-21', 'CNR', '1234567890'),
 (6408, 6408, 399, '31', '20', '01', '237', NULL, NULL, NULL, NULL, 'Transportes Boa Viagem Ltda', 'J',
  '77.888.999/0001-81', '23798166400000500003381090000012345600543210', 500.00, '2026-12-18', '09', '00000123456'),
 (6429, 6429, 399, '30', '20', '01', '399', '0456', '7', '778899', '12', 'Transportes Boa Viagem Ltda', 'J',
  '77.888.999/0001-81', '39992166700000350001234567890012345000000002', 350.00, '2026-12-21', NULL, NULL),
 (6430, 6430, 399, '31', '20', '01', '341', NULL, NULL, NULL, NULL, 'Distribuidora Aurora Ltda', 'J',
  '44.555.666/0001-81', '3419', 109.00, '2026-12-21', '157', '12345678');

INSERT INTO kavro_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa, sequencial_conta_corrente,
    numero_pagamento, data, data_pagamento, usuario, situacao, remessa_pix)
VALUES (2501, 1, 25, 61, '2026-12-17 11:20', '2026-12-21', 'ANA', 'A', 0),
       (2502, 1, 25, 62, '2026-12-17 11:30', '2026-12-21', 'ANA', 'A', 0);

INSERT INTO kavro_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
    sequencial_titulo_pagar, id_titulo_pagar_modalidade)
SELECT t.sequencial_titulo_pagar + 1000,
       CASE WHEN t.sequencial_titulo_pagar <= 6420 THEN 2501 ELSE 2502 END,
       t.sequencial_titulo_pagar,
       m.id_titulo_pagar_modalidade
FROM kavro_fin.titulo_pagar t
LEFT JOIN kavro_fin.titulo_pagar_modalidade m ON m.sequencial_titulo_pagar = t.sequencial_titulo_pagar
WHERE t.sequencial_titulo_pagar BETWEEN 6401 AND 6440;
