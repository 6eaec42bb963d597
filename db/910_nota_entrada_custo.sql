-- Purchase invoices as the cost apportionment of their payables reads them:
-- entry date, origin and total of the invoice, and its cost lines.
ALTER TABLE kavro_mat.nota_entrada
    ADD COLUMN IF NOT EXISTS data_entrada  date,
    ADD COLUMN IF NOT EXISTS origem        char(1),
    ADD COLUMN IF NOT EXISTS valor_total   numeric(15,2);

CREATE TABLE IF NOT EXISTS kavro_mat.nota_entrada_custo (
    sequencial_nota_entrada  numeric(10) NOT NULL,
    codigo_empenho           varchar(30) NOT NULL,
    codigo_objeto_custo      numeric(8),
    valor                    numeric(15,2) NOT NULL
);

-- KAVRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR: the title's lines
-- replaced by the invoice's cost lines, each its share of the invoice's cost
-- total applied to the title's value, rounded to the cent; the last line
-- takes what rounding left over. The lines carry origin 'A'. Nothing is
-- committed here: the caller's transaction keeps or drops them.
CREATE OR REPLACE FUNCTION kavro_mat.pkg_nota_entrada_custo__gera_custo_titulo_pagar(
    p_sequencial_nota_entrada numeric, p_sequencial_titulo_pagar numeric, p_data_vencimento date)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM kavro_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = p_sequencial_titulo_pagar;
    INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar,
                                              codigo_empenho, codigo_objeto_custo, valor, origem)
    SELECT nextval('kavro_fin.sq_custo_titulo_pagar'), p_sequencial_titulo_pagar, i.codigo_empenho,
           i.codigo_objeto_custo,
           CASE WHEN i.n = i.total THEN t.valor - coalesce(i.antes, 0) ELSE i.parte END, 'A'
      FROM kavro_fin.titulo_pagar t,
           LATERAL (SELECT x.codigo_empenho, x.codigo_objeto_custo, x.parte,
                           row_number() OVER w n, count(*) OVER () total,
                           sum(x.parte) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) antes
                      FROM (SELECT c.codigo_empenho, c.codigo_objeto_custo,
                                   round(t.valor * c.valor / nullif(sum(c.valor) OVER (), 0), 2) parte
                              FROM kavro_mat.nota_entrada_custo c
                             WHERE c.sequencial_nota_entrada = p_sequencial_nota_entrada) x
                    WINDOW w AS (ORDER BY x.codigo_empenho, x.codigo_objeto_custo)) i
     WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar;
END $$;
