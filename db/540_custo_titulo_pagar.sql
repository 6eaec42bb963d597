-- Cost apportionment of payables: the line's origin and longer observation,
-- the lines' sequence, the rights and links the checks before storing a line
-- read (employee cost objects, commitment/cost-object pairs per company,
-- commitment groups, cost objects of a ledger account), the apportionment
-- tables of the unified chart, and the server routines the lines call.

ALTER TABLE kavro_fin.custo_titulo_pagar
    ADD COLUMN IF NOT EXISTS origem varchar(1),
    ALTER COLUMN observacao TYPE varchar(500);
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_custo_titulo_pagar START 100001;

ALTER TABLE kavro_rh.funcionario ADD COLUMN IF NOT EXISTS permite_excluir_distrib_fin numeric(1) DEFAULT 0;
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS data_sistema_custo_ne date,
    ADD COLUMN IF NOT EXISTS calculo_faturamento   varchar(20);
ALTER TABLE kavro_fin.especie_titulo ADD COLUMN IF NOT EXISTS obrigatorio_rateio_custo_pagar numeric(1) DEFAULT 0;

-- The cost objects an employee may use.
CREATE TABLE IF NOT EXISTS kavro_ger.objeto_custo_funcionario (
    codigo_funcionario   numeric(10) NOT NULL,
    codigo_objeto_custo  numeric(8) NOT NULL,
    PRIMARY KEY (codigo_funcionario, codigo_objeto_custo)
);
-- The commitments that may be booked to a cost object (0: to none), in one
-- company or, without one, in every company.
CREATE TABLE IF NOT EXISTS kavro_ger.empenho_conta (
    codigo_empenho       varchar(30) NOT NULL,
    codigo_objeto_custo  numeric(8) NOT NULL,
    codigo_empresa       numeric(4)
);
ALTER TABLE kavro_ger.empenho_conta ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4);
CREATE UNIQUE INDEX IF NOT EXISTS empenho_conta_empresa
    ON kavro_ger.empenho_conta (codigo_empenho, codigo_objeto_custo, COALESCE(codigo_empresa, 0));
-- Groups of commitments ('D' expenses, 'I' non-operating, 'R' revenue).
CREATE TABLE IF NOT EXISTS kavro_ger.grupo_empenho (
    codigo_grupo_empenho  numeric(6) PRIMARY KEY,
    descricao             varchar(60),
    tipo                  char(1)
);
ALTER TABLE kavro_ger.empenho ADD COLUMN IF NOT EXISTS codigo_grupo_empenho numeric(6);

-- Unified chart: whether an account takes a cost object, and which ones.
ALTER TABLE kavro_fis.conta_contabil ADD COLUMN IF NOT EXISTS possui_centro_custo numeric(1) DEFAULT 1;
CREATE TABLE IF NOT EXISTS kavro_fis.conta_contabil_objeto_custo (
    codigo_conta_contabil  numeric(10) NOT NULL,
    codigo_objeto_custo    numeric(8) NOT NULL,
    PRIMARY KEY (codigo_conta_contabil, codigo_objeto_custo)
);

-- Accounting histories a cost line may name.
CREATE TABLE IF NOT EXISTS kavro_fis.historico (
    id_historico      numeric(10) PRIMARY KEY,
    codigo_historico  numeric(6) UNIQUE,
    descricao         varchar(100)
);

-- Apportionment tables: percentages of a title's value per commitment and
-- cost object.
CREATE TABLE IF NOT EXISTS kavro_ger.tabela_rateio (
    id_tabela_rateio  numeric(6) PRIMARY KEY,
    descricao         varchar(60)
);
CREATE TABLE IF NOT EXISTS kavro_ger.tabela_rateio_item (
    id_tabela_rateio     numeric(6) NOT NULL REFERENCES kavro_ger.tabela_rateio ON DELETE CASCADE,
    codigo_empenho       varchar(30) NOT NULL,
    codigo_objeto_custo  numeric(8),
    percentual           numeric(7,4) NOT NULL
);

-- KAVRO_FIN.PROCURA_CONTA_EMPENHO: the ledger account whose number is the
-- commitment, of the company or of the company it is a branch of.
CREATE OR REPLACE FUNCTION kavro_fin.procura_conta_empenho(p_empenho varchar, p_empresa numeric, p_objeto numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT min(c.codigo_conta_contabil)
      FROM kavro_fis.conta_contabil c
     WHERE c.conta = p_empenho
       AND (c.codigo_empresa = p_empresa
            OR c.codigo_empresa IN (SELECT f.codigo_empresa FROM kavro_fis.filial f WHERE f.codigo_empresa_filial = p_empresa))
$$;

-- KAVRO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR: the title's
-- lines replaced by the table's items, each its percentage of the title's
-- value rounded to the cent; the last item takes what rounding left over.
CREATE OR REPLACE FUNCTION kavro_ger.pkg_tabela_rateio_item__incluir_custo_titulo_pagar(
    p_id_tabela_rateio numeric, p_sequencial_titulo_pagar numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM kavro_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = p_sequencial_titulo_pagar;
    INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar,
                                              codigo_empenho, codigo_objeto_custo, valor, origem)
    SELECT nextval('kavro_fin.sq_custo_titulo_pagar'), p_sequencial_titulo_pagar, i.codigo_empenho,
           i.codigo_objeto_custo,
           CASE WHEN i.n = i.total THEN t.valor - coalesce(i.antes, 0) ELSE i.parte END, 'T'
      FROM kavro_fin.titulo_pagar t,
           LATERAL (SELECT r.codigo_empenho, r.codigo_objeto_custo,
                           round(t.valor * r.percentual / 100, 2) parte,
                           row_number() OVER w n, count(*) OVER () total,
                           sum(round(t.valor * r.percentual / 100, 2)) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) antes
                      FROM kavro_ger.tabela_rateio_item r
                     WHERE r.id_tabela_rateio = p_id_tabela_rateio
                    WINDOW w AS (ORDER BY r.codigo_empenho, r.codigo_objeto_custo)) i
     WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar;
END $$;

-- KAVRO_FIN.PKG_TITULO_PAGAR.LIBERACAOVENCIMENTOPAGAR: 1 when the user may
-- (u) release a due date shorter than the minimum in the company (listed among
-- the users that authorise due dates of its (e) financial parameters),
-- else 0.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar__liberacaovencimentopagar(
    e numeric, f numeric, n varchar, u varchar, d timestamp)
RETURNS integer LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM kavro_fin.usuarios_autoriza_vencimento a
                               JOIN kavro_fin.parametros p ON p.id_parametro = a.id_parametro
                              WHERE p.codigo_empresa = e AND upper(a.usuario) = upper(u))
                THEN 1 ELSE 0 END
$$;
