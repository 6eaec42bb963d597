#pragma once

// The look-ups of the parameters windows: a SELECT whose column aliases are
// the grid titles, the 1-based result column, the default search field and
// operator (1 "Iniciado", 2 "Finalizado", 3 "Contendo"). Returns the chosen
// row's result column, or null when cancelled.

#include "platform/db/Variant.h"

#include <QString>

#include <functional>

Variant PesquisaParametro(const QString &Sql, int Resultado, int CampoPadrao, int OperadorPadrao);

// The dialog that answers PesquisaParametro (the library's shared look-up
// dialog; tests put their own answer here).
using TPesquisaParametro = std::function<Variant(const QString &Sql, int Resultado, int CampoPadrao, int OperadorPadrao)>;
TPesquisaParametro SetPesquisaParametro(TPesquisaParametro Dialogo);
