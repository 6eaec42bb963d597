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
