-- Rural properties of livestock producers: the property, its distances to the
-- companies, its block history and its documents, with the document types of
-- the livestock-compliance service. The property window edits one property;
-- the customer window's "Propriedades Rurais" lists an entity's properties.

-- The producer role (the rest of its columns come with its window).
CREATE TABLE IF NOT EXISTS kavro_pec.pecuarista (id_pecuarista numeric(10) PRIMARY KEY);
ALTER TABLE kavro_pec.pecuarista
    ADD COLUMN IF NOT EXISTS id_entidade  numeric(10),
    ADD COLUMN IF NOT EXISTS possui_cnpj  numeric(1) DEFAULT 0;
CREATE SEQUENCE IF NOT EXISTS kavro_pec.sq_pecuarista START 1000;

-- Collection points (milk and grain) a property may be tied to.
CREATE SCHEMA IF NOT EXISTS kavro_agr;
CREATE TABLE IF NOT EXISTS kavro_agr.posto_coleta (
    id_posto_coleta      numeric(10) PRIMARY KEY,
    codigo_posto_coleta  varchar(10) NOT NULL UNIQUE,
    nome_posto           varchar(60)
);

-- The property.
CREATE TABLE IF NOT EXISTS kavro_pec.propriedade_rural (id_propriedade_rural numeric(10) PRIMARY KEY);
ALTER TABLE kavro_pec.propriedade_rural
    ADD COLUMN IF NOT EXISTS id_entidade                  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_propriedade_rural     numeric(10),
    ADD COLUMN IF NOT EXISTS descricao                    varchar(100),
    ADD COLUMN IF NOT EXISTS inscricao_produtor           varchar(20),
    ADD COLUMN IF NOT EXISTS cep                          varchar(9),
    ADD COLUMN IF NOT EXISTS endereco                     varchar(100),
    ADD COLUMN IF NOT EXISTS numero                       varchar(10),
    ADD COLUMN IF NOT EXISTS bairro                       varchar(60),
    ADD COLUMN IF NOT EXISTS telefone                     varchar(20),
    ADD COLUMN IF NOT EXISTS roteiro                      text,
    ADD COLUMN IF NOT EXISTS observacao                   text,
    ADD COLUMN IF NOT EXISTS aliquota_funrural            numeric(5,2),
    ADD COLUMN IF NOT EXISTS habilitado_ue                varchar(1) DEFAULT '0',
    ADD COLUMN IF NOT EXISTS cnpj_propriedade             varchar(20),
    ADD COLUMN IF NOT EXISTS numero_adepara               varchar(20),
    ADD COLUMN IF NOT EXISTS caepf                        varchar(20),
    ADD COLUMN IF NOT EXISTS nirf                         varchar(20),
    ADD COLUMN IF NOT EXISTS incra                        varchar(20),
    ADD COLUMN IF NOT EXISTS area_propriedade             numeric(12,2),
    ADD COLUMN IF NOT EXISTS tipo_estabelecimento         varchar(1),
    ADD COLUMN IF NOT EXISTS latitude                     varchar(20),
    ADD COLUMN IF NOT EXISTS longitude                    varchar(20),
    ADD COLUMN IF NOT EXISTS municipio_proximo            varchar(60),
    ADD COLUMN IF NOT EXISTS acesso_propriedade           varchar(250),
    ADD COLUMN IF NOT EXISTS classificacao_produtor       varchar(20),
    ADD COLUMN IF NOT EXISTS numero_car                   varchar(60),
    ADD COLUMN IF NOT EXISTS numero_titulo                varchar(30),
    ADD COLUMN IF NOT EXISTS numero_inscricao_fundepec    varchar(30),
    ADD COLUMN IF NOT EXISTS ccir                         varchar(30),
    ADD COLUMN IF NOT EXISTS numero_matricula             varchar(30),
    ADD COLUMN IF NOT EXISTS curral_apartacao             varchar(1),
    ADD COLUMN IF NOT EXISTS embarcadouro                 varchar(1),
    ADD COLUMN IF NOT EXISTS conchos                      varchar(1),
    ADD COLUMN IF NOT EXISTS insumos                      varchar(1),
    ADD COLUMN IF NOT EXISTS silos                        varchar(1),
    ADD COLUMN IF NOT EXISTS maquinas_equipamento         varchar(1),
    ADD COLUMN IF NOT EXISTS dejetos                      varchar(1),
    ADD COLUMN IF NOT EXISTS suinocultura                 varchar(1),
    ADD COLUMN IF NOT EXISTS brete_contentacao            varchar(1),
    ADD COLUMN IF NOT EXISTS instalacao_confinamento      varchar(1),
    ADD COLUMN IF NOT EXISTS balanca                      varchar(1),
    ADD COLUMN IF NOT EXISTS farmacia_veterinaria         varchar(1),
    ADD COLUMN IF NOT EXISTS fabrica_racao                varchar(1),
    ADD COLUMN IF NOT EXISTS escritorio                   varchar(1),
    ADD COLUMN IF NOT EXISTS coletores_lixo               varchar(1),
    ADD COLUMN IF NOT EXISTS avicultura                   varchar(1),
    ADD COLUMN IF NOT EXISTS pecuaria_cria                varchar(1) DEFAULT '0',
    ADD COLUMN IF NOT EXISTS pecuaria_recria              varchar(1) DEFAULT '0',
    ADD COLUMN IF NOT EXISTS pecuaria_engorda             varchar(1) DEFAULT '0',
    ADD COLUMN IF NOT EXISTS pecuaria_leite               varchar(1) DEFAULT '0',
    ADD COLUMN IF NOT EXISTS criacao_alimentacao          varchar(1),
    ADD COLUMN IF NOT EXISTS tipos_aguada                 varchar(1024),
    ADD COLUMN IF NOT EXISTS pastagem                     varchar(1024),
    ADD COLUMN IF NOT EXISTS tipos_rocada                 varchar(1),
    ADD COLUMN IF NOT EXISTS destino_animal_morto         varchar(1),
    ADD COLUMN IF NOT EXISTS destino_morto_outros         varchar(500),
    ADD COLUMN IF NOT EXISTS tipo_posse                   varchar(1),
    ADD COLUMN IF NOT EXISTS id_posto_coleta              numeric(10) REFERENCES kavro_agr.posto_coleta,
    ADD COLUMN IF NOT EXISTS plantio_direto               numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS possui_agricultura_precisao  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS area_arrendada               numeric(12,2) DEFAULT 0;
CREATE INDEX IF NOT EXISTS propriedade_rural_entidade ON kavro_pec.propriedade_rural (id_entidade);
CREATE SEQUENCE IF NOT EXISTS kavro_pec.sq_propriedade_rural START 1000;

-- Distances from the property to each company (paved and dirt road, km).
CREATE TABLE IF NOT EXISTS kavro_pec.propriedade_rural_distancia (
    id_propriedade_rural_distancia  numeric(12) PRIMARY KEY,
    id_propriedade_rural            numeric(10) NOT NULL REFERENCES kavro_pec.propriedade_rural ON DELETE CASCADE,
    codigo_empresa                  numeric(4),
    distancia_asfalto               numeric(9,2),
    distancia_terra                 numeric(9,2)
);
CREATE INDEX IF NOT EXISTS propriedade_rural_distancia_prop ON kavro_pec.propriedade_rural_distancia (id_propriedade_rural);
CREATE SEQUENCE IF NOT EXISTS kavro_pec.sq_propriedade_rural_distancia START 1000;

-- Blocks and releases of a property ('B' blocked, 'D' released), newest last.
CREATE TABLE IF NOT EXISTS kavro_pec.historico_bloqueio_propriedade (
    sequencial_historico_bloqueio  numeric(12) PRIMARY KEY,
    id_propriedade_rural           numeric(10) NOT NULL REFERENCES kavro_pec.propriedade_rural,
    data                           timestamp NOT NULL,
    motivo                         varchar(500),
    tipo                           varchar(1) NOT NULL,
    usuario                        varchar(30)
);
CREATE INDEX IF NOT EXISTS historico_bloqueio_propriedade_prop ON kavro_pec.historico_bloqueio_propriedade (id_propriedade_rural);
CREATE SEQUENCE IF NOT EXISTS kavro_pec.sq_historico_bloqueio_propriedade START 1000;

-- Document types and subtypes of the livestock-compliance service.
CREATE TABLE IF NOT EXISTS kavro_pec.tipo_doc_propriedade_smgeo (
    codigo     numeric(4) PRIMARY KEY,
    descricao  varchar(100) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_pec.subtipo_doc_propriedade_smgeo (
    codigo       numeric(4) PRIMARY KEY,
    codigo_tipo  numeric(4) NOT NULL REFERENCES kavro_pec.tipo_doc_propriedade_smgeo,
    descricao    varchar(100) NOT NULL
);
CREATE OR REPLACE VIEW kavro_pec.v_tipo_doc_propriedade_smgeo AS
    SELECT codigo, descricao FROM kavro_pec.tipo_doc_propriedade_smgeo;
CREATE OR REPLACE VIEW kavro_pec.v_subtipo_doc_propried_smgeo AS
    SELECT codigo, codigo_tipo, descricao FROM kavro_pec.subtipo_doc_propriedade_smgeo;

-- A property's documents; a document sent to the service (id_integracao) is
-- only marked deleted (excluido 1). A property with documents or block
-- history cannot be deleted (its distances go with it).
CREATE TABLE IF NOT EXISTS kavro_pec.propriedade_rural_documentos (
    id_propriedade_rural_doctos  numeric(12) PRIMARY KEY,
    id_propriedade_rural         numeric(10) NOT NULL REFERENCES kavro_pec.propriedade_rural,
    descricao                    varchar(100),
    tipo                         numeric(4),
    sub_tipo                     numeric(4),
    numero                       varchar(30),
    data_validade                date,
    nome_arquivo                 varchar(255),
    arquivo                      bytea,
    id_integracao                numeric(12) DEFAULT 0,
    url_retorno_niceplanet       varchar(500),
    excluido                     numeric(1) DEFAULT 0 NOT NULL
);
CREATE INDEX IF NOT EXISTS propriedade_rural_documentos_prop ON kavro_pec.propriedade_rural_documentos (id_propriedade_rural);
CREATE SEQUENCE IF NOT EXISTS kavro_pec.sq_propriedade_rural_doctos START 1000;

-- The label of the producer registration outside Brazil.
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS nomenclatura_insc_produtor  varchar(30);

-- Demo rows ----------------------------------------------------------------------------------
INSERT INTO kavro_agr.posto_coleta (id_posto_coleta, codigo_posto_coleta, nome_posto) VALUES
    (7761, '10', 'POSTO LAGOA SECA'),
    (7762, '20', 'POSTO BOA VISTA')
ON CONFLICT (id_posto_coleta) DO NOTHING;

INSERT INTO kavro_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) VALUES
    (7761, 7761, 'REDENÇÃO', 'PA', 1506138)
ON CONFLICT (id_cidade) DO NOTHING;
INSERT INTO kavro_fin.cep (cep, logradouro, codigo_cidade, bairro) VALUES
    ('68550-000', 'RODOVIA PA 287', 7761, 'ZONA RURAL')
ON CONFLICT (cep) DO NOTHING;

INSERT INTO kavro_pec.tipo_doc_propriedade_smgeo (codigo, descricao) VALUES
    (1, 'CAR'), (2, 'LICENÇA AMBIENTAL'), (3, 'TÍTULO DA TERRA')
ON CONFLICT (codigo) DO NOTHING;
INSERT INTO kavro_pec.subtipo_doc_propriedade_smgeo (codigo, codigo_tipo, descricao) VALUES
    (11, 1, 'RECIBO DE INSCRIÇÃO'), (12, 1, 'DEMONSTRATIVO'),
    (21, 2, 'LICENÇA PRÉVIA'), (22, 2, 'LICENÇA DE OPERAÇÃO')
ON CONFLICT (codigo) DO NOTHING;

-- The customers 7201 and 7202 are also livestock producers.
INSERT INTO kavro_pec.pecuarista (id_pecuarista, id_entidade, possui_cnpj) VALUES
    (7761, 7201, 1),
    (7762, 7202, 0)
ON CONFLICT (id_pecuarista) DO NOTHING;

INSERT INTO kavro_pec.propriedade_rural
    (id_propriedade_rural, id_entidade, codigo_propriedade_rural, descricao, inscricao_produtor, cep, endereco, numero,
     bairro, telefone, habilitado_ue, nirf, numero_car, tipo_estabelecimento, destino_animal_morto, tipo_posse,
     id_posto_coleta, area_propriedade)
VALUES
    (7761, 7201, 7761, 'FAZENDA SANTA RITA', '155001234', '68550-000', 'RODOVIA PA 287', 'KM 12', 'ZONA RURAL',
     '(94) 3424-1000', '1', '1234567', 'PA-1506138-0A1B2C3D4E5F', 'C', 'E', 'P', 7761, 1250.50),
    (7762, 7201, 7762, 'SÍTIO BOA ESPERANÇA', '110987654', '13010-111', 'RUA BARÃO DE JAGUARA', '100', 'CENTRO',
     NULL, '0', NULL, NULL, 'O', 'O', 'P', NULL, 80)
ON CONFLICT (id_propriedade_rural) DO NOTHING;
UPDATE kavro_pec.propriedade_rural SET destino_morto_outros = 'COMPOSTAGEM' WHERE id_propriedade_rural = 7762;

INSERT INTO kavro_pec.propriedade_rural_distancia
    (id_propriedade_rural_distancia, id_propriedade_rural, codigo_empresa, distancia_asfalto, distancia_terra) VALUES
    (7761, 7761, 1, 120, 35.5),
    (7762, 7762, 1, 12, 3)
ON CONFLICT (id_propriedade_rural_distancia) DO NOTHING;

INSERT INTO kavro_pec.historico_bloqueio_propriedade
    (sequencial_historico_bloqueio, id_propriedade_rural, data, motivo, tipo, usuario) VALUES
    (7761, 7761, '2026-03-02 09:00', 'EMBARGO AMBIENTAL', 'B', 'ANA'),
    (7762, 7761, '2026-04-10 15:30', 'EMBARGO SUSPENSO', 'D', 'ANA')
ON CONFLICT (sequencial_historico_bloqueio) DO NOTHING;

INSERT INTO kavro_pec.propriedade_rural_documentos
    (id_propriedade_rural_doctos, id_propriedade_rural, descricao, tipo, sub_tipo, numero, data_validade, nome_arquivo,
     arquivo, id_integracao, url_retorno_niceplanet, excluido) VALUES
    (7761, 7761, 'RECIBO DO CAR', 1, 11, 'PA-0001', '2027-12-31', 'recibo-car.pdf',
     convert_to('%PDF-1.4 recibo', 'UTF8'), 0, NULL, 0),
    (7762, 7761, 'LICENÇA DE OPERAÇÃO', 2, 22, 'LO-77', '2027-06-30', 'licenca.pdf',
     convert_to('%PDF-1.4 licenca', 'UTF8'), 5501, 'https://docs.exemplo.test/licenca.pdf', 0)
ON CONFLICT (id_propriedade_rural_doctos) DO NOTHING;
