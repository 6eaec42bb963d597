-- NF-e issuing in the document manager: what the send, the resolve and the
-- look-ups of a note read and write beyond db/830-836.

-- Who sent the note, and the note's document model when it has one of its
-- own (the model code is "55" without it).
ALTER TABLE kavro_nfe.nota_fiscal
    ADD COLUMN IF NOT EXISTS usuario_transmissao      varchar(30),
    ADD COLUMN IF NOT EXISTS id_modelo_documento_efd  numeric(10);

-- An inbound category that does not update the stock names the movement
-- type that reverses its stock entry; an NF-e of such a purchase invoice is
-- refused without it.
ALTER TABLE kavro_mat.categoria_nota_entrada
    ADD COLUMN IF NOT EXISTS tipo_movimentacao_cancelamento  numeric(10);

-- The rebuild of one NF-e of the EPEC documents window before it is
-- resolved again: the note from its origin, then each of its items, through
-- the NF-e packages (db/836). The items by origin: 'F' output-product items,
-- 'ES' purchase-invoice items, 'FEA'/'FE' livestock species items. The
-- window runs it in replication mode and commits it as one block.
CREATE OR REPLACE FUNCTION kavro_nfe.regera_nfe_contingencia(p_id_nota_fiscal numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_sequencial_nota  numeric;
    v_origem           varchar;
    v_item             numeric;
BEGIN
    SELECT sequencial_nota, origem INTO v_sequencial_nota, v_origem
      FROM kavro_nfe.nota_fiscal
     WHERE id_nota_fiscal = p_id_nota_fiscal;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    PERFORM kavro_nfe.pkg_nota_fiscal__gerar_nfe(v_sequencial_nota, v_origem, 1);
    FOR v_item IN
        SELECT i.sequencial_item FROM kavro_ven.item_saida_produto i
         WHERE v_origem = 'F' AND i.sequencial_nota_saida = v_sequencial_nota
        UNION ALL
        SELECT i.sequencial_item_entrada FROM kavro_mat.item_entrada i
         WHERE v_origem = 'ES' AND i.sequencial_nota_entrada = v_sequencial_nota
        UNION ALL
        SELECT i.id_item_especie_nota FROM kavro_pec.item_especie_nota i
         WHERE v_origem IN ('FEA', 'FE') AND i.sequencial_nota_entrada = v_sequencial_nota
        ORDER BY 1
    LOOP
        PERFORM kavro_nfe.pkg_item_nota__gerar_item_nfe(v_item, v_origem, 1);
    END LOOP;
END
$$;
