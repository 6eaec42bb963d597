#pragma once

#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/PackedRecords.h"
#include "platform/db/Variant.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

struct pg_result;
class Database;

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
// What a data-aware control must redraw after changed():
//   Layout  opened, closed or fields changed     Scroll  another record is current
//   Record  a field of the current record changed (the Field is given)
//   State   browse / edit / insert changed       Data    records added, removed or reverted
enum class DataSetChange { Layout, Scroll, Record, State, Data };
enum LocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
// Which statement of an update object writes a cached change.
enum class UpdateKind { Modify, Insert, Delete };

// A record's identity that survives inserts and deletes of other records.
struct Bookmark
{
    std::uint64_t id = 0;
    bool isNull() const { return id == 0; }
    friend bool operator==(Bookmark, Bookmark) = default;
};

class DataSet;

// An event of a dataset. It holds any number of handlers, run in the order
// they were added, so a window adds its own beside those of the base it
// derives from (a list base's button states after opening, the window's own
// checks) and none chains another by hand. A handler added with a context
// object goes when that object is destroyed, so a window that handles the
// events of a dataset living longer than itself leaves nothing behind. An
// exception thrown by a handler (Abort in a Before... event) stops the
// handlers after it and the operation.
class DataSetEvent
{
public:
    using Handler = std::function<void(DataSet &)>;

    void Add(Handler handler) { add({std::move(handler), {}, false}); }
    void Add(QObject *context, Handler handler) { add({std::move(handler), context, true}); }
    DataSetEvent &operator+=(Handler handler)
    {
        Add(std::move(handler));
        return *this;
    }
    // Assigning a handler would drop those already there (a base's): the
    // compiler says so.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, DataSetEvent>)
    DataSetEvent &operator=(F &&)
    {
        static_assert(sizeof(F) == 0, "add a dataset event's handler with += (the others stay)");
        return *this;
    }
    DataSetEvent() = default;
    DataSetEvent(const DataSetEvent &) = default;
    DataSetEvent &operator=(const DataSetEvent &) = default;
    void Clear() { handlers_.clear(); }
    // Whether a handler is there to run.
    explicit operator bool() const;
    void operator()(DataSet &dataSet) const;

private:
    struct Entry {
        Handler handler;
        QPointer<QObject> context;
        bool hasContext;
        bool alive() const { return !hasContext || context; }
    };
    void add(Entry entry);
    std::vector<Entry> handlers_;
};

// The records-and-fields interface shared by Query and MemTable, so that grids,
// data-aware edits, reports and look-ups work on either.
//
// Navigation follows the original platform:
//     for (q.First(); !q.Eof(); q.Next())
//         total += q.FieldByName("VALOR").AsCurrency();
// After Open the first record is current, Bof() is true, and Eof() is true only
// when there is no record. Next() on the last record sets Eof() and stays there;
// Prior() on the first sets Bof(). RecNo() counts from 1 (0 when empty).
//
// Editing: Edit() (on an empty dataset: Insert()), Insert() (before the current
// record), Append() (at the end), field setters, then Post() or Cancel().
// Moving to another record while editing posts a changed record and cancels an
// unchanged one (a new record holding only what OnNewRecord set counts as
// unchanged). Delete() removes the current record (in insert state it cancels).
//
// Cached updates (CachedUpdates() true): Post and Delete only record the change
// in the dataset; UpdatesPending() tells whether anything is recorded;
// CommitUpdates() makes the recorded changes the new original state (after they
// were applied to the database), CancelUpdates() restores the records as they
// were (changes undone, inserted records removed, deleted ones back in place).
// Query::ApplyUpdates() writes them to the database.
//
// Events (add handlers with +=, see DataSetEvent; throw Abort from a
// Before... handler to stop the operation silently): BeforeOpen/AfterOpen, BeforeClose/AfterClose,
// BeforeInsert/AfterInsert, BeforeEdit/AfterEdit, BeforePost/AfterPost,
// BeforeCancel/AfterCancel, BeforeDelete/AfterDelete, BeforeScroll/AfterScroll
// (also after Open, Locate, GotoBookmark and Delete), OnNewRecord (after
// Insert/Append, to fill defaults).
//
// Data-aware controls connect to changed(); DisableControls() /
// EnableControls() (counted) silence it during a long loop, and the last
// EnableControls() sends one Data change.
class DataSet : public QObject
{
    Q_OBJECT

public:
    using Event = DataSetEvent;

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    Event OnNewRecord;

    void Open();
    void Close(); // discards a pending edit and any cached updates
    bool Active() const { return state_ != DataSetState::Inactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    DataSetState State() const { return state_; }

    // Fields. Names compare without regard to case. FieldByName throws
    // EDatabaseError "Campo 'X' não encontrado"; FindField gives nullptr.
    int FieldCount() const { return int(fields_.size()); }
    Field &Fields(int index) const { return *fields_.at(size_t(index)); }
    Field *FindField(const QString &name) const;
    Field &FieldByName(const QString &name) const;
    // The name of a field's column as the server reported it, case kept (a
    // field's name may differ: upper-cased, or NAME_1 for a repeated name);
    // the field's name when the dataset holds no server result (MemTable).
    QString ServerColumnName(int index) const;

    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance); // returns how many records it moved
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return rows_.empty(); }
    int RecordCount() const { return int(rows_.size()); }
    int RecNo() const { return rows_.empty() || !Active() ? 0 : cur_ + 1; }
    void SetRecNo(int recNo);

    Bookmark GetBookmark() const;
    void GotoBookmark(Bookmark bookmark); // a bookmark of a removed record throws
    bool BookmarkValid(Bookmark bookmark) const;

    // Moves to the first record whose fields (names separated by ';') hold the
    // values; returns false and stays put when none does. Text comparisons honour
    // loCaseInsensitive and loPartialKey (the field starts with the value); null
    // matches null.
    bool Locate(const QString &keyFields, const QList<Variant> &keyValues, unsigned options = 0);
    bool Locate(const QString &keyField, const Variant &keyValue, unsigned options = 0);

    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return modified_; } // a field was set since Edit/Insert
    // Posts a changed record, cancels an unchanged one.
    void CheckBrowseMode();

    bool CachedUpdates() const { return cachedUpdates_; }
    // Turning cached updates off discards what is pending.
    void SetCachedUpdates(bool cached);
    bool UpdatesPending() const;
    UpdateStatus GetUpdateStatus() const; // of the current record
    void CommitUpdates();
    void CancelUpdates();
    // The current record read again from the server: the named fields take
    // the values given as their stored values and the record ends in browse
    // state with nothing pending, without an event and without writing (the
    // other fields keep the record's values, those of a pending edit
    // included). A record inserted and not yet written has no stored values
    // and is refused.
    void RefreshRecord(const QList<QPair<QString, Variant>> &values);

    void DisableControls() { ++disabled_; }
    void EnableControls();
    bool ControlsDisabled() const { return disabled_ > 0; }

    // One record of appendPacked (MemTable::AppendPacked), written value by
    // value in the fields' order, each value kept as a field of its type
    // keeps it (converted as Post would convert it). A null in a required
    // field, or a value more than the fields, is an error; so is a record
    // with fewer values than the fields. A writer made for a dataset
    // (appendWritten) may write its records on another thread, one writer
    // per thread, while the dataset's fields stay as they are and nothing
    // but appendWritten changes its records.
    class PackedWriter
    {
    public:
        // The fields' types are read once for all the records written.
        explicit PackedWriter(const DataSet &set);
        // Starts the next record.
        void begin();

        // Inline: a reading writes thousands of records. A value its field
        // keeps as given is packed at once; the others are converted apart.
        void null()
        {
            if (packing() && !slots_[std::size_t(next_)].required) {
                ++next_;
                record_.null();
            } else {
                null(field());
            }
        }
        void integer(std::int64_t value) { takes(Keeps::Integer) ? record_.integer(value) : add(Variant(value)); }
        void currency(::Currency value) { takes(Keeps::Currency) ? record_.currency(value) : add(Variant(value)); }
        void dateTime(::DateTime value)
        {
            if (takes(Keeps::DateTime))
                record_.dateTime(value);
            else if (takes(Keeps::Day))
                record_.dateTime(value.date()); // what a date field keeps of it
            else
                add(Variant(value));
        }
        void text(QStringView value) { takes(Keeps::Text) ? record_.text(value) : add(Variant(value.toString())); }

    private:
        friend class DataSet;
        void finish() const;
        // What a field keeps as given, packed with no conversion.
        enum class Keeps : std::uint8_t { Nothing, Integer, Currency, DateTime, Day, Text };
        struct Slot {
            Keeps keeps;
            bool required;
        };
        static Keeps keptAsGiven(FieldType type);
        // Whether the next value is packed as the record goes (a field is
        // left for it, and no value made the record go on as values).
        bool packing() const { return !asValues_ && std::size_t(next_) < slots_.size(); }
        // Whether the next field keeps a value of the kind as given; it is
        // then the value's field.
        bool takes(Keeps kind)
        {
            if (!packing() || slots_[std::size_t(next_)].keeps != kind)
                return false;
            ++next_;
            return true;
        }
        // The next value's field.
        const Field &field();
        // A value converted for its field (the next one) and added.
        void add(const Variant &value) { add(field(), value); }
        void add(const Field &field, const Variant &value);
        void null(const Field &field);
        // The record's values, for a dataset that keeps them as such.
        std::vector<Variant> values();
        // The first `count` values packed so far, as values.
        std::vector<Variant> unpacked(int count) const;

        const DataSet &set_;
        std::vector<Slot> slots_; // one per field
        PackedRecords::Record record_;
        // A record holding a value that is not packed (an exact decimal) is
        // kept as values.
        std::vector<Variant> values_;
        bool asValues_ = false;
        int next_ = 0;
    };

signals:
    void changed(DataSetChange change, Field *field);

protected:
    // One record. Values are read, in this order, from `values` (changed and not
    // yet committed), `base` (own original values) or row `src` of the server's
    // result; none of these means all null.
    struct Row
    {
        int src = -1;
        // Where its columns read on demand are (setDeferredColumns): the
        // fetched result and its row; -1 not fetched yet, -2 fetched and absent.
        mutable int detail = -1, detailRow = -1;
        UpdateStatus status = UpdateStatus::Unmodified;
        std::uint64_t id = 0;
        std::unique_ptr<std::vector<Variant>> base;
        std::unique_ptr<std::vector<Variant>> values;
        // Own original values packed (records appended in one go), read
        // when `base` is not there.
        const char *packed = nullptr;
    };

    // A value as stored: a Variant, a packed value read out, or the server's
    // text of the column.
    struct CellRef
    {
        const Variant *value = nullptr;
        const char *raw = nullptr;
        int len = 0;
        bool isPacked = false;
        Variant unpacked; // when isPacked
        // The value when it is held as a Variant, nullptr for the server's text.
        const Variant *variant() const { return value ? value : isPacked ? &unpacked : nullptr; }
        bool isNull() const { return variant() ? variant()->isNull() : raw == nullptr; }
    };

    struct FieldSpec
    {
        QString name;
        FieldType type;
        int size;
        unsigned oid;
        int precision = 0; // digits of a numeric column, 0 when not declared
        int scale = 0;     // of them after the decimal point
    };

    // --- for subclasses ---
    virtual void openData() = 0;   // define fields (setFields) and records
    virtual void closeData() {}
    virtual bool canModify() const { return true; }
    // Called by Post/Delete when cached updates are off, before the record changes
    // in memory; throwing keeps the dataset as it was (still editing on Post).
    virtual void writeThrough(UpdateKind, const Row &, const std::vector<Variant> *) {}
    // Whether writeThrough writes somewhere (records appended packed are
    // handed to it as values then).
    virtual bool writesThrough() const { return false; }
    virtual void databaseGone(Database *) {}

    // Keeps Field objects whose name comes back; deletes the others.
    void setFields(const std::vector<FieldSpec> &specs);
    void addField(const FieldSpec &spec);
    void setResult(pg_result *result); // takes ownership; one row per result row
    // Columns read on demand, after setResult: the result holds only some of
    // the fields' columns. `columns` gives, per field, its column in the
    // result or -1 for one read on demand; `keyField` is the field (one of
    // the result's) that identifies a record; `serverNames` the columns'
    // names as the server spelled them. The first time a record's field read
    // on demand is asked for (a value, an edit's copy, a write's binding),
    // fetchDeferred() is called with its key and, while the records are read
    // in order (each time the record after the last fetched), with the keys
    // of those that follow: 8, 64, 512, then 1024 records at a time; one
    // otherwise. What it returns is kept until closing.
    void setDeferredColumns(std::vector<int> columns, int keyField, QStringList serverNames);
    // The records of `keys` (the key field's text) with every field, in the
    // fields' order; a key it does not return leaves that record's fields
    // read on demand null. Takes no part unless setDeferredColumns was called.
    virtual pg_result *fetchDeferred(const QStringList &keys);
    pg_result *result() const { return result_.get(); }
    Row makeRow(); // a new empty record with a fresh id
    // Whole records appended at once, one value per field in the fields'
    // order: what Append, a value set in every field and Post store, without
    // their per-record events (one Data change at the end), the cursor on
    // the last record. Nothing is appended when a value does not fit its
    // field or a required field is null, or when `next` throws. `next`
    // fills the next record and returns false when none is left; `expected`
    // is how many records may come (room is made for them). The records are
    // kept packed (see PackedRecords), unless cached updates are on.
    using NextRecord = std::function<bool(std::vector<Variant> &)>;
    void appendRecords(const NextRecord &next, std::size_t expected = 0);
    void appendRecords(std::vector<std::vector<Variant>> records);
    // The same, each record written by `next` straight into its packed form
    // (see PackedWriter), with no Variant made for its values.
    using NextPacked = std::function<bool(PackedWriter &)>;
    void appendPacked(const NextPacked &next, std::size_t expected = 0);
    // The same, the records written beforehand, each by a writer of this
    // dataset (possibly on other threads: see PackedWriter): `next` gives the
    // writer of the next record, nullptr when none is left.
    using NextWritten = std::function<PackedWriter *()>;
    void appendWritten(const NextWritten &next, std::size_t expected = 0);
    // The loop of both: `fill` makes the next record (false when none is left).
    void appendEach(std::size_t expected, const std::function<bool(Row &)> &fill);
    void clearRecords(); // drops every record and pending change
    // For destructors: closes without events or signals (handlers and controls
    // may already be gone).
    void closeForDestroy();
    std::vector<Row> &rows() { return rows_; }

    CellRef cellAt(const Row &row, int col) const;
    CellRef oldCellAt(const Row &row, int col) const;
    static Variant cellToVariant(const Field &field, CellRef cell);
    // Records the cached changes must write, in order: deletions first (in the
    // order they were made), then changed and new records in dataset order.
    struct PendingUpdate
    {
        UpdateKind kind;
        const Row *row;
    };
    std::vector<PendingUpdate> pendingUpdates() const;

    void emitChange(DataSetChange change, Field *field = nullptr);
    [[noreturn]] void raise(const QString &message) const; // prefixes the dataset's objectName
    // A record given with another number of values than the fields.
    [[noreturn]] void raiseValueCount(std::size_t given) const;
    // A required field left without a value.
    [[noreturn]] void raiseRequired(const Field &field) const;
    void checkActive() const;

private:
    friend class Field;
    friend class Database;

    struct JournalEntry
    {
        UpdateKind kind; // Insert or Delete
        int pos;
        Row row; // the deleted record
    };
    struct ResultDeleter
    {
        void operator()(pg_result *r) const;
    };

    bool editing() const { return state_ == DataSetState::Edit || state_ == DataSetState::Insert; }
    Row eraseCurrent(); // removes the current record and returns it; the next one becomes current
    void endEditing();
    void rawCell(const Row &row, int col, CellRef &cell) const;
    void loadDeferred(const Row &row) const;
    void indexFields();
    CellRef currentCell(int col) const;
    CellRef currentOldCell(int col) const;
    Variant insertedValue(int col) const;
    void setFieldValue(Field &field, Variant value);
    void checkEditing(const Field &field) const;
    void beginNew(bool append);
    void scrollTo(int index);
    void fire(const Event &event)
    {
        if (event && !destroying_)
            event(*this);
    }
    bool rowMatches(const Row &row, const std::vector<Field *> &fields, const QList<Variant> &values,
                    unsigned options) const;

    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<std::size_t> fieldHashes_; // nameHash of each field's name, for FindField
    std::vector<Row> rows_;
    std::unique_ptr<pg_result, ResultDeleter> result_;
    std::vector<JournalEntry> journal_;
    struct Deferred;
    std::unique_ptr<Deferred> deferred_; // columns read on demand, when set
    std::unique_ptr<PackedRecords> packed_; // of the records appended in one go
    std::vector<Variant> buffer_;
    std::vector<Variant> inserted_; // the new record as its insert handlers left it
    DataSetState state_ = DataSetState::Inactive;
    int cur_ = 0;
    bool bof_ = true, eof_ = true, modified_ = false, cachedUpdates_ = false, destroying_ = false;
    int disabled_ = 0;
    std::uint64_t nextId_ = 1;
};
