-- The automatic analytic account of a supplier: the accounting parameters
-- that ask for it, and the stand-in of KAVRO_FIS.PKG_PARAMETRO_FORNECEDOR.
ALTER TABLE kavro_fis.parametros
    ADD COLUMN IF NOT EXISTS criar_conta_analit_fornecedor  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tipo_classificacao_fornec      char(1);

-- 'S' when the supplier has an account in the company: its own account is of
-- the company, or the company's row of its accounts by company.
CREATE OR REPLACE FUNCTION kavro_fis.pkg_parametro_fornecedor__existe_conta_contabil_fornec(p_codigo_empresa numeric,
    p_codigo_fornecedor numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM kavro_mat.fornecedor f
                               JOIN kavro_fis.conta_contabil cc ON cc.codigo_conta_contabil = f.codigo_conta_contabil
                              WHERE f.codigo_fornecedor = p_codigo_fornecedor AND cc.codigo_empresa = p_codigo_empresa)
                  OR EXISTS (SELECT 1 FROM kavro_fis.parametro_fornecedor p
                              WHERE p.codigo_fornecedor = p_codigo_fornecedor AND p.codigo_empresa = p_codigo_empresa)
                THEN 'S' ELSE 'N' END
$$;

-- 'S' when the supplier is linked to an account at all.
CREATE OR REPLACE FUNCTION kavro_fis.pkg_parametro_fornecedor__existe_conta_vinculada(p_codigo_empresa numeric,
    p_codigo_fornecedor numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM kavro_mat.fornecedor f
                              WHERE f.codigo_fornecedor = p_codigo_fornecedor AND f.codigo_conta_contabil IS NOT NULL)
                THEN 'S' ELSE 'N' END
$$;

-- The supplier's new last-level account under the summary account (made by
-- pkg_conta_contabil__cria_conta_analitica of db/726, named after the
-- supplier), registered for suppliers and linked to the supplier. It writes
-- in the caller's transaction and commits nothing.
CREATE OR REPLACE FUNCTION kavro_fis.pkg_parametro_fornecedor__insere_conta_analitica_fornec(p_codigo_empresa numeric,
    p_codigo_fornecedor numeric, p_codigo_conta_sintetica numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_nome    varchar(100);
    v_codigo  numeric(10);
BEGIN
    SELECT razao_social INTO v_nome FROM kavro_mat.fornecedor WHERE codigo_fornecedor = p_codigo_fornecedor;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Fornecedor % não cadastrado', p_codigo_fornecedor;
    END IF;
    v_codigo := kavro_fis.pkg_conta_contabil__cria_conta_analitica(p_codigo_empresa, p_codigo_conta_sintetica, v_nome);
    INSERT INTO kavro_fis.conta_contabil_fornecedor (codigo_conta_contabil) VALUES (v_codigo);
    UPDATE kavro_mat.fornecedor SET codigo_conta_contabil = v_codigo WHERE codigo_fornecedor = p_codigo_fornecedor;
END
$$;

-- Demo: company 1 creates supplier accounts under liability ('P') summary accounts.
UPDATE kavro_fis.parametros SET criar_conta_analit_fornecedor = 1, tipo_classificacao_fornec = 'P' WHERE codigo_empresa = 1;
