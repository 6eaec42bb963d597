-- Cargo-insurance registration of the CT-e: the insurer's web-service data
-- and the registration columns of a CT-e's insurance rows. The insurer's
-- web-service user, password and code stay in the insurer's row and are
-- sent as stored.
ALTER TABLE kavro_fis.seguradora
    ADD COLUMN IF NOT EXISTS utiliza_web_service           numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS codigo_atm                    varchar(30),
    ADD COLUMN IF NOT EXISTS usuario_web_service           varchar(60),
    ADD COLUMN IF NOT EXISTS senha_web_service             varchar(60),
    ADD COLUMN IF NOT EXISTS bo_enviar_averbacao_pendente  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS numero_dia_envio              numeric(3);

-- SITUACAO_AVERBACAO: null or 'P' pending, 'A' registered, 'C' cancelled.
ALTER TABLE kavro_fis.cte_seguro
    ADD COLUMN IF NOT EXISTS id_seguradora             numeric(6) REFERENCES kavro_fis.seguradora,
    ADD COLUMN IF NOT EXISTS origem_averbacao          varchar(1),
    ADD COLUMN IF NOT EXISTS xml_retorno_averbacao     text,
    ADD COLUMN IF NOT EXISTS usuario_averbacao         varchar(30),
    ADD COLUMN IF NOT EXISTS data_averbacao            timestamp(0),
    ADD COLUMN IF NOT EXISTS xml_retorno_cancelamento  text,
    ADD COLUMN IF NOT EXISTS usuario_cancelamento      varchar(30),
    ADD COLUMN IF NOT EXISTS data_cancelamento         timestamp(0);
CREATE INDEX IF NOT EXISTS ix_cte_seguro_id_cte ON kavro_fis.cte_seguro (id_cte);

-- The insurer's web-service password: no product login reads the column
-- (db/999); the registration, in a session whose product role was enabled
-- with its password, reads it here.
CREATE OR REPLACE FUNCTION kavro_fis.senha_web_service_seguradora(p_id_seguradora numeric)
RETURNS varchar
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    PERFORM kavro.exige_papel_habilitado('KAVRO_USER');
    RETURN (SELECT s.senha_web_service FROM kavro_fis.seguradora s WHERE s.id_seguradora = p_id_seguradora);
END
$$;
