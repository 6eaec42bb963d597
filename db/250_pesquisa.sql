-- Objects of the look-up and filter dialogs: the accent folding that the
-- case-insensitive searches apply to both sides of a comparison, and a small
-- demo table of collection instructions for the dialogs' tests and demo.

-- Accented Latin letters to their plain letters, one character for one, so
-- "ação" and "AÇÃO" compare equal after Upper or Lower. IMMUTABLE, so an
-- index on the folded column can serve a search.
CREATE OR REPLACE FUNCTION kavro.sem_acento(texto text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT translate(texto,
        'ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÇçÑñÝýÿ',
        'AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyy')
$$;

CREATE TABLE kavro.demo_instrucao (
    codigo     numeric(4) PRIMARY KEY,
    descricao  varchar(60) NOT NULL,
    dias       numeric(3),
    inicio     date,
    ativo      numeric(1) NOT NULL DEFAULT 1
);

INSERT INTO kavro.demo_instrucao (codigo, descricao, dias, inicio, ativo) VALUES
    (1, 'PROTESTAR APÓS VENCIMENTO', 5, DATE '2024-01-10', 1),
    (2, 'AÇÃO DE COBRANÇA', 30, DATE '2024-03-01', 1),
    (3, 'NÃO RECEBER APÓS VENCIMENTO', 0, DATE '2024-12-31', 1),
    (4, 'COBRAR JUROS DE MORA', 1, DATE '2025-02-15', 0),
    (5, 'O''NEIL ATACADO', 10, NULL, 1),
    (6, 'DEVOLVER APÓS 60 DIAS', 60, DATE '2023-06-30', 0);
