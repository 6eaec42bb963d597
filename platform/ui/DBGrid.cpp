/*
 * Shows a dataset as a table with editable cells, a strip of band captions above it and a strip of
 * totals below. DataSetModel answers the view by reading stored records through RecordReader, but
 * takes the current record from its fields, so pending edits show. Edits travel back through the
 * delegate into setData, which moves the dataset to the row and sets the field; leaving the row
 * posts it. The dataset's changed signal drives the refresh and the view's current cell drives the
 * dataset's record number, with syncing_ keeping the two directions from feeding each other.
 */
#include "platform/ui/DBGrid.h"

#include <QBrush>

#include "platform/types/EditMask.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Reads a record's cell without making it current: a grid that scrolled the
// dataset to paint a cell would run the window's scroll handlers for every
// row it draws. The dataset keeps these readers for its subclasses; naming
// them through a subclass is the sanctioned way to reach them.
struct RecordReader : DataSet {
    // The readers index the record list directly, without a range check: row counts from 0 and
    // must lie below the record count.
    static Variant value(const DataSet &ds, int row, const Field &field)
    {
        return RecordReader::cellToVariant(field, cell(ds, row, field));
    }
    // A record's cell tested for null, and read as an amount (null: none),
    // without making a Variant of the server's text: a footer reads these
    // for every record of the list.
    static bool isNull(const DataSet &ds, int row, const Field &field)
    {
        // A cell comes either as a Variant or as raw text. Without a Variant, a null raw pointer
        // is what marks the null value, so a raw text of length 0 still counts as a value.
        const CellRef c = cell(ds, row, field);
        const Variant *v = c.variant();
        return v ? v->isNull() : !c.raw;
    }
    static std::optional<Currency> amount(const DataSet &ds, int row, const Field &field)
    {
        const CellRef c = cell(ds, row, field);
        if (const Variant *v = c.variant())
            return v->isNull() ? std::nullopt : std::optional<Currency>(v->toCurrency());
        if (!c.raw)
            return std::nullopt;
        // The text of these two types is parsed straight into a Currency; the remaining types go
        // through the same conversion as value() and then toCurrency().
        if (field.DataType() == FieldType::Numeric || field.DataType() == FieldType::Currency)
            return Currency::fromString(QString::fromLatin1(c.raw, c.len));
        return RecordReader::cellToVariant(field, c).toCurrency();
    }
    // The bookmark holds the record's id, not its place in the list.
    static Bookmark bookmark(const DataSet &ds, int row)
    {
        // A member pointer named through this subclass passes the protected access check yet has
        // the type of a DataSet member, so it can be applied to a DataSet that is not a
        // RecordReader. The const_cast serves only to call rows(); nothing is changed through it.
        auto rows = &RecordReader::rows;
        return Bookmark{(const_cast<DataSet &>(ds).*rows)()[size_t(row)].id};
    }

private:
    static CellRef cell(const DataSet &ds, int row, const Field &field)
    {
        auto rows = &RecordReader::rows;
        auto cellAt = &RecordReader::cellAt;
        auto &all = (const_cast<DataSet &>(ds).*rows)();
        return (ds.*cellAt)(all[size_t(row)], field.Index());
    }
};

// The widest text the first rows of a model's column show, in pixels; a
// long list is not read through for its widths.
int LarguraDosTextos(const QAbstractItemModel &model, int coluna, const QFontMetrics &fm)
{
    // At most 200 rows are measured, so a longer text in row 201 does not widen the column.
    const int linhas = std::min(model.rowCount(), 200);
    int largura = 0;
    // data() without a role asks for the display text, so formats and masks count in the width.
    for (int r = 0; r < linhas; ++r)
        largura = std::max(largura, fm.horizontalAdvance(model.index(r, coluna).data().toString()));
    return largura;
}

// Time counts as a date here because it is formatted by FormatDateTime too; RefreshLayout leaves
// it out again when it reserves room for a whole date.
bool isDate(FieldType t)
{
    return t == FieldType::Date || t == FieldType::DateTime || t == FieldType::Time;
}

// A field that is not Boolean is ticked only when its text equals ValueChecked exactly: with "S"
// as the checked value, "s" shows unticked. Null shows unticked as well.
bool ticked(const DBGridColumn &column, const Field &field, const Variant &value)
{
    if (value.isNull())
        return false;
    return field.DataType() == FieldType::Boolean ? value.toBool() : value.toString() == column.ValueChecked;
}

// The grid's cells: the colours of OnCellColors when the grid has them, and
// the editor of a column with a pick list (a drop-down list of its values).
class PickListDelegate : public QStyledItemDelegate
{
public:
    // The grid becomes the QObject parent and so deletes the delegate; setItemDelegate does not
    // take ownership.
    PickListDelegate(DBGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!grid_->OnCellColors) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        // The handler is called while painting, with the row's number, and the dataset stays where
        // it is. A handler that reads the dataset's current fields would colour each row by the
        // current record.
        const CellColors cores = grid_->OnCellColors(index.row(), grid_->Model()->ColumnAt(index.column()), selected);
        // The option arrives const, so a copy is filled with the index's text, font, alignment and
        // check state before the colours are changed.
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        // With the selected state left on, the style would paint its highlight over the colour
        // filled in here.
        if (cores.Background.isValid()) {
            // The cell's own colours replace the selection's.
            o.state &= ~QStyle::State_Selected;
            painter->fillRect(option.rect, cores.Background);
        }
        if (cores.Text.isValid()) {
            // Both palette roles are set because a cell given only a text colour keeps its
            // selected state, and the style then draws its text with HighlightedText.
            o.palette.setColor(QPalette::Text, cores.Text);
            o.palette.setColor(QPalette::HighlightedText, cores.Text);
        }
        const QWidget *w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        DBGridColumn *c = grid_->Model()->ColumnAt(index.column());
        // A column without a pick list gets the standard editor for its value.
        if (!c || c->PickList.isEmpty()) {
            QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
            // A number cell takes only what its column holds, as the edits do.
            auto *linha = qobject_cast<QLineEdit *>(editor);
            // GetField is null while the dataset is closed, and a null validator leaves the editor
            // without a restriction.
            if (const Field *f = c ? c->GetField() : nullptr; linha && f)
                if (QValidator *v = ValidadorNumerico(linha, *f))
                    linha->setValidator(v);
            return editor;
        }
        auto *combo = new QComboBox(parent);
        combo->addItems(c->PickList);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The lookup uses the plain value of EditRole, not the formatted text, and is
        // case-sensitive; a value missing from the list gives -1, which selects nothing.
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // setData is called with its default role, EditRole, the one the model accepts for a
        // column without a check box.
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            model->setData(index, combo->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    DBGrid *grid_;
};

} // namespace

// The grid's table view: draws the grid's empty text over a viewport without
// rows. Leaving the row's last cell with Enter or Tab, or
// the row with Down, stores the row as leaving a record does (a post through
// the dataset's checks); a refused row keeps the cell.
class GridView : public QTableView
{
public:
    GridView(DBGrid *grid) : QTableView(grid), grid_(grid) {}

    // Writes what the open cell editor holds to the field and closes it.
    void commitEditor()
    {
        // Outside editing there is nothing to write, so leaveRow can call this unconditionally.
        if (state() != EditingState)
            return;
        // Focus may sit on a child inside the editor, so the search climbs until it meets the
        // widget whose parent is the viewport, where the view places its editors. If focus is
        // outside the viewport, the climb ends in null and nothing is committed.
        QWidget *editor = QApplication::focusWidget();
        while (editor && editor->parentWidget() != viewport())
            editor = editor->parentWidget();
        if (!editor)
            return;
        // The commit has to come before the close, while the editor still holds its text. NoHint
        // then closes it without moving to another cell.
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // The delegate has written the cell by now (Enter or Tab in the editor).
        const bool leavesRow = hint == QAbstractItemDelegate::SubmitModelCache
                               || hint == QAbstractItemDelegate::EditNextItem;
        if (leavesRow && lastColumn()) {
            // Closing first ends the editing state, so commitEditor, called by leaveRow, does not
            // write the cell a second time. NoHint replaces the original hint because EditNextItem
            // would move on to another cell before the post was tried.
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            grid_->leaveRow();
            return;
        }
        QTableView::closeEditor(editor, hint);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        // The keypad modifier is not tested, so Enter on the numeric keypad counts as plain too.
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
        const bool enterOrTab = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
        // Down tries to store the row from any column, Enter and Tab only from the last one. When
        // there was nothing to post, the key falls through to the table's usual handling.
        if (plain && (key == Qt::Key_Down || (enterOrTab && lastColumn()))) {
            const DBGrid::RowLeft left = grid_->leaveRow();
            // Down goes on to the next row once the row is stored; Enter and
            // Tab that stored it keep the cell.
            if (left == DBGrid::RowLeft::Refused || (enterOrTab && left == DBGrid::RowLeft::Posted)) {
                event->accept();
                return;
            }
        }
        QTableView::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QTableView::paintEvent(event);
        const QString text = grid_->EmptyText();
        // The model also reports no rows while the dataset is closed, so the text shows then as
        // well.
        if (text.isEmpty() || (model() && model()->rowCount() > 0))
            return;
        QPainter painter(viewport());
        painter.setFont(font());
        painter.setPen(QColor(Qt::gray));
        painter.drawText(viewport()->rect(), Qt::AlignCenter, text);
    }

private:
    // The last column is the last visible one, since the model counts only those; without a
    // current cell the answer is false.
    bool lastColumn() const
    {
        return model() && currentIndex().isValid() && currentIndex().column() == model()->columnCount() - 1;
    }

    DBGrid *grid_;
};

// The grid is the parent, which both owns the column and serves as its link back in Grid().
DBGridColumn::DBGridColumn(DBGrid *grid, const QString &fieldName, const QString &caption, int width,
                           const QString &displayFormat)
    : QObject(grid), FieldName(fieldName), Caption(caption), Width(width), DisplayFormat(displayFormat)
{
    setObjectName(fieldName);
}

// The cast is unchecked, so a column must keep the grid it was created with as its parent.
DBGrid *DBGridColumn::Grid() const
{
    return static_cast<DBGrid *>(parent());
}

// The field is looked up by name on each call and not stored, so the column holds no pointer that
// could outlast a closed dataset or a changed field list. Callers must expect null.
Field *DBGridColumn::GetField() const
{
    DataSet *ds = Grid()->GetDataSet();
    return ds && ds->Active() ? ds->FindField(FieldName) : nullptr;
}

DataSetModel::DataSetModel(DBGrid *grid, DataSet *dataSet) : QAbstractTableModel(grid), grid_(grid), dataSet_(dataSet)
{
}

// A valid parent gives 0 because a table's cells have no children. A missing or closed dataset
// gives an empty table.
int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !dataSet_ || !dataSet_->Active())
        return 0;
    return dataSet_->RecordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(grid_->VisibleColumns().size());
}

// Sections count visible columns only. With columns A, B and C and B hidden, section 1 is C, so a
// section number must not be used as an index into Columns().
DBGridColumn *DataSetModel::ColumnAt(int section) const
{
    const QList<DBGridColumn *> cols = grid_->VisibleColumns();
    return section >= 0 && section < cols.size() ? cols[section] : nullptr;
}

Variant DataSetModel::ValueAt(int row, const Field &field) const
{
    // Record numbers start at 1 and rows at 0: with RecNo 3, row 2 is the current one.
    if (row == dataSet_->RecNo() - 1)
        return field.Value(); // the current record, with what is being edited
    return RecordReader::value(*dataSet_, row, field);
}

// The first rule that fits wins: the column's own format, then the field's mask, then the numeric
// text, then the plain value. A DisplayFormat on a text field matches none of the format branches
// and falls through to the mask. Null shows as empty text.
QString DataSetModel::DisplayText(const DBGridColumn &column, const Field &field, const Variant &value)
{
    if (value.isNull())
        return {};
    if (!column.DisplayFormat.isEmpty()) {
        if (isDate(field.DataType()))
            return FormatDateTime(column.DisplayFormat, value.toDateTime());
        // These two types are formatted from a Currency and must be tested before the general
        // numeric branch, which goes through a double.
        if (field.DataType() == FieldType::Numeric || field.DataType() == FieldType::Currency)
            return FormatCurr(column.DisplayFormat, value.toCurrency());
        if (IsNumericFieldType(field.DataType()))
            return FormatFloat(column.DisplayFormat, value.toDouble());
    }
    // A text with an edit mask shows as the mask shows it ("12345678909" of
    // "000\.000\.000\-00;0;_" as "123.456.789-09").
    if (!field.EditMask().isEmpty() && (field.DataType() == FieldType::String || field.DataType() == FieldType::Memo))
        return FormatMaskText(field.EditMask(), value.toString());
    if (IsNumericFieldType(field.DataType()))
        return TextoNumerico(field, value);
    return value.toString();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    // The view may still ask for a row that has gone since the dataset shrank or closed.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    DBGridColumn *column = ColumnAt(index.column());
    Field *field = column ? column->GetField() : nullptr;
    if (!field)
        return {};
    // A check box column gives no text, so only the box is drawn.
    if (column->CheckBox && (role == Qt::DisplayRole || role == Qt::EditRole))
        return {};
    switch (role) {
    case Qt::CheckStateRole:
        if (!column->CheckBox)
            return {};
        return ticked(*column, *field, ValueAt(index.row(), *field)) ? Qt::Checked : Qt::Unchecked;
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const Variant v = ValueAt(index.row(), *field);
        return role == Qt::EditRole ? QVariant(v.toString()) : QVariant(DisplayText(*column, *field, v));
    }
    case Qt::TextAlignmentRole:
        // A column's own alignment replaces the default by type, numbers right and the rest left;
        // vertical centring is added in both cases.
        if (column->Alignment)
            return int(column->Alignment | Qt::AlignVCenter);
        return int((IsNumericFieldType(field->DataType()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::FontRole:
        // An empty optional from the handler leaves the row in the view's own font, and an invalid
        // colour below does the same for its text.
        if (grid_->OnRowFont)
            if (const std::optional<QFont> f = grid_->OnRowFont(index.row()))
                return *f;
        return {};
    case Qt::ForegroundRole:
        if (grid_->OnRowTextColor)
            if (const QColor c = grid_->OnRowTextColor(index.row()); c.isValid())
                return QBrush(c);
        return {};
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class supplies the row numbers and the other header roles.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    DBGridColumn *column = ColumnAt(section);
    return column ? QVariant(column->Caption) : QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    DBGridColumn *column = index.isValid() ? ColumnAt(index.column()) : nullptr;
    // A check box column becomes checkable instead of editable, so a click toggles it and no text
    // editor opens over it.
    if (column && !grid_->ReadOnly() && !column->ReadOnly)
        f |= column->CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    DBGridColumn *column = index.isValid() ? ColumnAt(index.column()) : nullptr;
    // Each column takes a single role: a check state where it has a box, a text elsewhere.
    // Anything else is turned down before the dataset is touched.
    if (!column || grid_->ReadOnly() || column->ReadOnly || role != (column->CheckBox ? Qt::CheckStateRole : Qt::EditRole))
        return false;
    // The result tells the view whether all the steps went through. dataChanged is not emitted
    // here; the handler in SetDataSet emits it when the dataset reports a Record change.
    return Application::RunHandler(grid_, [&] {
        // The move comes first because Edit and the field setters act on the current record. If
        // the dataset refuses to leave its old record, the steps after it are skipped and no field
        // is written.
        if (dataSet_->RecNo() != index.row() + 1)
            dataSet_->SetRecNo(index.row() + 1);
        Field &field = dataSet_->FieldByName(column->FieldName);
        // A record already being edited or inserted is left in its state, so several cells can be
        // changed before one post.
        if (dataSet_->State() == DataSetState::Browse)
            dataSet_->Edit();
        if (column->CheckBox) {
            const bool on = value.toInt() == Qt::Checked;
            if (field.DataType() == FieldType::Boolean)
                field.SetAsBoolean(on);
            else
                field.SetAsString(on ? column->ValueChecked : column->ValueUnchecked);
            return;
        }
        const QString text = value.toString();
        // An emptied cell is stored as null, not as an empty string.
        if (text.isEmpty())
            field.Clear();
        else
            field.SetAsString(text);
    });
}

// The model keeps no rows of its own, so a reset only makes the view ask again. It also drops the
// view's current cell, which RefreshLayout puts back.
void DataSetModel::Reset()
{
    beginResetModel();
    endResetModel();
}

DBGrid::DBGrid(QWidget *parent, const QString &name, DataSet *dataSet) : QFrame(parent)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Both strips stay hidden until updateStrips finds a column with a band or a footer.
    bandStrip_ = new QWidget(this);
    bandStrip_->setObjectName(QStringLiteral("Bands"));
    bandStrip_->hide();
    view_ = new GridView(this);
    view_->setObjectName(name + QStringLiteral("_View"));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->setDefaultSectionSize(20);
    // No key or click opens an editor until SetReadOnly(false) installs the triggers.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setItemDelegate(new PickListDelegate(this));
    footerStrip_ = new QWidget(this);
    footerStrip_->setObjectName(QStringLiteral("Footer"));
    footerStrip_->hide();
    layout->addWidget(bandStrip_);
    layout->addWidget(view_, 1);
    layout->addWidget(footerStrip_);
    // Giving the grid focus puts it on the table, which is where the keys are handled.
    setFocusProxy(view_);

    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (model_)
            ClickTitle(model_->ColumnAt(section));
    });
    connect(view_, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            ClickCell(index.row(), model_->ColumnAt(index.column()));
    });
    connect(view_, &QTableView::doubleClicked, this, [this] {
        if (OnDblClick)
            Application::RunHandler(this, [this] { OnDblClick(this); });
    });
    // A resize or a scroll moves the strips' captions; the totals stay.
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // RefreshLayout sets many widths in a row; without this test each one would rebuild the
        // strips.
        if (!layingOut_)
            updateStrips(false);
    });
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateStrips(false); });
    // This must stay last: it lays out the columns, which needs the view and both strips to exist.
    SetDataSet(dataSet);
}

// The view and its header outlive this body: QWidget's destructor hides them
// before it deletes them, and a header that is hidden still asks the model for
// its titles, which reads this grid's columns. Take the model away first.
DBGrid::~DBGrid()
{
    view_->setModel(nullptr);
    delete model_;
    model_ = nullptr;
}

void DBGrid::SetDataSet(DataSet *dataSet)
{
    // Without this, signals from the old dataset would go on refreshing a grid that shows another
    // one.
    if (dataSet_)
        disconnect(dataSet_, nullptr, this, nullptr);
    dataSet_ = dataSet;
    delete model_;
    model_ = new DataSetModel(this, dataSet);
    view_->setModel(model_);
    // setModel gives the view a new selection model, so this connection has to be made again after
    // each change of model.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { onCurrentChanged(current); });
    if (dataSet) {
        connect(dataSet, &DataSet::changed, this, [this](DataSetChange change, Field *) {
            // Changes reported while controls are disabled are dropped, not kept for later.
            if (dataSet_->ControlsDisabled())
                return;
            switch (change) {
            case DataSetChange::Layout:
                // The field list may have changed, so the automatic columns are forgotten and
                // Columns() makes them again during the refresh.
                automatic_.clear();
                RefreshLayout();
                break;
            case DataSetChange::Data:
            case DataSetChange::State:
                RefreshLayout();
                break;
            case DataSetChange::Record: {
                // Only the changed row is repainted, and column widths stay as they are. A RecNo
                // of 0 gives row -1, which is skipped.
                const int row = dataSet_->RecNo() - 1;
                if (row >= 0 && row < model_->rowCount())
                    emit model_->dataChanged(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
                updateStrips();
                break;
            }
            case DataSetChange::Scroll:
                // Moving between records changes no values, so neither the model is reset nor the
                // totals counted.
                followDataSet();
                break;
            }
        });
    }
    RefreshLayout();
}

DBGridColumn *DBGrid::AddColumn(const QString &fieldName, const QString &caption, int width, const QString &displayFormat)
{
    auto *c = new DBGridColumn(this, fieldName, caption, width, displayFormat);
    declared_.append(c);
    // From the first declared column on, Columns() returns the declared ones alone, so the
    // automatic ones are no longer needed.
    automatic_.clear();
    RefreshLayout();
    return c;
}

QList<DBGridColumn *> DBGrid::Columns() const
{
    // Declared and automatic columns are not mixed: a single declared column replaces the whole
    // automatic set.
    if (!declared_.isEmpty())
        return declared_;
    // Automatic columns are made on first request and kept until the list is cleared. While the
    // dataset is closed none are made, and the next call tries again. Their width of 0 tells
    // RefreshLayout to work one out.
    if (automatic_.isEmpty() && dataSet_ && dataSet_->Active()) {
        auto *self = const_cast<DBGrid *>(this);
        for (int i = 0; i < dataSet_->FieldCount(); ++i) {
            Field &f = dataSet_->Fields(i);
            if (f.Visible())
                automatic_.append(new DBGridColumn(self, f.FieldName(), f.DisplayLabel(), 0, f.DisplayFormat()));
        }
    }
    return automatic_;
}

QList<DBGridColumn *> DBGrid::VisibleColumns() const
{
    QList<DBGridColumn *> out;
    for (DBGridColumn *c : Columns())
        if (c->Visible)
            out.append(c);
    return out;
}

// Hidden columns are searched too, and letter case is ignored; the first match wins.
DBGridColumn *DBGrid::ColumnByField(const QString &fieldName) const
{
    for (DBGridColumn *c : Columns())
        if (c->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// The result is the number to put in a column's Band; the first band is 0 and a negative Band
// means none.
int DBGrid::AddBand(const QString &caption)
{
    bands_.append(caption);
    return int(bands_.size()) - 1;
}

// The triggers decide what opens an editor, while the model's flags and setData test ReadOnly on
// their own, so check boxes are covered as well.
void DBGrid::SetReadOnly(bool on)
{
    readOnly_ = on;
    view_->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                              : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed);
}

void DBGrid::SetMultiSelect(bool on)
{
    view_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void DBGrid::SetEmptyText(const QString &text)
{
    emptyText_ = text;
    view_->viewport()->update();
}

bool DBGrid::MultiSelect() const
{
    return view_->selectionMode() == QAbstractItemView::ExtendedSelection;
}

QList<Bookmark> DBGrid::SelectedRows() const
{
    QList<Bookmark> out;
    if (!dataSet_ || !dataSet_->Active())
        return out;
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    QList<int> numbers;
    for (const QModelIndex &i : rows)
        numbers.append(i.row());
    // The selection model does not promise row order. Rows picked as 7, 2, 5 come back as 2, 5, 7,
    // the order of the list.
    std::sort(numbers.begin(), numbers.end());
    for (int r : numbers)
        out.append(RecordReader::bookmark(*dataSet_, r));
    return out;
}

void DBGrid::ClickTitle(DBGridColumn *column)
{
    if (column && OnTitleClick)
        Application::RunHandler(this, [&] { OnTitleClick(column); });
}

// Only the arrow is set here; no record is sorted. A hidden or null column gives section -1, which
// hides the arrow. The column is remembered so that RefreshLayout can place the arrow again when
// sections shift.
void DBGrid::SetSortIndicator(DBGridColumn *column, Qt::SortOrder order)
{
    sortColumn_ = column;
    sortOrder_ = order;
    const int section = int(VisibleColumns().indexOf(column));
    view_->horizontalHeader()->setSortIndicatorShown(section >= 0);
    view_->horizontalHeader()->setSortIndicator(section, order);
}

bool DBGrid::ShowsSort(DBGridColumn *column, Qt::SortOrder order) const
{
    return column && sortColumn_ == column && sortOrder_ == order;
}

DBGridColumn *DBGrid::FocusedColumn() const
{
    const QList<DBGridColumn *> cols = VisibleColumns();
    const int i = SelectedIndex();
    return i >= 0 && i < cols.size() ? cols[i] : nullptr;
}

QString DBGrid::FooterText(DBGridColumn *column) const
{
    return FooterTexts({column}).value(0);
}

QStringList DBGrid::FooterTexts(const QList<DBGridColumn *> &columns) const
{
    // Each column's total, the fields read in one pass over the records (a
    // list of thousands is read once, not once per total).
    struct Total {
        Field *field = nullptr;
        bool count = false;
        int n = 0;
        Currency sum;
    };
    std::vector<Total> totals(size_t(columns.size()));
    const bool active = dataSet_ && dataSet_->Active();
    // A total whose field stays null, because of no footer, a closed dataset or an unknown field,
    // takes no part in the pass and ends as an empty text.
    for (qsizetype c = 0; c < columns.size(); ++c)
        if (DBGridColumn *column = columns[c]; active && column && column->Footer != FooterKind::None)
            totals[size_t(c)] = {column->GetField(), column->Footer == FooterKind::Count};
    // With nothing to total, the records are not read at all.
    if (std::any_of(totals.begin(), totals.end(), [](const Total &t) { return t.field; })) {
        // The current record is read with what is being edited in it.
        const int atual = dataSet_->RecNo() - 1;
        for (int r = 0, registros = dataSet_->RecordCount(); r < registros; ++r)
            for (Total &t : totals) {
                if (!t.field)
                    continue;
                if (t.count) {
                    // The count is of values that are not null, not of records: five records with
                    // one null give 4.
                    if (r == atual ? !t.field->IsNull() : !RecordReader::isNull(*dataSet_, r, *t.field))
                        ++t.n;
                } else if (r == atual) {
                    if (const Variant v = t.field->Value(); !v.isNull())
                        t.sum = t.sum + v.toCurrency();
                } else if (const std::optional<Currency> v = RecordReader::amount(*dataSet_, r, *t.field)) {
                    t.sum = t.sum + *v;
                }
            }
    }
    QStringList texts;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const Total &t = totals[size_t(c)];
        if (!t.field) {
            texts << QString();
            continue;
        }
        // "Total:,0" is a caption before the number pattern.
        QString prefix, pattern = columns[c]->FooterFormat;
        // In "Total:,0" the comma is at 6 and "Total:" before it holds a colon, so the prefix is
        // "Total:" and the pattern ",0". In "#,##0.00" the part before the comma is only "#", so
        // the whole text stays the pattern.
        const int comma = pattern.indexOf(QLatin1Char(','));
        if (comma > 0 && pattern.left(comma).contains(QLatin1Char(':'))) {
            prefix = pattern.left(comma);
            pattern = pattern.mid(comma);
        }
        texts << prefix
                     + (t.count ? (pattern.isEmpty() ? QString::number(t.n) : FormatFloat(pattern, t.n))
                                : FormatCurr(pattern.isEmpty() ? QStringLiteral("#,##0.00") : pattern, t.sum));
    }
    return texts;
}

QString DBGrid::BandText(DBGridColumn *column) const
{
    return column && column->Band >= 0 && column->Band < bands_.size() ? bands_[column->Band] : QString();
}

// Without a current cell, as after a reset or in an empty list, the last column used is given, so
// the user's column survives a reload.
int DBGrid::SelectedIndex() const
{
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? i.column() : selectedColumn_;
}

void DBGrid::SetSelectedIndex(int index)
{
    // The row stays where the view has it; failing that, the dataset's current record is used, and
    // row 0 when there is none.
    const int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : std::max(0, dataSet_ ? dataSet_->RecNo() - 1 : 0);
    if (index >= 0 && index < model_->columnCount()) {
        // The column is remembered even when the list has no rows, and takes effect once a current
        // cell can be set. An index out of range changes nothing.
        selectedColumn_ = index;
        if (row < model_->rowCount())
            view_->setCurrentIndex(model_->index(row, index));
    }
}

int DBGrid::ColumnCount() const
{
    return model_->columnCount();
}

DBGrid::RowLeft DBGrid::leaveRow()
{
    // The open editor is written first because that can itself put the dataset into edit state;
    // testing the state before it would miss a change still being typed.
    static_cast<GridView *>(view_)->commitEditor();
    if (readOnly_ || !dataSet_ || !dataSet_->Active()
        || (dataSet_->State() != DataSetState::Edit && dataSet_->State() != DataSetState::Insert))
        return RowLeft::NothingToPost;
    return Application::RunHandler(this, [this] { dataSet_->Post(); }) ? RowLeft::Posted : RowLeft::Refused;
}

bool DBGrid::LeaveRow()
{
    // Having nothing to post counts as leaving successfully.
    return leaveRow() != RowLeft::Refused;
}

void DBGrid::RefreshLayout()
{
    // Read before the reset, which leaves the view without a current cell.
    const int column = SelectedIndex();
    model_->Reset();
    // Columns shown or hidden since the last layout shift the sections, so the arrow's place is
    // looked up again.
    if (sortColumn_)
        view_->horizontalHeader()->setSortIndicator(int(VisibleColumns().indexOf(sortColumn_.data())), sortOrder_);
    const QList<DBGridColumn *> cols = VisibleColumns();
    // The strips are laid once, after every width is set.
    layingOut_ = true;
    for (int i = 0; i < cols.size(); ++i) {
        int w = cols[i]->Width;
        Field *f = cols[i]->GetField();
        if (w <= 0) {
            // The display width is used if given, otherwise the size but at least 10, all held
            // between 4 and 40. A field with no display width and size 60 gets 40 characters, one
            // with size 3 gets 10; at 7 pixels a character, 40 make 40 * 7 + 8 = 288 pixels.
            const int chars = f ? std::clamp(f->DisplayWidth() > 0 ? f->DisplayWidth() : std::max(f->Size(), 10), 4, 40) : 10;
            w = chars * fontMetrics().averageCharWidth() + 8;
            // A text column with rows is as wide as the texts it shows, up to
            // 40 characters: an empty column leaves its room to a full one.
            if (f && f->DataType() == FieldType::String && model_->rowCount() > 0)
                w = std::clamp(LarguraDosTextos(*model_, i, fontMetrics()) + 12, 4 * fontMetrics().averageCharWidth() + 8,
                               40 * fontMetrics().averageCharWidth() + 8);
        }
        // Never narrower than its title, nor a date column than a whole date.
        w = std::max(w, view_->horizontalHeader()->fontMetrics().horizontalAdvance(cols[i]->Caption) + 16);
        if (f && isDate(f->DataType()) && f->DataType() != FieldType::Time) {
            // The sample has two digits in its day, month, hour, minute and second, so numeric
            // formats are measured at full length.
            const QString exemplo = !cols[i]->DisplayFormat.isEmpty()
                                        ? FormatDateTime(cols[i]->DisplayFormat, DateTime::fromDateTime(2026, 12, 28, 23, 59, 59))
                                        : (f->DataType() == FieldType::Date ? QStringLiteral("28/12/2026")
                                                                            : QStringLiteral("28/12/2026 23:59:59"));
            w = std::max(w, fontMetrics().horizontalAdvance(exemplo) + 12);
        }
        view_->setColumnWidth(i, w);
    }
    layingOut_ = false;
    // Putting the current cell back must not look like a move by the user, or onCurrentChanged
    // would set the dataset's record in turn.
    syncing_ = true;
    // The column is limited to the last one in case fewer are visible now than before the reset.
    if (dataSet_ && dataSet_->Active() && dataSet_->RecNo() > 0 && !cols.isEmpty())
        view_->setCurrentIndex(model_->index(dataSet_->RecNo() - 1, std::min(column, int(cols.size()) - 1)));
    syncing_ = false;
    updateStrips();
}

void DBGrid::followDataSet()
{
    if (!dataSet_ || !dataSet_->Active() || dataSet_->RecNo() < 1 || model_->columnCount() == 0)
        return;
    const QModelIndex target = model_->index(dataSet_->RecNo() - 1, SelectedIndex());
    if (view_->currentIndex() == target)
        return;
    syncing_ = true;
    // NoUpdate moves the current cell but keeps the rows already selected; the view's own
    // setCurrentIndex would replace the selection.
    if (MultiSelect())
        view_->selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    else
        view_->setCurrentIndex(target);
    syncing_ = false;
}

void DBGrid::onCurrentChanged(const QModelIndex &current)
{
    // The column is remembered even while syncing_ is set, since only the move of the dataset has
    // to be held back.
    if (current.isValid())
        selectedColumn_ = current.column();
    if (syncing_ || !current.isValid() || !dataSet_ || !dataSet_->Active())
        return;
    // A row that refuses to be left (its post failed) keeps the grid on it.
    if (dataSet_->RecNo() != current.row() + 1
        && !Application::RunHandler(this, [&] { dataSet_->SetRecNo(current.row() + 1); }))
        QMetaObject::invokeMethod(this, [this] { followDataSet(); }, Qt::QueuedConnection);
}

void DBGrid::countFooters(const QList<DBGridColumn *> &columns)
{
    QList<DBGridColumn *> stale;
    for (DBGridColumn *column : columns) {
        // A column seen for the first time gets a fresh entry that is not valid, so it is counted.
        // Comparing field, kind and format catches footer settings changed directly on the column,
        // which send no signal here.
        const TotalShown &t = footers_[column];
        if (!t.valid || t.field != column->FieldName || t.kind != column->Footer || t.format != column->FooterFormat)
            stale << column;
    }
    // All stale columns go in one call so the records are read once; when none is stale, no record
    // is read.
    const QStringList texts = FooterTexts(stale);
    for (qsizetype i = 0; i < stale.size(); ++i)
        footers_[stale[i]] = {true, stale[i]->FieldName, stale[i]->Footer, stale[i]->FooterFormat, texts[i]};
}

void DBGrid::updateStrips(bool recount)
{
    const QList<DBGridColumn *> cols = VisibleColumns();
    // Scrolling and resizing pass false and reuse the stored texts, so dragging a header over a
    // long list does not count it again each time.
    if (recount)
        footers_.clear();
    countFooters(cols);
    bool anyFooter = false, anyBand = false;
    for (DBGridColumn *c : cols) {
        anyFooter = anyFooter || c->Footer != FooterKind::None;
        anyBand = anyBand || c->Band >= 0;
    }
    footerStrip_->setVisible(anyFooter);
    bandStrip_->setVisible(anyBand);
    // A header that has no height yet would flatten the strips, so 20 pixels stand in for it.
    const int h = view_->horizontalHeader()->height() > 0 ? view_->horizontalHeader()->height() : 20;
    footerStrip_->setFixedHeight(anyFooter ? h : 0);
    bandStrip_->setFixedHeight(anyBand ? h : 0);
    // The labels are made anew on each call, so the old ones must go first; only direct children
    // are looked for.
    qDeleteAll(footerStrip_->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(bandStrip_->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly));
    // Section positions count from the viewport, the strips from the grid's edge. With a row
    // header of 30 pixels and a frame of 1, the section at 0 is drawn at 31.
    const int x0 = view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() + view_->frameWidth() : 0;
    QHeaderView *header = view_->horizontalHeader();
    for (int i = 0; i < cols.size(); ++i) {
        // The position includes the horizontal scroll and turns negative for a column scrolled off
        // to the left, which keeps the captions over their columns.
        const int x = x0 + header->sectionViewportPosition(i);
        const int w = header->sectionSize(i);
        if (anyFooter) {
            auto *l = new QLabel(footers_.value(cols[i]).text, footerStrip_);
            l->setObjectName(cols[i]->FieldName);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setGeometry(x, 0, w - 2, h);
            l->show();
        }
        if (anyBand && cols[i]->Band >= 0) {
            // A band's caption spans its adjacent columns; it is drawn once, over the first.
            if (i > 0 && cols[i - 1]->Band == cols[i]->Band)
                continue;
            // Two adjacent columns of 80 and 60 pixels in the same band give a caption 140 wide.
            int span = w;
            for (int j = i + 1; j < cols.size() && cols[j]->Band == cols[i]->Band; ++j)
                span += header->sectionSize(j);
            auto *l = new QLabel(BandText(cols[i]), bandStrip_);
            l->setAlignment(Qt::AlignCenter);
            l->setFrameShape(QFrame::Box);
            l->setGeometry(x, 0, span, h);
            l->show();
        }
    }
}

void DBGrid::ClickCell(int Row, DBGridColumn *Column)
{
    // The dataset moves before OnCellClick runs, so the handler finds the clicked record current.
    // A row out of range skips the move, but the handler is still called.
    if (dataSet_ && dataSet_->Active() && Row >= 0 && Row < dataSet_->RecordCount())
        dataSet_->SetRecNo(Row + 1);
    if (OnCellClick)
        Application::RunHandler(this, [this, Row, Column] { OnCellClick(Row, Column); });
}
