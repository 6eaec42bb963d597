-- The demo's logins and the companies they work in: the five clerks of the
-- demo work in every company; FABIO (000_schemas_roles.sql), a clerk of company 1, in that one only
-- (what he may not read nor change of the others shows the walls of
-- 105_empresas_da_sessao.sql). The outside APIs and the insurers of the
-- demo serve the companies whose parameters and documents use them.
INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa)
SELECT l.usuario, e.codigo_empresa
  FROM unnest(ARRAY['ANA', 'BRUNO', 'CARLA', 'DIEGO', 'ELIAS']) AS l(usuario)
 CROSS JOIN kavro_fis.empresa e
UNION ALL
SELECT 'FABIO', 1
ON CONFLICT DO NOTHING;

INSERT INTO kavro_mat.integracao_api_empresa (id_integracao_api, codigo_empresa)
SELECT a.id_integracao_api, CASE a.id_integracao_api WHEN 801 THEN 2 ELSE 1 END
  FROM kavro_mat.integracao_api a
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fis.seguradora_empresa (id_seguradora, codigo_empresa)
SELECT s.id_seguradora, e.codigo_empresa
  FROM kavro_fis.seguradora s
 CROSS JOIN (VALUES (1), (2)) AS e(codigo_empresa)
ON CONFLICT DO NOTHING;
