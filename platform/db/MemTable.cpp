/*
 * Holds a table's rules on when fields may change and when it may open, leaving records and
 * navigation to the base class.
 */
#include "platform/db/MemTable.h"

MemTable::MemTable(QObject *parent) : DataSet(parent) {}

MemTable::~MemTable()
{
    // Done here because virtual calls from the base destructor no longer reach this class's
    // overrides.
    closeForDestroy();
}

Field &MemTable::AddField(const QString &name, FieldType type, int size, bool required)
{
    if (Active())
        raise(QStringLiteral("Não é possível definir campos com a tabela aberta"));
    addField(FieldSpec{name, type, size, 0});
    // The field just added is the last one.
    Field &f = Fields(FieldCount() - 1);
    f.SetRequired(required);
    return f;
}

void MemTable::ClearFields()
{
    if (Active())
        raise(QStringLiteral("Não é possível definir campos com a tabela aberta"));
    setFields({});
}

void MemTable::EmptyTable()
{
    checkActive();
    clearRecords();
}

void MemTable::openData()
{
    if (FieldCount() == 0)
        raise(QStringLiteral("A tabela não tem campos definidos"));
}
