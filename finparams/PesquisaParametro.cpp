/*
 * Opens the shared look-up dialog with pgWordSearch, or returns an empty Variant when the dialog
 * does not exist.
 */
#include "finparams/PesquisaParametro.h"

#include "foundation/lookups/C_PesquisaGlobal.h"

Variant PesquisaParametro(const QString &Sql, int Resultado, int CampoPadrao, int OperadorPadrao)
{
    if (!TF_PesquisaGlobal5)
        return Variant();
    return TF_PesquisaGlobal5->Open(Sql, Resultado, CampoPadrao, OperadorPadrao, pgWordSearch);
}
