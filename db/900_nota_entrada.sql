-- Purchase invoices (KAVRO_MAT.NOTA_ENTRADA) as payables read them: the
-- invoice's situation ('F' closed) and book date, and the purchase orders an
-- invoice delivered.

CREATE TABLE IF NOT EXISTS kavro_mat.nota_entrada (sequencial_nota_entrada numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.nota_entrada
    ADD COLUMN IF NOT EXISTS codigo_empresa  numeric(4),
    ADD COLUMN IF NOT EXISTS situacao        char(1),
    ADD COLUMN IF NOT EXISTS data_livro      date;

CREATE TABLE IF NOT EXISTS kavro_mat.ordem_compra_entregue (
    id_ordem_compra_entregue  numeric(10) PRIMARY KEY,
    sequencial_nota_entrada   numeric(10) NOT NULL,
    numero_ordem_compra       numeric(10) NOT NULL
);
CREATE INDEX IF NOT EXISTS ordem_compra_entregue_nota ON kavro_mat.ordem_compra_entregue (sequencial_nota_entrada);
