#pragma once

// Statements of the cargo-insurance registration (AverbacaoSeguro.cpp).
namespace AverbacaoSeguroSQL {

// The CT-e's own-insurance rows not cancelled, the first (lowest id) first.
inline constexpr const char *DadosEnvio = R"(
SELECT cte_s.id_cte_seguro, cte.arquivo_cte, cte.xml_cancelamento, seg.utiliza_web_service, seg.codigo_atm,
       seg.usuario_web_service, kavro_fis.senha_web_service_seguradora(seg.id_seguradora) AS senha_web_service
  FROM kavro_fis.cte cte
  JOIN kavro_fis.cte_seguro cte_s ON cte_s.id_cte = cte.id_cte
  JOIN kavro_fis.seguradora seg ON seg.id_seguradora = cte_s.id_seguradora
 WHERE cte.id_cte = :id_cte
   AND cte.tipo_cte = 0
   AND cte_s.responsavel_seguro = 4
   AND COALESCE(cte_s.situacao_averbacao, 'P') <> 'C'
 ORDER BY cte_s.id_cte_seguro
 LIMIT 1
)";

inline constexpr const char *Averbado = R"(
UPDATE kavro_fis.cte_seguro
   SET origem_averbacao = 'A',
       xml_retorno_averbacao = :xml,
       numero_averbacao = :protocolo,
       usuario_averbacao = upper(trim(current_user)),
       data_averbacao = COALESCE(to_timestamp(NULLIF(:data, ''), 'DD/MM/YYYY HH24:MI:SS'), kavro.sysdate()),
       situacao_averbacao = 'A'
 WHERE id_cte = :id_cte
   AND id_cte_seguro = :id_cte_seguro
)";

// The registration's protocol on the insurance of the CT-e's trip orders
// (either way the CT-e belongs to one) whose insurer is the one that was
// sent.
inline constexpr const char *AverbadoPedidoViagem = R"(
UPDATE kavro_fis.cte_viagem_pedido_seguro ps
   SET numero_averbacao = :protocolo
 WHERE ps.id_cte_viagem_pedido IN (SELECT v.id_cte_viagem_pedido FROM kavro_fis.v_pedido_viagem_cte v
                                    WHERE v.id_cte = :id_cte)
   AND ps.id_seguradora = (SELECT s.id_seguradora FROM kavro_fis.cte_seguro s
                            WHERE s.id_cte = :id_cte AND s.id_cte_seguro = :id_cte_seguro)
)";

inline constexpr const char *Cancelado = R"(
UPDATE kavro_fis.cte_seguro
   SET xml_retorno_cancelamento = :xml,
       numero_averbacao = :protocolo,
       usuario_cancelamento = upper(trim(current_user)),
       data_cancelamento = COALESCE(to_timestamp(NULLIF(:data, ''), 'DD/MM/YYYY HH24:MI:SS'), kavro.sysdate()),
       situacao_averbacao = 'C'
 WHERE id_cte = :id_cte
   AND id_cte_seguro = :id_cte_seguro
)";

inline constexpr const char *Pendente = R"(
UPDATE kavro_fis.cte_seguro
   SET situacao_averbacao = 'P'
 WHERE id_cte = :id_cte
   AND id_cte_seguro = :id_cte_seguro
)";

// The protocol the insurance row that was sent holds (before a cancellation
// writes the cancellation's over it).
inline constexpr const char *ProtocoloRegistrado =
    "SELECT numero_averbacao FROM kavro_fis.cte_seguro WHERE id_cte = :id_cte AND id_cte_seguro = :id_cte_seguro";

// The registration in the insurance of the MDF-e that carry the CT-e: one
// row for the first of their insurance rows, unless one of them holds the
// protocol already.
inline constexpr const char *AverbacaoMDFe = R"(
INSERT INTO kavro_fis.mdfe_seguro_averbacao (id_mdfe_seguro_averbacao, id_mdfe_seguro, numero_averbacao)
SELECT nextval('kavro_fis.sq_mdfe_seguro_averbacao'), s.id_mdfe_seguro, CAST(:protocolo AS varchar)
  FROM kavro_fis.mdfe_seguro s
 WHERE s.id_mdfe_seguro = (SELECT min(s2.id_mdfe_seguro)
                             FROM kavro_fis.mdfe_seguro s2
                             JOIN kavro_fis.mdfe_documento d ON d.id_mdfe = s2.id_mdfe
                            WHERE d.id_cte = :id_cte)
   AND NOT EXISTS (SELECT 1
                     FROM kavro_fis.mdfe_seguro_averbacao a
                     JOIN kavro_fis.mdfe_seguro s3 ON s3.id_mdfe_seguro = a.id_mdfe_seguro
                     JOIN kavro_fis.mdfe_documento d ON d.id_mdfe = s3.id_mdfe
                    WHERE d.id_cte = :id_cte
                      AND a.numero_averbacao = CAST(:protocolo AS varchar))
)";

// A cancelled registration: the first such row (by its id) with the
// registration's protocol on the insurance of the MDF-e that carry the CT-e.
inline constexpr const char *CancelaAverbacaoMDFe = R"(
DELETE FROM kavro_fis.mdfe_seguro_averbacao
 WHERE id_mdfe_seguro_averbacao = (SELECT min(a.id_mdfe_seguro_averbacao)
                                     FROM kavro_fis.mdfe_seguro_averbacao a
                                     JOIN kavro_fis.mdfe_seguro s ON s.id_mdfe_seguro = a.id_mdfe_seguro
                                     JOIN kavro_fis.mdfe_documento d ON d.id_mdfe = s.id_mdfe
                                    WHERE d.id_cte = :id_cte
                                      AND a.numero_averbacao IN (CAST(:protocolo AS varchar), CAST(:protocolo_registrado AS varchar)))
)";

} // namespace AverbacaoSeguroSQL
