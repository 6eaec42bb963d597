-- The rows that say where a secret is sent are changed only for a company
-- of the session (kavro.exige_empresa_da_rota, 105_empresas_da_sessao.sql):
-- a clerk of one company who pointed another company's gateway, till, SAT
-- or service at an address of his own would receive that company's
-- password with the next request its clerks make. One trigger per table,
-- on every INSERT, UPDATE and DELETE; the tests find the tables by it.
--
-- | table                      | what it routes                                     |
-- |----------------------------|----------------------------------------------------|
-- | kavro_nfe.parametros       | the document gateway (edoc_*) and the XML gateway (xml_*) |
-- | kavro_pdv.parametros       | the tills' gateway account                         |
-- | kavro_pdv.pdv              | a till's SAT (sat_ip, sat_porta)                    |
-- | kavro_ven.parametros       | the trip-monitoring and SafeTrace web services, the APIs a company names |
-- | kavro_fin.parametros       | the cash-flow web service (ip, port, user, password) |
-- | kavro_mat.integracao_api   | an outside API's address (by the companies it serves) |
-- | kavro_mat.integracao_recurso | the paths of an API's resources (the same)       |
DO $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT * FROM (VALUES
                 ('kavro_nfe', 'parametros', 'codigo_empresa', NULL),
                 ('kavro_pdv', 'parametros', 'codigo_empresa', NULL),
                 ('kavro_pdv', 'pdv', 'codigo_empresa', NULL),
                 
                 ('kavro_ven', 'parametros', 'codigo_empresa', NULL),
                 ('kavro_fin', 'parametros', 'codigo_empresa', NULL),
                 ('kavro_mat', 'integracao_api', 'id_integracao_api', 'kavro_mat.integracao_api_empresa'),
                 ('kavro_mat', 'integracao_recurso', 'id_integracao_api', 'kavro_mat.integracao_api_empresa'))
             AS r(esquema, tabela, coluna, vinculo)
    LOOP
        EXECUTE format('DROP TRIGGER IF EXISTS empresa_da_rota ON %I.%I', t.esquema, t.tabela);
        EXECUTE format('CREATE TRIGGER empresa_da_rota BEFORE INSERT OR UPDATE OR DELETE ON %I.%I '
                       'FOR EACH ROW EXECUTE FUNCTION kavro.exige_empresa_da_rota(%L%s)',
                       t.esquema, t.tabela, t.coluna,
                       CASE WHEN t.vinculo IS NULL THEN '' ELSE format(', %L', t.vinculo) END);
    END LOOP;
END
$$;
