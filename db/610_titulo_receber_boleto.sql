-- Receivable titles as the boleto issuing reads and writes them: the title's
-- own account, correspondent bank and account, the digitable line of its
-- newest boleto, its approval state; the collection species' boleto settings,
-- the customer's instruction and e-mail entity, the Serasa items that carry a
-- boleto of their own, the inconsistencies of a batch, and the receivables
-- package's numbering function (its value functions: db/616).

ALTER TABLE kavro_fin.titulo_receber
    ADD COLUMN IF NOT EXISTS codigo_empresa_local         numeric(4),
    ADD COLUMN IF NOT EXISTS sequencial_conta_corrente    numeric(10),
    ADD COLUMN IF NOT EXISTS banco_correspondente         numeric(4),
    ADD COLUMN IF NOT EXISTS seq_conta_correspondente     numeric(10),
    ADD COLUMN IF NOT EXISTS supplier_codigo_autorizacao  varchar(60),
    ADD COLUMN IF NOT EXISTS linha_digitavel_boleto       varchar(60),
    ADD COLUMN IF NOT EXISTS codigo_indice                numeric(6),
    ADD COLUMN IF NOT EXISTS multa                        numeric(9,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS situacao_aprovacao           char(1);

-- The outgoing invoice's approval of its fiscal document.
ALTER TABLE kavro_mat.nota_saida
    ADD COLUMN IF NOT EXISTS situacao  char(1);

ALTER TABLE kavro_ven.pedido
    ADD COLUMN IF NOT EXISTS codigo_representante  numeric(10);

-- Collection species: kind ('CO' issues boletos), wallet, fine and interest.
ALTER TABLE kavro_fin.especie_cobranca
    ADD COLUMN IF NOT EXISTS tipo                          varchar(2),
    ADD COLUMN IF NOT EXISTS codigo_carteira               varchar(10),
    ADD COLUMN IF NOT EXISTS valor_minimo_boleto           numeric(15,2),
    ADD COLUMN IF NOT EXISTS nao_emite_boleto_faturamento  numeric(1),
    ADD COLUMN IF NOT EXISTS taxa_adicional                numeric(15,2),
    ADD COLUMN IF NOT EXISTS multa                         numeric(9,4),
    ADD COLUMN IF NOT EXISTS tipo_identificador_boleto     numeric(2),
    ADD COLUMN IF NOT EXISTS cobranca_registrada           numeric(1),
    ADD COLUMN IF NOT EXISTS percentual_mora_diaria        numeric(9,4),
    ADD COLUMN IF NOT EXISTS impressao_vencimento_fat      char(1);

-- Customers: their entity (for the e-mail addresses) and own daily interest.
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS id_entidade             numeric(10),
    ADD COLUMN IF NOT EXISTS utiliza_mora_diaria     numeric(1),
    ADD COLUMN IF NOT EXISTS percentual_mora_diaria  numeric(9,4);

-- A customer's standing collection instruction.
CREATE TABLE IF NOT EXISTS kavro_fin.instrucao_cliente (
    codigo_cliente  numeric(10) PRIMARY KEY,
    complemento     varchar(60)
);

-- The complement an instruction carries on a title (an amount for an
-- instruction that changes the abatement).
ALTER TABLE kavro_fin.instrucao_titulo
    ADD COLUMN IF NOT EXISTS complemento  varchar(60);

-- Serasa (credit-bureau) items: one may carry the boleto issued for it.
CREATE TABLE IF NOT EXISTS kavro_fin.serasa_pefin_item (
    id_serasa_pefin_item       numeric(10) PRIMARY KEY,
    sequencial_titulo_receber  numeric(10) REFERENCES kavro_fin.titulo_receber,
    boleto_impresso            bytea,
    nome_arquivo               varchar(255),
    linha_digitavel            varchar(60),
    linha_instrucao_1          varchar(70),
    linha_instrucao_2          varchar(70),
    linha_instrucao_3          varchar(70),
    linha_instrucao_4          varchar(70),
    linha_instrucao_5          varchar(70),
    linha_instrucao_6          varchar(70),
    linha_instrucao_7          varchar(70),
    linha_instrucao_8          varchar(70),
    local_pagamento            varchar(70)
);

-- What stopped a title of a batch, shown after the batch.
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_titulo_receb_inconsistencia;
CREATE TABLE IF NOT EXISTS kavro_fin.titulo_receb_inconsistencia (
    id_titulo_receb_inconsistencia  numeric(12) PRIMARY KEY,
    sequencial_titulo_receber       numeric(10),
    mensagem                        varchar(4000)
);

-- KAVRO_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO: gives the title its nosso
-- número, the next number of the bank (numbering per bank, 'B') or of the
-- account (per account, 'C'), behind the account's prefix. The bank and
-- account are the correspondent ones when the title has them. A title that
-- already has a number keeps it; "." stands for no number yet. The counter row is locked by the update, so
-- two sessions never take the same number.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__geranossonumero(p_sequencial_titulo_receber numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_banco    numeric;
    v_conta    numeric;
    v_tipo     varchar;
    v_prefixo  varchar;
    v_proximo  numeric;
    v_tamanho  integer;
    v_atual    varchar;
BEGIN
    SELECT t.numero_titulo_banco,
           COALESCE(t.banco_correspondente, t.codigo_banco),
           CASE WHEN t.banco_correspondente IS NOT NULL THEN t.seq_conta_correspondente
                ELSE COALESCE(t.sequencial_conta_corrente, b.sequencial_conta_corrente) END
      INTO v_atual, v_banco, v_conta
      FROM kavro_fin.titulo_receber t
      LEFT JOIN kavro_fin.banco b ON b.codigo_banco = t.codigo_banco
     WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
       FOR UPDATE OF t;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Título a receber % não encontrado.', p_sequencial_titulo_receber;
    END IF;
    IF NULLIF(NULLIF(trim(v_atual), ''), '.') IS NOT NULL THEN
        RETURN;
    END IF;
    SELECT COALESCE(tipo_numeracao_boleto, 'B') INTO v_tipo FROM kavro_fin.banco WHERE codigo_banco = v_banco;
    IF v_tipo = 'C' THEN
        UPDATE kavro_fin.conta_corrente SET numero_boleto = COALESCE(numero_boleto, 0) + 1
         WHERE sequencial_conta_corrente = v_conta
        RETURNING numero_boleto INTO v_proximo;
    ELSE
        UPDATE kavro_fin.banco SET numero_boleto = COALESCE(numero_boleto, 0) + 1
         WHERE codigo_banco = v_banco
        RETURNING numero_boleto INTO v_proximo;
    END IF;
    IF v_proximo IS NULL THEN
        RAISE EXCEPTION 'Não há numeração de boleto para o banco % do título %.', v_banco, p_sequencial_titulo_receber;
    END IF;
    SELECT COALESCE(prefixo_boleto, '') INTO v_prefixo FROM kavro_fin.conta_corrente
     WHERE sequencial_conta_corrente = v_conta;
    -- Whole length of the nosso número each bank's boleto carries.
    v_tamanho := CASE v_banco
        WHEN 1   THEN CASE WHEN length(COALESCE(v_prefixo, '')) = 7 THEN 17 ELSE 11 END
        WHEN 33  THEN 12
        WHEN 104 THEN 17
        WHEN 237 THEN 11
        WHEN 341 THEN 8
        WHEN 399 THEN 10
        WHEN 756 THEN 7
        ELSE 10 END;
    UPDATE kavro_fin.titulo_receber
       SET numero_titulo_banco = COALESCE(v_prefixo, '') ||
               lpad(v_proximo::text, GREATEST(v_tamanho - length(COALESCE(v_prefixo, '')), 1), '0')
     WHERE sequencial_titulo_receber = p_sequencial_titulo_receber;
END
$$;

