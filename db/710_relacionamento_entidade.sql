-- The role windows of an entity: the one role link per entity and role,
-- the cooperative member and livestock assessor rows with their look-up
-- tables. The tables themselves were created with the entity registry
-- (705); here they get the columns their windows keep.

-- One role link per entity and role type: the role windows only add a
-- missing one, and two workstations saving the same new role at once are
-- kept apart by this key.
CREATE UNIQUE INDEX IF NOT EXISTS relacionamento_entidade_papel
    ON kavro_ven.relacionamento_entidade (id_entidade, id_tipo_entidade);

-- The ledger accounts' classification, shown by the member's account look-up.
ALTER TABLE kavro_fis.conta_contabil ADD COLUMN IF NOT EXISTS classificacao varchar(30);

-- Cooperative members.
CREATE SEQUENCE IF NOT EXISTS kavro_coop.sq_cooperado START 1001;
ALTER TABLE kavro_coop.cooperado
    ADD COLUMN IF NOT EXISTS codigo_cooperado           numeric(10),
    ADD COLUMN IF NOT EXISTS data_admissao              date,
    ADD COLUMN IF NOT EXISTS data_desligamento          date,
    ADD COLUMN IF NOT EXISTS sequencial_transportadora  numeric(10),
    ADD COLUMN IF NOT EXISTS tipo_carreto               char(1),
    ADD COLUMN IF NOT EXISTS codigo_antigo              varchar(20),
    ADD COLUMN IF NOT EXISTS fornecedor_nao_cooperado   numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS forma_pagamento            char(1),
    ADD COLUMN IF NOT EXISTS codigo_banco               numeric(4),
    ADD COLUMN IF NOT EXISTS codigo_agencia             varchar(10),
    ADD COLUMN IF NOT EXISTS agencia                    varchar(40),
    ADD COLUMN IF NOT EXISTS conta_corrente             varchar(20),
    ADD COLUMN IF NOT EXISTS codigo_conta_contabil      numeric(10),
    ADD COLUMN IF NOT EXISTS favorecido                 varchar(100),
    ADD COLUMN IF NOT EXISTS numero_matricula           varchar(20),
    ADD COLUMN IF NOT EXISTS numero_livro               varchar(20),
    ADD COLUMN IF NOT EXISTS numero_folha               varchar(20),
    ADD COLUMN IF NOT EXISTS valor_cota_capital_social  numeric(15,2),
    ADD COLUMN IF NOT EXISTS observacao                 varchar(2000),
    ADD COLUMN IF NOT EXISTS tipo_pessoa                char(1);
CREATE UNIQUE INDEX IF NOT EXISTS cooperado_entidade ON kavro_coop.cooperado (id_entidade);

-- Livestock assessors: the commission type and the way it is closed.
CREATE SEQUENCE IF NOT EXISTS kavro_pec.sq_assessor_pecuario START 1001;
CREATE TABLE IF NOT EXISTS kavro_pec.tipo_comissao (
    id_tipo_comissao  numeric(10) PRIMARY KEY,
    descricao         varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_fechamento_comissao (
    id_tipo_fechamento_comissao  numeric(10) PRIMARY KEY,
    descricao                    varchar(60) NOT NULL
);
ALTER TABLE kavro_pec.assessor_pecuario
    ADD COLUMN IF NOT EXISTS id_tipo_comissao             numeric(10),
    ADD COLUMN IF NOT EXISTS id_tipo_fechamento_comissao  numeric(10);
CREATE UNIQUE INDEX IF NOT EXISTS assessor_pecuario_entidade ON kavro_pec.assessor_pecuario (id_entidade);

-- Demo: commission types, closing types, and a farmer (7101) who is a
-- cooperative member paid by bank deposit and a livestock assessor.
INSERT INTO kavro_pec.tipo_comissao (id_tipo_comissao, descricao) VALUES
    (1, 'Por cabeça'), (2, 'Percentual sobre o valor'), (3, 'Valor fixo por lote')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.tipo_fechamento_comissao (id_tipo_fechamento_comissao, descricao) VALUES
    (1, 'Mensal'), (2, 'Quinzenal'), (3, 'Por embarque')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, rg_inscricao, numero_rg,
    nome, endereco, numero, bairro, cidade, uf, cep, id_pais, data_nascimento, data_cadastro, usuario, aprovacao,
    ativa, simples_nacional, nao_contribuinte_icms, parte_relacionada, regime_especial, documento_temporario) VALUES
    (7101, 7101, 'F', '529.982.247-25', 'ISENTO', '23.456.789-0', 'JOÃO BATISTA FERREIRA', 'ESTRADA DO CAPÃO',
     'S/N', 'ZONA RURAL', 'CAMPINAS', 'SP', '13010-111', 1, DATE '1968-08-03', DATE '2024-01-15', 'ANA', 'S',
     1, 0, 0, 0, 0, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_coop.cooperado (id_cooperado, codigo_cooperado, id_entidade, data_admissao, tipo_carreto,
    fornecedor_nao_cooperado, forma_pagamento, codigo_banco, codigo_agencia, agencia, conta_corrente,
    codigo_conta_contabil, favorecido, numero_matricula, numero_livro, numero_folha, valor_cota_capital_social,
    tipo_pessoa) VALUES
    (710001, 7101, 7101, DATE '2024-02-01', 'C', 0, 'B', 1, '1234', 'CAMPINAS CENTRO', '45678-9', 1008,
     'JOÃO BATISTA FERREIRA', '0715', '3', '42', 25000.00, 'F')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pec.assessor_pecuario (id_assessor_pecuario, id_entidade, id_tipo_comissao,
    id_tipo_fechamento_comissao) VALUES
    (710001, 7101, 1, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade) VALUES
    (710001, 7101, 109), (710002, 7101, 106)
ON CONFLICT DO NOTHING;
