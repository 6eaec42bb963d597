-- Sanitary inspection certificates and transit guides of outgoing invoices
-- (fiscaldocs/manager, TF_Rel_Nota_Avulsa_Certificado_Inspecao).

-- The products under federal inspection: edible or not, the description the
-- certificate prints and the kind of package it counts.
ALTER TABLE kavro_ven.produto
    ADD COLUMN IF NOT EXISTS comestivel              numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS descricao_certificado   varchar(200),
    ADD COLUMN IF NOT EXISTS especie_volume          varchar(30);

-- The plant's federal inspection number.
ALTER TABLE kavro_fis.empresa ADD COLUMN IF NOT EXISTS sif varchar(20);

-- A company's defaults of the certificate window: series, degrees, copies,
-- whether the clerk types the SIF number and whether the certificate
-- carries the issuing company's data.
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS serie_certificado          numeric(6),
    ADD COLUMN IF NOT EXISTS graus_certificado          numeric(6),
    ADD COLUMN IF NOT EXISTS vias_certificado           numeric(2),
    ADD COLUMN IF NOT EXISTS informar_numero_sif        numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS imprime_dados_certificado  numeric(1) DEFAULT 0;

-- The items of an outgoing invoice typed by hand: their product (none for a
-- free line), unit and weight.
ALTER TABLE kavro_mat.item_nota_servico
    ADD COLUMN IF NOT EXISTS codigo_produto  numeric(10),
    ADD COLUMN IF NOT EXISTS unidade         varchar(6),
    ADD COLUMN IF NOT EXISTS peso            numeric(15,3);

-- 'I': issued.
ALTER TABLE kavro_mat.nota_saida ADD COLUMN IF NOT EXISTS situacao varchar(1);

-- The layout routine of each document type (by name), the plant's
-- federal-inspection line the totals blocks print with the company's data,
-- and the customer's plant inspection number of the PELMARINT block.
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS imprime_guia_transito         varchar(100),
    ADD COLUMN IF NOT EXISTS imprime_certificado_inspecao  varchar(100),
    ADD COLUMN IF NOT EXISTS linha_inspecao_federal        varchar(200),
    ADD COLUMN IF NOT EXISTS numero_inspecao_cliente       varchar(30);
