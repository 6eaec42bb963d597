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
