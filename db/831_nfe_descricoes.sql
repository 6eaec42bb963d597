-- The correction letters of an electronic document, as the purchase-invoice
-- list counts them. The electronic fiscal documents own the table; it is
-- created here only while it is missing.

CREATE TABLE IF NOT EXISTS kavro_nfe.nota_fiscal_cce (
    id_nota_fiscal_cce  numeric(12) PRIMARY KEY,
    id_nota_fiscal      numeric(12) NOT NULL,
    sequencia_evento    numeric(3) NOT NULL,
    correcao            varchar(1000),
    data                timestamp(0)
);
CREATE INDEX IF NOT EXISTS nota_fiscal_cce_nota ON kavro_nfe.nota_fiscal_cce (id_nota_fiscal);
