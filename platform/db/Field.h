#pragma once

#include "platform/db/Variant.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class DataSet;

// Kind of a field, from the column's database type (Query) or as declared
// (MemTable):
//   String    char, varchar, name, uuid, json ...   Memo      text
//   Integer   smallint, integer                     LargeInt  bigint
//   Float     real, double precision                Numeric   numeric (exact)
//   Currency  a MemTable amount                     Boolean   boolean
//   Date      date    Time  time    DateTime  timestamp (with or without zone)
//   Blob      bytea
// DataSet: a field that holds a dataset of its own, its nested records
// (NestedDataSet); its value in the record is always null.
enum class FieldType { Unknown, String, Memo, Integer, LargeInt, Float, Numeric, Currency, Boolean, Date, Time, DateTime, Blob, DataSet };

// The field holds a number: Integer, LargeInt, Float, Numeric or Currency.
constexpr bool IsNumericFieldType(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Float || t == FieldType::Numeric ||
           t == FieldType::Currency;
}

// How a field takes part in generated update statements (kept for the windows
// that set them; the update statements of this layer are written by hand).
enum ProviderFlag : unsigned { pfInUpdate = 1, pfInWhere = 2, pfInKey = 4, pfHidden = 8 };

// One column of a dataset. A Field always reads and writes the dataset's
// current record:
//
//     q.FieldByName("VALOR_BRUTO").AsCurrency();
//     q.Edit();
//     q.FieldByName("SITUACAO").SetAsString("E");
//     q.Post();
//
// Getters on a null value give 0, "", false, the zero date or empty bytes;
// IsNull() tells null apart. Text follows the product's conversions (see
// Variant.h): AsString of a numeric 1234.50 is "1234,5", of a date "17/12/2026".
// AsCurrency of a numeric reads the decimal text exactly (more than four
// decimals round half to even); AsInteger of a decimal rounds half to even.
// A text that does not convert throws EConvertError.
//
// Setters need the dataset in edit or insert state (EDatabaseError otherwise);
// the value is kept in the field's own type (SetAsString("12,5") on a numeric
// field stores 12.5). OnChange runs after every set.
//
// A Field object lives as long as its dataset; re-opening a Query keeps the Field
// objects of the columns that come back under the same name, so pointers,
// display settings and handlers survive a re-open.
class Field
{
public:
    Field(DataSet &owner, QString name, FieldType type, int size = 0);

    const QString &FieldName() const { return name_; }
    FieldType DataType() const { return type_; }
    int Size() const { return size_; }   // declared length of a text column, 0 when unlimited
    // Declared digits of a numeric column and how many of them follow the
    // decimal point (0 and 0 when the column declares none).
    int Precision() const { return precision_; }
    int Scale() const { return scale_; }
    int Index() const { return index_; } // position among the dataset's fields
    DataSet &Owner() const { return *owner_; }

    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    std::int64_t AsLargeInt() const;
    double AsFloat() const;
    ::Currency AsCurrency() const;
    ::DateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const; // a blob's bytes; other kinds give their text in UTF-8
    Variant Value() const;
    // The value the record had when it was read or last saved (what :OLD_ binds).
    Variant OldValue() const;
    // While its record is inserted: the value it held once the insert's own
    // handlers (OnNewRecord, AfterInsert) had run, the record's defaults;
    // otherwise OldValue().
    Variant InitialValue() const;

    void SetAsString(const QString &v);
    void SetAsInteger(int v);
    void SetAsLargeInt(std::int64_t v);
    void SetAsFloat(double v);
    void SetAsCurrency(::Currency v);
    void SetAsDateTime(::DateTime v);
    void SetAsBoolean(bool v);
    void SetAsBytes(const QByteArray &v);
    void SetValue(const Variant &v);
    void Clear(); // set null

    // Display settings read by grids, edits and reports.
    QString DisplayLabel() const { return label_.isEmpty() ? name_ : label_; }
    void SetDisplayLabel(const QString &label) { label_ = label; }
    const QString &DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString &format) { displayFormat_ = format; }
    // The edit mask data-aware edits type this field through, in the product's
    // syntax (platform/types/EditMask.h); empty: none. Values set by code are
    // stored as given.
    const QString &EditMask() const { return editMask_; }
    void SetEditMask(const QString &mask) { editMask_ = mask; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    int DisplayWidth() const { return displayWidth_; }
    void SetDisplayWidth(int width) { displayWidth_ = width; }
    // Required: Post refuses a null value. ReadOnly: setters refuse.
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    unsigned ProviderFlags() const { return providerFlags_; }
    void SetProviderFlags(unsigned flags) { providerFlags_ = flags; }
    // Where the value comes from, as free text the readers of the field
    // interpret (empty unless set).
    const QString &Origin() const { return origin_; }
    void SetOrigin(const QString &origin) { origin_ = origin; }
    // The records of a DataSet field (not owned; nullptr for other fields
    // and until set).
    DataSet *NestedDataSet() const { return nested_; }
    void SetNestedDataSet(DataSet *nested) { nested_ = nested; }

    std::function<void(Field &)> OnChange;

    // The column's database type number (0 for a MemTable field).
    unsigned TypeOid() const { return oid_; }

private:
    friend class DataSet;
    friend class Query;
    Variant convertForStore(const Variant &v) const;

    DataSet *owner_;
    QString name_;
    FieldType type_;
    int size_;
    int index_ = -1;
    unsigned oid_ = 0;
    int precision_ = 0, scale_ = 0;
    QString label_, displayFormat_, editMask_, origin_;
    DataSet *nested_ = nullptr;
    bool visible_ = true, required_ = false, readOnly_ = false;
    int displayWidth_ = 0;
    unsigned providerFlags_ = pfInUpdate | pfInWhere;
};
