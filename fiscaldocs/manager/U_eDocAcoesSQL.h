#pragma once

// The statements of the note actions (U_eDocAcoesNFe.cpp) and of the
// observations window (U_eDocObservacao.h).
namespace U_eDocAcoesSQL {

// Q_Observacoes: the observations of a note, inbound ("ne") or outgoing
// ("ns"), by the note's id, of an MDF-e ("mdf", its additional information)
// by the MDF-e's id, or of a CT-e ("ct") by its id; the other ids are null.
inline constexpr const char *Observacoes = R"(
SELECT 'ne'::varchar AS tipo, ne.id_nota_fiscal AS id, ne.observacoes_adicionais::varchar AS observacoes
  FROM kavro_mat.nota_entrada ne
 WHERE ne.id_nota_fiscal = :id_nota_fiscal
UNION ALL
SELECT 'ns'::varchar, nf.id_nota_fiscal, ns.observacoes_corpo::varchar
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
 WHERE nf.id_nota_fiscal = :id_nota_fiscal
UNION ALL
SELECT 'mdf'::varchar, m.id_mdfe, m.informacao_complementar::varchar
  FROM kavro_fis.mdfe m
 WHERE m.id_mdfe = :id_mdfe
UNION ALL
SELECT 'ct'::varchar, c.id_cte, c.observacoes_gerais::varchar
  FROM kavro_fis.cte c
 WHERE c.id_cte = :id_cte
)";

inline constexpr const char *ObservacaoSaida = R"(
UPDATE kavro_mat.nota_saida
   SET observacoes_corpo = :observacoes
 WHERE sequencial_nota_saida = (SELECT sequencial_nota_saida FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = :id)
)";

inline constexpr const char *ObservacaoEntrada =
    "UPDATE kavro_mat.nota_entrada SET observacoes_adicionais = :observacoes WHERE id_nota_fiscal = :id";

inline constexpr const char *ObservacaoCTe = "UPDATE kavro_fis.cte SET observacoes_gerais = :observacoes WHERE id_cte = :id";

// A note's outgoing invoice with a billed order (a failed look-up: none).
inline constexpr const char *PedidoFaturado = R"(
SELECT coalesce(ns.sequencial_pedido_faturado, 0)
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
 WHERE nf.id_nota_fiscal = :id_nota_fiscal
)";

inline constexpr const char *DesfazerFaturamento =
    "SELECT kavro_ven.pkg_nota_saida__desfazer_faturamento(:seq_romaneio, :sequencial_pedido)";

// Q_VerificaControle: the retained ICMS-ST control rows of an outgoing invoice.
inline constexpr const char *ControleICMSST = R"(
SELECT sequencial_nota_saida FROM kavro_ven.controle_icmsst_retido WHERE sequencial_nota_saida = :P_NOTA_SAIDA
)";

} // namespace U_eDocAcoesSQL
