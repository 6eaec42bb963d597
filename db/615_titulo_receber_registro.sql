-- The receivable title as its list window reads and writes it: every column
-- of the record, its key sequence, the comment table, what the list joins to
-- (agents, borderôs, invoices of sales orders, the CT-e link, supplier
-- advances, account groups and the accounts' cost objects) and the
-- revaluation of a title in a profit-and-loss index.

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_titulo_receber START 700000;

ALTER TABLE kavro_fin.titulo_receber
    ADD COLUMN IF NOT EXISTS origem                        char(1),
    ADD COLUMN IF NOT EXISTS manual                        numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS codigo_cedente                numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_cliente_emitente       numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_representante_baixa    numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_empenho                varchar(30),
    ADD COLUMN IF NOT EXISTS codigo_objeto_custo           numeric(8),
    ADD COLUMN IF NOT EXISTS despesas                      numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS codigo_tipo_baixa             numeric(6),
    ADD COLUMN IF NOT EXISTS valor_recebido                numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS usuario_baixa                 varchar(30),
    ADD COLUMN IF NOT EXISTS usuario_reabertura            varchar(30),
    ADD COLUMN IF NOT EXISTS data_reabertura               timestamp(0),
    ADD COLUMN IF NOT EXISTS justificativa                 varchar(500),
    ADD COLUMN IF NOT EXISTS comissao                      numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS data_comissao                 date,
    ADD COLUMN IF NOT EXISTS termo_responsabilidade        numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS numero_cobranca               numeric(10) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS sequencial_cobranca           numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_nota_saida         numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_transportadora     numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_romaneio           numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_titulo_anterior    numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_bordero            numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_ad                 numeric(10),
    ADD COLUMN IF NOT EXISTS id_contrato                   numeric(10),
    ADD COLUMN IF NOT EXISTS numero_recno_dataflex         numeric(10),
    ADD COLUMN IF NOT EXISTS data_integracao               date,
    ADD COLUMN IF NOT EXISTS data_lucro_perda              date,
    ADD COLUMN IF NOT EXISTS codigo_indice_lucro_perda     numeric(6),
    ADD COLUMN IF NOT EXISTS valor_lucro_perda             numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS data_fechamento_cambio        date,
    ADD COLUMN IF NOT EXISTS valor_fechamento_cambio       numeric(15,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_cambio_faturamento      numeric(15,6),
    ADD COLUMN IF NOT EXISTS observacao                    varchar(1024),
    ADD COLUMN IF NOT EXISTS data_aprovacao                timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_aprovacao             varchar(30),
    ADD COLUMN IF NOT EXISTS usuario_criacao               varchar(30) DEFAULT upper(current_user),
    ADD COLUMN IF NOT EXISTS data_criacao                  timestamp(0) DEFAULT kavro.sysdate(),
    ADD COLUMN IF NOT EXISTS retornado_carteira_cobranca   numeric(1),
    ADD COLUMN IF NOT EXISTS data_baixa_perda              date,
    ADD COLUMN IF NOT EXISTS nosso_numero_bcocorrespondente varchar(30);

-- A manual title (origin D) is created pending; any other outside the flow.
CREATE OR REPLACE FUNCTION kavro_fin.titulo_receber_situacao_inicial() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.situacao_aprovacao IS NULL AND NEW.origem = 'D' THEN
        NEW.situacao_aprovacao := 'P';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS titulo_receber_situacao_inicial ON kavro_fin.titulo_receber;
CREATE TRIGGER titulo_receber_situacao_inicial BEFORE INSERT ON kavro_fin.titulo_receber
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.titulo_receber_situacao_inicial();

-- Collection instructions: who gave them and the bank files that carried them.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_instrucao_titulo START 700000;
ALTER TABLE kavro_fin.instrucao_titulo
    ADD COLUMN IF NOT EXISTS usuario                    numeric(10),
    ADD COLUMN IF NOT EXISTS data_criacao               timestamp(0),
    ADD COLUMN IF NOT EXISTS id_boletim_ocorrencia_dev  numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_remessa         numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_retorno         numeric(10);

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_titulo_receber_observacao START 700000;

-- Follow-up comments of a title.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_comentario_titulo_receber START 700000;
CREATE TABLE IF NOT EXISTS kavro_fin.comentario_titulo_receber (
    id_comentario_titulo_receber  numeric(12) PRIMARY KEY,
    sequencial_titulo_receber     numeric(10) NOT NULL REFERENCES kavro_fin.titulo_receber ON DELETE CASCADE,
    comentario                    varchar(4000),
    id_ocorrencia_titulo_receber  numeric(10),
    data_ocorrencia               timestamp(0),
    usuario                       varchar(30),
    sequencial_cheque_pre         numeric(10),
    data_prox_ocorrencia          date
);

CREATE INDEX IF NOT EXISTS titulo_receb_inconsistencia_titulo
    ON kavro_fin.titulo_receb_inconsistencia (sequencial_titulo_receber, id_titulo_receb_inconsistencia);

-- Customers: trade name, entity and postal code as the list shows them.
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS nome_fantazia  varchar(100);

-- Agents of the receivables (with their entity, for the inactive check).
CREATE TABLE IF NOT EXISTS kavro_fin.representante (
    codigo_representante  numeric(10) PRIMARY KEY,
    razao_social          varchar(100),
    id_entidade           numeric(10)
);

CREATE TABLE IF NOT EXISTS kavro_fin.bordero (
    sequencial_bordero  numeric(10) PRIMARY KEY,
    data                date
);

-- Outgoing invoices as the list's invoice relation reads them.
ALTER TABLE kavro_mat.nota_saida
    ADD COLUMN IF NOT EXISTS especie  varchar(5),
    ADD COLUMN IF NOT EXISTS serie    varchar(5);
CREATE TABLE IF NOT EXISTS kavro_ven.container (
    id_container           numeric(10) PRIMARY KEY,
    sequencial_nota_saida  numeric(10),
    id_invoice             numeric(10)
);
ALTER TABLE kavro_ven.invoice ADD COLUMN IF NOT EXISTS numero_invoice varchar(30);
ALTER TABLE kavro_fin.relacionamento_titulo_receber ADD COLUMN IF NOT EXISTS sequencial_pedido numeric(10);
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_relacionamento_titulo_receb START 700000;

-- Account groups of the commitments ('R' revenue, 'I' non-operating).
CREATE TABLE IF NOT EXISTS kavro_ger.grupo_empenho (
    codigo_grupo_empenho  numeric(6) PRIMARY KEY,
    descricao             varchar(60),
    tipo                  char(1)
);
ALTER TABLE kavro_ger.empenho ADD COLUMN IF NOT EXISTS codigo_grupo_empenho numeric(6);

-- Cost objects allowed for a ledger account, and the account's flag.
CREATE TABLE IF NOT EXISTS kavro_fis.conta_contabil_objeto_custo (
    codigo_conta_contabil  numeric(10) NOT NULL,
    codigo_objeto_custo    numeric(8) NOT NULL,
    PRIMARY KEY (codigo_conta_contabil, codigo_objeto_custo)
);
ALTER TABLE kavro_fis.conta_contabil ADD COLUMN IF NOT EXISTS possui_centro_custo numeric(1) DEFAULT 0;

-- The title of a CT-e (transport document).
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_cte_titulo_receber START 700000;
CREATE TABLE IF NOT EXISTS kavro_fis.cte_titulo_receber (
    id_cte_titulo_receber      numeric(12) PRIMARY KEY,
    id_cte                     numeric(12) NOT NULL,
    sequencial_titulo_receber  numeric(10) NOT NULL
);

-- Supplier advances and the receivables that reimburse them.
CREATE TABLE IF NOT EXISTS kavro_fin.adiantamento_fornecedor (
    id_adiantamento_fornecedor  numeric(10) PRIMARY KEY,
    valor_adiantamento          numeric(15,2),
    data_criacao                date,
    sequencial_titulo_pagar     numeric(10)
);
CREATE TABLE IF NOT EXISTS kavro_fin.adiantamento_resarcimento (
    id_adiantamento_resarcimento  numeric(10) PRIMARY KEY,
    id_adiantamento_fornecedor    numeric(10) NOT NULL,
    sequencial_titulo_receber     numeric(10) NOT NULL
);
ALTER TABLE kavro_mat.vencimentos_nota ADD COLUMN IF NOT EXISTS valor_pago numeric(15,2);

ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS utiliza_emitente_titulo  numeric(1) DEFAULT 0;
ALTER TABLE kavro_rh.funcionario
    ADD COLUMN IF NOT EXISTS visualizar_titulo_receber  numeric(1) DEFAULT 1;

-- The revaluated value of a title with a profit-and-loss index on a day.
CREATE OR REPLACE FUNCTION kavro_fin.valor_titulo_lucro_perda(p_titulo numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT round(t.valor * kavro_fin.valor_indice(t.codigo_indice, p_data)
                 / NULLIF(kavro_fin.valor_indice(t.codigo_indice_lucro_perda, p_data), 0), 2)
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_titulo
$$;

-- The collection portfolio a title is in: the bank's when it has an account, else "CARTEIRA".
CREATE OR REPLACE FUNCTION kavro_fin.carteira_atual(p_titulo numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN t.sequencial_conta_corrente IS NULL THEN 'CARTEIRA'
                ELSE 'BANCO ' || t.codigo_banco END::varchar
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_titulo
$$;

-- A due date moved to the next working day of the local company: Saturdays
-- and Sundays move to Monday (no holiday table here).
CREATE OR REPLACE FUNCTION kavro_fin.pkg_financeiro__vencimento_prorrogado(p_empresa numeric, p_data varchar)
RETURNS date LANGUAGE sql STABLE AS $$
    SELECT d + CASE extract(isodow FROM d) WHEN 6 THEN 2 WHEN 7 THEN 1 ELSE 0 END
      FROM (SELECT to_date(p_data, 'DD/MM/YYYY') d) x
$$;
