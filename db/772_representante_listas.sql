-- What a sales agent may sell and under which terms: its order categories,
-- product lines, price tables, payment conditions, collection species,
-- quotas, order numbering and substitutes (each keyed by the agent's code;
-- regions and payment criteria are in 770).

CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_categoria_pedido_represent START 100001;
CREATE TABLE IF NOT EXISTS kavro_ven.categoria_pedido_representante (
    id_categoria_pedido_represent  numeric(10) PRIMARY KEY,
    codigo_representante           numeric(10) NOT NULL,
    sequencial_categoria_pedido    numeric(10) NOT NULL,
    "DEFAULT"                      numeric(1) DEFAULT 0
);

CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_linha_representante START 100001;
CREATE TABLE IF NOT EXISTS kavro_ven.linha_representante (
    sequencial_linha_representante  numeric(10) PRIMARY KEY,
    codigo_representante            numeric(10) NOT NULL,
    sequencial_linha                numeric(10) NOT NULL,
    desconto                        numeric(9,2) DEFAULT 0,
    acrescimo                       numeric(9,2) DEFAULT 0,
    principal                       numeric(1)
);
-- The amounts an agent may grant on a line (the list shows the largest).
CREATE TABLE IF NOT EXISTS kavro_ven.verba_linha (
    id_verba_linha        numeric(10) PRIMARY KEY,
    codigo_representante  numeric(10) NOT NULL,
    sequencial_linha      numeric(10) NOT NULL,
    valor                 numeric(15,2) DEFAULT 0
);

ALTER TABLE kavro_ven.tabela_preco
    ADD COLUMN IF NOT EXISTS cancelado   numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tipo_preco  varchar(20);
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_tabela_preco_representante START 100001;
CREATE TABLE IF NOT EXISTS kavro_ven.tabela_preco_representante (
    id_tabela_preco_representante  numeric(10) PRIMARY KEY,
    codigo_representante           numeric(10) NOT NULL,
    sequencial_tabela_preco        numeric(10) NOT NULL
);

CREATE TABLE IF NOT EXISTS kavro_ven.condicao_pagamento (
    sequencial_condicao_pagamento  numeric(10) PRIMARY KEY,
    codigo_condicao_pagamento      numeric(10) NOT NULL UNIQUE,
    descricao                      varchar(60)
);
CREATE TABLE IF NOT EXISTS kavro_ven.parcela_condicao (
    id_parcela_condicao            numeric(10) PRIMARY KEY,
    sequencial_condicao_pagamento  numeric(10) NOT NULL,
    dias                           numeric(4)
);
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_condicao_pagamento_repres START 100001;
CREATE TABLE IF NOT EXISTS kavro_ven.condicao_pagamento_repres (
    id_condicao_pagamento_repres   numeric(10) PRIMARY KEY,
    sequencial_condicao_pagamento  numeric(10) NOT NULL,
    codigo_representante           numeric(10) NOT NULL
);

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_especie_cobranca_repres START 100001;
CREATE TABLE IF NOT EXISTS kavro_fin.especie_cobranca_repres (
    id_especie_cobranca_repres  numeric(10) PRIMARY KEY,
    codigo_representante        numeric(10) NOT NULL,
    id_especie_cobranca         numeric(10) NOT NULL,
    pedido_minimo               numeric(15,2) DEFAULT 0
);

CREATE TABLE IF NOT EXISTS kavro_ven.cota_venda (
    id_cota_venda  numeric(10) PRIMARY KEY,
    codigo_cota    varchar(20),
    descricao      varchar(60),
    especie        varchar(2),
    volume_geral   numeric(1) DEFAULT 0
);
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_cota_venda_representante START 100001;
CREATE TABLE IF NOT EXISTS kavro_ven.cota_venda_representante (
    id_cota_venda_representante  numeric(10) PRIMARY KEY,
    codigo_representante         numeric(10) NOT NULL,
    id_cota_venda                numeric(10) NOT NULL
);

CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_pedido_controle_numero START 100001;
CREATE TABLE IF NOT EXISTS kavro_ven.pedido_controle_numero (
    id_pedido_controle_numero  numeric(10) PRIMARY KEY,
    codigo_representante       numeric(10) NOT NULL,
    sequencial_grupo           numeric(10),
    valor_limite               numeric(15,2),
    ultimo_pedido              numeric(10)
);

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_suplente START 100001;
CREATE TABLE IF NOT EXISTS kavro_fin.suplente (
    id_suplente           numeric(10) PRIMARY KEY,
    codigo_representante  numeric(10) NOT NULL,
    codigo_suplente       numeric(10) NOT NULL,
    data_inicial          timestamp(0),
    data_final            timestamp(0)
);


-- Demo rows ------------------------------------------------------------------------------------
UPDATE kavro_ven.tabela_preco SET cancelado = 1, tipo_preco = 'ATACADO' WHERE sequencial_tabela_preco = 7152;
UPDATE kavro_ven.tabela_preco SET cancelado = 0, tipo_preco = 'VAREJO' WHERE sequencial_tabela_preco IN (7151, 7201);
INSERT INTO kavro_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao) VALUES
    (7721, 1, 'À VISTA'), (7722, 30, '30 DIAS'), (7723, 306090, '30/60/90 DIAS')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.parcela_condicao (id_parcela_condicao, sequencial_condicao_pagamento, dias) VALUES
    (7721, 7722, 30), (7722, 7723, 30), (7723, 7723, 60), (7724, 7723, 90)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.cota_venda (id_cota_venda, codigo_cota, descricao, especie, volume_geral) VALUES
    (7721, 'C-QT', 'COTA DE CAIXAS', 'QT', 0), (7722, 'C-VL', 'COTA DE FATURAMENTO', 'VL', 1)
ON CONFLICT DO NOTHING;

-- Valter (7703): the standard category (default), line L01 (main agent,
-- with an amount), table 10, condition 30 days, collection species 7211,
-- numbering lot 1 and Paula (7706) as substitute in January.
INSERT INTO kavro_ven.categoria_pedido_representante (id_categoria_pedido_represent, codigo_representante,
    sequencial_categoria_pedido, "DEFAULT") VALUES
    (7721, 7703, 7261, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.linha_representante (sequencial_linha_representante, codigo_representante, sequencial_linha,
    desconto, acrescimo, principal) VALUES
    (7721, 7703, 7281, 5, 2, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.verba_linha (id_verba_linha, codigo_representante, sequencial_linha, valor) VALUES
    (7721, 7703, 7281, 1500), (7722, 7703, 7281, 2500)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.tabela_preco_representante (id_tabela_preco_representante, codigo_representante,
    sequencial_tabela_preco) VALUES
    (7721, 7703, 7151)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.condicao_pagamento_repres (id_condicao_pagamento_repres, sequencial_condicao_pagamento,
    codigo_representante) VALUES
    (7721, 7722, 7703)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.especie_cobranca_repres (id_especie_cobranca_repres, codigo_representante, id_especie_cobranca,
    pedido_minimo) VALUES
    (7721, 7703, 7211, 300)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.pedido_controle_numero (id_pedido_controle_numero, codigo_representante, sequencial_grupo,
    valor_limite, ultimo_pedido) VALUES
    (7721, 7703, 1, 50000, 120)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.suplente (id_suplente, codigo_representante, codigo_suplente, data_inicial, data_final) VALUES
    (7721, 7703, 7706, TIMESTAMP '2026-01-05 00:00:00', TIMESTAMP '2026-01-30 00:00:00')
ON CONFLICT DO NOTHING;
