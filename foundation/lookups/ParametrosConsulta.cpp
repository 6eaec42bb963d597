/*
 * Takes a snapshot of a query's bound parameters and writes it back by name, so names the new
 * statement lacks are skipped and parameters without a value stay untouched.
 */
#include "foundation/lookups/ParametrosConsulta.h"

ParametrosSalvos SalvaParametros(Query &Origem)
{
    ParametrosSalvos r;
    for (int i = 0; i < Origem.ParamCount(); ++i) {
        Param &p = Origem.Params(i);
        if (p.Bound())
            r.push_back({p.Value(), p.Name(), p.DataType()});
    }
    return r;
}

void RestauraParametros(Query &Destino, const ParametrosSalvos &Parametros)
{
    for (const ParametroSalvo &s : Parametros)
        if (Param *p = Destino.FindParam(s.Nome)) {
            p->SetValue(s.Valor);
            p->SetDataType(s.Tipo);
        }
}
