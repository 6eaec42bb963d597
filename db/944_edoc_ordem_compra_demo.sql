-- Demo livestock purchase order 8331 for the document manager: a closed
-- settlement with its inbound note (authorised) and a return note in editing,
-- both of the seller Agropecuária Pampa (entity 6452).
INSERT INTO kavro_pec.acerto (id_acerto, id_ordem_compra_gado, data, codigo_empresa, situacao) VALUES
    (8331, 8331, DATE '2026-12-15', 1, 'F')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pec.acerto_nota_fiscal (id_acerto, sequencial_nota_entrada, tipo_nota) VALUES
    (8331, 833201, 'E'), (8331, 833202, 'S')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, especie, serie, numero_documento,
    data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao, origem, sequencial_nota, usuario_criacao,
    data_criacao) VALUES
    (833201, 1, 0, '55', 'NFe', '2', 301, TIMESTAMP '2026-12-15 10:00:00', 6452, 48200.00, 'A', 1, 'FE', 833201, 'ANA',
     TIMESTAMP '2026-12-15 10:00:00'),
    (833202, 1, 1, '55', 'NFe', '1', 5101, TIMESTAMP '2026-12-15 11:00:00', 6452, 1850.00, 'D', 1, 'FE', 833202, 'ANA',
     TIMESTAMP '2026-12-15 11:00:00')
ON CONFLICT DO NOTHING;
