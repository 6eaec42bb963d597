-- Electronic fiscal documents of the point of sale: the coupon (NFC-e, or an
-- NF-e of the same coupon), its items and receipts, the tills and their
-- emission type with the log of its changes, the till's gateway parameters,
-- the payment forms and card operators, the cash closings, and the copies
-- of the master rows a till keeps (company, towns, customers, products,
-- order categories). The schema kavro_pdv exists (db/720); its
-- parametro_empresa (db/720) and the export tables (db/735) stay as they are.
-- The point-of-sale front end reaches these through its own connection.

-- Master rows as the till keeps them ---------------------------------------------------------

CREATE TABLE IF NOT EXISTS kavro_pdv.cidade (
    id_cidade    numeric(10) PRIMARY KEY,
    nome         varchar(60) NOT NULL,
    uf           char(2) NOT NULL,
    codigo_ibge  numeric(7) NOT NULL
);

CREATE TABLE IF NOT EXISTS kavro_pdv.cep (
    cep        varchar(9) PRIMARY KEY,
    id_cidade  numeric(10) NOT NULL REFERENCES kavro_pdv.cidade
);

CREATE TABLE IF NOT EXISTS kavro_pdv.empresa (
    codigo_empresa      numeric(4) PRIMARY KEY,
    razao_social        varchar(100),
    nome_fantasia       varchar(60),
    cnpj                varchar(20),
    endereco            varchar(100),
    numero              varchar(10),
    bairro              varchar(60),
    cep                 varchar(9) REFERENCES kavro_pdv.cep,
    cidade              varchar(60),
    uf                  char(2),
    fone                varchar(20),
    inscricao_estadual  varchar(20),
    regime_tributario   numeric(1)
);

CREATE TABLE IF NOT EXISTS kavro_pdv.entidade (
    id_entidade            numeric(10) PRIMARY KEY,
    cpf_cnpj               varchar(20),
    nao_contribuinte_icms  numeric(1) DEFAULT 0
);

CREATE TABLE IF NOT EXISTS kavro_pdv.cliente (
    codigo_cliente      numeric(10) PRIMARY KEY,
    id_entidade         numeric(10) REFERENCES kavro_pdv.entidade,
    razao_social        varchar(100),
    tipo_pessoa         char(1),
    endereco            varchar(100),
    numero              varchar(10),
    bairro              varchar(60),
    cep                 varchar(9) REFERENCES kavro_pdv.cep,
    cidade              varchar(60),
    fone                varchar(20),
    inscricao_estadual  varchar(20),
    suframa             varchar(20)
);

CREATE TABLE IF NOT EXISTS kavro_pdv.propriedade_rural (
    id_propriedade_rural  numeric(10) PRIMARY KEY,
    cnpj                  varchar(20),
    endereco              varchar(100),
    numero                varchar(10),
    bairro                varchar(60),
    cep                   varchar(9) REFERENCES kavro_pdv.cep,
    telefone              varchar(20)
);

CREATE TABLE IF NOT EXISTS kavro_pdv.natureza_operacao (
    codigo_natureza_operacao  numeric(4) PRIMARY KEY,
    descricao                 varchar(100)
);

CREATE TABLE IF NOT EXISTS kavro_pdv.categoria_pedido (
    sequencial_categoria_pedido  numeric(10) PRIMARY KEY,
    descricao                    varchar(60),
    utiliza_intermediador        numeric(1),
    cnpj_intermediador           varchar(14),
    identificacao_perfil         varchar(60)
);

CREATE TABLE IF NOT EXISTS kavro_pdv.modelo_documento_efd (
    id_modelo_documento_efd  numeric(10) PRIMARY KEY,
    codigo                   varchar(2) NOT NULL
);

CREATE TABLE IF NOT EXISTS kavro_pdv.classificacao_fiscal (
    id_classificacao_fiscal  numeric(10) PRIMARY KEY,
    ncm                      varchar(12),
    cest                     varchar(10)
);

CREATE TABLE IF NOT EXISTS kavro_pdv.produto (
    codigo_produto           numeric(10) PRIMARY KEY,
    descricao                varchar(120),
    codigo_unidade_medida    varchar(6),
    id_classificacao_fiscal  numeric(10) REFERENCES kavro_pdv.classificacao_fiscal
);

-- Gateway parameters and tills -------------------------------------------------------------------

-- The till's gateway account per company. No product login reads
-- edoc_senha (999_grants.sql): kavro_pdv.senha_gateway gives it to a session
-- whose product role was enabled and whose login works in the company.
CREATE TABLE IF NOT EXISTS kavro_pdv.parametros (
    codigo_empresa               numeric(4) PRIMARY KEY REFERENCES kavro_pdv.empresa,
    edoc_host                    varchar(100),
    edoc_porta                   numeric(5),
    edoc_grupo                   varchar(60),
    edoc_usuario                 varchar(60),
    edoc_senha                   varchar(100),
    edoc_delimitador             varchar(5),
    edoc_serie_scan              varchar(3),
    edoc_motivos_contingencia    varchar(2000),
    impressoras_edoc             varchar(2000),
    versao_xml_nfce              varchar(6),
    versao_xml                   varchar(6),
    identificacao_ambiente_nfce  numeric(1) DEFAULT 2,
    cnpj_resp_tecnico            varchar(14),
    nome_resp_tecnico            varchar(60),
    email_resp_tecnico           varchar(60),
    fone_resp_tecnico            varchar(14)
);

CREATE OR REPLACE FUNCTION kavro_pdv.senha_gateway(p_codigo_empresa numeric)
RETURNS varchar LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    PERFORM kavro.exige_papel_habilitado('KAVRO_USER');
    PERFORM kavro.exige_empresa_da_sessao(p_codigo_empresa);
    RETURN (SELECT p.edoc_senha FROM kavro_pdv.parametros p WHERE p.codigo_empresa = p_codigo_empresa);
END
$$;
COMMENT ON FUNCTION kavro_pdv.senha_gateway(numeric) IS 'segredo por empresa';

CREATE TABLE IF NOT EXISTS kavro_pdv.parametros_venda (
    codigo_empresa  numeric(4) PRIMARY KEY REFERENCES kavro_pdv.empresa,
    serie_nfe       varchar(3)
);

-- A till: its emission type (1 normal, 9 offline contingency ...) and, in
-- contingency, since when, why and how; how it prints ("E" through the
-- gateway on nfce_impressora, "L" a PDF printed here, "P" reprints through
-- the gateway's print manager).
CREATE TABLE IF NOT EXISTS kavro_pdv.pdv (
    sequencial_pdv             numeric(10) PRIMARY KEY,
    codigo_empresa             numeric(4) NOT NULL REFERENCES kavro_pdv.empresa,
    numero_pdv                 numeric(4) NOT NULL,
    ativo                      numeric(1) DEFAULT 1,
    modo_integracao            varchar(10) DEFAULT 'ONLINE',
    tipo_emissao               numeric(2) DEFAULT 1,
    contingencia_data          timestamp(0),
    contingencia_motivo        varchar(256),
    contingencia_forma         varchar(30),
    tipo_emissao_contingencia  numeric(2),
    nfce_impressora            varchar(100),
    forma_impressao            char(1) DEFAULT 'E',
    serie_nota                 varchar(3)
);

CREATE SEQUENCE IF NOT EXISTS kavro_pdv.sq_pdv_log_tipo_emissao;
CREATE TABLE IF NOT EXISTS kavro_pdv.pdv_log_tipo_emissao (
    id_pdv_log_tipo_emissao  numeric(12) PRIMARY KEY DEFAULT nextval('kavro_pdv.sq_pdv_log_tipo_emissao'),
    sequencial_pdv           numeric(10) NOT NULL REFERENCES kavro_pdv.pdv,
    data                     timestamp(0) NOT NULL,
    motivo                   varchar(2000),
    tipo_emissao             numeric(2),
    usuario                  varchar(30),
    id_usuario               numeric(10),
    contingencia_forma       varchar(30)
);

CREATE TABLE IF NOT EXISTS kavro_pdv.fechamento (
    id_fechamento    numeric(10) PRIMARY KEY,
    sequencial_pdv   numeric(10) NOT NULL REFERENCES kavro_pdv.pdv,
    data_fechamento  timestamp(0) NOT NULL
);

-- Payment forms, card networks and operators --------------------------------------------------------

CREATE TABLE IF NOT EXISTS kavro_pdv.forma_pagamento (
    id_forma_pagamento          numeric(10) PRIMARY KEY,
    codigo_empresa              numeric(4),
    descricao                   varchar(60),
    codigo_forma_pgto_sefaz     varchar(2) NOT NULL,
    desc_meio_pagamento_sefaz   varchar(60),
    ativo                       numeric(1) DEFAULT 1
);

CREATE TABLE IF NOT EXISTS kavro_pdv.rede_cartao (
    id_rede_cartao  numeric(10) PRIMARY KEY,
    descricao       varchar(60)
);

CREATE TABLE IF NOT EXISTS kavro_pdv.cartao_operadora (
    id_cartao_operadora  numeric(10) PRIMARY KEY,
    id_rede_cartao       numeric(10) REFERENCES kavro_pdv.rede_cartao,
    descricao            varchar(60),
    id_entidade          numeric(10) REFERENCES kavro_pdv.entidade
);

-- The coupon ------------------------------------------------------------------------------------------

-- Situations: D typing, P processing, A authorised, G denied, C cancelled,
-- B not transmitted, I to be annulled when the gateway does not know it.
CREATE TABLE IF NOT EXISTS kavro_pdv.cupom (
    id_cupom                        numeric(12) PRIMARY KEY,
    codigo_empresa                  numeric(4) NOT NULL REFERENCES kavro_pdv.empresa,
    sequencial_pdv                  numeric(10) REFERENCES kavro_pdv.pdv,
    numero_cupom                    numeric(9) NOT NULL,
    serie                           varchar(3),
    numero_documento                numeric(9),
    codigo_modelo_documento         varchar(2) DEFAULT '65',
    id_modelo_documento_efd         numeric(10) REFERENCES kavro_pdv.modelo_documento_efd,
    tipo_nota                       varchar(4) DEFAULT 'NFCE',
    situacao                        char(1) NOT NULL DEFAULT 'D',
    chave_acesso                    varchar(44),
    senha_chave_acesso              numeric(8),
    criacao_user                    varchar(30),
    criacao_data                    timestamp(0) DEFAULT localtimestamp(0),
    tipo_emissao_nfce               numeric(2) DEFAULT 1,
    id_transmitido                  numeric(12),
    data_emissao                    timestamp(0),
    data_autorizacao                timestamp(0),
    numero_protocolo                varchar(20),
    txt2                            text,
    xml_sefaz                       text,
    retorno_sefaz                   text,
    log_operacao_venda              text,
    log_operacao_envio              varchar(4000),
    situacao_cupom_ignorado         char(1) DEFAULT 'N',
    resolver_contingencia_offline   numeric(1) DEFAULT 0,
    sequencial_categoria_pedido     numeric(10) REFERENCES kavro_pdv.categoria_pedido,
    email                           varchar(200),
    cpf                             varchar(14),
    codigo_cliente                  numeric(10) REFERENCES kavro_pdv.cliente,
    id_propriedade_rural            numeric(10) REFERENCES kavro_pdv.propriedade_rural,
    inscricao_estadual              varchar(20),
    observacoes                     varchar(2000),
    valor_troco                     numeric(15,2),
    desc_meio_pagamento_sefaz       varchar(60),
    cancelamento_data               timestamp(0),
    cancelamento_motivo             varchar(255),
    cancelamento_user               varchar(30),
    cancelamento_protocolo          varchar(20),
    situacao_ws_offline             char(1),
    CONSTRAINT cupom_situacao CHECK (situacao IN ('D', 'P', 'A', 'G', 'C', 'B', 'I'))
);

CREATE TABLE IF NOT EXISTS kavro_pdv.cupom_item (
    id_cupom_item                 numeric(12) PRIMARY KEY,
    id_cupom                      numeric(12) NOT NULL REFERENCES kavro_pdv.cupom ON DELETE CASCADE,
    sequencial_ins                numeric(6) NOT NULL,
    codigo_produto                numeric(10) NOT NULL REFERENCES kavro_pdv.produto,
    codigo_barra                  varchar(14),
    codigo_natureza_operacao      numeric(4) REFERENCES kavro_pdv.natureza_operacao,
    quantidade                    numeric(15,4),
    valor_unitario                numeric(15,4),
    valor_bruto                   numeric(15,2),
    valor_desconto                numeric(15,2) DEFAULT 0,
    valor_desconto_venda          numeric(15,2) DEFAULT 0,
    valor_acrescimo               numeric(15,2) DEFAULT 0,
    valor_acrescimo_venda         numeric(15,2) DEFAULT 0,
    valor_total                   numeric(15,2),
    origem                        numeric(1) DEFAULT 0,
    icms_cst                      varchar(3),
    icms_base_calculo             numeric(15,2),
    icms_aliquota                 numeric(7,4),
    icms_valor                    numeric(15,2),
    icms_modalidade               numeric(2),
    icms_aliquota_reducao         numeric(7,4),
    icms_st_base_calculo          numeric(15,2),
    icms_st_valor                 numeric(15,2),
    icms_st_margem_lucro          numeric(7,4),
    ipi_cst                       varchar(3),
    ipi_base_calculo              numeric(15,2),
    ipi_aliquota                  numeric(7,4),
    ipi_valor                     numeric(15,2),
    pis_cst                       varchar(2),
    pis_base_calculo              numeric(15,2),
    pis_aliquota                  numeric(7,4),
    pis_valor                     numeric(15,2),
    cofins_cst                    varchar(2),
    cofins_base_calculo           numeric(15,2),
    cofins_aliquota               numeric(7,4),
    cofins_valor                  numeric(15,2),
    valor_desoneracao_beneficio   numeric(15,2),
    codigo_beneficio_icms         varchar(10),
    valor_aproximado_tributos     numeric(15,2),
    valor_total_tributos          numeric(15,2)
);

-- A receipt of the coupon: origin "T" through the till's card terminal,
-- "M" (or none) typed by hand.
CREATE TABLE IF NOT EXISTS kavro_pdv.cupom_recebimento (
    id_cupom_recebimento   numeric(12) PRIMARY KEY,
    id_cupom               numeric(12) NOT NULL REFERENCES kavro_pdv.cupom ON DELETE CASCADE,
    id_forma_pagamento     numeric(10) NOT NULL REFERENCES kavro_pdv.forma_pagamento,
    id_cartao_operadora    numeric(10) REFERENCES kavro_pdv.cartao_operadora,
    id_rede_cartao         numeric(10) REFERENCES kavro_pdv.rede_cartao,
    nome_adm_cartao        varchar(60),
    valor                  numeric(15,2) NOT NULL,
    origem                 char(1),
    protocolo_autorizacao  varchar(20),
    recebimento_enviado    numeric(1) DEFAULT 1
);

-- The card terminal's operations of a receipt ("CRT" a sale, "CNC" its cancellation).
CREATE TABLE IF NOT EXISTS kavro_pdv.cupom_recebimento_tef (
    id_cupom_recebimento_tef  numeric(12) PRIMARY KEY,
    id_cupom_recebimento      numeric(12) NOT NULL REFERENCES kavro_pdv.cupom_recebimento ON DELETE CASCADE,
    tipo_operacao             varchar(3) NOT NULL
);

-- Sequences of the batches sent -----------------------------------------------------------------------

CREATE SEQUENCE IF NOT EXISTS kavro_pdv.sq_numero_lote_nfce;
CREATE SEQUENCE IF NOT EXISTS kavro_pdv.sq_numero_lote_nfe;

-- Functions of the coupon's text ------------------------------------------------------------------------

-- A number as text with the given decimals and a point ("12.50").
CREATE OR REPLACE FUNCTION kavro_pdv.format_valor_nfce(p_valor numeric, p_decimais integer)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_valor IS NULL THEN NULL
                WHEN p_decimais <= 0 THEN round(p_valor)::text
                ELSE to_char(round(p_valor, p_decimais), 'FM999999999999990.' || repeat('0', p_decimais)) END
$$;

-- A date and time in the document's form, with the zone of the till's company.
CREATE OR REPLACE FUNCTION kavro_pdv.format_date_nfce(p_data timestamp)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT to_char(p_data, 'YYYY-MM-DD"T"HH24:MI:SS') || '-03:00'
$$;

-- A date and time written day/month/year hours:minutes:seconds.
CREATE OR REPLACE FUNCTION kavro_pdv.format_date_pdv(p_texto varchar)
RETURNS timestamp(0) LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN NULLIF(trim(p_texto), '') IS NULL THEN NULL
                ELSE to_timestamp(trim(p_texto), 'DD/MM/YYYY HH24:MI:SS')::timestamp(0) END
$$;

CREATE OR REPLACE FUNCTION kavro_pdv.so_numero(p_texto text)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$ SELECT kavro.so_numero(p_texto) $$;

-- The payment indicator of a coupon: 1 (on credit) when a receipt is a
-- store credit or a bank slip, else 0 (cash).
CREATE OR REPLACE FUNCTION kavro_pdv.retorna_forma_pgto_nfce(p_id_cupom numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1
                               FROM kavro_pdv.cupom_recebimento r
                               JOIN kavro_pdv.forma_pagamento f ON f.id_forma_pagamento = r.id_forma_pagamento
                              WHERE r.id_cupom = p_id_cupom
                                AND f.codigo_forma_pgto_sefaz IN ('05', '15'))
                THEN '1' ELSE '0' END
$$;

CREATE OR REPLACE FUNCTION kavro_pdv.descricao_situacao(p_situacao varchar)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE p_situacao WHEN 'D' THEN 'Digitação' WHEN 'P' THEN 'Processamento' WHEN 'A' THEN 'Autorizada'
                           WHEN 'C' THEN 'Cancelada' WHEN 'G' THEN 'Denegada' WHEN 'B' THEN 'Não Transmitido'
                           WHEN 'I' THEN 'A Anular' ELSE 'Desconhecida' END
$$;

-- The card brand code of an operator's or administrator's name: the first
-- pattern found anywhere in it, in this order (ALELO before ELO, HIPERCARD
-- before HIPER); 99 for none.
CREATE OR REPLACE FUNCTION kavro_pdv.bandeira_cartao(p_nome varchar)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT COALESCE((SELECT b.codigo
                       FROM (VALUES (1, 'ALELO', '10'), (2, 'VISA', '01'), (3, 'MASTERCARD', '02'),
                                    (4, 'AMERICAN%EXPRESS', '03'), (5, 'SOROCRED', '04'), (6, 'DINERS%CLUB', '05'),
                                    (7, 'ELO', '06'), (8, 'HIPERCARD', '07'), (9, 'AURA', '08'), (10, 'CABAL', '09'),
                                    (11, 'BANES CARD', '11'), (12, 'CALCARD', '12'), (13, 'CREDZ', '13'),
                                    (14, 'DISCOVER', '14'), (15, 'GOODCARD', '15'), (16, 'GREENCARD', '16'),
                                    (17, 'HIPER', '17'), (18, 'JCB', '18'), (19, 'MAIS', '19'), (20, 'MAXVAN', '20'),
                                    (21, 'POLICARD', '21'), (22, 'REDECOMPRAS', '22'), (23, 'SODEXO', '23'),
                                    (24, 'VALECARD', '24'), (25, 'VEROCHEQUE', '25'), (26, 'VR', '26'),
                                    (27, 'TICKET', '27')) AS b(ordem, padrao, codigo)
                      WHERE upper(COALESCE(p_nome, '')) LIKE '%' || b.padrao || '%'
                      ORDER BY b.ordem
                      LIMIT 1), '99')
$$;
