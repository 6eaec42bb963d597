-- Demo bar-code types of the demo banks (Itaú's are in 688; Safra keeps none,
-- as the bank registry's tests expect): each bank's
-- default type splits a bank slip's 44-digit bar code and its 47-digit
-- digitable line by the FEBRABAN positions into the payment modality's
-- columns. Bar code: bank 1-3, currency 4, general digit 5, due-date factor
-- 6-9, value 10-19, free field 20-44. Line: bank 1-3, currency 4, free field
-- 5-9, 11-20 and 22-31 (joined), general digit 33, factor 34-37, value 38-47.

INSERT INTO kavro_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, codigo_barra_padrao)
SELECT v.id, v.banco, 'Boleto bancário', 1
  FROM (VALUES (68101, 1), (68102, 33), (68103, 237), (68104, 356), (68105, 399), (68106, 409), (68107, 745),
               (68109, 756), (68110, 104), (68111, 41), (68112, 637)) v(id, banco)
  JOIN kavro_fin.banco b ON b.codigo_banco = v.banco
ON CONFLICT (id_tipo_codbar) DO NOTHING;

INSERT INTO kavro_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, codigo_banco, ordem, descricao,
    nome_campo, posicao, tamanho, tipo)
SELECT t.id_tipo_codbar * 100 + p.ordem + 10 * p.tipo, t.id_tipo_codbar, t.codigo_banco, p.ordem, p.descricao,
       p.nome_campo, p.posicao, p.tamanho, p.tipo
  FROM kavro_fin.tipo_codbar t
 CROSS JOIN (VALUES (0, 1, 'Banco', 'CODIGO_BANCO', 1, 3),
                    (0, 2, 'Moeda', 'MOEDA', 4, 1),
                    (0, 3, 'Dígito verificador', 'DIGITO_CODIGO_BARRA', 5, 1),
                    (0, 4, 'Fator de vencimento', 'FATOR_VENCIMENTO', 6, 4),
                    (0, 5, 'Valor', 'VALOR_DOCUMENTO', 10, 10),
                    (0, 6, 'Campo livre', 'CAMPO_LIVRE', 20, 25),
                    (0, 7, 'Código de barras', 'CODIGO_BARRA_BOLETO', 1, 44),
                    (1, 1, 'Banco', 'CODIGO_BANCO', 1, 3),
                    (1, 2, 'Moeda', 'MOEDA', 4, 1),
                    (1, 3, 'Campo livre', 'CAMPO_LIVRE', 5, 5),
                    (1, 4, 'Campo livre', 'CAMPO_LIVRE', 11, 10),
                    (1, 5, 'Campo livre', 'CAMPO_LIVRE', 22, 10),
                    (1, 6, 'Dígito verificador', 'DIGITO_CODIGO_BARRA', 33, 1),
                    (1, 7, 'Fator de vencimento', 'FATOR_VENCIMENTO', 34, 4),
                    (1, 8, 'Valor', 'VALOR_DOCUMENTO', 38, 10),
                    (1, 9, 'Linha digitável', 'LINHA_DIGITAVEL_BOLETO', 1, 47))
       p(tipo, ordem, descricao, nome_campo, posicao, tamanho)
 WHERE t.id_tipo_codbar BETWEEN 68101 AND 68199
ON CONFLICT (sequencial_config_boleto) DO NOTHING;
