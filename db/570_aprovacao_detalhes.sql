-- What the approval window's detail views read.

-- Cancelled endorsements and approvals: who released, who asked and why; an
-- occurrence of a payable is keyed by its history row.
ALTER TABLE kavro_fin.ocorrencia_aprovacao_pagamento
    ADD COLUMN IF NOT EXISTS id_historico_ocorrencia  numeric(10),
    ADD COLUMN IF NOT EXISTS usuario_liberacao        varchar(30),
    ADD COLUMN IF NOT EXISTS usuario_solicitante      varchar(30),
    ADD COLUMN IF NOT EXISTS motivo                   varchar(4000);

-- Commission current account of the sales agents, per sales order: 'C'
-- credits, 'D' the commission taken back on a return.
CREATE TABLE IF NOT EXISTS kavro_fin.conta_corrente_agente (
    id_conta_corrente_agente  numeric(10) PRIMARY KEY,
    sequencial_pedido         numeric(10) NOT NULL,
    tipo_liberacao            char(1),
    data_criacao              timestamp(0),
    usuario                   varchar(30),
    data                      date,
    documento                 varchar(30),
    valor                     numeric(15,2),
    valor_base                numeric(15,2),
    aliquota_comissao         numeric(7,4)
);
CREATE INDEX IF NOT EXISTS conta_corrente_agente_pedido ON kavro_fin.conta_corrente_agente (sequencial_pedido);
ALTER TABLE kavro_fin.conta_corrente_agente ADD COLUMN IF NOT EXISTS sequencial_item numeric(5);

-- Sales order items as a return reads them: the quantity returned, the
-- discount given, the reason and the kind of return ('D' return, 'B' bonus,
-- 'Q' weight loss, 'R' re-invoicing); the reason is a
-- KAVRO_VEN.MOTIVO_DEVOLUCAO_VENDA code (916_devolucao_mercadoria.sql).
CREATE TABLE IF NOT EXISTS kavro_ven.item_pedido (
    numero_pedido        numeric(10) NOT NULL,
    sequencial_item      numeric(5) NOT NULL,
    desconto_contratual  numeric(15,2) DEFAULT 0,
    PRIMARY KEY (numero_pedido, sequencial_item)
);
ALTER TABLE kavro_ven.item_pedido
    ADD COLUMN IF NOT EXISTS codigo_produto        numeric(10),
    ADD COLUMN IF NOT EXISTS quantidade_devolvida  numeric(15,3),
    ADD COLUMN IF NOT EXISTS desconto              numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS id_motivo_devolucao   numeric(6),
    ADD COLUMN IF NOT EXISTS tipo_devolucao        char(1);

-- The outgoing invoice numbers of a sales order, comma separated.
CREATE OR REPLACE FUNCTION kavro_ven.notas_pedido(p_pedido numeric) RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN (SELECT string_agg(DISTINCT n.nota_saida::text, ', ')
              FROM kavro_fin.relacionamento_titulo_receber r
              JOIN kavro_mat.nota_saida n ON n.sequencial_nota_saida = r.sequencial_nota_saida
             WHERE r.sequencial_pedido = p_pedido);
END
$$;
