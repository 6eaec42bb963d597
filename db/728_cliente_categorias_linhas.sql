-- The tables the customer's order-category and product-line editors work on
-- (their lists are the customer window's).

CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_categoria_pedido_cliente START 100001;
CREATE TABLE IF NOT EXISTS kavro_ven.categoria_pedido_cliente (
    id_categoria_pedido_cliente  numeric(10) PRIMARY KEY,
    codigo_cliente               numeric(10) NOT NULL,
    sequencial_categoria_pedido  numeric(10) NOT NULL,
    "DEFAULT"                    numeric(1) DEFAULT 0
);

-- Product lines and the customer's preferences per line, with the refused
-- federal inspection (SIF) codes of each.
CREATE TABLE IF NOT EXISTS kavro_ven.linha (sequencial_linha numeric(10) PRIMARY KEY);
ALTER TABLE kavro_ven.linha
    ADD COLUMN IF NOT EXISTS codigo_linha  varchar(10),
    ADD COLUMN IF NOT EXISTS descricao     varchar(60);
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_linha_cliente START 100001;
CREATE TABLE IF NOT EXISTS kavro_ven.linha_cliente (
    id_linha_cliente      numeric(10) PRIMARY KEY,
    codigo_cliente        numeric(10) NOT NULL,
    sequencial_linha      numeric(10),
    limite_data_producao  numeric(4)
);
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_restricao_sif_cliente START 100001;
CREATE TABLE IF NOT EXISTS kavro_ven.restricao_sif_cliente (
    id_restricao_sif_cliente  numeric(10) PRIMARY KEY,
    codigo_cliente            numeric(10) NOT NULL,
    codigo_sif                numeric(8),
    id_linha_cliente          numeric(10) NOT NULL
);

-- Demo rows ------------------------------------------------------------------------------------
-- Customer 7201 buys with category 7262 and takes line L01 without SIF 1234.
INSERT INTO kavro_ven.categoria_pedido_cliente (id_categoria_pedido_cliente, codigo_cliente, sequencial_categoria_pedido,
    "DEFAULT") VALUES (7281, 7201, 7262, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.linha (sequencial_linha, codigo_linha, descricao) VALUES
    (7281, 'L01', 'CORTES BOVINOS'), (7282, 'L02', 'EMBUTIDOS')
ON CONFLICT (sequencial_linha) DO NOTHING;
INSERT INTO kavro_ven.linha_cliente (id_linha_cliente, codigo_cliente, sequencial_linha, limite_data_producao) VALUES
    (7281, 7201, 7281, 30)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.restricao_sif_cliente (id_restricao_sif_cliente, codigo_cliente, codigo_sif, id_linha_cliente) VALUES
    (7281, 7201, 1234, 7281)
ON CONFLICT DO NOTHING;
