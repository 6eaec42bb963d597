#pragma once

// Statements of the printed-form notes: the two print queries a stored
// layout reads (by the dataset names RBpp_NotaFiscal and RBpp_ItemNota), the
// layout by id, the checks and the situation of a printed note.

// A note's header: the outgoing branch takes the layout of the order category,
// the incoming branch that of the inbound category.
inline constexpr const char *SqlImpressaoNotaFiscal = R"(
SELECT 1 AS sel,
       CASE WHEN length(ent.cpf_cnpj) > 1
            THEN substr(ent.cpf_cnpj, 1, length(ent.cpf_cnpj) - 1) || '-' || substr(ent.cpf_cnpj, length(ent.cpf_cnpj))
            ELSE ent.cpf_cnpj END AS cnpj_cpf_dest,
       ent.cidade AS municipio_dest,
       ent.endereco || ', ' || coalesce(ent.numero, '') AS endereco_dest,
       ent.nome AS nome_dest,
       to_char(coalesce(it.total_produtos, n.valor_produtos), 'FM999999990D00') AS total_produtos,
       to_char(n.base_icms, 'FM999999990D00') AS base_calculo_icms,
       to_char(n.valor_icms, 'FM999999990D00') AS valor_icms_texto,
       to_char(n.valor_frete, 'FM999999990D00') AS valor_frete_texto,
       to_char(n.valor_outras_despesas, 'FM999999990D00') AS despesas_acessorias,
       to_char(n.valor_seguro, 'FM999999990D00') AS valor_seguro_texto,
       to_char(n.peso_bruto, 'FM999990D00') AS peso_bruto_texto,
       to_char(n.peso_liquido, 'FM999990D00') AS peso_liquido_texto,
       n.id_nota_fiscal, n.codigo_empresa, n.tipo_documento, n.modelo, n.especie, n.serie, n.numero_documento,
       n.data_emissao, n.data_saida_entrada, n.valor_total, n.situacao, n.categoria, n.natureza_operacao,
       n.informacoes_complementares,
       CASE WHEN n.tipo_documento = 1 THEN 'Saída' ELSE 'Entrada' END AS tipo,
       coalesce(cp.id_layout_nota_fiscal, ce.id_layout_nota_fiscal) AS id_layout_nota_fiscal,
       coalesce(cp.descricao, ce.descricao) AS desc_categoria,
       substr(n.natureza_operacao, 1, 4) AS codigo_natureza_operacao,
       coalesce(substr(n.natureza_operacao, 5), n.natureza_operacao) AS desc_natureza_operacao,
       to_char(kavro.sysdate(), 'HH24:MI:SS') AS hora_emissao,
       'NF: ' || n.numero_documento AS rodape,
       CASE WHEN n.tipo_documento = 0 THEN 'X' END AS entrada,
       CASE WHEN n.tipo_documento = 1 THEN 'X' END AS saida
  FROM kavro_nfe.nota_fiscal n
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = n.id_entidade_dest
  LEFT JOIN kavro_ven.categoria_pedido cp ON n.tipo_documento = 1 AND cp.sequencial_categoria_pedido = n.categoria
  LEFT JOIN kavro_mat.categoria_nota_entrada ce ON n.tipo_documento = 0 AND ce.sequencial_categoria_entrada = n.categoria
  LEFT JOIN LATERAL (SELECT sum(i.valor_total) AS total_produtos FROM kavro_nfe.item_nota i
                      WHERE i.id_nota_fiscal = n.id_nota_fiscal) it ON true
 WHERE n.id_nota_fiscal = :id_nota_fiscal
)";

// A note's items, with the note's totals on every row.
inline constexpr const char *SqlImpressaoItemNota = R"(
SELECT i.codigo_produto, i.quantidade, i.quantidade AS quantidadecomercial, i.descricao,
       to_char(i.valor_unitario, 'FM999990D00') AS valor_unitario, i.unidade_medida,
       to_char(i.valor_total, 'FM999990D00000') AS total_item,
       to_char(i.valor_total, 'FM999990D00000') AS valor_total_item,
       i.ncm AS classificacao_fiscal,
       sum(i.quantidade) OVER () AS quantidade_total
  FROM kavro_nfe.item_nota i
 WHERE i.id_nota_fiscal = :id_nota_fiscal
 ORDER BY i.numero_item, i.id_item_nota
)";

inline constexpr const char *SqlLayoutNotaFiscalPorId = R"(
SELECT l.id_layout_nota_fiscal, l.descricao, l.layout
  FROM kavro_fis.layout_nota_fiscal l
 WHERE l.id_layout_nota_fiscal = :id_layout_nota_fiscal
)";

// The selected notes (IN-list 1) that are not in editing.
inline constexpr const char *SqlNotasForaDeDigitacao = R"(
SELECT n.numero_documento
  FROM kavro_nfe.nota_fiscal n
 WHERE n.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)
   AND n.situacao <> 'D'
)";

// The user's printer for printed notes.
inline constexpr const char *SqlImpressoraUsuario = R"(
SELECT trim(coalesce(impressora, '')) FROM kavro.usuario_preferencias WHERE usuario = upper(session_user)
)";
