-- The supplier's ledger accounts by purchase-invoice category.
CREATE TABLE IF NOT EXISTS kavro_mat.categoria_nota_entrada (sequencial_categoria_entrada numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.categoria_nota_entrada
    ADD COLUMN IF NOT EXISTS descricao  varchar(60),
    ADD COLUMN IF NOT EXISTS ativa      numeric(1) DEFAULT 1;

-- One account per supplier, category and account (the window maps the
-- constraint, by name, to its message); company and history optional.
CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_conta_categoria START 752100;
CREATE TABLE IF NOT EXISTS kavro_mat.conta_categoria (
    sequencial_conta_categoria    numeric(10) PRIMARY KEY,
    sequencial_categoria_entrada  numeric(10) NOT NULL REFERENCES kavro_mat.categoria_nota_entrada (sequencial_categoria_entrada),
    codigo_fornecedor             numeric(10) NOT NULL REFERENCES kavro_mat.fornecedor (codigo_fornecedor),
    codigo_conta_contabil         numeric(10) NOT NULL,
    id_historico                  numeric(10),
    codigo_empresa                numeric(4),
    CONSTRAINT "MAT0135_0001" UNIQUE (codigo_fornecedor, sequencial_categoria_entrada, codigo_conta_contabil)
);

INSERT INTO kavro_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, ativa) VALUES
    (7521, 'COMPRA DE GRÃOS', 1), (7522, 'COMPRA DE INSUMOS', 1), (7523, 'DEVOLUÇÃO DE VENDA', 0)
ON CONFLICT DO NOTHING;
