-- The cancellation of NF-e and CT-e in the document manager, its window, the
-- note actions (XML export, e-mail, undo of an invoicing) and the
-- observations window: the columns they read and write, the stand-ins of the
-- packages the cancellation calls (each call recorded), the return-occurrence
-- bulletins that forbid a cancellation, and demo notes for each case.

-- The cancelled note: its cancellation XML, and the justification and the
-- user the database cancellation stored.
ALTER TABLE kavro_nfe.nota_fiscal
    ADD COLUMN IF NOT EXISTS xml_cancelamento            text,
    ADD COLUMN IF NOT EXISTS justificativa_cancelamento  varchar(255),
    ADD COLUMN IF NOT EXISTS usuario_cancelamento        varchar(30);

-- The company's rules of a cancellation's commercial reason: a withdrawn sale
-- needs a closed physical reception; receptions may be made automatically.
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS exige_recepcao_cancelamento  numeric(1),
    ADD COLUMN IF NOT EXISTS realiza_recepcao_auto        numeric(1);

-- A physical reception of goods that came back under an outgoing note ('N').
ALTER TABLE kavro_ven.recepcao_produto
    ADD COLUMN IF NOT EXISTS tipo_recepcao          char(1),
    ADD COLUMN IF NOT EXISTS codigo_empresa         numeric(4),
    ADD COLUMN IF NOT EXISTS sequencial_nota_saida  numeric(10),
    ADD COLUMN IF NOT EXISTS data_recepcao          timestamp(0),
    ADD COLUMN IF NOT EXISTS data_encerramento      timestamp(0);

-- The order an outgoing note was invoiced from (the undo of an invoicing
-- needs one).
ALTER TABLE kavro_mat.nota_saida
    ADD COLUMN IF NOT EXISTS sequencial_pedido_faturado  numeric(10);

-- The observations the observations window writes.
ALTER TABLE kavro_mat.nota_entrada
    ADD COLUMN IF NOT EXISTS observacoes_adicionais  varchar(4000);
ALTER TABLE kavro_fis.cte
    ADD COLUMN IF NOT EXISTS observacoes_gerais  varchar(4000);

-- A CT-e category issued outside the system: its CT-e are cancelled in the
-- ERP only, never at the gateway.
ALTER TABLE kavro_fis.categoria_cte
    ADD COLUMN IF NOT EXISTS documento_emitido_fora_sistema  numeric(1) DEFAULT 0;

-- Return-occurrence bulletins: an order with a bulletin item cannot have its
-- note cancelled.
CREATE TABLE IF NOT EXISTS kavro_ven.boletim_ocorrencia_dev (
    id_boletim_ocorrencia_dev  numeric(10) PRIMARY KEY,
    sequencial_pedido          numeric(10),
    sequencial_nota_entrada    numeric(10)
);
CREATE INDEX IF NOT EXISTS boletim_ocorrencia_dev_nota ON kavro_ven.boletim_ocorrencia_dev (sequencial_nota_entrada);
CREATE TABLE IF NOT EXISTS kavro_ven.boletim_ocorrencia_dev_item (
    id_boletim_ocorrencia_dev_item  numeric(10) PRIMARY KEY,
    id_boletim_ocorrencia_dev       numeric(10) NOT NULL,
    sequencial_pedido               numeric(10)
);
CREATE INDEX IF NOT EXISTS boletim_ocorrencia_dev_item_boletim
    ON kavro_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev);
CREATE INDEX IF NOT EXISTS boletim_ocorrencia_dev_item_pedido
    ON kavro_ven.boletim_ocorrencia_dev_item (sequencial_pedido);

-- PKG_KAVRO.SET_USUARIO: the user the packages record as the one who acted.
CREATE OR REPLACE FUNCTION kavro.pkg_kavro__set_usuario(p_usuario varchar) RETURNS void
LANGUAGE sql AS $$
    SELECT set_config('kavro.usuario', coalesce(p_usuario, ''), false)::void
$$;

-- PKG_TITULO_RECEBER.VALOR_RECEBIDO_TODOS: what a receivable has received,
-- all its settlements together.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__valor_recebido_todos(p_titulo numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT coalesce(sum(coalesce(t.valor_recebido, 0)), 0)
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_titulo
$$;

-- PKG_NOTA_FISCAL.CANCELAR_NFE: the product's own cancellation of a note
-- (stock, receivables and the like live outside this system). The stand-in
-- records the call with its arguments and keeps on the note the
-- justification and the user who cancelled it (the one SET_USUARIO named,
-- else the session's); a note that does not exist is an error, as the
-- package raises.
CREATE OR REPLACE FUNCTION kavro_nfe.pkg_nota_fiscal__cancelar_nfe(p_id_nota numeric, p_reimprime numeric,
    p_justificativa varchar, p_data_cancelamento timestamp, p_motivo varchar, p_id_recepcao_fisica numeric,
    p_sequencia_pedido_destino numeric) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = p_id_nota) THEN
        RAISE EXCEPTION 'ORA-20001: Nota fiscal % não encontrada', p_id_nota;
    END IF;
    INSERT INTO kavro_nfe.chamada_pacote_nfe (rotina, id_nota_fiscal, argumentos)
    VALUES ('cancelar_nfe', p_id_nota,
            concat_ws('|', coalesce(p_reimprime::text, ''), coalesce(p_justificativa, ''),
                      coalesce(to_char(p_data_cancelamento, 'DD/MM/YYYY HH24:MI:SS'), ''), coalesce(p_motivo, ''),
                      coalesce(p_id_recepcao_fisica::text, 'null'), coalesce(p_sequencia_pedido_destino::text, 'null'),
                      coalesce(current_setting('kavro.usuario', true), '')));
    UPDATE kavro_nfe.nota_fiscal
       SET justificativa_cancelamento = p_justificativa,
           usuario_cancelamento = coalesce(nullif(current_setting('kavro.usuario', true), ''), upper(session_user))
     WHERE id_nota_fiscal = p_id_nota;
END
$$;

-- PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO: the invoicing of an order on a
-- shipping list undone (recorded only).
CREATE OR REPLACE FUNCTION kavro_ven.pkg_nota_saida__desfazer_faturamento(p_sequencial_romaneio numeric,
    p_sequencial_pedido numeric) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_nfe.chamada_pacote_nfe (rotina, argumentos)
    VALUES ('desfazer_faturamento', coalesce(p_sequencial_romaneio::text, '') || '|' || coalesce(p_sequencial_pedido::text, ''));
END
$$;

-- The MDF-e that carries a document ('NFE' or 'CTE') and is neither in
-- editing nor cancelled: the description of its situation; null when none.
-- MDF-e are not issued here yet, so no document is in one.
CREATE OR REPLACE FUNCTION kavro_fis.documento_em_mdfe_ativo(p_tipo varchar, p_id numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT NULL::varchar
$$;

-- Demo rows (company 1, gateway: the stand-in) ------------------------------------
--   2       an authorised note of order 840002, to be cancelled;
--   840001  an authorised note whose order 840001 has a return-occurrence bulletin;
--   840003  an authorised note in SCAN (form 3);
--   840004  a note still processing ('P');
--   840005, 840006  authorised notes of shipping list 840, their orders
--           loaded with the bar-code reader; a closed reception of 840005;
--   CT-e 840101 authorised; 840102 authorised with a receivable already
--   received (title 6453); 840103 authorised, of a category issued outside
--   the system.
INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_cliente, codigo_empresa, data_emissao, situacao,
    sequencial_romaneio) VALUES
    (840001, 840001, 7051, 1, TIMESTAMP '2026-12-16 10:00:00', 'F', NULL),
    (840002, 840002, 7051, 1, TIMESTAMP '2026-12-16 10:00:00', 'F', NULL),
    (840005, 840005, 7051, 1, TIMESTAMP '2026-12-16 10:00:00', 'F', 840),
    (840006, 840006, 7051, 1, TIMESTAMP '2026-12-16 10:00:00', 'F', 840),
    (840007, 840007, 7051, 1, TIMESTAMP '2026-12-17 10:00:00', 'A', 841)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, expedido) VALUES (840, 1, 1), (841, 1, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, codigo_produto, quantidade, preco_unitario,
    sequencial_item_pedido, sequencial_pedido, modo_embarque) VALUES
    (840005, 1, 8001, 10, 25.90, 8400051, 840005, 'L'),
    (840006, 1, 8001, 4, 25.90, 8400061, 840006, 'L'),
    (840007, 1, 8001, 10, 25.90, 8400071, 840007, 'L')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,
    data_saida, numero_pedido, sequencial_pedido, sequencial_romaneio, valor_total) VALUES
    (840001, 8401, 1, 7051, DATE '2026-12-16', DATE '2026-12-16', 840001, 840001, NULL, 259.00),
    (840002, 8402, 1, 7051, DATE '2026-12-16', DATE '2026-12-16', 840002, 840002, NULL, 518.00),
    (840005, 8405, 1, 7051, DATE '2026-12-16', DATE '2026-12-16', 840005, 840005, 840, 259.00),
    (840006, 8406, 1, 7051, DATE '2026-12-16', DATE '2026-12-16', 840006, 840006, 840, 103.60)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, tipo_documento, modelo, especie,
    serie, numero_documento, data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao, chave_acesso,
    numero_protocolo, data_autorizacao, usuario_criacao, data_criacao, data_saida_entrada)
SELECT id, 1, ns, 1, '55', 'NFe', '1', numero, TIMESTAMP '2026-12-16 11:00:00', 7051, valor, situacao, forma,
       kavro_nfe.gera_chave_acesso(35, DATE '2026-12-16', '11222333000181', 55, 1, numero, forma, numero),
       CASE WHEN situacao = 'A' THEN '13526' || lpad(numero::text, 10, '0') END,
       CASE WHEN situacao = 'A' THEN TIMESTAMP '2026-12-16 11:01:30' END,
       'ANA', TIMESTAMP '2026-12-16 11:00:00', DATE '2026-12-16'
  FROM (VALUES (2, 840002, 8402, 518.00, 'A', 1),
               (840001, 840001, 8401, 259.00, 'A', 1),
               (840003, NULL, 8403, 77.70, 'A', 3),
               (840004, NULL, 8404, 88.80, 'P', 1),
               (840005, 840005, 8405, 259.00, 'A', 1),
               (840006, 840006, 8406, 103.60, 'A', 1)) AS d(id, ns, numero, valor, situacao, forma)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido) VALUES (840001, 840001)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev,
    sequencial_pedido) VALUES (840001, 840001, 840001)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.recepcao_produto (id_recepcao_produto, id_entidade, numero_nota, serie, tipo_recepcao, codigo_empresa,
    sequencial_nota_saida, data_recepcao, data_encerramento) VALUES
    (840005, 7051, 8405, '1', 'N', 1, 840005, TIMESTAMP '2026-12-17 08:00:00', TIMESTAMP '2026-12-17 09:00:00'),
    (840006, 7051, 8406, '1', 'N', 1, 840006, TIMESTAMP '2026-12-17 08:00:00', NULL)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, codigo_produto, quantidade) VALUES
    (840005, 840005, 8001, 10),
    (840006, 840006, 8001, 4)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fis.categoria_cte (id_categoria_cte, descricao, documento_manual, documento_emitido_fora_sistema) VALUES
    (8401, 'CT-E EMITIDO FORA DO SISTEMA', 0, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte (id_cte, codigo_empresa, id_categoria_cte, situacao, fechado, forma_emissao, serie, numero_documento,
    data_emissao, emitente_id_entidade, chave_acesso, numero_protocolo, data_autorizacao, valor_prestacao_servico_total)
SELECT id, 1, categoria, 'A', 1, 1, '1', numero, TIMESTAMP '2026-12-16 14:00:00', 838001,
       kavro_nfe.gera_chave_acesso(35, DATE '2026-12-16', '45987654000110', 57, 1, numero, 1, numero),
       '13526' || lpad(numero::text, 10, '0'), TIMESTAMP '2026-12-16 14:01:00', 350.00
  FROM (VALUES (840101, 8381, 8411), (840102, 8381, 8412), (840103, 8401, 8413)) AS d(id, categoria, numero)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte_titulo_receber (id_cte_titulo_receber, id_cte, sequencial_titulo_receber) VALUES
    (840102, 840102, 6453)
ON CONFLICT DO NOTHING;
