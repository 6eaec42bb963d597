-- Demo of printed notes: company 4 does not issue NF-e (its manager shows the
-- printed-form panel); three of its outgoing notes in editing.

INSERT INTO kavro_ven.parametros (codigo_empresa) VALUES (4) ON CONFLICT DO NOTHING;
UPDATE kavro_ven.parametros SET utiliza_nfe = 0 WHERE codigo_empresa = 4;

INSERT INTO kavro_fis.layout_nota_fiscal (id_layout_nota_fiscal, descricao, layout) VALUES
    (1, 'NOTA FISCAL VENDA 18X18', convert_to($json${
  "title": "Nota fiscal",
  "page": {"width": 180, "height": 180, "orientation": "portrait", "margins": [5, 5, 5, 5]},
  "font": {"family": "Courier New", "size": 9},
  "dataset": "RBpp_ItemNota",
  "bands": [
    {"type": "PageHeader", "height": 50, "items": [
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "saida", "left": 100, "top": 4, "width": 4, "height": 4},
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "entrada", "left": 115, "top": 4, "width": 4, "height": 4},
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "numero_documento", "left": 140, "top": 4, "width": 30, "height": 4},
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "desc_natureza_operacao", "left": 5, "top": 14, "width": 80, "height": 4},
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "data_emissao", "format": "dd/mm/yyyy", "left": 140, "top": 14, "width": 30, "height": 4},
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "nome_dest", "left": 5, "top": 24, "width": 110, "height": 4},
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "cnpj_cpf_dest", "left": 120, "top": 24, "width": 50, "height": 4},
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "endereco_dest", "left": 5, "top": 32, "width": 90, "height": 4},
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "municipio_dest", "left": 100, "top": 32, "width": 70, "height": 4}
    ]},
    {"type": "Detail", "height": 5, "items": [
      {"kind": "field", "field": "codigo_produto", "left": 5, "top": 0, "width": 15, "height": 4},
      {"kind": "field", "field": "descricao", "left": 22, "top": 0, "width": 80, "height": 4},
      {"kind": "field", "field": "unidade_medida", "left": 104, "top": 0, "width": 10, "height": 4},
      {"kind": "field", "field": "quantidade", "format": "#,##0.00", "alignment": "right", "left": 115, "top": 0, "width": 18, "height": 4},
      {"kind": "field", "field": "valor_unitario", "alignment": "right", "left": 134, "top": 0, "width": 16, "height": 4},
      {"kind": "field", "field": "total_item", "alignment": "right", "left": 151, "top": 0, "width": 19, "height": 4}
    ]},
    {"type": "PageFooter", "height": 20, "items": [
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "total_produtos", "alignment": "right", "left": 120, "top": 2, "width": 50, "height": 4},
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "valor_total", "format": "#,##0.00", "alignment": "right", "left": 120, "top": 10, "width": 50, "height": 4},
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "rodape", "left": 5, "top": 10, "width": 110, "height": 4}
    ]}
  ]
}$json$, 'UTF8')),
    (2, 'NOTA FISCAL ENTRADA 18X18', convert_to($json${
  "title": "Nota fiscal de entrada",
  "page": {"width": 180, "height": 180, "orientation": "portrait", "margins": [5, 5, 5, 5]},
  "font": {"family": "Courier New", "size": 9},
  "dataset": "RBpp_ItemNota",
  "bands": [
    {"type": "PageHeader", "height": 30, "items": [
      {"kind": "label", "caption": "ENTRADA", "left": 5, "top": 4, "width": 30, "height": 4},
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "numero_documento", "left": 140, "top": 4, "width": 30, "height": 4},
      {"kind": "field", "dataset": "RBpp_NotaFiscal", "field": "nome_dest", "left": 5, "top": 14, "width": 110, "height": 4}
    ]},
    {"type": "Detail", "height": 5, "items": [
      {"kind": "field", "field": "descricao", "left": 5, "top": 0, "width": 100, "height": 4},
      {"kind": "field", "field": "total_item", "alignment": "right", "left": 140, "top": 0, "width": 30, "height": 4}
    ]}
  ]
}$json$, 'UTF8'))
ON CONFLICT DO NOTHING;
SELECT setval('kavro_fis.sq_layout_nota_fiscal', greatest(2, (SELECT max(id_layout_nota_fiscal) FROM kavro_fis.layout_nota_fiscal))::bigint);

-- Every demo category prints on a layout: the order categories on layout 1,
-- the inbound ones on layout 2.
UPDATE kavro_ven.categoria_pedido SET id_layout_nota_fiscal = 1;
UPDATE kavro_mat.categoria_nota_entrada SET id_layout_nota_fiscal = 2;

INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, especie, serie, numero_documento,
    data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao, usuario_criacao, data_criacao, categoria) VALUES
    (858001, 4, 1, '1', 'NF', '1', 123, TIMESTAMP '2026-12-17 10:00:00', 1, 150.00, 'D', 1, 'ANA', TIMESTAMP '2026-12-17 10:00:00', 7402),
    (858002, 4, 1, '1', 'NF', '1', 124, TIMESTAMP '2026-12-17 10:05:00', 1, 42.50, 'D', 1, 'ANA', TIMESTAMP '2026-12-17 10:05:00', 7402),
    (858003, 4, 1, '1', 'NF', '1', 125, TIMESTAMP '2026-12-17 10:10:00', 1, 10.00, 'D', 1, 'ANA', TIMESTAMP '2026-12-17 10:10:00', 7261)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_nfe.item_nota (id_item_nota, id_nota_fiscal, numero_item, codigo_produto, descricao, unidade_medida,
    quantidade, valor_unitario, valor_total) VALUES
    (8580011, 858001, 1, 8001, 'ARROZ TIPO 1 5KG', 'UN', 10, 12.00, 120.00),
    (8580012, 858001, 2, 8002, 'FEIJAO CARIOCA 1KG', 'UN', 5, 6.00, 30.00),
    (8580021, 858002, 1, 8001, 'ARROZ TIPO 1 5KG', 'UN', 3, 14.1667, 42.50),
    (8580031, 858003, 1, 8002, 'FEIJAO CARIOCA 1KG', 'UN', 1, 10.00, 10.00)
ON CONFLICT DO NOTHING;

-- An IVA retention receipt in guaraníes (index 8581) of supplier 10 over two
-- titles, for the layout designer's receipt dataset.
INSERT INTO kavro_fin.indice (codigo_indice, descricao, mascara, cifra) VALUES (8581, 'guaraníes', ',0', 'Gs.')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.parametro_retencao_iva (codigo_empresa, retencao_aliquota_5, retencao_aliquota_10,
    id_layout_comprovante_retencao) VALUES (1, 30.00, 30.00, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.comprovante_retencao_iva (id_relacionamento_retencao_iva, codigo_empresa, codigo_fornecedor,
    codigo_indice, numero_comprovante_retencao, data_pagamento_fatura, data_criacao, valor_transacao, iva_incluido,
    valor_total_transacao, valor_retencao5, valor_retencao10, valor_total_retencao) VALUES
    (8581, 1, 10, 8581, '001-001-0000123', DATE '2026-12-16', TIMESTAMP '2026-12-17 09:40:00', 41666667.00,
     4166667.00, 45833334.00, 0.00, 1250000.00, 1250000.00)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.comprovante_retencao_iva_titulo (id_relacionamento_retencao_iva, numero_titulo) VALUES
    (8581, '001-001-0004711'), (8581, '001-001-0004712')
ON CONFLICT DO NOTHING;
