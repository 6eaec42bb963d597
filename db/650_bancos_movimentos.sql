-- Bank movements (KAVRO_FIN.MOVIMENTO_BANCARIO): the payee, the commitment,
-- the bank history and who entered the movement, and the approval state of a
-- movement whose history asks for approval.

ALTER TABLE kavro_fin.movimento_bancario
    ADD COLUMN IF NOT EXISTS nominal                   varchar(100),
    ADD COLUMN IF NOT EXISTS complemento               varchar(200),
    ADD COLUMN IF NOT EXISTS codigo_empenho            varchar(30),
    ADD COLUMN IF NOT EXISTS codigo_historico          numeric(6),
    ADD COLUMN IF NOT EXISTS usuario_criacao           varchar(30),
    ADD COLUMN IF NOT EXISTS situacao_aprovacao        char(1) DEFAULT 'N',
    ADD COLUMN IF NOT EXISTS usuario_redirecionamento  varchar(30),
    ADD COLUMN IF NOT EXISTS data_redirecionamento     timestamp(0);
