-- The documents that go with the fiscal documents of the document manager:
-- its "Documentos" button (the duplicatas and boletos of the invoices behind
-- the selected notes, the return vouchers and the report of delivery stubs
-- still pending) and the documents of the selected CT-e (the contract with the
-- subcontracted carrier, the declaration for the CT-e's payer, both document
-- models of db/860).

-- The declaration model of a payer: per company and payer entity.
CREATE TABLE IF NOT EXISTS kavro_ven.documentos_transportadora (
    id_documentos_transportadora  numeric(10) PRIMARY KEY,
    codigo_empresa                numeric(4) NOT NULL,
    id_entidade                   numeric(10) NOT NULL,
    id_modelo_documento           numeric(10) NOT NULL REFERENCES kavro.modelo_documento,
    UNIQUE (codigo_empresa, id_entidade, id_modelo_documento)
);

-- The company's contract model of service provision with a subcontracted
-- carrier; the days after which an invoice's delivery stub counts as pending
-- and whether the pending stubs are reported after the documents.
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS id_modelo_documento_contrato  numeric(10),
    ADD COLUMN IF NOT EXISTS canhoto_pendente_dias         numeric(4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS imprime_canhoto_pendente_fat  numeric(1) DEFAULT 0;

-- The duplicata layout of the documents button: empty (none), 'PADRAO' (the
-- boleto road's duplicata report) or the name of a print routine.
ALTER TABLE kavro.config_kavro ADD COLUMN IF NOT EXISTS imprime_duplicata varchar(60);

-- 'C': the shipping list is distributed by its customers (their duplicatas
-- are made from the invoice).
ALTER TABLE kavro_ven.romaneio ADD COLUMN IF NOT EXISTS distribuir varchar(1);

-- The invoice's own collection species, read when its order has none.
ALTER TABLE kavro_mat.nota_saida ADD COLUMN IF NOT EXISTS id_especie_cobranca numeric(10);

-- Return vouchers: a return bulletin whose option is 'C' (credit) gives the
-- customer a voucher, printed until the inbound note of the return uses it.
ALTER TABLE kavro_ven.boletim_ocorrencia_dev ADD COLUMN IF NOT EXISTS opcao_devolucao varchar(1);
ALTER TABLE kavro_mat.nota_entrada ADD COLUMN IF NOT EXISTS voucher_utilizado numeric(1) DEFAULT 0;

-- The delivery stub of an invoice once it came back signed.
CREATE TABLE IF NOT EXISTS kavro_mat.nota_saida_canhoto (
    sequencial_nota_saida  numeric(10) PRIMARY KEY REFERENCES kavro_mat.nota_saida ON DELETE CASCADE,
    numero_canhoto         varchar(20),
    data_canhoto           date,
    usuario                varchar(30) DEFAULT upper(current_user)
);
