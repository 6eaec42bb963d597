-- Supplier warehouses: the unit of measure the demo warehouse is kept in.
INSERT INTO kavro_mat.unidade_medida (codigo_unidade_medida, descricao, fator, unidade_medida_cte) VALUES
    ('KG', 'QUILOGRAMA', 'D', '01')
ON CONFLICT DO NOTHING;
