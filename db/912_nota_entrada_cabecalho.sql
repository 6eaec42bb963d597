-- What the purchase-invoice header's save checks read: the categories' rules
-- on purchase-order emission and assets, the document models that are
-- electronic, the states' tax-authority codes, the delivered purchase orders
-- with their emission, and the sales orders an invoice returns through
-- return occurrence reports.

ALTER TABLE kavro_mat.categoria_nota_entrada
    ADD COLUMN IF NOT EXISTS validar_emissao_ordem_compra  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS controle_patrimonial          numeric(1) DEFAULT 0;
ALTER TABLE kavro_fis.modelo_documento_efd ADD COLUMN IF NOT EXISTS eletronico numeric(1) DEFAULT 0;
-- The delivered orders' emission comes from the orders (db/915 extends both).
CREATE TABLE IF NOT EXISTS kavro_mat.ordem_compra (
    ano_ordem_compra     numeric(4) NOT NULL,
    numero_ordem_compra  numeric(10) NOT NULL,
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra)
);
ALTER TABLE kavro_mat.ordem_compra ADD COLUMN IF NOT EXISTS data_emissao date;
ALTER TABLE kavro_mat.ordem_compra_entregue ADD COLUMN IF NOT EXISTS ano_ordem_compra numeric(4);
ALTER TABLE kavro_ven.pedido
    ADD COLUMN IF NOT EXISTS sequencial_pedido  numeric(10),
    ADD COLUMN IF NOT EXISTS data_faturamento   date;

CREATE OR REPLACE VIEW kavro_mat.v_ordem_compra_entregue AS
SELECT e.id_ordem_compra_entregue, e.sequencial_nota_entrada, e.ano_ordem_compra, e.numero_ordem_compra,
       o.data_emissao
  FROM kavro_mat.ordem_compra_entregue e
  LEFT JOIN kavro_mat.ordem_compra o
         ON o.ano_ordem_compra = e.ano_ordem_compra AND o.numero_ordem_compra = e.numero_ordem_compra;

-- The return-occurrence bulletins are created by db/840_edoc_cancelamento.sql.

-- The header fields: the company's default connection type and voltage group
-- of an electric-energy bill, the fiscal classifications (NCM) items are
-- checked against, and the supply-note flag the record window hands over.
CREATE TABLE IF NOT EXISTS kavro_mat.parametro_materiais (codigo_empresa numeric(4) PRIMARY KEY);
ALTER TABLE kavro_mat.parametro_materiais
    ADD COLUMN IF NOT EXISTS codigo_tipo_ligacao  varchar(2),
    ADD COLUMN IF NOT EXISTS codigo_grupo_tensao  varchar(2);
CREATE TABLE IF NOT EXISTS kavro_fis.classificacao_fiscal (codigo_ncm varchar(10) PRIMARY KEY);
ALTER TABLE kavro_fis.classificacao_fiscal ADD COLUMN IF NOT EXISTS descricao varchar(100);

-- KAVRO_MAT.PKG_NOTA_ENTRADA.SET_NOTA_SUPRIMENTO: marks the session's
-- invoice as a supply note (1) or not (0), a setting of the session
-- (kavro_mat.nota_suprimento) that writes nothing.
CREATE OR REPLACE FUNCTION kavro_mat.pkg_nota_entrada__set_nota_suprimento(p_nota_suprimento numeric) RETURNS void
LANGUAGE sql AS $$
    SELECT set_config('kavro_mat.nota_suprimento', p_nota_suprimento::text, false)::void
$$;

-- Demo: NF-e and CT-e are electronic (the states' tax-authority codes are
-- set in 836_edoc_nfe.sql).
UPDATE kavro_fis.modelo_documento_efd SET eletronico = 1 WHERE codigo IN ('55', '57', '65', '67') AND COALESCE(eletronico, 0) = 0;

-- The demo invoices' electronic documents carry the invoice's number,
-- species, series and company.
UPDATE kavro_nfe.nota_fiscal n
   SET especie = e.especie, serie = e.serie, numero_documento = e.nota_entrada, codigo_empresa = e.codigo_empresa
  FROM kavro_mat.nota_entrada e
 WHERE e.id_nota_fiscal = n.id_nota_fiscal AND e.sequencial_nota_entrada BETWEEN 9111 AND 9122
   AND n.numero_documento IS NULL;

-- Demo: two classifications; BRUNO may change invoice values, ANA and
-- CARLA not (company 1's energy defaults: db/945).
INSERT INTO kavro_fis.classificacao_fiscal (codigo_ncm, descricao) VALUES
    ('0102.29.11', 'BOVINOS PARA ABATE'), ('2710.19.21', 'ÓLEO DIESEL')
ON CONFLICT DO NOTHING;
UPDATE kavro_rh.funcionario SET alterar_valor_nota = CASE username WHEN 'BRUNO' THEN 1 ELSE 0 END
 WHERE username IN ('ANA', 'BRUNO', 'CARLA') AND alterar_valor_nota IS NULL;

-- The financial distribution of an invoice (its window's lines): each line's
-- key, ledger account and origin ('M' typed in the window, 'T' from an
-- apportionment table); the product items' own split, whose commitments a
-- line of the invoice may not take over; whether a ledger account is active,
-- and its classification.
CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_nota_entrada_custo START 912001;
ALTER TABLE kavro_mat.nota_entrada_custo
    ADD COLUMN IF NOT EXISTS id_nota_entrada_custo  numeric(12) DEFAULT nextval('kavro_mat.sq_nota_entrada_custo'),
    ADD COLUMN IF NOT EXISTS codigo_conta_contabil  numeric(10),
    ADD COLUMN IF NOT EXISTS origem                 char(1);
UPDATE kavro_mat.nota_entrada_custo SET id_nota_entrada_custo = nextval('kavro_mat.sq_nota_entrada_custo')
 WHERE id_nota_entrada_custo IS NULL;
ALTER TABLE kavro_mat.nota_entrada_custo ALTER COLUMN id_nota_entrada_custo SET NOT NULL;
CREATE UNIQUE INDEX IF NOT EXISTS nota_entrada_custo_id ON kavro_mat.nota_entrada_custo (id_nota_entrada_custo);
CREATE INDEX IF NOT EXISTS nota_entrada_custo_nota ON kavro_mat.nota_entrada_custo (sequencial_nota_entrada);

CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_objeto_custo_item_entrada START 912001;
CREATE TABLE IF NOT EXISTS kavro_mat.objeto_custo_item_entrada (
    id_objeto_custo_item_entrada  numeric(12) PRIMARY KEY DEFAULT nextval('kavro_mat.sq_objeto_custo_item_entrada'),
    codigo_material               numeric(10),
    codigo_almoxarifado           numeric(6),
    sequencial_nota_entrada       numeric(10) NOT NULL,
    codigo_objeto_custo           numeric(8),
    codigo_empenho                varchar(30),
    valor                         numeric(15,2),
    km_atual                      numeric(10),
    quantidade_combustivel        numeric(15,4)
);
CREATE INDEX IF NOT EXISTS objeto_custo_item_entrada_nota ON kavro_mat.objeto_custo_item_entrada (sequencial_nota_entrada);

ALTER TABLE kavro_fis.conta_contabil
    ADD COLUMN IF NOT EXISTS ativa          numeric(1) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS classificacao  varchar(30);
UPDATE kavro_fis.conta_contabil SET ativa = 1 WHERE ativa IS NULL;

-- KAVRO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_NOTA_ENTRADA_CUSTO: the invoice's
-- distribution replaced by the table's items, each its percentage of the
-- invoice total rounded to the cent; the last item takes what rounding left
-- over. The lines carry origin 'T'. The caller commits.
CREATE OR REPLACE FUNCTION kavro_ger.pkg_tabela_rateio_item__incluir_nota_entrada_custo(
    p_id_tabela_rateio numeric, p_sequencial_nota_entrada numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM kavro_ger.tabela_rateio_item WHERE id_tabela_rateio = p_id_tabela_rateio) THEN
        RAISE EXCEPTION 'Tabela de rateio % sem itens', p_id_tabela_rateio;
    END IF;
    DELETE FROM kavro_mat.nota_entrada_custo WHERE sequencial_nota_entrada = p_sequencial_nota_entrada;
    INSERT INTO kavro_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada, codigo_empenho,
                                              codigo_objeto_custo, valor, origem)
    SELECT nextval('kavro_mat.sq_nota_entrada_custo'), p_sequencial_nota_entrada, i.codigo_empenho,
           i.codigo_objeto_custo,
           CASE WHEN i.n = i.total THEN n.valor_total - coalesce(i.antes, 0) ELSE i.parte END, 'T'
      FROM kavro_mat.nota_entrada n,
           LATERAL (SELECT r.codigo_empenho, r.codigo_objeto_custo,
                           round(n.valor_total * r.percentual / 100, 2) parte,
                           row_number() OVER w n, count(*) OVER () total,
                           sum(round(n.valor_total * r.percentual / 100, 2)) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) antes
                      FROM kavro_ger.tabela_rateio_item r
                     WHERE r.id_tabela_rateio = p_id_tabela_rateio
                    WINDOW w AS (ORDER BY r.codigo_empenho, r.codigo_objeto_custo)) i
     WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada;
END $$;

-- Demo: who may change a distribution. ANA may change and delete any line
-- (ALTERAR_DISTRIBUICAO left empty), BRUNO may, but not while a payable of
-- the invoice is approved or endorsed, CARLA may not at all. Invoice 9121
-- has an approved and an endorsed payable, and an approved forecast (origin
-- 'P'), which never blocks.
UPDATE kavro_rh.funcionario SET permite_excluir_distrib_fin = 1, alterar_distribuicao = 0
 WHERE username = 'BRUNO' AND alterar_distribuicao IS NULL;
UPDATE kavro_rh.funcionario SET permite_excluir_distrib_fin = 0, alterar_distribuicao = 0
 WHERE username = 'CARLA' AND alterar_distribuicao IS NULL;
INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
    numero_titulo, numero_titulo_banco, origem, sequencial_especie_titulo, codigo_indice, data_emissao,
    data_vencimento_original, data_vencimento, valor, usuario_criacao, situacao_aprovacao, sequencial_nota_entrada)
VALUES
 (9211, 2, 2, 10, 'NF-2101/1', '.', 'M', 6, 1, '2026-12-10', '2027-01-10', '2027-01-10', 1800.00, 'ANA', 'A', 9121),
 (9212, 2, 2, 10, 'NF-2101/2', '.', 'M', 6, 1, '2026-12-10', '2027-02-10', '2027-02-10', 1800.00, 'ANA', 'V', 9121),
 (9213, 2, 2, 10, 'NF-2101/3', '.', 'P', 6, 1, '2026-12-10', '2027-03-10', '2027-03-10', 1800.00, 'ANA', 'A', 9121)
ON CONFLICT DO NOTHING;

-- The other header fields: the supplier a letterhead belongs to, the
-- product items' material sequence (an item with one fixes the entry date),
-- and the freight and insurance of a customer return, by the lines of its
-- return notes.
ALTER TABLE kavro_fis.controle_timbrado ADD COLUMN IF NOT EXISTS codigo_fornecedor numeric(10);
ALTER TABLE kavro_mat.item_entrada ADD COLUMN IF NOT EXISTS sequencial_material numeric(10);
ALTER TABLE kavro_ven.devolucao_cliente
    ADD COLUMN IF NOT EXISTS valor_frete   numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_seguro  numeric(15,2);
CREATE TABLE IF NOT EXISTS kavro_ven.devolucao_cliente_nota (
    id_devolucao_cliente_nota  numeric(10) PRIMARY KEY,
    id_devolucao_cliente       numeric(10) NOT NULL
);
CREATE INDEX IF NOT EXISTS devolucao_cliente_nota_devolucao ON kavro_ven.devolucao_cliente_nota (id_devolucao_cliente);
CREATE TABLE IF NOT EXISTS kavro_ven.devolucao_cliente_item (
    id_devolucao_cliente_item  numeric(12) PRIMARY KEY,
    id_devolucao_cliente_nota  numeric(10) NOT NULL
);
ALTER TABLE kavro_ven.devolucao_cliente_item
    ADD COLUMN IF NOT EXISTS valor_frete   numeric(15,2),
    ADD COLUMN IF NOT EXISTS valor_seguro  numeric(15,2);
CREATE INDEX IF NOT EXISTS devolucao_cliente_item_nota ON kavro_ven.devolucao_cliente_item (id_devolucao_cliente_nota);

-- Demo: letterhead 4410 of supplier 10.
INSERT INTO kavro_fis.controle_timbrado (id_controle_timbrado, numero_timbrado, data_validade, codigo_fornecedor)
VALUES (9124, '4410', '2027-06-30', 10)
ON CONFLICT DO NOTHING;
ALTER TABLE kavro_pec.ordem_compra_gado ADD COLUMN IF NOT EXISTS situacao varchar(2);
