-- The electronic-payment sendings of a payable's modality that were
-- cancelled: the batch and modality sent, the return the bank had given
-- (E sent, O accepted, R rejected, F finished), the settlement date it had
-- reached, and who cancelled it when.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_historico_cancelamento_pagfor START 1;
CREATE TABLE IF NOT EXISTS kavro_fin.historico_cancelamento_pagfor (
    id_historico_cancelamento_pagfor numeric(10) PRIMARY KEY
                                     DEFAULT nextval('kavro_fin.sq_historico_cancelamento_pagfor'),
    sequencial_pagamento             numeric(10) NOT NULL REFERENCES kavro_fin.pagamento_eletronico,
    id_titulo_pagar_modalidade       numeric(10) NOT NULL REFERENCES kavro_fin.titulo_pagar_modalidade,
    retorno                          char(1),
    data_baixa                       date,
    usuario_cancelamento             varchar(30) NOT NULL DEFAULT current_user,
    data_cancelamento                timestamp(0) NOT NULL DEFAULT kavro.sysdate()
);
CREATE INDEX IF NOT EXISTS historico_cancelamento_pagfor_modalidade
    ON kavro_fin.historico_cancelamento_pagfor (id_titulo_pagar_modalidade);
