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

-- KAVRO_VEN.PKG_DEVOLUCAO_PEDIDO.ATUALIZA_PEDIDO: applies the returned
-- quantity and the discount of one product to the returned order. A product
-- the order does not hold is refused.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_devolucao_pedido__atualiza_pedido(p_id_devolucao_pedido numeric,
    p_sequencial_pedido numeric, p_codigo_motivo_devolucao numeric, p_sequencial_produto numeric,
    p_tipo_devolucao varchar, p_desconto numeric, p_quantidade_devolvida numeric,
    p_sequencial_pedido_abatimento numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    UPDATE kavro_ven.item_pedido i
       SET quantidade_devolvida = coalesce(i.quantidade_devolvida, 0) + coalesce(p_quantidade_devolvida, 0),
           desconto = coalesce(i.desconto, 0) + coalesce(p_desconto, 0),
           id_motivo_devolucao = p_codigo_motivo_devolucao,
           tipo_devolucao = p_tipo_devolucao
      FROM kavro_ven.pedido p
     WHERE p.sequencial_pedido = p_sequencial_pedido
       AND i.numero_pedido = p.numero_pedido
       AND i.codigo_produto = p_sequencial_produto;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'O produto % não pertence ao pedido %.', p_sequencial_produto, p_sequencial_pedido;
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
