-- Notes printed on pre-printed forms by a company that does not issue NF-e
-- through the gateway: the stored layouts (report templates as JSON text, the
-- report engine's template text), the layout of each note category, the
-- user's printer.

CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_layout_nota_fiscal;
CREATE TABLE IF NOT EXISTS kavro_fis.layout_nota_fiscal (
    id_layout_nota_fiscal  numeric(10) PRIMARY KEY,
    descricao              varchar(40) NOT NULL,
    layout                 bytea
);

ALTER TABLE kavro_ven.categoria_pedido ADD COLUMN IF NOT EXISTS id_layout_nota_fiscal numeric(10);
ALTER TABLE kavro_mat.categoria_nota_entrada ADD COLUMN IF NOT EXISTS id_layout_nota_fiscal numeric(10);

-- The printer a user's printed notes go to (empty: the default printer).
ALTER TABLE kavro.usuario_preferencias ADD COLUMN IF NOT EXISTS impressora varchar(200);
