-- The customer's ledger accounts: its own account, the automatic analytic
-- account under a summary account, and its accounts by company and by
-- outgoing order category.

ALTER TABLE kavro_fis.conta_contabil
    ADD COLUMN IF NOT EXISTS tipo_classificacao char(1),
    ADD COLUMN IF NOT EXISTS ativa numeric(1) DEFAULT 1;
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_conta_contabil START 900001;

-- The accounts registered as customer accounts.
CREATE TABLE IF NOT EXISTS kavro_fis.conta_contabil_cliente (
    codigo_conta_contabil  numeric(10) PRIMARY KEY
);

-- Accounting parameters per company: automatic analytic accounts of
-- customers, under a summary account of the classification type given.
CREATE TABLE IF NOT EXISTS kavro_fis.parametros (codigo_empresa numeric(4) PRIMARY KEY);
ALTER TABLE kavro_fis.parametros
    ADD COLUMN IF NOT EXISTS utiliza_contas_analiticas   numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS criar_conta_analit_cliente  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tipo_classificacao_cliente  char(1);

-- The customer's account in a company.
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_parametro_cliente START 100001;
CREATE TABLE IF NOT EXISTS kavro_fis.parametro_cliente (
    id_parametro_cliente   numeric(10) PRIMARY KEY,
    codigo_cliente         numeric(10) NOT NULL,
    codigo_empresa         numeric(4) NOT NULL,
    codigo_conta_contabil  numeric(10)
);

ALTER TABLE kavro_ven.categoria_pedido ADD COLUMN IF NOT EXISTS descricao varchar(60);

-- KAVRO_FIS.PKG_PARAMETRO_CLIENTE ------------------------------------------------------------
-- 'S' when the customer has an account in the company: its own account is
-- of the company, or the company's row of its accounts by company.
CREATE OR REPLACE FUNCTION kavro_fis.pkg_parametro_cliente__existe_conta_contabil_cliente(p_empresa numeric,
    p_cliente numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM kavro_fin.cliente c
                               JOIN kavro_fis.conta_contabil cc ON cc.codigo_conta_contabil = c.codigo_conta_contabil
                              WHERE c.codigo_cliente = p_cliente AND cc.codigo_empresa = p_empresa)
                  OR EXISTS (SELECT 1 FROM kavro_fis.parametro_cliente p
                              WHERE p.codigo_cliente = p_cliente AND p.codigo_empresa = p_empresa
                                AND p.codigo_conta_contabil IS NOT NULL)
                THEN 'S' ELSE 'N' END
$$;

-- 'S' when the customer is linked to an account at all.
CREATE OR REPLACE FUNCTION kavro_fis.pkg_parametro_cliente__existe_conta_vinculada(p_empresa numeric,
    p_cliente numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM kavro_fin.cliente c
                              WHERE c.codigo_cliente = p_cliente AND c.codigo_conta_contabil IS NOT NULL)
                THEN 'S' ELSE 'N' END
$$;

-- A new last-level account of the company under the summary account of
-- that number, with the name given, numbered after its last sibling, of the
-- summary account's classification; its code. Shared by the packages that
-- create a role's analytic account.
CREATE OR REPLACE FUNCTION kavro_fis.pkg_conta_contabil__cria_conta_analitica(p_empresa numeric,
    p_conta_sintetica numeric, p_nome varchar) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
    v_pai     kavro_fis.conta_contabil%ROWTYPE;
    v_codigo  numeric(10);
    v_numero  integer;
BEGIN
    SELECT * INTO v_pai FROM kavro_fis.conta_contabil WHERE conta = p_conta_sintetica::text
     ORDER BY codigo_conta_contabil LIMIT 1;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Conta sintética % não cadastrada', p_conta_sintetica;
    END IF;
    SELECT count(*) + 1 INTO v_numero FROM kavro_fis.conta_contabil WHERE conta_pai = v_pai.codigo_conta_contabil;
    v_codigo := nextval('kavro_fis.sq_conta_contabil');
    INSERT INTO kavro_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, conta_pai,
        classificacao, tipo_classificacao, ativo, ativa)
    VALUES (v_codigo, p_empresa, v_pai.conta || lpad(v_numero::text, 4, '0'), p_nome, v_pai.codigo_conta_contabil,
        v_pai.classificacao || '.' || lpad(v_numero::text, 4, '0'), v_pai.tipo_classificacao, 1, 1);
    RETURN v_codigo;
END
$$;

-- The customer's new analytic account, registered for customers and linked
-- to the customer.
CREATE OR REPLACE FUNCTION kavro_fis.pkg_parametro_cliente__insere_conta_analitica_cliente(p_empresa numeric,
    p_cliente numeric, p_conta_sintetica numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_nome    varchar(100);
    v_codigo  numeric(10);
BEGIN
    SELECT razao_social INTO v_nome FROM kavro_fin.cliente WHERE codigo_cliente = p_cliente;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Cliente % não cadastrado', p_cliente;
    END IF;
    v_codigo := kavro_fis.pkg_conta_contabil__cria_conta_analitica(p_empresa, p_conta_sintetica, v_nome);
    INSERT INTO kavro_fis.conta_contabil_cliente (codigo_conta_contabil) VALUES (v_codigo);
    UPDATE kavro_fin.cliente SET codigo_conta_contabil = v_codigo WHERE codigo_cliente = p_cliente;
END
$$;

-- Demo rows ------------------------------------------------------------------------------------
-- Company 1 creates customer accounts under asset ('A') summary accounts.
INSERT INTO kavro_fis.parametros (codigo_empresa, utiliza_contas_analiticas, criar_conta_analit_cliente,
    tipo_classificacao_cliente) VALUES (1, 1, 1, 'A')
ON CONFLICT (codigo_empresa) DO UPDATE SET utiliza_contas_analiticas = 1, criar_conta_analit_cliente = 1,
    tipo_classificacao_cliente = 'A';
-- Accounts are numbers: summary 11300 (asset) with two customer accounts
-- (11300001 active, 11300002 inactive), summary 21400 (liability) with a
-- supplier account, and company 2's customer account 11300001.
INSERT INTO kavro_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, conta_pai, classificacao,
    tipo_classificacao, ativo, ativa) VALUES
    (7261, 1, '11300', 'CLIENTES NACIONAIS', NULL, '1.1.3', 'A', 1, 1),
    (7262, 1, '113000001', 'SUPERMERCADOS BOA COMPRA', 7261, '1.1.3.0001', 'A', 1, 1),
    (7263, 1, '113000002', 'CLIENTES ANTIGOS', 7261, '1.1.3.0002', 'A', 0, 0),
    (7264, 1, '21400', 'FORNECEDORES NACIONAIS', NULL, '2.1.4', 'P', 1, 1),
    (7265, 1, '214000001', 'FORNECEDOR AURORA', 7264, '2.1.4.0001', 'P', 1, 1),
    (7266, 2, '113000001', 'CLIENTES FILIAL', NULL, '1.1.3.0001', 'A', 1, 1)
ON CONFLICT DO NOTHING;
-- (The receivables' demo account 3.5.01 takes customers too.)
INSERT INTO kavro_fis.conta_contabil_cliente (codigo_conta_contabil) VALUES (7262), (7263), (7266), (6451)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa) VALUES
    (7261, 'VENDA NORMAL', 1), (7262, 'BONIFICAÇÃO', 1), (7263, 'CATEGORIA ENCERRADA', 0)
ON CONFLICT (sequencial_categoria_pedido) DO UPDATE SET descricao = EXCLUDED.descricao;
