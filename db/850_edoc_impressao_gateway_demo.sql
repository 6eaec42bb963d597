-- An authorised note of 27 items to the demo supermarket (its delivery
-- receipt has three pages), and the stored XML of the demo's imported note.

INSERT INTO kavro_mat.material (codigo_material, descricao, nome, codigo_unidade_medida) VALUES
    (850001, 'Alcatra bovina resfriada', 'ALCATRA BOVINA RESFRIADA', 'KG'),
    (850002, 'Linguiça toscana 5 kg', 'LINGUICA TOSCANA 5 KG', 'CX'),
    (850003, 'Costela suína congelada', 'COSTELA SUINA CONGELADA', 'KG')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,
    data_saida, valor_total, peso_bruto, numero_pedido)
VALUES (850001, 8501, 1, 838003, DATE '2026-12-17', DATE '2026-12-17', 0, 612.5, 77850)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, tipo_documento, modelo, especie,
    serie, numero_documento, data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao, chave_acesso,
    numero_protocolo, data_autorizacao, usuario_criacao, data_criacao, data_saida_entrada) VALUES
    (850001, 1, 850001, 1, '55', 'NFe', '1', 8501, TIMESTAMP '2026-12-17 10:00:00', 838003, 0, 'A', 1,
     '35261211222333000181550010000085011000085013', '135260000085011', TIMESTAMP '2026-12-17 10:01:30', 'ANA',
     TIMESTAMP '2026-12-17 09:58:00', DATE '2026-12-17')
ON CONFLICT DO NOTHING;

-- Items 1..27: beef by the kilo, sausage boxes, pork by the kilo in turn.
INSERT INTO kavro_nfe.item_nota (id_item_nota, id_nota_fiscal, numero_item, codigo_produto, descricao, cfop,
    unidade_medida, quantidade, quantidade_volumes, valor_unitario, valor_icms_st, valor_total)
SELECT 850000 + n, 850001, n, 850000 + (n - 1) % 3 + 1,
       CASE (n - 1) % 3 WHEN 0 THEN 'ALCATRA BOVINA RESFRIADA' WHEN 1 THEN 'LINGUICA TOSCANA 5 KG'
                        ELSE 'COSTELA SUINA CONGELADA' END,
       '5102', CASE (n - 1) % 3 WHEN 1 THEN 'CX' ELSE 'KG' END,
       CASE (n - 1) % 3 WHEN 1 THEN 2 ELSE 20 + n END, CASE (n - 1) % 3 WHEN 1 THEN 2 ELSE 1 END,
       CASE (n - 1) % 3 WHEN 0 THEN 39.90 WHEN 1 THEN 98.50 ELSE 21.75 END, 0,
       round(CASE (n - 1) % 3 WHEN 0 THEN (20 + n) * 39.90 WHEN 1 THEN 2 * 98.50 ELSE (20 + n) * 21.75 END, 2)
  FROM generate_series(1, 27) n
ON CONFLICT DO NOTHING;

-- The note's total is its items'.
UPDATE kavro_nfe.nota_fiscal
   SET valor_total = (SELECT sum(valor_total) FROM kavro_nfe.item_nota WHERE id_nota_fiscal = 850001)
 WHERE id_nota_fiscal = 850001;
UPDATE kavro_mat.nota_saida
   SET valor_total = (SELECT sum(valor_total) FROM kavro_nfe.item_nota WHERE id_nota_fiscal = 850001)
 WHERE sequencial_nota_saida = 850001;

INSERT INTO kavro_fis.mde_xmlnfe (chave, arquivo_zip_nome, arquivo_xml) VALUES
    ('35261299888777000166550010000908171000908170', '35261299888777000166550010000908171000908170-nfe',
     '<?xml version="1.0" encoding="UTF-8"?><nfeProc versao="4.00"><NFe><infNFe Id="NFe35261299888777000166550010000908171000908170"><ide><nNF>90817</nNF></ide></infNFe></NFe></nfeProc>')
ON CONFLICT DO NOTHING;

-- The note's order 77850: agent 77, duplicatas, 30 days, the Greater São
-- Paulo region, third to load on shipping list 8501 (driver 8501, plate
-- VAL8G50). Its beef and pork came from two slaughters (the traceability
-- summary, printed when the company turns it on). The alcatra and the
-- costela compose the "Kit churrasco" (shown as the kit when the company
-- shows composed products).
INSERT INTO kavro_rh.funcionario (codigo_funcionario, username, nome) VALUES (8501, NULL, 'Valdir Rocha')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, codigo_motorista, placa_veiculo) VALUES
    (8501, 1, 8501, 'VAL8G50')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.pedido (numero_pedido, codigo_representante, id_especie_cobranca, sequencial_condicao_pagamento,
    sequencial_regiao_venda, ordem_carregamento, sequencial_romaneio) VALUES
    (77850, 77, 3, 7722, 7151, 3, 8501)
ON CONFLICT DO NOTHING;
UPDATE kavro_mat.nota_saida SET origem = 'A', sequencial_romaneio = 8501 WHERE sequencial_nota_saida = 850001;

INSERT INTO kavro_pec.registro_abate (id_registro_abate, especie, sequencia_abate, data_abate) VALUES
    (8501, 'BOVINO', 412, DATE '2026-12-14'),
    (8502, 'SUINO', 87, DATE '2026-12-15')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, codigo_produto, preco_unitario) VALUES
    (77850, 1, 850001, 39.90), (77850, 2, 850003, 21.75)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido_lote, numero_pedido, sequencial_item, codigo_produto,
    id_registro_abate, quantidade, peso) VALUES
    (8501, 77850, 1, 850001, 8501, 9, 280.500),
    (8502, 77850, 2, 850003, 8502, 9, 285.000)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ven.produto (codigo_produto, descricao, codigo_unidade_medida, romaneio_composicao) VALUES
    (850009, 'KIT CHURRASCO', 'KG', 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.composicao (sequencial_produto, sequencial_produto_filho, quantidade) VALUES
    (850009, 850001, 1), (850009, 850003, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.produto (codigo_produto, descricao, codigo_unidade_medida) VALUES
    (850001, 'ALCATRA BOVINA RESFRIADA', 'KG'), (850003, 'COSTELA SUINA CONGELADA', 'KG')
ON CONFLICT DO NOTHING;
