-- Objects the window framework relies on: the accounting-inconsistency
-- package of the error window and a small demo table for the sample list and
-- detail windows.

-- KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL: an online accounting posting that
-- fails leaves its findings in the session's pending rows; the error window
-- records them as inconsistencies, lists them and clears both. Each session
-- sees, lists and clears only its own inconsistencies: two clerks whose
-- postings fail at once never read nor delete each other's.
CREATE TABLE kavro_fis.inconsistencia_contabilizacao_linhas (
    sessao          integer NOT NULL DEFAULT pg_backend_pid(),
    codigo_empresa  numeric(4),
    data            date,
    chave           varchar(100),
    especie         varchar(30),
    documento       varchar(60),
    descricao_erro  varchar(4000)
);
CREATE INDEX inconsistencia_contabilizacao_linhas_sessao
    ON kavro_fis.inconsistencia_contabilizacao_linhas (sessao);
CREATE VIEW kavro_fis.inconsistencia_contabilizacao AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM kavro_fis.inconsistencia_contabilizacao_linhas
     WHERE sessao = pg_backend_pid();
ALTER TABLE kavro_fis.inconsistencia_contabilizacao_linhas ENABLE ROW LEVEL SECURITY;
CREATE POLICY propria_sessao ON kavro_fis.inconsistencia_contabilizacao_linhas
    USING (sessao = pg_backend_pid())
    WITH CHECK (sessao = pg_backend_pid());

CREATE TABLE kavro_fis.contabilizacao_pendencia (
    sessao          integer NOT NULL DEFAULT pg_backend_pid(),
    codigo_empresa  numeric(4),
    data            date,
    chave           varchar(100),
    especie         varchar(30),
    documento       varchar(60),
    descricao_erro  varchar(4000)
);

CREATE OR REPLACE FUNCTION kavro_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
LANGUAGE sql AS $$
    INSERT INTO kavro_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM kavro_fis.contabilizacao_pendencia
     WHERE sessao = pg_backend_pid();
$$;

CREATE OR REPLACE FUNCTION kavro_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
LANGUAGE sql AS $$
    DELETE FROM kavro_fis.contabilizacao_pendencia WHERE sessao = pg_backend_pid();
$$;

-- Demo records for the sample list and detail windows of the framework's tests.
CREATE TABLE kavro.demo_cadastro (
    codigo         numeric(6) PRIMARY KEY,
    nome           varchar(60) NOT NULL,
    valor          numeric(15, 2),
    data_cadastro  date,
    ativo          varchar(1) DEFAULT 'S' CHECK (ativo IN ('S', 'N')),
    observacao     varchar(2000)
);

INSERT INTO kavro.demo_cadastro (codigo, nome, valor, data_cadastro, ativo, observacao) VALUES
    (1, 'Armazém Central', 1500.25, DATE '2026-01-05', 'S', 'Entrega às segundas'),
    (2, 'Banco de Sementes', 320.00, DATE '2026-02-10', 'S', NULL),
    (3, 'Cooperativa Norte', 98.10, DATE '2026-03-15', 'N', 'Cadastro suspenso');

INSERT INTO kavro.mensagem_erro (chave, mensagem) VALUES
    ('demo_cadastro_ativo_check', 'O campo Ativo aceita somente S ou N.')
ON CONFLICT (chave) DO NOTHING;
