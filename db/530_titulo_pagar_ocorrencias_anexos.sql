-- What the payable detail window reads when it shows a title, its
-- occurrences and its attachments.

-- Showing: the cheque requested for a title, the paying currency of a
-- payment, the international-currency account of the configuration and the
-- employee's right to change the apportionment of an approved title.
ALTER TABLE kavro_fin.pagamento_titulo ADD COLUMN IF NOT EXISTS moeda_pagamento numeric(6);
ALTER TABLE kavro.config_kavro ADD COLUMN IF NOT EXISTS conta_moeda_internacional numeric(1) DEFAULT 0;
ALTER TABLE kavro_rh.funcionario
    ADD COLUMN IF NOT EXISTS alterar_distribuicao        numeric(1),
    ADD COLUMN IF NOT EXISTS permite_excluir_ocorrencia  numeric(1) DEFAULT 0;

-- Occurrence types: whether the type takes a typed complement.
ALTER TABLE kavro_fin.ocorrencia_pagar ADD COLUMN IF NOT EXISTS complemento numeric(1) DEFAULT 0;

-- Occurrences of a title: creation stamp, and the invoice and origin of the
-- occurrences the system generates.
ALTER TABLE kavro_fin.historico_ocorrencia
    ADD COLUMN IF NOT EXISTS data_criacao             timestamp(0),
    ADD COLUMN IF NOT EXISTS sequencial_nota_entrada  numeric(10),
    ADD COLUMN IF NOT EXISTS origem                   char(1);
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_historico_ocorrencia START WITH 10000;

-- Occurrences recorded from a logistics occurrence (deleted only there).
CREATE TABLE IF NOT EXISTS kavro_fin.ocorrencia_logistica (
    id_ocorrencia_logistica  numeric(10) PRIMARY KEY,
    id_historico_ocorrencia  numeric(10) NOT NULL REFERENCES kavro_fin.historico_ocorrencia ON DELETE CASCADE
);

-- The occurrence types a user may use: every type, except those listed for
-- the user with permissao 0.
CREATE TABLE IF NOT EXISTS kavro_fin.ocorrencia_pagar_usuario (
    id_ocorrencia_pagar  numeric(6) NOT NULL REFERENCES kavro_fin.ocorrencia_pagar,
    usuario              varchar(30) NOT NULL,
    permissao            numeric(1) NOT NULL,
    PRIMARY KEY (id_ocorrencia_pagar, usuario)
);
CREATE OR REPLACE FUNCTION kavro_fin.pkg_ocorrencia_pagar__permissao_usuario(p_ocorrencia numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT u.permissao FROM kavro_fin.ocorrencia_pagar_usuario u
                      WHERE u.id_ocorrencia_pagar = p_ocorrencia AND u.usuario = TRIM(current_user)), 1)
$$;

-- Files attached to a title, their bytes stored with the row.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_titulo_pagar_anexos;
CREATE TABLE IF NOT EXISTS kavro_fin.titulo_pagar_anexos (
    id_titulo_pagar_anexos   numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar  numeric(10) NOT NULL REFERENCES kavro_fin.titulo_pagar ON DELETE CASCADE,
    descricao                varchar(250) NOT NULL,
    nome_arquivo             varchar(260) NOT NULL,
    arquivo                  bytea
);
CREATE INDEX IF NOT EXISTS titulo_pagar_anexos_titulo ON kavro_fin.titulo_pagar_anexos (sequencial_titulo_pagar);

-- Files attached to a purchase invoice.
CREATE TABLE IF NOT EXISTS kavro_mat.nota_entrada_anexos (
    id_nota_entrada_anexos   numeric(10) PRIMARY KEY,
    sequencial_nota_entrada  numeric(10) NOT NULL,
    descricao                varchar(250),
    nome_arquivo             varchar(260),
    arquivo                  bytea
);
