-- Demo data of electronic payments: company 1's Itaú account (layout SISPAG),
-- its Caixa account (FEBRABAN CNAB 240), a Sicoob account whose bank lacks
-- the layout version, suppliers with bank data, payable titles with their
-- payment modalities and the batches (the company's registration is a demo
-- row of 100_kavro_shell.sql):
--   1001  Itaú, every segment form the SISPAG layout writes
--   1002  Itaú, an item for every validation finding
--   1101  Caixa (FEBRABAN), every segment form of the CNAB 240 layout
--   1102  Caixa (FEBRABAN), an item for every validation finding
--   1103  Sicoob (FEBRABAN), the bank without layout version and density
-- All batches are paid on Monday 21/12/2026. The remittance folder is set by
-- scripts/pg.sh demo (a folder of the build tree); tests set their own.

UPDATE kavro.config_kavro SET validar_cnpj_cpf = 1;

INSERT INTO kavro_fin.banco (codigo_banco, nome, leiaute_pagfor, versao_leiaute_arquivo_pagfor, densidade_gravacao_pagfor, codigo_ispb)
VALUES (1,   'Banco do Brasil S.A.',          'CNAB 240', '089', '01600', '00000000'),
       (33,  'Banco Santander (Brasil) S.A.', 'CNAB 240', '060', '01600', '90400888'),
       (104, 'Caixa Econômica Federal',       'CNAB 240', '089', '01600', '00360305'),
       (237, 'Banco Bradesco S.A.',           'CNAB 500', '089', '01600', '60746948'),
       (341, 'Banco Itaú S.A.',               'CNAB 240', '080', '00000', '60701190'),
       (756, 'Banco Cooperativo Sicoob S.A.', 'CNAB 240', NULL,  NULL,    '02038232')
ON CONFLICT (codigo_banco) DO NOTHING;

INSERT INTO kavro_fin.agencia (codigo_banco, codigo_agencia, digito, nome)
VALUES (341, '0912', '3', 'Paulista'),
       (104, '1234', '0', 'Sé'),
       (756, '3001', '5', 'Centro')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito, codigo_convenio_pagamento, descricao)
VALUES (1, 1, 341, '0912', '45678', '9',  NULL,     'Itaú pagamentos'),
       (2, 1, 104, '1234', '12345', '6',  '123456', 'Caixa pagamentos'),
       (3, 1, 756, '3001', '77001', '2',  '998877', 'Sicoob'),
       (4, 1, 341, '0912', '98765', '1',  NULL,     'Itaú aplicações');

INSERT INTO kavro_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, codigo_banco, quantidade_aprovacao,
    diretorio_arquivo_remessa, diretorio_arquivo_retorno, numero_pagamento, sequencial_paga_eletronico)
VALUES (1, 341, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 17, 40),
       (2, 104, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 5, 7),
       (3, 756, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 1, 0),
       (4, 341, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 1, 3);

INSERT INTO kavro_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc, endereco, numero, bairro, cidade,
    cep, uf, email, fone, codigo_banco, codigo_agencia, digito_agencia, conta_corrente, digito_conta_corrente)
VALUES (10, 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81', 'Avenida Brasil', '250', 'Centro', 'Campinas',
        '13010-050', 'SP', 'financeiro@aurora.example.com', '(19) 3232-4455', '341', '1500', '1', '23456', '7'),
       (11, 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81', 'Rodovia Anhanguera km 25', NULL, 'Jaraguá',
        'São Paulo', '05145-000', 'SP', 'contas@boaviagem.example.com', '(11) 3901-2000', '237', '3381', '2', '0012345', '6'),
       (12, 'João da Silva Açougue', 'F', '123.456.789-09', 'Rua das Flores', '12', 'Vila Nova', 'Jundiaí',
        '13201-000', 'sp', 'joao.silva@example.com', '(11) 4521-0000', '001', '2877', '3', '12345', 'X'),
       (13, 'Companhia de Energia Paulista', 'J', '12.345.678/0001-95', 'Avenida Paulista', '1000', 'Bela Vista',
        'São Paulo', '01310-100', 'SP', NULL, NULL, NULL, NULL, NULL, NULL, NULL),
       (14, 'Receita Federal do Brasil', 'J', '98.765.432/0001-98', 'Esplanada dos Ministérios', NULL, 'Zona Cívico',
        'Brasília', '70048-900', 'DF', NULL, NULL, NULL, NULL, NULL, NULL, NULL),
       (15, 'Pedro Alves Transportes', 'F', '123.456.789-00', 'Rua Sete', '7', 'Centro', 'Santos',
        '11010-000', 'SP', NULL, NULL, '341', '1500', '1', '11111', '2'),
       (16, 'Comercial Repetida Ltda', 'J', '11.111.111/1111-11', 'Rua Oito', '8', 'Centro', 'Santos',
        '11010-000', 'SP', NULL, NULL, '341', '1500', '1', '22222', '3'),
       (17, 'Maria Oliveira', 'F', '987.654.321-00', 'Rua Nove', '9', 'Centro', 'Sorocaba',
        '18010-000', 'SP', 'maria@example.com', NULL, '033', '0101', '1', '300123', '4');

-- Titles: 5001-5010 Itaú batch, 5021-5028 Itaú findings, 5101-5110 FEBRABAN
-- batch, 5121-5131 FEBRABAN findings, 5141 Sicoob.
INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
    data_emissao, data_vencimento, data_vencimento_original, valor, despesas, abatimento, multa, mora_diaria,
    desconto, tipo_desconto, data_desconto, desconto_diario, data_baixa)
VALUES
 (5001, 1, 10, 'NF-1001/1', 'CP', '2026-11-20', '2026-12-21', '2026-12-21', 1500.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5002, 1, 11, 'CT-8812',   'CP', '2026-11-21', '2026-12-21', '2026-12-21', 2300.45, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5003, 1, 12, 'RC-77',     'CP', '2026-12-01', '2026-12-21', '2026-12-21',  350.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5004, 1, 17, 'RC-78',     'CP', '2026-12-02', '2026-12-21', '2026-12-21',   89.90, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5005, 1, 10, 'NF-1002/1', 'CP', '2026-11-18', '2026-12-18', '2026-12-18',  100.00, 0, 5.00, 10.00, 0, 0, NULL, NULL, 0, NULL),
 (5006, 1, 11, 'CT-8813',   'CP', '2026-11-21', '2026-12-21', '2026-12-21',  980.00, 0, 0, 0, 0, 20.00, 'V', '2026-12-21', 0, NULL),
 (5007, 1, 13, 'EN-202612', 'CP', '2026-12-01', '2026-12-21', '2026-12-21',  245.67, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5008, 1, 14, 'GPS-112026','CP', '2026-12-01', '2026-12-21', '2026-12-21', 1200.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5009, 1, 14, 'DARF-0561', 'CP', '2026-12-01', '2026-12-21', '2026-12-21', 3456.78, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5010, 1, 14, 'DAS-112026','CP', '2026-12-01', '2026-12-21', '2026-12-21',  812.34, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5021, 1, 10, 'NF-900',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  100.00, 0, 0, 0, 0, 0, NULL, NULL, 0, '2026-12-10'),
 (5022, 1, 15, 'NF-901',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  110.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5023, 1, 16, 'NF-902',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  120.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5024, 1, 10, 'NF-903',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  130.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5025, 1, 10, 'NF-904',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  140.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5026, 1, 13, 'EN-904',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  150.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5027, 1, 10, 'NF-905',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  160.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5101, 1, 10, '12345-1',   'CP', '2026-11-20', '2026-12-21', '2026-12-21',  750.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5102, 1, 11, 'CT-9001',   'CP', '2026-11-20', '2026-12-21', '2026-12-21', 1999.99, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5104, 1, 10, 'NF-2001',   'CP', '2026-11-20', '2026-12-21', '2026-12-21', 1250.50, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5105, 1, 11, 'CT-9002',   'CP', '2026-11-20', '2026-12-28', '2026-12-28',  640.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5106, 1, 13, 'EN-202612B','CP', '2026-12-01', '2026-12-21', '2026-12-21',  245.67, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5107, 1, 14, 'FGTS-1126', 'CP', '2026-12-01', '2026-12-21', '2026-12-21',  151.23, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5108, 1, 14, 'DARF-0561B','CP', '2026-12-01', '2026-12-21', '2026-12-21', 3456.78, 0, 0, 12.50, 0, 0, NULL, NULL, 0, NULL),
 (5109, 1, 14, 'GPS-1126B', 'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1200.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5110, 1, 14, 'DAS-1126B', 'CP', '2026-12-01', '2026-12-21', '2026-12-21',  812.34, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5121, 1, 10, '950-1',     'CP', '2026-11-01', '2026-12-21', '2026-12-21',  100.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5122, 1, 10, 'NF-951',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  101.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5123, 1, 10, '952-1',     'CP', '2026-11-01', '2026-12-21', '2026-12-21',  102.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5124, 1, 11, 'CT-953',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  103.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5125, 1, 11, 'CT-954',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  104.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5126, 1, 10, 'ABC-12',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  105.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5127, 1, 10, '956-1',     'CP', '2026-11-01', '2026-12-21', '2026-12-21',  106.00, 0, 0, 0, 0, 0, NULL, NULL, 0, '2026-12-15'),
 (5128, 1, 10, 'NF-957',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  107.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5129, 1, 12, 'RC-958',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  108.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5130, 1, 10, '959-1',     'CP', '2026-11-01', '2026-12-21', '2026-12-21',  109.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (5141, 1, 10, '990-1',     'CP', '2026-11-01', '2026-12-21', '2026-12-21',  200.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL);

-- Modalities. codigo_banco_modalidade is the paying bank the modality is defined for.
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, comp_tipo_servico, tipo_documento, tipo_conta, codigo_compensacao,
    codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido)
VALUES
 (5001, 5001, 341, '01', '20', NULL, '01', '01', '000', '341', '1500', '1', '23456', '7',  NULL, NULL, NULL),
 (5002, 5002, 341, '41', '20', NULL, '01', '01', '018', '237', '3381', '2', '0012345', '6', NULL, NULL, NULL),
 (5003, 5003, 341, '45', '20', NULL, '01', '01', NULL,  '001', '2877', '3', '12345', 'X',  NULL, NULL, NULL),
 (5004, 5004, 341, '47', '20', NULL, '01', '01', NULL,  '033', '0101', '1', '300123', '4', NULL, NULL, NULL),
 (5021, 5021, 341, '01', '20', NULL, '01', '01', '000', '341', '1500', '1', '23456', '7',  NULL, NULL, NULL),
 (5022, 5022, 341, '01', '20', NULL, '01', '01', '000', '341', '1500', '1', '11111', '2',  NULL, NULL, NULL),
 (5023, 5023, 341, '01', '20', NULL, '01', '01', '000', '341', '1500', '1', '22222', '3',  NULL, NULL, NULL),
 (5024, 5024, 341, NULL, '20', NULL, '01', '01', '000', '341', '1500', '1', '23456', '7',  NULL, NULL, NULL),
 (5025, 5025, 341, '01', NULL, NULL, '01', '01', '000', '341', '1500', '1', '23456', '7',  NULL, NULL, NULL),
 (5027, 5027, 341, '99', '20', NULL, '01', '01', '000', '341', '1500', '1', '23456', '7',  NULL, NULL, NULL),
 (5101, 5101, 104, '01', '20', '01', '01', '01', '000', '104', '1234', '0', '77123', '4', 'Distribuidora Aurora Ltda',
        'J', '44.555.666/0001-81'),
 (5102, 5102, 104, '41', '20', '01', '01', '01', '018', '237', '3381', '2', '0012345', '6', 'Transportes Boa Viagem Ltda',
        'J', '77.888.999/0001-81'),
 (5121, 5121, 104, '01', '20', NULL, '01', '01', '000', NULL,  '1234', '0', '77123', '4', 'Distribuidora Aurora Ltda',
        'J', '44.555.666/0001-81'),
 (5122, 5122, 104, '02', '20', NULL, '01', '01', '000', '104', '1234', NULL, '77123', '4', 'Distribuidora Aurora Ltda',
        'J', '44.555.666/0001-81'),
 (5123, 5123, 104, '01', '20', NULL, '01', '01', '000', '104', '1234', '0', '77123', NULL, 'Distribuidora Aurora Ltda',
        'J', '44.555.666/0001-81'),
 (5126, 5126, 104, '01', '20', NULL, '01', '01', '000', '104', '1234', '0', '77123', '4', 'Distribuidora Aurora Ltda',
        'J', '44.555.666/0001-81'),
 (5127, 5127, 104, '01', '20', NULL, '01', '01', '000', '104', '1234', '0', '77123', '4', 'Distribuidora Aurora Ltda',
        'J', '44.555.666/0001-81'),
 (5128, 5128, 104, ' ',  '20', NULL, '01', '01', '000', '104', '1234', '0', '77123', '4', 'Distribuidora Aurora Ltda',
        'J', '44.555.666/0001-81'),
 (5129, 5129, 104, '45', '20', NULL, '01', '01', NULL,  '001', '2877', '3', '12345', 'X', 'João da Silva Açougue',
        'F', '123.456.789-09'),
 (5130, 5130, 104, '01', NULL, NULL, '01', '01', '000', '104', '1234', '0', '77123', '4', 'Distribuidora Aurora Ltda',
        'J', '44.555.666/0001-81'),
 (5141, 5141, 756, '01', '20', NULL, '01', '01', '000', '756', '3001', '5', '88123', '1', 'Distribuidora Aurora Ltda',
        'J', '44.555.666/0001-81');

UPDATE kavro_fin.titulo_pagar_modalidade SET tipo_chave = '02', chave_pix = 'joao.silva@example.com'
 WHERE id_titulo_pagar_modalidade IN (5003, 5129);
UPDATE kavro_fin.titulo_pagar_modalidade
   SET pix_qrcode = '00020126360014br.gov.bcb.pix0114+5515999990000520400005303986540589.905802BR',
       chave_pix = '123e4567-e12b-12d1-a456-42665544'
 WHERE id_titulo_pagar_modalidade = 5004;

-- Bar-coded slips, utility bills and tributes.
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, codigo_banco_fornecedor, razao_social_favorecido,
    tipo_pessoa_favorecido, cnpj_cpf_favorecido, codigo_barra_boleto, linha_digitavel_boleto, valor_documento,
    data_vencimento_boleto, carteira, nosso_numero, tipo_pessoa_pagador, cnpj_cpf_pagador, razao_social_pagador,
    tipo_pessoa_sacador, cnpj_cpf_sacador, razao_social_sacador)
VALUES
 (5005, 5005, 341, '30', '20', '01', '341', NULL, NULL, NULL,
  '34192166400000100001570012345678091234500000', NULL, 100.00, '2026-12-18', '157', '12345678',
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', NULL, NULL, NULL),
 (5006, 5006, 341, '31', '20', '01', '237', NULL, NULL, NULL,
  '23791166700001000000912345678901234567001230', NULL, 1000.00, '2026-12-21', '09', '12345678901',
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', 'F', '123.456.789-09', 'João da Silva Açougue'),
 (5104, 5104, 104, '30', '20', '01', '104', 'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81',
  '10497166700001250501234567000123450000012345', NULL, 1250.50, '2026-12-21', '1', '14000000012345678',
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', NULL, NULL, NULL),
 (5105, 5105, 104, '31', '20', '01', '237', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81',
  '23791000000000000000945678901234567890000120', NULL, 0, '2026-12-28', '09', '45678901234',
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', 'J', '12.345.678/0001-95', 'Companhia de Energia Paulista'),
 (5124, 5124, 104, '31', '20', '01', '237', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81',
  '23791166700001000000912345678901234567001230', NULL, 1000.00, '2026-12-21', NULL, '123',
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', NULL, NULL, NULL),
 (5125, 5125, 104, '31', '20', '01', '033', 'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81',
  '0339', NULL, 1000.00, '2026-12-21', '101', '123',
  'J', '11.222.333/0001-81', 'Valtrino Alimentos São Paulo Ltda', NULL, NULL, NULL);

INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento, razao_social_favorecido, codigo_barra_boleto,
    linha_digitavel_boleto, data_vencimento_boleto, nosso_numero, nome_contribuinte, tipo_contribuinte, id_contribuinte,
    codigo_receita_tributo, numero_referencia_tributo, exercicio, valor_receita_bruta_acumulada, valor_outras_entidades,
    pagamento_fgts, numero_lacre_conect_social, digito_lacre_conect_social, id_parametro_pagamento_inss)
VALUES
 (5007, 5007, 341, '13', '22', '01', 'Companhia de Energia Paulista', '83660000002456700481000012345678926122026172',
  '836600000027456700481009001234567897261220261729', '2026-12-21', NULL, 'Companhia de Energia Paulista',
  NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, NULL, NULL),
 (5008, 5008, 341, '17', '22', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, NULL,
  'Valtrino Alimentos São Paulo Ltda', '01', '11.222.333/0001-81', '2100', NULL, '112026', 0, 150.00, 0, NULL, NULL, 1),
 (5009, 5009, 341, '16', '22', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, NULL,
  'Valtrino Alimentos São Paulo Ltda', '2', '11.222.333/0001-81', '0561', '12345678901234567', '30112026', 0, 0, 0,
  NULL, NULL, NULL),
 (5010, 5010, 341, '18', '22', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, NULL,
  'Valtrino Alimentos São Paulo Ltda', '2', '11.222.333/0001-81', '6106', NULL, '30112026', 150000.00, 0, 0,
  NULL, NULL, NULL),
 (5026, 5026, 341, '13', '22', '01', 'Companhia de Energia Paulista', '83660000002456700481000012345678926122026172',
  NULL, '2026-12-21', NULL, 'Companhia de Energia Paulista', NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, NULL, NULL),
 (5106, 5106, 104, '11', '22', '01', 'Companhia de Energia Paulista', '83660000002456700481000012345678926122026172',
  NULL, '2026-12-21', '2026120001', 'Companhia de Energia Paulista', NULL, NULL, NULL, NULL, NULL, 0, 0, 0,
  NULL, NULL, NULL),
 (5107, 5107, 104, '11', '22', '01', 'Caixa FGTS', '85810000001512300651220000000000001234567890',
  NULL, '2026-12-21', NULL, 'Valtrino Alimentos São Paulo Ltda', NULL, NULL, NULL, NULL, NULL, 0, 0, 1,
  '123456789', '07', NULL),
 (5108, 5108, 104, '16', '22', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, NULL,
  'Valtrino Alimentos São Paulo Ltda', '2', '11.222.333/0001-81', '0561', '12345678901234567', '30112026', 0, 7.25, 0,
  NULL, NULL, NULL),
 (5109, 5109, 104, '17', '22', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, NULL,
  'Valtrino Alimentos São Paulo Ltda', '01', '11.222.333/0001-81', '2100', NULL, '112026', 0, 150.00, 0, NULL, NULL, 1),
 (5110, 5110, 104, '18', '22', '01', 'Receita Federal do Brasil', NULL, NULL, NULL, NULL,
  'Valtrino Alimentos São Paulo Ltda', '2', '11.222.333/0001-81', '6106', NULL, '30112026', 150000.00, 0, 0,
  NULL, NULL, NULL);

-- Batches.
INSERT INTO kavro_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa, sequencial_conta_corrente,
    numero_pagamento, data, data_pagamento, usuario, situacao, remessa_pix)
VALUES (1001, 1, 1, 17, '2026-12-17 09:00', '2026-12-21', 'ANA', 'A', 1),
       (1002, 1, 1, 18, '2026-12-17 09:10', '2026-12-21', 'ANA', 'A', 0),
       (1101, 1, 2, 5,  '2026-12-17 09:20', '2026-12-21', 'ANA', 'A', 0),
       (1102, 1, 2, 6,  '2026-12-17 09:30', '2026-12-21', 'ANA', 'A', 0),
       (1103, 1, 3, 1,  '2026-12-17 09:40', '2026-12-21', 'ANA', 'A', 0);

INSERT INTO kavro_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
    sequencial_titulo_pagar, id_titulo_pagar_modalidade)
SELECT t.sequencial_titulo_pagar - 4000,
       CASE WHEN t.sequencial_titulo_pagar BETWEEN 5001 AND 5010 THEN 1001
            WHEN t.sequencial_titulo_pagar BETWEEN 5021 AND 5030 THEN 1002
            WHEN t.sequencial_titulo_pagar BETWEEN 5101 AND 5110 THEN 1101
            WHEN t.sequencial_titulo_pagar BETWEEN 5121 AND 5140 THEN 1102
            ELSE 1103 END,
       t.sequencial_titulo_pagar,
       m.id_titulo_pagar_modalidade
FROM kavro_fin.titulo_pagar t
LEFT JOIN kavro_fin.titulo_pagar_modalidade m ON m.sequencial_titulo_pagar = t.sequencial_titulo_pagar
WHERE t.sequencial_titulo_pagar BETWEEN 5001 AND 5141;
SELECT setval('kavro_fin.seq_item_pagamento_eletronico', 2000);

-- Transfers to the company's other Itaú account.
INSERT INTO kavro_fin.item_pagamento_transferencia (id_item_pagamento_transf, sequencial_pagamento,
    sequencial_conta_destino, documento, complemento, valor, modalidade_pagamento, tipo_doc, finalidade_doc, tipo_conta)
VALUES (3001, 1001, 4, 'TRF-3001', 'Reserva de caixa', 5000.00, '06', '01', '20', '01'),
       (3002, 1002, 4, 'TRF-3002', 'Sem modalidade',     10.00, NULL, '01', '20', '01'),
       (3101, 1101, 4, 'TRF-3101', 'Reserva de caixa', 4000.00, '43', '01', '20', '02');
SELECT setval('kavro_fin.seq_item_pagamento_transf', 4000);
