-- Demo data of the layouts without lotes: the company's accounts at Citibank,
-- Safra, Bradesco (PagFor) and Unibanco with their electronic-payment
-- parameters, titles with their payment modalities and the batches:
--   3301  Citibank, payments to other banks, to Citibank, a slip, a cashier's
--         cheque and a transfer
--   3302  Citibank, an item for every validation finding
--   3311  Safra, the credit, cheque and slip forms and a transfer
--   3312  Safra, an item for every validation finding
--   3321  Bradesco PagFor, every payment form the layout writes and a transfer
--   3322  Bradesco PagFor, an item for every validation finding
--   3331  Unibanco, every detail form and a transfer
--   3332  Unibanco, an item for every validation finding
-- All batches are paid on Monday 21/12/2026, as those of 310.

INSERT INTO kavro_fin.banco (codigo_banco, nome, leiaute_pagfor, versao_leiaute_arquivo_pagfor, densidade_gravacao_pagfor, codigo_ispb)
VALUES (745, 'Banco Citibank S.A.', 'CNAB 600', NULL, NULL, '33479023'),
       (422, 'Banco Safra S.A.',    'CNAB 400', NULL, NULL, '58160789'),
       (409, 'Unibanco S.A.',       'CNAB 320', NULL, NULL, '33700394')
ON CONFLICT (codigo_banco) DO NOTHING;

-- Their agencies; these layouts carry no agency check digit.
INSERT INTO kavro_fin.agencia (codigo_banco, codigo_agencia, digito, nome)
VALUES (745, '0001', NULL, 'Paulista'),
       (422, '0045', NULL, 'Faria Lima'),
       (409, '0123', NULL, 'Centro')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito, identificacao_empresa, conta_complementar, descricao)
VALUES (31, 1, 745, '0001', '0012345678', '9', NULL,       NULL,    'Citibank pagamentos'),
       (32, 1, 422, '0045', '123456',     '7', '87654321', NULL,    'Safra pagamentos'),
       (33, 1, 237, '3381', '0054321',    '7', '123456',   '54321', 'Bradesco PagFor'),
       (34, 1, 409, '0123', '045678',     '9', NULL,       NULL,    'Unibanco pagamentos');

INSERT INTO kavro_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, codigo_banco, quantidade_aprovacao,
    diretorio_arquivo_remessa, diretorio_arquivo_retorno, numero_pagamento, sequencial_paga_eletronico)
VALUES (31, 745, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 8, 20),
       (32, 422, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 12, 30),
       (33, 237, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 25, 50),
       (34, 409, 1, '/tmp/valtrino-remessa/', '/tmp/valtrino-retorno/', 3, 60);

-- Titles: 33011-33019 Citibank, 33021-33029 its findings; 33111-33119 Safra,
-- 33121-33129 its findings; 33211-33219 PagFor, 33221-33239 its findings;
-- 33311-33319 Unibanco, 33321-33339 its findings.
INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
    data_emissao, data_vencimento, data_vencimento_original, valor, despesas, abatimento, multa, mora_diaria,
    desconto, tipo_desconto, data_desconto, desconto_diario, data_baixa)
VALUES
 (33011, 1, 11, 'CT-7001',   'CP', '2026-11-20', '2026-12-21', '2026-12-21', 2300.45, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33012, 1, 10, 'NF-7002',   'CP', '2026-11-20', '2026-12-21', '2026-12-21', 1500.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33013, 1, 13, 'EN-7003',   'CP', '2026-11-20', '2026-12-18', '2026-12-18',  100.00, 0, 5.00, 10.00, 0, 0, NULL, NULL, 0, NULL),
 (33014, 1, 12, 'RC-7004',   'CP', '2026-11-20', '2026-12-21', '2026-12-21',  350.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33021, 1, 10, 'NF-7021',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  100.00, 0, 0, 0, 0, 0, NULL, NULL, 0, '2026-12-10'),
 (33022, 1, 15, 'NF-7022',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  110.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33023, 1, 16, 'NF-7023',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  120.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33024, 1, 10, 'NF-7024',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  130.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33025, 1, 12, 'RC-7025',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  140.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33026, 1, 10, 'NF-7026',   'CP', '2026-11-01', '2026-12-21', '2026-12-21', 9999999999999.00, 0, 5.00, 0, 0, 0, NULL, NULL, 0, NULL),
 (33027, 1, 10, 'NF-7027',   'CP', '2026-11-01', '2026-12-18', '2026-12-18',   10.00, 0, 0, 20.00, 0, 0, NULL, NULL, 0, NULL),
 (33111, 1, 11, 'CT-7101',   'CP', '2026-11-20', '2026-12-21', '2026-12-21', 2300.45, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33112, 1, 12, 'RC-71/02',  'CP', '2026-11-20', '2026-12-21', '2026-12-21',  350.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33113, 1, 13, 'EN-7103',   'CP', '2026-11-20', '2026-12-18', '2026-12-18',  100.00, 0, 5.00, 10.00, 0, 0, NULL, NULL, 0, NULL),
 (33114, 1, 11, 'NFe-7104',  'CP', '2026-11-20', '2026-12-18', '2026-12-18',  200.00, 0, 0, 3.00, 0, 0, NULL, NULL, 0, NULL),
 (33121, 1, 10, 'NF-7121',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  100.00, 0, 0, 0, 0, 0, NULL, NULL, 0, '2026-12-10'),
 (33122, 1, 15, 'NF-7122',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  110.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33123, 1, 16, 'NF-7123',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  120.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33124, 1, 10, 'NF-7124',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  130.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33125, 1, 10, 'NF-7125',   'CP', '2026-11-01', '2026-12-21', '2026-12-21', 100000000000.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33211, 1, 10, '12-345/6',  'L',  '2026-11-20', '2026-12-21', '2026-12-21', 1500.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33212, 1, 12, 'RC-7212',   'CP', '2026-11-20', '2026-12-21', '2026-12-21',  350.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33213, 1, 13, 'EN-7213',   'CP', '2026-11-20', '2026-12-21', '2026-12-21',  245.67, 0, 0, 0, 0, 5.00, 'V', '2026-12-21', 0, NULL),
 (33214, 1, 11, 'NFe-7214',  'CP', '2026-11-20', '2026-12-21', '2026-12-21', 1000.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33215, 1, 11, 'CT-7215',   'CP', '2026-11-20', '2026-12-16', '2026-12-16',  640.00, 0, 0, 0, 1.00, 0, NULL, NULL, 0, NULL),
 (33216, 1, 17, 'RC-7216',   'CP', '2026-11-20', '2026-12-21', '2026-12-21',   89.90, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33221, 1, 10, '7221-1',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  100.00, 0, 0, 0, 0, 0, NULL, NULL, 0, '2026-12-10'),
 (33222, 1, 15, '7222-1',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  110.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33223, 1, 16, '7223-1',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  120.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33224, 1, 10, '7224-1',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  130.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33225, 1, 10, '7225-1',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  140.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33226, 1, 11, '7226-1',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  150.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33227, 1, 10, '7227-1',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  160.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33228, 1, 10, '7228-1',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  170.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33229, 1, 10, '7229-1',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  180.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33230, 1, 10, 'ABC-12',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  190.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33231, 1, 11, '7231-1',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  200.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33232, 1, 10, '7232-1',    'CP', '2026-11-01', '2026-12-21', '2026-12-21',  210.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33233, 1, 10, '7233-1',    'CP', '2026-11-01', '2026-12-21', '2026-12-21', 123456789.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33234, 1, 10, '7234-1',    'CP', '2026-11-01', '2026-12-18', '2026-12-18',   10.00, 0, 0, 20.00, 0, 0, NULL, NULL, 0, NULL),
 (33311, 1, 11, 'CT-7311',   'CP', '2026-11-20', '2026-12-21', '2026-12-21',  100.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33312, 1, 10, 'NF-7312',   'CP', '2026-11-20', '2026-12-21', '2026-12-21',  250.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33313, 1, 10, 'NF-7313',   'CP', '2026-11-20', '2026-12-21', '2026-12-21',  300.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33314, 1, 12, 'RC-7314',   'CP', '2026-11-20', '2026-12-21', '2026-12-21',   75.50, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33315, 1, 14, 'DAS-7315',  'CP', '2026-12-01', '2026-12-21', '2026-12-21',  812.34, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33316, 1, 14, 'DARF-7316', 'CP', '2026-12-01', '2026-12-21', '2026-12-21', 3456.78, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33317, 1, 14, 'GPS-7317',  'CP', '2026-12-01', '2026-12-21', '2026-12-21', 1200.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33318, 1, 13, 'EN-7318',   'CP', '2026-11-20', '2026-12-16', '2026-12-16',  500.00, 0, 0, 0, 0.50, 0, NULL, NULL, 0, NULL),
 (33319, 1, 11, 'CT-7319',   'CP', '2026-11-20', '2026-12-21', '2026-12-21',  100.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33321, 1, 10, 'NF-7321',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  100.00, 0, 0, 0, 0, 0, NULL, NULL, 0, '2026-12-10'),
 (33322, 1, 15, 'NF-7322',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  110.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33323, 1, 16, 'NF-7323',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  120.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33324, 1, 10, 'NF-7324',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  130.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33325, 1, 10, 'NF-7325',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  140.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33326, 1, 10, 'NF-7326',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  150.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33327, 1, 10, 'NF-7327',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  160.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33328, 1, 13, 'EN-7328',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  170.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33329, 1, 13, 'EN-7329',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  180.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33330, 1, 11, 'CT-7330',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  190.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33331, 1, 10, 'NF-7331',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  200.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33332, 1, 10, 'NF-7332',   'CP', '2026-11-01', '2026-12-21', '2026-12-21',  210.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33333, 1, 14, 'DAS-7333',  'CP', '2026-11-01', '2026-12-21', '2026-12-21',  220.00, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL),
 (33334, 1, 10, 'NF-7334',   'CP', '2026-11-01', '2026-12-18', '2026-12-18',   10.00, 0, 0, 20.00, 0, 0, NULL, NULL, 0, NULL);

-- Modalities: payee, payee's bank and payment form.
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, tipo_documento, tipo_conta, codigo_compensacao,
    codigo_filial, codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor,
    digito_conta_fornecedor, razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido)
VALUES
 -- Citibank.
 (33011, 33011, 745, '071', 'TED',  NULL, '01', NULL, '018', NULL, '237', '3381', '2', '0012345', '6',
  'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81'),
 (33012, 33012, 745, '071', 'TED',  NULL, '01', NULL, '000', NULL, '745', '0001', NULL, '0098765', '3',
  'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (33014, 33014, 745, '073', 'Cheque Administrativo', NULL, '03', NULL, NULL, '123', NULL, NULL, NULL, NULL, NULL,
  'João da Silva Açougue', 'F', '123.456.789-09'),
 (33022, 33022, 745, '071', 'TED',  NULL, '01', NULL, '018', NULL, '237', '3381', '2', '0012345', '6',
  'Pedro Alves Transportes', 'F', '123.456.789-00'),
 (33023, 33023, 745, '071', 'TED',  NULL, '01', NULL, '018', NULL, '237', '3381', '2', '0012345', '6',
  'Comercial Repetida Ltda', 'J', '11.111.111/1111-11'),
 (33024, 33024, 745, NULL,  NULL,   NULL, '01', NULL, '018', NULL, '237', '3381', '2', '0012345', '6',
  'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (33025, 33025, 745, '073', 'Cheque Administrativo', NULL, '03', NULL, NULL, ' ', NULL, NULL, NULL, NULL, NULL,
  'João da Silva Açougue', 'F', '123.456.789-09'),
 (33026, 33026, 745, '071', 'TED',  NULL, '01', NULL, '018', NULL, '237', '3381', '2', '0012345', '6',
  'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (33027, 33027, 745, '071', 'TED',  NULL, '01', NULL, '018', NULL, '237', '3381', '2', '0012345', '6',
  'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 -- Safra: the supplier paid directly (no payee of its own) but for the cheque.
 (33111, 33111, 422, 'TED', 'TED',  '01', 'NF', NULL, NULL, NULL, '237', '3381', '2', '0012345', '6',
  NULL, NULL, NULL),
 (33112, 33112, 422, 'CHQ', 'Cheque', NULL, 'RC', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
  'João da Silva Açougue', 'F', '123.456.789-09'),
 (33122, 33122, 422, 'TED', 'TED',  '01', 'NF', NULL, NULL, NULL, '237', '3381', '2', '0012345', '6',
  NULL, NULL, NULL),
 (33123, 33123, 422, 'TED', 'TED',  '01', 'NF', NULL, NULL, NULL, '237', '3381', '2', '0012345', '6',
  NULL, NULL, NULL),
 (33124, 33124, 422, ' ',   NULL,   '01', 'NF', NULL, NULL, NULL, '237', '3381', '2', '0012345', '6',
  NULL, NULL, NULL),
 (33125, 33125, 422, 'DOC', 'DOC',  '01', 'NF', NULL, NULL, NULL, '237', '3381', '2', '0012345', '6',
  NULL, NULL, NULL),
 -- Bradesco PagFor.
 (33211, 33211, 237, '01', 'Crédito em conta', NULL, '01', '01', NULL, NULL, '237', '3381', '2', '0012345', '6',
  NULL, NULL, NULL),
 (33212, 33212, 237, '03', 'DOC', '01', '01', '01', NULL, NULL, '001', '2877', '3', '12345', 'X',
  NULL, NULL, NULL),
 (33216, 33216, 237, '02', 'Ordem de pagamento', NULL, '01', NULL, NULL, NULL, '237', '1234', '5', NULL, NULL,
  NULL, NULL, NULL),
 (33222, 33222, 237, '01', 'Crédito em conta', NULL, '01', '01', NULL, NULL, '237', '3381', '2', '0012345', '6',
  NULL, NULL, NULL),
 (33223, 33223, 237, '01', 'Crédito em conta', NULL, '01', '01', NULL, NULL, '237', '3381', '2', '0012345', '6',
  NULL, NULL, NULL),
 (33224, 33224, 237, NULL, NULL, NULL, '01', '01', NULL, NULL, '237', '3381', '2', '0012345', '6',
  NULL, NULL, NULL),
 (33225, 33225, 237, '03', 'DOC', '01', '01', '01', NULL, NULL, NULL, '2877', '3', '12345', 'X',
  NULL, NULL, NULL),
 (33227, 33227, 237, '02', 'Ordem de pagamento', NULL, '01', NULL, NULL, NULL, '237', '1234', NULL, NULL, NULL,
  NULL, NULL, NULL),
 (33228, 33228, 237, '01', 'Crédito em conta', NULL, '01', '01', NULL, NULL, '237', '3381', '2', '0012345', NULL,
  NULL, NULL, NULL),
 (33229, 33229, 237, '07', 'TED', '01', '01', '01', NULL, NULL, '001', '2877', '3', NULL, 'X',
  NULL, NULL, NULL),
 (33230, 33230, 237, '01', 'Crédito em conta', NULL, '01', '01', NULL, NULL, '237', '3381', '2', '0012345', '6',
  NULL, NULL, NULL),
 (33232, 33232, 237, '45', 'PIX', NULL, '01', '01', NULL, NULL, '237', '3381', '2', '0012345', '6',
  NULL, NULL, NULL),
 (33233, 33233, 237, '01', 'Crédito em conta', NULL, '01', '01', NULL, NULL, '237', '3381', '2', '0012345', '6',
  NULL, NULL, NULL),
 (33234, 33234, 237, '01', 'Crédito em conta', NULL, '01', '01', NULL, NULL, '237', '3381', '2', '0012345', '6',
  NULL, NULL, NULL),
 -- Unibanco: the operation type is the clearing code (5 DOC, 7 TED).
 (33311, 33311, 409, '01', 'Crédito em conta', '1', '01', NULL, '5', NULL, '237', '1234', '0', '56789', '1',
  'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81'),
 (33312, 33312, 409, '02', 'DOC/TED', '2', '01', NULL, '7', NULL, '409', '0123', '0', '11223', '4',
  'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (33313, 33313, 409, '03', 'OC', NULL, '01', NULL, '5', NULL, '409', '0123', '0', '11224', '5',
  'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (33314, 33314, 409, '04', 'Ordem de pagamento', '1', '01', NULL, '5', NULL, '409', '0123', NULL, NULL, NULL,
  'João da Silva Açougue', 'F', '123.456.789-09'),
 (33324, 33324, 409, '02', 'DOC/TED', '2', '01', NULL, '3', NULL, '237', '3381', '2', '0012345', '6',
  'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (33325, 33325, 409, '03', 'OC', NULL, '01', NULL, '5', NULL, '237', '3381', '2', '0012345', '6',
  'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (33326, 33326, 409, '04', 'Ordem de pagamento', '1', '01', NULL, '5', NULL, '237', '3381', NULL, NULL, NULL,
  'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (33327, 33327, 409, NULL, NULL, '1', '01', NULL, '5', NULL, '409', '0123', '0', '11223', '4',
  'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (33331, 33331, 409, '08', 'Outra', '1', '01', NULL, '5', NULL, '409', '0123', '0', '11223', '4',
  'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81'),
 (33334, 33334, 409, '01', 'Crédito em conta', '1', '01', NULL, '5', NULL, '237', '1234', '0', '56789', '1',
  'Distribuidora Aurora Ltda', 'J', '44.555.666/0001-81');

-- Citibank's slip and PagFor's and Unibanco's bar-coded slips.
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, tipo_documento, tipo_conta, codigo_compensacao,
    codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor,
    digito_conta_fornecedor, razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido, codigo_barra_boleto,
    linha_digitavel_boleto, valor_documento, carteira, nosso_numero, codigo_rastreamento, hora_consulta_saldo)
VALUES
 (33013, 33013, 745, '030', 'Boleto', NULL, '01', NULL, '000', '341', NULL, NULL, NULL, NULL,
  'Companhia de Energia Paulista', 'J', '12.345.678/0001-95', '34191166400000100001570012345678091234500000',
  '34191.57001 23456.780912 34500.000004 1 16640000010000', 100.00, NULL, NULL, NULL, NULL),
 (33113, 33113, 422, 'COB', 'Boleto', NULL, 'DP', NULL, NULL, '237', NULL, NULL, NULL, NULL,
  NULL, NULL, NULL, '23791166700001000000912345678901234567001230', NULL, 100.00, '09', '0000000000000001234',
  NULL, NULL),
 (33114, 33114, 422, 'CAB', 'Boleto', NULL, 'DP', NULL, NULL, '341', NULL, NULL, NULL, NULL,
  'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81', '34191166400000200001570012345678091234500000', NULL,
  0, NULL, '123', NULL, NULL),
 (33213, 33213, 237, '31', 'Boleto', NULL, '01', NULL, NULL, '341', NULL, NULL, NULL, NULL,
  'Companhia de Energia Paulista', 'J', '12.345.678/0001-95', '34191166700000245671570012345678091234500000', NULL,
  245.67, NULL, NULL, NULL, '0930'),
 (33214, 33214, 237, '31', 'Boleto', NULL, '01', NULL, NULL, '237', '3381', '2', '0012345', '6',
  'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81', '23791166700001000000912345678901234567001230', NULL,
  1000.00, '09', '12345678901', NULL, NULL),
 (33215, 33215, 237, '30', 'Título Bradesco', NULL, '01', NULL, NULL, '237', NULL, NULL, NULL, NULL,
  'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81', NULL, NULL, 640.00, NULL, NULL, 'BRD000000012345', NULL),
 (33226, 33226, 237, '31', 'Boleto', NULL, '01', NULL, NULL, '237', '3381', NULL, '0012345', '6',
  'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81', '23791166700001500000912345678901234567001230', NULL,
  150.00, NULL, NULL, NULL, NULL),
 (33231, 33231, 237, '31', 'Boleto', NULL, '01', NULL, NULL, '033', NULL, NULL, NULL, NULL,
  'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81', '0339', NULL, 200.00, NULL, NULL, NULL, NULL),
 (33318, 33318, 409, '30', 'Cobrança Unibanco', NULL, '01', NULL, '5', '409', NULL, NULL, NULL, NULL,
  'Companhia de Energia Paulista', 'J', '12.345.678/0001-95', '40991166700000500001234567890123456789012345', NULL,
  500.00, NULL, '12345678901', NULL, NULL),
 (33319, 33319, 409, '31', 'Boleto', NULL, '01', NULL, '7', '237', '3381', '2', '0012345', '6',
  'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81', '23791166700000100000912345678901234567001230', NULL,
  100.00, '09', '12345678901', NULL, NULL),
 (33328, 33328, 409, '30', 'Cobrança Unibanco', NULL, '01', NULL, '5', '409', NULL, NULL, NULL, NULL,
  'Companhia de Energia Paulista', 'J', '12.345.678/0001-95', NULL, NULL, 170.00, NULL, '.', NULL, NULL),
 (33329, 33329, 409, '30', 'Cobrança Unibanco', NULL, '01', NULL, '5', '409', NULL, NULL, NULL, NULL,
  'Companhia de Energia Paulista', 'J', '12.345.678/0001-95', '40991166700001800005234567890123456789012345', NULL,
  180.00, NULL, '12345678901', NULL, NULL),
 (33330, 33330, 409, '31', 'Boleto', NULL, '01', NULL, '7', NULL, NULL, NULL, NULL, NULL,
  'Transportes Boa Viagem Ltda', 'J', '77.888.999/0001-81', NULL, NULL, NULL, NULL, NULL, NULL, NULL);

UPDATE kavro_fin.titulo_pagar SET numero_titulo_banco = 'OC-778899' WHERE sequencial_titulo_pagar = 33313;
UPDATE kavro_fin.titulo_pagar SET numero_titulo_banco = '.' WHERE sequencial_titulo_pagar = 33325;
UPDATE kavro_fin.titulo_pagar_modalidade SET instrucao = 'Pagar somente com documento de identidade'
 WHERE id_titulo_pagar_modalidade = 33216;

-- Unibanco's tributes.
INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, tipo_documento, codigo_compensacao,
    razao_social_favorecido, nome_contribuinte, tipo_contribuinte, id_contribuinte, codigo_receita_tributo,
    numero_referencia_tributo, exercicio, valor_receita_bruta_acumulada)
VALUES
 (33315, 33315, 409, '05', 'DARF Simples', '1', '01', '1', 'Receita Federal do Brasil',
  'Valtrino Alimentos São Paulo Ltda', '2', '11.222.333/0001-81', '6106', NULL, '30112026', 150000.00),
 (33316, 33316, 409, '06', 'DARF', '1', '01', '1', 'Receita Federal do Brasil',
  'Valtrino Alimentos São Paulo Ltda', '2', '11.222.333/0001-81', '0561', '12345678901234567', '30112026', 0),
 (33317, 33317, 409, '07', 'GPS', '1', '1', '1', 'Receita Federal do Brasil',
  'Valtrino Alimentos São Paulo Ltda', '1', '11.222.333/0001-81', '2100', NULL, '112026', 0),
 (33333, 33333, 409, '05', 'DARF Simples', '1', '01', '1', 'Receita Federal do Brasil',
  'Valtrino Alimentos São Paulo Ltda', '2', '11.222.333/0001-81', '6106', NULL, '30112026', 0);

-- Batches.
INSERT INTO kavro_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa, sequencial_conta_corrente,
    numero_pagamento, data, data_pagamento, usuario, situacao, remessa_pix)
VALUES (3301, 1, 31, 8,  '2026-12-17 11:00', '2026-12-21', 'ANA', 'A', 0),
       (3302, 1, 31, 9,  '2026-12-17 11:10', '2026-12-21', 'ANA', 'A', 0),
       (3311, 1, 32, 12, '2026-12-17 11:20', '2026-12-21', 'ANA', 'A', 0),
       (3312, 1, 32, 13, '2026-12-17 11:30', '2026-12-21', 'ANA', 'A', 0),
       (3321, 1, 33, 25, '2026-12-17 11:40', '2026-12-21', 'ANA', 'A', 0),
       (3322, 1, 33, 26, '2026-12-17 11:50', '2026-12-21', 'ANA', 'A', 0),
       (3331, 1, 34, 3,  '2026-12-17 12:00', '2026-12-21', 'ANA', 'A', 0),
       (3332, 1, 34, 4,  '2026-12-17 12:10', '2026-12-21', 'ANA', 'A', 0);

INSERT INTO kavro_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
    sequencial_titulo_pagar, id_titulo_pagar_modalidade)
SELECT t.sequencial_titulo_pagar - 30000,
       -- 330n1 ... 330n9: the layout's demo batch, 330n21 on: its findings.
       3300 + div(t.sequencial_titulo_pagar - 33000, 100) * 10
            + CASE WHEN mod(t.sequencial_titulo_pagar - 33000, 100) < 20 THEN 1 ELSE 2 END,
       t.sequencial_titulo_pagar,
       m.id_titulo_pagar_modalidade
FROM kavro_fin.titulo_pagar t
LEFT JOIN kavro_fin.titulo_pagar_modalidade m ON m.sequencial_titulo_pagar = t.sequencial_titulo_pagar
WHERE t.sequencial_titulo_pagar BETWEEN 33001 AND 33399;

-- Transfers to the company's other Itaú account.
INSERT INTO kavro_fin.item_pagamento_transferencia (id_item_pagamento_transf, sequencial_pagamento,
    sequencial_conta_destino, documento, complemento, valor, modalidade_pagamento, tipo_doc, finalidade_doc, tipo_conta)
VALUES (3901, 3301, 4, 'TRF-3901', 'Reserva de caixa', 500.00, '071', '01', NULL, '01'),
       (3911, 3311, 4, 'TRF-3911', 'Reserva de caixa', 500.00, 'DOC', '01', '01', '01'),
       (3921, 3321, 4, 'TRF-3921', 'Reserva de caixa', 500.00, '07',  '01', '01', '01'),
       (3931, 3331, 4, 'TRF-3931', 'Reserva de caixa', 500.00, '01',  '01', '1',  '01');
