-- Demo rows of the boleto issuing: one collection account of company 1 at
-- each of banks 001, 033, 104, 237, 341, 399 and 756, their wallets, two
-- collection species "CO" (the second not e-mailed from invoicing), two
-- customers (one with two financial e-mail addresses), an invoice with its
-- titles, titles without invoice, and a Serasa item.
--
-- Titles 69001-69007: one per bank, no invoice. 69011-69013: invoice 5101
-- (Itaú). 69014: invoice 5102, species that invoicing does not e-mail.
-- 69015: invoice 5103, not yet authorised. 69016: a title with a supplier
-- authorisation code.

UPDATE kavro_fis.empresa SET bairro = 'Consolação', email_financeiro = 'financeiro@valtrino.com.br'
 WHERE codigo_empresa = 1;

-- Company 1 e-mails its boletos with the financial process's boleto template.
UPDATE kavro_fin.parametros SET enviar_email_boleto = 1, id_auto_texto = 1, imprime_comprovante_entrega = 0
 WHERE codigo_empresa = 1;
UPDATE kavro_ven.parametros SET desconto_abatimento_boleto = 1 WHERE codigo_empresa = 1;

INSERT INTO kavro_fin.agencia (codigo_banco, codigo_agencia, digito, nome, posto_agencia) VALUES
    (104, '4321', '0', 'Liberdade', NULL),
    (237, '1234', '5', 'Pinheiros', NULL),
    (399, '1510', '1', 'Paulista', NULL),
    (756, '4027', '1', 'Centro', '01')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito, nome, descricao, codigo_cedente, digito_cedente, codigo_empresa_banco, prefixo_boleto,
    numero_boleto, nosso_numero_ini, nosso_numero_fim, flag_mensagem, quantidade_resta_msg, aceite_cobranca,
    imprime_digito_verificador) VALUES
    (6901, 1, 1,   '3064', '87655',   '1', 'BB cobrança',        'Cobrança Banco do Brasil', NULL,      NULL, '1234567', '1234567', NULL, NULL, NULL,  0, 0,   'N', 1),
    (6933, 1, 33,  '2271', '130012',  '3', 'Santander cobrança', 'Cobrança Santander',       '1234567', '8',  NULL,      NULL,      0,    1,    99999, 0, 0,   'N', 0),
    (6904, 1, 104, '4321', '500123',  '4', 'Caixa cobrança',     'Cobrança Caixa',           NULL,      NULL, NULL,      '14',      NULL, NULL, NULL,  0, 0,   'N', 0),
    (6937, 1, 237, '1234', '0054321', '7', 'Bradesco cobrança',  'Cobrança Bradesco',        NULL,      NULL, NULL,      '09',      NULL, NULL, NULL,  0, 0,   'N', 0),
    (6941, 1, 341, '0912', '13579',   '2', 'Itaú cobrança',      'Cobrança Itaú',            '13579',   '2',  NULL,      NULL,      0,    1,    99999, 1, 100, 'N', 0),
    (6939, 1, 399, '1510', '1234567', '8', 'HSBC cobrança',      'Cobrança HSBC',            NULL,      NULL, NULL,      NULL,      NULL, NULL, NULL,  0, 0,   'N', 0),
    (6956, 1, 756, '4027', '1234567', '0', 'Sicoob cobrança',    'Cobrança Sicoob',          '123456',  '7',  NULL,      NULL,      0,    1,    99999, 0, 0,   'N', 0);

UPDATE kavro_fin.banco b SET sequencial_conta_corrente = v.conta, tipo_numeracao_boleto = v.tipo,
       numero_boleto = v.numero, codigo_empresa_banco = v.codigo, digito_empresa_banco = v.digito,
       local_pagamento = v.local
  FROM (VALUES (1,   6901, 'B', 0,    '1234567', 0, 'PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO'),
               (33,  6933, 'C', NULL, NULL,      NULL, 'PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO'),
               (104, 6904, 'B', 0,    '123456',  7, 'PREFERENCIALMENTE NAS CASAS LOTÉRICAS ATÉ O VALOR LIMITE'),
               (237, 6937, 'B', 0,    '0054321', 7, 'PAGÁVEL PREFERENCIALMENTE NA REDE BRADESCO'),
               (341, 6941, 'C', NULL, NULL,      NULL, NULL),
               (399, 6939, 'B', 0,    '1234567', 8, 'PAGAR PREFERENCIALMENTE EM AGÊNCIA DO HSBC'),
               (756, 6956, 'C', NULL, NULL,      NULL, 'PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO'))
       AS v(banco, conta, tipo, numero, codigo, digito, local)
 WHERE b.codigo_banco = v.banco;

-- Itaú's observation, with placeholders.
UPDATE kavro_fin.banco SET observacao_boleto =
    'Após o vencimento cobrar multa de <percentual multa>% e mora de R$ <valor mora diaria> ao dia. Referente à NF <numero nota>.'
 WHERE codigo_banco = 341;

INSERT INTO kavro_fin.carteira (codigo_banco, codigo_carteira, descricao, carteira_impressao, especie_boleto,
    dias_protesto, tipo_cobranca_carteira) VALUES
    (1,   '1', 'Cobrança simples', '17',  'DM', 5, 0),
    (33,  '1', 'Cobrança simples', '101', 'DM', 5, 0),
    (104, '1', 'Cobrança simples', 'RG',  'DM', 0, 0),
    (237, '1', 'Cobrança simples', '09',  'DM', 5, 0),
    (341, '1', 'Cobrança simples', '109', 'DM', 5, 0),
    (399, '1', 'Cobrança simples', NULL,  'DM', 0, 0),
    (756, '1', 'Cobrança simples', '1',   'DM', 0, 0);

INSERT INTO kavro_fin.especie_cobranca (id_especie_cobranca, descricao, observacao, tipo, codigo_carteira,
    nao_emite_boleto_faturamento, multa, percentual_mora_diaria, cobranca_registrada) VALUES
    (69, 'COBRANÇA BANCÁRIA', NULL, 'CO', '1', 0, 2, 0.033, 1),
    (70, 'COBRANÇA BANCÁRIA SEM E-MAIL', NULL, 'CO', '1', 1, 2, 0.033, 1);

INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, nome, ativa) VALUES
    (9101, 9101, 'Mercado Central Ltda', 1),
    (9102, 9102, 'João da Silva', 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.entidade_email (id_entidade_email, id_entidade, tipo_mail, email) VALUES
    (910101, 9101, 'FI', 'contas@mercadocentral.com.br'),
    (910102, 9101, 'FI', 'tesouraria@mercadocentral.com.br'),
    (910103, 9101, 'CP', 'compras@mercadocentral.com.br');

INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, tipo_pessoa, cgc, endereco, numero, bairro, cidade, cep,
    uf, id_entidade) VALUES
    (9101, 'Mercado Central Ltda', 'J', '45.678.901/0001-23', 'Rua Vergueiro', '300', 'Paraíso', 'São Paulo',
     '01504-000', 'SP', 9101),
    (9102, 'João da Silva', 'F', '123.456.789-01', 'Rua das Flores', '12', 'Centro', 'Campinas', '13010-100', 'SP',
     9102);

INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,
    data_saida, situacao) VALUES
    (6951, 5101, 1, 9101, DATE '2026-12-10', DATE '2026-12-10', 'I'),
    (6952, 5102, 1, 9101, DATE '2026-12-10', DATE '2026-12-10', 'I'),
    (6953, 5103, 1, 9102, DATE '2026-12-10', DATE '2026-12-10', 'I');

INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local,
    codigo_cliente, numero_titulo, data_emissao, data_vencimento, data_vencimento_original, valor, desconto,
    data_desconto, mora_diaria, multa, id_especie_cobranca, codigo_representante, codigo_banco,
    situacao_aprovacao, supplier_codigo_autorizacao) VALUES
    (69001, 1, 1, 9101, '7001-1', DATE '2026-12-10', DATE '2027-01-15', DATE '2027-01-15', 1500.00, 0, NULL, 0.50, 2, 69, 77, 1,   'A', NULL),
    (69002, 1, 1, 9101, '7002-1', DATE '2026-12-10', DATE '2027-01-15', DATE '2027-01-15', 2300.50, 0, NULL, 0.75, 2, 69, 77, 33,  'A', NULL),
    (69003, 1, 1, 9102, '7003-1', DATE '2026-12-10', DATE '2027-01-20', DATE '2027-01-20',  480.00, 0, NULL, 0.16, 2, 69, 77, 104, 'A', NULL),
    (69004, 1, 1, 9101, '7004-1', DATE '2026-12-10', DATE '2027-01-25', DATE '2027-01-25', 3250.00, 0, NULL, 1.08, 2, 69, 77, 237, 'A', NULL),
    (69005, 1, 1, 9101, '7005-1', DATE '2026-12-10', DATE '2027-01-30', DATE '2027-01-30', 1000.00, 2, DATE '2027-01-20', 0.50, 2, 69, 77, 341, 'A', NULL),
    (69006, 1, 1, 9102, '7006-1', DATE '2026-12-10', DATE '2027-02-05', DATE '2027-02-05',  150.00, 0, NULL, 0.05, 2, 69, 77, 399, 'A', NULL),
    (69007, 1, 1, 9101, '7007-1', DATE '2026-12-10', DATE '2027-02-10', DATE '2027-02-10',  999.99, 0, NULL, 0.33, 2, 69, 77, 756, 'A', NULL),
    (69011, 1, 1, 9101, '5101-1', DATE '2026-12-10', DATE '2027-01-10', DATE '2027-01-10',  700.00, 0, NULL, 0.23, 2, 69, 77, 341, 'A', NULL),
    (69012, 1, 1, 9101, '5101-2', DATE '2026-12-10', DATE '2027-02-10', DATE '2027-02-10',  700.00, 0, NULL, 0.23, 2, 69, 77, 341, 'A', NULL),
    (69013, 1, 1, 9101, '5101-3', DATE '2026-12-10', DATE '2027-03-10', DATE '2027-03-10',  700.00, 0, NULL, 0.23, 2, 69, 77, 341, 'A', NULL),
    (69014, 1, 1, 9101, '5102-1', DATE '2026-12-10', DATE '2027-01-10', DATE '2027-01-10',  350.00, 0, NULL, 0.12, 2, 70, 77, 341, 'A', NULL),
    (69015, 1, 1, 9102, '5103-1', DATE '2026-12-10', DATE '2027-01-10', DATE '2027-01-10',  420.00, 0, NULL, 0.14, 2, 69, 77, 341, 'P', NULL),
    (69016, 1, 1, 9101, '7016-1', DATE '2026-12-10', DATE '2027-01-10', DATE '2027-01-10',  610.00, 0, NULL, 0.20, 2, 69, 77, 341, 'A', 'AUT-48213');

INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber, sequencial_titulo_receber,
    sequencial_nota_saida) VALUES
    (69011, 69011, 6951), (69012, 69012, 6951), (69013, 69013, 6951), (69014, 69014, 6952), (69015, 69015, 6953);

INSERT INTO kavro_fin.serasa_pefin_item (id_serasa_pefin_item, sequencial_titulo_receber) VALUES (6901, 69005);
