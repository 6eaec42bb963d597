-- The satellite windows of the document manager: correction letters, the
-- events of an NF-e, number disabling and the taxpayer-registry cache.

-- Correction letters. The purchase-invoice list may have created the table
-- (db/831) with the columns it counts by; the letter's own columns are added
-- here and the list's first columns no longer bind a row.
CREATE SEQUENCE IF NOT EXISTS kavro_nfe.sq_nota_fiscal_cce;
CREATE TABLE IF NOT EXISTS kavro_nfe.nota_fiscal_cce (
    id_nota_fiscal_cce  numeric(12) PRIMARY KEY,
    id_nota_fiscal      numeric(12) NOT NULL
);
ALTER TABLE kavro_nfe.nota_fiscal_cce
    ADD COLUMN IF NOT EXISTS texto_correcao        varchar(1000),
    ADD COLUMN IF NOT EXISTS sequencial_evento     numeric(3),
    ADD COLUMN IF NOT EXISTS data_registro_evento  timestamp(0),
    ADD COLUMN IF NOT EXISTS xml                   text,
    ADD COLUMN IF NOT EXISTS numero_protocolo      varchar(30),
    ADD COLUMN IF NOT EXISTS data_ultimo_email     timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_ultimo_email  varchar(30),
    ADD COLUMN IF NOT EXISTS data_criacao          timestamp(0) DEFAULT kavro.sysdate(),
    ADD COLUMN IF NOT EXISTS usuario_criacao       varchar(30) DEFAULT current_user;
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM information_schema.columns
                WHERE table_schema = 'kavro_nfe' AND table_name = 'nota_fiscal_cce' AND column_name = 'sequencia_evento') THEN
        ALTER TABLE kavro_nfe.nota_fiscal_cce ALTER COLUMN sequencia_evento DROP NOT NULL;
    END IF;
END
$$;
CREATE INDEX IF NOT EXISTS nota_fiscal_cce_nota ON kavro_nfe.nota_fiscal_cce (id_nota_fiscal);
-- One letter per event number of an invoice: two clerks sending at once
-- cannot both register the same number.
CREATE UNIQUE INDEX IF NOT EXISTS nota_fiscal_cce_evento ON kavro_nfe.nota_fiscal_cce (id_nota_fiscal, sequencial_evento);

-- KAVRO_NFE.PKG_NOTA_FISCAL.LINHA_DIGITAVEL_NOTA: the digitable line of the
-- invoice's boleto, null while it has none. The boleto engine works the line
-- out from the bar code when it makes the boleto and stores it on the title
-- (KAVRO_FIN.TITULO_RECEBER.LINHA_DIGITAVEL_BOLETO); this reads that line, so
-- the engine stays the one place where the line's rules are written. Of an
-- invoice of several titles, the first title's.
CREATE OR REPLACE FUNCTION kavro_nfe.pkg_nota_fiscal__linha_digitavel_nota(p_id_nota_fiscal numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
    SELECT tr.linha_digitavel_boleto
      FROM kavro_nfe.nota_fiscal nf
      JOIN kavro_fin.relacionamento_titulo_receber rel ON rel.sequencial_nota_saida = nf.sequencial_nota_saida
      JOIN kavro_fin.titulo_receber tr ON tr.sequencial_titulo_receber = rel.sequencial_titulo_receber
     WHERE nf.id_nota_fiscal = p_id_nota_fiscal
       AND coalesce(trim(tr.linha_digitavel_boleto), '') <> ''
     ORDER BY tr.sequencial_titulo_receber
     LIMIT 1
$$;

-- The state of an invoice's issue (the key's first two digits) and the
-- state's time zone, which the correction letter sends.
ALTER TABLE kavro_nfe.nota_fiscal ADD COLUMN IF NOT EXISTS uf numeric(2);
ALTER TABLE kavro_mat.estado ADD COLUMN IF NOT EXISTS fuso_horario varchar(6) DEFAULT '-03:00';
UPDATE kavro_mat.estado SET fuso_horario = '-03:00' WHERE fuso_horario IS NULL;

-- The events the authority registered for an invoice, as the gateway
-- reports them; one row per invoice and gateway handle.
CREATE SEQUENCE IF NOT EXISTS kavro_nfe.sq_nota_fiscal_eventos;
CREATE TABLE IF NOT EXISTS kavro_nfe.nota_fiscal_eventos (
    id_nota_fiscal_eventos  numeric(12) PRIMARY KEY,
    id_nota_fiscal          numeric(12) NOT NULL,
    handle_edoc             numeric(15) NOT NULL,
    data_hora               date,
    tipo                    varchar(100),
    protocolo               varchar(30),
    situacao                varchar(100),
    motivo                  varchar(1000),
    xml                     text,
    CONSTRAINT nota_fiscal_eventos_handle UNIQUE (id_nota_fiscal, handle_edoc)
);

-- Accepted disabling requests of NF-e and NFS-e numbers.
CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_inutilizacao_nfe;
CREATE TABLE IF NOT EXISTS kavro_mat.inutilizacao_nfe (
    id_inutilizacao_nfe  numeric(12) PRIMARY KEY,
    serie                varchar(3) NOT NULL,
    numero_inicial       numeric(9) NOT NULL,
    numero_final         numeric(9) NOT NULL,
    data_criacao         timestamp(0) NOT NULL DEFAULT kavro.sysdate(),
    usuario_criacao      varchar(30) NOT NULL DEFAULT current_user,
    motivo               varchar(255),
    codigo_empresa       numeric(4) NOT NULL,
    numero_protocolo     varchar(30),
    indicador_operacao   numeric(1)
);
CREATE INDEX IF NOT EXISTS inutilizacao_nfe_empresa ON kavro_mat.inutilizacao_nfe (codigo_empresa, data_criacao);

-- The company's NFS-e series (the disabling list of NFS-e shows only it).
ALTER TABLE kavro_ven.parametros ADD COLUMN IF NOT EXISTS serie_nfse varchar(5);

-- The taxpayer registry's answers, kept one day per CNPJ and state.
CREATE TABLE IF NOT EXISTS kavro.cache_cadastro (
    cnpj  varchar(20) NOT NULL,
    uf    varchar(2) NOT NULL,
    xml   varchar(4000) NOT NULL,
    data  timestamp(0) NOT NULL DEFAULT kavro.sysdate()
);
CREATE INDEX IF NOT EXISTS cache_cadastro_cnpj ON kavro.cache_cadastro (cnpj, uf);
