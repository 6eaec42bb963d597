-- The livestock-compliance service NicePlanet in the integration console:
-- the API SMGEO (its url kept as stored, the resources' paths appended) and
-- its resources, used by the rural property window's monitoring request and
-- the producer and property look-ups.

INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome, url, usuario, senha, dominio) VALUES
    (823, 'SMGEO', 'https://127.0.0.1:8443/api/', 'compras@valtrino.test', 'Smgeo#Demo2026', 'valtrino')
ON CONFLICT (id_integracao_api) DO NOTHING;

INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) VALUES
    (8231, 823, 'autenticacao',         'auth/login'),
    (8232, 823, 'solicitacao',          'solicitacao'),
    (8233, 823, 'solicitacao_consulta', 'solicitacao/consulta'),
    (8234, 823, 'monitoramento',        'monitoramento'),
    (8235, 823, 'pecuarista',           'pecuarista'),
    (8236, 823, 'propriedade',          'propriedade'),
    (8237, 823, 'vinculos',             'vinculos')
ON CONFLICT (id_integracao_recurso) DO NOTHING;

INSERT INTO kavro_pec.parametro_ordem_compra_gado (codigo_empresa, niceplanet_id_api, niceplanet_codigo_unidade) VALUES
    (1, 823, '12')
ON CONFLICT (codigo_empresa) DO NOTHING;
