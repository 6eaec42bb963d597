-- Boleto homologation: the approval row of an account and collection species
-- carries the scrambled key of the boleto configuration it was approved with
-- (its layout version, when and by whom it was written); every key written
-- leaves a history row; each check of an approved pair records the values
-- that changed since.

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_homologacao_boleto;

ALTER TABLE kavro_fin.homologacao_boleto
    ADD COLUMN IF NOT EXISTS id_homologacao_boleto  numeric(10) NOT NULL
                                                    DEFAULT nextval('kavro_fin.sq_homologacao_boleto'),
    ADD COLUMN IF NOT EXISTS data_chave_boleto      timestamp,
    ADD COLUMN IF NOT EXISTS usuario_chave_boleto   varchar(30),
    ADD COLUMN IF NOT EXISTS versao_chave_boleto    numeric(3);
-- The key holds 58 configuration values, the boleto observation among them:
-- scrambled, it is far longer than the first definition allowed.
ALTER TABLE kavro_fin.homologacao_boleto ALTER COLUMN chave_boleto TYPE text;
CREATE UNIQUE INDEX IF NOT EXISTS homologacao_boleto_id ON kavro_fin.homologacao_boleto (id_homologacao_boleto);

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_historico_homologacao;

-- One row per key written ("B": a boleto issued while under homologation).
CREATE TABLE IF NOT EXISTS kavro_fin.historico_homologacao (
    id_historico_homologacao   numeric(10) PRIMARY KEY,
    sequencial_conta_corrente  numeric(10) NOT NULL,
    id_especie_cobranca        numeric(10) NOT NULL,
    tipo                       char(1) NOT NULL,
    sequencial_titulo_receber  numeric(10),
    usuario                    varchar(30),
    data                       timestamp
);
CREATE INDEX IF NOT EXISTS historico_homologacao_par
    ON kavro_fin.historico_homologacao (sequencial_conta_corrente, id_especie_cobranca);

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_divergencia_homologacao;

-- The findings of the latest check of each database session: a row belongs
-- to the session (server process) that checked and to the title checked, so
-- clerks checking at the same time never see or erase each other's rows.
CREATE TABLE IF NOT EXISTS kavro_fin.divergencia_homologacao_boleto (
    id_divergencia_homologacao  numeric(10) PRIMARY KEY DEFAULT nextval('kavro_fin.sq_divergencia_homologacao'),
    sessao                      integer NOT NULL DEFAULT pg_backend_pid(),
    sequencial_conta_corrente   numeric(10) NOT NULL,
    id_especie_cobranca         numeric(10) NOT NULL,
    sequencial_titulo_receber   numeric(10) NOT NULL,
    campo_alterado              varchar(100) NOT NULL,
    valor_antigo                text,
    valor_novo                  text
);
CREATE INDEX IF NOT EXISTS divergencia_homologacao_sessao
    ON kavro_fin.divergencia_homologacao_boleto (sessao);
