-- Cost apportionment demo: commitment groups, the cost objects ANA and
-- BRUNO may use, the commitments company 1 books to them, the cost objects
-- of the expense accounts (for the unified chart), an accounting history and
-- an apportionment table. ANA and BRUNO may change apportionments.

INSERT INTO kavro_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) VALUES
    (5961, 'Despesas administrativas', 'D'),
    (5962, 'Despesas não operacionais', 'I'),
    (5963, 'Receitas diversas', 'R')
ON CONFLICT DO NOTHING;
UPDATE kavro_ger.empenho SET codigo_grupo_empenho = 5961
 WHERE codigo_empenho IN ('500', '4.1.01', '4.1.09', '501', '502') AND codigo_grupo_empenho IS NULL;
INSERT INTO kavro_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, codigo_grupo_empenho) VALUES
    ('503', 'Multas de trânsito', 1, 1, 5962),
    ('509', 'Receita de sucata', 1, 1, 5963)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES
    (101, 'Manutenção', 1),
    (102, 'Comercial', 1),
    (103, 'Projeto encerrado', 0)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ger.objeto_custo_funcionario (codigo_funcionario, codigo_objeto_custo) VALUES
    (5101, 100), (5101, 101), (5101, 103), (9302, 100)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo) VALUES
    ('503', 1, 0), ('503', 1, 100), ('503', 1, 101), ('503', 1, 102),
    ('509', 1, 100), ('4.1.01', 1, 100), ('4.1.01', 1, 101)
ON CONFLICT DO NOTHING;

UPDATE kavro_rh.funcionario SET permite_excluir_distrib_fin = 1 WHERE username IN ('ANA', 'BRUNO');

-- Unified chart: 4.1.01 takes cost objects 100 and 101, the branch's 4.1.09
-- no cost object at all.
UPDATE kavro_fis.conta_contabil SET possui_centro_custo = 0 WHERE codigo_conta_contabil = 1006;
INSERT INTO kavro_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo) VALUES
    (1004, 100), (1004, 101)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fis.historico (id_historico, codigo_historico, descricao) VALUES
    (1, 10, 'Pagamento a fornecedor'),
    (2, 20, 'Despesa de manutenção')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ger.tabela_rateio (id_tabela_rateio, descricao) VALUES (1, 'Administração e manutenção')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ger.tabela_rateio_item (id_tabela_rateio, codigo_empenho, codigo_objeto_custo, percentual)
SELECT 1, '500', o, p FROM (VALUES (100, 60.0), (101, 40.0)) v(o, p)
 WHERE NOT EXISTS (SELECT 1 FROM kavro_ger.tabela_rateio_item WHERE id_tabela_rateio = 1);
