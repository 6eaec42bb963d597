#pragma once

// The statements of the NF-e kind's steps (TipoNFe.h).
namespace TipoNFeSQL {

// Only from authorised: the clerk's justification, user and moment kept on
// the note while the gateway works the cancellation.
inline constexpr const char *ReservaCancelamento = R"(
UPDATE kavro_nfe.nota_fiscal
   SET situacao = 'P',
       usuario_transmissao = upper(trim(current_user)),
       justificativa_cancelamento = :justificativa,
       usuario_cancelamento = coalesce(nullif(trim(:usuario), ''), upper(trim(current_user))),
       data_cancelamento = coalesce(to_timestamp(nullif(:data_cancelamento, ''), 'DD/MM/YYYY HH24:MI:SS')::timestamp,
                                    kavro.sysdate())
 WHERE id_nota_fiscal = :id_nota
   AND situacao = 'A'
)";

// The user a cancellation kept (null when none was).
inline constexpr const char *UsuarioCancelamento = R"(
SELECT usuario_cancelamento
  FROM kavro_nfe.nota_fiscal
 WHERE id_nota_fiscal = :id_nota
)";

// The cancellation's XML, once the gateway gave it.
inline constexpr const char *XmlCancelamento = R"(
UPDATE kavro_nfe.nota_fiscal
   SET xml_cancelamento = :xml
 WHERE id_nota_fiscal = :id_nota
)";

} // namespace TipoNFeSQL
