-- Trip sending to Ravex over SOAP (layout 'R'): the company parameters of
-- the service, the monitoring columns of the shipment that the route writes,
-- and what the trip is built from (shipment, weighing, sales region, orders,
-- delivery places, issued invoices and their items).
--
-- The shipment, order and invoice tables belong to other areas; the columns
-- here are grown on them with ADD COLUMN IF NOT EXISTS.

CREATE SCHEMA IF NOT EXISTS kavro_pec;

ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS utiliza_monitoramento_viagem  numeric(1),
    ADD COLUMN IF NOT EXISTS layout_integracao             varchar(1),
    ADD COLUMN IF NOT EXISTS web_service_url               varchar(300),
    ADD COLUMN IF NOT EXISTS web_service_usuario           varchar(100),
    ADD COLUMN IF NOT EXISTS web_service_senha             varchar(100),
    ADD COLUMN IF NOT EXISTS codigo_cancelamento           varchar(60),
    ADD COLUMN IF NOT EXISTS temperatura_minima            numeric(5),
    ADD COLUMN IF NOT EXISTS temperatura_maxima            numeric(5),
    ADD COLUMN IF NOT EXISTS tipo_monitoramento            varchar(30);

ALTER TABLE kavro_fis.empresa ADD COLUMN IF NOT EXISTS cgc varchar(20);

CREATE TABLE IF NOT EXISTS kavro_fin.regiao_venda (sequencial_regiao_venda numeric(10) PRIMARY KEY);
ALTER TABLE kavro_fin.regiao_venda ADD COLUMN IF NOT EXISTS nome varchar(60);

CREATE TABLE IF NOT EXISTS kavro_pec.pesagem (id_pesagem numeric(12) PRIMARY KEY);
ALTER TABLE kavro_pec.pesagem ADD COLUMN IF NOT EXISTS peso_bruto numeric(15,3);

-- The shipment: carrier, driver, plate, sales region, weighing, the
-- transshipment links, and the monitoring columns of the SOAP route
-- (status 'P' pending, 'A' accepted, 'C' cancelled).
ALTER TABLE kavro_ven.romaneio
    ADD COLUMN IF NOT EXISTS sequencial_transportadora     numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_motorista              numeric(10),
    ADD COLUMN IF NOT EXISTS placa_veiculo                 varchar(10),
    ADD COLUMN IF NOT EXISTS sequencial_regiao_venda       numeric(10),
    ADD COLUMN IF NOT EXISTS id_pesagem                    numeric(12),
    ADD COLUMN IF NOT EXISTS possui_romaneio_transbordo    numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS sequencial_romaneio_mestre    numeric(10),
    ADD COLUMN IF NOT EXISTS transbordo_carga              numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS status_monitoramento          varchar(1),
    ADD COLUMN IF NOT EXISTS xml_envio_monitoramento       text,
    ADD COLUMN IF NOT EXISTS xml_retorno_monitoramento     text,
    ADD COLUMN IF NOT EXISTS data_envio_monitoramento      timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_envio_monitoramento   varchar(30),
    ADD COLUMN IF NOT EXISTS protocolo_envio_moni          numeric(12),
    ADD COLUMN IF NOT EXISTS data_cancelamento_moni        timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_cancelamento_moni     varchar(30);

ALTER TABLE kavro_ven.pedido
    ADD COLUMN IF NOT EXISTS sequencial_pedido         numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_cliente            numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_romaneio       numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_local_entrega  numeric(10),
    ADD COLUMN IF NOT EXISTS ordem_carregamento        numeric(5),
    ADD COLUMN IF NOT EXISTS data_entrega              timestamp(0),
    ADD COLUMN IF NOT EXISTS codigo_representante      numeric(10);

-- Customers and their delivery places, as delivery stops.
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS cgc        varchar(20),
    ADD COLUMN IF NOT EXISTS endereco   varchar(100),
    ADD COLUMN IF NOT EXISTS numero     varchar(10),
    ADD COLUMN IF NOT EXISTS bairro     varchar(60),
    ADD COLUMN IF NOT EXISTS cidade     varchar(60),
    ADD COLUMN IF NOT EXISTS latitude   varchar(20),
    ADD COLUMN IF NOT EXISTS longitude  varchar(20);

CREATE TABLE IF NOT EXISTS kavro_fin.local_entrega (sequencial_local_entrega numeric(10) PRIMARY KEY);
ALTER TABLE kavro_fin.local_entrega
    ADD COLUMN IF NOT EXISTS codigo_cliente  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_local    varchar(20),
    ADD COLUMN IF NOT EXISTS endereco        varchar(100),
    ADD COLUMN IF NOT EXISTS numero          varchar(10),
    ADD COLUMN IF NOT EXISTS bairro          varchar(60),
    ADD COLUMN IF NOT EXISTS cidade          varchar(60),
    ADD COLUMN IF NOT EXISTS latitude        varchar(20),
    ADD COLUMN IF NOT EXISTS longitude       varchar(20);

-- Outgoing invoices ('I' issued) of an order.
ALTER TABLE kavro_mat.nota_saida
    ADD COLUMN IF NOT EXISTS sequencial_pedido       numeric(10),
    ADD COLUMN IF NOT EXISTS situacao                varchar(1),
    ADD COLUMN IF NOT EXISTS serie                   varchar(3),
    ADD COLUMN IF NOT EXISTS peso_bruto              numeric(15,3),
    ADD COLUMN IF NOT EXISTS peso_liquido            numeric(15,3),
    ADD COLUMN IF NOT EXISTS valor_total             numeric(15,2),
    ADD COLUMN IF NOT EXISTS observacoes_corpo       varchar(2000),
    ADD COLUMN IF NOT EXISTS observacoes_adicionais  varchar(2000);

-- Items of an issued invoice and the sales products (their unit is a
-- KAVRO_MAT.UNIDADE_MEDIDA abbreviation, db/715).
CREATE TABLE IF NOT EXISTS kavro_ven.produto (codigo_produto numeric(10) PRIMARY KEY);
ALTER TABLE kavro_ven.produto
    ADD COLUMN IF NOT EXISTS descricao              varchar(100),
    ADD COLUMN IF NOT EXISTS codigo_unidade_medida  varchar(6);
CREATE TABLE IF NOT EXISTS kavro_ven.item_saida_produto (
    sequencial_nota_saida  numeric(10) NOT NULL,
    sequencial_item        numeric(5) NOT NULL,
    PRIMARY KEY (sequencial_nota_saida, sequencial_item)
);
ALTER TABLE kavro_ven.item_saida_produto
    ADD COLUMN IF NOT EXISTS codigo_produto         numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_unidade_medida  varchar(6),
    ADD COLUMN IF NOT EXISTS quantidade             numeric(15,3),
    ADD COLUMN IF NOT EXISTS valor_unitario         numeric(15,4),
    ADD COLUMN IF NOT EXISTS peso                   numeric(15,3);

-- Batch dates and tares of what was picked for an order's items.
ALTER TABLE kavro_pcp.lote_entrada
    ADD COLUMN IF NOT EXISTS data_producao  timestamp(0),
    ADD COLUMN IF NOT EXISTS data_validade  timestamp(0),
    ADD COLUMN IF NOT EXISTS tara_total     numeric(15,3);
ALTER TABLE kavro_ven.item_pedido_lote
    ADD COLUMN IF NOT EXISTS id_lote_entrada  numeric(12),
    ADD COLUMN IF NOT EXISTS quantidade       numeric(15,3);

-- What an item's shipped gross weight is made of: the gross quantity of an
-- item shipped by gross weight (mode 'B'), else its net quantity plus the
-- packages of the quantity invoiced (individual package weight times the
-- package quantity, the packing and the production tare; none for a product
-- classified 'CCO'); the batches' tare, else their packages.
ALTER TABLE kavro_ven.item_pedido
    ADD COLUMN IF NOT EXISTS quantidade_bruta      numeric(15,3),
    ADD COLUMN IF NOT EXISTS quantidade_liquida    numeric(15,3),
    ADD COLUMN IF NOT EXISTS quantidade_embalagem  numeric(15,3),
    ADD COLUMN IF NOT EXISTS quantidade_faturada   numeric(15,3);
ALTER TABLE kavro_ven.produto
    ADD COLUMN IF NOT EXISTS peso_embalagem_individual  numeric(15,4),
    ADD COLUMN IF NOT EXISTS peso_embalagem_packing     numeric(15,4),
    ADD COLUMN IF NOT EXISTS peso_embalagem_coletiva    numeric(15,4),
    ADD COLUMN IF NOT EXISTS tara_producao              numeric(15,4),
    ADD COLUMN IF NOT EXISTS classificacao              varchar(5);

-- The order's sales representative as the invoice's seller.
CREATE TABLE IF NOT EXISTS kavro_fin.representante (codigo_representante numeric(10) PRIMARY KEY);
ALTER TABLE kavro_fin.representante
    ADD COLUMN IF NOT EXISTS razao_social  varchar(100),
    ADD COLUMN IF NOT EXISTS fone          varchar(20),
    ADD COLUMN IF NOT EXISTS e_mail        varchar(200);
