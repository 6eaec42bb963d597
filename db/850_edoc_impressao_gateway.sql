-- Printing and previews of electronic documents through the gateway: the
-- received documents' XML kept for export, the print choices of the
-- company's sales parameters, and the user's print preference by entity.

-- The XML of received NF-e (manifestation of the recipient), by access key;
-- a row without arquivo_xml is a document the authority has not yet made
-- available.
CREATE TABLE IF NOT EXISTS kavro_fis.mde_xmlnfe (
    chave             varchar(44) PRIMARY KEY,
    arquivo_zip_nome  varchar(200),
    arquivo_xml       text
);

-- imprime_documento_pdf 1: the manager prints the company's notes through
-- one merged PDF on the default printer instead of the gateway's printer;
-- nfe_tarja_cancelada 1: a cancelled note may be printed with the
-- "Cancelado" band.
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS imprime_documento_pdf  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS nfe_tarja_cancelada    numeric(1) DEFAULT 0;

-- The user's entity (KAVRO_RH.FUNCIONARIO by user name), written with the
-- preference.
ALTER TABLE kavro.usuario_preferencias ADD COLUMN IF NOT EXISTS id_entidade numeric(10);

-- 1: the order category issues documents without fiscal value, whose
-- delivery receipts print whatever the note's situation.
ALTER TABLE kavro_ven.categoria_pedido ADD COLUMN IF NOT EXISTS gera_doc_sem_validade_fiscal numeric(1) DEFAULT 0;

-- The delivery receipts ------------------------------------------------------------
-- The sales parameters: show an order's composed products as the product
-- they compose (exibe_prod_pai_composicao), print the traceability summary
-- of the orders (imp_rastreab_comprov_entrega), and keep the receipt stub
-- under the last receipt (imprime_recibo_pgto_entrega).
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS exibe_prod_pai_composicao     numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS imp_rastreab_comprov_entrega  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS imprime_recibo_pgto_entrega   numeric(1) DEFAULT 0;

-- An outgoing invoice made from an order ('A', automatic) or typed ('M',
-- manual); a typed one names its agent and payment condition itself.
ALTER TABLE kavro_mat.nota_saida
    ADD COLUMN IF NOT EXISTS origem                          varchar(1),
    ADD COLUMN IF NOT EXISTS codigo_representante            numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_condicao_pagamento   numeric(10);

-- An order's collection species, payment condition and sales region (its
-- agent, loading order and shipping list are earlier columns).
ALTER TABLE kavro_ven.pedido
    ADD COLUMN IF NOT EXISTS id_especie_cobranca            numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_condicao_pagamento  numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_regiao_venda        numeric(10);

-- Products shipped by their composition: the composed product and its
-- components (the same tables the returns use, db/917 and db/918).
ALTER TABLE kavro_ven.produto ADD COLUMN IF NOT EXISTS romaneio_composicao numeric(1);
CREATE TABLE IF NOT EXISTS kavro_ven.composicao (
    sequencial_produto        numeric(10) NOT NULL,
    sequencial_produto_filho  numeric(10) NOT NULL,
    quantidade                numeric(15,3),
    PRIMARY KEY (sequencial_produto, sequencial_produto_filho)
);

-- The slaughter records, and the slaughter an expedition batch of an
-- order's item came from (the traceability summary of the delivery
-- receipts).
ALTER TABLE kavro_pec.registro_abate
    ADD COLUMN IF NOT EXISTS especie          varchar(30),
    ADD COLUMN IF NOT EXISTS sequencia_abate  numeric(6),
    ADD COLUMN IF NOT EXISTS data_abate       date;
ALTER TABLE kavro_ven.item_pedido_lote ADD COLUMN IF NOT EXISTS id_registro_abate numeric(12);

-- The telephones of a delivery receipt's customer: the entity's main ('PR')
-- and commercial ('CO') telephones, "(DDD) number", joined by " / "; an
-- entity with neither shows its telephone and mobile.
CREATE OR REPLACE FUNCTION kavro_nfe.telefones_comprovante(p_id_entidade numeric) RETURNS varchar
    LANGUAGE sql STABLE AS $$
    SELECT coalesce(
        (SELECT string_agg(coalesce('(' || t.ddd || ') ', '') || t.numero_telefone, ' / '
                           ORDER BY t.tipo_telefone DESC, t.id_telefone_entidade)
           FROM kavro_ven.telefone_entidade t
          WHERE t.id_entidade = p_id_entidade AND t.tipo_telefone IN ('PR', 'CO') AND t.numero_telefone IS NOT NULL),
        (SELECT nullif(concat_ws(' / ', nullif(trim(e.fone), ''), nullif(trim(e.celular), '')), '')
           FROM kavro_ven.entidade e
          WHERE e.id_entidade = p_id_entidade),
        '')
$$;

-- The lines of a note's delivery receipt, numbered in item order. With the
-- company's exibe_prod_pai_composicao, the items of an invoice from an order
-- whose products compose a product shipped by its composition
-- (romaneio_composicao) show as that product, one line with their summed
-- quantity, weight and value. Items sold by "KG": the quantity shows the
-- volumes, the weight the quantity; the value is (weight for "KG", else
-- quantity) times the unit value plus the ICMS ST, to 2 places.
CREATE OR REPLACE FUNCTION kavro_nfe.linhas_comprovante_entrega(p_id_nota_fiscal numeric)
RETURNS TABLE (linha bigint, codigo_produto numeric, descricao varchar, quantidade numeric, peso numeric,
               unidade varchar, valor_unitario numeric, valor_icms_st numeric, valor_total numeric, volumes numeric)
LANGUAGE sql STABLE AS $$
    WITH nota AS (
        SELECT nf.id_nota_fiscal,
               ns.numero_pedido IS NOT NULL
               AND coalesce((SELECT p.exibe_prod_pai_composicao FROM kavro_ven.parametros p
                              WHERE p.codigo_empresa = nf.codigo_empresa), 0) = 1 AS compoe
          FROM kavro_nfe.nota_fiscal nf
          LEFT JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
         WHERE nf.id_nota_fiscal = p_id_nota_fiscal),
    itens AS (
        SELECT i.*,
               CASE WHEN n.compoe THEN
                    (SELECT c.sequencial_produto
                       FROM kavro_ven.composicao c
                       JOIN kavro_ven.produto pp ON pp.codigo_produto = c.sequencial_produto
                      WHERE c.sequencial_produto_filho = i.codigo_produto AND pp.romaneio_composicao = 1
                      ORDER BY c.sequencial_produto
                      LIMIT 1) END AS pai
          FROM kavro_nfe.item_nota i
          JOIN nota n ON n.id_nota_fiscal = i.id_nota_fiscal),
    grupos AS (
        SELECT coalesce(it.pai, it.codigo_produto) AS codigo_produto,
               CASE WHEN it.pai IS NOT NULL THEN (SELECT pr.descricao FROM kavro_ven.produto pr WHERE pr.codigo_produto = it.pai)
                    ELSE min(it.descricao) END AS descricao,
               sum(CASE WHEN it.unidade_medida = 'KG' THEN it.quantidade_volumes ELSE it.quantidade END) AS quantidade,
               sum(CASE WHEN it.unidade_medida = 'KG' THEN it.quantidade END) AS peso,
               min(it.unidade_medida) AS unidade,
               sum(it.quantidade * it.valor_unitario) / nullif(sum(it.quantidade), 0) AS valor_unitario,
               sum(coalesce(it.valor_icms_st, 0)) AS valor_icms_st,
               sum(round(it.quantidade * it.valor_unitario + coalesce(it.valor_icms_st, 0), 2)) AS valor_total,
               sum(coalesce(it.quantidade_volumes, 0)) AS volumes,
               min(it.numero_item) AS numero_item,
               min(it.id_item_nota) AS id_item_nota
          FROM itens it
         GROUP BY coalesce(it.pai, it.codigo_produto), it.pai, CASE WHEN it.pai IS NULL THEN it.id_item_nota END)
    SELECT row_number() OVER (ORDER BY g.numero_item, g.id_item_nota), g.codigo_produto, g.descricao, g.quantidade, g.peso,
           g.unidade, round(g.valor_unitario, 4), g.valor_icms_st, g.valor_total, g.volumes
      FROM grupos g
     ORDER BY 1
$$;
