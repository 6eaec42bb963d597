-- The supplier's ledger accounts by company, and which accounts suppliers may take.

-- Accounts enabled for suppliers.
CREATE TABLE IF NOT EXISTS kavro_fis.conta_contabil_fornecedor (
    codigo_conta_contabil  numeric(10) PRIMARY KEY
);

-- One account per company and supplier.
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_parametro_fornecedor START 751100;
CREATE TABLE IF NOT EXISTS kavro_fis.parametro_fornecedor (
    id_parametro_fornecedor  numeric(10) PRIMARY KEY,
    codigo_fornecedor        numeric(10) NOT NULL REFERENCES kavro_mat.fornecedor (codigo_fornecedor),
    codigo_empresa           numeric(4) NOT NULL,
    codigo_conta_contabil    numeric(10) NOT NULL REFERENCES kavro_fis.conta_contabil (codigo_conta_contabil)
);

-- Demo: the supplier accounts of company 1 (2.1.76.x, registered by db/761), and one of company 2.
INSERT INTO kavro_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, conta_pai, ativa) VALUES
    (7511, 2, '2.1.77.01', 'FORNECEDORES TRANSPORTE', NULL, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.conta_contabil_fornecedor (codigo_conta_contabil) VALUES (761), (762), (763), (7511)
ON CONFLICT DO NOTHING;
