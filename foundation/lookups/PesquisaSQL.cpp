/*
 * Reuses the one shared look-up form: its query is closed before the text changes, and Binds runs
 * after, since the parameters come from the new statement.
 */
#include "foundation/lookups/PesquisaSQL.h"

#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Query.h"

Variant PesquisaSQL(const QString &Sql, int Resultado, bool PorPalavra, const std::function<void(Query &)> &Binds)
{
    if (!TF_PesquisaGlobal)
        return {};
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(Sql);
    if (Binds)
        Binds(*TF_PesquisaGlobal->Query);
    TF_PesquisaGlobal->ResultField = Resultado;
    TF_PesquisaGlobal->WordSearch = PorPalavra;
    return TF_PesquisaGlobal->Open();
}
