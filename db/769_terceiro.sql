-- The contractor role (employee rows of TIPO 'TR'): personal and commercial
-- references, and the transport-block history of the person's vehicles
-- (written outside the system). Demo: Marcos, a contractor driver of
-- company 1 who owns a vehicle.

CREATE SEQUENCE IF NOT EXISTS kavro_rh.sq_funcionario_referencia START 1;
CREATE TABLE IF NOT EXISTS kavro_rh.funcionario_referencia (
    id_funcionario_referencia  numeric(10) PRIMARY KEY,
    codigo_funcionario         numeric(10) NOT NULL REFERENCES kavro_rh.funcionario ON DELETE CASCADE,
    referencia                 char(1) NOT NULL DEFAULT 'P' CHECK (referencia IN ('P', 'C')),
    nome                       varchar(100),
    fone1                      varchar(20),
    fone2                      varchar(20),
    observacao                 varchar(2000)
);
CREATE INDEX IF NOT EXISTS funcionario_referencia_funcionario ON kavro_rh.funcionario_referencia (codigo_funcionario);

CREATE TABLE IF NOT EXISTS kavro_fis.historico_bloqueio_transporte (
    id_historico_bloqueio_transp  numeric(10) PRIMARY KEY,
    codigo_equipamento            numeric(10),
    id_entidade                   numeric(10) NOT NULL,
    data_historico_bloqueio       date,
    data_criacao                  timestamp(0),
    usuario_criacao               varchar(30),
    situacao                      char(1),
    motivo                        varchar(400)
);
CREATE INDEX IF NOT EXISTS historico_bloqueio_transporte_entidade
    ON kavro_fis.historico_bloqueio_transporte (id_entidade);

INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, rg_inscricao, numero_rg,
    nome, endereco, numero, bairro, cidade, uf, cep, id_pais, fone, data_nascimento, data_cadastro,
    usuario, aprovacao, ativa, simples_nacional, nao_contribuinte_icms, parte_relacionada, regime_especial,
    documento_temporario) VALUES
    (7691, 7691, 'F', '390.533.447-05', 'ISENTO', '31.222.444-1', 'MARCOS TERCEIRO DE ALMEIDA', 'ESTRADA DO PINHAL',
     '900', 'ZONA RURAL', 'CAMPINAS', 'SP', '13010-111', 1, '(19) 99123-4567', DATE '1979-08-21', DATE '2025-02-01',
     'ANA', 'S', 1, 0, 0, 0, 0, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade) VALUES
    (769101, 7691, 110)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, nome, tipo, situacao, sexo,
    data_nascimento, nome_mae, cnh, codigo_funcao, referencia_numerica, situacao_bloqueio) VALUES
    (7691, 7691, 1, 'MARCOS TERCEIRO DE ALMEIDA', 'TR', 'A', 'M', DATE '1979-08-21', 'ROSA DE ALMEIDA', '04512345678',
     2, 7691, 'B')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fro.proprietario (id_proprietario, cnpj_cpf)
SELECT 7691, '390.533.447-05'
WHERE NOT EXISTS (SELECT 1 FROM kavro_fro.proprietario WHERE id_proprietario = 7691);
INSERT INTO kavro_rh.funcionario_referencia (id_funcionario_referencia, codigo_funcionario, referencia, nome, fone1,
    observacao) VALUES
    (769101, 7691, 'P', 'JOSÉ ALMEIDA', '(19) 3251-0001', 'Irmão')
ON CONFLICT DO NOTHING;
SELECT setval('kavro_rh.sq_funcionario_referencia', 769101);
INSERT INTO kavro_fis.historico_bloqueio_transporte (id_historico_bloqueio_transp, id_entidade, data_historico_bloqueio,
    data_criacao, usuario_criacao, situacao, motivo) VALUES
    (769101, 7691, DATE '2025-06-02', TIMESTAMP '2025-06-02 08:00:00', 'ANA', 'D', 'Documentação regularizada'),
    (769102, 7691, DATE '2025-11-20', TIMESTAMP '2025-11-20 17:30:00', 'ANA', 'B', 'Licenciamento vencido')
ON CONFLICT DO NOTHING;
