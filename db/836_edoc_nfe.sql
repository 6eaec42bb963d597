-- NF-e issuing through the document gateway: the columns of the note, its
-- items and its invoice that the TX2 text is written from, the three views
-- whose quoted aliases are the TX2 names (KAVRO_NFE.VW_NFE2, VW_ITEM_NFE2,
-- VW_FATURA2), the referenced documents, the parties allowed to fetch the
-- XML, the export, fuel-origin and card-payment rows of Part groups, the
-- technical-note validity dates, the batch numbers, the stand-ins of the
-- note packages (each records its calls in KAVRO_NFE.CHAMADA_PACOTE_NFE) and
-- the demo notes.
--
-- Oracle's empty text is null: every text a view gives is NULLIF'd to null
-- where the product's column would have been null, so that the TX2 writer
-- (which skips nulls) writes the same lines.

-- The emitter ------------------------------------------------------------------
-- The states' tax-authority codes (the "cUF" of keys and texts).
ALTER TABLE kavro_mat.estado ADD COLUMN IF NOT EXISTS codigo_orgao_sefaz numeric(2);
UPDATE kavro_mat.estado e SET codigo_orgao_sefaz = v.codigo
  FROM (VALUES ('RO', 11), ('AC', 12), ('AM', 13), ('RR', 14), ('PA', 15), ('AP', 16), ('TO', 17), ('MA', 21),
               ('PI', 22), ('CE', 23), ('RN', 24), ('PB', 25), ('PE', 26), ('AL', 27), ('SE', 28), ('BA', 29),
               ('MG', 31), ('ES', 32), ('RJ', 33), ('SP', 35), ('PR', 41), ('SC', 42), ('RS', 43), ('MS', 50),
               ('MT', 51), ('GO', 52), ('DF', 53)) AS v(uf, codigo)
 WHERE e.uf = v.uf AND e.codigo_orgao_sefaz IS NULL;

ALTER TABLE kavro_fis.empresa
    ADD COLUMN IF NOT EXISTS complemento            varchar(60),
    ADD COLUMN IF NOT EXISTS codigo_municipio       numeric(7),
    ADD COLUMN IF NOT EXISTS inscricao_estadual_st  varchar(20),
    ADD COLUMN IF NOT EXISTS crt                    numeric(1) DEFAULT 3,
    -- The numeric zone of the company's clock ("-03:00"), the offset of dhEmi.
    ADD COLUMN IF NOT EXISTS fuso_horario           varchar(6) DEFAULT '-03:00';

-- Natural-person issuer ('F') for the series rule; 'J' otherwise.
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS tipo_pessoa                    char(1) DEFAULT 'J',
    ADD COLUMN IF NOT EXISTS nao_enviar_transp_op_intermun  numeric(1) DEFAULT 0;

-- NF-e parameters: the layout version, the technical responsible and the
-- CSRT. The CSRT is a secret of the company: no product login reads the
-- column (999_grants.sql); the manager takes it through
-- kavro_nfe.csrt_resp_tecnico.
ALTER TABLE kavro_nfe.parametros
    ADD COLUMN IF NOT EXISTS versao_xml             varchar(10) DEFAULT '4.00',
    ADD COLUMN IF NOT EXISTS versao_processo        varchar(20) DEFAULT 'Valtrino 1.0',
    ADD COLUMN IF NOT EXISTS resp_tecnico_cnpj      varchar(14),
    ADD COLUMN IF NOT EXISTS resp_tecnico_contato   varchar(60),
    ADD COLUMN IF NOT EXISTS resp_tecnico_email     varchar(60),
    ADD COLUMN IF NOT EXISTS resp_tecnico_fone      varchar(14),
    ADD COLUMN IF NOT EXISTS csrt_resp_tecnico      varchar(100);

CREATE OR REPLACE FUNCTION kavro_nfe.csrt_resp_tecnico(p_codigo_empresa numeric)
RETURNS varchar LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE v_csrt varchar;
BEGIN
    PERFORM kavro.exige_papel_habilitado('KAVRO_USER');
    PERFORM kavro.exige_empresa_da_sessao(p_codigo_empresa);
    SELECT p.csrt_resp_tecnico INTO v_csrt FROM kavro_nfe.parametros p WHERE p.codigo_empresa = p_codigo_empresa;
    RETURN v_csrt;
END
$$;
COMMENT ON FUNCTION kavro_nfe.csrt_resp_tecnico(numeric) IS 'segredo por empresa';

-- The recipient as a customer: the state-registration indicator, a
-- foreigner's id, the town's IBGE code and the country.
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS indicador_ie_destinatario  numeric(1),
    ADD COLUMN IF NOT EXISTS id_estrangeiro             varchar(20),
    ADD COLUMN IF NOT EXISTS codigo_municipio_ibge      numeric(7),
    ADD COLUMN IF NOT EXISTS codigo_pais                numeric(4) DEFAULT 1058,
    ADD COLUMN IF NOT EXISTS nome_pais                  varchar(60) DEFAULT 'BRASIL';

-- Order categories: export operation, indirect and batch export, the
-- intermediary of the sale and its profile at the intermediary, the model.
ALTER TABLE kavro_ven.categoria_pedido
    ADD COLUMN IF NOT EXISTS sub_operacao               varchar(3),
    ADD COLUMN IF NOT EXISTS venda_exportacao_indireta  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS venda_exportacao_lote      numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS cnpj_intermediador         varchar(14),
    ADD COLUMN IF NOT EXISTS identificacao_perfil       varchar(60),
    ADD COLUMN IF NOT EXISTS id_modelo_documento_efd    numeric(10);

-- The order's category (the note's category is a copy of it).
ALTER TABLE kavro_ven.pedido ADD COLUMN IF NOT EXISTS sequencial_categoria_pedido numeric(10);

-- The note ---------------------------------------------------------------------
ALTER TABLE kavro_nfe.nota_fiscal
    ADD COLUMN IF NOT EXISTS categoria                   numeric(10),
    ADD COLUMN IF NOT EXISTS natureza_operacao           varchar(60),
    ADD COLUMN IF NOT EXISTS finalidade_emissao          numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS codigo_numerico             numeric(8),
    ADD COLUMN IF NOT EXISTS hora_saida_entrada          varchar(8),
    ADD COLUMN IF NOT EXISTS data_contingencia           timestamp(0),
    ADD COLUMN IF NOT EXISTS forma_pgto_sefaz            varchar(2),
    ADD COLUMN IF NOT EXISTS desc_meio_pagamento_sefaz   varchar(60),
    ADD COLUMN IF NOT EXISTS base_icms                   numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_icms                  numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_icms_desonerado       numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS base_icms_st                numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_icms_st               numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_fcp_st                numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_fcp_st_retido         numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_icms_mono             numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_icms_mono_reten       numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_icms_mono_ret         numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_produtos              numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_frete                 numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_seguro                numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_desconto              numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_ii                    numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_ipi                   numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_ipi_devolvido         numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_pis                   numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_cofins                numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_outras_despesas       numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_total_tributos        numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_fcp_uf_dest           numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_icms_uf_dest          numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_icms_uf_remet         numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_fcp                   numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS modalidade_frete            numeric(1) DEFAULT 9,
    ADD COLUMN IF NOT EXISTS placa_veiculo               varchar(8),
    ADD COLUMN IF NOT EXISTS uf_veiculo                  varchar(2),
    ADD COLUMN IF NOT EXISTS rntc                        varchar(20),
    ADD COLUMN IF NOT EXISTS placa_reboque               varchar(8),
    ADD COLUMN IF NOT EXISTS uf_reboque                  varchar(2),
    ADD COLUMN IF NOT EXISTS especie_volume              varchar(60),
    ADD COLUMN IF NOT EXISTS marca_volume                varchar(60),
    ADD COLUMN IF NOT EXISTS numero_lacre                varchar(60),
    ADD COLUMN IF NOT EXISTS valor_servico_transp        numeric(15,2),
    ADD COLUMN IF NOT EXISTS base_icms_ret_transp        numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_icms_ret_transp    numeric(7,4),
    ADD COLUMN IF NOT EXISTS valor_icms_ret_transp       numeric(15,2),
    ADD COLUMN IF NOT EXISTS cfop_transp                 varchar(4),
    ADD COLUMN IF NOT EXISTS codigo_municipio_transp     numeric(7),
    ADD COLUMN IF NOT EXISTS informacoes_complementares  varchar(4000),
    ADD COLUMN IF NOT EXISTS uf_embarque                 varchar(2),
    ADD COLUMN IF NOT EXISTS local_embarque              varchar(60),
    ADD COLUMN IF NOT EXISTS local_despacho              varchar(60),
    ADD COLUMN IF NOT EXISTS obs_cont_campo              varchar(20),
    ADD COLUMN IF NOT EXISTS obs_cont_texto              varchar(60),
    ADD COLUMN IF NOT EXISTS numero_fatura               varchar(60),
    ADD COLUMN IF NOT EXISTS valor_fatura                numeric(15,2),
    ADD COLUMN IF NOT EXISTS desconto_fatura             numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS id_modelo_documento_efd     numeric(10),
    ADD COLUMN IF NOT EXISTS usuario_transmissao         varchar(30);

-- The note's items, taking over the stand-in of the Ravex client (db/815,
-- id_integracao_monitoramento kept).
ALTER TABLE kavro_nfe.item_nota
    ADD COLUMN IF NOT EXISTS numero_item                   numeric(3),
    ADD COLUMN IF NOT EXISTS sequencial_item_saida         numeric(5),
    ADD COLUMN IF NOT EXISTS id_item_nota_servico          numeric(12),
    ADD COLUMN IF NOT EXISTS codigo_produto_cliente        varchar(60),
    ADD COLUMN IF NOT EXISTS descricao                     varchar(120),
    ADD COLUMN IF NOT EXISTS ncm                           varchar(8),
    ADD COLUMN IF NOT EXISTS cest                          varchar(7),
    ADD COLUMN IF NOT EXISTS indicador_escala              varchar(1),
    ADD COLUMN IF NOT EXISTS cnpj_fabricante               varchar(14),
    ADD COLUMN IF NOT EXISTS codigo_beneficio              varchar(10),
    ADD COLUMN IF NOT EXISTS extipi                        varchar(3),
    ADD COLUMN IF NOT EXISTS cfop                          varchar(4),
    ADD COLUMN IF NOT EXISTS ean                           varchar(14),
    ADD COLUMN IF NOT EXISTS ean_tributavel                varchar(14),
    ADD COLUMN IF NOT EXISTS dun14                         varchar(14),
    ADD COLUMN IF NOT EXISTS codigo_barras                 varchar(30),
    ADD COLUMN IF NOT EXISTS codigo_barras_tributavel      varchar(30),
    ADD COLUMN IF NOT EXISTS quantidade_tributavel         numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_unitario_tributavel     numeric(21,10),
    ADD COLUMN IF NOT EXISTS valor_total                   numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_frete                   numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_seguro                  numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_desconto                numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_outros                  numeric(15,2),
    ADD COLUMN IF NOT EXISTS informacoes_adicionais        varchar(500),
    ADD COLUMN IF NOT EXISTS tipo_devolucao                char(1),
    ADD COLUMN IF NOT EXISTS quantidade_embalagem          numeric(15,4),
    ADD COLUMN IF NOT EXISTS apuracao_quantidade_expedida  numeric(15,4) DEFAULT 0,
    -- ICMS: cst_icms holds the origin and the CST ("000", "051", "900").
    ADD COLUMN IF NOT EXISTS cst_icms                      varchar(3),
    ADD COLUMN IF NOT EXISTS csosn                         varchar(3),
    ADD COLUMN IF NOT EXISTS modalidade_bc                 numeric(1),
    ADD COLUMN IF NOT EXISTS reducao_bc                    numeric(7,4),
    ADD COLUMN IF NOT EXISTS base_icms                     numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_icms                 numeric(7,4),
    ADD COLUMN IF NOT EXISTS valor_icms                    numeric(15,2),
    ADD COLUMN IF NOT EXISTS base_fcp                      numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_fcp                  numeric(7,4),
    ADD COLUMN IF NOT EXISTS valor_fcp                     numeric(15,2),
    ADD COLUMN IF NOT EXISTS modalidade_bc_st              numeric(1),
    ADD COLUMN IF NOT EXISTS mva_st                        numeric(7,4),
    ADD COLUMN IF NOT EXISTS base_icms_st                  numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_icms_st              numeric(7,4),
    ADD COLUMN IF NOT EXISTS valor_icms_st                 numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_icms_desonerado         numeric(15,2),
    ADD COLUMN IF NOT EXISTS motivo_desoneracao            numeric(2),
    ADD COLUMN IF NOT EXISTS quantidade_bc_mono            numeric(15,4),
    ADD COLUMN IF NOT EXISTS aliquota_adrem_mono           numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_icms_mono               numeric(15,2),
    ADD COLUMN IF NOT EXISTS quantidade_bc_mono_ret        numeric(15,4),
    ADD COLUMN IF NOT EXISTS aliquota_adrem_mono_ret       numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_icms_mono_ret           numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_credito_sn           numeric(7,4),
    ADD COLUMN IF NOT EXISTS valor_credito_sn              numeric(15,2),
    ADD COLUMN IF NOT EXISTS enquadramento_ipi             varchar(3),
    ADD COLUMN IF NOT EXISTS cst_ipi                       varchar(2),
    ADD COLUMN IF NOT EXISTS base_ipi                      numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_ipi                  numeric(7,4),
    ADD COLUMN IF NOT EXISTS valor_ipi                     numeric(15,2),
    ADD COLUMN IF NOT EXISTS base_ii                       numeric(15,2),
    ADD COLUMN IF NOT EXISTS despesas_aduaneiras           numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_ii                      numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_iof                     numeric(15,2),
    ADD COLUMN IF NOT EXISTS cst_pis                       varchar(2),
    ADD COLUMN IF NOT EXISTS base_pis                      numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_pis                  numeric(7,4),
    ADD COLUMN IF NOT EXISTS valor_pis                     numeric(15,2),
    ADD COLUMN IF NOT EXISTS cst_cofins                    varchar(2),
    ADD COLUMN IF NOT EXISTS base_cofins                   numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_cofins               numeric(7,4),
    ADD COLUMN IF NOT EXISTS valor_cofins                  numeric(15,2),
    ADD COLUMN IF NOT EXISTS codigo_anp                    varchar(9),
    ADD COLUMN IF NOT EXISTS descricao_anp                 varchar(95),
    ADD COLUMN IF NOT EXISTS uf_consumo                    varchar(2),
    ADD COLUMN IF NOT EXISTS percentual_biodiesel          numeric(7,4),
    ADD COLUMN IF NOT EXISTS valor_total_tributos          numeric(15,2),
    ADD COLUMN IF NOT EXISTS numero_recopi                 varchar(20),
    ADD COLUMN IF NOT EXISTS base_icms_uf_dest             numeric(15,2),
    ADD COLUMN IF NOT EXISTS aliquota_fcp_uf_dest          numeric(7,4),
    ADD COLUMN IF NOT EXISTS aliquota_icms_uf_dest         numeric(7,4),
    ADD COLUMN IF NOT EXISTS aliquota_icms_interestadual   numeric(7,4),
    ADD COLUMN IF NOT EXISTS valor_icms_uf_dest            numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_icms_uf_remet           numeric(15,2),
    ADD COLUMN IF NOT EXISTS pedido_cliente                varchar(15),
    ADD COLUMN IF NOT EXISTS item_pedido_cliente           numeric(6);
CREATE INDEX IF NOT EXISTS ix_item_nota_nota ON kavro_nfe.item_nota (id_nota_fiscal, numero_item);

-- A product's EAN and its standard ("13", "14").
ALTER TABLE kavro_ven.produto
    ADD COLUMN IF NOT EXISTS ean             varchar(14),
    ADD COLUMN IF NOT EXISTS padrao_ean      varchar(2);

-- Whether a code is a GTIN-8, -12, -13 or -14 whose check digit is right
-- (weights 3 and 1 from the right, the digit excluded).
CREATE OR REPLACE FUNCTION kavro_nfe.gtin_valido(p_codigo varchar) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v_soma integer := 0;
    i      integer;
    n      integer := length(p_codigo);
BEGIN
    IF p_codigo IS NULL OR p_codigo !~ '^[0-9]+$' OR n NOT IN (8, 12, 13, 14) THEN
        RETURN false;
    END IF;
    FOR i IN 1..n - 1 LOOP
        v_soma := v_soma + substr(p_codigo, n - i, 1)::integer * CASE WHEN i % 2 = 1 THEN 3 ELSE 1 END;
    END LOOP;
    RETURN (10 - v_soma % 10) % 10 = substr(p_codigo, n, 1)::integer;
END
$$;

-- An inbound category's reversal movement type (what undoes its entry).
ALTER TABLE kavro_mat.categoria_nota_entrada
    ADD COLUMN IF NOT EXISTS tipo_movimentacao_cancelamento  numeric(10);

-- The import declaration of an item and its additions.
CREATE TABLE IF NOT EXISTS kavro_nfe.item_nota_di (
    id_item_nota_di   numeric(12) PRIMARY KEY,
    id_item_nota      numeric(12) NOT NULL,
    numero_di         varchar(12),
    data_di           date,
    local_desembaraco varchar(60),
    uf_desembaraco    varchar(2),
    data_desembaraco  date,
    via_transporte    numeric(2),
    valor_afrmm       numeric(15,2),
    intermedio        numeric(1),
    codigo_exportador varchar(60)
);
CREATE INDEX IF NOT EXISTS ix_item_nota_di_item ON kavro_nfe.item_nota_di (id_item_nota);
CREATE TABLE IF NOT EXISTS kavro_nfe.item_nota_di_adicao (
    id_item_nota_di_adicao  numeric(12) PRIMARY KEY,
    id_item_nota_di         numeric(12) NOT NULL,
    numero_adicao           numeric(3),
    sequencial_adicao       numeric(3),
    codigo_fabricante       varchar(60),
    valor_desconto          numeric(15,2)
);
CREATE INDEX IF NOT EXISTS ix_item_nota_di_adicao ON kavro_nfe.item_nota_di_adicao (id_item_nota_di);

-- Documents a note refers to, by kind (the nine reference groups of the
-- TX2 text: a complemented note, an indirect export, a returned note, the
-- documents of an inbound or an outbound note, a fiscal-printer coupon, a
-- coupon, a producer's note, a returned indirect export).
CREATE TABLE IF NOT EXISTS kavro_nfe.nota_fiscal_referenciada (
    id_nota_fiscal_referenciada  numeric(12) PRIMARY KEY,
    id_nota_fiscal               numeric(12) NOT NULL,
    tipo_referencia              varchar(20) NOT NULL CHECK (tipo_referencia IN ('COMPLEMENTO', 'EXPORTACAO_INDIRETA',
                                     'DEVOLUCAO', 'ENTRADA', 'SAIDA', 'ECF', 'CUPOM', 'PRODUTOR', 'DEVOLUCAO_EXP_IND')),
    chave_acesso                 varchar(44),
    codigo_uf                    numeric(2),
    ano_mes                      varchar(4),
    cnpj                         varchar(14),
    cpf                          varchar(11),
    inscricao_estadual           varchar(20),
    modelo                       varchar(2),
    serie                        varchar(3),
    numero                       numeric(9),
    numero_ecf                   numeric(3),
    numero_coo                   numeric(6)
);
CREATE INDEX IF NOT EXISTS ix_nota_fiscal_referenciada ON kavro_nfe.nota_fiscal_referenciada (id_nota_fiscal);

-- The instalments of a note's invoice.
CREATE TABLE IF NOT EXISTS kavro_nfe.nota_fiscal_duplicata (
    id_nota_fiscal_duplicata  numeric(12) PRIMARY KEY,
    id_nota_fiscal            numeric(12) NOT NULL,
    numero                    varchar(60),
    data_vencimento           date,
    valor                     numeric(15,2)
);
CREATE INDEX IF NOT EXISTS ix_nota_fiscal_duplicata ON kavro_nfe.nota_fiscal_duplicata (id_nota_fiscal);

-- KAVRO_NFE.NOTA_FISCAL_AUTORIZA_XML: the parties allowed to download the
-- note's XML.
CREATE SEQUENCE IF NOT EXISTS kavro_nfe.sq_nota_fiscal_autoriza_xml;
CREATE TABLE IF NOT EXISTS kavro_nfe.nota_fiscal_autoriza_xml (
    id_nota_fiscal_autoriza_xml  numeric(12) PRIMARY KEY DEFAULT nextval('kavro_nfe.sq_nota_fiscal_autoriza_xml'),
    id_nota_fiscal               numeric(12) NOT NULL,
    id_entidade                  numeric(10) NOT NULL,
    UNIQUE (id_nota_fiscal, id_entidade)
);

-- KAVRO_NFE.SQ_NUMERO_LOTE: one number per batch sent, never reused.
CREATE SEQUENCE IF NOT EXISTS kavro_nfe.sq_numero_lote;

-- Technical-note validity: from when a version of a technical note is in
-- force for a company, a document model and an environment letter ('P'
-- production, 'H' homologation).
CREATE TABLE IF NOT EXISTS kavro_pdv.datavigencianotatecnica (
    codigo_nota_tecnica  varchar(20) NOT NULL,
    codigo_empresa       numeric(4) NOT NULL,
    modelo_documento     varchar(2) NOT NULL,
    versao               numeric(6,2) NOT NULL,
    ambiente             char(1) NOT NULL,
    data_vigencia        timestamp(0) NOT NULL,
    PRIMARY KEY (codigo_nota_tecnica, codigo_empresa, modelo_documento, versao, ambiente)
);

-- KAVRO_PDV.DATAVIGENCIANOTATECNICA(note, company, model, version,
-- environment): the date and time from which it is in force; null when no
-- row says so. The environment is the first letter of its caption
-- ("Produção", "Homologação"); a caption that starts with the gateway's
-- code ("2 - Homologação") counts as its letter.
CREATE OR REPLACE FUNCTION kavro_pdv.datavigencianotatecnica(p_codigo varchar, p_empresa numeric, p_modelo varchar,
    p_versao numeric, p_ambiente varchar)
RETURNS timestamp(0) LANGUAGE sql STABLE AS $$
    SELECT v.data_vigencia
      FROM kavro_pdv.datavigencianotatecnica v
     WHERE v.codigo_nota_tecnica = p_codigo
       AND v.codigo_empresa = p_empresa
       AND v.modelo_documento = COALESCE(NULLIF(p_modelo, ''), '55')
       AND v.versao = p_versao
       AND v.ambiente = CASE upper(substr(p_ambiente, 1, 1)) WHEN '1' THEN 'P' WHEN '2' THEN 'H'
                             ELSE upper(substr(p_ambiente, 1, 1)) END
$$;

-- Whether that version is in force now (the server's clock).
CREATE OR REPLACE FUNCTION kavro_pdv.nota_tecnica_vigente(p_codigo varchar, p_empresa numeric, p_modelo varchar,
    p_versao numeric, p_ambiente varchar)
RETURNS boolean LANGUAGE sql STABLE AS $$
    SELECT COALESCE(kavro.sysdate() >= kavro_pdv.datavigencianotatecnica(p_codigo, p_empresa, p_modelo, p_versao,
                                                                          p_ambiente), false)
$$;

-- Export, fuel origin and card payment --------------------------------------------

-- The service item of a note (notes of origin 'A') and its drawback.
CREATE TABLE IF NOT EXISTS kavro_mat.item_nota_servico (
    id_item_nota_servico  numeric(12) PRIMARY KEY,
    codigo_material       numeric(10),
    quantidade            numeric(15,4),
    numero_drawnback      varchar(20)
);
-- Export rows of a service item, by inbound note (indirect export) or by
-- outgoing note (batch remittance).
CREATE TABLE IF NOT EXISTS kavro_mat.item_nota_exportacao (
    id_item_nota_exportacao   numeric(12) PRIMARY KEY,
    id_item_nota_servico      numeric(12) NOT NULL,
    sequencial_nota_entrada   numeric(10),
    id_nota_fiscal_remessa    numeric(12),
    numero_re                 varchar(20),
    quantidade                numeric(15,4)
);
ALTER TABLE kavro_ven.item_pedido
    ADD COLUMN IF NOT EXISTS codigo_produto_faturamento  numeric(10),
    ADD COLUMN IF NOT EXISTS numero_drawnback            varchar(20);
-- Export rows of an order item (invoicing notes, origin 'F').
CREATE TABLE IF NOT EXISTS kavro_ven.item_pedido_exportacao (
    id_item_pedido_exportacao  numeric(12) PRIMARY KEY,
    numero_pedido              numeric(10) NOT NULL,
    sequencial_item            numeric(5) NOT NULL,
    sequencial_nota_entrada    numeric(10),
    id_nota_fiscal_remessa     numeric(12),
    numero_re                  varchar(20),
    quantidade                 numeric(15,4)
);
-- Containers of an order's product and their indirect-export rows.
CREATE TABLE IF NOT EXISTS kavro_ven.container_produto (
    id_container_produto  numeric(12) PRIMARY KEY,
    numero_pedido         numeric(10) NOT NULL,
    codigo_produto        numeric(10) NOT NULL,
    numero_container      varchar(20),
    drawback              varchar(20),
    numero_re             varchar(20),
    exportacao_indireta   numeric(1) DEFAULT 0
);
CREATE TABLE IF NOT EXISTS kavro_ven.container_export_indireta (
    id_container_export_indireta  numeric(12) PRIMARY KEY,
    id_container_produto          numeric(12) NOT NULL,
    sequencial_nota_entrada       numeric(10),
    numero_re                     varchar(20)
);
-- The fuel-origin rows of a product: imported or national, the producer's
-- state and its share.
CREATE TABLE IF NOT EXISTS kavro_ven.produto_origem_combustivel (
    id_produto_origem_combustivel  numeric(12) PRIMARY KEY,
    codigo_produto                 numeric(10) NOT NULL,
    indicador_exportacao           numeric(1),
    uf_origem_produtor             varchar(2),
    percentual_origem_uf           numeric(7,4)
);
-- Card acquirers, by the integration kind of the collection species.
CREATE TABLE IF NOT EXISTS kavro_fin.credenciadora_cartao (
    tipo_integracao_api  numeric(4) PRIMARY KEY,
    descricao            varchar(60),
    cnpj                 varchar(14)
);

-- The views: quoted aliases keep the TX2 names' case ------------------------------

-- The note's header. The first four columns are those of the manager's view
-- (db/832); the TX2 names follow in the order of the text; the decisions
-- that depend on the send (the intermediary indicator, the carrier, the
-- ICMS totals, the technical responsible) are taken by the tag query.
CREATE OR REPLACE VIEW kavro_nfe.vw_nfe2 AS
    SELECT nf.id_nota_fiscal,
           nf.codigo_empresa,
           regexp_replace(coalesce(e.cnpj, ''), '[^0-9]', '', 'g') AS cnpj_emitente,
           CASE WHEN nf.situacao = 'X' THEN 0 ELSE 1 END AS visualizar,
           nf.chave_acesso,
           trim(COALESCE(p.versao_xml, '4.00')) AS versao_xml,
           'NFe' || nf.chave_acesso AS "ID_A03",
           est.codigo_orgao_sefaz::text AS "cUF_B02",
           COALESCE(lpad(nf.codigo_numerico::text, 8, '0'), nf.id_nota_fiscal::text) AS "cNF_B03",
           NULLIF(trim(nf.natureza_operacao), '') AS "natOp_B04",
           COALESCE(mdl.codigo, cmdl.codigo, NULLIF(trim(nf.modelo), ''), '55') AS "mod_B06",
           nf.serie AS "serie_B07",
           nf.numero_documento::text AS "nNF_B08",
           to_char(nf.data_emissao, 'YYYY-MM-DD') AS "dEmi_B09",
           to_char(nf.data_emissao, 'YYYY-MM-DD"T"HH24:MI:SS') || COALESCE(e.fuso_horario, '-03:00') AS "dhEmi_B09",
           to_char(nf.data_saida_entrada, 'YYYY-MM-DD') AS "dSaiEnt_B10",
           to_char(nf.data_saida_entrada, 'YYYY-MM-DD') || 'T' || COALESCE(nf.hora_saida_entrada, '00:00:00')
               || COALESCE(e.fuso_horario, '-03:00') AS "dhSaiEnt_B10",
           nf.hora_saida_entrada AS "hSaiEnt_B10a",
           nf.tipo_documento::text AS "tpNF_B11",
           e.codigo_municipio::text AS "cMunFG_B12",
           '1' AS "tpImp_B21",
           nf.forma_emissao::text AS "tpEmis_B22",
           substr(nf.chave_acesso, 44, 1) AS "cDV_B23",
           COALESCE(p.identificacao_ambiente_nfe, 2)::text AS "tpAmb_B24",
           COALESCE(nf.finalidade_emissao, 1)::text AS "finNFe_B25",
           CASE WHEN COALESCE(cli.consumidor_final, 0) = 1 OR COALESCE(nf.valor_icms_uf_dest, 0) > 0
                     OR NULLIF(trim(cli.inscricao_estadual), '') IS NULL
                     OR cli.indicador_ie_destinatario IN (9, 2) THEN '1' ELSE '0' END AS "indFinal_B25a",
           CASE WHEN nf.finalidade_emissao IN (2, 3) THEN '0' ELSE '9' END AS "indPres_B25b",
           '0' AS "procEmi_B26",
           COALESCE(p.versao_processo, 'Valtrino 1.0') AS "verProc_B27",
           CASE WHEN nf.forma_emissao <> 1 THEN to_char(nf.data_contingencia, 'YYYY-MM-DD"T"HH24:MI:SS')
                                                || COALESCE(e.fuso_horario, '-03:00') END AS "dhCont_B28",
           CASE WHEN nf.forma_emissao <> 1 THEN NULLIF(trim(nf.contingencia_justificativa), '') END AS "xJust_B29",
           CASE WHEN e.tipo_pessoa <> 'F' THEN NULLIF(kavro.so_numero(e.cnpj), '') END AS "CNPJ_C02",
           CASE WHEN e.tipo_pessoa = 'F' THEN NULLIF(kavro.so_numero(e.cnpj), '') END AS "CPF_C02a",
           e.razao_social AS "xNome_C03",
           NULLIF(trim(e.nome_fantasia), '') AS "xFant_C04",
           e.endereco AS "xLgr_C06",
           e.numero AS "nro_C07",
           NULLIF(trim(e.complemento), '') AS "xCpl_C08",
           e.bairro AS "xBairro_C09",
           e.codigo_municipio::text AS "cMun_C10",
           e.cidade AS "xMun_C11",
           e.uf::text AS "UF_C12",
           NULLIF(kavro.so_numero(e.cep), '') AS "CEP_C13",
           '1058' AS "cPais_C14",
           'BRASIL' AS "xPais_C15",
           NULLIF(kavro.so_numero(e.fone), '') AS "fone_C16",
           NULLIF(kavro.so_numero(e.inscricao_estadual), '') AS "IE_C17",
           NULLIF(kavro.so_numero(e.inscricao_estadual_st), '') AS "IEST_C18",
           COALESCE(e.crt, 3)::text AS "CRT_C21",
           CASE WHEN NULLIF(kavro.so_numero(dest.cpf_cnpj), '') IS NULL OR dest.uf = 'EX' THEN ' '
                WHEN length(kavro.so_numero(dest.cpf_cnpj)) = 14 THEN kavro.so_numero(dest.cpf_cnpj) END AS "CNPJ_E02",
           CASE WHEN dest.uf <> 'EX' AND length(kavro.so_numero(dest.cpf_cnpj)) = 11
                THEN kavro.so_numero(dest.cpf_cnpj) END AS "CPF_E03",
           CASE WHEN dest.uf = 'EX' THEN COALESCE(NULLIF(trim(cli.id_estrangeiro), ''), ' ') END AS "idEstrangeiro_E03a",
           dest.nome AS "xNome_E04",
           COALESCE(cli.indicador_ie_destinatario,
                    CASE WHEN dest.uf = 'EX' OR NULLIF(kavro.so_numero(cli.inscricao_estadual), '') IS NULL THEN 9
                         ELSE 1 END)::text AS "indIEDest_E16a",
           dest.endereco AS "xLgr_E06",
           dest.numero AS "nro_E07",
           NULLIF(trim(dest.complemento_endereco), '') AS "xCpl_E08",
           dest.bairro AS "xBairro_E09",
           CASE WHEN dest.uf = 'EX' THEN '9999999' ELSE cli.codigo_municipio_ibge::text END AS "cMun_E10",
           CASE WHEN dest.uf = 'EX' THEN 'EXTERIOR' ELSE dest.cidade END AS "xMun_E11",
           dest.uf AS "UF_E12",
           CASE WHEN dest.uf <> 'EX' THEN NULLIF(kavro.so_numero(dest.cep), '') END AS "CEP_E13",
           COALESCE(cli.codigo_pais, 1058)::text AS "cPais_E14",
           COALESCE(cli.nome_pais, 'BRASIL') AS "xPais_E15",
           NULLIF(kavro.so_numero(dest.fone), '') AS "fone_E16",
           CASE WHEN cli.indicador_ie_destinatario = 1 OR (cli.indicador_ie_destinatario IS NULL AND dest.uf <> 'EX')
                THEN NULLIF(kavro.so_numero(cli.inscricao_estadual), '') END AS "IE_E17",
           NULLIF(kavro.so_numero(cli.suframa), '') AS "ISUF_E18",
           NULLIF(trim(dest.e_mail), '') AS "email_E19",
           to_char(nf.base_icms, 'FM999999999999990.00') AS "vBC_W03",
           to_char(nf.valor_icms, 'FM999999999999990.00') AS "vICMS_W04",
           to_char(nf.valor_icms_desonerado, 'FM999999999999990.00') AS "vICMSDeson_W04a",
           to_char(nf.base_icms_st, 'FM999999999999990.00') AS "vBCST_W05",
           to_char(nf.valor_icms_st, 'FM999999999999990.00') AS "vST_W06",
           to_char(nf.valor_fcp_st, 'FM999999999999990.00') AS "vFCPST_W06A",
           to_char(nf.valor_fcp_st_retido, 'FM999999999999990.00') AS "vFCPSRRet_W06B",
           to_char(nf.valor_icms_mono, 'FM999999999999990.00') AS "vICMSMono_W06c",
           to_char(nf.valor_icms_mono_reten, 'FM999999999999990.00') AS "vICMSMonoReten_W06d",
           to_char(nf.valor_icms_mono_ret, 'FM999999999999990.00') AS "vICMSMonoRet_W06e",
           to_char(nf.valor_produtos, 'FM999999999999990.00') AS "vProd_W07",
           to_char(nf.valor_frete, 'FM999999999999990.00') AS "vFrete_W08",
           to_char(nf.valor_seguro, 'FM999999999999990.00') AS "vSeg_W09",
           to_char(nf.valor_desconto, 'FM999999999999990.00') AS "vDesc_W10",
           to_char(nf.valor_ii, 'FM999999999999990.00') AS "vII_W11",
           to_char(nf.valor_ipi, 'FM999999999999990.00') AS "vIPI_W12",
           to_char(nf.valor_ipi_devolvido, 'FM999999999999990.00') AS "vIPIDevol_W12a",
           to_char(nf.valor_pis, 'FM999999999999990.00') AS "vPIS_W13",
           to_char(nf.valor_cofins, 'FM999999999999990.00') AS "vCOFINS_W14",
           to_char(nf.valor_outras_despesas, 'FM999999999999990.00') AS "vOutro_W15",
           to_char(nf.valor_total, 'FM999999999999990.00') AS "vNF_W16",
           to_char(nf.valor_total_tributos, 'FM999999999999990.00') AS "vTotTrib_W16a",
           COALESCE(nf.modalidade_frete, 9)::text AS "modFrete_X02",
           CASE WHEN length(kavro.so_numero(tr.cgc)) = 14 THEN kavro.so_numero(tr.cgc) END AS "CNPJ_X04",
           CASE WHEN length(kavro.so_numero(tr.cgc)) = 11 THEN kavro.so_numero(tr.cgc) END AS "CPF_X05",
           tr.razao_social AS "xNome_X06",
           NULLIF(kavro.so_numero(tr.inscricao_estadual), '') AS "IE_X07",
           NULLIF(trim(concat_ws(', ', NULLIF(trim(tr.endereco), ''), NULLIF(trim(tr.numero), ''))), '') AS "xEnder_X08",
           tr.cidade AS "xMun_X09",
           tr.uf AS "UF_X10",
           nf.placa_veiculo AS "placa_X19",
           nf.uf_veiculo AS "UF_X20",
           nf.rntc AS "RNTC_X21",
           nf.placa_reboque AS "placa_X23",
           nf.uf_reboque AS "UF_X24",
           nf.quantidade_volumes::text AS "qVol_X27",
           nf.especie_volume AS "esp_X28",
           nf.marca_volume AS "marca_X29",
           to_char(nf.peso_liquido, 'FM999999999990.000') AS "pesoL_X31",
           to_char(nf.peso_bruto, 'FM999999999990.000') AS "pesoB_X32",
           nf.numero_lacre AS "nLacre_X34",
           NULLIF(trim(nf.informacoes_complementares), '') AS "infCpl_Z03",
           CASE WHEN dest.uf = 'EX' THEN '3' WHEN dest.uf = e.uf THEN '1' ELSE '2' END AS "idDest_B11a",
           to_char(nf.valor_fcp_uf_dest, 'FM999999999999990.00') AS "vFCPUFDest_W04c",
           to_char(nf.valor_icms_uf_dest, 'FM999999999999990.00') AS "vICMSUFDest_W04e",
           to_char(nf.valor_icms_uf_remet, 'FM999999999999990.00') AS "vICMSUFRemet_W04g",
           to_char(nf.valor_fcp, 'FM999999999999990.00') AS "vFCP_W04H",
           to_char(nf.valor_servico_transp, 'FM999999999999990.00') AS "vServ_X12",
           to_char(nf.base_icms_ret_transp, 'FM999999999999990.00') AS "vBCRet_X13",
           to_char(nf.aliquota_icms_ret_transp, 'FM990.0000') AS "pICMSRet_X14",
           to_char(nf.valor_icms_ret_transp, 'FM999999999999990.00') AS "vICMSRet_X15",
           nf.cfop_transp AS "CFOP_X16",
           nf.codigo_municipio_transp::text AS "cMunFG_X17",
           p.resp_tecnico_cnpj AS "CNPJ_ZD02",
           p.resp_tecnico_contato AS "XCONTATO_ZD04",
           p.resp_tecnico_email AS "EMAIL_ZD05",
           p.resp_tecnico_fone AS "FONE_ZD06",
           p.id_csrt_resp_tecnico AS "idCSRT_ZD08",
           -- what the send's decisions read
           COALESCE(p.envia_hash_resp_tecnico, 0) AS envia_hash_resp_tecnico,
           COALESCE(e.crt, 3) AS crt,
           nf.base_icms AS base_icms_nota,
           cat.cnpj_intermediador,
           nf.sequencial_transportadora
      FROM kavro_nfe.nota_fiscal nf
      LEFT JOIN kavro_fis.empresa e ON e.codigo_empresa = nf.codigo_empresa
      LEFT JOIN kavro_mat.estado est ON est.uf = e.uf
      LEFT JOIN kavro_nfe.parametros p ON p.codigo_empresa = nf.codigo_empresa
      LEFT JOIN kavro_ven.entidade dest ON dest.id_entidade = nf.id_entidade_dest
      LEFT JOIN kavro_fin.cliente cli ON cli.id_entidade = nf.id_entidade_dest
      LEFT JOIN kavro_ven.transportadora tr ON tr.sequencial_transportadora = nf.sequencial_transportadora
      LEFT JOIN kavro_ven.categoria_pedido cat ON cat.sequencial_categoria_pedido = nf.categoria
      LEFT JOIN kavro_fis.modelo_documento_efd mdl ON mdl.id_modelo_documento_efd = nf.id_modelo_documento_efd
      LEFT JOIN kavro_fis.modelo_documento_efd cmdl ON cmdl.id_modelo_documento_efd = cat.id_modelo_documento_efd;

-- The note's items, in the order of the text; the decisions that depend on
-- the send (the bar codes, the QXRMOLT boxes) are the tag query's.
CREATE OR REPLACE VIEW kavro_nfe.vw_item_nfe2 AS
    SELECT i.id_item_nota,
           i.id_nota_fiscal,
           i.id_integracao_monitoramento,
           i.numero_item,
           i.cst_icms,
           i.quantidade,
           i.valor_unitario,
           i.quantidade_embalagem,
           i.apuracao_quantidade_expedida,
           i.tipo_devolucao,
           NULLIF(trim(i.dun14), '') AS dun14,
           NULLIF(trim(i.ean), '') AS ean,
           CASE WHEN pr.padrao_ean = '14' THEN NULLIF(trim(pr.ean), '') END AS ean_produto_14,
           i.numero_item::text AS "nItem_H02",
           i.codigo_produto::text AS "cProd_I02",
           i.codigo_barras AS "cBarra_I03a",
           CASE WHEN NULLIF(trim(i.codigo_produto_cliente), '') IS NOT NULL
                THEN trim(i.codigo_produto_cliente) || ' - ' || i.descricao ELSE i.descricao END AS "xProd_I04",
           i.ncm AS "NCM_I05",
           i.cest AS "CEST_I05c",
           i.indicador_escala AS "indEscala_I05d",
           i.cnpj_fabricante AS "CNPJFab_I05e",
           i.codigo_beneficio AS "cBenef_I05f",
           i.extipi AS "EXTIPI_I06",
           i.cfop AS "CFOP_I08",
           i.unidade_medida AS "uCom_I09",
           to_char(i.quantidade, 'FM99999999990.0000') AS "qCom_I10",
           to_char(i.valor_unitario, 'FM99999999990.0000000000') AS "vUnCom_I10a",
           to_char(i.valor_total, 'FM999999999999990.00') AS "vProd_I11",
           COALESCE(NULLIF(trim(i.ean_tributavel), ''), 'SEM GTIN') AS "cEANTrib_I12",
           i.codigo_barras_tributavel AS "cBarraTrib_I71",
           COALESCE(i.unidade_tributavel, i.unidade_medida) AS "uTrib_I13",
           to_char(COALESCE(i.quantidade_tributavel, i.quantidade), 'FM99999999990.0000') AS "qTrib_I14",
           to_char(COALESCE(i.valor_unitario_tributavel, i.valor_unitario), 'FM99999999990.0000000000') AS "vUnTrib_I14a",
           to_char(NULLIF(i.valor_frete, 0), 'FM999999999999990.00') AS "vFrete_I15",
           to_char(NULLIF(i.valor_seguro, 0), 'FM999999999999990.00') AS "vSeg_I16",
           to_char(NULLIF(i.valor_desconto, 0), 'FM999999999999990.00') AS "vDesc_I17",
           to_char(NULLIF(i.valor_outros, 0), 'FM999999999999990.00') AS "vOutro_I17a",
           '1' AS "indTot_I17b",
           NULLIF(trim(i.informacoes_adicionais), '') AS "infAdProd_V01",
           substr(i.cst_icms, 1, 1) AS "orig_N11",
           CASE WHEN i.csosn IS NULL THEN substr(i.cst_icms, 2, 2) END AS "CST_N12",
           i.modalidade_bc::text AS "modBC_N13",
           to_char(i.reducao_bc, 'FM990.0000') AS "pRedBC_N14",
           to_char(i.base_icms, 'FM999999999999990.00') AS "vBC_N15",
           to_char(i.aliquota_icms, 'FM990.0000') AS "pICMS_N16",
           to_char(i.valor_icms, 'FM999999999999990.00') AS "vICMS_N17",
           to_char(i.base_fcp, 'FM999999999999990.00') AS "vBCFCP_N17a",
           to_char(i.aliquota_fcp, 'FM990.0000') AS "pFCP_N17b",
           to_char(i.valor_fcp, 'FM999999999999990.00') AS "vFCP_N17c",
           i.modalidade_bc_st::text AS "modBCST_N18",
           to_char(i.mva_st, 'FM990.0000') AS "pMVAST_N19",
           to_char(i.base_icms_st, 'FM999999999999990.00') AS "vBCST_N21",
           to_char(i.aliquota_icms_st, 'FM990.0000') AS "pICMSST_N22",
           to_char(i.valor_icms_st, 'FM999999999999990.00') AS "vICMSST_N23",
           to_char(i.valor_icms_desonerado, 'FM999999999999990.00') AS "vICMSDeson_N28a",
           i.motivo_desoneracao::text AS "motDesICMS_N28",
           to_char(i.quantidade_bc_mono, 'FM99999999990.0000') AS "qBCMono_N37a",
           to_char(i.aliquota_adrem_mono, 'FM99999999990.0000') AS "adRemICMS_N37b",
           to_char(i.valor_icms_mono, 'FM999999999999990.00') AS "vICMSMono_N37c",
           to_char(i.quantidade_bc_mono_ret, 'FM99999999990.0000') AS "qBCMonoRet_N43a",
           to_char(i.aliquota_adrem_mono_ret, 'FM99999999990.0000') AS "adRemICMSRet_N44",
           to_char(i.valor_icms_mono_ret, 'FM999999999999990.00') AS "vICMSMonoRet_N45",
           i.csosn AS "CSOSN_N12a",
           to_char(i.aliquota_credito_sn, 'FM990.0000') AS "pCredSN_N29",
           to_char(i.valor_credito_sn, 'FM999999999999990.00') AS "vCredICMSSN_N30",
           i.enquadramento_ipi AS "cEnq_O06",
           i.cst_ipi AS "CST_O09",
           to_char(i.base_ipi, 'FM999999999999990.00') AS "vBC_O10",
           to_char(i.aliquota_ipi, 'FM990.0000') AS "pIPI_O13",
           to_char(i.valor_ipi, 'FM999999999999990.00') AS "vIPI_O14",
           to_char(i.base_ii, 'FM999999999999990.00') AS "vBC_P02",
           to_char(i.despesas_aduaneiras, 'FM999999999999990.00') AS "vDespAdu_P03",
           to_char(i.valor_ii, 'FM999999999999990.00') AS "vII_P04",
           to_char(i.valor_iof, 'FM999999999999990.00') AS "vIOF_P05",
           i.cst_pis AS "CST_Q06",
           to_char(i.base_pis, 'FM999999999999990.00') AS "vBC_Q07",
           to_char(i.aliquota_pis, 'FM990.0000') AS "pPIS_Q08",
           to_char(i.valor_pis, 'FM999999999999990.00') AS "vPIS_Q09",
           i.cst_cofins AS "CST_S06",
           to_char(i.base_cofins, 'FM999999999999990.00') AS "vBC_S07",
           to_char(i.aliquota_cofins, 'FM990.0000') AS "pCOFINS_S08",
           to_char(i.valor_cofins, 'FM999999999999990.00') AS "vCOFINS_S11",
           i.codigo_anp AS "cProdANP_L102",
           i.uf_consumo AS "UFCons_L120",
           i.uf_consumo AS "UFCons_LA06",
           i.codigo_anp AS "cProdANP_LA02",
           i.descricao_anp AS "descANP_LA03",
           to_char(i.percentual_biodiesel, 'FM990.0000') AS "pBio_LA17",
           to_char(i.valor_total_tributos, 'FM999999999999990.00') AS "vTotTrib_M02",
           i.numero_recopi AS "nRECOPI_LB01",
           to_char(i.base_icms_uf_dest, 'FM999999999999990.00') AS "vBCUFDest_NA03",
           to_char(i.aliquota_fcp_uf_dest, 'FM990.0000') AS "pFCPUFDest_NA05",
           to_char(i.aliquota_icms_uf_dest, 'FM990.0000') AS "pICMSUFDest_NA07",
           to_char(i.aliquota_icms_interestadual, 'FM990.00') AS "pICMSInter_NA09",
           to_char(i.valor_icms_uf_dest, 'FM999999999999990.00') AS "vICMSUFDest_NA15",
           to_char(i.valor_icms_uf_remet, 'FM999999999999990.00') AS "vICMSUFRemet_NA17",
           i.pedido_cliente AS "xPED_I30",
           i.item_pedido_cliente::text AS "nItemPed_I31",
           i.pedido_cliente AS "xPED_I60",
           i.item_pedido_cliente::text AS "nItemPed_I61"
      FROM kavro_nfe.item_nota i
      LEFT JOIN kavro_ven.produto pr ON pr.codigo_produto = i.codigo_produto;

-- The note's invoice and its instalments: one row per instalment, the
-- invoice's fields repeated on each.
CREATE OR REPLACE VIEW kavro_nfe.vw_fatura2 AS
    SELECT nf.id_nota_fiscal,
           p.identificacao_ambiente_nfe,
           nf.data_emissao,
           d.numero,
           d.data_vencimento,
           d.valor AS valor_parcela,
           COALESCE(NULLIF(trim(nf.numero_fatura), ''), nf.numero_documento::text) AS "nFat_Y03",
           to_char(COALESCE(nf.valor_fatura, nf.valor_total), 'FM999999999999990.00') AS "vOrig_Y04",
           to_char(COALESCE(nf.desconto_fatura, 0), 'FM999999999999990.00') AS "vDesc_Y05",
           to_char(COALESCE(nf.valor_fatura, nf.valor_total) - COALESCE(nf.desconto_fatura, 0),
                   'FM999999999999990.00') AS "vLiq_Y06",
           to_char(d.data_vencimento, 'YYYY-MM-DD') AS "dVenc_Y09",
           to_char(d.valor, 'FM999999999999990.00') AS "vDup_Y10"
      FROM kavro_nfe.nota_fiscal nf
      JOIN kavro_nfe.nota_fiscal_duplicata d ON d.id_nota_fiscal = nf.id_nota_fiscal
      LEFT JOIN kavro_nfe.parametros p ON p.codigo_empresa = nf.codigo_empresa;

-- The note packages' stand-ins ------------------------------------------------------
-- Each call is recorded (routine, note, arguments) for the tests to read.
CREATE SEQUENCE IF NOT EXISTS kavro_nfe.sq_chamada_pacote_nfe;
CREATE TABLE IF NOT EXISTS kavro_nfe.chamada_pacote_nfe (
    id_chamada_pacote_nfe  numeric(12) PRIMARY KEY DEFAULT nextval('kavro_nfe.sq_chamada_pacote_nfe'),
    rotina                 varchar(60) NOT NULL,
    id_nota_fiscal         numeric(12),
    argumentos             varchar(400),
    momento                timestamp(0) DEFAULT kavro.sysdate()
);

-- PKG_NOTA_FISCAL.SETARFORMAEMISSAO: the note's emission form and the
-- contingency reason (and the time of the contingency) for a form other
-- than normal.
CREATE OR REPLACE FUNCTION kavro_nfe.pkg_nota_fiscal__setarformaemissao(p_id_nota numeric, p_forma_emissao numeric,
    p_justificativa varchar) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_nfe.chamada_pacote_nfe (rotina, id_nota_fiscal, argumentos)
    VALUES ('setarformaemissao', p_id_nota, p_forma_emissao::text || '|' || COALESCE(p_justificativa, ''));
    UPDATE kavro_nfe.nota_fiscal
       SET forma_emissao = p_forma_emissao,
           contingencia_justificativa = CASE WHEN p_forma_emissao = 1 THEN NULL ELSE p_justificativa END,
           data_contingencia = CASE WHEN p_forma_emissao = 1 THEN NULL ELSE kavro.sysdate() END
     WHERE id_nota_fiscal = p_id_nota;
END
$$;

-- PKG_NOTA_FISCAL.DENEGAR_NFE_FACADE: the note denied ('G').
CREATE OR REPLACE FUNCTION kavro_nfe.pkg_nota_fiscal__denegar_nfe_facade(p_id_nota numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_nfe.chamada_pacote_nfe (rotina, id_nota_fiscal) VALUES ('denegar_nfe_facade', p_id_nota);
    UPDATE kavro_nfe.nota_fiscal SET situacao = 'G' WHERE id_nota_fiscal = p_id_nota;
END
$$;

-- PKG_NOTA_FISCAL.VALIDAREGRATRANSPORTADORA: the carrier rule of the note
-- (here only recorded; a missing note is an error).
CREATE OR REPLACE FUNCTION kavro_nfe.pkg_nota_fiscal__validaregratransportadora(p_id_nota numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_nfe.chamada_pacote_nfe (rotina, id_nota_fiscal) VALUES ('validaregratransportadora', p_id_nota);
    IF NOT EXISTS (SELECT 1 FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = p_id_nota) THEN
        RAISE EXCEPTION 'Nota fiscal % não encontrada', p_id_nota;
    END IF;
END
$$;

-- PKG_NOTA_FISCAL.GERAR_NFE(sequencial_nota, origem, flag): rebuilds the
-- note of that origin's document. Here the note's rows are the stand-in's
-- data: the call is recorded and the note's key made when missing.
CREATE OR REPLACE FUNCTION kavro_nfe.pkg_nota_fiscal__gerar_nfe(p_sequencial_nota numeric, p_origem varchar,
    p_flag numeric) RETURNS void LANGUAGE plpgsql AS $$
DECLARE v_id numeric;
BEGIN
    SELECT nf.id_nota_fiscal INTO v_id
      FROM kavro_nfe.nota_fiscal nf
     WHERE nf.sequencial_nota = p_sequencial_nota AND nf.origem = p_origem
     ORDER BY nf.id_nota_fiscal
     LIMIT 1;
    INSERT INTO kavro_nfe.chamada_pacote_nfe (rotina, id_nota_fiscal, argumentos)
    VALUES ('gerar_nfe', v_id, p_sequencial_nota::text || '|' || COALESCE(p_origem, '') || '|' || COALESCE(p_flag::text, ''));
    UPDATE kavro_nfe.nota_fiscal nf
       SET chave_acesso = kavro_nfe.gera_chave_acesso(est.codigo_orgao_sefaz, nf.data_emissao::date, e.cnpj,
                              COALESCE(NULLIF(nf.modelo, ''), '55')::numeric, nf.serie::numeric, nf.numero_documento,
                              nf.forma_emissao, COALESCE(nf.codigo_numerico, nf.numero_documento))
      FROM kavro_fis.empresa e
      JOIN kavro_mat.estado est ON est.uf = e.uf
     WHERE nf.id_nota_fiscal = v_id
       AND e.codigo_empresa = nf.codigo_empresa
       AND nf.chave_acesso IS NULL;
END
$$;

-- PKG_ITEM_NOTA.GERAR_ITEM_NFE(item, origem, flag): rebuilds one item of
-- the note (recorded only).
CREATE OR REPLACE FUNCTION kavro_nfe.pkg_item_nota__gerar_item_nfe(p_item numeric, p_origem varchar, p_flag numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_nfe.chamada_pacote_nfe (rotina, argumentos)
    VALUES ('gerar_item_nfe', p_item::text || '|' || COALESCE(p_origem, '') || '|' || COALESCE(p_flag::text, ''));
END
$$;
