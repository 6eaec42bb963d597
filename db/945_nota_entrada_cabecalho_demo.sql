-- Demo: company 1 bills electric energy with connection type 02 and no
-- voltage group (its materials parameters row may come from the purchase
-- orders' demo first: only these two columns are set).
INSERT INTO kavro_mat.parametro_materiais (codigo_empresa, codigo_tipo_ligacao, codigo_grupo_tensao) VALUES (1, '02', '0')
ON CONFLICT (codigo_empresa) DO UPDATE
   SET codigo_tipo_ligacao = EXCLUDED.codigo_tipo_ligacao, codigo_grupo_tensao = EXCLUDED.codigo_grupo_tensao;
