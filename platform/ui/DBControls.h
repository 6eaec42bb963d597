#pragma once

#include "platform/db/DataSet.h"
#include "platform/ui/Controls.h"

#include <QPointer>
#include <QStringList>

class QValidator;

// Data-aware controls: each one shows one field of a dataset's current record
// and writes what the user typed back to the field when the focus leaves it
// (then the control's exit handler runs, as the windows expect). Typing puts
// the dataset in edit state; a read-only control or field never writes.
//
//     E_Nome = new DBEdit(Client(), "E_Nome", Q_Banco, "NOME");

// The link between a control and its field.
class FieldDataLink : public QObject
{
    Q_OBJECT
public:
    FieldDataLink(QObject *owner, std::function<void(DataSetChange)> refresh);
    void Bind(DataSet *dataSet, const QString &fieldName);
    DataSet *GetDataSet() const { return dataSet_; }
    const QString &DataField() const { return fieldName_; }
    // The bound field, or null when the dataset is closed or has no such field.
    Field *GetField() const;
    // Puts the dataset in edit state when it browses; true when the field
    // can take a value now.
    bool Edit();
    bool Editing() const;
    // True while the link writes to its field (its own change is not reloaded).
    bool Writing() const { return writing_; }
    void Write(const std::function<void(Field &)> &write);

private:
    QPointer<DataSet> dataSet_;
    QString fieldName_;
    std::function<void(DataSetChange)> refresh_;
    QMetaObject::Connection connection_;
    bool writing_ = false;
};

// What every data-aware control offers the framework (read-only switch,
// pending text, the field it shows).
class DataControl
{
public:
    virtual ~DataControl() = default;
    virtual FieldDataLink &DataLink() = 0;
    DataSet *GetDataSet() { return DataLink().GetDataSet(); }
    QString DataField() { return DataLink().DataField(); }
    Field *GetField() { return DataLink().GetField(); }
};

// What the text controls (edits and memos) share: the link, which keeps what
// the user typed until another record, layout or state replaces it, and the
// writing of the typed text when the focus leaves.
class DataTextControl : public DataControl
{
public:
    void Bind(DataSet *dataSet, const QString &field) { link_.Bind(dataSet, field); }
    FieldDataLink &DataLink() override { return link_; }
    // Reloads the field's text, dropping what was typed.
    virtual void Reload() = 0;

protected:
    explicit DataTextControl(QObject *owner);
    // The field's value as the control shows it.
    virtual QString FieldText(Field &field) const;
    // Stores the typed text in the field (empty text: null).
    virtual void StoreText(Field &field, const QString &text);
    // The user typed: the dataset goes to edit state (as the sender's handler).
    void Typed(QObject *sender, bool readOnly);
    // Writes the text typed since the last load when it differs from the field's.
    void CommitTyped(bool readOnly, const QString &text);

    FieldDataLink link_;
    bool typed_ = false;
};

// What the choice controls (check box, radio group, combo boxes) share: the
// link, the read-only switch and the one way a choice reaches the field.
class DataChoiceControl : public DataControl
{
public:
    FieldDataLink &DataLink() override { return link_; }
    bool ReadOnly = false;
    // Shows the field's value again.
    virtual void Reload() = 0;

protected:
    explicit DataChoiceControl(QObject *owner);
    // Runs as the sender's handler; a read-only control or field, or a
    // failed write, leaves the field alone and shows its value again.
    void WriteChoice(QObject *sender, const std::function<void(Field &)> &write);

    FieldDataLink link_;
    bool loading_ = false;
};

// What an edit of a number field takes, as typed: an optional minus, digits
// (with thousand dots), one decimal comma and at most the column's decimals,
// no more digits than the column holds; nullptr for a field that is not a
// number. The data-aware edits and the grid's cell editors use it.
QValidator *ValidadorNumerico(QObject *parent, const Field &field);

// The display format of a number field when the window gives none: the
// field's own DisplayFormat, else for a column with decimals (a numeric
// column's scale, a MemTable amount) thousands and the column's decimals in
// the Brazilian form ("#,##0.00" shows 1000 as "1.000,00", a scale of 5 1 as
// "1,00000"); empty for the others (codes and counts show plain).
QString FormatoNumericoPadrao(const Field &field);
// The field's value shown with that format (the field's text without one).
QString TextoNumerico(const Field &field, const Variant &value);

// Text edit over a field (text, number or date as the field writes it).
// When the field has an edit mask the user types through it and the field
// gets the mask's value (a required position left blank is refused).
class DBEdit : public Edit, public DataTextControl
{
    Q_OBJECT
public:
    DBEdit(QWidget *parent, const QString &name, DataSet *dataSet = nullptr, const QString &field = {});
    // Writes a text typed since the last load to the field.
    void CommitText() override;
    void Reload() override;

protected:
    void focusInEvent(QFocusEvent *e) override;
    QString FieldText(Field &field) const override;
    void StoreText(Field &field, const QString &text) override;
};

// Date edit: typed through the mask dd/mm/aaaa (MascaraData), "dd/mm/yyyy"
// from the field, blank for null; a date left half typed is refused.
class DBDateEdit : public DBEdit
{
    Q_OBJECT
public:
    static constexpr const char *MascaraData = "!99/99/9999;1;_";

    DBDateEdit(QWidget *parent, const QString &name, DataSet *dataSet = nullptr, const QString &field = {});
    void Reload() override;

protected:
    QString FieldText(Field &field) const override;
    void StoreText(Field &field, const QString &text) override;
};

// Amount edit: shows the field with DisplayFormat (default "#,##0.00") and
// reads the typed amount with the decimal comma, exactly.
class DBCurrencyEdit : public DBEdit
{
    Q_OBJECT
public:
    DBCurrencyEdit(QWidget *parent, const QString &name, DataSet *dataSet = nullptr, const QString &field = {});
    QString DisplayFormat = QStringLiteral("#,##0.00");

protected:
    QString FieldText(Field &field) const override;
    void StoreText(Field &field, const QString &text) override;
};

// Spin edit over a whole-number field (null shows as MinValue). Typing or
// the arrows put the dataset in edit state; the value reaches the field when
// the focus leaves, as with the other edits.
class DBSpinEdit : public SpinEdit, public DataTextControl
{
    Q_OBJECT
public:
    DBSpinEdit(QWidget *parent, const QString &name, DataSet *dataSet = nullptr, const QString &field = {},
               int minValue = 0, int maxValue = 9999);
    void CommitText() override;
    void Reload() override;

protected:
    QString FieldText(Field &field) const override;

private:
    bool loading_ = false;
};

class DBMemo : public Memo, public DataTextControl
{
    Q_OBJECT
public:
    DBMemo(QWidget *parent, const QString &name, DataSet *dataSet = nullptr, const QString &field = {});
    void CommitText() override;
    void Reload() override;

private:
    bool loading_ = false;
};

// Check box: the field holds ValueChecked or ValueUnchecked.
class DBCheckBox : public CheckBox, public DataChoiceControl
{
    Q_OBJECT
public:
    DBCheckBox(QWidget *parent, const QString &name, const QString &caption, DataSet *dataSet = nullptr,
               const QString &field = {}, const QString &valueChecked = QStringLiteral("S"),
               const QString &valueUnchecked = QStringLiteral("N"));
    QString ValueChecked, ValueUnchecked;
    void Reload() override;
};

// Radio group: item i stores Values[i] (or the item's text without Values).
class DBRadioGroup : public RadioGroup, public DataChoiceControl
{
    Q_OBJECT
public:
    DBRadioGroup(QWidget *parent, const QString &name, const QString &caption, const QStringList &items,
                 DataSet *dataSet = nullptr, const QString &field = {}, const QStringList &values = {});
    QStringList Values;
    void Reload() override;
};

// Combo box: item i stores Values[i] (or the item's text without Values).
class DBComboBox : public ComboBox, public DataChoiceControl
{
    Q_OBJECT
public:
    DBComboBox(QWidget *parent, const QString &name, const QStringList &items, DataSet *dataSet = nullptr,
               const QString &field = {}, const QStringList &values = {});
    QStringList Values;
    void Reload() override;
};

// Look-up combo: lists ListField of the records of ListSource and stores the
// chosen record's KeyField in the field.
class DBLookupComboBox : public ComboBox, public DataChoiceControl
{
    Q_OBJECT
public:
    DBLookupComboBox(QWidget *parent, const QString &name, DataSet *dataSet, const QString &field, DataSet *listSource,
                     const QString &keyField, const QString &listField);
    void Reload() override;

private:
    void fillList();
    QPointer<DataSet> listSource_;
    QString keyField_, listField_;
    QList<Variant> keys_;
};
