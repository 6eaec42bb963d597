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

-- A new last-level supplier account under the summary account, named after
-- the supplier, numbered after its last sibling, and linked to the supplier.
CREATE OR REPLACE FUNCTION kavro_fis.pkg_parametro_fornecedor__insere_conta_analitica_fornec(p_codigo_empresa numeric,
    p_codigo_fornecedor numeric, p_codigo_conta_sintetica numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_pai     kavro_fis.conta_contabil%ROWTYPE;
    v_nome    varchar(100);
    v_codigo  numeric(10);
    v_numero  integer;
BEGIN
    SELECT * INTO v_pai FROM kavro_fis.conta_contabil WHERE conta = p_codigo_conta_sintetica::text LIMIT 1;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Conta sintética % não cadastrada', p_codigo_conta_sintetica;
    END IF;
    SELECT razao_social INTO v_nome FROM kavro_mat.fornecedor WHERE codigo_fornecedor = p_codigo_fornecedor;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Fornecedor % não cadastrado', p_codigo_fornecedor;
    END IF;
    SELECT count(*) + 1 INTO v_numero FROM kavro_fis.conta_contabil WHERE conta_pai = v_pai.codigo_conta_contabil;
    v_codigo := nextval('kavro_fis.sq_conta_contabil');
    INSERT INTO kavro_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, conta_pai,
        classificacao, tipo_classificacao, ativo, ativa)
    VALUES (v_codigo, p_codigo_empresa, v_pai.conta || lpad(v_numero::text, 4, '0'), v_nome, v_pai.codigo_conta_contabil,
        v_pai.classificacao || '.' || lpad(v_numero::text, 4, '0'), v_pai.tipo_classificacao, 1, 1);
    INSERT INTO kavro_fis.conta_contabil_fornecedor (codigo_conta_contabil) VALUES (v_codigo);
    UPDATE kavro_mat.fornecedor SET codigo_conta_contabil = v_codigo WHERE codigo_fornecedor = p_codigo_fornecedor;
END
$$;

-- Demo: company 1 creates supplier accounts under liability ('P') summary accounts.
UPDATE kavro_fis.parametros SET criar_conta_analit_fornecedor = 1, tipo_classificacao_fornec = 'P' WHERE codigo_empresa = 1;
