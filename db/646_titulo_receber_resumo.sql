-- What the receipts summary of the receivable detail window reads: a bank
-- receipt's movement (its account's currency is the receipt's currency) and
-- its amounts, and the exchange-contract movement and quotation of an invoice
-- receipt. The settlement by bank movement writes the same columns.

ALTER TABLE kavro_fin.recebimento_titulo
    ADD COLUMN IF NOT EXISTS sequencial_movimento_bancario  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_tipo_baixa              numeric(6),
    ADD COLUMN IF NOT EXISTS valor_bruto                    numeric(15,2),
    ADD COLUMN IF NOT EXISTS acrescimo1                     numeric(15,2),
    ADD COLUMN IF NOT EXISTS acrescimo2                     numeric(15,2),
    ADD COLUMN IF NOT EXISTS desconto1                      numeric(15,2),
    ADD COLUMN IF NOT EXISTS desconto2                      numeric(15,2);
CREATE INDEX IF NOT EXISTS recebimento_titulo_titulo ON kavro_fin.recebimento_titulo (sequencial_titulo_receber);

-- An invoice receipt settled through an exchange contract points at the
-- contract's bank movement (its value times TC_VALOR is what was received in
-- the national currency); COTACAO is the quotation the receipt was made at.
ALTER TABLE kavro_fin.recebimento_fatura
    ADD COLUMN IF NOT EXISTS sequencial_movimento_bancario  numeric(10),
    ADD COLUMN IF NOT EXISTS cotacao                        numeric(15,6);
