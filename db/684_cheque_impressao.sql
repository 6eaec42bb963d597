-- Cheque printing: where each part of a cheque goes on a bank's continuous
-- form, what the printed cheques carry back to their bank movements, what a
-- payment of a title adds up to, and the server routine that names the
-- titles a cheque paid.

-- The bank's cheque form: line spacing, sheet, and the line and column of
-- every part of the cheque (columns in characters at 10 per inch, lines from
-- the top of the sheet), with the bank's default account.
ALTER TABLE kavro_fin.banco
    ADD COLUMN IF NOT EXISTS sequencial_conta_corrente numeric(10),
    ADD COLUMN IF NOT EXISTS impressao_oitavos         numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS largura                   numeric(3),
    ADD COLUMN IF NOT EXISTS quantidade_cheques        numeric(2),
    ADD COLUMN IF NOT EXISTS quantidade_linhas         numeric(3),
    ADD COLUMN IF NOT EXISTS linha_valor               numeric(3),
    ADD COLUMN IF NOT EXISTS coluna_valor              numeric(3),
    ADD COLUMN IF NOT EXISTS linha_extenso1            numeric(3),
    ADD COLUMN IF NOT EXISTS coluna_extenso1           numeric(3),
    ADD COLUMN IF NOT EXISTS linha_extenso2            numeric(3),
    ADD COLUMN IF NOT EXISTS coluna_extenso2           numeric(3),
    ADD COLUMN IF NOT EXISTS linha_nominal             numeric(3),
    ADD COLUMN IF NOT EXISTS coluna_nominal            numeric(3),
    ADD COLUMN IF NOT EXISTS linha_data                numeric(3),
    ADD COLUMN IF NOT EXISTS coluna_data               numeric(3),
    ADD COLUMN IF NOT EXISTS linha_vencimento          numeric(3),
    ADD COLUMN IF NOT EXISTS coluna_vencimento         numeric(3),
    ADD COLUMN IF NOT EXISTS descricao_vencimento      varchar(30),
    ADD COLUMN IF NOT EXISTS linha_ano                 numeric(3),
    ADD COLUMN IF NOT EXISTS coluna_ano                numeric(3),
    ADD COLUMN IF NOT EXISTS ano_quantidade_casas      numeric(1) DEFAULT 4;

-- A cheque is a movement of species 'CHE' whose document is "-" until its
-- face is printed; the print writes the number and the payee.
ALTER TABLE kavro_fin.movimento_bancario
    ADD COLUMN IF NOT EXISTS nominal         varchar(100),
    ADD COLUMN IF NOT EXISTS codigo_empenho  varchar(30),
    ADD COLUMN IF NOT EXISTS imprime_recibo  numeric(1) DEFAULT 0;
-- A document's digits as typed: blanks around it dropped and full-width
-- digits (an East Asian input method's) folded to their ASCII ones.
CREATE OR REPLACE FUNCTION kavro_fin.algarismos_documento(p_documento varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT translate(btrim(p_documento), '０１２３４５６７８９', '0123456789')::varchar
$$;

-- The number a document is compared by: a document of digits alone is its
-- number ('0121' and '０１２１' are cheque 121), any other its text without
-- blanks around.
CREATE OR REPLACE FUNCTION kavro_fin.numero_documento(p_documento varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN kavro_fin.algarismos_documento(p_documento) ~ '^[0-9]+$'
                THEN COALESCE(NULLIF(ltrim(kavro_fin.algarismos_documento(p_documento), '0'), ''), '0')
                ELSE btrim(p_documento) END
$$;

-- Whether a cheque's document may be stored: the placeholder "-" of a
-- cheque not printed yet, none, or a number of digits alone (no sign, point,
-- exponent or other character: '121.0', '+121' and '121e0' would be other
-- documents beside cheque 121).
CREATE OR REPLACE FUNCTION kavro_fin.documento_cheque_valido(p_documento varchar) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT p_documento IS NULL OR btrim(p_documento) IN ('', '-')
           OR kavro_fin.algarismos_documento(p_documento) ~ '^[0-9]+$'
$$;

-- One number per cheque: a number is held by at most one cheque of an
-- account, whatever zeros it is written with, so two windows numbering
-- cheques of one account at once never print the same number twice.
CREATE UNIQUE INDEX IF NOT EXISTS movimento_bancario_numero_cheque
    ON kavro_fin.movimento_bancario (sequencial_conta_corrente, kavro_fin.numero_documento(documento))
 WHERE codigo_especie_movimento = 'CHE' AND documento <> '-';
INSERT INTO kavro.mensagem_erro (chave, mensagem)
VALUES ('movimento_bancario_numero_cheque', 'ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !')
ON CONFLICT (chave) DO NOTHING;

-- Every statement that writes a cheque's document or makes a movement a
-- cheque is held to the same rule (NOT VALID: cheques stored before the rule
-- keep their documents; every row written from now on is checked).
ALTER TABLE kavro_fin.movimento_bancario DROP CONSTRAINT IF EXISTS movimento_bancario_documento_cheque;
ALTER TABLE kavro_fin.movimento_bancario ADD CONSTRAINT movimento_bancario_documento_cheque
    CHECK (codigo_especie_movimento IS DISTINCT FROM 'CHE' OR kavro_fin.documento_cheque_valido(documento)) NOT VALID;
INSERT INTO kavro.mensagem_erro (chave, mensagem)
VALUES ('movimento_bancario_documento_cheque', 'ATENÇÃO: O nº do cheque deve conter apenas algarismos !')
ON CONFLICT (chave) DO NOTHING;

-- What one payment of a title adds up to.
ALTER TABLE kavro_fin.pagamento_titulo
    ADD COLUMN IF NOT EXISTS valor_bruto    numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS acrescimo1     numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS acrescimo2     numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desconto1      numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desconto2      numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_liquido  numeric(15,2) DEFAULT 0;

-- The ledger accounts of the list of issued cheques.
ALTER TABLE kavro_mat.fornecedor ADD COLUMN IF NOT EXISTS codigo_conta_contabil numeric(10);
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS codigo_conta_contabil numeric(10),
    ADD COLUMN IF NOT EXISTS cgc                   varchar(20);

-- Whether a payable title must name a bank (receipts count only those).
ALTER TABLE kavro.config_kavro ADD COLUMN IF NOT EXISTS obrigatorio_banco_pagar numeric(1) DEFAULT 0;

-- The titles a cheque paid, as the receipt states them: species and title
-- number of each payment of the movement, in title-number order.
CREATE OR REPLACE FUNCTION kavro_fin.f_titulos_pagos_cheque(p_movimento numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT string_agg(COALESCE(e.codigo_especie, '') || ' ' || t.numero_titulo, ', '
                      ORDER BY t.numero_titulo, t.sequencial_titulo_pagar)::varchar
      FROM kavro_fin.pagamento_titulo p
      JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
      LEFT JOIN kavro_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
     WHERE p.sequencial_movimento_bancario = p_movimento
$$;
