-- The supplier role window: the supplier row's own columns, what its
-- look-ups read, and the purchase-block history.

ALTER TABLE kavro_mat.fornecedor
    ADD COLUMN IF NOT EXISTS cgc_matriz                     varchar(20),
    ADD COLUMN IF NOT EXISTS nome_vendedor                  varchar(60),
    ADD COLUMN IF NOT EXISTS forma_lancamento               char(1) DEFAULT 'B',
    ADD COLUMN IF NOT EXISTS id_layout_ordem_compra         numeric(10),
    ADD COLUMN IF NOT EXISTS id_tipo_fornecedor             numeric(10),
    ADD COLUMN IF NOT EXISTS forma_envio_cotacao            char(1) DEFAULT 'W',
    ADD COLUMN IF NOT EXISTS orgao_emissor_rg               varchar(20),
    ADD COLUMN IF NOT EXISTS numero_inscricao_inss          varchar(20),
    ADD COLUMN IF NOT EXISTS cbo                            varchar(10),
    ADD COLUMN IF NOT EXISTS sujeito_prazo_fixo_vecto       char(1) DEFAULT '0',
    ADD COLUMN IF NOT EXISTS tipo_fornecedor                char(1) DEFAULT 'M',
    ADD COLUMN IF NOT EXISTS orgao_sanitario                varchar(10),
    ADD COLUMN IF NOT EXISTS sif                            varchar(6),
    ADD COLUMN IF NOT EXISTS forma_recepcao_prod_mat        varchar(1),
    ADD COLUMN IF NOT EXISTS id_layout_arquivo_exp_rec      numeric(10),
    ADD COLUMN IF NOT EXISTS id_layout_etiqueta_terceiros   numeric(10),
    ADD COLUMN IF NOT EXISTS forma_calculo_difal            char(1) DEFAULT 'U',
    ADD COLUMN IF NOT EXISTS sujeito_retencao_iva           char(1) DEFAULT '0',
    ADD COLUMN IF NOT EXISTS liminar_excluir_icms_base_pis  char(1) DEFAULT '0',
    ADD COLUMN IF NOT EXISTS previdencia_sobre_receita_bru  char(1) DEFAULT '0',
    ADD COLUMN IF NOT EXISTS natureza_estabelecimento       numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS preco_justo                    numeric(5,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS qualidade                      numeric(5,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS pontualidade                   numeric(5,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS atendimento                    numeric(5,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS indice_desempenho              numeric(7,2),
    ADD COLUMN IF NOT EXISTS cheque_devolvido               char(1),
    ADD COLUMN IF NOT EXISTS cheque_roubado                 char(1),
    ADD COLUMN IF NOT EXISTS protesto                       char(1),
    ADD COLUMN IF NOT EXISTS acao_judicial                  char(1),
    ADD COLUMN IF NOT EXISTS pontualidade_pagtos            char(1),
    ADD COLUMN IF NOT EXISTS balanco_atual                  char(1) DEFAULT 'B',
    ADD COLUMN IF NOT EXISTS balanco_ultimo                 char(1) DEFAULT 'B',
    ADD COLUMN IF NOT EXISTS balanco_penultimo              char(1) DEFAULT 'B',
    ADD COLUMN IF NOT EXISTS id_historico                   numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_empenho                 varchar(30);

-- The default account of a new supplier.
ALTER TABLE kavro.config_kavro ADD COLUMN IF NOT EXISTS conta_contabil_default_fornec numeric(10);

CREATE TABLE IF NOT EXISTS kavro_mat.layout_ordem_compra (
    id_layout_ordem_compra  numeric(10) PRIMARY KEY,
    descricao               varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_mat.tipo_fornecedor (
    id_tipo_fornecedor      numeric(10) PRIMARY KEY,
    codigo_tipo_fornecedor  numeric(6) NOT NULL UNIQUE,
    descricao               varchar(60) NOT NULL
);
-- Receiving layouts: recepcao 1 marks a layout of goods received.
ALTER TABLE kavro_ven.layout_arquivo_exp_rec ADD COLUMN IF NOT EXISTS recepcao numeric(1) DEFAULT 0;
CREATE TABLE IF NOT EXISTS kavro_ven.layout_etiqueta_terceiros (
    id_layout_etiqueta_terceiros  numeric(10) PRIMARY KEY,
    descricao                     varchar(60) NOT NULL,
    leituras                      numeric(2) DEFAULT 1,
    ativo                         numeric(1) DEFAULT 1
);
-- The sanitary inspection bodies a raw-material supplier can answer to.
CREATE OR REPLACE VIEW kavro_mat.v_orgao_sanitario AS
SELECT v.codigo::varchar(10) AS codigo, v.descricao::varchar(60) AS descricao
  FROM (VALUES ('SIF', 'Serviço de Inspeção Federal'), ('SIE', 'Serviço de Inspeção Estadual'),
               ('SIM', 'Serviço de Inspeção Municipal')) AS v(codigo, descricao);

-- Purchase block history: the newest row's tipo is the supplier's state
-- ('B' blocked, 'D' unblocked). The database numbers the rows and records
-- when and by whom.
CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_historico_bloqueio_fornecedor;
CREATE TABLE IF NOT EXISTS kavro_mat.historico_bloqueio_fornecedor (
    sequencial_historico_bloqueio  numeric(10) PRIMARY KEY
                                   DEFAULT nextval('kavro_mat.sq_historico_bloqueio_fornecedor'),
    data                           timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    motivo                         varchar(4000),
    tipo                           char(1) NOT NULL CHECK (tipo IN ('B', 'D')),
    usuario                        varchar(30) NOT NULL DEFAULT upper(session_user),
    codigo_fornecedor              numeric(10) NOT NULL REFERENCES kavro_mat.fornecedor (codigo_fornecedor)
);
CREATE INDEX IF NOT EXISTS historico_bloqueio_fornecedor_fornecedor
    ON kavro_mat.historico_bloqueio_fornecedor (codigo_fornecedor, sequencial_historico_bloqueio);

-- Payables read the block as fornecedor.bloqueado: it follows the newest row.
CREATE OR REPLACE FUNCTION kavro_mat.historico_bloqueio_fornecedor_situacao() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE kavro_mat.fornecedor
       SET bloqueado = CASE WHEN NEW.tipo = 'B' THEN 1 ELSE 0 END
     WHERE codigo_fornecedor = NEW.codigo_fornecedor;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS historico_bloqueio_fornecedor_situacao ON kavro_mat.historico_bloqueio_fornecedor;
CREATE TRIGGER historico_bloqueio_fornecedor_situacao AFTER INSERT ON kavro_mat.historico_bloqueio_fornecedor
    FOR EACH ROW EXECUTE FUNCTION kavro_mat.historico_bloqueio_fornecedor_situacao();

-- Demo ----------------------------------------------------------------------------------------
INSERT INTO kavro_mat.layout_ordem_compra VALUES (1, 'ORDEM DE COMPRA PADRÃO'), (2, 'ORDEM DE COMPRA RESUMIDA')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.tipo_fornecedor VALUES (1, 10, 'INSUMOS'), (2, 20, 'SERVIÇOS') ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.layout_arquivo_exp_rec (id_layout_arquivo_exp_rec, descricao, expedicao, ativo, recepcao) VALUES
    (7611, 'RECEPÇÃO ARQUIVO GRÃOS', 0, 1, 1),
    (7612, 'RECEPÇÃO ARQUIVO ANTIGO', 0, 0, 1),
    (7613, 'EXPEDIÇÃO PEDIDOS', 1, 1, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.layout_etiqueta_terceiros VALUES
    (7611, 'ETIQUETA CODBAR FORNECEDOR', 1, 1), (7612, 'ETIQUETA ANTIGA', 2, 0)
ON CONFLICT DO NOTHING;
-- Supplier accounts: the synthetic 2.1.76 with an active and a deactivated
-- last-level account below it.
ALTER TABLE kavro_fis.conta_contabil ADD COLUMN IF NOT EXISTS ativa numeric(1) DEFAULT 1;
INSERT INTO kavro_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, conta_pai, ativa) VALUES
    (761, 1, '2.1.76', 'FORNECEDORES (SINTÉTICA)', NULL, 1),
    (762, 1, '2.1.76.01', 'FORNECEDORES NACIONAIS', 761, 1),
    (763, 1, '2.1.76.02', 'FORNECEDORES ANTIGOS', 761, 0)
ON CONFLICT DO NOTHING;
UPDATE kavro.config_kavro SET conta_contabil_default_fornec = 762;

-- Demo suppliers' payment data: Paulista Grãos paid by deposit, João Batista by PIX (CPF key).
UPDATE kavro_mat.fornecedor
   SET forma_lancamento = 'D', codigo_banco = '237', codigo_agencia = '1234', digito_agencia = '5',
       conta_corrente = '998877', digito_conta_corrente = '1', tipo_conta = '1'
 WHERE codigo_fornecedor = 7051;
UPDATE kavro_mat.fornecedor
   SET forma_lancamento = 'P', tipo_chave = '03', chave_pix = '12345678909'
 WHERE codigo_fornecedor = 22 AND chave_pix IS NULL;
