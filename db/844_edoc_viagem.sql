-- Cargo-insurance registration of the CT-e: the insurer's web-service data
-- and the registration columns of a CT-e's insurance rows. The insurer's
-- web-service user, password and code stay in the insurer's row and are
-- sent as stored.
ALTER TABLE kavro_fis.seguradora
    ADD COLUMN IF NOT EXISTS utiliza_web_service           numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS codigo_atm                    varchar(30),
    ADD COLUMN IF NOT EXISTS usuario_web_service           varchar(60),
    ADD COLUMN IF NOT EXISTS senha_web_service             varchar(60),
    ADD COLUMN IF NOT EXISTS bo_enviar_averbacao_pendente  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS numero_dia_envio              numeric(3);

-- SITUACAO_AVERBACAO: null or 'P' pending, 'A' registered, 'C' cancelled.
ALTER TABLE kavro_fis.cte_seguro
    ADD COLUMN IF NOT EXISTS id_seguradora             numeric(6) REFERENCES kavro_fis.seguradora,
    ADD COLUMN IF NOT EXISTS origem_averbacao          varchar(1),
    ADD COLUMN IF NOT EXISTS xml_retorno_averbacao     text,
    ADD COLUMN IF NOT EXISTS usuario_averbacao         varchar(30),
    ADD COLUMN IF NOT EXISTS data_averbacao            timestamp(0),
    ADD COLUMN IF NOT EXISTS xml_retorno_cancelamento  text,
    ADD COLUMN IF NOT EXISTS usuario_cancelamento      varchar(30),
    ADD COLUMN IF NOT EXISTS data_cancelamento         timestamp(0);
CREATE INDEX IF NOT EXISTS ix_cte_seguro_id_cte ON kavro_fis.cte_seguro (id_cte);

-- The companies whose cargo an insurer's web-service account registers.
-- Written by an administrator only, as kavro.usuario_empresa
-- (999_grants.sql); an insurer without rows registers for no company.
CREATE TABLE IF NOT EXISTS kavro_fis.seguradora_empresa (
    id_seguradora   numeric(6) NOT NULL REFERENCES kavro_fis.seguradora ON DELETE CASCADE,
    codigo_empresa  numeric(4) NOT NULL REFERENCES kavro_fis.empresa ON DELETE CASCADE,
    PRIMARY KEY (id_seguradora, codigo_empresa)
);

-- The insurer's web-service password: no product login reads the column
-- (db/999); the registration, in a session whose product role was enabled
-- with its password and whose login works in a company of the insurer,
-- reads it here.
CREATE OR REPLACE FUNCTION kavro_fis.senha_web_service_seguradora(p_id_seguradora numeric)
RETURNS varchar
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    PERFORM kavro.exige_papel_habilitado('KAVRO_USER');
    PERFORM kavro.exige_empresa_da_sessao(VARIADIC ARRAY(
        SELECT e.codigo_empresa FROM kavro_fis.seguradora_empresa e WHERE e.id_seguradora = p_id_seguradora));
    RETURN (SELECT s.senha_web_service FROM kavro_fis.seguradora s WHERE s.id_seguradora = p_id_seguradora);
END
$$;
COMMENT ON FUNCTION kavro_fis.senha_web_service_seguradora(numeric) IS 'segredo por kavro_fis.seguradora_empresa';

-- Trips --------------------------------------------------------------------------
-- A trip (CTE_VIAGEM) groups the CT-e one carrier (ID_EMITENTE, an entity)
-- issues for the orders it carries: its vehicles (1 the traction unit, 2 to
-- 4 the trailers, KAVRO_FRO.EQUIPAMENTO), its drivers and its fuel orders.
-- Each order row (CTE_VIAGEM_PEDIDO) is one outgoing note carried; a CT-e
-- belongs to the trip in one of two ways: its own ID_CTE_VIAGEM_PEDIDO names
-- an order row, or an order row names it (ID_CTE) while its own names none
-- (V_PEDIDO_VIAGEM_CTE below gives both).
--
-- These tables were earlier a stand-in of the trip-monitoring area (db/800:
-- the trip naming one CT-e, order rows keyed by trip and note); they are
-- defined here, and the monitoring readers go through the view.
CREATE TABLE IF NOT EXISTS kavro_fis.cte_viagem (
    id_cte_viagem              numeric(12) PRIMARY KEY,
    codigo_empresa             numeric(4),
    id_emitente                numeric(10),
    sequencial_romaneio        numeric(10),
    -- 1: the cargo goes with a subcontracted carrier (the CT-e's subcontractor).
    subcontratacao             numeric(1) DEFAULT 0,
    codigo_veiculo             numeric(10),
    codigo_veiculo2            numeric(10),
    codigo_veiculo3            numeric(10),
    codigo_veiculo4            numeric(10),
    data_viagem                timestamp(0) DEFAULT now(),
    usuario_criacao            varchar(30) DEFAULT upper(current_user)
);
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_cte_viagem START 1000;

CREATE TABLE IF NOT EXISTS kavro_fis.cte_viagem_pedido (
    id_cte_viagem_pedido       numeric(12) PRIMARY KEY,
    id_cte_viagem              numeric(12) NOT NULL REFERENCES kavro_fis.cte_viagem ON DELETE CASCADE,
    sequencial_nota_saida      numeric(10),
    numero_pedido              numeric(10),
    -- The CT-e this order names (the second way a CT-e belongs to a trip).
    id_cte                     numeric(12) REFERENCES kavro_fis.cte ON DELETE SET NULL,
    -- The freight letter's road-transport registration, insurance and toll.
    registro_ciot              varchar(20),
    valor_seguro_carta_frete   numeric(15,2),
    valor_pedagio_carta_frete  numeric(15,2)
);
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_cte_viagem_pedido START 1000;
CREATE INDEX IF NOT EXISTS ix_cte_viagem_pedido_viagem ON kavro_fis.cte_viagem_pedido (id_cte_viagem);
CREATE INDEX IF NOT EXISTS ix_cte_viagem_pedido_nota ON kavro_fis.cte_viagem_pedido (sequencial_nota_saida);
CREATE INDEX IF NOT EXISTS ix_cte_viagem_pedido_cte ON kavro_fis.cte_viagem_pedido (id_cte);

-- The CT-e's trip order (the first way) and its subcontracted carrier with
-- the advance and the withholdings of the freight letter.
ALTER TABLE kavro_fis.cte
    ADD COLUMN IF NOT EXISTS id_cte_viagem_pedido           numeric(12)
        REFERENCES kavro_fis.cte_viagem_pedido ON DELETE SET NULL,
    ADD COLUMN IF NOT EXISTS subcontratado_id_entidade      numeric(10),
    ADD COLUMN IF NOT EXISTS subcontratado_adiantamento     numeric(15,2),
    ADD COLUMN IF NOT EXISTS subcontratado_valor_inss       numeric(15,2),
    ADD COLUMN IF NOT EXISTS subcontratado_valor_sest_senat numeric(15,2),
    ADD COLUMN IF NOT EXISTS subcontratado_valor_irrf       numeric(15,2);
CREATE INDEX IF NOT EXISTS ix_cte_viagem_pedido ON kavro_fis.cte (id_cte_viagem_pedido);

-- The CT-e of every trip order, by both ways; a CT-e named by several order
-- rows of the second way appears once per row.
CREATE OR REPLACE VIEW kavro_fis.v_pedido_viagem_cte AS
SELECT p.id_cte_viagem_pedido, p.id_cte_viagem, p.sequencial_nota_saida, c.id_cte
  FROM kavro_fis.cte_viagem_pedido p
  JOIN kavro_fis.cte c ON c.id_cte_viagem_pedido = p.id_cte_viagem_pedido
UNION ALL
SELECT p.id_cte_viagem_pedido, p.id_cte_viagem, p.sequencial_nota_saida, c.id_cte
  FROM kavro_fis.cte_viagem_pedido p
  JOIN kavro_fis.cte c ON c.id_cte = p.id_cte
 WHERE NOT EXISTS (SELECT 1 FROM kavro_fis.cte_viagem_pedido o WHERE o.id_cte_viagem_pedido = c.id_cte_viagem_pedido);

-- The insurers of a trip order; a registration writes its protocol here.
CREATE TABLE IF NOT EXISTS kavro_fis.cte_viagem_pedido_seguro (
    id_cte_viagem_pedido_seguro  numeric(12) PRIMARY KEY,
    id_cte_viagem_pedido         numeric(12) NOT NULL REFERENCES kavro_fis.cte_viagem_pedido ON DELETE CASCADE,
    id_seguradora                numeric(6) REFERENCES kavro_fis.seguradora,
    numero_apolice               varchar(20),
    numero_averbacao             varchar(40)
);
CREATE INDEX IF NOT EXISTS ix_cte_viagem_pedido_seguro ON kavro_fis.cte_viagem_pedido_seguro (id_cte_viagem_pedido);

-- The drivers of a trip (employees); the first is the lowest id.
CREATE TABLE IF NOT EXISTS kavro_fis.cte_viagem_motorista (
    id_cte_viagem_motorista  numeric(12) PRIMARY KEY,
    id_cte_viagem            numeric(12) NOT NULL REFERENCES kavro_fis.cte_viagem ON DELETE CASCADE,
    codigo_funcionario       numeric(10) NOT NULL REFERENCES kavro_rh.funcionario
);
CREATE INDEX IF NOT EXISTS ix_cte_viagem_motorista ON kavro_fis.cte_viagem_motorista (id_cte_viagem);

-- Fuel orders of a trip at a fuel station (a supplier): a full tank or a
-- quantity in litres; cancelled by date and user; once invoiced, the
-- inbound note that paid it.
CREATE TABLE IF NOT EXISTS kavro_fis.cte_viagem_abastecimento (
    id_cte_viagem_abastecimento  numeric(12) PRIMARY KEY,
    id_cte_viagem                numeric(12) NOT NULL REFERENCES kavro_fis.cte_viagem ON DELETE CASCADE,
    codigo_ordem_abastecimento   numeric(10) NOT NULL UNIQUE,
    codigo_fornecedor            numeric(10) NOT NULL REFERENCES kavro_mat.fornecedor,
    completar_tanque             numeric(1) DEFAULT 0 NOT NULL,
    quantidade                   numeric(12,3),
    id_entidade_gerente          numeric(10),
    data_cancelamento            timestamp(0),
    usuario_cancelamento         varchar(30),
    sequencial_nota_entrada      numeric(10),
    data_criacao                 timestamp(0) DEFAULT now(),
    usuario_criacao              varchar(30) DEFAULT upper(current_user),
    CHECK (completar_tanque = 1 OR quantidade > 0)
);
CREATE INDEX IF NOT EXISTS ix_cte_viagem_abastecimento ON kavro_fis.cte_viagem_abastecimento (id_cte_viagem);

-- Freight letters -------------------------------------------------------------------
-- The freight letter of a subcontracted CT-e: what the subcontractor is
-- paid (total, other discounts) and the agreed cargo terms.
CREATE TABLE IF NOT EXISTS kavro_fis.cte_carta_frete (
    sequencial_carta_frete  numeric(10) PRIMARY KEY,
    id_cte                  numeric(12) NOT NULL REFERENCES kavro_fis.cte ON DELETE CASCADE,
    total_subcontratacao    numeric(15,2) NOT NULL,
    outros_descontos        numeric(15,2),
    valor_combinado         numeric(15,2),
    quantidade_entregue     numeric(15,4),
    percentual_tolerancia   numeric(7,4),
    -- 'P' percentage of the weight, 'V' value.
    tipo_tolerancia         varchar(1),
    data_criacao            timestamp(0) DEFAULT now(),
    usuario_criacao         varchar(30) DEFAULT upper(current_user)
);
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_cte_carta_frete START 1000;
CREATE INDEX IF NOT EXISTS ix_cte_carta_frete_cte ON kavro_fis.cte_carta_frete (id_cte);

-- The issue log of the letters: one row per copy printed with value.
CREATE SEQUENCE IF NOT EXISTS kavro_fis.sq_cte_carta_frete_emissao START 1;
CREATE TABLE IF NOT EXISTS kavro_fis.cte_carta_frete_emissao (
    id_cte_carta_frete_emissao  numeric(12) PRIMARY KEY,
    id_cte_carta_frete          numeric(10) NOT NULL REFERENCES kavro_fis.cte_carta_frete ON DELETE CASCADE,
    usuario                     varchar(30) NOT NULL,
    data                        timestamp(0) NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_cte_carta_frete_emissao ON kavro_fis.cte_carta_frete_emissao (id_cte_carta_frete);

-- The users who choose how a letter already issued is printed again.
CREATE TABLE IF NOT EXISTS kavro_fis.parametros_usuario_2via (usuario varchar(30) PRIMARY KEY);

-- 1: the letters of that carrier print without their header.
ALTER TABLE kavro_ven.parametros
    ADD COLUMN IF NOT EXISTS sequencial_transportadora      numeric(10),
    ADD COLUMN IF NOT EXISTS retirar_cabecalho_carta_frete  numeric(1) DEFAULT 0;

-- A subcontracted entity is the company's own fleet when it is a carrier
-- whose CPF/CNPJ is the CNPJ of one of the companies: no freight letter is
-- paid to it. 1 or 0.
CREATE OR REPLACE FUNCTION kavro_fis.subcontratado_frota_propria(p_id_entidade numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (
               SELECT 1
                 FROM kavro_ven.transportadora t
                 JOIN kavro_ven.entidade e ON e.id_entidade = t.id_entidade
                 JOIN kavro_fis.empresa emp
                   ON kavro.so_numero(e.cpf_cnpj) IN (kavro.so_numero(emp.cnpj), kavro.so_numero(emp.cgc))
                WHERE e.id_entidade = p_id_entidade
                  AND kavro.so_numero(e.cpf_cnpj) <> '')
           THEN 1 ELSE 0 END
$$;

-- The inbound note of a freight letter (the subcontractor's freight
-- bought): at most one per letter.
ALTER TABLE kavro_mat.nota_entrada ADD COLUMN IF NOT EXISTS sequencial_carta_frete numeric(10);
CREATE UNIQUE INDEX IF NOT EXISTS ux_nota_entrada_carta_frete
    ON kavro_mat.nota_entrada (sequencial_carta_frete) WHERE sequencial_carta_frete IS NOT NULL;
CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_nota_entrada_carta_frete START 8440000;

-- Vehicles: the brand, the plate's town, the fuel (a material); the fleet
-- type's wheel and body; the owner's name and transport registration.
CREATE TABLE IF NOT EXISTS kavro_fro.marca (
    codigo_marca  numeric(10) PRIMARY KEY,
    descricao     varchar(60) NOT NULL
);
ALTER TABLE kavro_fro.equipamento
    ADD COLUMN IF NOT EXISTS codigo_marca                 numeric(10) REFERENCES kavro_fro.marca,
    ADD COLUMN IF NOT EXISTS cidade_placa                 varchar(60),
    ADD COLUMN IF NOT EXISTS renavam                      varchar(11),
    ADD COLUMN IF NOT EXISTS codigo_material_combustivel  numeric(10);
ALTER TABLE kavro_fro.tipo_frota
    ADD COLUMN IF NOT EXISTS tipo_rodado      varchar(2),
    ADD COLUMN IF NOT EXISTS tipo_carroceria  varchar(2);
ALTER TABLE kavro_fro.proprietario
    ADD COLUMN IF NOT EXISTS rntrc               varchar(8),
    ADD COLUMN IF NOT EXISTS inscricao_estadual  varchar(20),
    ADD COLUMN IF NOT EXISTS uf                  varchar(2);

-- A registration as printed: a state registration of 12 digits of SP in
-- its groups ("110.042.490.114"); any other as stored.
CREATE OR REPLACE FUNCTION kavro.formata_rg_inscricao(p_rg_inscricao varchar, p_tipo_entidade varchar, p_uf varchar)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_tipo_entidade = 'J' AND p_uf = 'SP' AND p_rg_inscricao ~ '^[0-9]{12}$'
                THEN substr(p_rg_inscricao, 1, 3) || '.' || substr(p_rg_inscricao, 4, 3) || '.'
                     || substr(p_rg_inscricao, 7, 3) || '.' || substr(p_rg_inscricao, 10, 3)
                ELSE trim(p_rg_inscricao) END
$$;

-- KAVRO_FIS.PKG_CTE: undoing the invoicing of a CT-e and the freight
-- letter's inbound note. The invoicing itself (the CT-e made from the trip's
-- orders, its receivables) belongs to the CT-e documents area: here the
-- undo records the call and takes the CT-e out of its trip, the ERP side a
-- clerk sees. Only a CT-e in editing, or one imported from another issuer,
-- is undone (the manager's check, kept here for any caller).
CREATE OR REPLACE FUNCTION kavro_fis.pkg_cte__desfaturar_cte_viagem(p_rotina varchar, p_id_viagem numeric,
                                                                   p_sequencial_romaneio numeric, p_id_cte numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_situacao   varchar;
    v_importado  numeric;
    v_numero     numeric;
BEGIN
    SELECT c.situacao, c.cte_importado_terceiro, c.numero_documento INTO v_situacao, v_importado, v_numero
      FROM kavro_fis.cte c WHERE c.id_cte = p_id_cte FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'CT-e % não encontrado.', p_id_cte;
    END IF;
    IF COALESCE(v_situacao, 'D') <> 'D' AND COALESCE(v_importado, 0) <> 1 THEN
        RAISE EXCEPTION 'O CT-e % não está em digitação: o faturamento não pode ser desfeito.', v_numero;
    END IF;
    INSERT INTO kavro_fis.chamada_pacote_cte (rotina, id_cte, argumentos, modo_replicacao)
    VALUES (p_rotina, p_id_cte,
            CASE WHEN p_rotina = 'desfaturar_cte_romaneio' THEN p_sequencial_romaneio::text ELSE p_id_viagem::text END,
            current_setting('kavro.modo_replicacao', true));
    UPDATE kavro_fis.cte_viagem_pedido p
       SET id_cte = NULL
     WHERE p.id_cte = p_id_cte
       AND (p_id_viagem = 0 OR p.id_cte_viagem = p_id_viagem);
    UPDATE kavro_fis.cte c
       SET id_cte_viagem_pedido = NULL
     WHERE c.id_cte = p_id_cte
       AND (p_id_viagem = 0
            OR EXISTS (SELECT 1 FROM kavro_fis.cte_viagem_pedido p
                        WHERE p.id_cte_viagem_pedido = c.id_cte_viagem_pedido AND p.id_cte_viagem = p_id_viagem));
END
$$;
-- The undo of a CT-e invoiced from shipping lists (0: the CT-e's own lists).
CREATE OR REPLACE FUNCTION kavro_fis.pkg_cte__desfaturar_cte_romaneio(p_sequencial_romaneio numeric, p_id_cte numeric)
RETURNS void LANGUAGE sql AS $$
    SELECT kavro_fis.pkg_cte__desfaturar_cte_viagem('desfaturar_cte_romaneio', 0, p_sequencial_romaneio, p_id_cte)
$$;
-- The undo of a CT-e of one trip.
CREATE OR REPLACE FUNCTION kavro_fis.pkg_cte__desfaturar_cte(p_id_viagem numeric, p_id_cte numeric)
RETURNS void LANGUAGE sql AS $$
    SELECT kavro_fis.pkg_cte__desfaturar_cte_viagem('desfaturar_cte', p_id_viagem, 0, p_id_cte)
$$;

-- The inbound note of each freight letter of a CT-e paid to a subcontractor
-- outside the company's fleet: a note in editing of the subcontractor for
-- the letter's total; a letter that has its note gets no second one.
CREATE OR REPLACE FUNCTION kavro_fis.pkg_cte__gerar_nota_entrada_carta_frete(p_id_cte numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kavro_fis.chamada_pacote_cte (rotina, id_cte, argumentos, modo_replicacao)
    VALUES ('gerar_nota_entrada_carta_frete', p_id_cte, NULL, current_setting('kavro.modo_replicacao', true));
    INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, id_entidade, situacao, data_entrada,
                                        sequencial_carta_frete)
    SELECT nextval('kavro_mat.sq_nota_entrada_carta_frete'), c.codigo_empresa, c.subcontratado_id_entidade, 'D',
           kavro.sysdate(), cf.sequencial_carta_frete
      FROM kavro_fis.cte c
      JOIN kavro_fis.cte_carta_frete cf ON cf.id_cte = c.id_cte
     WHERE c.id_cte = p_id_cte
       AND kavro_fis.subcontratado_frota_propria(c.subcontratado_id_entidade) = 0
    ON CONFLICT (sequencial_carta_frete) WHERE sequencial_carta_frete IS NOT NULL DO NOTHING;
END
$$;
