#pragma once

// The look-ups of the parameters windows, through the library's shared
// look-up dialog TF_PesquisaGlobal5 with its search panel: a SELECT whose
// column aliases are the grid titles, the 1-based result column, the default
// search field and operator (1 "Iniciado", 2 "Finalizado", 3 "Contendo").
// Returns the chosen row's result column, or null when cancelled.

#include "platform/db/Variant.h"

#include <QString>

Variant PesquisaParametro(const QString &Sql, int Resultado, int CampoPadrao, int OperadorPadrao);
