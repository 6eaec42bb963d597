#pragma once

// The statements of the cancellation's database steps (CancelamentoNFe.h).
namespace CancelamentoNFeSQL {

// Only from authorised: the row returned is the proof that this
// cancellation took the note.
inline constexpr const char *ReservaParaCancelamento = R"(
UPDATE kavro_nfe.nota_fiscal
   SET situacao = 'P',
       usuario_transmissao = upper(trim(current_user))
 WHERE id_nota_fiscal = :id_nota
   AND situacao = 'A'
RETURNING id_nota_fiscal
)";

inline constexpr const char *DevolveAutorizada = R"(
UPDATE kavro_nfe.nota_fiscal
   SET situacao = 'A',
       justificativa_cancelamento = NULL,
       usuario_cancelamento = NULL,
       data_cancelamento = NULL
 WHERE id_nota_fiscal = :id_nota
   AND situacao = 'P'
)";

// A cancellation whose outcome the gateway did not tell: the clerk's
// justification and the moment it was sent kept on the note in processing,
// for the resolve that finds it cancelled.
inline constexpr const char *GuardaCancelamentoPendente = R"(
UPDATE kavro_nfe.nota_fiscal
   SET justificativa_cancelamento = :justificativa,
       data_cancelamento = to_timestamp(:data_cancelamento, 'DD/MM/YYYY HH24:MI:SS')::timestamp
 WHERE id_nota_fiscal = :id_nota
   AND situacao = 'P'
)";

// Q_cancelamento: the note, its stored justification and its cancellation
// date (the server's now when it has none).
inline constexpr const char *Nota = R"(
SELECT nf.chave_acesso,
       nf.id_nota_fiscal,
       nf.numero_documento,
       nf.serie,
       nf.situacao,
       nf.justificativa_cancelamento,
       nf.data_emissao,
       coalesce(nf.data_cancelamento, kavro.sysdate()) AS data_cancelamento_nfe
  FROM kavro_nfe.nota_fiscal nf
 WHERE nf.id_nota_fiscal = :id_nota
)";

// The user the package records: the one given (a cancellation's kept
// clerk), else the session's.
inline constexpr const char *UsuarioDoPacote =
    "SELECT kavro.pkg_kavro__set_usuario(coalesce(nullif(trim(:usuario), ''), upper(session_user))::varchar)";

inline constexpr const char *CancelarNFe = R"(
SELECT kavro_nfe.pkg_nota_fiscal__cancelar_nfe(:id_nota_fiscal, :reimprime_nota, :justificativa, :data_cancelamento,
                                               :motivo_cancelamento, :id_recepcao_fisica, :sequencia_pedido_destino)
)";

inline constexpr const char *CancelarCTe =
    "SELECT kavro_fis.pkg_cte__cancelar_cte(:id_cte, to_timestamp(:data_cancelamento, 'DD/MM/YYYY HH24:MI:SS')::timestamp, 'C')";

inline constexpr const char *ReservaCTeParaCancelamento = R"(
UPDATE kavro_fis.cte
   SET situacao = 'P',
       usuario_transmissao = upper(trim(current_user))
 WHERE id_cte = :id_cte
   AND situacao = 'A'
RETURNING id_cte
)";

inline constexpr const char *DevolveCTeAutorizado = "UPDATE kavro_fis.cte SET situacao = 'A' WHERE id_cte = :id_cte AND situacao = 'P'";

// Q_CancelamentoCTe: the CT-e, its stored justification, its cancellation
// date (the server's now when it has none) as text, the issuer's CNPJ, the
// time zone of the company's state and whether its category is issued
// outside the system.
inline constexpr const char *CTe = R"(
SELECT c.id_cte,
       c.justificativa_cancelamento,
       to_char(coalesce(c.data_cancelamento, kavro.sysdate()), 'DD/MM/YYYY HH24:MI:SS') AS data_cancelamento_cte,
       c.situacao,
       c.chave_acesso,
       c.numero_documento,
       kavro.so_numero(emit.cpf_cnpj) AS cnpj,
       coalesce(est.fuso_horario, '-03:00') AS fuso,
       greatest(coalesce(cat.documento_emitido_fora_sistema, 0), coalesce(c.documento_emitido_fora_sistema, 0))
           AS documento_emitido_fora_sistema
  FROM kavro_fis.cte c
  LEFT JOIN kavro_ven.entidade emit ON emit.id_entidade = c.emitente_id_entidade
  LEFT JOIN kavro_fis.empresa e ON e.codigo_empresa = c.codigo_empresa
  LEFT JOIN kavro_mat.estado est ON est.uf = e.uf
  LEFT JOIN kavro_fis.categoria_cte cat ON cat.id_categoria_cte = c.id_categoria_cte
 WHERE c.id_cte = :id_cte
)";

inline constexpr const char *ReplicacaoLiga = "SELECT kavro.pkg_rpl__enable_replication_mode()";
inline constexpr const char *ReplicacaoDesliga = "SELECT kavro.pkg_rpl__disable_replication_mode()";

inline constexpr const char *Cancelada = R"(
UPDATE kavro_nfe.nota_fiscal
   SET xml_cancelamento = :xml_cancelamento,
       numero_protocolo_cancelamento = :protocolo,
       situacao = 'C',
       data_cancelamento = to_timestamp(nullif(:data_cancelamento, ''), 'DD/MM/YYYY HH24:MI:SS')
 WHERE id_nota_fiscal = :id_nota
)";

inline constexpr const char *DocumentoEmMDFeAtivo = "SELECT kavro_fis.documento_em_mdfe_ativo(:tipo, :id)";

// The note's outgoing invoice belongs to an order with a bulletin item.
inline constexpr const char *VerificaBO = R"(
SELECT 1
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
 WHERE nf.id_nota_fiscal = :id_nota
   AND EXISTS (SELECT 1 FROM kavro_ven.boletim_ocorrencia_dev_item b WHERE b.sequencial_pedido = ns.sequencial_pedido)
)";

inline constexpr const char *TitulosRecebidosCTe = R"(
SELECT 1
  FROM kavro_fis.cte_titulo_receber c
 WHERE c.id_cte = :id_cte
   AND kavro_fin.pkg_titulo_receber__valor_recebido_todos(c.sequencial_titulo_receber) > 0
 LIMIT 1
)";

} // namespace CancelamentoNFeSQL
