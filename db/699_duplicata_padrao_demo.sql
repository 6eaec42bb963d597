-- Demo of the duplicata report: company 1's phone and state registration,
-- invoice 5201 (6991) with two titles tied to it, and invoice 5202 (6992)
-- whose two titles are tied only to its order 5502. Company 2's invoice 5203
-- (6993) shows the refusal of a company the login may not use.

UPDATE kavro_fis.empresa SET fone = '(11) 3256-7788', inscricao_estadual = '110.042.490.114'
 WHERE codigo_empresa = 1;

INSERT INTO kavro_ven.pedido (numero_pedido, codigo_cliente) VALUES (5502, 9101), (5503, 9101);

INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,
    data_saida, situacao, numero_pedido, valor_total_nota) VALUES
    (6991, 5201, 1, 9101, DATE '2026-12-11', DATE '2026-12-11', 'I', NULL, 1234.56),
    (6992, 5202, 1, 9101, DATE '2026-12-12', DATE '2026-12-12', 'I', 5502, 1000.00),
    (6993, 5203, 2, 9101, DATE '2026-12-12', DATE '2026-12-12', 'I', 5503, 300.00);

INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local,
    codigo_cliente, numero_titulo, data_emissao, data_vencimento, data_vencimento_original, valor, desconto,
    data_desconto, mora_diaria, multa, id_especie_cobranca, codigo_representante, situacao_aprovacao) VALUES
    (69901, 1, 1, 9101, '5201-1', DATE '2026-12-11', DATE '2027-01-11', DATE '2027-01-11', 734.56, 12.50, DATE '2027-01-05', 0.24, 2, 3, 77, 'A'),
    (69902, 1, 1, 9101, '5201-2', DATE '2026-12-11', DATE '2027-02-11', DATE '2027-02-11', 500.00, 0, NULL, 0.17, 2, 3, 77, 'A'),
    (69903, 1, 1, 9101, '5202-1', DATE '2026-12-12', DATE '2027-01-12', DATE '2027-01-12', 400.00, 0, NULL, 0.13, 2, 3, 77, 'A'),
    (69904, 1, 1, 9101, '5202-2', DATE '2026-12-12', DATE '2027-02-12', DATE '2027-02-12', 600.00, 0, NULL, 0.20, 2, 3, 77, 'A'),
    (69905, 2, 2, 9101, '5203-1', DATE '2026-12-12', DATE '2027-01-12', DATE '2027-01-12', 300.00, 0, NULL, 0.10, 2, 3, 77, 'A');

INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber, sequencial_titulo_receber,
    sequencial_nota_saida, numero_pedido) VALUES
    (69901, 69901, 6991, NULL), (69902, 69902, 6991, NULL),
    (69903, 69903, NULL, 5502), (69904, 69904, NULL, 5502),
    (69905, 69905, 6993, NULL);
