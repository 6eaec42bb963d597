#pragma once

#include "platform/db/Query.h"

#include <vector>

// The parameters of a query kept across a change of its SQL text: value,
// name and kind, put back by name into the new statement.
struct ParametroSalvo {
    Variant Valor;
    QString Nome;
    ParamType Tipo = ParamType::Unknown;
};
using ParametrosSalvos = std::vector<ParametroSalvo>;

ParametrosSalvos SalvaParametros(Query &Origem);
// Each saved value into the parameter of the same name, when there is one.
void RestauraParametros(Query &Destino, const ParametrosSalvos &Parametros);
