-- Trip monitoring: what the trip-monitoring window reads and writes of a
-- shipment (KAVRO_VEN.ROMANEIO), its orders, vehicle, driver, delivery
-- assistants, carrier, invoices and transport documents, and the company
-- parameters that choose the monitoring service.
--
-- The shipment, invoice and transport-document tables belong to the
-- electronic fiscal documents; until that area is built, the columns here
-- are its stand-ins, grown on the tables other areas started.

CREATE SCHEMA IF NOT EXISTS kavro_fro;

-- Company parameters: the monitoring layout ('P' Pathfind, 'T' Trafegus,
-- 'X' Ravex over REST, 'R' Ravex over SOAP) and the console API of each.
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS layout_integracao      varchar(1),
    ADD COLUMN IF NOT EXISTS id_api_carga_pathfind  numeric(10),
    ADD COLUMN IF NOT EXISTS id_api_carga_trafegus  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_pgr_padrao      varchar(20),
    ADD COLUMN IF NOT EXISTS id_api_ravex           numeric(10),
    ADD COLUMN IF NOT EXISTS id_empresa_ravex       numeric(10),
    ADD COLUMN IF NOT EXISTS id_embarcador_ravex    numeric(10);

-- Vehicles: plate, the Trafegus vehicle type (tipo_rodado '00' carreta,
-- '01' truck, '02' toco, '03' cavalo, '04'/'05' utilitário) and the code
-- Trafegus gave the vehicle.
CREATE TABLE IF NOT EXISTS kavro_fro.equipamento (codigo_equipamento numeric(10) PRIMARY KEY);
ALTER TABLE kavro_fro.equipamento
    ADD COLUMN IF NOT EXISTS descricao               varchar(100),
    ADD COLUMN IF NOT EXISTS numero_placa            varchar(10),
    ADD COLUMN IF NOT EXISTS uf_placa                varchar(2),
    ADD COLUMN IF NOT EXISTS tipo_rodado             varchar(2),
    ADD COLUMN IF NOT EXISTS id_integracao_trafegus  varchar(30);

CREATE OR REPLACE FUNCTION kavro_fro.descricao_equipamento(p_codigo numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT e.descricao || ' - ' || e.numero_placa FROM kavro_fro.equipamento e WHERE e.codigo_equipamento = p_codigo
$$;

-- Drivers and delivery assistants are employees; Trafegus' code of the
-- person is kept on the employee row (drivers and assistants share it).
ALTER TABLE kavro_rh.funcionario ADD COLUMN IF NOT EXISTS id_motorista_trafegus varchar(30);
ALTER TABLE kavro_ven.entidade ADD COLUMN IF NOT EXISTS cpf_cnpj varchar(20);

-- Carriers.
CREATE TABLE IF NOT EXISTS kavro_ven.transportadora (sequencial_transportadora numeric(10) PRIMARY KEY);
ALTER TABLE kavro_ven.transportadora
    ADD COLUMN IF NOT EXISTS razao_social  varchar(100),
    ADD COLUMN IF NOT EXISTS cgc           varchar(20),
    ADD COLUMN IF NOT EXISTS id_entidade   numeric(10);

-- The shipment: vehicle, driver, assistants, carrier, situation ('C'
-- cancelled), the monitoring state (digits 0 to 3 for the REST layouts,
-- letters for the SOAP route), the Trafegus trip code and the route drawn
-- by the routing service.
ALTER TABLE kavro_ven.romaneio
    ADD COLUMN IF NOT EXISTS situacao                   varchar(1),
    ADD COLUMN IF NOT EXISTS codigo_veiculo             numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_motorista           numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_entregador          numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_entregador2         numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_transportadora  numeric(10),
    ADD COLUMN IF NOT EXISTS status_monitoramento       varchar(1),
    ADD COLUMN IF NOT EXISTS id_viagem_trafegus         varchar(30),
    ADD COLUMN IF NOT EXISTS polyline_roteirizador      text;

-- Orders of a shipment: the Pathfind route and point of interest, the
-- customer the goods go to and the loading order.
ALTER TABLE kavro_ven.pedido
    ADD COLUMN IF NOT EXISTS codigo_cliente_remessa  numeric(10),
    ADD COLUMN IF NOT EXISTS ordem_carregamento      numeric(5),
    ADD COLUMN IF NOT EXISTS rota_monitoramento_id   varchar(60),
    ADD COLUMN IF NOT EXISTS rota_monitoramento_poi  varchar(60);

-- Customers as delivery places.
ALTER TABLE kavro_fin.cliente
    ADD COLUMN IF NOT EXISTS nome_fantasia  varchar(100),
    ADD COLUMN IF NOT EXISTS id_cidade      numeric(8),
    ADD COLUMN IF NOT EXISTS latitude       varchar(20),
    ADD COLUMN IF NOT EXISTS longitude      varchar(20);

ALTER TABLE kavro_fis.empresa ADD COLUMN IF NOT EXISTS nome_fantasia varchar(100);

-- Outgoing invoices of a shipment: states of origin and destination, total.
ALTER TABLE kavro_mat.nota_saida
    ADD COLUMN IF NOT EXISTS uf           varchar(2),
    ADD COLUMN IF NOT EXISTS uf_dest      varchar(2),
    ADD COLUMN IF NOT EXISTS valor_total  numeric(15,2);

-- Electronic invoices of the outgoing invoices.
CREATE TABLE IF NOT EXISTS kavro_nfe.nota_fiscal (id_nota_fiscal numeric(12) PRIMARY KEY);
ALTER TABLE kavro_nfe.nota_fiscal
    ADD COLUMN IF NOT EXISTS sequencial_nota_saida  numeric(10),
    ADD COLUMN IF NOT EXISTS numero_documento       numeric(9),
    ADD COLUMN IF NOT EXISTS valor_total            numeric(15,2);

-- Transport documents (CT-e, situacao 'A' active). The trips that tie them
-- to the invoices they cover (KAVRO_FIS.CTE_VIAGEM, CTE_VIAGEM_PEDIDO and the
-- view V_PEDIDO_VIAGEM_CTE) are the electronic fiscal documents' (db/844).
CREATE TABLE IF NOT EXISTS kavro_fis.cte (id_cte numeric(12) PRIMARY KEY);
ALTER TABLE kavro_fis.cte
    ADD COLUMN IF NOT EXISTS numero_documento               numeric(9),
    ADD COLUMN IF NOT EXISTS valor_prestacao_servico_total  numeric(15,2),
    ADD COLUMN IF NOT EXISTS situacao                       varchar(1);
