-- The cancellation of a point-of-sale coupon, written once for every route
-- that ends with the coupon cancelled: the till's cancellation, the re-send
-- or resolve that finds it cancelled at the gateway, the SAT's query.
--
-- While a cancellation is in doubt (the gateway's answer lost) the coupon
-- waits in P with the clerk's date, reason and user in its cancellation
-- columns; the route that ends it cancelled keeps those three (the values
-- given fill only what is empty), and back at A they are cleared.
--
-- From A only with p_de_autorizada = 1 (the clerk's own cancellation, whose
-- values are written as given); else from any situation but C. Writes C, the
-- web service's mark (situacao_ws_offline 'P') and, when an active payment
-- form of SEFAZ code 05 exists, the coupon's receipts to be sent again.
-- Returns the coupons changed (0 or 1).
CREATE OR REPLACE FUNCTION kavro_pdv.marca_cupom_cancelado(p_id_cupom numeric, p_data varchar, p_motivo varchar,
                                                           p_usuario varchar, p_de_autorizada integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    v_linhas integer;
BEGIN
    UPDATE kavro_pdv.cupom
       SET situacao = 'C',
           cancelamento_data = CASE WHEN p_de_autorizada = 1 OR cancelamento_data IS NULL
                                    THEN COALESCE(kavro_pdv.format_date_pdv(p_data), kavro.sysdate())
                                    ELSE cancelamento_data END,
           cancelamento_motivo = CASE WHEN p_de_autorizada = 1 OR cancelamento_motivo IS NULL
                                      THEN NULLIF(p_motivo, '') ELSE cancelamento_motivo END,
           cancelamento_user = CASE WHEN p_de_autorizada = 1 OR cancelamento_user IS NULL
                                    THEN NULLIF(p_usuario, '') ELSE cancelamento_user END,
           situacao_ws_offline = 'P'
     WHERE id_cupom = p_id_cupom
       AND ((p_de_autorizada = 1 AND situacao = 'A') OR (p_de_autorizada = 0 AND situacao <> 'C'));
    GET DIAGNOSTICS v_linhas = ROW_COUNT;
    IF v_linhas > 0 THEN
        UPDATE kavro_pdv.cupom_recebimento
           SET recebimento_enviado = 0
         WHERE id_cupom = p_id_cupom
           AND EXISTS (SELECT 1 FROM kavro_pdv.forma_pagamento f
                        WHERE f.ativo = 1 AND f.codigo_forma_pgto_sefaz = '05');
    END IF;
    RETURN v_linhas;
END
$$;
