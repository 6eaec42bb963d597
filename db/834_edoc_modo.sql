-- The NF-e emission mode of the document manager: whether a company may
-- switch to FS-DA, the count of EPEC notes still waiting for authorisation,
-- and demo EPEC notes of company 1.

-- FS-DA allowed for the company; null counts as allowed.
ALTER TABLE kavro_ven.parametros ADD COLUMN IF NOT EXISTS permite_contigencia_fsda numeric(1);

-- The taxable unit of a note's item (DANFE prints it when it differs).
ALTER TABLE kavro_nfe.item_nota ADD COLUMN IF NOT EXISTS unidade_tributavel varchar(6);

-- NF-e (model 55 at key positions 21-22) of the company sent in EPEC (form
-- 4) whose situation is still 'P'.
CREATE OR REPLACE FUNCTION kavro_nfe.qtd_epec_pendentes(p_codigo_empresa numeric) RETURNS bigint
LANGUAGE sql STABLE AS $$
    SELECT count(*)
      FROM kavro_nfe.nota_fiscal nf
     WHERE nf.codigo_empresa = p_codigo_empresa
       AND nf.chave_acesso IS NOT NULL
       AND substr(nf.chave_acesso, 21, 2) = '55'
       AND nf.situacao = 'P'
       AND nf.forma_emissao = 4
$$;

-- Three EPEC notes of company 1 waiting for authorisation (form 4 at key
-- position 35).
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, especie, serie, numero_documento,
    data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao, chave_acesso, usuario_criacao, data_criacao,
    data_saida_entrada)
SELECT 834000 + n, 1, 1, '55', 'NFe', '1', 4800 + n, TIMESTAMP '2026-12-17 10:00:00', 1, 500 + n, 'P', 4,
       kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '11222333000181', 55, 1, 4800 + n, 4, 4800 + n),
       'ANA', TIMESTAMP '2026-12-17 10:00:00', DATE '2026-12-17'
  FROM generate_series(1, 3) n
ON CONFLICT DO NOTHING;
