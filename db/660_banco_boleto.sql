-- Banks, agencies and accounts as the boleto issuing reads them: the bank's
-- numbering and boleto texts, the account's assignor data, nosso-número range
-- and guarantor, the wallets of each bank, the collection parameters of an
-- account and the instructions a bank does not take.

ALTER TABLE kavro_fin.banco
    ADD COLUMN IF NOT EXISTS sequencial_conta_corrente  numeric(10),
    ADD COLUMN IF NOT EXISTS tipo_numeracao_boleto      char(1),
    ADD COLUMN IF NOT EXISTS numero_boleto              numeric(20),
    ADD COLUMN IF NOT EXISTS codigo_empresa_banco       varchar(20),
    ADD COLUMN IF NOT EXISTS digito_empresa_banco       numeric(2),
    ADD COLUMN IF NOT EXISTS numero_documento_boleto    char(1),
    ADD COLUMN IF NOT EXISTS local_pagamento            varchar(100),
    ADD COLUMN IF NOT EXISTS observacao_boleto          varchar(2000);

ALTER TABLE kavro_fin.agencia
    ADD COLUMN IF NOT EXISTS posto_agencia  varchar(5);

ALTER TABLE kavro_fin.conta_corrente
    ADD COLUMN IF NOT EXISTS id_tipo_conta                   varchar(2),
    ADD COLUMN IF NOT EXISTS codigo_cedente                  varchar(20),
    ADD COLUMN IF NOT EXISTS digito_cedente                  varchar(2),
    ADD COLUMN IF NOT EXISTS codigo_operacao                 varchar(10),
    ADD COLUMN IF NOT EXISTS codigo_empresa_banco            varchar(20),
    ADD COLUMN IF NOT EXISTS identificacao_empresa_cobranca  varchar(20),
    ADD COLUMN IF NOT EXISTS nome_cedente                    varchar(100),
    ADD COLUMN IF NOT EXISTS nome_beneficiario               varchar(100),
    ADD COLUMN IF NOT EXISTS imprime_endereco_cedente        numeric(1),
    ADD COLUMN IF NOT EXISTS endereco                        varchar(100),
    ADD COLUMN IF NOT EXISTS numero                          varchar(10),
    ADD COLUMN IF NOT EXISTS bairro                          varchar(60),
    ADD COLUMN IF NOT EXISTS cidade                          varchar(60),
    ADD COLUMN IF NOT EXISTS uf                              char(2),
    ADD COLUMN IF NOT EXISTS cep                             varchar(10),
    ADD COLUMN IF NOT EXISTS uso_banco_cobranca              varchar(10),
    ADD COLUMN IF NOT EXISTS imprime_digito_verificador      numeric(1),
    ADD COLUMN IF NOT EXISTS nosso_numero_regra_padrao       numeric(1),
    ADD COLUMN IF NOT EXISTS aceite_cobranca                 char(1),
    ADD COLUMN IF NOT EXISTS cip                             varchar(3),
    ADD COLUMN IF NOT EXISTS utiliza_cobrebemx               numeric(1),
    ADD COLUMN IF NOT EXISTS linha_digitavel_recib_pagador   varchar(1),
    ADD COLUMN IF NOT EXISTS prefixo_boleto                  varchar(10),
    ADD COLUMN IF NOT EXISTS numero_boleto                   numeric(20),
    ADD COLUMN IF NOT EXISTS nosso_numero_ini                numeric(20),
    ADD COLUMN IF NOT EXISTS nosso_numero_fim                numeric(20),
    ADD COLUMN IF NOT EXISTS flag_mensagem                   numeric(1),
    ADD COLUMN IF NOT EXISTS quantidade_resta_msg            numeric(10),
    ADD COLUMN IF NOT EXISTS imprime_sacador_avalista        numeric(1),
    ADD COLUMN IF NOT EXISTS sacador_avalista                varchar(100),
    ADD COLUMN IF NOT EXISTS sacador_avalista_cnpj           varchar(20),
    ADD COLUMN IF NOT EXISTS boleto_responsabilidade         char(1),
    ADD COLUMN IF NOT EXISTS tipo_impressao_plugboleto       numeric(1),
    ADD COLUMN IF NOT EXISTS utiliza_observacao_boleto       numeric(1),
    ADD COLUMN IF NOT EXISTS observacao_boleto               varchar(2000),
    ADD COLUMN IF NOT EXISTS gerar_obs_padrao_variaveis      numeric(1);

-- A bank's wallets: the code printed, the document species, the protest days.
CREATE TABLE IF NOT EXISTS kavro_fin.carteira (
    codigo_banco            numeric(4) NOT NULL REFERENCES kavro_fin.banco,
    codigo_carteira         varchar(10) NOT NULL,
    descricao               varchar(60),
    carteira_impressao      varchar(10),
    especie_boleto          varchar(5),
    dias_protesto           numeric(3),
    tipo_cobranca_carteira  numeric(1),
    PRIMARY KEY (codigo_banco, codigo_carteira)
);

-- Collection parameters of an account (the invoice road's assignor data).
CREATE TABLE IF NOT EXISTS kavro_fin.parametros_cobranca (
    sequencial_conta_corrente  numeric(10) PRIMARY KEY REFERENCES kavro_fin.conta_corrente,
    codigo_operacao            varchar(10),
    codigo_cedente             varchar(20),
    digito_cedente             varchar(2)
);

-- Instructions a bank is not sent (NAO_ENVIAR 1).
CREATE TABLE IF NOT EXISTS kavro_fin.instrucao_banco (
    codigo_banco               numeric(4) NOT NULL,
    codigo_instrucao_cobranca  numeric(6) NOT NULL,
    nao_enviar                 numeric(1),
    PRIMARY KEY (codigo_banco, codigo_instrucao_cobranca)
);
