#pragma once

// The public operations of the fiscal document manager ("Gerenciador e-Doc")
// as a caller outside the library reaches them: one export per entry of the
// window (ex_edoc_nfe, ex_edoc_ordem_compra, ex_edoc_romaneio, ex_edoc_cte, ex_edoc_nfse, ex_edoc_mdfe, ex_edoc_viagem), each of the
// kind TipoExportacao::GerenciadorEdoc. The export creates the window, hands
// it the documents, shows it modally, frees it when the user closes it and
// fills the result.
//
//   ex_edoc_nfe           ids[0]: the note (KAVRO_NFE.NOTA_FISCAL.ID_NOTA_FISCAL)
//   ex_edoc_ordem_compra  ids[0]: the livestock purchase order
//   ex_edoc_romaneio      ids[0..quantidade-1]: the shipping lists
//   ex_edoc_cte           ids[0..quantidade-1]: the CT-e (KAVRO_FIS.CTE.ID_CTE)
//   ex_edoc_nfse          ids[0..quantidade-1]: the service invoices (KAVRO_NFE.NOTA_FISCAL.ID_NOTA_FISCAL)
//   ex_edoc_mdfe          ids[0..quantidade-1]: the MDF-e (KAVRO_FIS.MDFE.ID_MDFE)
//   ex_edoc_viagem        ids[0..quantidade-1]: the trips (KAVRO_FIS.CTE_VIAGEM.ID_CTE_VIAGEM)
//
// A note that cannot be managed is told to the user and the window is not
// shown (id_nota stays 0). Nothing in this header belongs to a subsystem.

struct ResultadoGerenciadorEdoc {
    int id_nota = 0;                   // ex_edoc_nfe: the note as it stood when the window closed
    char situacao[2] = {};             // its situation letter (D, P, A, C, G)
    char descricao_situacao[101] = {}; // its situation's description, UTF-8
};

// The export's signature is GerenciadorEdocExportProc (Exportacoes.h):
// (const double *ids, int quantidade, ResultadoGerenciadorEdoc *resultado).

// The values of the host's --edoc option and the export each one calls.
inline constexpr const char *PREFIXO_EXPORTACAO_EDOC = "ex_edoc_";
