-- Meat traceability sent to SafeTrace: the company parameters, the
-- customers that take part, the XML stored per shipment and per order, and
-- the box side of an order (the box batches picked for its items, with
-- product codes, inspection numbers and pallets).

ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS integra_safe_trace        numeric(1),
    ADD COLUMN IF NOT EXISTS url_safe_trace            varchar(300),
    ADD COLUMN IF NOT EXISTS usuario_safe_trace        varchar(100),
    ADD COLUMN IF NOT EXISTS senha_safe_trace          varchar(100),
    ADD COLUMN IF NOT EXISTS destinatario_safe_trace   varchar(300),
    ADD COLUMN IF NOT EXISTS id_auto_texto_safe_trace  numeric(8);

-- The company's passwords of the trip-monitoring (Ravex) and SafeTrace
-- services. No product login reads the two columns (999_grants.sql); the
-- clients, in a session whose product role was enabled with its password
-- and whose login works in the company, read them here.
CREATE OR REPLACE FUNCTION kavro_ven.senhas_servicos(p_codigo_empresa numeric)
RETURNS TABLE (web_service_senha varchar, senha_safe_trace varchar)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    PERFORM kavro.exige_papel_habilitado('KAVRO_USER');
    PERFORM kavro.exige_empresa_da_sessao(p_codigo_empresa);
    RETURN QUERY SELECT p.web_service_senha, p.senha_safe_trace
                   FROM kavro_ven.parametros p
                  WHERE p.codigo_empresa = p_codigo_empresa;
END
$$;
COMMENT ON FUNCTION kavro_ven.senhas_servicos(numeric) IS 'segredo por empresa';

-- The company's federal inspection number.
ALTER TABLE kavro_fis.empresa ADD COLUMN IF NOT EXISTS sif varchar(10);

-- A customer takes part when any customer of its group (same head-office
-- CNPJ) is active in traceability.
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS ativo_safe_trace  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS cgc_matriz        varchar(20);

-- Stored XML: the shipment's row holds the XML of the last order processed,
-- each order's row its own. SITUACAO 'E' sent, 'P' pending after a failure.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_safetrace;
CREATE TABLE IF NOT EXISTS kavro_ven.safetrace (
    id_safetrace         numeric(12) PRIMARY KEY,
    sequencial_romaneio  numeric(10) NOT NULL UNIQUE,
    xml_remessa          text,
    data_geracao         timestamp(0),
    usuario_geracao      varchar(30),
    situacao             varchar(1),
    enviado_manual       numeric(1) DEFAULT 0,
    data_envio           timestamp(0),
    usuario_envio        varchar(30)
);
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_safetrace_pedido;
CREATE TABLE IF NOT EXISTS kavro_ven.safetrace_pedido (
    id_safetrace_pedido  numeric(12) PRIMARY KEY,
    sequencial_pedido    numeric(10) NOT NULL UNIQUE,
    xml_remessa          text,
    data_geracao         timestamp(0),
    usuario_geracao      varchar(30),
    situacao             varchar(1),
    enviado_manual       numeric(1) DEFAULT 0
);

-- Slaughters recorded here: any row makes the plant a slaughterhouse.
CREATE TABLE IF NOT EXISTS kavro_pec.registro_abate (id_registro_abate numeric(12) PRIMARY KEY);

-- Products: the bar code, and the EAN codes by pattern and company.
ALTER TABLE kavro_ven.produto ADD COLUMN IF NOT EXISTS codigo_barras varchar(20);
CREATE TABLE IF NOT EXISTS kavro_ven.produto_ean (
    codigo_produto  numeric(10) NOT NULL,
    codigo_empresa  numeric(4) NOT NULL,
    padrao          varchar(2) NOT NULL,
    ean             varchar(20),
    PRIMARY KEY (codigo_produto, codigo_empresa, padrao)
);

-- Box batches: the box number, the boning batch it came from, its
-- production (boning) date-time, the slaughter date of its meat, the
-- inspection number of its plant and the shipping pallet.
ALTER TABLE kavro_pcp.lote_entrada
    ADD COLUMN IF NOT EXISTS numero_caixa         varchar(30),
    ADD COLUMN IF NOT EXISTS id_tabela_pcp        numeric(10),
    ADD COLUMN IF NOT EXISTS data_abate           timestamp(0),
    ADD COLUMN IF NOT EXISTS codigo_sif           varchar(10),
    ADD COLUMN IF NOT EXISTS id_pallet_expedicao  numeric(12);
