#pragma once

// The statements of the manager's "Documentos" button.
namespace U_eDocDocumentosSQL {

// Q_Documentos_Financeiros: the outgoing invoices of the notes of IN-list 7,
// the highest first. MARCHANT counts the orders of the invoice's shipping
// list whose agent is the customer's own entity and is paid by a
// pass-through commission ('R'); DUPLICATA is 'S' when the collection species
// of the order (else of the invoice) is a duplicata ('CA').
inline constexpr const char *DocumentosFinanceiros = R"(
SELECT ns.codigo_empresa,
       r.distribuir,
       COALESCE((SELECT COUNT(*)
                   FROM kavro_ven.pedido p2
                   JOIN kavro_fin.cliente c2 ON c2.codigo_cliente = p2.codigo_cliente
                   JOIN kavro_fin.representante rp ON rp.codigo_representante = p2.codigo_representante
                   JOIN kavro_fin.tipo_comissao tc ON tc.id_tipo_comissao = rp.id_tipo_comissao
                  WHERE p2.sequencial_romaneio = ns.sequencial_romaneio
                    AND rp.id_entidade = c2.id_entidade
                    AND tc.composicao = 'R'), 0) AS marchant,
       ns.sequencial_romaneio,
       CASE WHEN COALESCE(ecp.tipo, ecn.tipo) = 'CA' THEN 'S' ELSE 'N' END AS duplicata,
       ns.sequencial_nota_saida
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  LEFT JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio
  LEFT JOIN kavro_ven.pedido p
    ON p.sequencial_pedido = ns.sequencial_pedido
    OR (ns.sequencial_pedido IS NULL AND p.numero_pedido = ns.numero_pedido)
  LEFT JOIN kavro_fin.especie_cobranca ecp ON ecp.id_especie_cobranca = p.id_especie_cobranca
  LEFT JOIN kavro_fin.especie_cobranca ecn ON ecn.id_especie_cobranca = ns.id_especie_cobranca
 WHERE nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 7)
 ORDER BY ns.sequencial_nota_saida DESC
)";

// Q_VerificaMarchant: the orders of a shipping list whose agent has
// commission type 3.
inline constexpr const char *VerificaMarchant = R"(
SELECT COUNT(*) AS quantidade
  FROM kavro_ven.pedido p
  JOIN kavro_fin.representante rp ON rp.codigo_representante = p.codigo_representante
 WHERE p.sequencial_romaneio = :sequencial_romaneio
   AND rp.id_tipo_comissao = 3
)";

// The four duplicata statements whose text the button hands to the duplicata
// printing (sql_impressao_duplicata): each ends in an open WHERE clause over
// the invoices `nf`, to which a routine adds its own filter and order. The
// columns are those a duplicata form prints.
#define VALTRINO_DUPLICATA_CLIENTE                                                                        \
    "       c.razao_social, c.endereco || COALESCE(', ' || c.numero, '') AS endereco,\n"                  \
    "       c.cidade AS descricao, c.uf, c.cep, c.cgc, c.inscricao_estadual\n"

// Q_Impressao_Duplicata: the receivable titles of species type 'CA' tied to
// the invoice.
inline constexpr const char *ImpressaoDuplicata =
    "SELECT nf.nota_saida, nf.data_emissao, tr.valor AS valor, tr.numero_titulo, tr.data_vencimento,\n"
    "       tr.sequencial_titulo_receber,\n" VALTRINO_DUPLICATA_CLIENTE
    "  FROM kavro_mat.nota_saida nf\n"
    "  JOIN kavro_fin.relacionamento_titulo_receber rel ON rel.sequencial_nota_saida = nf.sequencial_nota_saida\n"
    "  JOIN kavro_fin.titulo_receber tr ON tr.sequencial_titulo_receber = rel.sequencial_titulo_receber\n"
    "  JOIN kavro_fin.especie_cobranca ec ON ec.id_especie_cobranca = tr.id_especie_cobranca\n"
    "  JOIN kavro_fin.cliente c ON c.codigo_cliente = tr.codigo_cliente\n"
    " WHERE ec.tipo = 'CA'\n";

// Q_Impressao_Duplicata_MetodoC: the same titles, tied to the invoice or to
// the invoice's order (the METODO_C invoicing ties them to the order).
inline constexpr const char *ImpressaoDuplicataMetodoC =
    "SELECT nf.nota_saida, nf.data_emissao, tr.valor AS valor, tr.numero_titulo, tr.data_vencimento,\n"
    "       tr.sequencial_titulo_receber,\n" VALTRINO_DUPLICATA_CLIENTE
    "  FROM kavro_mat.nota_saida nf\n"
    "  JOIN kavro_fin.relacionamento_titulo_receber rel\n"
    "    ON rel.sequencial_nota_saida = nf.sequencial_nota_saida\n"
    "    OR (rel.sequencial_nota_saida IS NULL AND rel.numero_pedido = nf.numero_pedido)\n"
    "  JOIN kavro_fin.titulo_receber tr ON tr.sequencial_titulo_receber = rel.sequencial_titulo_receber\n"
    "  JOIN kavro_fin.especie_cobranca ec ON ec.id_especie_cobranca = tr.id_especie_cobranca\n"
    "  JOIN kavro_fin.cliente c ON c.codigo_cliente = tr.codigo_cliente\n"
    " WHERE ec.tipo = 'CA'\n";

// Q_Duplicata_Marchant: one duplicata per invoice, numbered as the invoice's
// number and "-1", for the invoice's value.
inline constexpr const char *DuplicataMarchant =
    "SELECT nf.nota_saida, nf.data_emissao, nf.valor_total_nota AS valor, nf.nota_saida || '-1' AS numero_titulo,\n"
    "       nf.data_emissao AS data_vencimento,\n"
    "       (SELECT MIN(rel.sequencial_titulo_receber) FROM kavro_fin.relacionamento_titulo_receber rel\n"
    "         WHERE rel.sequencial_nota_saida = nf.sequencial_nota_saida) AS sequencial_titulo_receber,\n"
    VALTRINO_DUPLICATA_CLIENTE
    "  FROM kavro_mat.nota_saida nf\n"
    "  JOIN kavro_fin.cliente c ON c.codigo_cliente = nf.codigo_cliente\n"
    " WHERE 1 = 1\n";

// Q_DuplicataSemTitulo: duplicatas made from the invoices themselves, one per
// instalment of the order's payment term, due at the invoice's date plus the
// instalment's days; the invoice's value shared evenly.
inline constexpr const char *DuplicataSemTitulo =
    "SELECT nf.nota_saida, nf.data_emissao,\n"
    "       ROUND(nf.valor_total_nota / COUNT(*) OVER (PARTITION BY nf.sequencial_nota_saida), 2) AS valor,\n"
    "       nf.nota_saida || '-' || ROW_NUMBER() OVER (PARTITION BY nf.sequencial_nota_saida ORDER BY pc.dias)\n"
    "           AS numero_titulo,\n"
    "       nf.data_emissao + COALESCE(pc.dias, 0)::integer AS data_vencimento,\n"
    "       NULL::numeric AS sequencial_titulo_receber,\n" VALTRINO_DUPLICATA_CLIENTE
    "  FROM kavro_mat.nota_saida nf\n"
    "  JOIN kavro_fin.cliente c ON c.codigo_cliente = nf.codigo_cliente\n"
    "  LEFT JOIN kavro_ven.pedido p ON p.numero_pedido = nf.numero_pedido\n"
    "  LEFT JOIN kavro_ven.parcela_condicao pc ON pc.sequencial_condicao_pagamento = p.sequencial_condicao_pagamento\n"
    " WHERE 1 = 1\n";

#undef VALTRINO_DUPLICATA_CLIENTE

// QVoucher: the credit vouchers of the returns whose inbound note is the
// NF-e :ID_NOTAFISCAL and has not used its voucher yet, with the outgoing
// note returned.
inline constexpr const char *Voucher = R"(
SELECT b.id_boletim_ocorrencia_dev, ne.nota_entrada, ne.data_emissao, ne.valor_total,
       e.nome AS cliente, ns.nota_saida, ns.data_emissao AS data_nota_saida
  FROM kavro_ven.boletim_ocorrencia_dev b
  JOIN kavro_mat.nota_entrada ne ON ne.sequencial_nota_entrada = b.sequencial_nota_entrada
  JOIN kavro_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
  LEFT JOIN kavro_ven.entidade e ON e.id_entidade = ne.id_entidade
  LEFT JOIN kavro_mat.nota_saida ns ON ns.sequencial_pedido = b.sequencial_pedido
 WHERE b.opcao_devolucao = 'C'
   AND COALESCE(ne.voucher_utilizado, 0) = 0
   AND nf.id_nota_fiscal = :ID_NOTAFISCAL
 ORDER BY b.id_boletim_ocorrencia_dev
)";

// Q_Relatorio: the invoices not cancelled of the customers of the shipping
// lists of IN-list 14 whose delivery stub has not come back after the
// company's days, when the company asks for the report.
inline constexpr const char *CanhotosPendentes = R"(
SELECT ns.codigo_empresa, ns.nota_saida, ns.data_emissao, ns.data_saida, ns.valor_total_nota,
       c.codigo_cliente, c.razao_social,
       rp.codigo_representante, rp.razao_social AS representante,
       CURRENT_USER AS usuario
  FROM kavro_mat.nota_saida ns
  JOIN kavro_fin.cliente c ON c.codigo_cliente = ns.codigo_cliente
  JOIN kavro_ven.parametros pv ON pv.codigo_empresa = ns.codigo_empresa
  LEFT JOIN kavro_mat.nota_saida_canhoto nc ON nc.sequencial_nota_saida = ns.sequencial_nota_saida
  LEFT JOIN kavro_ven.pedido p ON p.numero_pedido = ns.numero_pedido
  LEFT JOIN kavro_fin.representante rp ON rp.codigo_representante = p.codigo_representante
 WHERE ns.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)
   AND COALESCE(ns.situacao, ' ') <> 'C'
   AND pv.imprime_canhoto_pendente_fat = 1
   AND ns.data_saida <= kavro.sysdate()::date - COALESCE(pv.canhoto_pendente_dias, 0)::integer
   AND NULLIF(TRIM(nc.numero_canhoto), '') IS NULL
   AND ns.codigo_cliente IN (SELECT nr.codigo_cliente
                               FROM kavro_mat.nota_saida nr
                              WHERE nr.sequencial_romaneio IN (SELECT numero FROM kavro.clausula_in WHERE chave = 14))
 ORDER BY c.razao_social, ns.data_saida, ns.nota_saida
)";

} // namespace U_eDocDocumentosSQL
