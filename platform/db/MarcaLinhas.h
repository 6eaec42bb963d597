#pragma once

#include "platform/db/DataSet.h"

#include <QString>

// What a "Todos / Nenhum / Inverter" button does to a list's tick column.
enum class Marcacao { Desmarca, Marca, Inverte };

// Sets the tick column `Marca` (1 ticked, 0 not) of the first `Limite` rows of
// `Lista`, in the order the list shows them (every row when Limite < 0). The
// rows are found again by `Chave` before each change, so a list ordered by the
// tick column still sees each row once. Inverting ticks what is not 1 (null
// too). The grids are told once, at the end; the current row is left where the
// last change put it, for the caller to place.
void MarcaLinhas(DataSet &Lista, const QString &Chave, const QString &Marca, Marcacao Como, qsizetype Limite = -1);
