-- The tax columns of a product item (KAVRO_MAT.ITEM_ENTRADA) that the item
-- window's tax tabs read and write beyond those of the item list: the unit
-- value of the ICMS price list, the state resolution of the relief, and the
-- PIS/COFINS base deductions a CST sets. Added before V_ITEM_ENTRADA is laid
-- over the table, so the view carries them.

ALTER TABLE kavro_mat.item_entrada
    ADD COLUMN IF NOT EXISTS valor_unitario_pauta           numeric(18,7),
    ADD COLUMN IF NOT EXISTS possui_resolucao_icms_sefaz    numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS possui_excecao_base_pis_cofins numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS deduz_icms_base_pis            numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS deduz_icms_base_cofins         numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS deduz_fecp_base_pis            numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS deduz_fecp_base_cofins         numeric(1) DEFAULT 0;
