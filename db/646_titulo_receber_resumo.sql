-- What the receipts summary of the receivable detail window reads besides a
-- bank receipt's movement (db/642): the exchange-contract movement and the
-- quotation of an invoice receipt.

-- An invoice receipt settled through an exchange contract points at the
-- contract's bank movement (its value times TC_VALOR is what was received in
-- the national currency); COTACAO is the quotation the receipt was made at.
ALTER TABLE kavro_fin.recebimento_fatura
    ADD COLUMN IF NOT EXISTS sequencial_movimento_bancario  numeric(10),
    ADD COLUMN IF NOT EXISTS cotacao                        numeric(15,6);
