-- Settlement of receivable titles by one bank movement: the write-off type's
-- default bank history, the company's history of receipts, the setting that
-- proposes the movement key as its document, and the receipt rows of a
-- movement (KAVRO_FIN.RECEBIMENTO_TITULO), one per title, which settle their
-- titles as the other receipts do.

-- The bank history a write-off type proposes and whether the clerk may
-- change it.
ALTER TABLE kavro_fin.tipo_baixa
    ADD COLUMN IF NOT EXISTS codigo_historico_bancario  numeric(6),
    ADD COLUMN IF NOT EXISTS permite_alterar_historico  numeric(1) DEFAULT 0;

-- The bank history of a company's receipts.
ALTER TABLE kavro_fis.empresa
    ADD COLUMN IF NOT EXISTS codigo_historico_recebimento  numeric(6);

-- 1: the bank settlement draws the movement key when it opens and proposes it
-- as the document number (and refuses a document the account already has
-- for the species).
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS gera_doc_sequencial_bancario  numeric(1) DEFAULT 0;

-- The receipt rows of a bank movement. Rows without a movement are receipts
-- recorded by other means (the promissory-note links read them) and keep
-- their own effect on the title.
ALTER TABLE kavro_fin.recebimento_titulo
    ADD COLUMN IF NOT EXISTS sequencial_movimento_bancario  numeric(10) REFERENCES kavro_fin.movimento_bancario,
    ADD COLUMN IF NOT EXISTS conta_acrescimo1               numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_tipo_baixa              numeric(6),
    ADD COLUMN IF NOT EXISTS valor_bruto                    numeric(15,2),
    ADD COLUMN IF NOT EXISTS acrescimo1                     numeric(15,2),
    ADD COLUMN IF NOT EXISTS acrescimo2                     numeric(15,2),
    ADD COLUMN IF NOT EXISTS desconto1                      numeric(15,2),
    ADD COLUMN IF NOT EXISTS desconto2                      numeric(15,2),
    ADD COLUMN IF NOT EXISTS conta_acrescimo2               numeric(10),
    ADD COLUMN IF NOT EXISTS conta_desconto1                numeric(10),
    ADD COLUMN IF NOT EXISTS conta_desconto2                numeric(10);
SELECT setval('kavro_fin.sq_recebimento_titulo',
              GREATEST(1000000, (SELECT last_value FROM kavro_fin.sq_recebimento_titulo)));
ALTER TABLE kavro_fin.recebimento_titulo
    ALTER COLUMN sequencial_recebimento_titulo SET DEFAULT nextval('kavro_fin.sq_recebimento_titulo');
CREATE INDEX IF NOT EXISTS recebimento_titulo_movimento ON kavro_fin.recebimento_titulo (sequencial_movimento_bancario);
CREATE INDEX IF NOT EXISTS recebimento_titulo_titulo ON kavro_fin.recebimento_titulo (sequencial_titulo_receber);

-- A receipt of a movement settles its title; removing it reopens the title.
DROP TRIGGER IF EXISTS recebimento_titulo_baixa ON kavro_fin.recebimento_titulo;
CREATE TRIGGER recebimento_titulo_baixa AFTER INSERT ON kavro_fin.recebimento_titulo
    FOR EACH ROW WHEN (NEW.sequencial_movimento_bancario IS NOT NULL)
    EXECUTE FUNCTION kavro_fin.pkg_titulo_receber__baixa_recebimento();
DROP TRIGGER IF EXISTS recebimento_titulo_estorno ON kavro_fin.recebimento_titulo;
CREATE TRIGGER recebimento_titulo_estorno AFTER DELETE ON kavro_fin.recebimento_titulo
    FOR EACH ROW WHEN (OLD.sequencial_movimento_bancario IS NOT NULL)
    EXECUTE FUNCTION kavro_fin.pkg_titulo_receber__baixa_recebimento();

-- Demo: the bank write-off type proposes the receipts history.
UPDATE kavro_fin.tipo_baixa SET codigo_historico_bancario = 10, permite_alterar_historico = 1,
                                permite_alterar_conta = 1
 WHERE codigo_tipo_baixa = 1 AND codigo_historico_bancario IS NULL;
UPDATE kavro_fis.empresa SET codigo_historico_recebimento = 10 WHERE codigo_historico_recebimento IS NULL;
