-- The order that re-invoices returned goods: what the clerk types by hand
-- when the shipped boxes are not transferred from the returned order.

-- The quantity and weight shipped of an order item, and the quantity to
-- invoice (the shipped quantity when typed by hand).
ALTER TABLE kavro_ven.item_pedido
    ADD COLUMN IF NOT EXISTS quantidade_expedido  numeric(15,3),
    ADD COLUMN IF NOT EXISTS quantidade_faturar   numeric(15,3);

-- The link between a return and the order that re-invoices its goods: one
-- row per return and order, however often the items are added.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_devolucao_pedido_refaturado;
CREATE TABLE IF NOT EXISTS kavro_ven.devolucao_pedido_refaturado (
    id_devolucao_pedido_refaturado  numeric(10) PRIMARY KEY,
    id_devolucao_pedido             numeric(10) NOT NULL,
    sequencial_pedido               numeric(10) NOT NULL,
    UNIQUE (id_devolucao_pedido, sequencial_pedido)
);

-- The shipment created for the orders saved through the entry: its notes.
ALTER TABLE kavro_ven.romaneio ADD COLUMN IF NOT EXISTS observacoes varchar(2000);

-- The agents who sell for a sales team.
CREATE TABLE IF NOT EXISTS kavro_ven.equipe_venda_membro (
    id_equipe_venda       numeric(10) NOT NULL REFERENCES kavro_ven.equipe_venda,
    codigo_representante  numeric(10) NOT NULL,
    PRIMARY KEY (id_equipe_venda, codigo_representante)
);
-- Demo: agent 9160 sells for team 916 (of the user ANA).
INSERT INTO kavro_ven.equipe_venda_membro (id_equipe_venda, codigo_representante) VALUES (9160, 9160)
ON CONFLICT DO NOTHING;
