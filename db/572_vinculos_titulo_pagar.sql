-- What a payable is tied to besides its invoices: the conversion it took
-- part in and the advances used to pay it.

-- A conversion of payables: origin titles replaced by destination titles of
-- one company; each origin item carries the value converted.
CREATE TABLE IF NOT EXISTS kavro_fin.conversao_titulo_pagar (
    id_conversao_pagar  numeric(10) PRIMARY KEY,
    codigo_empresa      numeric(4) NOT NULL,
    data                date NOT NULL,
    usuario             varchar(30)
);
ALTER TABLE kavro_fin.item_conversao_pagar ADD COLUMN IF NOT EXISTS valor numeric(15,2);

-- A title paid (partly) with a supplier advance.
CREATE TABLE IF NOT EXISTS kavro_fin.pagamento_tit_com_adiantamento (
    id_pagamento_tit_com_adiantamento  numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar            numeric(10) NOT NULL REFERENCES kavro_fin.titulo_pagar ON DELETE CASCADE,
    sequencial_titulo_adiantamento     numeric(10) NOT NULL REFERENCES kavro_fin.titulo_pagar,
    valor_pago                         numeric(15,2) NOT NULL
);
CREATE INDEX IF NOT EXISTS pagamento_tit_com_adiantamento_titulo
    ON kavro_fin.pagamento_tit_com_adiantamento (sequencial_titulo_pagar);
CREATE INDEX IF NOT EXISTS pagamento_tit_com_adiantamento_adiantamento
    ON kavro_fin.pagamento_tit_com_adiantamento (sequencial_titulo_adiantamento);

-- What was paid of a title so far (settlements up to today).
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar__valor_pago(p_titulo numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT kavro_fin.pkg_titulo_pagar__valor_liquidado(p_titulo, CAST(kavro.sysdate() AS date), NULL)
$$;
