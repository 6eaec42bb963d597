-- The entity registry: the entity row with its identification, address and
-- contact columns, its e-mail and phone lists, the role types and the rows
-- that say which roles an entity holds, the users' entity set-up rights, and
-- the configuration the entity window reads.

CREATE SCHEMA IF NOT EXISTS kavro_coop;
CREATE SCHEMA IF NOT EXISTS kavro_fro;

-- Countries.
CREATE TABLE IF NOT EXISTS kavro_fis.pais (
    id_pais      numeric(10) PRIMARY KEY,
    codigo_pais  numeric(6) NOT NULL UNIQUE,
    descricao    varchar(60) NOT NULL
);

-- The entity row ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_entidade START 10001;

ALTER TABLE kavro_ven.entidade
    ADD COLUMN IF NOT EXISTS tipo_entidade                 char(1),
    ADD COLUMN IF NOT EXISTS cpf_cnpj                      varchar(20),
    ADD COLUMN IF NOT EXISTS rg_inscricao                  varchar(20),
    ADD COLUMN IF NOT EXISTS numero_rg                     varchar(20),
    ADD COLUMN IF NOT EXISTS inscricao_municipal           varchar(20),
    ADD COLUMN IF NOT EXISTS fantasia                      varchar(100),
    ADD COLUMN IF NOT EXISTS endereco                      varchar(100),
    ADD COLUMN IF NOT EXISTS numero                        varchar(10),
    ADD COLUMN IF NOT EXISTS complemento_endereco          varchar(60),
    ADD COLUMN IF NOT EXISTS bairro                        varchar(60),
    ADD COLUMN IF NOT EXISTS cidade                        varchar(60),
    ADD COLUMN IF NOT EXISTS uf                            varchar(2),
    ADD COLUMN IF NOT EXISTS cep                           varchar(9),
    ADD COLUMN IF NOT EXISTS caixa_postal                  varchar(10),
    ADD COLUMN IF NOT EXISTS id_pais                       numeric(10),
    ADD COLUMN IF NOT EXISTS e_mail                        varchar(200),
    ADD COLUMN IF NOT EXISTS fone                          varchar(20),
    ADD COLUMN IF NOT EXISTS fax                           varchar(20),
    ADD COLUMN IF NOT EXISTS celular                       varchar(20),
    ADD COLUMN IF NOT EXISTS contato                       varchar(150),
    ADD COLUMN IF NOT EXISTS observacao                    varchar(2000),
    ADD COLUMN IF NOT EXISTS codigo_antigo                 varchar(20),
    ADD COLUMN IF NOT EXISTS data_nascimento               date,
    ADD COLUMN IF NOT EXISTS data_cadastro                 date,
    ADD COLUMN IF NOT EXISTS usuario                       varchar(30),
    ADD COLUMN IF NOT EXISTS aprovacao                     char(1),
    ADD COLUMN IF NOT EXISTS data_validade                 date,
    ADD COLUMN IF NOT EXISTS id_setup_tipo_cadastro        numeric(10),
    ADD COLUMN IF NOT EXISTS ierg                          varchar(20),
    ADD COLUMN IF NOT EXISTS comissao                      numeric(9,4),
    ADD COLUMN IF NOT EXISTS senha_email_remetente         varchar(200),
    ADD COLUMN IF NOT EXISTS simples_nacional              numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS nao_contribuinte_icms         numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS parte_relacionada             numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS regime_especial               numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS documento_temporario          numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS codigo_cnae                   varchar(10),
    ADD COLUMN IF NOT EXISTS data_bloqueio_desbloqueio     timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_bloqueio_desbloqueio  varchar(30);

-- A typed entity needs its document: the window maps this constraint, by its
-- name, to "O campo CPF/CNPJ não pode ser nulo.". Rows of other areas that
-- know only the entity's name (no person type) are left alone.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'VEN0580_0009') THEN
        ALTER TABLE kavro_ven.entidade ADD CONSTRAINT "VEN0580_0009"
            CHECK (tipo_entidade IS NULL OR cpf_cnpj IS NOT NULL);
    END IF;
END
$$;
-- The duplicate check compares documents by their digits (typed with or
-- without the mask's punctuation).
CREATE INDEX IF NOT EXISTS entidade_cpf_cnpj_digitos
    ON kavro_ven.entidade ((regexp_replace(cpf_cnpj, '[^0-9]', '', 'g')));

-- E-mail rows (the table itself belongs to the notifications' file) and phone rows.
ALTER TABLE kavro_ven.entidade_email ALTER COLUMN tipo_mail SET DEFAULT 'FA';
SELECT setval('kavro_ven.sq_entidade_email',
              GREATEST((SELECT max(id_entidade_email) FROM kavro_ven.entidade_email), 1)::bigint);

CREATE OR REPLACE VIEW kavro_ven.v_tipo_email (codigo, descricao) AS
    VALUES ('FA'::varchar(2), 'Faturamento'::varchar(40)),
           ('FI', 'Financeiro'),
           ('CP', 'Compras'),
           ('CO', 'Comercial'),
           ('NF', 'Nota Fiscal Eletrônica'),
           ('OU', 'Outros');

CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_telefone_entidade;
CREATE TABLE IF NOT EXISTS kavro_ven.telefone_entidade (
    id_telefone_entidade  numeric(10) PRIMARY KEY,
    id_entidade           numeric(10) NOT NULL REFERENCES kavro_ven.entidade,
    tipo_telefone         varchar(2) NOT NULL,
    ddi                   numeric(4),
    ddd                   numeric(4),
    numero_telefone       numeric(12)
);

-- Roles ---------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS kavro_ven.tipo_entidade (
    id_tipo_entidade      numeric(10) PRIMARY KEY,
    codigo_tipo_entidade  numeric(4) NOT NULL UNIQUE,
    descricao             varchar(40) NOT NULL,
    ativado               numeric(1) DEFAULT 1
);
-- The windows find a role by its code; the ids differ from the codes on purpose.
INSERT INTO kavro_ven.tipo_entidade (id_tipo_entidade, codigo_tipo_entidade, descricao) VALUES
    (101, 1, 'Cliente'), (102, 2, 'Agente'), (103, 3, 'Fornecedor'), (104, 4, 'Transportadora'),
    (105, 5, 'Pecuarista'), (106, 6, 'Assessor Pecuário'), (107, 7, 'Funcionário'),
    (109, 9, 'Cooperado'), (110, 10, 'Terceiro')
ON CONFLICT DO NOTHING;

CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_relacionamento_entidade START 1001;
CREATE TABLE IF NOT EXISTS kavro_ven.relacionamento_entidade (
    id_relacionamento_entidade  numeric(10) PRIMARY KEY,
    id_entidade                 numeric(10) NOT NULL REFERENCES kavro_ven.entidade,
    id_tipo_entidade            numeric(10) NOT NULL REFERENCES kavro_ven.tipo_entidade
);

-- The roles a login may register, approve or fully maintain.
CREATE TABLE IF NOT EXISTS kavro_ven.setup_entidade (
    id_setup_entidade  numeric(10) PRIMARY KEY,
    username           varchar(30) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_ven.item_setup_entidade (
    id_setup_entidade    numeric(10) NOT NULL REFERENCES kavro_ven.setup_entidade,
    id_tipo_entidade     numeric(10) NOT NULL REFERENCES kavro_ven.tipo_entidade,
    permissao_cadastro   numeric(1) DEFAULT 0,
    permissao_aprovacao  numeric(1) DEFAULT 0,
    permissao_full       numeric(1) DEFAULT 0,
    altera_cpf_cnpj      numeric(1) DEFAULT 0,
    PRIMARY KEY (id_setup_entidade, id_tipo_entidade)
);

-- The role tables repeat the entity's identification and address; the
-- entity save copies them again into every role the entity holds.
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS razao_social    varchar(100),
    ADD COLUMN IF NOT EXISTS nome_fantazia   varchar(100),
    ADD COLUMN IF NOT EXISTS caixa_postal    varchar(10),
    ADD COLUMN IF NOT EXISTS e_mail          varchar(200),
    ADD COLUMN IF NOT EXISTS fone            varchar(20),
    ADD COLUMN IF NOT EXISTS fax             varchar(20),
    ADD COLUMN IF NOT EXISTS codigo_cidade   numeric(8),
    ADD COLUMN IF NOT EXISTS origem          char(1),
    ADD COLUMN IF NOT EXISTS tipo_troca      varchar(2),
    ADD COLUMN IF NOT EXISTS limite_credito  numeric(15,2),
    ADD COLUMN IF NOT EXISTS data_cadastro   date;

ALTER TABLE kavro_mat.fornecedor
    ADD COLUMN IF NOT EXISTS situacao            char(1) DEFAULT 'A',
    ADD COLUMN IF NOT EXISTS id_entidade         numeric(10),
    ADD COLUMN IF NOT EXISTS nome_fantasia       varchar(100),
    ADD COLUMN IF NOT EXISTS inscricao_estadual  varchar(20),
    ADD COLUMN IF NOT EXISTS caixa_postal        varchar(10),
    ADD COLUMN IF NOT EXISTS e_mail              varchar(200),
    ADD COLUMN IF NOT EXISTS fax                 varchar(20);

ALTER TABLE kavro_rh.funcionario
    ADD COLUMN IF NOT EXISTS tipo                         varchar(2) DEFAULT 'PR',
    ADD COLUMN IF NOT EXISTS situacao                     char(1) DEFAULT 'A',
    ADD COLUMN IF NOT EXISTS data_nascimento              date,
    ADD COLUMN IF NOT EXISTS data_demissao                date,
    ADD COLUMN IF NOT EXISTS nome_mae                     varchar(100),
    ADD COLUMN IF NOT EXISTS numero_pis                   varchar(20),
    ADD COLUMN IF NOT EXISTS fone                         varchar(20),
    ADD COLUMN IF NOT EXISTS permite_incluir_agente       numeric(1),
    ADD COLUMN IF NOT EXISTS permite_bloquear_entidade    numeric(1),
    ADD COLUMN IF NOT EXISTS permite_desbloquear_entidade numeric(1);

-- The sales agent as an entity role (the receivables' own list of agents is
-- kavro_ven.representante).
CREATE TABLE IF NOT EXISTS kavro_fin.representante (
    codigo_representante   numeric(10) PRIMARY KEY,
    id_entidade            numeric(10),
    tipo_pessoa            char(1),
    cgc_cpf                varchar(20),
    inscricao_estadual_rg  varchar(20),
    razao_social           varchar(100),
    nome_fantasia          varchar(100),
    cep                    varchar(9),
    endereco               varchar(100),
    numero                 varchar(10),
    bairro                 varchar(60),
    cidade                 varchar(60),
    uf                     varchar(2),
    caixa_postal           varchar(10),
    e_mail                 varchar(200),
    fone                   varchar(20),
    fax                    varchar(20),
    fone_celular           varchar(20)
);

CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_transportadora START 1001;
CREATE TABLE IF NOT EXISTS kavro_ven.transportadora (
    sequencial_transportadora  numeric(10) NOT NULL,
    id_entidade                numeric(10) NOT NULL,
    razao_social               varchar(100),
    endereco                   varchar(100),
    numero                     varchar(10),
    bairro                     varchar(60),
    cidade                     varchar(60),
    cep                        varchar(9),
    uf                         varchar(2),
    cgc                        varchar(20),
    inscricao_estadual         varchar(20),
    telefone                   varchar(20),
    fax                        varchar(20),
    PRIMARY KEY (sequencial_transportadora, id_entidade)
);

CREATE TABLE IF NOT EXISTS kavro_coop.cooperado (
    id_cooperado  numeric(10) PRIMARY KEY,
    id_entidade   numeric(10) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_pec.assessor_pecuario (
    id_assessor_pecuario  numeric(10) PRIMARY KEY,
    id_entidade           numeric(10) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_pec.pecuarista (
    id_pecuarista  numeric(10) PRIMARY KEY,
    id_entidade    numeric(10) NOT NULL,
    cpf_cnpj       varchar(20)
);

-- Vehicle owners of the fleet (the entity window reads only the document).
CREATE TABLE IF NOT EXISTS kavro_fro.proprietario (
    id_proprietario  numeric(10) PRIMARY KEY,
    cnpj_cpf         varchar(20) NOT NULL
);

-- Rows the taxpayer-registry query and the credit analysis write for a customer.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_ocorrencia_cliente;
CREATE TABLE IF NOT EXISTS kavro_fin.ocorrencia_cliente (
    sequencial_ocorrencia_cliente  numeric(10) PRIMARY KEY,
    codigo_cliente                 numeric(10) NOT NULL,
    data                           timestamp(0),
    tipo_consulta                  char(1),
    tipo_ocorrencia                numeric(2),
    historico                      varchar(2000),
    data_criacao                   timestamp(0),
    usuario                        varchar(30),
    nome_arquivo                   varchar(100),
    arquivo                        text
);
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_historico_bloqueio_cliente;
CREATE TABLE IF NOT EXISTS kavro_fin.historico_bloqueio_cliente (
    id_historico_bloqueio  numeric(10) PRIMARY KEY,
    data                   timestamp(0),
    motivo                 varchar(200),
    tipo                   char(1),
    codigo_cliente         numeric(10) NOT NULL,
    usuario                varchar(30),
    tipo_motivo            numeric(2)
);
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_limite_solicitacao;
CREATE TABLE IF NOT EXISTS kavro_fin.limite_solicitacao (
    id_limite_solicitacao  numeric(10) PRIMARY KEY,
    codigo_cliente         numeric(10) NOT NULL,
    valor_solicitado       numeric(15,2),
    data                   timestamp(0),
    usuario                varchar(30),
    situacao               char(1),
    motivo                 varchar(200)
);

-- KAVRO_MAT.CNPJ: 'S' for a CNPJ whose two check digits agree (punctuation
-- allowed), 'N' otherwise.
CREATE OR REPLACE FUNCTION kavro_mat.cnpj(p_cnpj varchar) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    d text := regexp_replace(coalesce(p_cnpj, ''), '[^0-9]', '', 'g');
    pesos int[] := ARRAY[6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2];
    soma int;
    resto int;
    dv int;
    n int;
BEGIN
    IF length(d) <> 14 THEN
        RETURN 'N';
    END IF;
    FOR n IN 12..13 LOOP
        soma := 0;
        FOR i IN 1..n LOOP
            soma := soma + substr(d, i, 1)::int * pesos[i + 13 - n];
        END LOOP;
        resto := soma % 11;
        dv := CASE WHEN resto < 2 THEN 0 ELSE 11 - resto END;
        IF dv <> substr(d, n + 1, 1)::int THEN
            RETURN 'N';
        END IF;
    END LOOP;
    RETURN 'S';
END
$$;

-- Configuration read by the entity windows (the document masks, mascara_cnpj and
-- mascara_cpf, are the payables' columns) ------------------------------------------------
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS codigo_pais_empresa             numeric(6) DEFAULT 55,
    ADD COLUMN IF NOT EXISTS nomenclatura_registro_exterior  varchar(30),
    ADD COLUMN IF NOT EXISTS valida_ruc_registro_exterior    numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS exterior_nomenclatura_fisica    varchar(30),
    ADD COLUMN IF NOT EXISTS exterior_mascara_pessoa_fisica  varchar(40),
    ADD COLUMN IF NOT EXISTS exterior_mascara_pessoa_jurid   varchar(40),
    ADD COLUMN IF NOT EXISTS utiliza_webservice_cep          numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_telemarketing           numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS obrigatoriedade_telefone        numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS entidade_inicio_valida_email    date,
    ADD COLUMN IF NOT EXISTS analise_credito_terceiros       numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS validar_inscricao_estadual      numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aprovacao_limite_credito        numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS validar_endereco_cliente        numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_folha_pagamento         numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_controle_cnpj_temp      numeric(1) DEFAULT 0;

-- Demo rows ----------------------------------------------------------------------------------
UPDATE kavro.config_kavro
   SET codigo_pais_empresa = 55,
       nomenclatura_registro_exterior = 'RUC',
       exterior_nomenclatura_fisica = 'CI',
       exterior_mascara_pessoa_jurid = '00000000\-0;1;_',
       exterior_mascara_pessoa_fisica = '0000000;1;_',
       validar_inscricao_estadual = 1,
       utiliza_controle_cnpj_temp = 0,
       entidade_inicio_valida_email = DATE '2026-01-01';

INSERT INTO kavro_fis.pais (id_pais, codigo_pais, descricao) VALUES
    (1, 55, 'BRASIL'), (2, 5860, 'PARAGUAI'), (3, 54, 'ARGENTINA'), (4, 598, 'URUGUAI'), (5, 1, 'ESTADOS UNIDOS')
ON CONFLICT DO NOTHING;

-- ANA registers every role and may change documents; BRUNO registers
-- customers only.
INSERT INTO kavro_ven.setup_entidade (id_setup_entidade, username) VALUES (1, 'ANA'), (2, 'BRUNO')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_setup_entidade (id_setup_entidade, id_tipo_entidade, permissao_cadastro,
    permissao_aprovacao, permissao_full, altera_cpf_cnpj)
SELECT 1, id_tipo_entidade, 1, 1, 1, 1 FROM kavro_ven.tipo_entidade
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_setup_entidade VALUES (2, 101, 1, 0, 0, 0) ON CONFLICT DO NOTHING;

-- BRUNO may block and unblock entities and maintain sales agents; CARLA may not.
UPDATE kavro_rh.funcionario SET permite_bloquear_entidade = 1, permite_desbloquear_entidade = 1,
                                permite_incluir_agente = 1 WHERE username = 'BRUNO';
UPDATE kavro_rh.funcionario SET permite_bloquear_entidade = 0, permite_desbloquear_entidade = 0,
                                permite_incluir_agente = 0 WHERE username = 'CARLA';

-- One entity of each person type, and an inactive one.
INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, rg_inscricao, numero_rg,
    nome, fantasia, endereco, numero, bairro, cidade, uf, cep, id_pais, e_mail, fone, celular, data_nascimento,
    data_cadastro, usuario, aprovacao, ativa, simples_nacional, nao_contribuinte_icms, parte_relacionada,
    regime_especial, documento_temporario) VALUES
    (7051, 7051, 'J', '11.222.333/0001-81', '110.042.490.114', NULL, 'COMERCIAL PAULISTA DE GRÃOS LTDA',
     'PAULISTA GRÃOS', 'AVENIDA PAULISTA', '1000', 'BELA VISTA', 'SÃO PAULO', 'SP', '01310-100', 1,
     'contato@paulistagraos.com.br', '(11) 3251-4000', NULL, NULL, DATE '2025-03-10', 'ANA', 'S', 1, 1, 0, 0, 0, 0),
    (7052, 7052, 'F', '123.456.789-09', 'ISENTO', '12.345.678-9', 'MARCOS ANTÔNIO PEREIRA', NULL,
     'RUA BARÃO DE JAGUARA', '45', 'CENTRO', 'CAMPINAS', 'SP', '13010-111', 1, 'marcos.pereira@email.com.br',
     '(19) 3232-1100', '(19) 99876-5432', DATE '1980-05-17', DATE '2025-06-02', 'ANA', 'S', 1, 0, 0, 0, 0, 0),
    (7053, 7053, 'E', '80012345-6', 'ISENTO', NULL, 'AGROEXPORT DEL SUR S.A.', 'AGROEXPORT',
     'AVENIDA MARISCAL LÓPEZ', '1500', 'CENTRO', 'ASUNCIÓN', 'EX', '00000-000', 2, 'ventas@agroexport.com.py',
     '+595 21 600 100', NULL, NULL, DATE '2025-09-20', 'ANA', 'S', 1, 0, 0, 0, 0, 0),
    (7054, 7054, 'J', '33.444.555/0001-81', '224/3658792', NULL, 'TRANSPORTES GAÚCHOS LTDA', 'GAÚCHOS',
     'RUA DOS ANDRADAS', '200', 'CENTRO HISTÓRICO', 'PORTO ALEGRE', 'RS', '90010-150', 1, NULL,
     '(51) 3221-0000', NULL, NULL, DATE '2024-11-05', 'ANA', 'S', 0, 0, 0, 0, 0, 0)
ON CONFLICT DO NOTHING;
SELECT setval('kavro_ven.sq_entidade', GREATEST((SELECT max(id_entidade) FROM kavro_ven.entidade), 10000)::bigint);

INSERT INTO kavro_ven.entidade_email (id_entidade_email, id_entidade, tipo_mail, email) VALUES
    (705101, 7051, 'FA', 'faturamento@paulistagraos.com.br'),
    (705102, 7051, 'FI', 'financeiro@paulistagraos.com.br')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.telefone_entidade (id_telefone_entidade, id_entidade, tipo_telefone, ddi, ddd,
    numero_telefone) VALUES
    (705101, 7051, 'PR', 55, 11, 32514000),
    (705201, 7052, 'CE', 55, 19, 998765432)
ON CONFLICT DO NOTHING;
SELECT setval('kavro_ven.sq_telefone_entidade',
              GREATEST((SELECT max(id_telefone_entidade) FROM kavro_ven.telefone_entidade), 1)::bigint);

-- Roles: the company is a customer and a supplier, the person an employee,
-- the foreign firm a customer, the inactive firm a carrier.
INSERT INTO kavro_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade) VALUES
    (1, 7051, 101), (2, 7051, 103), (3, 7052, 107), (4, 7053, 101), (5, 7054, 104)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, tipo_pessoa, cgc, inscricao_estadual,
    endereco, numero, bairro, cidade, uf, cep, e_mail, fone, codigo_cidade, origem, id_entidade, data_cadastro) VALUES
    (7051, 'COMERCIAL PAULISTA DE GRÃOS LTDA', 'PAULISTA GRÃOS', 'J', '11.222.333/0001-81', '110.042.490.114',
     'AVENIDA PAULISTA', '1000', 'BELA VISTA', 'SÃO PAULO', 'SP', '01310-100', 'contato@paulistagraos.com.br',
     '(11) 3251-4000', 1, 'C', 7051, DATE '2025-03-10'),
    (7053, 'AGROEXPORT DEL SUR S.A.', 'AGROEXPORT', 'E', '80012345-6', 'ISENTO', 'AVENIDA MARISCAL LÓPEZ', '1500',
     'CENTRO', 'ASUNCIÓN', 'EX', '00000-000', 'ventas@agroexport.com.py', '+595 21 600 100', NULL, 'C', 7053,
     DATE '2025-09-20')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, tipo_pessoa, cgc, inscricao_estadual,
    endereco, numero, bairro, cidade, uf, cep, e_mail, fone, situacao, id_entidade) VALUES
    (7051, 'COMERCIAL PAULISTA DE GRÃOS LTDA', 'PAULISTA GRÃOS', 'J', '11.222.333/0001-81', '110.042.490.114',
     'AVENIDA PAULISTA', '1000', 'BELA VISTA', 'SÃO PAULO', 'SP', '01310-100', 'contato@paulistagraos.com.br',
     '(11) 3251-4000', 'A', 7051)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, id_entidade, tipo, situacao, data_nascimento) VALUES
    (7052, 'MARCOS ANTÔNIO PEREIRA', 7052, 'PR', 'A', DATE '1980-05-17')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, endereco, numero, bairro,
    cidade, cep, uf, cgc, inscricao_estadual, telefone) VALUES
    (1, 7054, 'TRANSPORTES GAÚCHOS LTDA', 'RUA DOS ANDRADAS', '200', 'CENTRO HISTÓRICO', 'PORTO ALEGRE', '90010-150',
     'RS', '33.444.555/0001-81', '224/3658792', '(51) 3221-0000')
ON CONFLICT DO NOTHING;
