-- Trip advances: the supplier advances paid to a driver for a trip. Their
-- compensation is not shown on the payable's "Compensação" tab.
CREATE TABLE IF NOT EXISTS kavro_ven.adiantamento_viagem (
    id_adiantamento_viagem      numeric(10) PRIMARY KEY,
    id_adiantamento_fornecedor  numeric(10) NOT NULL,
    data                        date,
    valor                       numeric(15,2)
);
CREATE INDEX IF NOT EXISTS adiantamento_viagem_fornecedor
    ON kavro_ven.adiantamento_viagem (id_adiantamento_fornecedor);
