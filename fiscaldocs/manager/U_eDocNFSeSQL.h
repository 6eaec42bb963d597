#pragma once

// The statements of the manager's NFS-e row.
namespace U_eDocNFSeSQL {

// Another invoice of the company with the same RPS number and series (and
// kind): the gateway keeps one RPS per number, so the send is refused.
inline constexpr const char *RpsEmUso = R"(
SELECT o.id_nota_fiscal, nf.numero_documento, nf.serie
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_nfe.nota_fiscal o
    ON o.codigo_empresa = nf.codigo_empresa
   AND o.numero_documento = nf.numero_documento
   AND o.serie IS NOT DISTINCT FROM nf.serie
   AND o.especie IS NOT DISTINCT FROM nf.especie
   AND o.id_nota_fiscal <> nf.id_nota_fiscal
 WHERE nf.id_nota_fiscal = :id_nota
 ORDER BY o.id_nota_fiscal
 LIMIT 1
)";

// The service invoices of IN-list :chave, ticked when they may be sent or
// resolved. One row per invoice: its first receivable title stands for them.
inline constexpr const char *NFSe = R"(
SELECT CASE WHEN nf.situacao IN ('P', 'D') THEN 1 ELSE 0 END AS sel,
       COALESCE(mdl.codigo, cmdl.codigo, nf.modelo) AS modelo,
       nf.especie, nf.serie, nf.numero_documento,
       substr(kavro_nfe.descricao_situacao(nf.situacao), 1, 100) AS situacao_nota,
       substr(kavro_nfe.descricao_forma_emissao(nf.forma_emissao), 1, 100) AS modo,
       nf.categoria, nf.id_entidade_dest, ent.codigo_entidade AS codigo_entidade_dest, ent.nome AS nome_dest,
       nf.data_emissao, nf.data_saida_entrada, nf.valor_total,
       nf.usuario_criacao || ' ' || to_char(nf.data_criacao, 'DD/MM/YYYY') AS criacao,
       nf.id_nota_fiscal, nf.chave_acesso, nf.situacao, nf.codigo_empresa, nf.tipo_documento, nf.forma_emissao,
       ns.sequencial_nota_saida, nf.usuario_criacao, tr.sequencial_titulo_receber, CAST('' AS varchar) AS linha_digitavel
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  LEFT JOIN kavro_ven.categoria_pedido cat ON cat.sequencial_categoria_pedido = nf.categoria
  LEFT JOIN kavro_fis.modelo_documento_efd mdl ON mdl.id_modelo_documento_efd = nf.id_modelo_documento_efd
  LEFT JOIN kavro_fis.modelo_documento_efd cmdl ON cmdl.id_modelo_documento_efd = cat.id_modelo_documento_efd
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
  LEFT JOIN LATERAL (SELECT min(r.sequencial_titulo_receber) AS sequencial_titulo_receber
                       FROM kavro_fin.relacionamento_titulo_receber r
                      WHERE r.sequencial_nota_saida = nf.sequencial_nota_saida) tr ON true
 WHERE nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = :chave)
 ORDER BY nf.especie, nf.serie, nf.numero_documento
)";

} // namespace U_eDocNFSeSQL
