-- The companies a login works in, and the one check that every company's
-- secret and every row saying where a secret is sent go through.
--
-- Every clerk's login may run any statement on the product's connection,
-- so the wall is here, not in the windows:
--  - kavro.usuario_empresa, which companies a login works in, is written
--    only by an administrator: the database's owner, or a member of the
--    role KAVRO_ACESSO_EMPRESA, which the deployment grants to whoever keeps
--    the logins (no product login holds it in the demo). A product login
--    reads its own rows only (999_grants.sql revokes its writes).
--  - A login without rows works in no company.
--  - kavro.empresas_permitidas and kavro.permissao_empresa read it;
--    kavro.exige_empresa_da_sessao refuses with the product's message.
-- The login is session_user: inside a SECURITY DEFINER function
-- current_user is the function's owner.

SELECT 'CREATE ROLE "KAVRO_ACESSO_EMPRESA" NOLOGIN'
WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'KAVRO_ACESSO_EMPRESA') \gexec

CREATE TABLE IF NOT EXISTS kavro.usuario_empresa (
    usuario         varchar(30) NOT NULL,
    codigo_empresa  numeric(4) NOT NULL REFERENCES kavro_fis.empresa ON DELETE CASCADE,
    PRIMARY KEY (usuario, codigo_empresa)
);
ALTER TABLE kavro.usuario_empresa ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS proprias_linhas ON kavro.usuario_empresa;
CREATE POLICY proprias_linhas ON kavro.usuario_empresa FOR SELECT
    USING (usuario = session_user);
DROP POLICY IF EXISTS administrador ON kavro.usuario_empresa;
CREATE POLICY administrador ON kavro.usuario_empresa TO "KAVRO_ACESSO_EMPRESA"
    USING (true) WITH CHECK (true);

-- The database's owner (a superuser too) or a member of KAVRO_ACESSO_EMPRESA:
-- who loads the database and keeps the logins works in every company.
CREATE OR REPLACE FUNCTION kavro.administra_empresas() RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
    SELECT pg_has_role(session_user, d.datdba, 'MEMBER')
        OR pg_has_role(session_user, 'KAVRO_ACESSO_EMPRESA', 'MEMBER')
      FROM pg_database d
     WHERE d.datname = current_database()
$$;

-- KAVRO.EMPRESAS_PERMITIDAS: the companies the session's login works in. The
-- administrator's test is a sub-select, run once per statement however many
-- rows of a list ask.
CREATE OR REPLACE VIEW kavro.empresas_permitidas AS
SELECT e.codigo_empresa
  FROM kavro_fis.empresa e
 WHERE EXISTS (SELECT 1 FROM kavro.usuario_empresa u
                WHERE u.usuario = session_user AND u.codigo_empresa = e.codigo_empresa)
    OR (SELECT kavro.administra_empresas());

-- KAVRO.PERMISSAO_EMPRESA: 1 when the session's login works in the company.
CREATE OR REPLACE FUNCTION kavro.permissao_empresa(p_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM kavro.empresas_permitidas WHERE codigo_empresa = p_empresa)
                THEN 1 ELSE 0 END::numeric
$$;

-- Refuses unless the session's login works in one of the companies: the one
-- check of the functions that give out a secret (a company's, or one kept
-- per insurer or outside API, given with the companies linked to it) and of
-- the rows that say where a secret is sent (kavro.exige_empresa_da_rota).
-- No company at all (a row without one, a registry row linked to none) is
-- refused too, but for the administrator, who registers such rows.
CREATE OR REPLACE FUNCTION kavro.exige_empresa_da_sessao(VARIADIC p_empresas numeric[]) RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
    v_empresas numeric[] := array_remove(p_empresas, NULL);
BEGIN
    IF NOT kavro.administra_empresas()
       AND NOT EXISTS (SELECT 1 FROM kavro.empresas_permitidas p WHERE p.codigo_empresa = ANY (v_empresas)) THEN
        RAISE EXCEPTION 'Operação não permitida! O usuário "%" não trabalha %. Por favor, verifique!', session_user,
            CASE cardinality(v_empresas)
                WHEN 0 THEN 'em nenhuma empresa deste cadastro'
                WHEN 1 THEN 'na empresa ' || v_empresas[1]
                ELSE 'em nenhuma das empresas ' || array_to_string(v_empresas, ', ')
            END
            USING ERRCODE = '42501';
    END IF;
END
$$;

-- Trigger of the tables that say where a secret is sent (the gateway's
-- host and port, a till's SAT, a service's URL, an outside API's address
-- and its resources' paths): a row is inserted, changed or deleted only for
-- a company of the session, checked on the row before and after the change.
-- TG_ARGV[0] names the row's column; alone it is the company, with a link
-- table in TG_ARGV[1] it is the key of the row's companies in that table
-- (its column codigo_empresa).
CREATE OR REPLACE FUNCTION kavro.exige_empresa_da_rota() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
    v_linha     jsonb;
    v_empresas  numeric[];
BEGIN
    FOREACH v_linha IN ARRAY ARRAY[CASE WHEN TG_OP <> 'INSERT' THEN to_jsonb(OLD) END,
                                   CASE WHEN TG_OP <> 'DELETE' THEN to_jsonb(NEW) END]
    LOOP
        CONTINUE WHEN v_linha IS NULL;
        IF TG_NARGS = 1 THEN
            v_empresas := ARRAY[(v_linha ->> TG_ARGV[0])::numeric];
        ELSE
            EXECUTE format('SELECT array_agg(codigo_empresa) FROM %s WHERE %I = $1', TG_ARGV[1], TG_ARGV[0])
               INTO v_empresas
              USING (v_linha ->> TG_ARGV[0])::numeric;
        END IF;
        PERFORM kavro.exige_empresa_da_sessao(VARIADIC COALESCE(v_empresas, '{}'));
    END LOOP;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
