-- One purchase invoice per company, supplier, number, series and model: the
-- same document is entered once (a cancelled entry leaves its number free,
-- as the header checks read it). Created after every demo file that writes
-- invoices, so a demo row breaking the rule stops the load instead of being
-- skipped by its ON CONFLICT.
--
-- A document is one whatever its spelling: the series is compared without
-- blanks and, when it is numeric, without leading zeros ('001', '1 ' and '1'
-- are one series, as kavro_fin.numero_documento reads a document number),
-- and an invoice without a model of its own has its category's model, as the
-- list shows it (a goods invoice stored without one is a model 55).

-- The model a document is compared by: the invoice's own, else its
-- category's, 0 without either.
CREATE OR REPLACE FUNCTION kavro_mat.modelo_documento_nota(p_modelo numeric, p_categoria numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(p_modelo, (SELECT c.id_modelo_documento_efd FROM kavro_mat.categoria_nota_entrada c
                                WHERE c.sequencial_categoria_entrada = p_categoria), 0)
$$;

-- The invoice's model as the key compares it, kept by the triggers below
-- (an index cannot read the category).
ALTER TABLE kavro_mat.nota_entrada ADD COLUMN IF NOT EXISTS id_modelo_documento_chave numeric(10);

CREATE OR REPLACE FUNCTION kavro_mat.nota_entrada_modelo_chave() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    NEW.id_modelo_documento_chave := kavro_mat.modelo_documento_nota(NEW.id_modelo_documento_efd,
                                                                     NEW.sequencial_categoria_entrada);
    RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS nota_entrada_modelo_chave ON kavro_mat.nota_entrada;
CREATE TRIGGER nota_entrada_modelo_chave
    BEFORE INSERT OR UPDATE OF id_modelo_documento_efd, sequencial_categoria_entrada, id_modelo_documento_chave
    ON kavro_mat.nota_entrada
    FOR EACH ROW EXECUTE FUNCTION kavro_mat.nota_entrada_modelo_chave();

-- A category's new model is the model of its invoices that have none.
CREATE OR REPLACE FUNCTION kavro_mat.categoria_nota_entrada_modelo() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE kavro_mat.nota_entrada n SET id_modelo_documento_chave = NULL
     WHERE n.sequencial_categoria_entrada = NEW.sequencial_categoria_entrada AND n.id_modelo_documento_efd IS NULL;
    RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS categoria_nota_entrada_modelo ON kavro_mat.categoria_nota_entrada;
CREATE TRIGGER categoria_nota_entrada_modelo
    AFTER UPDATE OF id_modelo_documento_efd ON kavro_mat.categoria_nota_entrada
    FOR EACH ROW WHEN (NEW.id_modelo_documento_efd IS DISTINCT FROM OLD.id_modelo_documento_efd)
    EXECUTE FUNCTION kavro_mat.categoria_nota_entrada_modelo();

UPDATE kavro_mat.nota_entrada SET id_modelo_documento_chave = NULL;

DROP INDEX IF EXISTS kavro_mat.nota_entrada_documento;
CREATE UNIQUE INDEX nota_entrada_documento
    ON kavro_mat.nota_entrada (codigo_empresa, codigo_fornecedor, nota_entrada,
                               kavro_fin.numero_documento(COALESCE(serie, '')), id_modelo_documento_chave)
 WHERE codigo_fornecedor IS NOT NULL AND situacao IS DISTINCT FROM 'C';
