-- One purchase invoice per company, supplier, number, series and model: the
-- same document is entered once (a cancelled entry leaves its number free,
-- as the header checks read it). Created after every demo file that writes
-- invoices, so a demo row breaking the rule stops the load instead of being
-- skipped by its ON CONFLICT.
CREATE UNIQUE INDEX IF NOT EXISTS nota_entrada_documento
    ON kavro_mat.nota_entrada (codigo_empresa, codigo_fornecedor, nota_entrada, COALESCE(serie, ''),
                               COALESCE(id_modelo_documento_efd, 0))
 WHERE codigo_fornecedor IS NOT NULL AND situacao IS DISTINCT FROM 'C';
