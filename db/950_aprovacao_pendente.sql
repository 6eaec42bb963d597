-- The financial approval's items and the list of pending ones kept by
-- triggers.
--
-- An item of the approval workflow (payable title 'T', bank movement 'M',
-- collection instruction 'I', payable occurrence 'O') is described by the
-- view of its kind: its own list columns, the summary of its approval rows
-- and its entry note, whoever looks at it. The approval window's lists read
-- these views under the user's conditions; the "Pendentes" list, the one the
-- approvers keep open and refresh, reads KAVRO_FIN.APROVACAO_PENDENTE
-- instead: the same rows of the items in situation 'N', stored, so that a
-- refresh over thousands of items reads a table rather than recomputing
-- every item. What depends on the user or on the day (whose items he sees,
-- the updated value, the closed period) is still worked out at each read.
--
-- The file sits after every table the items draw from (payables,
-- receivables, bank movements, entry notes), hence its own band.

-- What was paid of a payable title, all told, and the last payment's day
-- (a list that stores it works out what was paid up to a day without a
-- look-up unless a payment is dated after that day).
CREATE OR REPLACE FUNCTION kavro_fin.titulo_pagar__pagamentos(p_titulo numeric)
RETURNS TABLE (valor numeric, ultimo date) LANGUAGE sql STABLE AS $$
    SELECT COALESCE(SUM(pt.valor_pago), 0), MAX(pt.data_pagamento)
      FROM kavro_fin.pagamento_titulo pt
     WHERE pt.sequencial_titulo_pagar = p_titulo
$$;

-- The summary of an item's approval rows: the user of one endorsement, of
-- one approval, and the first, second and (with more than two) last
-- approver in the order of the rows; all null for an item without rows.
-- p_tipo is the item's kind, which picks the key column (a list passes it as
-- a constant, so the other kinds' look-ups drop out of the plan).
CREATE OR REPLACE FUNCTION kavro_fin.aprovacao_item__resumo(p_tipo text, p_chave numeric)
RETURNS TABLE (usuario_visto text, usuario_aprovacao text, aprovacao1 varchar, aprovacao2 varchar, aprovacao3 varchar)
LANGUAGE sql STABLE AS $$
    SELECT CAST(MAX(CASE WHEN a.tipo = 'V' THEN a.usuario END) AS text),
           CAST(MAX(CASE WHEN a.tipo = 'A' THEN a.usuario END) AS text),
           (ARRAY_AGG(a.usuario ORDER BY a.id_titulo_pagar_aprovacao) FILTER (WHERE a.tipo = 'A'))[1],
           (ARRAY_AGG(a.usuario ORDER BY a.id_titulo_pagar_aprovacao) FILTER (WHERE a.tipo = 'A'))[2],
           CASE WHEN COUNT(*) FILTER (WHERE a.tipo = 'A') > 2
                THEN (ARRAY_AGG(a.usuario ORDER BY a.id_titulo_pagar_aprovacao DESC) FILTER (WHERE a.tipo = 'A'))[1]
           END
      FROM (SELECT r.tipo, r.usuario, r.id_titulo_pagar_aprovacao FROM kavro_fin.titulo_pagar_aprovacao r
             WHERE p_tipo = 'T' AND r.sequencial_titulo_pagar = p_chave
            UNION ALL
            SELECT r.tipo, r.usuario, r.id_titulo_pagar_aprovacao FROM kavro_fin.titulo_pagar_aprovacao r
             WHERE p_tipo = 'M' AND r.sequencial_movimento_bancario = p_chave
            UNION ALL
            SELECT r.tipo, r.usuario, r.id_titulo_pagar_aprovacao FROM kavro_fin.titulo_pagar_aprovacao r
             WHERE p_tipo = 'I' AND r.sequencial_instrucao_receber = p_chave
            UNION ALL
            SELECT r.tipo, r.usuario, r.id_titulo_pagar_aprovacao FROM kavro_fin.titulo_pagar_aprovacao r
             WHERE p_tipo = 'O' AND r.id_historico_ocorrencia = p_chave) a
$$;

-- The four views have the same columns, of the same types, in this order:
-- the list's own columns (TIPO ... TITULO_CONVERTIDO, the approval summary,
-- the entry note's book date and company, the mark 'S' of an item dated in
-- its company's closed accounting period, for titles and occurrences), then
-- what the lists test (FORNECEDOR_FILTRO: the supplier the supplier filter
-- compares) and, for titles, what the lists work the day's updated value out
-- of (the amounts, the settlement day, what was paid and the last payment's
-- day); a title's VALOR_ATUALIZADO itself is left null here.

-- The columns of a payable title's amounts and payments (the last ones of
-- the views below), none for the other kinds.
CREATE OR REPLACE FUNCTION kavro_fin.aprovacao_item__sem_valores()
RETURNS TABLE (despesas numeric, abatimento numeric, multa numeric, mora_diaria numeric, data_baixa date,
               pago numeric, ultimo_pagamento date)
LANGUAGE sql IMMUTABLE AS $$
    SELECT CAST(NULL AS numeric), CAST(NULL AS numeric), CAST(NULL AS numeric), CAST(NULL AS numeric),
           CAST(NULL AS date), CAST(NULL AS numeric), CAST(NULL AS date)
$$;

CREATE OR REPLACE VIEW kavro_fin.v_aprovacao_titulo AS
SELECT CAST('T' AS text) tipo,
       CAST('TIT' AS text) descricao_tipo,
       CAST(t.codigo_empresa AS numeric(4)) codigo_empresa,
       CAST(t.origem AS varchar) origem,
       CAST(t.usuario_redirecionamento AS varchar(30)) usuario_redirecionamento,
       CAST(t.sequencial_titulo_pagar AS numeric(10)) chave,
       CAST(0 AS numeric) sequencial_titulo_receber,
       CAST(t.sequencial_nota_entrada AS numeric) sequencial_nota_entrada,
       CONCAT(e.codigo_especie, ' - ', t.numero_titulo) especie,
       CAST(t.codigo_fornecedor AS varchar) codigo_fornecedor,
       CAST(f.razao_social AS varchar) razao_social_fornecedor,
       CAST(t.data_emissao AS date) data_emissao_titulo,
       CAST(t.data_vencimento AS date) data_vencimento,
       CAST(t.valor AS numeric) valor,
       -- worked out for the day by the lists, from the amounts and payments below
       CAST(NULL AS numeric) valor_atualizado,
       (SELECT COUNT(*) FROM kavro_mat.ordem_compra_entregue oc
         WHERE oc.sequencial_nota_entrada = t.sequencial_nota_entrada) ordem_entregue,
       CAST(t.usuario_criacao AS varchar(30)) criacao,
       CAST(t.situacao_aprovacao AS char(1)) situacao_aprovacao,
       CAST(0 AS numeric) sequencial_conta_corrente,
       CONCAT(t.observacao, ' (Empenho:', empn.nome, ') ') observacao,
       (SELECT COUNT(*) FROM kavro_fin.ocorrencia_aprovacao_pagamento oa
         WHERE oa.sequencial_titulo_pagar = t.sequencial_titulo_pagar) ocorrencias,
       CASE WHEN EXISTS (SELECT 1 FROM kavro_fin.item_conversao_pagar d
                           JOIN kavro_fin.item_conversao_pagar o ON o.id_conversao_pagar = d.id_conversao_pagar
                                                                AND o.sequencial_titulo_origem IS NOT NULL
                          WHERE d.sequencial_titulo_destino = t.sequencial_titulo_pagar)
            THEN 1 ELSE 0 END titulo_convertido,
       ap.usuario_visto, ap.usuario_aprovacao, ap.aprovacao1, ap.aprovacao2, ap.aprovacao3,
       n.data_livro data_livro_nota,
       CAST(n.codigo_empresa AS numeric(4)) codigo_empresa_nota,
       CASE WHEN kavro_fis.fechamento__periodo_fechado(fc.data_fechamento, CAST(t.data_emissao AS date))
            THEN 'S' ELSE 'N' END situacao_fechamento,
       CAST(f.codigo_fornecedor AS numeric) fornecedor_filtro,
       CAST(t.despesas AS numeric) despesas,
       CAST(t.abatimento AS numeric) abatimento,
       CAST(t.multa AS numeric) multa,
       CAST(t.mora_diaria AS numeric) mora_diaria,
       t.data_baixa,
       pt.valor pago,
       pt.ultimo ultimo_pagamento
  FROM kavro_fin.titulo_pagar t
  JOIN kavro_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN kavro_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
  LEFT JOIN kavro_mat.nota_entrada n ON n.sequencial_nota_entrada = t.sequencial_nota_entrada
  LEFT JOIN kavro_fis.fechamento_contabil fc ON fc.codigo_empresa = t.codigo_empresa
  CROSS JOIN LATERAL kavro_fin.titulo_pagar__pagamentos(t.sequencial_titulo_pagar) pt
  CROSS JOIN LATERAL kavro_fin.titulo_pagar__empenhos(t.sequencial_titulo_pagar) empn
  CROSS JOIN LATERAL kavro_fin.aprovacao_item__resumo('T', t.sequencial_titulo_pagar) ap
 WHERE t.origem <> 'P'
   AND t.data_baixa IS NULL
   AND EXISTS (SELECT 1 FROM kavro_fin.custo_titulo_pagar c WHERE c.sequencial_titulo_pagar = t.sequencial_titulo_pagar)
   AND (t.origem <> 'M' OR n.sequencial_nota_entrada IS NULL OR n.situacao = 'F');

CREATE OR REPLACE VIEW kavro_fin.v_aprovacao_movimento AS
SELECT CAST('M' AS text) tipo,
       CAST('MOV' AS text) descricao_tipo,
       CAST(m.codigo_empresa AS numeric(4)) codigo_empresa,
       CAST('X' AS varchar) origem,
       CAST(m.usuario_redirecionamento AS varchar(30)) usuario_redirecionamento,
       CAST(m.sequencial_movimento_bancario AS numeric(10)) chave,
       CAST(0 AS numeric) sequencial_titulo_receber,
       CAST(0 AS numeric) sequencial_nota_entrada,
       CAST(m.documento AS text) especie,
       CAST(m.codigo_empenho AS varchar) codigo_fornecedor,
       CAST(em.descricao AS varchar) razao_social_fornecedor,
       CAST(m.data AS date) data_emissao_titulo,
       CAST(m.data AS date) data_vencimento,
       CAST(m.valor AS numeric) valor,
       CAST(m.valor AS numeric) valor_atualizado,
       CAST(0 AS bigint) ordem_entregue,
       CAST(m.usuario_criacao AS varchar(30)) criacao,
       CAST(m.situacao_aprovacao AS char(1)) situacao_aprovacao,
       CAST(m.sequencial_conta_corrente AS numeric) sequencial_conta_corrente,
       CONCAT(m.nominal, ' (', em.descricao, ') - ', m.complemento) observacao,
       (SELECT COUNT(*) FROM kavro_fin.ocorrencia_aprovacao_pagamento oa
         WHERE oa.sequencial_movimento_bancario = m.sequencial_movimento_bancario) ocorrencias,
       0 titulo_convertido,
       ap.usuario_visto, ap.usuario_aprovacao, ap.aprovacao1, ap.aprovacao2, ap.aprovacao3,
       CAST(NULL AS date) data_livro_nota,
       CAST(NULL AS numeric(4)) codigo_empresa_nota,
       'N' situacao_fechamento,
       CAST(NULL AS numeric) fornecedor_filtro,
       sv.*
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fin.historico_bancario hb ON hb.codigo_historico_bancario = m.codigo_historico
  LEFT JOIN kavro_ger.empenho em ON em.codigo_empenho = m.codigo_empenho
  CROSS JOIN LATERAL kavro_fin.aprovacao_item__resumo('M', m.sequencial_movimento_bancario) ap
  CROSS JOIN kavro_fin.aprovacao_item__sem_valores() sv
 WHERE m.codigo_especie_movimento = 'DB'
   AND hb.solicita_aprovacao = 1;

CREATE OR REPLACE VIEW kavro_fin.v_aprovacao_instrucao AS
SELECT CAST('I' AS text) tipo,
       CAST('INST' AS text) descricao_tipo,
       CAST(r.codigo_empresa AS numeric(4)) codigo_empresa,
       CAST('X' AS varchar) origem,
       CAST(i.usuario_redirecionamento AS varchar(30)) usuario_redirecionamento,
       CAST(i.sequencial_instrucao_receber AS numeric(10)) chave,
       CAST(i.sequencial_titulo_receber AS numeric) sequencial_titulo_receber,
       CAST(0 AS numeric) sequencial_nota_entrada,
       CONCAT(e.codigo_especie, ' - ', r.numero_titulo) especie,
       CAST(i.codigo_instrucao_cobranca AS varchar) codigo_fornecedor,
       CAST(CONCAT(ic.descricao, ' (', i.complemento, ')') AS varchar) razao_social_fornecedor,
       CAST(i.data AS date) data_emissao_titulo,
       CAST(i.data AS date) data_vencimento,
       CAST(0 AS numeric) valor,
       CAST(0 AS numeric) valor_atualizado,
       CAST(0 AS bigint) ordem_entregue,
       CAST(i.usuario_criacao AS varchar(30)) criacao,
       CAST(i.situacao_aprovacao AS char(1)) situacao_aprovacao,
       CAST(0 AS numeric) sequencial_conta_corrente,
       CAST(i.observacao AS text) observacao,
       (SELECT COUNT(*) FROM kavro_fin.ocorrencia_aprovacao_pagamento oa
         WHERE oa.sequencial_instrucao_receber = i.sequencial_instrucao_receber) ocorrencias,
       0 titulo_convertido,
       ap.usuario_visto, ap.usuario_aprovacao, ap.aprovacao1, ap.aprovacao2, ap.aprovacao3,
       CAST(NULL AS date) data_livro_nota,
       CAST(NULL AS numeric(4)) codigo_empresa_nota,
       'N' situacao_fechamento,
       CAST(NULL AS numeric) fornecedor_filtro,
       sv.*
  FROM kavro_fin.instrucao_titulo i
  JOIN kavro_fin.titulo_receber r ON r.sequencial_titulo_receber = i.sequencial_titulo_receber
  LEFT JOIN kavro_fin.especie_titulo e ON e.sequencial_especie_titulo = r.sequencial_especie_titulo
  JOIN kavro_fin.instrucao_cobranca ic ON ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca
  CROSS JOIN LATERAL kavro_fin.aprovacao_item__resumo('I', i.sequencial_instrucao_receber) ap
  CROSS JOIN kavro_fin.aprovacao_item__sem_valores() sv
 WHERE ic.necessita_aprovacao = 1;

CREATE OR REPLACE VIEW kavro_fin.v_aprovacao_ocorrencia AS
SELECT CAST('O' AS text) tipo,
       CAST('OCOR' AS text) descricao_tipo,
       CAST(t.codigo_empresa AS numeric(4)) codigo_empresa,
       CAST(t.origem AS varchar) origem,
       CAST(h.usuario_redirecionamento AS varchar(30)) usuario_redirecionamento,
       CAST(h.id_historico_ocorrencia AS numeric(10)) chave,
       CAST(h.sequencial_titulo_pagar AS numeric) sequencial_titulo_receber,
       CAST(COALESCE(t.sequencial_nota_entrada, 0) AS numeric) sequencial_nota_entrada,
       CONCAT(e.codigo_especie, ' - ', t.numero_titulo) especie,
       CAST(h.id_ocorrencia_pagar AS varchar) codigo_fornecedor,
       CAST(CONCAT(op.descricao, ' (', h.complemento, ')') AS varchar) razao_social_fornecedor,
       CAST(h.data AS date) data_emissao_titulo,
       CAST(h.data AS date) data_vencimento,
       CAST(0 AS numeric) valor,
       CAST(0 AS numeric) valor_atualizado,
       CAST(0 AS bigint) ordem_entregue,
       CAST(h.usuario AS varchar(30)) criacao,
       CAST(h.situacao_aprovacao AS char(1)) situacao_aprovacao,
       CAST(0 AS numeric) sequencial_conta_corrente,
       CAST(h.observacao AS text) observacao,
       (SELECT COUNT(*) FROM kavro_fin.ocorrencia_aprovacao_pagamento oa
         WHERE oa.sequencial_titulo_pagar = h.sequencial_titulo_pagar) ocorrencias,
       0 titulo_convertido,
       ap.usuario_visto, ap.usuario_aprovacao, ap.aprovacao1, ap.aprovacao2, ap.aprovacao3,
       n.data_livro data_livro_nota,
       CAST(n.codigo_empresa AS numeric(4)) codigo_empresa_nota,
       CASE WHEN kavro_fis.fechamento__periodo_fechado(fc.data_fechamento, CAST(h.data AS date))
            THEN 'S' ELSE 'N' END situacao_fechamento,
       CAST(t.codigo_fornecedor AS numeric) fornecedor_filtro,
       sv.*
  FROM kavro_fin.historico_ocorrencia h
  JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = h.sequencial_titulo_pagar
  JOIN kavro_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  JOIN kavro_fin.ocorrencia_pagar op ON op.id_ocorrencia_pagar = h.id_ocorrencia_pagar
  LEFT JOIN kavro_mat.nota_entrada n ON n.sequencial_nota_entrada = COALESCE(t.sequencial_nota_entrada, 0)
  LEFT JOIN kavro_fis.fechamento_contabil fc ON fc.codigo_empresa = t.codigo_empresa
  CROSS JOIN LATERAL kavro_fin.aprovacao_item__resumo('O', h.id_historico_ocorrencia) ap
  CROSS JOIN kavro_fin.aprovacao_item__sem_valores() sv
 WHERE op.necessita_aprovacao = 1
   AND t.data_baixa IS NULL
   AND (t.origem <> 'M' OR n.sequencial_nota_entrada IS NULL OR n.situacao = 'F');

-- The pending items: the rows of the four views in situation 'N', one per
-- item, kept by kavro_fin.aprovacao_pendente__recalcula, which the triggers
-- below call for every item a change touches.
CREATE TABLE IF NOT EXISTS kavro_fin.aprovacao_pendente AS
SELECT * FROM kavro_fin.v_aprovacao_titulo WITH NO DATA;
ALTER TABLE kavro_fin.aprovacao_pendente DROP CONSTRAINT IF EXISTS aprovacao_pendente_pkey;
ALTER TABLE kavro_fin.aprovacao_pendente ADD PRIMARY KEY (tipo, chave);
-- The list's order, so that it is read without a sort.
CREATE INDEX IF NOT EXISTS aprovacao_pendente_ordem ON kavro_fin.aprovacao_pendente (data_vencimento, tipo, chave);

-- The look-up rows an item's row is written from, other than its own and
-- those that name it (an approval row, a cost line, a payment): each as the
-- look-up's table and column, as the triggers below name them, and the
-- value. A change of such a row is matched to its items by a look-up that
-- cannot see an item another open transaction is writing; so the trigger
-- locks the row's value for itself before looking its items up, and an
-- item's rewrite takes the same lock shared (see the triggers).
CREATE OR REPLACE FUNCTION kavro_fin.aprovacao_item__consultas(p_tipo text, p_chaves numeric[])
RETURNS TABLE (consulta text, valor text) LANGUAGE sql STABLE AS $$
    SELECT x.consulta, x.valor
      FROM kavro_fin.titulo_pagar t
     CROSS JOIN LATERAL (VALUES ('fornecedor.codigo_fornecedor', t.codigo_fornecedor::text),
                                ('especie_titulo.sequencial_especie_titulo', t.sequencial_especie_titulo::text),
                                ('nota_entrada.sequencial_nota_entrada', t.sequencial_nota_entrada::text),
                                ('ordem_compra_entregue.sequencial_nota_entrada', t.sequencial_nota_entrada::text),
                                ('fechamento_contabil.codigo_empresa', t.codigo_empresa::text)) x(consulta, valor)
     WHERE p_tipo = 'T' AND t.sequencial_titulo_pagar = ANY (p_chaves)
    UNION ALL
    SELECT 'empenho.codigo_empenho', c.codigo_empenho::text
      FROM kavro_fin.custo_titulo_pagar c
     WHERE p_tipo = 'T' AND c.sequencial_titulo_pagar = ANY (p_chaves)
    UNION ALL
    SELECT 'item_conversao_pagar.id_conversao_pagar', i.id_conversao_pagar::text
      FROM kavro_fin.item_conversao_pagar i
     WHERE p_tipo = 'T' AND i.sequencial_titulo_destino = ANY (p_chaves)
    UNION ALL
    SELECT x.consulta, x.valor
      FROM kavro_fin.movimento_bancario m
     CROSS JOIN LATERAL (VALUES ('historico_bancario.codigo_historico_bancario', m.codigo_historico::text),
                                ('empenho.codigo_empenho', m.codigo_empenho::text)) x(consulta, valor)
     WHERE p_tipo = 'M' AND m.sequencial_movimento_bancario = ANY (p_chaves)
    UNION ALL
    SELECT x.consulta, x.valor
      FROM kavro_fin.instrucao_titulo i
      JOIN kavro_fin.titulo_receber r ON r.sequencial_titulo_receber = i.sequencial_titulo_receber
     CROSS JOIN LATERAL (VALUES ('titulo_receber.sequencial_titulo_receber', i.sequencial_titulo_receber::text),
                                ('especie_titulo.sequencial_especie_titulo', r.sequencial_especie_titulo::text),
                                ('instrucao_cobranca.codigo_instrucao_cobranca', i.codigo_instrucao_cobranca::text)) x(consulta, valor)
     WHERE p_tipo = 'I' AND i.sequencial_instrucao_receber = ANY (p_chaves)
    UNION ALL
    SELECT x.consulta, x.valor
      FROM kavro_fin.historico_ocorrencia h
      JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = h.sequencial_titulo_pagar
     CROSS JOIN LATERAL (VALUES ('titulo_pagar.sequencial_titulo_pagar', h.sequencial_titulo_pagar::text),
                                ('ocorrencia_aprovacao_pagamento.sequencial_titulo_pagar', h.sequencial_titulo_pagar::text),
                                ('ocorrencia_pagar.id_ocorrencia_pagar', h.id_ocorrencia_pagar::text),
                                ('especie_titulo.sequencial_especie_titulo', t.sequencial_especie_titulo::text),
                                ('nota_entrada.sequencial_nota_entrada', t.sequencial_nota_entrada::text),
                                ('fechamento_contabil.codigo_empresa', t.codigo_empresa::text)) x(consulta, valor)
     WHERE p_tipo = 'O' AND h.id_historico_ocorrencia = ANY (p_chaves)
$$;

-- The lock of a look-up row's value (shared by the items' rewrites,
-- exclusive for a change of the row). The values of each look-up are hashed
-- into 1024 groups, locked in order, as the items' keys are: a statement
-- over any number of rows takes at most 1024 locks per look-up (one lock a
-- value would exhaust the server's lock table on a bulk import), and two
-- values of one group merely queue behind each other. Each look-up keeps
-- groups of its own, so a look-up's change and an item's rewrite still take
-- the look-ups' locks in the order they did (the changed look-up first, the
-- others afterwards): no two statements can wait for each other on them.
CREATE OR REPLACE FUNCTION kavro_fin.aprovacao_pendente__trava_consultas(p_consultas text[], p_valores text[],
                                                                        p_exclusiva boolean)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF p_exclusiva THEN
        PERFORM pg_advisory_xact_lock(c, g)
           FROM (SELECT DISTINCT hashtext('aprovacao_pendente ' || c) c, hashtext(v) & 1023 g
                   FROM unnest(p_consultas, p_valores) x(c, v) WHERE v IS NOT NULL ORDER BY 1, 2) x;
    ELSE
        PERFORM pg_advisory_xact_lock_shared(c, g)
           FROM (SELECT DISTINCT hashtext('aprovacao_pendente ' || c) c, hashtext(v) & 1023 g
                   FROM unnest(p_consultas, p_valores) x(c, v) WHERE v IS NOT NULL ORDER BY 1, 2) x;
    END IF;
END
$$;

-- Rewrites the rows of the items of a kind from its view. First the look-up
-- rows they read are locked shared (above; p_trava_consultas false for the
-- items a look-up row's change found, see the triggers); then the items are locked until
-- the end of the transaction, by groups of keys (key modulo 1024, so that a
-- change over thousands of items takes at most 1024 locks), in order (two
-- changes over the same items queue rather than deadlock): a second
-- transaction touching one of them waits and then reads what the first
-- committed (the product works at read committed: each statement here sees
-- what was committed before it), so two clerks changing one item through
-- different tables (a payment and an approval) never leave it with only one
-- of the changes. The plans are the generic ones, made once per session:
-- the statements are the same for any keys.
CREATE OR REPLACE FUNCTION kavro_fin.aprovacao_pendente__recalcula(p_tipo text, p_chaves numeric[],
                                                                 p_trava_consultas boolean DEFAULT true)
RETURNS void LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
    v_chaves numeric[];
BEGIN
    SELECT array_agg(DISTINCT c) INTO v_chaves FROM unnest(p_chaves) c WHERE c IS NOT NULL;
    IF v_chaves IS NULL THEN
        RETURN;
    END IF;
    IF p_trava_consultas THEN
        PERFORM kavro_fin.aprovacao_pendente__trava_consultas(array_agg(c.consulta), array_agg(c.valor), false)
           FROM kavro_fin.aprovacao_item__consultas(p_tipo, v_chaves) c;
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('aprovacao_pendente ' || p_tipo), g)
       FROM (SELECT DISTINCT CAST(c % 1024 AS int) g FROM unnest(v_chaves) c ORDER BY 1) grupos;
    DELETE FROM kavro_fin.aprovacao_pendente WHERE tipo = p_tipo AND chave = ANY (v_chaves);
    IF p_tipo = 'T' THEN
        INSERT INTO kavro_fin.aprovacao_pendente
        SELECT * FROM kavro_fin.v_aprovacao_titulo WHERE chave = ANY (v_chaves) AND situacao_aprovacao = 'N';
    ELSIF p_tipo = 'M' THEN
        INSERT INTO kavro_fin.aprovacao_pendente
        SELECT * FROM kavro_fin.v_aprovacao_movimento WHERE chave = ANY (v_chaves) AND situacao_aprovacao = 'N';
    ELSIF p_tipo = 'I' THEN
        INSERT INTO kavro_fin.aprovacao_pendente
        SELECT * FROM kavro_fin.v_aprovacao_instrucao WHERE chave = ANY (v_chaves) AND situacao_aprovacao = 'N';
    ELSIF p_tipo = 'O' THEN
        INSERT INTO kavro_fin.aprovacao_pendente
        SELECT * FROM kavro_fin.v_aprovacao_ocorrencia WHERE chave = ANY (v_chaves) AND situacao_aprovacao = 'N';
    END IF;
END
$$;

-- The triggers: every table the views draw from names, in one of its
-- columns, the items a change of its rows touches, directly or through a
-- look-up. They run once per statement over the rows it changed (the
-- transition tables antigos and novos). The trigger's arguments are that
-- column and then, per kind, the kind and the look-up that turns the
-- column's values ($1, old and new, as text) into the items' keys, or ''
-- when the values are the keys. The look-ups are written here, never taken
-- from the rows.
CREATE OR REPLACE FUNCTION kavro_fin.aprovacao_pendente__gatilho() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    v_valores text[];
    v_chaves numeric[];
    i int := 1;
BEGIN
    EXECUTE format('SELECT array_agg(DISTINCT v) FROM (%s) x(v) WHERE v IS NOT NULL',
                   CASE TG_OP WHEN 'INSERT' THEN format('SELECT %I::text FROM novos', TG_ARGV[0])
                              WHEN 'DELETE' THEN format('SELECT %I::text FROM antigos', TG_ARGV[0])
                              ELSE format('SELECT %1$I::text FROM antigos UNION ALL SELECT %1$I::text FROM novos', TG_ARGV[0])
                   END)
       INTO v_valores;
    IF v_valores IS NULL THEN
        RETURN NULL;
    END IF;
    -- A look-up finds the items that read these rows: none another open
    -- transaction is writing may be missed (see kavro_fin.aprovacao_item__consultas).
    IF EXISTS (SELECT 1 FROM generate_series(2, TG_NARGS - 1, 2) a WHERE TG_ARGV[a] <> '') THEN
        PERFORM kavro_fin.aprovacao_pendente__trava_consultas(
                    array_fill(TG_TABLE_NAME || '.' || TG_ARGV[0], ARRAY[cardinality(v_valores)]), v_valores, true);
    END IF;
    WHILE i < TG_NARGS LOOP
        IF TG_ARGV[i + 1] = '' THEN
            v_chaves := v_valores::numeric[];
        ELSE
            EXECUTE TG_ARGV[i + 1] INTO v_chaves USING v_valores;
        END IF;
        -- Items found by a look-up are rewritten under the look-up row's
        -- exclusive lock alone: another look-up's change rewriting one of
        -- them queues on the item's lock, and waiting here for that other
        -- look-up's lock would make the two wait for each other.
        PERFORM kavro_fin.aprovacao_pendente__recalcula(TG_ARGV[i], v_chaves, TG_ARGV[i + 1] = '');
        i := i + 2;
    END LOOP;
    RETURN NULL;
END
$$;

CREATE INDEX IF NOT EXISTS historico_ocorrencia_titulo ON kavro_fin.historico_ocorrencia (sequencial_titulo_pagar);
CREATE INDEX IF NOT EXISTS instrucao_titulo_titulo ON kavro_fin.instrucao_titulo (sequencial_titulo_receber);
CREATE INDEX IF NOT EXISTS item_conversao_pagar_conversao ON kavro_fin.item_conversao_pagar (id_conversao_pagar);
CREATE INDEX IF NOT EXISTS titulo_pagar_nota_entrada ON kavro_fin.titulo_pagar (sequencial_nota_entrada);

DO $$
DECLARE
    -- The occurrences of the titles $1; the titles of the entry notes $1
    -- and their occurrences.
    ocorrencias_dos_titulos constant text :=
        'SELECT array_agg(id_historico_ocorrencia) FROM kavro_fin.historico_ocorrencia
          WHERE sequencial_titulo_pagar = ANY ($1::numeric[])';
    titulos_das_notas constant text :=
        'SELECT array_agg(sequencial_titulo_pagar) FROM kavro_fin.titulo_pagar
          WHERE sequencial_nota_entrada = ANY ($1::numeric[])';
    ocorrencias_das_notas constant text :=
        'SELECT array_agg(h.id_historico_ocorrencia) FROM kavro_fin.historico_ocorrencia h
           JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = h.sequencial_titulo_pagar
          WHERE t.sequencial_nota_entrada = ANY ($1::numeric[])';
    g record;
    evento text;
    nome text;
BEGIN
    FOR g IN SELECT * FROM (VALUES
        -- Occurrences before titles, as the approval rows' triggers (fired in
        -- the order of their names) take them: the items' locks in one order.
        ('kavro_fin.titulo_pagar', ARRAY['sequencial_titulo_pagar', 'O', ocorrencias_dos_titulos, 'T', '']),
        ('kavro_fin.custo_titulo_pagar', ARRAY['sequencial_titulo_pagar', 'T', '']),
        ('kavro_fin.pagamento_titulo', ARRAY['sequencial_titulo_pagar', 'T', '']),
        ('kavro_fin.movimento_bancario', ARRAY['sequencial_movimento_bancario', 'M', '']),
        ('kavro_fin.instrucao_titulo', ARRAY['sequencial_instrucao_receber', 'I', '']),
        ('kavro_fin.historico_ocorrencia', ARRAY['id_historico_ocorrencia', 'O', '']),
        ('kavro_fin.titulo_receber', ARRAY['sequencial_titulo_receber',
            'I', 'SELECT array_agg(sequencial_instrucao_receber) FROM kavro_fin.instrucao_titulo
                  WHERE sequencial_titulo_receber = ANY ($1::numeric[])']),
        ('kavro_mat.nota_entrada', ARRAY['sequencial_nota_entrada', 'T', titulos_das_notas, 'O', ocorrencias_das_notas]),
        ('kavro_mat.ordem_compra_entregue', ARRAY['sequencial_nota_entrada', 'T', titulos_das_notas]),
        -- A conversion marks every destination title of it once it has an origin.
        ('kavro_fin.item_conversao_pagar', ARRAY['id_conversao_pagar',
            'T', 'SELECT array_agg(sequencial_titulo_destino) FROM kavro_fin.item_conversao_pagar
                  WHERE id_conversao_pagar = ANY ($1::numeric[])']),
        ('kavro_fin.item_conversao_pagar', ARRAY['sequencial_titulo_destino', 'T', '']),
        ('kavro_fin.especie_titulo', ARRAY['sequencial_especie_titulo',
            'T', 'SELECT array_agg(sequencial_titulo_pagar) FROM kavro_fin.titulo_pagar
                  WHERE sequencial_especie_titulo = ANY ($1::numeric[]) AND situacao_aprovacao = ''N''',
            'I', 'SELECT array_agg(i.sequencial_instrucao_receber) FROM kavro_fin.instrucao_titulo i
                    JOIN kavro_fin.titulo_receber r ON r.sequencial_titulo_receber = i.sequencial_titulo_receber
                   WHERE r.sequencial_especie_titulo = ANY ($1::numeric[]) AND i.situacao_aprovacao = ''N''',
            'O', 'SELECT array_agg(h.id_historico_ocorrencia) FROM kavro_fin.historico_ocorrencia h
                    JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = h.sequencial_titulo_pagar
                   WHERE t.sequencial_especie_titulo = ANY ($1::numeric[]) AND h.situacao_aprovacao = ''N''']),
        ('kavro_mat.fornecedor', ARRAY['codigo_fornecedor',
            'T', 'SELECT array_agg(sequencial_titulo_pagar) FROM kavro_fin.titulo_pagar
                  WHERE codigo_fornecedor = ANY ($1::numeric[]) AND situacao_aprovacao = ''N''']),
        ('kavro_ger.empenho', ARRAY['codigo_empenho',
            'T', 'SELECT array_agg(DISTINCT c.sequencial_titulo_pagar) FROM kavro_fin.custo_titulo_pagar c
                    JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = c.sequencial_titulo_pagar
                   WHERE c.codigo_empenho = ANY ($1) AND t.situacao_aprovacao = ''N''',
            'M', 'SELECT array_agg(sequencial_movimento_bancario) FROM kavro_fin.movimento_bancario
                  WHERE codigo_empenho = ANY ($1) AND situacao_aprovacao = ''N''']),
        ('kavro_fin.historico_bancario', ARRAY['codigo_historico_bancario',
            'M', 'SELECT array_agg(sequencial_movimento_bancario) FROM kavro_fin.movimento_bancario
                  WHERE codigo_historico = ANY ($1::numeric[]) AND situacao_aprovacao = ''N''']),
        ('kavro_fin.instrucao_cobranca', ARRAY['codigo_instrucao_cobranca',
            'I', 'SELECT array_agg(sequencial_instrucao_receber) FROM kavro_fin.instrucao_titulo
                  WHERE codigo_instrucao_cobranca = ANY ($1::numeric[]) AND situacao_aprovacao = ''N''']),
        ('kavro_fis.fechamento_contabil', ARRAY['codigo_empresa',
            'T', 'SELECT array_agg(sequencial_titulo_pagar) FROM kavro_fin.titulo_pagar
                  WHERE codigo_empresa = ANY ($1::numeric[]) AND situacao_aprovacao = ''N''',
            'O', 'SELECT array_agg(h.id_historico_ocorrencia) FROM kavro_fin.historico_ocorrencia h
                    JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = h.sequencial_titulo_pagar
                   WHERE t.codigo_empresa = ANY ($1::numeric[]) AND h.situacao_aprovacao = ''N''']),
        ('kavro_fin.ocorrencia_pagar', ARRAY['id_ocorrencia_pagar',
            'O', 'SELECT array_agg(id_historico_ocorrencia) FROM kavro_fin.historico_ocorrencia
                  WHERE id_ocorrencia_pagar = ANY ($1::numeric[]) AND situacao_aprovacao = ''N''']),
        -- Approval rows and approval notes name an item of any kind; an
        -- occurrence counts the notes of its title.
        ('kavro_fin.titulo_pagar_aprovacao', ARRAY['sequencial_titulo_pagar', 'T', '']),
        ('kavro_fin.titulo_pagar_aprovacao', ARRAY['sequencial_movimento_bancario', 'M', '']),
        ('kavro_fin.titulo_pagar_aprovacao', ARRAY['sequencial_instrucao_receber', 'I', '']),
        ('kavro_fin.titulo_pagar_aprovacao', ARRAY['id_historico_ocorrencia', 'O', '']),
        ('kavro_fin.ocorrencia_aprovacao_pagamento', ARRAY['sequencial_titulo_pagar', 'O', ocorrencias_dos_titulos, 'T', '']),
        ('kavro_fin.ocorrencia_aprovacao_pagamento', ARRAY['sequencial_movimento_bancario', 'M', '']),
        ('kavro_fin.ocorrencia_aprovacao_pagamento', ARRAY['sequencial_instrucao_receber', 'I', ''])
    ) v(tabela, argumentos)
    LOOP
        FOREACH evento IN ARRAY ARRAY['INSERT', 'UPDATE', 'DELETE'] LOOP
            nome := format('aprovacao_pendente_%s_%s', lower(evento), g.argumentos[1]);
            EXECUTE format('DROP TRIGGER IF EXISTS %I ON %s', nome, g.tabela);
            EXECUTE format('CREATE TRIGGER %I AFTER %s ON %s REFERENCING %s FOR EACH STATEMENT '
                           'EXECUTE FUNCTION kavro_fin.aprovacao_pendente__gatilho(%s)',
                           nome, evento, g.tabela,
                           CASE evento WHEN 'INSERT' THEN 'NEW TABLE AS novos'
                                       WHEN 'DELETE' THEN 'OLD TABLE AS antigos'
                                       ELSE 'OLD TABLE AS antigos NEW TABLE AS novos' END,
                           (SELECT string_agg(quote_literal(a), ', ') FROM unnest(g.argumentos) a));
        END LOOP;
    END LOOP;
END
$$;

-- The items already stored.
TRUNCATE kavro_fin.aprovacao_pendente;
INSERT INTO kavro_fin.aprovacao_pendente SELECT * FROM kavro_fin.v_aprovacao_titulo WHERE situacao_aprovacao = 'N';
INSERT INTO kavro_fin.aprovacao_pendente SELECT * FROM kavro_fin.v_aprovacao_movimento WHERE situacao_aprovacao = 'N';
INSERT INTO kavro_fin.aprovacao_pendente SELECT * FROM kavro_fin.v_aprovacao_instrucao WHERE situacao_aprovacao = 'N';
INSERT INTO kavro_fin.aprovacao_pendente SELECT * FROM kavro_fin.v_aprovacao_ocorrencia WHERE situacao_aprovacao = 'N';
ANALYZE kavro_fin.aprovacao_pendente;
