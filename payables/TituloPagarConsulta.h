#pragma once

// How the payables list query is composed before each opening, without
// windows: which optional blocks the status flags, the user, the company and
// the search switch on, how the search text is prepared and how the search
// block's comparison takes the chosen operator.

#include "foundation/PesquisaLista.h"

#include <QString>
#include <QStringList>

#include <vector>

// Every optional block of the list query: the status blocks, the user,
// company and return blocks, and the search blocks "CRITERIO-00" to "-13".
const QStringList &BlocosTituloPagar();

// What chooses the blocks of an opening.
struct FiltroTituloPagar {
    // 'S' or 'N' (anything else, unset included, counts as not 'S'/'N').
    QString Aberto, Liquidado, Vencido;
    double Chave = 0;
    double Empresa = 0;
    int RetornoPagfor = 0;
    // The user has no employee row allowing him every title.
    bool SomenteTitulosProprios = false;
    // The search field's item (0 to 13); -1 without search text.
    int ItemPesquisa = -1;
};

// The blocks switched on, in the order the opening switches them.
QStringList BlocosAtivos(const FiltroTituloPagar &F);

// The search fields of ComboBox1, in item order.
const std::vector<CampoPesquisa> &CamposPesquisa();
