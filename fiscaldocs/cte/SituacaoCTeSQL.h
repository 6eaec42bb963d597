#pragma once

// The statements of the CT-e's database steps (SituacaoCTe.h).
namespace SituacaoCTeSQL {

inline constexpr const char *Digitacao = R"(
UPDATE kavro_fis.cte
   SET situacao = 'D',
       forma_emissao = 1
 WHERE id_cte = :id_cte
)";

inline constexpr const char *Processamento = R"(
UPDATE kavro_fis.cte
   SET situacao = 'P',
       usuario_transmissao = upper(trim(current_user))
 WHERE id_cte = :id_cte
)";

// Only from editing: the row returned is the proof that this send took the CT-e.
inline constexpr const char *ReservaParaEnvio = R"(
UPDATE kavro_fis.cte
   SET situacao = 'P',
       usuario_transmissao = upper(trim(current_user))
 WHERE id_cte = :id_cte
   AND situacao = 'D'
RETURNING id_cte
)";

// A CT-e a send set to P and never posted, back to editing.
inline constexpr const char *DevolveNaoEnviado = R"(
UPDATE kavro_fis.cte
   SET situacao = 'D'
 WHERE id_cte = :id_cte
   AND situacao = 'P'
)";

inline constexpr const char *Autorizada = R"(
UPDATE kavro_fis.cte
   SET situacao = 'A',
       data_autorizacao = to_timestamp(nullif(:data_autorizacao, ''), 'DD/MM/YYYY HH24:MI:SS'),
       numero_protocolo = :protocolo
 WHERE id_cte = :id_cte
)";

inline constexpr const char *Denegada = R"(
UPDATE kavro_fis.cte
   SET situacao = 'G'
 WHERE id_cte = :id_cte
)";

inline constexpr const char *Cancelada = R"(
UPDATE kavro_fis.cte
   SET situacao = 'C',
       xml_cancelamento = :xml,
       data_cancelamento = to_timestamp(nullif(:data_cancelamento, ''), 'DD/MM/YYYY HH24:MI:SS')
 WHERE id_cte = :id_cte
)";

// The ERP-side cancellation (its receivables and trips).
inline constexpr const char *CancelarCTe = R"(
SELECT kavro_fis.pkg_cte__cancelar_cte(:id_cte, kavro.sysdate(), :tipo)
)";

// The cancellation data of an accepted cancellation reply, not committed here.
// A cancellation takes a CT-e only while authorised, keeping the clerk's
// justification and user on it until it ends cancelled or back authorised.
inline constexpr const char *ReservaCancelamentoComJustificativa = R"(
UPDATE kavro_fis.cte
   SET situacao = 'P',
       usuario_transmissao = upper(trim(current_user)),
       justificativa_cancelamento = :justificativa,
       usuario_cancelamento = upper(trim(current_user))
 WHERE id_cte = :id_cte
   AND situacao = 'A'
)";

// Cancelled by the gateway: its protocol (when it gave one), and the
// justification and user kept since the clerk sent it.
inline constexpr const char *CanceladaComOPedido = R"(
UPDATE kavro_fis.cte
   SET numero_protocolo_cancelamento = COALESCE(NULLIF(:protocolo, ''), numero_protocolo_cancelamento),
       justificativa_cancelamento = :justificativa,
       usuario_cancelamento = COALESCE(usuario_cancelamento, upper(trim(current_user))),
       situacao = 'C'
 WHERE id_cte = :id_cte
)";

// A refused cancellation: back to authorised from the P it was set to, the
// cancellation kept for it forgotten.
inline constexpr const char *VoltaAutorizada = R"(
UPDATE kavro_fis.cte
   SET situacao = 'A',
       justificativa_cancelamento = NULL,
       usuario_cancelamento = NULL
 WHERE id_cte = :id_cte
   AND situacao = 'P'
)";

// The cancellation event's XML, once the CT-e is cancelled.
inline constexpr const char *XmlCancelamento = R"(
UPDATE kavro_fis.cte
   SET xml_cancelamento = :xml
 WHERE id_cte = :id_cte
)";

inline constexpr const char *ArquivoCTe = R"(
UPDATE kavro_fis.cte
   SET arquivo_cte = :xml
 WHERE id_cte = :id_cte
)";

// The contingency date and reason exist only in FS-DA (5).
inline constexpr const char *FormaEmissao = R"(
UPDATE kavro_fis.cte c
   SET contingencia_data = CASE WHEN :p_forma_emissao <> 5 THEN NULL ELSE kavro.sysdate()::date END,
       contingencia_justificativa = CASE WHEN :p_forma_emissao <> 5 THEN NULL ELSE :p_justificativa END,
       forma_emissao = :p_forma_emissao
 WHERE c.id_cte = :p_id_cte
)";


} // namespace SituacaoCTeSQL
