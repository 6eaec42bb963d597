-- The collection instruction batch window: the titles it lists (the view
-- KAVRO_FIN.V_TITULO_RECEBER), the account a species-changing instruction
-- line names, whether an instruction kind generates a remittance, whether a
-- collection species is registered electronically, and the relation of the
-- instructions a merchandise return creates to that return.

ALTER TABLE kavro_fin.instrucao_titulo
    ADD COLUMN IF NOT EXISTS seq_conta_corrente  numeric(10);
ALTER TABLE kavro_fin.instrucao_cobranca
    ADD COLUMN IF NOT EXISTS gera_remessa  numeric(1) DEFAULT 0;
ALTER TABLE kavro_fin.especie_cobranca
    ADD COLUMN IF NOT EXISTS cobranca_eletronica  numeric(1) DEFAULT 0;

-- Receivable titles with what the lists show of them.
CREATE OR REPLACE VIEW kavro_fin.v_titulo_receber AS
SELECT t.sequencial_titulo_receber,
       t.numero_titulo,
       t.codigo_empresa,
       t.codigo_empresa_local,
       e.codigo_especie,
       substr(kavro_fin.descricao_titulo_receber(t.sequencial_titulo_receber), 1, 40) AS favorecido,
       t.data_vencimento,
       t.valor,
       t.codigo_cliente,
       t.data_emissao,
       t.origem,
       t.codigo_banco,
       COALESCE(t.abatimento, 0) AS abatimento,
       t.numero_titulo_banco,
       t.sequencial_bordero,
       t.id_especie_cobranca,
       t.data_baixa,
       kavro_fin.pkg_titulo_receber__valor_aberto(t.sequencial_titulo_receber) AS valor_aberto
  FROM kavro_fin.titulo_receber t
  LEFT JOIN kavro_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo;

-- KAVRO_VEN.PKG_DEVOLUCAO_PEDIDO.RELACIONA_INSTRUCAO: the instructions a
-- merchandise return created, so that the return (and nothing else) can
-- take them back.
CREATE TABLE IF NOT EXISTS kavro_ven.devolucao_pedido_instrucao (
    id_devolucao_pedido           numeric(10) NOT NULL,
    sequencial_instrucao_receber  numeric(10) NOT NULL,
    PRIMARY KEY (id_devolucao_pedido, sequencial_instrucao_receber)
);
CREATE OR REPLACE FUNCTION kavro_ven.pkg_devolucao_pedido__relaciona_instrucao(p_devolucao numeric, p_instrucao numeric)
RETURNS void LANGUAGE sql AS $$
    INSERT INTO kavro_ven.devolucao_pedido_instrucao (id_devolucao_pedido, sequencial_instrucao_receber)
    VALUES (p_devolucao, p_instrucao)
    ON CONFLICT DO NOTHING
$$;

-- One pending instruction of a kind per title: an instruction of a kind the
-- remittance carries to the bank (GERA_REMESSA), not yet sent in a
-- remittance nor answered by a return, is held by at most one line of the
-- title, so the bank never gets it twice. The check runs under the title's
-- row lock, which the instruction windows and the settlements take too, so
-- two clerks confirming at once are told one after the other. The id of the
-- pending line, or null.
CREATE OR REPLACE FUNCTION kavro_fin.instrucao_titulo_pendente(p_titulo numeric, p_instrucao numeric,
                                                               p_exceto numeric DEFAULT NULL) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT i.id_instrucao_titulo
      FROM kavro_fin.instrucao_titulo i
      JOIN kavro_fin.instrucao_cobranca c ON c.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca
     WHERE i.sequencial_titulo_receber = p_titulo
       AND i.codigo_instrucao_cobranca = p_instrucao
       AND i.sequencial_remessa IS NULL
       AND i.sequencial_retorno IS NULL
       AND COALESCE(c.gera_remessa, 0) = 1
       AND i.id_instrucao_titulo IS DISTINCT FROM p_exceto
     LIMIT 1
$$;

CREATE OR REPLACE FUNCTION kavro_fin.instrucao_titulo_uma_pendente() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.sequencial_remessa IS NOT NULL OR NEW.sequencial_retorno IS NOT NULL THEN
        RETURN NEW;
    END IF;
    PERFORM 1 FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = NEW.sequencial_titulo_receber FOR UPDATE;
    -- A statement of its own after the lock: it sees what a clerk who held
    -- the lock committed.
    IF kavro_fin.instrucao_titulo_pendente(NEW.sequencial_titulo_receber, NEW.codigo_instrucao_cobranca,
                                           NEW.id_instrucao_titulo) IS NOT NULL THEN
        RAISE EXCEPTION 'title % already has instruction % pending', NEW.sequencial_titulo_receber,
                        NEW.codigo_instrucao_cobranca
            USING ERRCODE = 'unique_violation', CONSTRAINT = 'instrucao_titulo_pendente';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS instrucao_titulo_uma_pendente ON kavro_fin.instrucao_titulo;
CREATE TRIGGER instrucao_titulo_uma_pendente
    BEFORE INSERT OR UPDATE OF sequencial_titulo_receber, codigo_instrucao_cobranca, sequencial_remessa,
                               sequencial_retorno
    ON kavro_fin.instrucao_titulo
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.instrucao_titulo_uma_pendente();

-- A kind made one the remittance carries while two pending lines of a title
-- hold it would break the rule: refused.
CREATE OR REPLACE FUNCTION kavro_fin.instrucao_cobranca_gera_remessa() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF COALESCE(NEW.gera_remessa, 0) = 1 AND EXISTS (
           SELECT 1
             FROM kavro_fin.instrucao_titulo i
            WHERE i.codigo_instrucao_cobranca = NEW.codigo_instrucao_cobranca
              AND i.sequencial_remessa IS NULL
              AND i.sequencial_retorno IS NULL
            GROUP BY i.sequencial_titulo_receber
           HAVING count(*) > 1) THEN
        RAISE EXCEPTION 'instruction % is pending twice on a title', NEW.codigo_instrucao_cobranca
            USING ERRCODE = 'unique_violation', CONSTRAINT = 'instrucao_titulo_pendente';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS instrucao_cobranca_gera_remessa ON kavro_fin.instrucao_cobranca;
CREATE TRIGGER instrucao_cobranca_gera_remessa
    BEFORE INSERT OR UPDATE OF gera_remessa ON kavro_fin.instrucao_cobranca
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.instrucao_cobranca_gera_remessa();

INSERT INTO kavro.mensagem_erro (chave, mensagem)
VALUES ('instrucao_titulo_pendente', 'ATENÇÃO: O título já tem esta instrução pendente de envio ao banco !')
ON CONFLICT (chave) DO NOTHING;
