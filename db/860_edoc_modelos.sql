-- Document models: printable documents kept in the database (contracts,
-- declarations, the commitment term), each with its template, its typed
-- parameters and its named queries, and the document groups that decide who
-- may use them.

CREATE TABLE IF NOT EXISTS kavro.grupo_documento (
    id_grupo_documento  numeric(10) PRIMARY KEY,
    descricao           varchar(60)
);

-- The folders of a group.
CREATE TABLE IF NOT EXISTS kavro.grupo_documento_pasta (
    id_grupo_documento_pasta  numeric(10) PRIMARY KEY,
    id_grupo_documento        numeric(10) NOT NULL REFERENCES kavro.grupo_documento,
    descricao                 varchar(60)
);

-- The database users of a group, by login name as USER gives it.
CREATE TABLE IF NOT EXISTS kavro.grupo_documento_usuario (
    id_grupo_documento  numeric(10) NOT NULL REFERENCES kavro.grupo_documento,
    usuario             varchar(30) NOT NULL,
    PRIMARY KEY (id_grupo_documento, usuario)
);

-- One row per model. TIPO 'R': MODELO holds a report template text; any other
-- type: MODELO holds the word-processor file itself (ODT, DOCX or DOC),
-- written under NOME_ARQUIVO.
CREATE TABLE IF NOT EXISTS kavro.modelo_documento (
    id_modelo_documento       numeric(10) PRIMARY KEY,
    descricao                 varchar(100) NOT NULL,
    tipo                      varchar(1) NOT NULL,
    nome_arquivo              varchar(200),
    modelo                    bytea,
    id_grupo_documento_pasta  numeric(10) REFERENCES kavro.grupo_documento_pasta
);

-- The queries of a model: data queries (PESQUISA null or 0), the detail ones
-- naming their master, and the search queries of the parameters.
CREATE TABLE IF NOT EXISTS kavro.modelo_documento_query (
    id_modelo_documento_query  numeric(10) PRIMARY KEY,
    id_modelo_documento        numeric(10) NOT NULL REFERENCES kavro.modelo_documento,
    nome                       varchar(60) NOT NULL,
    comando_sql                text NOT NULL,
    pesquisa                   numeric(1),
    id_query_master            numeric(10)
);

-- The parameters of a model, in ORDEM; TIPO 'Caracter', 'Numérico', 'Data'
-- or 'Lista de Valores'.
CREATE TABLE IF NOT EXISTS kavro.modelo_documento_parametro (
    id_modelo_documento        numeric(10) NOT NULL REFERENCES kavro.modelo_documento,
    nome                       varchar(60) NOT NULL,
    label                      varchar(60),
    tipo                       varchar(30),
    valor_default              varchar(200),
    tamanho                    numeric(4),
    ordem                      numeric(4),
    pesquisa_descricao         numeric(1),
    parametro_interno          numeric(1),
    id_modelo_documento_query  numeric(10) REFERENCES kavro.modelo_documento_query,
    PRIMARY KEY (id_modelo_documento, nome)
);

-- The commitment-term model of each company's sales parameters.
ALTER TABLE kavro_ven.parametros ADD COLUMN IF NOT EXISTS id_documento_termo_compromisso numeric(10);
