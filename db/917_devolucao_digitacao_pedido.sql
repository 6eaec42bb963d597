-- The order that re-invoices returned goods: what the clerk types by hand
-- when the shipped boxes are not transferred from the returned order.

-- The quantity and weight shipped of an order item, and the quantity to
-- invoice (the shipped quantity when typed by hand).
ALTER TABLE kavro_ven.item_pedido
    ADD COLUMN IF NOT EXISTS quantidade_expedido  numeric(15,3),
    ADD COLUMN IF NOT EXISTS quantidade_faturar   numeric(15,3);

-- The link between a return and the order that re-invoices its goods: one
-- row per return and order, however often the items are added.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_devolucao_pedido_refaturado;
CREATE TABLE IF NOT EXISTS kavro_ven.devolucao_pedido_refaturado (
    id_devolucao_pedido_refaturado  numeric(10) PRIMARY KEY,
    id_devolucao_pedido             numeric(10) NOT NULL,
    sequencial_pedido               numeric(10) NOT NULL,
    UNIQUE (id_devolucao_pedido, sequencial_pedido)
);

-- The shipment created for the orders saved through the entry: its notes.
ALTER TABLE kavro_ven.romaneio ADD COLUMN IF NOT EXISTS observacoes varchar(2000);

-- The agents who sell for a sales team.
CREATE TABLE IF NOT EXISTS kavro_ven.equipe_venda_membro (
    id_equipe_venda       numeric(10) NOT NULL REFERENCES kavro_ven.equipe_venda,
    codigo_representante  numeric(10) NOT NULL,
    PRIMARY KEY (id_equipe_venda, codigo_representante)
);
-- Demo: agent 9160 sells for team 916 (of the user ANA).
INSERT INTO kavro_ven.equipe_venda_membro (id_equipe_venda, codigo_representante) VALUES (9160, 9160)
ON CONFLICT DO NOTHING;

-- How a company enters orders: "E" by sales team, "R" by sales region,
-- anything else neither; the billing columns of the item grid.
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS filtro_digitacao_pedido        varchar(1),
    ADD COLUMN IF NOT EXISTS habilita_criterio_faturamento  numeric(1) DEFAULT 0;
-- The configuration of order entry: price tables in use, the item limit of
-- an order (null or 0: none), whether an item keeps the table's price ("T")
-- and the cash payment condition of cash price tables.
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS utiliza_tabela_preco         numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS limite_itens_pedido          numeric(4),
    ADD COLUMN IF NOT EXISTS valor_unitario_tabela_preco  varchar(1),
    ADD COLUMN IF NOT EXISTS condicao_pagamento_vista     numeric(10);

-- A product's gross weight, line, and whether today's production may be
-- loaded for it.
ALTER TABLE kavro_mat.produto
    ADD COLUMN IF NOT EXISTS peso_bruto                     numeric(15,4),
    ADD COLUMN IF NOT EXISTS sequencial_linha               numeric(10),
    ADD COLUMN IF NOT EXISTS permite_carregar_producao_dia  numeric(1) DEFAULT 0;
-- What an order item carries of its price table and its billing unit.
ALTER TABLE kavro_ven.item_pedido
    ADD COLUMN IF NOT EXISTS valor_unitario_tabela          numeric(15,4),
    ADD COLUMN IF NOT EXISTS peso_minimo_negociado          numeric(15,3),
    ADD COLUMN IF NOT EXISTS valor_unitario_minimo          numeric(15,4),
    ADD COLUMN IF NOT EXISTS preco_custo                    numeric(15,4),
    ADD COLUMN IF NOT EXISTS unidade_medida_faturamento     varchar(6),
    ADD COLUMN IF NOT EXISTS quantidade_faturamento         numeric(15,3),
    ADD COLUMN IF NOT EXISTS valor_unitario_faturamento     numeric(15,4),
    ADD COLUMN IF NOT EXISTS data_validade                  timestamp(0),
    ADD COLUMN IF NOT EXISTS permite_carregar_producao_dia  numeric(1);

-- The components a product is split into.
CREATE TABLE IF NOT EXISTS kavro_ven.composicao (
    sequencial_produto        numeric(10) NOT NULL,
    sequencial_produto_filho  numeric(10) NOT NULL,
    quantidade                numeric(15,3),
    PRIMARY KEY (sequencial_produto, sequencial_produto_filho)
);

-- The products of a price table and their prices; a table may name the base
-- table whose prices bound it.
CREATE TABLE IF NOT EXISTS kavro_ven.item_preco (
    sequencial_tabela_preco  numeric(10) NOT NULL,
    sequencial_produto       numeric(10) NOT NULL,
    preco_tabela             numeric(15,4),
    preco_minimo             numeric(15,4),
    preco_promocao           numeric(15,4),
    preco_liberado           numeric(15,4),
    peso_minimo_negociado    numeric(15,3),
    PRIMARY KEY (sequencial_tabela_preco, sequencial_produto)
);
ALTER TABLE kavro_ven.tabela_preco ADD COLUMN IF NOT EXISTS tabela_preco_base numeric(10);

-- KAVRO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO (stand-in): the prices of a
-- product in a table: its own row and, with a base table, the base table's
-- row of the product (sequencial_produto_base null: not on the base table).
-- The customer, condition, date, line, region, agent, species, section and
-- weight are taken and not used here.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_tabela_preco__ppl_tabela_preco(p_seq_tabela_preco numeric,
    p_seq_produto numeric, p_codigo_empresa numeric, p_codigo_cliente numeric, p_seq_condicao_pagamento numeric,
    p_data date, p_sequencial_linha numeric, p_sequencial_regiao_venda numeric, p_codigo_representante numeric,
    p_seq_especie_cobranca numeric, p_id_secao_comercial numeric, p_peso numeric)
RETURNS TABLE (preco_tabela numeric, preco_minimo numeric, tabela_preco_base numeric, sequencial_produto_base numeric,
               numero_tabela_base numeric, preco_base numeric, preco_liberado numeric, preco_promocao numeric,
               peso_minimo_negociado numeric)
LANGUAGE sql STABLE AS $$
    SELECT i.preco_tabela, COALESCE(i.preco_minimo, 0), COALESCE(t.tabela_preco_base, 0), b.sequencial_produto,
           tb.numero_tabela, COALESCE(b.preco_tabela, 0), COALESCE(i.preco_liberado, 0), COALESCE(i.preco_promocao, 0),
           i.peso_minimo_negociado
      FROM kavro_ven.tabela_preco t
      LEFT JOIN kavro_ven.item_preco i
             ON i.sequencial_tabela_preco = t.sequencial_tabela_preco AND i.sequencial_produto = p_seq_produto
      LEFT JOIN kavro_ven.tabela_preco tb ON tb.sequencial_tabela_preco = t.tabela_preco_base
      LEFT JOIN kavro_ven.item_preco b
             ON b.sequencial_tabela_preco = t.tabela_preco_base AND b.sequencial_produto = p_seq_produto
     WHERE t.sequencial_tabela_preco = p_seq_tabela_preco
$$;
-- KAVRO_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA (stand-in): the table price
-- of a product.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_tabela_preco__valor_unitario_tabela(p_sequencial_tabela_preco numeric,
    p_sequencial_produto numeric, p_sequencial_linha numeric, p_sequencial_condicao_pagamento numeric,
    p_codigo_cliente numeric, p_sequencial_regiao_venda numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT preco_tabela FROM kavro_ven.item_preco
     WHERE sequencial_tabela_preco = p_sequencial_tabela_preco AND sequencial_produto = p_sequencial_produto
$$;

-- KAVRO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO (stand-in, beside EXCLUIR): what a
-- pre-dated cheque still stands for on a date: its value with its additions
-- and discounts while it is not yet due, or once it came back unpaid.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_cheque_pre__valor_aberto(p_cheque numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN c.data_devolucao IS NOT NULL OR c.vencimento >= p_data
                THEN round(COALESCE(c.valor, 0) + COALESCE(c.acrescimo, 0) - COALESCE(c.desconto, 0), 2)
                ELSE 0 END
      FROM kavro_fin.cheque_pre c
     WHERE c.sequencial_cheque_pre = p_cheque
$$;

-- Demo: table 916 prices the two returned products; the cheese tray 9164
-- splits into QUEIJO MINAS and MANTEIGA.
UPDATE kavro_mat.produto SET peso_bruto = CASE codigo_produto WHEN 9161 THEN 0.55 ELSE 0.22 END
 WHERE codigo_produto IN (9161, 9162) AND peso_bruto IS NULL;
INSERT INTO kavro_ven.item_preco (sequencial_tabela_preco, sequencial_produto, preco_tabela, preco_minimo) VALUES
    (9160, 9161, 12.50, 11.00), (9160, 9162, 8.00, 7.00), (9160, 9164, 30.00, 27.00)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.produto (codigo_produto, descricao, peso_liquido, peso_bruto)
VALUES (9164, 'BANDEJA QUEIJO E MANTEIGA', 0.7, 0.8) ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.composicao (sequencial_produto, sequencial_produto_filho, quantidade) VALUES
    (9164, 9161, 1), (9164, 9162, 1)
ON CONFLICT DO NOTHING;
-- Demo: the fantasy names of customer 9160's and agent 9160's entities.
UPDATE kavro_ven.entidade SET fantasia = CASE id_entidade WHEN 9160 THEN 'BOM RETORNO' ELSE 'JOÃO PEREIRA' END
 WHERE id_entidade IN (9160, 9161) AND fantasia IS NULL;
