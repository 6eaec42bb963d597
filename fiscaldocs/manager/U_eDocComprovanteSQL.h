#pragma once

// The statements of the delivery receipts and of the stub list.
namespace U_eDocComprovanteSQL {

// The selected notes (IN-list 1) whose receipts are held back: not
// authorised, cancelled or denied, in normal emission, and of an order
// category that issues fiscal documents.
inline constexpr const char *Retidas = R"(
SELECT nf.id_nota_fiscal, nf.numero_documento
  FROM kavro_nfe.nota_fiscal nf
  LEFT JOIN kavro_ven.categoria_pedido cp ON cp.sequencial_categoria_pedido = nf.categoria
 WHERE nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)
   AND coalesce(nf.situacao, ' ') NOT IN ('A', 'C', 'G')
   AND coalesce(nf.forma_emissao, 1) = 1
   AND coalesce(cp.gera_doc_sem_validade_fiscal, 0) = 0
 ORDER BY nf.numero_documento
)";

// Q_ComprovanteQuebra: one row per receipt page of the notes of IN-list 1
// that have an output note and items, `linhas` items a page, and per copy
// (via 1 and 2).
inline constexpr const char *ComprovanteQuebra = R"(
SELECT q.id_nota_fiscal, q.quebra, q.quebra_final, via.via,
       q.quebra * :linhas - (:linhas - 1) AS inicio_selecao, q.quebra * :linhas AS fim_selecao
  FROM (SELECT DISTINCT i.id_nota_fiscal,
               ceil(row_number() OVER (PARTITION BY i.id_nota_fiscal ORDER BY i.numero_item, i.id_item_nota)
                    / :linhas::numeric) AS quebra,
               ceil(count(*) OVER (PARTITION BY i.id_nota_fiscal) / :linhas::numeric) AS quebra_final
          FROM kavro_nfe.item_nota i
          JOIN kavro_nfe.nota_fiscal nf ON nf.id_nota_fiscal = i.id_nota_fiscal
         WHERE nf.sequencial_nota_saida IS NOT NULL
           AND i.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)) q
 CROSS JOIN generate_series(1, 2) AS via (via)
 ORDER BY q.id_nota_fiscal, q.quebra, via.via
)";

// Q_Comprovante: the note's header and its item lines `inicio` to `fim` in
// item order; for items sold by "KG" the quantity shows the volumes and the
// weight the quantity.
inline constexpr const char *Comprovante = R"(
SELECT * FROM (
SELECT row_number() OVER (ORDER BY i.numero_item, i.id_item_nota) AS linha,
       nf.id_nota_fiscal, nf.codigo_empresa, emp.razao_social AS nome_empresa,
       nf.especie || ' ' || nf.numero_documento AS documento, nf.data_emissao,
       ns.numero_pedido AS pedido, cp.descricao AS categoria,
       ent.cpf_cnpj AS cnpj, ent.codigo_entidade || ' - ' || ent.nome AS cliente, ent.fantasia,
       ent.endereco || ', ' || coalesce(ent.numero, '') AS endereco,
       'CEP ' || coalesce(ent.cep, '') || ' - ' || coalesce(ent.bairro, '') || ' - ' || coalesce(ent.cidade, '') || ' - '
           || coalesce(ent.uf, '') AS endereco2,
       'Fone:' || coalesce(ent.fone, '') AS telefones,
       i.codigo_produto, i.descricao,
       CASE WHEN i.unidade_medida = 'KG' THEN i.quantidade_volumes ELSE i.quantidade END AS quantidade,
       CASE WHEN i.unidade_medida = 'KG' THEN i.quantidade END AS peso,
       i.unidade_medida AS unidade, i.valor_unitario, coalesce(i.valor_icms_st, 0) AS valor_icms_st,
       round(i.quantidade * i.valor_unitario + coalesce(i.valor_icms_st, 0), 2) AS valor_total
  FROM kavro_nfe.item_nota i
  JOIN kavro_nfe.nota_fiscal nf ON nf.id_nota_fiscal = i.id_nota_fiscal
  LEFT JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  LEFT JOIN kavro_ven.categoria_pedido cp ON cp.sequencial_categoria_pedido = nf.categoria
  LEFT JOIN kavro_fis.empresa emp ON emp.codigo_empresa = nf.codigo_empresa
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
 WHERE i.id_nota_fiscal = :id_nota_fiscal) linhas
 WHERE linha BETWEEN :inicio AND :fim
 ORDER BY linha
)";

// Q_ComprovanteTitulos: the note's instalments.
inline constexpr const char *ComprovanteTitulos = R"(
SELECT numero, data_vencimento, valor
  FROM kavro_nfe.nota_fiscal_duplicata
 WHERE id_nota_fiscal = :id_nota_fiscal
 ORDER BY data_vencimento, numero
)";

// Q_ComprovanteTotal: the note's totals and the receipt text.
inline constexpr const char *ComprovanteTotal = R"(
SELECT t.itens, t.volumes, t.peso, t.total,
       'Recebemos de ' || ent.nome || ' (' || coalesce(ent.cpf_cnpj, '') || ') a importância de R$ '
           || trim(replace(replace(replace(to_char(t.total, 'FM999G999G999G990D00'), ',', '#'), '.', ','), '#', '.'))
           AS dados_recibo
  FROM (SELECT count(*) AS itens, coalesce(sum(quantidade_volumes), 0) AS volumes,
               coalesce(sum(CASE WHEN unidade_medida = 'KG' THEN quantidade END), 0) AS peso,
               round(coalesce(sum(quantidade * valor_unitario + coalesce(valor_icms_st, 0)), 0), 2) AS total
          FROM kavro_nfe.item_nota WHERE id_nota_fiscal = :id_nota_fiscal) t
  JOIN kavro_nfe.nota_fiscal nf ON nf.id_nota_fiscal = :id_nota_fiscal
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
)";

// Q_Canhotos: the NF-e of IN-list 13 of the companies the user may see, by
// shipping list, issue date and number.
inline constexpr const char *Canhotos = R"(
SELECT nf.id_nota_fiscal, ns.sequencial_romaneio AS romaneio, ent.cpf_cnpj AS cnpj, ent.nome AS cliente,
       nf.numero_documento, nf.serie, nf.data_emissao, nf.valor_total, nf.chave_acesso, nf.situacao,
       emp.razao_social AS nome_empresa, ns.numero_pedido AS pedido,
       'SÉRIE : ' || nf.serie AS texto_serie, 'No. ' || nf.numero_documento AS texto_numero,
       upper(session_user) AS usuario
  FROM kavro_nfe.nota_fiscal nf
  LEFT JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
  LEFT JOIN kavro_fis.empresa emp ON emp.codigo_empresa = nf.codigo_empresa
 WHERE nf.especie = 'NFe'
   AND nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 13)
   AND nf.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)
 ORDER BY ns.sequencial_romaneio, nf.data_emissao, nf.numero_documento
)";

} // namespace U_eDocComprovanteSQL
