-- Freight letters: a trip's vehicle as its letter prints it. The brand is
-- the asset's brand, else the first 30 characters of the equipment's
-- description; TEXTO is the plate, the brand and the plate's town/UF on one
-- line.
CREATE OR REPLACE VIEW kavro_fis.v_veiculo_carta_frete AS
SELECT eq.codigo_equipamento,
       COALESCE(m.descricao, substr(eq.descricao, 1, 30)) AS marca,
       eq.numero_placa AS placa,
       eq.cidade_placa,
       eq.uf_placa,
       concat_ws(' - ', eq.numero_placa, COALESCE(m.descricao, substr(eq.descricao, 1, 30)),
                 NULLIF(concat_ws('/', eq.cidade_placa, eq.uf_placa), '')) AS texto
  FROM kavro_fro.equipamento eq
  LEFT JOIN kavro_fro.marca m ON m.codigo_marca = eq.codigo_marca;
