-- What the "Negociação" tab of the receivable detail window shows of the
-- borderô through which a title was negotiated with a bank or a factoring
-- company: its bank and account, financial product, factoring company,
-- associated company and amounts.

CREATE TABLE IF NOT EXISTS kavro_fin.produto_financeiro (
    id_produto_financeiro  numeric(10) PRIMARY KEY,
    descricao              varchar(60)
);
CREATE TABLE IF NOT EXISTS kavro_fin.factoring (
    codigo_factoring  numeric(10) PRIMARY KEY,
    razao_social      varchar(100)
);

ALTER TABLE kavro_fin.bordero
    ADD COLUMN IF NOT EXISTS codigo_banco               numeric(5),
    ADD COLUMN IF NOT EXISTS sequencial_conta_corrente  numeric(10),
    ADD COLUMN IF NOT EXISTS id_produto_financeiro      numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_factoring           numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_empresa_coligada    numeric(4),
    ADD COLUMN IF NOT EXISTS taxa                       numeric(9, 4),
    ADD COLUMN IF NOT EXISTS custo_registro             numeric(15, 2),
    ADD COLUMN IF NOT EXISTS valor_bruto                numeric(15, 2),
    ADD COLUMN IF NOT EXISTS valor_juros                numeric(15, 2),
    ADD COLUMN IF NOT EXISTS valor_tarifa               numeric(15, 2),
    ADD COLUMN IF NOT EXISTS recompra                   numeric(15, 2),
    ADD COLUMN IF NOT EXISTS outras_taxas               numeric(15, 2),
    ADD COLUMN IF NOT EXISTS valor_liquido              numeric(15, 2);

-- Demo: borderô 6451 (of the demo title 6451) discounted at Bradesco.
INSERT INTO kavro_fin.produto_financeiro VALUES (6321, 'Desconto de duplicatas') ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.bordero (sequencial_bordero, data, codigo_banco, sequencial_conta_corrente, id_produto_financeiro,
    taxa, valor_bruto, valor_juros, valor_tarifa, valor_liquido) VALUES
    (6451, DATE '2026-12-01', 237, 6303, 6321, 1.85, 1500.00, 27.75, 4.50, 1467.75)
ON CONFLICT DO NOTHING;
