-- What the tabs of the receivable detail window read and write besides the
-- title: the instruction lines with their remittance, bank return and
-- approval visa, the employee's right to delete instructions, the
-- cooperative observation lines, the sales parameters that allow deleting
-- collection comments, and the title's approval attachment.

-- Instruction lines: who made them (database user id), when, and what sent
-- or confirmed them.
ALTER TABLE kavro_fin.instrucao_titulo
    ADD COLUMN IF NOT EXISTS usuario                    numeric(10),
    ADD COLUMN IF NOT EXISTS data_criacao               timestamp(0),
    ADD COLUMN IF NOT EXISTS sequencial_remessa         numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_retorno         numeric(10),
    ADD COLUMN IF NOT EXISTS id_boletim_ocorrencia_dev  numeric(10);

-- Remittance files sent to the bank and bank return files read.
CREATE TABLE IF NOT EXISTS kavro_fin.remessa (
    sequencial_remessa  numeric(10) PRIMARY KEY,
    numero_remessa      numeric(10),
    data_remessa        timestamp(0)
);
CREATE TABLE IF NOT EXISTS kavro_fin.retorno (
    sequencial_retorno  numeric(10) PRIMARY KEY,
    data_retorno        timestamp(0)
);

-- The employee's right to delete instruction lines (1 allows).
ALTER TABLE kavro_rh.funcionario
    ADD COLUMN IF NOT EXISTS permite_excluir_instrucoes  numeric(1) DEFAULT 1;

-- Observation lines of a title (shown to cooperatives; the sequence is in 615).
CREATE TABLE IF NOT EXISTS kavro_fin.titulo_receber_observacao (
    id_titulo_receber_observacao  numeric(10) PRIMARY KEY,
    sequencial_titulo_receber     numeric(10) NOT NULL REFERENCES kavro_fin.titulo_receber ON DELETE CASCADE,
    observacao1                   varchar(10),
    observacao2                   varchar(20),
    observacao3                   varchar(10),
    observacao4                   numeric(15, 2)
);

-- Who may delete comments: the author (when the company allows it), or the
-- collection users of the company (when it allows others to).
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS bo_permite_usuario_excluir  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS bo_permite_outros_excluir   numeric(1) DEFAULT 0;
CREATE TABLE IF NOT EXISTS kavro_ven.parametros_usuario_cobranca (
    codigo_empresa  numeric(4)  NOT NULL,
    usuario         varchar(30) NOT NULL,
    PRIMARY KEY (codigo_empresa, usuario)
);

-- The report stored when a manual title is sent for approval (one per title).
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_titulo_receber_anexo START 631000;
CREATE TABLE IF NOT EXISTS kavro_fin.titulo_receber_anexo (
    id_titulo_receber_anexo    numeric(10) PRIMARY KEY,
    sequencial_titulo_receber  numeric(10) NOT NULL UNIQUE REFERENCES kavro_fin.titulo_receber ON DELETE CASCADE,
    nome_relatorio             varchar(100),
    relatorio_aprovacao        bytea
);

-- Demo: a remittance and a bank return.
INSERT INTO kavro_fin.remessa (sequencial_remessa, numero_remessa, data_remessa) VALUES
    (6311, 87, TIMESTAMP '2026-12-14 08:00:00')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.retorno (sequencial_retorno, data_retorno) VALUES
    (6312, TIMESTAMP '2026-12-15 07:30:00')
ON CONFLICT DO NOTHING;
