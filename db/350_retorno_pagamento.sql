-- Payment return files: what the return readers rely on beyond the payment
-- tables. The host marks an item's return as taken with retorno = 'O'; the
-- readers never find such an item again.
ALTER TABLE kavro_fin.item_pagamento_eletronico
    ADD COLUMN IF NOT EXISTS retorno char(1);
ALTER TABLE kavro_fin.item_pagamento_transferencia
    ADD COLUMN IF NOT EXISTS retorno char(1);

-- The bank's tracking code of a payment (Bradesco PagFor, payment form 30).
ALTER TABLE kavro_fin.titulo_pagar_modalidade
    ADD COLUMN IF NOT EXISTS codigo_rastreamento varchar(25);
CREATE INDEX IF NOT EXISTS titulo_pagar_modalidade_rastreamento
    ON kavro_fin.titulo_pagar_modalidade (codigo_rastreamento);

-- The item that paid a modality (the host's look-up of a tracked payment).
CREATE INDEX IF NOT EXISTS item_pagamento_eletronico_modalidade
    ON kavro_fin.item_pagamento_eletronico (id_titulo_pagar_modalidade);

-- Occurrence codes of the banks' payment returns, listed by the host's return
-- window for the codes IR1-IR5 of the current row.
CREATE TABLE IF NOT EXISTS kavro_fin.ocorrencia_retorno (
    codigo_banco     numeric(4) NOT NULL,
    digito_bancario  varchar(3) NOT NULL,
    descricao        varchar(200) NOT NULL,
    PRIMARY KEY (codigo_banco, digito_bancario)
);
