-- Customer sales agents with their visit plans, owners, dependants and the
-- information suppliers keep about a customer.

-- Sales agents: the columns the customer window reads (the agent's own
-- window adds the rest).
ALTER TABLE kavro_fin.representante
    ADD COLUMN IF NOT EXISTS nome_fantasia  varchar(100),
    ADD COLUMN IF NOT EXISTS cgc_cpf        varchar(20);

-- The agents of a sales region (key 0 is a placeholder row, never offered).
CREATE TABLE IF NOT EXISTS kavro_fin.regiao_representante (
    sequencial_regiao_representant  numeric(10) PRIMARY KEY,
    sequencial_regiao_venda         numeric(10) NOT NULL,
    codigo_representante            numeric(10) NOT NULL
);

-- Blocks and releases of an agent; the latest row tells the state ('B' blocked).
CREATE TABLE IF NOT EXISTS kavro_fin.hist_bloqueio_representante (
    id_historico_bloqueio  numeric(10) PRIMARY KEY,
    codigo_representante   numeric(10) NOT NULL,
    tipo                   char(1) NOT NULL,
    data                   timestamp DEFAULT localtimestamp(0),
    motivo                 varchar(200),
    usuario                varchar(30)
);

-- The customer's agent links: one key per link; a removed link keeps its row
-- with the removal's date and user.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_cliente_representante START 100001;
ALTER TABLE kavro_fin.cliente_representante
    ADD COLUMN IF NOT EXISTS id_cliente_representante  numeric(10),
    ADD COLUMN IF NOT EXISTS periodicidade_visita      char(1) DEFAULT 'S',
    ADD COLUMN IF NOT EXISTS rota_visita               varchar(20),
    ADD COLUMN IF NOT EXISTS sequencia_visita          numeric(6),
    ADD COLUMN IF NOT EXISTS media_compra              numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS limite_pedido             numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS dia_visita                numeric(1),
    ADD COLUMN IF NOT EXISTS dia_visita2               numeric(1),
    ADD COLUMN IF NOT EXISTS dia_mes_visita            numeric(2),
    ADD COLUMN IF NOT EXISTS data_exclusao             timestamp,
    ADD COLUMN IF NOT EXISTS usuario_exclusao          varchar(30);
UPDATE kavro_fin.cliente_representante SET id_cliente_representante = nextval('kavro_fin.sq_cliente_representante')
 WHERE id_cliente_representante IS NULL;
ALTER TABLE kavro_fin.cliente_representante DROP CONSTRAINT IF EXISTS cliente_representante_pkey;
ALTER TABLE kavro_fin.cliente_representante
    ALTER COLUMN id_cliente_representante SET DEFAULT nextval('kavro_fin.sq_cliente_representante'),
    ALTER COLUMN id_cliente_representante SET NOT NULL;
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'cliente_representante_id_pkey') THEN
        ALTER TABLE kavro_fin.cliente_representante
            ADD CONSTRAINT cliente_representante_id_pkey PRIMARY KEY (id_cliente_representante);
    END IF;
END $$;

-- Owners (partners) of a customer with their share.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_cliente_proprietario START 100001;
ALTER TABLE kavro_fin.cliente_proprietario
    ADD COLUMN IF NOT EXISTS nome          varchar(100),
    ADD COLUMN IF NOT EXISTS cpf           varchar(14),
    ADD COLUMN IF NOT EXISTS data_entrada  date;

-- Dependants of a customer.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_dependentes START 100001;
CREATE TABLE IF NOT EXISTS kavro_fin.dependentes (
    sequencial_dependentes  numeric(10) PRIMARY KEY,
    codigo_cliente          numeric(10) NOT NULL,
    nome                    varchar(100),
    data_nascimento         date,
    sexo                    char(1),
    grau_parentesco         numeric(1),
    rg                      varchar(20),
    cpf                     varchar(14),
    inativo                 numeric(1) DEFAULT 0
);

-- Information types that suppliers keep about customers; a restricted type
-- (restricao_valor 1) takes only the values listed for it.
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_informacao (
    id_tipo_informacao  numeric(10) PRIMARY KEY,
    descricao           varchar(100),
    restricao_valor     numeric(1) DEFAULT 0
);
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_informacao_valor (
    id_tipo_informacao  numeric(10) NOT NULL,
    valor               varchar(60) NOT NULL,
    descricao           varchar(100),
    PRIMARY KEY (id_tipo_informacao, valor)
);
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_cliente_fornecedor START 100001;
CREATE TABLE IF NOT EXISTS kavro_fin.cliente_fornecedor (
    id_cliente_fornecedor  numeric(10) PRIMARY KEY,
    codigo_cliente         numeric(10) NOT NULL,
    codigo_fornecedor      numeric(10) NOT NULL,
    id_tipo_informacao     numeric(10) NOT NULL,
    valor                  varchar(60)
);


-- Demo rows ------------------------------------------------------------------------------------
-- Agents: 7251 and 7252 serve region 7201 (7252 is blocked), 7253 serves 7202.
INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, nome, fantasia, data_cadastro,
    usuario, aprovacao, ativa) VALUES
    (7251, 7251, 'F', '111.444.777-35', 'CARLOS MENDES REPRESENTAÇÕES', 'CARLOS MENDES', DATE '2022-03-01', 'ANA', 'S', 1),
    (7252, 7252, 'F', '222.555.888-46', 'DÉBORA LIMA REPRESENTAÇÕES', 'DÉBORA LIMA', DATE '2022-03-01', 'ANA', 'S', 1),
    (7253, 7253, 'F', '333.666.999-57', 'EDSON ROCHA REPRESENTAÇÕES', 'EDSON ROCHA', DATE '2022-03-01', 'ANA', 'S', 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.representante (codigo_representante, id_entidade, razao_social, nome_fantasia, cgc_cpf) VALUES
    (7251, 7251, 'CARLOS MENDES REPRESENTAÇÕES', 'CARLOS MENDES', '111.444.777-35'),
    (7252, 7252, 'DÉBORA LIMA REPRESENTAÇÕES', 'DÉBORA LIMA', '222.555.888-46'),
    (7253, 7253, 'EDSON ROCHA REPRESENTAÇÕES', 'EDSON ROCHA', '333.666.999-57')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.regiao_representante (sequencial_regiao_representant, sequencial_regiao_venda,
    codigo_representante) VALUES
    (7251, 7201, 7251), (7252, 7201, 7252), (7253, 7202, 7253)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.hist_bloqueio_representante (id_historico_bloqueio, codigo_representante, tipo, data, motivo,
    usuario) VALUES
    (7251, 7251, 'B', TIMESTAMP '2025-01-10 10:00:00', 'METAS NÃO CUMPRIDAS', 'BRUNO'),
    (7252, 7251, 'D', TIMESTAMP '2025-02-10 10:00:00', 'METAS REVISTAS', 'BRUNO'),
    (7253, 7252, 'B', TIMESTAMP '2025-06-01 08:30:00', 'CONTRATO SUSPENSO', 'BRUNO')
ON CONFLICT DO NOTHING;
-- Customer 7201: Carlos visits on Tuesdays; an earlier link to Edson was removed.
-- ANA may maintain agents.
UPDATE kavro_rh.funcionario SET permite_incluir_agente = 1 WHERE username = 'ANA';
INSERT INTO kavro_fin.cliente_representante (id_cliente_representante, codigo_cliente, codigo_representante,
    periodicidade_visita, rota_visita, sequencia_visita, media_compra, limite_pedido, dia_visita,
    data_exclusao, usuario_exclusao) VALUES
    (7251, 7201, 7251, 'S', 'R-01', 3, 12500, 20000, 3, NULL, NULL),
    (7252, 7201, 7253, 'Q', 'R-09', 7, 800, 1500, 5, TIMESTAMP '2024-11-05 14:20:00', 'BRUNO'),
    (7253, 7204, 7253, 'M', 'R-20', 1, 0, 0, NULL, NULL, NULL)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.cliente_proprietario (id_cliente_proprietario, codigo_cliente, nome, cpf, percentual,
    data_entrada) VALUES
    (7251, 7201, 'RENATA SOUZA', '52998224725', 60, DATE '2020-02-03')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.dependentes (sequencial_dependentes, codigo_cliente, nome, data_nascimento, sexo,
    grau_parentesco, cpf, inativo) VALUES
    (7251, 7201, 'LUCAS SOUZA', DATE '2010-04-12', 'M', 1, NULL, 0),
    (7252, 7201, 'MARTA SOUZA', DATE '1950-09-30', 'F', 2, NULL, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.tipo_informacao (id_tipo_informacao, descricao, restricao_valor) VALUES
    (7251, 'CLASSIFICAÇÃO DE RISCO', 1), (7252, 'OBSERVAÇÃO DO FORNECEDOR', 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.tipo_informacao_valor (id_tipo_informacao, valor, descricao) VALUES
    (7251, 'A', 'RISCO BAIXO'), (7251, 'B', 'RISCO MÉDIO'), (7251, 'C', 'RISCO ALTO')
ON CONFLICT DO NOTHING;
-- Supplier 10 rates customer 7201 "B".
INSERT INTO kavro_fin.cliente_fornecedor (id_cliente_fornecedor, codigo_cliente, codigo_fornecedor, id_tipo_informacao,
    valor) VALUES
    (7251, 7201, 10, 7251, 'B')
ON CONFLICT DO NOTHING;
