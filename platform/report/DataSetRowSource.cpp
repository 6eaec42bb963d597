/*
 * Lets a report walk a dataset and read its fields as QVariants. The report calls first(), then
 * value() and next() until eof(); the calls pass straight to the dataset, which keeps the
 * position.
 */
#include "platform/report/DataSetRowSource.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/types/EditMask.h"

void DataSetRowSource::first()
{
    // A closed dataset is opened here and stays open after the report.
    if (!dataSet_.Active())
        dataSet_.Open();
    dataSet_.First();
}

void DataSetRowSource::next()
{
    dataSet_.Next();
}

bool DataSetRowSource::eof() const
{
    // Active() is asked first, so a closed dataset counts as ended without being asked for its
    // rows.
    return !dataSet_.Active() || dataSet_.IsEmpty() || dataSet_.Eof();
}

QVariant DataSetRowSource::value(const QString &field) const
{
    return fieldValue(dataSet_.FieldByName(field));
}

QVariant DataSetRowSource::fieldValue(const Field &field)
{
    // Tested before the type, so a null of any type becomes an invalid QVariant rather than 0 or
    // an empty text.
    if (field.IsNull())
        return {};
    switch (field.DataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QVariant::fromValue<qlonglong>(field.AsLargeInt());
    case FieldType::Float:
    case FieldType::Numeric:
        return field.AsFloat();
    case FieldType::Currency:
        return QVariant::fromValue(field.AsCurrency());
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return QVariant::fromValue(field.AsDateTime());
    case FieldType::Boolean:
        return field.AsBoolean();
    case FieldType::Blob:
        return field.AsBytes();
    default:
        // A text with an edit mask prints as the mask shows it.
        return field.EditMask().isEmpty() ? field.AsString() : FormatMaskText(field.EditMask(), field.AsString());
    }
}
