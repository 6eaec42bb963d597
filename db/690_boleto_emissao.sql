-- Boleto issuing from receivable titles: the stored boletos, the settings the
-- batch boleto window reads, and the helper functions of its title query.

-- Every boleto issued for a title, as a PDF; the newest counts.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_titulo_receber_boleto;
CREATE TABLE IF NOT EXISTS kavro_fin.titulo_receber_boleto (
    id_titulo_receber_boleto   numeric(12) PRIMARY KEY,
    sequencial_titulo_receber  numeric(10) NOT NULL REFERENCES kavro_fin.titulo_receber,
    nome_arquivo               varchar(255),
    boleto_impresso            bytea,
    usuario_criacao            varchar(30),
    data_criacao               timestamp(0),
    origem                     char(1),
    valor_boleto               numeric(15,2),
    linha_instrucao_1          varchar(70),
    linha_instrucao_2          varchar(70),
    linha_instrucao_3          varchar(70),
    linha_instrucao_4          varchar(70),
    linha_instrucao_5          varchar(70),
    linha_instrucao_6          varchar(70),
    linha_instrucao_7          varchar(70),
    linha_instrucao_8          varchar(70),
    mensagem_completa          text,
    justificativa              varchar(4000)
);
CREATE INDEX IF NOT EXISTS titulo_receber_boleto_titulo
    ON kavro_fin.titulo_receber_boleto (sequencial_titulo_receber, data_criacao);

-- Settings of the invoicing, interest and fine methods.
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS calculo_faturamento  varchar(20),
    ADD COLUMN IF NOT EXISTS calculo_mora         varchar(20),
    ADD COLUMN IF NOT EXISTS calculo_multa        varchar(20);

-- The company as the boleto's assignor.
ALTER TABLE kavro_fis.empresa
    ADD COLUMN IF NOT EXISTS bairro            varchar(60),
    ADD COLUMN IF NOT EXISTS email_financeiro  varchar(200);

ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS valor_minimo_boleto         numeric(15,2),
    ADD COLUMN IF NOT EXISTS taxa_adicional              numeric(15,2),
    ADD COLUMN IF NOT EXISTS desconto_abatimento_boleto  numeric(1);

ALTER TABLE kavro_fin.parametros
    ADD COLUMN IF NOT EXISTS caminho_imagens_cobrebemx  varchar(255);

-- How an employee wants the fiscal documents' prints: 'V' opens them.
ALTER TABLE kavro_rh.funcionario
    ADD COLUMN IF NOT EXISTS modo_emissao_documento_edoc  char(1);

-- Electronic invoices as the boleto e-mail names them.
CREATE TABLE IF NOT EXISTS kavro_nfe.nota_fiscal (
    id_nota_fiscal         numeric(12) PRIMARY KEY
);
ALTER TABLE kavro_nfe.nota_fiscal
    ADD COLUMN IF NOT EXISTS sequencial_nota_saida  numeric(10),
    ADD COLUMN IF NOT EXISTS numero_documento       numeric(9),
    ADD COLUMN IF NOT EXISTS serie                  varchar(3),
    ADD COLUMN IF NOT EXISTS situacao               char(1);

-- KAVRO.SO_NUMERO: the digits of a text, in order.
CREATE OR REPLACE FUNCTION kavro.so_numero(p_texto text) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$ SELECT regexp_replace(COALESCE(p_texto, ''), '[^0-9]', '', 'g') $$;

-- KAVRO_FIN.PARCELA: the instalment of a title as three digits, from the
-- digits after the last "-" or "/" of its number ("001" when it has none).
CREATE OR REPLACE FUNCTION kavro_fin.parcela(p_sequencial_titulo_receber numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT lpad(COALESCE(NULLIF(kavro.so_numero(substring(t.numero_titulo FROM '[-/]([^-/]*)$')), ''), '1'), 3, '0')
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- KAVRO_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE: the assignor code and digit
-- as the bank's files write them (digits only, to the bank's width).
CREATE OR REPLACE FUNCTION kavro_fin.pkg_remessa__formata_codigo_cedente(p_banco numeric, p_codigo text)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT lpad(kavro.so_numero(p_codigo),
                CASE p_banco WHEN 1 THEN 9 WHEN 33 THEN 8 WHEN 104 THEN 7 WHEN 237 THEN 8
                             WHEN 341 THEN 6 WHEN 399 THEN 8 WHEN 756 THEN 8 ELSE 10 END, '0')
$$;
