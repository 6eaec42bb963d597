-- Bar-code types of each bank and the layout lines that cut a bar code or a
-- digitable line into the columns of a payable's payment modality; the
-- catalogue view the layout lines' column names are checked against.

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_tipo_codbar;
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_codbar (
    id_tipo_codbar        numeric(10) PRIMARY KEY,
    codigo_banco          numeric(4) NOT NULL REFERENCES kavro_fin.banco,
    descricao             varchar(60),
    codigo_barra_padrao   numeric(1) DEFAULT 0
);

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_config_boleto;
CREATE TABLE IF NOT EXISTS kavro_fin.config_boleto (
    sequencial_config_boleto  numeric(10) PRIMARY KEY,
    id_tipo_codbar            numeric(10) NOT NULL REFERENCES kavro_fin.tipo_codbar,
    codigo_banco              numeric(4),
    ordem                     numeric(4),
    descricao                 varchar(60),
    nome_campo                varchar(30),
    posicao                   numeric(4),
    tamanho                   numeric(4),
    tipo                      numeric(1) DEFAULT 0
);

CREATE OR REPLACE VIEW kavro_fin.v_config_boleto AS
SELECT c.sequencial_config_boleto,
       c.id_tipo_codbar,
       c.codigo_banco,
       c.ordem,
       c.descricao,
       c.nome_campo,
       c.posicao,
       c.tamanho,
       c.tipo,
       CASE c.tipo WHEN 0 THEN 'Código Barra' WHEN 1 THEN 'Linha Digitável' END::varchar(20) AS descricao_tipo
  FROM kavro_fin.config_boleto c;

-- The database catalogue as the product reads it: owner, table and column
-- names in upper case.
CREATE OR REPLACE VIEW public.all_tab_columns AS
SELECT upper(c.table_schema)::varchar(128) AS owner,
       upper(c.table_name)::varchar(128) AS table_name,
       upper(c.column_name)::varchar(128) AS column_name,
       c.ordinal_position::integer AS column_id
  FROM information_schema.columns c;
