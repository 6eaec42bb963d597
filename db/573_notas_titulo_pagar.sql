-- The purchase invoices a payable pays, as its invoice tab lists them: the
-- livestock settlements whose invoices are paid by a title (the invoice's own
-- columns and categories are the purchase invoices', db/911).

-- A livestock purchase settlement: its invoices and the titles paying it.
CREATE TABLE IF NOT EXISTS kavro_pec.acerto (
    id_acerto              numeric(10) PRIMARY KEY,
    id_ordem_compra_gado   numeric(10),
    data                   date NOT NULL,
    valor_adiantamento     numeric(15,2)
);
CREATE TABLE IF NOT EXISTS kavro_pec.acerto_nota_fiscal (
    id_acerto                numeric(10) NOT NULL REFERENCES kavro_pec.acerto ON DELETE CASCADE,
    sequencial_nota_entrada  numeric(10) NOT NULL,
    PRIMARY KEY (id_acerto, sequencial_nota_entrada)
);
CREATE TABLE IF NOT EXISTS kavro_pec.acerto_forma_pagamento (
    id_acerto                numeric(10) NOT NULL REFERENCES kavro_pec.acerto ON DELETE CASCADE,
    sequencial_titulo_pagar  numeric(10) NOT NULL,
    PRIMARY KEY (id_acerto, sequencial_titulo_pagar)
);
CREATE INDEX IF NOT EXISTS acerto_forma_pagamento_titulo ON kavro_pec.acerto_forma_pagamento (sequencial_titulo_pagar);
