-- CT-e issuing in the document manager: the freight bill with the columns
-- its send, its situations and its TX2 text read, its child rows (the
-- documents carried, the service components, the cargo, the insurance, the
-- previous documents, the complemented CT-e, the toll vouchers, the
-- vehicles and drivers), its category, the disabled number ranges, the
-- view V_CTE, the stand-ins of KAVRO_FIS.PKG_CTE and the batch sequence.
--
-- Earlier areas made KAVRO_FIS.CTE as a stand-in with the columns their
-- monitoring readers use (db/800, db/815: numero_documento,
-- valor_prestacao_servico_total, situacao, data_emissao, valor_total_carga);
-- they are kept, the rest is added here.

CREATE TABLE IF NOT EXISTS kavro_fis.categoria_cte (
    id_categoria_cte  numeric(10) PRIMARY KEY,
    descricao         varchar(60) NOT NULL,
    -- 1: a CT-e typed by hand that the gateway never sees.
    documento_manual  numeric(1) DEFAULT 0 NOT NULL
);

CREATE TABLE IF NOT EXISTS kavro_fis.cte (id_cte numeric(12) PRIMARY KEY);
ALTER TABLE kavro_fis.cte
    ADD COLUMN IF NOT EXISTS numero_documento               numeric(9),
    ADD COLUMN IF NOT EXISTS valor_prestacao_servico_total  numeric(15,2),
    ADD COLUMN IF NOT EXISTS situacao                       varchar(1),
    ADD COLUMN IF NOT EXISTS data_emissao                   timestamp(0),
    ADD COLUMN IF NOT EXISTS valor_total_carga              numeric(15,2),
    ADD COLUMN IF NOT EXISTS codigo_empresa                 numeric(4),
    ADD COLUMN IF NOT EXISTS id_categoria_cte               numeric(10),
    -- 1: closed for issuing.
    ADD COLUMN IF NOT EXISTS fechado                        numeric(1) DEFAULT 0,
    -- 1 normal, 5 FS-DA, 7 SVC-RS, 8 SVC-SP.
    ADD COLUMN IF NOT EXISTS forma_emissao                  numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS serie                          varchar(3),
    ADD COLUMN IF NOT EXISTS chave_acesso                   varchar(44),
    ADD COLUMN IF NOT EXISTS cct                            varchar(8),
    ADD COLUMN IF NOT EXISTS cfop                           varchar(4),
    ADD COLUMN IF NOT EXISTS natureza_operacao              varchar(60),
    ADD COLUMN IF NOT EXISTS forma_pagamento                numeric(1),
    ADD COLUMN IF NOT EXISTS modelo_documento_fiscal        varchar(2) DEFAULT '57',
    ADD COLUMN IF NOT EXISTS tipo_impressao                 numeric(1) DEFAULT 1,
    -- 1 production, 2 homologation.
    ADD COLUMN IF NOT EXISTS tipo_ambiente                  numeric(1) DEFAULT 2,
    -- 0 normal, 1 complement of values, 2 annulment, 3 substitute.
    ADD COLUMN IF NOT EXISTS tipo_cte                       numeric(1) DEFAULT 0,
    -- 0 normal, 1 subcontracting, 2 redispatch, 3 intermediate redispatch, 4 multimodal.
    ADD COLUMN IF NOT EXISTS tipo_servico                   numeric(1) DEFAULT 0,
    -- The layout of the CT-e's text: "3.00", "4.00", any other the 2.00 one.
    ADD COLUMN IF NOT EXISTS versao_modal                   varchar(10),
    ADD COLUMN IF NOT EXISTS processo_emissao_cte           numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS processo_emissao_cte_versao    varchar(20),
    ADD COLUMN IF NOT EXISTS chave_acesso_referenciado      varchar(44),
    ADD COLUMN IF NOT EXISTS chave_acesso_complemento       varchar(44),
    ADD COLUMN IF NOT EXISTS modal                          varchar(2) DEFAULT '01',
    ADD COLUMN IF NOT EXISTS municipio_inicio_ibge          numeric(7),
    ADD COLUMN IF NOT EXISTS municipio_inicio               varchar(60),
    ADD COLUMN IF NOT EXISTS uf_inicio                      varchar(2),
    ADD COLUMN IF NOT EXISTS municipio_fim_ibge             numeric(7),
    ADD COLUMN IF NOT EXISTS municipio_fim                  varchar(60),
    ADD COLUMN IF NOT EXISTS uf_fim                         varchar(2),
    ADD COLUMN IF NOT EXISTS retira                         numeric(1) DEFAULT 1,
    -- 0 sender, 1 dispatcher, 2 receiver, 3 addressee, 4 other taker.
    ADD COLUMN IF NOT EXISTS tomador_papel                  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS emitente_id_entidade           numeric(10),
    ADD COLUMN IF NOT EXISTS remetente_id_entidade          numeric(10),
    ADD COLUMN IF NOT EXISTS expedidor_id_entidade          numeric(10),
    ADD COLUMN IF NOT EXISTS recebedor_id_entidade          numeric(10),
    ADD COLUMN IF NOT EXISTS destinatario_id_entidade       numeric(10),
    ADD COLUMN IF NOT EXISTS tomador_id_entidade            numeric(10),
    ADD COLUMN IF NOT EXISTS valor_prestacao_serv_receber   numeric(15,2),
    ADD COLUMN IF NOT EXISTS produto_predominante           varchar(60),
    ADD COLUMN IF NOT EXISTS icms_cst                       varchar(2),
    ADD COLUMN IF NOT EXISTS icms_base_calculo              numeric(15,2),
    ADD COLUMN IF NOT EXISTS icms_aliquota                  numeric(7,2),
    ADD COLUMN IF NOT EXISTS icms_valor                     numeric(15,2),
    ADD COLUMN IF NOT EXISTS icms_reducao_base              numeric(7,2),
    ADD COLUMN IF NOT EXISTS valor_desoneracao_icms         numeric(15,2),
    ADD COLUMN IF NOT EXISTS codigo_beneficio_icms          varchar(10),
    ADD COLUMN IF NOT EXISTS icms_simples_nacional          numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS difa_base_calc_uf_destino      numeric(15,2),
    ADD COLUMN IF NOT EXISTS difa_aliquota_uf_destino       numeric(7,2),
    ADD COLUMN IF NOT EXISTS difa_aliquota_interestadual    numeric(7,2),
    ADD COLUMN IF NOT EXISTS difa_percentual_partilha       numeric(7,2),
    ADD COLUMN IF NOT EXISTS difa_valor_icms_uf_destino     numeric(15,2),
    ADD COLUMN IF NOT EXISTS difa_valor_icms_uf_inicio      numeric(15,2),
    ADD COLUMN IF NOT EXISTS difa_percentual_combate_pobre  numeric(7,2),
    ADD COLUMN IF NOT EXISTS difa_valor_combate_pobreza     numeric(15,2),
    ADD COLUMN IF NOT EXISTS observacoes_gerais             varchar(2000),
    ADD COLUMN IF NOT EXISTS observacoes_fisco              varchar(2000),
    ADD COLUMN IF NOT EXISTS mrodo_rntrc                    varchar(8),
    ADD COLUMN IF NOT EXISTS mrodo_data_previsao_entrega    date,
    ADD COLUMN IF NOT EXISTS mrodo_lotacao                  numeric(1),
    ADD COLUMN IF NOT EXISTS registro_ciot                  varchar(12),
    ADD COLUMN IF NOT EXISTS mrodo_motorista_nome           varchar(60),
    ADD COLUMN IF NOT EXISTS mrodo_cpf                      varchar(11),
    -- A substitute CT-e (type 3): the CT-e it replaces and the taker's documents.
    ADD COLUMN IF NOT EXISTS id_cte_substituido             numeric(12),
    ADD COLUMN IF NOT EXISTS ctesub_ch_acesso_cte_original  varchar(44),
    ADD COLUMN IF NOT EXISTS ctesub_tomador_icms            numeric(1),
    ADD COLUMN IF NOT EXISTS ctesub_chv_nfe_emitido_tomador numeric(1),
    ADD COLUMN IF NOT EXISTS ctesub_ch_acesso_nfe           varchar(44),
    ADD COLUMN IF NOT EXISTS ctesub_chv_cte_emitido_tomador numeric(1),
    ADD COLUMN IF NOT EXISTS ctesub_ch_acesso_cte           varchar(44),
    ADD COLUMN IF NOT EXISTS ctesub_inf_nfe_cte_tomador     numeric(1),
    ADD COLUMN IF NOT EXISTS ctesub_cnpj                    varchar(14),
    ADD COLUMN IF NOT EXISTS ctesub_modelo_documento        varchar(2),
    ADD COLUMN IF NOT EXISTS ctesub_serie                   varchar(3),
    ADD COLUMN IF NOT EXISTS ctesub_numero_documento        varchar(9),
    ADD COLUMN IF NOT EXISTS ctesub_valor_documento         numeric(15,2),
    ADD COLUMN IF NOT EXISTS ctesub_data_emissao            date,
    ADD COLUMN IF NOT EXISTS ctesub_ch_acesso_anulacao      varchar(44),
    -- An annulment CT-e (type 2).
    ADD COLUMN IF NOT EXISTS cteanu_ch_acesso_anulada       varchar(44),
    ADD COLUMN IF NOT EXISTS cteanu_data_declara_nao_icms   date,
    -- The issuer of the previous documents (0 sender .. 4 other taker).
    ADD COLUMN IF NOT EXISTS emissor_doc_anterior_papel     numeric(1),
    ADD COLUMN IF NOT EXISTS contingencia_data              timestamp(0),
    ADD COLUMN IF NOT EXISTS contingencia_justificativa     varchar(256),
    ADD COLUMN IF NOT EXISTS arquivo_tx2                    text,
    ADD COLUMN IF NOT EXISTS arquivo_cte                    text,
    ADD COLUMN IF NOT EXISTS xml_cancelamento               text,
    ADD COLUMN IF NOT EXISTS data_autorizacao               timestamp(0),
    ADD COLUMN IF NOT EXISTS numero_protocolo               varchar(20),
    ADD COLUMN IF NOT EXISTS data_cancelamento              timestamp(0),
    ADD COLUMN IF NOT EXISTS numero_protocolo_cancelamento  varchar(20),
    ADD COLUMN IF NOT EXISTS justificativa_cancelamento     varchar(255),
    ADD COLUMN IF NOT EXISTS usuario_cancelamento           varchar(30),
    ADD COLUMN IF NOT EXISTS usuario_transmissao            varchar(30),
    ADD COLUMN IF NOT EXISTS usuario_criacao                varchar(30),
    -- 1: the goods are picked up at another place than the sender's (an
    -- entity), written in the 2.00 layout.
    ADD COLUMN IF NOT EXISTS retirada_diferente             numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS retirada_id_entidade           numeric(10),
    ADD COLUMN IF NOT EXISTS id_nota_fiscal                 numeric(12),
    ADD COLUMN IF NOT EXISTS sequencial_carta_frete         numeric(10),
    ADD COLUMN IF NOT EXISTS cte_importado_terceiro         numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS documento_emitido_fora_sistema numeric(1) DEFAULT 0;
ALTER TABLE kavro_fis.cte ALTER COLUMN situacao SET DEFAULT 'D';
CREATE INDEX IF NOT EXISTS ix_cte_chave ON kavro_fis.cte (chave_acesso);

-- The entity's town by its IBGE code (the CT-e parties' cMun).
ALTER TABLE kavro_ven.entidade ADD COLUMN IF NOT EXISTS codigo_municipio_ibge numeric(7);

-- The documents a CT-e carries: models 1, 4 and 55 (InfNF / InfNFe) and
-- 0, 10 and 99 (InfOutros).
CREATE TABLE IF NOT EXISTS kavro_fis.cte_documento (
    id_cte_documento      numeric(12) PRIMARY KEY,
    id_cte                numeric(12) NOT NULL REFERENCES kavro_fis.cte ON DELETE CASCADE,
    modelo                varchar(2) NOT NULL,
    serie                 varchar(3),
    numero_documento      varchar(20),
    data_emissao          date,
    valor_base_icms       numeric(15,2),
    valor_icms            numeric(15,2),
    valor_base_st         numeric(15,2),
    valor_st              numeric(15,2),
    valor_produtos        numeric(15,2),
    valor_documento       numeric(15,2),
    cfop                  varchar(4),
    chave_acesso_nfe      varchar(44),
    pin_suframa           varchar(9),
    data_prevista_entrega date,
    -- 1: the document's goods are picked up at another place (an entity),
    -- written in the 2.00 layout.
    retirada_diferente    numeric(1) DEFAULT 0,
    retirada_id_entidade  numeric(10)
);

-- The components of the service value (a material names each).
CREATE TABLE IF NOT EXISTS kavro_fis.cte_servico_componente (
    id_cte_servico_componente  numeric(12) PRIMARY KEY,
    id_cte                     numeric(12) NOT NULL REFERENCES kavro_fis.cte ON DELETE CASCADE,
    codigo_material            numeric(10) NOT NULL,
    valor                      numeric(15,2) NOT NULL
);

-- The cargo quantities; the measure type comes from V_CTE_TIPO_MEDIDA by
-- the unit, else from the row.
CREATE TABLE IF NOT EXISTS kavro_fis.cte_carga (
    id_cte_carga     numeric(12) PRIMARY KEY,
    id_cte           numeric(12) NOT NULL REFERENCES kavro_fis.cte ON DELETE CASCADE,
    codigo_unidade   varchar(2) NOT NULL,
    tipo_medida      varchar(20),
    quantidade       numeric(15,4) NOT NULL
);
CREATE OR REPLACE VIEW kavro_fis.v_cte_tipo_medida (codigo_unidade, tipo_medida) AS
    VALUES ('00', 'M3'), ('01', 'KG'), ('02', 'TON'), ('03', 'UNIDADE'), ('04', 'LITROS'), ('05', 'MMBTU');

-- Insurance rows: responsible party (4 the carrier, whose registration the
-- manager shows), insurer, policy, registration and its situation.
CREATE TABLE IF NOT EXISTS kavro_fis.cte_seguro (
    id_cte_seguro        numeric(12) PRIMARY KEY,
    id_cte               numeric(12) NOT NULL REFERENCES kavro_fis.cte ON DELETE CASCADE,
    responsavel_seguro   numeric(1) NOT NULL,
    nome_seguradora      varchar(60),
    numero_apolice       varchar(20),
    numero_averbacao     varchar(40),
    situacao_averbacao   varchar(1),
    valor_carga          numeric(15,2)
);

-- The keys of the previous documents of a CT-e without trip order.
CREATE TABLE IF NOT EXISTS kavro_fis.cte_docanterior (
    id_cte_docanterior  numeric(12) PRIMARY KEY,
    id_cte              numeric(12) NOT NULL REFERENCES kavro_fis.cte ON DELETE CASCADE,
    chave_acesso        varchar(44) NOT NULL
);

-- The CT-e a complement (type 1) complements, and its components.
CREATE TABLE IF NOT EXISTS kavro_fis.cte_complemento (
    id_cte_complemento  numeric(12) PRIMARY KEY,
    id_cte              numeric(12) NOT NULL REFERENCES kavro_fis.cte ON DELETE CASCADE,
    chave_acesso        varchar(44) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_fis.cte_complemento_componente (
    id_cte_complemento_componente  numeric(12) PRIMARY KEY,
    id_cte_complemento             numeric(12) NOT NULL REFERENCES kavro_fis.cte_complemento ON DELETE CASCADE,
    codigo_material                numeric(10) NOT NULL,
    valor                          numeric(15,2) NOT NULL
);

CREATE TABLE IF NOT EXISTS kavro_fis.cte_vale_pedagio (
    id_cte_vale_pedagio  numeric(12) PRIMARY KEY,
    id_cte               numeric(12) NOT NULL REFERENCES kavro_fis.cte ON DELETE CASCADE,
    cnpj_fornecedor      varchar(20),
    numero_compra        varchar(20),
    cnpj_pagador         varchar(20)
);

-- Vehicles: own ('P') or of another owner ('T', with the owner's data).
CREATE TABLE IF NOT EXISTS kavro_fis.cte_veiculo (
    id_cte_veiculo          numeric(12) PRIMARY KEY,
    id_cte                  numeric(12) NOT NULL REFERENCES kavro_fis.cte ON DELETE CASCADE,
    codigo_interno          varchar(10),
    renavam                 varchar(11),
    placa                   varchar(8) NOT NULL,
    tara                    numeric(6),
    capacidade_kg           numeric(10),
    capacidade_m3           numeric(6),
    tipo_proprietario       char(1) DEFAULT 'P',
    tipo_rodado             varchar(2),
    tipo_carroceria         varchar(2),
    uf                      varchar(2),
    proprietario_cpf_cnpj   varchar(20),
    proprietario_rntrc      varchar(8),
    proprietario_nome       varchar(60),
    proprietario_ie         varchar(20),
    proprietario_uf         varchar(2)
);

CREATE TABLE IF NOT EXISTS kavro_fis.cte_motorista (
    id_cte_motorista  numeric(12) PRIMARY KEY,
    id_cte            numeric(12) NOT NULL REFERENCES kavro_fis.cte ON DELETE CASCADE,
    nome              varchar(60) NOT NULL,
    cpf               varchar(14)
);

-- The batch number of a CT-e send (idLote).
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_cte_numero_lote START 1;

-- Disabled ranges of CT-e numbers, one row per range the gateway accepted.
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_cte_inutilizacao START 1;
CREATE TABLE IF NOT EXISTS kavro_fis.cte_inutilizacao (
    id_cte_inutilizacao  numeric(12) PRIMARY KEY,
    serie                varchar(3) NOT NULL,
    numero_inicial       numeric(9) NOT NULL,
    numero_final         numeric(9) NOT NULL,
    motivo               varchar(255) NOT NULL,
    data_criacao         timestamp(0) DEFAULT now() NOT NULL,
    usuario_criacao      varchar(30) DEFAULT upper(current_user) NOT NULL,
    codigo_empresa       numeric(4),
    numero_protocolo     varchar(20),
    id_entidade_emit     numeric(10) NOT NULL,
    CHECK (numero_final >= numero_inicial)
);

-- KAVRO_FIS.PKG_CTE: the texts of a situation and of an emission mode, and
-- the ERP-side cancellation of a CT-e (its receivables and trips belong to
-- their areas: here the call is recorded).
CREATE OR REPLACE FUNCTION kavro_fis.pkg_cte__descricao_situacao(p_situacao varchar)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE p_situacao WHEN 'D' THEN 'Digitação' WHEN 'P' THEN 'Processamento' WHEN 'A' THEN 'Autorizado'
                           WHEN 'C' THEN 'Cancelado' WHEN 'G' THEN 'Denegado' ELSE 'Desconhecida' END
$$;
CREATE OR REPLACE FUNCTION kavro_fis.pkg_cte__descricao_forma_emissao(p_forma_emissao numeric)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE p_forma_emissao WHEN 1 THEN 'Normal' WHEN 5 THEN 'FS-DA' WHEN 7 THEN 'SVC-RS' WHEN 8 THEN 'SVC-SP'
                                ELSE 'Desconhecida' END
$$;
CREATE TABLE IF NOT EXISTS kavro_fis.chamada_pacote_cte (
    id_chamada_pacote_cte  bigserial PRIMARY KEY,
    rotina                 varchar(60) NOT NULL,
    id_cte                 numeric(12),
    argumentos             varchar(200),
    modo_replicacao        varchar(1),
    momento                timestamp DEFAULT clock_timestamp()
);
CREATE OR REPLACE FUNCTION kavro_fis.pkg_cte__cancelar_cte(p_id_cte numeric, p_data timestamp, p_tipo varchar)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_fis.chamada_pacote_cte (rotina, id_cte, argumentos, modo_replicacao)
    VALUES ('cancelar_cte', p_id_cte, to_char(p_data, 'DD/MM/YYYY') || '|' || p_tipo,
            current_setting('kavro.modo_replicacao', true));
END
$$;

-- One party of a CT-e as the text writes it: the document split into CNPJ
-- or CPF digits, names, address, town, country and e-mail.
CREATE OR REPLACE VIEW kavro_fis.v_cte_parte AS
SELECT e.id_entidade,
       e.codigo_entidade,
       CASE WHEN length(kavro.so_numero(e.cpf_cnpj)) = 14 THEN kavro.so_numero(e.cpf_cnpj) END AS cnpj,
       CASE WHEN length(kavro.so_numero(e.cpf_cnpj)) = 11 THEN kavro.so_numero(e.cpf_cnpj) END AS cpf,
       CASE WHEN upper(trim(e.rg_inscricao)) = 'ISENTO' THEN 'ISENTO' ELSE kavro.so_numero(e.rg_inscricao) END AS ie,
       e.rg_inscricao,
       e.nome AS razao_social,
       e.fantasia,
       NULLIF(kavro.so_numero(e.fone), '') AS fone,
       e.endereco,
       e.numero,
       NULLIF(e.complemento_endereco, '') AS complemento,
       e.bairro,
       e.codigo_municipio_ibge,
       e.cidade,
       kavro.so_numero(e.cep) AS cep,
       e.uf,
       CASE WHEN e.uf IS NOT NULL THEN '1058' END AS codigo_pais,
       CASE WHEN e.uf IS NOT NULL THEN 'BRASIL' END AS pais,
       NULLIF(e.e_mail, '') AS email,
       COALESCE(e.nao_contribuinte_icms, 0) AS nao_contribuinte_icms
  FROM kavro_ven.entidade e;

-- V_CTE: one row per CT-e with its issuer, its company's clock zone and
-- regime, the layout it is written in and the names of its parties.
CREATE OR REPLACE VIEW kavro_fis.v_cte AS
SELECT c.id_cte,
       c.codigo_empresa,
       c.situacao,
       c.fechado,
       c.versao_modal,
       CASE WHEN trim(c.versao_modal) IN ('3.00', '4.00') THEN trim(c.versao_modal) ELSE '2.00' END AS versao_layout,
       c.chave_acesso,
       substr(c.chave_acesso, 44, 1) AS chave_acesso_dv,
       est.codigo_orgao_sefaz AS emitente_uf_codigo_ibge,
       c.cct,
       c.cfop,
       c.natureza_operacao AS cfop_descricao,
       c.forma_pagamento,
       c.modelo_documento_fiscal,
       c.serie,
       c.numero_documento,
       to_char(c.data_emissao, 'YYYY-MM-DD"T"HH24:MI:SS') AS data_emissao_formatada,
       COALESCE(emp.fuso_horario, '-03:00') AS fuso_horario,
       c.tipo_impressao,
       c.forma_emissao,
       c.tipo_ambiente,
       c.tipo_cte,
       c.tipo_servico,
       c.chave_acesso_complemento,
       c.processo_emissao_cte,
       c.processo_emissao_cte_versao,
       c.chave_acesso_referenciado,
       c.modal,
       c.municipio_inicio_ibge, c.municipio_inicio, c.uf_inicio,
       c.municipio_fim_ibge, c.municipio_fim, c.uf_fim,
       c.retira,
       c.tomador_papel,
       to_char(c.contingencia_data, 'YYYY-MM-DD"T"HH24:MI:SS') AS contingencia_data,
       c.contingencia_justificativa,
       c.observacoes_gerais,
       c.observacoes_fisco,
       emp.crt AS regime_tributario,
       c.emitente_id_entidade,
       c.remetente_id_entidade,
       c.expedidor_id_entidade,
       c.recebedor_id_entidade,
       c.destinatario_id_entidade,
       c.tomador_id_entidade,
       em.razao_social AS emitente_razao_social,
       em.cidade AS emitente_cidade,
       em.uf AS emitente_uf,
       em.codigo_municipio_ibge AS emitente_cidade_ibge,
       rem.razao_social AS remetente_razao_social,
       exp.razao_social AS expedidor_razao_social,
       rec.razao_social AS recebedor_razao_social,
       des.razao_social AS destinatario_razao_social,
       tom.razao_social AS tomador_razao_social,
       c.valor_prestacao_servico_total,
       c.valor_prestacao_serv_receber,
       c.valor_total_carga,
       c.produto_predominante,
       c.icms_cst, c.icms_base_calculo, c.icms_aliquota, c.icms_valor, c.icms_reducao_base,
       c.valor_desoneracao_icms, c.codigo_beneficio_icms, COALESCE(c.icms_simples_nacional, 0) AS icms_simples_nacional,
       c.mrodo_rntrc, c.mrodo_data_previsao_entrega, c.mrodo_lotacao, c.registro_ciot, c.mrodo_motorista_nome, c.mrodo_cpf,
       COALESCE(c.retirada_diferente, 0) AS retirada_diferente,
       ret.cnpj AS retirada_cnpj,
       ret.razao_social AS retirada_razao_social,
       ret.endereco AS retirada_endereco,
       ret.numero AS retirada_numero,
       ret.bairro AS retirada_bairro,
       ret.codigo_municipio_ibge AS retirada_codigo_municipio_ibge,
       ret.cidade AS retirada_cidade,
       ret.uf AS retirada_uf,
       NULLIF(kavro.so_numero(cli.suframa), '') AS destinatario_isuf
  FROM kavro_fis.cte c
  LEFT JOIN kavro_fis.empresa emp ON emp.codigo_empresa = c.codigo_empresa
  LEFT JOIN kavro_fis.v_cte_parte em ON em.id_entidade = c.emitente_id_entidade
  LEFT JOIN kavro_mat.estado est ON est.uf = em.uf
  LEFT JOIN kavro_fis.v_cte_parte rem ON rem.id_entidade = c.remetente_id_entidade
  LEFT JOIN kavro_fis.v_cte_parte exp ON exp.id_entidade = c.expedidor_id_entidade
  LEFT JOIN kavro_fis.v_cte_parte rec ON rec.id_entidade = c.recebedor_id_entidade
  LEFT JOIN kavro_fis.v_cte_parte des ON des.id_entidade = c.destinatario_id_entidade
  LEFT JOIN kavro_fis.v_cte_parte tom ON tom.id_entidade = c.tomador_id_entidade
  LEFT JOIN kavro_fis.v_cte_parte ret ON ret.id_entidade = c.retirada_id_entidade
  LEFT JOIN kavro_fin.cliente cli ON cli.id_entidade = c.destinatario_id_entidade;

-- The party named by a taker role (0 sender, 1 dispatcher, 2 receiver,
-- 3 addressee, 4 other taker) and the role's name.
CREATE OR REPLACE FUNCTION kavro_fis.id_entidade_papel_cte(p_id_cte numeric, p_papel numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT CASE p_papel WHEN 0 THEN c.remetente_id_entidade WHEN 1 THEN c.expedidor_id_entidade
                        WHEN 2 THEN c.recebedor_id_entidade WHEN 3 THEN c.destinatario_id_entidade
                        WHEN 4 THEN c.tomador_id_entidade END
      FROM kavro_fis.cte c WHERE c.id_cte = p_id_cte
$$;
