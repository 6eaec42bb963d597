-- Integration console: the outside APIs the installation registered, their
-- resources (one per operation, with a pointer to the last exchange) and the
-- log of every exchange with an outside service. The API and resource rows
-- are kept outside the libraries; the libraries read them, keep an API's
-- token cache, move a resource's pointer and write the log.
--
-- The two tables were started by 100_kavro_shell.sql (the general routines'
-- resource check); they grow here.

CREATE TABLE IF NOT EXISTS kavro_mat.integracao_api (id_integracao_api numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.integracao_api
    ADD COLUMN IF NOT EXISTS nome                         varchar(100),
    ADD COLUMN IF NOT EXISTS url                          varchar(500),
    ADD COLUMN IF NOT EXISTS usuario                      varchar(200),
    ADD COLUMN IF NOT EXISTS senha                        varchar(200),
    ADD COLUMN IF NOT EXISTS dominio                      varchar(200),
    ADD COLUMN IF NOT EXISTS token                        varchar(4000),
    ADD COLUMN IF NOT EXISTS validade_token               timestamp(0),
    ADD COLUMN IF NOT EXISTS id_integracao_api_principal  numeric(10);

-- The companies an API serves: the API's account is used (its password
-- and token read, its address and resources changed) only by a login that
-- works in one of them. Written by an administrator only, as
-- kavro.usuario_empresa (999_grants.sql); an API without rows serves no
-- company.
CREATE TABLE IF NOT EXISTS kavro_mat.integracao_api_empresa (
    id_integracao_api  numeric(10) NOT NULL REFERENCES kavro_mat.integracao_api ON DELETE CASCADE,
    codigo_empresa     numeric(4) NOT NULL REFERENCES kavro_fis.empresa ON DELETE CASCADE,
    PRIMARY KEY (id_integracao_api, codigo_empresa)
);

-- The API's password and token. No product login reads the two columns
-- (999_grants.sql); the outside-service clients, in a session whose product
-- role was enabled with its password and whose login works in a company the
-- API serves, read them here.
CREATE OR REPLACE FUNCTION kavro_mat.credenciais_api(p_id_integracao_api numeric)
RETURNS TABLE (senha varchar, token varchar)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    PERFORM kavro.exige_papel_habilitado('KAVRO_USER');
    PERFORM kavro.exige_empresa_da_sessao(VARIADIC ARRAY(
        SELECT e.codigo_empresa FROM kavro_mat.integracao_api_empresa e
         WHERE e.id_integracao_api = p_id_integracao_api));
    RETURN QUERY SELECT a.senha, a.token
                   FROM kavro_mat.integracao_api a
                  WHERE a.id_integracao_api = p_id_integracao_api;
END
$$;
COMMENT ON FUNCTION kavro_mat.credenciais_api(numeric) IS 'segredo por kavro_mat.integracao_api_empresa';

CREATE TABLE IF NOT EXISTS kavro_mat.integracao_recurso (id_integracao_recurso numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.integracao_recurso
    ADD COLUMN IF NOT EXISTS id_integracao_api    numeric(10),
    ADD COLUMN IF NOT EXISTS nome_recurso         varchar(100),
    ADD COLUMN IF NOT EXISTS stored_procedure     varchar(500),
    ADD COLUMN IF NOT EXISTS frequencia           numeric(10),
    ADD COLUMN IF NOT EXISTS id_job               numeric(10),
    ADD COLUMN IF NOT EXISTS resolve_automatico   numeric(1),
    -- dd/mm/yyyy hh:nn:ss of the last exchange logged on the resource
    ADD COLUMN IF NOT EXISTS ponteiro_integracao  varchar(30),
    ADD COLUMN IF NOT EXISTS ultima_mensagem      varchar(200);

CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_integracao_log;
CREATE TABLE IF NOT EXISTS kavro_mat.integracao_log (id_integracao_log numeric(12) PRIMARY KEY);
ALTER TABLE kavro_mat.integracao_log
    ADD COLUMN IF NOT EXISTS id_integracao_recurso  numeric(10),
    ADD COLUMN IF NOT EXISTS timestamp_log          timestamp(0),
    ADD COLUMN IF NOT EXISTS identificador          varchar(200),
    ADD COLUMN IF NOT EXISTS chave                  varchar(200),
    ADD COLUMN IF NOT EXISTS situacao               varchar(200),
    ADD COLUMN IF NOT EXISTS json_envio             text,
    ADD COLUMN IF NOT EXISTS json_retorno           text,
    ADD COLUMN IF NOT EXISTS mensagem_retorno       text,
    ADD COLUMN IF NOT EXISTS resolve_integracao     numeric(1),
    ADD COLUMN IF NOT EXISTS id_resolve_integracao  numeric(12);
-- The open rows of one history are looked up at every new row.
CREATE INDEX IF NOT EXISTS integracao_log_pendentes
    ON kavro_mat.integracao_log (id_integracao_recurso, identificador, chave)
    WHERE resolve_integracao = 1;

-- One log row and its consequences, shared by the libraries' writer and the
-- package below so that both leave the same rows:
--  * with p_resolve_anteriores, every open row (resolve_integracao = 1) of the
--    same resource, identifier and key with a smaller id is resolved by the
--    new row (resolve_integracao 0, id_resolve_integracao = the new id);
--  * the new row is written;
--  * the resource's pointer (ponteiro_integracao = p_momento as
--    dd/mm/yyyy hh24:mi:ss, ultima_mensagem) moves by p_ponteiro:
--    'S' always, 'R' only when no row was resolved, 'N' never; 'P' moves
--    the pointer alone and leaves ultima_mensagem as it was.
-- Returns how many rows the new one resolved.
CREATE OR REPLACE FUNCTION kavro_mat.pkg_integracao_log__grava_linha(
    p_id_integracao_log     numeric,
    p_id_integracao_recurso numeric,
    p_momento               timestamp,
    p_identificador         varchar,
    p_chave                 varchar,
    p_situacao              varchar,
    p_resolve_integracao    numeric,
    p_ultima_mensagem       varchar,
    p_json_envio            text,
    p_json_retorno          text,
    p_mensagem_retorno      text,
    p_resolve_anteriores    boolean,
    p_ponteiro              varchar) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v_resolvidas integer := 0;
BEGIN
    IF p_resolve_anteriores THEN
        UPDATE kavro_mat.integracao_log
           SET id_resolve_integracao = p_id_integracao_log,
               resolve_integracao = 0
         WHERE id_integracao_recurso = p_id_integracao_recurso
           AND id_integracao_log < p_id_integracao_log
           AND identificador = p_identificador
           AND chave = p_chave
           AND resolve_integracao = 1;
        GET DIAGNOSTICS v_resolvidas = ROW_COUNT;
    END IF;

    INSERT INTO kavro_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log, identificador,
        chave, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao)
    VALUES (p_id_integracao_log, p_id_integracao_recurso, p_momento, p_identificador,
        p_chave, p_situacao, p_json_envio, p_json_retorno, p_mensagem_retorno, p_resolve_integracao);

    IF p_ponteiro = 'P' THEN
        UPDATE kavro_mat.integracao_recurso
           SET ponteiro_integracao = to_char(p_momento, 'DD/MM/YYYY HH24:MI:SS')
         WHERE id_integracao_recurso = p_id_integracao_recurso;
    ELSIF p_ponteiro = 'S' OR (p_ponteiro = 'R' AND v_resolvidas = 0) THEN
        UPDATE kavro_mat.integracao_recurso
           SET ponteiro_integracao = to_char(p_momento, 'DD/MM/YYYY HH24:MI:SS'),
               ultima_mensagem = p_ultima_mensagem
         WHERE id_integracao_recurso = p_id_integracao_recurso;
    END IF;
    RETURN v_resolvidas;
END
$$;

-- KAVRO_MAT.PKG_INTEGRACAO_LOG.INSERIR_LOG: the log row of a client that logs
-- through the database. The row resolves the older open rows of its history
-- and moves the resource's pointer only when it resolved none, as the
-- webhook's writer does. The situation text tells whether the exchange
-- succeeded: the console's own texts and the clients' "Executada"; any other
-- text leaves the row open. p_resolve_pendencia and
-- p_id_quorvaneapi_contingencia are part of the call (the libraries pass 0)
-- and change nothing here.
CREATE OR REPLACE FUNCTION kavro_mat.pkg_integracao_log__inserir_log(
    p_id_integracao_recurso        numeric,
    p_identificador                varchar,
    p_chave                        varchar,
    p_situacao                     varchar,
    p_jsonenvio                    text,
    p_jsonretorno                  text,
    p_mensagemretorno              text,
    p_resolve_pendencia            numeric,
    p_id_quorvaneapi_contingencia  numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_concluida boolean := p_situacao IN ('Integração Concluida', 'Executada');
BEGIN
    PERFORM kavro_mat.pkg_integracao_log__grava_linha(
        nextval('kavro_mat.sq_integracao_log'), p_id_integracao_recurso, kavro.sysdate(),
        p_identificador, p_chave, p_situacao,
        CASE WHEN v_concluida THEN 0 ELSE 1 END,
        CASE WHEN v_concluida THEN 'Integração OK'
             WHEN p_situacao = 'Conexão Recusada (Servidor não está online)' THEN 'Não Houve Integração'
             ELSE 'Integração com pendências' END,
        p_jsonenvio, p_jsonretorno, p_mensagemretorno, true, 'R');
END
$$;

-- Sources of the product reclassification webhook ------------------------------
-- Only the columns the webhook's document and item queries read. Materials
-- and products first: a reclassification moves stock from one product to
-- another, and only materials with an EFD item type take part.
CREATE TABLE IF NOT EXISTS kavro_mat.material (codigo_material numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.material
    ADD COLUMN IF NOT EXISTS descricao      varchar(100),
    ADD COLUMN IF NOT EXISTS tipo_item_efd  varchar(2);

CREATE TABLE IF NOT EXISTS kavro_mat.produto (codigo_produto numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.produto
    ADD COLUMN IF NOT EXISTS descricao        varchar(100),
    ADD COLUMN IF NOT EXISTS codigo_material  numeric(10);

-- Stock account movements; an entry movement names the product that came in.
CREATE TABLE IF NOT EXISTS kavro_mat.movimento_conta (id_movimento_conta numeric(12) PRIMARY KEY);
ALTER TABLE kavro_mat.movimento_conta
    ADD COLUMN IF NOT EXISTS codigo_produto       numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado  numeric(10);

-- Shipments, their orders, the order items and the batches shipped for them.
CREATE TABLE IF NOT EXISTS kavro_ven.romaneio (sequencial_romaneio numeric(10) PRIMARY KEY);
ALTER TABLE kavro_ven.romaneio
    ADD COLUMN IF NOT EXISTS codigo_empresa  numeric(4);

CREATE TABLE IF NOT EXISTS kavro_ven.pedido (numero_pedido numeric(10) PRIMARY KEY);
ALTER TABLE kavro_ven.pedido
    ADD COLUMN IF NOT EXISTS codigo_empresa       numeric(4),
    ADD COLUMN IF NOT EXISTS sequencial_romaneio  numeric(10),
    ADD COLUMN IF NOT EXISTS data_emissao         timestamp(0);

CREATE TABLE IF NOT EXISTS kavro_ven.item_pedido (
    numero_pedido    numeric(10) NOT NULL,
    sequencial_item  numeric(5) NOT NULL,
    PRIMARY KEY (numero_pedido, sequencial_item)
);
ALTER TABLE kavro_ven.item_pedido
    ADD COLUMN IF NOT EXISTS codigo_produto  numeric(10);

-- A batch of an order item: the product taken from stock, its warehouse, its
-- weight and the entry movement the batch came from.
CREATE TABLE IF NOT EXISTS kavro_ven.item_pedido_lote (id_item_pedido_lote numeric(12) PRIMARY KEY);
ALTER TABLE kavro_ven.item_pedido_lote
    ADD COLUMN IF NOT EXISTS numero_pedido               numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_item             numeric(5),
    ADD COLUMN IF NOT EXISTS codigo_produto              numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado         numeric(10),
    ADD COLUMN IF NOT EXISTS peso                        numeric(15,3),
    ADD COLUMN IF NOT EXISTS id_movimento_conta_entrada  numeric(12);

-- Production tables: a reclassification table (operacao 'C') turns the
-- product of its production orders into the table's item product.
CREATE TABLE IF NOT EXISTS kavro_pcp.tabela_pcp (id_tabela_pcp numeric(10) PRIMARY KEY);
ALTER TABLE kavro_pcp.tabela_pcp
    ADD COLUMN IF NOT EXISTS codigo_empresa  numeric(4),
    ADD COLUMN IF NOT EXISTS operacao        varchar(1),
    ADD COLUMN IF NOT EXISTS data_criacao    timestamp(0),
    ADD COLUMN IF NOT EXISTS codigo_produto  numeric(10);

CREATE TABLE IF NOT EXISTS kavro_pcp.ordem_producao (id_ordem_producao numeric(10) PRIMARY KEY);
ALTER TABLE kavro_pcp.ordem_producao
    ADD COLUMN IF NOT EXISTS id_tabela_pcp   numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_produto  numeric(10);

-- Entry batches of a production order.
CREATE TABLE IF NOT EXISTS kavro_pcp.lote_entrada (id_lote_entrada numeric(12) PRIMARY KEY);
ALTER TABLE kavro_pcp.lote_entrada
    ADD COLUMN IF NOT EXISTS id_ordem_producao    numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_produto       numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado  numeric(10),
    ADD COLUMN IF NOT EXISTS peso                 numeric(15,3);

-- How a product is made of others: a parent product and its children, with
-- the quantity of each child and the warehouse the composed product is kept in.
CREATE TABLE IF NOT EXISTS kavro_mat.composicao (
    codigo_produto_pai    numeric(10) NOT NULL,
    codigo_produto_filho  numeric(10) NOT NULL,
    PRIMARY KEY (codigo_produto_pai, codigo_produto_filho)
);
ALTER TABLE kavro_mat.composicao
    ADD COLUMN IF NOT EXISTS quantidade           numeric(15,3),
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado  numeric(10);
-- Whether a product ships by its composition, and whether its shipped
-- quantity counts (else each received item counts 1).
ALTER TABLE kavro_mat.produto
    ADD COLUMN IF NOT EXISTS expede_por_composicao      numeric(1),
    ADD COLUMN IF NOT EXISTS conta_quantidade_expedida  numeric(1);

-- Entry notes (their items are kavro_mat.item_entrada: db/901, db/913).
CREATE TABLE IF NOT EXISTS kavro_mat.nota_entrada (sequencial_nota_entrada numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.nota_entrada
    ADD COLUMN IF NOT EXISTS codigo_empresa  numeric(4),
    ADD COLUMN IF NOT EXISTS id_entidade     numeric(10),
    ADD COLUMN IF NOT EXISTS nota_entrada    numeric(10),
    ADD COLUMN IF NOT EXISTS serie           varchar(3),
    ADD COLUMN IF NOT EXISTS data_entrada    timestamp(0);

-- Product receptions: what came in under a supplier's note (entity, number
-- and series), item by item.
CREATE TABLE IF NOT EXISTS kavro_ven.recepcao_produto (id_recepcao_produto numeric(10) PRIMARY KEY);
ALTER TABLE kavro_ven.recepcao_produto
    ADD COLUMN IF NOT EXISTS id_entidade  numeric(10),
    ADD COLUMN IF NOT EXISTS numero_nota  numeric(10),
    ADD COLUMN IF NOT EXISTS serie        varchar(3);
CREATE TABLE IF NOT EXISTS kavro_ven.item_recepcao_produto (id_item_recepcao_produto numeric(12) PRIMARY KEY);
ALTER TABLE kavro_ven.item_recepcao_produto
    ADD COLUMN IF NOT EXISTS id_recepcao_produto  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_produto       numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado  numeric(10),
    ADD COLUMN IF NOT EXISTS quantidade           numeric(15,3),
    ADD COLUMN IF NOT EXISTS peso                 numeric(15,3);

-- Movements of a production table (operacao 'S' output) with their type,
-- and the deboning weighings of those movements.
CREATE TABLE IF NOT EXISTS kavro_pcp.tipo_movimento (id_tipo_movimento numeric(10) PRIMARY KEY);
ALTER TABLE kavro_pcp.tipo_movimento
    ADD COLUMN IF NOT EXISTS descricao      varchar(60),
    ADD COLUMN IF NOT EXISTS classificacao  varchar(1);
CREATE TABLE IF NOT EXISTS kavro_pcp.movimento_tabela_pcp (id_movimento_tabela_pcp numeric(12) PRIMARY KEY);
ALTER TABLE kavro_pcp.movimento_tabela_pcp
    ADD COLUMN IF NOT EXISTS id_tabela_pcp      numeric(10),
    ADD COLUMN IF NOT EXISTS operacao           varchar(1),
    ADD COLUMN IF NOT EXISTS id_tipo_movimento  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_produto     numeric(10),
    ADD COLUMN IF NOT EXISTS quantidade         numeric(15,3),
    ADD COLUMN IF NOT EXISTS quantidade_peso    numeric(15,3);
CREATE TABLE IF NOT EXISTS kavro_pec.pesagem_desossa (id_pesagem_desossa numeric(12) PRIMARY KEY);
ALTER TABLE kavro_pec.pesagem_desossa
    ADD COLUMN IF NOT EXISTS id_movimento_tabela_pcp  numeric(12),
    ADD COLUMN IF NOT EXISTS peso                     numeric(15,3);
