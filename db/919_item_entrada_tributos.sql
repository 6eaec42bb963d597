-- What the item window's tax tabs read beside the item: the PIS/COFINS CST's
-- credit, default rates and base deductions, the company's PIS/COFINS regime,
-- the ICMS benefits of a company, the relief's adjustment code of a category,
-- the DIEF ST operations of an entry and the formats of a retained ICMS ST.

ALTER TABLE kavro_fis.situacao_tributaria_pis_cofins
    ADD COLUMN IF NOT EXISTS incide_custo_medio             numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aliq_pis_nao_cumulativo        numeric(9,4),
    ADD COLUMN IF NOT EXISTS aliq_pis_cumulativo            numeric(9,4),
    ADD COLUMN IF NOT EXISTS aliq_cofins_nao_cumulativo     numeric(9,4),
    ADD COLUMN IF NOT EXISTS aliq_cofins_cumulativo         numeric(9,4),
    ADD COLUMN IF NOT EXISTS possui_excecao_base_pis_cofins numeric(1),
    ADD COLUMN IF NOT EXISTS deduz_icms_base_pis            numeric(1),
    ADD COLUMN IF NOT EXISTS deduz_icms_base_cofins         numeric(1),
    ADD COLUMN IF NOT EXISTS deduz_fecp_base_pis            numeric(1),
    ADD COLUMN IF NOT EXISTS deduz_fecp_base_cofins         numeric(1);
-- 1 or empty: non-cumulative regime.
ALTER TABLE kavro_fis.empresa ADD COLUMN IF NOT EXISTS incidencia_trib_pis_cofins numeric(1);

CREATE TABLE IF NOT EXISTS kavro_fis.empresa_beneficio_icms (
    codigo_empresa              numeric(4) NOT NULL,
    codigo_situacao_tributaria  varchar(3) NOT NULL,
    codigo_beneficio            varchar(10),
    PRIMARY KEY (codigo_empresa, codigo_situacao_tributaria)
);
CREATE TABLE IF NOT EXISTS kavro_mat.categoria_ajustes_efd (
    uf                            varchar(2) NOT NULL,
    finalidade                    varchar(2) NOT NULL,
    sequencial_categoria_entrada  numeric(10) NOT NULL,
    codigo_ajuste                 varchar(10) NOT NULL,
    id_historico_icms             numeric(10),
    PRIMARY KEY (uf, finalidade, sequencial_categoria_entrada, codigo_ajuste)
);

CREATE TABLE IF NOT EXISTS kavro_fis.operacao_st_dief (
    codigo     numeric(4) PRIMARY KEY,
    descricao  varchar(100) NOT NULL,
    operacao   varchar(1) NOT NULL DEFAULT 'E'
);
CREATE OR REPLACE VIEW kavro_fis.v_op_st_dief_entrada AS
SELECT codigo, descricao FROM kavro_fis.operacao_st_dief WHERE operacao = 'E';
CREATE OR REPLACE VIEW kavro_fis.vw_formato_icms_st_retido (codigo, descricao) AS
VALUES (1::numeric, 'APURADO NO MOMENTO DA ENTRADA'::varchar), (2::numeric, 'RETIDO ANTERIORMENTE'::varchar);

INSERT INTO kavro_fis.operacao_st_dief (codigo, descricao) VALUES
    (1, 'ENTRADA COM ICMS ST RETIDO NA ENTRADA'), (2, 'ENTRADA DE OUTRO ESTADO SEM RETENÇÃO'),
    (3, 'ENTRADA COM ICMS ST RETIDO ANTERIORMENTE'), (4, 'ENTRADA ISENTA OU NÃO TRIBUTADA POR ST'),
    (5, 'OUTRAS ENTRADAS SUJEITAS A ST')
ON CONFLICT DO NOTHING;

-- CST 50 credits and enters the average cost, 1.65 / 7.6 non-cumulative,
-- 0.65 / 3.0 cumulative; 70 and 98 take no credit.
UPDATE kavro_fis.situacao_tributaria_pis_cofins
   SET incide_custo_medio = 1, aliq_pis_nao_cumulativo = 1.65, aliq_cofins_nao_cumulativo = 7.6,
       aliq_pis_cumulativo = 0.65, aliq_cofins_cumulativo = 3
 WHERE codigo = '50';
UPDATE kavro_fis.situacao_tributaria_pis_cofins SET incide_custo_medio = 0, aliq_pis_nao_cumulativo = 0,
       aliq_cofins_nao_cumulativo = 0, aliq_pis_cumulativo = 0, aliq_cofins_cumulativo = 0
 WHERE codigo IN ('70', '98');
-- CST 51 (ICMS deferred in part) for the deferral.
INSERT INTO kavro_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
    substituicao_tributaria, codigo_tipo_reducao, diferimento) VALUES
    ('051', 'DIFERIMENTO', 1, 0, 0, 1)
ON CONFLICT DO NOTHING;

-- The DIFAL method of an item: the rules by state pair and category (only
-- while the automatic entry taxes are on), a classification's exception, the
-- supplier's own method.
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS ativa_nota_entrada_unificada  numeric(1),
    ADD COLUMN IF NOT EXISTS inicio_imposto_entrada_auto   date;
ALTER TABLE kavro_fis.classificacao_fiscal
    ADD COLUMN IF NOT EXISTS id_classificacao_fiscal     numeric(10),
    ADD COLUMN IF NOT EXISTS possui_excecao_regra_difal  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS forma_calculo_difal         varchar(1);
CREATE TABLE IF NOT EXISTS kavro_fis.parametro_imp_ent_icms (
    id_parametro                   serial PRIMARY KEY,
    uf_origem                      varchar(2) NOT NULL,
    uf_destino                     varchar(2) NOT NULL,
    sequencial_categoria_entrada   numeric(10) NOT NULL,
    data_inicial                   date,
    data_final                     date,
    natureza_estabelecimento       numeric(4),
    enquadramento_estabelecimento  numeric(4),
    id_classificacao_fiscal        numeric(10),
    codigo_natureza_operacao       numeric(10),
    codigo_situacao_tributaria     varchar(3),
    difal_forma_calculo            varchar(1)
);

-- Stand-ins of the DIFAL base and value of kavro_mat.pkg_item_entrada. Method
-- 'U' (single base): the base is the merchandise value and the value the
-- differential on it; any other method (double base): the base holds the
-- internal rate ("por dentro") after the origin's ICMS is taken out, the value
-- is the internal ICMS on it less the origin's. A released base is kept.
CREATE OR REPLACE FUNCTION kavro_mat.pkg_item_entrada__calcula_base_dif_aliquota(
    p_forma_calculo_difal text, p_valor_mercadoria numeric, p_diferencial_aliquota numeric,
    p_aliquota_estado_origem numeric, p_aliquota_icms_interno numeric, p_libera_base_dif_aliquota numeric,
    p_base_diferencial_aliquota numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
             WHEN coalesce(p_libera_base_dif_aliquota, 0) = 1 THEN coalesce(p_base_diferencial_aliquota, 0)
             WHEN coalesce(p_forma_calculo_difal, 'U') = 'U' OR coalesce(p_aliquota_icms_interno, 0) >= 100
               THEN coalesce(p_valor_mercadoria, 0)
             ELSE round((coalesce(p_valor_mercadoria, 0)
                         - coalesce(p_valor_mercadoria, 0) * coalesce(p_aliquota_estado_origem, 0) / 100)
                        / (1 - coalesce(p_aliquota_icms_interno, 0) / 100), 2)
           END
$$;
CREATE OR REPLACE FUNCTION kavro_mat.pkg_item_entrada__calcula_valor_dif_aliquota(
    p_forma_calculo_difal text, p_valor_mercadoria numeric, p_base_diferencial_aliquota numeric,
    p_diferencial_aliquota numeric, p_aliquota_icms_interno numeric, p_aliquota_estado_origem numeric)
    RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
             WHEN coalesce(p_forma_calculo_difal, 'U') = 'U'
               THEN round(coalesce(p_base_diferencial_aliquota, 0) * coalesce(p_diferencial_aliquota, 0) / 100, 2)
             ELSE round(coalesce(p_base_diferencial_aliquota, 0) * coalesce(p_aliquota_icms_interno, 0) / 100
                        - coalesce(p_valor_mercadoria, 0) * coalesce(p_aliquota_estado_origem, 0) / 100, 2)
           END
$$;

-- PIS/COFINS rates of a fiscal classification by CFOP and CST, one table for
-- legal-entity suppliers and one for the others.
CREATE TABLE IF NOT EXISTS kavro_fis.classificacao_fiscal_pc (
    id_classificacao_fiscal     numeric(10) NOT NULL,
    codigo_natureza_operacao    numeric(10) NOT NULL,
    codigo_situacao_pis_cofins  varchar(3) NOT NULL,
    aliquota_pis                numeric(9,4),
    aliquota_cofins             numeric(9,4),
    PRIMARY KEY (id_classificacao_fiscal, codigo_natureza_operacao, codigo_situacao_pis_cofins)
);
CREATE TABLE IF NOT EXISTS kavro_fis.classificacao_fiscal_pc_fisica (LIKE kavro_fis.classificacao_fiscal_pc INCLUDING ALL);
