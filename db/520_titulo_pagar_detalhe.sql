-- What the payable detail window reads besides the title itself: the local
-- company of collection of a user in a company, the masks of the favoured
-- party's document, payments by modality, and the columns its contract and
-- enrolment look-ups show.

-- The local company of collection a user works with in a company: a purchase
-- invoice's title of that company and user takes it, and the user cannot
-- change it.
CREATE TABLE IF NOT EXISTS kavro_fin.parametro_local_cobranca (
    id_parametro_local_cobranca  numeric(10) PRIMARY KEY,
    codigo_empresa               numeric(4) NOT NULL REFERENCES kavro_fis.empresa,
    usuario                      varchar(30) NOT NULL,
    codigo_empresa_local         numeric(4) NOT NULL REFERENCES kavro_fis.empresa,
    UNIQUE (codigo_empresa, usuario)
);

-- The masks of a CNPJ and of a CPF (typed and shown through them, stored
-- without the separators).
ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS mascara_cnpj varchar(30) DEFAULT '00\.000\.000\/0000\-00;0;_',
    ADD COLUMN IF NOT EXISTS mascara_cpf  varchar(30) DEFAULT '000\.000\.000\-00;0;_';

-- A payment of a title made through one of its payment modalities, and a
-- reversal (1) of an earlier payment.
ALTER TABLE kavro_fin.pagamento_titulo
    ADD COLUMN IF NOT EXISTS id_titulo_pagar_modalidade  numeric(10),
    ADD COLUMN IF NOT EXISTS estorno                     numeric(1) DEFAULT 0;

-- What the contract and enrolment look-ups show.
ALTER TABLE kavro_fin.contrato
    ADD COLUMN IF NOT EXISTS codigo_empresa   numeric(4),
    ADD COLUMN IF NOT EXISTS data_emissao     date,
    ADD COLUMN IF NOT EXISTS data_vencimento  date,
    ADD COLUMN IF NOT EXISTS valor            numeric(15,2);
-- The supplier of the titles of a contract type whose contracts name none.
ALTER TABLE kavro_fin.tipo_contrato ADD COLUMN IF NOT EXISTS codigo_fornecedor_tit numeric(10);
CREATE TABLE IF NOT EXISTS kavro_acad.pessoa (
    id_pessoa  numeric(10) PRIMARY KEY,
    nome       varchar(100)
);
ALTER TABLE kavro_acad.matricula
    ADD COLUMN IF NOT EXISTS ano        numeric(4),
    ADD COLUMN IF NOT EXISTS id_pessoa  numeric(10),
    ADD COLUMN IF NOT EXISTS situacao   varchar(20);

-- Demo: CARLA collects company 1's invoice titles at company 3.
INSERT INTO kavro_fin.parametro_local_cobranca (id_parametro_local_cobranca, codigo_empresa, usuario,
    codigo_empresa_local) VALUES
    (1, 1, 'CARLA', 3)
ON CONFLICT DO NOTHING;
