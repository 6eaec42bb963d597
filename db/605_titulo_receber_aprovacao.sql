-- Receivables in the financial approval: the species of a receivable title,
-- and its collection instructions as approval items (who gave the
-- instruction, when, a note, the approval state and a redirect).

ALTER TABLE kavro_fin.titulo_receber ADD COLUMN IF NOT EXISTS sequencial_especie_titulo numeric(6);

CREATE TABLE IF NOT EXISTS kavro_fin.instrucao_titulo (
    id_instrucao_titulo        numeric(10) PRIMARY KEY,
    sequencial_titulo_receber  numeric(10) NOT NULL REFERENCES kavro_fin.titulo_receber,
    codigo_instrucao_cobranca  numeric(6) NOT NULL
);
-- SEQUENCIAL_INSTRUCAO_RECEBER is the instruction's key as the approval reads it.
ALTER TABLE kavro_fin.instrucao_titulo
    ADD COLUMN IF NOT EXISTS sequencial_instrucao_receber numeric(10) GENERATED ALWAYS AS (id_instrucao_titulo) STORED,
    ADD COLUMN IF NOT EXISTS data                      timestamp(0),
    ADD COLUMN IF NOT EXISTS complemento               varchar(100),
    ADD COLUMN IF NOT EXISTS observacao                varchar(4000),
    ADD COLUMN IF NOT EXISTS usuario_criacao           varchar(30),
    ADD COLUMN IF NOT EXISTS situacao_aprovacao        char(1) DEFAULT 'N',
    ADD COLUMN IF NOT EXISTS usuario_redirecionamento  varchar(30),
    ADD COLUMN IF NOT EXISTS data_redirecionamento     timestamp(0);
CREATE UNIQUE INDEX IF NOT EXISTS instrucao_titulo_receber ON kavro_fin.instrucao_titulo (sequencial_instrucao_receber);
