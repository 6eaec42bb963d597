#pragma once

// The statements of the NF-e's database steps (SituacaoNFe.h).
namespace SituacaoNFeSQL {

inline constexpr const char *Processamento = R"(
UPDATE kavro_nfe.nota_fiscal
   SET situacao = 'P',
       usuario_transmissao = upper(trim(current_user))
 WHERE id_nota_fiscal = :id_nota
)";

// Only from editing: the row returned is the proof that this send took the note.
inline constexpr const char *ReservaParaEnvio = R"(
UPDATE kavro_nfe.nota_fiscal
   SET situacao = 'P',
       usuario_transmissao = upper(trim(current_user))
 WHERE id_nota_fiscal = :id_nota
   AND situacao = 'D'
RETURNING id_nota_fiscal
)";

// A note a batch set to P and did not send, back to editing.
inline constexpr const char *DevolveNaoEnviada = R"(
UPDATE kavro_nfe.nota_fiscal
   SET situacao = 'D'
 WHERE id_nota_fiscal = :id_nota
   AND situacao = 'P'
)";

inline constexpr const char *Situacao = R"(
SELECT situacao
  FROM kavro_nfe.nota_fiscal
 WHERE id_nota_fiscal = :id_nota
)";

inline constexpr const char *Autorizada = R"(
UPDATE kavro_nfe.nota_fiscal
   SET situacao = 'A',
       data_autorizacao = to_timestamp(nullif(:data_autorizacao, ''), 'DD/MM/YYYY HH24:MI:SS'),
       numero_protocolo = :protocolo
 WHERE id_nota_fiscal = :id_nota
)";

inline constexpr const char *Digitacao = R"(
UPDATE kavro_nfe.nota_fiscal
   SET situacao = 'D'
 WHERE id_nota_fiscal = :id_nota
)";

inline constexpr const char *Denegada = R"(
SELECT kavro_nfe.pkg_nota_fiscal__denegar_nfe_facade(:id_nota)
)";

inline constexpr const char *FormaEmissao = R"(
SELECT kavro_nfe.pkg_nota_fiscal__setarformaemissao(:id_nota, :forma_emissao, :justificativa)
)";

inline constexpr const char *RegraTransportadora = R"(
SELECT kavro_nfe.pkg_nota_fiscal__validaregratransportadora(:id_nota)
)";

inline constexpr const char *ArquivoNFe = R"(
UPDATE kavro_nfe.nota_fiscal
   SET arquivo_nfe = :xml
 WHERE id_nota_fiscal = :id_nota
)";

// A note printed: from editing to 'A'. Only a note still in editing moves, so
// a note another clerk printed meanwhile is not printed twice.
inline constexpr const char *Impressa = R"(
UPDATE kavro_nfe.nota_fiscal SET situacao = 'A'
 WHERE id_nota_fiscal = :id_nota AND situacao = 'D'
)";

} // namespace SituacaoNFeSQL
