-- Receivable titles as the matrix printouts read and mark them: the bank's
-- boleto number and print state, the duplicata's state, the title's
-- observation, relationship and collection-instruction rows, and what they
-- join to (customer registration, collection species, representative,
-- outgoing invoice, sales order, point-of-sale sale, rural property).

ALTER TABLE kavro_fin.titulo_receber
    ADD COLUMN IF NOT EXISTS numero_titulo_banco      varchar(30),
    ADD COLUMN IF NOT EXISTS situacao                 char(1),
    ADD COLUMN IF NOT EXISTS situacao_duplicata       char(1),
    ADD COLUMN IF NOT EXISTS data_vencimento_original date,
    ADD COLUMN IF NOT EXISTS desconto                 numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS data_desconto            date,
    ADD COLUMN IF NOT EXISTS abatimento               numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS mora_diaria              numeric(15,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS data_baixa               date,
    ADD COLUMN IF NOT EXISTS id_especie_cobranca      numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_representante     numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_banco             numeric(4);

-- The customer's registration and billing address.
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS tipo_pessoa        char(1),
    ADD COLUMN IF NOT EXISTS cgc                varchar(20),
    ADD COLUMN IF NOT EXISTS inscricao_estadual varchar(20),
    ADD COLUMN IF NOT EXISTS endereco           varchar(100),
    ADD COLUMN IF NOT EXISTS numero             varchar(10),
    ADD COLUMN IF NOT EXISTS bairro             varchar(60),
    ADD COLUMN IF NOT EXISTS cidade             varchar(60),
    ADD COLUMN IF NOT EXISTS cep                varchar(10),
    ADD COLUMN IF NOT EXISTS uf                 char(2),
    ADD COLUMN IF NOT EXISTS endereco_cobranca  varchar(100),
    ADD COLUMN IF NOT EXISTS numero_cobranca    varchar(10),
    ADD COLUMN IF NOT EXISTS bairro_cobranca    varchar(60),
    ADD COLUMN IF NOT EXISTS cidade_cobranca    varchar(60),
    ADD COLUMN IF NOT EXISTS cep_cobranca       varchar(10),
    ADD COLUMN IF NOT EXISTS uf_cobranca        char(2);

CREATE TABLE IF NOT EXISTS kavro_fin.especie_cobranca (
    id_especie_cobranca  numeric(10) PRIMARY KEY,
    descricao            varchar(60),
    observacao           varchar(100)
);

CREATE TABLE IF NOT EXISTS kavro_ven.representante (
    codigo_representante  numeric(10) PRIMARY KEY,
    nome                  varchar(100)
);

-- Outgoing invoices (the host's invoicing).
CREATE TABLE IF NOT EXISTS kavro_mat.nota_saida (
    sequencial_nota_saida  numeric(10) PRIMARY KEY,
    nota_saida             numeric(9),
    codigo_empresa         numeric(4),
    codigo_cliente         numeric(10),
    data_emissao           date,
    data_saida             date,
    sequencial_romaneio    numeric(10)
);

CREATE TABLE IF NOT EXISTS kavro_ven.pedido (
    numero_pedido   numeric(10) PRIMARY KEY,
    codigo_cliente  numeric(10)
);
CREATE TABLE IF NOT EXISTS kavro_ven.item_pedido (
    numero_pedido        numeric(10) NOT NULL,
    sequencial_item      numeric(5) NOT NULL,
    desconto_contratual  numeric(15,2) DEFAULT 0,
    PRIMARY KEY (numero_pedido, sequencial_item)
);

CREATE SCHEMA IF NOT EXISTS kavro_coop;
CREATE TABLE IF NOT EXISTS kavro_coop.propriedade_rural (
    id_propriedade_rural  numeric(10) PRIMARY KEY,
    inscricao_produtor    varchar(20),
    endereco              varchar(100),
    cidade                varchar(60),
    cep                   varchar(10),
    uf                    char(2)
);
CREATE TABLE IF NOT EXISTS kavro_fin.venda_pdv (
    id_venda_pdv          numeric(10) PRIMARY KEY,
    id_propriedade_rural  numeric(10)
);

-- Observation rows of a title (the invoice numbers of a boleto, the lines
-- printed under a duplicata).
CREATE TABLE IF NOT EXISTS kavro_fin.titulo_receber_observacao (
    id_titulo_receber_observacao  numeric(10) PRIMARY KEY,
    sequencial_titulo_receber     numeric(10) NOT NULL REFERENCES kavro_fin.titulo_receber,
    observacao1                   varchar(60),
    observacao2                   varchar(60),
    observacao3                   varchar(60),
    observacao4                   numeric(15,2)
);

-- What a title came from: outgoing invoice, sales order, point-of-sale sale.
CREATE TABLE IF NOT EXISTS kavro_fin.relacionamento_titulo_receber (
    id_relacionamento_titulo_receber  numeric(10) PRIMARY KEY,
    sequencial_titulo_receber         numeric(10) NOT NULL REFERENCES kavro_fin.titulo_receber,
    sequencial_nota_saida             numeric(10),
    numero_pedido                     numeric(10),
    id_venda_pdv                      numeric(10)
);
CREATE INDEX IF NOT EXISTS relacionamento_titulo_receber_titulo
    ON kavro_fin.relacionamento_titulo_receber (sequencial_titulo_receber);

-- Collection instructions given to a title.
CREATE TABLE IF NOT EXISTS kavro_fin.instrucao_titulo (
    id_instrucao_titulo        numeric(10) PRIMARY KEY,
    sequencial_titulo_receber  numeric(10) NOT NULL REFERENCES kavro_fin.titulo_receber,
    codigo_instrucao_cobranca  numeric(6) NOT NULL
);

ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS codigo_cooperativa        numeric(10) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS impressao_vencimento_fat  char(1);
