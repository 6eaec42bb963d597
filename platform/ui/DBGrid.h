#pragma once

#include "platform/db/DataSet.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QTableView>

#include <optional>

class DBGrid;

// The colours of one grid cell; an invalid colour keeps the grid's own.
struct CellColors {
    QColor Background;
    QColor Text;
};

enum class FooterKind { None, Sum, Count };

// One column of a data grid: the field it shows and how.
class DBGridColumn : public QObject
{
    Q_OBJECT
public:
    DBGridColumn(DBGrid *grid, const QString &fieldName, const QString &caption, int width = 0,
                 const QString &displayFormat = {});

    DBGrid *Grid() const;
    QString FieldName;
    QString Caption;
    int Width = 0;                      // pixels; 0 = from the field
    QString DisplayFormat;              // "#,##0.00", "dd/mm/yyyy" ...; empty = the field's text
    bool Visible = true;
    Qt::Alignment Alignment = {};       // empty = numbers right, the rest left
    FooterKind Footer = FooterKind::None;
    QString FooterFormat;               // "#,##0.00", "Total:,0" ...
    int Band = -1;                      // index of the header band above it, -1 none
    QStringList PickList;               // editing offers these values in a drop-down list
    bool ReadOnly = false;              // this column is never edited
    // Shown as a check box (a click in an editable grid ticks or clears it):
    // a boolean field is ticked when true, any other when its text is
    // ValueChecked; a click writes ValueChecked or ValueUnchecked.
    bool CheckBox = false;
    QString ValueChecked = QStringLiteral("1");
    QString ValueUnchecked = QStringLiteral("0");
    // The field of the grid's dataset this column shows (null when closed).
    Field *GetField() const;
};

// The table model of a data grid: one row per record of the dataset, one
// column per visible grid column. It follows the dataset's changes and never
// moves its current record to read a cell.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    DataSetModel(DBGrid *grid, DataSet *dataSet);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Value of a field of record `row` (0-based) without scrolling.
    Variant ValueAt(int row, const Field &field) const;
    // The text a column shows for a value.
    static QString DisplayText(const DBGridColumn &column, const Field &field, const Variant &value);
    void Reset();
    DBGridColumn *ColumnAt(int section) const;

private:
    DBGrid *grid_;
    QPointer<DataSet> dataSet_;
};

// A grid over a dataset. The current row follows the dataset's current
// record both ways; a click on a title runs OnTitleClick; with MultiSelect
// several rows can be chosen (SelectedRows). Footers show sums or counts of
// a column over every record; bands group column titles under a caption.
class DBGrid : public QFrame, public ColumnStepGrid
{
    Q_OBJECT
public:
    DBGrid(QWidget *parent, const QString &name, DataSet *dataSet = nullptr);
    ~DBGrid() override;

    DataSet *GetDataSet() const { return dataSet_; }
    void SetDataSet(DataSet *dataSet);

    DBGridColumn *AddColumn(const QString &fieldName, const QString &caption, int width = 0,
                            const QString &displayFormat = {});
    // Columns in order (visible or not); without declared columns, one per visible field.
    QList<DBGridColumn *> Columns() const;
    QList<DBGridColumn *> VisibleColumns() const;
    DBGridColumn *ColumnByField(const QString &fieldName) const;
    // Header bands: AddBand returns the band index the columns refer to.
    int AddBand(const QString &caption);
    QStringList Bands() const { return bands_; }

    // A read-only grid edits nothing (list windows); otherwise a cell edit
    // puts the dataset in edit state and writes the field.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);
    void SetMultiSelect(bool on);
    bool MultiSelect() const;
    QList<Bookmark> SelectedRows() const;
    // The text drawn centred in the grid's area, grey in the grid's font,
    // while the grid has no rows (dataset empty or closed); empty = none.
    QString EmptyText() const { return emptyText_; }
    void SetEmptyText(const QString &text);

    // Runs when a column title is clicked (title sorts attach here).
    std::function<void(DBGridColumn *Column)> OnTitleClick;
    // The text colour of a row (0-based record number); an invalid colour
    // keeps the default.
    std::function<QColor(int Row)> OnRowTextColor;
    // The font of a row (0-based record number); none keeps the grid's.
    std::function<std::optional<QFont>(int Row)> OnRowFont;
    // The colours of a cell (0-based record number, its column, whether the
    // row is selected); a background given replaces the selection's, so a
    // selected row can have colours of its own.
    std::function<CellColors(int Row, DBGridColumn *Column, bool Selected)> OnCellColors;
    NotifyEvent OnDblClick;
    // A click on a cell (the row's record is current by then); ClickCell
    // clicks one as the user would.
    std::function<void(int Row, DBGridColumn *Column)> OnCellClick;
    void ClickCell(int Row, DBGridColumn *Column);
    // Clicks a title, as the user would.
    void ClickTitle(DBGridColumn *column);

    // The sort shown on a column title (the grid does not sort by itself;
    // title sorts rewrite the query and show their order here).
    void SetSortIndicator(DBGridColumn *column, Qt::SortOrder order);
    // Whether `column` shows a sort, and which.
    bool ShowsSort(DBGridColumn *column, Qt::SortOrder order) const;
    // The column that has the focus (the current cell's column).
    DBGridColumn *FocusedColumn() const;

    // The footer text of a column (empty without footer).
    QString FooterText(DBGridColumn *column) const;
    // The footer texts of `columns`, their records read once for all.
    QStringList FooterTexts(const QList<DBGridColumn *> &columns) const;
    // The band caption above a column (empty without band).
    QString BandText(DBGridColumn *column) const;

    // ColumnStepGrid
    int SelectedIndex() const override;
    void SetSelectedIndex(int index) override;
    int ColumnCount() const override;
    // Writes the open cell editor to its field and, when the grid is
    // editable and its dataset being edited, posts the row (the dataset's
    // checks run; a refusal is shown and the row stays in editing).
    bool LeaveRow() override;

    QTableView *View() const { return view_; }
    DataSetModel *Model() const { return model_; }
    // Re-reads columns and records (after columns were declared or changed).
    void RefreshLayout();

private:
    enum class RowLeft { NothingToPost, Posted, Refused };
    RowLeft leaveRow();
    void followDataSet();
    // Lays the band and footer strips over the columns; `recount` computes
    // the footers' totals again (the data changed), else the last ones stay
    // (only the columns moved or were resized).
    void updateStrips(bool recount = true);
    // A column's footer text: the last one counted while its field, kind and
    // format are the same and `recount` is false.
    // Counts again the totals of `columns` that are not known or no longer hold.
    void countFooters(const QList<DBGridColumn *> &columns);
    void onCurrentChanged(const QModelIndex &current);
    friend class DataSetModel;
    friend class GridView;

    QPointer<DataSet> dataSet_;
    QTableView *view_;
    DataSetModel *model_ = nullptr;
    QList<DBGridColumn *> declared_;
    mutable QList<DBGridColumn *> automatic_;
    QStringList bands_;
    QString emptyText_;
    QWidget *bandStrip_;
    QWidget *footerStrip_;
    bool readOnly_ = true;
    bool syncing_ = false;
    bool layingOut_ = false; // RefreshLayout is setting the widths
    struct TotalShown {
        bool valid = false;
        QString field;
        FooterKind kind = FooterKind::None;
        QString format;
        QString text;
    };
    QHash<const DBGridColumn *, TotalShown> footers_;
    int selectedColumn_ = 0; // kept while the dataset is closed and re-opened
    QPointer<DBGridColumn> sortColumn_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
