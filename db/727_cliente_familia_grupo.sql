-- The product families and groups a customer is linked to.

CREATE TABLE IF NOT EXISTS kavro_mat.familia (codigo_familia numeric(6) PRIMARY KEY);
ALTER TABLE kavro_mat.familia ADD COLUMN IF NOT EXISTS nome varchar(60);
CREATE TABLE IF NOT EXISTS kavro_mat.grupo (codigo_grupo numeric(6) PRIMARY KEY);
ALTER TABLE kavro_mat.grupo
    ADD COLUMN IF NOT EXISTS codigo_familia numeric(6),
    ADD COLUMN IF NOT EXISTS nome           varchar(60);

-- One row per customer, family and group (the window maps the constraint,
-- by name, to its message).
CREATE TABLE IF NOT EXISTS kavro_fin.grupo_cliente (
    codigo_cliente  numeric(10) NOT NULL,
    codigo_familia  numeric(6) NOT NULL,
    codigo_grupo    numeric(6) NOT NULL,
    CONSTRAINT "FIN0485_0004" PRIMARY KEY (codigo_cliente, codigo_familia, codigo_grupo)
);

-- Demo rows ------------------------------------------------------------------------------------
INSERT INTO kavro_mat.familia (codigo_familia, nome) VALUES (7271, 'BEBIDAS'), (7272, 'LATICÍNIOS')
ON CONFLICT (codigo_familia) DO NOTHING;
INSERT INTO kavro_mat.grupo (codigo_grupo, codigo_familia, nome) VALUES
    (72711, 7271, 'REFRIGERANTES'), (72712, 7271, 'SUCOS'), (72721, 7272, 'QUEIJOS')
ON CONFLICT (codigo_grupo) DO NOTHING;
INSERT INTO kavro_fin.grupo_cliente (codigo_cliente, codigo_familia, codigo_grupo) VALUES (7201, 7271, 72711)
ON CONFLICT DO NOTHING;
