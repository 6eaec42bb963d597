/*
 * Keeps a table's records in memory with a cursor, an edit buffer and a journal of unsent changes.
 * Open has openData bring the records in; a cell is then read on demand from the row's own values,
 * its base, its packed record or the libpq result. Edits collect in buffer_ and reach the row in
 * Post, which writes through at once or, with cached updates, marks the row until CommitUpdates or
 * CancelUpdates. Navigation calls CheckBrowseMode first, because buffer_ belongs to the row at
 * cur_ and the cursor must not leave it behind.
 */
#include "platform/db/DataSet.h"

#include "platform/db/PackedRecords.h"
#include "platform/db/PgText.h"
#include "platform/types/Exception.h"

#include <QHash>

#include <libpq-fe.h>

#include <algorithm>

namespace {

// Whether a value is already what Field::convertForStore makes of it for a
// field of the type (no copy needed).
bool storedAsGiven(FieldType type, const Variant &v)
{
    switch (v.type()) {
    case Variant::Type::Null: return true;
    case Variant::Type::String: return type == FieldType::String || type == FieldType::Memo;
    case Variant::Type::Integer: return type == FieldType::LargeInt;
    case Variant::Type::Float: return type == FieldType::Float;
    case Variant::Type::Currency: return type == FieldType::Currency;
    case Variant::Type::DateTime: return type == FieldType::DateTime;
    case Variant::Type::Boolean: return type == FieldType::Boolean;
    case Variant::Type::Bytes: return type == FieldType::Blob;
    default: return false;
    }
}

} // namespace

void DataSet::ResultDeleter::operator()(pg_result *r) const
{
    PQclear(r);
}

// Bookkeeping for columns left out of the main result and fetched later by key. Row::detail
// indexes `results`, so entries are only ever appended while rows refer to them.
struct DataSet::Deferred
{
    std::vector<int> columns; // per field: its column in result_, -1 read on demand
    int keyField = -1;
    QStringList serverNames;
    std::vector<std::unique_ptr<pg_result, ResultDeleter>> results; // what fetchDeferred returned
    std::size_t next = 0; // the record after the last fetched: the next one in order
    int ahead = 1;        // records fetched at a time while they are read in order
};

void DataSetEvent::add(Entry entry)
{
    // Handlers of contexts already gone are dropped here.
    std::erase_if(handlers_, [](const Entry &e) { return !e.alive(); });
    handlers_.push_back(std::move(entry));
}

DataSetEvent::operator bool() const
{
    for (const Entry &e : handlers_)
        if (e.alive())
            return true;
    return false;
}

void DataSetEvent::operator()(DataSet &dataSet) const
{
    // A copy: a handler may add another, or free the window of a context.
    const std::vector<Entry> handlers = handlers_;
    // alive() is asked again just before each call, since an earlier handler in this same round
    // may have ended a later one's context.
    for (const Entry &e : handlers)
        if (e.alive())
            e.handler(dataSet);
}

DataSet::DataSet(QObject *parent) : QObject(parent) {}

DataSet::~DataSet() = default;

void DataSet::raise(const QString &message) const
{
    const QString name = objectName();
    throw EDatabaseError(name.isEmpty() ? message : name + QStringLiteral(": ") + message);
}

void DataSet::raiseValueCount(std::size_t given) const
{
    raise(QStringLiteral("O registro tem %1 valores e o conjunto de dados %2 campos").arg(given).arg(fields_.size()));
}

void DataSet::raiseRequired(const Field &field) const
{
    raise(QStringLiteral("O campo '%1' deve ter um valor").arg(field.DisplayLabel()));
}

void DataSet::checkActive() const
{
    if (!Active())
        raise(QStringLiteral("Não é possível executar esta operação em um conjunto de dados fechado"));
}

void DataSet::emitChange(DataSetChange change, Field *field)
{
    if (!disabled_)
        emit changed(change, field);
}

// Calls nest: only the one that brings the count back to zero notifies, with a single Data change
// standing for what was held back. A surplus call does nothing.
void DataSet::EnableControls()
{
    if (disabled_ > 0 && --disabled_ == 0)
        emit changed(DataSetChange::Data, nullptr);
}

// --- fields ---

namespace {

// ASCII takes the short path: 'A' (65) becomes 'a' (97). Other characters are folded one UTF-16
// unit at a time.
char16_t folded(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u;
    return c.toCaseFolded().unicode();
}

// A hash that ignores case, so a name is found without folding a copy of it.
std::size_t nameHash(QStringView name)
{
    std::size_t h = 0;
    for (QChar c : name)
        h = h * 31 + folded(c);
    return h;
}

bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return a.compare(b, Qt::CaseInsensitive) == 0; // folding may change lengths
    for (qsizetype i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i]))
            return false;
    return true;
}

} // namespace

// The hash rules out nearly all fields cheaply and sameName settles a collision. fieldHashes_ runs
// parallel to fields_, so a change to the fields has to be followed by indexFields. Returns null
// for an unknown name, where FieldByName raises.
Field *DataSet::FindField(const QString &name) const
{
    // Product code names its fields on every record: this runs in the loops.
    const std::size_t h = nameHash(name);
    for (size_t i = 0; i < fieldHashes_.size(); ++i)
        if (fieldHashes_[i] == h && sameName(fields_[i]->name_, name))
            return fields_[i].get();
    return nullptr;
}

void DataSet::indexFields()
{
    fieldHashes_.clear();
    for (const auto &f : fields_)
        fieldHashes_.push_back(nameHash(f->name_));
}

Field &DataSet::FieldByName(const QString &name) const
{
    Field *f = FindField(name);
    if (!f)
        raise(QStringLiteral("Campo '%1' não encontrado").arg(name));
    return *f;
}

// A field whose name is already known keeps its Field object and only has its description updated,
// so pointers to it and handlers set on it outlive a change of layout. Old fields that no spec
// names are destroyed on return.
void DataSet::setFields(const std::vector<FieldSpec> &specs)
{
    std::vector<std::unique_ptr<Field>> old = std::move(fields_);
    fields_.clear();
    for (const FieldSpec &spec : specs) {
        auto it = std::find_if(old.begin(), old.end(), [&](const std::unique_ptr<Field> &f) {
            // Entries already taken over are null in `old`, hence the test before the name is
            // read.
            return f && f->name_.compare(spec.name, Qt::CaseInsensitive) == 0;
        });
        if (it != old.end()) {
            std::unique_ptr<Field> f = std::move(*it);
            f->name_ = spec.name;
            f->type_ = spec.type;
            f->size_ = spec.size;
            f->oid_ = spec.oid;
            f->precision_ = spec.precision;
            f->scale_ = spec.scale;
            f->index_ = int(fields_.size());
            fields_.push_back(std::move(f));
        } else {
            addField(spec);
        }
    }
    indexFields();
}

void DataSet::addField(const FieldSpec &spec)
{
    if (FindField(spec.name))
        raise(QStringLiteral("Nome de campo duplicado: '%1'").arg(spec.name));
    auto f = std::make_unique<Field>(*this, spec.name, spec.type, spec.size);
    f->oid_ = spec.oid;
    f->precision_ = spec.precision;
    f->scale_ = spec.scale;
    // index_ is the field's position in fields_, and also its place in buffer_, in a row's value
    // list and in a packed record. Breaking that match would mix up columns everywhere.
    f->index_ = int(fields_.size());
    fields_.push_back(std::move(f));
    indexFields();
}

QString DataSet::ServerColumnName(int index) const
{
    // With deferred columns result_ no longer has one column per field, so its names can't be
    // looked up by field index; the list handed to setDeferredColumns answers instead.
    if (deferred_ && index >= 0 && index < deferred_->serverNames.size())
        return deferred_->serverNames.at(index);
    if (result_ && index >= 0 && index < PQnfields(result_.get()))
        return QString::fromUtf8(PQfname(result_.get(), index));
    return Fields(index).FieldName();
}

// --- records ---

void DataSet::setResult(pg_result *result)
{
    deferred_.reset();
    result_.reset(result);
    rows_.clear();
    journal_.clear();
    const int n = result ? PQntuples(result) : 0;
    rows_.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        rows_[size_t(i)].src = i;
        // Ids start at 1 and don't depend on position: three tuples get 1, 2 and 3, and the next
        // new record gets 4. Bookmarks rely on this when rows shift.
        rows_[size_t(i)].id = std::uint64_t(i) + 1;
    }
    nextId_ = std::uint64_t(n) + 1;
}

DataSet::Row DataSet::makeRow()
{
    Row r;
    r.id = nextId_++;
    return r;
}

void DataSet::closeForDestroy()
{
    destroying_ = true;
    // With signals blocked, the Layout change that Close emits reaches no listener while the
    // object is being taken down.
    blockSignals(true);
    Close();
}

void DataSet::clearRecords()
{
    // An edit in progress ends first, while its row still exists: Cancel may have to erase the row
    // at cur_.
    Cancel();
    rows_.clear();
    journal_.clear();
    // The rows go before the packed storage, because row.packed points into it.
    packed_.reset();
    cur_ = 0;
    bof_ = eof_ = true;
    emitChange(DataSetChange::Data);
}

// The order decides what is seen: `values` holds changes not yet sent, `base` a record saved or
// refreshed here, then come the packed form and the server's tuple. Older sources stay in place
// underneath, which is how dropping `values` brings the former record back. A new record with none
// of them reads as null.
DataSet::CellRef DataSet::cellAt(const Row &row, int col) const
{
    CellRef c;
    if (row.values) {
        c.value = &(*row.values)[size_t(col)];
    } else if (row.base) {
        c.value = &(*row.base)[size_t(col)];
    } else if (row.packed) {
        c.isPacked = true;
        c.unpacked = PackedRecords::value(row.packed, col);
    } else if (row.src >= 0) {
        rawCell(row, col, c);
    }
    return c;
}

// Finds the server's text for a cell, leaving `c` empty for a null. The pointer goes into the
// libpq result and holds only as long as that result does.
void DataSet::rawCell(const Row &row, int col, CellRef &c) const
{
    pg_result *r = result_.get();
    int src = row.src;
    if (deferred_) {
        if (deferred_->columns[size_t(col)] >= 0) {
            col = deferred_->columns[size_t(col)];
        } else {
            // `detail` is -1 before the record was asked for, -2 when it was asked for and nothing
            // came, and otherwise an index into `results`. Only -1 leads to a fetch.
            if (row.detail == -1)
                loadDeferred(row);
            if (row.detail < 0)
                return;
            // `col` isn't mapped here: a deferred result must have its columns in field order,
            // unlike the main one.
            r = deferred_->results[size_t(row.detail)].get();
            src = row.detailRow;
        }
    }
    // libpq gives "" for a null: the null flag is asked only for empty values.
    const char *v = PQgetvalue(r, src, col);
    if (*v == '\0' && PQgetisnull(r, src, col))
        return;
    c.raw = v;
    c.len = PQgetlength(r, src, col);
}

void DataSet::setDeferredColumns(std::vector<int> columns, int keyField, QStringList serverNames)
{
    deferred_ = std::make_unique<Deferred>();
    deferred_->columns = std::move(columns);
    deferred_->keyField = keyField;
    deferred_->serverNames = std::move(serverNames);
}

pg_result *DataSet::fetchDeferred(const QStringList &)
{
    return nullptr;
}

// Fetches the deferred columns of a record and, when reading runs forward, of those after it, to
// save a round trip per record. `detail` and `detailRow` are filled in although the row is const:
// they only cache what the server holds.
void DataSet::loadDeferred(const Row &row) const
{
    Deferred &d = *deferred_;
    // The record and, while records are read in order, those after it that
    // still read the result (a record with values of its own never does).
    std::vector<const Row *> wanted{&row};
    const std::ptrdiff_t at = &row - rows_.data();
    if (at >= 0 && at < std::ptrdiff_t(rows_.size())) {
        // Reading from record 0 asks for 8 records (0 to 7), then at record 8 for 64, then 512,
        // then 1024 at a time. A jump elsewhere falls back to 1, so a random look costs a single
        // record.
        d.ahead = std::size_t(at) == d.next ? std::min(d.ahead * 8, 1024) : 1;
        std::size_t i = std::size_t(at) + 1;
        for (; i < rows_.size() && int(wanted.size()) < d.ahead; ++i) {
            const Row &r = rows_[i];
            if (r.src >= 0 && r.detail == -1 && !r.base && !r.values)
                wanted.push_back(&r);
        }
        // Skipped records count as passed too, so the next forward read still lands on `next` and
        // keeps the run going.
        d.next = i;
    }
    const int keyColumn = d.columns[size_t(d.keyField)];
    QStringList keys;
    for (const Row *r : wanted) {
        // Marked as asked for before the fetch. A null key, a missing record or an empty answer
        // leaves it at -2 and the cell reads as null, with no new query at each access.
        r->detail = -2;
        if (!PQgetisnull(result_.get(), r->src, keyColumn))
            keys << QString::fromUtf8(PQgetvalue(result_.get(), r->src, keyColumn));
    }
    if (keys.isEmpty())
        return;
    std::unique_ptr<pg_result, ResultDeleter> fetched(const_cast<DataSet *>(this)->fetchDeferred(keys));
    if (!fetched)
        return;
    QHash<QByteArray, int> byKey;
    // Walked backwards because insert replaces: if a key comes twice, its first tuple is the one
    // that stays.
    for (int i = PQntuples(fetched.get()) - 1; i >= 0; --i)
        byKey.insert(QByteArray(PQgetvalue(fetched.get(), i, d.keyField)), i);
    const int index = int(d.results.size());
    for (const Row *r : wanted) {
        const auto found = byKey.constFind(QByteArray::fromRawData(PQgetvalue(result_.get(), r->src, keyColumn),
                                                                   PQgetlength(result_.get(), r->src, keyColumn)));
        // libpq gives "" for a null key, which could match a real empty key; the null test keeps
        // the two apart.
        if (found != byKey.constEnd() && !PQgetisnull(result_.get(), r->src, keyColumn)) {
            r->detail = index;
            r->detailRow = *found;
        }
    }
    d.results.push_back(std::move(fetched));
}

// The record as it was before pending changes: the same search as cellAt, but without `values`. A
// record inserted and not yet sent has no old cells.
DataSet::CellRef DataSet::oldCellAt(const Row &row, int col) const
{
    CellRef c;
    if (row.base) {
        c.value = &(*row.base)[size_t(col)];
    } else if (row.packed) {
        c.isPacked = true;
        c.unpacked = PackedRecords::value(row.packed, col);
    } else if (row.src >= 0) {
        rawCell(row, col, c);
    }
    return c;
}

DataSet::CellRef DataSet::currentCell(int col) const
{
    // During an edit the buffer is the current record, so a value just set is seen at once while
    // the row itself stays untouched until Post.
    if (editing()) {
        CellRef c;
        c.value = &buffer_[size_t(col)];
        return c;
    }
    if (state_ == DataSetState::Inactive || rows_.empty() || col < 0)
        return CellRef();
    return cellAt(rows_[size_t(cur_)], col);
}

DataSet::CellRef DataSet::currentOldCell(int col) const
{
    if (state_ == DataSetState::Inactive || rows_.empty() || col < 0)
        return CellRef();
    return oldCellAt(rows_[size_t(cur_)], col);
}

// Turns the server's text form into a typed value. Text that doesn't parse as its type isn't
// dropped or raised as an error: it leaves the switch and comes back as a string.
Variant DataSet::cellToVariant(const Field &field, CellRef c)
{
    if (const Variant *v = c.variant())
        return *v;
    if (!c.raw)
        return Variant();
    std::int64_t i;
    double d;
    DateTime t;
    switch (field.DataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        if (pgtext::parseInt64(c.raw, c.len, i))
            return Variant(i);
        break;
    case FieldType::Float:
        if (pgtext::parseDouble(c.raw, c.len, d))
            return Variant(d);
        break;
    case FieldType::Numeric:
    case FieldType::Currency:
        // The digits are handed on as text rather than parsed into a double, which can't hold
        // every decimal fraction exactly.
        return Variant::numeric(QString::fromLatin1(c.raw, c.len));
    case FieldType::Boolean:
        return Variant(c.len > 0 && c.raw[0] == 't');
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        if (pgtext::parseTimestamp(c.raw, c.len, t))
            return Variant(t);
        break;
    case FieldType::Blob:
        return Variant(pgtext::decodeBytea(c.raw, c.len));
    default:
        break;
    }
    return Variant(QString::fromUtf8(c.raw, c.len));
}

// --- open and close ---

void DataSet::Open()
{
    if (Active())
        return;
    fire(BeforeOpen);
    try {
        openData();
    } catch (...) {
        // A failed opening leaves the dataset inactive with nothing held, so Open can be tried
        // again. closeData is called even though openData stopped half way and has to cope with
        // that.
        closeData();
        deferred_.reset();
        result_.reset();
        rows_.clear();
        throw;
    }
    state_ = DataSetState::Browse;
    cur_ = 0;
    bof_ = true;
    // On an empty dataset both ends are true at once, so a loop that runs until the end never
    // starts.
    eof_ = rows_.empty();
    modified_ = false;
    emitChange(DataSetChange::Layout);
    fire(AfterOpen);
    fire(AfterScroll);
}

void DataSet::Close()
{
    if (!Active())
        return;
    // Fired while the records are still there to be read. An edit in progress is then dropped with
    // its buffer, neither posted nor passed through Cancel.
    fire(BeforeClose);
    buffer_.clear();
    inserted_.clear();
    closeData();
    rows_.clear();
    journal_.clear();
    packed_.reset();
    deferred_.reset();
    result_.reset();
    state_ = DataSetState::Inactive;
    cur_ = 0;
    bof_ = eof_ = true;
    modified_ = false;
    emitChange(DataSetChange::Layout);
    fire(AfterClose);
}

// --- navigation ---

void DataSet::First()
{
    checkActive();
    CheckBrowseMode();
    fire(BeforeScroll);
    cur_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
    emitChange(DataSetChange::Scroll);
    fire(AfterScroll);
}

void DataSet::Last()
{
    checkActive();
    CheckBrowseMode();
    fire(BeforeScroll);
    cur_ = rows_.empty() ? 0 : int(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.empty();
    emitChange(DataSetChange::Scroll);
    fire(AfterScroll);
}

// Returns the records really moved. With 5 records and cur_ at 3, MoveBy(4) aims at 7, stops at 4,
// sets eof_ and returns 1. Standing on the last record isn't yet the end: it takes one more Next,
// which moves 0 and sets eof_, so a loop handles the last record before it stops.
int DataSet::MoveBy(int distance)
{
    checkActive();
    CheckBrowseMode();
    fire(BeforeScroll);
    if ((distance > 0 && eof_) || (distance < 0 && bof_) || distance == 0)
        return 0;
    const int n = int(rows_.size());
    // Added as long long, so that a very large distance can't overflow before it is cut to the
    // range.
    long long target = (long long)cur_ + distance;
    bof_ = eof_ = false;
    if (target >= n) {
        target = n - 1;
        eof_ = true;
    } else if (target < 0) {
        target = 0;
        bof_ = true;
    }
    const int moved = int(target - cur_);
    cur_ = int(target);
    emitChange(DataSetChange::Scroll);
    fire(AfterScroll);
    return moved;
}

void DataSet::Next() { MoveBy(1); }
void DataSet::Prior() { MoveBy(-1); }

// The index must be valid, which callers ensure. Both end flags are cleared even on the first or
// last record, since only running into an end sets them here.
void DataSet::scrollTo(int index)
{
    fire(BeforeScroll);
    cur_ = index;
    bof_ = eof_ = false;
    emitChange(DataSetChange::Scroll);
    fire(AfterScroll);
}

void DataSet::SetRecNo(int recNo)
{
    checkActive();
    CheckBrowseMode();
    if (rows_.empty())
        return;
    // Record numbers start at 1 and are cut to the range: with 10 records, 0 goes to index 0 and
    // 99 to index 9.
    scrollTo(std::clamp(recNo, 1, int(rows_.size())) - 1);
}

Bookmark DataSet::GetBookmark() const
{
    if (!Active() || rows_.empty())
        return Bookmark();
    return Bookmark{rows_[size_t(cur_)].id};
}

bool DataSet::BookmarkValid(Bookmark bookmark) const
{
    return !bookmark.isNull() &&
           std::any_of(rows_.begin(), rows_.end(), [&](const Row &r) { return r.id == bookmark.id; });
}

void DataSet::GotoBookmark(Bookmark bookmark)
{
    checkActive();
    CheckBrowseMode();
    // Searched by id, not position, so a bookmark still finds its record after others were
    // inserted or deleted before it. The search runs after CheckBrowseMode, which may itself
    // remove a row.
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row &r) { return r.id == bookmark.id; });
    if (bookmark.isNull() || it == rows_.end())
        raise(QStringLiteral("Registro não encontrado"));
    scrollTo(int(it - rows_.begin()));
}

// Each key has to match its field, compared in the terms of the field's type. A null key matches
// only a null cell. The options touch text fields alone: with both set, "maria" finds "Maria
// Silva".
bool DataSet::rowMatches(const Row &row, const std::vector<Field *> &fields, const QList<Variant> &values,
                         unsigned options) const
{
    for (size_t k = 0; k < fields.size(); ++k) {
        const Field &f = *fields[k];
        const Variant &key = values[qsizetype(k)];
        const CellRef c = cellAt(row, f.Index());
        if (key.isNull() || c.isNull()) {
            if (key.isNull() != c.isNull())
                return false;
            continue;
        }
        const Variant v = cellToVariant(f, c);
        try {
            switch (f.DataType()) {
            case FieldType::String:
            case FieldType::Memo:
            case FieldType::Unknown: {
                const QString text = v.toString(), wanted = key.toString();
                const Qt::CaseSensitivity cs =
                    (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
                if ((options & loPartialKey) ? !text.startsWith(wanted, cs) : text.compare(wanted, cs) != 0)
                    return false;
                break;
            }
            case FieldType::Integer:
            case FieldType::LargeInt:
                if (v.toInt64() != key.toInt64())
                    return false;
                break;
            case FieldType::Numeric:
            case FieldType::Currency:
                // A Float key is compared as doubles on both sides; other keys are compared as
                // currency.
                if (key.type() == Variant::Type::Float ? v.toDouble() != key.toDouble()
                                                       : v.toCurrency() != key.toCurrency())
                    return false;
                break;
            case FieldType::Float:
                if (v.toDouble() != key.toDouble())
                    return false;
                break;
            case FieldType::Date:
            case FieldType::Time:
            case FieldType::DateTime:
                if (v.toDateTime() != key.toDateTime())
                    return false;
                break;
            case FieldType::Boolean:
                if (v.toBool() != key.toBool())
                    return false;
                break;
            case FieldType::Blob:
                if (v.toBytes() != key.toBytes())
                    return false;
                break;
            case FieldType::DataSet:
                return false; // holds no value to compare
            }
        } catch (const EConvertError &) {
            return false; // a value of another kind matches nothing
        }
    }
    return true;
}

// Searches from the first record, whatever the cursor, and stops at the first match. Without one
// the cursor stays where it was, though an edit in progress has by then been posted or cancelled.
bool DataSet::Locate(const QString &keyFields, const QList<Variant> &keyValues, unsigned options)
{
    checkActive();
    CheckBrowseMode();
    std::vector<Field *> fields;
    for (const QString &name : keyFields.split(u';', Qt::SkipEmptyParts))
        fields.push_back(&FieldByName(name.trimmed()));
    if (qsizetype(fields.size()) != keyValues.size())
        raise(QStringLiteral("Número de valores diferente do número de campos em Locate"));
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rowMatches(rows_[i], fields, keyValues, options)) {
            scrollTo(int(i));
            return true;
        }
    }
    return false;
}

bool DataSet::Locate(const QString &keyField, const Variant &keyValue, unsigned options)
{
    return Locate(keyField, QList<Variant>{keyValue}, options);
}

// --- editing ---

void DataSet::checkEditing(const Field &field) const
{
    if (!editing())
        raise(QStringLiteral("O conjunto de dados não está em modo de edição ou inserção"));
    if (field.ReadOnly())
        raise(QStringLiteral("O campo '%1' não pode ser modificado").arg(field.FieldName()));
}

void DataSet::setFieldValue(Field &field, Variant value)
{
    checkEditing(field);
    buffer_[size_t(field.Index())] = std::move(value);
    // Set even when the value is the same as before; CheckBrowseMode goes by this flag when it
    // chooses between posting and cancelling.
    modified_ = true;
    // Runs after the buffer holds the new value, so the handler reads it and may set other fields
    // in turn.
    if (field.OnChange)
        field.OnChange(field);
    emitChange(DataSetChange::Record, &field);
}

void DataSet::Edit()
{
    checkActive();
    if (editing())
        return;
    // With no record to edit, a new one is begun instead, and the Insert events fire rather than
    // the Edit ones.
    if (rows_.empty()) {
        Insert();
        return;
    }
    if (!canModify())
        raise(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
    fire(BeforeEdit);
    const Row &row = rows_[size_t(cur_)];
    buffer_.clear();
    buffer_.reserve(fields_.size());
    // The whole record is converted into a copy, so cancelling an edit only has to throw the copy
    // away.
    for (const auto &f : fields_)
        buffer_.push_back(cellToVariant(*f, cellAt(row, f->Index())));
    state_ = DataSetState::Edit;
    modified_ = false;
    emitChange(DataSetChange::State);
    fire(AfterEdit);
}

void DataSet::beginNew(bool append)
{
    checkActive();
    CheckBrowseMode();
    if (!canModify())
        raise(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
    fire(BeforeInsert);
    Row row = makeRow();
    row.status = UpdateStatus::Inserted;
    // Insert goes in at the cursor and pushes the current record down: with cur_ at 2 the new one
    // takes index 2 and the old one 3. Append, or an empty dataset, puts it at the end.
    const int pos = append || rows_.empty() ? int(rows_.size()) : cur_;
    rows_.insert(rows_.begin() + pos, std::move(row));
    cur_ = pos;
    bof_ = eof_ = false;
    buffer_.assign(fields_.size(), Variant());
    state_ = DataSetState::Insert;
    fire(OnNewRecord);
    // Defaults set in OnNewRecord don't count as a change, so a new record the user never touched
    // is cancelled, not posted, when the cursor moves on. Values set in AfterInsert do count.
    modified_ = false;
    emitChange(DataSetChange::Data);
    fire(AfterInsert);
    // AfterInsert may already have posted or cancelled the record; the starting values are kept
    // only if it is still being inserted.
    if (state_ == DataSetState::Insert)
        inserted_ = buffer_;
}

Variant DataSet::insertedValue(int col) const
{
    return state_ == DataSetState::Insert && col >= 0 && size_t(col) < inserted_.size() ? inserted_[size_t(col)]
                                                                                         : Variant();
}

void DataSet::appendRecords(std::vector<std::vector<Variant>> records)
{
    std::size_t next = 0;
    appendRecords(
        [&records, &next](std::vector<Variant> &values) {
            if (next == records.size())
                return false;
            values = std::move(records[next++]);
            return true;
        },
        records.size());
}

// Each list is checked and converted like a posted record before it is stored. `expected` only
// reserves room, so a wrong guess does no harm to the result.
void DataSet::appendRecords(const NextRecord &next, std::size_t expected)
{
    std::vector<Variant> values;
    values.reserve(fields_.size());
    appendEach(expected, [&](Row &row) {
        values.clear();
        if (!next(values))
            return false;
        if (values.size() != fields_.size())
            raiseValueCount(values.size());
        for (const auto &f : fields_) {
            Variant &v = values[size_t(f->Index())];
            if (!storedAsGiven(f->DataType(), v))
                v = f->convertForStore(v);
            if (f->Required() && v.isNull())
                raiseRequired(*f);
        }
        if (cachedUpdates_) {
            row.status = UpdateStatus::Inserted;
            row.values = std::make_unique<std::vector<Variant>>(std::move(values));
            // appendEach adds the row after this returns, so the present size is the index it will
            // get.
            journal_.push_back(JournalEntry{UpdateKind::Insert, int(rows_.size()), Row()});
        } else {
            writeThrough(UpdateKind::Insert, row, &values);
            // The packed form is tried first; a record it can't take is kept as a list of values
            // in `base`.
            row.packed = packed_->add(values);
            if (!row.packed)
                row.base = std::make_unique<std::vector<Variant>>(std::move(values));
        }
        if (row.values || row.base) { // the record's list went with the row
            values = std::vector<Variant>();
            values.reserve(fields_.size());
        }
        return true;
    });
}

void DataSet::appendPacked(const NextPacked &next, std::size_t expected)
{
    // One writer serves all records and begin() resets it each time, which saves setting it up
    // again per record.
    PackedWriter writer(*this);
    appendWritten(
        [&]() -> PackedWriter * {
            writer.begin();
            return next(writer) ? &writer : nullptr;
        },
        expected);
}

// `next` returns null to end the run. It has to call begin() itself for each record, as
// appendPacked does.
void DataSet::appendWritten(const NextWritten &next, std::size_t expected)
{
    const auto written = [&]() {
        PackedWriter *writer = next();
        if (writer && &writer->set_ != this)
            raise(QStringLiteral("Registro escrito para outro conjunto de dados"));
        return writer;
    };
    // The journal and writeThrough work on lists of values, so the packed record is read out again
    // and takes the way of appendRecords.
    if (cachedUpdates_ || writesThrough()) {
        // Such a dataset keeps a new record's values, or hands them on.
        appendRecords(
            [&](std::vector<Variant> &values) {
                PackedWriter *writer = written();
                if (!writer)
                    return false;
                values = writer->values();
                return true;
            },
            expected);
        return;
    }
    appendEach(expected, [&](Row &row) {
        PackedWriter *writer = written();
        if (!writer)
            return false;
        writer->finish();
        if (writer->asValues_)
            row.base = std::make_unique<std::vector<Variant>>(std::move(writer->values_));
        else
            row.packed = packed_->add(writer->record_);
        return true;
    });
}

// The common loop of the append methods. `fill` completes one row or returns false to stop; the
// row joins rows_ only afterwards. No insert or scroll event is fired per record: listeners get
// one Data change at the end, with the cursor on the last new record.
void DataSet::appendEach(std::size_t expected, const std::function<bool(Row &)> &fill)
{
    checkActive();
    CheckBrowseMode();
    if (!canModify())
        raise(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
    if (!packed_)
        packed_ = std::make_unique<PackedRecords>();
    // What was there before: a record that does not fit, or a failing
    // `fill`, leaves the dataset as it was.
    const std::size_t rowsBefore = rows_.size(), journalBefore = journal_.size();
    const PackedRecords::Mark packedBefore = packed_->mark();
    const std::uint64_t idBefore = nextId_;
    try {
        rows_.reserve(rows_.size() + expected);
        for (;;) {
            Row row = makeRow();
            if (!fill(row)) {
                // The id drawn for the row that never came is given back, so ids run on without a
                // gap.
                nextId_ = row.id; // no record took it
                break;
            }
            rows_.push_back(std::move(row));
        }
    } catch (...) {
        rows_.erase(rows_.begin() + std::ptrdiff_t(rowsBefore), rows_.end());
        journal_.erase(journal_.begin() + std::ptrdiff_t(journalBefore), journal_.end());
        packed_->rollback(packedBefore);
        nextId_ = idBefore;
        throw;
    }
    if (rows_.size() == rowsBefore)
        return;
    cur_ = int(rows_.size()) - 1;
    bof_ = eof_ = false;
    emitChange(DataSetChange::Data);
}

// Not a mirror of storedAsGiven: Float, Boolean and Blob give Nothing here although their values
// need no conversion there.
DataSet::PackedWriter::Keeps DataSet::PackedWriter::keptAsGiven(FieldType type)
{
    switch (type) {
    case FieldType::LargeInt: return Keeps::Integer;
    case FieldType::Currency: return Keeps::Currency;
    case FieldType::DateTime: return Keeps::DateTime;
    case FieldType::Date: return Keeps::Day;
    case FieldType::String:
    case FieldType::Memo: return Keeps::Text;
    default: return Keeps::Nothing;
    }
}

// The slots are in field order and taken once, so a writer doesn't follow a later change of the
// fields. It also keeps a reference to the dataset, which has to outlive it.
DataSet::PackedWriter::PackedWriter(const DataSet &set) : set_(set)
{
    for (const auto &f : set.fields_)
        slots_.push_back({keptAsGiven(f->DataType()), f->Required()});
}

void DataSet::PackedWriter::begin()
{
    record_.clear();
    values_.clear();
    asValues_ = false;
    next_ = 0;
}

// Catches a record with too few values, while field() catches one too many. With 3 fields, a
// fourth write reports 4 values for 3 fields.
void DataSet::PackedWriter::finish() const
{
    if (next_ != set_.FieldCount())
        set_.raiseValueCount(std::size_t(next_));
}

const Field &DataSet::PackedWriter::field()
{
    if (next_ >= set_.FieldCount())
        set_.raiseValueCount(std::size_t(next_) + 1);
    // Each call moves on by one, so values have to be written in field order.
    return set_.Fields(next_++);
}

void DataSet::PackedWriter::add(const Field &f, const Variant &value)
{
    // Nulls are looked for after the conversion, so a value that converts to null still meets the
    // Required test.
    const Variant v = storedAsGiven(f.DataType(), value) ? value : f.convertForStore(value);
    if (v.isNull()) {
        null(f);
        return;
    }
    if (!asValues_ && record_.add(v))
        return;
    if (!asValues_) {
        // The values packed so far, read out; the record goes on as values.
        values_ = unpacked(f.Index());
        asValues_ = true;
    }
    values_.push_back(v);
}

void DataSet::PackedWriter::null(const Field &f)
{
    if (f.Required())
        set_.raiseRequired(f);
    if (asValues_)
        values_.emplace_back();
    else
        record_.null();
}

// Hands the finished record out as a list, moving values_ when it is already in that form. begin()
// has to be called before the writer is used again.
std::vector<Variant> DataSet::PackedWriter::values()
{
    finish();
    if (asValues_)
        return std::move(values_);
    return unpacked(next_);
}

std::vector<Variant> DataSet::PackedWriter::unpacked(int count) const
{
    std::vector<Variant> values;
    values.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        values.push_back(PackedRecords::value(record_.data(), i));
    return values;
}

void DataSet::Insert() { beginNew(false); }
void DataSet::Append() { beginNew(true); }

// Brings the buffer into the row. What raises before endEditing leaves the dataset in its editing
// state, so the user can correct the record. An edit without changes stores nothing, yet ends with
// the same events.
void DataSet::Post()
{
    if (!editing())
        return;
    fire(BeforePost);
    // Tested after BeforePost, which gives a handler the chance to fill in what is missing.
    for (const auto &f : fields_)
        if (f->Required() && buffer_[size_t(f->Index())].isNull())
            raiseRequired(*f);
    Row &row = rows_[size_t(cur_)];
    const bool inserting = state_ == DataSetState::Insert;
    if (inserting || modified_) {
        if (cachedUpdates_) {
            row.values = std::make_unique<std::vector<Variant>>(std::move(buffer_));
            if (inserting)
                journal_.push_back(JournalEntry{UpdateKind::Insert, cur_, Row()});
            else if (row.status == UpdateStatus::Unmodified)
                row.status = UpdateStatus::Modified;
        } else {
            // Comes before the row is touched: if it throws, buffer and row are as they were.
            writeThrough(inserting ? UpdateKind::Insert : UpdateKind::Modify, row, &buffer_);
            row.base = std::make_unique<std::vector<Variant>>(std::move(buffer_));
            row.values.reset();
            // The server's tuple is now out of date, and `base` takes its place.
            row.src = -1;
            row.status = UpdateStatus::Unmodified;
        }
    }
    endEditing();
    emitChange(DataSetChange::State);
    fire(AfterPost);
}

void DataSet::Cancel()
{
    if (!editing())
        return;
    fire(BeforeCancel);
    // An inserted record has been in rows_ since beginNew and has to be taken out; for an edit,
    // dropping the buffer is enough.
    if (state_ == DataSetState::Insert)
        eraseCurrent();
    endEditing();
    emitChange(DataSetChange::Data);
    fire(AfterCancel);
}

// Moves the row out, so a caller can keep its data, and leaves the cursor on the record that
// followed, or on the last one: deleting index 2 of 3 leaves cur_ at 1.
DataSet::Row DataSet::eraseCurrent()
{
    Row row = std::move(rows_[size_t(cur_)]);
    rows_.erase(rows_.begin() + cur_);
    if (cur_ >= int(rows_.size()))
        cur_ = std::max(0, int(rows_.size()) - 1);
    bof_ = eof_ = rows_.empty();
    return row;
}

void DataSet::endEditing()
{
    buffer_.clear();
    inserted_.clear();
    state_ = DataSetState::Browse;
    modified_ = false;
}

// Settles an edit in progress before the cursor moves. If Post raises, the exception stops the
// caller too and the cursor stays on the record.
void DataSet::CheckBrowseMode()
{
    if (!editing())
        return;
    if (modified_)
        Post();
    else
        Cancel();
}

void DataSet::Delete()
{
    checkActive();
    // A record still being inserted exists only here, so deleting it is a Cancel and fires no
    // delete events.
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (rows_.empty())
        raise(QStringLiteral("Não é possível executar esta operação em um conjunto de dados vazio"));
    if (!canModify())
        raise(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
    fire(BeforeDelete);
    fire(BeforeScroll);
    if (state_ == DataSetState::Edit)
        endEditing();
    // Written before the row is erased, so a delete that is refused leaves the record in place.
    if (!cachedUpdates_)
        writeThrough(UpdateKind::Delete, rows_[size_t(cur_)], nullptr);
    const int pos = cur_;
    Row row = eraseCurrent();
    // The row itself goes into the journal with its position, so CancelUpdates can put it back and
    // pendingUpdates can still read its old values.
    if (cachedUpdates_)
        journal_.push_back(JournalEntry{UpdateKind::Delete, pos, std::move(row)});
    emitChange(DataSetChange::Data);
    fire(AfterDelete);
    fire(AfterScroll);
}

// --- cached updates ---

void DataSet::SetCachedUpdates(bool cached)
{
    if (cached == cachedUpdates_)
        return;
    // Turning the mode off on an open dataset discards the pending changes; they aren't sent.
    if (!cached && Active())
        CancelUpdates();
    cachedUpdates_ = cached;
}

bool DataSet::UpdatesPending() const
{
    if (!journal_.empty())
        return true;
    // A record being inserted is recorded only when it is posted.
    const Row *inserindo = state_ == DataSetState::Insert ? &rows_[size_t(cur_)] : nullptr;
    return std::any_of(rows_.begin(), rows_.end(),
                       [inserindo](const Row &r) { return &r != inserindo && r.status != UpdateStatus::Unmodified; });
}

UpdateStatus DataSet::GetUpdateStatus() const
{
    if (!Active() || rows_.empty())
        return UpdateStatus::Unmodified;
    return rows_[size_t(cur_)].status;
}

// Deletes come first, so a unique key they free can be used again by an insert applied after them.
// A record inserted and deleted before being sent is left out. The entries point into journal_ and
// rows_ and hold only until either changes.
std::vector<DataSet::PendingUpdate> DataSet::pendingUpdates() const
{
    std::vector<PendingUpdate> out;
    for (const JournalEntry &e : journal_)
        if (e.kind == UpdateKind::Delete && e.row.status != UpdateStatus::Inserted)
            out.push_back(PendingUpdate{UpdateKind::Delete, &e.row});
    for (const Row &r : rows_) {
        if (r.status == UpdateStatus::Modified)
            out.push_back(PendingUpdate{UpdateKind::Modify, &r});
        else if (r.status == UpdateStatus::Inserted && r.values)
            out.push_back(PendingUpdate{UpdateKind::Insert, &r});
    }
    return out;
}

// To be called once the pending changes have been stored: it sends nothing itself. Each row's new
// values become its base, so they can no longer be undone, and the deleted rows are freed with the
// journal.
void DataSet::CommitUpdates()
{
    for (Row &r : rows_) {
        if (r.values) {
            r.base = std::move(r.values);
            r.src = -1;
        }
        r.status = UpdateStatus::Unmodified;
    }
    journal_.clear();
    emitChange(DataSetChange::Data);
}

// Lays the given values over the current record and counts the result as stored, without writing
// or journalling anything. Values in the edit buffer, or pending from cached updates, are taken as
// stored along with them, and an edit in progress ends.
void DataSet::RefreshRecord(const QList<QPair<QString, Variant>> &values)
{
    checkActive();
    if (rows_.empty())
        raise(QStringLiteral("Não é possível executar esta operação em um conjunto de dados vazio"));
    Row &row = rows_[size_t(cur_)];
    if (row.status == UpdateStatus::Inserted)
        raise(QStringLiteral("O registro ainda não foi gravado"));
    std::vector<Variant> novo;
    if (editing()) {
        novo = std::move(buffer_);
    } else {
        novo.reserve(fields_.size());
        for (const auto &f : fields_)
            novo.push_back(cellToVariant(*f, cellAt(row, f->Index())));
    }
    for (const auto &[nome, valor] : values)
        novo[size_t(FieldByName(nome).Index())] = valor;
    row.base = std::make_unique<std::vector<Variant>>(std::move(novo));
    row.values.reset();
    row.src = -1;
    row.status = UpdateStatus::Unmodified;
    if (editing())
        endEditing();
    emitChange(DataSetChange::State);
    emitChange(DataSetChange::Data);
}

void DataSet::CancelUpdates()
{
    // An insert not yet posted isn't in the journal, and its row would shift the positions used
    // below.
    Cancel();
    // Undone from the last entry to the first, so each position is valid when it is used. From A B
    // C, inserting X at 1 and deleting C at 3 leaves A X B; backwards, C returns at 3 and then X
    // is erased at 1.
    for (auto e = journal_.rbegin(); e != journal_.rend(); ++e) {
        if (e->kind == UpdateKind::Insert)
            rows_.erase(rows_.begin() + e->pos);
        else
            rows_.insert(rows_.begin() + e->pos, std::move(e->row));
    }
    journal_.clear();
    for (Row &r : rows_) {
        // Runs after the replay so that deleted rows just put back lose their unsent changes too.
        // Without `values`, cellAt finds the record as it was.
        r.values.reset();
        r.status = UpdateStatus::Unmodified;
    }
    if (cur_ >= int(rows_.size()))
        cur_ = std::max(0, int(rows_.size()) - 1);
    bof_ = eof_ = rows_.empty();
    emitChange(DataSetChange::Data);
}
