-- Purchase orders and their approval (KAVRO_MAT.ORDEM_COMPRA, ITEM_COMPRA),
-- the approvers' limits, the purchase requests behind the orders, the
-- quotations and payment terms of a purchasing process, the stock balances
-- and entry items the request history report reads, and the stand-in
-- functions and procedures the approval window calls.
--
-- Tables other areas may have created first are created with their key only
-- and extended column by column.

-- Orders -------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS kavro_mat.ordem_compra (
    ano_ordem_compra     numeric(4) NOT NULL,
    numero_ordem_compra  numeric(10) NOT NULL,
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra)
);
ALTER TABLE kavro_mat.ordem_compra
    ADD COLUMN IF NOT EXISTS codigo_empresa        numeric(4),
    ADD COLUMN IF NOT EXISTS codigo_fornecedor     numeric(10),
    ADD COLUMN IF NOT EXISTS data_emissao          date,
    ADD COLUMN IF NOT EXISTS ano_processo          numeric(4),
    ADD COLUMN IF NOT EXISTS numero_processo       numeric(10),
    ADD COLUMN IF NOT EXISTS valor_total           numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS frete                 numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ipi                   numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_acrescimos      numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_descontos       numeric(15,2),
    ADD COLUMN IF NOT EXISTS enviada               numeric(1),
    -- null: waiting for signatures; 'S' fully approved; 'N' refused.
    ADD COLUMN IF NOT EXISTS aprovado              char(1),
    ADD COLUMN IF NOT EXISTS justificativa_baixa   varchar(200),
    ADD COLUMN IF NOT EXISTS codigo_indice         numeric(6),
    ADD COLUMN IF NOT EXISTS workflow              numeric(1) DEFAULT 1;
CREATE INDEX IF NOT EXISTS ordem_compra_processo ON kavro_mat.ordem_compra (ano_processo, numero_processo);

-- The year of a delivered order (the number alone repeats every year).
ALTER TABLE kavro_mat.ordem_compra_entregue ADD COLUMN IF NOT EXISTS ano_ordem_compra numeric(4);

CREATE TABLE IF NOT EXISTS kavro_mat.item_compra (id_item_compra numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.item_compra
    ADD COLUMN IF NOT EXISTS ano_ordem_compra     numeric(4),
    ADD COLUMN IF NOT EXISTS numero_ordem_compra  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_material      numeric(10),
    ADD COLUMN IF NOT EXISTS quantidade           numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_unitario       numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_total          numeric(15,2),
    -- null: undecided; 1 approved; 0 not approved.
    ADD COLUMN IF NOT EXISTS aprovado             numeric(1),
    ADD COLUMN IF NOT EXISTS usuario              varchar(30);
-- The approval procedures name an item by its order and material.
CREATE UNIQUE INDEX IF NOT EXISTS item_compra_material
    ON kavro_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material);

-- Approvers: the highest foreseen total a user signs for a company, and the
-- lowest one he is asked to sign when the company uses the minimum.
CREATE TABLE IF NOT EXISTS kavro_mat.alcada_ordem_compra (
    usuario         varchar(30) NOT NULL,
    codigo_empresa  numeric(4) NOT NULL,
    valor_limite    numeric(15,2) NOT NULL,
    valor_minimo    numeric(15,2) NOT NULL DEFAULT 0,
    PRIMARY KEY (usuario, codigo_empresa)
);

CREATE TABLE IF NOT EXISTS kavro_mat.parametro_materiais (codigo_empresa numeric(4) PRIMARY KEY);
ALTER TABLE kavro_mat.parametro_materiais
    ADD COLUMN IF NOT EXISTS utiliza_alcada_minimo   numeric(1) DEFAULT 0,
    -- Signatures that make an order fully approved (null: 1).
    ADD COLUMN IF NOT EXISTS quantidade_assinaturas  numeric(2);

-- One decision per approver and order ('S' approved, 'N' refused); rows of
-- priority 1 are the purchasing department's own and leave the colours alone.
CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_aprovacao_ordem_compra START 1000;
CREATE TABLE IF NOT EXISTS kavro_mat.aprovacao_ordem_compra (
    sequencial_aprovacao_ordem  numeric(10) PRIMARY KEY DEFAULT nextval('kavro_mat.sq_aprovacao_ordem_compra'),
    ano_ordem_compra            numeric(4) NOT NULL,
    numero_ordem_compra         numeric(10) NOT NULL,
    usuario                     varchar(30) NOT NULL,
    situacao                    varchar(2) NOT NULL,
    prioridade                  numeric(1),
    data                        timestamp(0) DEFAULT kavro.sysdate()
);
-- A signature stands for the amount it was given at (VALOR_ASSINADO, the
-- order's foreseen total then): any change of its items (inserted, deleted,
-- material, quantity, price, total or decision changed) annuls the
-- signatures of a pending order (situacao 'AN', kept for the record), and
-- its approvers sign again.
ALTER TABLE kavro_mat.aprovacao_ordem_compra ADD COLUMN IF NOT EXISTS valor_assinado numeric(15,2);
DROP INDEX IF EXISTS kavro_mat.aprovacao_ordem_compra_usuario;
CREATE UNIQUE INDEX aprovacao_ordem_compra_usuario
    ON kavro_mat.aprovacao_ordem_compra (ano_ordem_compra, numero_ordem_compra, upper(usuario))
 WHERE situacao <> 'AN';

-- Who changed an item's decision, and when.
CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_aprovacao_item_compra START 1000;
CREATE TABLE IF NOT EXISTS kavro_mat.aprovacao_item_compra (
    id_aprovacao_item_compra  numeric(10) PRIMARY KEY DEFAULT nextval('kavro_mat.sq_aprovacao_item_compra'),
    id_item_compra            numeric(10) NOT NULL,
    usuario                   varchar(30) NOT NULL,
    aprovado                  numeric(1) NOT NULL,
    data                      timestamp(0) DEFAULT kavro.sysdate()
);

-- Requests, quotations and payment terms -----------------------------------------------------------
ALTER TABLE kavro_mat.material
    ADD COLUMN IF NOT EXISTS estoque_minimo  numeric(15,4),
    ADD COLUMN IF NOT EXISTS lead_time       numeric(5),
    ADD COLUMN IF NOT EXISTS icms_entrada    numeric(5,2),
    ADD COLUMN IF NOT EXISTS ipi_entrada     numeric(5,2),
    ADD COLUMN IF NOT EXISTS icms_saida      numeric(5,2),
    ADD COLUMN IF NOT EXISTS ipi_saida       numeric(5,2);

CREATE TABLE IF NOT EXISTS kavro_mat.solicitacao_compra (
    ano_solicitacao     numeric(4) NOT NULL,
    numero_solicitacao  numeric(10) NOT NULL,
    PRIMARY KEY (ano_solicitacao, numero_solicitacao)
);
ALTER TABLE kavro_mat.solicitacao_compra
    ADD COLUMN IF NOT EXISTS codigo_empresa       numeric(4),
    ADD COLUMN IF NOT EXISTS codigo_material      numeric(10),
    ADD COLUMN IF NOT EXISTS data                 date,
    ADD COLUMN IF NOT EXISTS previsao_entrega     date,
    ADD COLUMN IF NOT EXISTS quantidade           numeric(15,4),
    ADD COLUMN IF NOT EXISTS observacao           varchar(400),
    ADD COLUMN IF NOT EXISTS uso_interno          varchar(400),
    ADD COLUMN IF NOT EXISTS codigo_objeto_custo  numeric(8),
    ADD COLUMN IF NOT EXISTS codigo_empenho       varchar(30),
    ADD COLUMN IF NOT EXISTS codigo_funcionario   numeric(10),
    ADD COLUMN IF NOT EXISTS autorizante          varchar(60),
    ADD COLUMN IF NOT EXISTS ano_processo         numeric(4),
    ADD COLUMN IF NOT EXISTS numero_processo      numeric(10);
CREATE INDEX IF NOT EXISTS solicitacao_compra_material ON kavro_mat.solicitacao_compra (codigo_material, data);

CREATE TABLE IF NOT EXISTS kavro_mat.participante_compra (
    ano_processo       numeric(4) NOT NULL,
    numero_processo    numeric(10) NOT NULL,
    codigo_fornecedor  numeric(10) NOT NULL,
    vendedor           varchar(60),
    PRIMARY KEY (ano_processo, numero_processo, codigo_fornecedor)
);

CREATE TABLE IF NOT EXISTS kavro_mat.proposta_compra (sequencial_proposta_compra numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.proposta_compra
    ADD COLUMN IF NOT EXISTS ano_processo             numeric(4),
    ADD COLUMN IF NOT EXISTS numero_processo          numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_material          numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_fornecedor        numeric(10),
    ADD COLUMN IF NOT EXISTS quantidade               numeric(15,4),
    ADD COLUMN IF NOT EXISTS quantidade_compra        numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_unitario           numeric(15,4),
    ADD COLUMN IF NOT EXISTS prazo_entrega            numeric(5),
    ADD COLUMN IF NOT EXISTS valor_frete              numeric(15,2),
    ADD COLUMN IF NOT EXISTS percentual_ipi           numeric(5,2),
    ADD COLUMN IF NOT EXISTS marca                    varchar(60),
    ADD COLUMN IF NOT EXISTS credito_icms             numeric(15,2),
    ADD COLUMN IF NOT EXISTS debito_icms              numeric(15,2),
    ADD COLUMN IF NOT EXISTS vencedor                 numeric(1),
    ADD COLUMN IF NOT EXISTS justificativa            varchar(200),
    ADD COLUMN IF NOT EXISTS valor_presente           numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_presente_integral  numeric(15,2),
    ADD COLUMN IF NOT EXISTS codigo_usuario           varchar(30),
    ADD COLUMN IF NOT EXISTS encargos_financeiro      numeric(15,2),
    ADD COLUMN IF NOT EXISTS tipo_frete               varchar(3),
    ADD COLUMN IF NOT EXISTS transportadora           varchar(60);

CREATE TABLE IF NOT EXISTS kavro_mat.condicao_pagamento_compra (
    id_condicao_pagamento_compra  numeric(10) PRIMARY KEY,
    descricao                     varchar(100)
);
CREATE TABLE IF NOT EXISTS kavro_mat.cotacao_compra (
    id_cotacao_compra  numeric(10) PRIMARY KEY,
    ano_processo       numeric(4),
    numero_processo    numeric(10)
);
CREATE TABLE IF NOT EXISTS kavro_mat.cotacao_compra_fornecedor (
    id_cotacao_compra_fornecedor  numeric(10) PRIMARY KEY,
    id_cotacao_compra             numeric(10) NOT NULL REFERENCES kavro_mat.cotacao_compra,
    codigo_fornecedor             numeric(10),
    prazo_entrega                 numeric(5),
    valor_frete                   numeric(15,2),
    tipo_frete                    varchar(3),
    id_condicao_pagamento_compra  numeric(10)
);
CREATE TABLE IF NOT EXISTS kavro_mat.cotacao_compra_material (
    id_cotacao_compra_material    numeric(10) PRIMARY KEY,
    id_cotacao_compra_fornecedor  numeric(10) NOT NULL REFERENCES kavro_mat.cotacao_compra_fornecedor,
    codigo_material               numeric(10),
    quantidade                    numeric(15,4),
    quantidade_compra             numeric(15,4),
    valor_unitario                numeric(15,4),
    vencedor                      numeric(1),
    justificativa                 varchar(200)
);
CREATE TABLE IF NOT EXISTS kavro_mat.cotacao_compra_pagamento (
    id_cotacao_compra_pagamento   numeric(10) PRIMARY KEY,
    id_cotacao_compra_fornecedor  numeric(10) NOT NULL REFERENCES kavro_mat.cotacao_compra_fornecedor,
    dias                          numeric(4),
    percentual                    numeric(7,4)
);

CREATE TABLE IF NOT EXISTS kavro_mat.forma_pagamento (codigo_forma_pagamento numeric(4) PRIMARY KEY);
ALTER TABLE kavro_mat.forma_pagamento ADD COLUMN IF NOT EXISTS descricao varchar(60);
-- The payment lines a supplier offered in a purchasing process: a form with a
-- share, due on a date or on the form's own terms.
CREATE TABLE IF NOT EXISTS kavro_mat.pagamento_compra (
    id_pagamento_compra     numeric(10) PRIMARY KEY,
    ano_processo            numeric(4) NOT NULL,
    numero_processo         numeric(10) NOT NULL,
    codigo_fornecedor       numeric(10) NOT NULL,
    codigo_forma_pagamento  numeric(4) NOT NULL REFERENCES kavro_mat.forma_pagamento,
    data                    date,
    percentual_pagamento    numeric(7,4)
);

-- Stock and entries ---------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS kavro_mat.almoxarifado (codigo_almoxarifado numeric(6) PRIMARY KEY);
ALTER TABLE kavro_mat.almoxarifado
    ADD COLUMN IF NOT EXISTS codigo_empresa  numeric(4),
    ADD COLUMN IF NOT EXISTS nome            varchar(60);
-- One row per warehouse, material and month (data: the month's first day).
CREATE TABLE IF NOT EXISTS kavro_mat.saldo_estoque (
    codigo_almoxarifado  numeric(6) NOT NULL,
    codigo_material      numeric(10) NOT NULL,
    data                 date NOT NULL,
    quantidade_entrada   numeric(15,4) DEFAULT 0,
    quantidade_saida     numeric(15,4) DEFAULT 0,
    PRIMARY KEY (codigo_almoxarifado, codigo_material, data)
);

CREATE TABLE IF NOT EXISTS kavro_mat.item_entrada (sequencial_item_entrada numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.item_entrada
    ADD COLUMN IF NOT EXISTS sequencial_nota_entrada  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_material          numeric(10),
    ADD COLUMN IF NOT EXISTS quantidade               numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_unitario           numeric(15,4);
CREATE INDEX IF NOT EXISTS item_entrada_material ON kavro_mat.item_entrada (codigo_material);

-- Functions the windows read -------------------------------------------------------------------------
CREATE OR REPLACE VIEW kavro_mat.v_fornecedor AS SELECT f.* FROM kavro_mat.fornecedor f;

-- Signatures an order holds (approvals, the purchasing department's included).
CREATE OR REPLACE FUNCTION kavro_mat.assinaturas_contidas(p_ano numeric, p_numero numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT count(*)::numeric FROM kavro_mat.aprovacao_ordem_compra a
     WHERE a.ano_ordem_compra = p_ano AND a.numero_ordem_compra = p_numero AND a.situacao = 'S'
$$;

-- The approvers who signed, in order ("CARLA; DIEGO").
CREATE OR REPLACE FUNCTION kavro_mat.usuarios_aprova_ordem_compra(p_ano numeric, p_numero numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT string_agg(upper(a.usuario), '; ' ORDER BY a.sequencial_aprovacao_ordem) FROM kavro_mat.aprovacao_ordem_compra a
     WHERE a.ano_ordem_compra = p_ano AND a.numero_ordem_compra = p_numero AND a.situacao = 'S'
$$;

-- The session user's approval limit for the company (0: he signs nothing).
CREATE OR REPLACE FUNCTION kavro_mat.valor_limite_ordem_compra(p_numero numeric, p_ano numeric, p_empresa numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT a.valor_limite FROM kavro_mat.alcada_ordem_compra a
                      WHERE upper(a.usuario) = upper(current_user) AND a.codigo_empresa = p_empresa), 0)
$$;

-- The session user's minimum for the company (0 without one).
CREATE OR REPLACE FUNCTION kavro_mat.pkg_alcada__valor_minimo(p_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT a.valor_minimo FROM kavro_mat.alcada_ordem_compra a
                      WHERE upper(a.usuario) = upper(current_user) AND a.codigo_empresa = p_empresa), 0)
$$;

-- The families of an order's materials ("GRÃOS, INSUMOS").
CREATE OR REPLACE FUNCTION kavro_mat.familia_ordem_compra(p_ano numeric, p_numero numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT string_agg(DISTINCT f.nome, ', ') FROM kavro_mat.item_compra i
      JOIN kavro_mat.material m ON m.codigo_material = i.codigo_material
      JOIN kavro_mat.familia f ON f.codigo_familia = m.codigo_familia
     WHERE i.ano_ordem_compra = p_ano AND i.numero_ordem_compra = p_numero
$$;

-- The purchase unit: the supplier's unit of the material, else the material's.
CREATE OR REPLACE FUNCTION kavro_mat.f_unidade_conversao_compra(p_material numeric, p_fornecedor numeric,
                                                                p_ano_processo numeric, p_numero_processo numeric)
RETURNS text LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT mf.codigo_unidade_medida FROM kavro_mat.material_fornecedor mf
                      WHERE mf.codigo_material = p_material AND mf.codigo_fornecedor = p_fornecedor LIMIT 1),
                    (SELECT m.codigo_unidade_medida FROM kavro_mat.material m WHERE m.codigo_material = p_material))
$$;

-- Stock of a material in the company's warehouses up to a day.
CREATE OR REPLACE FUNCTION kavro_mat.estoque_atual(p_material numeric, p_data timestamp, p_empresa numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT COALESCE(sum(s.quantidade_entrada - s.quantidade_saida), 0) FROM kavro_mat.saldo_estoque s
      JOIN kavro_mat.almoxarifado a ON a.codigo_almoxarifado = s.codigo_almoxarifado
     WHERE s.codigo_material = p_material AND a.codigo_empresa = p_empresa AND s.data <= p_data
$$;

-- The requesters of a purchasing process's requests.
CREATE OR REPLACE FUNCTION kavro_mat.f_solicitantes_compras(p_ano numeric, p_numero numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT string_agg(DISTINCT fu.nome, ', ') FROM kavro_mat.solicitacao_compra s
      JOIN kavro_rh.funcionario fu ON fu.codigo_funcionario = s.codigo_funcionario
     WHERE s.ano_processo = p_ano AND s.numero_processo = p_numero
$$;

-- Payment texts: one "share% description" per line, joined with "; ". A
-- line due on a date shows the date instead of the form's description.
CREATE OR REPLACE FUNCTION kavro_mat.concatena_pagamento_compra(p_ano numeric, p_numero numeric, p_fornecedor numeric)
RETURNS text LANGUAGE sql STABLE AS $$
    SELECT string_agg(to_char(p.percentual_pagamento, 'FM990.00') || '% '
                      || COALESCE(to_char(p.data, 'DD/MM/YYYY'), f.descricao), '; ' ORDER BY p.data, p.id_pagamento_compra)
      FROM kavro_mat.pagamento_compra p
      JOIN kavro_mat.forma_pagamento f ON f.codigo_forma_pagamento = p.codigo_forma_pagamento
     WHERE p.ano_processo = p_ano AND p.numero_processo = p_numero AND p.codigo_fornecedor = p_fornecedor
$$;
CREATE OR REPLACE FUNCTION kavro_mat.pkg_cotacao_compra_pagamento__concatena_pagamento(p_cotacao_fornecedor numeric)
RETURNS text LANGUAGE sql STABLE AS $$
    SELECT string_agg(to_char(p.percentual, 'FM990.00') || '% ' || p.dias || ' dias', '; ' ORDER BY p.dias)
      FROM kavro_mat.cotacao_compra_pagamento p
     WHERE p.id_cotacao_compra_fornecedor = p_cotacao_fornecedor
$$;
CREATE OR REPLACE FUNCTION kavro_mat.pkg_condicao_pagamento_compra__concatena_pagamento(p_condicao numeric)
RETURNS text LANGUAGE sql STABLE AS $$
    SELECT c.descricao FROM kavro_mat.condicao_pagamento_compra c WHERE c.id_condicao_pagamento_compra = p_condicao
$$;

-- One row per purchase request, as the request history report reads it.
CREATE OR REPLACE VIEW kavro_mat.v_historico_consumo_compra AS
SELECT s.ano_solicitacao, s.numero_solicitacao, fu.nome AS solicitante, s.codigo_material,
       m.nome AS material, g.nome AS grupo, fa.nome AS familia, s.data, s.previsao_entrega, s.quantidade,
       m.codigo_unidade_medida, m.icms_entrada, m.ipi_entrada, m.icms_saida, m.ipi_saida, s.observacao,
       s.codigo_empresa, (s.ano_solicitacao::text || s.numero_solicitacao::text)::numeric AS sequencial_solicitacao
  FROM kavro_mat.solicitacao_compra s
  JOIN kavro_mat.material m ON m.codigo_material = s.codigo_material
  LEFT JOIN kavro_mat.grupo g ON g.codigo_grupo = m.codigo_grupo
  LEFT JOIN kavro_mat.familia fa ON fa.codigo_familia = m.codigo_familia
  LEFT JOIN kavro_rh.funcionario fu ON fu.codigo_funcionario = s.codigo_funcionario;

-- The approval procedures -------------------------------------------------------------------------------
-- Both record a decision of the session's user (the name passed must be
-- his: the window passes the login it just confirmed) on an order up to his
-- limit for the order's company, and commit nothing: the
-- caller commits. The order row is locked first, then the item, so two
-- approvers of one order wait for each other and count each other's
-- signature; an approver decides an order once (also a unique key per
-- approver and order); an item takes a decision only when it changes it.
--
-- A decision stands for the amount the approver saw: the window passes the
-- total it shows (the order's, or the item's), and a decision on an order or
-- an item that no longer holds it is refused, naming both amounts, so a
-- change committed a moment before the press is never signed unseen; an
-- order decision also names the items shown (ITENS_ORDEM_COMPRA), so a
-- change that keeps the total is not signed unseen either. A caller that
-- passes no amount (or no items) decides on what the order holds.

-- An amount as the clerk reads it ("8.530,00").
CREATE OR REPLACE FUNCTION kavro_mat.valor_texto(p_valor numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT translate(to_char(COALESCE(p_valor, 0), 'FM999,999,999,990.00'), ',.', '.,')
$$;

-- The order's foreseen total: its items' totals, truncated to the cent.
CREATE OR REPLACE FUNCTION kavro_mat.valor_previsto_ordem_compra(p_ano numeric, p_numero numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT trunc(sum(i.valor_total), 2) FROM kavro_mat.item_compra i
                      WHERE i.ano_ordem_compra = p_ano AND i.numero_ordem_compra = p_numero), 0)
$$;

CREATE OR REPLACE FUNCTION kavro_mat.trava_ordem_compra(p_ano numeric, p_numero numeric, p_usuario varchar)
RETURNS kavro_mat.ordem_compra LANGUAGE plpgsql AS $$
DECLARE
    v_ordem  kavro_mat.ordem_compra;
    v_limite numeric;
BEGIN
    IF upper(p_usuario) IS DISTINCT FROM upper(current_user) THEN
        RAISE EXCEPTION 'O usuário % não é o usuário desta sessão: a aprovação é registrada só para quem confirmou a senha.',
            upper(p_usuario) USING ERRCODE = 'P0001';
    END IF;
    SELECT * INTO v_ordem FROM kavro_mat.ordem_compra
     WHERE ano_ordem_compra = p_ano AND numero_ordem_compra = p_numero FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Ordem de compra %/% não encontrada.', p_ano, p_numero USING ERRCODE = 'P0001';
    END IF;
    IF v_ordem.aprovado IS NOT NULL THEN
        RAISE EXCEPTION 'A ordem de compra %/% já foi %.', p_ano, p_numero,
            CASE v_ordem.aprovado WHEN 'S' THEN 'aprovada' ELSE 'reprovada' END USING ERRCODE = 'P0001';
    END IF;
    v_limite := kavro_mat.valor_limite_ordem_compra(p_numero, p_ano, v_ordem.codigo_empresa);
    IF v_limite <= 0 THEN
        RAISE EXCEPTION 'O usuário % não aprova ordens de compra da empresa %.', upper(current_user),
            v_ordem.codigo_empresa USING ERRCODE = 'P0001';
    END IF;
    IF kavro_mat.valor_previsto_ordem_compra(p_ano, p_numero) > v_limite THEN
        RAISE EXCEPTION 'A ordem de compra %/% passa do limite de aprovação do usuário %.', p_ano, p_numero,
            upper(current_user) USING ERRCODE = 'P0001';
    END IF;
    RETURN v_ordem;
END $$;

-- FLAG# 1 approves, 0 refuses. An approval that brings the order's
-- signatures to the company's QUANTIDADE_ASSINATURAS (null: 1) makes it 'S';
-- a refusal makes it 'N'.
-- An order's items as a window shows them, one "id:material:total:decision"
-- per item in item order, joined by ',' (the total without trailing zeros,
-- '-' for an undecided item; empty without items): what an order decision
-- stands for beside the order's total.
CREATE OR REPLACE FUNCTION kavro_mat.itens_ordem_compra(p_ano numeric, p_numero numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(string_agg(i.id_item_compra::bigint || ':' || COALESCE(i.codigo_material::bigint::text, '') || ':'
                               || trim_scale(COALESCE(i.valor_total, 0)) || ':' || COALESCE(i.aprovado::int::text, '-'),
                               ',' ORDER BY i.id_item_compra), '')
      FROM kavro_mat.item_compra i
     WHERE i.ano_ordem_compra = p_ano AND i.numero_ordem_compra = p_numero
$$;

DROP FUNCTION IF EXISTS kavro_mat.aprova_ordem_compra(numeric, numeric, varchar, numeric, numeric);
DROP FUNCTION IF EXISTS kavro_mat.aprova_ordem_compra(numeric, numeric, varchar, numeric, numeric, numeric);
CREATE OR REPLACE FUNCTION kavro_mat.aprova_ordem_compra(p_ano numeric, p_numero numeric, p_usuario varchar,
                                                         p_flag numeric, p_empresa numeric,
                                                         p_valor_total numeric DEFAULT NULL,
                                                         p_itens text DEFAULT NULL) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_ordem kavro_mat.ordem_compra;
    v_qtde  numeric;
BEGIN
    v_ordem := kavro_mat.trava_ordem_compra(p_ano, p_numero, p_usuario);
    IF p_valor_total IS NOT NULL AND COALESCE(v_ordem.valor_total, 0) <> p_valor_total THEN
        RAISE EXCEPTION 'A ordem de compra %/% foi alterada: a tela mostra o total de %, e a ordem tem agora %. A ordem foi lida novamente; confira-a antes de decidir.',
            p_ano, p_numero, kavro_mat.valor_texto(p_valor_total), kavro_mat.valor_texto(v_ordem.valor_total)
            USING ERRCODE = 'P0001';
    END IF;
    IF p_itens IS NOT NULL AND kavro_mat.itens_ordem_compra(p_ano, p_numero) <> p_itens THEN
        RAISE EXCEPTION 'A ordem de compra %/% foi alterada: os itens que a tela mostra (material, total ou decisão) não são mais os da ordem. A ordem foi lida novamente; confira-a antes de decidir.',
            p_ano, p_numero USING ERRCODE = 'P0001';
    END IF;
    IF EXISTS (SELECT 1 FROM kavro_mat.aprovacao_ordem_compra a
                WHERE a.ano_ordem_compra = p_ano AND a.numero_ordem_compra = p_numero
                  AND upper(a.usuario) = upper(current_user) AND a.situacao <> 'AN') THEN
        RAISE EXCEPTION 'O usuário % já decidiu a ordem de compra %/%: cada aprovador decide uma ordem uma só vez.',
            upper(current_user), p_ano, p_numero USING ERRCODE = 'P0001';
    END IF;
    INSERT INTO kavro_mat.aprovacao_ordem_compra (ano_ordem_compra, numero_ordem_compra, usuario, situacao,
                                                  valor_assinado)
    VALUES (p_ano, p_numero, upper(current_user), CASE WHEN p_flag = 1 THEN 'S' ELSE 'N' END,
            kavro_mat.valor_previsto_ordem_compra(p_ano, p_numero));
    IF p_flag = 1 THEN
        SELECT COALESCE(MAX(p.quantidade_assinaturas), 1) INTO v_qtde
          FROM kavro_mat.parametro_materiais p WHERE p.codigo_empresa = v_ordem.codigo_empresa;
        IF kavro_mat.assinaturas_contidas(p_ano, p_numero) >= v_qtde THEN
            UPDATE kavro_mat.ordem_compra SET aprovado = 'S'
             WHERE ano_ordem_compra = p_ano AND numero_ordem_compra = p_numero;
        END IF;
    ELSE
        UPDATE kavro_mat.ordem_compra SET aprovado = 'N'
         WHERE ano_ordem_compra = p_ano AND numero_ordem_compra = p_numero;
    END IF;
END $$;

-- FLAG# 1 approves the item, 0 refuses it; the item must not hold that
-- decision already.
DROP FUNCTION IF EXISTS kavro_mat.aprova_item_compra(numeric, numeric, numeric, varchar, numeric);
CREATE OR REPLACE FUNCTION kavro_mat.aprova_item_compra(p_ano numeric, p_numero numeric, p_material numeric,
                                                        p_usuario varchar, p_flag numeric,
                                                        p_valor_total numeric DEFAULT NULL) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_item kavro_mat.item_compra;
BEGIN
    PERFORM kavro_mat.trava_ordem_compra(p_ano, p_numero, p_usuario);
    SELECT * INTO v_item FROM kavro_mat.item_compra
     WHERE ano_ordem_compra = p_ano AND numero_ordem_compra = p_numero AND codigo_material = p_material FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'O material % não é item da ordem de compra %/%.', p_material, p_ano, p_numero
            USING ERRCODE = 'P0001';
    END IF;
    IF p_valor_total IS NOT NULL AND COALESCE(v_item.valor_total, 0) <> p_valor_total THEN
        RAISE EXCEPTION 'O item % da ordem de compra %/% foi alterado: a tela mostra o total de %, e o item tem agora %. A ordem foi lida novamente; confira-a antes de decidir.',
            p_material, p_ano, p_numero, kavro_mat.valor_texto(p_valor_total), kavro_mat.valor_texto(v_item.valor_total)
            USING ERRCODE = 'P0001';
    END IF;
    IF v_item.aprovado IS NOT DISTINCT FROM p_flag THEN
        RAISE EXCEPTION 'O item % da ordem de compra %/% já está %.', p_material, p_ano, p_numero,
            CASE WHEN p_flag = 1 THEN 'aprovado' ELSE 'não aprovado' END USING ERRCODE = 'P0001';
    END IF;
    UPDATE kavro_mat.item_compra SET aprovado = p_flag WHERE id_item_compra = v_item.id_item_compra;
    INSERT INTO kavro_mat.aprovacao_item_compra (id_item_compra, usuario, aprovado)
    VALUES (v_item.id_item_compra, upper(current_user), p_flag);
END $$;

-- An order's total follows its items: an item inserted adds its total, one
-- deleted takes it away, a new total moves it by the difference (freight,
-- IPI, additions and discounts stay), an item moved to another order takes
-- its total along.
CREATE OR REPLACE FUNCTION kavro_mat.item_compra_total_ordem() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'UPDATE' AND NEW.valor_total IS NOT DISTINCT FROM OLD.valor_total
       AND NEW.ano_ordem_compra IS NOT DISTINCT FROM OLD.ano_ordem_compra
       AND NEW.numero_ordem_compra IS NOT DISTINCT FROM OLD.numero_ordem_compra THEN
        RETURN NULL;
    END IF;
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        UPDATE kavro_mat.ordem_compra SET valor_total = COALESCE(valor_total, 0) - COALESCE(OLD.valor_total, 0)
         WHERE ano_ordem_compra = OLD.ano_ordem_compra AND numero_ordem_compra = OLD.numero_ordem_compra;
    END IF;
    IF TG_OP IN ('UPDATE', 'INSERT') THEN
        UPDATE kavro_mat.ordem_compra SET valor_total = COALESCE(valor_total, 0) + COALESCE(NEW.valor_total, 0)
         WHERE ano_ordem_compra = NEW.ano_ordem_compra AND numero_ordem_compra = NEW.numero_ordem_compra;
    END IF;
    RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS item_compra_total_ordem ON kavro_mat.item_compra;
CREATE TRIGGER item_compra_total_ordem
    AFTER INSERT OR DELETE OR UPDATE OF valor_total, ano_ordem_compra, numero_ordem_compra ON kavro_mat.item_compra
    FOR EACH ROW EXECUTE FUNCTION kavro_mat.item_compra_total_ordem();

-- Signatures stand for what was approved. Every change of an order's items
-- (an item inserted or deleted; its material, quantity, unit value, total or
-- decision changed; an item moved between orders) locks the order first (as
-- the approval procedures do, so a signature and a change at once wait for
-- each other): a decided order (approved or refused) refuses it, an order
-- that does not exist too; a pending order's signatures are annulled
-- (situacao 'AN', kept for the record), so the order is approved only as
-- every approver signed it.
CREATE OR REPLACE FUNCTION kavro_mat.ordem_compra_altera_itens(p_ano numeric, p_numero numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_aprovado char(1);
BEGIN
    SELECT o.aprovado INTO v_aprovado FROM kavro_mat.ordem_compra o
     WHERE o.ano_ordem_compra = p_ano AND o.numero_ordem_compra = p_numero FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Ordem de compra %/% não encontrada.', p_ano, p_numero USING ERRCODE = 'P0001';
    END IF;
    IF v_aprovado IS NOT NULL THEN
        RAISE EXCEPTION 'A ordem de compra %/% já foi %: os seus itens não podem mais ser incluídos, alterados ou excluídos.',
            p_ano, p_numero, CASE v_aprovado WHEN 'S' THEN 'aprovada' ELSE 'reprovada' END USING ERRCODE = 'P0001';
    END IF;
    UPDATE kavro_mat.aprovacao_ordem_compra a SET situacao = 'AN'
     WHERE a.ano_ordem_compra = p_ano AND a.numero_ordem_compra = p_numero AND a.situacao = 'S';
END $$;

CREATE OR REPLACE FUNCTION kavro_mat.item_compra_altera_valor() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_mudou_ordem boolean := false;
BEGIN
    IF TG_OP = 'UPDATE' THEN
        v_mudou_ordem := NEW.ano_ordem_compra IS DISTINCT FROM OLD.ano_ordem_compra
                         OR NEW.numero_ordem_compra IS DISTINCT FROM OLD.numero_ordem_compra;
        IF NOT v_mudou_ordem AND NEW.codigo_material IS NOT DISTINCT FROM OLD.codigo_material
           AND NEW.quantidade IS NOT DISTINCT FROM OLD.quantidade
           AND NEW.valor_unitario IS NOT DISTINCT FROM OLD.valor_unitario
           AND NEW.valor_total IS NOT DISTINCT FROM OLD.valor_total
           AND NEW.aprovado IS NOT DISTINCT FROM OLD.aprovado THEN
            RETURN NEW;
        END IF;
    END IF;
    -- Both orders of a move, in key order (two moves at once wait, never cross).
    IF TG_OP = 'DELETE' OR (TG_OP = 'UPDATE' AND NOT v_mudou_ordem) THEN
        PERFORM kavro_mat.ordem_compra_altera_itens(OLD.ano_ordem_compra, OLD.numero_ordem_compra);
    ELSIF TG_OP = 'INSERT' THEN
        PERFORM kavro_mat.ordem_compra_altera_itens(NEW.ano_ordem_compra, NEW.numero_ordem_compra);
    ELSIF (OLD.ano_ordem_compra, OLD.numero_ordem_compra) < (NEW.ano_ordem_compra, NEW.numero_ordem_compra) THEN
        PERFORM kavro_mat.ordem_compra_altera_itens(OLD.ano_ordem_compra, OLD.numero_ordem_compra);
        PERFORM kavro_mat.ordem_compra_altera_itens(NEW.ano_ordem_compra, NEW.numero_ordem_compra);
    ELSE
        PERFORM kavro_mat.ordem_compra_altera_itens(NEW.ano_ordem_compra, NEW.numero_ordem_compra);
        PERFORM kavro_mat.ordem_compra_altera_itens(OLD.ano_ordem_compra, OLD.numero_ordem_compra);
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END $$;
DROP TRIGGER IF EXISTS item_compra_altera_valor ON kavro_mat.item_compra;
CREATE TRIGGER item_compra_altera_valor
    BEFORE INSERT OR DELETE
        OR UPDATE OF ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade, valor_unitario, valor_total,
                     aprovado
    ON kavro_mat.item_compra
    FOR EACH ROW EXECUTE FUNCTION kavro_mat.item_compra_altera_valor();
