-- Card payment links (Cielo checkout): a sales order whose collection species
-- is set to card checkout is paid through a payment link of the acquirer; the
-- link, the checkout order number of the payment and the card situation are
-- kept in the order, every event at the acquirer in the card-transaction
-- history.
--
-- The order table is the stand-in started by 600_titulo_receber_impressao.sql
-- (keyed by numero_pedido); the card client names an order by its
-- sequencial_pedido, one per order.
ALTER TABLE kavro_ven.pedido
    ADD COLUMN IF NOT EXISTS sequencial_pedido            numeric(10),
    ADD COLUMN IF NOT EXISTS id_especie_cobranca          numeric(10),
    ADD COLUMN IF NOT EXISTS data_entrega                 timestamp(0),
    -- the share added to the amount pre-authorised, copied from the species
    ADD COLUMN IF NOT EXISTS percentual_pre_autorizacao   numeric(9,4),
    -- 'E' a link was sent, 'A' the payment is authorised, 'C' cancelled
    ADD COLUMN IF NOT EXISTS situacao                     char(1),
    -- 'P' pending at the acquirer, 'A' authorised, 'R' refused, 'C' cancelled
    ADD COLUMN IF NOT EXISTS cartao_situacao              char(1),
    ADD COLUMN IF NOT EXISTS id_link                      varchar(100),
    ADD COLUMN IF NOT EXISTS url_link                     varchar(500),
    ADD COLUMN IF NOT EXISTS order_number_link            varchar(100),
    ADD COLUMN IF NOT EXISTS data_alteracao               timestamp(0);
CREATE UNIQUE INDEX IF NOT EXISTS pedido_sequencial_pedido ON kavro_ven.pedido (sequencial_pedido);

-- Order items: quantity, unit type ('U' counted in units, else in the
-- product's weight), unit price; once shipped, the quantity shipped, the
-- weighed quantity and the packing ('L' loose, weighed piece by piece).
ALTER TABLE kavro_ven.item_pedido
    ADD COLUMN IF NOT EXISTS quantidade           numeric(15,3),
    ADD COLUMN IF NOT EXISTS tipo_unidade         char(1),
    ADD COLUMN IF NOT EXISTS preco_unitario       numeric(15,4),
    ADD COLUMN IF NOT EXISTS expedido             numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS quantidade_expedida  numeric(15,3),
    ADD COLUMN IF NOT EXISTS quantidade_peso      numeric(15,3),
    ADD COLUMN IF NOT EXISTS tipo_embalagem       char(1);

ALTER TABLE kavro_mat.produto
    ADD COLUMN IF NOT EXISTS unidade             varchar(6),
    ADD COLUMN IF NOT EXISTS unidade_peso        varchar(6),
    ADD COLUMN IF NOT EXISTS peso_liquido        numeric(15,3),
    ADD COLUMN IF NOT EXISTS peso_medio_estoque  numeric(15,3);

-- A collection species of card checkout: tipo_integracao_api 1 and the API
-- of the integration console the links go through.
ALTER TABLE kavro_fin.especie_cobranca
    ADD COLUMN IF NOT EXISTS prec_acresc_pre_autorizado  numeric(9,4),
    ADD COLUMN IF NOT EXISTS tipo_integracao_api         numeric(2),
    ADD COLUMN IF NOT EXISTS id_integracao_api           numeric(10),
    ADD COLUMN IF NOT EXISTS id_auto_texto_integracao    numeric(8);

-- Every event of an order's card payment, appended.
--   operacao 'A' link created or refreshed, 'C' cancellation, 'P' payments of
--   the link read, 'F' payment read by checkout order number, 'V' capture.
--   status 1 pending, 2 paid, 3 denied, 4 expired, 5 cancelled, 6 not
--   finished, 7 authorised, 8 chargeback.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_historico_transacao_cartao;
CREATE TABLE IF NOT EXISTS kavro_ven.historico_transacao_cartao (
    id_historico_transacao_cartao  numeric(12) PRIMARY KEY,
    sequencial_pedido              numeric(10) NOT NULL,
    operacao                       char(1) NOT NULL,
    data                           timestamp(0) NOT NULL,
    data_evento                    timestamp(0),
    vigencia_autorizacao           timestamp(0),
    valor                          numeric(15,2),
    status                         numeric(2),
    link_preautorizacao            varchar(500),
    bandeira                       varchar(30),
    codigo_autorizacao             varchar(30)
);
CREATE INDEX IF NOT EXISTS historico_transacao_cartao_pedido
    ON kavro_ven.historico_transacao_cartao (sequencial_pedido, id_historico_transacao_cartao);

-- Replication mode of the session: the order writes of a payment read from
-- the acquirer run with it on, so the replication triggers of the
-- installation let them through.
CREATE OR REPLACE FUNCTION kavro.pkg_rpl__enable_replication_mode() RETURNS void
LANGUAGE sql AS $$ SELECT set_config('kavro.modo_replicacao', '1', false); $$;
CREATE OR REPLACE FUNCTION kavro.pkg_rpl__disable_replication_mode() RETURNS void
LANGUAGE sql AS $$ SELECT set_config('kavro.modo_replicacao', '0', false); $$;

-- The value of one order item: the unit price times the weight when the
-- product is sold by the kilogram and the item counted in units, else times
-- the quantity (once shipped, the quantity shipped or weighed when not 0).
CREATE OR REPLACE FUNCTION kavro_ven.pkg_pedido__peso_item(i kavro_ven.item_pedido, p kavro_mat.produto)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT CASE
             WHEN coalesce(i.expedido, 0) = 1
               THEN coalesce(nullif(i.quantidade_peso, 0), i.quantidade, 0)
             WHEN i.tipo_unidade = 'U'
               THEN coalesce(i.quantidade, 0) * coalesce(p.peso_medio_estoque, p.peso_liquido, 0)
             ELSE coalesce(i.quantidade, 0)
           END
$$;
CREATE OR REPLACE FUNCTION kavro_ven.pkg_pedido__valor_item(i kavro_ven.item_pedido, p kavro_mat.produto)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT round(coalesce(i.preco_unitario, 0) *
             CASE
               WHEN upper(coalesce(p.unidade_peso, p.unidade)) = 'KG' AND i.tipo_unidade = 'U'
                 THEN kavro_ven.pkg_pedido__peso_item(i, p)
               WHEN coalesce(i.expedido, 0) = 1
                 THEN coalesce(nullif(i.quantidade_expedida, 0), nullif(i.quantidade_peso, 0), i.quantidade, 0)
               ELSE coalesce(i.quantidade, 0)
             END, 2)
$$;

-- The amount to pre-authorise on the card: the items' value increased by the
-- order's pre-authorisation share.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_pedido__busca_valor_pre_autorizacao(p_sequencial_pedido numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT round(sum(kavro_ven.pkg_pedido__valor_item(i, pr))
                 * (1 + coalesce(max(pe.percentual_pre_autorizacao), 0) / 100), 2)
      FROM kavro_ven.pedido pe
      JOIN kavro_ven.item_pedido i ON i.numero_pedido = pe.numero_pedido
      LEFT JOIN kavro_mat.produto pr ON pr.codigo_produto = i.codigo_produto
     WHERE pe.sequencial_pedido = p_sequencial_pedido
$$;

-- The share of the order's collection species, copied into the order before
-- a link is created.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_pedido__atualiza_perc_pre_autorizacao(p_sequencial_pedido numeric)
RETURNS void LANGUAGE sql AS $$
    UPDATE kavro_ven.pedido pe
       SET percentual_pre_autorizacao = coalesce(ec.prec_acresc_pre_autorizado, 0)
      FROM kavro_fin.especie_cobranca ec
     WHERE ec.id_especie_cobranca = pe.id_especie_cobranca
       AND pe.sequencial_pedido = p_sequencial_pedido
$$;

-- The customer's notice of a new payment link: the species' text template
-- with the order number and the link's address, queued for the notification
-- process. Nothing when the species has no template.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_pedido__inserir_notificacao_link_pgto(p_sequencial_pedido numeric)
RETURNS void LANGUAGE sql AS $$
    INSERT INTO kavro.notificacao (id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao, tipo,
        remetente, assunto, mensagem, tabela, chave, codigo_empresa)
    SELECT nextval('kavro.sq_notificacao'), t.id_processo_notificacao, kavro.sysdate(), current_user, 'E',
           pn.remetente_default,
           replace(replace(t.assunto, '<NUMERO_PEDIDO>', pe.numero_pedido::text), '<URL_LINK>', coalesce(pe.url_link, '')),
           replace(replace(t.mensagem, '<NUMERO_PEDIDO>', pe.numero_pedido::text), '<URL_LINK>', coalesce(pe.url_link, '')),
           'KAVRO_VEN.PEDIDO', pe.sequencial_pedido::text, pe.codigo_empresa
      FROM kavro_ven.pedido pe
      JOIN kavro_fin.especie_cobranca ec ON ec.id_especie_cobranca = pe.id_especie_cobranca
      JOIN kavro.auto_texto t ON t.id_auto_texto = ec.id_auto_texto_integracao
      LEFT JOIN kavro.processo_notificacao pn ON pn.id_processo_notificacao = t.id_processo_notificacao
     WHERE pe.sequencial_pedido = p_sequencial_pedido
$$;
