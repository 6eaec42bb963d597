-- Where the meat of a box came from, for the SafeTrace report.
--
-- A batch is produced here by a production order (its slaughter date and
-- inspection number then come from the order) or received from another
-- plant in a product receipt (from the receipt's item). A received batch's
-- consistency rows name the plant's company; the plant (KAVRO.UNIDADE) may
-- keep its slaughter records in its own database, reached through a link:
-- DBLINK names a postgres_fdw server, and the slaughter-side tables of that
-- server are foreign tables in the schema "dblink_" + the lower-case link.

ALTER TABLE kavro_pcp.ordem_producao
    ADD COLUMN IF NOT EXISTS data_abate  timestamp(0),
    ADD COLUMN IF NOT EXISTS sif         varchar(10);

CREATE TABLE IF NOT EXISTS kavro_ven.item_recepcao_produto (id_item_recepcao_produto numeric(12) PRIMARY KEY);
ALTER TABLE kavro_ven.item_recepcao_produto
    ADD COLUMN IF NOT EXISTS data_abate  timestamp(0),
    ADD COLUMN IF NOT EXISTS sif         varchar(10);
ALTER TABLE kavro_pcp.lote_entrada ADD COLUMN IF NOT EXISTS id_item_recepcao_produto numeric(12);

CREATE TABLE IF NOT EXISTS kavro_ven.consistencia_item_recepcao (id_consistencia_item_recepcao numeric(12) PRIMARY KEY);
ALTER TABLE kavro_ven.consistencia_item_recepcao
    ADD COLUMN IF NOT EXISTS id_item_recepcao_produto  numeric(12),
    ADD COLUMN IF NOT EXISTS codigo_empresa_origem     numeric(4);

CREATE TABLE IF NOT EXISTS kavro.unidade (codigo_unidade numeric(6) PRIMARY KEY);
ALTER TABLE kavro.unidade
    ADD COLUMN IF NOT EXISTS codigo_empresa  numeric(4),
    ADD COLUMN IF NOT EXISTS descricao       varchar(100),
    ADD COLUMN IF NOT EXISTS dblink          varchar(60);

-- The cattle received for a purchase order and their species; the protein
-- type of an entry is the species group of the received cattle.
CREATE TABLE IF NOT EXISTS kavro_pec.grupo_especie (id_grupo_especie numeric(6) PRIMARY KEY);
ALTER TABLE kavro_pec.grupo_especie ADD COLUMN IF NOT EXISTS descricao varchar(60);
CREATE TABLE IF NOT EXISTS kavro_pec.especie (id_especie numeric(6) PRIMARY KEY);
ALTER TABLE kavro_pec.especie
    ADD COLUMN IF NOT EXISTS descricao         varchar(60),
    ADD COLUMN IF NOT EXISTS id_grupo_especie  numeric(6);
CREATE TABLE IF NOT EXISTS kavro_pec.recepcao_gado (id_recepcao_gado numeric(12) PRIMARY KEY);
ALTER TABLE kavro_pec.recepcao_gado
    ADD COLUMN IF NOT EXISTS id_ordem_compra_gado  numeric(12),
    ADD COLUMN IF NOT EXISTS id_especie            numeric(6),
    ADD COLUMN IF NOT EXISTS quantidade            numeric(6);

-- Another plant's database is read by the login KAVRO_UNIDADE, which may
-- only read the slaughter side; its password is the product role's (the
-- deployment setting VALTRINO_ROLE_PASSWORD).
SELECT 'CREATE ROLE "KAVRO_UNIDADE" LOGIN'
WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'KAVRO_UNIDADE') \gexec
SELECT format('ALTER ROLE "KAVRO_UNIDADE" PASSWORD %L', :'role_password') \gexec
GRANT USAGE ON SCHEMA kavro_pec, kavro_ven, kavro_fin, kavro_fis TO "KAVRO_UNIDADE";
GRANT SELECT ON kavro_pec.carcaca_pesagem, kavro_pec.qualidade_carcaca, kavro_pec.lote_abate,
    kavro_pec.ordem_compra_gado, kavro_pec.propriedade_rural, kavro_pec.nota_fiscal_produtor, kavro_pec.gta,
    kavro_pec.recepcao_gado, kavro_pec.especie, kavro_pec.grupo_especie, kavro_ven.entidade, kavro_fin.cep,
    kavro_fin.cidade, kavro_fis.empresa
    TO "KAVRO_UNIDADE";

-- The loopback link of the demo: the plant database "valtrino_origem" of
-- this cluster (tests point it at a database of their own). Product users
-- get no usage on the server, so the mapping's password stays hidden from
-- them; they read the imported foreign tables only.
CREATE EXTENSION IF NOT EXISTS postgres_fdw;
CREATE SERVER IF NOT EXISTS unidade_origem FOREIGN DATA WRAPPER postgres_fdw
    OPTIONS (host '127.0.0.1', port '5432', dbname 'valtrino_origem');
CREATE USER MAPPING IF NOT EXISTS FOR PUBLIC SERVER unidade_origem
    OPTIONS (user 'KAVRO_UNIDADE', password :'role_password');

-- Imports the slaughter-side tables of a link's server into its schema
-- ("dblink_" + the lower-case link), replacing what was there, and lets the
-- product role read them. Run by the administrator once the server points
-- at the plant's database.
CREATE OR REPLACE FUNCTION kavro.pkg_unidade__importa_tabelas(p_dblink text) RETURNS void
    LANGUAGE plpgsql AS $$
DECLARE
    v_servidor text := lower(p_dblink);
    v_esquema  text := 'dblink_' || lower(p_dblink);
BEGIN
    IF v_servidor IS NULL OR v_servidor !~ '^[a-z_][a-z0-9_]*$' THEN
        RAISE EXCEPTION 'Link de banco de dados inválido: %', p_dblink;
    END IF;
    EXECUTE format('DROP SCHEMA IF EXISTS %I CASCADE', v_esquema);
    EXECUTE format('CREATE SCHEMA %I', v_esquema);
    EXECUTE format('IMPORT FOREIGN SCHEMA kavro_pec LIMIT TO (carcaca_pesagem, qualidade_carcaca, lote_abate, '
                   'ordem_compra_gado, propriedade_rural, nota_fiscal_produtor, gta, recepcao_gado, especie, '
                   'grupo_especie) FROM SERVER %I INTO %I', v_servidor, v_esquema);
    EXECUTE format('IMPORT FOREIGN SCHEMA kavro_ven LIMIT TO (entidade) FROM SERVER %I INTO %I', v_servidor, v_esquema);
    EXECUTE format('IMPORT FOREIGN SCHEMA kavro_fin LIMIT TO (cep, cidade) FROM SERVER %I INTO %I', v_servidor, v_esquema);
    EXECUTE format('IMPORT FOREIGN SCHEMA kavro_fis LIMIT TO (empresa) FROM SERVER %I INTO %I', v_servidor, v_esquema);
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO "KAVRO_USER"', v_esquema);
    EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO "KAVRO_USER"', v_esquema);
END
$$;
REVOKE EXECUTE ON FUNCTION kavro.pkg_unidade__importa_tabelas(text) FROM PUBLIC;
ALTER USER MAPPING FOR PUBLIC SERVER unidade_origem OPTIONS (SET password :'role_password');
