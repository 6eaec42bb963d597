-- The sales agent's own window: the agent row's remaining columns, commission
-- and closing types, the agent's team and grouping, sectors of the sales
-- regions, the split of commission payments, and demo agents of every type.

ALTER TABLE kavro_fin.representante
    ADD COLUMN IF NOT EXISTS tipo_pessoa                   char(1),
    ADD COLUMN IF NOT EXISTS inscricao_estadual_rg         varchar(20),
    ADD COLUMN IF NOT EXISTS cep                           varchar(9),
    ADD COLUMN IF NOT EXISTS endereco                      varchar(100),
    ADD COLUMN IF NOT EXISTS numero                        varchar(10),
    ADD COLUMN IF NOT EXISTS bairro                        varchar(60),
    ADD COLUMN IF NOT EXISTS cidade                        varchar(60),
    ADD COLUMN IF NOT EXISTS uf                            varchar(2),
    ADD COLUMN IF NOT EXISTS caixa_postal                  varchar(10),
    ADD COLUMN IF NOT EXISTS fone                          varchar(20),
    ADD COLUMN IF NOT EXISTS fax                           varchar(20),
    ADD COLUMN IF NOT EXISTS fone_celular                  varchar(20),
    ADD COLUMN IF NOT EXISTS e_mail                        varchar(200),
    ADD COLUMN IF NOT EXISTS tipo_agente                   char(1) DEFAULT 'R',
    ADD COLUMN IF NOT EXISTS id_tipo_comissao              numeric(10),
    ADD COLUMN IF NOT EXISTS id_tipo_fechamento_comissao   numeric(10),
    ADD COLUMN IF NOT EXISTS recebe_comissao_equipe        numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS id_tipo_comissao_equipe       numeric(10),
    ADD COLUMN IF NOT EXISTS base_comissao_supervisor      char(1) DEFAULT 'C',
    ADD COLUMN IF NOT EXISTS data_alteracao_tipo_comissao  timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_altera_tipo_comissao  varchar(30),
    ADD COLUMN IF NOT EXISTS bloqueio_automatico           numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS verifica_limite_credito       numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS venda_padrao                  varchar(2) DEFAULT 'BA',
    ADD COLUMN IF NOT EXISTS venda_balcao                  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS venda_telefone                numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS venda_visita                  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desconto_promocional          numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desconto_concedido            numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desconto_especial             numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS percentual_limite_pedido      numeric(9,2) DEFAULT 20,
    ADD COLUMN IF NOT EXISTS codigo_conta_contabil         numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_objeto_custo           numeric(8),
    ADD COLUMN IF NOT EXISTS senha_pocket                  varchar(30),
    ADD COLUMN IF NOT EXISTS abatimento_automatico_tit     numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS acessar_cobranca              numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS participa_campanha_venda      numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS codigo_gerente                numeric(10),
    ADD COLUMN IF NOT EXISTS comissao                      numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS percentual_faturamento        numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS percentual_recebimento        numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS comissao_avista               numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS comissao_outros               numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS codigo_funcionario            numeric(10);
ALTER TABLE kavro_fin.cliente_representante ADD COLUMN IF NOT EXISTS atualizado numeric(1);
-- One agent row per entity.
CREATE UNIQUE INDEX IF NOT EXISTS representante_id_entidade ON kavro_fin.representante (id_entidade);

-- Commission types: composition (method 'S' standard, 'O' over price,
-- 'R' pass-through, any other margin) and when the commission is paid.
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_comissao (
    id_tipo_comissao   numeric(10) PRIMARY KEY,
    descricao          varchar(60) NOT NULL,
    composicao         char(1),
    comissao_fixa      numeric(9,2) DEFAULT 0,
    comissao_variavel  numeric(9,2) DEFAULT 0,
    faturamento        numeric(9,2) DEFAULT 0,
    liquidacao         numeric(9,2) DEFAULT 0
);
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_comissao_variavel (
    id_tipo_comissao_variavel  numeric(10) PRIMARY KEY,
    id_tipo_comissao           numeric(10) NOT NULL REFERENCES kavro_fin.tipo_comissao,
    tipo                       varchar(20),
    descricao                  varchar(60),
    faixa_inicial              numeric(9,2),
    faixa_final                numeric(9,2),
    premio                     numeric(9,2)
);
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_fechamento_comissao (
    id_tipo_fechamento_comissao  numeric(10) PRIMARY KEY,
    descricao                    varchar(60)
);

-- Wholesale (0) or retail (1) grouping of an agent: at most one row each.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_agrupamento_agente START 100001;
CREATE TABLE IF NOT EXISTS kavro_ven.agrupamento_agente (
    id_agrupamento_agente  numeric(10) PRIMARY KEY,
    codigo_representante   numeric(10) NOT NULL UNIQUE,
    tipo_agrupamento       numeric(1) NOT NULL
);

-- The sales team of a manager or supervisor.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_agente_vendedor START 100001;
CREATE TABLE IF NOT EXISTS kavro_fin.agente_vendedor (
    id_agente_vendedor    numeric(10) PRIMARY KEY,
    codigo_representante  numeric(10) NOT NULL,
    codigo_vendedor       numeric(10) NOT NULL
);

-- What the company requires of every agent.
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS regiao_venda_agente  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS agrupamento_agente   numeric(1) DEFAULT 0;
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS utiliza_comissao_variavel  numeric(1) DEFAULT 0;

-- Sales regions belong to sectors; an agent's region links are read through
-- the view with the names of both.
CREATE TABLE IF NOT EXISTS kavro_fin.setor_venda (
    sequencial_setor_venda  numeric(10) PRIMARY KEY,
    nome                    varchar(60)
);
ALTER TABLE kavro_fin.regiao_venda ADD COLUMN IF NOT EXISTS sequencial_setor_venda numeric(10);
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_regiao_representante START 100001;
CREATE OR REPLACE VIEW kavro_ven.v_regiao_representante AS
SELECT RR.sequencial_regiao_representant, RR.sequencial_regiao_venda, RR.codigo_representante,
       RV.sequencial_setor_venda, SV.nome AS nome_setor, RV.nome AS nome_regiao
  FROM kavro_fin.regiao_representante RR
  LEFT JOIN kavro_fin.regiao_venda RV ON RV.sequencial_regiao_venda = RR.sequencial_regiao_venda
  LEFT JOIN kavro_fin.setor_venda SV ON SV.sequencial_setor_venda = RV.sequencial_setor_venda;

-- How an agent's commission payment is split between payees, per company.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_criterio_pagamento_comissao START 100001;
CREATE TABLE IF NOT EXISTS kavro_fin.criterio_pagamento_comissao (
    id_criterio_pagamento_comissao  numeric(10) PRIMARY KEY,
    codigo_representante            numeric(10) NOT NULL,
    sequencial_especie_titulo       numeric(6),
    percentual_pagamento            numeric(9,2) NOT NULL DEFAULT 0,
    id_entidade                     numeric(10),
    codigo_empresa                  numeric(4) NOT NULL
);


-- Demo rows ------------------------------------------------------------------------------------
INSERT INTO kavro_fin.tipo_comissao (id_tipo_comissao, descricao, composicao, comissao_fixa, comissao_variavel,
    faturamento, liquidacao) VALUES
    (7701, 'PADRÃO 3%', 'S', 3, 0, 50, 50),
    (7702, 'REPASSE EQUIPE', 'R', 1, 0, 0, 100),
    (7703, 'EQUIPE PADRÃO', 'S', 1, 0.5, 100, 0),
    (7704, 'MARGEM', 'M', 0, 4, 0, 100)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.tipo_comissao_variavel (id_tipo_comissao_variavel, id_tipo_comissao, tipo, descricao,
    faixa_inicial, faixa_final, premio) VALUES
    (7701, 7703, 'META', 'META DO MÊS', 0, 90, 0),
    (7702, 7703, 'META', 'META ATINGIDA', 90, 999, 0.5)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.tipo_fechamento_comissao (id_tipo_fechamento_comissao, descricao) VALUES
    (7701, 'MENSAL'), (7702, 'QUINZENAL')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.setor_venda (sequencial_setor_venda, nome) VALUES
    (7701, 'SETOR CAPITAL'), (7702, 'SETOR INTERIOR')
ON CONFLICT DO NOTHING;
UPDATE kavro_fin.regiao_venda SET sequencial_setor_venda = 7701 WHERE sequencial_regiao_venda IN (7151, 7201);
UPDATE kavro_fin.regiao_venda SET sequencial_setor_venda = 7702 WHERE sequencial_regiao_venda = 7202;
INSERT INTO kavro_fin.regiao_venda (sequencial_regiao_venda, nome, sequencial_setor_venda) VALUES
    (7703, 'VALE DO PARAÍBA', 7702)
ON CONFLICT DO NOTHING;

-- Agents 7701-7710, one of each type. The manager (7701) receives team
-- commission; the salesman (7703) serves regions 7201 and 7703, with a
-- customer excluded and blocked customers around it.
INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, nome, fantasia, data_cadastro,
    usuario, aprovacao, ativa) VALUES
    (7701, 7701, 'F', '777.701.013-10', 'GERALDO NUNES', 'GERALDO', DATE '2023-01-10', 'ANA', 'S', 1),
    (7702, 7702, 'F', '777.702.013-73', 'SUELI PRADO', 'SUELI', DATE '2023-01-10', 'ANA', 'S', 1),
    (7703, 7703, 'F', '777.703.013-27', 'VALTER COSTA', 'VALTER', DATE '2023-01-10', 'ANA', 'S', 1),
    (7704, 7704, 'J', '77.704.990/0001-73', 'REPRESENTAÇÕES ALVORADA LTDA', 'ALVORADA', DATE '2023-01-10', 'ANA', 'S', 1),
    (7705, 7705, 'J', '77.705.990/0001-98', 'FILIAL NORTE DISTRIBUIÇÃO', 'FILIAL NORTE', DATE '2023-01-10', 'ANA', 'S', 1),
    (7706, 7706, 'F', '777.706.013-98', 'PAULA SOARES', 'PAULA', DATE '2023-01-10', 'ANA', 'S', 1),
    (7707, 7707, 'F', '777.707.013-41', 'TIAGO MELO', 'TIAGO', DATE '2023-01-10', 'ANA', 'S', 1),
    (7708, 7708, 'F', '777.708.013-03', 'MARINA DIAS', 'MARINA', DATE '2023-01-10', 'ANA', 'S', 1),
    (7709, 7709, 'F', '777.709.013-59', 'OTÁVIO LEMOS', 'OTÁVIO', DATE '2023-01-10', 'ANA', 'S', 1),
    (7710, 7710, 'F', '777.710.013-00', 'ALICE MOURA', 'ALICE', DATE '2023-01-10', 'ANA', 'S', 1),
    (7711, 7711, 'F', '777.711.013-64', 'NOVO AGENTE SEM CADASTRO', 'NOVO AGENTE', DATE '2023-01-10', 'ANA', 'S', 1)
ON CONFLICT DO NOTHING;
UPDATE kavro_ven.entidade SET cep = '01001-000', endereco = 'PRAÇA DA SÉ', numero = '100', bairro = 'SÉ',
       cidade = 'SÃO PAULO', uf = 'SP'
 WHERE id_entidade BETWEEN 7701 AND 7711 AND cep IS NULL;
INSERT INTO kavro_fin.representante (codigo_representante, id_entidade, tipo_pessoa, cgc_cpf, razao_social,
    nome_fantasia, tipo_agente, id_tipo_comissao, id_tipo_fechamento_comissao, recebe_comissao_equipe,
    id_tipo_comissao_equipe, base_comissao_supervisor, codigo_gerente, fone, fone_celular, e_mail, senha_pocket) VALUES
    (7701, 7701, 'F', '777.701.013-10', 'GERALDO NUNES', 'GERALDO', 'G', 7701, 7701, 1, 7703, 'C', NULL, '(11) 3333-0001', NULL, 'geraldo@demo.com.br', 'g3r4ld0'),
    (7702, 7702, 'F', '777.702.013-73', 'SUELI PRADO', 'SUELI', 'S', 7701, 7701, 0, NULL, 'C', 7701, '(11) 3333-0002', NULL, NULL, NULL),
    (7703, 7703, 'F', '777.703.013-27', 'VALTER COSTA', 'VALTER', 'V', 7701, 7702, 0, NULL, 'C', 7702, '(11) 3333-0003', '(11) 98888-0003', 'valter@demo.com.br', 'v4lt3r'),
    (7704, 7704, 'J', '77.704.990/0001-73', 'REPRESENTAÇÕES ALVORADA LTDA', 'ALVORADA', 'R', 7704, NULL, 0, NULL, 'C', NULL, NULL, NULL, NULL, NULL),
    (7705, 7705, 'J', '77.705.990/0001-98', 'FILIAL NORTE DISTRIBUIÇÃO', 'FILIAL NORTE', 'D', NULL, NULL, 0, NULL, 'C', NULL, NULL, NULL, NULL, NULL),
    (7706, 7706, 'F', '777.706.013-98', 'PAULA SOARES', 'PAULA', 'P', NULL, NULL, 0, NULL, 'C', NULL, '(11) 3333-0006', '(11) 98888-0006', 'paula@demo.com.br', NULL),
    (7707, 7707, 'F', '777.707.013-41', 'TIAGO MELO', 'TIAGO', 'T', NULL, NULL, 0, NULL, 'C', NULL, NULL, NULL, NULL, NULL),
    (7708, 7708, 'F', '777.708.013-03', 'MARINA DIAS', 'MARINA', 'M', NULL, NULL, 0, NULL, 'C', NULL, NULL, NULL, NULL, NULL),
    (7709, 7709, 'F', '777.709.013-59', 'OTÁVIO LEMOS', 'OTÁVIO', 'O', NULL, NULL, 0, NULL, 'C', NULL, NULL, NULL, NULL, NULL),
    (7710, 7710, 'F', '777.710.013-00', 'ALICE MOURA', 'ALICE', 'A', NULL, NULL, 0, NULL, 'C', NULL, NULL, NULL, NULL, NULL)
ON CONFLICT DO NOTHING;
UPDATE kavro_fin.representante SET tipo_agente = 'R' WHERE tipo_agente IS NULL;
INSERT INTO kavro_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade)
SELECT 7700 + e.n, 7700 + e.n, 102 FROM generate_series(1, 10) AS e(n)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.agente_vendedor (id_agente_vendedor, codigo_representante, codigo_vendedor) VALUES
    (7701, 7701, 7702), (7702, 7702, 7703)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.agrupamento_agente (id_agrupamento_agente, codigo_representante, tipo_agrupamento) VALUES
    (7701, 7701, 0), (7702, 7703, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.hist_bloqueio_representante (id_historico_bloqueio, codigo_representante, tipo, data, motivo,
    usuario) VALUES
    (7701, 7703, 'B', TIMESTAMP '2025-03-01 09:00:00', 'DOCUMENTAÇÃO PENDENTE', 'BRUNO'),
    (7702, 7703, 'D', TIMESTAMP '2025-03-15 17:00:00', 'DOCUMENTAÇÃO ENTREGUE', 'BRUNO')
ON CONFLICT DO NOTHING;
-- Valter pays 60 % of company 1's commission to himself and 40 % to a supplier.
INSERT INTO kavro_fin.criterio_pagamento_comissao (id_criterio_pagamento_comissao, codigo_representante,
    sequencial_especie_titulo, percentual_pagamento, id_entidade, codigo_empresa) VALUES
    (7701, 7703, NULL, 60, 7703, 1),
    (7702, 7703, NULL, 40, 7051, 1)
ON CONFLICT DO NOTHING;

-- Regions: Valter serves 7201 (Grande São Paulo) and 7703; Alvorada 7202.
INSERT INTO kavro_fin.regiao_representante (sequencial_regiao_representant, sequencial_regiao_venda,
    codigo_representante) VALUES
    (7701, 7201, 7703), (7702, 7703, 7703), (7703, 7202, 7704), (7704, 7201, 7704)
ON CONFLICT DO NOTHING;

-- Customers of the regions: 7711, 7712 and 7716 in 7201, 7713 (blocked) and 7714
-- (blocked, then released) in 7703, 7715 in 7202 only.
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, tipo_pessoa, codigo_cidade, fone,
    e_mail, endereco, bairro, cep, sequencial_regiao_venda) VALUES
    (7711, 'PADARIA PÃO QUENTE LTDA', 'PÃO QUENTE', '22.333.444/0001-05', 'J', 1, '(11) 4000-7711', 'compras@paoquente.com.br', 'RUA AURORA', 'CENTRO', '01209-000', 7201),
    (7712, 'AÇOUGUE BOI NOBRE LTDA', 'BOI NOBRE', '33.444.555/0001-06', 'J', 1, '(11) 4000-7712', NULL, 'RUA DO GADO', 'MOOCA', '03101-000', 7201),
    (7713, 'EMPÓRIO VALE VERDE LTDA', 'VALE VERDE', '44.555.666/0001-07', 'J', 2, '(12) 4000-7713', NULL, 'AV. PARAÍBA', 'CENTRO', '12200-000', 7703),
    (7714, 'MERCADINHO SÃO JOSÉ LTDA', 'SÃO JOSÉ', '55.666.777/0001-08', 'J', 2, '(12) 4000-7714', NULL, 'RUA SÃO JOSÉ', 'VILA', '12210-000', 7703),
    (7715, 'SUPERMERCADO INTERIOR LTDA', 'INTERIOR', '66.777.888/0001-09', 'J', 2, '(19) 4000-7715', NULL, 'RUA CAMPINAS', 'CENTRO', '13010-000', 7202),
    (7716, 'QUITANDA BOM PREÇO LTDA', 'BOM PREÇO', '77.888.999/0001-10', 'J', 1, '(11) 4000-7716', NULL, 'RUA VERGUEIRO', 'LIBERDADE', '01504-000', 7201)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, motivo, tipo, codigo_cliente, usuario)
VALUES
    (771301, TIMESTAMP '2025-05-02 09:00:00', 'INADIMPLÊNCIA', 'B', 7713, 'BRUNO'),
    (771401, TIMESTAMP '2025-05-02 09:00:00', 'INADIMPLÊNCIA', 'B', 7714, 'BRUNO'),
    (771402, TIMESTAMP '2025-06-02 09:00:00', 'ACORDO FIRMADO', 'D', 7714, 'BRUNO')
ON CONFLICT DO NOTHING;
-- Valter serves 7716 and 7711 (not updated on the handheld: red), excluded 7712 last year.
INSERT INTO kavro_fin.cliente_representante (id_cliente_representante, codigo_cliente, codigo_representante,
    periodicidade_visita, data_exclusao, usuario_exclusao, atualizado) VALUES
    (7701, 7716, 7703, 'S', NULL, NULL, 0),
    (7702, 7711, 7703, 'S', NULL, NULL, 1),
    (7703, 7712, 7703, 'S', TIMESTAMP '2025-08-01 10:00:00', 'BRUNO', 0),
    (7704, 7715, 7704, 'S', NULL, NULL, 0)
ON CONFLICT DO NOTHING;
