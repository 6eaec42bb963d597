#pragma once

// Statements of the database steps of an MDF-e (SituacaoMDFe.cpp).
namespace SituacaoMDFeSQL {

inline constexpr const char *Processamento = R"(UPDATE kavro_fis.mdfe
   SET situacao_mdfe = 'P', usuario_transmissao = upper(trim(current_user))
 WHERE id_mdfe = :id_mdfe)";

// A send takes an MDF-e only from typing: another clerk's send of the same
// MDF-e meanwhile changes no row.
inline constexpr const char *ReservaParaEnvio = R"(UPDATE kavro_fis.mdfe
   SET situacao_mdfe = 'P', usuario_transmissao = upper(trim(current_user))
 WHERE id_mdfe = :id_mdfe
   AND situacao_mdfe = 'D')";

// An MDF-e a send set to P and never posted, back to typing.
inline constexpr const char *DevolveNaoEnviado = R"(UPDATE kavro_fis.mdfe
   SET situacao_mdfe = 'D'
 WHERE id_mdfe = :id_mdfe
   AND situacao_mdfe = 'P')";

// A cancellation takes an MDF-e only while authorised.
inline constexpr const char *ReservaParaCancelamento = R"(UPDATE kavro_fis.mdfe
   SET situacao_mdfe = 'P', usuario_transmissao = upper(trim(current_user))
 WHERE id_mdfe = :id_mdfe
   AND situacao_mdfe = 'A')";

// The same, keeping the clerk's justification and user on the MDF-e until
// it ends cancelled or back authorised.
inline constexpr const char *ReservaCancelamentoComJustificativa = R"(UPDATE kavro_fis.mdfe
   SET situacao_mdfe = 'P',
       usuario_transmissao = upper(trim(current_user)),
       justificativa_cancelamento = :justificativa,
       usuario_cancelamento = upper(trim(current_user))
 WHERE id_mdfe = :id_mdfe
   AND situacao_mdfe = 'A')";

// A refused cancellation or closing: back to authorised from the P it was
// set to, the cancellation kept for it forgotten.
inline constexpr const char *VoltaAutorizado = R"(UPDATE kavro_fis.mdfe
   SET situacao_mdfe = 'A',
       justificativa_cancelamento = NULL,
       usuario_cancelamento = NULL
 WHERE id_mdfe = :id_mdfe
   AND situacao_mdfe = 'P')";

// Cancelled by the gateway, the justification and user kept since the
// clerk sent it: the event's protocol and the date (the server's now when
// the gateway gave none).
inline constexpr const char *CanceladoComOPedido = R"(UPDATE kavro_fis.mdfe
   SET situacao_mdfe = 'C',
       numero_protocolo_cancelamento = COALESCE(NULLIF(:protocolo, ''), numero_protocolo_cancelamento),
       usuario_cancelamento = COALESCE(usuario_cancelamento, upper(trim(current_user))),
       data_cancelamento = COALESCE(to_timestamp(NULLIF(:data_cancelamento, ''), 'DD/MM/YYYY HH24:MI:SS'), data_cancelamento,
                                    kavro.sysdate())
 WHERE id_mdfe = :id_mdfe)";

inline constexpr const char *Autorizado = R"(UPDATE kavro_fis.mdfe
   SET situacao_mdfe = 'A',
       data_autorizacao = to_timestamp(NULLIF(:data_autorizacao, ''), 'DD/MM/YYYY HH24:MI:SS'),
       numero_protocolo = :protocolo
 WHERE id_mdfe = :id_mdfe)";

inline constexpr const char *Encerrado = R"(UPDATE kavro_fis.mdfe
   SET situacao_mdfe = 'E',
       data_encerramento = to_timestamp(NULLIF(:data_encerramento, ''), 'DD/MM/YYYY HH24:MI:SS'),
       numero_protocolo_encerramento = :protocolo,
       usuario_encerramento = upper(trim(current_user))
 WHERE id_mdfe = :id_mdfe)";

inline constexpr const char *Denegado = "UPDATE kavro_fis.mdfe SET situacao_mdfe = 'G' WHERE id_mdfe = :id_mdfe";

inline constexpr const char *Digitacao = "UPDATE kavro_fis.mdfe SET situacao_mdfe = 'D', forma_emissao = 1 WHERE id_mdfe = :id_mdfe";

// Found cancelled by a consult: the event XML and the cancellation date.
inline constexpr const char *Cancelado = R"(UPDATE kavro_fis.mdfe
   SET situacao_mdfe = 'C',
       usuario_cancelamento = upper(trim(current_user)),
       xml_cancelamento = NULLIF(:xml, ''),
       data_cancelamento = to_timestamp(NULLIF(:data_cancelamento, ''), 'DD/MM/YYYY HH24:MI:SS')
 WHERE id_mdfe = :id_mdfe)";

// The cancellation event's XML, once the MDF-e is cancelled.
inline constexpr const char *XmlCancelamento = "UPDATE kavro_fis.mdfe SET xml_cancelamento = :xml WHERE id_mdfe = :id_mdfe";

inline constexpr const char *ArquivoMDFe = "UPDATE kavro_fis.mdfe SET arquivo_mdfe = :xml WHERE id_mdfe = :id_mdfe";

// Normal mode (1) clears the contingency date and reason; contingency (2)
// keeps the server's date and the reason given.
inline constexpr const char *FormaEmissao = R"(UPDATE kavro_fis.mdfe
   SET forma_emissao = :p_forma_emissao,
       contingencia_data = CASE WHEN :p_forma_emissao = 2 THEN kavro.sysdate() END,
       contingencia_justificativa = CASE WHEN :p_forma_emissao = 2 THEN NULLIF(:p_justificativa, '') END
 WHERE id_mdfe = :p_id_mdfe)";

// The MDF-e held for the caller's transaction (a driver inclusion), and
// the event sequence of the next driver included.
inline constexpr const char *TravaMDFe = "SELECT id_mdfe FROM kavro_fis.mdfe WHERE id_mdfe = :id_mdfe FOR UPDATE";
inline constexpr const char *ProximaSequenciaCondutor = R"(SELECT COALESCE(max(sequencia_evento), 0) + 1
  FROM kavro_fis.mdfe_motorista
 WHERE id_mdfe = :id_mdfe)";
inline constexpr const char *InsereCondutor = R"(INSERT INTO kavro_fis.mdfe_motorista (id_mdfe_motorista, id_mdfe, id_entidade,
    nome, cpf, sequencia_evento)
VALUES (nextval('kavro_fis.sq_mdfe_motorista'), :id_mdfe, :id_entidade, :nome, :cpf, :sequencia_evento))";

} // namespace SituacaoMDFeSQL
