-- What the "Comissão" and "Hist. Cancelamento Baixa" tabs of the receivable
-- detail window read: the agents' commission current account by title, the
-- write-off type of a conversion (a type with GERAR_ESTORNO_COMISSAO = 2
-- hands the commission of the origin titles to the destination titles), and
-- the cancelled write-offs of receivable titles.

CREATE TABLE IF NOT EXISTS kavro_fin.especie_comissao (
    id_especie_comissao  numeric(6) PRIMARY KEY,
    descricao            varchar(60),
    operacao             varchar(1),
    gerar_titulo         numeric(1)
);

-- A commission line of an agent: the title it was earned on, the company,
-- the agent, when it was released, its state, species and kind, the
-- collection instruction that moved it and the payable that paid it.
ALTER TABLE kavro_fin.conta_corrente_agente
    ADD COLUMN IF NOT EXISTS sequencial_titulo_receber  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_empresa             numeric(4),
    ADD COLUMN IF NOT EXISTS codigo_representante       numeric(10),
    ADD COLUMN IF NOT EXISTS data_liberacao             date,
    ADD COLUMN IF NOT EXISTS status                     varchar(20),
    ADD COLUMN IF NOT EXISTS id_especie_comissao        numeric(6),
    ADD COLUMN IF NOT EXISTS codigo_instrucao_cobranca  numeric(6),
    ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar    numeric(10);
CREATE INDEX IF NOT EXISTS conta_corrente_agente_titulo ON kavro_fin.conta_corrente_agente (sequencial_titulo_receber);

CREATE OR REPLACE VIEW kavro_fin.v_titulo_conta_corrente_agente AS
SELECT c.id_conta_corrente_agente,
       c.sequencial_titulo_receber,
       c.codigo_empresa,
       c.data_criacao,
       c.data_liberacao,
       c.status,
       c.id_especie_comissao,
       e.descricao AS descricao_especie_comissao,
       c.documento,
       c.valor_base,
       c.aliquota_comissao,
       c.valor AS valor_comissao,
       c.tipo_liberacao AS tipo_comissao,
       CASE c.tipo_liberacao WHEN 'C' THEN 'Crédito' WHEN 'D' THEN 'Débito' WHEN 'L' THEN 'Liberação' END
           AS descricao_tipo_comissao,
       e.operacao,
       c.sequencial_pedido,
       c.codigo_instrucao_cobranca,
       i.descricao AS descricao_instrucao,
       c.sequencial_titulo_pagar,
       p.data_emissao AS data_emissao_titulo_pagar,
       p.data_vencimento AS data_vencimento_titulo_pagar,
       c.codigo_representante,
       r.razao_social
  FROM kavro_fin.conta_corrente_agente c
  LEFT JOIN kavro_fin.especie_comissao e ON e.id_especie_comissao = c.id_especie_comissao
  LEFT JOIN kavro_fin.instrucao_cobranca i ON i.codigo_instrucao_cobranca = c.codigo_instrucao_cobranca
  LEFT JOIN kavro_fin.titulo_pagar p ON p.sequencial_titulo_pagar = c.sequencial_titulo_pagar
  LEFT JOIN kavro_fin.representante r ON r.codigo_representante = c.codigo_representante
 WHERE c.sequencial_titulo_receber IS NOT NULL;

ALTER TABLE kavro_fin.conversao_receber
    ADD COLUMN IF NOT EXISTS codigo_tipo_baixa  numeric(6);

-- Cancelled write-offs of receivable titles (kind 'R' of the settlement
-- cancellation history).
CREATE OR REPLACE VIEW kavro_fin.v_cancelamento_tit_receber AS
SELECT h.id_historico_cancelamento,
       h.id_documento AS sequencial_titulo_receber,
       t.numero_titulo,
       h.data_criacao AS data_cancelamento,
       h.usuario,
       h.data AS data_baixa,
       h.valor
  FROM kavro_fin.historico_cancelamento_liquida h
  JOIN kavro_fin.titulo_receber t ON t.sequencial_titulo_receber = h.id_documento
 WHERE h.tipo = 'R';
