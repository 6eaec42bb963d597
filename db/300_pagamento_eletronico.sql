-- Electronic payments: the electronic-payment parameters of the company's
-- accounts, the payment modalities of payable titles, payment batches with
-- their items and transfers, the remittance findings log, and the statements
-- the host's payment window runs (batch, parameters, items, lotes, remittance
-- number). The company, banks, agencies, accounts, suppliers and payable
-- titles are master tables of 050_cadastros.sql.

-- Configuration: 1 asks the layouts that check documents to validate the
-- payee's CPF or CNPJ.
ALTER TABLE kavro.config_kavro ADD COLUMN IF NOT EXISTS validar_cnpj_cpf numeric(1) DEFAULT 0;

-- Electronic-payment parameters of an account.
CREATE TABLE kavro_fin.parametro_pagamento_eletronico (
    sequencial_conta_corrente   numeric(10) PRIMARY KEY REFERENCES kavro_fin.conta_corrente,
    codigo_banco                numeric(4) REFERENCES kavro_fin.banco,
    quantidade_aprovacao        numeric(2),
    codigo_tipo_baixa           numeric(4),
    codigo_especie_movimento    numeric(4),
    codigo_historico_bancario   numeric(4),
    diretorio_arquivo_remessa   varchar(255),
    diretorio_arquivo_retorno   varchar(255),
    numero_pagamento            numeric(10),
    sequencial_paga_eletronico  numeric(10)
);

-- The social-security (GPS) payment codes a tax-slip modality names by key.
CREATE TABLE kavro_rh.parametro_pagamento_inss (
    id_parametro_pagamento_inss numeric(10) PRIMARY KEY,
    codigo                      numeric(6) NOT NULL,
    descricao                   varchar(400)
);
INSERT INTO kavro_rh.parametro_pagamento_inss (id_parametro_pagamento_inss, codigo, descricao) VALUES
    (1, 2100, 'Empresas em Geral - CNPJ'),
    (2, 2003, 'Empresas optantes pelo SIMPLES - CNPJ'),
    (3, 2208, 'Empresas em Geral - CNPJ - Reclamatória Trabalhista'),
    (4, 1007, 'Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP'),
    (5, 2631, 'Contribuição retida sobre a NF/Fatura da Empresa Prestadora de Serviço - CNPJ');

-- The payment modality of a payable title: one share of the title's value
-- (valor) that the paying bank (codigo_banco_modalidade) is to pay, with the
-- payee, the payee's bank account, the slip's bar code and its parts
-- (codigo_banco is the bank of the bar code), tribute and PIX data.
-- Agency and account are text: a number would drop their leading zeros.
CREATE SEQUENCE kavro_fin.sq_titulo_pagar_modalidade START 1000000;
CREATE TABLE kavro_fin.titulo_pagar_modalidade (
    id_titulo_pagar_modalidade  numeric(10) PRIMARY KEY,
    sequencial_titulo_pagar     numeric(10) NOT NULL REFERENCES kavro_fin.titulo_pagar,
    valor                       numeric(15,2),
    codigo_banco_modalidade     numeric(4),
    modalidade_pagamento        varchar(3),
    descricao_modalidade        varchar(60),
    finalidade_doc              varchar(5),
    comp_tipo_servico           varchar(2),
    indicativo_forma_pagamento  varchar(2),
    tipo_documento              varchar(3),
    tipo_conta                  varchar(2),
    codigo_compensacao          varchar(3),
    codigo_filial               varchar(10),
    codigo_banco_fornecedor     varchar(4),
    codigo_agencia_fornecedor   varchar(10),
    digito_agencia_fornecedor   varchar(2),
    conta_corrente_fornecedor   varchar(20),
    digito_conta_fornecedor     varchar(3),
    razao_social_favorecido     varchar(100),
    tipo_pessoa_favorecido      char(1),
    cnpj_cpf_favorecido         varchar(20),
    codigo_barra_boleto         varchar(60),
    linha_digitavel_boleto      varchar(60),
    id_tipo_codbar              numeric(10),
    codigo_banco                numeric(4),
    moeda                       varchar(1),
    digito_codigo_barra         varchar(1),
    fator_vencimento            varchar(4),
    campo_livre                 varchar(25),
    valor_documento             numeric(15,2),
    data_vencimento_boleto      date,
    data_pagamento_boleto       date,
    codigo_indice               numeric(4),
    codigo_empresa_local        numeric(4),
    carteira                    varchar(5),
    nosso_numero                varchar(25),
    tipo_pessoa_pagador         char(1),
    cnpj_cpf_pagador            varchar(20),
    razao_social_pagador        varchar(100),
    tipo_pessoa_sacador         char(1),
    cnpj_cpf_sacador            varchar(20),
    razao_social_sacador        varchar(100),
    nome_contribuinte           varchar(100),
    tipo_contribuinte           varchar(2),
    id_contribuinte             varchar(20),
    codigo_receita_tributo      varchar(6),
    numero_referencia_tributo   varchar(20),
    exercicio                   varchar(8),
    valor_receita_bruta_acumulada numeric(15,2),
    valor_outras_entidades      numeric(15,2),
    valor_honorario             numeric(15,2),
    pagamento_fgts              numeric(1) DEFAULT 0,
    numero_lacre_conect_social  varchar(9),
    digito_lacre_conect_social  varchar(2),
    id_parametro_pagamento_inss numeric(10) REFERENCES kavro_rh.parametro_pagamento_inss,
    inscricao_estadual          varchar(20),
    codigo_divida_ativa         varchar(20),
    numero_parcela_notificacao  varchar(20),
    renavam                     varchar(15),
    unidade_federativa          char(2),
    codigo_municipio            varchar(7),
    placa                       varchar(8),
    tipo_chave                  varchar(3),
    chave_pix                   varchar(100),
    pix_qrcode                  varchar(500),
    finalidade_ted              varchar(5),
    informacao_pix              varchar(100),
    codigo_ispb                 varchar(8),
    id_fgts                     varchar(16),
    novo_renavam                varchar(12),
    observacao_pagfor           varchar(100)
);

-- Payment batches -----------------------------------------------------------------
CREATE SEQUENCE kavro_fin.seq_pagamento_eletronico START 1000;
CREATE TABLE kavro_fin.pagamento_eletronico (
    sequencial_pagamento       numeric(10) PRIMARY KEY DEFAULT nextval('kavro_fin.seq_pagamento_eletronico'),
    codigo_empresa             numeric(4) NOT NULL,
    sequencial_conta_corrente  numeric(10) NOT NULL REFERENCES kavro_fin.conta_corrente,
    numero_pagamento           numeric(10),
    tipo                       char(1) NOT NULL DEFAULT 'E',
    data                       timestamp(0) DEFAULT kavro.sysdate(),
    data_pagamento             date NOT NULL,
    usuario                    varchar(30) DEFAULT current_user,
    situacao                   char(1) NOT NULL DEFAULT 'A',
    nome_arquivo               varchar(255),
    -- The file the batch was sent in, with its folder (nome_arquivo keeps
    -- neither folder nor extension): the one file of the batch a transfer
    -- program may take.
    arquivo_remessa            varchar(4000),
    remessa_pix                numeric(1) DEFAULT 0
);

CREATE SEQUENCE kavro_fin.seq_item_pagamento_eletronico START 1;
CREATE TABLE kavro_fin.item_pagamento_eletronico (
    sequencial_item_pagamento   numeric(10) PRIMARY KEY DEFAULT nextval('kavro_fin.seq_item_pagamento_eletronico'),
    sequencial_pagamento        numeric(10) NOT NULL REFERENCES kavro_fin.pagamento_eletronico ON DELETE CASCADE,
    sequencial_titulo_pagar     numeric(10) NOT NULL REFERENCES kavro_fin.titulo_pagar,
    id_titulo_pagar_modalidade  numeric(10) REFERENCES kavro_fin.titulo_pagar_modalidade
);
CREATE INDEX item_pagamento_eletronico_lote ON kavro_fin.item_pagamento_eletronico (sequencial_pagamento);

-- Transfers between the company's own accounts, paid in a batch.
CREATE SEQUENCE kavro_fin.seq_item_pagamento_transf START 1;
CREATE TABLE kavro_fin.item_pagamento_transferencia (
    id_item_pagamento_transf   numeric(10) PRIMARY KEY DEFAULT nextval('kavro_fin.seq_item_pagamento_transf'),
    sequencial_pagamento       numeric(10) NOT NULL REFERENCES kavro_fin.pagamento_eletronico ON DELETE CASCADE,
    sequencial_conta_destino   numeric(10) NOT NULL REFERENCES kavro_fin.conta_corrente,
    documento                  varchar(30),
    complemento                varchar(60),
    valor                      numeric(15,2) NOT NULL,
    modalidade_pagamento       varchar(3),
    tipo_doc                   varchar(2),
    finalidade_doc             varchar(5),
    tipo_conta                 varchar(2)
);
CREATE INDEX item_pagamento_transferencia_lote ON kavro_fin.item_pagamento_transferencia (sequencial_pagamento);

-- Findings of a remittance run. Every run takes its own key from the sequence
-- and writes, reads and empties only its own rows, so two users sending
-- batches at the same time never see each other's findings.
CREATE SEQUENCE kavro_fin.seq_execucao_remessa START 1;
CREATE TABLE kavro_fin.log_remessa_pagfor (
    -- The order the findings were written in: the report lists them so. A
    -- row's physical place is no order (freed space is reused once the table
    -- has been vacuumed).
    id_log                   bigint GENERATED ALWAYS AS IDENTITY,
    id_execucao              numeric(12) NOT NULL,
    sequencial_titulo_pagar  numeric(10),
    codigo_fornecedor        numeric(10),
    observacao               varchar(500),
    usuario                  varchar(30) DEFAULT current_user,
    data                     timestamp(0) DEFAULT kavro.sysdate(),
    -- The transfer a finding is about (a transfer's finding has title 0);
    -- null for a title's finding.
    id_item_pagamento_transf numeric(10)
);
CREATE INDEX log_remessa_pagfor_execucao ON kavro_fin.log_remessa_pagfor (id_execucao);

-- Statements of the host's payment window ------------------------------------------

-- The batch (Q_Pagamento).
CREATE VIEW kavro_fin.v_pagamento_eletronico AS
SELECT p.sequencial_pagamento,
       p.codigo_empresa,
       e.razao_social                     AS razao_social_empresa,
       p.sequencial_conta_corrente,
       c.codigo_banco,
       b.leiaute_pagfor,
       c.numero_conta,
       p.numero_pagamento,
       p.tipo,
       p.data,
       p.usuario,
       p.data_pagamento,
       to_char(p.data_pagamento, 'YYYYMMDD') AS data_pagamento_arquivo,
       p.situacao,
       p.nome_arquivo,
       p.remessa_pix,
       COALESCE((SELECT sum(t.valor)
                   FROM kavro_fin.item_pagamento_eletronico i
                   JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = i.sequencial_titulo_pagar
                  WHERE i.sequencial_pagamento = p.sequencial_pagamento), 0)
     + COALESCE((SELECT sum(x.valor)
                   FROM kavro_fin.item_pagamento_transferencia x
                  WHERE x.sequencial_pagamento = p.sequencial_pagamento), 0) AS valor_total
FROM kavro_fin.pagamento_eletronico p
JOIN kavro_fin.conta_corrente c ON c.sequencial_conta_corrente = p.sequencial_conta_corrente
JOIN kavro_fin.banco b ON b.codigo_banco = c.codigo_banco
LEFT JOIN kavro_fis.empresa e ON e.codigo_empresa = p.codigo_empresa;

-- The electronic-payment parameters of an account with its company, bank and
-- agency (Q_Parametro).
CREATE VIEW kavro_fin.v_parametro_remessa_pagamento AS
SELECT pp.sequencial_conta_corrente,
       pp.diretorio_arquivo_remessa,
       pp.diretorio_arquivo_retorno,
       pp.sequencial_paga_eletronico,
       c.codigo_banco,
       b.nome                                           AS banco,
       c.codigo_agencia,
       a.digito                                         AS digito_agencia,
       c.numero_conta,
       c.digito                                         AS digito_conta,
       -- HSBC writes a multi-digit check digit as part of the account: all
       -- but its last character go after the number.
       c.numero_conta || CASE WHEN length(COALESCE(c.digito, '')) > 1
                              THEN left(c.digito, length(c.digito) - 1) ELSE '' END
                                                        AS numero_conta_hsbc,
       right(COALESCE(c.digito, ''), 1)                 AS digito_conta_hsbc,
       e.cnpj                                           AS cnpj_empresa,
       CASE WHEN e.tipo_pessoa = 'F' THEN '01' ELSE '02' END AS tipo_inscricao_empresa,
       c.codigo_convenio_pagamento,
       c.codigo_convenio_santander,
       c.identificacao_empresa,
       c.conta_complementar,
       e.razao_social                                   AS razao_social_empresa,
       trim(COALESCE(e.endereco, '') || CASE WHEN e.numero IS NOT NULL THEN ', ' || e.numero ELSE '' END)
                                                        AS endereco,
       e.cidade,
       left(regexp_replace(COALESCE(e.cep, ''), '[^0-9]', '', 'g'), 5)      AS cep,
       substr(regexp_replace(COALESCE(e.cep, ''), '[^0-9]', '', 'g'), 6, 3) AS complemento_cep,
       e.uf,
       b.versao_leiaute_arquivo_pagfor,
       b.densidade_gravacao_pagfor
FROM kavro_fin.parametro_pagamento_eletronico pp
JOIN kavro_fin.conta_corrente c ON c.sequencial_conta_corrente = pp.sequencial_conta_corrente
JOIN kavro_fin.banco b ON b.codigo_banco = c.codigo_banco
LEFT JOIN kavro_fin.agencia a ON a.codigo_banco = c.codigo_banco AND a.codigo_agencia = c.codigo_agencia
LEFT JOIN kavro_fis.empresa e ON e.codigo_empresa = c.codigo_empresa;

-- A document's digits as a 15-position number: all but the last two digits
-- padded with zeros on the right to 13, then the last two.
CREATE FUNCTION kavro_fin.documento_15_posicoes(p_documento text) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN length(d) < 2 THEN lpad(d, 15, '0')
                ELSE rpad(left(d, length(d) - 2), 13, '0') || right(d, 2) END
    FROM (SELECT regexp_replace(COALESCE(p_documento, ''), '[^0-9]', '', 'g') AS d) s
$$;

-- Days late of a title paid on p_pagamento: from the original due date, or
-- from the Monday after it when it fell on a weekend and the payment is made
-- on that Monday.
CREATE FUNCTION kavro_fin.dias_atraso_pagamento(p_vencimento date, p_pagamento date) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
             WHEN p_vencimento IS NULL OR p_pagamento IS NULL THEN 0
             WHEN extract(isodow FROM p_pagamento) = 1
                  AND extract(isodow FROM p_vencimento) IN (6, 7)
               THEN p_pagamento - (p_vencimento + (8 - extract(isodow FROM p_vencimento))::integer)
             ELSE p_pagamento - p_vencimento
           END
$$;

-- Columns of a modality that only Bradesco PagFor reads: the tracking code of
-- a slip found by the bank (form 30), the instruction of a payment order
-- (form 02), the balance-query time (HHMI) and a contested slip's debt
-- acknowledgement and reason.
ALTER TABLE kavro_fin.titulo_pagar_modalidade
    ADD COLUMN IF NOT EXISTS codigo_rastreamento    varchar(25),
    ADD COLUMN IF NOT EXISTS instrucao              varchar(60),
    ADD COLUMN IF NOT EXISTS hora_consulta_saldo    varchar(4),
    ADD COLUMN IF NOT EXISTS reconhecimento_divida  varchar(2),
    ADD COLUMN IF NOT EXISTS codigo_motivo_alegacao varchar(4);

-- Every item of every batch with every column any remittance layout reads:
-- the batch's payable titles (TIPO 'D') and its transfers between the
-- company's accounts (TIPO 'T'). The host's item statement (SQLArquivo)
-- selects one batch from it as the derived table V.
CREATE VIEW kavro_fin.v_item_remessa_pagamento AS
WITH titulos AS (
SELECT 'D'::varchar(1)                        AS tipo,
       i.sequencial_pagamento,
       p.data_pagamento                       AS data_pagamento_lote,
       i.sequencial_item_pagamento,
       t.sequencial_titulo_pagar,
       t.codigo_fornecedor,
       t.numero_titulo,
       t.numero_titulo_banco,
       t.origem,
       m.codigo_rastreamento,
       m.instrucao,
       m.hora_consulta_saldo,
       m.reconhecimento_divida,
       m.codigo_motivo_alegacao,
       m.modalidade_pagamento,
       m.descricao_modalidade,
       m.finalidade_doc,
       m.comp_tipo_servico,
       COALESCE(m.indicativo_forma_pagamento, '1') AS indicativo_forma_pagamento,
       m.tipo_documento,
       m.tipo_conta                           AS tipo_conta_titulo_pagar,
       CASE WHEN m.tipo_conta IN ('02', '12') THEN 'PP' ELSE 'CC' END AS tipo_conta,
       m.codigo_compensacao,
       m.codigo_filial,
       f.tipo_pessoa,
       f.razao_social                         AS razao_social_fornecedor,
       f.cgc                                  AS cgc_fornecedor,
       kavro_fin.documento_15_posicoes(f.cgc) AS cpf_fornecedor,
       trim(COALESCE(f.endereco, '') || CASE WHEN f.numero IS NOT NULL THEN ', ' || f.numero ELSE '' END)
                                              AS endereco_fornecedor,
       f.bairro                               AS bairro_fornecedor,
       f.cidade                               AS cidade_fornecedor,
       f.cep                                  AS cep_fornecedor,
       f.uf                                   AS uf_fornecedor,
       f.email                                AS email_fornecedor,
       f.fone                                 AS fone_fornecedor,
       CASE WHEN m.codigo_banco_modalidade IN (399, 341, 1) AND COALESCE(trim(m.razao_social_favorecido), '') = ''
            THEN f.razao_social ELSE m.razao_social_favorecido END AS razao_social_favorecido,
       CASE WHEN m.codigo_banco_modalidade IN (399, 341, 1) AND COALESCE(trim(m.tipo_pessoa_favorecido), '') = ''
            THEN f.tipo_pessoa ELSE m.tipo_pessoa_favorecido END AS tipo_pessoa_favorecido,
       CASE WHEN m.codigo_banco_modalidade IN (399, 341, 1) AND COALESCE(trim(m.cnpj_cpf_favorecido), '') = ''
            THEN f.cgc ELSE m.cnpj_cpf_favorecido END AS cnpj_favorecido,
       m.codigo_banco_fornecedor,
       m.codigo_agencia_fornecedor,
       m.digito_agencia_fornecedor,
       m.conta_corrente_fornecedor            AS conta_corrente,
       m.digito_conta_fornecedor              AS digito_conta_corrente,
       m.conta_corrente_fornecedor || CASE WHEN length(COALESCE(m.digito_conta_fornecedor, '')) > 1
                                THEN left(m.digito_conta_fornecedor, length(m.digito_conta_fornecedor) - 1) ELSE '' END
                                              AS conta_corrente_hsbc,
       right(COALESCE(m.digito_conta_fornecedor, ''), 1) AS digito_conta_corrente_hsbc,
       COALESCE(m.codigo_ispb, bf.codigo_ispb) AS codigo_ispb,
       bf.nome                                AS nome_banco_fornecedor,
       t.valor                                AS valor_bruto,
       m.valor_documento,
       COALESCE(t.despesas, 0)                AS despesas,
       COALESCE(t.taxa_boleto, 0)             AS taxa_boleto,
       COALESCE(t.abatimento, 0)              AS abatimento,
       COALESCE(t.multa, 0)                   AS multa,
       COALESCE(t.mora_diaria, 0)             AS mora_diaria,
       kavro_fin.dias_atraso_pagamento(t.data_vencimento_original, p.data_pagamento) AS dias_atraso,
       COALESCE(t.desconto, 0)                AS desconto,
       t.tipo_desconto,
       t.data_desconto                        AS data_desconto1,
       COALESCE(t.desconto_diario, 0)         AS desconto_diario,
       t.data_emissao,
       t.data_vencimento_original,
       to_char(t.data_vencimento_original, 'YYYY-MM-DD') AS data_vencimento_sem_formato,
       to_char(p.data_pagamento, 'YYYY-MM-DD') AS data_pagamento_sem_formato,
       m.codigo_barra_boleto,
       m.linha_digitavel_boleto,
       substr(m.codigo_barra_boleto, 5, 1)    AS digito_codigo_barra,
       substr(m.codigo_barra_boleto, 4, 1)    AS codigo_indice,
       substr(m.codigo_barra_boleto, 6, 4)    AS fator_vencimento,
       substr(m.codigo_barra_boleto, 20, 25)  AS campo_livre,
       m.carteira,
       m.nosso_numero,
       m.data_vencimento_boleto,
       p.data_pagamento                       AS data_pagamento_boleto,
       m.tipo_pessoa_pagador,
       m.cnpj_cpf_pagador,
       m.razao_social_pagador,
       m.tipo_pessoa_sacador,
       m.cnpj_cpf_sacador,
       m.razao_social_sacador,
       m.nome_contribuinte,
       m.tipo_contribuinte,
       m.id_contribuinte,
       m.codigo_receita_tributo,
       m.numero_referencia_tributo,
       m.exercicio,
       COALESCE(m.valor_receita_bruta_acumulada, 0) AS valor_receita_bruta_acumulada,
       COALESCE(m.valor_outras_entidades, 0)  AS valor_outras_entidades,
       COALESCE(m.valor_honorario, 0)         AS valor_honorario,
       COALESCE(m.pagamento_fgts, 0)          AS pagamento_fgts,
       m.numero_lacre_conect_social,
       m.digito_lacre_conect_social,
       pi.codigo::varchar                     AS codigo_parametro_pag_inss,
       m.inscricao_estadual                   AS inscricao_estadual_tributo,
       m.codigo_divida_ativa,
       m.numero_parcela_notificacao,
       m.renavam,
       m.unidade_federativa,
       m.codigo_municipio,
       m.placa,
       m.tipo_chave,
       m.chave_pix,
       m.pix_qrcode,
       p.remessa_pix,
       m.informacao_pix,
       m.id_fgts,
       m.novo_renavam,
       m.observacao_pagfor
FROM kavro_fin.item_pagamento_eletronico i
JOIN kavro_fin.pagamento_eletronico p ON p.sequencial_pagamento = i.sequencial_pagamento
JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = i.sequencial_titulo_pagar
LEFT JOIN kavro_fin.titulo_pagar_modalidade m ON m.id_titulo_pagar_modalidade = i.id_titulo_pagar_modalidade
LEFT JOIN kavro_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
LEFT JOIN kavro_fin.banco bf ON bf.codigo_banco::text = ltrim(m.codigo_banco_fornecedor, '0')
LEFT JOIN kavro_rh.parametro_pagamento_inss pi ON pi.id_parametro_pagamento_inss = m.id_parametro_pagamento_inss
),
transferencias AS (
SELECT 'T'::varchar(1),
       x.sequencial_pagamento,
       p.data_pagamento,
       x.id_item_pagamento_transf,
       0::numeric,
       NULL::numeric,
       x.documento,
       NULL::varchar,
       'X'::varchar,
       NULL::varchar, NULL::varchar, NULL::varchar, NULL::varchar, NULL::varchar,
       x.modalidade_pagamento,
       NULL::varchar,
       x.finalidade_doc,
       NULL::varchar,
       '1'::varchar,
       '01'::varchar,
       x.tipo_conta,
       CASE WHEN x.tipo_conta IN ('02', '12') THEN 'PP' ELSE 'CC' END,
       NULL::varchar,
       NULL::varchar,
       e.tipo_pessoa,
       e.razao_social,
       e.cnpj,
       kavro_fin.documento_15_posicoes(e.cnpj),
       trim(COALESCE(e.endereco, '') || CASE WHEN e.numero IS NOT NULL THEN ', ' || e.numero ELSE '' END),
       NULL::varchar,
       e.cidade,
       e.cep,
       e.uf,
       NULL::varchar,
       NULL::varchar,
       e.razao_social,
       e.tipo_pessoa,
       e.cnpj,
       lpad(cd.codigo_banco::text, 3, '0'),
       cd.codigo_agencia,
       ad.digito,
       cd.numero_conta,
       cd.digito,
       cd.numero_conta || CASE WHEN length(COALESCE(cd.digito, '')) > 1
                               THEN left(cd.digito, length(cd.digito) - 1) ELSE '' END,
       right(COALESCE(cd.digito, ''), 1),
       bd.codigo_ispb,
       bd.nome,
       x.valor,
       0::numeric,
       0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric,
       0,
       0::numeric,
       NULL::char(1),
       NULL::date,
       0::numeric,
       NULL::date,
       NULL::date,
       '00000000'::text,
       to_char(p.data_pagamento, 'YYYY-MM-DD'),
       NULL::varchar, NULL::varchar, NULL::text, '9'::text, NULL::text, NULL::text,
       NULL::varchar, NULL::varchar, NULL::date, p.data_pagamento,
       NULL::char(1), NULL::varchar, NULL::varchar, NULL::char(1), NULL::varchar, NULL::varchar,
       NULL::varchar, NULL::varchar, NULL::varchar, NULL::varchar, NULL::varchar, NULL::varchar,
       0::numeric, 0::numeric, 0::numeric, 0::numeric,
       NULL::varchar, NULL::varchar, NULL::varchar, NULL::varchar, NULL::varchar, NULL::varchar,
       NULL::varchar, NULL::char(2), NULL::varchar, NULL::varchar,
       NULL::varchar, NULL::varchar, NULL::varchar, p.remessa_pix, NULL::varchar,
       NULL::varchar, NULL::varchar, NULL::varchar
FROM kavro_fin.item_pagamento_transferencia x
JOIN kavro_fin.pagamento_eletronico p ON p.sequencial_pagamento = x.sequencial_pagamento
JOIN kavro_fin.conta_corrente cd ON cd.sequencial_conta_corrente = x.sequencial_conta_destino
LEFT JOIN kavro_fin.agencia ad ON ad.codigo_banco = cd.codigo_banco AND ad.codigo_agencia = cd.codigo_agencia
LEFT JOIN kavro_fin.banco bd ON bd.codigo_banco = cd.codigo_banco
LEFT JOIN kavro_fis.empresa e ON e.codigo_empresa = p.codigo_empresa
),
itens AS (
SELECT * FROM titulos
UNION ALL
SELECT * FROM transferencias
)
SELECT itens.*,
       CASE WHEN dias_atraso > 0 THEN round(dias_atraso * mora_diaria, 2) ELSE 0 END AS valor_mora,
       sum(valor_bruto) OVER (PARTITION BY sequencial_pagamento) AS valor_total,
       count(*) OVER (PARTITION BY sequencial_pagamento)         AS qtd_pagamentos,
       kavro_fin.documento_15_posicoes(cnpj_favorecido)          AS cpf_favorecido,
       codigo_indice                                             AS moeda
FROM itens;

-- The lotes of a batch (Q_Lote) are formed by the run from the item rows:
-- one per pair of service type and payment form among the items that have a
-- service type, numbered in that order.

-- The remittance number of a payment date (Q_Remessa): one more than the
-- largest two-digit suffix among the file names stored for batches of that
-- date, 0 for the first. Names not ending in two digits are ignored.
CREATE FUNCTION kavro_fin.numero_remessa_pagamento(p_data date) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(max(right(p.nome_arquivo, 2)::integer) + 1, 0)
    FROM kavro_fin.pagamento_eletronico p
    WHERE p.data_pagamento = p_data
      AND right(p.nome_arquivo, 2) ~ '^[0-9]{2}$'
$$;
