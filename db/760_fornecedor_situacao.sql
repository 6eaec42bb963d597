-- The supplier's situation as the purchasing side keeps it (a blocked
-- supplier takes no new payable), and the names under which the payable
-- detail window reads a favoured party's account.

-- 1 when purchasing blocked the supplier.
ALTER TABLE kavro_mat.fornecedor ADD COLUMN IF NOT EXISTS bloqueado numeric(1) DEFAULT 0;

-- The supplier's situation: 'B' blocked, else its registry situation
-- ('A' active, 'I' inactive); null for a supplier that does not exist.
CREATE OR REPLACE FUNCTION kavro_mat.situacao_fornecedor(p_fornecedor numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT (CASE WHEN f.bloqueado = 1 THEN 'B' ELSE f.situacao END)::varchar
      FROM kavro_mat.fornecedor f
     WHERE f.codigo_fornecedor = p_fornecedor
$$;

-- The favoured party's account under the names the detail window reads,
-- always those of the stored columns.
ALTER TABLE kavro_fin.conta_corrente_entidade
    ADD COLUMN IF NOT EXISTS agencia                varchar(10) GENERATED ALWAYS AS (codigo_agencia) STORED,
    ADD COLUMN IF NOT EXISTS conta                  varchar(20) GENERATED ALWAYS AS (conta_corrente) STORED,
    ADD COLUMN IF NOT EXISTS tipo_pessoa_favorecido char(1) GENERATED ALWAYS AS (tipo_pessoa) STORED;

-- Demo: a supplier purchasing blocked, and a person favoured by Aurora.
INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, nome, ativa) VALUES
    (7604, 7604, 'Metalúrgica Travessa Ltda', 1),
    (7605, 7605, 'João Batista Pereira', 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc, situacao, id_entidade, bloqueado) VALUES
    (21, 'Metalúrgica Travessa Ltda', 'J', '66.777.888/0001-10', 'A', 7604, 1),
    (22, 'João Batista Pereira', 'F', '123.456.789-09', 'A', 7605, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, id_entidade_favorecido,
    tipo_pessoa, cnpj_cpf, codigo_banco, codigo_agencia, digito_agencia, conta_corrente, digito_conta) VALUES
    (2, 7601, 7605, 'F', '12345678909', '341', '0501', '2', '112233', '4')
ON CONFLICT DO NOTHING;

-- The entities as the other modules read them.
CREATE OR REPLACE VIEW kavro_ven.v_entidade AS
SELECT e.id_entidade, e.codigo_entidade, e.nome, e.ativa
  FROM kavro_ven.entidade e;
