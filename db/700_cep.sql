-- Cities and postal codes (CEP): the register of the entity windows and the
-- tables the postal-code look-up keeps in step with the outside service.

-- A city; its id is also its code (both from kavro_fin.sq_cidade).
CREATE TABLE IF NOT EXISTS kavro_fin.cidade (
    id_cidade             numeric(8) PRIMARY KEY,
    codigo                numeric(8) NOT NULL,
    descricao             varchar(60) NOT NULL,
    uf                    varchar(2) NOT NULL,
    codigo_municipio_ibge numeric(7)
);
-- The look-up finds a city by state and exact name: one row per pair, so two
-- clerks adding the same city at once cannot make it twice.
CREATE UNIQUE INDEX IF NOT EXISTS cidade_uf_descricao ON kavro_fin.cidade (uf, descricao);

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_cidade;

-- A postal code, kept with its hyphen ("00000-000"). The city is not a foreign
-- key: a code may be registered before its city.
CREATE TABLE IF NOT EXISTS kavro_fin.cep (
    cep           varchar(9) PRIMARY KEY,
    logradouro    varchar(100),
    codigo_cidade numeric(8),
    bairro        varchar(60)
);
CREATE INDEX IF NOT EXISTS cep_codigo_cidade ON kavro_fin.cep (codigo_cidade);

-- Demo rows ------------------------------------------------------------------------------
INSERT INTO kavro_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) VALUES
    (1, 1, 'SÃO PAULO',      'SP', 3550308),
    (2, 2, 'CAMPINAS',       'SP', 3509502),
    (3, 3, 'RIO DE JANEIRO', 'RJ', 3304557),
    (4, 4, 'BELO HORIZONTE', 'MG', 3106200),
    (5, 5, 'CURITIBA',       'PR', 4106902),
    (6, 6, 'LONDRINA',       'PR', 4113700),
    (7, 7, 'PORTO ALEGRE',   'RS', 4314902),
    (8, 8, 'GOIÂNIA',        'GO', 5208707)
ON CONFLICT (id_cidade) DO NOTHING;
SELECT setval('kavro_fin.sq_cidade', GREATEST((SELECT max(id_cidade) FROM kavro_fin.cidade), 1)::bigint);

INSERT INTO kavro_fin.cep (cep, logradouro, codigo_cidade, bairro) VALUES
    ('01310-100', 'AVENIDA PAULISTA',          1, 'BELA VISTA'),
    ('01001-000', 'PRAÇA DA SÉ',               1, 'SÉ'),
    ('13010-111', 'RUA BARÃO DE JAGUARA',      2, 'CENTRO'),
    ('20010-020', 'RUA PRIMEIRO DE MARÇO',     3, 'CENTRO'),
    ('30130-010', 'AVENIDA AFONSO PENA',       4, 'CENTRO'),
    ('80010-010', 'PRAÇA TIRADENTES',          5, 'CENTRO'),
    ('86010-190', 'AVENIDA PARANÁ',            6, 'CENTRO'),
    ('90010-150', 'RUA DOS ANDRADAS',          7, 'CENTRO HISTÓRICO'),
    ('74003-010', 'AVENIDA GOIÁS',             8, 'SETOR CENTRAL')
ON CONFLICT (cep) DO NOTHING;
