#pragma once

// The statements of the manager's CT-e row (U_eDocCTe.cpp). IN-list 15
// holds the CT-e handed to the window, 1 the selected ones.

// Q_Cte: the closed CT-e of IN-list 15 with the issuer, the category's
// manual flag, the carrier's insurance registration and the descriptions;
// a row is ticked when it is in 'P' or 'D' and not typed by hand.
inline constexpr const char *SqlCTe = R"(
SELECT CASE WHEN c.situacao IN ('P', 'D') AND COALESCE(cat.documento_manual, 0) <> 1 THEN 1 ELSE 0 END AS sel,
       c.id_cte, c.id_cte AS id_nota_fiscal, c.codigo_empresa, c.serie, c.numero_documento, c.situacao, c.chave_acesso,
       c.forma_emissao, c.tipo_cte, c.data_emissao, c.fechado,
       kavro.so_numero(em.cpf_cnpj) AS cnpj, em.nome,
       COALESCE(cat.documento_manual, 0) AS documento_manual,
       seg.numero_averbacao,
       CASE seg.situacao_averbacao WHEN 'A' THEN 'Aut' WHEN 'P' THEN 'Proc' WHEN 'C' THEN 'Canc' END AS situacao_averbacao,
       substr(kavro_fis.pkg_cte__descricao_situacao(c.situacao), 1, 100) AS situacao_nota,
       substr(kavro_fis.pkg_cte__descricao_forma_emissao(c.forma_emissao), 1, 100) AS modo,
       CASE c.tipo_cte WHEN 0 THEN 'Normal' WHEN 1 THEN 'Complemento de Valores' WHEN 2 THEN 'Anulação de Valores'
                       WHEN 3 THEN 'Substitutivo' END AS descricao_tipo_cte,
       c.numero_protocolo || ' - ' || to_char(c.data_autorizacao, 'DD/MM/YYYY HH24:MI:SS') AS protocolo,
       c.numero_protocolo_cancelamento || ' - ' || to_char(c.data_cancelamento, 'DD/MM/YYYY HH24:MI:SS') AS protocolo_cancelamento,
       COALESCE(c.valor_prestacao_servico_total, 0) AS valor_prest_servico_total,
       COALESCE(c.valor_prestacao_servico_total, 0) AS valor_prestacao_servico_total,
       c.valor_total_carga,
       c.valor_prestacao_servico_total AS valor_total,
       'CTe' AS especie, c.documento_emitido_fora_sistema
  FROM kavro_fis.cte c
  LEFT JOIN kavro_ven.entidade em ON em.id_entidade = c.emitente_id_entidade
  LEFT JOIN kavro_fis.categoria_cte cat ON cat.id_categoria_cte = c.id_categoria_cte
  LEFT JOIN LATERAL (SELECT s.numero_averbacao, s.situacao_averbacao FROM kavro_fis.cte_seguro s
                      WHERE s.id_cte = c.id_cte AND s.responsavel_seguro = 4
                      ORDER BY s.id_cte_seguro LIMIT 1) seg ON true
 WHERE c.id_cte IN (SELECT numero FROM kavro.clausula_in WHERE chave = 15)
   AND c.fechado = 1
 ORDER BY c.numero_documento
)";

// Q_CTeSelecionado: the selected CT-e with their parties, the taker's
// entity and what the other actions read; `impressa` 1 when the CT-e's
// freight letter has been issued (has a row in its issue log).
inline constexpr const char *SqlCTeSelecionado = R"(
SELECT c.id_cte, c.id_cte AS id_nota_fiscal, c.serie, c.tipo_cte, c.numero_documento, c.situacao, c.chave_acesso, c.fechado,
       c.codigo_empresa,
       kavro_fis.pkg_cte__descricao_situacao(c.situacao) AS descricao_situacao,
       kavro_fis.pkg_cte__descricao_forma_emissao(c.forma_emissao) AS modo,
       c.remetente_id_entidade, rem.nome AS remetente_razao_social,
       c.expedidor_id_entidade, exp.nome AS expedidor_razao_social,
       c.recebedor_id_entidade, rec.nome AS recebedor_razao_social,
       c.destinatario_id_entidade, des.nome AS destinatario_razao_social,
       c.tomador_id_entidade, tom.nome AS tomador_razao_social,
       c.forma_emissao, c.tomador_papel,
       em.nome AS nome_empresa, em.cidade || '-' || em.uf AS cidade_uf,
       kavro_fis.id_entidade_papel_cte(c.id_cte, c.tomador_papel) AS id_entidade_email,
       c.id_nota_fiscal AS id_nota_fiscal_saida, c.emitente_id_entidade, c.sequencial_carta_frete,
       COALESCE(cat.documento_manual, 0) AS documento_manual,
       CASE WHEN EXISTS (SELECT 1 FROM kavro_fis.cte_carta_frete cf
                           JOIN kavro_fis.cte_carta_frete_emissao e ON e.id_cte_carta_frete = cf.sequencial_carta_frete
                          WHERE cf.id_cte = c.id_cte) THEN 1 ELSE 0 END AS impressa,
       c.cte_importado_terceiro, c.documento_emitido_fora_sistema
  FROM kavro_fis.cte c
  LEFT JOIN kavro_ven.entidade em ON em.id_entidade = c.emitente_id_entidade
  LEFT JOIN kavro_ven.entidade rem ON rem.id_entidade = c.remetente_id_entidade
  LEFT JOIN kavro_ven.entidade exp ON exp.id_entidade = c.expedidor_id_entidade
  LEFT JOIN kavro_ven.entidade rec ON rec.id_entidade = c.recebedor_id_entidade
  LEFT JOIN kavro_ven.entidade des ON des.id_entidade = c.destinatario_id_entidade
  LEFT JOIN kavro_ven.entidade tom ON tom.id_entidade = c.tomador_id_entidade
  LEFT JOIN kavro_fis.categoria_cte cat ON cat.id_categoria_cte = c.id_categoria_cte
 WHERE c.id_cte IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)
 ORDER BY c.numero_documento
)";

// Q_email: the billing addresses of an entity.
inline constexpr const char *SqlEmailEntidade = R"(
SELECT DISTINCT trim(m.email) AS email
  FROM kavro_ven.entidade_email m
 WHERE m.id_entidade = :id_entidade
   AND m.tipo_mail = 'FA'
   AND trim(m.email) <> ''
 ORDER BY 1
)";

// The outgoing invoice of a CT-e, through its trip order: its number and
// situation (none without a linked invoice).
inline constexpr const char *SqlNFeDoCTe = R"(
SELECT c.numero_documento AS numero_cte, nf.numero_documento AS numero_nfe, nf.situacao
  FROM kavro_fis.cte c
  LEFT JOIN kavro_fis.cte_viagem_pedido p ON p.id_cte_viagem_pedido = c.id_cte_viagem_pedido
  LEFT JOIN kavro_nfe.nota_fiscal nf ON nf.sequencial_nota_saida = p.sequencial_nota_saida
 WHERE c.id_cte = :id_cte
 ORDER BY nf.id_nota_fiscal
 LIMIT 1
)";

// Q_CtePendenteAverbacaoSeguro: the cancelled CT-e whose registration is
// still to be cancelled: their first own-insurance row (lowest id) among the
// pending ones with a stored registration reply, of an insurer that sends
// pending registrations, issued no more than its number of days from today.
inline constexpr const char *SqlCtePendenteAverbacaoSeguro = R"(
SELECT c.id_cte
  FROM kavro_fis.cte c
  JOIN LATERAL (SELECT s.id_seguradora FROM kavro_fis.cte_seguro s
                 WHERE s.id_cte = c.id_cte
                   AND s.responsavel_seguro = 4
                   AND s.situacao_averbacao = 'P'
                   AND s.xml_retorno_averbacao <> ''
                 ORDER BY s.id_cte_seguro
                 LIMIT 1) pendente ON true
  JOIN kavro_fis.seguradora seg ON seg.id_seguradora = pendente.id_seguradora
 WHERE c.situacao = 'C'
   AND seg.bo_enviar_averbacao_pendente = 1
   AND abs(kavro.sysdate()::date - c.data_emissao::date) <= seg.numero_dia_envio
 ORDER BY c.id_cte
)";
