-- What the library shell and the general routines call: the session table's
-- privacy, the product role's password check, IN-lists, the audit log, the
-- installation name, the company's name and logo, and the demo companies.
--
-- Small tables of other areas that the general routines' checks read are
-- created when missing and given the columns read here.

-- Session table -------------------------------------------------------------
-- The host leaves its connection parameters (its password among them) in the
-- session table until DBSync reads and deletes them: no other session may see
-- or touch those rows.
ALTER TABLE kavro.kavro_session_rows ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS propria_sessao ON kavro.kavro_session_rows;
CREATE POLICY propria_sessao ON kavro.kavro_session_rows
    USING (sessao = pg_backend_pid() AND inicio = kavro.inicio_sessao())
    WITH CHECK (sessao = pg_backend_pid() AND inicio = kavro.inicio_sessao());

-- Rows of sessions that ended without handing them over (a host stopped
-- before DBSync) are removed when a host writes its own. The owner reads
-- every session's start (a superuser, or a member of pg_read_all_stats).
CREATE OR REPLACE FUNCTION kavro.limpa_sessoes_encerradas() RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$
    DELETE FROM kavro.kavro_session_rows r
     WHERE NOT EXISTS (SELECT 1
                         FROM pg_stat_get_activity(NULL) a
                        WHERE a.pid = r.sessao
                          AND a.backend_start = r.inicio)
$$;

-- The product role's password ------------------------------------------------
-- A product session enables the role KAVRO_USER with its password (a setting
-- of the deployment, VALTRINO_ROLE_PASSWORD, passed as :role_password). Only
-- its SHA-256 digest is kept, in a schema the product role cannot read.
CREATE SCHEMA IF NOT EXISTS kavro_priv;
REVOKE ALL ON SCHEMA kavro_priv FROM PUBLIC;
CREATE TABLE IF NOT EXISTS kavro_priv.papel_senha (
    papel       varchar(30) PRIMARY KEY,
    senha_hash  bytea NOT NULL
);
INSERT INTO kavro_priv.papel_senha (papel, senha_hash)
VALUES ('KAVRO_USER', sha256(convert_to(:'role_password', 'UTF8')))
ON CONFLICT (papel) DO UPDATE SET senha_hash = EXCLUDED.senha_hash;

-- Sessions whose role was enabled with its password, by process id and
-- start: unlike a session setting, no login can write a row here itself.
CREATE TABLE IF NOT EXISTS kavro_priv.papel_sessao (
    sessao  integer NOT NULL,
    inicio  timestamptz NOT NULL,
    papel   varchar(30) NOT NULL,
    PRIMARY KEY (sessao, inicio, papel)
);

-- SET ROLE ... IDENTIFIED BY: the password is checked, the role marked as
-- enabled in the session. The login already holds the role's rights; what
-- only the enabled role reaches (the outside services' passwords) asks
-- kavro.papel_habilitado.
CREATE OR REPLACE FUNCTION kavro.habilita_papel(p_papel varchar, p_senha varchar) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    IF NOT pg_has_role(session_user, p_papel, 'MEMBER') OR NOT EXISTS (
        SELECT 1 FROM kavro_priv.papel_senha
         WHERE papel = p_papel AND senha_hash = sha256(convert_to(COALESCE(p_senha, ''), 'UTF8'))) THEN
        RAISE EXCEPTION 'ORA-01979: senha ausente ou inválida para o papel %', p_papel
            USING ERRCODE = '28P01';
    END IF;
    PERFORM set_config('kavro.papel_habilitado', p_papel, false);
    DELETE FROM kavro_priv.papel_sessao p
     WHERE NOT EXISTS (SELECT 1
                         FROM pg_stat_get_activity(NULL) a
                        WHERE a.pid = p.sessao
                          AND a.backend_start = p.inicio);
    INSERT INTO kavro_priv.papel_sessao (sessao, inicio, papel)
    VALUES (pg_backend_pid(), kavro.inicio_sessao(), p_papel)
    ON CONFLICT DO NOTHING;
END
$$;
REVOKE ALL ON FUNCTION kavro.habilita_papel(varchar, varchar) FROM PUBLIC;

-- Raises ORA-01031 unless this session enabled the role with its password.
CREATE OR REPLACE FUNCTION kavro.exige_papel_habilitado(p_papel varchar) RETURNS void
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    IF NOT EXISTS (SELECT 1
                     FROM kavro_priv.papel_sessao
                    WHERE sessao = pg_backend_pid()
                      AND inicio = kavro.inicio_sessao()
                      AND papel = p_papel) THEN
        RAISE EXCEPTION 'ORA-01031: privilégios insuficientes (papel % não habilitado na sessão)', p_papel
            USING ERRCODE = '42501';
    END IF;
END
$$;

-- Role grants the product asks about (VerificaPapelUsuario): the roles
-- granted to the current login, directly or through another role.
CREATE OR REPLACE VIEW kavro.papel_usuario AS
    SELECT r.rolname AS papel
      FROM pg_roles r
     WHERE pg_has_role(current_user, r.oid, 'MEMBER')
       AND r.rolname <> current_user;

-- IN-lists --------------------------------------------------------------------
-- Work table of IN-lists: each session sees and changes only its own rows, as
-- in the product's session-private table.
CREATE TABLE IF NOT EXISTS kavro.clausula_in_linhas (
    sessao    integer NOT NULL DEFAULT pg_backend_pid(),
    chave     integer NOT NULL,
    numero    numeric,
    data      timestamp(0),
    caracter  varchar(4000)
);
CREATE INDEX IF NOT EXISTS clausula_in_linhas_chave ON kavro.clausula_in_linhas (sessao, chave);
CREATE OR REPLACE VIEW kavro.clausula_in AS
    SELECT chave, numero, data, caracter
      FROM kavro.clausula_in_linhas
     WHERE sessao = pg_backend_pid();
ALTER TABLE kavro.clausula_in_linhas ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS propria_sessao ON kavro.clausula_in_linhas;
CREATE POLICY propria_sessao ON kavro.clausula_in_linhas
    USING (sessao = pg_backend_pid())
    WITH CHECK (sessao = pg_backend_pid());

-- Audit log -------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS kavro.log_kavro (
    usuario     varchar(30),
    data        timestamp(0),
    form        varchar(100),
    action      varchar(100),
    observacao  varchar(4000)
);
-- 0 turns the audit lines on (the product's own sense of the flag).
ALTER TABLE kavro.config_kavro ADD COLUMN IF NOT EXISTS ativa_log_auditoria numeric(1);

-- One audit line; a failure is ignored. It commits nothing itself: outside a
-- transaction the line commits on its own, inside one it goes with it (the
-- caller's pending work is never committed by an audit line).
CREATE OR REPLACE FUNCTION kavro.grava_log_kavro(p_form varchar, p_action varchar, p_log varchar) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro.log_kavro (usuario, data, form, action, observacao)
    VALUES (current_user, kavro.sysdate(), p_form, p_action, p_log);
EXCEPTION WHEN others THEN
    NULL;
END
$$;

-- KAVRO.PKG_ERRO.MENSAGEM_PKG: the wording of a message raised by a package,
-- the same translation as the error window's.
CREATE OR REPLACE FUNCTION kavro.pkg_erro__mensagem_pkg(p_mensagem text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT kavro.pkg_erro__mensagem_erro(p_mensagem)
$$;

-- Installation ----------------------------------------------------------------
CREATE TABLE IF NOT EXISTS kavro.parameters (name varchar(100));
INSERT INTO kavro.parameters (name)
SELECT 'valtrino demo' WHERE NOT EXISTS (SELECT 1 FROM kavro.parameters);

-- Demo companies ---------------------------------------------------------------
-- Company 1 carries the registration the payment files write.
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, ramo_atividade, tipo_pessoa, cnpj, endereco, numero,
    cidade, cep, uf) VALUES
    (1, 'Valtrino Alimentos São Paulo Ltda', 'Agronegócio', 'J', '11.222.333/0001-81', 'Rua da Consolação', '1500',
     'São Paulo', '01301-100', 'SP'),
    (2, 'Trino Transportes e Logística S.A.', 'Transporte', 'J', NULL, NULL, NULL, NULL, NULL, NULL);

-- DUAL read through the product's schema ("FROM kavro.dual").
CREATE OR REPLACE VIEW kavro.dual AS SELECT 'X'::varchar(1) AS dummy;

-- Columns the general routines' business checks read -------------------------------
CREATE TABLE IF NOT EXISTS kavro_ven.layout_exp (id_layout_exp numeric(10) PRIMARY KEY);
ALTER TABLE kavro_ven.layout_exp ADD COLUMN IF NOT EXISTS ativo numeric(1);

CREATE TABLE IF NOT EXISTS kavro_ven.categoria_pedido (sequencial_categoria_pedido numeric(10) PRIMARY KEY);
ALTER TABLE kavro_ven.categoria_pedido ADD COLUMN IF NOT EXISTS ativa numeric(1);

CREATE TABLE IF NOT EXISTS kavro_mat.integracao_api (id_integracao_api numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.integracao_api
    ADD COLUMN IF NOT EXISTS nome varchar(100),
    ADD COLUMN IF NOT EXISTS url  varchar(500);
CREATE TABLE IF NOT EXISTS kavro_mat.integracao_recurso (id_integracao_recurso numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.integracao_recurso
    ADD COLUMN IF NOT EXISTS id_integracao_api numeric(10),
    ADD COLUMN IF NOT EXISTS nome_recurso varchar(100);

-- Approval of boleto printing per account and collection species.
CREATE TABLE IF NOT EXISTS kavro_fin.homologacao_boleto (
    sequencial_conta_corrente numeric(10) NOT NULL,
    id_especie_cobranca       numeric(10) NOT NULL,
    PRIMARY KEY (sequencial_conta_corrente, id_especie_cobranca)
);
ALTER TABLE kavro_fin.homologacao_boleto
    ADD COLUMN IF NOT EXISTS versao_patch varchar(30),
    ADD COLUMN IF NOT EXISTS homologado   numeric(1),
    ADD COLUMN IF NOT EXISTS chave_boleto varchar(200);

-- Tax situations: whether a situation defers the tax.
CREATE TABLE IF NOT EXISTS kavro_fis.situacao_tributaria (codigo_situacao_tributaria varchar(3) PRIMARY KEY);
ALTER TABLE kavro_fis.situacao_tributaria ADD COLUMN IF NOT EXISTS diferimento numeric(1);
