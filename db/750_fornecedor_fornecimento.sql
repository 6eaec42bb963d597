-- What a supplier supplies: the material families and groups it serves and,
-- inside them, the materials with its own code, description, unit and
-- classification. The material register (families, groups, materials) is
-- read only.

ALTER TABLE kavro_mat.grupo ADD COLUMN IF NOT EXISTS ativo numeric(1) DEFAULT 1;
CREATE TABLE IF NOT EXISTS kavro_mat.material (codigo_material numeric(10) PRIMARY KEY);
ALTER TABLE kavro_mat.material
    ADD COLUMN IF NOT EXISTS descricao              varchar(100),
    ADD COLUMN IF NOT EXISTS nome                   varchar(100),
    ADD COLUMN IF NOT EXISTS codigo_familia         numeric(6),
    ADD COLUMN IF NOT EXISTS codigo_grupo           numeric(6),
    ADD COLUMN IF NOT EXISTS codigo_unidade_medida  varchar(6);

-- One link per supplier, family and group (the windows map the constraint,
-- by name, to their message).
CREATE TABLE IF NOT EXISTS kavro_mat.grupo_fornecedor (
    codigo_fornecedor  numeric(10) NOT NULL REFERENCES kavro_mat.fornecedor (codigo_fornecedor),
    codigo_familia     numeric(6) NOT NULL,
    codigo_grupo       numeric(6) NOT NULL,
    CONSTRAINT "MAT0148_0005" PRIMARY KEY (codigo_fornecedor, codigo_familia, codigo_grupo)
);

CREATE SEQUENCE IF NOT EXISTS kavro_mat.sq_material_fornecedor START 750100;
CREATE TABLE IF NOT EXISTS kavro_mat.material_fornecedor (
    sequencial_material_fornecedor  numeric(10) PRIMARY KEY,
    codigo_fornecedor               numeric(10) NOT NULL REFERENCES kavro_mat.fornecedor (codigo_fornecedor),
    codigo_material                 numeric(10) NOT NULL REFERENCES kavro_mat.material (codigo_material),
    codigo_unidade_medida           varchar(6),
    codigo_material_fornecedor      varchar(30),
    descricao                       varchar(40),
    categoria                       varchar(60),
    subcategoria                    varchar(60),
    grupo                           varchar(60),
    subgrupo                        varchar(60),
    CONSTRAINT "MAT0166_0001" UNIQUE (codigo_fornecedor, codigo_material)
);

CREATE OR REPLACE VIEW kavro_mat.v_material_fornecedor AS
SELECT mf.*, m.nome AS nome_material, m.codigo_familia AS codigo_familia_material,
       m.codigo_grupo AS codigo_grupo_material
  FROM kavro_mat.material_fornecedor mf
  JOIN kavro_mat.material m ON m.codigo_material = mf.codigo_material;

-- Links the active groups a supplier does not serve yet: family 0 means every
-- family, group 0 every group of the family. Writes inside the caller's
-- transaction.
CREATE OR REPLACE FUNCTION kavro_mat.pkg_grupo_fornecedor__incluir(p_codigo_familia numeric, p_codigo_fornecedor numeric,
                                                                   p_codigo_grupo numeric) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v_linhas integer;
BEGIN
    INSERT INTO kavro_mat.grupo_fornecedor (codigo_fornecedor, codigo_familia, codigo_grupo)
    SELECT p_codigo_fornecedor, g.codigo_familia, g.codigo_grupo
      FROM kavro_mat.grupo g
     WHERE coalesce(g.ativo, 1) = 1
       AND (coalesce(p_codigo_familia, 0) = 0 OR g.codigo_familia = p_codigo_familia)
       AND (coalesce(p_codigo_grupo, 0) = 0 OR g.codigo_grupo = p_codigo_grupo)
       AND g.codigo_familia IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM kavro_mat.grupo_fornecedor gf
                        WHERE gf.codigo_fornecedor = p_codigo_fornecedor
                          AND gf.codigo_familia = g.codigo_familia
                          AND gf.codigo_grupo = g.codigo_grupo);
    GET DIAGNOSTICS v_linhas = ROW_COUNT;
    RETURN v_linhas;
END;
$$;

-- Demo -----------------------------------------------------------------------------------------
-- Grains for Paulista Grãos: corn and soy of family 7501, an inactive group,
-- and a group without materials.
INSERT INTO kavro_mat.familia (codigo_familia, nome) VALUES (7501, 'GRÃOS'), (7502, 'INSUMOS')
ON CONFLICT (codigo_familia) DO NOTHING;
INSERT INTO kavro_mat.grupo (codigo_grupo, codigo_familia, nome, ativo) VALUES
    (75011, 7501, 'MILHO', 1), (75012, 7501, 'SOJA', 1), (75013, 7501, 'SORGO', 0), (75021, 7502, 'FERTILIZANTES', 1)
ON CONFLICT (codigo_grupo) DO NOTHING;
INSERT INTO kavro_mat.material (codigo_material, descricao, nome, codigo_familia, codigo_grupo, codigo_unidade_medida) VALUES
    (75001, 'Milho em grão', 'MILHO EM GRÃO', 7501, 75011, 'TN'),
    (75002, 'Milho pipoca', 'MILHO PIPOCA', 7501, 75011, 'CX'),
    (75003, 'Milho moído', 'MILHO MOÍDO', 7501, 75011, 'TN'),
    (75004, 'Soja em grão', 'SOJA EM GRÃO', 7501, 75012, 'TN')
ON CONFLICT (codigo_material) DO NOTHING;
INSERT INTO kavro_mat.grupo_fornecedor (codigo_fornecedor, codigo_familia, codigo_grupo) VALUES (7051, 7501, 75011)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor, codigo_material,
    codigo_unidade_medida, codigo_material_fornecedor, descricao) VALUES
    (750001, 7051, 75001, 'TN', 'MG-01', 'MILHO AMARELO TIPO 1')
ON CONFLICT DO NOTHING;
