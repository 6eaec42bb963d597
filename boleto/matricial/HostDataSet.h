#pragma once

#include <QMap>
#include <QString>

// A dataset of the host (the boleto dataset of the matrix-printed boletos):
// the procedures open it when it is closed, walk its rows and read each row
// as column name (upper case) -> value as the database's text (numbers with
// '.', dates as yyyy-mm-dd; null columns absent).
class THostDataSet
{
public:
    virtual ~THostDataSet() = default;
    virtual bool Active() const = 0;
    virtual void Open() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    virtual QMap<QString, QString> Registro() const = 0;
};
