-- Demo data of payment returns: one sent batch ('E') per return layout, whose
-- items the return files of payments/returns/tests/data name. Titles 5601-5636
-- are paid by items 7601-7636 (item = title + 2000) through the modality of the
-- same number as the title; transfers 7901-7903 go to the Itaú investment
-- account. Item 7605 has had its return taken already.
--   1201 Caixa (FEBRABAN CNAB 240)   7601-7605     1206 HSBC            7620-7622, 7901
--   1202 Bradesco CNAB 240           7606-7608     1207 Bradesco PagFor 7623-7626, 7902
--   1203 Banco Real                  7609-7611     1208 Unibanco        7627-7630
--   1204 Itaú SISPAG                 7612-7615     1209 Safra           7631-7634, 7903
--   1205 Santander                   7616-7619     1210 Banco do Brasil 7635-7636

INSERT INTO kavro_fin.banco (codigo_banco, nome)
VALUES (237, 'Banco Bradesco S.A.'), (356, 'Banco Real S.A.'), (399, 'HSBC Bank Brasil S.A.'),
       (409, 'Unibanco - União de Bancos Brasileiros S.A.'), (422, 'Banco Safra S.A.'),
       (33, 'Banco Santander (Brasil) S.A.'), (1, 'Banco do Brasil S.A.')
ON CONFLICT (codigo_banco) DO NOTHING;

INSERT INTO kavro_fin.agencia (codigo_banco, codigo_agencia, digito, nome)
VALUES (237, '3381', '2', 'Centro'), (356, '1234', '5', 'Paulista'), (33, '0101', '1', 'Consolação'),
       (399, '0456', '7', 'Paulista'), (409, '0912', '3', 'Sé'), (422, '0045', '1', 'Paulista'),
       (1, '2877', '3', 'Consolação')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito, descricao)
VALUES (11, 1, 237, '3381', '12345', '6', 'Bradesco pagamentos'),
       (12, 1, 356, '1234', '98765', '0', 'Real pagamentos'),
       (13, 1, 33,  '0101', '300123', '4', 'Santander pagamentos'),
       (14, 1, 399, '0456', '123456', '8', 'HSBC pagamentos'),
       (15, 1, 409, '0912', '45678', '9', 'Unibanco pagamentos'),
       (16, 1, 422, '0045', '45678', '1', 'Safra pagamentos'),
       (17, 1, 1,   '2877', '55001', '2', 'Banco do Brasil pagamentos')
ON CONFLICT (sequencial_conta_corrente) DO NOTHING;

INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
    data_emissao, data_vencimento, data_vencimento_original, valor)
SELECT t.titulo, 1, t.fornecedor, t.numero, 'CP', DATE '2026-11-20', t.vencimento, t.vencimento, t.valor
FROM (VALUES
    (5601, 10, 'NF-3001',   DATE '2026-12-21',  750.00), (5602, 11, 'CT-3002',   DATE '2026-12-28', 1000.00),
    (5603, 13, 'EN-3003',   DATE '2026-12-21',  245.67), (5604, 14, 'DARF-3004', DATE '2026-12-21', 3456.78),
    (5605, 10, 'NF-3005',   DATE '2026-12-21',  320.00), (5606, 10, 'NF-3006',   DATE '2026-12-21',  750.00),
    (5607, 11, 'CT-3007',   DATE '2026-12-28', 1000.00), (5608, 13, 'EN-3008',   DATE '2026-12-21',  245.67),
    (5609, 15, 'NF-3009',   DATE '2026-12-21',  123.45), (5610, 15, 'NF-3010',   DATE '2026-12-21',    5.00),
    (5611, 16, 'NF-3011',   DATE '2026-12-21', 1000.00), (5612, 10, 'NF-3012',   DATE '2026-12-21', 1500.00),
    (5613, 13, 'EN-3013',   DATE '2026-12-21',  245.67), (5614, 14, 'GPS-3014',  DATE '2026-12-21', 1200.00),
    (5615, 17, 'RC-3015',   DATE '2026-12-21',   89.90), (5616, 17, 'RC-3016',   DATE '2026-12-21',   89.90),
    (5617, 10, 'NF-3017',   DATE '2026-12-21',  150.00), (5618, 14, 'DARF-3018', DATE '2026-12-21', 3456.78),
    (5619, 11, 'CT-3019',   DATE '2026-12-28', 1000.00), (5620, 10, 'NF-3020',   DATE '2026-12-21', 1234.56),
    (5621, 11, 'CT-3021',   DATE '2026-12-28', 1000.00), (5622, 10, 'NF-3022',   DATE '2026-12-21',  300.00),
    (5623, 10, 'NF-1001/1', DATE '2026-12-21', 1500.00), (5624, 13, 'EN-202612', DATE '2026-12-21',  245.67),
    (5625, 10, 'NF-3025',   DATE '2026-12-21',  400.00), (5626, 11, 'CT-8813',   DATE '2026-12-28', 1000.00),
    (5627, 15, 'NF-3027',   DATE '2026-12-21',  110.00), (5628, 11, 'CT-3028',   DATE '2026-12-21', 2300.45),
    (5629, 11, 'CT-3029',   DATE '2026-12-28', 1000.00), (5630, 14, 'DARF-3030', DATE '2026-12-21', 3456.78),
    (5631, 10, 'NF-1001/1', DATE '2026-12-21', 1500.00), (5632, 10, 'NF-3032',   DATE '2026-12-21',  110.00),
    (5633, 10, 'NF-3033',   DATE '2026-12-21',  120.00), (5634, 11, 'CT-3034',   DATE '2026-12-28', 1000.00),
    (5635, 10, 'NF-3035',   DATE '2026-12-21',  640.00), (5636, 12, 'RC-3036',   DATE '2026-12-21',  350.00)
) AS t(titulo, fornecedor, numero, vencimento, valor);

INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, codigo_banco_modalidade,
    modalidade_pagamento, finalidade_doc, tipo_documento)
SELECT n, n, NULL, '01', '20', '01' FROM generate_series(5601, 5636) AS n;
UPDATE kavro_fin.titulo_pagar_modalidade
   SET modalidade_pagamento = '30', codigo_rastreamento = 'BRD000000012345'
 WHERE id_titulo_pagar_modalidade = 5626;

INSERT INTO kavro_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa, sequencial_conta_corrente,
    numero_pagamento, data, data_pagamento, usuario, situacao, nome_arquivo, remessa_pix)
VALUES (1201, 1, 2,  21, '2026-12-18 09:00', '2026-12-21', 'ANA', 'E', 'PG181200', 0),
       (1202, 1, 11, 22, '2026-12-18 09:05', '2026-12-21', 'ANA', 'E', 'PG181201', 0),
       (1203, 1, 12, 23, '2026-12-18 09:10', '2026-12-21', 'ANA', 'E', 'PG181202', 0),
       (1204, 1, 1,  24, '2026-12-18 09:15', '2026-12-21', 'ANA', 'E', 'PG181203', 0),
       (1205, 1, 13, 25, '2026-12-18 09:20', '2026-12-21', 'ANA', 'E', 'PG181204', 0),
       (1206, 1, 14, 26, '2026-12-18 09:25', '2026-12-21', 'ANA', 'E', 'PG181205', 0),
       (1207, 1, 11, 27, '2026-12-18 09:30', '2026-12-21', 'ANA', 'E', 'PG181206', 0),
       (1208, 1, 15, 28, '2026-12-18 09:35', '2026-12-21', 'ANA', 'E', 'PG181207', 0),
       (1209, 1, 16, 29, '2026-12-18 09:40', '2026-12-21', 'ANA', 'E', 'PG181208', 0),
       (1210, 1, 17, 30, '2026-12-18 09:45', '2026-12-21', 'ANA', 'E', 'PG181209', 0);

INSERT INTO kavro_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
    sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno)
SELECT n + 2000,
       CASE WHEN n <= 5605 THEN 1201 WHEN n <= 5608 THEN 1202 WHEN n <= 5611 THEN 1203 WHEN n <= 5615 THEN 1204
            WHEN n <= 5619 THEN 1205 WHEN n <= 5622 THEN 1206 WHEN n <= 5626 THEN 1207 WHEN n <= 5630 THEN 1208
            WHEN n <= 5634 THEN 1209 ELSE 1210 END,
       n, n, CASE WHEN n = 5605 THEN 'O' END
FROM generate_series(5601, 5636) AS n;

INSERT INTO kavro_fin.item_pagamento_transferencia (id_item_pagamento_transf, sequencial_pagamento,
    sequencial_conta_destino, documento, complemento, valor, modalidade_pagamento, tipo_doc, finalidade_doc, tipo_conta)
VALUES (7901, 1206, 4, 'TRF-7901', 'Reserva de caixa', 5000.00, '01', '01', '20', '01'),
       (7902, 1207, 4, 'TRF-7902', 'Reserva de caixa', 5000.00, '05', '01', '20', '01'),
       (7903, 1209, 4, 'TRF-7903', 'Reserva de caixa', 5000.00, '01', '01', '20', '01');

-- FEBRABAN occurrence codes of the CNAB 240 banks.
INSERT INTO kavro_fin.ocorrencia_retorno (codigo_banco, digito_bancario, descricao)
SELECT b.banco, o.codigo, o.descricao
FROM (VALUES (1), (33), (104), (237), (341), (356), (399)) AS b(banco)
CROSS JOIN (VALUES
    ('00', 'Crédito ou débito efetivado'),
    ('AE', 'Tipo/número de inscrição inválido'),
    ('AG', 'Agência/conta corrente/DV inválido'),
    ('BD', 'Inclusão efetuada com sucesso'),
    ('BE', 'Alteração efetuada com sucesso')
) AS o(codigo, descricao)
ON CONFLICT DO NOTHING;
