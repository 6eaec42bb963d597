-- The customer window's child registers: delivery places, collection species
-- and instructions, occurrences, debt-clearance certificates (CND) and
-- attachments, with their demo rows.

-- Delivery places ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_local_entrega START 100001;
CREATE TABLE IF NOT EXISTS kavro_fin.local_entrega (sequencial_local_entrega numeric(10) PRIMARY KEY);
ALTER TABLE kavro_fin.local_entrega
    ADD COLUMN IF NOT EXISTS codigo_cliente      numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_local        varchar(20),
    ADD COLUMN IF NOT EXISTS cep                 varchar(10),
    ADD COLUMN IF NOT EXISTS endereco            varchar(100),
    ADD COLUMN IF NOT EXISTS numero              varchar(20),
    ADD COLUMN IF NOT EXISTS bairro              varchar(60),
    ADD COLUMN IF NOT EXISTS cidade              varchar(60),
    ADD COLUMN IF NOT EXISTS uf                  varchar(2),
    ADD COLUMN IF NOT EXISTS codigo_cidade       numeric(8),
    ADD COLUMN IF NOT EXISTS telefone            varchar(20),
    ADD COLUMN IF NOT EXISTS cnpj_cobranca       varchar(20),
    ADD COLUMN IF NOT EXISTS inscricao_estadual  varchar(20),
    ADD COLUMN IF NOT EXISTS numero_matricula    varchar(20),
    ADD COLUMN IF NOT EXISTS itinerario          varchar(500),
    ADD COLUMN IF NOT EXISTS razao_social        varchar(100),
    ADD COLUMN IF NOT EXISTS latitude            varchar(20),
    ADD COLUMN IF NOT EXISTS longitude           varchar(20),
    ADD COLUMN IF NOT EXISTS ponto_referencia    varchar(200);
CREATE INDEX IF NOT EXISTS local_entrega_cliente ON kavro_fin.local_entrega (codigo_cliente);

-- The billing reference point: read with the customer row, not written by its save.
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS ponto_referencia_cobranca  varchar(200);

-- Collection species and instructions of a customer --------------------------------------
ALTER TABLE kavro_fin.especie_cobranca
    ADD COLUMN IF NOT EXISTS permite_padrao  numeric(1) DEFAULT 1;

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_especie_cobranca_cliente;
CREATE TABLE IF NOT EXISTS kavro_fin.especie_cobranca_cliente (
    id_especie_cobranca_cliente  numeric(10) PRIMARY KEY,
    codigo_cliente               numeric(10) NOT NULL,
    id_especie_cobranca          numeric(10) REFERENCES kavro_fin.especie_cobranca,
    padrao                       numeric(1) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS especie_cobranca_cliente_cliente ON kavro_fin.especie_cobranca_cliente (codigo_cliente);

-- A customer's instructions: many per customer, each with its own key (the
-- table started as one complement per customer).
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_instrucao_cliente;
ALTER TABLE kavro_fin.instrucao_cliente
    ADD COLUMN IF NOT EXISTS id_instrucao_cliente       numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_instrucao_cobranca  numeric(6);
UPDATE kavro_fin.instrucao_cliente SET id_instrucao_cliente = nextval('kavro_fin.sq_instrucao_cliente')
 WHERE id_instrucao_cliente IS NULL;
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_constraint
                WHERE conrelid = 'kavro_fin.instrucao_cliente'::regclass AND contype = 'p'
                  AND conname = 'instrucao_cliente_pkey'
                  AND conkey = ARRAY[(SELECT attnum FROM pg_attribute
                                       WHERE attrelid = 'kavro_fin.instrucao_cliente'::regclass
                                         AND attname = 'codigo_cliente')]) THEN
        ALTER TABLE kavro_fin.instrucao_cliente DROP CONSTRAINT instrucao_cliente_pkey;
        ALTER TABLE kavro_fin.instrucao_cliente ADD PRIMARY KEY (id_instrucao_cliente);
    END IF;
END
$$;
CREATE INDEX IF NOT EXISTS instrucao_cliente_cliente ON kavro_fin.instrucao_cliente (codigo_cliente);

-- Occurrences --------------------------------------------------------------------------------
ALTER TABLE kavro_fin.ocorrencia_cliente
    ADD COLUMN IF NOT EXISTS data_agenda         date,
    ADD COLUMN IF NOT EXISTS arquivo_ocorrencia  bytea;

CREATE OR REPLACE VIEW kavro_fin.v_ocorrencia_cliente AS
SELECT o.sequencial_ocorrencia_cliente,
       o.codigo_cliente,
       o.data,
       o.historico,
       substr(o.historico, 1, 250) AS historico_reduzido,
       o.data_agenda,
       o.tipo_ocorrencia,
       o.tipo_consulta,
       CASE o.tipo_consulta
           WHEN 'E' THEN 'Serasa'
           WHEN 'S' THEN 'SCI'
           WHEN 'P' THEN 'SPC'
           WHEN 'Z' THEN 'Sefaz'
           WHEN 'O' THEN 'Outras'
       END AS desc_tipo_consulta,
       o.nome_arquivo,
       o.usuario,
       o.data_criacao
  FROM kavro_fin.ocorrencia_cliente o;

-- Debt-clearance certificates ---------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_cliente_cnd START 100001;
CREATE TABLE IF NOT EXISTS kavro_fin.cliente_cnd (
    id_cliente_cnd  numeric(10) PRIMARY KEY,
    codigo_cliente  numeric(10) NOT NULL,
    numero          varchar(40),
    protocolo       varchar(40),
    data_validade   date
);
CREATE INDEX IF NOT EXISTS cliente_cnd_cliente ON kavro_fin.cliente_cnd (codigo_cliente);

-- Attachments -------------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_anexo_cliente START 100001;
CREATE TABLE IF NOT EXISTS kavro_fin.anexo_cliente (
    id_anexo        numeric(10) PRIMARY KEY,
    codigo_cliente  numeric(10) NOT NULL,
    observacao      varchar(80),
    anexo           bytea,
    nome_anexo      varchar(255),
    data            timestamp(0) DEFAULT LOCALTIMESTAMP(0),
    usuario         varchar(30) DEFAULT USER
);
CREATE INDEX IF NOT EXISTS anexo_cliente_cliente ON kavro_fin.anexo_cliente (codigo_cliente);

-- Demo rows (customer 7201) -----------------------------------------------------------------
INSERT INTO kavro_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, permite_padrao) VALUES
    (7211, 'COBRANÇA BANCÁRIA CLIENTES', 'CO', 1),
    (7212, 'CARTEIRA CLIENTES', 'CA', 1),
    (7213, 'CHEQUE PRÉ CLIENTES', 'CH', 0),
    (7214, 'DINHEIRO CLIENTES', 'DI', 1)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, tipo_complemento) VALUES
    (7211, 'Não receber após o vencimento', 'V'),
    (7212, 'Conceder desconto até o vencimento', 'N')
ON CONFLICT DO NOTHING;

UPDATE kavro_fin.cliente
   SET latitude = '-23.5614', longitude = '-46.6559', horario_entrega = '08:00 ÀS 17:00'
 WHERE codigo_cliente = 7201;

INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, codigo_local, cep, endereco, numero,
    bairro, cidade, uf, telefone, latitude, longitude) VALUES
    (7211, 7201, '7211', '01001-000', 'PRAÇA DA SÉ', '100', 'SÉ', 'SÃO PAULO', 'SP', '(11) 3105-1000', '-23.5503',
     '-46.6339')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.especie_cobranca_cliente (id_especie_cobranca_cliente, codigo_cliente, id_especie_cobranca, padrao)
VALUES (7211, 7201, 7211, 1), (7212, 7201, 7212, 0)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.instrucao_cliente (id_instrucao_cliente, codigo_cliente, codigo_instrucao_cobranca, complemento)
SELECT 7211, 7201, 7212, '5%'
 WHERE NOT EXISTS (SELECT 1 FROM kavro_fin.instrucao_cliente WHERE id_instrucao_cliente = 7211);

INSERT INTO kavro_fin.ocorrencia_cliente (sequencial_ocorrencia_cliente, codigo_cliente, data, tipo_consulta,
    tipo_ocorrencia, historico, data_criacao, usuario, nome_arquivo, arquivo, arquivo_ocorrencia) VALUES
    (7211, 7201, TIMESTAMP '2025-03-10 10:00:00', 'Z', 0, 'Consulta Automática Sefaz',
     TIMESTAMP '2025-03-10 10:00:00', 'ANA', 'sefaz-45678901000175.xml', '<retConsCad><cStat>111</cStat></retConsCad>',
     NULL),
    (7212, 7201, TIMESTAMP '2025-05-02 14:30:00', 'E', 0, 'Consulta Serasa sem restrições', NULL, NULL,
     'serasa.txt', '', convert_to('SERASA: NADA CONSTA', 'UTF8')),
    (7213, 7201, TIMESTAMP '2025-06-01 09:00:00', 'O', 0, 'Visita do representante', NULL, NULL, NULL, '', NULL)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.cliente_cnd (id_cliente_cnd, codigo_cliente, numero, protocolo, data_validade) VALUES
    (7211, 7201, 'CND-2025-0001', 'PROT-88001', DATE '2025-12-31')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.anexo_cliente (id_anexo, codigo_cliente, observacao, anexo, nome_anexo, data, usuario) VALUES
    (7211, 7201, 'Contrato de fornecimento', convert_to('CONTRATO DE FORNECIMENTO', 'UTF8'), 'contrato.txt',
     TIMESTAMP '2025-02-01 08:30:00', 'ANA')
ON CONFLICT DO NOTHING;
