-- The document manager window: what its lists read beyond the gateway's
-- note table (db/830), the user's print preference, the billing-date
-- control of shipping lists and the retained ICMS-ST control that the undo
-- of an invoicing reverses.

-- Outgoing notes: the manager reads the stand-in total valor_total (db/800);
-- valor_total_nota (db/698) is the duplicata report's and is not read here.
ALTER TABLE kavro_mat.nota_saida
    ADD COLUMN IF NOT EXISTS distribuicao   numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS peso_bruto     numeric(15,3),
    ADD COLUMN IF NOT EXISTS data_saida     date;

-- The gateway's note: its origin ('FE' a livestock settlement's inbound note)
-- and the note of that origin, the exit date the billing-date check compares.
ALTER TABLE kavro_nfe.nota_fiscal
    ADD COLUMN IF NOT EXISTS origem               varchar(2),
    ADD COLUMN IF NOT EXISTS sequencial_nota      numeric(10),
    ADD COLUMN IF NOT EXISTS data_saida_entrada   date;

ALTER TABLE kavro_ven.romaneio
    ADD COLUMN IF NOT EXISTS data_faturamento  date;
-- A re-delivery order of a shipping list and its delivery control.
ALTER TABLE kavro_ven.item_romaneio
    ADD COLUMN IF NOT EXISTS reentrega                  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS situacao_controle_entrega  char(1);

-- Livestock settlements: closed ('F') or open.
ALTER TABLE kavro_pec.acerto
    ADD COLUMN IF NOT EXISTS codigo_empresa  numeric(4),
    ADD COLUMN IF NOT EXISTS situacao        char(1);
ALTER TABLE kavro_pec.acerto_nota_fiscal
    ADD COLUMN IF NOT EXISTS tipo_nota  char(1) DEFAULT 'E';
ALTER TABLE kavro_pec.acerto_forma_pagamento
    ADD COLUMN IF NOT EXISTS guia_recolhimento_icms  numeric(1) DEFAULT 0;
ALTER TABLE kavro_pec.gta
    ADD COLUMN IF NOT EXISTS id_ordem_compra_gado  numeric(12);
ALTER TABLE kavro_pec.parametro_ordem_compra_gado
    ADD COLUMN IF NOT EXISTS informar_guia_recolhimento  numeric(1) DEFAULT 0;

-- Inbound notes as the imported-document view reads them (the purchase
-- invoices' own columns where they exist, db/911).
ALTER TABLE kavro_mat.nota_entrada
    ADD COLUMN IF NOT EXISTS situacao           char(1),
    ADD COLUMN IF NOT EXISTS nota_entrada       numeric(10),
    ADD COLUMN IF NOT EXISTS especie            varchar(5),
    ADD COLUMN IF NOT EXISTS data_emissao       date,
    ADD COLUMN IF NOT EXISTS codigo_cliente     numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_fornecedor  numeric(10),
    ADD COLUMN IF NOT EXISTS chave_acesso_nfe   varchar(44),
    ADD COLUMN IF NOT EXISTS id_nota_fiscal     numeric(12),
    ADD COLUMN IF NOT EXISTS importada          numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_total        numeric(15,2),
    ADD COLUMN IF NOT EXISTS usuario_criacao    varchar(30);
CREATE INDEX IF NOT EXISTS nota_entrada_id_nota_fiscal ON kavro_mat.nota_entrada (id_nota_fiscal);

-- The sales parameters the manager reads.
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS utiliza_nfe                   numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS utiliza_monitoramento_viagem  numeric(1),
    ADD COLUMN IF NOT EXISTS integra_safe_trace            numeric(1);

-- The notes as the manager shows them: the emitter's CNPJ and whether the
-- note is shown at all.
CREATE OR REPLACE VIEW kavro_nfe.vw_nfe2 AS
    SELECT nf.id_nota_fiscal,
           nf.codigo_empresa,
           regexp_replace(coalesce(e.cnpj, ''), '[^0-9]', '', 'g') AS cnpj_emitente,
           CASE WHEN nf.situacao = 'X' THEN 0 ELSE 1 END AS visualizar
      FROM kavro_nfe.nota_fiscal nf
      LEFT JOIN kavro_fis.empresa e ON e.codigo_empresa = nf.codigo_empresa;

-- Gateway printing on or off and the gateway printer, per user.
CREATE SEQUENCE IF NOT EXISTS kavro.sq_usuario_preferencias;
CREATE TABLE IF NOT EXISTS kavro.usuario_preferencias (
    id_usuario_preferencias  numeric(10) PRIMARY KEY DEFAULT nextval('kavro.sq_usuario_preferencias'),
    usuario                  varchar(30) NOT NULL UNIQUE,
    utiliza_impressao_edoc   numeric(1) DEFAULT 0,
    impressora_edoc          varchar(200)
);

-- The billing dates of a company: 'P' or empty not opened, 'F' closed, any
-- other letter open.
CREATE TABLE IF NOT EXISTS kavro_fis.controle_data_faturamento (
    data_faturamento  date NOT NULL,
    codigo_empresa    numeric(4) NOT NULL,
    situacao          char(1),
    PRIMARY KEY (codigo_empresa, data_faturamento)
);

-- One row per use, by an outgoing invoice, of an inbound note's material
-- with retained ICMS-ST.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_controle_icmsst_retido;
CREATE TABLE IF NOT EXISTS kavro_ven.controle_icmsst_retido (
    id_controle_icmsst_retido  numeric(12) PRIMARY KEY DEFAULT nextval('kavro_ven.sq_controle_icmsst_retido'),
    sequencial_nota_entrada    numeric(10) NOT NULL,
    codigo_material            numeric(10) NOT NULL,
    sequencial_nota_saida      numeric(10) NOT NULL,
    unidades_utilizadas        numeric(15,4) DEFAULT 0,
    unidades_disponiveis       numeric(15,4) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS controle_icmsst_saida ON kavro_ven.controle_icmsst_retido (sequencial_nota_saida);
CREATE INDEX IF NOT EXISTS controle_icmsst_entrada ON kavro_ven.controle_icmsst_retido (sequencial_nota_entrada, codigo_material);

-- What the reclassification webhook asks of a shipping list's orders: items
-- with an entry stock account, a material with an EFD item type and a
-- packed batch.
CREATE TABLE IF NOT EXISTS kavro_fis.tipo_item_efd (id_tipo_item_efd numeric(4) PRIMARY KEY, descricao varchar(60));
ALTER TABLE kavro_mat.material ADD COLUMN IF NOT EXISTS id_tipo_item_efd numeric(4);
CREATE TABLE IF NOT EXISTS kavro_ven.conta_corrente_produto (sequencial_conta_corrente numeric(12) PRIMARY KEY);
ALTER TABLE kavro_ven.conta_corrente_produto ADD COLUMN IF NOT EXISTS sequencial_produto numeric(10);
ALTER TABLE kavro_ven.produto
    ADD COLUMN IF NOT EXISTS sequencial_produto  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_material     numeric(10);
ALTER TABLE kavro_ven.item_pedido
    ADD COLUMN IF NOT EXISTS sequencial_item_pedido      numeric(12),
    ADD COLUMN IF NOT EXISTS sequencial_pedido           numeric(10),
    ADD COLUMN IF NOT EXISTS seq_conta_corrente_entrada  numeric(12);
ALTER TABLE kavro_ven.item_pedido_lote
    ADD COLUMN IF NOT EXISTS sequencial_item_pedido  numeric(12),
    ADD COLUMN IF NOT EXISTS sequencial_produto      numeric(10);

-- Whether the company may issue in FS-DA (the manager's mode list).
ALTER TABLE kavro_nfe.parametros
    ADD COLUMN IF NOT EXISTS permite_contingencia_fsda  numeric(1) DEFAULT 0;
