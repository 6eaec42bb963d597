-- The tax lines of a purchase invoice (its tax summary and its other taxes),
-- the tax types they use, and the three other kinds of invoice item: free
-- description (service or summary) lines, livestock-species lines and
-- customer-return lines; stand-ins of the tax package's summary routines and
-- demo lines on invoices 9111, 9117, 9118 and 9119.

-- Tax types, by country and by invoice category ---------------------------------------------------

ALTER TABLE kavro_fis.empresa ADD COLUMN IF NOT EXISTS id_pais numeric(10);
UPDATE kavro_fis.empresa SET id_pais = 1 WHERE id_pais IS NULL;
ALTER TABLE kavro.config_kavro ADD COLUMN IF NOT EXISTS recupera_ipi numeric(1) DEFAULT 0;

CREATE TABLE IF NOT EXISTS kavro_fis.tipo_imposto (
    codigo_tipo_imposto          numeric(3) PRIMARY KEY,
    descricao                    varchar(60) NOT NULL,
    entrada                      numeric(1) DEFAULT 1,
    retencao_fonte               numeric(1) DEFAULT 0,
    incluir_dirf                 numeric(1) DEFAULT 0,
    tipo_aliquota_imp_retencao   varchar(1),          -- 'F' fixed rate
    aliquota_fixa_imp_retencao   numeric(7,4),
    permitir_todas_categorias    numeric(1)           -- empty: every category
);
CREATE TABLE IF NOT EXISTS kavro_fis.pais_tipo_imposto (
    id_pais              numeric(10) NOT NULL,
    codigo_tipo_imposto  numeric(3) NOT NULL,
    PRIMARY KEY (id_pais, codigo_tipo_imposto)
);
CREATE TABLE IF NOT EXISTS kavro_fis.tipo_imposto_categoria_entrada (
    sequencial_categoria_entrada  numeric(10) NOT NULL,
    codigo_tipo_imposto           numeric(3) NOT NULL,
    PRIMARY KEY (sequencial_categoria_entrada, codigo_tipo_imposto)
);
CREATE TABLE IF NOT EXISTS kavro_fis.tipo_retencao_irrf (
    id_tipo_retencao_irrf  numeric(10) PRIMARY KEY,
    codigo_retencao        numeric(6) NOT NULL UNIQUE,
    descricao              varchar(100)
);
CREATE TABLE IF NOT EXISTS kavro_fis.tipo_imposto_ret_permitido (
    codigo_tipo_imposto    numeric(3) NOT NULL,
    id_tipo_retencao_irrf  numeric(10) NOT NULL,
    PRIMARY KEY (codigo_tipo_imposto, id_tipo_retencao_irrf)
);

INSERT INTO kavro_fis.tipo_imposto (codigo_tipo_imposto, descricao, entrada, retencao_fonte, incluir_dirf,
    tipo_aliquota_imp_retencao, aliquota_fixa_imp_retencao, permitir_todas_categorias) VALUES
    (1, 'ICMS', 1, 0, 0, NULL, NULL, 1),
    (2, 'IPI', 1, 0, 0, NULL, NULL, 1),
    (3, 'PIS', 1, 0, 0, NULL, NULL, 1),
    (4, 'COFINS', 1, 0, 0, NULL, NULL, 1),
    (5, 'IRRF', 1, 1, 1, NULL, NULL, 1),
    (6, 'INSS', 1, 1, 0, 'F', 11, 1),
    (7, 'CSLL', 1, 1, 0, NULL, NULL, NULL),
    (11, 'ISS', 1, 0, 0, NULL, NULL, 1),
    (12, 'FUNRURAL', 1, 1, 0, 'F', 1.5, 0),
    (13, 'IOF', 0, 0, 0, NULL, NULL, 1)
ON CONFLICT DO NOTHING;
-- Brazil: every type; Paraguay: the value-added tax (1) and IRRF.
INSERT INTO kavro_fis.pais_tipo_imposto (id_pais, codigo_tipo_imposto)
SELECT 1, t.codigo_tipo_imposto FROM kavro_fis.tipo_imposto t
UNION ALL SELECT 2, 1 UNION ALL SELECT 2, 5
ON CONFLICT DO NOTHING;
-- FUNRURAL only on cattle purchases.
INSERT INTO kavro_fis.tipo_imposto_categoria_entrada (sequencial_categoria_entrada, codigo_tipo_imposto)
VALUES (9104, 12) ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.tipo_retencao_irrf (id_tipo_retencao_irrf, codigo_retencao, descricao) VALUES
    (91401, 1708, 'REMUNERAÇÃO DE SERVIÇOS PROFISSIONAIS'),
    (91402, 8045, 'COMISSÕES E CORRETAGENS'),
    (91403, 5952, 'RETENÇÃO DE CSLL, PIS E COFINS')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.tipo_imposto_ret_permitido (codigo_tipo_imposto, id_tipo_retencao_irrf) VALUES
    (5, 91401), (5, 91402), (7, 91403)
ON CONFLICT DO NOTHING;

-- Tax lines of an invoice --------------------------------------------------------------------------

CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_tributacao_entrada START 914001;
CREATE TABLE IF NOT EXISTS kavro_mat.tributacao_entrada (
    sequencial_tributacao_entrada  numeric(10) PRIMARY KEY,
    sequencial_nota_entrada        numeric(10) NOT NULL,
    codigo_tipo_imposto            numeric(3) NOT NULL,
    codigo_tipo_tributacao         numeric(2) NOT NULL DEFAULT 1,
    base_calculo                   numeric(15,2) NOT NULL DEFAULT 0,
    aliquota                       numeric(9,4) NOT NULL DEFAULT 0,
    imposto_creditado              numeric(15,2) NOT NULL DEFAULT 0,
    aliquota_icms_corresp          numeric(9,4),
    reducao_base_icms              numeric(9,4) DEFAULT 0,
    imposto_calculado              numeric(1) DEFAULT 0,
    origem                         varchar(1),
    observacoes                    varchar(400),
    destacado                      numeric(1) DEFAULT 1,
    codigo_natureza_operacao       numeric(10),
    id_tipo_retencao_irrf          numeric(10)
);
CREATE INDEX IF NOT EXISTS tributacao_entrada_nota ON kavro_mat.tributacao_entrada (sequencial_nota_entrada);

-- KAVRO_MAT.V_TRIBUTACAO_ENTRADA: the lines with their texts and the
-- operation's and retention's descriptions.
CREATE OR REPLACE VIEW kavro_mat.v_tributacao_entrada AS
SELECT t.*,
       ti.descricao AS tipo_imposto,
       CASE t.codigo_tipo_tributacao WHEN 1 THEN 'Tributado' WHEN 2 THEN 'Isentas' WHEN 3 THEN 'Outras'
            WHEN 4 THEN 'Diferença' WHEN 5 THEN 'Substituição Tributária' END AS tributacao,
       no.nome AS descricao_natureza_operacao,
       r.codigo_retencao,
       r.descricao AS descricao_codigo_retencao
  FROM kavro_mat.tributacao_entrada t
  LEFT JOIN kavro_fis.tipo_imposto ti ON ti.codigo_tipo_imposto = t.codigo_tipo_imposto
  LEFT JOIN kavro_mat.natureza_operacao no ON no.codigo_natureza_operacao = t.codigo_natureza_operacao
  LEFT JOIN kavro_fis.tipo_retencao_irrf r ON r.id_tipo_retencao_irrf = t.id_tipo_retencao_irrf;

-- Reference rows the other item kinds use -----------------------------------------------------------

INSERT INTO kavro_mat.natureza_operacao (codigo_natureza_operacao, nome, tipo_natureza, operacao) VALUES
    (1101, 'COMPRA PARA INDUSTRIALIZAÇÃO', 'DE', 'E'),
    (2101, 'COMPRA PARA INDUSTRIALIZAÇÃO - FORA DO ESTADO', 'FE', 'E'),
    (1202, 'DEVOLUÇÃO DE VENDA DE MERCADORIA', 'DE', 'E'),
    (2202, 'DEVOLUÇÃO DE VENDA DE MERCADORIA - FORA DO ESTADO', 'FE', 'E')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.base_credito_cfop (codigo_natureza_operacao, codigo_base_credito) VALUES
    (1202, 1), (1202, 2), (2202, 1), (1101, 2)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.tipo_credito_cfop (codigo_natureza_operacao, codigo_tipo_credito) VALUES
    (1202, 101), (1101, 101)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES
    ('CB', 'CABEÇA')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao, diferimento,
    substituicao_tributaria, codigo_tipo_reducao) VALUES
    ('040', 'ISENTA', 2, 0, 0, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.situacao_tributaria_ipi (codigo, descricao, operacao, codigo_tipo_tributacao) VALUES
    ('02', 'ENTRADA ISENTA', 'E', 2)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.situacao_tributaria_pis_cofins (codigo, descricao, operacao, codigo_tipo_tributacao) VALUES
    ('73', 'OPERAÇÃO DE AQUISIÇÃO A ALÍQUOTA ZERO', 'E', 2)
ON CONFLICT DO NOTHING;
-- The returned beef of invoice 9119 (item lines keep an NCM in digits, the
-- classification table as typed).
INSERT INTO kavro_fis.classificacao_fiscal (codigo_ncm, descricao) VALUES
    ('0201.30.00', 'CARNES DESOSSADAS DE BOVINO, FRESCAS OU REFRIGERADAS')
ON CONFLICT DO NOTHING;
-- The fiscal classification's key and number, and its PIS/COFINS exemption.
ALTER TABLE kavro_fis.classificacao_fiscal
    ADD COLUMN IF NOT EXISTS id_classificacao_fiscal  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_classificacao     numeric(10),
    ADD COLUMN IF NOT EXISTS isencao_pis_cofins       numeric(1) DEFAULT 0;
UPDATE kavro_fis.classificacao_fiscal
   SET codigo_classificacao = kavro.so_numero(codigo_ncm)::numeric
 WHERE codigo_classificacao IS NULL;
UPDATE kavro_fis.classificacao_fiscal c
   SET id_classificacao_fiscal = n.id
  FROM (SELECT codigo_ncm, 914000 + row_number() OVER (ORDER BY codigo_ncm) AS id FROM kavro_fis.classificacao_fiscal) n
 WHERE n.codigo_ncm = c.codigo_ncm AND c.id_classificacao_fiscal IS NULL;

CREATE TABLE IF NOT EXISTS kavro_pec.especie_gado (
    id_especie_gado  numeric(10) PRIMARY KEY,
    descricao        varchar(60) NOT NULL,
    sexo             varchar(1)
);
INSERT INTO kavro_pec.especie_gado (id_especie_gado, descricao, sexo) VALUES
    (1, 'BOI GORDO', 'M'), (2, 'VACA GORDA', 'F'), (3, 'NOVILHA', 'F')
ON CONFLICT DO NOTHING;

-- Free-description (service or summary) items ---------------------------------------------------------

CREATE TABLE IF NOT EXISTS kavro_pec.item_descricao_nota (
    id_item_descricao_nota         numeric(10) PRIMARY KEY,
    sequencial_nota_entrada        numeric(10) NOT NULL,
    id_item_nota                   numeric(12),
    descricao                      varchar(2000),
    codigo_unidade_medida          varchar(6),
    quantidade                     numeric(15,4),
    peso                           numeric(15,3),
    valor_unitario                 numeric(18,7),
    valor_total_item               numeric(15,2),
    id_classificacao_fiscal        numeric(10),
    ncm                            varchar(10),
    codigo_natureza_operacao       numeric(10),
    codigo_situacao_tributaria     varchar(3),
    aliquota_icms                  numeric(9,4),
    reducao_icms                   numeric(9,4),
    icms_diferido                  numeric(9,4),
    valor_icms_nfe                 numeric(15,2),
    situacao_tributaria_ipi        varchar(3),
    aliquota_ipi                   numeric(9,4),
    valor_ipi                      numeric(15,2),
    codigo_base_credito_piscofins  numeric(3),
    codigo_tipo_credito_piscofins  numeric(3),
    situacao_tributaria_pis        varchar(3),
    situacao_tributaria_cofins     varchar(3),
    base_calculo_pis               numeric(15,2),
    aliquota_percentual_pis        numeric(9,4),
    aliquota_percentual_cofins     numeric(9,4),
    valor_pis_nfe                  numeric(15,2),
    valor_cofins_nfe               numeric(15,2),
    cred_presumido_piscofins       numeric(9,4)
);
CREATE INDEX IF NOT EXISTS item_descricao_nota_nota ON kavro_pec.item_descricao_nota (sequencial_nota_entrada);

-- Livestock-species items --------------------------------------------------------------------------

ALTER TABLE kavro_pec.item_especie_nota
    ADD COLUMN IF NOT EXISTS id_item_nota                   numeric(12),
    ADD COLUMN IF NOT EXISTS id_especie_gado                numeric(10),
    ADD COLUMN IF NOT EXISTS valor_unitario                 numeric(18,7),
    ADD COLUMN IF NOT EXISTS valor_total                    numeric(15,2),
    ADD COLUMN IF NOT EXISTS codigo_unidade_medida          varchar(6),
    ADD COLUMN IF NOT EXISTS ncm                            varchar(10),
    ADD COLUMN IF NOT EXISTS codigo_natureza_operacao       numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_situacao_tributaria     varchar(3),
    ADD COLUMN IF NOT EXISTS situacao_tributaria_icms       varchar(3),
    ADD COLUMN IF NOT EXISTS aliquota_icms                  numeric(9,4),
    ADD COLUMN IF NOT EXISTS reducao_base_icms              numeric(9,4),
    ADD COLUMN IF NOT EXISTS base_calculo_icms              numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_icms_nfe                 numeric(15,2),
    ADD COLUMN IF NOT EXISTS icms_diferido                  numeric(9,4),
    ADD COLUMN IF NOT EXISTS base_calculo_icms_st           numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_icms_st               numeric(9,4),
    ADD COLUMN IF NOT EXISTS valor_icms_st                  numeric(15,2),
    ADD COLUMN IF NOT EXISTS situacao_tributaria_ipi        varchar(3),
    ADD COLUMN IF NOT EXISTS base_calculo_ipi               numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_ipi_nfe               numeric(9,4),
    ADD COLUMN IF NOT EXISTS valor_ipi_nfe                  numeric(15,2),
    ADD COLUMN IF NOT EXISTS codigo_base_credito_piscofins  numeric(3),
    ADD COLUMN IF NOT EXISTS codigo_tipo_credito_piscofins  numeric(3),
    ADD COLUMN IF NOT EXISTS situacao_tributaria_pis        varchar(3),
    ADD COLUMN IF NOT EXISTS situacao_tributaria_cofins     varchar(3),
    ADD COLUMN IF NOT EXISTS base_calculo_pis               numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_percentual_pis        numeric(9,4),
    ADD COLUMN IF NOT EXISTS aliquota_percentual_cofins     numeric(9,4),
    ADD COLUMN IF NOT EXISTS valor_pis_nfe                  numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_cofins_nfe               numeric(15,2),
    ADD COLUMN IF NOT EXISTS cred_presumido_piscofins       numeric(9,4);

-- Customer-return items ----------------------------------------------------------------------------

ALTER TABLE kavro_ven.produto
    ADD COLUMN IF NOT EXISTS descricao_faturamento    varchar(120),
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado      numeric(10),
    ADD COLUMN IF NOT EXISTS id_classificacao_fiscal  numeric(10),
    ADD COLUMN IF NOT EXISTS tipo_frete               varchar(1);
ALTER TABLE kavro_ven.devolucao_cliente_item
    ADD COLUMN IF NOT EXISTS sequencial_produto             numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_nota_saida          numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_item_saida          numeric(10),
    ADD COLUMN IF NOT EXISTS id_item_nota                   numeric(12),
    ADD COLUMN IF NOT EXISTS quantidade                     numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_unitario                 numeric(18,7),
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado            numeric(10),
    ADD COLUMN IF NOT EXISTS peso                           numeric(15,3),
    ADD COLUMN IF NOT EXISTS codigo_natureza_operacao       numeric(10),
    ADD COLUMN IF NOT EXISTS ncm                            varchar(10),
    ADD COLUMN IF NOT EXISTS situacao_tributaria_icms       varchar(3),
    ADD COLUMN IF NOT EXISTS aliquota_icms_nfe              numeric(9,4),
    ADD COLUMN IF NOT EXISTS base_calculo_icms              numeric(15,2),
    ADD COLUMN IF NOT EXISTS reducao_base_icms              numeric(9,4),
    ADD COLUMN IF NOT EXISTS valor_icms_nfe                 numeric(15,2),
    ADD COLUMN IF NOT EXISTS icms_diferido                  numeric(9,4),
    ADD COLUMN IF NOT EXISTS base_calculo_icms_st           numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_icms_st               numeric(9,4),
    ADD COLUMN IF NOT EXISTS aliquota_reducao_icms_st       numeric(9,4),
    ADD COLUMN IF NOT EXISTS valor_icms_st                  numeric(15,2),
    ADD COLUMN IF NOT EXISTS situacao_tributaria_ipi        varchar(3),
    ADD COLUMN IF NOT EXISTS aliquota_ipi_nfe               numeric(9,4),
    ADD COLUMN IF NOT EXISTS base_calculo_ipi               numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_ipi_nfe                  numeric(15,2),
    ADD COLUMN IF NOT EXISTS situacao_tributaria_pis        varchar(3),
    ADD COLUMN IF NOT EXISTS situacao_tributaria_cofins     varchar(3),
    ADD COLUMN IF NOT EXISTS aliquota_percentual_pis        numeric(9,4),
    ADD COLUMN IF NOT EXISTS aliquota_percentual_cofins     numeric(9,4),
    ADD COLUMN IF NOT EXISTS base_calculo_pis               numeric(15,2),
    ADD COLUMN IF NOT EXISTS base_calculo_cofins            numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_pis_nfe                  numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_cofins_nfe               numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_desconto_icms_isento  numeric(9,4),
    ADD COLUMN IF NOT EXISTS valor_desconto_icms_isento     numeric(15,2),
    ADD COLUMN IF NOT EXISTS base_icms_isentas_outras       numeric(15,2),
    ADD COLUMN IF NOT EXISTS codigo_base_credito            numeric(3),
    ADD COLUMN IF NOT EXISTS codigo_tipo_credito            numeric(3),
    ADD COLUMN IF NOT EXISTS venda_orgao_publico            numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desconto_promocional           numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desconto_concedido             numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_unitario_pauta           numeric(18,7) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS margem_lucro                   numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS anulacao_proporcional          numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS agregar_ipi_icms               numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS modalidade_icms                numeric(1),
    ADD COLUMN IF NOT EXISTS data_emissao                   date;

-- Stand-ins of the tax package's summary routines ------------------------------------------------------

-- One summary line per tax and treatment from the lines given (tax type,
-- treatment, base, rate, value), replacing the invoice's summary lines of
-- the package's own making.
CREATE OR REPLACE FUNCTION kavro_mat.tributacao_entrada__reescreve_resumo(p_sequencial_nota_entrada numeric,
                                                                           p_linhas text)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM kavro_mat.tributacao_entrada
     WHERE sequencial_nota_entrada = p_sequencial_nota_entrada
       AND codigo_tipo_imposto IN (1, 2, 3, 4)
       AND imposto_calculado = 1;
    EXECUTE format($f$
        INSERT INTO kavro_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada,
            codigo_tipo_imposto, codigo_tipo_tributacao, base_calculo, aliquota, imposto_creditado,
            imposto_calculado, origem, codigo_natureza_operacao)
        SELECT nextval('kavro_mat.sq_tributacao_entrada'), %s, tipo, trib, sum(base), max(aliq), sum(valor), 1, 'A',
               min(cfop)
          FROM (%s) l(tipo, trib, base, aliq, valor, cfop)
         WHERE tipo IS NOT NULL
         GROUP BY tipo, trib, aliq$f$, p_sequencial_nota_entrada, p_linhas);
END;
$$;

-- KAVRO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_RESUMIDA: the invoice's
-- summary lines rebuilt from its species and customer-return lines (logged).
CREATE OR REPLACE FUNCTION kavro_mat.pkg_tributacao_entrada__gera_tributacao_resumida(p_sequencial_nota_entrada numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_mat.log_rotina_nota_entrada (rotina, sequencial_nota_entrada)
    VALUES ('GERA_TRIBUTACAO_RESUMIDA', p_sequencial_nota_entrada);
    PERFORM kavro_mat.tributacao_entrada__reescreve_resumo(p_sequencial_nota_entrada, format($l$
        SELECT 1, COALESCE(st.codigo_tipo_tributacao, 3), i.base_calculo_icms, i.aliquota_icms, i.valor_icms_nfe,
               i.codigo_natureza_operacao
          FROM kavro_pec.item_especie_nota i
          LEFT JOIN kavro_fis.situacao_tributaria st ON st.codigo_situacao_tributaria = i.codigo_situacao_tributaria
         WHERE i.sequencial_nota_entrada = %1$s
        UNION ALL
        SELECT 1, COALESCE(st.codigo_tipo_tributacao, 3), i.base_calculo_icms, i.aliquota_icms_nfe, i.valor_icms_nfe,
               i.codigo_natureza_operacao
          FROM kavro_ven.devolucao_cliente_item i
          JOIN kavro_ven.devolucao_cliente_nota dn ON dn.id_devolucao_cliente_nota = i.id_devolucao_cliente_nota
          JOIN kavro_ven.devolucao_cliente d ON d.id_devolucao_cliente = dn.id_devolucao_cliente
          LEFT JOIN kavro_fis.situacao_tributaria st ON st.codigo_situacao_tributaria = i.situacao_tributaria_icms
         WHERE d.sequencial_nota_entrada = %1$s
        UNION ALL
        SELECT 2, COALESCE(si.codigo_tipo_tributacao, 3), i.base_calculo_ipi, i.aliquota_ipi_nfe, i.valor_ipi_nfe,
               i.codigo_natureza_operacao
          FROM kavro_ven.devolucao_cliente_item i
          JOIN kavro_ven.devolucao_cliente_nota dn ON dn.id_devolucao_cliente_nota = i.id_devolucao_cliente_nota
          JOIN kavro_ven.devolucao_cliente d ON d.id_devolucao_cliente = dn.id_devolucao_cliente
          LEFT JOIN kavro_fis.situacao_tributaria_ipi si ON si.codigo = i.situacao_tributaria_ipi
         WHERE d.sequencial_nota_entrada = %1$s$l$, p_sequencial_nota_entrada));
END;
$$;

-- KAVRO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIB_GADO_AVULSA: the summary lines of
-- an invoice of free-description items (logged with the company).
CREATE OR REPLACE FUNCTION kavro_mat.pkg_tributacao_entrada__gera_trib_gado_avulsa(p_sequencial_nota_entrada numeric,
                                                                                 p_codigo_empresa numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_mat.log_rotina_nota_entrada (rotina, sequencial_nota_entrada, detalhe)
    VALUES ('GERA_TRIB_GADO_AVULSA', p_sequencial_nota_entrada, 'empresa ' || p_codigo_empresa);
    PERFORM kavro_mat.tributacao_entrada__reescreve_resumo(p_sequencial_nota_entrada, format($l$
        SELECT 1, COALESCE(st.codigo_tipo_tributacao, 3),
               CASE WHEN i.codigo_unidade_medida = 'KG' THEN i.valor_unitario * i.peso
                    ELSE i.valor_unitario * i.quantidade END,
               i.aliquota_icms, i.valor_icms_nfe, i.codigo_natureza_operacao
          FROM kavro_pec.item_descricao_nota i
          LEFT JOIN kavro_fis.situacao_tributaria st ON st.codigo_situacao_tributaria = i.codigo_situacao_tributaria
         WHERE i.sequencial_nota_entrada = %1$s$l$, p_sequencial_nota_entrada));
END;
$$;

-- Demo -------------------------------------------------------------------------------------------

-- Invoice 9111 (goods): its summary lines.
INSERT INTO kavro_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada, codigo_tipo_imposto,
    codigo_tipo_tributacao, base_calculo, aliquota, imposto_creditado, imposto_calculado, origem,
    codigo_natureza_operacao) VALUES
    (911101, 9111, 1, 1, 1250.00, 12, 150.00, 1, 'A', 1102),
    (911102, 9111, 3, 1, 1250.00, 1.65, 20.63, 1, 'A', 1102),
    (911103, 9111, 4, 1, 1250.00, 7.6, 95.00, 1, 'A', 1102)
ON CONFLICT DO NOTHING;
-- Invoice 9118 (freight): ICMS in the summary, ISS and IRRF among the other taxes.
INSERT INTO kavro_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada, codigo_tipo_imposto,
    codigo_tipo_tributacao, base_calculo, aliquota, imposto_creditado, imposto_calculado, origem,
    codigo_natureza_operacao, destacado, id_tipo_retencao_irrf) VALUES
    (911801, 9118, 1, 1, 850.00, 12, 102.00, 1, 'A', 1352, 1, NULL),
    (911802, 9118, 11, 1, 850.00, 5, 42.50, 0, NULL, 1352, 1, NULL),
    (911803, 9118, 5, 1, 850.00, 1.5, 12.75, 0, NULL, 1352, 0, 91401)
ON CONFLICT DO NOTHING;
-- Invoice 9118: a free-description line (the freight of 12,5 t of corn by the kilo).
INSERT INTO kavro_pec.item_descricao_nota (id_item_descricao_nota, sequencial_nota_entrada, descricao,
    codigo_unidade_medida, quantidade, peso, valor_unitario, valor_total_item, ncm, codigo_natureza_operacao,
    codigo_situacao_tributaria, aliquota_icms, reducao_icms, icms_diferido, valor_icms_nfe, situacao_tributaria_ipi,
    aliquota_ipi, valor_ipi, situacao_tributaria_pis, situacao_tributaria_cofins, base_calculo_pis,
    aliquota_percentual_pis, aliquota_percentual_cofins, valor_pis_nfe, valor_cofins_nfe) VALUES
    (911801, 9118, 'FRETE DE MILHO EM GRÃO - FAZENDA SANTA RITA A ARMAZÉM', 'KG', 1, 12500, 0.068, 850.00,
     '99', 1352, '000', 12, 0, 0, 102.00, '03', 0, 0, '50', '50', 850.00, 1.65, 7.6, 14.03, 64.60)
ON CONFLICT DO NOTHING;
-- Invoice 9117 (cattle): its species line.
UPDATE kavro_pec.item_especie_nota
   SET id_especie_gado = 1, valor_unitario = 2000, valor_total = 84000, codigo_unidade_medida = 'CB',
       ncm = '01022911', codigo_natureza_operacao = 1101, codigo_situacao_tributaria = '000',
       situacao_tributaria_icms = '000', aliquota_icms = 12, reducao_base_icms = 0, base_calculo_icms = 84000,
       valor_icms_nfe = 10080, icms_diferido = 0, situacao_tributaria_ipi = '03', base_calculo_ipi = 84000,
       aliquota_ipi_nfe = 0, valor_ipi_nfe = 0, codigo_base_credito_piscofins = 2,
       codigo_tipo_credito_piscofins = 101, situacao_tributaria_pis = '70', situacao_tributaria_cofins = '70',
       base_calculo_pis = 84000, aliquota_percentual_pis = 0, aliquota_percentual_cofins = 0, valor_pis_nfe = 0,
       valor_cofins_nfe = 0
 WHERE id_item_especie_nota = 911701 AND id_especie_gado IS NULL;
-- Invoice 9119 (customer return): two returned lines of outgoing invoice 5101, one by the kilo.
UPDATE kavro_ven.produto SET descricao_faturamento = upper(descricao), codigo_almoxarifado = 1
 WHERE codigo_produto IN (9181, 9182) AND descricao_faturamento IS NULL;
UPDATE kavro_ven.produto SET codigo_unidade_medida = 'KG' WHERE codigo_produto = 9182 AND codigo_unidade_medida IS NULL;
INSERT INTO kavro_ven.devolucao_cliente_nota (id_devolucao_cliente_nota, id_devolucao_cliente) VALUES (91190, 9119)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.devolucao_cliente_item (id_devolucao_cliente_item, id_devolucao_cliente_nota, sequencial_produto,
    sequencial_nota_saida, quantidade, valor_unitario, codigo_almoxarifado, peso, codigo_natureza_operacao, ncm,
    situacao_tributaria_icms, aliquota_icms_nfe, base_calculo_icms, reducao_base_icms, valor_icms_nfe, icms_diferido,
    situacao_tributaria_ipi, aliquota_ipi_nfe, base_calculo_ipi, valor_ipi_nfe, situacao_tributaria_pis,
    situacao_tributaria_cofins, aliquota_percentual_pis, aliquota_percentual_cofins, base_calculo_pis,
    base_calculo_cofins, valor_pis_nfe, valor_cofins_nfe, codigo_base_credito, codigo_tipo_credito, data_emissao) VALUES
    (911901, 91190, 9181, 6951, 4, 42.50, 1, 0, 1202, '02013000', '000', 12, 170.00, 0, 20.40, 0,
     '03', 0, 170.00, 0, '50', '50', 1.65, 7.6, 170.00, 170.00, 2.81, 12.92, 1, 101, '2026-12-10'),
    (911902, 91190, 9182, 6951, 3, 35.60, 1, 4, 1202, '02013000', '000', 12, 142.40, 0, 17.09, 0,
     '03', 0, 142.40, 0, '50', '50', 1.65, 7.6, 142.40, 142.40, 2.35, 10.82, 1, 101, '2026-12-10')
ON CONFLICT DO NOTHING;
