-- The value functions of receivable and payable titles, the server clock
-- and the settlement's open-title view as they were when each function
-- queried its title (one statement per call), kept under the schema ANTIGO
-- as the reference the set-based forms are compared with
-- (ValoresTituloTest). Loaded by the test into its own database copy. The
-- receivables' fine and interest follow the configuration's methods, as
-- they have since the set-based forms read MULTA and MORA_DIARIA by them.
DROP SCHEMA IF EXISTS antigo CASCADE;
CREATE SCHEMA antigo;
GRANT USAGE ON SCHEMA antigo TO PUBLIC;

CREATE OR REPLACE FUNCTION antigo.sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
    SELECT date_trunc('second', clock_timestamp() AT TIME ZONE 'America/Sao_Paulo'
            + COALESCE((SELECT deslocamento FROM kavro.relogio_servidor LIMIT 1), interval '0'))
$$;


-- The quote of an index on a day (0 without any quote, 1 without an index,
-- as the quote of a missing day is read since).
CREATE OR REPLACE FUNCTION antigo.valor_indice(p_indice numeric, p_data date) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p_indice IS NULL OR p_indice = (SELECT moeda_nacional FROM kavro.config_kavro LIMIT 1) THEN 1::numeric
                ELSE COALESCE((SELECT c.valor FROM kavro_fin.cotacao_indice c
                                WHERE c.codigo_indice = p_indice AND c.data <= p_data
                                ORDER BY c.data DESC LIMIT 1), 0) END
$$;

-- What was paid of a title up to a day, in the title's index.
CREATE OR REPLACE FUNCTION antigo.pkg_titulo_pagar__valor_liquidado(p_titulo numeric, p_data date, p_indice numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT COALESCE(SUM(pt.valor_pago), 0)
      FROM kavro_fin.pagamento_titulo pt
     WHERE pt.sequencial_titulo_pagar = p_titulo
       AND pt.data_pagamento <= p_data
$$;

-- What is still owed on a day: the value with expenses, fine and the day's
-- interest when overdue, less abatement and what was paid; 0 once settled.
CREATE OR REPLACE FUNCTION antigo.pkg_titulo_pagar__valor_aberto(p_titulo numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN t.data_baixa IS NOT NULL AND t.data_baixa <= p_data THEN 0
                ELSE COALESCE(t.valor, 0) + COALESCE(t.despesas, 0) - COALESCE(t.abatimento, 0)
                     + CASE WHEN p_data > t.data_vencimento
                            THEN COALESCE(t.multa, 0) + COALESCE(t.mora_diaria, 0) * (p_data - t.data_vencimento)
                            ELSE 0 END
                     - antigo.pkg_titulo_pagar__valor_liquidado(t.sequencial_titulo_pagar, p_data, t.codigo_indice)
           END
      FROM kavro_fin.titulo_pagar t
     WHERE t.sequencial_titulo_pagar = p_titulo
$$;

-- The updated value of a title on a day: what is owed, never below 0.
CREATE OR REPLACE FUNCTION antigo.pkg_titulo_pagar__valor_atualizado(p_titulo numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT GREATEST(antigo.pkg_titulo_pagar__valor_aberto(p_titulo, p_data), 0)
$$;


CREATE OR REPLACE FUNCTION antigo.pkg_titulo_pagar__valor_pago(p_titulo numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT antigo.pkg_titulo_pagar__valor_liquidado(p_titulo, CAST(antigo.sysdate() AS date), NULL)
$$;

-- The fine a late receivable owes and its interest per day late, by the
-- configuration's methods: under METODO_C, MULTA is the amount and
-- MORA_DIARIA a percent of the value; under any other, MULTA is a percent of
-- the value and MORA_DIARIA the amount.
CREATE OR REPLACE FUNCTION antigo.multa(p_valor numeric, p_multa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN upper((SELECT calculo_multa FROM kavro.config_kavro LIMIT 1)) = 'METODO_C' THEN COALESCE(p_multa, 0)
                ELSE p_valor * COALESCE(p_multa, 0) / 100 END
$$;
CREATE OR REPLACE FUNCTION antigo.mora_dia(p_valor numeric, p_mora_diaria numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN upper((SELECT calculo_mora FROM kavro.config_kavro LIMIT 1)) = 'METODO_C'
                THEN p_valor * COALESCE(p_mora_diaria, 0) / 100
                ELSE COALESCE(p_mora_diaria, 0) END
$$;

-- KAVRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO: what is still open of the title
-- at a date (its value less its abatement).
CREATE OR REPLACE FUNCTION antigo.pkg_titulo_receber__valor_aberto(p_sequencial_titulo_receber numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT round(t.valor - COALESCE(t.abatimento, 0), 2)
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- KAVRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO: the open value at a date,
-- with the daily interest of each day after the due date and the fine once
-- it is late.
CREATE OR REPLACE FUNCTION antigo.pkg_titulo_receber__valor_atualizado(p_sequencial_titulo_receber numeric,
                                                                         p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT round(antigo.pkg_titulo_receber__valor_aberto(t.sequencial_titulo_receber, p_data)
                 + CASE WHEN p_data > t.data_vencimento
                        THEN antigo.mora_dia(t.valor, t.mora_diaria) * (p_data - t.data_vencimento)
                             + antigo.multa(t.valor, t.multa)
                        ELSE 0 END, 2)
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- What was received of a title up to a day (its receipts), in its index.
CREATE OR REPLACE FUNCTION antigo.pkg_titulo_receber__valor_liquidado(p_titulo numeric, p_data date, p_indice numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN t.data_baixa IS NOT NULL AND t.data_baixa <= p_data THEN COALESCE(t.valor_recebido, 0) ELSE 0 END
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_titulo
$$;

-- What was cancelled of a title: the received value of a cancelling write-off.
CREATE OR REPLACE FUNCTION antigo.pkg_titulo_receber__valor_cancelado(p_titulo numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN tb.tipo = 'N' THEN COALESCE(t.valor_recebido, 0) ELSE 0 END
      FROM kavro_fin.titulo_receber t
      LEFT JOIN kavro_fin.tipo_baixa tb ON tb.codigo_tipo_baixa = t.codigo_tipo_baixa
     WHERE t.sequencial_titulo_receber = p_titulo
$$;

-- The open and updated values of a title today (see 610 for a given day,
-- whose rules these follow in one reading of the row); a written-off title
-- has nothing open.
CREATE OR REPLACE FUNCTION antigo.pkg_titulo_receber__valor_aberto(p_titulo numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN t.data_baixa IS NOT NULL THEN 0 ELSE round(t.valor - COALESCE(t.abatimento, 0), 2) END
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_titulo
$$;
CREATE OR REPLACE FUNCTION antigo.pkg_titulo_receber__valor_atualizado(p_titulo numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN t.data_baixa IS NOT NULL THEN 0
                ELSE round(t.valor - COALESCE(t.abatimento, 0)
                           + CASE WHEN d.hoje > t.data_vencimento
                                  THEN antigo.mora_dia(t.valor, t.mora_diaria) * (d.hoje - t.data_vencimento)
                                       + antigo.multa(t.valor, t.multa)
                                  ELSE 0 END, 2) END
      FROM kavro_fin.titulo_receber t
     CROSS JOIN (SELECT antigo.sysdate()::date hoje) d
     WHERE t.sequencial_titulo_receber = p_titulo
$$;

-- The revaluated value of a title with a profit-and-loss index on a day.
CREATE OR REPLACE FUNCTION antigo.valor_titulo_lucro_perda(p_titulo numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT round(t.valor * antigo.valor_indice(t.codigo_indice, p_data)
                 / NULLIF(antigo.valor_indice(t.codigo_indice_lucro_perda, p_data), 0), 2)
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_titulo
$$;


-- The fine (once late) and the daily interest (per day late) of a title at a
-- base date, and its updated value there: what is open plus both.
CREATE OR REPLACE FUNCTION antigo.pkg_titulo_receber__valor_multa(p_titulo numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p_data > t.data_vencimento THEN round(antigo.multa(t.valor, t.multa), 2) ELSE 0 END
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_titulo
$$;
CREATE OR REPLACE FUNCTION antigo.pkg_titulo_receber__valor_mora(p_titulo numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p_data > t.data_vencimento
                THEN round(antigo.mora_dia(t.valor, t.mora_diaria) * (p_data - t.data_vencimento), 2) ELSE 0 END
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_titulo
$$;
CREATE OR REPLACE FUNCTION antigo.pkg_titulo_receber__valor_atualizado_liquidacao(p_titulo numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT antigo.pkg_titulo_receber__valor_aberto(p_titulo)
           + antigo.pkg_titulo_receber__valor_multa(p_titulo, p_data)
           + antigo.pkg_titulo_receber__valor_mora(p_titulo, p_data)
$$;

-- The open titles as the settlement lists them. DIAS_ATRASO counts the days
-- past the due date today; ACRESCIMO1 and DESCONTO1 are the surcharges and
-- discounts of the receipts so far.
CREATE OR REPLACE VIEW antigo.v_titulo_receber_aberto AS
SELECT t.codigo_empresa,
       t.codigo_empresa_local,
       t.sequencial_titulo_receber,
       e.codigo_especie,
       t.numero_titulo,
       c.razao_social AS descricao,
       t.data_vencimento,
       t.valor,
       antigo.pkg_titulo_receber__valor_aberto(t.sequencial_titulo_receber) AS valor_aberto,
       COALESCE(t.valor_recebido, 0) AS valor_recebido,
       COALESCE((SELECT sum(COALESCE(r.acrescimo1, 0) + COALESCE(r.acrescimo2, 0)) FROM kavro_fin.recebimento_fatura r
                  WHERE r.sequencial_titulo_receber = t.sequencial_titulo_receber), 0) AS acrescimo1,
       COALESCE((SELECT sum(COALESCE(r.desconto1, 0) + COALESCE(r.desconto2, 0)) FROM kavro_fin.recebimento_fatura r
                  WHERE r.sequencial_titulo_receber = t.sequencial_titulo_receber), 0) AS desconto1,
       GREATEST(antigo.sysdate()::date - t.data_vencimento, 0) AS dias_atraso,
       t.data_desconto,
       COALESCE(t.desconto, 0) AS desconto,
       COALESCE(t.abatimento, 0) AS abatimento,
       t.codigo_cliente,
       t.codigo_representante,
       t.id_especie_cobranca
  FROM kavro_fin.titulo_receber t
  LEFT JOIN kavro_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN kavro_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
 WHERE t.data_baixa IS NULL;
-- The commitments a title's cost lines name, as "code - description" joined by ", ".
CREATE OR REPLACE FUNCTION antigo.pkg_titulo_pagar__nome_empenho(p_titulo numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT string_agg(DISTINCT c.codigo_empenho || ' - ' || COALESCE(e.descricao, ''), ', ')::varchar
      FROM kavro_fin.custo_titulo_pagar c
      LEFT JOIN kavro_ger.empenho e ON e.codigo_empenho = c.codigo_empenho
     WHERE c.sequencial_titulo_pagar = p_titulo
$$;

-- Whether a document of a company dated p_data falls in a closed period, one
-- query per call.
CREATE OR REPLACE FUNCTION antigo.pkg_fechamento__consulta_fechamento(
    p_empresa numeric, p_data timestamp, p_tabela varchar, p_chave numeric, p_tipo varchar) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM kavro_fis.fechamento_contabil f
                              WHERE f.codigo_empresa = p_empresa AND p_data::date <= f.data_fechamento)
                THEN 'S - Período fechado' ELSE 'N - Período aberto' END::varchar
$$;

GRANT SELECT ON ALL TABLES IN SCHEMA antigo TO PUBLIC;
