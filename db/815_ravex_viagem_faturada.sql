-- Ravex over REST: the ids Ravex gives the trip of an invoiced shipment, its
-- deliveries (one per order), its electronic invoices and their items, and
-- what the trip's registration reads (weights, volumes, owners, products,
-- customer types, return notes).

ALTER TABLE kavro_ven.romaneio
    ADD COLUMN IF NOT EXISTS id_viagem_monitoramento  varchar(40),
    ADD COLUMN IF NOT EXISTS transbordo_carga         numeric(1),
    ADD COLUMN IF NOT EXISTS data_saida               timestamp(0),
    ADD COLUMN IF NOT EXISTS km_final                 numeric(10);

ALTER TABLE kavro_ven.pedido
    ADD COLUMN IF NOT EXISTS situacao                  varchar(1),
    ADD COLUMN IF NOT EXISTS id_entrega_monitoramento  varchar(40);

CREATE TABLE IF NOT EXISTS kavro_ven.tipo_cliente (
    sequencial_tipo_cliente  numeric(10) PRIMARY KEY,
    descricao                varchar(60)
);
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS sequencial_tipo_cliente  numeric(10),
    ADD COLUMN IF NOT EXISTS id_integracao_ravex      varchar(40);

-- Vehicle owners and vehicles as Ravex knows them.
ALTER TABLE kavro_fro.proprietario ADD COLUMN IF NOT EXISTS id_integracao_ravex varchar(40);
ALTER TABLE kavro_fro.equipamento
    ADD COLUMN IF NOT EXISTS id_proprietario      numeric(10),
    ADD COLUMN IF NOT EXISTS id_integracao_ravex  varchar(40);

ALTER TABLE kavro_mat.nota_saida
    ADD COLUMN IF NOT EXISTS peso_bruto          numeric(15,3),
    ADD COLUMN IF NOT EXISTS peso_liquido        numeric(15,3),
    ADD COLUMN IF NOT EXISTS quantidade_volumes  numeric(10);

-- Return notes of outgoing invoices: a shipment with one is not monitored.
CREATE TABLE IF NOT EXISTS kavro_mat.nota_devolucao (
    sequencial_nota_devolucao  numeric(10) PRIMARY KEY,
    sequencial_nota_saida      numeric(10) NOT NULL
);

-- Electronic invoices ('A' active) and their items.
ALTER TABLE kavro_nfe.nota_fiscal
    ADD COLUMN IF NOT EXISTS situacao                     varchar(1),
    ADD COLUMN IF NOT EXISTS serie                        varchar(3),
    ADD COLUMN IF NOT EXISTS peso_bruto                   numeric(15,3),
    ADD COLUMN IF NOT EXISTS peso_liquido                 numeric(15,3),
    ADD COLUMN IF NOT EXISTS quantidade_volumes           numeric(10),
    ADD COLUMN IF NOT EXISTS id_integracao_monitoramento  varchar(40);

CREATE TABLE IF NOT EXISTS kavro_ven.produto (codigo_produto numeric(10) PRIMARY KEY);
ALTER TABLE kavro_ven.produto
    ADD COLUMN IF NOT EXISTS descricao            varchar(100),
    ADD COLUMN IF NOT EXISTS peso_bruto           numeric(15,4),
    ADD COLUMN IF NOT EXISTS id_integracao_ravex  varchar(40);

CREATE TABLE IF NOT EXISTS kavro_nfe.item_nota (id_item_nota numeric(12) PRIMARY KEY);
ALTER TABLE kavro_nfe.item_nota
    ADD COLUMN IF NOT EXISTS id_nota_fiscal               numeric(12),
    ADD COLUMN IF NOT EXISTS codigo_produto               numeric(10),
    ADD COLUMN IF NOT EXISTS unidade_medida               varchar(6),
    ADD COLUMN IF NOT EXISTS quantidade                   numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_unitario               numeric(15,4),
    ADD COLUMN IF NOT EXISTS quantidade_volumes           numeric(10),
    ADD COLUMN IF NOT EXISTS id_integracao_monitoramento  varchar(40);

ALTER TABLE kavro_fis.cte
    ADD COLUMN IF NOT EXISTS data_emissao       timestamp(0),
    ADD COLUMN IF NOT EXISTS valor_total_carga  numeric(15,2);

-- Route import: each route Ravex's routing service planned becomes a
-- released shipment (its route id in id_integracao_ravex), recorded in
-- retorno_roteirizador with the orders linked to it; an unknown plate is an
-- inconsistency.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_romaneio START 900000;
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_retorno_roteirizador;
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_retorno_roteirizador_pedido;
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_retorno_roteirizador_incon;
CREATE TABLE IF NOT EXISTS kavro_ven.retorno_roteirizador (
    id_retorno_roteirizador  numeric(12) PRIMARY KEY,
    codigo_empresa           numeric(4),
    data_importacao          timestamp(0),
    nome_arquivo             varchar(100),
    situacao                 varchar(1)
);
CREATE TABLE IF NOT EXISTS kavro_ven.retorno_roteirizador_pedido (
    id_retorno_roteirizador_pedido  numeric(12) PRIMARY KEY,
    id_retorno_roteirizador         numeric(12) NOT NULL,
    codigo_empresa                  numeric(4),
    placa                           varchar(10),
    ordem_carregamento              numeric(5),
    sequencial_pedido               numeric(10)
);
CREATE TABLE IF NOT EXISTS kavro_ven.retorno_roteirizador_inconsis (
    id_inconsistencia         numeric(12) PRIMARY KEY,
    sequencial_romaneio       numeric(10),
    descricao_inconsistencia  varchar(200),
    codigo_empresa            numeric(4),
    data_importacao           timestamp(0),
    sequencial_pedido         numeric(10),
    placa                     varchar(10)
);
ALTER TABLE kavro_ven.romaneio
    ADD COLUMN IF NOT EXISTS id_integracao_ravex      varchar(40),
    ADD COLUMN IF NOT EXISTS id_retorno_roteirizador  numeric(12),
    ADD COLUMN IF NOT EXISTS liberado                 numeric(1),
    ADD COLUMN IF NOT EXISTS expedido                 numeric(1),
    ADD COLUMN IF NOT EXISTS tipo_transporte          varchar(2),
    ADD COLUMN IF NOT EXISTS codigo_modalidade_frete  varchar(5),
    ADD COLUMN IF NOT EXISTS frete                    varchar(1),
    ADD COLUMN IF NOT EXISTS data                     timestamp(0),
    ADD COLUMN IF NOT EXISTS km_inicial               numeric(10),
    ADD COLUMN IF NOT EXISTS usuario_visto            varchar(30),
    ADD COLUMN IF NOT EXISTS exportacao               numeric(1),
    ADD COLUMN IF NOT EXISTS valor_frete              numeric(15,2),
    ADD COLUMN IF NOT EXISTS local_expedicao          varchar(1),
    ADD COLUMN IF NOT EXISTS vale                     numeric(15,2),
    ADD COLUMN IF NOT EXISTS sobra                    numeric(15,2),
    ADD COLUMN IF NOT EXISTS em_expedicao             numeric(1),
    ADD COLUMN IF NOT EXISTS impresso_faturamento     numeric(1),
    ADD COLUMN IF NOT EXISTS impresso_estoque         numeric(1),
    ADD COLUMN IF NOT EXISTS nao_possui_bo            numeric(1),
    ADD COLUMN IF NOT EXISTS nao_possui_cheque        numeric(1),
    ADD COLUMN IF NOT EXISTS pagar_descarga           numeric(1),
    ADD COLUMN IF NOT EXISTS pagar_entrega            numeric(1),
    ADD COLUMN IF NOT EXISTS despesa_adicional_frete  numeric(15,2),
    ADD COLUMN IF NOT EXISTS expedicao_palm           numeric(1),
    ADD COLUMN IF NOT EXISTS valor_pedagio            numeric(15,2);
CREATE UNIQUE INDEX IF NOT EXISTS romaneio_id_integracao_ravex ON kavro_ven.romaneio (id_integracao_ravex);
ALTER TABLE kavro_ven.pedido
    ADD COLUMN IF NOT EXISTS usuario_inclusao_romaneio  varchar(30),
    ADD COLUMN IF NOT EXISTS data_inclusao_romaneio     timestamp(0);
ALTER TABLE kavro_fro.equipamento ADD COLUMN IF NOT EXISTS ativo_inativo varchar(1) DEFAULT 'A';

-- Cargo registration: the fleet types (capacity in m³ and kg) as Ravex
-- vehicle types, the equipment's tare and fleet number, the owner's name.
CREATE TABLE IF NOT EXISTS kavro_fro.tipo_frota (codigo_tipo numeric(10) PRIMARY KEY);
ALTER TABLE kavro_fro.tipo_frota
    ADD COLUMN IF NOT EXISTS descricao            varchar(60),
    ADD COLUMN IF NOT EXISTS capacidade_m3        numeric(12,3),
    ADD COLUMN IF NOT EXISTS capacidade_kg        numeric(12,3),
    ADD COLUMN IF NOT EXISTS id_integracao_ravex  varchar(40);
ALTER TABLE kavro_fro.equipamento
    ADD COLUMN IF NOT EXISTS codigo_tipo        numeric(10),
    ADD COLUMN IF NOT EXISTS tara_kg            numeric(12,3),
    ADD COLUMN IF NOT EXISTS numero_patrimonio  varchar(20);
ALTER TABLE kavro_fro.proprietario ADD COLUMN IF NOT EXISTS descricao varchar(100);

-- Order registration ("Envia Pedidos"): customer types as reference groups,
-- the states and cities Ravex knows (kept in the customer or in the delivery
-- place the order goes to), customers as reference points, products, orders
-- and their items, each with the id Ravex gave it.
ALTER TABLE kavro_ven.tipo_cliente ADD COLUMN IF NOT EXISTS id_integracao_ravex varchar(40);
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS inscricao_estadual  varchar(20),
    ADD COLUMN IF NOT EXISTS contato             varchar(60),
    ADD COLUMN IF NOT EXISTS id_entidade         numeric(10),
    ADD COLUMN IF NOT EXISTS id_uf_ravex         varchar(40),
    ADD COLUMN IF NOT EXISTS id_cidade_ravex     varchar(40);
ALTER TABLE kavro_fin.local_entrega
    ADD COLUMN IF NOT EXISTS uf               varchar(2),
    ADD COLUMN IF NOT EXISTS cep              varchar(10),
    ADD COLUMN IF NOT EXISTS id_uf_ravex      varchar(40),
    ADD COLUMN IF NOT EXISTS id_cidade_ravex  varchar(40);
ALTER TABLE kavro_ven.pedido
    ADD COLUMN IF NOT EXISTS valor                numeric(15,2),
    ADD COLUMN IF NOT EXISTS observacao           varchar(2000),
    ADD COLUMN IF NOT EXISTS id_integracao_ravex  varchar(40);
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_item_pedido;
ALTER TABLE kavro_ven.item_pedido
    ADD COLUMN IF NOT EXISTS sequencial_item_pedido  numeric(12) DEFAULT nextval('kavro_ven.sq_item_pedido'),
    ADD COLUMN IF NOT EXISTS modo_embarque           varchar(1),
    ADD COLUMN IF NOT EXISTS id_integracao_ravex     varchar(40);
CREATE UNIQUE INDEX IF NOT EXISTS item_pedido_sequencial_item_pedido ON kavro_ven.item_pedido (sequencial_item_pedido);
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_produto;
ALTER TABLE kavro_ven.produto
    ADD COLUMN IF NOT EXISTS sequencial_produto    numeric(10) DEFAULT nextval('kavro_ven.sq_produto'),
    ADD COLUMN IF NOT EXISTS unidade_medida_indea  varchar(6),
    ADD COLUMN IF NOT EXISTS peso_liquido          numeric(15,4),
    ADD COLUMN IF NOT EXISTS peso_medio_estoque    numeric(15,4),
    ADD COLUMN IF NOT EXISTS preco_venda           numeric(15,4);
CREATE UNIQUE INDEX IF NOT EXISTS produto_sequencial_produto ON kavro_ven.produto (sequencial_produto);

-- The sent state of an order: situacao_integracao 'E' once the order and all
-- its items are registered.
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_pedido_integracao;
CREATE TABLE IF NOT EXISTS kavro_ven.pedido_integracao (
    id_pedido_integracao  numeric(12) PRIMARY KEY,
    sequencial_pedido     numeric(10) NOT NULL,
    situacao_pedido       varchar(1),
    situacao_integracao   varchar(1),
    nome_arquivo          varchar(100)
);
CREATE INDEX IF NOT EXISTS pedido_integracao_pedido ON kavro_ven.pedido_integracao (sequencial_pedido);

-- The digits of an entity's first telephone (DDD and number).
CREATE OR REPLACE FUNCTION kavro_ven.pkg_entidade__telefone_entidade(p_entidade numeric) RETURNS varchar
    LANGUAGE sql STABLE AS $$
    SELECT kavro.so_numero(COALESCE(t.ddd::text, '') || COALESCE(t.numero_telefone::text, ''))
      FROM kavro_ven.telefone_entidade t
     WHERE t.id_entidade = p_entidade
     ORDER BY t.id_telefone_entidade
     LIMIT 1
$$;
