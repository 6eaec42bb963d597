-- Settlement of receivable titles by conversion into new titles, and what
-- the list of settlements undoes: the conversions a settlement makes (on the
-- receivables conversion tables, marked ORIGEM_PROCESSO 'L'), the undo of a
-- conversion and of a pre-dated cheque, and the description of a title in
-- the settled lines.

-- The customer whose titles a settlement converted.
ALTER TABLE kavro_fin.conversao_receber
    ADD COLUMN IF NOT EXISTS codigo_cliente  numeric(10);

-- KAVRO_FIN.CONVERSAO_TITULO_RECEBER: the conversions made by the settlement
-- (the complementary boleto's conversions are not among them).
CREATE OR REPLACE VIEW kavro_fin.conversao_titulo_receber AS
    SELECT sequencial_conversao, data, codigo_cliente, usuario, origem_processo
      FROM kavro_fin.conversao_receber
     WHERE origem_processo = 'L'
    WITH CHECK OPTION;
ALTER VIEW kavro_fin.conversao_titulo_receber ALTER COLUMN origem_processo SET DEFAULT 'L';
ALTER VIEW kavro_fin.conversao_titulo_receber ALTER COLUMN usuario SET DEFAULT upper(current_user);

-- Removing an item of a settlement's conversion undoes what the conversion
-- did to its title: an origin title loses its conversion payment (and is
-- open again), a new title goes. A new title that has since been received
-- is not removed: the undo is refused.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_conversao_receber__desfaz_item() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_numero  varchar;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM kavro_fin.conversao_receber
                    WHERE sequencial_conversao = OLD.sequencial_conversao AND origem_processo = 'L') THEN
        RETURN NULL;
    END IF;
    IF OLD.sequencial_titulo_origem IS NOT NULL THEN
        DELETE FROM kavro_fin.recebimento_fatura f
         USING kavro_fin.tipo_baixa tb
         WHERE f.sequencial_titulo_receber = OLD.sequencial_titulo_origem
           AND tb.codigo_tipo_baixa = f.codigo_tipo_baixa
           AND tb.tipo = 'V';
    END IF;
    IF OLD.sequencial_titulo_destino IS NOT NULL THEN
        SELECT numero_titulo INTO v_numero
          FROM kavro_fin.titulo_receber
         WHERE sequencial_titulo_receber = OLD.sequencial_titulo_destino
           AND (data_baixa IS NOT NULL OR COALESCE(valor_recebido, 0) <> 0);
        IF FOUND THEN
            RAISE EXCEPTION 'O título % gerado pela conversão já foi recebido: cancele antes o seu recebimento.', v_numero
                USING ERRCODE = 'P0001';
        END IF;
        DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = OLD.sequencial_titulo_destino;
    END IF;
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS item_conversao_receber_desfaz ON kavro_fin.item_conversao_receber;
CREATE TRIGGER item_conversao_receber_desfaz AFTER DELETE ON kavro_fin.item_conversao_receber
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.pkg_conversao_receber__desfaz_item();

-- KAVRO_FIN.PKG_CHEQUE_PRE.EXCLUIR: undoes a pre-dated cheque: the receipts
-- it paid (their titles open again) with all their cheque links, then the
-- cheque.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_cheque_pre__excluir(p_cheque numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_recebimentos  numeric[];
BEGIN
    SELECT array_agg(DISTINCT id_recebimento_titulo_cheque) INTO v_recebimentos
      FROM kavro_fin.link_recebimento_cheque
     WHERE sequencial_cheque_pre = p_cheque;
    DELETE FROM kavro_fin.link_recebimento_cheque
     WHERE sequencial_cheque_pre = p_cheque OR id_recebimento_titulo_cheque = ANY (v_recebimentos);
    DELETE FROM kavro_fin.recebimento_titulo_cheque WHERE id_recebimento_titulo_cheque = ANY (v_recebimentos);
    DELETE FROM kavro_fin.cheque_pre WHERE sequencial_cheque_pre = p_cheque;
END
$$;

-- KAVRO_FIN.DESCRICAO_TITULO_RECEBER: who owes the title (its customer).
CREATE OR REPLACE FUNCTION kavro_fin.descricao_titulo_receber(p_titulo numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT c.razao_social
      FROM kavro_fin.titulo_receber t
      JOIN kavro_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
     WHERE t.sequencial_titulo_receber = p_titulo
$$;

-- What a conversion's new title carries of its origin: the company it came
-- from and its interest settings.
ALTER TABLE kavro_fin.titulo_receber
    ADD COLUMN IF NOT EXISTS codigo_empresa_origem  numeric(4),
    ADD COLUMN IF NOT EXISTS juros                  numeric(15,4),
    ADD COLUMN IF NOT EXISTS juros_banco            numeric(15,4),
    ADD COLUMN IF NOT EXISTS juros_cheque           numeric(15,4),
    ADD COLUMN IF NOT EXISTS juros_dinheiro         numeric(15,4);

-- KAVRO_FIN.DESCRICAO_REPRESENTANTE: a representative's name by code.
CREATE OR REPLACE FUNCTION kavro_fin.descricao_representante(p_representante numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT razao_social FROM kavro_fin.representante WHERE codigo_representante = p_representante
$$;

-- The display mask of a currency's amounts (the conversion's new titles).
ALTER TABLE kavro_fin.indice ADD COLUMN IF NOT EXISTS mascara varchar(30);
