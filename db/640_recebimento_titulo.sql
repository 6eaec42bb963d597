-- The settlement of receivable titles as the cheque receiving reads and
-- writes it: write-off types with their receiving account, the user's work
-- rows of a settlement (session-private, as the product's work table), the
-- settlements of titles, and the link between a settlement and the
-- promissory note of its title.

ALTER TABLE kavro_fin.titulo_receber
    ADD COLUMN IF NOT EXISTS codigo_empenho  varchar(30);

-- Write-off types (created by the financial parameters): the account a
-- type receives into and whether the clerk may choose another.
ALTER TABLE kavro_fin.tipo_baixa
    ADD COLUMN IF NOT EXISTS sequencial_conta_corrente  numeric(10),
    ADD COLUMN IF NOT EXISTS permite_alterar_conta      numeric(1) DEFAULT 0;

-- Accounts a write-off type may receive into; a type without rows accepts
-- every account.
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_baixa_conta_corrente (
    codigo_tipo_baixa          numeric(6) NOT NULL,
    sequencial_conta_corrente  numeric(10) NOT NULL,
    PRIMARY KEY (codigo_tipo_baixa, sequencial_conta_corrente)
);

CREATE OR REPLACE FUNCTION kavro_fin.pkg_tipo_baixa__permissao_conta_corrente(
    p_tipo_baixa numeric, p_conta numeric) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT CASE
             WHEN NOT EXISTS (SELECT 1 FROM kavro_fin.tipo_baixa_conta_corrente
                               WHERE codigo_tipo_baixa = p_tipo_baixa) THEN 1
             WHEN EXISTS (SELECT 1 FROM kavro_fin.tipo_baixa_conta_corrente
                           WHERE codigo_tipo_baixa = p_tipo_baixa
                             AND sequencial_conta_corrente = p_conta) THEN 1
             ELSE 0
           END
$$;

-- The titles of the settlement being prepared (the work rows): each session
-- sees and changes only its own rows, so two sessions of one user never mix
-- their settlements, and nothing is created or dropped while a settlement
-- runs. Account columns hold ledger account keys (null without an amount).
-- A prepared row carries 1 in the bank movement and cheque columns.
CREATE TABLE IF NOT EXISTS kavro_fin.work_recebimento_linhas (
    sessao                         integer NOT NULL DEFAULT pg_backend_pid(),
    sequencial_movimento_bancario  numeric(10) NOT NULL DEFAULT 1,
    sequencial_cheque_pre          numeric(10) NOT NULL DEFAULT 1,
    sequencial_titulo_receber      numeric(10) NOT NULL,
    conta_acrescimo1               numeric(10),
    codigo_tipo_baixa              numeric(6),
    valor_bruto                    numeric(15,2) DEFAULT 0,
    valor_liquido                  numeric(15,2) DEFAULT 0,
    acrescimo1                     numeric(15,2) DEFAULT 0,
    acrescimo2                     numeric(15,2) DEFAULT 0,
    desconto1                      numeric(15,2) DEFAULT 0,
    desconto2                      numeric(15,2) DEFAULT 0,
    data                           timestamp(0),
    conta_acrescimo2               numeric(10),
    conta_desconto1                numeric(10),
    conta_desconto2                numeric(10),
    observacao                     varchar(512),
    PRIMARY KEY (sessao, sequencial_titulo_receber)
);
CREATE OR REPLACE VIEW kavro_fin.work_recebimento AS
    SELECT sequencial_movimento_bancario, sequencial_cheque_pre, sequencial_titulo_receber, conta_acrescimo1,
           codigo_tipo_baixa, valor_bruto, valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2, data,
           conta_acrescimo2, conta_desconto1, conta_desconto2, observacao
      FROM kavro_fin.work_recebimento_linhas
     WHERE sessao = pg_backend_pid();
ALTER TABLE kavro_fin.work_recebimento_linhas ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS propria_sessao ON kavro_fin.work_recebimento_linhas;
CREATE POLICY propria_sessao ON kavro_fin.work_recebimento_linhas
    USING (sessao = pg_backend_pid())
    WITH CHECK (sessao = pg_backend_pid());

-- Settlements of receivable titles.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_recebimento_titulo;
CREATE TABLE IF NOT EXISTS kavro_fin.recebimento_titulo (
    sequencial_recebimento_titulo  numeric(10) PRIMARY KEY,
    sequencial_titulo_receber      numeric(10) NOT NULL,
    data                           timestamp(0),
    valor_liquido                  numeric(15,2)
);

-- The settlements a promissory note of a title refers to.
CREATE TABLE IF NOT EXISTS kavro_fin.link_recebimento_nota (
    sequencial_titulo_receber      numeric(10) NOT NULL,
    sequencial_recebimento_titulo  numeric(10) NOT NULL,
    PRIMARY KEY (sequencial_titulo_receber, sequencial_recebimento_titulo)
);
