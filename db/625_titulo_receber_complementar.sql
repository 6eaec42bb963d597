-- Complementary and substitute titles: a receivable title turned into a new
-- title with a boleto of its own, through the receivables conversion tables.
-- The new title is the destination of an item of a conversion whose origin is
-- the title it came from; undoing the conversion removes both.

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_titulo_receber START 700000;
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_conversao_receber START 700000;
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_item_conversao_receber START 700000;

CREATE TABLE IF NOT EXISTS kavro_fin.conversao_receber (
    sequencial_conversao  numeric(10) PRIMARY KEY,
    data                  timestamp(0),
    usuario               varchar(30),
    origem_processo       char(1),
    tipo_valor            varchar(2)
);

CREATE TABLE IF NOT EXISTS kavro_fin.item_conversao_receber (
    id_item_conversao_receber  numeric(10) PRIMARY KEY,
    sequencial_conversao       numeric(10) NOT NULL REFERENCES kavro_fin.conversao_receber,
    sequencial_titulo_origem   numeric(10),
    sequencial_titulo_destino  numeric(10)
);
CREATE INDEX IF NOT EXISTS item_conversao_receber_origem ON kavro_fin.item_conversao_receber (sequencial_titulo_origem);

-- The title's free observation (the complementary title's view shows it).
ALTER TABLE kavro_fin.titulo_receber ADD COLUMN IF NOT EXISTS observacao varchar(1024);

-- 1: choosing a bank for a receivable title fills the bank's default account.
ALTER TABLE kavro.config_kavro ADD COLUMN IF NOT EXISTS conta_corrente_titulo_receber numeric(1) DEFAULT 0;

-- The collection species' own bank (a species of kind 'CO' issues on it).
ALTER TABLE kavro_fin.especie_cobranca ADD COLUMN IF NOT EXISTS codigo_banco numeric(4);

-- Account groups of the commitments ('R' revenue, 'I' non-operating).
CREATE TABLE IF NOT EXISTS kavro_ger.grupo_empenho (
    codigo_grupo_empenho  numeric(6) PRIMARY KEY,
    descricao             varchar(60),
    tipo                  char(1)
);
ALTER TABLE kavro_ger.empenho ADD COLUMN IF NOT EXISTS codigo_grupo_empenho numeric(6);

-- A ledger account in use, and open to the financial modules.
ALTER TABLE kavro_fis.conta_contabil
    ADD COLUMN IF NOT EXISTS ativo       numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS financeiro  numeric(1) DEFAULT 1;

-- KAVRO_FIN.PKG_TITULO_RECEBER.GERA_TITULO_COMPLEMENTAR: a new open title made
-- from the title, with the number, commitment, collection species, bank,
-- account and due date given, worth the title's updated value at that date
-- ('VT') or its open value ('VA'); the conversion records where it came from
-- ('C' complementary, 'S' substitute). The title itself is left as it is.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__gera_titulo_complementar(
    p_sequencial_titulo_receber numeric, p_numero_titulo varchar, p_conta_contabil varchar,
    p_especie_cobranca numeric, p_banco numeric, p_conta_corrente numeric, p_data_vencimento date,
    p_origem_processo varchar, p_tipo_valor varchar)
RETURNS numeric LANGUAGE plpgsql AS $$
DECLARE
    v_novo       numeric := nextval('kavro_fin.sq_titulo_receber');
    v_conversao  numeric := nextval('kavro_fin.sq_conversao_receber');
    v_valor      numeric;
BEGIN
    IF p_origem_processo NOT IN ('C', 'S') THEN
        RAISE EXCEPTION 'Origem do processo inválida: %.', p_origem_processo;
    END IF;
    IF NULLIF(trim(p_numero_titulo), '') IS NULL THEN
        RAISE EXCEPTION 'Informe o número do título.';
    END IF;
    v_valor := CASE WHEN p_tipo_valor = 'VT'
                    THEN kavro_fin.pkg_titulo_receber__valor_atualizado(p_sequencial_titulo_receber, p_data_vencimento)
                    ELSE kavro_fin.pkg_titulo_receber__valor_aberto(p_sequencial_titulo_receber, p_data_vencimento) END;
    IF v_valor IS NULL THEN
        RAISE EXCEPTION 'Título a receber % não encontrado.', p_sequencial_titulo_receber;
    END IF;
    -- Every column of the title is copied, then the new title's own values set.
    INSERT INTO kavro_fin.titulo_receber
    SELECT (jsonb_populate_record(t, jsonb_build_object(
               'sequencial_titulo_receber', v_novo,
               'numero_titulo', p_numero_titulo,
               'codigo_empenho', NULLIF(p_conta_contabil, ''),
               'id_especie_cobranca', p_especie_cobranca,
               'codigo_banco', p_banco,
               'sequencial_conta_corrente', NULLIF(p_conta_corrente, 0),
               'banco_correspondente', NULL,
               'seq_conta_correspondente', NULL,
               'data_emissao', CAST(kavro.sysdate() AS date),
               'data_vencimento', p_data_vencimento,
               'data_vencimento_original', p_data_vencimento,
               'valor', v_valor,
               'abatimento', 0,
               'desconto', 0,
               'data_desconto', NULL,
               'data_baixa', NULL,
               'numero_titulo_banco', NULL,
               'linha_digitavel_boleto', NULL,
               'id_integracao_plugboleto', NULL,
               'tipo_remessa', NULL))).*
      FROM kavro_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber;
    INSERT INTO kavro_fin.conversao_receber (sequencial_conversao, data, usuario, origem_processo, tipo_valor)
    VALUES (v_conversao, kavro.sysdate(), current_user, p_origem_processo, p_tipo_valor);
    INSERT INTO kavro_fin.item_conversao_receber (id_item_conversao_receber, sequencial_conversao,
        sequencial_titulo_origem, sequencial_titulo_destino)
    VALUES (nextval('kavro_fin.sq_item_conversao_receber'), v_conversao, p_sequencial_titulo_receber, v_novo);
    RETURN v_novo;
END
$$;

-- KAVRO_FIN.PKG_TITULO_RECEBER.EXCLUI_TITULO_COMPLEMENTAR: undoes the
-- conversions whose origin is the title, removing the titles they made. A
-- made title with a stored boleto is never removed.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__exclui_titulo_complementar(p_sequencial_titulo_receber numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_conversoes numeric[];
    v_destinos   numeric[];
BEGIN
    SELECT array_agg(DISTINCT sequencial_conversao) INTO v_conversoes
      FROM kavro_fin.item_conversao_receber
     WHERE sequencial_titulo_origem = p_sequencial_titulo_receber;
    IF v_conversoes IS NULL THEN
        RETURN;
    END IF;
    SELECT array_agg(sequencial_titulo_destino) INTO v_destinos
      FROM kavro_fin.item_conversao_receber
     WHERE sequencial_conversao = ANY (v_conversoes) AND sequencial_titulo_destino IS NOT NULL;
    IF EXISTS (SELECT 1 FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = ANY (v_destinos)) THEN
        RAISE EXCEPTION 'Operação não permitida o boleto já foi impresso!';
    END IF;
    DELETE FROM kavro_fin.item_conversao_receber WHERE sequencial_conversao = ANY (v_conversoes);
    DELETE FROM kavro_fin.conversao_receber WHERE sequencial_conversao = ANY (v_conversoes);
    DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = ANY (v_destinos);
END
$$;
