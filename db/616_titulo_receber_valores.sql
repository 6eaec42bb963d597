-- The values of a receivable title: open, updated, received, cancelled, and
-- the fine and interest at a base date.
--
-- Each rule is written once, as a plain SQL expression over the title's own
-- columns (the functions kavro_fin.titulo_receber__*), which the planner
-- inlines into the statement that calls it: a list of 50,000 titles computes
-- its values while it reads the rows, with no query per title. The functions
-- by key (kavro_fin.pkg_titulo_receber__*), for a reader of one title, read
-- the row and apply the same expressions.
--
-- The fine and the interest are kavro_fin.titulo_receber__multa and
-- kavro_fin.titulo_receber__mora: every value below that carries them, and
-- every reader (the list, the settlement, the boletos), goes through these two.

-- How a title's MULTA and MORA_DIARIA are read, by the configuration's
-- methods (KAVRO.CONFIG_KAVRO.CALCULO_MULTA and CALCULO_MORA, compared in
-- upper case; the callers pass them, so that these expressions stay inlined):
--   fine:     METODO_C, MULTA is the amount (the value's rate stored when the
--             title was typed); any other, MULTA is a percent of the value;
--   interest: METODO_C, MORA_DIARIA is a percent of the value per day; any
--             other, MORA_DIARIA is the amount per day.

ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS calculo_mora   varchar(20),
    ADD COLUMN IF NOT EXISTS calculo_multa  varchar(20);

-- The fine a late title owes (not rounded: each reader rounds as it shows it).
CREATE OR REPLACE FUNCTION kavro_fin.titulo_receber__valor_multa(p_valor numeric, p_multa numeric,
                                                                 p_calculo_multa varchar)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN upper(p_calculo_multa) = 'METODO_C' THEN COALESCE(p_multa, 0)
                ELSE p_valor * COALESCE(p_multa, 0) / 100 END
$$;

-- The fine at a base date: the fine once the title is late, 0 before.
CREATE OR REPLACE FUNCTION kavro_fin.titulo_receber__multa(p_valor numeric, p_multa numeric, p_vencimento date,
                                                           p_data date, p_calculo_multa varchar)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_data > p_vencimento THEN kavro_fin.titulo_receber__valor_multa(p_valor, p_multa, p_calculo_multa)
                ELSE 0 END
$$;

-- The interest at a base date: the day's interest for each day past the due
-- date (not rounded).
CREATE OR REPLACE FUNCTION kavro_fin.titulo_receber__mora(p_valor numeric, p_mora_diaria numeric, p_vencimento date,
                                                          p_data date, p_calculo_mora varchar)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_data > p_vencimento
                THEN CASE WHEN upper(p_calculo_mora) = 'METODO_C' THEN p_valor * COALESCE(p_mora_diaria, 0) / 100
                          ELSE COALESCE(p_mora_diaria, 0) END * (p_data - p_vencimento)
                ELSE 0 END
$$;

-- What is open of a title: its value less its abatement; nothing once it is
-- written off.
CREATE OR REPLACE FUNCTION kavro_fin.titulo_receber__valor_aberto(t kavro_fin.titulo_receber)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN t.data_baixa IS NOT NULL THEN 0 ELSE round(t.valor - COALESCE(t.abatimento, 0), 2) END
$$;

-- The updated value at a base date: what is open plus the fine and the
-- interest, rounded once; nothing once written off.
CREATE OR REPLACE FUNCTION kavro_fin.titulo_receber__valor_atualizado(t kavro_fin.titulo_receber, p_data date,
                                                                     p_calculo_multa varchar, p_calculo_mora varchar)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN t.data_baixa IS NOT NULL THEN 0
                ELSE round(t.valor - COALESCE(t.abatimento, 0)
                           + kavro_fin.titulo_receber__mora(t.valor, t.mora_diaria, t.data_vencimento, p_data,
                                                            p_calculo_mora)
                           + kavro_fin.titulo_receber__multa(t.valor, t.multa, t.data_vencimento, p_data,
                                                             p_calculo_multa), 2) END
$$;

-- What was received of a title up to a day.
CREATE OR REPLACE FUNCTION kavro_fin.titulo_receber__valor_liquidado(t kavro_fin.titulo_receber, p_data date)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN t.data_baixa IS NOT NULL AND t.data_baixa <= p_data THEN COALESCE(t.valor_recebido, 0) ELSE 0 END
$$;

-- What was cancelled of a title: the received value of a cancelling
-- write-off (p_tipo_baixa: the TIPO of its write-off type).
CREATE OR REPLACE FUNCTION kavro_fin.titulo_receber__valor_cancelado(t kavro_fin.titulo_receber, p_tipo_baixa varchar)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_tipo_baixa = 'N' THEN COALESCE(t.valor_recebido, 0) ELSE 0 END
$$;

-- The same values by key ---------------------------------------------------------
--
-- These read the row and the configuration's methods themselves.

-- The configuration's methods of the fine and the interest.
CREATE OR REPLACE FUNCTION kavro_fin.titulo_receber__metodos()
RETURNS TABLE (calculo_multa varchar, calculo_mora varchar) LANGUAGE sql STABLE AS $$
    SELECT c.calculo_multa, c.calculo_mora FROM kavro.config_kavro c LIMIT 1
$$;

-- KAVRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO at a date (the boleto's
-- reading): the value less the abatement, whatever its write-off.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__valor_aberto(p_sequencial_titulo_receber numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT round(t.valor - COALESCE(t.abatimento, 0), 2)
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- KAVRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO at a date (the boleto's
-- reading): that open value plus the fine and the interest.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__valor_atualizado(p_sequencial_titulo_receber numeric,
                                                                         p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT round(round(t.valor - COALESCE(t.abatimento, 0), 2)
                 + kavro_fin.titulo_receber__mora(t.valor, t.mora_diaria, t.data_vencimento, p_data, m.calculo_mora)
                 + kavro_fin.titulo_receber__multa(t.valor, t.multa, t.data_vencimento, p_data, m.calculo_multa), 2)
      FROM kavro_fin.titulo_receber t
      LEFT JOIN kavro_fin.titulo_receber__metodos() m ON TRUE
     WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- What was received of a title up to a day (p_indice: the title's index, the
-- amounts are in it already).
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__valor_liquidado(p_titulo numeric, p_data date, p_indice numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT kavro_fin.titulo_receber__valor_liquidado(t, p_data)
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_titulo
$$;

CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__valor_cancelado(p_titulo numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT kavro_fin.titulo_receber__valor_cancelado(t, tb.tipo)
      FROM kavro_fin.titulo_receber t
      LEFT JOIN kavro_fin.tipo_baixa tb ON tb.codigo_tipo_baixa = t.codigo_tipo_baixa
     WHERE t.sequencial_titulo_receber = p_titulo
$$;

-- The open and updated values of a title today.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__valor_aberto(p_titulo numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT kavro_fin.titulo_receber__valor_aberto(t)
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_titulo
$$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__valor_atualizado(p_titulo numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT kavro_fin.titulo_receber__valor_atualizado(t, CAST(kavro.sysdate() AS date), m.calculo_multa, m.calculo_mora)
      FROM kavro_fin.titulo_receber t
      LEFT JOIN kavro_fin.titulo_receber__metodos() m ON TRUE
     WHERE t.sequencial_titulo_receber = p_titulo
$$;

-- The fine and the interest at a base date as the settlement takes them
-- (each rounded), and its updated value there: what is open plus both.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__valor_multa(p_titulo numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT round(kavro_fin.titulo_receber__multa(t.valor, t.multa, t.data_vencimento, p_data, m.calculo_multa), 2)
      FROM kavro_fin.titulo_receber t
      LEFT JOIN kavro_fin.titulo_receber__metodos() m ON TRUE
     WHERE t.sequencial_titulo_receber = p_titulo
$$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__valor_mora(p_titulo numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT round(kavro_fin.titulo_receber__mora(t.valor, t.mora_diaria, t.data_vencimento, p_data, m.calculo_mora), 2)
      FROM kavro_fin.titulo_receber t
      LEFT JOIN kavro_fin.titulo_receber__metodos() m ON TRUE
     WHERE t.sequencial_titulo_receber = p_titulo
$$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__valor_atualizado_liquidacao(p_titulo numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT kavro_fin.titulo_receber__valor_aberto(t)
           + round(kavro_fin.titulo_receber__multa(t.valor, t.multa, t.data_vencimento, p_data, m.calculo_multa), 2)
           + round(kavro_fin.titulo_receber__mora(t.valor, t.mora_diaria, t.data_vencimento, p_data, m.calculo_mora), 2)
      FROM kavro_fin.titulo_receber t
      LEFT JOIN kavro_fin.titulo_receber__metodos() m ON TRUE
     WHERE t.sequencial_titulo_receber = p_titulo
$$;
