-- The employee role of an entity: the employee row (one per company that
-- employs the person, TIPO 'PR'), its allowed companies, subordinates, cost
-- objects and digital files, and the user rights the row lends to the
-- database user named in USERNAME.

-- The columns of the employee row, as one table: name and type. Columns that
-- earlier files added keep their definition (ADD COLUMN IF NOT EXISTS).
DO $$
DECLARE c record;
BEGIN
    FOR c IN SELECT * FROM (VALUES
        -- Identity and links
        ('codigo_empresa',                 'numeric(4)'),
        ('codigo_re',                      'numeric(10)'),
        ('codigo_objeto_custo',            'numeric(8)'),
        ('conta_contabil',                 'numeric(10)'),
        ('referencia_numerica',            'numeric(6)'),
        ('codigo_funcao',                  'numeric(6)'),
        -- Documents
        ('orgao_emissor_rg',               'varchar(20)'),
        ('data_emissao_rg',                'date'),
        ('uf_emissao_rg',                  'char(2)'),
        ('cnh',                            'varchar(20)'),
        ('data_validade_cnh',              'date'),
        ('id_seguradora',                  'numeric(6)'),
        ('codigo_seguro',                  'varchar(30)'),
        ('data_vigencia_seguro',           'date'),
        -- Industrial maintenance costs
        ('custo_hora_normal',              'numeric(15,2)'),
        ('custo_hora_extra',               'numeric(15,2)'),
        ('custo_hora_terceiro',            'numeric(15,2)'),
        -- Personal data kept with the row
        ('numero_carteira_trabalho',       'varchar(20)'),
        ('serie_carteira_trabalho',        'varchar(10)'),
        ('data_emissao_carteira',          'date'),
        ('uf_emissao_carteira',            'char(2)'),
        ('nome_pai',                       'varchar(100)'),
        ('local_nascimento',               'varchar(60)'),
        ('uf_nascimento',                  'char(2)'),
        ('numero_carteira_reservista',     'varchar(20)'),
        ('categoria_reservista',           'varchar(10)'),
        ('titulo_eleitor',                 'varchar(20)'),
        ('zona_titulo_eleitor',            'varchar(10)'),
        ('secao_titulo_eleitor',           'varchar(10)'),
        ('data_chegada',                   'date'),
        ('casado_brasileiro',              'numeric(1)'),
        ('naturalizado',                   'numeric(1)'),
        ('nome_conjuge',                   'varchar(100)'),
        ('sexo',                           'char(1)'),
        ('grupo_sanguineo',                'varchar(5)'),
        ('deficiente_fisico',              'numeric(1)'),
        ('tipo_deficiencia',               'numeric(1)'),
        ('numero_registro',                'varchar(20)'),
        ('numero_chapeira',                'varchar(20)'),
        ('numero_cartao',                  'varchar(20)'),
        ('numero_folha',                   'varchar(20)'),
        ('conta_fgts',                     'varchar(20)'),
        ('codigo_banco_fgts',              'numeric(4)'),
        ('codigo_agencia_fgts',            'varchar(10)'),
        ('digito_agencia_fgts',            'varchar(2)'),
        ('digito_conta_fgts',              'varchar(3)'),
        ('id_tipo_aviso',                  'numeric(6)'),
        ('id_causa_demissao',              'numeric(6)'),
        ('id_caged_demissao',              'numeric(6)'),
        ('data_aviso_previo',              'date'),
        -- Written by the insert only
        ('tipo_funcionario',               'numeric(6)'),
        ('codigo_estabelecimento',         'numeric(6)'),
        ('codigo_secao',                   'numeric(6)'),
        ('gerente_vendas',                 'numeric(1)'),
        ('apontamento_bis',                'numeric(1)'),
        ('motivo_demissao',                'varchar(100)'),
        ('salario',                        'numeric(15,2)'),
        ('alterar_financeiro_matricula',   'numeric(1)'),
        -- Photo and signature
        ('foto',                           'bytea'),
        ('nome_arquivo_foto',              'varchar(30)'),
        ('assinatura',                     'bytea'),
        -- User rights: modes
        ('aprovacao_pedido',               'numeric(1)'),
        ('modo_alteracao_comissao',        'numeric(1)'),
        ('aprovacao_modo',                 'char(1)'),
        ('liberacao_modo',                 'char(1)'),
        ('modo_emissao_documento_edoc',    'char(1)'),
        ('aprovacao_orcamento',            'char(1)'),
        -- User rights: 1 allowed, 0 not ("Vendas")
        ('visualizar_regioes',             'numeric(1)'),
        ('liberar_venda',                  'numeric(1)'),
        ('liberar_desconto',               'numeric(1)'),
        ('visualizar_pedidos',             'numeric(1)'),
        ('alterar_pedidos',                'numeric(1)'),
        ('desbloqueio_tabela_preco',       'numeric(1)'),
        ('cancelar_pedido',                'numeric(1)'),
        ('alterar_regiao_venda',           'numeric(1)'),
        ('observacao_sigilosa',            'numeric(1)'),
        ('permite_visualizar_comissao',    'numeric(1)'),
        ('visualiza_frete_pedido',         'numeric(1)'),
        ('visualiza_perc_limite_pedido',   'numeric(1)'),
        ('altera_pedido_aprovado',         'numeric(1)'),
        ('permite_desativar_validacao',    'numeric(1)'),
        ('visualiza_pedidos_usuario',      'numeric(1)'),
        ('libera_pedido_sem_sintegra',     'numeric(1)'),
        ('permite_incluir_agente',         'numeric(1)'),
        ('permite_cliente_dev_romaneio',   'numeric(1)'),
        ('libera_carregamento_divergente', 'numeric(1)'),
        ('permite_liberar_carga_exp',      'numeric(1)'),
        ('permite_prec_fora_fx_liberacao', 'numeric(1)'),
        ('permite_liberar_preco_venda',    'numeric(1)'),
        ('permite_reabrir_pedido',         'numeric(1)'),
        ('permite_gerar_rom_tela_pedido',  'numeric(1)'),
        ('permite_desativar_cota',         'numeric(1)'),
        ('verifica_estoque',               'numeric(1)'),
        -- "Financeiro"
        ('visualizar_titulo_pagar',        'numeric(1)'),
        ('visualizar_titulo_receber',      'numeric(1)'),
        ('alterar_titulo',                 'numeric(1)'),
        ('alterar_parametro_financeiro',   'numeric(1)'),
        ('aprovacao_pagamento',            'numeric(1)'),
        ('libera_titulo_aprovacao',        'numeric(1)'),
        ('liberar_bloqueios',              'numeric(1)'),
        ('alterar_movimento_bancario',     'numeric(1)'),
        ('alterar_data_base_liquidacao',   'numeric(1)'),
        ('alterar_distribuicao',           'numeric(1)'),
        ('permite_desfazer_remessa_banc',  'numeric(1)'),
        ('permite_excluir_instrucoes',     'numeric(1)'),
        ('permite_excluir_ocorrencia',     'numeric(1)'),
        ('permite_excluir_distrib_fin',    'numeric(1)'),
        ('permite_alterar_conta_bancario', 'numeric(1)'),
        ('cancelar_liquidacao',            'numeric(1)'),
        ('ajustar_limite_cliente',         'numeric(1)'),
        ('perm_ajustar_limite_congelado',  'numeric(1)'),
        ('permite_bloq_manual_cliente',    'numeric(1)'),
        -- "Estoque"
        ('liberar_expedicao',              'numeric(1)'),
        ('excluir_requisicao',             'numeric(1)'),
        ('permite_expedicao_manual',       'numeric(1)'),
        ('visualiza_peso_conta_corrente',  'numeric(1)'),
        ('permite_alterar_conta_corrente', 'numeric(1)'),
        ('visualiza_criterio_expedicao',   'numeric(1)'),
        ('alterar_empenho_solicit_compra', 'numeric(1)'),
        ('permite_prorrogar_entr_venc',    'numeric(1)'),
        ('permite_alterar_requisicao',     'numeric(1)'),
        ('req_todos_prod_almoxarifado',    'numeric(1)'),
        ('permite_estorno_expedicao',      'numeric(1)'),
        ('permite_reabrir_req_produto',    'numeric(1)'),
        ('permite_estorno_fech_expedicao', 'numeric(1)'),
        ('codbar_manual_expedicao',        'numeric(1)'),
        ('codbar_manual_dev_fisica',       'numeric(1)'),
        ('liberar_requisicao_bloqueada',   'numeric(1)'),
        -- "Produção"
        ('imprimir_etiqueta_desossa',      'numeric(1)'),
        ('imprimir_etiqueta_miudos',       'numeric(1)'),
        ('imprimir_etiqueta_tendal',       'numeric(1)'),
        ('utiliza_peso_padrao',            'numeric(1)'),
        ('encerrar_ordem_producao',        'numeric(1)'),
        ('permite_alterar_tara_produto',   'numeric(1)'),
        ('permite_pesagem_desossa_manual', 'numeric(1)'),
        ('pesagem_desossa_leitor',         'numeric(1)'),
        ('pesagem_desossa_manual',         'numeric(1)'),
        ('imprimir_etiqueta_embutidos',    'numeric(1)'),
        ('permite_pesagem_quarteio_man',   'numeric(1)'),
        ('imprimir_etiq_industrializado',  'numeric(1)'),
        ('permitir_pesagem_desossa_aut',   'numeric(1)'),
        ('permite_reimpressao_etiquetas',  'numeric(1)'),
        ('permite_imp_etq_man_brinco',     'numeric(1)'),
        ('pesagem_produto_manual',         'numeric(1)'),
        ('permite_alterar_data_impressa',  'numeric(1)'),
        ('permite_alterar_lote_imp_eqta',  'numeric(1)'),
        ('solicita_senha_altera_lote',     'numeric(1)'),
        ('permite_impressao_2_via',        'numeric(1)'),
        ('permite_montar_pallet_misto',    'numeric(1)'),
        ('permite_digit_manual_cracha',    'numeric(1)'),
        ('permite_enderecamento_manual',   'numeric(1)'),
        ('permite_reorganizar_seq_abate',  'numeric(1)'),
        -- "Patrimônio", "Folha Pagamento", "NFe", "CTe"
        ('visualiza_bens_patrimoniais',    'numeric(1)'),
        ('visualiza_bens_equipamentos',    'numeric(1)'),
        ('visualiza_bens_veiculos',        'numeric(1)'),
        ('permite_cancelar_calculo_rh',    'numeric(1)'),
        ('permite_alterar_parametros_nfe', 'numeric(1)'),
        ('permite_operacao_emissor_nfe',   'numeric(1)'),
        ('alterar_nota_saida',             'numeric(1)'),
        ('alterar_valor_nota',             'numeric(1)'),
        ('cte_permitir_faturar',           'numeric(1)'),
        -- "Matéria-Prima"
        ('permissao_ordem_compra_gado',    'numeric(1)'),
        ('liberar_acerto',                 'numeric(1)'),
        ('imprimir_pesagem_carcaca',       'numeric(1)'),
        ('permite_liberar_pes_carcaca',    'numeric(1)'),
        ('visualiza_rastreabilidade',      'numeric(1)'),
        ('permite_alterar_precos_lote',    'numeric(1)'),
        ('permite_acompanhar_peso_abate',  'numeric(1)'),
        ('permite_bloquear_propriedade',   'numeric(1)'),
        ('alterar_programa_bonus',         'numeric(1)'),
        ('permite_pesomanual_recebimento', 'numeric(1)'),
        ('permite_recepcionar_especie',    'numeric(1)'),
        ('alterar_valor_negociado',        'numeric(1)'),
        ('cancelar_ordem_compra_gado',     'numeric(1)'),
        ('altera_tab_desconto_gado',       'numeric(1)'),
        ('permite_baixa_carcaca_manual',   'numeric(1)'),
        ('permite_desfazer_frete_gado',    'numeric(1)'),
        ('permite_alterar_km_negociado',   'numeric(1)'),
        ('permite_desativar_pistola_aut',  'numeric(1)'),
        ('permite_encer_lote_acomp_abate', 'numeric(1)'),
        ('permite_pesagem_feto_manual',    'numeric(1)'),
        -- "Outros"
        ('peso_manual',                    'numeric(1)'),
        ('obriga_numero_caixa_recepcao',   'numeric(1)'),
        ('alterar_lancamento_contabil',    'numeric(1)'),
        ('imprime_recepcao_produto',       'numeric(1)'),
        ('liberar_requisicao_epi',         'numeric(1)'),
        ('encerrar_item_expedicao',        'numeric(1)'),
        ('permitir_pesagem_recepcao_aut',  'numeric(1)'),
        ('permite_estornar_recepcao',      'numeric(1)'),
        ('permite_efetivar_pre_cad_entid', 'numeric(1)'),
        ('permite_ajuste_tolerancia',      'numeric(1)'),
        ('permite_encerrar_romaneio_exp',  'numeric(1)'),
        ('permite_inf_qtde_ganchos_roman', 'numeric(1)'),
        ('permite_inf_qtde_pallet_roman',  'numeric(1)'),
        ('permite_bloquear_entidade',      'numeric(1)'),
        ('permite_desbloquear_entidade',   'numeric(1)'),
        ('permite_desfazer_dev_pedido',    'numeric(1)'),
        ('permite_fechamento_frete_venda', 'numeric(1)'),
        ('permite_alterar_tabela_pauta',   'numeric(1)'),
        ('alterar_valor_dev_nf_saida',     'numeric(1)'),
        ('permite_alterar_rom_integrado',  'numeric(1)'),
        ('permite_alterar_dados_seguro',   'numeric(1)'),
        -- Rights without a control on the window
        ('altera_balancao',                'numeric(1)'),
        ('permite_estornar_producao',      'numeric(1)'),
        ('estornar_producao_leitor',       'numeric(1)'),
        ('estornar_producao_manual',       'numeric(1)'),
        ('cte_permitir_lancar_desconto',   'numeric(1)')
    ) AS t(coluna, tipo) LOOP
        EXECUTE format('ALTER TABLE kavro_rh.funcionario ADD COLUMN IF NOT EXISTS %I %s', c.coluna, c.tipo);
    END LOOP;
END
$$;

-- Codes of employees: a person's first row takes the entity's id, later ones
-- the entity sequence; registration numbers may come from their own sequence.
CREATE SEQUENCE IF NOT EXISTS kavro_rh.sq_codigo_re START 1;
CREATE INDEX IF NOT EXISTS funcionario_entidade ON kavro_rh.funcionario (id_entidade, codigo_empresa, tipo);

ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS codigo_re_funcionario    char(1) DEFAULT 'S',
    ADD COLUMN IF NOT EXISTS codigo_funcao_motorista  numeric(6);
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS layout_exportacao_dados    numeric(2),
    ADD COLUMN IF NOT EXISTS obrigatorio_motorista_cte  numeric(1) DEFAULT 0;

-- Reference tables of the look-ups -------------------------------------------------------
CREATE TABLE IF NOT EXISTS kavro_rh.funcao (
    codigo_funcao  numeric(6) PRIMARY KEY,
    descricao      varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_fis.seguradora (
    id_seguradora  numeric(6) PRIMARY KEY,
    nome           varchar(100) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_mat.estado (
    uf    char(2) PRIMARY KEY,
    nome  varchar(60) NOT NULL
);
ALTER TABLE kavro_ger.objeto_custo ADD COLUMN IF NOT EXISTS classificacao varchar(30);
ALTER TABLE kavro_fis.conta_contabil ADD COLUMN IF NOT EXISTS ativa numeric(1) DEFAULT 1;

-- The level of a cost object in its classification ("1.02.003" is level 3).
CREATE OR REPLACE FUNCTION kavro_ger.pkg_objeto_custo_funcionario__nivel(p_classificacao varchar) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN COALESCE(p_classificacao, '') = '' THEN 1
                ELSE cardinality(string_to_array(p_classificacao, '.'))::numeric END
$$;

-- PIS/PASEP: 11 digits (punctuation ignored), the last one the modulo-11
-- check digit of the first ten with weights 3 2 9 8 7 6 5 4 3 2 (a remainder
-- under 2 gives 0). 1 valid, 0 invalid.
CREATE OR REPLACE FUNCTION kavro.valida_pis(p_pis varchar) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    digitos text := regexp_replace(COALESCE(p_pis, ''), '[.\-/ ]', '', 'g');
    pesos   int[] := ARRAY[3, 2, 9, 8, 7, 6, 5, 4, 3, 2];
    soma    int := 0;
    resto   int;
BEGIN
    IF digitos !~ '^[0-9]{11}$' OR digitos ~ '^(.)\1*$' THEN
        RETURN 0;
    END IF;
    FOR i IN 1..10 LOOP
        soma := soma + substr(digitos, i, 1)::int * pesos[i];
    END LOOP;
    resto := 11 - soma % 11;
    IF resto >= 10 THEN
        resto := 0;
    END IF;
    RETURN CASE WHEN resto = substr(digitos, 11, 1)::int THEN 1 ELSE 0 END;
END
$$;

-- Child rows of the employee -------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS kavro_rh.sq_funcionario_empresa START 1;
CREATE TABLE IF NOT EXISTS kavro_rh.funcionario_empresa (
    sequencial_funcionario_empresa  numeric(10) PRIMARY KEY DEFAULT nextval('kavro_rh.sq_funcionario_empresa'),
    codigo_funcionario              numeric(10) NOT NULL REFERENCES kavro_rh.funcionario,
    codigo_empresa                  numeric(4) NOT NULL REFERENCES kavro_fis.empresa,
    UNIQUE (codigo_funcionario, codigo_empresa)
);

CREATE SEQUENCE IF NOT EXISTS kavro_rh.sq_funcionario_subordinado START 1;
ALTER TABLE kavro_rh.funcionario_subordinado
    ADD COLUMN IF NOT EXISTS sequencial_subordinado numeric(10) DEFAULT nextval('kavro_rh.sq_funcionario_subordinado');

CREATE SEQUENCE IF NOT EXISTS kavro_ger.sq_objeto_funcionario START 1;
ALTER TABLE kavro_ger.objeto_custo_funcionario
    ADD COLUMN IF NOT EXISTS sequencial_objeto_funcionario numeric(10) DEFAULT nextval('kavro_ger.sq_objeto_funcionario');

-- Digital files belong to the person: ID_FUNCIONARIO is the entity's code.
CREATE SEQUENCE IF NOT EXISTS kavro_rh.sq_funcionario_arquivo START 1;
CREATE TABLE IF NOT EXISTS kavro_rh.funcionario_arquivo (
    id_funcionario_arquivo  numeric(10) PRIMARY KEY,
    id_funcionario          numeric(10) NOT NULL,
    descricao               varchar(255) NOT NULL,
    arquivo                 bytea,
    data_criacao            timestamp(0)
);
CREATE INDEX IF NOT EXISTS funcionario_arquivo_pessoa ON kavro_rh.funcionario_arquivo (id_funcionario);

-- The administrators' role: its members see and grant the user rights.
SELECT 'CREATE ROLE "KAVRO_ADMIN" NOLOGIN'
WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'KAVRO_ADMIN') \gexec
