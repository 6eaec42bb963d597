#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"

// The first column of the first row of a statement, as text.
inline QString consultaTexto(Database &db, const QString &sql)
{
    Query q(db);
    q.SQL->SetText(sql);
    q.Open();
    return q.Fields(0).AsString();
}
