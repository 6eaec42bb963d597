-- The carrier role of an entity: the carrier row with its freight, CT-e and
-- MDF-e settings, the purchase-freight split, the sales freight by company,
-- insurances, series per company and debt-clearance certificates; the
-- look-up tables the carrier window reads and the configuration it uses.

ALTER TABLE kavro_ven.transportadora
    ADD COLUMN IF NOT EXISTS placa_veiculo                  varchar(8),
    ADD COLUMN IF NOT EXISTS uf_placa                       varchar(2),
    ADD COLUMN IF NOT EXISTS capacidade_carga               numeric(12,3),
    ADD COLUMN IF NOT EXISTS capacidade_m3                  numeric(12,3),
    ADD COLUMN IF NOT EXISTS id_entidade_gerente            numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_conta_contabil          numeric(10),
    ADD COLUMN IF NOT EXISTS id_calculo_frete_compra        numeric(10),
    ADD COLUMN IF NOT EXISTS gera_ctrc                      numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS especie                        varchar(5),
    ADD COLUMN IF NOT EXISTS serie                          varchar(3),
    ADD COLUMN IF NOT EXISTS sequencial_categoria_entrada   numeric(10),
    ADD COLUMN IF NOT EXISTS natureza_operacao_de           numeric(10),
    ADD COLUMN IF NOT EXISTS natureza_operacao_fe           numeric(10),
    ADD COLUMN IF NOT EXISTS aceita_obs_subcontrato         numeric(1),
    ADD COLUMN IF NOT EXISTS enviar_email_transportadora    numeric(1),
    ADD COLUMN IF NOT EXISTS id_auto_texto                  numeric(8),
    ADD COLUMN IF NOT EXISTS descontar_taxa_monitoramento   numeric(1),
    ADD COLUMN IF NOT EXISTS taxa_monitoramento             numeric(12,2),
    ADD COLUMN IF NOT EXISTS forma_desconto                 varchar(1),
    ADD COLUMN IF NOT EXISTS tipo_comestivel                numeric(1),
    ADD COLUMN IF NOT EXISTS tipo_nao_comestivel            numeric(1),
    ADD COLUMN IF NOT EXISTS subcontratado                  numeric(1),
    ADD COLUMN IF NOT EXISTS tipo_subcontratacao            varchar(2),
    ADD COLUMN IF NOT EXISTS empresa_local_pagar            numeric(4),
    ADD COLUMN IF NOT EXISTS especie_titulo_pagar           numeric(6),
    ADD COLUMN IF NOT EXISTS codigo_empenho_pagar           varchar(30),
    ADD COLUMN IF NOT EXISTS codigo_banco                   numeric(5),
    ADD COLUMN IF NOT EXISTS numero_cartao                  varchar(30),
    ADD COLUMN IF NOT EXISTS tipo_cartao                    numeric(4),
    ADD COLUMN IF NOT EXISTS numero_controle                varchar(30),
    ADD COLUMN IF NOT EXISTS status                         varchar(100),
    ADD COLUMN IF NOT EXISTS portador_nome                  varchar(100),
    ADD COLUMN IF NOT EXISTS portador_cpf                   varchar(20),
    ADD COLUMN IF NOT EXISTS portador_rg                    varchar(20),
    ADD COLUMN IF NOT EXISTS portador_data_nascimento       date,
    ADD COLUMN IF NOT EXISTS operadora_celular              numeric(4),
    ADD COLUMN IF NOT EXISTS tipo_propriedade               numeric(4),
    ADD COLUMN IF NOT EXISTS reside_desde                   date,
    ADD COLUMN IF NOT EXISTS gerar_conhecimento_transporte  numeric(1),
    ADD COLUMN IF NOT EXISTS serie_transporte               varchar(3),
    ADD COLUMN IF NOT EXISTS utiliza_serie_tran_fora_estado numeric(1),
    ADD COLUMN IF NOT EXISTS serie_transporte_fora_estado   varchar(3),
    ADD COLUMN IF NOT EXISTS situacao_tributaria_pis_cofins varchar(3),
    ADD COLUMN IF NOT EXISTS aliquota_pis                   numeric(7,4),
    ADD COLUMN IF NOT EXISTS aliquota_cofins                numeric(7,4),
    ADD COLUMN IF NOT EXISTS rntrc                          varchar(8),
    ADD COLUMN IF NOT EXISTS rntrc_data_validade            date,
    ADD COLUMN IF NOT EXISTS rntrc_situacao                 varchar(30),
    ADD COLUMN IF NOT EXISTS mdfe_gerar                     numeric(1),
    ADD COLUMN IF NOT EXISTS mdfe_serie                     varchar(3),
    ADD COLUMN IF NOT EXISTS tipo_emitente                  numeric(1),
    ADD COLUMN IF NOT EXISTS tipo_transportador             varchar(3),
    ADD COLUMN IF NOT EXISTS sequencial_categoria_pedido    numeric(10),
    ADD COLUMN IF NOT EXISTS gera_mdfe_automatico           numeric(1),
    ADD COLUMN IF NOT EXISTS utiliza_sistema_monitoramento  numeric(1);

-- What the carrier window reads of the configuration.
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS cte_valida_cad_subcontratado numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS cte_codigo_empenho_ciot      varchar(30),
    ADD COLUMN IF NOT EXISTS cte_codigo_empenho_cf        varchar(30),
    ADD COLUMN IF NOT EXISTS cte_especie_titulo_ciot      numeric(6),
    ADD COLUMN IF NOT EXISTS cte_empresa_titulo_ciot      numeric(4),
    ADD COLUMN IF NOT EXISTS cte_especie_titulo_cf        numeric(6),
    ADD COLUMN IF NOT EXISTS cte_empresa_titulo_cf        numeric(4),
    ADD COLUMN IF NOT EXISTS mascara_cpf                  varchar(30) DEFAULT '000\.000\.000\-00;0;_';

-- Freight calculation methods and the commission species they use.
CREATE TABLE IF NOT EXISTS kavro_fin.especie_comissao (
    id_especie_comissao  numeric(6) PRIMARY KEY,
    descricao            varchar(60),
    operacao             varchar(1),
    gerar_titulo         numeric(1)
);
CREATE TABLE IF NOT EXISTS kavro_ven.calculo_frete (
    id_calculo_frete     numeric(10) PRIMARY KEY,
    descricao            varchar(60) NOT NULL,
    id_especie_comissao  numeric(6)
);
CREATE TABLE IF NOT EXISTS kavro_fis.situacao_tributaria_pis_cofins (
    codigo     varchar(3) PRIMARY KEY,
    descricao  varchar(100),
    operacao   varchar(1)
);
ALTER TABLE kavro_ven.categoria_pedido
    ADD COLUMN IF NOT EXISTS descricao             varchar(60),
    ADD COLUMN IF NOT EXISTS manifesto_eletronico  numeric(1) DEFAULT 0;
CREATE TABLE IF NOT EXISTS kavro_fis.seguradora (
    id_seguradora  numeric(6) PRIMARY KEY,
    nome           varchar(100) NOT NULL
);

-- Purchase-freight split: per company, two shares between title species.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_rateio_valor_frete_compra START 740200;
CREATE TABLE IF NOT EXISTS kavro_ven.rateio_valor_frete_compra (
    id_rateio_valor_frete_compra  numeric(10) PRIMARY KEY,
    sequencial_transportadora     numeric(10) NOT NULL,
    codigo_empresa                numeric(4) NOT NULL,
    percentual1                   numeric(7,3),
    especie1                      numeric(6),
    percentual2                   numeric(7,3),
    especie2                      numeric(6),
    CHECK (coalesce(percentual1, 0) + coalesce(percentual2, 0) <= 100)
);

-- Sales freight by company.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_transportadora_frete_venda START 740200;
CREATE TABLE IF NOT EXISTS kavro_ven.transportadora_frete_venda (
    id_transportadora_frete_venda  numeric(10) PRIMARY KEY,
    sequencial_transportadora      numeric(10) NOT NULL,
    codigo_empresa                 numeric(4) NOT NULL,
    id_calculo_frete               numeric(10) NOT NULL,
    id_calculo_transbordo          numeric(10)
);

-- Cargo insurances.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_transportadora_seguro START 740200;
CREATE TABLE IF NOT EXISTS kavro_ven.transportadora_seguro (
    id_transportadora_seguro   numeric(10) PRIMARY KEY,
    sequencial_transportadora  numeric(10) NOT NULL,
    id_seguradora              numeric(6) NOT NULL,
    nome_seguradora            varchar(100),
    numero_apolice             varchar(30) NOT NULL,
    data_contrato              date NOT NULL,
    data_validade              date NOT NULL,
    valor_limite_apolice       numeric(15,2),
    valor_limite_fracionado    numeric(15,2),
    data_criacao               timestamp,
    usuario_criacao            varchar(30)
);

-- CT-e and MDF-e series per company: one row per carrier and company.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_transportadora_cte START 740200;
CREATE TABLE IF NOT EXISTS kavro_ven.transportadora_cte (
    sequencial_transportadora_cte  numeric(10) PRIMARY KEY,
    sequencial_transportadora      numeric(10) NOT NULL,
    codigo_empresa                 numeric(4) NOT NULL,
    serie_transporte               varchar(3),
    serie_transporte_fora_estado   varchar(3),
    serie_mdfe                     varchar(3)
);

-- Debt-clearance certificates.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_transportadora_cnd START 740200;
CREATE TABLE IF NOT EXISTS kavro_ven.transportadora_cnd (
    id_transportadora_cnd      numeric(10) PRIMARY KEY,
    sequencial_transportadora  numeric(10) NOT NULL,
    numero                     varchar(30) NOT NULL,
    protocolo                  varchar(30) NOT NULL,
    data_validade              date NOT NULL
);

-- Demo look-ups ------------------------------------------------------------------------------

INSERT INTO kavro_fin.especie_comissao (id_especie_comissao, descricao, operacao, gerar_titulo) VALUES
    (7401, 'FRETE A PAGAR', 'D', 1), (7402, 'FRETE CRÉDITO', 'C', 1), (7403, 'FRETE SEM TÍTULO', 'D', 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.calculo_frete (id_calculo_frete, descricao, id_especie_comissao) VALUES
    (7401, 'POR TONELADA', 7401), (7402, 'POR VIAGEM (CRÉDITO)', 7402), (7403, 'POR VIAGEM SEM TÍTULO', 7403)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.situacao_tributaria_pis_cofins (codigo, descricao, operacao) VALUES
    ('01', 'Operação Tributável com Alíquota Básica', 'S'),
    ('50', 'Operação com Direito a Crédito', 'E')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.categoria_pedido (sequencial_categoria_pedido, ativa, descricao, manifesto_eletronico) VALUES
    (7401, 1, 'VENDA COM MDF-E', 1), (7402, 1, 'VENDA SEM MDF-E', 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.seguradora (id_seguradora, nome) VALUES
    (7401, 'Carga Segura Seguros S.A.'), (7402, 'Rodovia Seguros Ltda')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES
    (7401, 'CF', 'Carta frete'), (7402, 'CIOT', 'CIOT')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro) VALUES
    ('4.2.01', 'Fretes carta frete', 1, 1), ('4.2.02', 'Fretes CIOT', 1, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) VALUES (7401, 'FRETES', 'R')
ON CONFLICT DO NOTHING;
UPDATE kavro_ger.empenho SET codigo_grupo_empenho = 7401 WHERE codigo_empenho IN ('4.2.01', '4.2.02');

-- Demo carriers: a legal entity, a natural person and a foreign firm ------------------------

INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, rg_inscricao, numero_rg,
    nome, fantasia, endereco, numero, bairro, cidade, uf, cep, id_pais, e_mail, fone, celular, data_nascimento,
    data_cadastro, usuario, aprovacao, ativa, simples_nacional, nao_contribuinte_icms, parte_relacionada,
    regime_especial, documento_temporario) VALUES
    (7401, 7401, 'J', '44.555.666/0001-81', '244.118.207.110', NULL, 'EXPRESSO CAMPINEIRO TRANSPORTES LTDA',
     'EXPRESSO CAMPINEIRO', 'RODOVIA ANHANGUERA KM 98', 'S/N', 'DISTRITO INDUSTRIAL', 'CAMPINAS', 'SP', '13065-000',
     1, 'frota@expressocampineiro.com.br', '(19) 3777-1000', NULL, NULL, DATE '2025-04-01', 'ANA', 'S', 1, 0, 0, 0,
     0, 0),
    (7402, 7402, 'F', '529.982.247-25', 'ISENTO', '33.444.555-6', 'JOSÉ CARLOS DE OLIVEIRA', NULL,
     'RUA DOS CAMINHONEIROS', '77', 'JARDIM DO LAGO', 'CAMPINAS', 'SP', '13050-300', 1, NULL, '(19) 3266-4400',
     '(19) 99123-4567', DATE '1975-08-21', DATE '2025-05-12', 'ANA', 'S', 1, 0, 0, 0, 0, 0),
    (7403, 7403, 'E', '80098765-1', 'ISENTO', NULL, 'TRANSPORTES DEL CHACO S.R.L.', 'TRANSCHACO',
     'RUTA TRANSCHACO KM 12', '0', 'CENTRO', 'ASUNCIÓN', 'EX', '00000-000', 2, NULL, '+595 21 555 200', NULL, NULL,
     DATE '2025-07-30', 'ANA', 'S', 1, 0, 0, 0, 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade) VALUES
    (740101, 7401, 104), (740201, 7402, 104)
ON CONFLICT DO NOTHING;

-- The legal entity is stored (CT-e and MDF-e on, one insurance, series for
-- company 1, one certificate); the person has a plain row; the foreign firm
-- has no carrier row yet.
INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, endereco, numero, bairro,
    cidade, cep, uf, cgc, inscricao_estadual, telefone, placa_veiculo, uf_placa, capacidade_carga, capacidade_m3,
    gera_ctrc, aceita_obs_subcontrato, descontar_taxa_monitoramento, taxa_monitoramento, forma_desconto,
    tipo_comestivel, tipo_nao_comestivel, gerar_conhecimento_transporte, serie_transporte,
    utiliza_serie_tran_fora_estado, situacao_tributaria_pis_cofins, aliquota_pis, aliquota_cofins, rntrc,
    subcontratado, mdfe_gerar, tipo_emitente, tipo_transportador, sequencial_categoria_pedido, gera_mdfe_automatico,
    enviar_email_transportadora, utiliza_sistema_monitoramento, id_entidade_gerente) VALUES
    (7401, 7401, 'EXPRESSO CAMPINEIRO TRANSPORTES LTDA', 'RODOVIA ANHANGUERA KM 98', 'S/N', 'DISTRITO INDUSTRIAL',
     'CAMPINAS', '13065-000', 'SP', '44.555.666/0001-81', '244.118.207.110', '(19) 3777-1000', 'ABC1D23', 'SP',
     27000, 90, 0, 1, 0, 0, 'R', 0, 0, 1, '1', 0, '01', 1.65, 7.6, '01234567', 0, 1, 1, 'ETC', 7401, 0, 0, 1, 7402),
    (7402, 7402, 'JOSÉ CARLOS DE OLIVEIRA', 'RUA DOS CAMINHONEIROS', '77', 'JARDIM DO LAGO', 'CAMPINAS',
     '13050-300', 'SP', '529.982.247-25', 'ISENTO', '(19) 3266-4400', 'XYZ9876', 'SP', 14000, 45, 0, 1, 0, 0, 'R',
     0, 0, 0, NULL, 0, NULL, NULL, NULL, NULL, 0, 0, NULL, 'NS', NULL, 0, 0, 0, NULL)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ven.transportadora_seguro (id_transportadora_seguro, sequencial_transportadora, id_seguradora,
    nome_seguradora, numero_apolice, data_contrato, data_validade, valor_limite_apolice, valor_limite_fracionado,
    data_criacao, usuario_criacao) VALUES
    (740101, 7401, 7401, 'Carga Segura Seguros S.A.', 'AP-2026-0001', DATE '2026-01-01', DATE '2026-12-31',
     500000, 50000, TIMESTAMP '2026-01-02 09:00', 'ANA')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.transportadora_cte (sequencial_transportadora_cte, sequencial_transportadora, codigo_empresa,
    serie_transporte, serie_transporte_fora_estado, serie_mdfe) VALUES
    (740101, 7401, 1, '1', NULL, '2')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.transportadora_cnd (id_transportadora_cnd, sequencial_transportadora, numero, protocolo,
    data_validade) VALUES
    (740101, 7401, 'CND-7401-2026', 'PR-88431', DATE '2026-11-30')
ON CONFLICT DO NOTHING;

-- ANA may change the carriers' insurances.
ALTER TABLE kavro_rh.funcionario ADD COLUMN IF NOT EXISTS permite_alterar_dados_seguro numeric(1);
UPDATE kavro_rh.funcionario SET permite_alterar_dados_seguro = 1 WHERE username = 'ANA';
