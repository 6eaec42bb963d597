#pragma once

#include "host_api/RegistroDados.h"

#include <QString>

// A query component of a host window whose statement a library replaces and
// opens (the duplicata and observation queries of the invoicing window). It
// runs in the host's session, which the library shares; parameters are
// written ":name" in the statement and bound by name as text.
class TQueryHospedeiro
{
public:
    virtual ~TQueryHospedeiro() = default;
    virtual QString SQL() const = 0;
    virtual void SetSQL(const QString &sql) = 0;
    virtual void SetParametro(const QString &nome, const QString &valor) = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    // The current row, values as the database's text.
    virtual RegistroDados Registro() const = 0;
};
