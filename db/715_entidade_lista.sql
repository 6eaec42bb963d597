-- The entity list and what it opens: the customer pre-registrations and
-- their confirmation package, the registry's audit rows (change history),
-- the price-table types and the units of measure with their CT-e codes.

-- Who may confirm customer pre-registrations (and so sees the list's button).
ALTER TABLE kavro_rh.funcionario
    ADD COLUMN IF NOT EXISTS permite_efetivar_pre_cad_entid numeric(1) DEFAULT 0;

-- Customer pre-registrations ---------------------------------------------------------------

-- The agent's trade name, sales regions and price tables as the
-- pre-registration shows them.
ALTER TABLE kavro_fin.representante
    ADD COLUMN IF NOT EXISTS razao_social   varchar(100),
    ADD COLUMN IF NOT EXISTS nome_fantasia  varchar(100);
CREATE TABLE IF NOT EXISTS kavro_fin.regiao_venda (sequencial_regiao_venda numeric(10) PRIMARY KEY);
ALTER TABLE kavro_fin.regiao_venda ADD COLUMN IF NOT EXISTS nome varchar(60);

CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_tipo_tabela START 101;
CREATE TABLE IF NOT EXISTS kavro_ger.tipo_alcada (
    id_tipo_alcada  numeric(10) PRIMARY KEY,
    descricao       varchar(60) NOT NULL
);
-- Price-table types: a new type is a sales table that allows price changes.
CREATE TABLE IF NOT EXISTS kavro_ven.tipo_tabela (
    id_tipo_tabela          numeric(10) PRIMARY KEY,
    descricao               varchar(60),
    necessita_aprovacao     numeric(1) DEFAULT 0,
    necessita_permissao     numeric(1) DEFAULT 0,
    id_tipo_alcada          numeric(10) REFERENCES kavro_ger.tipo_alcada,
    permitir_alterar_preco  numeric(1) DEFAULT 1,
    tabela_custo            numeric(1) DEFAULT 0,
    tabela_venda            numeric(1) DEFAULT 1,
    campanha_venda          numeric(1) DEFAULT 0
);
CREATE TABLE IF NOT EXISTS kavro_ven.tabela_preco (sequencial_tabela_preco numeric(10) PRIMARY KEY);
ALTER TABLE kavro_ven.tabela_preco
    ADD COLUMN IF NOT EXISTS numero_tabela   numeric(10),
    ADD COLUMN IF NOT EXISTS descricao       varchar(60),
    ADD COLUMN IF NOT EXISTS id_tipo_tabela  numeric(10);

CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_entidade_pre_cadastro START 1001;
CREATE TABLE IF NOT EXISTS kavro_ven.entidade_pre_cadastro (
    id_entidade_pre_cadastro  numeric(10) PRIMARY KEY,
    id_entidade               numeric(10) REFERENCES kavro_ven.entidade,
    razao_social              varchar(100),
    fantasia                  varchar(100),
    endereco                  varchar(100),
    endereco_numero           varchar(10),
    endereco_complemento      varchar(60),
    endereco_bairro           varchar(60),
    cidade                    varchar(60),
    cep                       varchar(9),
    uf                        varchar(2),
    id_pais                   numeric(10),
    e_mail                    varchar(200),
    caixa_postal              varchar(10),
    fone                      varchar(20),
    fax                       varchar(20),
    celular                   varchar(20),
    contato                   varchar(150),
    tipo_entidade             char(1),
    cpf_cnpj                  varchar(20),
    rg_inscricao              varchar(20),
    inscricao_municipal       varchar(20),
    data_efetivacao           timestamp(0),
    data_cadastro             timestamp(0) DEFAULT kavro.sysdate(),
    data_nascimento           date,
    data_cancelamento         timestamp(0),
    situacao                  char(1) DEFAULT 'P' NOT NULL CHECK (situacao IN ('P', 'C', 'E')),
    motivo_cancelamento       varchar(2000),
    sugestao_limite_credito   numeric(15,2),
    sequencial_regiao_venda   numeric(10),
    sequencial_tabela_preco   numeric(10),
    usuario_criacao           varchar(30),
    observacao                varchar(2000),
    codigo_representante      numeric(10),
    usuario_criacao_efetiva   varchar(30)
);

-- 11 digits as 999.999.999-99; anything else as given.
CREATE OR REPLACE FUNCTION kavro.formata_cpf(p_cpf varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE length(d)
               WHEN 11 THEN substr(d, 1, 3) || '.' || substr(d, 4, 3) || '.' || substr(d, 7, 3) || '-'
                            || substr(d, 10, 2)
               ELSE p_cpf END
      FROM (SELECT regexp_replace(COALESCE(p_cpf, ''), '[^0-9]', '', 'g') AS d) x
$$;

-- KAVRO_VEN.PKG_ENTIDADE.EFETIVAR_PRE_CADASTRO_CLIENTE: turns a pending
-- pre-registration into an entity that is a customer (entity row, customer
-- row, role link) and records the entity, the date and the confirming user
-- in the pre-registration. The row is locked first, so two clerks confirming
-- the same one at once make one entity; a row no longer pending, or whose
-- document an entity already has, is refused and nothing is written.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_entidade__efetivar_pre_cadastro_cliente(p_id numeric) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
    p           kavro_ven.entidade_pre_cadastro%ROWTYPE;
    v_entidade  numeric;
    v_cliente   numeric;
    v_tipo      numeric;
    v_digitos   text;
BEGIN
    SELECT * INTO p FROM kavro_ven.entidade_pre_cadastro WHERE id_entidade_pre_cadastro = p_id FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Pré Cadastro % não encontrado.', p_id;
    END IF;
    IF p.situacao <> 'P' THEN
        RAISE EXCEPTION 'Pré Cadastro % não está pendente.', p_id;
    END IF;
    v_digitos := regexp_replace(COALESCE(p.cpf_cnpj, ''), '[^0-9]', '', 'g');
    IF v_digitos <> '' AND EXISTS (SELECT 1 FROM kavro_ven.entidade e
                                    WHERE regexp_replace(e.cpf_cnpj, '[^0-9]', '', 'g') = v_digitos) THEN
        RAISE EXCEPTION 'Já existe uma entidade com o CPF/CNPJ %.', p.cpf_cnpj;
    END IF;
    SELECT id_tipo_entidade INTO v_tipo FROM kavro_ven.tipo_entidade WHERE codigo_tipo_entidade = 1;

    v_entidade := nextval('kavro_ven.sq_entidade');
    INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, rg_inscricao,
        inscricao_municipal, nome, fantasia, endereco, numero, complemento_endereco, bairro, cidade, uf, cep,
        id_pais, e_mail, caixa_postal, fone, fax, celular, contato, observacao, data_nascimento, data_cadastro,
        usuario, aprovacao, ativa)
    VALUES (v_entidade, v_entidade, p.tipo_entidade, p.cpf_cnpj, p.rg_inscricao, p.inscricao_municipal,
        p.razao_social, p.fantasia, p.endereco, p.endereco_numero, p.endereco_complemento, p.endereco_bairro,
        p.cidade, p.uf, p.cep, p.id_pais, p.e_mail, p.caixa_postal, p.fone, p.fax, p.celular, p.contato,
        p.observacao, p.data_nascimento, current_date, session_user, 'S', 1);

    LOCK TABLE kavro_fin.cliente IN SHARE ROW EXCLUSIVE MODE;
    SELECT COALESCE(max(codigo_cliente), 0) + 1 INTO v_cliente FROM kavro_fin.cliente;
    INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, tipo_pessoa, cgc,
        inscricao_estadual, endereco, numero, bairro, cidade, uf, cep, e_mail, caixa_postal, fone, fax, origem,
        id_entidade, limite_credito, data_cadastro)
    VALUES (v_cliente, p.razao_social, p.fantasia, p.tipo_entidade, p.cpf_cnpj, p.rg_inscricao, p.endereco,
        p.endereco_numero, p.endereco_bairro, p.cidade, p.uf, p.cep, p.e_mail, p.caixa_postal, p.fone, p.fax, 'C',
        v_entidade, p.sugestao_limite_credito, current_date);

    INSERT INTO kavro_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade)
    VALUES (nextval('kavro_ven.sq_relacionamento_entidade'), v_entidade, v_tipo);

    UPDATE kavro_ven.entidade_pre_cadastro
       SET id_entidade = v_entidade,
           situacao = 'E',
           data_efetivacao = kavro.sysdate(),
           usuario_criacao_efetiva = session_user
     WHERE id_entidade_pre_cadastro = p_id;
    RETURN v_entidade;
END
$$;

-- Change history ---------------------------------------------------------------------------

-- Column-level audit rows of the registry tables (written by the database).
CREATE SEQUENCE IF NOT EXISTS kavro.sq_parametro_log;
CREATE TABLE IF NOT EXISTS kavro.parametro_log (
    id_parametro_log  numeric(12) PRIMARY KEY DEFAULT nextval('kavro.sq_parametro_log'),
    data_alteracao    timestamp(0) NOT NULL,
    usuario           varchar(30),
    nome_tabela       varchar(61) NOT NULL,
    chave_tabela      varchar(100),
    nome_campo        varchar(30),
    valor_anterior    varchar(4000),
    valor_atual       varchar(4000)
);
CREATE INDEX IF NOT EXISTS parametro_log_data ON kavro.parametro_log (data_alteracao);

-- Units of measure -------------------------------------------------------------------------

-- The unit codes of the electronic transport document (CT-e).
CREATE OR REPLACE VIEW kavro_fis.v_cte_unidade_medida AS
SELECT codigo_unidade_medida, descricao
  FROM (VALUES ('00', 'M3'), ('01', 'KG'), ('02', 'TON'), ('03', 'UNIDADE'), ('04', 'LITROS'),
               ('05', 'MMBTU')) AS u (codigo_unidade_medida, descricao);

-- A unit's key is its abbreviation, in upper case; a CT-e code names at most
-- one unit (the window says which one holds it; the index keeps two
-- workstations from linking the same code at once).
CREATE TABLE IF NOT EXISTS kavro_mat.unidade_medida (
    codigo_unidade_medida  varchar(6) PRIMARY KEY CHECK (codigo_unidade_medida = upper(codigo_unidade_medida)),
    descricao              varchar(60),
    fator                  char(1) DEFAULT 'D' CHECK (fator IN ('I', 'D')),
    unidade_medida_cte     varchar(2)
);
CREATE UNIQUE INDEX IF NOT EXISTS unidade_medida_cte_unica
    ON kavro_mat.unidade_medida (unidade_medida_cte) WHERE unidade_medida_cte IS NOT NULL;

-- Demo -------------------------------------------------------------------------------------

-- ANA confirms pre-registrations; BRUNO and CARLA may only see their own.
UPDATE kavro_rh.funcionario SET permite_efetivar_pre_cad_entid = 1 WHERE username = 'ANA';

INSERT INTO kavro_ger.tipo_alcada (id_tipo_alcada, descricao) VALUES
    (1, 'Gerente comercial'), (2, 'Diretoria')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.tipo_tabela (id_tipo_tabela, descricao, necessita_aprovacao, necessita_permissao, id_tipo_alcada,
    permitir_alterar_preco, tabela_custo, tabela_venda, campanha_venda) VALUES
    (1, 'TABELA PADRÃO DE VENDA', 0, 0, NULL, 1, 0, 1, 0),
    (2, 'TABELA PROMOCIONAL', 1, 0, 1, 0, 0, 1, 1),
    (3, 'TABELA DE CUSTO', 0, 1, 2, 0, 1, 0, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, id_tipo_tabela) VALUES
    (7151, 10, 'TABELA SUDESTE', 1), (7152, 20, 'TABELA SUL', 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES (7151, 'GRANDE SÃO PAULO')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_mat.unidade_medida (codigo_unidade_medida, descricao, fator, unidade_medida_cte) VALUES
    ('TN', 'TONELADA', 'D', '02'), ('UN', 'UNIDADE', 'I', '03'), ('CX', 'CAIXA', 'I', NULL),
    ('LT', 'LITRO', 'D', '04')
ON CONFLICT DO NOTHING;

-- An entity that holds no role (the list always shows it) and a contractor
-- driver (role "Terceiro") with his employee row.
INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, rg_inscricao, nome, fantasia,
    endereco, numero, bairro, cidade, uf, cep, id_pais, data_cadastro, usuario, aprovacao, ativa) VALUES
    (7151, 7151, 'J', '44.555.666/0001-81', 'ISENTO', 'ARMAZÉNS DO VALE LTDA', 'ARMAZÉNS DO VALE',
     'RUA DO COMÉRCIO', '77', 'CENTRO', 'CAMPINAS', 'SP', '13010-111', 1, DATE '2025-10-01', 'ANA', 'S', 1),
    (7152, 7152, 'F', '456.123.789-55', 'ISENTO', 'JOSÉ CARLOS DA SILVA', NULL,
     'RUA DAS FLORES', '12', 'VILA NOVA', 'CAMPINAS', 'SP', '13010-111', 1, DATE '2025-10-02', 'ANA', 'S', 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, id_entidade, tipo, situacao) VALUES
    (7152, 'JOSÉ CARLOS DA SILVA', 7152, 'TR', 'A')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade) VALUES
    (7152, 7152, 110)
ON CONFLICT DO NOTHING;

-- Two pending pre-registrations (one of BRUNO's) and a cancelled one.
INSERT INTO kavro_ven.entidade_pre_cadastro (id_entidade_pre_cadastro, razao_social, fantasia, endereco,
    endereco_numero, endereco_bairro, cidade, cep, uf, id_pais, e_mail, fone, contato, tipo_entidade, cpf_cnpj,
    rg_inscricao, data_cadastro, situacao, sugestao_limite_credito, sequencial_regiao_venda,
    sequencial_tabela_preco, usuario_criacao, codigo_representante) VALUES
    (7151, 'MERCADO BOA SAFRA LTDA', 'BOA SAFRA', 'AVENIDA BRASIL', '500', 'JARDIM AMÉRICA', 'SÃO PAULO',
     '01310-100', 'SP', 1, 'compras@boasafra.com.br', '(11) 3000-1000', 'RENATA', 'J', '55666777000181',
     '110.042.490.114', TIMESTAMP '2026-12-01 09:30:00', 'P', 50000, 7151, 7151, 'BRUNO', NULL),
    (7152, 'PEDRO HENRIQUE ALVES', NULL, 'RUA SETE', '70', 'CENTRO', 'CAMPINAS', '13010-111', 'SP', 1, NULL,
     '(19) 3000-2000', NULL, 'F', '11144477735', 'ISENTO', TIMESTAMP '2026-12-02 14:00:00', 'P', 5000, NULL,
     7152, 'ANA', NULL),
    (7153, 'PADARIA PÃO DOURADO LTDA', 'PÃO DOURADO', 'RUA NOVE', '9', 'CENTRO', 'SÃO PAULO', '01310-100', 'SP',
     1, NULL, NULL, NULL, 'J', '66777888000181', 'ISENTO', TIMESTAMP '2026-11-20 08:00:00', 'C', NULL, NULL, NULL,
     'ANA', NULL)
ON CONFLICT DO NOTHING;
UPDATE kavro_ven.entidade_pre_cadastro
   SET motivo_cancelamento = 'CLIENTE DESISTIU DA COMPRA', data_cancelamento = TIMESTAMP '2026-11-21 10:00:00'
 WHERE id_entidade_pre_cadastro = 7153;

-- Audit rows of customers 7051 and 7053 over three days, and one whose key is
-- no customer code (the history never shows it).
INSERT INTO kavro.parametro_log (id_parametro_log, data_alteracao, usuario, nome_tabela, chave_tabela, nome_campo,
    valor_anterior, valor_atual) VALUES
    (7151, TIMESTAMP '2026-12-10 08:15:00', 'ANA', 'KAVRO_VEN.ENTIDADE', '7051', 'FANTASIA', 'PAULISTA',
     'PAULISTA GRÃOS'),
    (7152, TIMESTAMP '2026-12-10 17:40:00', 'BRUNO', 'KAVRO_FIN.CLIENTE', '7051', 'LIMITE_CREDITO', '10000',
     '25000'),
    (7153, TIMESTAMP '2026-12-11 11:05:00', 'ANA', 'KAVRO_FIN.CLIENTE', '7053', 'E_MAIL', NULL,
     'ventas@agroexport.com.py'),
    (7154, TIMESTAMP '2026-12-12 09:00:00', 'CARLA', 'KAVRO_VEN.CNAE_CLIENTE', '7051', 'CODIGO_CNAE', '4623106',
     '4632001'),
    (7155, TIMESTAMP '2026-12-11 15:30:00', 'ANA', 'KAVRO_RH.FUNCIONARIO', '999001', 'NOME', 'JOSE', 'JOSÉ'),
    (7156, TIMESTAMP '2026-12-11 16:00:00', 'ANA', 'KAVRO_FIN.TITULO_RECEBER', '7051', 'VALOR', '10', '20')
ON CONFLICT DO NOTHING;
SELECT setval('kavro.sq_parametro_log', GREATEST((SELECT max(id_parametro_log) FROM kavro.parametro_log), 10000)::bigint);
