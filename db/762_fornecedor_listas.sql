-- The supplier window's lists: the entity's bank accounts (own or of a
-- favoured party), occurrences and warehouses.

-- An account of the entity itself has no favoured party; name, account type
-- and whether it is another beneficiary's are kept on the row.
ALTER TABLE kavro_fin.conta_corrente_entidade ALTER COLUMN id_entidade_favorecido DROP NOT NULL;
ALTER TABLE kavro_fin.conta_corrente_entidade
    ADD COLUMN IF NOT EXISTS tipo_conta             numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS nome                   varchar(100),
    ADD COLUMN IF NOT EXISTS beneficiario_terceiro  numeric(1) DEFAULT 0;
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_conta_corrente_entidade START 100;

CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_ocorrencia_fornecedor;
CREATE TABLE IF NOT EXISTS kavro_mat.ocorrencia_fornecedor (
    id_ocorrencia_fornecedor  numeric(10) PRIMARY KEY,
    codigo_fornecedor         numeric(10) NOT NULL REFERENCES kavro_mat.fornecedor (codigo_fornecedor),
    usuario                   varchar(30),
    data_criacao              date,
    usuario_leitura           varchar(30),
    data_leitura              date,
    historico                 text
);

CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_id_armazem;
CREATE TABLE IF NOT EXISTS kavro_mat.armazem (
    id_armazem                numeric(10) PRIMARY KEY,
    codigo_fornecedor         numeric(10) NOT NULL REFERENCES kavro_mat.fornecedor (codigo_fornecedor),
    nome                      varchar(60),
    cep                       varchar(10),
    endereco                  varchar(100),
    bairro                    varchar(60),
    cidade                    varchar(60),
    estado                    char(2),
    fone                      varchar(20),
    unidade_medida            varchar(6),
    capacidade_armazenamento  numeric(15,3),
    observacao                varchar(1000)
);

-- Demo ----------------------------------------------------------------------------------------
UPDATE kavro_fin.conta_corrente_entidade c
   SET nome = f.razao_social, beneficiario_terceiro = 1, tipo_conta = 1
  FROM kavro_mat.fornecedor f
 WHERE f.id_entidade = c.id_entidade_favorecido AND c.nome IS NULL;
-- Paulista Grãos' own account, and an old one no longer used.
INSERT INTO kavro_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, id_entidade_favorecido,
    tipo_pessoa, cnpj_cpf, codigo_banco, codigo_agencia, digito_agencia, conta_corrente, digito_conta, ativa,
    tipo_conta, nome, beneficiario_terceiro) VALUES
    (7621, 7051, NULL, 'J', '11.222.333/0001-81', '237', '1234', '5', '998877', '1', 1, 1,
     'COMERCIAL PAULISTA DE GRÃOS LTDA', 0),
    (7622, 7051, NULL, 'J', '11.222.333/0001-81', '341', '0777', '1', '445566', '2', 0, 2,
     'COMERCIAL PAULISTA DE GRÃOS LTDA', 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.ocorrencia_fornecedor VALUES
    (7621, 7051, 'ANA', DATE '2026-10-05', 'BRUNO', DATE '2026-10-07', 'Entrega atrasada de milho, lote 44.')
ON CONFLICT DO NOTHING;
SELECT setval('kavro_mat.sq_ocorrencia_fornecedor', 7621);
INSERT INTO kavro_mat.armazem VALUES
    (7621, 7051, 'ARMAZÉM CENTRAL', '13010-111', 'ESTRADA DO CAPÃO', 'ZONA RURAL', 'CAMPINAS', 'SP', '(19) 3251-0000',
     'KG', 1500000, NULL)
ON CONFLICT DO NOTHING;
SELECT setval('kavro_mat.sq_id_armazem', 7621);
