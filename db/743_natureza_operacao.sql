-- Operation natures (CFOP): the carrier's purchase-freight settings name one
-- for freight inside the state and one for freight from outside it.
CREATE TABLE IF NOT EXISTS kavro_mat.natureza_operacao (codigo_natureza_operacao numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.natureza_operacao
    ADD COLUMN IF NOT EXISTS nome           varchar(100),
    ADD COLUMN IF NOT EXISTS tipo_natureza  varchar(2),   -- 'DE' inside the state, 'FE' outside, 'EI' export/import
    ADD COLUMN IF NOT EXISTS operacao       varchar(1);   -- 'E' entry, 'S' exit

INSERT INTO kavro_mat.natureza_operacao (codigo_natureza_operacao, nome, tipo_natureza, operacao) VALUES
    (1352, 'AQUISIÇÃO DE SERVIÇO DE TRANSPORTE POR ESTABELECIMENTO INDUSTRIAL', 'DE', 'E'),
    (1353, 'AQUISIÇÃO DE SERVIÇO DE TRANSPORTE POR ESTABELECIMENTO COMERCIAL', 'DE', 'E'),
    (2352, 'AQUISIÇÃO DE SERVIÇO DE TRANSPORTE POR ESTABELECIMENTO INDUSTRIAL - FORA DO ESTADO', 'FE', 'E'),
    (2353, 'AQUISIÇÃO DE SERVIÇO DE TRANSPORTE POR ESTABELECIMENTO COMERCIAL - FORA DO ESTADO', 'FE', 'E')
ON CONFLICT DO NOTHING;
