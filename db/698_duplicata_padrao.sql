-- The duplicata report of the batch boleto window: the invoice's order and
-- total, the company's phone and state registration, and the two database
-- functions its query uses: the CNPJ (or CPF) as printed and the amount in
-- words, written exactly as the library's TExtenso writes it.

ALTER TABLE kavro_mat.nota_saida
    ADD COLUMN IF NOT EXISTS numero_pedido     numeric(10),
    ADD COLUMN IF NOT EXISTS valor_total_nota  numeric(15,2);

ALTER TABLE kavro_fis.empresa
    ADD COLUMN IF NOT EXISTS fone                varchar(20),
    ADD COLUMN IF NOT EXISTS inscricao_estadual  varchar(20);

-- 14 digits as 99.999.999/9999-99, 11 as 999.999.999-99; anything else as given.
CREATE OR REPLACE FUNCTION kavro.formata_cnpj(p_cgc varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE length(d)
               WHEN 14 THEN substr(d, 1, 2) || '.' || substr(d, 3, 3) || '.' || substr(d, 6, 3) || '/'
                            || substr(d, 9, 4) || '-' || substr(d, 13, 2)
               WHEN 11 THEN substr(d, 1, 3) || '.' || substr(d, 4, 3) || '.' || substr(d, 7, 3) || '-'
                            || substr(d, 10, 2)
               ELSE p_cgc END
      FROM (SELECT regexp_replace(COALESCE(p_cgc, ''), '[^0-9]', '', 'g') AS d) x
$$;

-- One group of three digits in words, with its singular or plural suffix.
CREATE OR REPLACE FUNCTION kavro.extenso_grupo(g integer, singular text, plural text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    unidades   text[] := ARRAY['um', 'dois', 'três', 'quatro', 'cinco', 'seis', 'sete', 'oito', 'nove'];
    dez_a_dez9 text[] := ARRAY['onze', 'doze', 'treze', 'quatorze', 'quinze', 'dezesseis', 'dezessete', 'dezoito',
                               'dezenove'];
    dezenas    text[] := ARRAY['dez', 'vinte', 'trinta', 'quarenta', 'cinquenta', 'sessenta', 'setenta', 'oitenta',
                               'noventa'];
    centenas   text[] := ARRAY['cento', 'duzentos', 'trezentos', 'quatrocentos', 'quinhentos', 'seiscentos',
                               'setecentos', 'oitocentos', 'novecentos'];
    c integer := g / 100;
    d integer := g / 10 % 10;
    u integer := g % 10;
    palavras text[] := '{}';
BEGIN
    IF g = 0 THEN
        RETURN '';
    END IF;
    IF g = 100 THEN
        palavras := palavras || 'cem'::text;
    ELSIF c > 0 THEN
        palavras := palavras || centenas[c];
    END IF;
    IF d = 1 AND u <> 0 THEN
        palavras := palavras || dez_a_dez9[u];
    ELSE
        IF d > 0 THEN
            palavras := palavras || dezenas[d];
        END IF;
        IF u > 0 THEN
            palavras := palavras || unidades[u];
        END IF;
    END IF;
    RETURN array_to_string(palavras, ' e ') || CASE WHEN g = 1 THEN singular ELSE plural END;
END
$$;

-- The amount in words, in reais and centavos ("um mil, duzentos e trinta e
-- quatro reais e cinquenta e seis centavos"); empty for 0 and from one
-- trillion on; a negative amount is an error.
CREATE OR REPLACE FUNCTION kavro.extenso(p_valor numeric) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    s  text;
    b  integer; m integer; t integer; u integer; c integer;
    tb text; tm text; tt text; tu text; tc text;
    r  text;
BEGIN
    IF p_valor IS NULL THEN
        RETURN NULL;
    END IF;
    IF p_valor < 0 THEN
        RAISE EXCEPTION 'O valor % não pode ser escrito por extenso: o valor é negativo.', p_valor;
    END IF;
    IF round(p_valor, 2) = 0 OR p_valor >= 1000000000000 THEN
        RETURN '';
    END IF;
    -- bbbmmmtttuuu.cc
    s := lpad(to_char(round(p_valor, 2), 'FM999999999990.00'), 15, '0');
    b := substr(s, 1, 3)::integer;
    m := substr(s, 4, 3)::integer;
    t := substr(s, 7, 3)::integer;
    u := substr(s, 10, 3)::integer;
    c := substr(s, 14, 2)::integer;
    tb := kavro.extenso_grupo(b, ' bilhão', ' bilhões');
    tm := kavro.extenso_grupo(m, ' milhão', ' milhões');
    tt := kavro.extenso_grupo(t, ' mil', ' mil');
    tu := kavro.extenso_grupo(u, '', '');
    tc := kavro.extenso_grupo(c, ' centavo', ' centavos');

    -- ", " between groups when the next has hundreds and more, " e " otherwise.
    r := tb;
    IF r <> '' AND tm <> '' THEN
        r := r || CASE WHEN (m >= 100 AND m % 100 <> 0) OR tt || tu <> '' THEN ', ' ELSE ' e ' END;
    END IF;
    r := r || tm;
    IF r <> '' THEN
        IF tt = '' AND tu = '' THEN
            r := r || ' de';
        ELSIF t * u <> 0 THEN
            r := r || ', ';
        ELSIF tt <> '' THEN
            r := r || CASE WHEN t >= 100 AND t % 100 <> 0 THEN ', ' ELSE ' e ' END;
        END IF;
    END IF;
    r := r || tt;
    IF r <> '' AND tu <> '' THEN
        r := r || CASE WHEN u >= 100 AND u % 100 <> 0 THEN ', ' ELSE ' e ' END;
    END IF;
    r := r || tu;
    -- The unit word follows the amount as written, cents included.
    IF round(p_valor, 2) >= 2 THEN
        r := r || ' reais';
    ELSIF round(p_valor, 2) >= 1 THEN
        r := r || ' real';
    END IF;
    IF r <> '' AND tc <> '' THEN
        r := r || ' e ';
    END IF;
    RETURN r || tc;
END
$$;
