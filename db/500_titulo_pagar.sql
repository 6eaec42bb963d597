-- Payable titles (KAVRO_FIN.TITULO_PAGAR) as the payables windows keep them:
-- the record's columns, its key sequence, the rows its rules read (species
-- per user, occurrences, contracts, permitted companies, accounting
-- parameters, academic enrolments), the approval rows, the cost lines, the
-- tables the list query joins, and stand-ins for the server routines the list
-- query calls.

-- The record -------------------------------------------------------------------------
ALTER TABLE kavro_fin.titulo_pagar
    ADD COLUMN IF NOT EXISTS codigo_objeto_custo           numeric(8),
    ADD COLUMN IF NOT EXISTS codigo_empenho                varchar(30),
    ADD COLUMN IF NOT EXISTS valor_pago                    numeric(15,2),
    ADD COLUMN IF NOT EXISTS sequencial_especie_titulo     numeric(6),
    ADD COLUMN IF NOT EXISTS justificativa                 varchar(255),
    ADD COLUMN IF NOT EXISTS usuario_baixa                 varchar(30),
    ADD COLUMN IF NOT EXISTS codigo_indice                 numeric(6),
    ADD COLUMN IF NOT EXISTS codigo_tipo_baixa             numeric(6),
    ADD COLUMN IF NOT EXISTS numero_recno_dataflex         numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_usuario                numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_banco                  numeric(4),
    ADD COLUMN IF NOT EXISTS sequencial_nota_entrada       numeric(10),
    ADD COLUMN IF NOT EXISTS juros_multa                   numeric(15,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS juros_mora                    numeric(15,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS finalidade_cheque             varchar(100),
    -- Notes of any length: the list reads them whole.
    ADD COLUMN IF NOT EXISTS observacao                    varchar(4000),
    ADD COLUMN IF NOT EXISTS finalidade_titulo             varchar(100),
    ADD COLUMN IF NOT EXISTS codigo_representante          numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_cliente                numeric(10),
    ADD COLUMN IF NOT EXISTS pedido_cheque                 numeric(1),
    ADD COLUMN IF NOT EXISTS codigo_banco_fornecedor       varchar(4),
    ADD COLUMN IF NOT EXISTS codigo_agencia_fornecedor     varchar(10),
    ADD COLUMN IF NOT EXISTS digito_agencia_fornecedor     varchar(2),
    ADD COLUMN IF NOT EXISTS conta_corrente_fornecedor     varchar(20),
    ADD COLUMN IF NOT EXISTS digito_conta_fornecedor       varchar(3),
    ADD COLUMN IF NOT EXISTS nosso_numero                  varchar(30),
    ADD COLUMN IF NOT EXISTS ano_nosso_numero              numeric(4),
    ADD COLUMN IF NOT EXISTS status_pagfor                 varchar(2),
    ADD COLUMN IF NOT EXISTS data_baixa_pagfor             date,
    ADD COLUMN IF NOT EXISTS carteira                      varchar(5),
    ADD COLUMN IF NOT EXISTS valor_documento               numeric(15,2),
    ADD COLUMN IF NOT EXISTS fator_vencimento              varchar(4),
    ADD COLUMN IF NOT EXISTS modalidade_pagamento          varchar(3),
    ADD COLUMN IF NOT EXISTS campo_livre                   varchar(25),
    ADD COLUMN IF NOT EXISTS finalidade_doc                varchar(5),
    ADD COLUMN IF NOT EXISTS digito_codigo_barra           varchar(1),
    ADD COLUMN IF NOT EXISTS tipo_documento                varchar(2),
    ADD COLUMN IF NOT EXISTS usuario_aprovacao_pagto       varchar(30),
    ADD COLUMN IF NOT EXISTS data_aprovacao_pagto          date,
    ADD COLUMN IF NOT EXISTS instrucao                     varchar(100),
    ADD COLUMN IF NOT EXISTS id_contrato                   numeric(10),
    ADD COLUMN IF NOT EXISTS valor_juros                   numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS situacao_aprovacao            char(1) DEFAULT 'N',
    ADD COLUMN IF NOT EXISTS documento                     varchar(30),
    ADD COLUMN IF NOT EXISTS usuario_criacao               varchar(30),
    ADD COLUMN IF NOT EXISTS codigo_empresa_local          numeric(4),
    ADD COLUMN IF NOT EXISTS tipo_conta                    varchar(2),
    ADD COLUMN IF NOT EXISTS usuario_redirecionamento      varchar(30),
    ADD COLUMN IF NOT EXISTS data_integracao               date,
    ADD COLUMN IF NOT EXISTS data_envio                    date,
    ADD COLUMN IF NOT EXISTS data_criacao                  timestamp(0) DEFAULT kavro.sysdate(),
    ADD COLUMN IF NOT EXISTS razao_social_favorecido       varchar(100),
    ADD COLUMN IF NOT EXISTS tipo_pessoa_favorecido        char(1),
    ADD COLUMN IF NOT EXISTS cnpj_cpf_favorecido           varchar(20),
    ADD COLUMN IF NOT EXISTS valor_carteira                numeric(15,2),
    ADD COLUMN IF NOT EXISTS excluir_fluxo_caixa           numeric(1),
    ADD COLUMN IF NOT EXISTS data_redirecionamento         timestamp(0),
    ADD COLUMN IF NOT EXISTS data_fechamento_cambio        date,
    ADD COLUMN IF NOT EXISTS valor_fechamento_cambio       numeric(15,4),
    ADD COLUMN IF NOT EXISTS compra_gado_aprovada          numeric(1),
    ADD COLUMN IF NOT EXISTS id_integracao_contabil        numeric(10),
    ADD COLUMN IF NOT EXISTS id_boletim_ocorrencia_dev     numeric(10),
    ADD COLUMN IF NOT EXISTS id_boletim_ocorrencia_gnre    numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_tributacao_entrada numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_favorecido             numeric(10),
    ADD COLUMN IF NOT EXISTS id_cte_viagem                 numeric(10),
    ADD COLUMN IF NOT EXISTS titulo_icms_frete             numeric(1),
    ADD COLUMN IF NOT EXISTS id_adiantamento_fornecedor    numeric(10),
    ADD COLUMN IF NOT EXISTS pagamento_antecipado_liberado numeric(1),
    ADD COLUMN IF NOT EXISTS sequencial_romaneio           numeric(10),
    ADD COLUMN IF NOT EXISTS observacao_pagfor             varchar(200),
    ADD COLUMN IF NOT EXISTS id_conta_corrente_entidade    numeric(10),
    ADD COLUMN IF NOT EXISTS id_contrato_cambio            numeric(10);

-- Keys of new titles, above every demo title.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_titulo_pagar START 900001;

-- The currency of each company (a new title's default) and of the system.
ALTER TABLE kavro_fis.empresa ADD COLUMN IF NOT EXISTS codigo_indice numeric(6) DEFAULT 1;
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS moeda_nacional           numeric(6) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS moeda_estrangeira1       numeric(6),
    ADD COLUMN IF NOT EXISTS moeda_estrangeira2       numeric(6),
    ADD COLUMN IF NOT EXISTS utiliza_replicacao_dados numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_academico        numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aprovacao_pagamento      numeric(1) DEFAULT 0;
ALTER TABLE kavro_fin.indice
    ADD COLUMN IF NOT EXISTS mascara varchar(30),
    ADD COLUMN IF NOT EXISTS cifra   varchar(5);

-- Customers taken as payees.
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS cgc         varchar(20),
    ADD COLUMN IF NOT EXISTS tipo_pessoa char(1);

-- Employees: 1 lets the user see every title, else only those he created.
ALTER TABLE kavro_rh.funcionario ADD COLUMN IF NOT EXISTS visualizar_titulo_pagar numeric(1);

-- The species a database user may use.
CREATE TABLE IF NOT EXISTS kavro_fin.especie_titulo_usuario (
    id_especie_titulo  numeric(6) NOT NULL REFERENCES kavro_fin.especie_titulo,
    usuario            varchar(30) NOT NULL,
    PRIMARY KEY (id_especie_titulo, usuario)
);

-- Occurrences of a title; those that change the abatement make it up.
ALTER TABLE kavro_fin.ocorrencia_pagar
    ADD COLUMN IF NOT EXISTS tipo_modificacao varchar(1),
    ADD COLUMN IF NOT EXISTS atualiza_titulo  numeric(1) DEFAULT 0;
CREATE TABLE IF NOT EXISTS kavro_fin.historico_ocorrencia (
    id_historico_ocorrencia  numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar  numeric(10) NOT NULL REFERENCES kavro_fin.titulo_pagar ON DELETE CASCADE,
    id_ocorrencia_pagar      numeric(6) NOT NULL REFERENCES kavro_fin.ocorrencia_pagar,
    complemento              varchar(100)
);

-- Contracts of contract titles, and exchange contracts.
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_contrato (
    id_tipo_contrato  numeric(6) PRIMARY KEY,
    descricao         varchar(60),
    tipo              varchar(2)
);
CREATE TABLE IF NOT EXISTS kavro_fin.contrato (
    id_contrato        numeric(10) PRIMARY KEY,
    id_tipo_contrato   numeric(6) REFERENCES kavro_fin.tipo_contrato,
    codigo_fornecedor  numeric(10),
    descricao          varchar(100)
);
CREATE TABLE IF NOT EXISTS kavro_fin.contrato_cambio (
    id_contrato_cambio       numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar  numeric(10) REFERENCES kavro_fin.titulo_pagar ON DELETE CASCADE,
    numero_contrato          varchar(30),
    valor_cambio             numeric(15,6)
);

-- Accounting parameters by name (the emission-date window of other expenses).
CREATE TABLE IF NOT EXISTS kavro_fis.parametro_contabil (
    nome     varchar(60) PRIMARY KEY,
    valor_n  numeric(15,4),
    valor_c  varchar(255)
);

-- Academic enrolments: a course belongs to a company.
CREATE SCHEMA IF NOT EXISTS kavro_acad;
CREATE TABLE IF NOT EXISTS kavro_acad.curso (
    id_curso        numeric(10) PRIMARY KEY,
    codigo_empresa  numeric(4),
    descricao       varchar(100)
);
CREATE TABLE IF NOT EXISTS kavro_acad.serie (
    id_serie   numeric(10) PRIMARY KEY,
    id_curso   numeric(10) REFERENCES kavro_acad.curso,
    descricao  varchar(100)
);
CREATE TABLE IF NOT EXISTS kavro_acad.matricula (
    id_matricula  numeric(10) PRIMARY KEY,
    id_serie      numeric(10) REFERENCES kavro_acad.serie,
    nome_aluno    varchar(100)
);

-- Approval rows of a title: 'V' endorsement, 'A' approval, 'R' refusal.
CREATE TABLE IF NOT EXISTS kavro_fin.titulo_pagar_aprovacao (
    id_titulo_pagar_aprovacao  numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar    numeric(10) NOT NULL REFERENCES kavro_fin.titulo_pagar ON DELETE CASCADE,
    tipo                       char(1) NOT NULL,
    usuario                    varchar(30),
    data                       timestamp(0)
);

-- Cost apportionment lines of a title.
CREATE TABLE IF NOT EXISTS kavro_fin.custo_titulo_pagar (
    sequencial_custo_titulo_pagar  numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar        numeric(10) NOT NULL REFERENCES kavro_fin.titulo_pagar ON DELETE CASCADE,
    codigo_empenho                 varchar(30),
    codigo_objeto_custo            numeric(8),
    valor                          numeric(15,2),
    observacao                     varchar(255),
    id_historico                   numeric(10)
);

-- Bank movements and the payments of titles that they carry.
CREATE TABLE IF NOT EXISTS kavro_fin.movimento_bancario (
    sequencial_movimento_bancario  numeric(10) PRIMARY KEY,
    codigo_empresa                 numeric(4),
    sequencial_conta_corrente      numeric(10) REFERENCES kavro_fin.conta_corrente,
    documento                      varchar(30),
    data                           date,
    valor                          numeric(15,2),
    codigo_especie_movimento       varchar(5),
    -- The bank historic (KAVRO_FIN.HISTORICO_BANCARIO): the movement list
    -- shows a movement only with its historic, while the balance counts
    -- every movement, so none is written without one.
    codigo_historico               numeric(6),
    CONSTRAINT movimento_bancario_historico CHECK (codigo_historico IS NOT NULL)
);
INSERT INTO kavro.mensagem_erro (chave, mensagem)
VALUES ('movimento_bancario_historico', 'O histórico do movimento bancário não foi informado.')
ON CONFLICT (chave) DO NOTHING;
CREATE TABLE IF NOT EXISTS kavro_fin.pagamento_titulo (
    sequencial_pagamento_titulo    numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar        numeric(10) NOT NULL REFERENCES kavro_fin.titulo_pagar ON DELETE CASCADE,
    sequencial_movimento_bancario  numeric(10) REFERENCES kavro_fin.movimento_bancario,
    data_pagamento                 date,
    valor_pago                     numeric(15,2),
    codigo_indice                  numeric(6)
);

-- Sales orders reached from a title's purchase invoice (invoice -> export
-- invoice -> sales order), and the invoices' due-date rows.
CREATE TABLE IF NOT EXISTS kavro_ven.ordem_venda (
    id_ordem_venda                 numeric(10) PRIMARY KEY,
    numero_referencia_frigorifico  varchar(30),
    numero_referencia_cliente      varchar(30)
);
CREATE TABLE IF NOT EXISTS kavro_ven.invoice (
    id_invoice      numeric(10) PRIMARY KEY,
    id_ordem_venda  numeric(10) REFERENCES kavro_ven.ordem_venda
);
CREATE TABLE IF NOT EXISTS kavro_mat.nota_entrada_invoice (
    sequencial_nota_entrada  numeric(10) NOT NULL,
    id_invoice               numeric(10) NOT NULL REFERENCES kavro_ven.invoice,
    PRIMARY KEY (sequencial_nota_entrada, id_invoice)
);
CREATE TABLE IF NOT EXISTS kavro_mat.vencimentos_nota (
    sequencial_nota_entrada  numeric(10) NOT NULL,
    sequencial_titulo_pagar  numeric(10) NOT NULL,
    PRIMARY KEY (sequencial_nota_entrada, sequencial_titulo_pagar)
);

-- Stand-ins for the server routines ------------------------------------------------
--
-- The real rules are the server's; these are simple enough to reason about
-- over the demo rows.

-- The quote of an index on a day: 1 for the national currency, else the
-- latest quote of KAVRO_FIN.COTACAO_INDICE on or before the day (0 without
-- any: a reader that needs a quote falls back on its own, as the list's
-- today's quotation takes the day before).
CREATE TABLE IF NOT EXISTS kavro_fin.cotacao_indice (
    codigo_indice  numeric(6) NOT NULL REFERENCES kavro_fin.indice,
    data           date NOT NULL,
    valor          numeric(15,6) NOT NULL,
    PRIMARY KEY (codigo_indice, data)
);
-- The latest quote of an index on or before a day (no row without one). A
-- list joins it LATERAL per title: the planner inlines it and looks each
-- index and day up once (memoized), not once per title.
CREATE OR REPLACE FUNCTION kavro_fin.cotacao_indice_em(p_indice numeric, p_data date)
RETURNS TABLE (valor numeric) LANGUAGE sql STABLE AS $$
    SELECT c.valor FROM kavro_fin.cotacao_indice c
     WHERE c.codigo_indice = p_indice AND c.data <= p_data
     ORDER BY c.data DESC LIMIT 1
$$;
-- The quote of an index given the national currency and the index's latest
-- quote (null: none, which gives 0). A title without an index is in the
-- national currency: 1.
CREATE OR REPLACE FUNCTION kavro_fin.cotacao(p_indice numeric, p_moeda_nacional numeric, p_ultima numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_indice IS NULL OR p_indice = p_moeda_nacional THEN 1::numeric ELSE COALESCE(p_ultima, 0) END
$$;
CREATE OR REPLACE FUNCTION kavro_fin.valor_indice(p_indice numeric, p_data date) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT kavro_fin.cotacao(p_indice, (SELECT moeda_nacional FROM kavro.config_kavro LIMIT 1),
                             (SELECT valor FROM kavro_fin.cotacao_indice_em(p_indice, p_data)))
$$;

-- The values of a payable title: the rules are plain SQL over the title's
-- row (kavro_fin.titulo_pagar__*), inlined into the statement that calls
-- them, with what was paid looked up once per title (LATERAL in a list); the
-- functions by key apply the same to one stored title.

-- What was paid of a title up to a day (one row, with that day: a list that
-- passes today's date hands the column on to the value functions, which
-- then take a plain column rather than the clock's expression).
CREATE OR REPLACE FUNCTION kavro_fin.titulo_pagar__pago_ate(p_titulo numeric, p_data date)
RETURNS TABLE (valor numeric, dia date) LANGUAGE sql STABLE AS $$
    SELECT COALESCE(SUM(pt.valor_pago), 0), p_data
      FROM kavro_fin.pagamento_titulo pt
     WHERE pt.sequencial_titulo_pagar = p_titulo
       AND pt.data_pagamento <= p_data
$$;
CREATE INDEX IF NOT EXISTS pagamento_titulo_titulo ON kavro_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento);

-- What is still owed on a day: the value with expenses, fine and the day's
-- interest when overdue, less abatement and what was paid (p_pago); 0 once
-- settled. Written over the amounts (a list that stores them applies it to
-- its own columns) and over the title's row.
CREATE OR REPLACE FUNCTION kavro_fin.titulo_pagar__valor_aberto_em(
    p_valor numeric, p_despesas numeric, p_abatimento numeric, p_multa numeric, p_mora_diaria numeric,
    p_vencimento date, p_baixa date, p_data date, p_pago numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_baixa IS NOT NULL AND p_baixa <= p_data THEN 0
                ELSE COALESCE(p_valor, 0) + COALESCE(p_despesas, 0) - COALESCE(p_abatimento, 0)
                     + CASE WHEN p_data > p_vencimento
                            THEN COALESCE(p_multa, 0) + COALESCE(p_mora_diaria, 0) * (p_data - p_vencimento)
                            ELSE 0 END
                     - p_pago
           END
$$;
CREATE OR REPLACE FUNCTION kavro_fin.titulo_pagar__valor_aberto(t kavro_fin.titulo_pagar, p_data date, p_pago numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT kavro_fin.titulo_pagar__valor_aberto_em(t.valor, t.despesas, t.abatimento, t.multa, t.mora_diaria,
                                                   t.data_vencimento, t.data_baixa, p_data, p_pago)
$$;

-- The updated value of a title on a day: what is owed, never below 0.
CREATE OR REPLACE FUNCTION kavro_fin.titulo_pagar__valor_atualizado_em(
    p_valor numeric, p_despesas numeric, p_abatimento numeric, p_multa numeric, p_mora_diaria numeric,
    p_vencimento date, p_baixa date, p_data date, p_pago numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT GREATEST(kavro_fin.titulo_pagar__valor_aberto_em(p_valor, p_despesas, p_abatimento, p_multa, p_mora_diaria,
                                                            p_vencimento, p_baixa, p_data, p_pago), 0)
$$;
CREATE OR REPLACE FUNCTION kavro_fin.titulo_pagar__valor_atualizado(t kavro_fin.titulo_pagar, p_data date,
                                                                    p_pago numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT GREATEST(kavro_fin.titulo_pagar__valor_aberto(t, p_data, p_pago), 0)
$$;

-- The same by key (p_indice: the title's index, the amounts are in it).
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar__valor_liquidado(p_titulo numeric, p_data date, p_indice numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT valor FROM kavro_fin.titulo_pagar__pago_ate(p_titulo, p_data)
$$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar__valor_aberto(p_titulo numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT kavro_fin.titulo_pagar__valor_aberto(t, p_data, p.valor)
      FROM kavro_fin.titulo_pagar t
     CROSS JOIN LATERAL kavro_fin.titulo_pagar__pago_ate(t.sequencial_titulo_pagar, p_data) p
     WHERE t.sequencial_titulo_pagar = p_titulo
$$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar__valor_atualizado(p_titulo numeric, p_data date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT GREATEST(kavro_fin.pkg_titulo_pagar__valor_aberto(p_titulo, p_data), 0)
$$;

-- The description of a title: its payee's name (the customer taken as
-- payee, else the supplier); null for a title not stored.
CREATE OR REPLACE FUNCTION kavro_fin.descricao_titulo(p_titulo numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(c.razao_social, f.razao_social)::varchar
      FROM kavro_fin.titulo_pagar t
      LEFT JOIN kavro_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
      LEFT JOIN kavro_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
     WHERE t.sequencial_titulo_pagar = p_titulo
$$;
