-- The items of an inbound note, as far as the fiscal documents read them
-- (the retained ICMS-ST control compares its uses with QUANTIDADE). The
-- purchase orders and invoices extend this table (db/915 ...).
CREATE TABLE IF NOT EXISTS kavro_mat.item_entrada (sequencial_item_entrada numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.item_entrada
    ADD COLUMN IF NOT EXISTS sequencial_nota_entrada  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_material          numeric(10),
    ADD COLUMN IF NOT EXISTS quantidade               numeric(15,4);
CREATE INDEX IF NOT EXISTS item_entrada_nota ON kavro_mat.item_entrada (sequencial_nota_entrada, codigo_material);
