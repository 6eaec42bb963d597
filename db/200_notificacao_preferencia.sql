-- Notification queue (read by a sending process outside the libraries),
-- its processes and subject templates, and the per-user check-box
-- preferences of the windows.

CREATE SEQUENCE IF NOT EXISTS kavro.sq_preferencia_usuario;
CREATE TABLE IF NOT EXISTS kavro.preferencia_usuario (
    id_preferencia_usuario numeric(12) PRIMARY KEY,
    username               varchar(30)  NOT NULL,
    form                   varchar(100) NOT NULL,
    preferencia            bytea,
    -- One row per user and window: a second saver updates it.
    UNIQUE (username, form)
);

CREATE TABLE IF NOT EXISTS kavro.processo_notificacao (
    id_processo_notificacao numeric(6) PRIMARY KEY,
    descricao               varchar(100),
    remetente_default       varchar(200)
);

CREATE TABLE IF NOT EXISTS kavro.auto_texto (
    id_auto_texto           numeric(8) PRIMARY KEY,
    assunto                 varchar(200),
    mensagem                varchar(4000),
    id_processo_notificacao numeric(6) REFERENCES kavro.processo_notificacao
);

CREATE SEQUENCE IF NOT EXISTS kavro.sq_notificacao;
CREATE TABLE IF NOT EXISTS kavro.notificacao (
    id_notificacao          numeric(12) PRIMARY KEY,
    id_processo_notificacao numeric(6),
    data_criacao            timestamp(0) NOT NULL,
    usuario_criacao         varchar(30)  NOT NULL,
    tipo                    varchar(1)   NOT NULL,
    remetente               varchar(200),
    destinatario            varchar(4000),
    assunto                 varchar(4000),
    mensagem                text,
    enviado                 numeric(1) NOT NULL DEFAULT 0,
    tabela                  varchar(100),
    chave                   varchar(100),
    codigo_empresa          numeric(4)
);

CREATE SEQUENCE IF NOT EXISTS kavro.sq_notificacao_anexo;
CREATE TABLE IF NOT EXISTS kavro.notificacao_anexo (
    id_notificacao_anexo numeric(12) PRIMARY KEY,
    id_notificacao       numeric(12) NOT NULL REFERENCES kavro.notificacao,
    anexo                bytea,
    nome_arquivo         varchar(255)
);

-- Recipients: the addresses of an entity by type (entities and the employee
-- entity of a login are master tables of 050_cadastros.sql).
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_entidade_email;
CREATE TABLE IF NOT EXISTS kavro_ven.entidade_email (id_entidade_email numeric(10) PRIMARY KEY);
ALTER TABLE kavro_ven.entidade_email ADD COLUMN IF NOT EXISTS id_entidade numeric(10);
ALTER TABLE kavro_ven.entidade_email ADD COLUMN IF NOT EXISTS tipo_mail varchar(2);
ALTER TABLE kavro_ven.entidade_email ADD COLUMN IF NOT EXISTS email varchar(200);

-- Demo: the two processes the windows use and a template of each.
INSERT INTO kavro.processo_notificacao (id_processo_notificacao, descricao, remetente_default) VALUES
    (1, 'Financeiro', 'financeiro@quorvane.com.br'),
    (2, 'Compras', 'compras@quorvane.com.br')
ON CONFLICT DO NOTHING;
INSERT INTO kavro.auto_texto (id_auto_texto, assunto, mensagem, id_processo_notificacao) VALUES
    (1, 'Boleto <NUMERO_TITULO>', 'Prezado(a) <NOME>, segue o boleto do título <NUMERO_TITULO>. Anexos: <LISTA_ANEXO>', 1),
    (2, 'Pedido de compra <NUMERO_PEDIDO>', 'Prezado(a) <NOME>, segue o pedido <NUMERO_PEDIDO>.', 2)
ON CONFLICT DO NOTHING;
