-- Notes printed on pre-printed forms by a company that does not issue NF-e
-- through the gateway: the stored layouts (report templates as JSON text, the
-- report engine's template text), the layout of each note category, the
-- user's printer.

CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_layout_nota_fiscal;
CREATE TABLE IF NOT EXISTS kavro_fis.layout_nota_fiscal (
    id_layout_nota_fiscal  numeric(10) PRIMARY KEY,
    descricao              varchar(40) NOT NULL,
    layout                 bytea
);

ALTER TABLE kavro_ven.categoria_pedido ADD COLUMN IF NOT EXISTS id_layout_nota_fiscal numeric(10);
ALTER TABLE kavro_mat.categoria_nota_entrada ADD COLUMN IF NOT EXISTS id_layout_nota_fiscal numeric(10);

-- The printer a user's printed notes go to (empty: the default printer).
ALTER TABLE kavro.usuario_preferencias ADD COLUMN IF NOT EXISTS impressora varchar(200);

-- IVA retention receipts (companies of country 5860): the receipt the note
-- layouts may print through the pipeline "RBpp_Imprime_Comprovante_Retencao"
-- of the layout designer. The company's retention rates and layout, the
-- receipts and the titles each one covers.
CREATE TABLE IF NOT EXISTS kavro_fis.parametro_retencao_iva (
    codigo_empresa                  numeric(4) PRIMARY KEY,
    retencao_aliquota_5             numeric(7,2),
    retencao_aliquota_10            numeric(7,2),
    id_layout_comprovante_retencao  numeric(10)
);
CREATE TABLE IF NOT EXISTS kavro_fis.comprovante_retencao_iva (
    id_relacionamento_retencao_iva  numeric(12) PRIMARY KEY,
    codigo_empresa                  numeric(4) NOT NULL,
    codigo_fornecedor               numeric(10) NOT NULL,
    codigo_indice                   numeric(6),
    numero_comprovante_retencao     varchar(20),
    data_pagamento_fatura           date,
    data_criacao                    timestamp(0) DEFAULT kavro.sysdate(),
    valor_transacao                 numeric(15,2),
    iva_incluido                    numeric(15,2),
    valor_total_transacao           numeric(15,2),
    valor_retencao5                 numeric(15,2),
    valor_retencao10                numeric(15,2),
    valor_total_retencao            numeric(15,2)
);
CREATE TABLE IF NOT EXISTS kavro_fis.comprovante_retencao_iva_titulo (
    id_relacionamento_retencao_iva  numeric(12) NOT NULL REFERENCES kavro_fis.comprovante_retencao_iva ON DELETE CASCADE,
    numero_titulo                   varchar(30) NOT NULL,
    PRIMARY KEY (id_relacionamento_retencao_iva, numero_titulo)
);

-- KAVRO_FIS.PKG_COMPROVANTE_RETENCAO_IVA.RETORNA_TITULOS_COMPROVANTE: the
-- numbers of the titles a receipt covers, joined by ", ".
CREATE OR REPLACE FUNCTION kavro_fis.pkg_comprovante_retencao_iva__retorna_titulos_comprovante(p_id numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
    SELECT string_agg(numero_titulo, ', ' ORDER BY numero_titulo)
      FROM kavro_fis.comprovante_retencao_iva_titulo
     WHERE id_relacionamento_retencao_iva = p_id
$$;

-- Whole numbers below one thousand in Spanish words; `apocope` writes "un"
-- for a last "uno" (before "mil", "millón").
CREATE OR REPLACE FUNCTION kavro.extenso_espanhol_centena(p_n integer, p_apocope boolean)
RETURNS varchar LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    unidades CONSTANT varchar[] := ARRAY['uno', 'dos', 'tres', 'cuatro', 'cinco', 'seis', 'siete', 'ocho', 'nueve', 'diez',
        'once', 'doce', 'trece', 'catorce', 'quince', 'dieciséis', 'diecisiete', 'dieciocho', 'diecinueve', 'veinte',
        'veintiuno', 'veintidós', 'veintitrés', 'veinticuatro', 'veinticinco', 'veintiséis', 'veintisiete', 'veintiocho',
        'veintinueve'];
    dezenas CONSTANT varchar[] := ARRAY['', '', 'treinta', 'cuarenta', 'cincuenta', 'sesenta', 'setenta', 'ochenta', 'noventa'];
    centenas CONSTANT varchar[] := ARRAY['ciento', 'doscientos', 'trescientos', 'cuatrocientos', 'quinientos', 'seiscientos',
        'setecientos', 'ochocientos', 'novecientos'];
    c integer := p_n / 100;
    r integer := p_n % 100;
    texto varchar := '';
BEGIN
    IF p_n = 100 THEN
        RETURN 'cien';
    END IF;
    IF c > 0 THEN
        texto := centenas[c];
    END IF;
    IF r > 0 THEN
        texto := texto || CASE WHEN c > 0 THEN ' ' ELSE '' END
                 || CASE WHEN r < 30 THEN unidades[r]
                         ELSE dezenas[r / 10] || CASE WHEN r % 10 > 0 THEN ' y ' || unidades[r % 10] ELSE '' END END;
    END IF;
    IF p_apocope AND texto LIKE '%uno' THEN
        texto := left(texto, length(texto) - 3) || CASE WHEN texto LIKE '%veintiuno' THEN 'ún' ELSE 'un' END;
    END IF;
    RETURN texto;
END
$$;

-- KAVRO.EXTENSO_ESPANHOL: an amount in Spanish words, the currency's name
-- (the index's description) after the whole part, the cents as
-- "con nn/100" (1250000 of "guaraníes" -> "un millón doscientos cincuenta
-- mil guaraníes"). Amounts of a trillion or more and negative ones give null.
CREATE OR REPLACE FUNCTION kavro.extenso_espanhol(p_valor numeric, p_codigo_indice numeric)
RETURNS varchar LANGUAGE plpgsql STABLE AS $$
DECLARE
    inteiro bigint := trunc(p_valor);
    centavos integer := round((p_valor - trunc(p_valor)) * 100);
    milhoes integer := inteiro / 1000000;
    milhares integer := (inteiro / 1000) % 1000;
    resto integer := inteiro % 1000;
    texto varchar := '';
    moeda varchar;
BEGIN
    IF p_valor IS NULL OR p_valor < 0 OR p_valor >= 1000000000000 THEN
        RETURN NULL;
    END IF;
    IF milhoes > 0 THEN
        IF milhoes = 1 THEN
            texto := 'un millón';
        ELSE
            texto := CASE WHEN milhoes >= 1000 THEN
                              CASE WHEN milhoes / 1000 = 1 THEN 'mil' ELSE kavro.extenso_espanhol_centena(milhoes / 1000, true) || ' mil' END
                              || CASE WHEN milhoes % 1000 > 0 THEN ' ' || kavro.extenso_espanhol_centena(milhoes % 1000, true) ELSE '' END
                          ELSE kavro.extenso_espanhol_centena(milhoes, true) END || ' millones';
        END IF;
    END IF;
    IF milhares > 0 THEN
        texto := texto || CASE WHEN texto <> '' THEN ' ' ELSE '' END
                 || CASE WHEN milhares = 1 THEN 'mil' ELSE kavro.extenso_espanhol_centena(milhares, true) || ' mil' END;
    END IF;
    IF resto > 0 THEN
        texto := texto || CASE WHEN texto <> '' THEN ' ' ELSE '' END || kavro.extenso_espanhol_centena(resto, false);
    END IF;
    IF texto = '' THEN
        texto := 'cero';
    END IF;
    SELECT descricao INTO moeda FROM kavro_fin.indice WHERE codigo_indice = p_codigo_indice;
    RETURN texto || CASE WHEN coalesce(moeda, '') <> '' THEN ' ' || moeda ELSE '' END
           || CASE WHEN centavos > 0 THEN ' con ' || lpad(centavos::text, 2, '0') || '/100' ELSE '' END;
END
$$;
