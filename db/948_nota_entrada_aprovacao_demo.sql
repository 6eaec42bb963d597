-- Demo: what the financial approval's "&Nota Fiscal" shows of invoice 9402
-- (payable 5928, the purchase orders 3301 and 3302): its document model, its
-- three product items (the rows of db/915 completed: units, values, CFOP
-- and tax codes, the electronic document's items), the tax summary and the
-- financial distribution of its 3,140.00.
UPDATE kavro_mat.nota_entrada SET id_modelo_documento_efd = 1, total_produtos = 3140.00
 WHERE sequencial_nota_entrada = 9402 AND id_modelo_documento_efd IS NULL;
INSERT INTO kavro_nfe.item_nota (id_item_nota, ncm) VALUES
    (915003, '10059010'), (915004, '12019000'), (915005, '10051000')
ON CONFLICT (id_item_nota) DO NOTHING;
UPDATE kavro_mat.item_entrada i
   SET id_item_nota = i.sequencial_item_entrada, codigo_almoxarifado = 9131, utilizacao = 'C',
       codigo_unidade_medida = x.unidade, unidade_entrada = x.unidade, quantidade_conversao = i.quantidade,
       quantidade_und = i.quantidade, valor_unitario_item = i.valor_unitario, percentual_desconto_item = 0,
       valor_desconto_item = 0, valor_mercadoria = x.total, valor_ipi = 0, valor_total = x.total,
       codigo_natureza_operacao = 1102, codigo_situacao_tributaria = '000', icms = 12, base_calculo_icms = x.total,
       valor_icms_nfe = round(x.total * 0.12, 2), situacao_tributaria_ipi = '49', situacao_tributaria_pis = '50',
       situacao_tributaria_cofins = '50', codigo_base_credito = 1, codigo_tipo_credito = 101, credita_icms = 1,
       credita_ipi = 0, credita_pis = '1', credita_cofins = '1', aplicacao_direta = 0, tributacao_alterada_manual = 0,
       ncm = x.ncm, aliquota_percentual_pis = 1.65, aliquota_percentual_cofins = 7.6,
       valor_pis_nfe = round(x.total * 0.0165, 2), valor_cofins_nfe = round(x.total * 0.076, 2)
  FROM (VALUES (915003, 'TN', 900.00, '10059010'), (915004, 'TN', 1000.00, '12019000'),
               (915005, 'CX', 1240.00, '10051000')) x (item, unidade, total, ncm)
 WHERE i.sequencial_item_entrada = x.item AND i.id_item_nota IS NULL;
INSERT INTO kavro_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada, codigo_tipo_imposto,
    codigo_tipo_tributacao, base_calculo, aliquota, imposto_creditado, imposto_calculado, origem,
    codigo_natureza_operacao) VALUES
    (940201, 9402, 1, 1, 3140.00, 12, 376.80, 1, 'A', 1102),
    (940202, 9402, 3, 1, 3140.00, 1.65, 51.81, 1, 'A', 1102),
    (940203, 9402, 4, 1, 3140.00, 7.6, 238.64, 1, 'A', 1102)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada, codigo_empenho,
    codigo_objeto_custo, valor, origem)
SELECT x.id, 9402, x.empenho, x.objeto, x.valor, 'M'
  FROM (VALUES (940201, '4.1.01', 101, 2000.00), (940202, '4.1.09', 102, 1140.00)) x (id, empenho, objeto, valor)
 WHERE NOT EXISTS (SELECT 1 FROM kavro_mat.nota_entrada_custo c WHERE c.sequencial_nota_entrada = 9402);
