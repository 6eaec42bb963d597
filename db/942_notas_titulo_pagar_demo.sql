-- The purchase orders delivered by an invoice, as one text ("3301, 3302").
CREATE OR REPLACE FUNCTION kavro_mat.pkg_ordem_compra_entregue__concatena_ordem_compra(p_nota numeric)
RETURNS text LANGUAGE sql STABLE AS $$
    SELECT string_agg(DISTINCT o.numero_ordem_compra::text, ', ')
      FROM kavro_mat.ordem_compra_entregue o
     WHERE o.sequencial_nota_entrada = p_nota
$$;

-- Demo: the closed invoice 9402 of title 5928 with its number, species,
-- dates, category and total.
INSERT INTO kavro_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, ativa, estoque, livro_fiscal)
VALUES (10, 'Compra para Comercialização', 1, 1, 1),
       (20, 'Compra de Gado', 1, 1, 1)
ON CONFLICT DO NOTHING;
UPDATE kavro_mat.nota_entrada
   SET nota_entrada = 9402, especie = 'NFE', serie = '1', data_entrada = '2026-12-07', data_emissao = '2026-12-05',
       sequencial_categoria_entrada = 10, valor_total = 3140.00, origem = 'M', codigo_fornecedor = 10,
       codigo_indice = 1
 WHERE sequencial_nota_entrada = 9402 AND nota_entrada IS NULL;
