#pragma once

// The statements of the cancellation window (U_eDocCancelamento.h).
namespace U_eDocCancelamentoSQL {

inline constexpr const char *ParametrosEmpresa = R"(
SELECT coalesce(exige_recepcao_cancelamento, 0) AS exige_recepcao_cancelamento,
       coalesce(realiza_recepcao_auto, 0) AS realiza_recepcao_auto
  FROM kavro_ven.parametros
 WHERE codigo_empresa = :codigo_empresa
)";

// The closed receptions of returned goods ('N') of the company, with items,
// of the invoice, whose order was loaded with the reader.
#define VALTRINO_RECEPCOES_DA_NOTA                                                                                \
    "  FROM kavro_ven.recepcao_produto r\n"                                                                         \
    " WHERE r.tipo_recepcao = 'N'\n"                                                                                \
    "   AND r.data_encerramento IS NOT NULL\n"                                                                      \
    "   AND r.codigo_empresa = :codigo_empresa\n"                                                                   \
    "   AND r.sequencial_nota_saida = :sequencial_nota\n"                                                           \
    "   AND EXISTS (SELECT 1 FROM kavro_ven.item_recepcao_produto i WHERE i.id_recepcao_produto = r.id_recepcao_produto)\n" \
    "   AND EXISTS (SELECT 1\n"                                                                                     \
    "                 FROM kavro_mat.nota_saida ns\n"                                                               \
    "                 JOIN kavro_ven.item_pedido ip ON ip.sequencial_pedido = ns.sequencial_pedido\n"              \
    "                WHERE ns.sequencial_nota_saida = r.sequencial_nota_saida\n"                                   \
    "                  AND ip.modo_embarque = 'L')\n"

inline constexpr const char *RecepcaoEncerrada =
    "SELECT count(*)\n" VALTRINO_RECEPCOES_DA_NOTA "   AND r.id_recepcao_produto = :id_recepcao_produto";

inline constexpr const char *PesquisaRecepcao =
    "SELECT r.id_recepcao_produto AS \"Nº Recepção Física\", r.data_recepcao AS \"Data Recepção\"\n" VALTRINO_RECEPCOES_DA_NOTA
    " ORDER BY r.data_recepcao DESC, r.id_recepcao_produto DESC";

#undef VALTRINO_RECEPCOES_DA_NOTA

// Approved orders of the company on a shipping list with no box packed yet.
inline constexpr const char *PesquisaPedidoDestino = R"(
SELECT p.sequencial_pedido AS "Nº Pedido Destino",
       p.codigo_cliente AS "Cliente",
       e.fantasia AS "Nome Fantasia",
       p.data_emissao AS "Data Emissao"
  FROM kavro_ven.pedido p
  LEFT JOIN kavro_ven.entidade e ON e.id_entidade = p.codigo_cliente
 WHERE p.codigo_empresa = :codigo_empresa
   AND p.situacao = 'A'
   AND p.sequencial_romaneio IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM kavro_ven.item_pedido_lote l WHERE l.numero_pedido = p.numero_pedido)
 ORDER BY p.sequencial_pedido DESC
)";

// The destination order: found (approved, on a shipping list, of the
// company), its list shipped, boxes of the list's other orders, its own boxes.
inline constexpr const char *PedidoDestino = R"(
SELECT count(p.sequencial_pedido) AS total,
       coalesce(max(r.expedido), 0) AS expedido,
       coalesce(sum((SELECT count(*)
                       FROM kavro_ven.pedido o
                       JOIN kavro_ven.item_pedido_lote l ON l.numero_pedido = o.numero_pedido
                      WHERE o.sequencial_romaneio = p.sequencial_romaneio
                        AND o.sequencial_pedido <> p.sequencial_pedido)), 0) AS expedido_pedido,
       coalesce(sum((SELECT count(*) FROM kavro_ven.item_pedido_lote l WHERE l.numero_pedido = p.numero_pedido)), 0)
           AS expedido_pedido_atual
  FROM kavro_ven.pedido p
  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = p.sequencial_romaneio
 WHERE p.sequencial_pedido = :sequencial_pedido
   AND p.situacao = 'A'
   AND p.codigo_empresa = :codigo_empresa
)";

// An item of the order is a group product or the substitute of one.
inline constexpr const char *PedidoComSimilares = R"(
SELECT 1
  FROM kavro_ven.pedido p
  JOIN kavro_ven.item_pedido i ON i.numero_pedido = p.numero_pedido
  JOIN kavro_ven.produto pr ON pr.codigo_produto = i.codigo_produto
 WHERE p.sequencial_pedido = :sequencial_pedido
   AND EXISTS (SELECT 1 FROM kavro_ven.grupo_produto g
                WHERE g.sequencial_produto = pr.sequencial_produto OR g.produto_substituido = pr.sequencial_produto)
 LIMIT 1
)";

// The order's items with the composition flags of their products.
inline constexpr const char *PedidoComposicao = R"(
SELECT coalesce(pr.romaneio_composicao, 0) AS romaneio_composicao,
       coalesce(kavro_mat.composicao_virtual(pr.codigo_material), 0) AS composicao_virtual
  FROM kavro_ven.pedido p
  JOIN kavro_ven.item_pedido i ON i.numero_pedido = p.numero_pedido
  JOIN kavro_ven.produto pr ON pr.codigo_produto = i.codigo_produto
 WHERE p.sequencial_pedido = :sequencial_pedido
 ORDER BY i.sequencial_item
)";

} // namespace U_eDocCancelamentoSQL
