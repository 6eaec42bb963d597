#pragma once

// The look-up fields of the customer window, one entry per coded column: a
// code edit bound to the customer row, its search button (F3 in the edit
// presses it while it is enabled) and the check run when the edit is left,
// which fills the description shown beside it. Only the code is stored; an
// unknown code leaves an empty description and is saved as typed (the save
// resolves or refuses the codes).
//
// A tab adds its members here, one row each; the window builds the edit, the
// button and the handlers from the row (TF_Entidade2_Cliente::CampoPesquisa).

#include <QString>

#include <vector>

// The shared look-up dialog a search opens.
enum class DialogoPesquisa {
    Global,  // TF_PesquisaGlobal: the statement's :wordsearch is the typed word
    Global5, // TF_PesquisaGlobal5: column, operator and word chosen by the user
};

// What leaving the edit does beyond the plain description.
enum class SaidaPesquisa {
    Descricao,      // the description of the code (empty when none)
    Rota,           // the route's city, state and kilometres; an unknown route warns
    LayoutEtiqueta, // an unknown or inactive label layout is refused
    LayoutArquivo,  // an unknown, inactive or non-shipping file layout is refused and cleared
};

// The tab a member sits on.
enum class AbaPesquisa { DadosPessoais, Preferencias };

struct PesquisaCliente {
    AbaPesquisa Aba;
    const char *Edit;            // the code edit's name
    const char *Botao;           // its search button's name
    const char *Rotulo;          // the caption of the row
    const char *Coluna;          // the code column of the customer row
    const char *ColunaDescricao; // the description column (a column of the window's query)
    DialogoPesquisa Dialogo;
    const char *Candidatos;      // the search's SELECT; its aliases are the grid's titles
    int Resultado;               // result column (1-based)
    int CampoPadrao;             // default search column (TF_PesquisaGlobal5)
    int OperadorPadrao;          // default operator (TF_PesquisaGlobal5)
    // The description of a code: Tabela.CampoDescricao of the row whose Chave is the code.
    const char *Tabela;
    const char *CampoDescricao;
    const char *Chave;
    SaidaPesquisa Saida = SaidaPesquisa::Descricao;
    // Leaving the edit empty also empties the description.
    bool LimpaVazio = false;
};

// The members of the "Dados pessoais" and "Preferências" tabs.
const std::vector<PesquisaCliente> &PesquisasCliente();
// The member of a code column; nullptr when it has none.
const PesquisaCliente *PesquisaClienteDaColuna(const QString &Coluna);

// The route's description as the database builds it (city - UF - Km Rota n);
// null when the route does not exist.
inline const char *const DescricaoRota = R"(SELECT /*PRG#4358*/ CD.DESCRICAO || ' - ' || CD.UF || ' - ' || 'Km Rota ' || CR.KM_ROTA AS DESCRICAO
  FROM KAVRO_FIN.CIDADE_REGIAO CR
  JOIN KAVRO_FIN.CIDADE CD ON CD.ID_CIDADE = CR.ID_CIDADE
 WHERE CR.ID_CIDADE_REGIAO = :ID)";

// A shipping file layout: 'A' inactive, 'B' active but not for shipping.
inline const char *const SituacaoLayoutArquivo = R"(SELECT /*PRG#4358*/ CASE WHEN COALESCE(ATIVO, 0) = 0 THEN 'A'
            WHEN COALESCE(EXPEDICAO, 0) = 0 THEN 'B' END AS SITUACAO
  FROM KAVRO_VEN.LAYOUT_ARQUIVO_EXP_REC
 WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :ID)";
