-- Settlement of receivable titles ("Liquidação de Títulos"): the write-off
-- types a user may use and the collection species that refuse a type, the
-- payment row of a title settled at sight, by payroll discount or by
-- cancellation, the open titles as the settlement lists them with their
-- charges at a base date, and the title's settlement state kept in step with
-- its receipts (also those paid with cheques, db/686).

ALTER TABLE kavro_rh.funcionario
    ADD COLUMN IF NOT EXISTS cancelar_liquidacao  numeric(1) DEFAULT 0;

-- Users a write-off type is limited to; a type without rows is open to all.
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_baixa_usuario (
    codigo_tipo_baixa  numeric(6) NOT NULL REFERENCES kavro_fin.tipo_baixa,
    usuario            varchar(30) NOT NULL,
    PRIMARY KEY (codigo_tipo_baixa, usuario)
);
-- KAVRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO: 1 when the session's user may
-- use the type.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_tipo_baixa__permissao_usuario(p_tipo_baixa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE
             WHEN NOT EXISTS (SELECT 1 FROM kavro_fin.tipo_baixa_usuario WHERE codigo_tipo_baixa = p_tipo_baixa) THEN 1
             WHEN EXISTS (SELECT 1 FROM kavro_fin.tipo_baixa_usuario
                           WHERE codigo_tipo_baixa = p_tipo_baixa AND upper(usuario) = upper(current_user)) THEN 1
             ELSE 0
           END::numeric
$$;

-- A row forbids the write-off type for titles of that collection species.
CREATE TABLE IF NOT EXISTS kavro_fin.tipo_baixa_especie_cobranca (
    id_especie_cobranca  numeric(10) NOT NULL,
    codigo_tipo_baixa    numeric(6) NOT NULL REFERENCES kavro_fin.tipo_baixa,
    PRIMARY KEY (id_especie_cobranca, codigo_tipo_baixa)
);

-- Payment rows of titles settled one at a time (types D, F and N).
CREATE SEQUENCE IF NOT EXISTS kavro_fin.sq_recebimento_fatura;
CREATE TABLE IF NOT EXISTS kavro_fin.recebimento_fatura (
    sequencial_recebimento_fatura  numeric(10) PRIMARY KEY DEFAULT nextval('kavro_fin.sq_recebimento_fatura'),
    sequencial_titulo_receber      numeric(10) NOT NULL REFERENCES kavro_fin.titulo_receber,
    conta_acrescimo1               numeric(10),
    codigo_tipo_baixa              numeric(6) NOT NULL REFERENCES kavro_fin.tipo_baixa,
    valor_bruto                    numeric(15,2) NOT NULL DEFAULT 0,
    valor_liquido                  numeric(15,2) NOT NULL DEFAULT 0,
    acrescimo1                     numeric(15,2) DEFAULT 0,
    acrescimo2                     numeric(15,2) DEFAULT 0,
    desconto1                      numeric(15,2) DEFAULT 0,
    desconto2                      numeric(15,2) DEFAULT 0,
    data                           timestamp(0) NOT NULL,
    conta_acrescimo2               numeric(10),
    conta_desconto1                numeric(10),
    conta_desconto2                numeric(10),
    observacao                     varchar(512)
);
CREATE INDEX IF NOT EXISTS recebimento_fatura_titulo ON kavro_fin.recebimento_fatura (sequencial_titulo_receber);

-- A receipt settles its title: the settlement date is the receipt's day,
-- the received value grows by what was received, and the write-off type and
-- user are recorded. Removing the receipt (undoing the settlement) reopens
-- the title and takes its value back.
-- One settlement per title: the title's row is locked before it is read, so
-- of two sessions receiving one title at once the second waits for the
-- first and then finds the title settled; a receipt of a settled title is
-- refused, whatever window, wizard or statement writes it.
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_receber__baixa_recebimento() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_numero  varchar;
    v_baixa   date;
BEGIN
    IF TG_OP = 'INSERT' THEN
        SELECT numero_titulo, data_baixa INTO v_numero, v_baixa
          FROM kavro_fin.titulo_receber
         WHERE sequencial_titulo_receber = NEW.sequencial_titulo_receber
           FOR UPDATE;
        IF v_baixa IS NOT NULL THEN
            RAISE EXCEPTION 'Título(s) já liquidado(s) por outro usuário: %. Nenhum recebimento foi gravado.', v_numero
                USING ERRCODE = 'P0001';
        END IF;
        UPDATE kavro_fin.titulo_receber
           SET valor_recebido = COALESCE(valor_recebido, 0) + COALESCE(NEW.valor_liquido, 0),
               data_baixa = date_trunc('day', NEW.data),
               codigo_tipo_baixa = NEW.codigo_tipo_baixa,
               usuario_baixa = upper(current_user)
         WHERE sequencial_titulo_receber = NEW.sequencial_titulo_receber;
    ELSE
        UPDATE kavro_fin.titulo_receber
           SET valor_recebido = COALESCE(valor_recebido, 0) - COALESCE(OLD.valor_liquido, 0),
               data_baixa = NULL,
               codigo_tipo_baixa = NULL,
               usuario_baixa = NULL
         WHERE sequencial_titulo_receber = OLD.sequencial_titulo_receber;
    END IF;
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS recebimento_fatura_baixa ON kavro_fin.recebimento_fatura;
CREATE TRIGGER recebimento_fatura_baixa AFTER INSERT OR DELETE ON kavro_fin.recebimento_fatura
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.pkg_titulo_receber__baixa_recebimento();

-- The open titles as the settlement lists them. DIAS_ATRASO counts the days
-- past the due date today; ACRESCIMO1 and DESCONTO1 are the surcharges and
-- discounts of the receipts so far (one look-up of a title's receipts for
-- both); MULTA and MORA_DIARIA are the title's rates, for its fine and
-- interest at the settlement's base date (db/616).
CREATE OR REPLACE VIEW kavro_fin.v_titulo_receber_aberto AS
SELECT t.codigo_empresa,
       t.codigo_empresa_local,
       t.sequencial_titulo_receber,
       e.codigo_especie,
       t.numero_titulo,
       c.razao_social AS descricao,
       t.data_vencimento,
       t.valor,
       kavro_fin.titulo_receber__valor_aberto(t) AS valor_aberto,
       COALESCE(t.valor_recebido, 0) AS valor_recebido,
       COALESCE(r.acrescimo, 0) AS acrescimo1,
       COALESCE(r.desconto, 0) AS desconto1,
       GREATEST((SELECT kavro.sysdate()::date) - t.data_vencimento, 0) AS dias_atraso,
       t.data_desconto,
       COALESCE(t.desconto, 0) AS desconto,
       COALESCE(t.abatimento, 0) AS abatimento,
       t.codigo_cliente,
       t.codigo_representante,
       t.id_especie_cobranca,
       t.multa,
       t.mora_diaria
  FROM kavro_fin.titulo_receber t
  LEFT JOIN kavro_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN kavro_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN LATERAL (SELECT sum(COALESCE(rf.acrescimo1, 0) + COALESCE(rf.acrescimo2, 0)) AS acrescimo,
                            sum(COALESCE(rf.desconto1, 0) + COALESCE(rf.desconto2, 0)) AS desconto
                       FROM kavro_fin.recebimento_fatura rf
                      WHERE rf.sequencial_titulo_receber = t.sequencial_titulo_receber) r ON true
 WHERE t.data_baixa IS NULL;

-- Demo write-off types of the settlement at sight and by payroll discount.
INSERT INTO kavro_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo, receber, pagar) VALUES
    (41, 'Recebimento à vista', 'D', 1, 0),
    (42, 'Desconto em folha', 'F', 1, 0)
ON CONFLICT (codigo_tipo_baixa) DO NOTHING;
