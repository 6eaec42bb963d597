-- Demo data of the CNAB 240 bank layouts of Banco do Brasil, Bradesco, Real,
-- Santander and HSBC: the company's accounts at those banks with their
-- electronic-payment parameters, titles with their payment modalities and the
-- batches:
--   2101  Banco do Brasil, every record and segment form of its layout
--   2102  Banco do Brasil, an item for every validation finding
-- All batches are paid on Monday 21/12/2026, as those of 310.

INSERT INTO kavro_fin.banco (codigo_banco, nome, leiaute_pagfor, versao_leiaute_arquivo_pagfor, densidade_gravacao_pagfor, codigo_ispb)
VALUES (356, 'Banco Real S.A.',        'CNAB 240', '040', '01600', '33066408'),
       (399, 'HSBC Bank Brasil S.A.',  'CNAB 240', '020', '01600', '01701201')
ON CONFLICT (codigo_banco) DO NOTHING;
-- The company pays Bradesco through its CNAB 240 layout.
UPDATE kavro_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 237;

INSERT INTO kavro_fin.agencia (codigo_banco, codigo_agencia, digito_agencia, nome)
VALUES (1,   '3064', '3', 'Paulista'),
       (237, '3381', '2', 'Lapa'),
       (356, '0501', '1', 'Centro'),
       (33,  '2271', '0', 'Pinheiros'),
       (399, '0123', '4', 'Berrini')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito_conta, codigo_convenio_pagamento, codigo_convenio_santander, identificacao_empresa, descricao)
VALUES (21, 1, 1,   '3064', '87654',    '0',  '123456', NULL, NULL, 'Banco do Brasil pagamentos');

INSERT INTO kavro_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, codigo_banco, quantidade_aprovacao,
    diretorio_arquivo_remessa, diretorio_arquivo_retorno, numero_pagamento, sequencial_paga_eletronico)
VALUES (21, 1, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 31, 12);

-- Titles: 6001-6020 Banco do Brasil batch, 6021-6030 its findings.
INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
    data_emissao, data_vencimento, data_vencimento_original, valor_titulo, despesas, taxa_boleto, abatimento, multa,
    mora_diaria, desconto, tipo_desconto, data_desconto1, desconto_diario, data_baixa)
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
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco,
    modalidade_pagamento, finalidade_doc, tipo_documento, tipo_conta, codigo_compensacao, codigo_banco_fornecedor,
    codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente, digito_conta_corrente,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_favorecido)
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
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco,
    modalidade_pagamento, finalidade_doc, tipo_documento, codigo_banco_fornecedor, razao_social_favorecido,
    tipo_pessoa_favorecido, cnpj_favorecido, codigo_barra_boleto, valor_documento, data_vencimento_boleto, carteira,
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
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco,
    modalidade_pagamento, finalidade_doc, tipo_documento, razao_social_favorecido, codigo_barra_boleto,
    data_vencimento_boleto, nosso_numero, nome_contribuinte, tipo_contribuinte, id_contribuinte, codigo_receita_tributo,
    numero_referencia_tributo, exercicio, valor_receita_bruta_acumulada, valor_outras_entidades, pagamento_fgts,
    numero_lacre_conect_social, digito_lacre_conect_social, id_fgts, inscricao_estadual_tributo, codigo_divida_ativa,
    numero_parcela_notificacao)
VALUES
 (6007, 6007, 1, '11', '98', '01', 'Companhia de Energia Paulista', '83680000002456700481000012345678926122026172',
  '2026-12-21', '2026120002', 'Companhia de Energia Paulista', NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, NULL, NULL,
  NULL, NULL, NULL),
 (6008, 6008, 1, '11', '98', '01', 'Caixa FGTS', '85820000001512300651220000000000001234567890',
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
