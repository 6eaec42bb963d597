-- The customer role of an entity: the customer row (KAVRO_FIN.CLIENTE) with
-- every column the customer window writes, the view of its look-up
-- descriptions, the look-up tables of its coded fields (sales regions,
-- price-table types and price tables come from 715), the rights and
-- settings the window reads, and demo customers.

CREATE SCHEMA IF NOT EXISTS kavro_pdv;

-- Look-up tables ----------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS kavro_fin.situacao_cliente (
    sequencial_situacao_cliente  numeric(10) PRIMARY KEY,
    codigo_situacao              numeric(4) NOT NULL UNIQUE,
    descricao                    varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_ven.setor_entrega (
    id_setor_entrega      numeric(10) PRIMARY KEY,
    codigo_setor_entrega  numeric(6) NOT NULL UNIQUE,
    descricao             varchar(60) NOT NULL
);
-- Registration types: which of them require an owner or a sales agent, and
-- the logins that may give each one.
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_cadastro (
    id_tipo_cadastro  numeric(10) PRIMARY KEY,
    codigo            numeric(6) NOT NULL UNIQUE,
    descricao         varchar(60) NOT NULL,
    proprietario      numeric(1) DEFAULT 0,
    agente_venda      numeric(1) DEFAULT 0
);
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_cadastro_usuario (
    id_tipo_cadastro  numeric(10) NOT NULL REFERENCES kavro_fin.tipo_cadastro,
    usuario           varchar(30) NOT NULL,
    PRIMARY KEY (id_tipo_cadastro, usuario)
);
-- Routes: a city and its distance on the delivery route.
CREATE TABLE IF NOT EXISTS kavro_fin.cidade_regiao (
    id_cidade_regiao  numeric(10) PRIMARY KEY,
    id_cidade         numeric(8) NOT NULL REFERENCES kavro_fin.cidade,
    km_rota           numeric(6)
);
CREATE TABLE IF NOT EXISTS kavro_ven.tipo_faturamento (
    id_tipo_faturamento  numeric(10) PRIMARY KEY,
    descricao            varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_ven.arquivo_faturamento (
    id_arquivo_faturamento  numeric(10) PRIMARY KEY,
    descricao               varchar(60) NOT NULL
);
ALTER TABLE kavro_ven.layout_exp ADD COLUMN IF NOT EXISTS descricao varchar(60);
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_analise_credito (
    id_tipo_analise_credito  numeric(10) PRIMARY KEY,
    descricao                varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_ven.layout_arquivo_exp_rec (
    id_layout_arquivo_exp_rec  numeric(10) PRIMARY KEY,
    descricao                  varchar(60) NOT NULL,
    expedicao                  numeric(1) DEFAULT 1,
    ativo                      numeric(1) DEFAULT 1
);
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_cliente (
    sequencial_tipo_cliente  numeric(10) PRIMARY KEY,
    codigo_tipo_cliente      numeric(6) NOT NULL UNIQUE,
    descricao                varchar(60) NOT NULL,
    detalhe                  varchar(200)
);
-- The price tables (715) are the company's: the save finds one by company and number.
ALTER TABLE kavro_ven.tabela_preco ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4);
CREATE UNIQUE INDEX IF NOT EXISTS tabela_preco_empresa_numero ON kavro_ven.tabela_preco (codigo_empresa, numero_tabela);
-- What a service type asks of the commercial information (size, staff,
-- level, tray sales).
CREATE TABLE IF NOT EXISTS kavro_ven.tipo_atendimento_item (
    id_tipo_atendimento      numeric(10) NOT NULL,
    id_cliente_tamanho       numeric(10),
    id_cliente_funcionarios  numeric(10),
    id_cliente_niveis        numeric(10),
    bandejado                numeric(1) DEFAULT 0
);

-- The customer row -------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_cliente START 100001;

ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS inscricao_municipal             varchar(20),
    ADD COLUMN IF NOT EXISTS latitude                        varchar(20),
    ADD COLUMN IF NOT EXISTS longitude                       varchar(20),
    ADD COLUMN IF NOT EXISTS cgc_matriz                      varchar(20),
    ADD COLUMN IF NOT EXISTS sequencial_tipo_cliente         numeric(10),
    ADD COLUMN IF NOT EXISTS ponto_referencia                varchar(200),
    ADD COLUMN IF NOT EXISTS codigo_cidade_cobranca          numeric(8),
    ADD COLUMN IF NOT EXISTS caixa_postal_cobranca           varchar(10),
    ADD COLUMN IF NOT EXISTS fone_cobranca                   varchar(20),
    ADD COLUMN IF NOT EXISTS fax_cobranca                    varchar(20),
    ADD COLUMN IF NOT EXISTS e_mail_cobranca                 varchar(200),
    ADD COLUMN IF NOT EXISTS cnpj_cobranca                   varchar(20),
    ADD COLUMN IF NOT EXISTS latitude_cobranca               varchar(20),
    ADD COLUMN IF NOT EXISTS longitude_cobranca              varchar(20),
    ADD COLUMN IF NOT EXISTS contato                         varchar(150),
    ADD COLUMN IF NOT EXISTS cargo_contato                   varchar(60),
    ADD COLUMN IF NOT EXISTS sequencial_regiao_venda         numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_situacao_cliente     numeric(10),
    ADD COLUMN IF NOT EXISTS id_setor_entrega                numeric(10),
    ADD COLUMN IF NOT EXISTS id_tipo_cadastro                numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_tabela_preco         numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_modelo_rotulo        numeric(10),
    ADD COLUMN IF NOT EXISTS especie_pagamento               varchar(2) DEFAULT 'CO',
    ADD COLUMN IF NOT EXISTS quebra_nota_itens               numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS total_itens_quebra              numeric(4),
    ADD COLUMN IF NOT EXISTS quebra_nota_linha               numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS bloqueio_automatico             numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS quantidade_dias_bloqueio        numeric(4),
    ADD COLUMN IF NOT EXISTS incluir_taxa_adicional          numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS id_tipo_tabela                  numeric(10),
    ADD COLUMN IF NOT EXISTS permitir_desconto_especial      numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS regime_ricms_decreto_49113      numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS incluir_telemarketing           numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS beneficio_pis_cofins            numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS obs_pis_cofins_beneficio        numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS isenta_peps                     numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS consumidor_final                numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS isento_substituicao_tributaria  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS orgao_publico                   numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS exportar_modulo_pdv             numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS bandejado                       numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS exige_inf_pedido_compra_xml     numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS permite_expedir_prod_vencido    numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS cobrar_frete_venda              numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_dias_fixos_vencimento   numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS calcula_icmsst_antecipado       numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS liminar_excluir_icms_base_pis   numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS enviar_arquivo_expedicao_email  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS motivo_icmsst_antecipado        numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS imprimir_peso_padrao_danfe      numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_parametro_exportacao    numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS status_compra                   numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS compra_seg_horario              numeric(16,15),
    ADD COLUMN IF NOT EXISTS compra_ter_horario              numeric(16,15),
    ADD COLUMN IF NOT EXISTS compra_qua_horario              numeric(16,15),
    ADD COLUMN IF NOT EXISTS compra_qui_horario              numeric(16,15),
    ADD COLUMN IF NOT EXISTS compra_sex_horario              numeric(16,15),
    ADD COLUMN IF NOT EXISTS compra_sab_horario              numeric(16,15),
    ADD COLUMN IF NOT EXISTS forma_analise_credito           numeric(10) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS limite_credito_solicitado       numeric(15,2),
    ADD COLUMN IF NOT EXISTS id_limite_solicitacao           numeric(10),
    ADD COLUMN IF NOT EXISTS layout_etq_cliente_expedicao    numeric(10),
    ADD COLUMN IF NOT EXISTS horario_recebimento             varchar(30),
    ADD COLUMN IF NOT EXISTS id_layout_arquivo_exp_rec       numeric(10),
    ADD COLUMN IF NOT EXISTS dias_vencimento_permitidos      varchar(100),
    ADD COLUMN IF NOT EXISTS tipo_dias_permitidos            char(1),
    ADD COLUMN IF NOT EXISTS dias_semana_permitidos          varchar(20),
    ADD COLUMN IF NOT EXISTS codigo_modalidade_frete         numeric(1),
    ADD COLUMN IF NOT EXISTS suframa                         varchar(20),
    ADD COLUMN IF NOT EXISTS data_validade_suframa           date,
    ADD COLUMN IF NOT EXISTS aliquota_pis                    numeric(7,4),
    ADD COLUMN IF NOT EXISTS aliquota_cofins                 numeric(7,4),
    ADD COLUMN IF NOT EXISTS codigo_ean                      varchar(20),
    ADD COLUMN IF NOT EXISTS horario_entrega                 varchar(30),
    ADD COLUMN IF NOT EXISTS sequencia_entrega               varchar(10),
    ADD COLUMN IF NOT EXISTS limite_data_producao            numeric(4),
    ADD COLUMN IF NOT EXISTS desconto_venda_ecf              numeric(7,4),
    ADD COLUMN IF NOT EXISTS id_arquivo_faturamento          numeric(10),
    ADD COLUMN IF NOT EXISTS id_cidade_regiao                numeric(10),
    ADD COLUMN IF NOT EXISTS id_cliente_tamanho              numeric(10),
    ADD COLUMN IF NOT EXISTS id_tipo_atendimento             numeric(10),
    ADD COLUMN IF NOT EXISTS id_cliente_metragem             numeric(10),
    ADD COLUMN IF NOT EXISTS id_cliente_funcionarios         numeric(10),
    ADD COLUMN IF NOT EXISTS id_publico_vendas               numeric(10),
    ADD COLUMN IF NOT EXISTS id_canal_vendas                 numeric(10),
    ADD COLUMN IF NOT EXISTS id_cliente_niveis               numeric(10),
    ADD COLUMN IF NOT EXISTS id_tipo_faturamento             numeric(10),
    ADD COLUMN IF NOT EXISTS observacao                      varchar(2000);

-- The insert of the customer window leaves the registration date to the database.
ALTER TABLE kavro_fin.cliente ALTER COLUMN data_cadastro SET DEFAULT CURRENT_DATE;
-- Rows of other areas that say nothing of the collection keep the customer's usual values.
ALTER TABLE kavro_fin.cliente ALTER COLUMN tipo_troca SET DEFAULT 'CH';
UPDATE kavro_fin.cliente SET especie_pagamento = 'CO' WHERE especie_pagamento IS NULL;
UPDATE kavro_fin.cliente SET tipo_troca = 'CH' WHERE tipo_troca IS NULL;

-- The customer window maps these constraints, by their names, to its own
-- messages: a situation code that names no situation, and an undefined
-- payment species or exchange type.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'FIN0010_0051') THEN
        ALTER TABLE kavro_fin.cliente ADD CONSTRAINT "FIN0010_0051"
            FOREIGN KEY (sequencial_situacao_cliente) REFERENCES kavro_fin.situacao_cliente;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'FIN0010_0057') THEN
        ALTER TABLE kavro_fin.cliente ADD CONSTRAINT "FIN0010_0057" CHECK (especie_pagamento IS NOT NULL);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'FIN0010_0060') THEN
        ALTER TABLE kavro_fin.cliente ADD CONSTRAINT "FIN0010_0060" CHECK (tipo_troca IS NOT NULL);
    END IF;
END
$$;
CREATE UNIQUE INDEX IF NOT EXISTS cliente_id_entidade ON kavro_fin.cliente (id_entidade);
CREATE INDEX IF NOT EXISTS cliente_cgc_matriz ON kavro_fin.cliente (cgc_matriz);

-- The view of the customer row's look-up descriptions (KAVRO_FIN.V_CLIENTE)
-- is made in 735, after the look-up tables of every tab it describes.

-- Owners and sales agents of a customer (their tabs keep more columns).
CREATE TABLE IF NOT EXISTS kavro_fin.cliente_proprietario (
    id_cliente_proprietario  numeric(10) PRIMARY KEY,
    codigo_cliente           numeric(10) NOT NULL,
    id_entidade              numeric(10),
    percentual               numeric(7,4)
);
CREATE TABLE IF NOT EXISTS kavro_fin.cliente_representante (
    codigo_cliente        numeric(10) NOT NULL,
    codigo_representante  numeric(10) NOT NULL,
    PRIMARY KEY (codigo_cliente, codigo_representante)
);

-- Accounts of a customer by outgoing order category: one per category and
-- company (the window maps the constraint, by name, to its message).
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_conta_categoria;
CREATE TABLE IF NOT EXISTS kavro_ven.conta_categoria (
    sequencial_conta_categoria   numeric(10) PRIMARY KEY,
    sequencial_categoria_pedido  numeric(10) NOT NULL,
    codigo_cliente               numeric(10) NOT NULL,
    codigo_conta_contabil        numeric(10),
    id_historico                 numeric(10),
    codigo_empresa               numeric(4),
    CONSTRAINT "VEN1755_0007" UNIQUE NULLS NOT DISTINCT (codigo_cliente, sequencial_categoria_pedido, codigo_empresa)
);

-- Settings and rights the window reads ---------------------------------------------------------
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS total_itens_nota           numeric(4),
    ADD COLUMN IF NOT EXISTS controla_dependente        varchar(1) DEFAULT '0',
    ADD COLUMN IF NOT EXISTS cliente_fornecedor         varchar(1) DEFAULT '0',
    ADD COLUMN IF NOT EXISTS atualiza_consumidor_final  numeric(1) DEFAULT 0;
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS obrig_inf_adic_pre_cadastro     numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tabela_preco_descentralizada    numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS obriga_inf_horario_recebimento  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ativar_controle_anali_credito   numeric(1) DEFAULT 0;
CREATE TABLE IF NOT EXISTS kavro_ven.permissao_analise_credito (
    codigo_empresa     numeric(4) NOT NULL,
    username           varchar(30) NOT NULL,
    solicitar_credito  numeric(1) DEFAULT 0,
    PRIMARY KEY (codigo_empresa, username)
);
ALTER TABLE kavro_rh.funcionario ADD COLUMN IF NOT EXISTS alterar_regiao_venda numeric(1) DEFAULT 0;
ALTER TABLE kavro_ven.item_setup_entidade ADD COLUMN IF NOT EXISTS altera_cnpj_matriz numeric(1) DEFAULT 0;
-- The companies whose point-of-sale module is in use (the "ECF" tab shows with any row).
CREATE TABLE IF NOT EXISTS kavro_pdv.parametro_empresa (
    codigo_empresa  numeric(4) PRIMARY KEY
);

-- Demo rows ------------------------------------------------------------------------------------
UPDATE kavro.config_kavro SET total_itens_nota = 50;
INSERT INTO kavro_ven.parametros (codigo_empresa) VALUES (1) ON CONFLICT DO NOTHING;
-- ANA may change sales regions and head-office CNPJs; BRUNO may not.
UPDATE kavro_rh.funcionario SET alterar_regiao_venda = 1 WHERE username = 'ANA';
UPDATE kavro_ven.item_setup_entidade SET altera_cnpj_matriz = 1 WHERE id_setup_entidade = 1;

INSERT INTO kavro_fin.situacao_cliente (sequencial_situacao_cliente, codigo_situacao, descricao) VALUES
    (7201, 1, 'ATIVO'), (7202, 2, 'BLOQUEADO'), (7203, 3, 'EM ANÁLISE')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES
    (7201, 'GRANDE SÃO PAULO'), (7202, 'INTERIOR PAULISTA')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.setor_entrega (id_setor_entrega, codigo_setor_entrega, descricao) VALUES
    (7201, 10, 'SETOR CENTRO'), (7202, 20, 'SETOR ZONA SUL')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.tipo_tabela (id_tipo_tabela, descricao) VALUES (7201, 'ATACADO'), (7202, 'VAREJO')
ON CONFLICT DO NOTHING;
-- Type 1 asks nothing; type 2 (revenda) requires owner and sales agent;
-- type 3 may be given only by BRUNO.
INSERT INTO kavro_fin.tipo_cadastro (id_tipo_cadastro, codigo, descricao, proprietario, agente_venda) VALUES
    (7201, 1, 'CONSUMIDOR', 0, 0), (7202, 2, 'REVENDA', 1, 1), (7203, 3, 'DISTRIBUIDOR', 0, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.tipo_cadastro_usuario (id_tipo_cadastro, usuario) VALUES
    (7201, 'ANA'), (7202, 'ANA'), (7203, 'BRUNO')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.cidade_regiao (id_cidade_regiao, id_cidade, km_rota) VALUES (7201, 2, 95), (7202, 1, 12)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.tipo_faturamento (id_tipo_faturamento, descricao) VALUES (7201, 'NORMAL'), (7202, 'ANTECIPADO')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.arquivo_faturamento (id_arquivo_faturamento, descricao) VALUES (7201, 'EDI PADRÃO')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.layout_exp (id_layout_exp, ativo, descricao) VALUES
    (7201, 1, 'ETIQUETA 10X5'), (7202, 0, 'ETIQUETA ANTIGA')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.tipo_analise_credito (id_tipo_analise_credito, descricao) VALUES
    (1, 'INTERNA'), (2, 'BUREAU DE CRÉDITO')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.layout_arquivo_exp_rec (id_layout_arquivo_exp_rec, descricao, expedicao, ativo) VALUES
    (7201, 'EXPEDIÇÃO PADRÃO', 1, 1), (7202, 'EXPEDIÇÃO DESATIVADA', 1, 0), (7203, 'RECEPÇÃO PADRÃO', 0, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.tipo_cliente (sequencial_tipo_cliente, codigo_tipo_cliente, descricao) VALUES
    (7201, 10, 'SUPERMERCADO'), (7214, 14, 'CONSUMIDOR FINAL')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.tabela_preco (sequencial_tabela_preco, codigo_empresa, numero_tabela, descricao) VALUES
    (7201, 1, 1, 'TABELA GERAL')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, conta_pai, ativo) VALUES
    (7201, 1, '1.1.20', 'Clientes desativados', NULL, 0)
ON CONFLICT DO NOTHING;

-- Demo customers: a head office with origin 'C' and its branch; a customer
-- that another register created (origin 'P'); a customer of an inactive
-- entity; a reseller registered before 2004 without owner or agent; and a
-- firm not yet a customer.
INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, rg_inscricao, nome, fantasia,
    endereco, numero, bairro, cidade, uf, cep, id_pais, fone, contato, data_cadastro, usuario, aprovacao, ativa) VALUES
    (7201, 7201, 'J', '45.678.901/0001-75', '244.111.222.110', 'SUPERMERCADOS BOA COMPRA LTDA', 'BOA COMPRA',
     'AVENIDA PAULISTA', '2000', 'BELA VISTA', 'SÃO PAULO', 'SP', '01310-100', 1, '(11) 3100-2000', 'RENATA',
     DATE '2020-02-03', 'ANA', 'S', 1),
    (7202, 7202, 'J', '45.678.901/0002-56', '244.111.222.128', 'SUPERMERCADOS BOA COMPRA LTDA - FILIAL CAMPINAS',
     'BOA COMPRA CAMPINAS', 'RUA BARÃO DE JAGUARA', '900', 'CENTRO', 'CAMPINAS', 'SP', '13010-111', 1,
     '(19) 3200-2000', NULL, DATE '2021-05-10', 'ANA', 'S', 1),
    (7203, 7203, 'J', '61.222.333/0001-50', '110.222.333.444', 'MERCEARIA PRÉ-CADASTRO LTDA', 'PRÉ-CADASTRO',
     'PRAÇA DA SÉ', '10', 'SÉ', 'SÃO PAULO', 'SP', '01001-000', 1, '(11) 3105-0000', NULL, DATE '2024-08-01', 'ANA',
     'S', 1),
    (7204, 7204, 'J', '72.333.444/0001-50', '110.333.444.555', 'ARMAZÉM FECHADO LTDA', 'FECHADO',
     'AVENIDA AFONSO PENA', '300', 'CENTRO', 'BELO HORIZONTE', 'MG', '30130-010', 1, '(31) 3200-0000', NULL,
     DATE '2019-01-15', 'ANA', 'S', 0),
    (7205, 7205, 'J', '83.444.555/0001-50', '110.444.555.666', 'DISTRIBUIDORA ANTIGA LTDA', 'ANTIGA',
     'PRAÇA TIRADENTES', '5', 'CENTRO', 'CURITIBA', 'PR', '80010-010', 1, '(41) 3300-0000', NULL,
     DATE '2003-06-10', 'ANA', 'S', 1),
    (7206, 7206, 'J', '94.555.666/0001-50', '110.555.666.777', 'EMPÓRIO NOVO CLIENTE LTDA', 'NOVO CLIENTE',
     'AVENIDA PARANÁ', '77', 'CENTRO', 'LONDRINA', 'PR', '86010-190', 1, '(43) 3400-0000', 'PAULO',
     DATE '2026-10-01', 'ANA', 'S', 1)
ON CONFLICT DO NOTHING;
SELECT setval('kavro_ven.sq_entidade', GREATEST((SELECT max(id_entidade) FROM kavro_ven.entidade), 10000)::bigint);

INSERT INTO kavro_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade) VALUES
    (720101, 7201, 101), (720201, 7202, 101), (720301, 7203, 101), (720401, 7204, 101), (720501, 7205, 101)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, tipo_pessoa, cgc,
    inscricao_estadual, endereco, numero, bairro, cidade, uf, cep, codigo_cidade, fone, cep_cobranca,
    endereco_cobranca, numero_cobranca, bairro_cobranca, cidade_cobranca, uf_cobranca, codigo_cidade_cobranca,
    cgc_matriz, sequencial_regiao_venda, sequencial_situacao_cliente, id_setor_entrega, id_tipo_cadastro,
    id_tipo_tabela, id_cidade_regiao, especie_pagamento, tipo_troca, origem, data_cadastro, limite_credito) VALUES
    (7201, 7201, 'SUPERMERCADOS BOA COMPRA LTDA', 'BOA COMPRA', 'J', '45.678.901/0001-75', '244.111.222.110',
     'AVENIDA PAULISTA', '2000', 'BELA VISTA', 'SÃO PAULO', 'SP', '01310-100', 1, '(11) 3100-2000', '01310-100',
     'AVENIDA PAULISTA', '2000', 'BELA VISTA', 'SÃO PAULO', 'SP', 1, '45.678.901/0001-75', 7201, 7201, 7201,
     7201, 7201, 7202, 'CO', 'CH', 'C', DATE '2020-02-03', 50000),
    (7202, 7202, 'SUPERMERCADOS BOA COMPRA LTDA - FILIAL CAMPINAS', 'BOA COMPRA CAMPINAS', 'J',
     '45.678.901/0002-56', '244.111.222.128', 'RUA BARÃO DE JAGUARA', '900', 'CENTRO', 'CAMPINAS', 'SP',
     '13010-111', 2, '(19) 3200-2000', '13010-111', 'RUA BARÃO DE JAGUARA', '900', 'CENTRO', 'CAMPINAS', 'SP', 2,
     '45.678.901/0001-75', 7202, 7201, NULL, 7201, NULL, 7201, 'CO', 'CH', 'C', DATE '2021-05-10', NULL),
    (7203, 7203, 'MERCEARIA PRÉ-CADASTRO LTDA', 'PRÉ-CADASTRO', 'J', '61.222.333/0001-50', '110.222.333.444',
     'PRAÇA DA SÉ', '10', 'SÉ', 'SÃO PAULO', 'SP', '01001-000', 1, '(11) 3105-0000', '01001-000', 'PRAÇA DA SÉ',
     '10', 'SÉ', 'SÃO PAULO', 'SP', 1, NULL, NULL, 7203, NULL, NULL, NULL, NULL, 'CO', 'CH', 'P',
     DATE '2024-08-01', NULL),
    (7204, 7204, 'ARMAZÉM FECHADO LTDA', 'FECHADO', 'J', '72.333.444/0001-50', '110.333.444.555',
     'AVENIDA AFONSO PENA', '300', 'CENTRO', 'BELO HORIZONTE', 'MG', '30130-010', 4, '(31) 3200-0000', '30130-010',
     'AVENIDA AFONSO PENA', '300', 'CENTRO', 'BELO HORIZONTE', 'MG', 4, NULL, NULL, 7202, NULL, NULL, NULL, NULL,
     'CO', 'CH', 'C', DATE '2019-01-15', NULL),
    (7205, 7205, 'DISTRIBUIDORA ANTIGA LTDA', 'ANTIGA', 'J', '83.444.555/0001-50', '110.444.555.666',
     'PRAÇA TIRADENTES', '5', 'CENTRO', 'CURITIBA', 'PR', '80010-010', 5, '(41) 3300-0000', '80010-010',
     'PRAÇA TIRADENTES', '5', 'CENTRO', 'CURITIBA', 'PR', 5, NULL, NULL, 7201, NULL, 7202, NULL, NULL, 'CO', 'CH',
     'C', DATE '2003-06-10', NULL)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, motivo, tipo, codigo_cliente, usuario)
VALUES
    (720101, TIMESTAMP '2025-04-02 09:15:00', 'TÍTULOS VENCIDOS HÁ MAIS DE 30 DIAS', 'B', 7201, 'BRUNO'),
    (720102, TIMESTAMP '2025-04-20 16:40:00', 'PAGAMENTO REGULARIZADO', 'D', 7201, 'BRUNO')
ON CONFLICT DO NOTHING;
