-- The product items of a purchase invoice (KAVRO_MAT.ITEM_ENTRADA) as the
-- record window's item list and the item window read and write them: the
-- item's columns, the view V_ITEM_ENTRADA with its descriptions, the units
-- and conversions of a material, the batches, the remittance notes, the
-- split over cost objects and commitments, the CFOP's scope, DIEF codes and
-- PIS/COFINS credit base and type, and the stand-ins of the server routines
-- the windows call (each logs its call in KAVRO_MAT.LOG_ROTINA_NOTA_ENTRADA,
-- with what it read in DETALHE, so tests can see it).

-- The item ----------------------------------------------------------------------------------------

ALTER TABLE kavro_mat.item_entrada
    ADD COLUMN IF NOT EXISTS id_item_nota                   numeric(12),
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado            numeric(6),
    ADD COLUMN IF NOT EXISTS utilizacao                     varchar(1),
    ADD COLUMN IF NOT EXISTS quantidade_conferida           numeric(15,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS codigo_unidade_medida          varchar(6),
    ADD COLUMN IF NOT EXISTS quantidade_conversao           numeric(15,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS quantidade_und                 numeric(15,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS unidade_entrada                varchar(6),
    ADD COLUMN IF NOT EXISTS quantidade_caixa               numeric(10),
    ADD COLUMN IF NOT EXISTS aplicacao_direta               numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ncm                            varchar(10),
    ADD COLUMN IF NOT EXISTS sequencial_nota_saida          numeric(10),
    ADD COLUMN IF NOT EXISTS valor_total                    numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS custo_medio                    numeric(18,6),
    ADD COLUMN IF NOT EXISTS percentual_desconto            numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS percentual_acrescimo           numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_desconto                 numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_acrescimo                numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_mercadoria               numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_unitario_item            numeric(18,7),
    ADD COLUMN IF NOT EXISTS percentual_desconto_item       numeric(9,4),
    ADD COLUMN IF NOT EXISTS valor_desconto_item            numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_frete                    numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS despesas_acessorias            numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desconto_nota                  numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS icms                           numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS reducao_icms                   numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS credita_icms                   numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS codigo_situacao_tributaria     varchar(3),
    ADD COLUMN IF NOT EXISTS base_calculo_icms              numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_icms_nfe                 numeric(15,4),
    ADD COLUMN IF NOT EXISTS liberado_valor_icms_nfe        numeric(1),
    ADD COLUMN IF NOT EXISTS tributacao_alterada_manual     numeric(1),
    ADD COLUMN IF NOT EXISTS icms_diferido                  numeric(9,4),
    ADD COLUMN IF NOT EXISTS aliquota_desoneracao           numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_desoneracao              numeric(15,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS libera_valor_desoneracao       numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_icms_destacado_nfe       numeric(15,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS motivo_desoneracao_icms        numeric(3),
    ADD COLUMN IF NOT EXISTS cod_ajuste_icms_desonerado     varchar(10),
    ADD COLUMN IF NOT EXISTS anulacao_proporcional          numeric(9,4),
    ADD COLUMN IF NOT EXISTS operacao_st_dief               numeric(4),
    ADD COLUMN IF NOT EXISTS valor_icms_st                  numeric(15,4),
    ADD COLUMN IF NOT EXISTS base_calculo_icms_st           numeric(15,4),
    ADD COLUMN IF NOT EXISTS aliquota_icms_st               numeric(9,4),
    ADD COLUMN IF NOT EXISTS aliquota_reducao_icms_st       numeric(9,4),
    ADD COLUMN IF NOT EXISTS credita_icms_st                numeric(1),
    ADD COLUMN IF NOT EXISTS formato_icms_st_retido         numeric(1),
    ADD COLUMN IF NOT EXISTS base_calculo_icms_st_retido    numeric(15,4),
    ADD COLUMN IF NOT EXISTS aliquota_red_icms_st_retido    numeric(9,4),
    ADD COLUMN IF NOT EXISTS aliquota_icms_st_retido        numeric(9,4),
    ADD COLUMN IF NOT EXISTS valor_icms_st_retido           numeric(15,4),
    ADD COLUMN IF NOT EXISTS ipi                            numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS credita_ipi                    numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_ipi                      numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS situacao_tributaria_ipi        varchar(3),
    ADD COLUMN IF NOT EXISTS base_calculo_ipi               numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_ipi_nfe                  numeric(15,4),
    ADD COLUMN IF NOT EXISTS liberado_valor_ipi_nfe         numeric(1),
    ADD COLUMN IF NOT EXISTS credita_pis                    varchar(1),
    ADD COLUMN IF NOT EXISTS credita_cofins                 varchar(1),
    ADD COLUMN IF NOT EXISTS aliquota_pis                   numeric(9,4),
    ADD COLUMN IF NOT EXISTS aliquota_percentual_pis        numeric(9,4),
    ADD COLUMN IF NOT EXISTS aliquota_cofins                numeric(9,4),
    ADD COLUMN IF NOT EXISTS aliquota_percentual_cofins     numeric(9,4),
    ADD COLUMN IF NOT EXISTS situacao_tributaria_pis        varchar(3),
    ADD COLUMN IF NOT EXISTS situacao_tributaria_cofins     varchar(3),
    ADD COLUMN IF NOT EXISTS base_calculo_pis               numeric(15,4),
    ADD COLUMN IF NOT EXISTS base_calculo_cofins            numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_pis_nfe                  numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_cofins_nfe               numeric(15,4),
    ADD COLUMN IF NOT EXISTS liberado_valor_pis_nfe         numeric(1),
    ADD COLUMN IF NOT EXISTS liberado_valor_cofins_nfe      numeric(1),
    ADD COLUMN IF NOT EXISTS credito_presumido_pis_cofins   numeric(15,4),
    ADD COLUMN IF NOT EXISTS codigo_base_credito            numeric(3),
    ADD COLUMN IF NOT EXISTS codigo_tipo_credito            numeric(3),
    ADD COLUMN IF NOT EXISTS base_calculo_iss               numeric(15,4),
    ADD COLUMN IF NOT EXISTS aliquota_iss                   numeric(9,4),
    ADD COLUMN IF NOT EXISTS valor_iss                      numeric(15,4),
    ADD COLUMN IF NOT EXISTS liberado_valor_iss             numeric(1),
    ADD COLUMN IF NOT EXISTS codigo_natureza_operacao       numeric(10),
    ADD COLUMN IF NOT EXISTS iva_inciso                     varchar(10),
    ADD COLUMN IF NOT EXISTS iva_caixa                      varchar(10),
    ADD COLUMN IF NOT EXISTS diferencial_aliquota           numeric(9,4),
    ADD COLUMN IF NOT EXISTS aliquota_icms_interno          numeric(9,4),
    ADD COLUMN IF NOT EXISTS credita_diferencial_aliquota   numeric(1),
    ADD COLUMN IF NOT EXISTS base_diferencial_aliquota      numeric(15,4),
    ADD COLUMN IF NOT EXISTS libera_base_dif_aliquota       numeric(1),
    ADD COLUMN IF NOT EXISTS forma_calculo_difal            varchar(1),
    ADD COLUMN IF NOT EXISTS aliquota_estado_origem         numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_diferencial_aliquota     numeric(15,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS difal_base_icms_destino        numeric(15,4),
    ADD COLUMN IF NOT EXISTS difal_aliquota_icms_destino    numeric(9,4),
    ADD COLUMN IF NOT EXISTS difal_valor_icms_destino       numeric(15,4),
    ADD COLUMN IF NOT EXISTS difal_aliquota_reducao_destino numeric(9,4),
    ADD COLUMN IF NOT EXISTS difal_percentual_partilha      numeric(9,4),
    ADD COLUMN IF NOT EXISTS difal_percentual_pobreza       numeric(9,4),
    ADD COLUMN IF NOT EXISTS difal_valor_combate_pobreza    numeric(15,4),
    ADD COLUMN IF NOT EXISTS difal_valor_icms_inicio        numeric(15,4),
    ADD COLUMN IF NOT EXISTS difal_aliquota_interestadual   numeric(9,4),
    -- 1: the base came from a price list (shown, not written by the windows).
    ADD COLUMN IF NOT EXISTS modalidade_icms                numeric(1),
    ADD COLUMN IF NOT EXISTS modalidade_icms_st             numeric(1);
-- The average unit cost, held to seven places.
ALTER TABLE kavro_mat.item_entrada ADD COLUMN IF NOT EXISTS valor_unitario numeric(18,7);
ALTER TABLE kavro_mat.item_entrada ALTER COLUMN quantidade SET DEFAULT 0;
CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_item_entrada START 913000;

ALTER TABLE kavro_nfe.item_nota ADD COLUMN IF NOT EXISTS ncm varchar(10);
-- The invoice a complementary invoice complements (number and series).
ALTER TABLE kavro_mat.nota_entrada
    ADD COLUMN IF NOT EXISTS nota_complemento   numeric(10),
    ADD COLUMN IF NOT EXISTS serie_complemento  varchar(3);

-- Materials, units and warehouses ----------------------------------------------------------------

ALTER TABLE kavro_mat.material
    ADD COLUMN IF NOT EXISTS tipo_material             varchar(1),
    ADD COLUMN IF NOT EXISTS id_classificacao_fiscal   numeric(10),
    ADD COLUMN IF NOT EXISTS utiliza_lote_validade     varchar(1) DEFAULT 'N';
ALTER TABLE kavro_mat.familia ADD COLUMN IF NOT EXISTS lote_validade_compra numeric(1) DEFAULT 0;
CREATE TABLE IF NOT EXISTS kavro_mat.almoxarifado (codigo_almoxarifado numeric(6) PRIMARY KEY);
ALTER TABLE kavro_mat.almoxarifado
    ADD COLUMN IF NOT EXISTS codigo_empresa  numeric(4),
    ADD COLUMN IF NOT EXISTS nome            varchar(60),
    ADD COLUMN IF NOT EXISTS ativo           numeric(1) DEFAULT 1;

-- The purchase units of a material: a unit of purchase and its factor to
-- the material's stock unit.
CREATE TABLE IF NOT EXISTS kavro_mat.conversao_unidade (
    codigo_material             numeric(10) NOT NULL,
    unidade_medida_conversao    varchar(6) NOT NULL,
    fator_conversao             numeric(15,6) NOT NULL,
    PRIMARY KEY (codigo_material, unidade_medida_conversao)
);
-- Other units the stock of a material may be counted in.
CREATE TABLE IF NOT EXISTS kavro_mat.unidade_equivalente (
    codigo_material        numeric(10) NOT NULL,
    codigo_unidade_medida  varchar(6) NOT NULL,
    fator                  numeric(15,6) NOT NULL DEFAULT 1,
    PRIMARY KEY (codigo_material, codigo_unidade_medida)
);

CREATE OR REPLACE VIEW kavro_mat.v_almoxarifado AS
SELECT a.codigo_almoxarifado, a.codigo_empresa, a.nome
  FROM kavro_mat.almoxarifado a
 WHERE COALESCE(a.ativo, 1) = 1;

-- Fiscal codes ------------------------------------------------------------------------------------

ALTER TABLE kavro_mat.natureza_operacao
    ADD COLUMN IF NOT EXISTS operacao_st_dief      numeric(4),
    ADD COLUMN IF NOT EXISTS operacao_st_dief_sem  numeric(4);

ALTER TABLE kavro_fis.situacao_tributaria
    ADD COLUMN IF NOT EXISTS descricao                varchar(100),
    ADD COLUMN IF NOT EXISTS codigo_tipo_tributacao   numeric(2),
    ADD COLUMN IF NOT EXISTS substituicao_tributaria  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS codigo_tipo_reducao      numeric(2) DEFAULT 0;
CREATE TABLE IF NOT EXISTS kavro_fis.situacao_tributaria_ipi (codigo varchar(3) PRIMARY KEY);
ALTER TABLE kavro_fis.situacao_tributaria_ipi
    ADD COLUMN IF NOT EXISTS descricao                varchar(100),
    ADD COLUMN IF NOT EXISTS operacao                 varchar(1),
    ADD COLUMN IF NOT EXISTS codigo_tipo_tributacao   numeric(2),
    ADD COLUMN IF NOT EXISTS tributado_aliquota_zero  numeric(1) DEFAULT 0;
ALTER TABLE kavro_fis.situacao_tributaria_pis_cofins
    ADD COLUMN IF NOT EXISTS codigo_tipo_tributacao   numeric(2),
    ADD COLUMN IF NOT EXISTS tributado_aliquota_zero  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS permite_pessoa_fisica    numeric(1) DEFAULT 1;

-- PIS/COFINS credit bases and types, and those a CFOP allows.
CREATE TABLE IF NOT EXISTS kavro_fis.base_credito_pis_cofins (codigo_credito numeric(3) PRIMARY KEY, descricao varchar(100));
CREATE TABLE IF NOT EXISTS kavro_fis.tipo_credito_pis_cofins (codigo_credito numeric(3) PRIMARY KEY, descricao varchar(100));
CREATE TABLE IF NOT EXISTS kavro_fis.base_credito_cfop (
    codigo_natureza_operacao  numeric(10) NOT NULL,
    codigo_base_credito       numeric(3) NOT NULL,
    PRIMARY KEY (codigo_natureza_operacao, codigo_base_credito)
);
CREATE TABLE IF NOT EXISTS kavro_fis.tipo_credito_cfop (
    codigo_natureza_operacao  numeric(10) NOT NULL,
    codigo_tipo_credito       numeric(3) NOT NULL,
    PRIMARY KEY (codigo_natureza_operacao, codigo_tipo_credito)
);
-- Tax observations of a CFOP (tax type 3 PIS, 4 COFINS; no company: every company).
CREATE TABLE IF NOT EXISTS kavro_mat.observacao_imposto (
    id_observacao_imposto         numeric(10) PRIMARY KEY,
    sequencial_natureza_operacao  numeric(10) NOT NULL,
    codigo_tipo_imposto           numeric(3) NOT NULL,
    codigo_empresa                numeric(4)
);

-- The invoice category's box quantity.
ALTER TABLE kavro_mat.categoria_nota_entrada ADD COLUMN IF NOT EXISTS utiliza_quantidade_caixa numeric(1) DEFAULT 0;
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS compra_grade                 numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_material_fornecedor  numeric(1) DEFAULT 0;

-- Batches ----------------------------------------------------------------------------------------

CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_lote_validade START 913100;
CREATE TABLE IF NOT EXISTS kavro_mat.lote_validade (
    id_lote_validade           numeric(12) PRIMARY KEY,
    sequencial_item_entrada    numeric(10),
    sequencial_produto         numeric(10),
    quantidade                 numeric(15,3),
    data_validade              date,
    numero_lote_fabrica        varchar(30),
    documento                  varchar(30),
    referencia                 varchar(30),
    id_item_compra             numeric(12),
    id_devolucao_cliente_item  numeric(12),
    etiqueta_impressa          numeric(1) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS lote_validade_item ON kavro_mat.lote_validade (sequencial_item_entrada);
CREATE TABLE IF NOT EXISTS kavro_mat.lote_validade_transferencia (
    id_lote_validade         numeric(12) NOT NULL,
    sequencial_item_entrada  numeric(10) NOT NULL,
    quantidade               numeric(15,3),
    PRIMARY KEY (id_lote_validade, sequencial_item_entrada)
);
-- The sales product of a material, its factor to the material's stock unit.
ALTER TABLE kavro_ven.produto
    ADD COLUMN IF NOT EXISTS codigo_material    numeric(10),
    ADD COLUMN IF NOT EXISTS fator_estoque      numeric(15,6) DEFAULT 1;

-- Remittance notes: outgoing invoices of an order category that sends goods to storage.
ALTER TABLE kavro_mat.nota_saida ADD COLUMN IF NOT EXISTS situacao varchar(1);
ALTER TABLE kavro_mat.nota_saida ADD COLUMN IF NOT EXISTS sequencial_categoria_pedido numeric(10);
ALTER TABLE kavro_ven.categoria_pedido ADD COLUMN IF NOT EXISTS remessa_armazenagem numeric(1) DEFAULT 0;

-- Split of an item over cost objects and commitments --------------------------------------------

-- The lines themselves: KAVRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (db/912); the item window reads an item's.
CREATE INDEX IF NOT EXISTS objeto_custo_item_entrada_item
    ON kavro_mat.objeto_custo_item_entrada (sequencial_nota_entrada, codigo_material, codigo_almoxarifado);
CREATE TABLE IF NOT EXISTS kavro_fro.parametro_empresa (codigo_empresa numeric(4) PRIMARY KEY);
ALTER TABLE kavro_fro.parametro_empresa
    ADD COLUMN IF NOT EXISTS codigo_grupo_combustivel    numeric(6),
    ADD COLUMN IF NOT EXISTS codigo_familia_combustivel  numeric(6);

-- The item view -----------------------------------------------------------------------------------

-- The item with the descriptions the windows show. The columns CODIGO_EMPRESA
-- and the invoice totals (_NOTA) are filled by the item window's average
-- cost and are not stored.
CREATE OR REPLACE VIEW kavro_mat.v_item_entrada AS
SELECT i.*,
       m.nome AS nome_material,
       m.utiliza_lote_validade,
       m.id_classificacao_fiscal,
       a.nome AS nome_almoxarifado,
       no.nome AS descricao_natureza_operacao,
       no.tipo_natureza,
       no.operacao,
       st.descricao AS descricao_situacao_tributaria,
       st.codigo_tipo_tributacao,
       sti.descricao AS descricao_situacao_ipi,
       stp.descricao AS descricao_situacao_pis_cofins,
       bc.descricao AS descricao_base_credito,
       tc.descricao AS descricao_tipo_credito,
       (SELECT max(mf.codigo_material_fornecedor) FROM kavro_mat.material_fornecedor mf
         WHERE mf.codigo_material = i.codigo_material AND mf.codigo_fornecedor = n.codigo_fornecedor)
           AS codigo_material_fornecedor,
       ns.nota_saida AS nota_remessa,
       NULL::numeric AS codigo_empresa,
       NULL::numeric AS total_produtos_nota,
       NULL::numeric AS descontos_nota,
       NULL::numeric AS despesas_acessorias_nota,
       NULL::numeric AS frete_nota
  FROM kavro_mat.item_entrada i
  JOIN kavro_mat.nota_entrada n ON n.sequencial_nota_entrada = i.sequencial_nota_entrada
  LEFT JOIN kavro_mat.material m ON m.codigo_material = i.codigo_material
  LEFT JOIN kavro_mat.almoxarifado a ON a.codigo_almoxarifado = i.codigo_almoxarifado
  LEFT JOIN kavro_mat.natureza_operacao no ON no.codigo_natureza_operacao = i.codigo_natureza_operacao
  LEFT JOIN kavro_fis.situacao_tributaria st ON st.codigo_situacao_tributaria = i.codigo_situacao_tributaria
  LEFT JOIN kavro_fis.situacao_tributaria_ipi sti ON sti.codigo = i.situacao_tributaria_ipi
  LEFT JOIN kavro_fis.situacao_tributaria_pis_cofins stp ON stp.codigo = i.situacao_tributaria_pis
  LEFT JOIN kavro_fis.base_credito_pis_cofins bc ON bc.codigo_credito = i.codigo_base_credito
  LEFT JOIN kavro_fis.tipo_credito_pis_cofins tc ON tc.codigo_credito = i.codigo_tipo_credito
  LEFT JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = i.sequencial_nota_saida;

-- Stand-ins of the server routines ---------------------------------------------------------------

ALTER TABLE kavro_mat.log_rotina_nota_entrada ADD COLUMN IF NOT EXISTS detalhe varchar(200);

-- KAVRO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM: rebuilds the taxes
-- of the invoice's items. Here it logs the call with the items it read.
CREATE OR REPLACE FUNCTION kavro_mat.pkg_tributacao_entrada__gera_tributacao_item(p_sequencial_nota numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_mat.log_rotina_nota_entrada (rotina, sequencial_nota_entrada, detalhe)
    SELECT 'GERA_TRIBUTACAO_ITEM', p_sequencial_nota,
           'itens ' || count(*) || ' mercadoria ' || COALESCE(sum(valor_mercadoria), 0)
      FROM kavro_mat.item_entrada WHERE sequencial_nota_entrada = p_sequencial_nota;
END;
$$;

-- KAVRO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_RATEIO_ITENS: spreads the header's
-- values over the items. Here it logs the call with the header's discount.
CREATE OR REPLACE FUNCTION kavro_mat.pkg_tributacao_entrada__gera_rateio_itens(p_sequencial_nota_entrada numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_mat.log_rotina_nota_entrada (rotina, sequencial_nota_entrada, detalhe)
    SELECT 'GERA_RATEIO_ITENS', p_sequencial_nota_entrada, 'descontos ' || COALESCE(n.descontos, 0)
      FROM kavro_mat.nota_entrada n WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada;
END;
$$;

-- KAVRO_VEN.PKG_DEVOLUCAO_CLIENTE.ATUALIZAR_NOTA: brings a customer
-- return's invoice up to its items. Here it checks the return is the
-- invoice's and logs the call with the invoice's stored total.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_devolucao_cliente__atualizar_nota(p_id_devolucao_cliente numeric,
                                                                          p_sequencial_nota_entrada numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM kavro_ven.devolucao_cliente d
                    WHERE d.id_devolucao_cliente = p_id_devolucao_cliente
                      AND d.sequencial_nota_entrada = p_sequencial_nota_entrada) THEN
        RAISE EXCEPTION 'Devolução % não pertence à nota %', p_id_devolucao_cliente, p_sequencial_nota_entrada;
    END IF;
    INSERT INTO kavro_mat.log_rotina_nota_entrada (rotina, sequencial_nota_entrada, detalhe)
    SELECT 'ATUALIZAR_NOTA', p_sequencial_nota_entrada, 'devolucao ' || p_id_devolucao_cliente
      FROM kavro_mat.nota_entrada n WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada;
END;
$$;

-- KAVRO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_RESUMIDA: rebuilds the
-- invoice's tax summary. Here it logs the call.
CREATE OR REPLACE FUNCTION kavro_mat.pkg_tributacao_entrada__gera_tributacao_resumida(p_sequencial_nota_entrada numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_mat.log_rotina_nota_entrada (rotina, sequencial_nota_entrada)
    VALUES ('GERA_TRIBUTACAO_RESUMIDA', p_sequencial_nota_entrada);
END;
$$;

-- KAVRO_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA: a quantity in a
-- unit of the material counted in its stock unit (the equivalent unit's
-- factor; the stock unit itself, or an unknown one, counts as it is).
CREATE OR REPLACE FUNCTION kavro_mat.pkg_conta_corrente_estoque__quantidade_convertida(
    p_material numeric, p_quantidade numeric, p_unidade varchar) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT p_quantidade * COALESCE((SELECT e.fator FROM kavro_mat.unidade_equivalente e
                                     WHERE e.codigo_material = p_material AND e.codigo_unidade_medida = p_unidade), 1)
$$;

-- KAVRO_VEN.PKG_CONTA_CORRENTE_PRODUTO.QUANTIDADE_CONVERTIDA: a batch
-- quantity of a sales product in the stock unit of its material.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_conta_corrente_produto__quantidade_convertida(
    p_sequencial_produto numeric, p_quantidade numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT p_quantidade * COALESCE((SELECT p.fator_estoque FROM kavro_ven.produto p
                                     WHERE p.codigo_produto = p_sequencial_produto), 1)
$$;

-- KAVRO_MAT.F_UNIDADE_COMPRA: the unit a material is bought in on an
-- invoice (the supplier's unit, else the first purchase unit, else the
-- material's own).
CREATE OR REPLACE FUNCTION kavro_mat.f_unidade_compra(p_sequencial_nota_entrada numeric, p_codigo_material numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
    SELECT COALESCE(
        (SELECT max(mf.codigo_unidade_medida) FROM kavro_mat.material_fornecedor mf
           JOIN kavro_mat.nota_entrada n ON n.codigo_fornecedor = mf.codigo_fornecedor
          WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada AND mf.codigo_material = p_codigo_material),
        (SELECT min(c.unidade_medida_conversao) FROM kavro_mat.conversao_unidade c
          WHERE c.codigo_material = p_codigo_material),
        (SELECT m.codigo_unidade_medida FROM kavro_mat.material m WHERE m.codigo_material = p_codigo_material))
$$;

-- KAVRO_MAT.F_FATOR_CONVERSAO_COMPRA: the factor from a purchase unit to the
-- stock unit (1 for a unit without conversion).
CREATE OR REPLACE FUNCTION kavro_mat.f_fator_conversao_compra(p_cod_material numeric, p_unidade varchar)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT c.fator_conversao FROM kavro_mat.conversao_unidade c
                      WHERE c.codigo_material = p_cod_material AND c.unidade_medida_conversao = p_unidade), 1)
$$;

-- KAVRO.VERIFICA_BLOQUEIO: 'B' for a blocked record of a kind ('M' material).
ALTER TABLE kavro_mat.material ADD COLUMN IF NOT EXISTS bloqueado numeric(1) DEFAULT 0;
CREATE OR REPLACE FUNCTION kavro.verifica_bloqueio(p_codigo numeric, p_tipo varchar) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p_tipo = 'M' AND EXISTS (SELECT 1 FROM kavro_mat.material m
                                              WHERE m.codigo_material = p_codigo AND m.bloqueado = 1)
                THEN 'B' ELSE 'L' END
$$;

-- KAVRO_MAT.PKG_LOTE_VALIDADE.GERA_LOTE_VALIDADE: the first batch of an
-- item: the item's whole stock quantity in the material's first sales
-- product, to be completed by the user (no expiry, no number).
CREATE OR REPLACE FUNCTION kavro_mat.pkg_lote_validade__gera_lote_validade(p_sequencial_item numeric,
                                                                           p_codigo_material numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_mat.lote_validade (id_lote_validade, sequencial_item_entrada, sequencial_produto, quantidade)
    SELECT nextval('kavro_mat.sq_lote_validade'), i.sequencial_item_entrada, p.codigo_produto,
           i.quantidade_und / COALESCE(NULLIF(p.fator_estoque, 0), 1)
      FROM kavro_mat.item_entrada i
      JOIN LATERAL (SELECT * FROM kavro_ven.produto p WHERE p.codigo_material = p_codigo_material
                     ORDER BY p.codigo_produto LIMIT 1) p ON true
     WHERE i.sequencial_item_entrada = p_sequencial_item;
    INSERT INTO kavro_mat.log_rotina_nota_entrada (rotina, sequencial_nota_entrada, detalhe)
    SELECT 'GERA_LOTE_VALIDADE', i.sequencial_nota_entrada, 'item ' || p_sequencial_item
      FROM kavro_mat.item_entrada i WHERE i.sequencial_item_entrada = p_sequencial_item;
END;
$$;

-- Demo -------------------------------------------------------------------------------------------

-- The reclassification webhook's entry note 6001 (db/790) and its material.
INSERT INTO kavro_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material)
VALUES (600101, 6001, 11)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_mat.unidade_medida (codigo_unidade_medida, descricao, fator) VALUES
    ('SC', 'SACA 60 KG', 'D'), ('AR', 'ARROBA 15 KG', 'D')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.familia (codigo_familia, nome, lote_validade_compra) VALUES (9130, 'DEFENSIVOS', 1)
ON CONFLICT DO NOTHING;
UPDATE kavro_mat.material SET tipo_material = 'M' WHERE codigo_material IN (75001, 75002, 75004) AND tipo_material IS NULL;
INSERT INTO kavro_mat.material (codigo_material, descricao, nome, codigo_familia, codigo_unidade_medida, tipo_material,
    utiliza_lote_validade) VALUES
    (91301, 'Herbicida 5 L', 'HERBICIDA GLIFOSATO 5 L', 9130, 'UN', 'M', 'S'),
    (91302, 'Consultoria agronômica', 'CONSULTORIA AGRONÔMICA', NULL, 'UN', 'S', 'N')
ON CONFLICT DO NOTHING;
-- Corn is bought by the 60 kg bag or the ton and counted in tons.
INSERT INTO kavro_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao) VALUES
    (75001, 'SC', 0.06), (75001, 'TN', 1), (91301, 'CX', 4), (91301, 'UN', 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.unidade_equivalente (codigo_material, codigo_unidade_medida, fator) VALUES (75001, 'AR', 0.015)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.produto (codigo_produto, descricao, codigo_unidade_medida, codigo_material, fator_estoque) VALUES
    (91301, 'HERBICIDA GLIFOSATO 5 L', 'UN', 91301, 1),
    (91302, 'HERBICIDA GLIFOSATO CX 4 X 5 L', 'CX', 91301, 4)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) VALUES
    (9131, 1, 'ALMOXARIFADO CENTRAL', 1), (9132, 1, 'ALMOXARIFADO DESATIVADO', 0)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_mat.natureza_operacao (codigo_natureza_operacao, nome, tipo_natureza, operacao, operacao_st_dief,
    operacao_st_dief_sem) VALUES
    (1102, 'COMPRA PARA COMERCIALIZAÇÃO', 'DE', 'E', 11, 10),
    (1556, 'COMPRA DE MATERIAL PARA USO OU CONSUMO', 'DE', 'E', 21, 20),
    (2102, 'COMPRA PARA COMERCIALIZAÇÃO - FORA DO ESTADO', 'FE', 'E', 13, 12),
    (3102, 'COMPRA PARA COMERCIALIZAÇÃO - IMPORTAÇÃO', 'EI', 'E', 15, 14),
    (5102, 'VENDA DE MERCADORIA', 'DE', 'S', NULL, NULL),
    (1949, 'OUTRA ENTRADA NÃO ESPECIFICADA', 'DE', 'E', NULL, NULL)
ON CONFLICT DO NOTHING;
UPDATE kavro_mat.natureza_operacao SET operacao_st_dief = 31, operacao_st_dief_sem = 30
 WHERE codigo_natureza_operacao IN (1352, 1353, 2352, 2353) AND operacao_st_dief IS NULL;
INSERT INTO kavro_fis.base_credito_pis_cofins (codigo_credito, descricao) VALUES
    (1, 'AQUISIÇÃO DE BENS PARA REVENDA'), (2, 'AQUISIÇÃO DE BENS UTILIZADOS COMO INSUMO')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.tipo_credito_pis_cofins (codigo_credito, descricao) VALUES
    (101, 'CRÉDITO VINCULADO À RECEITA TRIBUTADA NO MERCADO INTERNO'), (102, 'CRÉDITO VINCULADO À RECEITA NÃO TRIBUTADA')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.base_credito_cfop (codigo_natureza_operacao, codigo_base_credito) VALUES
    (1102, 1), (1102, 2), (2102, 1), (3102, 1), (1556, 2), (1352, 2), (1353, 2), (2352, 2), (2353, 2)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.tipo_credito_cfop (codigo_natureza_operacao, codigo_tipo_credito) VALUES
    (1102, 101), (1102, 102), (2102, 101), (3102, 101), (1556, 101), (1352, 101), (1353, 101), (2352, 101), (2353, 101)
ON CONFLICT DO NOTHING;
-- 1102 takes PIS and COFINS credit in every company; 2102 only PIS in company 1.
INSERT INTO kavro_mat.observacao_imposto (id_observacao_imposto, sequencial_natureza_operacao, codigo_tipo_imposto,
    codigo_empresa) VALUES (9131, 1102, 3, NULL), (9132, 1102, 4, NULL), (9133, 2102, 3, 1), (9134, 2102, 4, 2)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
    substituicao_tributaria, codigo_tipo_reducao, diferimento) VALUES
    ('000', 'TRIBUTADA INTEGRALMENTE', 1, 0, 0, 0),
    ('010', 'TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA', 1, 1, 0, 0),
    ('020', 'COM REDUÇÃO DE BASE DE CÁLCULO', 1, 0, 1, 0),
    ('060', 'ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA', 3, 2, 0, 0),
    ('090', 'OUTRAS', 3, 0, 0, 0)
ON CONFLICT (codigo_situacao_tributaria) DO UPDATE
   SET descricao = EXCLUDED.descricao, codigo_tipo_tributacao = EXCLUDED.codigo_tipo_tributacao,
       substituicao_tributaria = EXCLUDED.substituicao_tributaria, codigo_tipo_reducao = EXCLUDED.codigo_tipo_reducao;
INSERT INTO kavro_fis.situacao_tributaria_ipi (codigo, descricao, operacao, codigo_tipo_tributacao) VALUES
    ('00', 'ENTRADA COM RECUPERAÇÃO DE CRÉDITO', 'E', 1), ('03', 'ENTRADA NÃO TRIBUTADA', 'E', 3),
    ('49', 'OUTRAS ENTRADAS', 'E', 3)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.situacao_tributaria_pis_cofins (codigo, descricao, operacao) VALUES
    ('50', 'OPERAÇÃO COM DIREITO A CRÉDITO', 'E'), ('70', 'OPERAÇÃO DE AQUISIÇÃO SEM DIREITO A CRÉDITO', 'E'),
    ('98', 'OUTRAS OPERAÇÕES DE ENTRADA', 'E')
ON CONFLICT DO NOTHING;
UPDATE kavro_fis.situacao_tributaria_pis_cofins SET codigo_tipo_tributacao = 1 WHERE codigo = '50';
UPDATE kavro_fis.situacao_tributaria_pis_cofins SET codigo_tipo_tributacao = 3 WHERE codigo IN ('70', '98');

-- Invoice 9111 (company 1, supplier 10, goods of 1,250.00): corn bought by the
-- bag (100 bags of 60 kg, 6 tons) and a herbicide kept by batch, ICMS, PIS and
-- COFINS credited (the average cost is what is left over the stock quantity).
INSERT INTO kavro_nfe.item_nota (id_item_nota, ncm) VALUES
    (911101, '10059010'), (911102, '38089324')
ON CONFLICT (id_item_nota) DO UPDATE SET ncm = EXCLUDED.ncm;
INSERT INTO kavro_fis.classificacao_fiscal (codigo_ncm, descricao) VALUES
    ('1005.90.10', 'MILHO EM GRÃO'), ('3808.93.24', 'HERBICIDAS')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, id_item_nota, codigo_material,
    codigo_almoxarifado, utilizacao, codigo_unidade_medida, quantidade_conversao, unidade_entrada, quantidade_und,
    quantidade, valor_unitario_item, percentual_desconto_item, valor_desconto_item, valor_mercadoria, valor_ipi,
    valor_total, valor_unitario, codigo_natureza_operacao, codigo_situacao_tributaria, icms, base_calculo_icms,
    valor_icms_nfe, situacao_tributaria_ipi, situacao_tributaria_pis, situacao_tributaria_cofins, codigo_base_credito,
    codigo_tipo_credito, credita_icms, credita_ipi, credita_pis, credita_cofins, aplicacao_direta,
    tributacao_alterada_manual, ncm, aliquota_percentual_pis, aliquota_percentual_cofins, valor_pis_nfe,
    valor_cofins_nfe) VALUES
    (911101, 9111, 911101, 75001, 9131, 'C', 'SC', 100, 'TN', 6, 6, 12.00, 0, 0, 1200.00, 0, 1200.00, 157.5000000,
     1102, '000', 12, 1200.00, 144.00, '49', '50', '50', 1, 101, 1, 0, '1', '1', 0, 0, '10059010', 1.65, 7.6,
     19.80, 91.20),
    (911102, 9111, 911102, 91301, 9131, 'C', 'UN', 1, 'UN', 1, 1, 50.00, 0, 0, 50.00, 0, 50.00, 39.3750000,
     1102, '000', 12, 50.00, 6.00, '49', '50', '50', 1, 101, 1, 0, '1', '1', 0, 0, '38089324', 1.65, 7.6,
     0.825, 3.80)
ON CONFLICT DO NOTHING;

-- Remittances for storage to customer 7051 (the same entity as supplier 7051)
-- under the bonus category, which also sends goods for storage here:
-- 55501 issued with corn, 55502 cancelled.
UPDATE kavro_ven.categoria_pedido SET remessa_armazenagem = 1 WHERE sequencial_categoria_pedido = 7262;
INSERT INTO kavro_ven.produto (codigo_produto, descricao, codigo_unidade_medida, codigo_material, fator_estoque) VALUES
    (91303, 'MILHO EM GRÃO SACA 60 KG', 'SC', 75001, 0.06)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,
    data_saida, situacao, sequencial_categoria_pedido) VALUES
    (91301, 55501, 1, 7051, '2026-11-20', '2026-11-20', 'I', 7262),
    (91302, 55502, 1, 7051, '2026-11-21', '2026-11-21', 'C', 7262)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_saida_produto (sequencial_nota_saida, sequencial_item, codigo_produto, quantidade) VALUES
    (91301, 1, 91303, 100), (91302, 1, 91303, 50)
ON CONFLICT DO NOTHING;
