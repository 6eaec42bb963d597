/*
 * Wraps a Query that it owns behind a small interface of text and records. The caller sets the
 * SQL, then the parameters, opens, and walks the rows with First, Next and Eof, taking each one
 * through Registro. Parameters are bound as text, and Registro turns the current row into field
 * values without moving the cursor.
 */
#include "foundation/QueryHospedeira.h"

#include "platform/db/Query.h"
#include "platform/types/Format.h"

QueryHospedeira::QueryHospedeira(Database &database) : query_(std::make_unique<Query>(database)) {}

QueryHospedeira::~QueryHospedeira() = default;

QString QueryHospedeira::SQL() const
{
    return query_->SQL->Text();
}

void QueryHospedeira::SetSQL(const QString &sql)
{
    // Add appends, so the previous statement has to be cleared first.
    query_->SQL->Clear();
    query_->SQL->Add(sql);
}

void QueryHospedeira::SetParametro(const QString &nome, const QString &valor)
{
    query_->ParamByName(nome).SetAsString(valor);
}

void QueryHospedeira::Open()
{
    query_->Open();
}

void QueryHospedeira::Close()
{
    query_->Close();
}

void QueryHospedeira::First()
{
    query_->First();
}

void QueryHospedeira::Next()
{
    query_->Next();
}

bool QueryHospedeira::Eof() const
{
    return query_->Eof();
}

RegistroDados QueryHospedeira::Registro() const
{
    RegistroDados r;
    for (int i = 0; i < query_->FieldCount(); ++i) {
        const Field &f = query_->Fields(i);
        // Null fields are left out of the record, not set to an empty text.
        if (f.IsNull())
            continue;
        switch (f.DataType()) {
        // Dates get a fixed year-first form, so 5 March 2024 is "2024-03-05"; in the date-time
        // format "nn" stands for minutes, as "mm" is the month.
        case FieldType::Date: r.set(f.FieldName(), FormatDateTime(QStringLiteral("yyyy-mm-dd"), f.AsDateTime())); break;
        case FieldType::DateTime:
            r.set(f.FieldName(), FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), f.AsDateTime()));
            break;
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Float:
        case FieldType::Numeric:
        case FieldType::Currency: r.set(f.FieldName(), f.Value().toDatabaseNumber()); break;
        default: r.set(f.FieldName(), f.AsString()); break;
        }
    }
    return r;
}
