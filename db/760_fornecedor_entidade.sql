-- The supplier role of an entity: its situation and entity, and demo bank
-- accounts of favoured parties (the table is in 050_cadastros.sql).

ALTER TABLE kavro_mat.fornecedor
    ADD COLUMN IF NOT EXISTS situacao       char(1) DEFAULT 'A',
    ADD COLUMN IF NOT EXISTS id_entidade    numeric(10),
    ADD COLUMN IF NOT EXISTS nome_fantasia  varchar(100);

-- Demo: entities of the payables demo suppliers; Maria Oliveira's entity is
-- inactive, and supplier 20 is itself inactive.
INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, nome, ativa) VALUES
    (7601, 7601, 'Distribuidora Aurora Ltda', 1),
    (7602, 7602, 'Transportes Boa Viagem Ltda', 1),
    (7603, 7603, 'Maria Oliveira', 0)
ON CONFLICT DO NOTHING;
UPDATE kavro_mat.fornecedor SET id_entidade = 7601, nome_fantasia = 'Aurora' WHERE codigo_fornecedor = 10;
UPDATE kavro_mat.fornecedor SET id_entidade = 7602, nome_fantasia = 'Boa Viagem' WHERE codigo_fornecedor = 11;
UPDATE kavro_mat.fornecedor SET id_entidade = 7603 WHERE codigo_fornecedor = 17;
INSERT INTO kavro_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc, situacao) VALUES
    (20, 'Comércio Parado Ltda', 'J', '55.666.777/0001-05', 'I')
ON CONFLICT DO NOTHING;

-- Aurora pays Boa Viagem into this account.
INSERT INTO kavro_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, id_entidade_favorecido,
    tipo_pessoa, cnpj_cpf, codigo_banco, codigo_agencia, digito_agencia, conta_corrente, digito_conta) VALUES
    (1, 7601, 7602, 'J', '33.444.555/0001-09', '237', '2020', '5', '778899', '0')
ON CONFLICT DO NOTHING;
