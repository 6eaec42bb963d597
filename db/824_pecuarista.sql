-- The livestock producer role: the producer row of an entity (tax data of
-- the cattle seller), its signature cards, its documents (some fed by the
-- NicePlanet livestock-compliance service) and the lawsuits that suspend its
-- social-security contribution.

ALTER TABLE kavro_pec.pecuarista
    ADD COLUMN IF NOT EXISTS cpf_cnpj                  varchar(20),
    ADD COLUMN IF NOT EXISTS cnpj                      varchar(20),
    ADD COLUMN IF NOT EXISTS possui_cnpj               numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_cnpj_sefaz        numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS destaca_funrural          numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS incidencia_funrural       varchar(1) DEFAULT 'R',
    ADD COLUMN IF NOT EXISTS aliquota_funrural         numeric(5,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tipo_pessoa               varchar(1),
    ADD COLUMN IF NOT EXISTS previdencia_contribuicao  varchar(2) DEFAULT '1',
    ADD COLUMN IF NOT EXISTS nr_lote_inicial           numeric(10) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS nr_lote_final             numeric(10) DEFAULT 0;
CREATE SEQUENCE IF NOT EXISTS kavro_pec.sq_pecuarista START 1000;
CREATE UNIQUE INDEX IF NOT EXISTS pecuarista_entidade ON kavro_pec.pecuarista (id_entidade);

-- The acquisition indicators of the social-security contribution.
CREATE TABLE IF NOT EXISTS kavro_pec.indicador_aquisicao_pec (
    codigo     varchar(2) PRIMARY KEY,
    descricao  varchar(200) NOT NULL
);
CREATE OR REPLACE VIEW kavro_pec.v_indicador_aquisicao_pec AS
    SELECT codigo, descricao FROM kavro_pec.indicador_aquisicao_pec;

-- Document types and results of the livestock-compliance service.
CREATE TABLE IF NOT EXISTS kavro_pec.tipo_doc_pecuarista_smgeo (
    codigo     numeric(4) PRIMARY KEY,
    descricao  varchar(100) NOT NULL
);
CREATE OR REPLACE VIEW kavro_pec.v_tipo_doc_pecuarista_smgeo AS
    SELECT codigo, descricao FROM kavro_pec.tipo_doc_pecuarista_smgeo;
CREATE TABLE IF NOT EXISTS kavro_pec.result_doc_pecuarista_smgeo (
    codigo     varchar(4) PRIMARY KEY,
    descricao  varchar(100) NOT NULL
);
CREATE OR REPLACE VIEW kavro_pec.v_result_doc_pecuarista_smgeo AS
    SELECT codigo, descricao FROM kavro_pec.result_doc_pecuarista_smgeo;

-- Signature cards: the card in force has no data_vigencia; a newer card
-- ends it with the server's time.
CREATE SEQUENCE IF NOT EXISTS kavro_pec.sq_pecuarista_assinatura START 1000;
CREATE TABLE IF NOT EXISTS kavro_pec.pecuarista_assinatura (
    id_pecuarista_assinatura   numeric(12) PRIMARY KEY,
    id_pecuarista              numeric(10) NOT NULL REFERENCES kavro_pec.pecuarista,
    usuario                    varchar(30),
    data_inclusao              timestamp(0),
    data_vigencia              timestamp(0),
    cartao_assinatura_nome     varchar(255),
    cartao_assinatura_arquivo  bytea
);
CREATE INDEX IF NOT EXISTS pecuarista_assinatura_pec ON kavro_pec.pecuarista_assinatura (id_pecuarista);

-- Documents; a document of the service (id_integracao) is only marked
-- deleted (excluido 1).
CREATE SEQUENCE IF NOT EXISTS kavro_pec.sq_pecuarista_documentos START 1000;
CREATE TABLE IF NOT EXISTS kavro_pec.pecuarista_documentos (
    id_pecuarista_documentos  numeric(12) PRIMARY KEY,
    id_pecuarista             numeric(10) NOT NULL REFERENCES kavro_pec.pecuarista,
    descricao                 varchar(200),
    tipo                      numeric(4),
    data_validade             date,
    resultado                 varchar(4),
    data_emissao_certidao     timestamp(0),
    nome_arquivo              varchar(255),
    arquivo                   bytea,
    url_retorno_niceplanet    varchar(1000),
    id_integracao             numeric(12) DEFAULT 0,
    excluido                  numeric(1) DEFAULT 0 NOT NULL
);
CREATE INDEX IF NOT EXISTS pecuarista_documentos_pec ON kavro_pec.pecuarista_documentos (id_pecuarista);

-- The REINF lawsuit register of the fiscal area (read here) and the
-- producer's links to it; a lawsuit is linked once per producer.
CREATE TABLE IF NOT EXISTS kavro_fis.reinf_processo (
    id_reinf_processo     numeric(10) PRIMARY KEY,
    numero_processo       varchar(30) NOT NULL,
    codigo_tipo_processo  varchar(2),
    codigo_empresa        numeric(4),
    inicio_validade       date,
    fim_validade          date
);
CREATE TABLE IF NOT EXISTS kavro_fis.reinf_tipo_processo (
    codigo     varchar(2) PRIMARY KEY,
    descricao  varchar(60) NOT NULL
);
CREATE OR REPLACE VIEW kavro_fis.v_reinf_tipo_processo AS
    SELECT codigo, descricao FROM kavro_fis.reinf_tipo_processo;
CREATE SEQUENCE IF NOT EXISTS kavro_pec.sq_pecuarista_proc_judicial START 1000;
CREATE TABLE IF NOT EXISTS kavro_pec.pecuarista_processo_judicial (
    id_pecuarista_proc_judicial  numeric(12) PRIMARY KEY,
    id_pecuarista                numeric(10) NOT NULL REFERENCES kavro_pec.pecuarista,
    id_reinf_processo            numeric(10) NOT NULL REFERENCES kavro_fis.reinf_processo,
    UNIQUE (id_pecuarista, id_reinf_processo)
);

-- Slaughter batches reserved per producer ("Lotes Abates Reservados").
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS lotes_abate_manual_reservados  numeric(1) DEFAULT 0;

-- KAVRO_VEN.PKG_ENTIDADE.PA_CALCULAR_DV_11_A: the check digit of a
-- Paraguayan RUC by the tax authority's (SET) base-11 rule: a letter counts
-- as its character code, weights 2 to 11 from the right (starting again at
-- 2), a remainder above 1 gives 11 minus it, else 0.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_entidade__pa_calcular_dv_11_a(p_numero varchar) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v_numero varchar := '';
    v_c      varchar;
    v_total  numeric := 0;
    v_k      integer := 2;
    v_resto  numeric;
BEGIN
    FOR i IN 1 .. coalesce(length(p_numero), 0) LOOP
        v_c := upper(substr(p_numero, i, 1));
        v_numero := v_numero || CASE WHEN v_c ~ '[0-9]' THEN v_c ELSE ascii(v_c)::text END;
    END LOOP;
    FOR i IN REVERSE length(v_numero) .. 1 LOOP
        IF v_k > 11 THEN
            v_k := 2;
        END IF;
        v_total := v_total + substr(v_numero, i, 1)::numeric * v_k;
        v_k := v_k + 1;
    END LOOP;
    v_resto := mod(v_total, 11);
    RETURN CASE WHEN v_resto > 1 THEN 11 - v_resto ELSE 0 END;
END
$$;
