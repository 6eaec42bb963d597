/*
 * Holds the parts of the window bases that touch the database: the user's insert, update and
 * delete bans, sorting by a clicked column title, and the update flags of dataset fields. A title
 * click runs from CliqueTitulo through OrdenaPorTitulo, which finds the query behind the column,
 * rewrites its SQL and opens it again.
 */
#include "foundation/forms/Direitos.h"
#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"

#include <memory>

namespace {

// COALESCE turns a null answer into 0, which the caller reads as no ban.
const char *const SQL_DIREITOS = R"(SELECT COALESCE(kavro.pkg_kavro__get_no_insert(), 0) NO_INSERT,
       COALESCE(kavro.pkg_kavro__get_no_update(), 0) NO_UPDATE,
       COALESCE(kavro.pkg_kavro__get_no_delete(), 0) NO_DELETE
  FROM DUAL)";

} // namespace

DireitosUsuario LeDireitosUsuario()
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(SQL_DIREITOS));
    q.Open();
    // Only 1 forbids; 0, null and any other value allow.
    return {q.FieldByName(QStringLiteral("NO_INSERT")).AsInteger() == 1,
            q.FieldByName(QStringLiteral("NO_UPDATE")).AsInteger() == 1,
            q.FieldByName(QStringLiteral("NO_DELETE")).AsInteger() == 1};
}

// Returns an empty result for a null column, a column without a field, or a field whose owner is
// not a Query; OrdenaPorTitulo then leaves the grid as it is.
ColunaTitulo ColunaDoTitulo(DBGridColumn *Column)
{
    Field *campo = Column ? Column->GetField() : nullptr;
    auto *q = campo ? dynamic_cast<Query *>(&campo->Owner()) : nullptr;
    if (!q)
        return {};
    return {q, NomeColunaServidor(*campo)};
}

void OrdenaPorTitulo(DBGridColumn *Column, RegraMarcadorWhere Regra, const QString &Sufixo)
{
    HourglassCursor cursor;
    const auto [q, nome] = ColunaDoTitulo(Column);
    if (!q)
        return;
    q->SQL.Assign(OrdenaPorMarcadores(q->SQL.Lines(), nome, Regra, Sufixo));
    q->Open();
}

void TF_Consult_Form5::CliqueTitulo(DBGridColumn *Column)
{
    OrdenaPorTitulo(Column, RegraMarcadorWhere::SemOrderBy);
}

void TCF_Global_Form7::SetFlagField(DataSet *DataSet, const QStringList &Field, UpdateFlags Flags)
{
    for (const QString &nome : Field) {
        ::Field &f = DataSet->FieldByName(nome);
        f.SetProviderFlags(Flags);
        f.SetRequired(false);
    }
}

void TCF_Global_Form7::SetFlagKey(DataSet *DataSet, const QStringList &Keys)
{
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        ::Field &f = DataSet->Fields(i);
        // Flags are added or removed singly, so others such as pfHidden survive. The match is
        // exact: the key "ID" does not select a field "Id", which then loses pfInWhere.
        if (Keys.contains(f.FieldName(), Qt::CaseSensitive))
            f.SetProviderFlags(f.ProviderFlags() | pfInUpdate | pfInWhere | pfInKey);
        else
            f.SetProviderFlags(f.ProviderFlags() & ~unsigned(pfInWhere));
    }
}
