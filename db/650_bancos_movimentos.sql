-- Bank movements (KAVRO_FIN.MOVIMENTO_BANCARIO): the payee, the commitment,
-- the bank history and who entered the movement, and the approval state of a
-- movement whose history asks for approval.

ALTER TABLE kavro_fin.movimento_bancario
    ADD COLUMN IF NOT EXISTS nominal                   varchar(100),
    ADD COLUMN IF NOT EXISTS complemento               varchar(200),
    ADD COLUMN IF NOT EXISTS codigo_empenho            varchar(30),
    ADD COLUMN IF NOT EXISTS codigo_historico          numeric(6),
    ADD COLUMN IF NOT EXISTS usuario_criacao           varchar(30),
    ADD COLUMN IF NOT EXISTS situacao_aprovacao        char(1) DEFAULT 'N',
    ADD COLUMN IF NOT EXISTS usuario_redirecionamento  varchar(30),
    ADD COLUMN IF NOT EXISTS data_redirecionamento     timestamp(0);

-- What the movement list and its editor keep of a movement: the cost object,
-- the state and reconciliation, who made it (ORIGEM 'B' the movement window),
-- whether it is one side of a transfer, the contra-entry it answers, the due
-- date of a pre-dated cheque and the exchange rate of the account's currency.
ALTER TABLE kavro_fin.movimento_bancario
    ADD COLUMN IF NOT EXISTS codigo_objeto_custo         numeric(8),
    ADD COLUMN IF NOT EXISTS situacao                    char(1) DEFAULT 'L',
    ADD COLUMN IF NOT EXISTS data_conciliacao            date,
    ADD COLUMN IF NOT EXISTS origem                      char(1) DEFAULT 'B',
    ADD COLUMN IF NOT EXISTS transferencia               numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS id_movimento_contrapartida  numeric(10),
    ADD COLUMN IF NOT EXISTS data_vencimento             date,
    ADD COLUMN IF NOT EXISTS tc_valor                    numeric(15,6) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS sequencial_cobranca         numeric(10),
    ADD COLUMN IF NOT EXISTS usuario_estorno             varchar(30),
    ADD COLUMN IF NOT EXISTS justificativa_estorno       varchar(200),
    ADD COLUMN IF NOT EXISTS data_estorno                date,
    ADD COLUMN IF NOT EXISTS data_criacao                timestamp(3) DEFAULT clock_timestamp();
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_movimento_bancario START 900001;
CREATE INDEX IF NOT EXISTS movimento_bancario_conta_data ON kavro_fin.movimento_bancario (sequencial_conta_corrente, data);

-- Movement species: TIPO 'D' debit or 'C' credit; COMPENSACAO 1 for species
-- that reach the bank statement only when reconciled (cheques).
CREATE TABLE IF NOT EXISTS kavro_fin.especie_movimento (
    codigo_especie_movimento  varchar(5) PRIMARY KEY,
    descricao                 varchar(60),
    tipo                      char(1) NOT NULL CHECK (tipo IN ('D', 'C')),
    compensacao               numeric(1) NOT NULL DEFAULT 0
);
INSERT INTO kavro_fin.especie_movimento (codigo_especie_movimento, descricao, tipo, compensacao) VALUES
    ('DB',  'Débito em conta',          'D', 0),
    ('CR',  'Crédito em conta',         'C', 0),
    ('CHE', 'Cheque emitido',           'D', 1),
    ('DEP', 'Depósito em cheque',       'C', 1),
    ('DEV', 'Lançamento demonstrativo', 'C', 0)
ON CONFLICT DO NOTHING;

-- A bank historic's defaults for a movement, which of them the user may
-- change, whether it is a transfer historic and whether a cost object is due.
ALTER TABLE kavro_fin.historico_bancario
    ADD COLUMN IF NOT EXISTS codigo_especie_movimento      varchar(5),
    ADD COLUMN IF NOT EXISTS codigo_empenho                varchar(30),
    ADD COLUMN IF NOT EXISTS codigo_objeto_custo           numeric(8),
    ADD COLUMN IF NOT EXISTS permite_alterar_especie       numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS permite_alterar_empenho       numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS permite_alterar_objeto_custo  numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS transferencia                 numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS objeto_custo_obrigatorio      numeric(1) DEFAULT 0;

-- Reconciliation of movements and reversals of paid movements.
CREATE TABLE IF NOT EXISTS kavro_fin.conciliacao (
    id_conciliacao                 numeric(10) PRIMARY KEY,
    sequencial_movimento_bancario  numeric(10) NOT NULL REFERENCES kavro_fin.movimento_bancario ON DELETE CASCADE,
    data                           date NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_fin.estorno_pagamento (
    id_estorno_pagamento    numeric(10) PRIMARY KEY,
    id_movimento_estornado  numeric(10) NOT NULL REFERENCES kavro_fin.movimento_bancario ON DELETE CASCADE,
    data                    date NOT NULL
);

-- Debit and credit totals of an account per day, kept by the database from
-- the movements (the direction comes from the species).
CREATE TABLE IF NOT EXISTS kavro_fin.saldo_conta (
    sequencial_conta_corrente  numeric(10) NOT NULL,
    data                       date NOT NULL,
    valor_debito               numeric(15,2) NOT NULL DEFAULT 0,
    valor_credito              numeric(15,2) NOT NULL DEFAULT 0,
    PRIMARY KEY (sequencial_conta_corrente, data)
);
CREATE OR REPLACE FUNCTION kavro_fin.saldo_conta__soma(p_conta numeric, p_data date, p_especie varchar, p_valor numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_tipo char(1);
BEGIN
    IF p_conta IS NULL OR p_data IS NULL OR COALESCE(p_valor, 0) = 0 THEN
        RETURN;
    END IF;
    SELECT tipo INTO v_tipo FROM kavro_fin.especie_movimento WHERE codigo_especie_movimento = p_especie;
    IF v_tipo IS NULL THEN
        RETURN;
    END IF;
    INSERT INTO kavro_fin.saldo_conta AS s (sequencial_conta_corrente, data, valor_debito, valor_credito)
    VALUES (p_conta, p_data, CASE WHEN v_tipo = 'D' THEN p_valor ELSE 0 END, CASE WHEN v_tipo = 'C' THEN p_valor ELSE 0 END)
    ON CONFLICT (sequencial_conta_corrente, data) DO UPDATE
       SET valor_debito = s.valor_debito + EXCLUDED.valor_debito,
           valor_credito = s.valor_credito + EXCLUDED.valor_credito;
END $$;
CREATE OR REPLACE FUNCTION kavro_fin.movimento_bancario__saldo() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        PERFORM kavro_fin.saldo_conta__soma(OLD.sequencial_conta_corrente, OLD.data, OLD.codigo_especie_movimento, -OLD.valor);
    END IF;
    IF TG_OP IN ('UPDATE', 'INSERT') THEN
        PERFORM kavro_fin.saldo_conta__soma(NEW.sequencial_conta_corrente, NEW.data, NEW.codigo_especie_movimento, NEW.valor);
    END IF;
    RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS movimento_bancario_saldo ON kavro_fin.movimento_bancario;
CREATE TRIGGER movimento_bancario_saldo AFTER INSERT OR DELETE OR UPDATE OF sequencial_conta_corrente, data,
    codigo_especie_movimento, valor ON kavro_fin.movimento_bancario
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.movimento_bancario__saldo();

-- The balance of an account before a day: its credits less its debits of the
-- days before.
CREATE OR REPLACE FUNCTION kavro_fin.saldo_anterior(p_conta numeric, p_data date) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(SUM(valor_credito - valor_debito), 0)
      FROM kavro_fin.saldo_conta
     WHERE sequencial_conta_corrente = p_conta AND data < p_data
$$;

-- What the balance before a day holds that the bank has not cleared when the
-- day starts: movements of clearing species dated before the day and not
-- reconciled before it (debits count back in, credits out).
CREATE OR REPLACE FUNCTION kavro_fin.pkg_saldo_conta__valor_nao_compensado(p_conta numeric, p_data date) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(SUM(CASE WHEN e.tipo = 'D' THEN m.valor ELSE -m.valor END), 0)
      FROM kavro_fin.movimento_bancario m
      JOIN kavro_fin.especie_movimento e ON e.codigo_especie_movimento = m.codigo_especie_movimento
     WHERE m.sequencial_conta_corrente = p_conta
       AND e.compensacao = 1
       AND m.data < p_data
       AND NOT (m.situacao = 'C' AND m.data_conciliacao < p_data)
$$;

-- The day's global rate of an index, which a transfer between accounts in
-- different currencies sets.
CREATE TABLE IF NOT EXISTS kavro_fin.movimento_indice (
    codigo_indice  numeric(6) NOT NULL REFERENCES kavro_fin.indice,
    data           date NOT NULL,
    valor          numeric(15,6) NOT NULL,
    PRIMARY KEY (codigo_indice, data)
);

-- A manual transfer: the movement leaving one account and the one entering
-- the other.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_transferencia_bancaria;
CREATE TABLE IF NOT EXISTS kavro_fin.transferencia_bancaria (
    sequencial_transferencia    numeric(10) PRIMARY KEY,
    movimento_bancario_origem   numeric(10) NOT NULL REFERENCES kavro_fin.movimento_bancario,
    movimento_bancario_destino  numeric(10) NOT NULL REFERENCES kavro_fin.movimento_bancario
);

-- Records a transfer on a day: a debit of the origin account and a credit of
-- the destination, both TRANSFERENCIA 1 with the transfer historic, document,
-- complement and amount; the destination carries the rate given when the two
-- accounts' currencies differ. Accounts are found by key when one is given,
-- else by number within the company.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_movimento_bancario__inclui_transferencia_manual(
    p_data date, p_numero_conta_origem varchar, p_numero_conta_destino varchar, p_codigo_historico_bancario numeric,
    p_valor numeric, p_complemento varchar, p_documento varchar, p_empresa_origem numeric, p_empresa_destino numeric,
    p_cotacao numeric, p_seq_conta_corrente_origem numeric, p_seq_conta_corrente_destino numeric)
RETURNS numeric LANGUAGE plpgsql AS $$
DECLARE
    v_origem   kavro_fin.conta_corrente%ROWTYPE;
    v_destino  kavro_fin.conta_corrente%ROWTYPE;
    v_mov_o    numeric;
    v_mov_d    numeric;
    v_transf   numeric;
BEGIN
    IF p_data IS NULL THEN
        RAISE EXCEPTION 'Data da transferência não informada!';
    END IF;
    IF COALESCE(p_valor, 0) <= 0 THEN
        RAISE EXCEPTION 'Valor da transferência deve ser maior que zero!';
    END IF;
    SELECT * INTO v_origem FROM kavro_fin.conta_corrente
     WHERE (NULLIF(p_seq_conta_corrente_origem, 0) IS NULL OR sequencial_conta_corrente = p_seq_conta_corrente_origem)
       AND numero_conta = p_numero_conta_origem AND codigo_empresa = p_empresa_origem
     ORDER BY sequencial_conta_corrente LIMIT 1;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Conta de origem não encontrada!';
    END IF;
    SELECT * INTO v_destino FROM kavro_fin.conta_corrente
     WHERE (NULLIF(p_seq_conta_corrente_destino, 0) IS NULL OR sequencial_conta_corrente = p_seq_conta_corrente_destino)
       AND numero_conta = p_numero_conta_destino AND codigo_empresa = p_empresa_destino
     ORDER BY sequencial_conta_corrente LIMIT 1;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Conta de destino não encontrada!';
    END IF;
    IF v_origem.sequencial_conta_corrente = v_destino.sequencial_conta_corrente THEN
        RAISE EXCEPTION 'Conta de origem e de destino são a mesma!';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM kavro_fin.historico_bancario
                    WHERE codigo_historico_bancario = p_codigo_historico_bancario AND transferencia = 1) THEN
        RAISE EXCEPTION 'Histórico de transferência inválido!';
    END IF;
    v_mov_o := nextval('kavro_fin.sq_movimento_bancario');
    v_mov_d := nextval('kavro_fin.sq_movimento_bancario');
    INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, sequencial_conta_corrente,
        data, codigo_historico, codigo_especie_movimento, documento, complemento, valor, origem, situacao,
        transferencia, tc_valor, imprime_recibo, usuario_criacao)
    VALUES (v_mov_o, v_origem.codigo_empresa, v_origem.sequencial_conta_corrente, p_data, p_codigo_historico_bancario,
            'DB', p_documento, p_complemento, p_valor, 'B', 'L', 1, 1, 0, session_user),
           (v_mov_d, v_destino.codigo_empresa, v_destino.sequencial_conta_corrente, p_data, p_codigo_historico_bancario,
            'CR', p_documento, p_complemento, p_valor, 'B', 'L', 1,
            CASE WHEN COALESCE(v_origem.codigo_indice, 0) <> COALESCE(v_destino.codigo_indice, 0)
                 THEN COALESCE(NULLIF(p_cotacao, 0), 1) ELSE 1 END, 0, session_user);
    v_transf := nextval('kavro_fin.sq_transferencia_bancaria');
    INSERT INTO kavro_fin.transferencia_bancaria VALUES (v_transf, v_mov_o, v_mov_d);
    RETURN v_transf;
END $$;

-- Financial products a bank offers.
CREATE TABLE IF NOT EXISTS kavro_fin.produto_financeiro (
    id_produto_financeiro  numeric(10) PRIMARY KEY,
    descricao              varchar(100)
);
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_banco_produto_financeiro;
CREATE TABLE IF NOT EXISTS kavro_fin.banco_produto_financeiro (
    id_banco_produto_financeiro  numeric(10) PRIMARY KEY,
    id_produto_financeiro        numeric(10) NOT NULL REFERENCES kavro_fin.produto_financeiro,
    codigo_banco                 numeric(4) NOT NULL REFERENCES kavro_fin.banco ON DELETE CASCADE,
    UNIQUE (codigo_banco, id_produto_financeiro)
);

-- Statement mapping: a bank's statement text and the historics its credit
-- and debit lines take. FORMA_BUSCA 0 the exact text, 1 a text beginning so.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_histor_conciliacao_extrato;
CREATE TABLE IF NOT EXISTS kavro_fin.historico_conciliacao_extrato (
    id_histor_conciliacao_extrato  numeric(10) PRIMARY KEY,
    codigo_banco                   numeric(4) NOT NULL REFERENCES kavro_fin.banco ON DELETE CASCADE,
    historico_correspondente       varchar(100) NOT NULL,
    codigo_historico_bancario      numeric(6) REFERENCES kavro_fin.historico_bancario,
    codigo_historico_bancario_deb  numeric(6) REFERENCES kavro_fin.historico_bancario,
    forma_busca_hist_bancario      numeric(1) DEFAULT 0,
    atualiza_extrato               numeric(1) DEFAULT 1
);

-- Commitments a bank movement may carry (their cost objects are the rows of
-- KAVRO_GER.EMPENHO_CONTA, db/540).
ALTER TABLE kavro_ger.empenho ADD COLUMN IF NOT EXISTS permite_movimento_bancario numeric(1) DEFAULT 1;
-- The ledger account a commitment's link to a cost object is booked to (the
-- movement editor's "Conta Contábil" panel).
ALTER TABLE kavro_ger.empenho_conta ADD COLUMN IF NOT EXISTS codigo_conta_contabil numeric(10);
