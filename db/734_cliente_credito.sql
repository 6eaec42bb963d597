-- The customer's credit: the credit-limit requests (KAVRO_FIN.LIMITE_SOLICITACAO,
-- created by 705) with the columns their windows read and write, the
-- documents the customer hands in for credit analysis, the customer's
-- credit situation (KAVRO_FIN.PKG_CLIENTE) and the rural-credit conversion
-- of the simulator (KAVRO_AGR.PKG_CPR over KAVRO_AGR.CULTURA).

CREATE SCHEMA IF NOT EXISTS kavro_agr;

-- Credit-limit requests --------------------------------------------------------------------------
-- ORIGEM: MA manual, TE telemarketing, EN new entity, ES entity request,
-- PD desktop order, PW web order, FC customer profile.
ALTER TABLE kavro_fin.limite_solicitacao
    ADD COLUMN IF NOT EXISTS data_situacao                timestamp(0),
    ADD COLUMN IF NOT EXISTS valor_anterior               numeric(15,2),
    ADD COLUMN IF NOT EXISTS observacao                   varchar(2000),
    ADD COLUMN IF NOT EXISTS sequencial_situacao_cliente  numeric(10),
    ADD COLUMN IF NOT EXISTS valor_aprovado               numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_recomendado            numeric(15,2),
    ADD COLUMN IF NOT EXISTS situacao_aprovada            numeric(10),
    ADD COLUMN IF NOT EXISTS data_aprovacao               timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_aprovacao            varchar(30),
    ADD COLUMN IF NOT EXISTS origem                       varchar(2);
ALTER TABLE kavro_fin.limite_solicitacao ALTER COLUMN motivo TYPE varchar(2000);
SELECT setval('kavro_fin.sq_limite_solicitacao',
              GREATEST((SELECT max(id_limite_solicitacao) FROM kavro_fin.limite_solicitacao), 100000)::bigint);

-- The order limit of a customer (its head office's counts for the network).
ALTER TABLE kavro_fin.cliente ADD COLUMN IF NOT EXISTS limite_pedido numeric(15,2);
-- An order category's credit tolerance, in percent of the limit.
ALTER TABLE kavro_ven.categoria_pedido ADD COLUMN IF NOT EXISTS tolerancia numeric(7,4);

-- Documents for the credit analysis: the types each registration type asks
-- for (and how many days the customer has to hand one in), and the
-- customer's documents (DATA_ENTREGA empty: not handed in yet).
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_cadastro_documento (
    id_tipo_cadastro_documento  numeric(10) PRIMARY KEY,
    id_tipo_cadastro            numeric(10) NOT NULL,
    descricao                   varchar(100) NOT NULL,
    prazo_entrega               numeric(4) DEFAULT 0
);
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_cliente_documentos START 100001;
CREATE TABLE IF NOT EXISTS kavro_fin.cliente_documentos (
    id_cliente_documento        numeric(10) PRIMARY KEY,
    codigo_cliente              numeric(10) NOT NULL,
    id_tipo_cadastro_documento  numeric(10) NOT NULL,
    data_vencimento             timestamp(0),
    data_entrega                timestamp(0),
    usuario                     varchar(30)
);

-- What the customer owes and has on order (stand-ins of the sales and
-- receivables sides): open receivable titles and orders not yet invoiced.
CREATE TABLE IF NOT EXISTS kavro_fin.cliente_pedido_pendente (
    codigo_cliente  numeric(10) NOT NULL,
    valor           numeric(15,2) NOT NULL
);
-- The company and order a pending amount belongs to (null: not known, it
-- counts for every company and never as the order being typed).
ALTER TABLE kavro_fin.cliente_pedido_pendente
    ADD COLUMN IF NOT EXISTS codigo_empresa     numeric(4),
    ADD COLUMN IF NOT EXISTS sequencial_pedido  numeric(10);

-- KAVRO_FIN.PKG_CLIENTE --------------------------------------------------------------------------
-- The credit limit in force of a customer (null: none).
CREATE OR REPLACE FUNCTION kavro_fin.pkg_cliente__limite_credito(p_codigo_cliente numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT limite_credito FROM kavro_fin.cliente WHERE codigo_cliente = p_codigo_cliente
$$;

-- What the customer owes: the open balance of its receivable titles.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_cliente__valor_debito(p_codigo_cliente numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT sum(t.valor - COALESCE(t.valor_recebido, 0))
      FROM kavro_fin.titulo_receber t
     WHERE t.codigo_cliente = p_codigo_cliente
       AND t.valor > COALESCE(t.valor_recebido, 0)
$$;

-- The customer's orders not yet invoiced: of one company (0: all), leaving
-- out one order (the one being typed; 0: none). The arguments were named
-- otherwise before, which CREATE OR REPLACE refuses: dropped and made again.
DROP FUNCTION IF EXISTS kavro_fin.pkg_cliente__pedidos_pendentes(numeric, numeric, numeric);
CREATE FUNCTION kavro_fin.pkg_cliente__pedidos_pendentes(p_codigo_cliente numeric, p_codigo_empresa numeric,
                                                         p_sequencial_pedido numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT sum(p.valor)
      FROM kavro_fin.cliente_pedido_pendente p
     WHERE p.codigo_cliente = p_codigo_cliente
       AND (COALESCE(p_codigo_empresa, 0) = 0 OR p.codigo_empresa IS NULL OR p.codigo_empresa = p_codigo_empresa)
       AND (COALESCE(p_sequencial_pedido, 0) = 0 OR p.sequencial_pedido IS DISTINCT FROM p_sequencial_pedido)
$$;

-- Credit-analysis documents demo ------------------------------------------------------------------
INSERT INTO kavro_fin.tipo_cadastro_documento (id_tipo_cadastro_documento, id_tipo_cadastro, descricao, prazo_entrega) VALUES
    (7341, 7201, 'CONTRATO SOCIAL', 30),
    (7342, 7201, 'BALANÇO PATRIMONIAL', 60),
    (7343, 7201, 'REFERÊNCIAS BANCÁRIAS', 15),
    (7344, 7202, 'CERTIDÃO DE REVENDA', 30)
ON CONFLICT DO NOTHING;

-- Customer 7201: a pending request (the newest), an approved and a refused
-- one; a delivered document and one still awaited.
INSERT INTO kavro_fin.limite_solicitacao (id_limite_solicitacao, codigo_cliente, valor_solicitado, data, usuario, situacao,
    motivo, data_situacao, valor_anterior, observacao, sequencial_situacao_cliente, valor_aprovado, origem) VALUES
    (7341, 7201, 40000, TIMESTAMP '2025-01-10 10:00:00', 'ANA', 'A', 'LIMITE DE CRÉDITO INICIAL',
     TIMESTAMP '2025-01-12 15:30:00', 0, NULL, 7201, 50000, 'EN'),
    (7342, 7201, 90000, TIMESTAMP '2025-09-01 09:00:00', 'BRUNO', 'C', 'AMPLIAÇÃO DE LOJAS',
     TIMESTAMP '2025-09-05 11:00:00', 50000, 'BALANÇO FRACO', 7201, NULL, 'MA'),
    (7343, 7201, 70000, TIMESTAMP '2026-11-20 08:30:00', 'ANA', 'P', 'NATAL', TIMESTAMP '2026-11-20 08:30:00', 50000,
     'PEDIDO DO GERENTE', 7201, NULL, 'ES')
ON CONFLICT DO NOTHING;
UPDATE kavro_fin.cliente SET limite_pedido = 20000 WHERE codigo_cliente = 7201;
INSERT INTO kavro_fin.cliente_documentos (id_cliente_documento, codigo_cliente, id_tipo_cadastro_documento, data_vencimento,
    data_entrega, usuario) VALUES
    (7341, 7201, 7341, TIMESTAMP '2025-02-09 10:00:00', TIMESTAMP '2025-02-01 14:00:00', 'ANA'),
    (7342, 7201, 7342, TIMESTAMP '2027-01-10 10:00:00', NULL, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.cliente_pedido_pendente (codigo_cliente, valor)
SELECT 7201, 3500 WHERE NOT EXISTS (SELECT 1 FROM kavro_fin.cliente_pedido_pendente WHERE codigo_cliente = 7201);
-- Order category 7261 tolerates 10 % over the limit.
UPDATE kavro_ven.categoria_pedido SET tolerancia = 10 WHERE sequencial_categoria_pedido = 7261;

-- The rural-credit simulator -------------------------------------------------------------------------
-- Crops: the unit their quantity is counted in, the average yield per
-- hectare and the kilograms of a unit; their prices by date.
CREATE TABLE IF NOT EXISTS kavro_agr.cultura (
    id_cultura               numeric(10) PRIMARY KEY,
    codigo_cultura           numeric(6) NOT NULL UNIQUE,
    descricao                varchar(60) NOT NULL,
    codigo_unidade_medida    varchar(6),
    media_produtividade_ha   numeric(12,4) DEFAULT 0,
    fator_conversao_kg       numeric(12,4) DEFAULT 0
);
CREATE TABLE IF NOT EXISTS kavro_agr.cotacao_cultura (
    id_cultura  numeric(10) NOT NULL,
    data        date NOT NULL,
    valor       numeric(15,4) NOT NULL,
    PRIMARY KEY (id_cultura, data)
);

-- KAVRO_AGR.PKG_CPR.CONVERTE_VALOR_UNIDADE: how many units of the crop an
-- amount buys at the crop's price in force on the date (the latest price
-- up to it), rounded to whole units; 0 without a price.
CREATE OR REPLACE FUNCTION kavro_agr.pkg_cpr__converte_valor_unidade(p_id_cultura numeric, p_valor numeric,
                                                                     p_data_base date) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    preco numeric;
BEGIN
    SELECT c.valor INTO preco
      FROM kavro_agr.cotacao_cultura c
     WHERE c.id_cultura = p_id_cultura
       AND c.data <= p_data_base
     ORDER BY c.data DESC
     LIMIT 1;
    IF preco IS NULL OR preco = 0 THEN
        RETURN 0;
    END IF;
    RETURN round(COALESCE(p_valor, 0) / preco);
END
$$;

INSERT INTO kavro_agr.cultura (id_cultura, codigo_cultura, descricao, codigo_unidade_medida, media_produtividade_ha,
    fator_conversao_kg) VALUES
    (7341, 1, 'SOJA', 'SC', 60, 60),
    (7342, 2, 'MILHO', 'SC', 0, 60)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_agr.cotacao_cultura (id_cultura, data, valor) VALUES
    (7341, DATE '2020-01-01', 100), (7341, DATE '2026-01-01', 125), (7342, DATE '2020-01-01', 50)
ON CONFLICT DO NOTHING;
