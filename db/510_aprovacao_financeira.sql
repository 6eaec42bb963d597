-- Financial approval of payables, bank movements, collection instructions and
-- payable occurrences: who takes part, whose items a superior sees, the
-- approval rows, the flags that put an item into the workflow, and stand-ins
-- for the server routines the approval window calls.
--
-- The movement and instruction columns and their package procedures are in
-- the banking and receivables bands (650/670 and 605/640): they sort after
-- the tables they extend.

-- Rights of a database user: 1 = takes part in payment approval; mode 'V'
-- endorser, 'A' approver, 'N' neither. The movement rights are those the bank
-- movements list reads.
ALTER TABLE kavro_rh.funcionario
    ADD COLUMN IF NOT EXISTS aprovacao_pagamento             numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aprovacao_modo                  char(1) DEFAULT 'N',
    ADD COLUMN IF NOT EXISTS alterar_movimento_bancario      numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS permite_alterar_conta_bancario  numeric(1) DEFAULT 0;
CREATE INDEX IF NOT EXISTS funcionario_username ON kavro_rh.funcionario (username);

-- A superior acts on his subordinates' items when APROVACAO_TITULO = 1.
CREATE TABLE IF NOT EXISTS kavro_rh.funcionario_subordinado (
    codigo_funcionario  numeric(10) NOT NULL REFERENCES kavro_rh.funcionario,
    codigo_subordinado  numeric(10) NOT NULL REFERENCES kavro_rh.funcionario,
    aprovacao_titulo    numeric(1) DEFAULT 0,
    PRIMARY KEY (codigo_funcionario, codigo_subordinado)
);

-- Approval rows of every kind of item: one key column per kind, 'V'
-- endorsement, 'A' approval, 'R' refusal.
ALTER TABLE kavro_fin.titulo_pagar_aprovacao
    ALTER COLUMN sequencial_titulo_pagar DROP NOT NULL,
    ADD COLUMN IF NOT EXISTS sequencial_movimento_bancario  numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_instrucao_receber   numeric(10),
    ADD COLUMN IF NOT EXISTS id_historico_ocorrencia        numeric(10);
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_titulo_pagar_aprovacao START 100000;
CREATE INDEX IF NOT EXISTS titulo_pagar_aprovacao_titulo ON kavro_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar);
CREATE INDEX IF NOT EXISTS titulo_pagar_aprovacao_movimento ON kavro_fin.titulo_pagar_aprovacao (sequencial_movimento_bancario);
CREATE INDEX IF NOT EXISTS titulo_pagar_aprovacao_instrucao ON kavro_fin.titulo_pagar_aprovacao (sequencial_instrucao_receber);
CREATE INDEX IF NOT EXISTS titulo_pagar_aprovacao_ocorrencia ON kavro_fin.titulo_pagar_aprovacao (id_historico_ocorrencia);
-- One approval per approver and item.
CREATE UNIQUE INDEX IF NOT EXISTS titulo_pagar_aprovacao_aprovador_titulo
    ON kavro_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, upper(usuario))
 WHERE tipo = 'A' AND sequencial_titulo_pagar IS NOT NULL;
CREATE UNIQUE INDEX IF NOT EXISTS titulo_pagar_aprovacao_aprovador_movimento
    ON kavro_fin.titulo_pagar_aprovacao (sequencial_movimento_bancario, upper(usuario))
 WHERE tipo = 'A' AND sequencial_movimento_bancario IS NOT NULL;
CREATE UNIQUE INDEX IF NOT EXISTS titulo_pagar_aprovacao_aprovador_instrucao
    ON kavro_fin.titulo_pagar_aprovacao (sequencial_instrucao_receber, upper(usuario))
 WHERE tipo = 'A' AND sequencial_instrucao_receber IS NOT NULL;
CREATE UNIQUE INDEX IF NOT EXISTS titulo_pagar_aprovacao_aprovador_ocorrencia
    ON kavro_fin.titulo_pagar_aprovacao (id_historico_ocorrencia, upper(usuario))
 WHERE tipo = 'A' AND id_historico_ocorrencia IS NOT NULL;

-- Notes the approvers leave on an item (counted by the approval list).
CREATE TABLE IF NOT EXISTS kavro_fin.ocorrencia_aprovacao_pagamento (
    id_ocorrencia_aprovacao        numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar        numeric(10),
    sequencial_movimento_bancario  numeric(10),
    sequencial_instrucao_receber   numeric(10),
    usuario                        varchar(30),
    data                           timestamp(0),
    descricao                      varchar(4000)
);

CREATE INDEX IF NOT EXISTS custo_titulo_pagar_titulo ON kavro_fin.custo_titulo_pagar (sequencial_titulo_pagar);

-- Occurrences of a payable as approval items: who recorded it, when, a note,
-- and the approval state.
ALTER TABLE kavro_fin.historico_ocorrencia
    ADD COLUMN IF NOT EXISTS data                      timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario                   varchar(30),
    ADD COLUMN IF NOT EXISTS observacao                varchar(4000),
    ADD COLUMN IF NOT EXISTS situacao_aprovacao        char(1) DEFAULT 'N',
    ADD COLUMN IF NOT EXISTS usuario_redirecionamento  varchar(30),
    ADD COLUMN IF NOT EXISTS data_redirecionamento     timestamp(0);

-- Payable conversions: the titles a conversion settled (origin) and those it
-- created (destination).
CREATE TABLE IF NOT EXISTS kavro_fin.item_conversao_pagar (
    id_item_conversao_pagar    numeric(10) PRIMARY KEY,
    id_conversao_pagar         numeric(10) NOT NULL,
    sequencial_titulo_origem   numeric(10),
    sequencial_titulo_destino  numeric(10)
);

-- What puts an item into the workflow: the occurrence type, the collection
-- instruction and the bank history.
ALTER TABLE kavro_fin.ocorrencia_pagar ADD COLUMN IF NOT EXISTS necessita_aprovacao numeric(1) DEFAULT 0;
ALTER TABLE kavro_fin.instrucao_cobranca ADD COLUMN IF NOT EXISTS necessita_aprovacao numeric(1) DEFAULT 0;
ALTER TABLE kavro_fin.historico_bancario ADD COLUMN IF NOT EXISTS solicita_aprovacao numeric(1) DEFAULT 0;

-- Stand-ins for the server routines ------------------------------------------------

-- Closed accounting periods: a company's books are closed up to DATA_FECHAMENTO.
CREATE TABLE IF NOT EXISTS kavro_fis.fechamento_contabil (
    codigo_empresa   numeric(4) PRIMARY KEY REFERENCES kavro_fis.empresa,
    data_fechamento  date NOT NULL
);
-- Whether a day falls in a closed period, given the company's closing day
-- (null: no period closed). An inlinable expression: a list joins
-- KAVRO_FIS.FECHAMENTO_CONTABIL by company and applies it to every row.
CREATE OR REPLACE FUNCTION kavro_fis.fechamento__periodo_fechado(p_data_fechamento date, p_data date) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
    SELECT COALESCE(p_data <= p_data_fechamento, false)
$$;

-- Whether a document of a company dated p_data falls in a closed period:
-- "S - Período fechado" or "N - Período aberto" (callers read the first
-- character).
CREATE OR REPLACE FUNCTION kavro_fis.pkg_fechamento__consulta_fechamento(
    p_empresa numeric, p_data timestamp, p_tabela varchar, p_chave numeric, p_tipo varchar) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN kavro_fis.fechamento__periodo_fechado(
                         (SELECT f.data_fechamento FROM kavro_fis.fechamento_contabil f WHERE f.codigo_empresa = p_empresa),
                         p_data::date)
                THEN 'S - Período fechado' ELSE 'N - Período aberto' END::varchar
$$;

-- The commitments a title's cost lines name, as "code - description" joined
-- by ", " (one row; a list joins it LATERAL, one look-up per title). The
-- description is read by key for each cost line: a join here made the planner
-- hash the commitments table again for every title.
CREATE OR REPLACE FUNCTION kavro_fin.titulo_pagar__empenhos(p_titulo numeric) RETURNS TABLE (nome varchar)
LANGUAGE sql STABLE AS $$
    SELECT string_agg(DISTINCT c.codigo_empenho || ' - '
                               || COALESCE((SELECT e.descricao FROM kavro_ger.empenho e
                                             WHERE e.codigo_empenho = c.codigo_empenho), ''), ', ')::varchar
      FROM kavro_fin.custo_titulo_pagar c
     WHERE c.sequencial_titulo_pagar = p_titulo
$$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar__nome_empenho(p_titulo numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT nome FROM kavro_fin.titulo_pagar__empenhos(p_titulo)
$$;

-- KAVRO_FIN.PKG_TITULO_PAGAR_APROVACAO, the approval package.
--
-- The real rules are the server's. This stand-in writes down every call in
-- KAVRO_FIN.LOG_APROVACAO_PAGAMENTO (procedure, key, argument, user), adds the
-- approval row of the item and moves its SITUACAO_APROVACAO:
--   endorse -> 'V';
--   approve -> 'A' once the item's approval rows reach the company's
--              QTDE_APROVACAO_FINANCEIRA (null or no parameters: 1), else
--              the situation stays;
--   refuse  -> 'R'.
-- An approver approves an item once: a second approval by the same user is
-- refused. It commits nothing itself: the caller commits each call.
CREATE TABLE IF NOT EXISTS kavro_fin.log_aprovacao_pagamento (
    id_log         bigserial PRIMARY KEY,
    procedimento   varchar(40) NOT NULL,
    chave          numeric(10),
    argumento      numeric,
    usuario        varchar(30) DEFAULT current_user,
    data           timestamp(0) DEFAULT kavro.sysdate()
);

-- The common step of every procedure. p_item names the kind ('T', 'M', 'I',
-- 'O'); the table and key column of each kind are fixed here.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar_aprovacao__registra(
    p_procedimento varchar, p_item char, p_chave numeric, p_acao char, p_argumento numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_tabela   text;
    v_coluna   text;
    v_empresa  numeric;
    v_qtde     numeric;
    v_aprovacoes numeric;
    v_situacao char(1);
BEGIN
    INSERT INTO kavro_fin.log_aprovacao_pagamento (procedimento, chave, argumento)
    VALUES (p_procedimento, p_chave, p_argumento);
    CASE p_item
        WHEN 'T' THEN v_tabela := 'kavro_fin.titulo_pagar';       v_coluna := 'sequencial_titulo_pagar';
        WHEN 'M' THEN v_tabela := 'kavro_fin.movimento_bancario'; v_coluna := 'sequencial_movimento_bancario';
        WHEN 'I' THEN v_tabela := 'kavro_fin.instrucao_titulo';   v_coluna := 'sequencial_instrucao_receber';
        WHEN 'O' THEN v_tabela := 'kavro_fin.historico_ocorrencia'; v_coluna := 'id_historico_ocorrencia';
    END CASE;
    v_empresa := CASE p_item
        WHEN 'T' THEN (SELECT codigo_empresa FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = p_chave)
        WHEN 'M' THEN (SELECT codigo_empresa FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario = p_chave)
        WHEN 'I' THEN (SELECT r.codigo_empresa FROM kavro_fin.instrucao_titulo i
                         JOIN kavro_fin.titulo_receber r ON r.sequencial_titulo_receber = i.sequencial_titulo_receber
                        WHERE i.sequencial_instrucao_receber = p_chave)
        ELSE (SELECT t.codigo_empresa FROM kavro_fin.historico_ocorrencia h
                JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = h.sequencial_titulo_pagar
               WHERE h.id_historico_ocorrencia = p_chave) END;
    IF v_empresa IS NULL THEN
        RAISE EXCEPTION 'Item % de aprovação não encontrado.', p_chave;
    END IF;
    -- The item stays locked until the caller commits: two approvers of one
    -- item count each other's approval, and one approver in two windows
    -- finds his first approval.
    EXECUTE format('SELECT 1 FROM %s WHERE %I = $1 FOR UPDATE', v_tabela, v_coluna) USING p_chave;
    IF p_acao = 'A' THEN
        EXECUTE format('SELECT count(*) FROM kavro_fin.titulo_pagar_aprovacao
                         WHERE %I = $1 AND tipo = ''A'' AND upper(usuario) = upper(current_user)', v_coluna)
        INTO v_aprovacoes USING p_chave;
        IF v_aprovacoes > 0 THEN
            RAISE EXCEPTION 'O usuário % já aprovou este item: cada aprovador aprova um item uma só vez.',
                upper(current_user) USING ERRCODE = 'P0001';
        END IF;
    END IF;
    EXECUTE format('INSERT INTO kavro_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, %I, tipo, usuario, data)
                    VALUES (nextval(''kavro_fin.sq_titulo_pagar_aprovacao''), $1, $2, current_user, kavro.sysdate())', v_coluna)
    USING p_chave, p_acao;
    IF p_acao = 'A' THEN
        SELECT COALESCE(MAX(COALESCE(p.qtde_aprovacao_financeira, 1)), 1) INTO v_qtde
          FROM kavro_fin.parametros p WHERE p.codigo_empresa = v_empresa;
        EXECUTE format('SELECT count(*) FROM kavro_fin.titulo_pagar_aprovacao WHERE %I = $1 AND tipo = ''A''', v_coluna)
        INTO v_aprovacoes USING p_chave;
        v_situacao := CASE WHEN v_aprovacoes >= v_qtde THEN 'A' END;
    ELSE
        v_situacao := CASE p_acao WHEN 'V' THEN 'V' ELSE 'R' END;
    END IF;
    IF v_situacao IS NOT NULL THEN
        EXECUTE format('UPDATE %s SET situacao_aprovacao = $1 WHERE %I = $2', v_tabela, v_coluna)
        USING v_situacao, p_chave;
    END IF;
END $$;

-- Titles and occurrences (the movement procedures are in 670, the
-- instruction procedures in 640).
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar_aprovacao__vistar(p_chave numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kavro_fin.pkg_titulo_pagar_aprovacao__registra('VISTAR', 'T', p_chave, 'V', NULL) $$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar_aprovacao__aprovar(p_chave numeric, p_argumento numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kavro_fin.pkg_titulo_pagar_aprovacao__registra('APROVAR', 'T', p_chave, 'A', p_argumento) $$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar_aprovacao__nao_aprovar(p_chave numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kavro_fin.pkg_titulo_pagar_aprovacao__registra('NAO_APROVAR', 'T', p_chave, 'R', NULL) $$;

CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar_aprovacao__vistar_ocorrencia(p_chave numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kavro_fin.pkg_titulo_pagar_aprovacao__registra('VISTAR_OCORRENCIA', 'O', p_chave, 'V', NULL) $$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar_aprovacao__aprovar_ocorrencia(p_chave numeric, p_argumento numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kavro_fin.pkg_titulo_pagar_aprovacao__registra('APROVAR_OCORRENCIA', 'O', p_chave, 'A', p_argumento) $$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar_aprovacao__nao_aprovar_ocorrencia(p_chave numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kavro_fin.pkg_titulo_pagar_aprovacao__registra('NAO_APROVAR_OCORRENCIA', 'O', p_chave, 'R', NULL) $$;
