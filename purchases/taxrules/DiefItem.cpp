/*
 * Selects the DIEF ST codes by the CFOP's direction and scope and by whether the ICMS ST value is
 * positive or zero.
 */
#include "purchases/taxrules/DiefItem.h"

namespace taxrules {

ConfiguracaoDief configurarDief(const QString &Operacao, const QString &LocalOperacao, double ValorImposto)
{
    ConfiguracaoDief C;
    C.ListaHabilitada = LocalOperacao != QStringLiteral("EI");
    C.LimpaOperacao = !C.ListaHabilitada;
    if (Operacao != QStringLiteral("E"))
        return C; // nothing, not even the blank row
    C.LinhaEmBranco = true;
    const bool Dentro = LocalOperacao == QStringLiteral("DE");
    const bool Fora = LocalOperacao == QStringLiteral("FE");
    // A negative value or another scope matches no branch and leaves just the blank row.
    if ((Dentro || Fora) && ValorImposto > 0)
        C.Codigos = {1};
    else if (Dentro && ValorImposto == 0)
        C.Codigos = {3, 4, 5};
    else if (Fora && ValorImposto == 0)
        C.Codigos = {2, 3, 4, 5};
    return C;
}

} // namespace taxrules
