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
// that have an output note and lines, `linhas` lines a page, and per copy
// (via 1 and 2). The lines are kavro_nfe.linhas_comprovante_entrega's.
inline constexpr const char *ComprovanteQuebra = R"(
SELECT q.id_nota_fiscal, q.quebra, q.quebra_final, via.via,
       q.quebra * :linhas - (:linhas - 1) AS inicio_selecao, q.quebra * :linhas AS fim_selecao
  FROM (SELECT DISTINCT nf.id_nota_fiscal,
               ceil(l.linha / :linhas::numeric) AS quebra,
               ceil(count(*) OVER (PARTITION BY nf.id_nota_fiscal) / :linhas::numeric) AS quebra_final
          FROM kavro_nfe.nota_fiscal nf
         CROSS JOIN LATERAL kavro_nfe.linhas_comprovante_entrega(nf.id_nota_fiscal) l
         WHERE nf.sequencial_nota_saida IS NOT NULL
           AND nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)) q
 CROSS JOIN generate_series(1, 2) AS via (via)
 ORDER BY q.id_nota_fiscal, q.quebra, via.via
)";

// Q_Comprovante: the note's header and its lines `inicio` to `fim`. An
// invoice made from an order takes the order's agent, collection species,
// payment condition, loading order and region, and its shipping list's
// driver, plate and number; a typed one ('M') takes them from its order
// when it has one, else the agent and condition from the note and the
// species from its titles, and no driver.
inline constexpr const char *Comprovante = R"(
SELECT l.linha,
       nf.id_nota_fiscal, nf.codigo_empresa, emp.razao_social AS nome_empresa,
       nf.especie || ' ' || nf.numero_documento AS documento, nf.data_emissao,
       ns.numero_pedido AS pedido, cp.descricao AS categoria,
       ent.cpf_cnpj AS cnpj, ent.codigo_entidade || ' - ' || ent.nome AS cliente, ent.fantasia,
       ent.endereco || ', ' || coalesce(ent.numero, '') AS endereco,
       'CEP ' || coalesce(ent.cep, '') || ' - ' || coalesce(ent.bairro, '') || ' - ' || coalesce(ent.cidade, '') || ' - '
           || coalesce(ent.uf, '') AS endereco2,
       'Fone:' || kavro_nfe.telefones_comprovante(ent.id_entidade) AS telefones,
       rep.nome AS agente,
       p.ordem_carregamento AS ordem_embarque,
       CASE WHEN coalesce(ns.origem, 'A') <> 'M' THEN mot.codigo_funcionario || ' - ' || mot.nome END AS motorista,
       rv.nome AS regiao,
       rom.sequencial_romaneio AS romaneio,
       rom.placa_veiculo AS placa,
       coalesce(ec.descricao, (SELECT e.descricao
                                 FROM kavro_fin.relacionamento_titulo_receber rel
                                 JOIN kavro_fin.titulo_receber tr ON tr.sequencial_titulo_receber = rel.sequencial_titulo_receber
                                 JOIN kavro_fin.especie_cobranca e ON e.id_especie_cobranca = tr.id_especie_cobranca
                                WHERE rel.sequencial_nota_saida = ns.sequencial_nota_saida
                                ORDER BY tr.sequencial_titulo_receber
                                LIMIT 1)) AS especie_cobranca,
       cpg.descricao AS condicao_pagamento,
       l.codigo_produto, l.descricao, l.quantidade, l.peso, l.unidade, l.valor_unitario, l.valor_icms_st, l.valor_total
  FROM kavro_nfe.nota_fiscal nf
 CROSS JOIN LATERAL kavro_nfe.linhas_comprovante_entrega(nf.id_nota_fiscal) l
  LEFT JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  LEFT JOIN kavro_ven.pedido p ON p.numero_pedido = ns.numero_pedido
  LEFT JOIN kavro_ven.romaneio rom ON rom.sequencial_romaneio = coalesce(p.sequencial_romaneio, ns.sequencial_romaneio)
  LEFT JOIN kavro_rh.funcionario mot ON mot.codigo_funcionario = rom.codigo_motorista
  LEFT JOIN kavro_ven.representante rep ON rep.codigo_representante = coalesce(p.codigo_representante, ns.codigo_representante)
  LEFT JOIN kavro_fin.especie_cobranca ec ON ec.id_especie_cobranca = p.id_especie_cobranca
  LEFT JOIN kavro_ven.condicao_pagamento cpg
         ON cpg.sequencial_condicao_pagamento = coalesce(p.sequencial_condicao_pagamento, ns.sequencial_condicao_pagamento)
  LEFT JOIN kavro_fin.regiao_venda rv ON rv.sequencial_regiao_venda = p.sequencial_regiao_venda
  LEFT JOIN kavro_ven.categoria_pedido cp ON cp.sequencial_categoria_pedido = nf.categoria
  LEFT JOIN kavro_fis.empresa emp ON emp.codigo_empresa = nf.codigo_empresa
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
 WHERE nf.id_nota_fiscal = :id_nota_fiscal
   AND l.linha BETWEEN :inicio AND :fim
 ORDER BY l.linha
)";

// Q_ComprovanteTitulos: the receivable titles of the note's output note.
inline constexpr const char *ComprovanteTitulos = R"(
SELECT tr.numero_titulo AS numero, tr.data_vencimento, tr.valor
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_fin.relacionamento_titulo_receber rel ON rel.sequencial_nota_saida = nf.sequencial_nota_saida
  JOIN kavro_fin.titulo_receber tr ON tr.sequencial_titulo_receber = rel.sequencial_titulo_receber
 WHERE nf.id_nota_fiscal = :id_nota_fiscal
 ORDER BY tr.data_vencimento, tr.numero_titulo, tr.sequencial_titulo_receber
)";

// Q_ComprovanteTotal: the note's totals over its lines and the receipt text.
inline constexpr const char *ComprovanteTotal = R"(
SELECT t.itens, t.volumes, t.peso, t.total,
       'Recebemos de ' || ent.nome || ' (' || coalesce(ent.cpf_cnpj, '') || ') a importância de R$ '
           || trim(replace(replace(replace(to_char(t.total, 'FM999G999G999G990D00'), ',', '#'), '.', ','), '#', '.'))
           AS dados_recibo
  FROM (SELECT count(*) AS itens, coalesce(sum(volumes), 0) AS volumes, coalesce(sum(peso), 0) AS peso,
               round(coalesce(sum(valor_total), 0), 2) AS total
          FROM kavro_nfe.linhas_comprovante_entrega(:id_nota_fiscal)) t
  JOIN kavro_nfe.nota_fiscal nf ON nf.id_nota_fiscal = :id_nota_fiscal
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
)";

// Q_ComprovanteRastreabilidade: for the orders of IN-list 13 of a company
// that prints it, one line per expedition batch of the orders' items that
// names its slaughter record, at the order item's price, with the customer
// of the order's invoice and the order's payment condition, by customer and
// slaughter sequence.
inline constexpr const char *ComprovanteRastreabilidade = R"(
SELECT ra.especie, ra.sequencia_abate, ra.data_abate, l.quantidade,
       l.codigo_produto || ' - ' || coalesce(pr.descricao, '') AS produto,
       l.peso, ip.preco_unitario AS valor_unitario, round(l.peso * ip.preco_unitario, 2) AS valor,
       ent.cpf_cnpj AS cnpj, ent.codigo_entidade || ' - ' || ent.nome AS cliente,
       ent.endereco || ', ' || coalesce(ent.numero, '') AS endereco,
       coalesce(ent.cidade, '') || ' - ' || coalesce(ent.uf, '') || '   CEP ' || coalesce(ent.cep, '') AS cidade_cep,
       ent.bairro, cpg.descricao AS condicao_pagamento, l.numero_pedido AS pedido,
       nf.especie || ' ' || nf.numero_documento AS documento, nf.data_emissao
  FROM kavro_ven.item_pedido_lote l
  JOIN kavro_ven.pedido p ON p.numero_pedido = l.numero_pedido
  JOIN kavro_pec.registro_abate ra ON ra.id_registro_abate = l.id_registro_abate
  LEFT JOIN kavro_ven.item_pedido ip ON ip.numero_pedido = l.numero_pedido AND ip.sequencial_item = l.sequencial_item
  LEFT JOIN kavro_ven.produto pr ON pr.codigo_produto = l.codigo_produto
  LEFT JOIN LATERAL (SELECT n.*
                       FROM kavro_nfe.nota_fiscal n
                       JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = n.sequencial_nota_saida
                      WHERE ns.numero_pedido = l.numero_pedido
                      ORDER BY n.id_nota_fiscal
                      LIMIT 1) nf ON true
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
  LEFT JOIN kavro_ven.condicao_pagamento cpg ON cpg.sequencial_condicao_pagamento = p.sequencial_condicao_pagamento
 WHERE l.numero_pedido IN (SELECT numero FROM kavro.clausula_in WHERE chave = 13)
   AND coalesce((SELECT par.imp_rastreab_comprov_entrega FROM kavro_ven.parametros par
                  WHERE par.codigo_empresa = nf.codigo_empresa), 0) = 1
 ORDER BY ent.nome, ra.sequencia_abate, l.id_item_pedido_lote
)";

// IMPRIME_RECIBO_PGTO_ENTREGA of the note's company.
inline constexpr const char *ImprimeReciboPagamento = R"(
SELECT coalesce(par.imprime_recibo_pgto_entrega, 0)
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_ven.parametros par ON par.codigo_empresa = nf.codigo_empresa
 WHERE nf.id_nota_fiscal = :id_nota_fiscal
)";

// Q_Canhotos: the NF-e of IN-list 13 of the companies the user may see, by
// shipping list, issue date and number. A note made from an order (origin
// 'A') takes the order's shipping list, agent and collection species; a note
// of any other origin takes its own.
inline constexpr const char *Canhotos = R"(
SELECT nf.id_nota_fiscal, o.romaneio, ent.cpf_cnpj AS cnpj, ent.nome AS cliente,
       nf.numero_documento, nf.serie, nf.data_emissao, nf.valor_total, nf.chave_acesso, nf.situacao,
       emp.razao_social AS nome_empresa, ns.numero_pedido AS pedido, rom.placa_veiculo AS placa,
       rep.nome AS agente, ec.descricao AS especie_cobranca,
       'SÉRIE : ' || nf.serie AS texto_serie, 'No. ' || nf.numero_documento AS texto_numero,
       upper(session_user) AS usuario
  FROM kavro_nfe.nota_fiscal nf
  LEFT JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  LEFT JOIN kavro_ven.pedido p ON p.numero_pedido = ns.numero_pedido AND coalesce(ns.origem, 'A') = 'A'
 CROSS JOIN LATERAL (SELECT coalesce(p.sequencial_romaneio, ns.sequencial_romaneio) AS romaneio,
                            coalesce(p.codigo_representante, ns.codigo_representante) AS representante,
                            coalesce(p.id_especie_cobranca, ns.id_especie_cobranca) AS especie) o
  LEFT JOIN kavro_ven.romaneio rom ON rom.sequencial_romaneio = o.romaneio
  LEFT JOIN kavro_ven.representante rep ON rep.codigo_representante = o.representante
  LEFT JOIN kavro_fin.especie_cobranca ec ON ec.id_especie_cobranca = o.especie
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
  LEFT JOIN kavro_fis.empresa emp ON emp.codigo_empresa = nf.codigo_empresa
 WHERE nf.especie = 'NFe'
   AND nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 13)
   AND nf.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)
 ORDER BY o.romaneio, nf.data_emissao, nf.numero_documento
)";

} // namespace U_eDocComprovanteSQL
