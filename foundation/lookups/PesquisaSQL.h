#pragma once

// The global look-up dialog (TF_PesquisaGlobal) opened over a statement, for
// the windows' search buttons.

#include "platform/db/Variant.h"

#include <QString>

#include <functional>

class Query;

// Opens the look-up over Sql, its parameters bound by Binds (when given);
// the chosen row's column Resultado (1-based) is returned, searched by word
// when PorPalavra. Null when nothing is chosen or the dialog is not there.
Variant PesquisaSQL(const QString &Sql, int Resultado, bool PorPalavra, const std::function<void(Query &)> &Binds = {});
