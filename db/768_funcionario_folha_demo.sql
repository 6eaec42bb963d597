-- Demo of the payroll registers: a few rows of each code table, the FPAS of
-- companies 1 (fixed) and 2 (may be personalised), and Joana's dependants
-- (one of them registered without nationality, civil state or state).

INSERT INTO kavro_rh.tipo_folha (id_tipo_folha, descricao) VALUES
    (1, 'Mensalista'), (2, 'Horista'), (3, 'Comissionado') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.sindicato (id_sindicato, nome) VALUES
    (1, 'Sindicato dos Trabalhadores nas Indústrias de Alimentação de Campinas'),
    (2, 'Sindicato dos Empregados no Comércio de São Paulo') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.tipo_funcionario (id_tipo_funcionario, descricao) VALUES
    (1, 'Efetivo'), (2, 'Temporário') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.cargo (id_cargo, descricao, numero_cbo) VALUES
    (1, 'Analista Financeiro', '2522-10'), (2, 'Motorista de Caminhão', '7825-10'),
    (3, 'Auxiliar Administrativo', '4110-05') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.horario_trabalho (id_horario_trabalho, descricao) VALUES
    (1, 'Comercial 08:00 às 17:48'), (2, 'Turno 06:00 às 14:20') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.grau_instrucao (id_grau_instrucao, codigo_grau_instrucao, descricao) VALUES
    (11, 7, 'Ensino médio completo'), (12, 9, 'Educação superior completa') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.tipo_pagamento (id_tipo_pagamento, descricao) VALUES
    (1, 'Crédito em conta'), (2, 'Cheque') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.vinculo_empregaticio (id_vinculo_empregaticio, codigo_vinculo_empregaticio, descricao) VALUES
    (21, 10, 'Trabalhador urbano vinculado a empregador pessoa jurídica por contrato regido pela CLT'),
    (22, 50, 'Trabalhador temporário') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.jornada_trabalho (id_jornada_trabalho, descricao) VALUES
    (1, '44 horas semanais'), (2, '36 horas semanais') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.fpas (id_fpas, codigo_fpas, descricao, percentual) VALUES
    (31, 507, 'Indústria em geral', 5.8), (32, 515, 'Comércio', 5.8), (33, 787, 'Agroindústria', 2.7)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.plano_saude (id_plano_saude, descricao) VALUES
    (1, 'Plano Básico Enfermaria'), (2, 'Plano Executivo Apartamento') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.ocorrencia_sefip (id_ocorrencia_sefip, codigo_ocorrencia_sefip, descricao) VALUES
    (41, '01', 'Não exposição a agente nocivo'), (42, '05', 'Exposição a agente nocivo (aposentadoria aos 15 anos)')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.categoria_trabalhador (id_categoria_trabalhador, codigo_categoria_trabalhador, descricao) VALUES
    (51, 101, 'Empregado - Geral'), (52, 103, 'Empregado - Aprendiz') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.caged (id_caged, codigo_caged, descricao) VALUES
    (61, 10, 'Primeiro emprego'), (62, 20, 'Reemprego'), (63, 31, 'Dispensa sem justa causa')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.nacionalidade (id_nacionalidade, codigo_nacionalidade, descricao) VALUES
    (71, 10, 'Brasileira'), (72, 20, 'Naturalizada brasileira'), (73, 45, 'Portuguesa') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.estado_civil (id_estado_civil, codigo_estado_civil, descricao) VALUES
    (81, 1, 'Solteiro(a)'), (82, 2, 'Casado(a)'), (83, 3, 'Divorciado(a)') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.cor_raca (id_cor_raca, codigo_cor_raca, descricao) VALUES
    (91, 2, 'Branca'), (92, 4, 'Preta'), (93, 8, 'Parda') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.causa_demissao (id_causa_demissao, codigo_causa_demissao, descricao) VALUES
    (1, 11, 'Dispensa sem justa causa'), (2, 21, 'Pedido de demissão') ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.tipo_aviso (id_tipo_aviso, descricao) VALUES
    (1, 'Trabalhado'), (2, 'Indenizado') ON CONFLICT DO NOTHING;

INSERT INTO kavro_rh.parametro_folha (codigo_empresa, id_fpas, permite_personalizar_fpas) VALUES
    (1, 31, 0), (2, 32, 1) ON CONFLICT DO NOTHING;

-- Joana: her current row in company 1 with its payroll data, the row she was
-- dismissed from in company 2.
UPDATE kavro_rh.funcionario
   SET id_tipo_folha = 1, id_sindicato = 1, id_cargo = 1, id_grau_instrucao = 12, id_tipo_pagamento = 1,
       codigo_banco = NULL, tipo_conta = 'S', id_vinculo_empregaticio = 21, id_jornada_trabalho = 1, id_fpas = 31,
       id_ocorrencia_sefip = 41, id_categoria_trabalhador = 51, estagiario = 0, id_nacionalidade = 71,
       id_estado_civil = 82, id_cor_raca = 93, data_admissao = DATE '2024-03-01', dias_primeiro_periodo = 45,
       dias_prorrogacao = 45, salario = 6850, salario_contratual = 6500, periodicidade_exame = 12,
       recebe_adiantamento_salarial = 1, recebe_hora_extra = 1, contribui_confederativa = 1, contribui_sindical = 1
 WHERE codigo_funcionario = 7651;
UPDATE kavro_rh.funcionario
   SET data_admissao = DATE '2022-05-02', id_causa_demissao = 2, id_caged_demissao = 63, id_tipo_aviso = 1,
       data_aviso_previo = DATE '2025-12-01', id_fpas = 32, id_estado_civil = 81
 WHERE codigo_funcionario = 765101;

INSERT INTO kavro_rh.dependente (id_dependente, codigo_funcionario, id_nacionalidade, id_estado_civil, nome, cpf,
    data_nascimento, local_nascimento, grau_parentesco, depende_salario_familia, depende_imposto_renda,
    depende_plano_saude, sexo, uf, data_frequencia_escolar, data_ultima_vacinacao) VALUES
    (765101, 7651, 71, 81, 'PEDRO RIBEIRO DA SILVA', '529.982.247-25', DATE '2016-07-14', 'CAMPINAS', '1', 1, 1, 1,
     'M', 'SP', DATE '2025-02-10', DATE '2025-04-22'),
    (765102, 7651, NULL, NULL, 'MARIA RIBEIRO', NULL, DATE '1961-03-05', NULL, '2', 0, 1, 0, 'F', NULL, NULL, NULL)
ON CONFLICT DO NOTHING;
SELECT setval('kavro_rh.sq_dependente', 765102);
