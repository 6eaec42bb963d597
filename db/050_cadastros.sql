-- Master tables that several areas read: the company, entities, customers,
-- suppliers, employees, banks, agencies, the company's bank accounts, and
-- payable and receivable titles.
--
-- Each is created here, once, before any area's file. An area that needs
-- more columns adds them in its own file with
--     ALTER TABLE ... ADD COLUMN IF NOT EXISTS ...
-- and never creates one of these tables itself. Demo rows belong to the
-- areas' files.

-- Company (fiscal registry): name, line of business, logo, whether it is
-- active, and the registration the bank files carry.
CREATE TABLE kavro_fis.empresa (
    codigo_empresa  numeric(4) PRIMARY KEY,
    razao_social    varchar(100),
    ramo_atividade  varchar(60),
    logotipo        bytea,
    ativa           numeric(1) DEFAULT 1,
    tipo_pessoa     char(1) DEFAULT 'J',
    cnpj            varchar(20),
    endereco        varchar(100),
    numero          varchar(10),
    cidade          varchar(60),
    cep             varchar(10),
    uf              char(2)
);

-- Entities: every person or company the product deals with.
CREATE TABLE kavro_ven.entidade (
    id_entidade      numeric(10) PRIMARY KEY,
    codigo_entidade  numeric(10),
    nome             varchar(100),
    ativa            numeric(1)
);

-- Customers.
CREATE TABLE kavro_fin.cliente (
    codigo_cliente  numeric(10) PRIMARY KEY,
    razao_social    varchar(100)
);

-- Suppliers with their bank data.
CREATE TABLE kavro_mat.fornecedor (
    codigo_fornecedor      numeric(10) PRIMARY KEY,
    razao_social           varchar(100),
    tipo_pessoa            char(1),
    cgc                    varchar(20),
    endereco               varchar(100),
    numero                 varchar(10),
    bairro                 varchar(60),
    cidade                 varchar(60),
    cep                    varchar(10),
    uf                     char(2),
    email                  varchar(100),
    fone                   varchar(20),
    codigo_banco           varchar(4),
    codigo_agencia         varchar(10),
    digito_agencia         varchar(2),
    conta_corrente         varchar(20),
    digito_conta_corrente  varchar(3)
);

-- Employees: the database login, the entity and the flags the general
-- routines and windows read.
CREATE TABLE kavro_rh.funcionario (
    codigo_funcionario            numeric(10) PRIMARY KEY,
    username                      varchar(30),
    nome                          varchar(100),
    id_entidade                   numeric(10),
    cte_permitir_faturar          numeric(1),
    permite_cliente_dev_romaneio  numeric(1)
);

-- Banks, with the remittance layout each one's payment files follow. The bank
-- window writes them; cheque layout, boleto and account columns added by the
-- boleto and cheque files (660, 684) complete the row.
CREATE TABLE kavro_fin.banco (
    codigo_banco                   numeric(4) PRIMARY KEY,
    nome                           varchar(60),
    home_page                      varchar(100),
    endereco                       varchar(100),
    cidade                         varchar(60),
    cep                            varchar(10),
    banco_correspondente           numeric(1) DEFAULT 0,
    codigo_ispb                    varchar(8) CHECK (codigo_ispb ~ '^[0-9]{0,8}$'),
    taxa                           numeric(15,4),
    incide_fluxo                   numeric(1),
    sequencial_conta_garantida     numeric(10),
    sequencial_conta_cobranca      numeric(10),
    digito_impressora_cheque       varchar(5),
    coluna_valor_cheque2           numeric(3) DEFAULT 0,
    coluna_extenso1_cheque2        numeric(3) DEFAULT 0,
    coluna_extenso2_cheque2        numeric(3) DEFAULT 0,
    coluna_nominal_cheque2         numeric(3) DEFAULT 0,
    coluna_data_cheque2            numeric(3) DEFAULT 0,
    coluna_ano_cheque2             numeric(3) DEFAULT 0,
    coluna_valor_cheque3           numeric(3) DEFAULT 0,
    coluna_extenso1_cheque3        numeric(3) DEFAULT 0,
    coluna_extenso2_cheque3        numeric(3) DEFAULT 0,
    coluna_nominal_cheque3         numeric(3) DEFAULT 0,
    coluna_data_cheque3            numeric(3) DEFAULT 0,
    coluna_ano_cheque3             numeric(3) DEFAULT 0,
    -- Payment remittance: the folders of the files (a bank without the
    -- remittance folder is not offered for payment modalities), the layout
    -- and the header values of its files.
    remessa_pagamento_eletronico   varchar(200),
    retorno_pagamento_eletronico   varchar(200),
    leiaute_pagfor                 varchar(20) DEFAULT 'CNAB 240',
    versao_leiaute_arquivo_pagfor  varchar(5),
    densidade_gravacao_pagfor      varchar(5),
    numero_inicial_remessa_pagfor  numeric(5) DEFAULT 1 CHECK (numero_inicial_remessa_pagfor >= 1),
    versao_leiaute_arquivo         varchar(5),
    versao_leiaute_lote            varchar(5),
    densidade_gravacao             varchar(5),
    -- Boleto settings the boleto issuing reads.
    html_boleto_cobrebemx          text,
    procedure_imprime_boleto       varchar(100),
    pos_id_titulo_codigo_barra     numeric(3),
    tam_id_titulo_codigo_barra     numeric(3),
    prefixo_boleto                 varchar(10),
    -- Collection remittance and return files.
    remessa_cobranca_eletronica    varchar(200),
    retorno_cobranca_eletronica    varchar(200),
    prefixo_remessa                varchar(10),
    extensao_remessa               varchar(5),
    prefixo_retorno                varchar(10),
    extensao_retorno               varchar(5)
);

-- Agencies: the key is SEQUENCIAL_AGENCIA; bank and agency number stay unique.
CREATE SEQUENCE kavro_fin.sq_agencia;
CREATE TABLE kavro_fin.agencia (
    sequencial_agencia  numeric(10) PRIMARY KEY DEFAULT nextval('kavro_fin.sq_agencia'),
    codigo_banco        numeric(4) NOT NULL REFERENCES kavro_fin.banco,
    codigo_agencia      varchar(10) NOT NULL,
    digito              varchar(2),
    nome                varchar(60),
    UNIQUE (codigo_banco, codigo_agencia)
);

-- The company's bank accounts. The agency is SEQUENCIAL_AGENCIA; the bank
-- code and agency number are kept beside it for the remittance views and the
-- financial parameters, which read them, and agree with it (a new account
-- given either one gets the other).
CREATE TABLE kavro_fin.conta_corrente (
    sequencial_conta_corrente  numeric(10) PRIMARY KEY,
    sequencial_agencia         numeric(10) REFERENCES kavro_fin.agencia,
    codigo_empresa             numeric(4) REFERENCES kavro_fis.empresa,
    codigo_banco               numeric(4) REFERENCES kavro_fin.banco,
    codigo_agencia             varchar(10),
    numero_conta               varchar(20),
    digito                     varchar(3),
    codigo_convenio_pagamento  varchar(30),
    codigo_convenio_santander  varchar(30),
    identificacao_empresa      varchar(30),
    conta_complementar         varchar(20),
    descricao                  varchar(60),
    nome                       varchar(60),
    ativa                      varchar(1) DEFAULT 'S',
    codigo_indice              numeric(6) DEFAULT 1,
    seq_conta_correspondente   numeric(10),
    cpf_cnpj_avalista          varchar(20),
    codigo_instrucao_cobranca  numeric(6)
);
CREATE FUNCTION kavro_fin.conta_corrente_agencia() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.sequencial_agencia IS NULL THEN
        SELECT a.sequencial_agencia INTO NEW.sequencial_agencia
          FROM kavro_fin.agencia a
         WHERE a.codigo_banco = NEW.codigo_banco AND a.codigo_agencia = NEW.codigo_agencia;
    ELSE
        SELECT a.codigo_banco, a.codigo_agencia INTO NEW.codigo_banco, NEW.codigo_agencia
          FROM kavro_fin.agencia a
         WHERE a.sequencial_agencia = NEW.sequencial_agencia;
    END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER conta_corrente_agencia BEFORE INSERT OR UPDATE OF sequencial_agencia, codigo_banco, codigo_agencia
    ON kavro_fin.conta_corrente FOR EACH ROW EXECUTE FUNCTION kavro_fin.conta_corrente_agencia();

-- The bank accounts an entity (id_entidade) registers for itself and for
-- the parties it pays on behalf of (id_entidade_favorecido); ativa 1 while
-- the account is in use.
CREATE TABLE kavro_fin.conta_corrente_entidade (
    id_conta_corrente_entidade  numeric(10) PRIMARY KEY,
    id_entidade                 numeric(10) NOT NULL,
    id_entidade_favorecido      numeric(10) NOT NULL,
    tipo_pessoa                 char(1),
    cnpj_cpf                    varchar(20),
    codigo_banco                varchar(4),
    codigo_agencia              varchar(10),
    digito_agencia              varchar(2),
    conta_corrente              varchar(20),
    digito_conta                varchar(3),
    ativa                       numeric(1) DEFAULT 1
);

-- Payable titles.
CREATE TABLE kavro_fin.titulo_pagar (
    sequencial_titulo_pagar   numeric(10) PRIMARY KEY,
    codigo_empresa            numeric(4),
    codigo_fornecedor         numeric(10),
    numero_titulo             varchar(30),
    numero_titulo_banco       varchar(30),
    origem                    varchar(2),
    data_emissao              date,
    data_vencimento           date,
    data_vencimento_original  date,
    valor                     numeric(15,2),
    despesas                  numeric(15,2) DEFAULT 0,
    taxa_boleto               numeric(15,2) DEFAULT 0,
    abatimento                numeric(15,2) DEFAULT 0,
    multa                     numeric(15,2) DEFAULT 0,
    mora_diaria               numeric(15,4) DEFAULT 0,
    desconto                  numeric(15,2) DEFAULT 0,
    tipo_desconto             char(1),
    data_desconto             date,
    desconto_diario           numeric(15,4) DEFAULT 0,
    data_baixa                date
);

-- Receivable titles.
CREATE TABLE kavro_fin.titulo_receber (
    sequencial_titulo_receber  numeric(10) PRIMARY KEY,
    codigo_empresa             numeric(4),
    codigo_cliente             numeric(10),
    numero_titulo              varchar(30),
    data_emissao               date,
    data_vencimento            date,
    valor                      numeric(15,2)
);

-- The document models of the EFD ("55" NF-e, "57" CT-e ...): the invoice
-- lists and the NF-e text read them.
CREATE TABLE kavro_fis.modelo_documento_efd (
    id_modelo_documento_efd  numeric(10) PRIMARY KEY,
    codigo                   varchar(2) NOT NULL,
    descricao                varchar(100)
);
