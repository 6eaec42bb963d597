-- What the "Histórico Recebimento" tab of the receivable detail window reads
-- besides the receipts: the invoice receipts awaiting approval, and the
-- receivables package's bank transaction code of a write-off (a stand-in:
-- the bank integration that records it is outside these libraries).

CREATE SCHEMA IF NOT EXISTS kavro_ger;
CREATE TABLE IF NOT EXISTS kavro_ger.recebimento_fatura_wf (
    id_recebimento_fatura_wf       numeric(10) PRIMARY KEY,
    sequencial_titulo_receber      numeric(10) NOT NULL REFERENCES kavro_fin.titulo_receber ON DELETE CASCADE,
    situacao                       char(1) DEFAULT 'P',
    data                           timestamp(0),
    codigo_tipo_baixa              numeric(6),
    valor_bruto                    numeric(15, 2),
    valor_liquido                  numeric(15, 2),
    acrescimo1                     numeric(15, 2),
    acrescimo2                     numeric(15, 2),
    desconto1                      numeric(15, 2),
    desconto2                      numeric(15, 2),
    cotacao                        numeric(15, 6),
    usuario                        varchar(30),
    data_criacao                   timestamp(0),
    numero_comprovante_retencao    varchar(30),
    data_pagamento                 date,
    numero_fatura                  varchar(30),
    observacao                     varchar(512)
);

CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__codigo_transacao(p_titulo numeric, p_tipo_baixa numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$ SELECT NULL::varchar $$;
