-- Purchase invoices as their list and record window keep them: the header
-- (KAVRO_MAT.NOTA_ENTRADA and its view V_NOTA_ENTRADA), the reference tables
-- the list joins, the category's flags that choose the record window's tabs,
-- the change history, the customer returns that point to an invoice, and the
-- two routines the windows call after a change. Demo invoices at the end.

-- The header.
ALTER TABLE kavro_mat.nota_entrada
    ADD COLUMN IF NOT EXISTS nota_entrada                  numeric(10),
    ADD COLUMN IF NOT EXISTS especie                       varchar(5),
    ADD COLUMN IF NOT EXISTS data_emissao                  date,
    ADD COLUMN IF NOT EXISTS usuario_baixa_divergencia     varchar(30),
    ADD COLUMN IF NOT EXISTS data_baixa_divergencia        timestamp(0),
    ADD COLUMN IF NOT EXISTS justificativa_baixa_divergen  varchar(500),
    ADD COLUMN IF NOT EXISTS despesas_acessorias           numeric(15,2),
    ADD COLUMN IF NOT EXISTS descontos                     numeric(15,2),
    ADD COLUMN IF NOT EXISTS total_produtos                numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_ipi                     numeric(15,2),
    ADD COLUMN IF NOT EXISTS frete                         numeric(15,2),
    ADD COLUMN IF NOT EXISTS substituicao_icms             numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_servico                 numeric(15,2),
    ADD COLUMN IF NOT EXISTS conferida                     char(1),
    ADD COLUMN IF NOT EXISTS nota_saida                    numeric(10),
    ADD COLUMN IF NOT EXISTS observacoes                   varchar(2000),
    ADD COLUMN IF NOT EXISTS documento                     varchar(20),
    ADD COLUMN IF NOT EXISTS numero_complemento            varchar(20),
    ADD COLUMN IF NOT EXISTS codigo_objeto_custo           numeric(8),
    ADD COLUMN IF NOT EXISTS codigo_empenho                varchar(30),
    ADD COLUMN IF NOT EXISTS sequencial_categoria_entrada  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_cliente                numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_transportadora     numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_fornecedor             numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_indice                 numeric(5),
    ADD COLUMN IF NOT EXISTS id_propriedade_rural          numeric(10),
    ADD COLUMN IF NOT EXISTS id_ordem_compra_gado          numeric(10),
    ADD COLUMN IF NOT EXISTS especie_volumes               varchar(30),
    ADD COLUMN IF NOT EXISTS placa_veiculo                 varchar(8),
    ADD COLUMN IF NOT EXISTS peso_bruto                    numeric(15,3),
    ADD COLUMN IF NOT EXISTS peso_liquido                  numeric(15,3),
    ADD COLUMN IF NOT EXISTS uf                            char(2),
    ADD COLUMN IF NOT EXISTS uf_placa                      char(2),
    ADD COLUMN IF NOT EXISTS uf_destino                    char(2),
    ADD COLUMN IF NOT EXISTS tipo_frete                    varchar(1),
    ADD COLUMN IF NOT EXISTS id_modalidade_transporte      numeric(10),
    ADD COLUMN IF NOT EXISTS origem_frete                  numeric(10),
    ADD COLUMN IF NOT EXISTS destino_frete                 numeric(10),
    ADD COLUMN IF NOT EXISTS data_baixa_ajuste             timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_baixa_ajuste          varchar(30),
    ADD COLUMN IF NOT EXISTS chave_acesso_nfe              varchar(44),
    ADD COLUMN IF NOT EXISTS id_modelo_documento_efd       numeric(10),
    ADD COLUMN IF NOT EXISTS observacao_manual_livro       varchar(500),
    ADD COLUMN IF NOT EXISTS id_controle_timbrado          numeric(10),
    ADD COLUMN IF NOT EXISTS forma_pagamento               varchar(10),
    ADD COLUMN IF NOT EXISTS codigo_tipo_ligacao           varchar(2),
    ADD COLUMN IF NOT EXISTS codigo_grupo_tensao           varchar(2),
    ADD COLUMN IF NOT EXISTS id_nota_fiscal                numeric(12);
CREATE INDEX IF NOT EXISTS nota_entrada_livro ON kavro_mat.nota_entrada (data_livro, codigo_empresa);
-- The payables' own entry categories gave way to the invoice categories.
DROP TABLE IF EXISTS kavro_mat.categoria_entrada;

-- The invoice category: what its invoices carry, and so which tabs and
-- panels the record window shows.
ALTER TABLE kavro_mat.categoria_nota_entrada
    ADD COLUMN IF NOT EXISTS servicos                        numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS frete                           numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS estoque                         numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS livro_fiscal                    numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS conta_debito                    numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS objeto_custo_item_nota_entrada  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS devolucao                       numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS imprime_nota_devolucao          numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS registro_88_grf                 numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS importacao                      numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS nota_complemento                numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS nota_transferencia_icms         numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS possui_regime_especial          numeric(1),
    ADD COLUMN IF NOT EXISTS informar_equipamento_item       numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS realizar_apontamento_ret_rem    numeric(1),
    ADD COLUMN IF NOT EXISTS utiliza_permissao_usuario       numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS atualiza_estoque_entrada        char(1) DEFAULT 'S',
    ADD COLUMN IF NOT EXISTS solicitar_boletim_ocorrencia    numeric(1),
    ADD COLUMN IF NOT EXISTS id_modelo_documento_efd         numeric(10);
-- The users of a category that asks for permission.
CREATE TABLE IF NOT EXISTS kavro_mat.categoria_entrada_usuario (
    sequencial_categoria_entrada  numeric(10) NOT NULL,
    usuario                       varchar(30) NOT NULL,
    PRIMARY KEY (sequencial_categoria_entrada, usuario)
);

-- Reference data the list joins (the EFD document models are a master
-- table of 050_cadastros.sql).
CREATE TABLE IF NOT EXISTS kavro_mat.modalidade_transporte (
    id_modalidade_transporte      numeric(10) PRIMARY KEY,
    codigo_modalidade_transporte  numeric(2) NOT NULL,
    descricao                     varchar(60),
    utiliza_placa                 numeric(1) DEFAULT 0
);
CREATE TABLE IF NOT EXISTS kavro_fis.controle_timbrado (
    id_controle_timbrado  numeric(10) PRIMARY KEY,
    numero_timbrado       varchar(20),
    data_validade         date
);
CREATE OR REPLACE VIEW kavro_fis.v_tipo_ligacao (codigo, descricao) AS
    VALUES ('01'::varchar, 'MONOFÁSICO'::varchar), ('02', 'BIFÁSICO'), ('03', 'TRIFÁSICO');
CREATE OR REPLACE VIEW kavro_fis.v_grupo_tensao (codigo, descricao) AS
    VALUES ('01'::varchar, 'A1 - ALTA TENSÃO (230KV OU MAIS)'::varchar), ('07', 'B1 - RESIDENCIAL'),
           ('09', 'B2 - RURAL'), ('12', 'B3 - DEMAIS CLASSES');
CREATE TABLE IF NOT EXISTS kavro_fis.modalidade_frete_nfe (
    codigo     numeric(1) PRIMARY KEY,
    descricao  varchar(120) NOT NULL
);
INSERT INTO kavro_fis.modalidade_frete_nfe (codigo, descricao) VALUES
    (0, 'CONTRATAÇÃO DO FRETE POR CONTA DO REMETENTE (CIF)'),
    (1, 'CONTRATAÇÃO DO FRETE POR CONTA DO DESTINATÁRIO (FOB)'),
    (2, 'CONTRATAÇÃO DO FRETE POR CONTA DE TERCEIROS'),
    (3, 'TRANSPORTE PRÓPRIO POR CONTA DO REMETENTE'),
    (4, 'TRANSPORTE PRÓPRIO POR CONTA DO DESTINATÁRIO'),
    (5, 'TRANSPORTE PRÓPRIO POR CONTA DE TERCEIROS'),
    (9, 'SEM OCORRÊNCIA DE TRANSPORTE')
ON CONFLICT DO NOTHING;
CREATE TABLE IF NOT EXISTS kavro_mat.nota_entrada_parametros (
    codigo_empresa            numeric(4) PRIMARY KEY,
    mascara_numero_documento  varchar(30)
);
-- Invoices moved between companies, and the livestock species of an invoice.
CREATE TABLE IF NOT EXISTS kavro_mat.entrada_transferencia (
    id_entrada_transferencia  numeric(10) PRIMARY KEY,
    sequencial_nota_entrada   numeric(10) NOT NULL
);
CREATE TABLE IF NOT EXISTS kavro_pec.item_especie_nota (
    id_item_especie_nota     numeric(10) PRIMARY KEY,
    sequencial_nota_entrada  numeric(10) NOT NULL,
    quantidade               numeric(10)
);
-- A customer's return, answered by the entry invoice it names.
CREATE TABLE IF NOT EXISTS kavro_ven.devolucao_cliente (
    id_devolucao_cliente     numeric(10) PRIMARY KEY,
    sequencial_nota_entrada  numeric(10)
);
CREATE INDEX IF NOT EXISTS devolucao_cliente_nota_entrada ON kavro_ven.devolucao_cliente (sequencial_nota_entrada);

-- The recorded changes of an invoice's fields.
CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_historico_alteracao_nf_ent START 911001;
CREATE TABLE IF NOT EXISTS kavro_mat.historico_alteracao_nf_entrada (
    id_historico_alteracao   numeric(12) PRIMARY KEY DEFAULT nextval('kavro_mat.sq_historico_alteracao_nf_ent'),
    sequencial_nota_entrada  numeric(10) NOT NULL,
    data                     timestamp(0) NOT NULL,
    usuario                  varchar(30) NOT NULL,
    nome_tabela              varchar(60),
    nome_campo               varchar(60),
    valor_anterior           text,
    valor_novo               text
);
CREATE INDEX IF NOT EXISTS historico_alteracao_nf_entrada_nota
    ON kavro_mat.historico_alteracao_nf_entrada (sequencial_nota_entrada);

-- What the list reads of the neighbours.
ALTER TABLE kavro_nfe.nota_fiscal
    ADD COLUMN IF NOT EXISTS situacao         char(1),
    ADD COLUMN IF NOT EXISTS emitente         numeric(1),
    ADD COLUMN IF NOT EXISTS forma_emissao    numeric(1),
    ADD COLUMN IF NOT EXISTS usuario_criacao  varchar(30),
    ADD COLUMN IF NOT EXISTS data_criacao     timestamp(0);
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS beneficio_pis_cofins   numeric(1),
    ADD COLUMN IF NOT EXISTS suframa                varchar(20),
    ADD COLUMN IF NOT EXISTS data_validade_suframa  date,
    ADD COLUMN IF NOT EXISTS orgao_publico          numeric(1),
    ADD COLUMN IF NOT EXISTS consumidor_final       numeric(1);
ALTER TABLE kavro_fis.empresa
    ADD COLUMN IF NOT EXISTS incide_ipi                   numeric(1),
    ADD COLUMN IF NOT EXISTS deduz_icms_pis               numeric(1),
    ADD COLUMN IF NOT EXISTS deduz_icms_cofins            numeric(1),
    ADD COLUMN IF NOT EXISTS deduz_fecp_base_pis          numeric(1),
    ADD COLUMN IF NOT EXISTS deduz_fecp_base_cofins       numeric(1),
    ADD COLUMN IF NOT EXISTS exige_beneficio_fiscal_icms  numeric(1);
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS documento_nota_entrada        numeric(1),
    ADD COLUMN IF NOT EXISTS visualiza_numero_complemento  numeric(1),
    ADD COLUMN IF NOT EXISTS utiliza_objeto_custo_entrada  numeric(1);
ALTER TABLE kavro_ven.parametros ADD COLUMN IF NOT EXISTS versao_xml_nfe varchar(10);

-- KAVRO_MAT.V_NOTA_ENTRADA: the header with the sender's and the company's
-- names and the category's name and freight flag.
CREATE OR REPLACE VIEW kavro_mat.v_nota_entrada AS
SELECT n.*,
       f.cgc AS cgc_fornecedor,
       f.razao_social AS razao_social_fornecedor,
       f.uf::varchar AS uf_fornecedor,
       e.razao_social AS razao_social_empresa,
       c.descricao AS nome_categoria,
       COALESCE(c.frete, 0) AS eh_frete
  FROM kavro_mat.nota_entrada n
  LEFT JOIN kavro_mat.fornecedor f ON f.codigo_fornecedor = n.codigo_fornecedor
  LEFT JOIN kavro_fis.empresa e ON e.codigo_empresa = n.codigo_empresa
  LEFT JOIN kavro_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = n.sequencial_categoria_entrada;

-- Calls of the two routines below, so that what a window asked of them can
-- be read back.
CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_log_rotina_nota_entrada START 1;
CREATE TABLE IF NOT EXISTS kavro_mat.log_rotina_nota_entrada (
    id                       numeric(12) PRIMARY KEY DEFAULT nextval('kavro_mat.sq_log_rotina_nota_entrada'),
    rotina                   varchar(60) NOT NULL,
    sequencial_nota_entrada  numeric(10),
    usuario                  varchar(30) DEFAULT current_user,
    data                     timestamp(0) DEFAULT kavro.sysdate()
);

-- KAVRO_MAT.ATUALIZA_NOTA_ENTRADA: brings a stored invoice up to date after
-- a change of its header. Here it checks the invoice exists and logs the call.
CREATE OR REPLACE FUNCTION kavro_mat.atualiza_nota_entrada(p_sequencial_nota numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = p_sequencial_nota) THEN
        RAISE EXCEPTION 'Nota de entrada % não encontrada.', p_sequencial_nota;
    END IF;
    INSERT INTO kavro_mat.log_rotina_nota_entrada (rotina, sequencial_nota_entrada)
    VALUES ('ATUALIZA_NOTA_ENTRADA', p_sequencial_nota);
END;
$$;

-- KAVRO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA_IMPOSTO: checks the invoice's tax
-- lines after they changed. Here it logs the call.
CREATE OR REPLACE FUNCTION kavro_mat.pkg_nota_entrada__validar_nota_imposto(p_sequencial_nota numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_mat.log_rotina_nota_entrada (rotina, sequencial_nota_entrada)
    VALUES ('VALIDAR_NOTA_IMPOSTO', p_sequencial_nota);
END;
$$;

-- Demo --------------------------------------------------------------------------------------------

INSERT INTO kavro_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) VALUES
    (1, '55', 'NOTA FISCAL ELETRÔNICA'), (2, '57', 'CONHECIMENTO DE TRANSPORTE ELETRÔNICO'),
    (3, '01', 'NOTA FISCAL MODELO 1/1A'), (4, '06', 'NOTA FISCAL/CONTA DE ENERGIA ELÉTRICA')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.modalidade_transporte (id_modalidade_transporte, codigo_modalidade_transporte, descricao, utiliza_placa)
VALUES (1, 1, 'RODOVIÁRIO', 1), (2, 2, 'AÉREO', 0), (3, 3, 'AQUAVIÁRIO', 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.nota_entrada_parametros (codigo_empresa, mascara_numero_documento) VALUES
    (1, '999-999-9999999'), (2, '999-999-9999999')
ON CONFLICT DO NOTHING;
UPDATE kavro_ven.parametros SET versao_xml_nfe = COALESCE(versao_xml_nfe, '3.10');

-- Categories: goods (stock, tax book), freight, customer returns, livestock,
-- services, imports, and one that only its registered users see.
INSERT INTO kavro_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, ativa, servicos, frete, estoque,
    livro_fiscal, conta_debito, devolucao, imprime_nota_devolucao, registro_88_grf, importacao, nota_complemento,
    utiliza_permissao_usuario, id_modelo_documento_efd) VALUES
    (9101, 'COMPRA DE MERCADORIAS', 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1),
    (9102, 'FRETE SOBRE COMPRAS',   1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 2),
    (9103, 'DEVOLUÇÃO DE CLIENTE',  1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 1),
    (9104, 'COMPRA DE GADO',        1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1),
    (9105, 'SERVIÇOS TOMADOS',      1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 3),
    (9106, 'IMPORTAÇÃO',            1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1),
    (9107, 'COMPRA RESTRITA',       1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.categoria_entrada_usuario (sequencial_categoria_entrada, usuario) VALUES (9107, 'BRUNO')
ON CONFLICT DO NOTHING;

-- Electronic documents of two invoices: one of own emission (a customer
-- return) with a correction letter, one of the supplier's.
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, situacao, emitente, forma_emissao, usuario_criacao, data_criacao) VALUES
    (91101, 'A', 1, 1, 'ANA', '2026-12-10 14:05:00'),
    (91119, 'A', 0, 1, 'ANA', '2026-12-11 09:30:00')
ON CONFLICT DO NOTHING;
-- The customer return's NF-e (invoice 1109, series 2, an entry of company
-- 1) carries its access key, so its correction letters reach the gateway.
UPDATE kavro_nfe.nota_fiscal
   SET chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-10', '11222333000181', 55, 2, 1109, 1, 1109)
 WHERE id_nota_fiscal = 91119 AND chave_acesso IS NULL;
INSERT INTO kavro_nfe.nota_fiscal_cce (id_nota_fiscal_cce, id_nota_fiscal, sequencial_evento, texto_correcao, data_registro_evento) VALUES
    (911191, 91119, 1, 'Correção do endereço de entrega.', '2026-12-11 10:00:00')
ON CONFLICT DO NOTHING;

-- Invoices of company 1 (and one of company 2) booked on 10/12/2026, one per
-- situation of the goods category, then one per origin and category. 'A',
-- 'D' (even written off) and 'V' are never listed.
INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, situacao,
    origem, data_livro, data_emissao, data_entrada, sequencial_categoria_entrada, codigo_fornecedor, codigo_cliente,
    codigo_indice, valor_total, total_produtos, descontos, frete, id_propriedade_rural, id_nota_fiscal,
    data_baixa_divergencia, chave_acesso_nfe, tipo_frete, sequencial_transportadora, id_modalidade_transporte,
    id_modelo_documento_efd) VALUES
    (9111, 1, 1101, '1', 'NFE', 'F', 'M', '2026-12-10', '2026-12-08', '2026-12-10 08:00', 9101, 10, NULL, 1,
     1250.00, 1250.00, 0, 0, NULL, 91101, NULL, '35261244555666000181550010000011011000011010', 'C', NULL, NULL, 1),
    (9112, 1, 1102, '1', 'NFE', 'C', 'M', '2026-12-10', '2026-12-08', '2026-12-10 08:10', 9101, 10, NULL, 1,
     480.00, 480.00, 0, 0, NULL, NULL, NULL, NULL, 'F', NULL, NULL, 1),
    (9113, 1, 1103, '1', 'NFE', 'R', 'M', '2026-12-10', '2026-12-09', '2026-12-10 08:20', 9101, 13, NULL, 1,
     99.90, 99.90, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
    (9114, 1, 1104, '1', 'NFE', 'A', 'M', '2026-12-10', '2026-12-09', '2026-12-10 08:30', 9101, 10, NULL, 1,
     10.00, 10.00, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
    (9115, 1, 1105, '1', 'NFE', 'D', 'M', '2026-12-10', '2026-12-09', '2026-12-10 08:40', 9101, 10, NULL, 1,
     20.00, 20.00, 0, 0, NULL, NULL, '2026-12-10 17:00', NULL, NULL, NULL, NULL, 1),
    (9116, 1, 1106, '1', 'NFE', 'V', 'M', '2026-12-10', '2026-12-09', '2026-12-10 08:50', 9101, 10, NULL, 1,
     30.00, 30.00, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
    (9117, 1, 1107, '1', 'NFP', 'F', 'F', '2026-12-10', '2026-12-07', '2026-12-10 09:00', 9104, 12, NULL, 1,
     84000.00, 84000.00, 0, 0, 7762, NULL, NULL, NULL, 'F', NULL, NULL, 3),
    (9118, 1, 1108, '1', 'CTE', 'F', 'E', '2026-12-10', '2026-12-09', '2026-12-10 09:10', 9102, 15, NULL, 1,
     850.00, 0, 0, 850.00, NULL, NULL, NULL, NULL, 'F', NULL, NULL, 2),
    (9119, 1, 1109, '2', 'NFE', 'F', 'D', '2026-12-10', '2026-12-10', '2026-12-10 09:20', 9103, NULL, 9101, 1,
     312.40, 312.40, 0, 0, NULL, 91119, NULL, NULL, 'C', NULL, NULL, 1),
    (9120, 1, 1110, '1', 'NFS', 'F', 'R', '2026-12-10', '2026-12-10', '2026-12-10 09:30', 9105, 13, NULL, 1,
     1500.00, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 3),
    (9121, 2, 2101, '1', 'NFE', 'F', 'M', '2026-12-10', '2026-12-06', '2026-12-10 10:00', 9106, 10, NULL, 3,
     5400.00, 5400.00, 0, 0, NULL, NULL, NULL, NULL, 'F', 1, 1, 1),
    (9122, 1, 1112, '1', 'NFE', 'F', 'M', '2026-12-10', '2026-12-09', '2026-12-10 10:10', 9107, 10, NULL, 1,
     77.00, 77.00, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, quantidade) VALUES (911701, 9117, 42)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.devolucao_cliente (id_devolucao_cliente, sequencial_nota_entrada) VALUES (9119, 9119)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.historico_alteracao_nf_entrada (sequencial_nota_entrada, data, usuario, nome_tabela, nome_campo,
    valor_anterior, valor_novo) VALUES
    (9111, '2026-12-11 11:00:00', 'ANA', 'NOTA_ENTRADA', 'VALOR_TOTAL', '1200.00', '1250.00'),
    (9111, '2026-12-11 11:00:00', 'ANA', 'NOTA_ENTRADA', 'DESCONTOS', '50.00', '0.00');
