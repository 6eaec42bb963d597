#pragma once

// Statements of the certificate / transit-guide window
// (U_RelNotaAvulsaCertificadoSanitario.h).

#include <QString>

namespace CertificadoSanitarioSQL {

// The items of the issued (situacao 'I') outgoing invoice :nota_saida
// (its sequencial_nota_saida), one row per item group, ordered by the
// description the certificate prints. %1 is the extra grouping column of a
// layout, %2 the date column of the layouts that print it. Derived columns:
// NOTAS (the number, or first " a " last), CONSIGNATARIO, DESTINO and
// ENDERECO_DESTINO ("DIVERSOS" when the least and greatest differ) and
// NATUREZA_VOLUME (the product's package for a product item, else the item's
// unit).
inline constexpr const char *ModeloRelatorio = R"(
SELECT g.*,
       CASE WHEN g.nota_ini = g.nota_fim THEN g.nota_ini::text ELSE g.nota_ini || ' a ' || g.nota_fim END AS notas,
       CASE WHEN g.consignatario_ini <> g.consignatario_fim THEN 'DIVERSOS' ELSE g.consignatario_ini END AS consignatario,
       CASE WHEN g.destino_ini <> g.destino_fim THEN 'DIVERSOS' ELSE g.destino_ini END AS destino,
       CASE WHEN g.endereco_destino_ini <> g.endereco_destino_fim THEN 'DIVERSOS' ELSE g.endereco_destino_ini END
           AS endereco_destino,
       CASE WHEN g.produto IS NOT NULL THEN g.volume2 ELSE g.volume1 END AS natureza_volume
  FROM (SELECT coalesce(nullif(trim(p.descricao_certificado), ''), i.descricao) AS descricao,
               i.unidade AS volume1,
               e.cidade || ' - ' || e.uf AS ponto_embarque,
               e.cidade,
               e.endereco || coalesce(', ' || e.numero, '') AS endereco_origem,
               e.razao_social AS remetente,
               e.razao_social AS embarcador,
               e.nome_fantasia AS marca,
               min(c.razao_social) OVER () AS consignatario_ini,
               max(c.razao_social) OVER () AS consignatario_fim,
               e.razao_social AS estabelecimento_origem,
               min(c.cidade || ' - ' || c.uf) OVER () AS destino_ini,
               max(c.cidade || ' - ' || c.uf) OVER () AS destino_fim,
               min(c.endereco || coalesce(', ' || c.numero, '')) OVER () AS endereco_destino_ini,
               max(c.endereco || coalesce(', ' || c.numero, '')) OVER () AS endereco_destino_fim,
               min(ns.nota_saida) OVER () AS nota_ini,
               max(ns.nota_saida) OVER () AS nota_fim,
               sum(i.quantidade) AS quantidade,
               sum(i.peso) AS peso,%2
               count(*) OVER () AS quantidade_total,
               sum(sum(i.peso)) OVER () AS peso_total,
               p.especie_volume AS volume2,
               e.sif,
               i.codigo_produto AS produto,
               ns.nota_saida%1
          FROM kavro_mat.nota_saida ns
          JOIN kavro_mat.item_nota_servico i ON i.sequencial_nota_saida = ns.sequencial_nota_saida
          JOIN kavro_fin.cliente c ON c.codigo_cliente = ns.codigo_cliente
          JOIN kavro_fis.empresa e ON e.codigo_empresa = ns.codigo_empresa
          LEFT JOIN kavro_ven.produto p ON p.codigo_produto = i.codigo_produto
         WHERE ns.sequencial_nota_saida = :nota_saida
           AND ns.situacao = 'I'
         GROUP BY coalesce(nullif(trim(p.descricao_certificado), ''), i.descricao), i.unidade, i.codigo_produto,
                  p.codigo_produto, e.codigo_empresa, c.codigo_cliente, ns.sequencial_nota_saida) g
 ORDER BY g.descricao, g.produto NULLS LAST, g.volume1
)";

// Q_Relatorio: with the invoice's date.
inline QString Relatorio()
{
    return QString::fromUtf8(ModeloRelatorio).arg(QString(), QStringLiteral("\n               ns.data_emissao,"));
}

// Q_RelatorioKuvest: the product code with the plant's SIF, and no date.
inline QString RelatorioKuvest()
{
    return QString::fromUtf8(ModeloRelatorio)
        .arg(QStringLiteral(",\n               i.codigo_produto || '/' || e.sif AS codigo_produto_sif"), QString());
}

// The certificate defaults of a company (Q_Parametro_Impressao).
inline constexpr const char *ParametroImpressao = R"(
SELECT coalesce(serie_certificado, 1) AS serie, coalesce(graus_certificado, 0) AS graus,
       coalesce(vias_certificado, 3) AS vias, coalesce(informar_numero_sif, 0) AS informar_numero_sif
  FROM kavro_ven.parametros
 WHERE codigo_empresa = :codigo_empresa
)";

// Whether the certificate carries the issuing company's data
// (Q_Verifica_Imprime_Dados).
inline constexpr const char *VerificaImprimeDados = R"(
SELECT coalesce(imprime_dados_certificado, 0) AS imprime_dados_certificado
  FROM kavro_ven.parametros
 WHERE codigo_empresa = :codigo_empresa
)";

inline constexpr const char *SifEmpresa = R"(
SELECT coalesce(sif, '') FROM kavro_fis.empresa WHERE codigo_empresa = :codigo_empresa
)";

// The edible flags of the invoice's products, an edible one first: the
// invoice counts as edible when any of its products is.
inline constexpr const char *ProdutoComestivel = R"(
SELECT DISTINCT coalesce(p.comestivel, 0) AS comestivel
  FROM kavro_mat.item_nota_servico i
  JOIN kavro_ven.produto p ON p.codigo_produto = i.codigo_produto
 WHERE i.sequencial_nota_saida = :nota_saida
 ORDER BY 1 DESC
)";

} // namespace CertificadoSanitarioSQL
