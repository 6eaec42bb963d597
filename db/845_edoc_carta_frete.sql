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

-- One row of a freight letter's issue log, by the database user at the
-- server's time. p_primeira = 1 records the letter's first issue only while
-- it has none: the letter's row stays locked until the caller commits, so
-- of two clerks printing the same new letter at once only one issues it with
-- value. 1: recorded; 0: the letter had been issued meanwhile.
CREATE OR REPLACE FUNCTION kavro_fis.registrar_emissao_carta_frete(p_sequencial_carta_frete numeric, p_primeira numeric)
RETURNS numeric LANGUAGE plpgsql AS $$
BEGIN
    PERFORM 1 FROM kavro_fis.cte_carta_frete WHERE sequencial_carta_frete = p_sequencial_carta_frete FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Carta frete % não encontrada.', p_sequencial_carta_frete;
    END IF;
    IF p_primeira = 1 AND EXISTS (SELECT 1 FROM kavro_fis.cte_carta_frete_emissao e
                                   WHERE e.id_cte_carta_frete = p_sequencial_carta_frete) THEN
        RETURN 0;
    END IF;
    INSERT INTO kavro_fis.cte_carta_frete_emissao (id_cte_carta_frete_emissao, id_cte_carta_frete, usuario, data)
    VALUES (nextval('kavro_fis.sq_cte_carta_frete_emissao'), p_sequencial_carta_frete, upper(trim(current_user)),
            kavro.sysdate());
    RETURN 1;
END
$$;
