-- Payment history of a payable: every settlement (by bank movement, by
-- invoice, awaiting approval) and every reversal, and the cancelled
-- electronic payments and settlements.

-- A settlement by bank movement: who and when, the kind of settlement, the
-- amounts that make it up, the quotation of its currency and a note. Rows
-- recorded before the amounts were kept carry only VALOR_PAGO.
ALTER TABLE kavro_fin.pagamento_titulo
    ADD COLUMN IF NOT EXISTS codigo_tipo_baixa  varchar(5),
    ADD COLUMN IF NOT EXISTS usuario            varchar(30),
    ADD COLUMN IF NOT EXISTS data_criacao       timestamp(0),
    ADD COLUMN IF NOT EXISTS valor_bruto        numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS acrescimo1         numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS acrescimo2         numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desconto1          numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desconto2          numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_liquido      numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_cotacao      numeric(15,6),
    ADD COLUMN IF NOT EXISTS observacao         varchar(250);

-- A settlement by invoice (compensation with another document, named by its
-- species and number), and the same waiting for approval ('P').
CREATE TABLE IF NOT EXISTS kavro_fin.pagamento_fatura (
    id_pagamento_fatura      numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar  numeric(10) NOT NULL REFERENCES kavro_fin.titulo_pagar ON DELETE CASCADE,
    data                     date NOT NULL,
    codigo_tipo_baixa        varchar(5),
    usuario                  varchar(30),
    data_criacao             timestamp(0),
    codigo_especie           varchar(5),
    numero_titulo            varchar(30),
    valor_bruto              numeric(15,2) DEFAULT 0,
    acrescimo1               numeric(15,2) DEFAULT 0,
    acrescimo2               numeric(15,2) DEFAULT 0,
    desconto1                numeric(15,2) DEFAULT 0,
    desconto2                numeric(15,2) DEFAULT 0,
    valor_liquido            numeric(15,2) DEFAULT 0,
    observacao               varchar(250)
);
CREATE INDEX IF NOT EXISTS pagamento_fatura_titulo ON kavro_fin.pagamento_fatura (sequencial_titulo_pagar);
CREATE TABLE IF NOT EXISTS kavro_ger.pagamento_fatura_wf (
    id_pagamento_fatura_wf   numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar  numeric(10) NOT NULL REFERENCES kavro_fin.titulo_pagar ON DELETE CASCADE,
    situacao                 char(1) NOT NULL DEFAULT 'P',
    data                     date NOT NULL,
    codigo_tipo_baixa        varchar(5),
    usuario                  varchar(30),
    data_criacao             timestamp(0),
    codigo_especie           varchar(5),
    numero_titulo            varchar(30),
    valor_bruto              numeric(15,2) DEFAULT 0,
    acrescimo1               numeric(15,2) DEFAULT 0,
    acrescimo2               numeric(15,2) DEFAULT 0,
    desconto1                numeric(15,2) DEFAULT 0,
    desconto2                numeric(15,2) DEFAULT 0,
    valor_liquido            numeric(15,2) DEFAULT 0,
    observacao               varchar(250)
);
CREATE INDEX IF NOT EXISTS pagamento_fatura_wf_titulo ON kavro_ger.pagamento_fatura_wf (sequencial_titulo_pagar);

-- A merchandise return abated by an invoice settlement (approved or waiting).
CREATE TABLE IF NOT EXISTS kavro_mat.nota_devolucao (
    sequencial_nota_devolucao  numeric(10) PRIMARY KEY,
    sequencial_nota_saida      numeric(10) NOT NULL
);
ALTER TABLE kavro_mat.nota_devolucao ADD COLUMN IF NOT EXISTS numero_nota numeric(10);
CREATE TABLE IF NOT EXISTS kavro_mat.nota_devolucao_abatimento (
    id_nota_devolucao_abatimento  numeric(10) PRIMARY KEY,
    sequencial_nota_devolucao     numeric(10) NOT NULL REFERENCES kavro_mat.nota_devolucao,
    id_pagamento_fatura           numeric(10),
    id_pagamento_fatura_wf        numeric(10)
);

-- A reversal of a paid movement: the movement reversed, the movement that
-- reverses it, who and when; one line per title with the reversed amounts.
CREATE TABLE IF NOT EXISTS kavro_fin.estorno_pagamento (
    id_estorno_pagamento    numeric(10) PRIMARY KEY,
    id_movimento_estornado  numeric(10) NOT NULL REFERENCES kavro_fin.movimento_bancario ON DELETE CASCADE,
    data                    date NOT NULL
);
ALTER TABLE kavro_fin.estorno_pagamento
    ADD COLUMN IF NOT EXISTS id_movimento_gerado  numeric(10) REFERENCES kavro_fin.movimento_bancario,
    ADD COLUMN IF NOT EXISTS usuario              varchar(30),
    ADD COLUMN IF NOT EXISTS data_criacao         timestamp(0);
CREATE TABLE IF NOT EXISTS kavro_fin.estorno_pagamento_titulo (
    id_estorno_pagamento_titulo  numeric(10) PRIMARY KEY,
    id_estorno_pagamento         numeric(10) NOT NULL REFERENCES kavro_fin.estorno_pagamento ON DELETE CASCADE,
    sequencial_titulo_pagar      numeric(10) NOT NULL REFERENCES kavro_fin.titulo_pagar ON DELETE CASCADE,
    codigo_tipo_baixa            varchar(5),
    moeda_pagamento              numeric(6),
    valor_bruto                  numeric(15,2) DEFAULT 0,
    acrescimo1                   numeric(15,2) DEFAULT 0,
    acrescimo2                   numeric(15,2) DEFAULT 0,
    desconto1                    numeric(15,2) DEFAULT 0,
    desconto2                    numeric(15,2) DEFAULT 0,
    valor_liquido                numeric(15,2) DEFAULT 0,
    valor_cotacao                numeric(15,6)
);
CREATE INDEX IF NOT EXISTS estorno_pagamento_titulo_titulo ON kavro_fin.estorno_pagamento_titulo (sequencial_titulo_pagar);

-- Cancelled settlements ('P' payables, 'R' receivables) of a document.
CREATE TABLE IF NOT EXISTS kavro_fin.historico_cancelamento_liquida (
    id_historico_cancelamento  numeric(10) PRIMARY KEY,
    tipo                       char(1) NOT NULL,
    id_documento               numeric(10) NOT NULL,
    data_criacao               timestamp(0) NOT NULL,
    usuario                    varchar(30),
    data                       date,
    valor                      numeric(15,2)
);
