-- The other site of the demo: the database "valtrino_master", a copy of the
-- template that the link MASTER of the demo database reaches
-- (scripts/pg.sh demo loads this file there). This site holds order 9185 of
-- customer 9160 with one box of product 9181; orders 9181 and 9182 live at
-- the demo's own site only.
DELETE FROM kavro_ven.item_pedido_lote
 WHERE sequencial_item_pedido IN (SELECT sequencial_item_pedido FROM kavro_ven.item_pedido WHERE numero_pedido IN (9181, 9182));
DELETE FROM kavro_ven.item_pedido WHERE numero_pedido IN (9181, 9182);
DELETE FROM kavro_ven.pedido WHERE numero_pedido IN (9181, 9182);
UPDATE kavro_fin.cliente SET razao_social = 'MERCEARIA BOM RETORNO LTDA - FILIAL' WHERE codigo_cliente = 9160;
INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_cliente, codigo_empresa, data_emissao, situacao)
VALUES (9185, 9185, 9160, 1, TIMESTAMP '2026-12-16 08:15:00', 'A');
INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, sequencial_item_pedido, sequencial_pedido,
    codigo_produto, quantidade, tipo_unidade, preco_unitario, expedido) VALUES
    (9185, 1, 91851, 9185, 9181, 2, 'C', 39.90, 1), (9185, 2, 91852, 9185, 9182, 1, 'C', 32.50, 0);
INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto, numero_caixa,
    data_producao, peso, quantidade, codigo_almoxarifado, liberado)
VALUES (91851, 91851, 9181, '91850001', TIMESTAMP '2026-12-13 06:05:00', 19.120, 1, 1, 1);
INSERT INTO kavro_pcp.item_tabela_pcp (id_item_tabela_pcp, numero_caixa, sif) VALUES (91851, '91850001', '8765');
SELECT kavro_ven.pkg_item_pedido_lote__atualiza_item_pedido(91851);
