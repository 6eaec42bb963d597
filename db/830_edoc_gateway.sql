-- Electronic fiscal documents, the gateway's side: the gateway parameters of
-- each company, the electronic invoice as the document manager keeps it, the
-- descriptions of situations and emission forms, and the access key.

-- Gateway parameters (Manager eDoc) of a company: address, the cookie's
-- group, user and password, the delimiter of its replies; the XML gateway
-- of the events window (xml_*); contingency, printers and notices.
CREATE TABLE IF NOT EXISTS kavro_nfe.parametros (
    codigo_empresa              numeric(4) PRIMARY KEY REFERENCES kavro_fis.empresa,
    edoc_host                   varchar(100),
    edoc_porta                  numeric(5),
    edoc_grupo                  varchar(60),
    edoc_usuario                varchar(60),
    edoc_senha                  varchar(100),
    edoc_delimitador            varchar(5),
    edoc_serie_scan             varchar(3),
    edoc_motivos_contingencia   varchar(2000),
    impressoras_edoc            varchar(2000),
    versao_cte_modal            varchar(10),
    qtd_dias_notificacao        numeric(4) DEFAULT 50,
    identificacao_ambiente_nfe  numeric(1) DEFAULT 2,
    id_csrt_resp_tecnico        varchar(10),
    envia_hash_resp_tecnico     numeric(1) DEFAULT 0,
    ativa_controle_epec         numeric(1) DEFAULT 0,
    controle_epec_intervalo     numeric(4) DEFAULT 0,
    xml_host                    varchar(100),
    xml_porta                   numeric(5),
    xml_grupo                   varchar(60),
    xml_usuario                 varchar(60),
    xml_senha                   varchar(100)
);

-- The company's passwords of the document gateway (the manager's and the
-- XML gateway's). No product login reads the two columns (999_grants.sql);
-- the gateway client, in a session whose product role was enabled with its
-- password and whose login works in the company, reads them here.
CREATE OR REPLACE FUNCTION kavro_nfe.senhas_gateway(p_codigo_empresa numeric)
RETURNS TABLE (edoc_senha varchar, xml_senha varchar)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    PERFORM kavro.exige_papel_habilitado('KAVRO_USER');
    PERFORM kavro.exige_empresa_da_sessao(p_codigo_empresa);
    RETURN QUERY SELECT p.edoc_senha, p.xml_senha
                   FROM kavro_nfe.parametros p
                  WHERE p.codigo_empresa = p_codigo_empresa;
END
$$;
COMMENT ON FUNCTION kavro_nfe.senhas_gateway(numeric) IS 'segredo por empresa';

-- The electronic invoice. Earlier areas made it as a stand-in with the
-- columns they read (the boleto e-mail, the trip monitoring); here it takes
-- the columns of the document manager. The number is numero_documento.
CREATE TABLE IF NOT EXISTS kavro_nfe.nota_fiscal (id_nota_fiscal numeric(12) PRIMARY KEY);
ALTER TABLE kavro_nfe.nota_fiscal
    ADD COLUMN IF NOT EXISTS codigo_empresa                 numeric(4),
    ADD COLUMN IF NOT EXISTS sequencial_nota_saida          numeric(10),
    ADD COLUMN IF NOT EXISTS tipo_documento                 numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS modelo                         varchar(2) DEFAULT '55',
    ADD COLUMN IF NOT EXISTS especie                        varchar(5),
    ADD COLUMN IF NOT EXISTS serie                          varchar(3),
    ADD COLUMN IF NOT EXISTS numero_documento               numeric(9),
    ADD COLUMN IF NOT EXISTS data_emissao                   timestamp(0),
    ADD COLUMN IF NOT EXISTS id_entidade_dest               numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_transportadora      numeric(10),
    ADD COLUMN IF NOT EXISTS valor_total                    numeric(15,2),
    ADD COLUMN IF NOT EXISTS situacao                       varchar(1) DEFAULT 'D',
    ADD COLUMN IF NOT EXISTS forma_emissao                  numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS contingencia_justificativa     varchar(256),
    ADD COLUMN IF NOT EXISTS chave_acesso                   varchar(44),
    ADD COLUMN IF NOT EXISTS numero_protocolo               varchar(20),
    ADD COLUMN IF NOT EXISTS data_autorizacao               timestamp(0),
    ADD COLUMN IF NOT EXISTS numero_protocolo_cancelamento  varchar(20),
    ADD COLUMN IF NOT EXISTS data_cancelamento              timestamp(0),
    ADD COLUMN IF NOT EXISTS arquivo_nfe                    text,
    ADD COLUMN IF NOT EXISTS arquivo_tx2                    text,
    ADD COLUMN IF NOT EXISTS usuario_criacao                varchar(30),
    ADD COLUMN IF NOT EXISTS data_criacao                   timestamp(0);
ALTER TABLE kavro_nfe.nota_fiscal ALTER COLUMN situacao SET DEFAULT 'D';
CREATE INDEX IF NOT EXISTS ix_nota_fiscal_chave ON kavro_nfe.nota_fiscal (chave_acesso);

-- KAVRO_NFE.DESCRICAO_SITUACAO: the text of a situation letter, of the
-- company's own documents ('NF') or of an inbound note ('NE').
CREATE OR REPLACE FUNCTION kavro_nfe.descricao_situacao(p_situacao varchar, p_tipo varchar DEFAULT 'NF')
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN upper(COALESCE(p_tipo, 'NF')) = 'NE' THEN
                CASE p_situacao WHEN 'A' THEN 'Aberta' WHEN 'F' THEN 'Fechada' WHEN 'C' THEN 'Cancelada'
                                WHEN 'R' THEN 'Denegada' WHEN 'D' THEN 'Divergencias' WHEN 'V' THEN 'Advertencias'
                                WHEN 'O' THEN 'Ag. Análise' WHEN 'L' THEN 'Análisado' ELSE 'Desconhecida' END
           ELSE
                CASE p_situacao WHEN 'D' THEN 'Digitação' WHEN 'P' THEN 'Processamento' WHEN 'A' THEN 'Autorizada'
                                WHEN 'C' THEN 'Cancelada' WHEN 'G' THEN 'Denegada' WHEN 'E' THEN 'Encerrada'
                                WHEN 'B' THEN 'Não Transmitida' ELSE 'Desconhecida' END
           END
$$;

-- KAVRO_NFE.DESCRICAO_FORMA_EMISSAO: the text of an emission form.
CREATE OR REPLACE FUNCTION kavro_nfe.descricao_forma_emissao(p_forma_emissao numeric)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE p_forma_emissao WHEN 1 THEN 'Normal' WHEN 2 THEN 'Contingência FS' WHEN 3 THEN 'SCAN'
                                WHEN 4 THEN 'EPEC' WHEN 5 THEN 'FS-DA' WHEN 6 THEN 'SVC-AN' WHEN 7 THEN 'SVC-RS'
                                WHEN 9 THEN 'Contingência Off-line' ELSE 'Desconhecida' END
$$;

-- KAVRO_NFE.DESCRICAO_SITUACAO_TELAS: the caption and the colour (a colour
-- name) of the situation filters of the note lists.
CREATE OR REPLACE FUNCTION kavro_nfe.descricao_situacao_telas(INOUT situacao varchar, OUT cor_label varchar)
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE situacao WHEN 'C' THEN 'Canceladas' WHEN 'R' THEN 'Denegadas' WHEN 'F' THEN 'Fechadas' ELSE situacao END,
           CASE situacao WHEN 'C' THEN 'clRed' WHEN 'R' THEN 'clPurple' WHEN 'F' THEN 'clBlue' ELSE 'clWindowText' END
$$;

-- KAVRO_NFE.GERA_CHAVE_ACESSO: the 44-digit access key of an NF-e, NFC-e,
-- CT-e or MDF-e: cUF, AAMM, CNPJ (a CPF with leading zeros), model, series,
-- number, emission form, numeric code, and the check digit modulo 11 with
-- weights 2 to 9 from the right (remainders 0 and 1 give 0). The programs
-- compose the same key (fiscaldocs/gateway/ChaveAcesso).
CREATE OR REPLACE FUNCTION kavro_nfe.gera_chave_acesso(p_cuf numeric, p_data_emissao date, p_cnpj varchar,
    p_modelo numeric, p_serie numeric, p_numero numeric, p_forma_emissao numeric, p_codigo_numerico numeric)
RETURNS varchar LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v_cnpj   varchar := kavro.so_numero(p_cnpj);
    v_corpo  varchar;
    v_soma   integer := 0;
    v_peso   integer := 2;
    v_resto  integer;
    i        integer;
BEGIN
    IF p_cuf IS NULL OR p_cuf NOT BETWEEN 11 AND 99 OR p_data_emissao IS NULL OR length(v_cnpj) NOT BETWEEN 1 AND 14
       OR p_modelo NOT BETWEEN 1 AND 99 OR p_serie NOT BETWEEN 0 AND 999 OR p_numero NOT BETWEEN 1 AND 999999999
       OR p_forma_emissao NOT BETWEEN 1 AND 9 OR p_codigo_numerico NOT BETWEEN 0 AND 99999999 THEN
        RAISE EXCEPTION 'Chave de acesso: dados do documento fora da faixa';
    END IF;
    v_corpo := lpad(p_cuf::text, 2, '0') || to_char(p_data_emissao, 'YYMM') || lpad(v_cnpj, 14, '0')
            || lpad(p_modelo::text, 2, '0') || lpad(p_serie::text, 3, '0') || lpad(p_numero::text, 9, '0')
            || p_forma_emissao::text || lpad(p_codigo_numerico::text, 8, '0');
    FOR i IN REVERSE length(v_corpo)..1 LOOP
        v_soma := v_soma + substr(v_corpo, i, 1)::integer * v_peso;
        v_peso := CASE WHEN v_peso = 9 THEN 2 ELSE v_peso + 1 END;
    END LOOP;
    v_resto := v_soma % 11;
    RETURN v_corpo || CASE WHEN v_resto < 2 THEN 0 ELSE 11 - v_resto END::text;
END;
$$;

-- Demo: company 1 issues through the stand-in gateway of ./run
-- (edoc-standin on 127.0.0.1:8099); its cookie's group, user and password
-- are the demo deployment's settings (scripts/demo.env); the same stand-in
-- answers as its XML gateway (the NF-e events). Company 2 has no gateway
-- parameters.
INSERT INTO kavro_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha,
    edoc_delimitador, edoc_serie_scan, edoc_motivos_contingencia, impressoras_edoc, versao_cte_modal,
    xml_host, xml_porta, xml_grupo, xml_usuario, xml_senha)
VALUES (1, '127.0.0.1', 8099, :'edoc_grupo', :'edoc_usuario', :'edoc_senha', '|', '900',
        'Falha na comunicação com a SEFAZ;Serviço da SEFAZ paralisado;Falta de energia elétrica', 'PDF', '3.00',
        '127.0.0.1', 8099, :'edoc_grupo', :'edoc_usuario', :'edoc_senha')
ON CONFLICT (codigo_empresa) DO NOTHING;
