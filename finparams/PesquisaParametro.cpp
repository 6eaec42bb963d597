#include "finparams/PesquisaParametro.h"

#include <utility>

namespace {
TPesquisaParametro &dialogo()
{
    static TPesquisaParametro d;
    return d;
}
} // namespace

Variant PesquisaParametro(const QString &Sql, int Resultado, int CampoPadrao, int OperadorPadrao)
{
    return dialogo() ? dialogo()(Sql, Resultado, CampoPadrao, OperadorPadrao) : Variant();
}

TPesquisaParametro SetPesquisaParametro(TPesquisaParametro Dialogo)
{
    return std::exchange(dialogo(), std::move(Dialogo));
}
