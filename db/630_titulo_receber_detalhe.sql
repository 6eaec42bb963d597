-- What the receivable detail window reads besides the title: the settings
-- of its field rules, the employee's right to change titles, the bank's
-- default account, the collection species' rates, the instruction kinds'
-- complement, and demo banks and accounts for the account check (a bank
-- that works through a correspondent, an account number used twice in one
-- bank) and instruction kinds for the instruction dialogs.

ALTER TABLE kavro.config_kavro
    ADD COLUMN IF NOT EXISTS controla_lucro_perda          numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS filtra_agente_titulo_receber  numeric(1) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS calculo_faturamento           varchar(20),
    ADD COLUMN IF NOT EXISTS calculo_mora                  varchar(20),
    ADD COLUMN IF NOT EXISTS calculo_multa                 varchar(20);

-- The right to change the commercial fields of a title of another origin
-- ("1" grants it).
ALTER TABLE kavro_rh.funcionario
    ADD COLUMN IF NOT EXISTS alterar_titulo  varchar(1) DEFAULT '0';

-- The bank's default account, proposed when a title's bank changes.
ALTER TABLE kavro_fin.banco
    ADD COLUMN IF NOT EXISTS sequencial_conta_corrente  numeric(10);

-- Demo: bank 630 collects through a correspondent; its account 6301 moves
-- a title to account 6302 of Bradesco. Account number 63030 exists twice in
-- Bradesco (agencies 3381 and 6303); 6305 is a Bradesco account of company 2.
INSERT INTO kavro_fin.banco (codigo_banco, nome, banco_correspondente) VALUES
    (630, 'Cooperativa de Crédito Vale', 1)
ON CONFLICT (codigo_banco) DO NOTHING;
INSERT INTO kavro_fin.banco (codigo_banco, nome) VALUES (237, 'Banco Bradesco S.A.') ON CONFLICT (codigo_banco) DO NOTHING;
INSERT INTO kavro_fin.agencia (codigo_banco, codigo_agencia, digito, nome) VALUES
    (630, '0630', '1', 'Vale Centro'),
    (237, '3381', '2', 'Centro'),
    (237, '6303', '0', 'Avenida')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito, descricao, nome, ativa, seq_conta_correspondente) VALUES
    (6302, 1, 237, '3381', '63020', '1', 'Bradesco correspondente Vale', 'BRADESCO VALE', 'S', NULL),
    (6301, 1, 630, '0630', '63010', '2', 'Vale cobrança', 'VALE COBRANCA', 'S', 6302),
    (6303, 1, 237, '3381', '63030', '3', 'Bradesco cobrança centro', 'BRADESCO CENTRO', 'S', NULL),
    (6304, 1, 237, '6303', '63030', '4', 'Bradesco cobrança avenida', 'BRADESCO AVENIDA', 'S', NULL),
    (6305, 2, 237, '3381', '63050', '5', 'Bradesco filial', 'BRADESCO FILIAL', 'S', NULL)
ON CONFLICT DO NOTHING;

-- Instruction kinds of the dialogs: a number, a date, a text, one without a
-- complement, and one not offered for receivables.
INSERT INTO kavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, atualiza_titulo, visivel_titulo_receber,
    complemento, tipo_complemento) VALUES
    (631, 'Conceder desconto em dias', 0, 1, '1', 'N'),
    (632, 'Prorrogar para a data', 0, 1, '1', 'D'),
    (633, 'Protestar com observação', 0, 1, '1', 'C'),
    (634, 'Sustar protesto', 0, 1, '1', 'V'),
    (635, 'Baixa por devolução de mercadoria', 0, 0, '0', NULL)
ON CONFLICT DO NOTHING;

-- The document a title was born from, shown for an invoice-born title: the
-- outgoing invoice's number, else the order or the point-of-sale sale.
CREATE OR REPLACE VIEW kavro_fin.v_relacionamento_titulo_receb AS
SELECT r.sequencial_titulo_receber,
       COALESCE(ns.nota_saida::text, r.numero_pedido::text, r.id_venda_pdv::text) numero_documento
  FROM kavro_fin.relacionamento_titulo_receber r
  LEFT JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = r.sequencial_nota_saida;

-- One title per number, customer, issue date, species and company: what
-- the detail window's duplicate check compares (absent values compare
-- equal), kept by the database too, so two clerks generating the same
-- instalment at once store it once.
CREATE UNIQUE INDEX IF NOT EXISTS titulo_receber_numero_unico
    ON kavro_fin.titulo_receber (numero_titulo, codigo_cliente, data_emissao, sequencial_especie_titulo, codigo_empresa)
    NULLS NOT DISTINCT;
