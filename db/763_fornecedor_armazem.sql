-- Supplier warehouses: the demo warehouse kept in a registered unit of measure.
UPDATE kavro_mat.armazem SET unidade_medida = 'TN', capacidade_armazenamento = 1500 WHERE id_armazem = 7621 AND unidade_medida = 'KG';
