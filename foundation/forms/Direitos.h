#pragma once

class Query;
class DBGridColumn;

#include "foundation/TextoSQL.h"
#include "foundation/U_KAVRO.h"

// The user's rights as the database session reports them (true = forbidden).
struct DireitosUsuario {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Reads the three rights of the session on Data_Base; a failure propagates.
DireitosUsuario LeDireitosUsuario();

// The query behind a clicked title's column and the column's name as the
// server reported it; no query when the column's field is not a query's.
struct ColunaTitulo {
    Query *query = nullptr;
    QString nome;
};
ColunaTitulo ColunaDoTitulo(DBGridColumn *Column);

// The marker sort of a title click on a grid column: rewrites the SQL of the
// query behind the column and opens it again (hourglass meanwhile).
void OrdenaPorTitulo(DBGridColumn *Column, RegraMarcadorWhere Regra, const QString &Sufixo = {});
