-- The closed folders the collection instruction batch window searches: the
-- items of a shipment (the orders it carried), the day the shipment was
-- closed, and whether titles of a title species go to the bank in a
-- remittance.

CREATE TABLE IF NOT EXISTS kavro_ven.romaneio (sequencial_romaneio numeric(10) PRIMARY KEY);
ALTER TABLE kavro_ven.romaneio
    ADD COLUMN IF NOT EXISTS data_baixa  timestamp(0);

CREATE TABLE IF NOT EXISTS kavro_ven.item_romaneio (
    sequencial_romaneio  numeric(10) NOT NULL,
    numero_pedido        numeric(10) NOT NULL,
    sequencial_item      numeric(5) NOT NULL,
    PRIMARY KEY (sequencial_romaneio, numero_pedido, sequencial_item)
);
CREATE INDEX IF NOT EXISTS item_romaneio_pedido ON kavro_ven.item_romaneio (numero_pedido);

ALTER TABLE kavro_fin.especie_titulo
    ADD COLUMN IF NOT EXISTS remessa_bancaria  numeric(1) DEFAULT 0;
