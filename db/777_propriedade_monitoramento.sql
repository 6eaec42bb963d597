-- The socio-environmental monitoring of rural properties by the
-- livestock-compliance service: the ids the service gave the property, its
-- bond and the producer, the company's unit at the service, and the
-- monitoring requests with their verdicts.

ALTER TABLE kavro_pec.propriedade_rural
    ADD COLUMN IF NOT EXISTS codigo_fazenda_integracao  varchar(30),
    ADD COLUMN IF NOT EXISTS id_integracao_vinculo      varchar(30);
ALTER TABLE kavro_pec.pecuarista
    ADD COLUMN IF NOT EXISTS id_integracao  varchar(30);

CREATE TABLE IF NOT EXISTS kavro_pec.ordem_compra_gado (id_ordem_compra_gado numeric(12) PRIMARY KEY);
ALTER TABLE kavro_pec.ordem_compra_gado
    ADD COLUMN IF NOT EXISTS id_propriedade_rural      numeric(10),
    ADD COLUMN IF NOT EXISTS id_entidade_proprietario  numeric(10);

-- The livestock purchase parameters of a company: its API and unit at the service.
CREATE TABLE IF NOT EXISTS kavro_pec.parametro_ordem_compra_gado (
    codigo_empresa             numeric(4) PRIMARY KEY,
    niceplanet_id_api          numeric(10),
    niceplanet_codigo_unidade  varchar(30)
);

-- Monitoring requests, of cattle purchase orders and of properties.
CREATE TABLE IF NOT EXISTS kavro_pec.ordem_compra_monitoramento (
    id_ordem_compra_monitoramento  numeric(12) PRIMARY KEY,
    id_ordem_compra_gado           numeric(12),
    id_propriedade_rural           numeric(10),
    id_solicitacao                 varchar(30),
    data_solicitacao               timestamp,
    usuario_solicitacao            varchar(30),
    situacao_solicitacao           varchar(2),
    mensagem                       text,
    id_monitoramento               varchar(30),
    data_conclusao                 timestamp,
    situacao_monitoramento         varchar(2),
    bioma                          varchar(200),
    latitude                       varchar(30),
    longitude                      varchar(30),
    coordenadas_alteradas          varchar(30),
    parecer                        text,
    tipo_monitoramento             varchar(60),
    data_monitoramento             timestamp,
    anotacoes                      text,
    status                         varchar(60),
    latitude_decimal               varchar(30),
    longitude_decimal              varchar(30),
    id_smba                        varchar(30),
    comercializacao                varchar(30),
    data_cadastro_partida          timestamp,
    usuario_alteracao_pertida      varchar(100),
    blockchainhash                 varchar(200),
    analise_cartografica_compl     text,
    analise_cartografica_parecer   text,
    link_pdf_resultado             varchar(1000)
);
CREATE INDEX IF NOT EXISTS ordem_compra_monitoramento_prop ON kavro_pec.ordem_compra_monitoramento (id_propriedade_rural);
CREATE SEQUENCE IF NOT EXISTS kavro_pec.sq_ordem_compra_monitoramento START 1000;

-- Demo rows: the property 7761 and its producer are known to the service.
UPDATE kavro_pec.propriedade_rural SET codigo_fazenda_integracao = '9001', id_integracao_vinculo = '77'
 WHERE id_propriedade_rural = 7761;
UPDATE kavro_pec.pecuarista SET id_integracao = '5501' WHERE id_pecuarista = 7761;
