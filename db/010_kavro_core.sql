-- Core objects of the KAVRO schema that the library shell relies on.

-- Server clock. Every SQL text reads SYSDATE through kavro.sysdate(), so a
-- test can shift the clock of its own database copy. Whole seconds, cut as
-- SYSDATE cuts them (a cast to timestamp(0) would round 23:59:59.6 into the
-- next day). SYSDATE is one instant for a whole statement (its start), and
-- the offset is read from its table once per transaction: the first reading
-- keeps it in a setting local to the transaction. So kavro.sysdate() is a
-- plain expression the planner inlines into the statement, without a table
-- read for every row that calls it.
CREATE TABLE kavro.relogio_servidor (
    deslocamento interval NOT NULL DEFAULT interval '0'
);
INSERT INTO kavro.relogio_servidor VALUES (interval '0');

-- Reads the offset and keeps it for the rest of the transaction.
CREATE OR REPLACE FUNCTION kavro.le_deslocamento_relogio() RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_deslocamento interval;
BEGIN
    SELECT deslocamento INTO v_deslocamento FROM kavro.relogio_servidor LIMIT 1;
    RETURN set_config('kavro.deslocamento_relogio', COALESCE(v_deslocamento, interval '0')::text, true);
END
$$;

-- A change of the offset inside a transaction that has already read it
-- applies from the next statement on.
CREATE OR REPLACE FUNCTION kavro.relogio_servidor_alterado() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('kavro.deslocamento_relogio', '', true);
    RETURN NULL;
END
$$;
CREATE TRIGGER relogio_servidor_alterado AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON kavro.relogio_servidor
    FOR EACH STATEMENT EXECUTE FUNCTION kavro.relogio_servidor_alterado();

CREATE OR REPLACE FUNCTION kavro.sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
    SELECT date_trunc('second', statement_timestamp() AT TIME ZONE 'America/Sao_Paulo'
            + CAST(COALESCE(NULLIF(current_setting('kavro.deslocamento_relogio', true), ''),
                            kavro.le_deslocamento_relogio()) AS interval))
$$;

-- Oracle's UID: a number per login.
CREATE OR REPLACE FUNCTION kavro.uid() RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT oid::integer FROM pg_roles WHERE rolname = current_user
$$;

-- When this database session started. With the process id it names the
-- session: a process id alone is handed again to a later session.
CREATE OR REPLACE FUNCTION kavro.inicio_sessao() RETURNS timestamptz
LANGUAGE sql STABLE AS $$
    SELECT backend_start FROM pg_stat_get_activity(pg_backend_pid())
$$;

-- Session table: the host writes its connection parameters here before
-- DBSync; the library reads and deletes them. Rows belong to the database
-- session that wrote them, as in the product's session-scoped table.
CREATE TABLE kavro.kavro_session_rows (
    sessao   integer NOT NULL DEFAULT pg_backend_pid(),
    inicio   timestamptz NOT NULL DEFAULT kavro.inicio_sessao(),
    name     varchar(100) NOT NULL,
    n_value  numeric,
    c_value  varchar(4000)
);
-- The view reads with the caller's rights, so the table's row policy (the
-- caller's own session, db/100) applies, and as a security barrier: a
-- condition of the caller (one whose cast fails, say) runs only on the rows
-- the view lets through, and no error tells it another session's values.
CREATE VIEW kavro.kavro_session WITH (security_barrier = true, security_invoker = true) AS
    SELECT name, n_value, c_value
    FROM kavro.kavro_session_rows
    WHERE sessao = pg_backend_pid() AND inicio = kavro.inicio_sessao();

-- Single-row configuration table; each area adds its own columns.
CREATE TABLE kavro.config_kavro (
    id integer PRIMARY KEY DEFAULT 1 CHECK (id = 1)
);
INSERT INTO kavro.config_kavro (id) VALUES (1);

-- Rights of a login (1 forbids); a login without a row has every right.
CREATE TABLE kavro.direito_usuario (
    usuario    varchar(30) PRIMARY KEY,
    no_insert  numeric(1),
    no_update  numeric(1),
    no_delete  numeric(1)
);

-- KAVRO.PKG_KAVRO: the session's current company and the rights flags.
CREATE OR REPLACE FUNCTION kavro.pkg_kavro__set_empresa(p_empresa numeric) RETURNS void
LANGUAGE sql AS $$
    SELECT set_config('kavro.empresa', p_empresa::text, false)::void
$$;
CREATE OR REPLACE FUNCTION kavro.pkg_kavro__get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(NULLIF(current_setting('kavro.empresa', true), ''), '1')::numeric
$$;
CREATE OR REPLACE FUNCTION kavro.pkg_kavro__get_no_insert() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT no_insert FROM kavro.direito_usuario WHERE usuario = current_user
$$;
CREATE OR REPLACE FUNCTION kavro.pkg_kavro__get_no_update() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT no_update FROM kavro.direito_usuario WHERE usuario = current_user
$$;
CREATE OR REPLACE FUNCTION kavro.pkg_kavro__get_no_delete() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT no_delete FROM kavro.direito_usuario WHERE usuario = current_user
$$;

-- KAVRO.SET_NLS_PARAMETERS: the product's date and number settings.
CREATE OR REPLACE FUNCTION kavro.set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', false);
    PERFORM set_config('lc_numeric', 'C', false);
END
$$;

-- KAVRO.PKG_ERRO.MENSAGEM_ERRO: turns a raw server message into the text
-- shown to the user. Known constraint names map to a sentence; anything else
-- is returned as it came.
CREATE TABLE kavro.mensagem_erro (
    chave     varchar(200) PRIMARY KEY,
    mensagem  varchar(2000) NOT NULL
);
CREATE OR REPLACE FUNCTION kavro.pkg_erro__mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(
        (SELECT m.mensagem FROM kavro.mensagem_erro m
          WHERE position(lower(m.chave) IN lower(p_mensagem)) > 0
          ORDER BY length(m.chave) DESC LIMIT 1),
        p_mensagem)
$$;
