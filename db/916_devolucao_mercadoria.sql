-- Merchandise returns: the return reasons, the returns package and the rows
-- that link a return to the payables made for it.

-- Occurrence sectors a return reason is charged to.
CREATE TABLE IF NOT EXISTS kavro_ven.setor_ocorrencia_devolucao (
    id_setor_ocorrencia_devolucao  numeric(10) PRIMARY KEY,
    descricao                      varchar(60) NOT NULL
);

-- Return reasons. QUEBRA_PESO = 1 marks a weight-break reason; once saved it
-- stays one (returns recorded under it were recorded as weight breaks).
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_motivo_devolucao_venda START 100;
CREATE TABLE IF NOT EXISTS kavro_ven.motivo_devolucao_venda (
    codigo_motivo_devolucao_venda  numeric(6) PRIMARY KEY,
    descricao                      varchar(60) NOT NULL,
    quebra_peso                    numeric(1) NOT NULL DEFAULT 0,
    confirmar_motivo               numeric(1) NOT NULL DEFAULT 1,
    id_setor_ocorrencia_devolucao  numeric(10) REFERENCES kavro_ven.setor_ocorrencia_devolucao,
    ativo                          numeric(1) NOT NULL DEFAULT 1,
    gera_entrada_estoque           numeric(1) DEFAULT 0,
    efetua_abatimento_titulo       numeric(1) DEFAULT 0,
    codigo_baixa_devolucao         numeric(6),
    deduzir_cota_venda             numeric(1) DEFAULT 0,
    gera_debito_comissao_agente    numeric(1) DEFAULT 0,
    instrucao_cobranca_com_envio   numeric(6),
    instrucao_cobranca_sem_envio   numeric(6)
);
CREATE OR REPLACE FUNCTION kavro_ven.motivo_devolucao_venda_quebra_peso() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF OLD.quebra_peso = 1 AND NEW.quebra_peso IS DISTINCT FROM 1 THEN
        RAISE EXCEPTION 'Um motivo de quebra de peso não pode deixar de sê-lo.';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS motivo_devolucao_venda_quebra_peso ON kavro_ven.motivo_devolucao_venda;
CREATE TRIGGER motivo_devolucao_venda_quebra_peso BEFORE UPDATE ON kavro_ven.motivo_devolucao_venda
    FOR EACH ROW EXECUTE FUNCTION kavro_ven.motivo_devolucao_venda_quebra_peso();

-- One merchandise return (INCLUI_DEVOLUCAO) and the items it applied to the
-- returned order (ATUALIZA_PEDIDO), one row per call.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_devolucao_pedido START 1000;
CREATE TABLE IF NOT EXISTS kavro_ven.devolucao_pedido (
    id_devolucao_pedido           numeric(10) PRIMARY KEY,
    sequencial_pedido             numeric(10) NOT NULL,
    sequencial_nota_saida         numeric(10),
    codigo_motivo_devolucao       numeric(6) NOT NULL REFERENCES kavro_ven.motivo_devolucao_venda,
    tipo_devolucao                char(1) NOT NULL,
    sequencial_pedido_abatimento  numeric(10),
    usuario                       varchar(30),
    data                          timestamp(0)
);
CREATE TABLE IF NOT EXISTS kavro_ven.devolucao_pedido_item (
    id_devolucao_pedido           numeric(10) NOT NULL REFERENCES kavro_ven.devolucao_pedido,
    sequencial_pedido             numeric(10) NOT NULL,
    codigo_motivo_devolucao       numeric(6) NOT NULL,
    sequencial_produto            numeric(10) NOT NULL,
    tipo_devolucao                char(1) NOT NULL,
    desconto                      numeric(15,2),
    quantidade_devolvida          numeric(15,3),
    sequencial_pedido_abatimento  numeric(10)
);
CREATE INDEX IF NOT EXISTS devolucao_pedido_item_devolucao ON kavro_ven.devolucao_pedido_item (id_devolucao_pedido);

-- KAVRO_VEN.PKG_DEVOLUCAO_PEDIDO.INCLUI_DEVOLUCAO: records one return, gives its key.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_devolucao_pedido__inclui_devolucao(p_sequencial_pedido numeric,
    p_sequencial_nota_saida numeric, p_codigo_motivo_devolucao numeric, p_tipo_devolucao varchar,
    p_sequencial_pedido_abatimento numeric)
RETURNS numeric LANGUAGE plpgsql AS $$
DECLARE
    v_id numeric := nextval('kavro_ven.sq_devolucao_pedido');
BEGIN
    INSERT INTO kavro_ven.devolucao_pedido (id_devolucao_pedido, sequencial_pedido, sequencial_nota_saida,
        codigo_motivo_devolucao, tipo_devolucao, sequencial_pedido_abatimento, usuario, data)
    VALUES (v_id, p_sequencial_pedido, p_sequencial_nota_saida, p_codigo_motivo_devolucao, p_tipo_devolucao,
        p_sequencial_pedido_abatimento, current_user, kavro.sysdate());
    RETURN v_id;
END
$$;

-- A quantity as the clerk reads it: three decimals, a decimal comma.
CREATE OR REPLACE FUNCTION kavro_ven.quantidade_texto(p_quantidade numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT replace(to_char(coalesce(p_quantidade, 0), 'FM999999999990.000'), '.', ',') $$;

-- What is returned of an order item lies between zero and the item's
-- quantity, whoever writes either: a return (below) and a change of the
-- item's quantity lock the item's row, so a quantity lowered while a return
-- is applied waits for it and is then refused, never leaving more returned
-- than sold. An item stored without any quantity (rows older than the rule)
-- is left alone until one is given.
CREATE OR REPLACE FUNCTION kavro_ven.item_pedido_quantidade_devolvida() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_devolvida numeric := coalesce(NEW.quantidade_devolvida, 0);
BEGIN
    IF NEW.quantidade IS NULL AND (TG_OP = 'INSERT' OR OLD.quantidade IS NULL) THEN
        RETURN NEW;
    END IF;
    IF v_devolvida < 0 THEN
        RAISE EXCEPTION 'A quantidade devolvida do produto % do pedido % não pode ser negativa: devolvida %.',
            NEW.codigo_produto, NEW.numero_pedido, kavro_ven.quantidade_texto(v_devolvida) USING ERRCODE = 'P0001';
    END IF;
    IF v_devolvida > coalesce(NEW.quantidade, 0) THEN
        RAISE EXCEPTION 'A quantidade do produto % do pedido % não pode ser menor que a quantidade já devolvida: quantidade %, devolvida %.',
            NEW.codigo_produto, NEW.numero_pedido, kavro_ven.quantidade_texto(NEW.quantidade),
            kavro_ven.quantidade_texto(v_devolvida) USING ERRCODE = 'P0001';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS item_pedido_quantidade_devolvida ON kavro_ven.item_pedido;
CREATE TRIGGER item_pedido_quantidade_devolvida BEFORE INSERT OR UPDATE OF quantidade, quantidade_devolvida
    ON kavro_ven.item_pedido
    FOR EACH ROW EXECUTE FUNCTION kavro_ven.item_pedido_quantidade_devolvida();

-- KAVRO_VEN.PKG_DEVOLUCAO_PEDIDO.ATUALIZA_PEDIDO: applies the returned
-- quantity and the discount of one product to the returned order. A product
-- the order does not hold is refused, and so is a quantity that is not above
-- zero or is beyond what is left of it (sold less already returned): the
-- order's items of the product are locked first, so two returns of one order
-- at once wait for each other and the second reads what the first returned.
-- Where the order holds the product on several items the quantity fills them
-- in item order, and the discount goes to the first.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_devolucao_pedido__atualiza_pedido(p_id_devolucao_pedido numeric,
    p_sequencial_pedido numeric, p_codigo_motivo_devolucao numeric, p_sequencial_produto numeric,
    p_tipo_devolucao varchar, p_desconto numeric, p_quantidade_devolvida numeric,
    p_sequencial_pedido_abatimento numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_item     record;
    v_resto    numeric := coalesce(p_quantidade_devolvida, 0);
    v_parte    numeric;
    v_desconto numeric := coalesce(p_desconto, 0);
    v_achou    boolean := false;
BEGIN
    IF coalesce(p_quantidade_devolvida, 0) <= 0 THEN
        RAISE EXCEPTION 'A quantidade a devolver do produto % (%) do pedido % deve ser maior que zero: a devolver %.',
            p_sequencial_produto,
            coalesce((SELECT pr.descricao FROM kavro_mat.produto pr WHERE pr.codigo_produto = p_sequencial_produto), ''),
            p_sequencial_pedido, kavro_ven.quantidade_texto(p_quantidade_devolvida)
            USING ERRCODE = 'P0001';
    END IF;
    -- Each item is locked as it is read; a refusal below takes back what
    -- the loop wrote (the statement fails whole).
    FOR v_item IN
        SELECT i.ctid AS linha, greatest(coalesce(i.quantidade, 0) - coalesce(i.quantidade_devolvida, 0), 0) AS saldo
          FROM kavro_ven.item_pedido i
          JOIN kavro_ven.pedido p ON p.numero_pedido = i.numero_pedido
         WHERE p.sequencial_pedido = p_sequencial_pedido AND i.codigo_produto = p_sequencial_produto
         ORDER BY i.sequencial_item
           FOR UPDATE OF i
    LOOP
        v_achou := true;
        v_parte := least(v_resto, v_item.saldo);
        UPDATE kavro_ven.item_pedido i
           SET quantidade_devolvida = coalesce(i.quantidade_devolvida, 0) + v_parte,
               desconto = coalesce(i.desconto, 0) + v_desconto,
               id_motivo_devolucao = p_codigo_motivo_devolucao,
               tipo_devolucao = p_tipo_devolucao
         WHERE i.ctid = v_item.linha;
        v_resto := v_resto - v_parte;
        v_desconto := 0;
    END LOOP;
    IF NOT v_achou THEN
        RAISE EXCEPTION 'O produto % não pertence ao pedido %.', p_sequencial_produto, p_sequencial_pedido
            USING ERRCODE = 'P0001';
    END IF;
    IF v_resto > 0 THEN
        RAISE EXCEPTION 'Quantidade a devolver maior que o saldo do item % (%) do pedido %: a devolver %, saldo %.',
            p_sequencial_produto,
            coalesce((SELECT pr.descricao FROM kavro_mat.produto pr WHERE pr.codigo_produto = p_sequencial_produto), ''),
            p_sequencial_pedido, kavro_ven.quantidade_texto(p_quantidade_devolvida),
            kavro_ven.quantidade_texto(p_quantidade_devolvida - v_resto)
            USING ERRCODE = 'P0001';
    END IF;
    INSERT INTO kavro_ven.devolucao_pedido_item (id_devolucao_pedido, sequencial_pedido, codigo_motivo_devolucao,
        sequencial_produto, tipo_devolucao, desconto, quantidade_devolvida, sequencial_pedido_abatimento)
    VALUES (p_id_devolucao_pedido, p_sequencial_pedido, p_codigo_motivo_devolucao, p_sequencial_produto,
        p_tipo_devolucao, p_desconto, p_quantidade_devolvida, p_sequencial_pedido_abatimento);
END
$$;

-- The payables made for a return (one row per payable).
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_devolucao_pedido_pagar START 1000;
CREATE TABLE IF NOT EXISTS kavro_ven.devolucao_pedido_pagar (
    id_devolucao_pedido_pagar  numeric(10) PRIMARY KEY,
    id_devolucao_pedido        numeric(10) NOT NULL,
    sequencial_titulo_pagar    numeric(10) NOT NULL
);

-- Demo: sectors and reasons.
INSERT INTO kavro_ven.setor_ocorrencia_devolucao (id_setor_ocorrencia_devolucao, descricao) VALUES
    (1, 'COMERCIAL'), (2, 'EXPEDIÇÃO'), (3, 'TRANSPORTE')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.motivo_devolucao_venda (codigo_motivo_devolucao_venda, descricao, quebra_peso, confirmar_motivo,
    id_setor_ocorrencia_devolucao, ativo, gera_entrada_estoque, efetua_abatimento_titulo) VALUES
    (1, 'Produto avariado', 0, 1, 3, 1, 1, 1),
    (2, 'Quebra de peso no transporte', 1, 1, 3, 1, 0, 1),
    (3, 'Pedido em duplicidade', 0, 0, 1, 1, 1, 0),
    (4, 'Prazo de entrega vencido', 0, 1, 2, 0, 1, 0)
ON CONFLICT DO NOTHING;

-- The order a return makes for the returned goods (the returns wizard's
-- order record): the order's own columns, the order sequence named in the
-- sales parameters, the occurrence row of a numbered order, and what the
-- checks before an order is saved read.
ALTER TABLE kavro_ven.pedido
    ADD COLUMN IF NOT EXISTS sequencial_categoria_pedido    numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_tabela_preco        numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_condicao_pagamento  numeric(10),
    ADD COLUMN IF NOT EXISTS comissao                       numeric(7,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS data_chegada                   timestamp(0),
    ADD COLUMN IF NOT EXISTS sequencial_cota                numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_redespacho          numeric(10),
    ADD COLUMN IF NOT EXISTS desconto_promocional           numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desconto_concedido             numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desconto_duplicata             numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desconto_especial              numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS pedido_cliente                 varchar(30),
    ADD COLUMN IF NOT EXISTS preferencia_faturamento        numeric(1),
    ADD COLUMN IF NOT EXISTS mercado                        char(1) DEFAULT 'I',
    ADD COLUMN IF NOT EXISTS observacao_nota                varchar(2000),
    ADD COLUMN IF NOT EXISTS valor_frete                    numeric(15,2),
    ADD COLUMN IF NOT EXISTS codigo_natureza_operacao       numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_natureza_remessa        numeric(10),
    ADD COLUMN IF NOT EXISTS usuario_digitacao              varchar(30),
    ADD COLUMN IF NOT EXISTS forma_pedido                   varchar(2),
    ADD COLUMN IF NOT EXISTS sequencial_regiao_venda        numeric(10),
    ADD COLUMN IF NOT EXISTS data_cancelamento              timestamp(0),
    ADD COLUMN IF NOT EXISTS id_secao_comercial             numeric(10),
    ADD COLUMN IF NOT EXISTS id_equipe_venda                numeric(10),
    ADD COLUMN IF NOT EXISTS percentual_faturamento         varchar(10),
    ADD COLUMN IF NOT EXISTS percentual_recebimento         varchar(10);
ALTER TABLE kavro_mat.nota_saida ADD COLUMN IF NOT EXISTS sequencial_pedido numeric(10);
ALTER TABLE kavro_ven.romaneio ADD COLUMN IF NOT EXISTS numero_lacre varchar(30);
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_pedido START 916000;
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS sq_pedido                varchar(60),
    ADD COLUMN IF NOT EXISTS filtro_categoria_pedido  numeric(1) DEFAULT 0;
ALTER TABLE kavro.config_kavro ADD COLUMN IF NOT EXISTS controla_numeracao_pedido numeric(1) DEFAULT 0;
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_ocorrencia_pedido START 1000;
CREATE TABLE IF NOT EXISTS kavro_ven.ocorrencia_pedido (
    id_ocorrencia_pedido    numeric(10) PRIMARY KEY,
    sequencial_pedido       numeric(10) NOT NULL,
    codigo_empresa          numeric(4),
    usuario_ult_alt_pedido  varchar(30),
    data_ult_alteracao      timestamp(0),
    data_pedido             timestamp(0),
    status_pedido           numeric(2),
    status_faturamento      numeric(2)
);
-- Categories: 'B' bonus operation; PERMISSAO_EMPRESA = 1 allows a category
-- only in the companies listed for it.
ALTER TABLE kavro_ven.categoria_pedido
    ADD COLUMN IF NOT EXISTS operacao           varchar(1),
    ADD COLUMN IF NOT EXISTS permissao_empresa  numeric(1) DEFAULT 0;
CREATE TABLE IF NOT EXISTS kavro_ven.categoria_pedido_empresa (
    sequencial_categoria_pedido  numeric(10) NOT NULL,
    codigo_empresa               numeric(4) NOT NULL,
    PRIMARY KEY (sequencial_categoria_pedido, codigo_empresa)
);
-- Payment conditions allowed per customer situation.
CREATE TABLE IF NOT EXISTS kavro_fin.condicao_situacao (
    sequencial_condicao_pagamento  numeric(10) NOT NULL,
    sequencial_situacao_cliente    numeric(10) NOT NULL,
    PRIMARY KEY (sequencial_condicao_pagamento, sequencial_situacao_cliente)
);
-- The sales regions a database user may enter orders for.
CREATE TABLE IF NOT EXISTS kavro_fin.regiao_usuario (
    sequencial_regiao_venda  numeric(10) NOT NULL,
    usuario                  varchar(30) NOT NULL,
    PRIMARY KEY (sequencial_regiao_venda, usuario)
);
-- Sales teams and the database users who enter orders for them.
CREATE TABLE IF NOT EXISTS kavro_ven.equipe_venda (
    id_equipe_venda      numeric(10) PRIMARY KEY,
    codigo_equipe_venda  numeric(10) NOT NULL UNIQUE,
    descricao            varchar(60)
);
CREATE TABLE IF NOT EXISTS kavro_ven.equipe_venda_usuario (
    id_equipe_venda  numeric(10) NOT NULL REFERENCES kavro_ven.equipe_venda,
    username         varchar(30) NOT NULL,
    PRIMARY KEY (id_equipe_venda, username)
);

-- Demo: customer 9160 of agent 9160 in region 9160, with the categories
-- (7261 sale, 7262 bonus), price table, payment condition (7722) and
-- collection species they may use; its sales
-- order 9160, invoiced by invoice 91601, whose two products may come back;
-- agent 9160's other order 9163 with an open receivable (an abatement order).
INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, nome, ativa) VALUES
    (9160, 9160, 'MERCEARIA BOM RETORNO LTDA', 1), (9161, 9161, 'JOÃO PEREIRA REPRESENTAÇÕES', 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.situacao_cliente (sequencial_situacao_cliente, codigo_situacao, descricao)
VALUES (9160, 916, 'ATIVO DEVOLUÇÃO') ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES (9160, 'LITORAL SUL') ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, id_entidade, cgc, sequencial_situacao_cliente,
    sequencial_regiao_venda) VALUES
    (9160, 'MERCEARIA BOM RETORNO LTDA', 'BOM RETORNO', 9160, '11222333000181', 9160, 9160)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.representante (codigo_representante, id_entidade, razao_social, nome_fantasia, venda_padrao)
VALUES (9160, 9161, 'JOÃO PEREIRA REPRESENTAÇÕES', 'JOÃO PEREIRA', 'BA') ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.cliente_representante (id_cliente_representante, codigo_cliente, codigo_representante)
VALUES (9160, 9160, 9160) ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.regiao_representante (sequencial_regiao_representant, sequencial_regiao_venda, codigo_representante)
VALUES (9160, 9160, 9160) ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.regiao_usuario (sequencial_regiao_venda, usuario) VALUES (9160, 'ANA') ON CONFLICT DO NOTHING;
UPDATE kavro_ven.categoria_pedido SET operacao = CASE sequencial_categoria_pedido WHEN 7262 THEN 'B' ELSE 'V' END
 WHERE sequencial_categoria_pedido IN (7261, 7262) AND operacao IS NULL;
INSERT INTO kavro_ven.categoria_pedido_representante (id_categoria_pedido_represent, codigo_representante,
    sequencial_categoria_pedido) VALUES (9160, 9160, 7261), (9161, 9160, 7262) ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa)
VALUES (9160, 916, 'TABELA LITORAL', 1) ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.tabela_preco_representante (id_tabela_preco_representante, codigo_representante,
    sequencial_tabela_preco) VALUES (9160, 9160, 9160) ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.condicao_situacao (sequencial_condicao_pagamento, sequencial_situacao_cliente) VALUES (7722, 9160)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.especie_cobranca (id_especie_cobranca, descricao) VALUES (9160, 'CARTEIRA DEVOLUÇÃO'),
    (9161, 'DEPÓSITO') ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.especie_cobranca_repres (id_especie_cobranca_repres, codigo_representante, id_especie_cobranca,
    pedido_minimo) VALUES (9160, 9160, 9160, 100) ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao) VALUES
    (9160, 916, 'EQUIPE LITORAL'), (9161, 917, 'EQUIPE SERRA') ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.equipe_venda_usuario (id_equipe_venda, username) VALUES (9160, 'ANA') ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.secao_comercial (id_secao_comercial, descricao) VALUES (9160, 'MERCEARIAS') ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_cliente, codigo_empresa, data_emissao, situacao,
    codigo_representante, sequencial_categoria_pedido, sequencial_tabela_preco, sequencial_condicao_pagamento,
    id_especie_cobranca, sequencial_regiao_venda, mercado, usuario_digitacao) VALUES
    (9160, 9160, 9160, 1, '2026-12-01 10:00:00', 'F', 9160, 7261, 9160, 7722, 9160, 9160, 'I', 'ANA'),
    (9163, 9163, 9160, 1, '2026-12-05 09:00:00', 'F', 9160, 7261, 9160, 7722, 9160, 9160, 'I', 'ANA'),
    (9170, 9170, 9160, 1, '2026-12-03 10:00:00', 'F', 9160, 7261, 9160, 7722, 9160, 9160, 'I', 'ANA'),
    (9171, 9171, 9160, 1, '2026-12-03 11:00:00', 'F', 9160, 7261, 9160, 7722, 9160, 9160, 'I', 'ANA')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.produto (codigo_produto, descricao, peso_liquido) VALUES
    (9161, 'QUEIJO MINAS 500G', 0.5), (9162, 'MANTEIGA 200G', 0.2) ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, codigo_produto, quantidade, tipo_unidade, preco_unitario)
VALUES (9160, 1, 9161, 50, 'U', 12.50), (9160, 2, 9162, 30, 'U', 8.00), (9163, 1, 9161, 20, 'U', 12.50),
    (9170, 1, 9161, 20, 'U', 12.50)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao, data_saida,
    sequencial_pedido) VALUES
    (91601, 91601, 1, 9160, '2026-12-02', '2026-12-02', 9160), (91631, 91631, 1, 9160, '2026-12-06', '2026-12-06', 9163)
ON CONFLICT DO NOTHING;

-- Demo: the instruction codes company 1's returns preset (partial and
-- integral return, bonus, classification, abatement on another sale).
UPDATE kavro_fin.parametros
   SET codigo_instrucao_parcial = 5, codigo_instrucao_integral = 2, codigo_bonificacao = 6,
       classificacao_sem_envio = 5, devolucao_outra_venda_s_envio = 5
 WHERE codigo_empresa = 1 AND codigo_instrucao_parcial IS NULL;

-- Grouping orders: an order invoiced together with others through a
-- grouping order (DISTRIBUICAO_PEDIDO, the grouping order's key), whose items
-- name the grouped orders. The grouping order holds the invoice and the
-- receivables; a return of a grouped order is recorded against that invoice
-- and its instruction works on those receivables.
CREATE TABLE IF NOT EXISTS kavro_ven.distribuicao_pedido (
    id_distribuicao_pedido  numeric(10) PRIMARY KEY,
    sequencial_pedido       numeric(10) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_ven.item_distribuicao_pedido (
    id_item_distribuicao_pedido  numeric(10) PRIMARY KEY,
    id_distribuicao_pedido       numeric(10) NOT NULL REFERENCES kavro_ven.distribuicao_pedido,
    sequencial_pedido            numeric(10) NOT NULL
);
CREATE INDEX IF NOT EXISTS item_distribuicao_pedido_pedido ON kavro_ven.item_distribuicao_pedido (sequencial_pedido);
ALTER TABLE kavro_mat.nota_saida ADD COLUMN IF NOT EXISTS valor_total numeric(15,2);

-- Demo: customer 9160's order 9170 (20 of product 9161), invoiced with
-- order 9160 through the grouping order 9171: invoice 91711 of 875.00 and its
-- open receivable 91711.
INSERT INTO kavro_ven.distribuicao_pedido (id_distribuicao_pedido, sequencial_pedido) VALUES (9171, 9171)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_distribuicao_pedido (id_item_distribuicao_pedido, id_distribuicao_pedido, sequencial_pedido)
VALUES (91711, 9171, 9170), (91712, 9171, 9160) ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao, data_saida,
    sequencial_pedido, valor_total) VALUES
    (91711, 91711, 1, 9160, '2026-12-04', '2026-12-04', 9171, 875.00)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_cliente, numero_titulo,
    data_emissao, data_vencimento, data_vencimento_original, valor, desconto, abatimento, mora_diaria,
    id_especie_cobranca, codigo_representante, situacao) VALUES
    (91711, 1, 9160, '91711-1', DATE '2026-12-04', DATE '2027-01-04', DATE '2027-01-04', 875.00, 0, 0, 0, 9160, 9160, 'A')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber, sequencial_titulo_receber,
    sequencial_pedido) VALUES (91711, 91711, 9171) ON CONFLICT DO NOTHING;
