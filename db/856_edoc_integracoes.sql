-- What the document manager hands to other services once notes are sent:
-- the expedition files of the customers' layouts and the carrier e-mail, the
-- card pre-authorisation history it reads, and the Duzevare Rod credit
-- service's package (a stand-in that records its calls).

-- ---- Expedition files --------------------------------------------------------

-- The layout's type letter: F fixed positions, P ";", I "|", T ",", J JSON,
-- E CSV with a header line; any other letter writes no file.
ALTER TABLE kavro_ven.layout_arquivo_exp_rec
    ADD COLUMN IF NOT EXISTS formato  varchar(1);

-- The fields of a layout in their order, each with its mask (for a "Texto
-- Fixo" or "Zeros" field, the text itself).
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_layout_exp_rec_campos START 856000;
CREATE TABLE IF NOT EXISTS kavro_ven.layout_exp_rec_campos (
    id_layout_exp_rec_campos   numeric(12) PRIMARY KEY DEFAULT nextval('kavro_ven.sq_layout_exp_rec_campos'),
    id_layout_arquivo_exp_rec  numeric(10) NOT NULL REFERENCES kavro_ven.layout_arquivo_exp_rec,
    campo                      varchar(60) NOT NULL,
    formato                    varchar(200),
    ordem                      numeric(4) NOT NULL
);
CREATE INDEX IF NOT EXISTS layout_exp_rec_campos_layout
    ON kavro_ven.layout_exp_rec_campos (id_layout_arquivo_exp_rec, ordem);

-- What an expedition file can hold: one row per shipped box read at the
-- expedition (kavro_ven.item_pedido_lote) of the order of an outgoing
-- invoice, with the invoice, the customer, the product and the box. Weights
-- and quantities are floating-point numbers (the numeric fields of a
-- layout); "Texto Fixo" and "Zeros" fields take their text from the layout,
-- so their columns are empty. The box's key gives the file its order.
ALTER TABLE kavro_ven.item_pedido_lote
    ADD COLUMN IF NOT EXISTS numero_caixa    varchar(30),
    ADD COLUMN IF NOT EXISTS data_producao   timestamp(0),
    ADD COLUMN IF NOT EXISTS peso_embalagem  numeric(15,3);
ALTER TABLE kavro_pcp.lote_entrada
    ADD COLUMN IF NOT EXISTS data_validade  timestamp(0);
CREATE OR REPLACE VIEW kavro_ven.v_dados_layout_arquivo_exp_rec AS
SELECT nf.id_nota_fiscal,
       l.id_item_pedido_lote,
       nf.numero_documento::float8                AS numero_nota,
       nf.serie                                   AS serie_nota,
       nf.chave_acesso,
       nf.data_emissao::date                      AS data_emissao,
       nf.data_emissao                            AS hora_emissao,
       ns.numero_pedido::float8                   AS numero_pedido,
       ns.sequencial_romaneio::float8             AS sequencial_romaneio,
       emp.cnpj                                   AS cnpj_empresa,
       ent.cpf_cnpj                               AS cnpj_cliente,
       ent.nome                                   AS nome_cliente,
       l.numero_caixa,
       l.codigo_produto::float8                   AS codigo_produto,
       p.descricao                                AS descricao_produto,
       l.quantidade::float8                       AS quantidade,
       l.peso::float8                             AS peso_liquido,
       (coalesce(l.peso, 0) + coalesce(l.peso_embalagem, 0))::float8 AS peso_bruto,
       l.data_producao::date                      AS data_producao,
       le.data_validade::date                     AS data_validade,
       NULL::varchar(1)                           AS texto_fixo,
       NULL::varchar(1)                           AS zeros
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  JOIN kavro_ven.item_pedido_lote l ON l.numero_pedido = ns.numero_pedido
  LEFT JOIN kavro_ven.produto p ON p.codigo_produto = l.codigo_produto
  LEFT JOIN kavro_pcp.lote_entrada le ON le.id_lote_entrada = l.id_lote_entrada
  LEFT JOIN kavro_fis.empresa emp ON emp.codigo_empresa = nf.codigo_empresa
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest;

-- The catalogue of the fields a layout may name: the column of the data
-- view, the description that heads it (and tells its kind: "Texto Fixo",
-- "Data", "Zeros", "HORA") and whether the layout edits its mask.
CREATE OR REPLACE VIEW kavro_ven.v_exp_expedicao_campos_disp AS
SELECT c.campo::varchar(60) AS campo, c.descricao::varchar(60) AS descricao, c.permite_edicao::numeric(1) AS permite_edicao
  FROM (VALUES
        ('NUMERO_NOTA', 'Número da Nota', 1),
        ('SERIE_NOTA', 'Série da Nota', 1),
        ('CHAVE_ACESSO', 'Chave de Acesso', 1),
        ('DATA_EMISSAO', 'Data Emissão', 1),
        ('HORA_EMISSAO', 'HORA Emissão', 1),
        ('NUMERO_PEDIDO', 'Número do Pedido', 1),
        ('SEQUENCIAL_ROMANEIO', 'Romaneio', 1),
        ('CNPJ_EMPRESA', 'CNPJ Empresa', 1),
        ('CNPJ_CLIENTE', 'CNPJ Cliente', 1),
        ('NOME_CLIENTE', 'Nome Cliente', 1),
        ('NUMERO_CAIXA', 'Número da Caixa', 1),
        ('CODIGO_PRODUTO', 'Código do Produto', 1),
        ('DESCRICAO_PRODUTO', 'Descrição do Produto', 1),
        ('QUANTIDADE', 'Quantidade', 1),
        ('PESO_LIQUIDO', 'Peso Líquido', 1),
        ('PESO_BRUTO', 'Peso Bruto', 1),
        ('DATA_PRODUCAO', 'Data Produção', 1),
        ('DATA_VALIDADE', 'Data Validade', 1),
        ('TEXTO_FIXO', 'Texto Fixo', 1),
        ('ZEROS', 'Zeros', 1)
       ) AS c (campo, descricao, permite_edicao);

-- The fields of the expedition layouts with their layout's type and state.
CREATE OR REPLACE VIEW kavro_ven.v_arquivo_expedicao AS
SELECT lc.id_layout_exp_rec_campos, lc.id_layout_arquivo_exp_rec, lc.campo, lc.formato, lc.ordem,
       la.formato AS formato_layout, la.ativo, la.expedicao
  FROM kavro_ven.layout_exp_rec_campos lc
  JOIN kavro_ven.layout_arquivo_exp_rec la ON la.id_layout_arquivo_exp_rec = lc.id_layout_arquivo_exp_rec;

-- The template of the expedition file's e-mail (a kavro.auto_texto row) and
-- the address the carrier messages go from.
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS id_auto_texto_exped_fat_email  numeric(8);
ALTER TABLE kavro_fis.empresa
    ADD COLUMN IF NOT EXISTS mail_faturamento_saida  varchar(200);

-- ---- Card pre-authorisation ---------------------------------------------------

-- The reason the acquirer gave for a transaction's status.
ALTER TABLE kavro_ven.historico_transacao_cartao
    ADD COLUMN IF NOT EXISTS motivo  varchar(500);

-- ---- Duzevare Rod ---------------------------------------------------------------

-- Customers whose credit-analysis form is 2 use the Duzevare Rod credit and
-- payment service; their analysis type says whether an FS-DA note still in
-- processing is already invoiced there.
ALTER TABLE kavro_fin.tipo_analise_credito
    ADD COLUMN IF NOT EXISTS supplier_envio_nfe_fsda  numeric(1) DEFAULT 0;
ALTER TABLE kavro_ven.pedido
    ADD COLUMN IF NOT EXISTS supplier_codigo_transacao  varchar(60);
ALTER TABLE kavro_nfe.nota_fiscal
    ADD COLUMN IF NOT EXISTS supplier_pay_data_cancelada  timestamp(0);

-- The calls the stand-in package received, in order.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_supplier_pay_chamada;
CREATE TABLE IF NOT EXISTS kavro_ven.supplier_pay_chamada (
    id_supplier_pay_chamada  numeric(12) PRIMARY KEY DEFAULT nextval('kavro_ven.sq_supplier_pay_chamada'),
    rotina                   varchar(40) NOT NULL,
    id_nota_fiscal           numeric(12) NOT NULL,
    data                     timestamp(0) NOT NULL DEFAULT kavro.sysdate()
);

-- One call recorded; a note listed in the setting kavro.supplier_pay_recusa
-- (ids separated by commas, for the tests) is refused as the service would.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_supplier_pay__registra(p_rotina varchar, p_id_nota_fiscal numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF p_id_nota_fiscal::text = ANY (string_to_array(coalesce(current_setting('kavro.supplier_pay_recusa', true), ''), ',')) THEN
        RAISE EXCEPTION 'Duzevare Rod recusou a nota %', p_id_nota_fiscal;
    END IF;
    INSERT INTO kavro_ven.supplier_pay_chamada (rotina, id_nota_fiscal) VALUES (p_rotina, p_id_nota_fiscal);
END $$;

CREATE OR REPLACE FUNCTION kavro_ven.pkg_supplier_pay__revalidarpreautorizacao(p_id_nota_fiscal numeric)
RETURNS void LANGUAGE sql AS $$ SELECT kavro_ven.pkg_supplier_pay__registra('revalidarpreautorizacao', p_id_nota_fiscal) $$;
CREATE OR REPLACE FUNCTION kavro_ven.pkg_supplier_pay__enviarfaturamento(p_id_nota_fiscal numeric)
RETURNS void LANGUAGE sql AS $$ SELECT kavro_ven.pkg_supplier_pay__registra('enviarfaturamento', p_id_nota_fiscal) $$;
CREATE OR REPLACE FUNCTION kavro_ven.pkg_supplier_pay__solicitarboletos(p_id_nota_fiscal numeric)
RETURNS void LANGUAGE sql AS $$ SELECT kavro_ven.pkg_supplier_pay__registra('solicitarboletos', p_id_nota_fiscal) $$;
-- The cancellation is recorded on the note, so that it is asked once.
CREATE OR REPLACE FUNCTION kavro_ven.pkg_supplier_pay__cancelarfaturamento(p_id_nota_fiscal numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM kavro_ven.pkg_supplier_pay__registra('cancelarfaturamento', p_id_nota_fiscal);
    UPDATE kavro_nfe.nota_fiscal SET supplier_pay_data_cancelada = kavro.sysdate() WHERE id_nota_fiscal = p_id_nota_fiscal;
END $$;

-- ---- Boletos after sending ---------------------------------------------------------

-- The collection species of an invoice without order (a duplicata when its
-- type is 'CA').
ALTER TABLE kavro_mat.nota_saida
    ADD COLUMN IF NOT EXISTS id_especie_cobranca  numeric(10);
