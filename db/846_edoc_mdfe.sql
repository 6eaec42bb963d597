-- MDF-e issuing in the document manager: the cargo manifest with the
-- columns its send, its situations, its events and its TX2 text read, its
-- child rows (the documents carried with their unloading towns, the
-- drivers, the seals, the CIOT, the contracting parties, the toll vouchers,
-- the insurance and its registrations, the freight payments with their
-- components and instalments, the loading places and the route states),
-- the view V_MDFE, KAVRO_FIS.PKG_MDFE's descriptions and the sequences.
--
-- An MDF-e is prepared outside the manager; the manager lists the ones
-- closed for issue (SITUACAO_FECHAMENTO 'F').

CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_mdfe;
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_mdfe_numero_lote;
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_mdfe_documento;
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_mdfe_motorista;
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_mdfe_seguro;
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_mdfe_seguro_averbacao;

CREATE TABLE IF NOT EXISTS kavro_fis.mdfe (id_mdfe numeric(12) PRIMARY KEY);
ALTER TABLE kavro_fis.mdfe
    ADD COLUMN IF NOT EXISTS codigo_empresa                  numeric(4),
    ADD COLUMN IF NOT EXISTS numero_mdfe                     numeric(9),
    ADD COLUMN IF NOT EXISTS serie                           varchar(3),
    ADD COLUMN IF NOT EXISTS modelo_id_documento             numeric(6),
    ADD COLUMN IF NOT EXISTS modelo_codigo_documento         varchar(2) DEFAULT '58',
    ADD COLUMN IF NOT EXISTS chave_acesso                    varchar(44),
    ADD COLUMN IF NOT EXISTS chave_acesso_digito             varchar(1),
    -- D typing, P processing, A authorised, G denied, C cancelled, E closed.
    ADD COLUMN IF NOT EXISTS situacao_mdfe                   varchar(1) DEFAULT 'D' NOT NULL,
    -- 'F': closed for issue (only such rows are listed).
    ADD COLUMN IF NOT EXISTS situacao_fechamento             varchar(1),
    -- 1 normal, 2 contingency.
    ADD COLUMN IF NOT EXISTS forma_emissao                   numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS contingencia_data               timestamp(0),
    ADD COLUMN IF NOT EXISTS contingencia_justificativa      varchar(256),
    ADD COLUMN IF NOT EXISTS usuario_transmissao             varchar(30),
    ADD COLUMN IF NOT EXISTS data_autorizacao                timestamp(0),
    ADD COLUMN IF NOT EXISTS numero_protocolo                varchar(20),
    ADD COLUMN IF NOT EXISTS data_encerramento               timestamp(0),
    ADD COLUMN IF NOT EXISTS numero_protocolo_encerramento   varchar(20),
    ADD COLUMN IF NOT EXISTS usuario_encerramento            varchar(30),
    ADD COLUMN IF NOT EXISTS data_cancelamento               timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_cancelamento            varchar(30),
    ADD COLUMN IF NOT EXISTS justificativa_cancelamento      varchar(256),
    ADD COLUMN IF NOT EXISTS numero_protocolo_cancelamento   varchar(20),
    ADD COLUMN IF NOT EXISTS xml_cancelamento                text,
    ADD COLUMN IF NOT EXISTS arquivo_tx2                     text,
    ADD COLUMN IF NOT EXISTS arquivo_mdfe                    text,
    ADD COLUMN IF NOT EXISTS sequencial_romaneio             numeric(10),
    ADD COLUMN IF NOT EXISTS id_cte_viagem                   numeric(12),
    ADD COLUMN IF NOT EXISTS sequencial_categoria_pedido     numeric(10),
    ADD COLUMN IF NOT EXISTS emitente_uf_codigo_ibge         numeric(2),
    -- 1 production, 2 homologation.
    ADD COLUMN IF NOT EXISTS tipo_ambiente                   numeric(1) DEFAULT 2,
    -- 1 transport service provider, 2 carrier of its own cargo, 3 provider of a global CT-e.
    ADD COLUMN IF NOT EXISTS tipo_emitente                   numeric(1) DEFAULT 1,
    -- 'ETC', 'TAC', 'CTC'.
    ADD COLUMN IF NOT EXISTS tipo_transportador              varchar(3),
    ADD COLUMN IF NOT EXISTS data_emissao                    timestamp(0),
    ADD COLUMN IF NOT EXISTS data_saida                      timestamp(0),
    ADD COLUMN IF NOT EXISTS modalidade_transporte           numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS processo_emissao                numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS processo_emissao_versao         varchar(20),
    ADD COLUMN IF NOT EXISTS uf_carregamento_inicial         varchar(2),
    ADD COLUMN IF NOT EXISTS uf_carregamento_inicial_codigo  numeric(2),
    ADD COLUMN IF NOT EXISTS uf_descarregamento_final        varchar(2),
    ADD COLUMN IF NOT EXISTS uf_descarregamento_final_cod    numeric(2),
    ADD COLUMN IF NOT EXISTS emitente_id_entidade            numeric(10),
    ADD COLUMN IF NOT EXISTS emitente_cnpj                   varchar(14),
    ADD COLUMN IF NOT EXISTS emitente_inscricao_estadual     varchar(20),
    ADD COLUMN IF NOT EXISTS emitente_razao_social           varchar(60),
    ADD COLUMN IF NOT EXISTS emitente_nome_fantasia          varchar(60),
    ADD COLUMN IF NOT EXISTS emitente_endereco               varchar(60),
    ADD COLUMN IF NOT EXISTS emitente_endereco_numero        varchar(10),
    ADD COLUMN IF NOT EXISTS emitente_complemento            varchar(60),
    ADD COLUMN IF NOT EXISTS emitente_bairro                 varchar(60),
    ADD COLUMN IF NOT EXISTS emitente_municipio_id           numeric(8),
    ADD COLUMN IF NOT EXISTS emitente_municipio_codigo       numeric(7),
    ADD COLUMN IF NOT EXISTS emitente_municipio_nome         varchar(60),
    ADD COLUMN IF NOT EXISTS emitente_cep                    varchar(10),
    ADD COLUMN IF NOT EXISTS emitente_uf                     varchar(2),
    ADD COLUMN IF NOT EXISTS emitente_fone                   varchar(14),
    ADD COLUMN IF NOT EXISTS emitente_email                  varchar(60),
    ADD COLUMN IF NOT EXISTS total_quantidade_cte            numeric(6),
    ADD COLUMN IF NOT EXISTS total_quantidade_ct             numeric(6),
    ADD COLUMN IF NOT EXISTS total_quantidade_nfe            numeric(6),
    ADD COLUMN IF NOT EXISTS total_quantidade_nf             numeric(6),
    ADD COLUMN IF NOT EXISTS total_valor_mercadoria_transp   numeric(15,2),
    -- 01 KG, 02 TON.
    ADD COLUMN IF NOT EXISTS total_unidade_medida_carga      varchar(2),
    ADD COLUMN IF NOT EXISTS total_peso_bruto_carga          numeric(15,4),
    ADD COLUMN IF NOT EXISTS informacao_fisco                varchar(2000),
    ADD COLUMN IF NOT EXISTS informacao_complementar         varchar(5000),
    ADD COLUMN IF NOT EXISTS emitente_rntrc                  varchar(8),
    ADD COLUMN IF NOT EXISTS ciot                            varchar(12),
    -- The predominant product.
    ADD COLUMN IF NOT EXISTS tipo_carga                      numeric(2),
    ADD COLUMN IF NOT EXISTS produto_predominante            varchar(120),
    ADD COLUMN IF NOT EXISTS cean                            varchar(14),
    ADD COLUMN IF NOT EXISTS id_classificacao_fiscal         numeric(10),
    ADD COLUMN IF NOT EXISTS cep_inicial                     varchar(10),
    ADD COLUMN IF NOT EXISTS cep_final                       varchar(10),
    ADD COLUMN IF NOT EXISTS data_criacao                    timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_criacao                 varchar(30);
CREATE INDEX IF NOT EXISTS ix_mdfe_chave ON kavro_fis.mdfe (chave_acesso);
CREATE INDEX IF NOT EXISTS ix_mdfe_romaneio ON kavro_fis.mdfe (sequencial_romaneio);
CREATE INDEX IF NOT EXISTS ix_mdfe_viagem ON kavro_fis.mdfe (id_cte_viagem);

-- The four vehicles: 1 the traction unit, 2 to 4 the trailers; each with
-- its owner when it belongs to another party (OUTRO_PROPRIETARIO 1; owner
-- type 'F' or 'J').
DO $$
DECLARE
    v integer;
BEGIN
    FOR v IN 1..4 LOOP
        EXECUTE format($f$ALTER TABLE kavro_fis.mdfe
            ADD COLUMN IF NOT EXISTS veiculo%1$s_codigo                 varchar(10),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_placa                  varchar(7),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_tara                   numeric(6),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_capacidadekg           numeric(6),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_capacidadem3           numeric(3),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_uf                     varchar(2),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_tipo_rodado            varchar(2),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_tipo_carroceria        varchar(2),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_outro_proprietario     numeric(1) DEFAULT 0,
            ADD COLUMN IF NOT EXISTS veiculo%1$s_proprietario_id_ent    numeric(10),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_proprietario_rntc      varchar(8),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_proprietario_tipo      varchar(1),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_proprietario_uf        varchar(2),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_proprietario_cpf_cnpj  varchar(14),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_proprietario_nome      varchar(60),
            ADD COLUMN IF NOT EXISTS veiculo%1$s_proprietario_ie        varchar(20)$f$, v);
    END LOOP;
END
$$;

-- The documents carried. MODELO_TIPO: 1 CT-e, 2 CT, 3 NF-e, 4 NF; a CT-e or
-- NF-e of this system is linked by its id, another by its key.
CREATE TABLE IF NOT EXISTS kavro_fis.mdfe_documento (
    id_mdfe_documento               numeric(12) PRIMARY KEY,
    id_mdfe                         numeric(12) NOT NULL REFERENCES kavro_fis.mdfe ON DELETE CASCADE,
    modelo_tipo                     numeric(1) NOT NULL CHECK (modelo_tipo BETWEEN 1 AND 4),
    id_cte                          numeric(12),
    id_nota_fiscal                  numeric(12),
    chave_acesso                    varchar(44),
    municipio_descarregamento_id    numeric(8) NOT NULL REFERENCES kavro_fin.cidade,
    numero_documento                numeric(9),
    serie                           varchar(3),
    data_emissao                    timestamp(0),
    valor_total_carga               numeric(15,2),
    emitente_cnpj                   varchar(14),
    emitente_pin_suframa            varchar(9),
    destinatario_id_entidade        numeric(10)
);
CREATE INDEX IF NOT EXISTS ix_mdfe_documento_mdfe ON kavro_fis.mdfe_documento (id_mdfe);
CREATE INDEX IF NOT EXISTS ix_mdfe_documento_cte ON kavro_fis.mdfe_documento (id_cte);
CREATE INDEX IF NOT EXISTS ix_mdfe_documento_nota ON kavro_fis.mdfe_documento (id_nota_fiscal);

-- The drivers. A driver included after the authorisation (the inclusion
-- event) keeps the event's sequence, one more than the inclusions before
-- it; the drivers the MDF-e was issued with have none.
CREATE TABLE IF NOT EXISTS kavro_fis.mdfe_motorista (
    id_mdfe_motorista  numeric(12) PRIMARY KEY,
    id_mdfe            numeric(12) NOT NULL REFERENCES kavro_fis.mdfe ON DELETE CASCADE,
    id_entidade        numeric(10),
    nome               varchar(60),
    cpf                varchar(14),
    sequencia_evento   numeric(2)
);
CREATE INDEX IF NOT EXISTS ix_mdfe_motorista_mdfe ON kavro_fis.mdfe_motorista (id_mdfe);
CREATE UNIQUE INDEX IF NOT EXISTS ux_mdfe_motorista_evento ON kavro_fis.mdfe_motorista (id_mdfe, sequencia_evento);

CREATE TABLE IF NOT EXISTS kavro_fis.mdfe_lacre (
    id_mdfe_lacre  numeric(12) PRIMARY KEY,
    id_mdfe        numeric(12) NOT NULL REFERENCES kavro_fis.mdfe ON DELETE CASCADE,
    lacre          varchar(20)
);

CREATE TABLE IF NOT EXISTS kavro_fis.mdfe_ciot (
    id_mdfe_ciot           numeric(12) PRIMARY KEY,
    id_mdfe                numeric(12) NOT NULL REFERENCES kavro_fis.mdfe ON DELETE CASCADE,
    registro_ciot          varchar(12),
    cnpj_responsavel_ciot  varchar(14)
);

CREATE TABLE IF NOT EXISTS kavro_fis.mdfe_contratante (
    id_mdfe_contratante    numeric(12) PRIMARY KEY,
    id_mdfe                numeric(12) NOT NULL REFERENCES kavro_fis.mdfe ON DELETE CASCADE,
    cpf_contratante        varchar(11),
    cnpj_contratante       varchar(14),
    nome_contratante       varchar(60),
    id_estrangeiro         varchar(20),
    numero_contrato        varchar(20),
    valor_global_contrato  numeric(15,2)
);

CREATE TABLE IF NOT EXISTS kavro_fis.mdfe_vale_pedagio (
    id_mdfe_vale_pedagio           numeric(12) PRIMARY KEY,
    id_mdfe                        numeric(12) NOT NULL REFERENCES kavro_fis.mdfe ON DELETE CASCADE,
    vale_pedagio_fornecedor_cnpj   varchar(14),
    vale_pedagio_responsavel_cnpj  varchar(14),
    vale_pedagio_num_comprovante   varchar(20),
    valor                          numeric(15,2),
    -- 01 TAG, 02 voucher, 03 card.
    tipo                           varchar(2),
    -- The vehicle combination's category (02 to 14).
    combinacao_veicular            numeric(2)
);

-- RESPONSAVEL_SEGURO: 1 the issuer, 2 the contractor; 4 and 5 are the same
-- two as the CT-e's insurance writes them.
CREATE TABLE IF NOT EXISTS kavro_fis.mdfe_seguro (
    id_mdfe_seguro      numeric(12) PRIMARY KEY,
    id_mdfe             numeric(12) NOT NULL REFERENCES kavro_fis.mdfe ON DELETE CASCADE,
    responsavel_seguro  numeric(1),
    cnpj_responsavel    varchar(14),
    nome_seguradora     varchar(30),
    cnpj_seguradora     varchar(14),
    numero_apolice      varchar(20)
);
CREATE INDEX IF NOT EXISTS ix_mdfe_seguro_mdfe ON kavro_fis.mdfe_seguro (id_mdfe);

-- The registrations (averbações) of an insurance row. A CT-e's registration
-- writes one row per protocol; two runs never write the same protocol
-- twice into one insurance row.
CREATE TABLE IF NOT EXISTS kavro_fis.mdfe_seguro_averbacao (
    id_mdfe_seguro_averbacao  numeric(12) PRIMARY KEY,
    id_mdfe_seguro            numeric(12) NOT NULL REFERENCES kavro_fis.mdfe_seguro ON DELETE CASCADE,
    numero_averbacao          varchar(40)
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_mdfe_seguro_averbacao ON kavro_fis.mdfe_seguro_averbacao (id_mdfe_seguro, numero_averbacao);

-- Freight payments. TIPO_PAGAMENTO: 0 in cash, 1 by instalments.
CREATE TABLE IF NOT EXISTS kavro_fis.mdfe_pagamento_frete (
    id_mdfe_pagamento_frete         numeric(12) PRIMARY KEY,
    id_mdfe                         numeric(12) NOT NULL REFERENCES kavro_fis.mdfe ON DELETE CASCADE,
    id_responsavel_pagamento        numeric(10),
    valor_contrato                  numeric(15,2),
    transporte_alto_desempenho      numeric(1),
    tipo_pagamento                  numeric(1),
    chave_pix                       varchar(60),
    codigo_banco                    varchar(5),
    agencia                         varchar(10),
    digito_agencia                  varchar(2),
    cnpj_epef                       varchar(14),
    valor_adiantamento              numeric(15,2),
    permite_antecipar_adiantamento  numeric(1),
    antecipacao_parcela             numeric(1)
);

CREATE TABLE IF NOT EXISTS kavro_fis.mdfe_componentes_pag_frete (
    id_mdfe_componentes_pag_frete  numeric(12) PRIMARY KEY,
    id_mdfe_pagamento_frete        numeric(12) NOT NULL REFERENCES kavro_fis.mdfe_pagamento_frete ON DELETE CASCADE,
    tipo_componente                numeric(2),
    valor_componente               numeric(15,2)
);

CREATE TABLE IF NOT EXISTS kavro_fis.mdfe_pagamento_prazo (
    id_mdfe_pagamento_prazo  numeric(12) PRIMARY KEY,
    id_mdfe_pagamento_frete  numeric(12) NOT NULL REFERENCES kavro_fis.mdfe_pagamento_frete ON DELETE CASCADE,
    data_vencimento          date,
    valor_contrato           numeric(15,2)
);

CREATE TABLE IF NOT EXISTS kavro_fis.mdfe_local_carregamento (
    id_mdfe_local_carregamento  numeric(12) PRIMARY KEY,
    id_mdfe                     numeric(12) NOT NULL REFERENCES kavro_fis.mdfe ON DELETE CASCADE,
    municipio_codigo            numeric(7),
    municipio_nome              varchar(100)
);

CREATE TABLE IF NOT EXISTS kavro_fis.mdfe_uf_percurso (
    id_mdfe_uf_percurso  numeric(12) PRIMARY KEY,
    id_mdfe              numeric(12) NOT NULL REFERENCES kavro_fis.mdfe ON DELETE CASCADE,
    uf                   varchar(2)
);

-- The kinds of a freight payment's component.
CREATE OR REPLACE VIEW kavro_fis.v_tipo_componente_frete (tipo_componente, descricao) AS
    VALUES (1::numeric, 'Vale Pedágio'::varchar), (2, 'Impostos, taxas e contribuições'), (3, 'Despesas (bancárias, meios de pagamento, outras)'),
           (4, 'Frete'), (99, 'Outros');

-- The NCM of the predominant product (the purchase area keeps the rest of
-- this register).
CREATE TABLE IF NOT EXISTS kavro_fis.classificacao_fiscal (codigo_ncm varchar(10) PRIMARY KEY);
ALTER TABLE kavro_fis.classificacao_fiscal ADD COLUMN IF NOT EXISTS id_classificacao_fiscal numeric(10) UNIQUE;

-- The contingency key of an NF-e issued on security paper (FS-DA, form 5).
ALTER TABLE kavro_nfe.nota_fiscal ADD COLUMN IF NOT EXISTS chave_acesso_contingencia varchar(36);

-- KAVRO_FIS.PKG_MDFE: the texts of a situation, an emission mode and an
-- issuer type.
CREATE OR REPLACE FUNCTION kavro_fis.pkg_mdfe__descricao_situacao(p_situacao varchar)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE p_situacao WHEN 'D' THEN 'Digitação' WHEN 'P' THEN 'Processamento' WHEN 'A' THEN 'Autorizado'
                           WHEN 'C' THEN 'Cancelado' WHEN 'G' THEN 'Denegado' WHEN 'E' THEN 'Encerrado'
                           ELSE 'Desconhecida' END
$$;
CREATE OR REPLACE FUNCTION kavro_fis.pkg_mdfe__descricao_forma_emissao(p_forma_emissao numeric)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE p_forma_emissao WHEN 1 THEN 'Normal' WHEN 2 THEN 'Contingência' ELSE 'Desconhecida' END
$$;
CREATE OR REPLACE FUNCTION kavro_fis.pkg_mdfe__descricao_tipo_emitente(p_tipo_emitente numeric)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE p_tipo_emitente WHEN 1 THEN 'Prestador de serviço de transporte'
                                WHEN 2 THEN 'Transportador de Carga Própria'
                                WHEN 3 THEN 'Prestador de serviço de transporte (CT-e globalizado)'
                                ELSE 'Desconhecido' END
$$;

-- One row per MDF-e: its columns and the values derived from them.
CREATE OR REPLACE VIEW kavro_fis.v_mdfe AS
SELECT m.*,
       m.emitente_rntrc AS rntrc,
       kavro_fis.pkg_mdfe__descricao_situacao(m.situacao_mdfe) AS descricao_situacao,
       kavro_fis.pkg_mdfe__descricao_forma_emissao(m.forma_emissao) AS descricao_forma_emissao,
       kavro_fis.pkg_mdfe__descricao_tipo_emitente(m.tipo_emitente) AS descricao_tipo_emitente
  FROM kavro_fis.mdfe m;

-- The MDF-e that carries a document ('NFE' or 'CTE') and is in processing,
-- authorised, denied or closed (neither in editing nor cancelled): the
-- description of its situation; null when none. A document carried by a
-- cancelled MDF-e and by an active one is held by the active one.
CREATE OR REPLACE FUNCTION kavro_fis.documento_em_mdfe_ativo(p_tipo varchar, p_id numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT substr(kavro_fis.pkg_mdfe__descricao_situacao(m.situacao_mdfe), 1, 100)
      FROM kavro_fis.mdfe_documento d
      JOIN kavro_fis.mdfe m ON m.id_mdfe = d.id_mdfe
     WHERE ((upper(p_tipo) = 'NFE' AND d.id_nota_fiscal = p_id) OR (upper(p_tipo) = 'CTE' AND d.id_cte = p_id))
       AND m.situacao_mdfe NOT IN ('D', 'C')
     ORDER BY m.id_mdfe
     LIMIT 1
$$;
