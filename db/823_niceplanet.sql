-- The livestock-compliance service NicePlanet in the integration console:
-- the API SMGEO (its url kept as stored, the resources' paths appended) and
-- its resources, used by the rural property window's monitoring request, the
-- producer and property look-ups and the registration of producers,
-- properties, bonds, invoices, GTA and files.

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
    (8237, 823, 'vinculos',             'vinculos'),
    (8238, 823, 'pecuarista_novo',          'pecuarista/novo'),
    (8239, 823, 'propriedade_nova',         'propriedade/nova'),
    (8240, 823, 'vinculo_novo',             'vinculo/novo'),
    (8241, 823, 'nfe_nova',                 'nfe/nova'),
    (8242, 823, 'gta_nova',                 'gta/nova'),
    (8243, 823, 'pecuarista_files_novo',    'pecuarista/files/novo'),
    (8244, 823, 'propriedade_files_novo',   'propriedade/files/novo'),
    (8245, 823, 'pecuarista_editar',        'pecuarista/editar'),
    (8246, 823, 'propriedade_editar',       'propriedade/editar'),
    (8247, 823, 'vinculo_editar',           'vinculo/editar'),
    (8248, 823, 'nfe_editar',               'nfe/editar'),
    (8249, 823, 'pecuarista_files_editar',  'pecuarista/files/editar'),
    (8250, 823, 'propriedade_files_editar', 'propriedade/files/editar')
ON CONFLICT (id_integracao_recurso) DO NOTHING;

INSERT INTO kavro_pec.parametro_ordem_compra_gado (codigo_empresa, niceplanet_id_api, niceplanet_codigo_unidade) VALUES
    (1, 823, '12')
ON CONFLICT (codigo_empresa) DO NOTHING;
