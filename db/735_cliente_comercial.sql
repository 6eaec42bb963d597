-- The customer's commercial tabs: contacts and commercial sections, the
-- commercial information (type, size, service type and what it derives, the
-- sales public and channel), price tables, label models, CNAE activities
-- and the point-of-sale export queue the PDV switch checks and cancels.

-- Contacts and commercial sections ------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_cliente_contato START 100001;
CREATE TABLE IF NOT EXISTS kavro_fin.cliente_contato (
    id_cliente_contato  numeric(10) PRIMARY KEY,
    codigo_cliente      numeric(10) NOT NULL,
    nome                varchar(100),
    telefone            varchar(20),
    e_mail              varchar(200),
    data_aniversario    date
);
CREATE TABLE IF NOT EXISTS kavro_ven.secao_comercial (
    id_secao_comercial  numeric(10) PRIMARY KEY,
    descricao           varchar(60) NOT NULL
);
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_secao_comercial_cliente START 100001;
CREATE TABLE IF NOT EXISTS kavro_ven.secao_comercial_cliente (
    id_secao_comercial_cliente  numeric(10) PRIMARY KEY,
    id_secao_comercial          numeric(10) NOT NULL,
    codigo_cliente              numeric(10) NOT NULL,
    sequencial_tabela_preco     numeric(10)
);

-- Commercial information ------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS kavro_fin.cliente_tamanho (
    id_cliente_tamanho  numeric(10) PRIMARY KEY,
    descricao           varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_ven.tipo_atendimento (
    id_tipo_atendimento  numeric(10) PRIMARY KEY,
    descricao            varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_fin.cliente_metragem (
    id_cliente_metragem  numeric(10) PRIMARY KEY,
    descricao            varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_fin.cliente_funcionarios (
    id_cliente_funcionarios  numeric(10) PRIMARY KEY,
    descricao                varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_fin.cliente_niveis (
    id_cliente_niveis  numeric(10) PRIMARY KEY,
    nivel              numeric(2) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_ven.publico_vendas (
    id_publico_vendas  numeric(10) PRIMARY KEY,
    descricao          varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_ven.canal_vendas (
    id_canal_vendas  numeric(10) PRIMARY KEY,
    descricao        varchar(60) NOT NULL
);
-- The items of a service type: the store areas and staff sizes it allows
-- (the first item gives a new customer its values).
ALTER TABLE kavro_ven.tipo_atendimento_item
    ADD COLUMN IF NOT EXISTS id_tipo_atendimento_item  numeric(10),
    ADD COLUMN IF NOT EXISTS id_cliente_metragem       numeric(10);
-- A customer type's own sales channel, its channel by service type, and the
-- standard price table it may impose on its customers.
ALTER TABLE kavro_fin.tipo_cliente
    ADD COLUMN IF NOT EXISTS id_canal_vendas              numeric(10),
    ADD COLUMN IF NOT EXISTS utiliza_tabela_preco_padrao  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS sequencial_tabela_preco      numeric(10);
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_cliente_canal (
    sequencial_tipo_cliente  numeric(10) NOT NULL,
    id_tipo_atendimento      numeric(10) NOT NULL,
    id_canal_vendas          numeric(10) NOT NULL,
    PRIMARY KEY (sequencial_tipo_cliente, id_tipo_atendimento)
);

-- Price tables of the customer ----------------------------------------------------------------------------
ALTER TABLE kavro_ven.tabela_preco ADD COLUMN IF NOT EXISTS cancelado numeric(1) DEFAULT 0;
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_cliente_tabela_preco START 100001;
CREATE TABLE IF NOT EXISTS kavro_fin.cliente_tabela_preco (
    id_cliente_tabela_preco  numeric(10) PRIMARY KEY,
    codigo_cliente           numeric(10) NOT NULL,
    sequencial_tabela_preco  numeric(10) NOT NULL,
    padrao                   numeric(1) DEFAULT 0
);

-- KAVRO_FIN.PKG_TIPO_CLIENTE.ATUALIZAR_TABELA_PRECO_CLIENTE: the customer's
-- price tables become its type's standard table (the default), when the
-- type imposes one.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_tipo_cliente__atualizar_tabela_preco_cliente(p_sequencial_tipo_cliente numeric,
                                                                                      p_codigo_cliente numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    tabela numeric;
BEGIN
    SELECT sequencial_tabela_preco INTO tabela
      FROM kavro_fin.tipo_cliente
     WHERE sequencial_tipo_cliente = p_sequencial_tipo_cliente
       AND utiliza_tabela_preco_padrao = 1;
    IF tabela IS NULL THEN
        RETURN;
    END IF;
    DELETE FROM kavro_fin.cliente_tabela_preco WHERE codigo_cliente = p_codigo_cliente;
    INSERT INTO kavro_fin.cliente_tabela_preco (id_cliente_tabela_preco, codigo_cliente, sequencial_tabela_preco, padrao)
    VALUES (nextval('kavro_fin.sq_cliente_tabela_preco'), p_codigo_cliente, tabela, 1);
END
$$;

-- Label models ------------------------------------------------------------------------------------------
-- DESTINO 'ET': a label layout.
ALTER TABLE kavro_ven.layout_exp ADD COLUMN IF NOT EXISTS destino varchar(2);
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_cliente_etiqueta START 100001;
CREATE TABLE IF NOT EXISTS kavro_fin.cliente_etiqueta (
    id_cliente_etiqueta  numeric(10) PRIMARY KEY,
    codigo_cliente       numeric(10) NOT NULL,
    id_layout_exp        numeric(10) NOT NULL
);

-- KAVRO_FIN.PKG_CLIENTE.SIF_BLOQUEADO: the refused SIF codes of a line
-- preference as one text.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_cliente__sif_bloqueado(p_id_linha_cliente numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT string_agg(codigo_sif::text, ', ' ORDER BY id_restricao_sif_cliente)
      FROM kavro_ven.restricao_sif_cliente
     WHERE id_linha_cliente = p_id_linha_cliente
$$;

-- CNAE activities ---------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS kavro_ven.cnae (
    id_cnae      numeric(10) PRIMARY KEY,
    codigo_cnae  varchar(10) NOT NULL UNIQUE,
    descricao    varchar(400) NOT NULL,
    revenda      numeric(1) DEFAULT 0
);
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_cnae_cliente START 100001;
CREATE TABLE IF NOT EXISTS kavro_ven.cnae_cliente (
    id_cnae_cliente  numeric(10) PRIMARY KEY,
    codigo_cliente   numeric(10) NOT NULL,
    id_cnae          numeric(10) NOT NULL
);

-- The point-of-sale export queue: the tables exported, the rows queued
-- (CHAVE: the row's key) and each point of sale's entry (SITUACAO_INTEGRACAO
-- 'I' once integrated; a cancelled entry has its date and user).
CREATE TABLE IF NOT EXISTS kavro_pdv.tabela_base (
    id_tabela_base          numeric(10) PRIMARY KEY,
    table_owner_quorvane    varchar(30) NOT NULL,
    table_name_quorvane     varchar(30) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_pdv.tabela_exportar (
    id_tabela_exportar  numeric(10) PRIMARY KEY,
    id_tabela_base      numeric(10) NOT NULL,
    chave               varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_pdv.tabela_exportar_ponto_venda (
    id_tabela_exportar_ponto_venda  numeric(10) PRIMARY KEY,
    id_tabela_exportar              numeric(10) NOT NULL,
    situacao_integracao             char(1),
    data_cancelamento               timestamp(0),
    usuario_cancelamento            varchar(30)
);

-- The look-up descriptions of a customer row, by its entity. The window
-- reads KAVRO_FIN.CLIENTE itself (C.*) joined with this view, so a column
-- added to the table later reaches the window without touching the view;
-- a new description is added at the end of the view. UTILIZA_TABELA_PRECO_PADRAO
-- is the customer type's (it imposes its standard price table).
CREATE OR REPLACE VIEW kavro_fin.v_cliente AS
SELECT c.id_entidade,
       rv.nome AS descricao_regiao,
       sc.codigo_situacao,
       sc.descricao AS descricao_situacao,
       se.codigo_setor_entrega,
       se.descricao AS descricao_setor_entrega,
       cd.descricao || ' - ' || cd.uf || ' - ' || 'Km Rota ' || cr.km_rota AS descricao_cidade_regiao,
       tc.codigo_tipo_cliente,
       tc.descricao AS descricao_tipo_cliente,
       tc.detalhe AS detalhe_tipo_cliente,
       tt.descricao AS descricao_tipo_tabela,
       cc.conta,
       cc.descricao AS descricao_conta,
       tca.codigo AS codigo_tipo_cadastro,
       tca.descricao AS descricao_tipo_cadastro,
       tf.descricao AS descricao_tipo_faturamento,
       tp.descricao AS descricao_tabela_preco,
       tp.numero_tabela,
       af.descricao AS descricao_arquivo_faturamento,
       le.descricao AS layout_etq_cliente_descricao,
       la.descricao AS descricao_layout,
       tac.descricao AS desc_forma_analise_credito,
       ls.valor_solicitado,
       ls.situacao,
       CASE ls.situacao WHEN 'A' THEN 'Aprovado' WHEN 'P' THEN 'Pendente' WHEN 'E' THEN 'Em Avaliação'
                        WHEN 'C' THEN 'Recusada' END::varchar(20) AS info_situacao,
       CASE WHEN c.limite_credito > 0 THEN c.limite_credito ELSE ls.valor_solicitado END AS limite_credito_ajustado,
       cn.nivel::numeric(2) AS nivel,
       ct.descricao AS descricao_cliente_tamanho,
       ta.descricao AS descricao_tipo_atendimento,
       cm.descricao AS descricao_cliente_metragem,
       cf.descricao AS descricao_cliente_funcionario,
       pv.descricao AS descricao_publico_vendas,
       cv.descricao AS descricao_canal_vendas,
       COALESCE(tc.utiliza_tabela_preco_padrao, 0) AS utiliza_tabela_preco_padrao,
       tc.sequencial_tabela_preco AS tipo_cliente_seq_tabela_preco
  FROM kavro_fin.cliente c
  LEFT JOIN kavro_fin.regiao_venda rv ON rv.sequencial_regiao_venda = c.sequencial_regiao_venda
  LEFT JOIN kavro_fin.situacao_cliente sc ON sc.sequencial_situacao_cliente = c.sequencial_situacao_cliente
  LEFT JOIN kavro_ven.setor_entrega se ON se.id_setor_entrega = c.id_setor_entrega
  LEFT JOIN kavro_fin.cidade_regiao cr ON cr.id_cidade_regiao = c.id_cidade_regiao
  LEFT JOIN kavro_fin.cidade cd ON cd.id_cidade = cr.id_cidade
  LEFT JOIN kavro_fin.tipo_cliente tc ON tc.sequencial_tipo_cliente = c.sequencial_tipo_cliente
  LEFT JOIN kavro_ven.tipo_tabela tt ON tt.id_tipo_tabela = c.id_tipo_tabela
  LEFT JOIN kavro_fis.conta_contabil cc ON cc.codigo_conta_contabil = c.codigo_conta_contabil
  LEFT JOIN kavro_fin.tipo_cadastro tca ON tca.id_tipo_cadastro = c.id_tipo_cadastro
  LEFT JOIN kavro_ven.tipo_faturamento tf ON tf.id_tipo_faturamento = c.id_tipo_faturamento
  LEFT JOIN kavro_ven.tabela_preco tp ON tp.sequencial_tabela_preco = c.sequencial_tabela_preco
  LEFT JOIN kavro_ven.arquivo_faturamento af ON af.id_arquivo_faturamento = c.id_arquivo_faturamento
  LEFT JOIN kavro_ven.layout_exp le ON le.id_layout_exp = c.layout_etq_cliente_expedicao
  LEFT JOIN kavro_ven.layout_arquivo_exp_rec la ON la.id_layout_arquivo_exp_rec = c.id_layout_arquivo_exp_rec
  LEFT JOIN kavro_fin.tipo_analise_credito tac ON tac.id_tipo_analise_credito = c.forma_analise_credito
  LEFT JOIN kavro_fin.limite_solicitacao ls ON ls.id_limite_solicitacao = c.id_limite_solicitacao
  LEFT JOIN kavro_fin.cliente_niveis cn ON cn.id_cliente_niveis = c.id_cliente_niveis
  LEFT JOIN kavro_fin.cliente_tamanho ct ON ct.id_cliente_tamanho = c.id_cliente_tamanho
  LEFT JOIN kavro_ven.tipo_atendimento ta ON ta.id_tipo_atendimento = c.id_tipo_atendimento
  LEFT JOIN kavro_fin.cliente_metragem cm ON cm.id_cliente_metragem = c.id_cliente_metragem
  LEFT JOIN kavro_fin.cliente_funcionarios cf ON cf.id_cliente_funcionarios = c.id_cliente_funcionarios
  LEFT JOIN kavro_ven.publico_vendas pv ON pv.id_publico_vendas = c.id_publico_vendas
  LEFT JOIN kavro_ven.canal_vendas cv ON cv.id_canal_vendas = c.id_canal_vendas;

-- Demo rows --------------------------------------------------------------------------------------------
-- Customer 7201: two contacts, the butchery section on price table 1.
INSERT INTO kavro_fin.cliente_contato (id_cliente_contato, codigo_cliente, nome, telefone, e_mail, data_aniversario) VALUES
    (7351, 7201, 'RENATA LIMA', '(11) 3100-2001', 'renata@boacompra.example', DATE '1980-03-15'),
    (7352, 7201, 'JOSÉ PRADO', '(11) 3100-2002', NULL, DATE '1975-11-02')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.secao_comercial (id_secao_comercial, descricao) VALUES
    (7351, 'AÇOUGUE'), (7352, 'FRIOS E LATICÍNIOS')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.secao_comercial_cliente (id_secao_comercial_cliente, id_secao_comercial, codigo_cliente,
    sequencial_tabela_preco) VALUES (7351, 7351, 7201, 7201)
ON CONFLICT DO NOTHING;

-- Service type 7351 (self-service) allows two combinations, the first one
-- given to a new choice; 7352 (counter) one; 7353 has no items.
INSERT INTO kavro_fin.cliente_tamanho (id_cliente_tamanho, descricao) VALUES (7351, 'PEQUENO'), (7352, 'GRANDE')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.tipo_atendimento (id_tipo_atendimento, descricao) VALUES
    (7351, 'AUTO-SERVIÇO'), (7352, 'BALCÃO'), (7353, 'ATENDIMENTO EXTERNO')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.cliente_metragem (id_cliente_metragem, descricao) VALUES
    (7351, 'ATÉ 100 M2'), (7352, 'ACIMA DE 100 M2'), (7353, 'ACIMA DE 1000 M2')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.cliente_funcionarios (id_cliente_funcionarios, descricao) VALUES
    (7351, 'ATÉ 10'), (7352, 'DE 11 A 50'), (7353, 'MAIS DE 50')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.cliente_niveis (id_cliente_niveis, nivel) VALUES (7351, 1), (7352, 2)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.publico_vendas (id_publico_vendas, descricao) VALUES (7351, 'VAREJO'), (7352, 'INSTITUCIONAL')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.canal_vendas (id_canal_vendas, descricao) VALUES
    (7351, 'CANAL SUPERMERCADOS'), (7352, 'CANAL BALCÃO')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.tipo_atendimento_item (id_tipo_atendimento_item, id_tipo_atendimento, id_cliente_tamanho,
    id_cliente_metragem, id_cliente_funcionarios, id_cliente_niveis, bandejado)
SELECT v.* FROM (VALUES (7351::numeric, 7351::numeric, 7352::numeric, 7352::numeric, 7352::numeric, 7352::numeric, 1::numeric),
                        (7352, 7351, 7351, 7351, 7351, 7351, 0),
                        (7353, 7352, 7351, 7351, 7351, 7351, 2)) AS v
 WHERE NOT EXISTS (SELECT 1 FROM kavro_ven.tipo_atendimento_item WHERE id_tipo_atendimento_item IS NOT NULL);
-- Supermarkets sell through their channel, at the counter through the
-- counter's; franchises take the franchise table.
UPDATE kavro_fin.tipo_cliente SET id_canal_vendas = 7351 WHERE sequencial_tipo_cliente = 7201;
INSERT INTO kavro_fin.tipo_cliente_canal (sequencial_tipo_cliente, id_tipo_atendimento, id_canal_vendas) VALUES
    (7201, 7352, 7352)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.tabela_preco (sequencial_tabela_preco, codigo_empresa, numero_tabela, descricao, cancelado) VALUES
    (7351, 1, 2, 'TABELA ATACADO', 0), (7352, 1, 3, 'TABELA FRANQUIA', 0), (7353, 1, 4, 'TABELA ANTIGA', 1),
    (7354, 2, 5, 'TABELA TRANSPORTES', 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.tipo_cliente (sequencial_tipo_cliente, codigo_tipo_cliente, descricao, detalhe, id_canal_vendas,
    utiliza_tabela_preco_padrao, sequencial_tabela_preco) VALUES
    (7351, 20, 'REDE FRANQUEADA', 'TABELA DA FRANQUIA', 7351, 1, 7352)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.cliente_tabela_preco (id_cliente_tabela_preco, codigo_cliente, sequencial_tabela_preco, padrao) VALUES
    (7351, 7201, 7201, 1)
ON CONFLICT DO NOTHING;

-- Label layouts: 7201 (active) and 7202 (inactive) are labels, 7351 a label
-- linked to 7201, 7352 a label free to link, 7353 not a label.
UPDATE kavro_ven.layout_exp SET destino = 'ET' WHERE id_layout_exp IN (7201, 7202);
INSERT INTO kavro_ven.layout_exp (id_layout_exp, ativo, descricao, destino) VALUES
    (7351, 1, 'ETIQUETA CAIXA MASTER', 'ET'), (7352, 1, 'ETIQUETA GÔNDOLA', 'ET'), (7353, 1, 'ROMANEIO', 'RO')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.cliente_etiqueta (id_cliente_etiqueta, codigo_cliente, id_layout_exp) VALUES (7351, 7201, 7351)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ven.cnae (id_cnae, codigo_cnae, descricao, revenda) VALUES
    (7351, '4711302', 'COMÉRCIO VAREJISTA DE MERCADORIAS EM GERAL - SUPERMERCADOS', 0),
    (7352, '4639701', 'COMÉRCIO ATACADISTA DE PRODUTOS ALIMENTÍCIOS EM GERAL', 1),
    (7353, '5611201', 'RESTAURANTES E SIMILARES', 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.cnae_cliente (id_cnae_cliente, codigo_cliente, id_cnae) VALUES (7351, 7201, 7352)
ON CONFLICT DO NOTHING;

-- The branch 7202 is exported to the point of sale and already integrated
-- there (an older entry was cancelled).
UPDATE kavro_fin.cliente SET exportar_modulo_pdv = 1, desconto_venda_ecf = 2.5 WHERE codigo_cliente = 7202;
INSERT INTO kavro_pdv.tabela_base (id_tabela_base, table_owner_quorvane, table_name_quorvane) VALUES
    (7351, 'KAVRO_FIN', 'CLIENTE'), (7352, 'KAVRO_VEN', 'PRODUTO')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pdv.tabela_exportar (id_tabela_exportar, id_tabela_base, chave) VALUES
    (7351, 7351, '7202'), (7352, 7352, '7202')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pdv.tabela_exportar_ponto_venda (id_tabela_exportar_ponto_venda, id_tabela_exportar, situacao_integracao,
    data_cancelamento, usuario_cancelamento) VALUES
    (7351, 7351, 'I', NULL, NULL),
    (7352, 7351, 'P', TIMESTAMP '2026-01-05 10:00:00', 'ANA')
ON CONFLICT DO NOTHING;
