-- Shipped boxes moved between sales orders, here or at the other site.
--
-- A shipped box (label) is a row of kavro_ven.item_pedido_lote attached to an
-- order item by sequencial_item_pedido. The box-transfer window re-attaches
-- boxes to an item of another order, copies them to the other site's database
-- (the link MASTER) when the order lives there, and keeps one label-transfer
-- record per box in kavro_ven.controle_etiqueta.

-- The boxes: what a box is made of, copied when it changes database.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_item_pedido_lote START 918000;
ALTER TABLE kavro_ven.item_pedido_lote
    ADD COLUMN IF NOT EXISTS id_lote                    numeric(12),
    ADD COLUMN IF NOT EXISTS numero_caixa               varchar(30),
    ADD COLUMN IF NOT EXISTS data_producao              timestamp(0),
    ADD COLUMN IF NOT EXISTS data_movimentacao          timestamp(0),
    ADD COLUMN IF NOT EXISTS peso_embalagem             numeric(15,3),
    ADD COLUMN IF NOT EXISTS distribuido                numeric(1),
    ADD COLUMN IF NOT EXISTS id_lote_validade           numeric(12),
    ADD COLUMN IF NOT EXISTS id_item_prateleira         numeric(12),
    ADD COLUMN IF NOT EXISTS liberado                   numeric(1),
    ADD COLUMN IF NOT EXISTS usuario_criacao            varchar(30),
    ADD COLUMN IF NOT EXISTS sequencial_conta_corrente  numeric(12),
    ADD COLUMN IF NOT EXISTS data_devolucao             timestamp(0),
    ADD COLUMN IF NOT EXISTS id_item_recepcao_produto   numeric(12),
    ADD COLUMN IF NOT EXISTS id_item_saida_produto      numeric(12),
    ADD COLUMN IF NOT EXISTS conta_corrente_cancelada   numeric(1);
CREATE INDEX IF NOT EXISTS item_pedido_lote_item ON kavro_ven.item_pedido_lote (sequencial_item_pedido);

-- The key of a new box of this database (a copy received from the other site).
CREATE OR REPLACE FUNCTION kavro_ven.pkg_item_pedido_lote__proximo_id() RETURNS numeric
LANGUAGE sql VOLATILE AS $$ SELECT nextval('kavro_ven.sq_item_pedido_lote')::numeric $$;

-- Label transfers: one row per box moved from an order to another; moving
-- the box back deletes it.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_controle_etiqueta START 918000;
CREATE TABLE IF NOT EXISTS kavro_ven.controle_etiqueta (id_controle_etiqueta numeric(12) PRIMARY KEY);
ALTER TABLE kavro_ven.controle_etiqueta
    ADD COLUMN IF NOT EXISTS numero_caixa               varchar(30),
    ADD COLUMN IF NOT EXISTS sequencial_pedido_origem   numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_pedido_destino  numeric(10),
    ADD COLUMN IF NOT EXISTS data_transferencia         timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_transferencia      varchar(30);
CREATE INDEX IF NOT EXISTS controle_etiqueta_caixa ON kavro_ven.controle_etiqueta (numero_caixa);

-- Composite and similar products: a product shipped by its composition
-- (romaneio_composicao, or a virtual composition of its material), the
-- components of a product, and the groups of products that replace others.
ALTER TABLE kavro_ven.produto ADD COLUMN IF NOT EXISTS romaneio_composicao numeric(1);
CREATE TABLE IF NOT EXISTS kavro_ven.composicao (
    sequencial_produto        numeric(10) NOT NULL,
    sequencial_produto_filho  numeric(10) NOT NULL,
    PRIMARY KEY (sequencial_produto, sequencial_produto_filho)
);
CREATE TABLE IF NOT EXISTS kavro_ven.grupo_produto (id_grupo_produto numeric(10) PRIMARY KEY);
ALTER TABLE kavro_ven.grupo_produto
    ADD COLUMN IF NOT EXISTS sequencial_produto   numeric(10),
    ADD COLUMN IF NOT EXISTS produto_substituido  numeric(10);

-- 1 when the material is a product made of others that ships by its
-- composition (a composition kept in kavro_mat.composicao), else 0.
CREATE OR REPLACE FUNCTION kavro_mat.composicao_virtual(p_codigo_material numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1
                               FROM kavro_mat.produto p
                               JOIN kavro_mat.composicao c ON c.codigo_produto_pai = p.codigo_produto
                              WHERE p.codigo_material = p_codigo_material
                                AND coalesce(p.expede_por_composicao, 0) = 1)
                THEN 1 ELSE 0 END::numeric
$$;

-- The inspection number of a box's production (the production table's
-- item, else the entry batch).
CREATE TABLE IF NOT EXISTS kavro_pcp.item_tabela_pcp (id_item_tabela_pcp numeric(12) PRIMARY KEY);
ALTER TABLE kavro_pcp.item_tabela_pcp
    ADD COLUMN IF NOT EXISTS numero_caixa  varchar(30),
    ADD COLUMN IF NOT EXISTS sif           varchar(10);

-- Receipt consistency of a box: which order a received box went to, kept
-- only for categories that ask for it.
ALTER TABLE kavro_ven.consistencia_item_recepcao
    ADD COLUMN IF NOT EXISTS numero_caixa       varchar(30),
    ADD COLUMN IF NOT EXISTS sequencial_pedido  numeric(10);
ALTER TABLE kavro_ven.categoria_pedido ADD COLUMN IF NOT EXISTS gera_consistencia_entrada numeric(1) DEFAULT 0;

-- KAVRO_VEN.PKG_ITEM_PEDIDO_LOTE (stand-ins).
-- atualiza_item_pedido: the shipped quantity and weight of an order item are
-- those of its boxes.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_item_pedido_lote__atualiza_item_pedido(p_sequencial_item_pedido numeric)
RETURNS void LANGUAGE sql AS $$
    UPDATE kavro_ven.item_pedido i
       SET quantidade_expedida = coalesce(c.quantidade, 0),
           quantidade_peso = coalesce(c.peso, 0)
      FROM (SELECT sum(l.quantidade) AS quantidade, sum(l.peso) AS peso
              FROM kavro_ven.item_pedido_lote l
             WHERE l.sequencial_item_pedido = p_sequencial_item_pedido) c
     WHERE i.sequencial_item_pedido = p_sequencial_item_pedido;
$$;
-- atualiza_consist_item_recepcao: the receipt consistency of a box follows
-- the order the box is now attached to.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_item_pedido_lote__atualiza_consist_item_recepcao(p_id_item_pedido_lote numeric)
RETURNS void LANGUAGE sql AS $$
    UPDATE kavro_ven.consistencia_item_recepcao c
       SET sequencial_pedido = p.sequencial_pedido
      FROM kavro_ven.item_pedido_lote l
      JOIN kavro_ven.item_pedido i ON i.sequencial_item_pedido = l.sequencial_item_pedido
      JOIN kavro_ven.pedido p ON p.numero_pedido = i.numero_pedido
     WHERE l.id_item_pedido_lote = p_id_item_pedido_lote
       AND c.numero_caixa = l.numero_caixa;
$$;

-- The routines the other site runs for this one. The link's login may only
-- insert into this view; its trigger runs the named routine (a fixed list)
-- with its argument and hands back its result, so a call made through the
-- link runs in the link's own session and transaction at the other site.
CREATE OR REPLACE VIEW kavro.rotina_remota AS
SELECT NULL::varchar(80) AS rotina, NULL::numeric AS argumento, NULL::numeric AS resultado WHERE false;
CREATE OR REPLACE FUNCTION kavro.rotina_remota__executa() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    CASE NEW.rotina
        WHEN 'kavro.pkg_rpl__enable_replication_mode' THEN
            PERFORM kavro.pkg_rpl__enable_replication_mode();
        WHEN 'kavro.pkg_rpl__disable_replication_mode' THEN
            PERFORM kavro.pkg_rpl__disable_replication_mode();
        WHEN 'kavro_ven.pkg_item_pedido_lote__atualiza_item_pedido' THEN
            PERFORM kavro_ven.pkg_item_pedido_lote__atualiza_item_pedido(NEW.argumento);
        WHEN 'kavro_ven.pkg_item_pedido_lote__atualiza_consist_item_recepcao' THEN
            PERFORM kavro_ven.pkg_item_pedido_lote__atualiza_consist_item_recepcao(NEW.argumento);
        WHEN 'kavro_ven.pkg_item_pedido_lote__proximo_id' THEN
            NEW.resultado := kavro_ven.pkg_item_pedido_lote__proximo_id();
        WHEN 'kavro_mat.composicao_virtual' THEN
            NEW.resultado := kavro_mat.composicao_virtual(NEW.argumento);
        ELSE
            RAISE EXCEPTION 'Rotina remota desconhecida: %', NEW.rotina;
    END CASE;
    RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION kavro.rotina_remota__executa() FROM PUBLIC;
DROP TRIGGER IF EXISTS rotina_remota_executa ON kavro.rotina_remota;
CREATE TRIGGER rotina_remota_executa INSTEAD OF INSERT ON kavro.rotina_remota
    FOR EACH ROW EXECUTE FUNCTION kavro.rotina_remota__executa();

-- The login of the link MASTER at the other site: it reads the orders, their
-- customers, items, products and boxes, moves boxes and marks items shipped,
-- and calls the routines above; nothing else. Its password is the product
-- role's (the deployment setting VALTRINO_ROLE_PASSWORD).
SELECT 'CREATE ROLE "KAVRO_MASTER" LOGIN'
WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'KAVRO_MASTER') \gexec
SELECT format('ALTER ROLE "KAVRO_MASTER" PASSWORD %L', :'role_password') \gexec
GRANT USAGE ON SCHEMA kavro, kavro_ven, kavro_fin, kavro_mat, kavro_pcp TO "KAVRO_MASTER";
GRANT SELECT ON kavro_ven.pedido, kavro_fin.cliente, kavro_ven.item_pedido, kavro_ven.produto,
    kavro_ven.composicao, kavro_ven.grupo_produto, kavro_pcp.item_tabela_pcp, kavro_pcp.lote_entrada
    TO "KAVRO_MASTER";
GRANT SELECT, INSERT, UPDATE, DELETE ON kavro_ven.item_pedido_lote TO "KAVRO_MASTER";
GRANT UPDATE (expedido) ON kavro_ven.item_pedido TO "KAVRO_MASTER";
-- (RETURNING reads the result: the view never holds a row.)
GRANT SELECT, INSERT ON kavro.rotina_remota TO "KAVRO_MASTER";

-- The link MASTER: the other site's database, a database of the same
-- schemas. The demo points it at the database "valtrino_master" of this
-- cluster (scripts/pg.sh demo; tests point it at a database of their own).
-- Product users get no usage on the server, so the mapping's password stays
-- hidden from them; they reach the other site through the foreign tables
-- and routines of the schemas "master_" + the schema's name, which is where
-- a statement's "@MASTER" names lead (ExportacaoProdutosExpedidos).
CREATE EXTENSION IF NOT EXISTS postgres_fdw;
CREATE SERVER IF NOT EXISTS master FOREIGN DATA WRAPPER postgres_fdw
    OPTIONS (host '127.0.0.1', port '5432', dbname 'valtrino_master');
CREATE USER MAPPING IF NOT EXISTS FOR PUBLIC SERVER master
    OPTIONS (user 'KAVRO_MASTER', password :'role_password');
ALTER USER MAPPING FOR PUBLIC SERVER master OPTIONS (SET password :'role_password');

-- The foreign tables are declared here (not imported), so the template loads
-- without the other site; their columns are the ones the box transfer uses.
DROP SCHEMA IF EXISTS master_kavro, master_kavro_ven, master_kavro_fin, master_kavro_mat, master_kavro_pcp CASCADE;
CREATE SCHEMA master_kavro;
CREATE SCHEMA master_kavro_ven;
CREATE SCHEMA master_kavro_fin;
CREATE SCHEMA master_kavro_mat;
CREATE SCHEMA master_kavro_pcp;
CREATE FOREIGN TABLE master_kavro_ven.pedido (
    numero_pedido                numeric(10),
    sequencial_pedido            numeric(10),
    codigo_cliente               numeric(10),
    codigo_empresa               numeric(4),
    situacao                     char(1),
    data_emissao                 timestamp,
    sequencial_categoria_pedido  numeric(10)
) SERVER master OPTIONS (schema_name 'kavro_ven', table_name 'pedido');
CREATE FOREIGN TABLE master_kavro_fin.cliente (
    codigo_cliente  numeric(10),
    razao_social    varchar(100)
) SERVER master OPTIONS (schema_name 'kavro_fin', table_name 'cliente');
CREATE FOREIGN TABLE master_kavro_ven.item_pedido (
    numero_pedido           numeric(10),
    sequencial_item         numeric(5),
    sequencial_item_pedido  numeric(12),
    codigo_produto          numeric(10),
    expedido                numeric(1),
    quantidade_expedida     numeric(15,3),
    quantidade_peso         numeric(15,3)
) SERVER master OPTIONS (schema_name 'kavro_ven', table_name 'item_pedido');
CREATE FOREIGN TABLE master_kavro_ven.produto (
    codigo_produto       numeric(10),
    sequencial_produto   numeric(10),
    descricao            varchar(250),
    codigo_material      numeric(10),
    romaneio_composicao  numeric(1)
) SERVER master OPTIONS (schema_name 'kavro_ven', table_name 'produto');
CREATE FOREIGN TABLE master_kavro_ven.item_pedido_lote (
    id_item_pedido_lote        numeric(12),
    sequencial_item_pedido     numeric(12),
    sequencial_produto         numeric(10),
    id_lote                    numeric(12),
    peso                       numeric(15,3),
    numero_caixa               varchar(30),
    data_producao              timestamp(0),
    quantidade                 numeric(15,3),
    data_movimentacao          timestamp(0),
    peso_embalagem             numeric(15,3),
    distribuido                numeric(1),
    id_lote_validade           numeric(12),
    id_item_prateleira         numeric(12),
    codigo_almoxarifado        numeric(10),
    liberado                   numeric(1),
    usuario_criacao            varchar(30),
    sequencial_conta_corrente  numeric(12),
    data_devolucao             timestamp(0),
    id_item_recepcao_produto   numeric(12),
    id_item_saida_produto      numeric(12),
    conta_corrente_cancelada   numeric(1)
) SERVER master OPTIONS (schema_name 'kavro_ven', table_name 'item_pedido_lote');
CREATE FOREIGN TABLE master_kavro_ven.composicao (
    sequencial_produto        numeric(10),
    sequencial_produto_filho  numeric(10)
) SERVER master OPTIONS (schema_name 'kavro_ven', table_name 'composicao');
CREATE FOREIGN TABLE master_kavro_ven.grupo_produto (
    sequencial_produto   numeric(10),
    produto_substituido  numeric(10)
) SERVER master OPTIONS (schema_name 'kavro_ven', table_name 'grupo_produto');
CREATE FOREIGN TABLE master_kavro_pcp.item_tabela_pcp (
    numero_caixa  varchar(30),
    sif           varchar(10)
) SERVER master OPTIONS (schema_name 'kavro_pcp', table_name 'item_tabela_pcp');
CREATE FOREIGN TABLE master_kavro_pcp.lote_entrada (
    numero_caixa  varchar(30),
    codigo_sif    varchar(10)
) SERVER master OPTIONS (schema_name 'kavro_pcp', table_name 'lote_entrada');
CREATE FOREIGN TABLE master_kavro.rotina_remota (
    rotina     varchar(80),
    argumento  numeric,
    resultado  numeric
) SERVER master OPTIONS (schema_name 'kavro', table_name 'rotina_remota');

-- The other site's routines, called through the link's session.
CREATE FUNCTION master_kavro.executa(p_rotina text, p_argumento numeric) RETURNS numeric
LANGUAGE sql VOLATILE AS $$
    INSERT INTO master_kavro.rotina_remota (rotina, argumento) VALUES (p_rotina, p_argumento) RETURNING resultado
$$;
CREATE FUNCTION master_kavro.pkg_rpl__enable_replication_mode() RETURNS void
LANGUAGE sql AS $$ SELECT master_kavro.executa('kavro.pkg_rpl__enable_replication_mode', NULL); $$;
CREATE FUNCTION master_kavro.pkg_rpl__disable_replication_mode() RETURNS void
LANGUAGE sql AS $$ SELECT master_kavro.executa('kavro.pkg_rpl__disable_replication_mode', NULL); $$;
CREATE FUNCTION master_kavro_ven.pkg_item_pedido_lote__atualiza_item_pedido(p_sequencial_item_pedido numeric)
RETURNS void LANGUAGE sql AS $$
    SELECT master_kavro.executa('kavro_ven.pkg_item_pedido_lote__atualiza_item_pedido', p_sequencial_item_pedido);
$$;
CREATE FUNCTION master_kavro_ven.pkg_item_pedido_lote__atualiza_consist_item_recepcao(p_id_item_pedido_lote numeric)
RETURNS void LANGUAGE sql AS $$
    SELECT master_kavro.executa('kavro_ven.pkg_item_pedido_lote__atualiza_consist_item_recepcao', p_id_item_pedido_lote);
$$;
CREATE FUNCTION master_kavro_ven.pkg_item_pedido_lote__proximo_id() RETURNS numeric
LANGUAGE sql VOLATILE AS $$ SELECT master_kavro.executa('kavro_ven.pkg_item_pedido_lote__proximo_id', NULL) $$;
CREATE FUNCTION master_kavro_mat.composicao_virtual(p_codigo_material numeric) RETURNS numeric
LANGUAGE sql VOLATILE AS $$ SELECT master_kavro.executa('kavro_mat.composicao_virtual', p_codigo_material) $$;

DO $$
DECLARE s text;
BEGIN
    FOREACH s IN ARRAY ARRAY['master_kavro', 'master_kavro_ven', 'master_kavro_fin', 'master_kavro_mat', 'master_kavro_pcp']
    LOOP
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO "KAVRO_USER"', s);
        EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO "KAVRO_USER"', s);
        EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO "KAVRO_USER"', s);
    END LOOP;
END
$$;
GRANT INSERT, UPDATE, DELETE ON master_kavro_ven.item_pedido_lote TO "KAVRO_USER";
GRANT UPDATE ON master_kavro_ven.item_pedido TO "KAVRO_USER";
GRANT INSERT ON master_kavro.rotina_remota TO "KAVRO_USER";

-- Demo: order 9181 of customer 9160 (company 1) with three boxes of two
-- products, order 9182 of the same customer to move them to, and product
-- 9183, a composite whose component is 9181. Order 9185 lives at the other
-- site (scripts/pg.sh demo, db/master/).
INSERT INTO kavro_ven.produto (codigo_produto, descricao, sequencial_produto) VALUES
    (9181, 'ALCATRA BOVINA RESFRIADA', 9181), (9182, 'FRALDINHA BOVINA RESFRIADA', 9182),
    (9183, 'KIT CHURRASCO', 9183)
ON CONFLICT DO NOTHING;
UPDATE kavro_ven.produto SET romaneio_composicao = 1 WHERE codigo_produto = 9183;
INSERT INTO kavro_ven.composicao (sequencial_produto, sequencial_produto_filho) VALUES (9183, 9181) ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_cliente, codigo_empresa, data_emissao, situacao) VALUES
    (9181, 9181, 9160, 1, TIMESTAMP '2026-12-14 09:00:00', 'A'),
    (9182, 9182, 9160, 1, TIMESTAMP '2026-12-15 10:30:00', 'A')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, sequencial_item_pedido, sequencial_pedido,
    codigo_produto, quantidade, tipo_unidade, preco_unitario, expedido) VALUES
    (9181, 1, 91811, 9181, 9181, 2, 'C', 39.90, 1), (9181, 2, 91812, 9181, 9182, 1, 'C', 32.50, 1),
    (9182, 1, 91821, 9182, 9181, 2, 'C', 39.90, 0), (9182, 2, 91822, 9182, 9182, 1, 'C', 32.50, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto, numero_caixa,
    data_producao, peso, quantidade, codigo_almoxarifado, liberado) VALUES
    (91811, 91811, 9181, '91810001', TIMESTAMP '2026-12-12 06:10:00', 18.450, 1, 1, 1),
    (91812, 91811, 9181, '91810002', TIMESTAMP '2026-12-12 06:12:00', 17.980, 1, 1, 1),
    (91813, 91812, 9182, '91810003', TIMESTAMP '2026-12-12 07:40:00', 12.300, 1, 1, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pcp.item_tabela_pcp (id_item_tabela_pcp, numero_caixa, sif) VALUES
    (91811, '91810001', '4321'), (91812, '91810002', '4321'), (91813, '91810003', '4321')
ON CONFLICT DO NOTHING;
SELECT kavro_ven.pkg_item_pedido_lote__atualiza_item_pedido(i) FROM unnest(ARRAY[91811, 91812]::numeric[]) i;
