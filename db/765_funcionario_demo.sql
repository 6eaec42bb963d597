-- Demo of the employee role: a person employed by two companies, dismissed
-- from the second; the functions, insurers and states of the look-ups; ANA
-- administers the user rights.

GRANT "KAVRO_ADMIN" TO "ANA";

UPDATE kavro_ger.objeto_custo SET classificacao = '1' WHERE codigo_objeto_custo = 100;
UPDATE kavro_ger.objeto_custo SET classificacao = '1.01' WHERE codigo_objeto_custo = 101;
UPDATE kavro_ger.objeto_custo SET classificacao = '1.02' WHERE codigo_objeto_custo = 102;
UPDATE kavro_ger.objeto_custo SET classificacao = '2' WHERE codigo_objeto_custo = 103;
INSERT INTO kavro_ger.objeto_custo (codigo_objeto_custo, descricao, ativo, classificacao) VALUES
    (7651, 'Manutenção da frota', 1, '1.01.001')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_rh.funcao (codigo_funcao, descricao) VALUES
    (1, 'Auxiliar administrativo'), (2, 'Motorista'), (3, 'Analista financeiro')
ON CONFLICT DO NOTHING;
UPDATE kavro.config_kavro SET codigo_funcao_motorista = 2, codigo_re_funcionario = 'S';
INSERT INTO kavro_fis.seguradora (id_seguradora, nome) VALUES
    (1, 'Seguradora Trino Vida S.A.'), (2, 'Proteção Rural Seguros Ltda')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.estado (uf, nome) VALUES
    ('SP', 'SÃO PAULO'), ('RS', 'RIO GRANDE DO SUL'), ('MG', 'MINAS GERAIS'), ('PR', 'PARANÁ')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, rg_inscricao, numero_rg,
    nome, endereco, numero, bairro, cidade, uf, cep, id_pais, e_mail, fone, data_nascimento, data_cadastro,
    usuario, aprovacao, ativa, simples_nacional, nao_contribuinte_icms, parte_relacionada, regime_especial,
    documento_temporario) VALUES
    (7651, 7651, 'F', '111.444.777-35', 'ISENTO', '23.456.789-0', 'JOANA RIBEIRO DA SILVA', 'RUA DOS EXPEDICIONÁRIOS',
     '310', 'VILA NOVA', 'CAMPINAS', 'SP', '13010-111', 1, 'joana.ribeiro@email.com.br', '(19) 3241-5500',
     DATE '1988-02-11', DATE '2024-03-01', 'ANA', 'S', 1, 0, 0, 0, 0, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade) VALUES
    (765101, 7651, 107)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, codigo_re, nome, tipo, situacao,
    data_nascimento, numero_pis, referencia_numerica, codigo_funcao, codigo_objeto_custo, data_demissao,
    aprovacao_pedido, modo_alteracao_comissao, aprovacao_modo, liberacao_modo, modo_emissao_documento_edoc,
    aprovacao_orcamento, visualiza_pedidos_usuario, permite_incluir_agente, permite_reabrir_pedido,
    permite_gerar_rom_tela_pedido, permite_reabrir_req_produto, permite_alterar_data_impressa,
    cte_permitir_faturar, cancelar_ordem_compra_gado, permite_alterar_km_negociado,
    permite_inf_qtde_ganchos_roman, permite_inf_qtde_pallet_roman, alterar_financeiro_matricula) VALUES
    (7651, 7651, 1, 1, 'JOANA RIBEIRO DA SILVA', 'PR', 'A', DATE '1988-02-11', '120.45678.90-5', 101, 3, 101, NULL,
     0, 2, 'N', 'N', 'I', 'N', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0),
    (765101, 7651, 2, 1, 'JOANA RIBEIRO DA SILVA', 'PR', 'D', DATE '1988-02-11', '120.45678.90-5', 102, 1, NULL,
     DATE '2025-12-31', 0, 2, 'N', 'N', 'I', 'N', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.funcionario_empresa (codigo_funcionario, codigo_empresa) VALUES (7651, 1), (7651, 3)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ger.objeto_custo_funcionario (codigo_funcionario, codigo_objeto_custo) VALUES (7651, 101)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.funcionario_subordinado (codigo_funcionario, codigo_subordinado) VALUES (7651, 5101)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.funcionario_arquivo (id_funcionario_arquivo, id_funcionario, descricao, arquivo, data_criacao)
VALUES (765101, 7651, 'contrato de trabalho.pdf', convert_to('%PDF-1.4 contrato', 'UTF8'), TIMESTAMP '2024-03-01 09:00:00')
ON CONFLICT DO NOTHING;
SELECT setval('kavro_rh.sq_funcionario_arquivo', 765101);

-- The employee of the entity demo works for the first company.
UPDATE kavro_rh.funcionario SET codigo_empresa = 1 WHERE codigo_funcionario = 7052 AND codigo_empresa IS NULL;
