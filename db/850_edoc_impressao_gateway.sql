-- Printing and previews of electronic documents through the gateway: the
-- received documents' XML kept for export, the print choices of the
-- company's sales parameters, and the user's print preference by entity.

-- The XML of received NF-e (manifestation of the recipient), by access key;
-- a row without arquivo_xml is a document the authority has not yet made
-- available.
CREATE TABLE IF NOT EXISTS kavro_fis.mde_xmlnfe (
    chave             varchar(44) PRIMARY KEY,
    arquivo_zip_nome  varchar(200),
    arquivo_xml       text
);

-- imprime_documento_pdf 1: the manager prints the company's notes through
-- one merged PDF on the default printer instead of the gateway's printer;
-- nfe_tarja_cancelada 1: a cancelled note may be printed with the
-- "Cancelado" band.
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS imprime_documento_pdf  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS nfe_tarja_cancelada    numeric(1) DEFAULT 0;

-- The user's entity (KAVRO_RH.FUNCIONARIO by user name), written with the
-- preference.
ALTER TABLE kavro.usuario_preferencias ADD COLUMN IF NOT EXISTS id_entidade numeric(10);

-- 1: the order category issues documents without fiscal value, whose
-- delivery receipts print whatever the note's situation.
ALTER TABLE kavro_ven.categoria_pedido ADD COLUMN IF NOT EXISTS gera_doc_sem_validade_fiscal numeric(1) DEFAULT 0;
