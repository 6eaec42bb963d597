-- The slaughter side behind an order's boxes, as the SafeTrace report reads
-- it: the boning batch and its family, its production orders, their boning
-- weighings and the batch each consumed, that batch's quarter, the
-- slaughter record with its carcass weighing and quality, the slaughter
-- batch, the cattle purchase order with its rural property and owner, and
-- the producer invoices and transit guides of the purchase.

CREATE TABLE IF NOT EXISTS kavro_pcp.familia (id_familia numeric(10) PRIMARY KEY);
ALTER TABLE kavro_pcp.familia ADD COLUMN IF NOT EXISTS descricao varchar(60);
ALTER TABLE kavro_pcp.tabela_pcp ADD COLUMN IF NOT EXISTS id_familia numeric(10);

ALTER TABLE kavro_pec.pesagem_desossa
    ADD COLUMN IF NOT EXISTS id_ordem_producao  numeric(10),
    ADD COLUMN IF NOT EXISTS id_lote_entrada    numeric(12),
    ADD COLUMN IF NOT EXISTS data_pesagem       timestamp(0),
    ADD COLUMN IF NOT EXISTS id_registro_abate  numeric(12);

ALTER TABLE kavro_pcp.lote_entrada ADD COLUMN IF NOT EXISTS id_quarteio numeric(12);
CREATE TABLE IF NOT EXISTS kavro_pec.quarteio (id_quarteio numeric(12) PRIMARY KEY);
ALTER TABLE kavro_pec.quarteio
    ADD COLUMN IF NOT EXISTS id_registro_abate  numeric(12),
    ADD COLUMN IF NOT EXISTS banda              varchar(1);

ALTER TABLE kavro_pec.registro_abate
    ADD COLUMN IF NOT EXISTS codigo_empresa        numeric(4),
    ADD COLUMN IF NOT EXISTS id_lote_abate         numeric(12),
    ADD COLUMN IF NOT EXISTS sequencia_abate       numeric(6),
    ADD COLUMN IF NOT EXISTS sexo                  varchar(1),
    ADD COLUMN IF NOT EXISTS numero_dentes         numeric(2),
    ADD COLUMN IF NOT EXISTS id_qualidade_carcaca  numeric(6);

CREATE TABLE IF NOT EXISTS kavro_pec.carcaca_pesagem (id_carcaca_pesagem numeric(12) PRIMARY KEY);
ALTER TABLE kavro_pec.carcaca_pesagem
    ADD COLUMN IF NOT EXISTS id_registro_abate  numeric(12),
    ADD COLUMN IF NOT EXISTS peso1              numeric(15,3),
    ADD COLUMN IF NOT EXISTS peso2              numeric(15,3);
CREATE TABLE IF NOT EXISTS kavro_pec.qualidade_carcaca (id_qualidade_carcaca numeric(6) PRIMARY KEY);
ALTER TABLE kavro_pec.qualidade_carcaca ADD COLUMN IF NOT EXISTS descricao varchar(60);

CREATE TABLE IF NOT EXISTS kavro_pec.lote_abate (id_lote_abate numeric(12) PRIMARY KEY);
ALTER TABLE kavro_pec.lote_abate
    ADD COLUMN IF NOT EXISTS data                  timestamp(0),
    ADD COLUMN IF NOT EXISTS sequencia             numeric(6),
    ADD COLUMN IF NOT EXISTS id_ordem_compra_gado  numeric(12);

CREATE TABLE IF NOT EXISTS kavro_pec.ordem_compra_gado (id_ordem_compra_gado numeric(12) PRIMARY KEY);
ALTER TABLE kavro_pec.ordem_compra_gado
    ADD COLUMN IF NOT EXISTS id_propriedade_rural      numeric(10),
    ADD COLUMN IF NOT EXISTS id_entidade_proprietario  numeric(10);

CREATE TABLE IF NOT EXISTS kavro_pec.propriedade_rural (id_propriedade_rural numeric(10) PRIMARY KEY);
ALTER TABLE kavro_pec.propriedade_rural
    ADD COLUMN IF NOT EXISTS id_entidade       numeric(10),
    ADD COLUMN IF NOT EXISTS descricao         varchar(100),
    ADD COLUMN IF NOT EXISTS cep               varchar(9),
    ADD COLUMN IF NOT EXISTS cnpj_propriedade  varchar(20),
    ADD COLUMN IF NOT EXISTS nirf              varchar(20),
    ADD COLUMN IF NOT EXISTS numero_car        varchar(60);

ALTER TABLE kavro_fin.cidade
    ADD COLUMN IF NOT EXISTS latitude   varchar(20),
    ADD COLUMN IF NOT EXISTS longitude  varchar(20);

-- Producer invoices and animal transit guides received for a purchase order.
CREATE TABLE IF NOT EXISTS kavro_pec.nota_fiscal_produtor (id_nota_fiscal_produtor numeric(12) PRIMARY KEY);
ALTER TABLE kavro_pec.nota_fiscal_produtor
    ADD COLUMN IF NOT EXISTS id_ordem_compra_gado  numeric(12),
    ADD COLUMN IF NOT EXISTS numero                numeric(10);
CREATE TABLE IF NOT EXISTS kavro_pec.gta (id_gta numeric(12) PRIMARY KEY);
ALTER TABLE kavro_pec.gta
    ADD COLUMN IF NOT EXISTS id_ordem_compra_gado  numeric(12),
    ADD COLUMN IF NOT EXISTS numero                varchar(20);
