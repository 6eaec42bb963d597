#pragma once

#include "platform/report/Report.h"

class DataSet;
class Field;

// The rows of a dataset of the database layer (a Query or a MemTable) for a
// report. The report walks the dataset itself: its current record moves.
class DataSetRowSource : public ReportRowSource
{
public:
    explicit DataSetRowSource(DataSet &dataSet) : dataSet_(dataSet) {}

    void first() override;
    void next() override;
    bool eof() const override;
    // The field's value as the report formats it (amounts as Currency, dates
    // as DateTime); an unknown field name throws.
    QVariant value(const QString &field) const override;

    static QVariant fieldValue(const Field &field);

private:
    DataSet &dataSet_;
};
