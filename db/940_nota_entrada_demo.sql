-- Demo purchase invoices of the approval titles 5927 (invoice still open:
-- its title is not listed) and 5928 (closed, two purchase orders delivered).
INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, situacao, data_livro) VALUES
    (9401, 1, 'A', NULL),
    (9402, 1, 'F', '2026-12-07')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.ordem_compra_entregue (id_ordem_compra_entregue, sequencial_nota_entrada, numero_ordem_compra,
    ano_ordem_compra) VALUES
    (1, 9402, 3301, 2026),
    (2, 9402, 3302, 2026)
ON CONFLICT DO NOTHING;
