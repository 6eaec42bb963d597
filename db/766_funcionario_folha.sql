-- Payroll data of the employee row (tab "Folha Pagamento"): identification,
-- admission and trial contract, medical exam and calculation flags. Columns
-- that earlier files added keep their definition (ADD COLUMN IF NOT EXISTS).
DO $$
DECLARE c record;
BEGIN
    FOR c IN SELECT * FROM (VALUES
        -- Identification
        ('id_tipo_folha',                  'numeric(6)'),
        ('id_sindicato',                   'numeric(6)'),
        ('id_tipo_funcionario',            'numeric(6)'),
        ('id_cargo',                       'numeric(6)'),
        ('id_horario_trabalho',            'numeric(6)'),
        ('id_grau_instrucao',              'numeric(6)'),
        ('id_tipo_pagamento',              'numeric(6)'),
        ('codigo_banco',                   'numeric(4)'),
        ('codigo_agencia',                 'varchar(10)'),
        ('digito_agencia',                 'varchar(2)'),
        ('conta_bancaria',                 'varchar(20)'),
        ('digito_conta_bancaria',          'varchar(2)'),
        ('tipo_conta',                     'char(1)'),
        ('id_vinculo_empregaticio',        'numeric(6)'),
        ('id_jornada_trabalho',            'numeric(6)'),
        ('id_fpas',                        'numeric(6)'),
        ('id_plano_saude',                 'numeric(6)'),
        ('id_ocorrencia_sefip',            'numeric(6)'),
        ('id_categoria_trabalhador',       'numeric(6)'),
        ('estagiario',                     'numeric(1)'),
        -- Admission, trial contract and medical exam
        ('id_caged_admissao',              'numeric(6)'),
        ('data_admissao',                  'date'),
        ('data_inicio_experiencia',        'date'),
        ('data_final_experiencia',         'date'),
        ('dias_primeiro_periodo',          'numeric(3)'),
        ('dias_prorrogacao',               'numeric(3)'),
        ('data_inicio_prorrogacao',        'date'),
        ('data_final_prorrogacao',         'date'),
        ('salario_contratual',             'numeric(15,2)'),
        ('aprendiz',                       'numeric(1)'),
        ('contribuicao_sindical_admissao', 'numeric(1)'),
        ('periodicidade_exame',            'numeric(2)'),
        ('data_ultimo_exame',              'date'),
        -- Calculation flags
        ('possui_adicional_periculosidad', 'numeric(1)'),
        ('possui_adicional_insalubridade', 'numeric(1)'),
        ('percentual_insalubridade',       'numeric(5,2)'),
        ('contribui_previdencia',          'numeric(1)'),
        ('contribui_mensalidade',          'numeric(1)'),
        ('utiliza_vale_transporte',        'numeric(1)'),
        ('recebe_cesta_basica',            'numeric(1)'),
        ('recebe_adiantamento_salarial',   'numeric(1)'),
        ('recebe_hora_extra',              'numeric(1)'),
        ('cartao_ponto_automatico',        'numeric(1)'),
        ('contribui_confederativa',        'numeric(1)'),
        ('utiliza_vale_refeicao',          'numeric(1)'),
        ('recebe_gratificacao_funcao',     'numeric(1)'),
        ('contribui_sindical',             'numeric(1)')
    ) AS t(coluna, tipo) LOOP
        EXECUTE format('ALTER TABLE kavro_rh.funcionario ADD COLUMN IF NOT EXISTS %I %s', c.coluna, c.tipo);
    END LOOP;
END $$;
