/*
 * Ties form controls to one field of a dataset's current record. Each control owns a
 * FieldDataLink, which turns the dataset's change signals into calls of the control's Reload.
 * Edits, spin edits and memos mark themselves typed, put the dataset in edit state and write only
 * when CommitText is called; check boxes, radio groups and combos write at the moment of the
 * choice. Flags keep the two directions apart: writing_ silences the link during its own write,
 * typed_ protects pending text from a reload, and loading_ keeps a reload from passing for user
 * input.
 */
#include "platform/ui/DBControls.h"

#include "platform/types/EditMask.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QAbstractButton>
#include <QValidator>

FieldDataLink::FieldDataLink(QObject *owner, std::function<void(DataSetChange)> refresh)
    : QObject(owner), refresh_(std::move(refresh))
{
}

void FieldDataLink::Bind(DataSet *dataSet, const QString &fieldName)
{
    // Without this a rebound control would go on refreshing from the dataset it left.
    if (connection_)
        disconnect(connection_);
    dataSet_ = dataSet;
    fieldName_ = fieldName;
    if (dataSet)
        connection_ = connect(dataSet, &DataSet::changed, this, [this](DataSetChange change, Field *field) {
            // Holds for other fields too: whatever the dataset signals during Write leaves this
            // control as it is.
            if (writing_)
                return;
            // A Record change that names no field passes this test and stays a Record change, so
            // text being typed survives it while the dataset is editing.
            if (change == DataSetChange::Record && field && field != GetField())
                return;
            // A value written into the control's own field (a look-up's pick,
            // a handler) replaces what was typed there, as reloaded data does.
            if (change == DataSetChange::Record && field)
                change = DataSetChange::Data;
            refresh_(change);
        });
    // The first load. Layout also replaces typed text, so binding to another field drops what was
    // pending for the old one.
    refresh_(DataSetChange::Layout);
}

Field *FieldDataLink::GetField() const
{
    // The QPointer turns null when the dataset is destroyed, so a control that outlives its
    // dataset finds no field here and shows blank on its next reload.
    if (!dataSet_ || !dataSet_->Active() || fieldName_.isEmpty())
        return nullptr;
    return dataSet_->FindField(fieldName_);
}

bool FieldDataLink::Editing() const
{
    return dataSet_ && (dataSet_->State() == DataSetState::Edit || dataSet_->State() == DataSetState::Insert);
}

bool FieldDataLink::Edit()
{
    // A field found here also proves that dataSet_ is set, which the lines below rely on.
    Field *f = GetField();
    if (!f || f->ReadOnly())
        return false;
    // Only a browsing dataset is switched. One already in Insert stays there, and one in some
    // other state makes the result false.
    if (dataSet_->State() == DataSetState::Browse)
        dataSet_->Edit();
    return Editing();
}

void FieldDataLink::Write(const std::function<void(Field &)> &write)
{
    Field *f = GetField();
    if (!f)
        return;
    // The flag has to fall on both ways out. Left set after a refused value, it would make the
    // link ignore the dataset's later changes.
    writing_ = true;
    try {
        write(*f);
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
}

namespace {
// A change that replaces what the control shows even while the user types:
// another record, another layout, reverted data, or the end of editing.
bool replacesTyping(DataSetChange change, const FieldDataLink &link)
{
    // What remains is a change such as another field's Record event during editing. Leaving the
    // edit state counts as replacing, so typed text gives way to the stored value once the dataset
    // is back to browsing.
    return change == DataSetChange::Scroll || change == DataSetChange::Layout || change == DataSetChange::Data
           || !link.Editing();
}
} // namespace

// Reload is pure virtual here, so the callback must not run during this constructor. It first runs
// from Bind, which the derived classes call in their constructor bodies.
DataTextControl::DataTextControl(QObject *owner)
    : link_(owner, [this](DataSetChange change) {
          if (typed_ && !replacesTyping(change, link_))
              return;
          Reload();
      })
{
}

QString DataTextControl::FieldText(Field &field) const
{
    return field.AsString();
}

void DataTextControl::StoreText(Field &field, const QString &text)
{
    if (text.isEmpty())
        field.Clear();
    else
        field.SetAsString(text);
}

void DataTextControl::Typed(QObject *sender, bool readOnly)
{
    // Set before the dataset is asked to edit: if that switch signals a change, the callback finds
    // typed_ set and keeps the new keystroke instead of reloading over it.
    typed_ = true;
    Application::RunHandler(sender, [this, readOnly] {
        if (!readOnly && !link_.Editing())
            link_.Edit();
    });
}

void DataTextControl::CommitTyped(bool readOnly, const QString &text)
{
    if (!typed_)
        return;
    // Cleared ahead of the early returns below, so text that cannot be written, or that equals the
    // field's, is not tried again at the next commit.
    typed_ = false;
    Field *f = link_.GetField();
    if (!f || readOnly || !link_.Edit())
        return;
    // Compares in display form, so a rounded display does not overwrite the stored value: a field
    // of 1.2345 shown as 1,23 keeps its four decimals if the user ends up with 1,23 again.
    if (text == FieldText(*f))
        return;
    try {
        // The link ignores its own write, so the control goes on showing the text as typed until a
        // later change reloads it.
        link_.Write([&](Field &field) { StoreText(field, text); });
    } catch (...) {
        // The text the field refused stays pending: the next exit or save
        // tries it again instead of saving the field's old value.
        typed_ = true;
        throw;
    }
}

DBEdit::DBEdit(QWidget *parent, const QString &name, DataSet *dataSet, const QString &field)
    : Edit(parent, name), DataTextControl(this)
{
    // textEdited comes only from the user, not from setText, so Reload needs no loading flag here.
    connect(this, &QLineEdit::textEdited, this, [this] { Typed(this, isReadOnly()); });
    link_.Bind(dataSet, field);
}

namespace {

// The digits before and after the comma a field's column holds, or {-1, -1}
// for a field that is not a number.
std::pair<int, int> DigitosDoCampo(const Field &f)
{
    // A declared precision wins over the type: precision 10 with scale 2 gives 8 digits before the
    // comma and 2 after.
    if (f.Precision() > 0)
        return {f.Precision() - f.Scale(), f.Scale()};
    switch (f.DataType()) {
    case FieldType::Integer:
        return {10, 0};
    // The largest 64-bit integer has 19 digits, but not every 19-digit number fits; 18 digits
    // always do.
    case FieldType::LargeInt:
        return {18, 0};
    case FieldType::Currency:
    case FieldType::Numeric:
        // A currency amount: what the 64-bit ten-thousandths hold.
        return {14, 4};
    default:
        return {-1, -1};
    }
}

} // namespace

QString FormatoNumericoPadrao(const Field &field)
{
    if (!field.DisplayFormat().isEmpty())
        return field.DisplayFormat();
    if (field.DataType() == FieldType::Currency)
        return QStringLiteral("#,##0.00");
    // The scale sets the count of zeros: 3 gives "#,##0.000". A Numeric field of scale 0 falls
    // through to the empty format and shows plain.
    if (field.DataType() == FieldType::Numeric && field.Scale() > 0)
        return QStringLiteral("#,##0.") + QString(field.Scale(), u'0');
    return {};
}

QString TextoNumerico(const Field &field, const Variant &value)
{
    if (value.isNull())
        return {};
    const QString formato = FormatoNumericoPadrao(field);
    if (formato.isEmpty())
        return value.toString();
    if (field.DataType() == FieldType::Numeric || field.DataType() == FieldType::Currency)
        return FormatCurr(formato, value.toCurrency());
    // Reached only by other types that carry a DisplayFormat of their own, since the default for
    // them is empty.
    return FormatFloat(formato, value.toDouble());
}

QValidator *ValidadorNumerico(QObject *parent, const Field &field)
{
    const auto [inteiros, decimais] = DigitosDoCampo(field);
    return inteiros >= 0 ? new NumeroDaColuna(parent, inteiros, decimais) : nullptr;
}

void DBEdit::Reload()
{
    // The mask is set first because the validator, the text and the length limit below all depend
    // on whether there is one.
    Field *f = link_.GetField();
    SetEditMask(f ? f->EditMask() : QString());
    // A number column takes only what it can hold; a text through a mask has the mask.
    const auto [inteiros, decimais] = f && EditMask().isEmpty() ? DigitosDoCampo(*f) : std::pair{-1, -1};
    auto *atual = findChild<NumeroDaColuna *>(QString(), Qt::FindDirectChildrenOnly);
    // Reload runs at every scroll, so a validator with the same limits is kept. An outdated one is
    // detached before it is deleted, and a validator from elsewhere is not cleared here.
    if (!atual || !atual->Limita(inteiros, decimais)) {
        if (validator() == atual)
            setValidator(nullptr);
        delete atual;
        if (inteiros >= 0)
            setValidator(new NumeroDaColuna(this, inteiros, decimais));
    }
    setText(f ? FieldText(*f) : QString());
    if (f && f->Size() > 0 && (f->DataType() == FieldType::String) && EditMask().isEmpty())
        setMaxLength(f->Size());
    // A text wider than the edit shows its start, not its end.
    if (fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 8)
        setCursorPosition(0);
    // What is shown now came from the field, so there is nothing to commit.
    typed_ = false;
}

void DBEdit::focusInEvent(QFocusEvent *e)
{
    // The base class goes first so that the test below sees the selection it leaves.
    Edit::focusInEvent(e);
    // A record shows its text from the start; the focus that comes without a
    // click (which places the cursor) or a selection (Tab selects all) takes
    // up typing at the end.
    if (e->reason() != Qt::MouseFocusReason && !hasSelectedText())
        end(false);
}

void DBEdit::CommitText()
{
    // Under a mask both this text and FieldText are in the mask's edit form, so CommitTyped
    // compares like with like.
    CommitTyped(isReadOnly(), EditMask().isEmpty() ? text() : EditText());
}

QString DBEdit::FieldText(Field &field) const
{
    if (EditMask().isEmpty())
        return DigitosDoCampo(field).first >= 0 ? TextoNumerico(field, field.Value()) : DataTextControl::FieldText(field);
    // The leading :: picks the mask class; inside DBEdit the plain name means the edit's own mask
    // property.
    return ::EditMask(EditMask()).EditText(field.AsString());
}

void DBEdit::StoreText(Field &field, const QString &text)
{
    QString t = EditMask().isEmpty() ? text : ::EditMask(EditMask()).Value(text);
    // A number shows with thousand separators; the typed one may carry them too.
    if (EditMask().isEmpty() && DigitosDoCampo(field).first >= 0)
        t.remove(DefaultFormatSettings().ThousandSeparator);
    DataTextControl::StoreText(field, t);
}

DBDateEdit::DBDateEdit(QWidget *parent, const QString &name, DataSet *dataSet, const QString &field)
    : DBEdit(parent, name, dataSet, field)
{
    // While DBEdit's constructor ran, its Bind could only reach DBEdit's own Reload and FieldText.
    // This call loads the field again with the date versions.
    Reload();
}

void DBDateEdit::Reload()
{
    DBEdit::Reload();
    // The date is typed through dd/mm/aaaa unless the field brings a mask of its own.
    if (EditMask().isEmpty()) {
        // DBEdit::Reload has just reset the mask to the field's empty one, so the date mask goes
        // back on at each reload, and the text is set again to pass through it.
        SetEditMask(QString::fromLatin1(MascaraData));
        Field *f = link_.GetField();
        setText(f ? FieldText(*f) : QString());
    }
}

QString DBDateEdit::FieldText(Field &field) const
{
    // A time of day is not shown. As CommitTyped compares this text, retyping the same date leaves
    // the stored time alone.
    return field.IsNull() ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy"), field.AsDateTime());
}

void DBDateEdit::StoreText(Field &field, const QString &text)
{
    // Through the mask an untouched date reads "__/__/____": no date.
    const QString data = (EditMask().isEmpty() ? text : ::EditMask(EditMask()).Value(text)).trimmed();
    if (data.isEmpty())
        field.Clear();
    else
        field.SetAsDateTime(StrToDate(data));
}

DBCurrencyEdit::DBCurrencyEdit(QWidget *parent, const QString &name, DataSet *dataSet, const QString &field)
    : DBEdit(parent, name, dataSet, field)
{
    setAlignment(Qt::AlignRight);
    // Needed for the same reason as in DBDateEdit; DisplayFormat, too, gets its value only after
    // DBEdit's constructor ends. A format assigned later shows at the next Reload.
    Reload();
}

QString DBCurrencyEdit::FieldText(Field &field) const
{
    return field.IsNull() ? QString() : FormatCurr(DisplayFormat, field.AsCurrency());
}

void DBCurrencyEdit::StoreText(Field &field, const QString &text)
{
    QString t = text.trimmed();
    // The shown amount carries thousand separators; the typed one may too.
    t.remove(DefaultFormatSettings().ThousandSeparator);
    if (t.isEmpty())
        field.Clear();
    else
        field.SetAsCurrency(StrToCurr(t));
}

DBSpinEdit::DBSpinEdit(QWidget *parent, const QString &name, DataSet *dataSet, const QString &field, int minValue,
                       int maxValue)
    : SpinEdit(parent, name, minValue, maxValue), DataTextControl(this)
{
    connect(this, &QSpinBox::valueChanged, this, [this] {
        // valueChanged also fires for the setValue in Reload, which must not put the dataset in
        // edit state.
        if (!loading_)
            Typed(this, isReadOnly());
    });
    link_.Bind(dataSet, field);
}

void DBSpinEdit::Reload()
{
    loading_ = true;
    Field *f = link_.GetField();
    // QSpinBox clamps to its range, so a stored value outside it shows as the nearest limit;
    // showing it writes nothing.
    setValue(f && !f->IsNull() ? f->AsInteger() : minimum());
    loading_ = false;
    typed_ = false;
}

QString DBSpinEdit::FieldText(Field &field) const
{
    // Null gives an empty text, unlike the minimum the box shows. With a minimum of 0, stepping a
    // null field up to 1 and back to 0 therefore stores 0.
    return field.IsNull() ? QString() : QString::number(field.AsInteger());
}

// interpretText can raise valueChanged and so set typed_; it has to come before CommitTyped tests
// that flag and before value() is read.
void DBSpinEdit::CommitText()
{
    // The text being typed counts, as it shows, before the box took it.
    interpretText();
    CommitTyped(isReadOnly(), QString::number(value()));
}

DBMemo::DBMemo(QWidget *parent, const QString &name, DataSet *dataSet, const QString &field)
    : Memo(parent, name), DataTextControl(this)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged fires for setPlainText as well, hence the guard during Reload.
        if (!loading_)
            Typed(this, isReadOnly());
    });
    link_.Bind(dataSet, field);
}

void DBMemo::Reload()
{
    loading_ = true;
    Field *f = link_.GetField();
    setPlainText(f ? f->AsString() : QString());
    loading_ = false;
    typed_ = false;
}

void DBMemo::CommitText()
{
    CommitTyped(isReadOnly(), toPlainText());
}

// A choice is written at once, so there is no pending input to protect and any change reloads.
DataChoiceControl::DataChoiceControl(QObject *owner) : link_(owner, [this](DataSetChange) { Reload(); }) {}

void DataChoiceControl::WriteChoice(QObject *sender, const std::function<void(Field &)> &write)
{
    const bool ok = Application::RunHandler(sender, [&] {
        // Abort leaves the handler before the write and makes RunHandler report failure, the same
        // path a refused value takes.
        if (ReadOnly || !link_.Edit())
            throw Abort();
        link_.Write(write);
    });
    // The widget already shows the new choice when this runs, so a failure has to put the field's
    // value back on screen.
    if (!ok)
        Reload();
}

DBCheckBox::DBCheckBox(QWidget *parent, const QString &name, const QString &caption, DataSet *dataSet,
                       const QString &field, const QString &valueChecked, const QString &valueUnchecked)
    : CheckBox(parent, name, caption), DataChoiceControl(this), ValueChecked(valueChecked),
      ValueUnchecked(valueUnchecked)
{
    // toggled comes before clicked, so the field holds the new value when
    // the click handler runs.
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_)
            WriteChoice(this, [&](Field &f) { f.SetAsString(on ? ValueChecked : ValueUnchecked); });
    });
    link_.Bind(dataSet, field);
}

void DBCheckBox::Reload()
{
    loading_ = true;
    Field *f = link_.GetField();
    // Null and any value other than ValueChecked show as unchecked. Case is ignored here: with the
    // default "S", a stored "s" shows checked.
    setChecked(f && !f->IsNull() && f->AsString().compare(ValueChecked, Qt::CaseInsensitive) == 0);
    loading_ = false;
}

DBRadioGroup::DBRadioGroup(QWidget *parent, const QString &name, const QString &caption, const QStringList &items,
                           DataSet *dataSet, const QString &field, const QStringList &values)
    : RadioGroup(parent, name, caption, items), DataChoiceControl(this), Values(values)
{
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // One pick toggles two buttons, the old one off and the new one on; only the second is a
        // choice.
        if (loading_ || !on)
            return;
        // With Values {"A", "B"} item 1 stores "B"; with no Values it stores its own text.
        const QString v = id < Values.size() ? Values[id] : items_.value(id);
        WriteChoice(this, [&](Field &f) { f.SetAsString(v); });
    });
    link_.Bind(dataSet, field);
}

void DBRadioGroup::Reload()
{
    loading_ = true;
    Field *f = link_.GetField();
    int index = -1;
    if (f && !f->IsNull()) {
        const QStringList &keys = Values.isEmpty() ? items_ : Values;
        // An exact match, case included. A null or unknown value leaves -1, which selects no item.
        index = keys.indexOf(f->AsString());
    }
    SetItemIndex(index);
    loading_ = false;
}

DBComboBox::DBComboBox(QWidget *parent, const QString &name, const QStringList &items, DataSet *dataSet,
                       const QString &field, const QStringList &values)
    : ComboBox(parent, name, items), DataChoiceControl(this), Values(values)
{
    // activated comes only from a user's pick, not from setCurrentIndex, so no loading_ test is
    // needed.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString v = index < Values.size() ? Values[index] : itemText(index);
        WriteChoice(this, [&](Field &f) { f.SetAsString(v); });
    });
    link_.Bind(dataSet, field);
}

void DBComboBox::Reload()
{
    loading_ = true;
    Field *f = link_.GetField();
    int index = -1;
    if (f && !f->IsNull()) {
        if (Values.isEmpty())
            index = findText(f->AsString());
        else
            index = Values.indexOf(f->AsString());
    }
    setCurrentIndex(index);
    loading_ = false;
}

DBLookupComboBox::DBLookupComboBox(QWidget *parent, const QString &name, DataSet *dataSet, const QString &field,
                                   DataSet *listSource, const QString &keyField, const QString &listField)
    : ComboBox(parent, name), DataChoiceControl(this), listSource_(listSource), keyField_(keyField),
      listField_(listField)
{
    if (listSource)
        connect(listSource, &DataSet::changed, this, [this](DataSetChange change, Field *) {
            // fillList moves through this same dataset, so signals raised by the walk must not
            // start another fill.
            if (loading_)
                return;
            // Scrolling the list source, or a change to one of its records, does not rebuild the
            // list.
            if (change == DataSetChange::Layout || change == DataSetChange::Data) {
                fillList();
                Reload();
            }
        });
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= keys_.size()) {
            Reload();
            return;
        }
        // A copy, because handlers run by the write may refill the list and empty keys_.
        const Variant key = keys_[index];
        WriteChoice(this, [&](Field &f) { f.SetValue(key); });
    });
    // Comes before Bind, whose first Reload looks the field's value up in keys_.
    fillList();
    link_.Bind(dataSet, field);
}

// Keeps keys_ and the items in step: keys_[i] belongs to item i. QComboBox selects the first item
// added to an empty list, so a Reload has to follow to show the field's own value.
void DBLookupComboBox::fillList()
{
    loading_ = true;
    clear();
    keys_.clear();
    if (listSource_ && listSource_->Active()) {
        // Walks the list without moving its current record for anyone watching.
        const Bookmark here = listSource_->GetBookmark();
        listSource_->DisableControls();
        for (listSource_->First(); !listSource_->Eof(); listSource_->Next()) {
            keys_.append(listSource_->FieldByName(keyField_).Value());
            addItem(listSource_->FieldByName(listField_).AsString());
        }
        // An empty list may give no bookmark and a record may be gone; the dataset then stays
        // where the walk ended.
        if (!here.isNull() && listSource_->BookmarkValid(here))
            listSource_->GotoBookmark(here);
        // Still under loading_, so a signal sent on enabling does not start a second fill.
        listSource_->EnableControls();
    }
    loading_ = false;
}

void DBLookupComboBox::Reload()
{
    loading_ = true;
    Field *f = link_.GetField();
    int index = -1;
    if (f && !f->IsNull()) {
        const QString key = f->AsString();
        for (int i = 0; i < keys_.size(); ++i)
            if (keys_[i].toString() == key) {
                // The first of duplicate keys wins. A value missing from the list leaves the combo
                // blank and the field unchanged.
                index = i;
                break;
            }
    }
    setCurrentIndex(index);
    loading_ = false;
}

