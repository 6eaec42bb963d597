-- Financial parameters of a company (libvaltrino_2): the parameters row, its
-- child registers, the reference tables their look-ups read, and demo rows.

-- Reference tables -------------------------------------------------------------------
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, ramo_atividade) VALUES
    (3, 'Trino Armazéns Gerais Ltda', 'Armazenagem'),
    (4, 'Cerealista Serra do Trino Ltda', 'Comércio de grãos')
ON CONFLICT (codigo_empresa) DO NOTHING;

-- A branch (codigo_empresa) of its head company (codigo_empresa_filial).
CREATE TABLE IF NOT EXISTS kavro_fis.filial (
    codigo_empresa        numeric(4) NOT NULL,
    codigo_empresa_filial numeric(4) NOT NULL,
    PRIMARY KEY (codigo_empresa, codigo_empresa_filial)
);
INSERT INTO kavro_fis.filial VALUES (3, 1) ON CONFLICT DO NOTHING;

CREATE TABLE IF NOT EXISTS kavro_fis.conta_contabil (codigo_conta_contabil numeric(10) PRIMARY KEY);
ALTER TABLE kavro_fis.conta_contabil
    ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4),
    ADD COLUMN IF NOT EXISTS conta          varchar(30),
    ADD COLUMN IF NOT EXISTS descricao      varchar(100),
    ADD COLUMN IF NOT EXISTS conta_pai      numeric(10);

-- Number of accounts below an account (0: a last-level account).
CREATE OR REPLACE FUNCTION kavro_fis.pkg_conta_contabil__possui_filhos(p_conta numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT count(*)::numeric FROM kavro_fis.conta_contabil WHERE conta_pai = p_conta
$$;

INSERT INTO kavro_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, conta_pai) VALUES
    (1000, 1, '3.1',       'Receitas financeiras', NULL),
    (1001, 1, '3.1.01',    'Juros recebidos', 1000),
    (1002, 1, '3.1.02',    'Multas recebidas', 1000),
    (1003, 1, '4.1',       'Despesas financeiras', NULL),
    (1004, 1, '4.1.01',    'Juros pagos', 1003),
    (1005, 1, '4.1.02',    'Descontos concedidos', 1003),
    (1006, 3, '4.1.09',    'Descontos obtidos filial', NULL),
    (1007, 2, '3.1.01',    'Juros recebidos transporte', NULL),
    (1008, 1, '1.1.01',    'Caixa', NULL)
ON CONFLICT DO NOTHING;

CREATE TABLE IF NOT EXISTS kavro_fin.especie_titulo (sequencial_especie_titulo numeric(6) PRIMARY KEY);
ALTER TABLE kavro_fin.especie_titulo
    ADD COLUMN IF NOT EXISTS codigo_especie varchar(5),
    ADD COLUMN IF NOT EXISTS descricao      varchar(60);
INSERT INTO kavro_fin.especie_titulo VALUES
    (1, 'DM', 'Duplicata mercantil'),
    (2, 'CH', 'Cheque'),
    (3, 'NP', 'Nota promissória'),
    (4, 'CV', 'Conversão'),
    (5, 'DP', 'Diferença de pagamento')
ON CONFLICT DO NOTHING;

CREATE TABLE IF NOT EXISTS kavro_fin.historico_bancario (codigo_historico_bancario numeric(6) PRIMARY KEY);
ALTER TABLE kavro_fin.historico_bancario ADD COLUMN IF NOT EXISTS descricao varchar(60);
INSERT INTO kavro_fin.historico_bancario VALUES
    (10, 'Depósito'), (11, 'Troco de cheque'), (12, 'Acordo comercial')
ON CONFLICT DO NOTHING;

CREATE TABLE IF NOT EXISTS kavro_fin.tipo_baixa (codigo_tipo_baixa numeric(6) PRIMARY KEY);
ALTER TABLE kavro_fin.tipo_baixa
    ADD COLUMN IF NOT EXISTS descricao              varchar(60),
    ADD COLUMN IF NOT EXISTS tipo                   varchar(1),
    ADD COLUMN IF NOT EXISTS receber                numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS pagar                  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS gerar_estorno_comissao numeric(1) DEFAULT 0;
INSERT INTO kavro_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo, receber, pagar, gerar_estorno_comissao) VALUES
    (1, 'Baixa bancária a receber', 'B', 1, 0, 0),
    (2, 'Cancelamento a pagar', 'N', 0, 1, 0),
    (3, 'Devolução integral', 'D', 0, 0, 0),
    (4, 'Conversão de boleto', 'V', 1, 0, 0),
    (5, 'Desconto de duplicata', 'N', 1, 0, 0),
    (6, 'Desconto factoring especial', 'N', 1, 0, 0),
    (7, 'Jurídico', 'J', 1, 0, 1)
ON CONFLICT DO NOTHING;

CREATE TABLE IF NOT EXISTS kavro_fin.instrucao_cobranca (codigo_instrucao_cobranca numeric(6) PRIMARY KEY);
ALTER TABLE kavro_fin.instrucao_cobranca
    ADD COLUMN IF NOT EXISTS descricao              varchar(60),
    ADD COLUMN IF NOT EXISTS atualiza_titulo        numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS campo_modificacao      varchar(1),
    ADD COLUMN IF NOT EXISTS tipo_modificacao       varchar(1),
    ADD COLUMN IF NOT EXISTS visivel_titulo_receber numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS tipo_complemento       varchar(1),
    ADD COLUMN IF NOT EXISTS complemento            varchar(60);
INSERT INTO kavro_fin.instrucao_cobranca
    (codigo_instrucao_cobranca, descricao, atualiza_titulo, campo_modificacao, tipo_modificacao, visivel_titulo_receber) VALUES
    (1, 'Protestar', 0, NULL, NULL, 1),
    (2, 'Pedido de baixa', 0, NULL, NULL, 1),
    (3, 'Alteração de vencimento', 1, 'D', 'U', 1),
    (4, 'Alteração de vencimento original', 1, 'O', 'U', 1),
    (5, 'Abatimento', 0, NULL, NULL, 1)
ON CONFLICT DO NOTHING;

-- Whether the session's user may use an instruction.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_instrucao_cobranca__permissao_usuario(p_instrucao numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT 1::numeric $$;

CREATE TABLE IF NOT EXISTS kavro_ven.parametros (codigo_empresa numeric(4) PRIMARY KEY);
ALTER TABLE kavro_ven.parametros ADD COLUMN IF NOT EXISTS codigo_instrucao_cancelamento numeric(6);
INSERT INTO kavro_ven.parametros VALUES (1, 2) ON CONFLICT DO NOTHING;

CREATE TABLE IF NOT EXISTS kavro_ger.empenho (codigo_empenho varchar(30) PRIMARY KEY);
ALTER TABLE kavro_ger.empenho
    ADD COLUMN IF NOT EXISTS descricao               varchar(100),
    ADD COLUMN IF NOT EXISTS ativo                   numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS tipo_empenho_financeiro numeric(1) DEFAULT 1;
INSERT INTO kavro_ger.empenho VALUES
    ('4.1.01', 'Juros pagos', 1, 1),
    ('4.1.09', 'Descontos obtidos filial', 1, 1),
    ('500', 'Manutenção de frota', 1, 1),
    ('501', 'Empenho inativo', 0, 1),
    ('502', 'Empenho não financeiro', 1, 0)
ON CONFLICT DO NOTHING;

CREATE TABLE IF NOT EXISTS kavro_fin.ocorrencia_pagar (id_ocorrencia_pagar numeric(6) PRIMARY KEY);
ALTER TABLE kavro_fin.ocorrencia_pagar
    ADD COLUMN IF NOT EXISTS descricao         varchar(60),
    ADD COLUMN IF NOT EXISTS tipo_complemento  varchar(1),
    ADD COLUMN IF NOT EXISTS campo_modificacao varchar(1);
INSERT INTO kavro_fin.ocorrencia_pagar VALUES
    (1, 'Adiantamento a fornecedor', NULL, NULL),
    (2, 'Prorrogação para dia fixo', 'D', 'D')
ON CONFLICT DO NOTHING;

CREATE TABLE IF NOT EXISTS kavro_ger.objeto_custo (codigo_objeto_custo numeric(8) PRIMARY KEY);
ALTER TABLE kavro_ger.objeto_custo
    ADD COLUMN IF NOT EXISTS descricao varchar(60),
    ADD COLUMN IF NOT EXISTS ativo     numeric(1) DEFAULT 1;
INSERT INTO kavro_ger.objeto_custo VALUES (100, 'Orçamento administrativo', 1) ON CONFLICT DO NOTHING;

CREATE TABLE IF NOT EXISTS kavro_fin.indice (codigo_indice numeric(6) PRIMARY KEY);
ALTER TABLE kavro_fin.indice ADD COLUMN IF NOT EXISTS descricao varchar(60);
INSERT INTO kavro_fin.indice VALUES (1, 'CDI'), (2, 'IPCA') ON CONFLICT DO NOTHING;

ALTER TABLE kavro.auto_texto ADD COLUMN IF NOT EXISTS nome varchar(100);
INSERT INTO kavro.processo_notificacao (id_processo_notificacao, descricao, remetente_default) VALUES
    (9, 'Aprovação financeira', 'financeiro@quorvane.com.br')
ON CONFLICT DO NOTHING;
INSERT INTO kavro.auto_texto (id_auto_texto, assunto, mensagem, id_processo_notificacao, nome) VALUES
    (90, 'Título reprovado', 'O título <NUMERO_TITULO> foi reprovado.', 9, 'Reprovação de título')
ON CONFLICT DO NOTHING;
UPDATE kavro.auto_texto SET nome = assunto WHERE nome IS NULL;

CREATE TABLE IF NOT EXISTS kavro_fin.factoring (codigo_factoring numeric(6) PRIMARY KEY);
ALTER TABLE kavro_fin.factoring ADD COLUMN IF NOT EXISTS razao_social varchar(100);
INSERT INTO kavro_fin.factoring VALUES
    (1, 'Fomento Mercantil Trino Ltda'), (2, 'Capital Giro Factoring S.A.')
ON CONFLICT DO NOTHING;

-- Employees with a database login (the authorising users' look-up).
INSERT INTO kavro_rh.funcionario (codigo_funcionario, username) VALUES
    (9302, 'BRUNO'), (9303, 'CARLA')
ON CONFLICT DO NOTHING;
UPDATE kavro_rh.funcionario SET nome = initcap(username) WHERE nome IS NULL AND username IS NOT NULL;

ALTER TABLE kavro.config_kavro ADD COLUMN IF NOT EXISTS plano_contas_unificado numeric(1) DEFAULT 0;

-- The receivables package's form of a title number: number, separator and the
-- instalment zero-filled to the format's width; empty when the format is not
-- made of 9s only. Arguments: company, title number, instalment, separator, format.
-- With neither separator nor format given, the company's own
-- (SEPARADOR_SUFIXO_PARCELA, FORMATO_SUFIXO_PARCELA) are used.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__formatanumerotituloreceber(
    e numeric, n varchar, p numeric, s varchar, f varchar)
RETURNS varchar LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_s varchar := s;
    v_f varchar := f;
    v_p varchar;
BEGIN
    IF COALESCE(v_s, '') = '' AND COALESCE(v_f, '') = '' THEN
        SELECT separador_sufixo_parcela, formato_sufixo_parcela INTO v_s, v_f
          FROM kavro_fin.parametros WHERE codigo_empresa = e;
    END IF;
    IF v_f !~ '^9{1,3}$' THEN
        RETURN NULL;
    END IF;
    -- The counter is never cut to the format's width (5001 under "999" stays 5001),
    -- and a number without prefix is the counter alone, without a separator.
    v_p := lpad(p::bigint::text, greatest(length(v_f), length(p::bigint::text)), '0');
    RETURN CASE WHEN COALESCE(n, '') = '' THEN v_p ELSE n || COALESCE(v_s, '') || v_p END;
END
$$;

-- The parameters row --------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_parametros START 100;
CREATE TABLE IF NOT EXISTS kavro_fin.parametros (
    id_parametro                   numeric(10) PRIMARY KEY,
    codigo_empresa                 numeric(4) NOT NULL,
    -- payables settlement
    pag_acrescimo1 numeric(10), pag_acrescimo2 numeric(10), pag_desconto1 numeric(10), pag_desconto2 numeric(10),
    pag_acrescimo1_multa numeric(1), pag_acrescimo2_multa numeric(1),
    pag_acrescimo1_mora numeric(1), pag_acrescimo2_mora numeric(1),
    pag_acrescimo1_outros numeric(1), pag_acrescimo2_outros numeric(1),
    pag_desconto1_desconto_ate numeric(1), pag_desconto2_desconto_ate numeric(1),
    pag_desconto1_desconto_diario numeric(1), pag_desconto2_desconto_diario numeric(1),
    pag_desconto1_abatimento numeric(1), pag_desconto2_abatimento numeric(1),
    pag_acrescimo1_permite_valor numeric(1), pag_acrescimo2_permite_valor numeric(1),
    pag_desconto1_permite_valor numeric(1), pag_desconto2_permite_valor numeric(1),
    pag_acrescimo1_permite_conta numeric(1), pag_acrescimo2_permite_conta numeric(1),
    pag_desconto1_permite_conta numeric(1), pag_desconto2_permite_conta numeric(1),
    -- receivables settlement
    rec_acrescimo1 numeric(10), rec_acrescimo2 numeric(10), rec_desconto1 numeric(10), rec_desconto2 numeric(10),
    rec_acrescimo1_multa numeric(1), rec_acrescimo2_multa numeric(1),
    rec_acrescimo1_mora numeric(1), rec_acrescimo2_mora numeric(1),
    rec_desconto1_desconto_ate numeric(1), rec_desconto2_desconto_ate numeric(1),
    rec_abate_comissao_desc1 numeric(1), rec_abate_comissao_desc2 numeric(1),
    rec_acrescimo1_permite_valor numeric(1), rec_acrescimo2_permite_valor numeric(1),
    rec_desconto1_permite_valor numeric(1), rec_desconto2_permite_valor numeric(1),
    rec_acrescimo1_permite_conta numeric(1), rec_acrescimo2_permite_conta numeric(1),
    rec_desconto1_permite_conta numeric(1), rec_desconto2_permite_conta numeric(1),
    rec_desconto1_abatimento numeric(1), rec_desconto2_abatimento numeric(1),
    conta_juros_boleto numeric(10),
    -- settlement behaviour
    valor_limite_cobranca numeric(15,2), agrupar_fornecedor_liquidacao numeric(1), liquida_varios_cheques numeric(1),
    utiliza_liberacao_pagamento numeric(1), bloquea_pagamento_valor_maior numeric(1),
    permite_pagamento_antecipado numeric(1), utiliza_empresa_local_cc numeric(1),
    aprovacao_liq_cancel_pagar numeric(1), aprovacao_liq_cancel_receber numeric(1),
    id_auto_texto_reprova_pagar numeric(8), id_auto_texto_reprova_receber numeric(8),
    especie_titulo_conversao numeric(6), especie_titulo_promissoria numeric(6),
    codigo_historico_troco_cheque numeric(6), data_identificacao_ci varchar(1),
    gerar_instrucao_baixa_banco numeric(1), codigo_instrucao_baixa_banco numeric(6),
    utiliza_compensacao_financeira numeric(1),
    -- commercial agreements
    codigo_tipo_baixa_acordo numeric(6), codigo_tipo_baixa_ac_pagar numeric(6),
    historico_bancario_acordo numeric(6), historico_bancario_ac_pagar numeric(6),
    conta_corrente_acordo numeric(10), conta_corrente_ac_pagar numeric(10),
    tolerancia_acordo numeric(15,2), tolerancia_ac_pagar numeric(15,2),
    -- collection instructions
    codigo_instrucao_cobranca numeric(6), codigo_instrucao_parcial numeric(6), codigo_instrucao_integral numeric(6),
    instrucao_parcial_deposito numeric(6), instrucao_integral_deposito numeric(6), codigo_bonificacao numeric(6),
    classificacao_sem_envio numeric(6), classificacao_com_envio numeric(6),
    devolucao_outra_venda_s_envio numeric(6), devolucao_outra_venda_c_envio numeric(6),
    conv_altera_vencimentodesativa numeric(1), conv_cod_instrucao_vencimento numeric(6),
    conv_cod_instrucao_vctoriginal numeric(6), instrucao_abatimento_cobranca numeric(6),
    -- write-off types and species
    tipo_baixa_juridico numeric(6), tipo_baixa_perda_mercantil numeric(6), codigo_baixa_dev_integral numeric(6),
    tipo_baixa_complemento_boleto numeric(6), tipo_baixa_desconto_duplicata numeric(6),
    sequencial_especie_cheque numeric(6), imprimir_valor_extenso numeric(1), especie_titulo_rec_dif_pgto numeric(6),
    filtro_especie_titulo varchar(500), necessita_agente numeric(1), obrigatorio_objeto_custo numeric(1),
    objeto_custo_orcamento numeric(8), obrig_aprov_receber_manuais numeric(1), id_auto_texto_reprova numeric(8),
    codigo_especie_cobranca numeric(1), juros_mora numeric(1),
    -- payables
    empenho_conversao_pagar varchar(30), data_inicio_ocorrencia_pagar date, ocorrencia_adiantamento numeric(6),
    emite_aviso_saldo_adiantamento numeric(1), codigo_empresa_local_tit_pagar numeric(4),
    produto_financeiro_cod_indice numeric(6), altera_titulo_pagar numeric(1), dias_minimo_vencimento numeric(4),
    dias_vencimento_futuro_pagar numeric(4), dias_vencimento_futuro_receber numeric(4),
    prorrogacao_vencimento_pagar numeric(1), concatena_desc_itens_obs_tit numeric(1),
    utiliza_ctrl_vecto_dias_fixos numeric(1), ocorrencia_pagar_dias_fixos numeric(6),
    vencimento_comissao_a_liberar numeric(4), vencimento_comissao_liberada numeric(4),
    considera_desconto_titulo numeric(1),
    -- financial approval
    qtde_aprovacao_financeira numeric(1), habilita_nao_aprovar numeric(1), aprova_titulo_fechamento_nota numeric(1),
    permite_aprovacao_criador numeric(1), aprova_titulo_vencido numeric(1),
    -- customers, credit and receivables
    percentual_mora_diaria numeric(9,4), data_inicio_historico_cliente date, dia_inicio_historico_cliente numeric(5),
    data_fim_historico_cliente date, dia_fim_historico_cliente numeric(5), utiliza_cisp numeric(1),
    solicita_motivo_alt_limite_cre numeric(1), prazo_avaliacao_credito numeric(4),
    separador_sufixo_parcela varchar(2), formato_sufixo_parcela varchar(3), utiliza_indice_futuro numeric(1),
    dias_futuro_movimentacao numeric(4), id_auto_texto_inadimplencia numeric(8),
    boavista_cliente varchar(30), boavista_usuario varchar(30), boavista_prefixo varchar(10),
    -- banking and cash flow
    forma_saldo_sem_cheque_pre varchar(1), bloquear_alteracao_extrato_imp numeric(1), saldo_manual_fluxo numeric(1),
    incluir_titulo_pendente_fluxo numeric(1), ip_webservice_fluxo_caixa varchar(60),
    porta_webservice_fluxo_caixa numeric(6), usuario_webservice_fluxo_caixa varchar(60),
    senha_webservice_fluxo_caixa varchar(100),
    -- written with the row, not shown
    imprime_boleto_laser numeric(1), imprime_comprovante_entrega numeric(1), enviar_email_boleto numeric(1),
    tipo_desconto_cobranca varchar(1), tipo_acrescimo_cobranca varchar(1), id_auto_texto numeric(8),
    sequencial_conta_corrente numeric(10), seq_conta_corrente_cheque numeric(10),
    -- selected only (page "Cobrança")
    banco_padrao numeric(4), codigo_historico numeric(6), codigo_tipo_baixa numeric(6),
    diretorio_remessa varchar(255), diretorio_retorno varchar(255),
    codigo_especie_cheque_troca numeric(6), codigo_historico_cheque_troca numeric(6)
);
-- Every reader takes "the" row of its company: one row per company.
CREATE UNIQUE INDEX IF NOT EXISTS uk_parametros_empresa ON kavro_fin.parametros (codigo_empresa);

-- Child registers ------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_parametros_dias_fixos_vecto;
CREATE TABLE IF NOT EXISTS kavro_fin.parametros_dias_fixos_vecto (
    id_parametros_dias_fixos_vecto numeric(10) PRIMARY KEY,
    codigo_empresa                 numeric(4) NOT NULL,
    dia_vecto                      numeric(2) NOT NULL,
    UNIQUE (codigo_empresa, dia_vecto)
);

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_usuarios_autoriza_vecto;
CREATE TABLE IF NOT EXISTS kavro_fin.usuarios_autoriza_vencimento (
    id_usuarios_autoriza_vecto numeric(10) PRIMARY KEY,
    id_parametro               numeric(10) NOT NULL REFERENCES kavro_fin.parametros ON DELETE CASCADE,
    usuario                    varchar(30) NOT NULL
);

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_parametros_empenho;
CREATE TABLE IF NOT EXISTS kavro_fin.parametros_empenho (
    id_parametros_empenho  numeric(10) PRIMARY KEY,
    id_parametro           numeric(10) NOT NULL REFERENCES kavro_fin.parametros ON DELETE CASCADE,
    codigo_empenho         varchar(30),
    dias_minimo_vencimento numeric(4)
);

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_fechamento_comissao_frete;
CREATE TABLE IF NOT EXISTS kavro_fin.fechamento_comissao_frete (
    id_fechamento_comissao_frete numeric(10) PRIMARY KEY,
    codigo_empresa               numeric(4) NOT NULL,
    tipo                         varchar(2) NOT NULL CHECK (tipo IN ('FC', 'FV', 'CC', 'CV')),
    dia_inicial_periodo          numeric(2),
    dia_final_periodo            numeric(2),
    dia_exibir_fluxo             numeric(2),
    mes_exibir_fluxo             varchar(1) CHECK (mes_exibir_fluxo IN ('A', 'P')),
    id_entidade                  numeric(10)
);

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_desconto_duplicata_factorin;
CREATE TABLE IF NOT EXISTS kavro_fin.desconto_duplicata_factoring (
    id_desconto_duplicata_factorin numeric(10) PRIMARY KEY,
    id_parametro                   numeric(10) NOT NULL REFERENCES kavro_fin.parametros ON DELETE CASCADE,
    codigo_factoring               numeric(6) NOT NULL,
    tipo_baixa                     numeric(6) NOT NULL,
    UNIQUE (id_parametro, codigo_factoring)
);

-- Copies one closing exception to another entity, refusing a period that
-- overlaps one the entity already has for the same company and kind.
CREATE OR REPLACE FUNCTION kavro_fin.copiar_excecao_fechamento(p_id numeric, p_id_entidade numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    r kavro_fin.fechamento_comissao_frete%ROWTYPE;
BEGIN
    SELECT * INTO STRICT r FROM kavro_fin.fechamento_comissao_frete WHERE id_fechamento_comissao_frete = p_id;
    IF EXISTS (SELECT 1 FROM kavro_fin.fechamento_comissao_frete f
                WHERE f.codigo_empresa = r.codigo_empresa
                  AND f.tipo = r.tipo
                  AND COALESCE(f.id_entidade, 0) = COALESCE(p_id_entidade, 0)
                  AND ((r.dia_inicial_periodo BETWEEN f.dia_inicial_periodo AND f.dia_final_periodo)
                    OR (r.dia_final_periodo BETWEEN f.dia_inicial_periodo AND f.dia_final_periodo)
                    OR (r.dia_inicial_periodo < f.dia_inicial_periodo AND r.dia_final_periodo > f.dia_final_periodo))) THEN
        RAISE EXCEPTION 'ORA-20001: Fechamento de Comissão já cadastrado para este período, empresa, entidade e tipo!!'
            USING ERRCODE = 'P0001';
    END IF;
    INSERT INTO kavro_fin.fechamento_comissao_frete
        (id_fechamento_comissao_frete, codigo_empresa, tipo, dia_inicial_periodo, dia_final_periodo,
         dia_exibir_fluxo, mes_exibir_fluxo, id_entidade)
    VALUES (nextval('kavro_fin.sq_fechamento_comissao_frete'), r.codigo_empresa, r.tipo, r.dia_inicial_periodo,
            r.dia_final_periodo, r.dia_exibir_fluxo, r.mes_exibir_fluxo, p_id_entidade);
END
$$;

-- Demo rows ------------------------------------------------------------------------------
INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, nome, ativa) VALUES
    (7001, 7001, 'Transportadora Rio Trino Ltda', 1),
    (7002, 7002, 'Representações Vale Norte', 1)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.parametros (
    id_parametro, codigo_empresa,
    pag_acrescimo1, pag_desconto1, rec_acrescimo1, rec_desconto1,
    pag_acrescimo1_multa, pag_acrescimo2_multa, pag_acrescimo1_mora, pag_acrescimo2_mora,
    pag_acrescimo1_outros, pag_acrescimo2_outros, pag_desconto1_desconto_ate, pag_desconto2_desconto_ate,
    pag_desconto1_desconto_diario, pag_desconto2_desconto_diario, pag_desconto1_abatimento, pag_desconto2_abatimento,
    pag_acrescimo1_permite_valor, pag_acrescimo2_permite_valor, pag_desconto1_permite_valor, pag_desconto2_permite_valor,
    pag_acrescimo1_permite_conta, pag_acrescimo2_permite_conta, pag_desconto1_permite_conta, pag_desconto2_permite_conta,
    rec_acrescimo1_multa, rec_acrescimo2_multa, rec_acrescimo1_mora, rec_acrescimo2_mora,
    rec_desconto1_desconto_ate, rec_desconto2_desconto_ate, rec_abate_comissao_desc1, rec_abate_comissao_desc2,
    rec_acrescimo1_permite_valor, rec_acrescimo2_permite_valor, rec_desconto1_permite_valor, rec_desconto2_permite_valor,
    rec_acrescimo1_permite_conta, rec_acrescimo2_permite_conta, rec_desconto1_permite_conta, rec_desconto2_permite_conta,
    valor_limite_cobranca, agrupar_fornecedor_liquidacao, liquida_varios_cheques, utiliza_liberacao_pagamento,
    bloquea_pagamento_valor_maior, permite_pagamento_antecipado, utiliza_empresa_local_cc, data_identificacao_ci,
    gerar_instrucao_baixa_banco, utiliza_compensacao_financeira, conv_altera_vencimentodesativa, imprimir_valor_extenso,
    necessita_agente, obrigatorio_objeto_custo, obrig_aprov_receber_manuais, data_inicio_ocorrencia_pagar,
    altera_titulo_pagar, dias_minimo_vencimento, dias_vencimento_futuro_pagar, dias_vencimento_futuro_receber,
    prorrogacao_vencimento_pagar, concatena_desc_itens_obs_tit, utiliza_ctrl_vecto_dias_fixos, considera_desconto_titulo,
    qtde_aprovacao_financeira, habilita_nao_aprovar, aprova_titulo_fechamento_nota, permite_aprovacao_criador,
    aprova_titulo_vencido, solicita_motivo_alt_limite_cre, separador_sufixo_parcela, formato_sufixo_parcela,
    forma_saldo_sem_cheque_pre, bloquear_alteracao_extrato_imp, saldo_manual_fluxo, incluir_titulo_pendente_fluxo,
    imprime_boleto_laser, imprime_comprovante_entrega, enviar_email_boleto, tipo_desconto_cobranca, tipo_acrescimo_cobranca,
    percentual_mora_diaria, sequencial_especie_cheque, codigo_especie_cobranca, juros_mora,
    ip_webservice_fluxo_caixa, porta_webservice_fluxo_caixa, usuario_webservice_fluxo_caixa, senha_webservice_fluxo_caixa)
VALUES
    (1, 1, 1004, 1005, 1001, NULL,
     1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     15.00, 0, 0, 0, 0, 0, 0, 'E', 0, 0, 0, 0, 0, 0, 0, DATE '2026-01-02',
     1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, '-', '999',
     'V', 0, 0, 1, 0, 0, 1, 'D', 'A',
     0.0333, 2, 1, 0,
     '10.0.0.15', 8080, 'fluxo', 'demo-fluxo-senha'),
    (2, 2, NULL, NULL, 1007, NULL,
     1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     0, 0, 0, 0, 0, 0, 0, 'E', 0, 0, 0, 0, 0, 0, 0, DATE '2026-03-01',
     1, 3, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 1, 0, '/', '99',
     'C', 0, 0, 1, 0, 0, 0, 'D', 'A',
     NULL, NULL, 0, 1,
     NULL, NULL, NULL, NULL)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.usuarios_autoriza_vencimento VALUES (1, 1, 'BRUNO') ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.parametros_empenho VALUES (1, 1, '500', 5) ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.parametros_dias_fixos_vecto VALUES (1, 1, 10), (2, 1, 25) ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.fechamento_comissao_frete VALUES
    (1, 1, 'FC', 1, 15, 20, 'A', NULL),
    (2, 1, 'FV', 1, 31, 10, 'P', NULL),
    (3, 1, 'FC', 1, 10, 15, 'A', 7001)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.desconto_duplicata_factoring VALUES (1, 1, 1, 6) ON CONFLICT DO NOTHING;
SELECT setval('kavro_fin.sq_parametros_dias_fixos_vecto', 100);
SELECT setval('kavro_fin.sq_usuarios_autoriza_vecto', 100);
SELECT setval('kavro_fin.sq_parametros_empenho', 100);
SELECT setval('kavro_fin.sq_fechamento_comissao_frete', 100);
SELECT setval('kavro_fin.sq_desconto_duplicata_factorin', 100);
