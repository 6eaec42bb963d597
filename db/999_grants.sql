-- Loaded last: the product role reaches every object of the product schemas
-- but the secrets and the tables an administrator keeps (below).
DO $$
DECLARE s text;
BEGIN
    FOREACH s IN ARRAY ARRAY['kavro','kavro_fin','kavro_fis','kavro_mat','kavro_ven',
                             'kavro_rh','kavro_ger','kavro_nfe','kavro_pec','kavro_pcp','kavro_coop','kavro_acad','kavro_fro','kavro_pdv','kavro_agr',
                             'public']
    LOOP
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO "KAVRO_USER"', s);
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO "KAVRO_USER"', s);
        EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I TO "KAVRO_USER"', s);
        EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO "KAVRO_USER"', s);
        EXECUTE format('GRANT EXECUTE ON ALL PROCEDURES IN SCHEMA %I TO "KAVRO_USER"', s);
    END LOOP;
END
$$;

-- Secrets: the passwords and tokens of the outside services and the
-- passwords a window writes. No product login reads these columns; the
-- table's other columns stay readable one by one (a column added to such a
-- table later needs its own grant). The clients read the services' ones
-- through kavro_mat.credenciais_api, kavro_ven.senhas_servicos and
-- kavro_nfe.senhas_gateway, kavro_pdv.senha_gateway, kavro_fis.senha_web_service_seguradora (the CSRT
-- through kavro_nfe.csrt_resp_tecnico).
DO $$
DECLARE
    t record;
    legiveis text;
BEGIN
    FOR t IN SELECT * FROM (VALUES
                 ('kavro_mat', 'integracao_api', ARRAY['senha', 'token']),
                 ('kavro_ven', 'parametros', ARRAY['senha_safe_trace', 'web_service_senha']),
                 ('kavro_fin', 'parametros', ARRAY['senha_webservice_fluxo_caixa']),
                 ('kavro_fin', 'representante', ARRAY['senha_pocket']),
                 ('kavro_ven', 'entidade', ARRAY['senha_email_remetente']),
                 ('kavro_nfe', 'parametros', ARRAY['edoc_senha', 'xml_senha', 'csrt_resp_tecnico']),
                 ('kavro_pdv', 'parametros', ARRAY['edoc_senha']),
                 ('kavro_fis', 'seguradora', ARRAY['senha_web_service'])) AS s(esquema, tabela, colunas)
    LOOP
        SELECT string_agg(quote_ident(c.column_name), ', ' ORDER BY c.ordinal_position)
          INTO legiveis
          FROM information_schema.columns c
         WHERE c.table_schema = t.esquema
           AND c.table_name = t.tabela
           AND c.column_name <> ALL (t.colunas);
        EXECUTE format('REVOKE SELECT ON %I.%I FROM "KAVRO_USER"', t.esquema, t.tabela);
        EXECUTE format('GRANT SELECT (%s) ON %I.%I TO "KAVRO_USER"', legiveis, t.esquema, t.tabela);
    END LOOP;
END
$$;

-- Who works in which company, and which companies an outside API or an
-- insurer serves: written only by an administrator (the database's owner,
-- or a member of KAVRO_ACESSO_EMPRESA, 105_empresas_da_sessao.sql); the
-- product role reads them (kavro.usuario_empresa: its own rows only).
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['kavro.usuario_empresa', 'kavro_mat.integracao_api_empresa',
                             'kavro_fis.seguradora_empresa']
    LOOP
        EXECUTE format('REVOKE INSERT, UPDATE, DELETE ON %s FROM "KAVRO_USER"', t);
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO "KAVRO_ACESSO_EMPRESA"', t);
    END LOOP;
END
$$;
GRANT USAGE ON SCHEMA kavro, kavro_mat, kavro_fis TO "KAVRO_ACESSO_EMPRESA";
