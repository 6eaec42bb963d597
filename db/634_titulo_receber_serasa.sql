-- What the "Serasa/PEFIN" tab of the receivable detail window reads: the
-- PEFIN (credit-bureau) notice items, the titles each notice covers and the
-- boleto issued for an item, with the batch that sent it.

CREATE TABLE IF NOT EXISTS kavro_fin.serasa_pefin (
    id_serasa_pefin     numeric(10) PRIMARY KEY,
    numero_remessa      numeric(10),
    data_fechamento     timestamp(0),
    usuario_fechamento  varchar(30)
);

ALTER TABLE kavro_fin.serasa_pefin_item
    ADD COLUMN IF NOT EXISTS id_serasa_pefin           numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_empresa            numeric(4),
    ADD COLUMN IF NOT EXISTS data_emissao              date,
    ADD COLUMN IF NOT EXISTS data_vencimento           date,
    ADD COLUMN IF NOT EXISTS valor_boleto              numeric(15, 2),
    ADD COLUMN IF NOT EXISTS id_especie_cobranca       numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_titulo_gerado  numeric(10),
    ADD COLUMN IF NOT EXISTS numero_titulo             varchar(30),
    ADD COLUMN IF NOT EXISTS numero_titulo_banco       varchar(30),
    ADD COLUMN IF NOT EXISTS data_base                 date;

-- The titles a notice item covers, by notice kind (B: with a boleto).
CREATE TABLE IF NOT EXISTS kavro_fin.serasa_pefin_item_documento (
    id_serasa_pefin_item       numeric(10) NOT NULL REFERENCES kavro_fin.serasa_pefin_item ON DELETE CASCADE,
    sequencial_titulo_receber  numeric(10) NOT NULL REFERENCES kavro_fin.titulo_receber ON DELETE CASCADE,
    tipo_aviso                 char(1) NOT NULL,
    PRIMARY KEY (id_serasa_pefin_item, sequencial_titulo_receber)
);
CREATE INDEX IF NOT EXISTS serasa_pefin_item_documento_titulo
    ON kavro_fin.serasa_pefin_item_documento (sequencial_titulo_receber);
