-- The PamCard freight-card service in the integration console: the API and
-- the resource its card exchanges are logged under. The service's address
-- and namespace are deployment settings (VALTRINO_PAMCARD_SERVIDOR,
-- VALTRINO_PAMCARD_NAMESPACE).
INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome) VALUES (819, 'PamCard')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, frequencia,
    resolve_automatico) VALUES
    (819, 819, 'FindCard', 0, 0)
ON CONFLICT DO NOTHING;
