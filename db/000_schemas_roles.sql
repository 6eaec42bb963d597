-- Schemas of the product and its logins.
-- Logins are upper-case roles because the product compares user names as
-- Oracle reports them. Their password comes from the deployment setting
-- VALTRINO_DEMO_PASSWORD (passed by scripts/pg.sh as :demo_password).

CREATE SCHEMA IF NOT EXISTS kavro;
CREATE SCHEMA IF NOT EXISTS kavro_fin;
CREATE SCHEMA IF NOT EXISTS kavro_fis;
CREATE SCHEMA IF NOT EXISTS kavro_mat;
CREATE SCHEMA IF NOT EXISTS kavro_ven;
CREATE SCHEMA IF NOT EXISTS kavro_rh;
CREATE SCHEMA IF NOT EXISTS kavro_ger;
CREATE SCHEMA IF NOT EXISTS kavro_nfe;
CREATE SCHEMA IF NOT EXISTS kavro_pec;
CREATE SCHEMA IF NOT EXISTS kavro_pcp;

-- The product's role, enabled in every session of a product user.
SELECT 'CREATE ROLE "KAVRO_USER" NOLOGIN'
WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'KAVRO_USER') \gexec

-- Demo logins (roles are cluster-wide: created once, password refreshed).
-- ELIAS has no employee row (the financial approval lists nothing for him);
-- neither has FABIO, a clerk of company 1 only (981_empresas_usuario_demo.sql).
SELECT format('CREATE ROLE %I LOGIN', r)
FROM unnest(ARRAY['ANA', 'BRUNO', 'CARLA', 'DIEGO', 'ELIAS', 'FABIO']) AS r
WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = r) \gexec
SELECT format('ALTER ROLE %I PASSWORD %L', r, :'demo_password')
FROM unnest(ARRAY['ANA', 'BRUNO', 'CARLA', 'DIEGO', 'ELIAS', 'FABIO']) AS r \gexec
SELECT format('GRANT "KAVRO_USER" TO %I', r)
FROM unnest(ARRAY['ANA', 'BRUNO', 'CARLA', 'DIEGO', 'ELIAS', 'FABIO']) AS r \gexec

-- Oracle's DUAL, so that "SELECT ... FROM DUAL" reads as written.
CREATE OR REPLACE VIEW public.dual AS SELECT 'X'::varchar(1) AS dummy;
