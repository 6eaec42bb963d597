-- Cheques received in payment of receivable titles: the pre-dated cheques
-- and their view, the receipt of each title paid with cheques and its link
-- to every cheque (a receipt settles its title as the settlement's payment
-- rows do), and the cheque reader's settings per company and workstation.

ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS utiliza_leitor_cheque  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_empresa_local  numeric(1) DEFAULT 0;

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_cheque_pre;
CREATE TABLE IF NOT EXISTS kavro_fin.cheque_pre (
    sequencial_cheque_pre      numeric(10) PRIMARY KEY,
    codigo_empresa             numeric(4),
    data                       timestamp(0) DEFAULT kavro.sysdate(),
    codigo_banco               numeric(4),
    codigo_agencia             varchar(10),
    numero_conta               varchar(20),
    numero_cheque              varchar(10),
    codigo_especie             varchar(5),
    codigo_barra               varchar(60),
    vencimento_original        date,
    vencimento                 date,
    codigo_cliente             numeric(10),
    codigo_empenho             varchar(30),
    portador                   varchar(60),
    valor                      numeric(15,2),
    numero_cobranca            numeric(10) DEFAULT 0,
    codigo_representante       numeric(10),
    sequencial_conta_corrente  numeric(10),
    sequencial_cobranca        numeric(10),
    tipo_pessoa                char(1),
    cpf                        varchar(20),
    data_devolucao             date,
    acrescimo                  numeric(15,2),
    desconto                   numeric(15,2),
    codigo_empresa_local       numeric(4),
    sequencial_agencia         numeric(10),
    sequencial_especie_titulo  numeric(6)
);

CREATE OR REPLACE VIEW kavro_fin.v_cheque_pre AS
SELECT c.sequencial_cheque_pre,
       c.codigo_empresa,
       c.data,
       c.codigo_banco,
       b.nome AS banco,
       c.codigo_agencia,
       c.numero_conta,
       c.numero_cheque,
       c.codigo_especie,
       e.descricao AS descricao_especie,
       c.codigo_barra,
       c.vencimento_original,
       c.vencimento,
       c.codigo_cliente,
       cl.razao_social AS cliente,
       c.codigo_empenho,
       em.descricao AS empenho,
       c.portador,
       c.valor,
       c.numero_cobranca,
       c.codigo_representante,
       c.sequencial_conta_corrente,
       c.sequencial_cobranca,
       c.tipo_pessoa,
       c.cpf,
       c.data_devolucao,
       c.acrescimo,
       c.desconto,
       c.codigo_empresa_local,
       c.sequencial_agencia,
       c.sequencial_especie_titulo
  FROM kavro_fin.cheque_pre c
  LEFT JOIN kavro_fin.banco b ON b.codigo_banco = c.codigo_banco
  LEFT JOIN kavro_fin.especie_titulo e ON e.codigo_especie = c.codigo_especie
  LEFT JOIN kavro_fin.cliente cl ON cl.codigo_cliente = c.codigo_cliente
  LEFT JOIN kavro_ger.empenho em ON em.codigo_empenho = c.codigo_empenho;

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_recebimento_titulo_cheque;
CREATE TABLE IF NOT EXISTS kavro_fin.recebimento_titulo_cheque (
    id_recebimento_titulo_cheque  numeric(10) PRIMARY KEY,
    sequencial_titulo_receber     numeric(10) NOT NULL,
    conta_acrescimo1              varchar(30),
    codigo_tipo_baixa             numeric(6),
    valor_bruto                   numeric(15,2),
    valor_liquido                 numeric(15,2),
    acrescimo1                    numeric(15,2),
    acrescimo2                    numeric(15,2),
    desconto1                     numeric(15,2),
    desconto2                     numeric(15,2),
    data                          timestamp(0),
    conta_acrescimo2              varchar(30),
    conta_desconto1               varchar(30),
    conta_desconto2               varchar(30)
);

DROP TRIGGER IF EXISTS recebimento_titulo_cheque_baixa ON kavro_fin.recebimento_titulo_cheque;
CREATE TRIGGER recebimento_titulo_cheque_baixa AFTER INSERT OR DELETE ON kavro_fin.recebimento_titulo_cheque
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.pkg_titulo_receber__baixa_recebimento();

CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_link_recebimento_cheque;
CREATE TABLE IF NOT EXISTS kavro_fin.link_recebimento_cheque (
    id_link_recebimento_cheque    numeric(10) PRIMARY KEY,
    id_recebimento_titulo_cheque  numeric(10) NOT NULL
        REFERENCES kavro_fin.recebimento_titulo_cheque,
    sequencial_cheque_pre         numeric(10) NOT NULL REFERENCES kavro_fin.cheque_pre
);

-- Peripheral settings of a workstation (scale and readers); the cheque entry
-- reads the reader's columns. TIPO_LEITOR: 'S' serial reader, 'L' a reader
-- that types into the field.
CREATE TABLE IF NOT EXISTS kavro_pcp.parametro_balanca (
    codigo_empresa         numeric(4) NOT NULL,
    estacao                varchar(60) NOT NULL,
    PRIMARY KEY (codigo_empresa, estacao)
);
ALTER TABLE kavro_pcp.parametro_balanca
    ADD COLUMN IF NOT EXISTS tipo_leitor            char(1),
    ADD COLUMN IF NOT EXISTS porta_leitor           varchar(100),
    ADD COLUMN IF NOT EXISTS bits_segundos_leitor   numeric(6),
    ADD COLUMN IF NOT EXISTS bits_dados_leitor      numeric(2),
    ADD COLUMN IF NOT EXISTS bits_parada_leitor     numeric(3,1),
    ADD COLUMN IF NOT EXISTS paridade_leitor        varchar(10),
    ADD COLUMN IF NOT EXISTS controle_fluxo_leitor  varchar(10);
