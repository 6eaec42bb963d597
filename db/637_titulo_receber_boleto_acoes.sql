-- What the boleto actions of the receivable detail window check and call:
-- whether a title came from a substitute or complementary boleto, whether it
-- carries the bank-removal instruction, and the PEFIN notice's boleto.

-- 'B': the item of a conversion made by a substitute or complementary boleto.
ALTER TABLE kavro_fin.item_conversao_receber
    ADD COLUMN IF NOT EXISTS origem  char(1);
CREATE INDEX IF NOT EXISTS item_conversao_receber_destino ON kavro_fin.item_conversao_receber (sequencial_titulo_destino);

CREATE OR REPLACE FUNCTION kavro_fin.item_conversao_receber__origem() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.origem IS NULL AND EXISTS (SELECT 1 FROM kavro_fin.conversao_receber c
                                       WHERE c.sequencial_conversao = NEW.sequencial_conversao
                                         AND c.origem_processo IN ('C', 'S')) THEN
        NEW.origem := 'B';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS item_conversao_receber_origem ON kavro_fin.item_conversao_receber;
CREATE TRIGGER item_conversao_receber_origem BEFORE INSERT ON kavro_fin.item_conversao_receber
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.item_conversao_receber__origem();

-- KAVRO_FIN.PKG_TITULO_RECEBER.POSSUI_RETIRADA_BANCO: 1 when the title has a
-- line of the bank-removal instruction of its company's sales parameters.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__possui_retirada_banco(p_titulo numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (
               SELECT 1
                 FROM kavro_fin.titulo_receber t
                 JOIN kavro_ven.parametros p ON p.codigo_empresa = t.codigo_empresa
                 JOIN kavro_fin.instrucao_titulo i ON i.sequencial_titulo_receber = t.sequencial_titulo_receber
                                                  AND i.codigo_instrucao_cobranca = p.codigo_instrucao_cancelamento
                WHERE t.sequencial_titulo_receber = p_titulo) THEN 1 ELSE 0 END::numeric
$$;

-- KAVRO_FIN.PKG_SERASA_PEFIN_ITEM.GERA_BOLETO_PEFIN: a temporary receivable
-- for the notice item's boleto (a copy of the item's title with the item's
-- company, number, dates, value and collection species, approved and open);
-- the item points at it and its key is returned. The caller deletes it once
-- the boleto is stored with the item.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_serasa_pefin_item__gera_boleto_pefin(p_item numeric) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
    v_item   kavro_fin.serasa_pefin_item%ROWTYPE;
    v_origem numeric;
    v_chave  numeric;
BEGIN
    SELECT * INTO v_item FROM kavro_fin.serasa_pefin_item WHERE id_serasa_pefin_item = p_item FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Item % da remessa PEFIN não encontrado.', p_item;
    END IF;
    v_origem := COALESCE(v_item.sequencial_titulo_receber,
                         (SELECT min(d.sequencial_titulo_receber) FROM kavro_fin.serasa_pefin_item_documento d
                           WHERE d.id_serasa_pefin_item = p_item));
    IF v_origem IS NULL THEN
        RAISE EXCEPTION 'O item % da remessa PEFIN não tem título.', p_item;
    END IF;
    v_chave := nextval('kavro_fin.sq_titulo_receber');
    INSERT INTO kavro_fin.titulo_receber
    SELECT (jsonb_populate_record(t, jsonb_build_object(
               'sequencial_titulo_receber', v_chave,
               'codigo_empresa', COALESCE(v_item.codigo_empresa, t.codigo_empresa),
               'numero_titulo', COALESCE(v_item.numero_titulo, t.numero_titulo),
               'numero_titulo_banco', v_item.numero_titulo_banco,
               'data_emissao', COALESCE(v_item.data_emissao, t.data_emissao),
               'data_vencimento', COALESCE(v_item.data_vencimento, t.data_vencimento),
               'data_vencimento_original', COALESCE(v_item.data_vencimento, t.data_vencimento_original),
               'valor', COALESCE(v_item.valor_boleto, t.valor),
               'id_especie_cobranca', COALESCE(v_item.id_especie_cobranca, t.id_especie_cobranca),
               'valor_recebido', 0, 'data_baixa', NULL, 'codigo_tipo_baixa', NULL, 'usuario_baixa', NULL,
               'situacao_aprovacao', 'A', 'sequencial_bordero', NULL))).*
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = v_origem;
    UPDATE kavro_fin.serasa_pefin_item SET sequencial_titulo_gerado = v_chave WHERE id_serasa_pefin_item = p_item;
    RETURN v_chave;
END
$$;
