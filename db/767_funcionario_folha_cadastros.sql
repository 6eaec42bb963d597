-- Payroll registers of the employee row: the code tables its look-ups read,
-- the company's payroll parameters (FPAS), the employee's dependants, the
-- duplicate rules of allowed companies and subordinates, and the database's
-- copy of one employee's payroll data onto another.

-- Keys of the row that the window derives from codes, and the block state
-- of the person's vehicles (written outside the system).
ALTER TABLE kavro_rh.funcionario
    ADD COLUMN IF NOT EXISTS id_nacionalidade      numeric(6),
    ADD COLUMN IF NOT EXISTS id_nacionalidade_pai  numeric(6),
    ADD COLUMN IF NOT EXISTS id_nacionalidade_mae  numeric(6),
    ADD COLUMN IF NOT EXISTS id_cor_raca           numeric(6),
    ADD COLUMN IF NOT EXISTS id_estado_civil       numeric(6),
    ADD COLUMN IF NOT EXISTS situacao_bloqueio     char(1) DEFAULT 'D';

-- Code tables: a key, the code the user types where it differs from the
-- key, and the description the look-up shows.
CREATE TABLE IF NOT EXISTS kavro_rh.tipo_folha (
    id_tipo_folha  numeric(6) PRIMARY KEY,
    descricao      varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.sindicato (
    id_sindicato  numeric(6) PRIMARY KEY,
    nome          varchar(100) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.tipo_funcionario (
    id_tipo_funcionario  numeric(6) PRIMARY KEY,
    descricao            varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.cargo (
    id_cargo    numeric(6) PRIMARY KEY,
    descricao   varchar(60) NOT NULL,
    numero_cbo  varchar(10)
);
CREATE TABLE IF NOT EXISTS kavro_rh.horario_trabalho (
    id_horario_trabalho  numeric(6) PRIMARY KEY,
    descricao            varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.grau_instrucao (
    id_grau_instrucao      numeric(6) PRIMARY KEY,
    codigo_grau_instrucao  numeric(4) NOT NULL UNIQUE,
    descricao              varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.tipo_pagamento (
    id_tipo_pagamento  numeric(6) PRIMARY KEY,
    descricao          varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.vinculo_empregaticio (
    id_vinculo_empregaticio      numeric(6) PRIMARY KEY,
    codigo_vinculo_empregaticio  numeric(4) NOT NULL UNIQUE,
    descricao                    varchar(100) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.jornada_trabalho (
    id_jornada_trabalho  numeric(6) PRIMARY KEY,
    descricao            varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.fpas (
    id_fpas      numeric(6) PRIMARY KEY,
    codigo_fpas  numeric(4) NOT NULL UNIQUE,
    descricao    varchar(100) NOT NULL,
    percentual   numeric(7,4)
);
CREATE TABLE IF NOT EXISTS kavro_rh.plano_saude (
    id_plano_saude  numeric(6) PRIMARY KEY,
    descricao       varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.ocorrencia_sefip (
    id_ocorrencia_sefip      numeric(6) PRIMARY KEY,
    codigo_ocorrencia_sefip  varchar(2) NOT NULL UNIQUE,
    descricao                varchar(100) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.categoria_trabalhador (
    id_categoria_trabalhador      numeric(6) PRIMARY KEY,
    codigo_categoria_trabalhador  numeric(4) NOT NULL,
    descricao                     varchar(100) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.caged (
    id_caged      numeric(6) PRIMARY KEY,
    codigo_caged  numeric(4) NOT NULL UNIQUE,
    descricao     varchar(100) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.nacionalidade (
    id_nacionalidade      numeric(6) PRIMARY KEY,
    codigo_nacionalidade  numeric(4) NOT NULL UNIQUE,
    descricao             varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.estado_civil (
    id_estado_civil      numeric(6) PRIMARY KEY,
    codigo_estado_civil  numeric(4) NOT NULL UNIQUE,
    descricao            varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.cor_raca (
    id_cor_raca      numeric(6) PRIMARY KEY,
    codigo_cor_raca  numeric(4) NOT NULL UNIQUE,
    descricao        varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.causa_demissao (
    id_causa_demissao      numeric(6) PRIMARY KEY,
    codigo_causa_demissao  numeric(4) NOT NULL,
    descricao              varchar(100) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_rh.tipo_aviso (
    id_tipo_aviso  numeric(6) PRIMARY KEY,
    descricao      varchar(60) NOT NULL
);

-- The company's payroll parameters: its FPAS and whether an employee row
-- may name another one.
CREATE TABLE IF NOT EXISTS kavro_rh.parametro_folha (
    codigo_empresa             numeric(4) PRIMARY KEY REFERENCES kavro_fis.empresa,
    id_fpas                    numeric(6) REFERENCES kavro_rh.fpas,
    permite_personalizar_fpas  numeric(1) DEFAULT 0
);

-- Dependants of an employee row.
CREATE SEQUENCE IF NOT EXISTS kavro_rh.sq_dependente START 1;
CREATE TABLE IF NOT EXISTS kavro_rh.dependente (
    id_dependente            numeric(10) PRIMARY KEY,
    codigo_funcionario       numeric(10) NOT NULL REFERENCES kavro_rh.funcionario ON DELETE CASCADE,
    id_nacionalidade         numeric(6) REFERENCES kavro_rh.nacionalidade,
    id_estado_civil          numeric(6) REFERENCES kavro_rh.estado_civil,
    nome                     varchar(100) NOT NULL,
    cpf                      varchar(14),
    data_nascimento          date,
    local_nascimento         varchar(60),
    data_entrega_certidao    date,
    grau_parentesco          char(1) DEFAULT '1',
    depende_salario_familia  numeric(1) DEFAULT 0,
    depende_imposto_renda    numeric(1) DEFAULT 0,
    depende_plano_saude      numeric(1) DEFAULT 0,
    cartorio                 varchar(60),
    numero_registro          varchar(20),
    numero_livro             varchar(20),
    numero_folha             varchar(20),
    sexo                     char(1),
    uf                       char(2),
    data_frequencia_escolar  date,
    data_ultima_vacinacao    date
);
CREATE INDEX IF NOT EXISTS dependente_funcionario ON kavro_rh.dependente (codigo_funcionario);

-- One allowed company per employee and company, one subordinate per manager
-- and subordinate: the windows tell a duplicate by these names.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'rh0586_0008') THEN
        ALTER TABLE kavro_rh.funcionario_empresa
            DROP CONSTRAINT IF EXISTS funcionario_empresa_codigo_funcionario_codigo_empresa_key;
        ALTER TABLE kavro_rh.funcionario_empresa
            ADD CONSTRAINT rh0586_0008 UNIQUE (codigo_funcionario, codigo_empresa);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'rh0487_0001') THEN
        ALTER TABLE kavro_rh.funcionario_subordinado
            RENAME CONSTRAINT funcionario_subordinado_pkey TO rh0487_0001;
    END IF;
END $$;
-- The subordinate window numbers its rows from this sequence.
CREATE SEQUENCE IF NOT EXISTS kavro_rh.sq_subordinado START 100001;

-- Copies the payroll data of one employee row onto another (identification,
-- bank, admission terms and calculation flags). The person, company, codes,
-- dates of admission and dismissal and the user rights of the destination
-- stay as they are.
CREATE OR REPLACE FUNCTION kavro_rh.pkg_funcionario__copiar_dados_funcionario(p_funcionario_origem numeric,
                                                                              p_funcionario_destino numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM kavro_rh.funcionario WHERE codigo_funcionario = p_funcionario_origem) THEN
        RAISE EXCEPTION 'Funcionário de origem % não encontrado.', p_funcionario_origem;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM kavro_rh.funcionario WHERE codigo_funcionario = p_funcionario_destino) THEN
        RAISE EXCEPTION 'Funcionário de destino % não encontrado.', p_funcionario_destino;
    END IF;
    UPDATE kavro_rh.funcionario d
       SET id_tipo_folha = o.id_tipo_folha,
           id_sindicato = o.id_sindicato,
           id_tipo_funcionario = o.id_tipo_funcionario,
           id_cargo = o.id_cargo,
           id_horario_trabalho = o.id_horario_trabalho,
           id_grau_instrucao = o.id_grau_instrucao,
           id_tipo_pagamento = o.id_tipo_pagamento,
           id_vinculo_empregaticio = o.id_vinculo_empregaticio,
           id_jornada_trabalho = o.id_jornada_trabalho,
           id_fpas = o.id_fpas,
           id_plano_saude = o.id_plano_saude,
           id_ocorrencia_sefip = o.id_ocorrencia_sefip,
           id_categoria_trabalhador = o.id_categoria_trabalhador,
           estagiario = o.estagiario,
           codigo_funcao = o.codigo_funcao,
           dias_primeiro_periodo = o.dias_primeiro_periodo,
           dias_prorrogacao = o.dias_prorrogacao,
           salario_contratual = o.salario_contratual,
           aprendiz = o.aprendiz,
           periodicidade_exame = o.periodicidade_exame,
           possui_adicional_periculosidad = o.possui_adicional_periculosidad,
           possui_adicional_insalubridade = o.possui_adicional_insalubridade,
           percentual_insalubridade = o.percentual_insalubridade,
           contribui_previdencia = o.contribui_previdencia,
           contribui_mensalidade = o.contribui_mensalidade,
           utiliza_vale_transporte = o.utiliza_vale_transporte,
           recebe_cesta_basica = o.recebe_cesta_basica,
           recebe_adiantamento_salarial = o.recebe_adiantamento_salarial,
           recebe_hora_extra = o.recebe_hora_extra,
           cartao_ponto_automatico = o.cartao_ponto_automatico,
           contribui_confederativa = o.contribui_confederativa,
           utiliza_vale_refeicao = o.utiliza_vale_refeicao,
           recebe_gratificacao_funcao = o.recebe_gratificacao_funcao,
           contribui_sindical = o.contribui_sindical
      FROM kavro_rh.funcionario o
     WHERE o.codigo_funcionario = p_funcionario_origem
       AND d.codigo_funcionario = p_funcionario_destino;
END
$$;
