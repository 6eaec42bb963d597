#pragma once

// The statements of the point-of-sale operations. They run on the
// point-of-sale connection (DBXConnection) unless the caller chose the main
// database for the tills (TTipoConexao::tcBDE). Every value is a bind.
namespace OperacoesNFCeSQL {

// The till's gateway parameters: of one till, or of every till of the
// company (:pdv 0). The password through kavro_pdv.senha_gateway.
inline constexpr const char *Parametros = R"(SELECT p.edoc_usuario,
       p.edoc_host,
       p.edoc_porta,
       p.edoc_grupo,
       kavro_pdv.senha_gateway(p.codigo_empresa) AS edoc_senha,
       p.edoc_serie_scan,
       p.edoc_motivos_contingencia,
       p.edoc_delimitador,
       p.versao_xml_nfce,
       p.versao_xml,
       kavro_pdv.so_numero(e.cnpj) AS cnpj,
       p.impressoras_edoc,
       pdv.nfce_impressora,
       pdv.forma_impressao,
       pdv.serie_nota,
       pv.serie_nfe,
       pdv.contingencia_forma,
       COALESCE(NULLIF(pdv.tipo_emissao_contingencia, 0), 9) AS tipo_emissao_contingencia,
       COALESCE(pdv.contingencia_motivo, 'Contingência OFFLINE configurada automaticamente pelo sistema')
           AS contingencia_motivo
  FROM kavro_pdv.parametros p
  JOIN kavro_pdv.empresa e ON e.codigo_empresa = p.codigo_empresa
  JOIN kavro_pdv.pdv pdv ON pdv.codigo_empresa = p.codigo_empresa
  LEFT JOIN kavro_pdv.parametros_venda pv ON pv.codigo_empresa = p.codigo_empresa
 WHERE p.codigo_empresa = :empresa
   AND (:pdv = 0 OR pdv.sequencial_pdv = :pdv)
 ORDER BY pdv.sequencial_pdv)";

inline constexpr const char *Cupom = R"(SELECT c.situacao,
       c.chave_acesso,
       c.numero_cupom,
       c.criacao_user,
       c.tipo_emissao_nfce,
       c.situacao_cupom_ignorado,
       c.log_operacao_venda
  FROM kavro_pdv.cupom c
 WHERE c.id_cupom = :id_cupom)";

// A coupon never transmitted takes the emission form chosen at the till.
inline constexpr const char *TipoEmissao = R"(UPDATE kavro_pdv.cupom
   SET tipo_emissao_nfce = :tipo
 WHERE id_cupom = :id_cupom
   AND COALESCE(id_transmitido, 0) = 0
   AND tipo_emissao_nfce IS DISTINCT FROM :tipo)";

// A coupon of the server's month not yet authorised is issued now.
inline constexpr const char *DataEmissao = R"(UPDATE kavro_pdv.cupom
   SET data_emissao = kavro.sysdate()
 WHERE id_cupom = :id_cupom
   AND data_autorizacao IS NULL
   AND date_trunc('month', data_emissao) = date_trunc('month', kavro.sysdate()))";

inline constexpr const char *Situacao = R"(UPDATE kavro_pdv.cupom SET situacao = :situacao WHERE id_cupom = :id_cupom)";

// A send takes the coupon from typing: of two tills only one changes the row.
inline constexpr const char *ReservaEnvio = R"(UPDATE kavro_pdv.cupom
   SET situacao = 'P'
 WHERE id_cupom = :id_cupom
   AND situacao = 'D')";

// Back to typing (a refusal, the peer's not-found, the payment-code gate):
// only from processing, and never one whose authorisation is stored (a
// cancellation in doubt).
inline constexpr const char *DigitacaoDoReenvio = R"(UPDATE kavro_pdv.cupom
   SET situacao = 'D'
 WHERE id_cupom = :id_cupom
   AND situacao = 'P'
   AND data_autorizacao IS NULL)";

// While a session sends, re-sends or resolves a coupon it holds this lock
// (a session lock: it survives the commits of the steps and ends with the
// session), so another till's re-send or resolve never acts on a coupon in
// flight.
inline constexpr const char *TravaCupom =
    R"(SELECT CAST(pg_try_advisory_lock(hashtext('kavro_pdv.cupom'), CAST(mod(CAST(:id_cupom AS numeric), 2147483647) AS integer))
            AS integer))";
inline constexpr const char *LiberaCupom =
    R"(SELECT pg_advisory_unlock(hashtext('kavro_pdv.cupom'), CAST(mod(CAST(:id_cupom AS numeric), 2147483647) AS integer)))";

// The authorisation: the date as the gateway writes it (day/month/year and
// time; null when it gave none), the key of the reply when it gave one.
// Authorised (or, before its G, denied); a cancellation that was in doubt
// leaves nothing behind.
inline constexpr const char *Autorizacao = R"(UPDATE kavro_pdv.cupom
   SET situacao = 'A',
       numero_protocolo = :protocolo,
       data_autorizacao = kavro_pdv.format_date_pdv(:data_autorizacao),
       chave_acesso = COALESCE(NULLIF(:chave, ''), chave_acesso),
       cancelamento_data = NULL,
       cancelamento_motivo = NULL,
       cancelamento_user = NULL
 WHERE id_cupom = :id_cupom)";

inline constexpr const char *Texto = R"(UPDATE kavro_pdv.cupom SET txt2 = :txt2 WHERE id_cupom = :id_cupom)";

inline constexpr const char *XmlRetorno = R"(UPDATE kavro_pdv.cupom
   SET xml_sefaz = :xml_sefaz,
       retorno_sefaz = :retorno_sefaz
 WHERE id_cupom = :id_cupom)";

inline constexpr const char *LogVenda = R"(UPDATE kavro_pdv.cupom SET log_operacao_venda = :log WHERE id_cupom = :id_cupom)";
inline constexpr const char *LogEnvio = R"(UPDATE kavro_pdv.cupom SET log_operacao_envio = :log WHERE id_cupom = :id_cupom)";

inline constexpr const char *LiberaContingencia = R"(UPDATE kavro_pdv.cupom
   SET resolver_contingencia_offline = 0
 WHERE id_cupom = :id_cupom
   AND resolver_contingencia_offline = 1)";

inline constexpr const char *LoteNFCe = R"(SELECT nextval('kavro_pdv.sq_numero_lote_nfce'))";
inline constexpr const char *LoteNFe = R"(SELECT nextval('kavro_pdv.sq_numero_lote_nfe'))";

inline constexpr const char *DataServidor = R"(SELECT kavro.sysdate())";

// A cash closing of the coupon's till on or after the coupon was made.
inline constexpr const char *FechamentoCaixa = R"(SELECT count(*)
  FROM kavro_pdv.fechamento f
  JOIN kavro_pdv.cupom c ON c.sequencial_pdv = f.sequencial_pdv
 WHERE c.id_cupom = :id_cupom
   AND f.data_fechamento >= c.criacao_data)";

// The cancellation, only of a coupon in the situation the caller checked
// (:de_autorizada 1: A; else any but C).
// The coupon cancelled, by every route (db/855_edoc_pdv_cancelamento.sql):
// from A with the clerk's values (:de_autorizada 1), or from any situation
// but C keeping the values of a cancellation that was in doubt.
inline constexpr const char *Cancelamento =
    R"(SELECT kavro_pdv.marca_cupom_cancelado(:id_cupom, :data, :motivo, :usuario, :de_autorizada))";

inline constexpr const char *ProtocoloCancelamento = R"(UPDATE kavro_pdv.cupom
   SET cancelamento_protocolo = :protocolo
 WHERE id_cupom = :id_cupom)";

// A cancellation whose outcome the gateway did not tell: in processing,
// for the re-send or the resolve to bring up to date, with the clerk's date,
// reason and user kept until it ends cancelled or back at A.
inline constexpr const char *CancelamentoIncerto = R"(UPDATE kavro_pdv.cupom
   SET situacao = 'P',
       cancelamento_data = kavro_pdv.format_date_pdv(:data),
       cancelamento_motivo = :motivo,
       cancelamento_user = :usuario
 WHERE id_cupom = :id_cupom
   AND situacao = 'A')";

// A cancellation in doubt that the gateway tells it never made: back at A,
// nothing of it left.
inline constexpr const char *DevolveAutorizada = R"(UPDATE kavro_pdv.cupom
   SET situacao = 'A',
       cancelamento_data = NULL,
       cancelamento_motivo = NULL,
       cancelamento_user = NULL
 WHERE id_cupom = :id_cupom
   AND situacao = 'P')";

inline constexpr const char *SituacaoCupom = R"(SELECT situacao FROM kavro_pdv.cupom WHERE id_cupom = :id_cupom)";

// Every till in use of the company takes the emission type.
inline constexpr const char *TipoEmissaoPDVs = R"(UPDATE kavro_pdv.pdv
   SET tipo_emissao = :tipo,
       contingencia_data = CASE WHEN :sem_data = 1 THEN NULL ELSE kavro_pdv.format_date_pdv(:data) END,
       contingencia_motivo = :motivo
 WHERE codigo_empresa = :empresa
   AND ativo = 1)";

// One log row per online till in use: the changing till's reason as typed,
// the others' naming the changing till, cut at 256 characters.
inline constexpr const char *LogTipoEmissao = R"(INSERT INTO kavro_pdv.pdv_log_tipo_emissao
       (id_pdv_log_tipo_emissao, sequencial_pdv, data, motivo, tipo_emissao, usuario, id_usuario, contingencia_forma)
SELECT nextval('kavro_pdv.sq_pdv_log_tipo_emissao'),
       p.sequencial_pdv,
       COALESCE(p.contingencia_data, localtimestamp(0)),
       CASE WHEN p.sequencial_pdv = :pdv THEN :motivo
            ELSE substr('Tipo Emissão Alterado pelo PDV:  '
                        || COALESCE((SELECT m.numero_pdv::text FROM kavro_pdv.pdv m WHERE m.sequencial_pdv = :pdv), '')
                        || ' Motivo: ' || :motivo, 1, 256) END,
       :tipo,
       :usuario,
       :id_usuario,
       :forma
  FROM kavro_pdv.pdv p
 WHERE p.codigo_empresa = :empresa
   AND p.ativo = 1
   AND p.modo_integracao = 'ONLINE')";

} // namespace OperacoesNFCeSQL
