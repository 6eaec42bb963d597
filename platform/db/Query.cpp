/*
 * Runs SQL statements on PostgreSQL through libpq and turns their results into dataset fields and
 * records. Opening, executing, fetching deferred columns and writing changed rows all meet in
 * execute(), which parses the text if it changed, binds the parameters, sets session limits,
 * prepares the statement if asked, and returns a result its caller must free or hand on. Any edit
 * of the SQL lines closes the query and marks its text for a new parse, while parameters that keep
 * their name keep their value. Changed rows are written by a second Query held in the update
 * object, whose parameters are filled from the row by field name. With deferred columns a third
 * Query, fed this one's parameter values, supplies the fields that the main statement leaves out.
 */
#include "platform/db/Query.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/PgText.h"
#include "platform/db/SqlParser.h"

#include <libpq-fe.h>

#include <algorithm>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Settings of the session (statement_timeout, work_mem, plan_cache_mode) set
// for one statement, in one round trip, and put back after it. Put back
// fails only in a transaction the statement aborted, whose rollback puts
// them back.
class SessionSettingScope
{
public:
    using Settings = std::vector<std::pair<const char *, QByteArray>>;
    // Reads the old values and sets the new ones in the same SELECT. If that statement throws, the
    // object was not constructed, so the destructor does not run and nothing is put back.
    SessionSettingScope(Database &db, Settings settings) : db_(db), settings_(std::move(settings))
    {
        std::vector<const char *> values;
        QByteArray sql = "SELECT ";
        for (std::size_t i = 0; i < settings_.size(); ++i) {
            const QByteArray n = QByteArray::number(2 * i + 1), v = QByteArray::number(2 * i + 2);
            // For two settings the text is SELECT current_setting($1), set_config($1, $2, false),
            // current_setting($3), set_config($3, $4, false). Each old value is read ahead of its
            // change, and false makes the change last for the session instead of the current
            // transaction.
            sql += QByteArray(i ? ", " : "") + "current_setting($" + n + "), set_config($" + n + ", $" + v + ", false)";
            values.push_back(settings_[i].first);
            values.push_back(settings_[i].second.constData());
        }
        pg_result *res = db_.execParams(sql, int(values.size()), nullptr, values.data(), nullptr, nullptr);
        // The old value of setting i is in column 2*i, as each setting yields two columns. The new
        // values may be overwritten only now: the pointers in `values` led into these same byte
        // arrays during the call.
        for (std::size_t i = 0; i < settings_.size(); ++i)
            settings_[i].second = QByteArray(PQgetvalue(res, 0, int(2 * i)));
        PQclear(res);
    }
    ~SessionSettingScope()
    {
        // A destructor that lets an exception out ends the program, and this one also runs while a
        // failed statement's exception is unwinding.
        try {
            std::vector<const char *> values;
            QByteArray sql = "SELECT ";
            for (std::size_t i = 0; i < settings_.size(); ++i) {
                sql += QByteArray(i ? ", " : "") + "set_config($" + QByteArray::number(2 * i + 1) + ", $"
                       + QByteArray::number(2 * i + 2) + ", false)";
                values.push_back(settings_[i].first);
                values.push_back(settings_[i].second.constData());
            }
            PQclear(db_.execParams(sql, int(values.size()), nullptr, values.data(), nullptr, nullptr));
        } catch (...) {
            // The statement's own failure is the one the caller hears of.
        }
    }
    SessionSettingScope(const SessionSettingScope &) = delete;
    SessionSettingScope &operator=(const SessionSettingScope &) = delete;

private:
    Database &db_;
    Settings settings_; // each name with its value from before
};

// The server's SQLSTATE of a statement it cancelled (statement_timeout among the causes).
const QString QueryCanceled = QStringLiteral("57014");
// What the server says when a statement needs more memory than it may take:
// out of memory, a value past the server's limits (a text or an array too
// large), a configured limit reached (temporary files).
bool PastMemoryBound(const QString &sqlState)
{
    return sqlState == QLatin1String("53200") || sqlState == QLatin1String("54000")
           || sqlState == QLatin1String("53400");
}

} // namespace

// --- SqlLines ---

void SqlLines::Add(const QString &line)
{
    // Like the other edits below, this reports the change after it is made, so the owning query
    // closes and parses again at its next use.
    lines_.append(line);
    changed();
}

void SqlLines::Clear()
{
    lines_.clear();
    changed();
}

QString SqlLines::Text() const
{
    QString out;
    for (const QString &line : lines_) {
        out += line;
        out += u'\n';
    }
    return out;
}

void SqlLines::SetText(const QString &text)
{
    QString t = text;
    // Pairs go first: with the single \r replaced earlier, a Windows line break would turn into
    // two breaks and add an empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    if (t.endsWith(u'\n'))
        t.chop(1);
    // Tells no text from one empty line: "" gives no lines, while "\n" has its final break cut and
    // still gives one empty line. "A\r\nB\n" gives the two lines A and B.
    lines_ = t.isEmpty() && !text.contains(u'\n') && !text.contains(u'\r') ? QStringList() : t.split(u'\n');
    changed();
}

void SqlLines::Put(int index, const QString &line)
{
    // The index must be that of an existing line, from 0 to Count() - 1; Insert() also takes
    // Count(), which appends.
    lines_[index] = line;
    changed();
}

void SqlLines::Insert(int index, const QString &line)
{
    lines_.insert(index, line);
    changed();
}

void SqlLines::Delete(int index)
{
    lines_.removeAt(index);
    changed();
}

void SqlLines::Assign(const QStringList &lines)
{
    lines_ = lines;
    changed();
}

// --- Param ---

Param &Param::set(Variant v, ParamType type)
{
    // A typed value drops the server text and column type left by setRaw(); otherwise Bound::add()
    // would go on sending those in place of the new value.
    value_ = std::move(v);
    type_ = type;
    bound_ = true;
    raw_ = false;
    rawText_.clear();
    rawOid_ = 0;
    return *this;
}

Param &Param::SetValue(const Variant &v)
{
    switch (v.type()) {
    case Variant::Type::Null:
        // A null has no kind of its own, so the declared one stays and still decides the type the
        // null is sent with.
        return set(v, type_);
    case Variant::Type::Integer: {
        const std::int64_t i = v.toInt64();
        // 341 fits in 32 bits and goes as integer; 3000000000 does not and goes as bigint. A
        // prepared statement is prepared again when this choice differs from its last run.
        const bool small = i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
        return set(v, small ? ParamType::Integer : ParamType::LargeInt);
    }
    case Variant::Type::Float:
        return set(v, ParamType::Float);
    case Variant::Type::Numeric:
    case Variant::Type::Currency:
        return set(v, ParamType::Currency);
    case Variant::Type::String:
        return set(v, ParamType::String);
    case Variant::Type::DateTime:
        return set(v, ParamType::DateTime);
    case Variant::Type::Boolean:
        return set(v, ParamType::Boolean);
    case Variant::Type::Bytes:
        return set(v, ParamType::Blob);
    }
    return *this;
}

Param &Param::SetAsStrings(const QStringList &v)
{
    // The array's text form: every element in double quotes, its quotes and
    // backslashes escaped.
    QString text = QStringLiteral("{");
    // The elements a"b and c give {"a\"b","c"}, and an empty list gives {}, an array with no
    // elements. Because of the quotes, commas, braces, empty strings and the word NULL inside an
    // element stay plain text.
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (i)
            text += u',';
        text += u'"';
        for (QChar c : v[i]) {
            if (c == u'"' || c == u'\\')
                text += u'\\';
            text += c;
        }
        text += u'"';
    }
    text += u'}';
    return set(Variant(text), ParamType::StringList);
}

void Param::setRaw(const char *text, int len, unsigned oid)
{
    // With null text the parameter is bound but null, and the oid is kept so that the null still
    // goes with its column's type. The declared kind in type_ is left as it was.
    value_ = Variant();
    bound_ = true;
    raw_ = text != nullptr;
    rawText_ = text ? QByteArray(text, len) : QByteArray();
    rawOid_ = oid;
}

namespace {

// The parameters of one execution in the shape PQexecParams wants.
struct Bound
{
    // The vectors run in parallel: entry i of each describes the parameter sent as $i+1.
    std::vector<QByteArray> data;
    std::vector<unsigned> types;
    std::vector<const char *> values;
    std::vector<int> lengths, formats;

    // `text`: send untyped text as text, for a place where the server could not
    // tell the type (`:nome IS NULL`).
    void add(const Param &p, const QByteArray *raw, unsigned rawOid, bool text_)
    {
        // This choice holds for the Unknown and String kinds only; the other kinds set their own
        // type below, whatever `text_` says.
        unsigned oid = text_ ? pgtext::Text : pgtext::Unknown;
        QByteArray text;
        int format = 0;
        bool null = p.IsNull();
        const Variant &v = p.Value();
        switch (p.DataType()) {
        case ParamType::Unknown:
        case ParamType::String:
            text = v.toString().toUtf8();
            break;
        case ParamType::Integer:
            oid = pgtext::Int4;
            text = v.isNull() ? QByteArray() : QByteArray::number(v.toInt());
            break;
        case ParamType::LargeInt:
            oid = pgtext::Int8;
            text = v.isNull() ? QByteArray() : QByteArray::number(qlonglong(v.toInt64()));
            break;
        case ParamType::Float:
        case ParamType::Currency:
            oid = pgtext::Numeric;
            text = v.isNull() ? QByteArray() : v.toDatabaseNumber().toLatin1();
            break;
        case ParamType::Date:
            oid = pgtext::Date;
            text = v.isNull() ? QByteArray() : pgtext::dateText(v.toDateTime());
            break;
        case ParamType::DateTime:
            oid = pgtext::Timestamp;
            text = v.isNull() ? QByteArray() : pgtext::timestampText(v.toDateTime());
            break;
        case ParamType::Boolean:
            oid = pgtext::Bool;
            // A null boolean gets a text here as well, but it is not sent, because its entry in
            // `values` is a null pointer.
            text = v.toBool() ? "t" : "f";
            break;
        case ParamType::StringList:
            oid = pgtext::TextArray;
            text = v.toString().toUtf8();
            break;
        case ParamType::Blob:
            oid = pgtext::Bytea;
            text = v.toBytes();
            // Format 1 is libpq's binary format: the bytes go as they are, with the length taken
            // from `lengths`, so zero bytes inside a blob are kept and nothing needs escaping.
            format = 1;
            break;
        }
        // Server text overrides what the switch chose. It goes in text format even for a bytea
        // column, since it is the text form in which the value was received.
        if (raw) {
            oid = rawOid;
            text = *raw;
            format = 0;
            null = false;
        } else if (rawOid) {
            oid = rawOid; // a null read from a column keeps the column's type
        }
        data.push_back(text);
        types.push_back(oid);
        lengths.push_back(int(text.size()));
        formats.push_back(format);
        // Only marks the value as not null. The real pointers are taken in finish(), once `data`
        // has stopped growing and its elements no longer move.
        values.push_back(null ? nullptr : reinterpret_cast<const char *>(1)); // fixed below
    }
    // Must run after the last add() and before the arrays are sent. An empty QByteArray still
    // gives a valid pointer, so an empty string goes as an empty string and not as null.
    void finish()
    {
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i])
                values[i] = data[i].constData();
    }
};

// Maps a column's server type to the field type shown to callers. Types without a case here,
// varchar and char among them, become String.
FieldType typeOf(unsigned oid)
{
    switch (oid) {
    case pgtext::Bool:
        return FieldType::Boolean;
    case pgtext::Bytea:
        return FieldType::Blob;
    case pgtext::Int2:
    case pgtext::Int4:
    case pgtext::Oid_:
        return FieldType::Integer;
    case pgtext::Int8:
        return FieldType::LargeInt;
    case pgtext::Float4:
    case pgtext::Float8:
        return FieldType::Float;
    case pgtext::Numeric:
        return FieldType::Numeric;
    case pgtext::Text:
        return FieldType::Memo;
    case pgtext::Date:
        return FieldType::Date;
    case pgtext::Time:
        return FieldType::Time;
    case pgtext::Timestamp:
    case pgtext::TimestampTz:
        return FieldType::DateTime;
    default:
        return FieldType::String;
    }
}

// Unquoted names come back from the server in lower case; the original's server
// reported them in upper case, which is what the product shows and compares.
QString fieldName(const char *serverName)
{
    // One upper-case letter is enough to keep the name as it is: codigo_banco becomes
    // CODIGO_BANCO, while a quoted "Nome" stays Nome.
    const QString name = QString::fromUtf8(serverName);
    for (QChar c : name)
        if (c.isUpper())
            return name;
    return name.toUpper();
}

// The word goes into the user's error messages; it has accented letters in UTF-8, so callers
// convert it with QString::fromUtf8.
const char *kindName(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Modify:
        return "alteração";
    case UpdateKind::Insert:
        return "inclusão";
    case UpdateKind::Delete:
        return "exclusão";
    }
    return "";
}

} // namespace

// --- UpdateSQL ---

UpdateSQL::UpdateSQL() = default;
// Defined here, where Query is a complete type; the header only declares Query ahead of UpdateSQL,
// and the unique_ptr array needs the full type to destroy its elements.
UpdateSQL::~UpdateSQL() = default;

SqlLines &UpdateSQL::SQL(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Modify:
        return ModifySQL;
    case UpdateKind::Insert:
        return InsertSQL;
    case UpdateKind::Delete:
        return DeleteSQL;
    }
    return ModifySQL;
}

// The query is made at the first request and then kept, so parameters that a caller sets on it are
// still there when applyRow() runs it. The kind is the index into a three-slot array, so its
// values must stay within 0 to 2.
Query &UpdateSQL::StatementQuery(UpdateKind kind)
{
    auto &q = queries_[size_t(kind)];
    if (!q)
        q = std::make_unique<Query>();
    // Assigning closes the query and forces a new parse, so it is done only when the statement's
    // lines differ.
    if (q->SQL.Lines() != SQL(kind).Lines())
        q->SQL.Assign(SQL(kind));
    return *q;
}

// --- Query ---

Query::Query(QObject *parent) : DataSet(parent)
{
    init();
}

Query::Query(const QString &databaseName, QObject *parent) : DataSet(parent), databaseName_(databaseName)
{
    init();
}

Query::Query(Database &database, QObject *parent) : DataSet(parent), database_(&database)
{
    init();
}

// Shared by the constructors. The callback only marks the text as unparsed; the parse waits for
// the next parameter access or run, so building a statement line by line does not parse it at each
// line.
void Query::init()
{
    // A prepared statement stays until a run finds the text changed: a
    // window that sets the same text again at each opening keeps its plan.
    SQL.onChange_ = [this] {
        Close();
        parsed_ = false;
    };
}

void Query::releasePrepared() noexcept
{
    // An empty name means nothing is prepared, which makes repeated calls harmless.
    if (preparedName_.isEmpty())
        return;
    Database *db = database_ ? database_ : Database::FindDatabase(databaseName_);
    if (db)
        db->deallocate(preparedName_, preparedOn_, preparedPid_);
    // Forgotten even when no database was found to release it on. The empty name alone makes
    // execute() prepare again, so preparedTypes_ can stay as it is.
    preparedName_.clear();
    preparedOn_ = nullptr;
    preparedPid_ = 0;
    preparedText_.clear();
}

void Query::Prepare()
{
    prepare_ = true;
}

void Query::UnPrepare()
{
    prepare_ = false;
    releasePrepared();
}

Query::~Query()
{
    // Comes first, while the database can still be looked up. Detaching comes last, so that the
    // database does not keep a pointer to a destroyed query.
    releasePrepared();
    closeForDestroy();
    if (attached_)
        attached_->detachDataSet(this);
}

void Query::SetDatabaseName(const QString &databaseName)
{
    Close();
    databaseName_ = databaseName;
    // A directly set database wins over the alias in GetDatabase(), so it has to be cleared for
    // the new name to take effect.
    database_ = nullptr;
}

void Query::SetDatabase(Database *database)
{
    // The prepared statement is not released here. execute() compares connection and server
    // process at the next run, so setting the same database again, as openData() does for the
    // deferred query, keeps the statement.
    Close();
    database_ = database;
    databaseName_.clear();
}

Database *Query::GetDatabase() const
{
    return database_ ? database_ : Database::FindDatabase(databaseName_);
}

// Resolves the database for a run and moves this query's registration along with it: when the
// alias now leads to another Database, the query leaves the old one's list before it joins the new
// one's. Raises when neither a pointer nor a registered alias is there.
Database &Query::database()
{
    Database *db = GetDatabase();
    if (!db)
        raise(databaseName_.isEmpty()
                  ? QStringLiteral("Banco de dados não informado")
                  : QStringLiteral("Banco de dados '%1' não encontrado").arg(databaseName_));
    if (attached_ != db) {
        if (attached_)
            attached_->detachDataSet(this);
        db->attachDataSet(this);
        attached_ = db;
    }
    return *db;
}

void Query::databaseGone(Database *database)
{
    // A query set by alias keeps the alias and looks it up again at its next use. One given its
    // database directly is left with neither, so its next run raises until a database is set.
    if (attached_ == database)
        attached_ = nullptr;
    if (database_ == database)
        database_ = nullptr;
}

// Rebuilds the parameter list in the order of the parsed names, which is also the order in which
// execute() sends the values. Parameters are moved over by pointer, so a Param reference a caller
// holds stays valid while its name remains in the text; the others are destroyed.
void Query::ensureParsed()
{
    if (parsed_)
        return;
    const ParsedSql parsed = ParseSqlParameters(SQL.Text());
    std::vector<std::unique_ptr<Param>> params;
    for (const QString &name : parsed.names) {
        // A parameter that keeps its name keeps its value, as when a filter
        // rewrites the statement around it.
        std::unique_ptr<Param> p;
        for (auto &old : params_) {
            // Entries already moved into the new list are null in the old one, hence the test
            // before the name is read.
            if (old && old->name_.compare(name, Qt::CaseInsensitive) == 0) {
                p = std::move(old);
                break;
            }
        }
        if (!p)
            p = std::make_unique<Param>(name);
        params.push_back(std::move(p));
    }
    params_ = std::move(params);
    parsedText_ = parsed.text;
    beforeIs_ = parsed.beforeIs;
    parsed_ = true;
}

int Query::ParamCount() const
{
    // Parsing is put off until needed, so even this const count may have to do it first.
    const_cast<Query *>(this)->ensureParsed();
    return int(params_.size());
}

Param &Query::Params(int index)
{
    ensureParsed();
    // at() throws for an index out of range; a negative one becomes a huge size_t and is caught
    // the same way.
    return *params_.at(size_t(index));
}

Param *Query::FindParam(const QString &name)
{
    ensureParsed();
    for (auto &p : params_)
        if (p->name_.compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

Param &Query::ParamByName(const QString &name)
{
    Param *p = FindParam(name);
    if (!p)
        raise(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
    return *p;
}

void Query::SetStatementTimeout(int milliseconds, const QString &message)
{
    // A negative value counts as 0, for which execute() leaves the session's own limit alone.
    timeoutMs_ = std::max(milliseconds, 0);
    timeoutMessage_ = message;
}

void Query::SetStatementMemory(int kilobytes, const QString &message)
{
    memoryKb_ = std::max(kilobytes, 0);
    memoryMessage_ = message;
}

// Every run of a statement passes through here. The caller owns the returned result and must clear
// it or hand it on. Parameters are checked before the database is resolved, so an unset one raises
// without anything being sent.
pg_result *Query::execute()
{
    ensureParsed();
    Bound b;
    for (size_t i = 0; i < params_.size(); ++i) {
        const Param &p = *params_[i];
        if (!p.bound_)
            raise(QStringLiteral("Nenhum valor para o parâmetro '%1'").arg(p.name_));
        b.add(p, p.raw_ ? &p.rawText_ : nullptr, p.rawOid_, beforeIs_.value(qsizetype(i)));
    }
    b.finish();
    Database &db = database();
    pg_result *res = nullptr;
    // Declared outside the try block so that it lives until the function is left, by return or by
    // exception; the session's settings are put back after the statement in both cases. Left
    // empty, it costs no extra round trip.
    std::optional<SessionSettingScope> limit;
    SessionSettingScope::Settings settings;
    if (timeoutMs_ > 0)
        settings.emplace_back("statement_timeout", QByteArray::number(timeoutMs_));
    // The sorts and hashes of the statement within the bound, none of them
    // taking more than its share (temporary files past it).
    if (memoryKb_ > 0) {
        settings.emplace_back("work_mem", QByteArray::number(memoryKb_) + "kB");
        settings.emplace_back("hash_mem_multiplier", QByteArrayLiteral("1"));
    }
    // The plan mode matters only to prepared statements, and the Server rule means leaving the
    // session's own mode in force.
    if (prepare_ && planRule_ != PlanRule::Server)
        settings.emplace_back("plan_cache_mode", planRule_ == PlanRule::Generic ? QByteArrayLiteral("force_generic_plan")
                                                                              : QByteArrayLiteral("force_custom_plan"));
    if (!settings.empty())
        limit.emplace(db, std::move(settings));
    try {
        if (prepare_) {
            const std::vector<unsigned> types(b.types.begin(), b.types.end());
            // The handle alone is not enough: a connection reset in place keeps its pg_conn but
            // gets a new server process, whose session knows none of the earlier prepared
            // statements.
            const bool sameSession = preparedOn_ == db.Handle() && preparedPid_ == db.sessionPid();
            if (preparedName_.isEmpty() || !sameSession || preparedTypes_ != types || preparedText_ != parsedText_) {
                releasePrepared();
                // Named after the query object too: the host and each library carry a
                // copy of this layer, and their statements share the host's session.
                static quint64 statements = 0;
                // The counter keeps names apart when a new Query is created at the address of a
                // destroyed one.
                const QByteArray name = "valtrino_" + QByteArray::number(quintptr(this), 16) + '_' +
                                        QByteArray::number(++statements);
                db.prepare(name, parsedText_.toUtf8(), int(params_.size()), b.types.data());
                // Recorded only after prepare() succeeded. If it threw, the name is still empty
                // from releasePrepared() and the next run tries again.
                preparedName_ = name;
                preparedOn_ = db.Handle();
                preparedPid_ = db.sessionPid();
                preparedTypes_ = types;
                preparedText_ = parsedText_;
            }
            res = db.execPrepared(preparedName_, parsedText_.toUtf8(), int(params_.size()), b.values.data(),
                                  b.lengths.data(), b.formats.data());
        } else {
            res = db.execParams(parsedText_.toUtf8(), int(params_.size()), b.types.data(), b.values.data(),
                                b.lengths.data(), b.formats.data());
        }
    } catch (const EDBEngineError &e) {
        // The caller's message replaces the server's only when this query set the limit itself;
        // other errors go on unchanged.
        if (timeoutMs_ > 0 && e.sqlState() == QueryCanceled)
            throw EDatabaseError(timeoutMessage_);
        if (memoryKb_ > 0 && PastMemoryBound(e.sqlState()))
            throw EDatabaseError(memoryMessage_);
        throw;
    }
    const char *status = PQcmdStatus(res);
    // For the status "UPDATE 3" the tag is UPDATE and the row count 3. Commands that report no
    // count give an empty text, which is taken as 0.
    commandTag_ = QByteArray(status).split(' ').value(0);
    const char *tuples = PQcmdTuples(res);
    rowsAffected_ = tuples && *tuples ? std::atoi(tuples) : 0;
    return res;
}

std::vector<DataSet::FieldSpec> Query::specsOf(pg_result *res)
{
    std::vector<FieldSpec> specs;
    const int n = PQnfields(res);
    specs.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        QString name = fieldName(PQfname(res, i));
        // Two columns of the same name: the second is NAME_1, as the original did.
        const QString base = name;
        // Three columns called NOME become NOME, NOME_1 and NOME_2. Each try starts from the base
        // name, so suffixes do not pile up, and a name that an earlier column already has is
        // skipped.
        for (int k = 1;; ++k) {
            bool taken = false;
            for (const FieldSpec &s : specs)
                taken = taken || s.name.compare(name, Qt::CaseInsensitive) == 0;
            if (!taken)
                break;
            name = base + u'_' + QString::number(k);
        }
        const unsigned oid = PQftype(res, i);
        const int mod = PQfmod(res, i);
        // The server's modifier for these types is the declared length plus 4: varchar(60) reports
        // 64, giving 60. Without a declared length it is -1, and the size is 0.
        const int size = (oid == pgtext::VarChar || oid == pgtext::BpChar) && mod >= 4 ? mod - 4 : 0;
        FieldSpec spec{name, typeOf(oid), size, oid};
        if (oid == pgtext::Numeric && mod >= 4) {
            // Precision sits in the upper 16 bits and scale in the lower 16, after the same offset
            // of 4. For numeric(15,2) the modifier is 983046; less 4 it is 983042, which splits
            // into 15 and 2.
            spec.precision = ((mod - 4) >> 16) & 0xffff;
            spec.scale = (mod - 4) & 0xffff;
        }
        specs.push_back(spec);
    }
    return specs;
}

// Runs the statement and loads its fields and rows. With deferred columns, the fields come from
// the deferred statement instead, and each is matched to a column of the main result or marked as
// still to be read.
void Query::openData()
{
    pg_result *res = execute();
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        PQclear(res);
        raise(QStringLiteral("A instrução não retorna registros (use ExecSQL)"));
    }
    if (!detail_) {
        setFields(specsOf(res));
        setResult(res);
        return;
    }
    // Frees the result if a check below raises; release() hands it over once all of them have
    // passed.
    std::unique_ptr<pg_result, void (*)(pg_result *)> own(res, PQclear);
    // The other columns' statement takes this opening's values.
    detail_->SetDatabase(&database());
    for (int i = 0; i < detail_->ParamCount(); ++i) {
        Param &p = detail_->Params(i);
        // The keys parameter is left out because fetchDeferred() fills it. A parameter the main
        // query does not have keeps what was set on it before.
        const Param *mine = p.name_.compare(detailKeys_, Qt::CaseInsensitive) == 0 ? nullptr : FindParam(p.name_);
        if (mine) {
            const QString name = p.name_;
            p = *mine;
            // Copying the parameter also copied its name, which may differ in upper and lower
            // case, so the deferred statement's own spelling is put back.
            p.name_ = name;
        }
    }
    // An empty key list returns no rows but still describes the columns. The result is kept for
    // later openings, so this extra run happens once per deferred statement.
    if (!detailShape_)
        detailShape_ = {fetchDeferred({}), PQclear};
    const std::vector<FieldSpec> specs = specsOf(detailShape_.get());
    const std::vector<FieldSpec> listed = specsOf(res);
    // For each field, its column in the main result, or -1 when it is read on demand. With fields
    // CHAVE, NOME, OBS and a main statement listing NOME, CHAVE, this ends as 1, 0, -1.
    std::vector<int> columns(specs.size(), -1);
    QStringList names;
    int key = -1;
    for (size_t i = 0; i < specs.size(); ++i) {
        names << QString::fromUtf8(PQfname(detailShape_.get(), int(i)));
        if (specs[i].name.compare(detailKey_, Qt::CaseInsensitive) == 0)
            key = int(i);
    }
    for (size_t j = 0; j < listed.size(); ++j) {
        const auto it = std::find_if(specs.begin(), specs.end(), [&](const FieldSpec &s) {
            return s.name.compare(listed[j].name, Qt::CaseInsensitive) == 0;
        });
        // The server types must be identical: the field is declared from the deferred statement
        // but reads its text from the main result.
        if (it == specs.end() || it->oid != listed[j].oid)
            raise(QStringLiteral("A coluna '%1' não tem o mesmo tipo na instrução das demais colunas").arg(listed[j].name));
        columns[size_t(it - specs.begin())] = int(j);
    }
    // The key is needed on both sides: the main result gives each record's key value, and the
    // deferred rows are found by it. Testing for a negative key first also keeps it from being
    // used as an index.
    if (key < 0 || columns[size_t(key)] < 0)
        raise(QStringLiteral("Campo chave '%1' não encontrado nas duas instruções").arg(detailKey_));
    setFields(specs);
    setResult(own.release());
    setDeferredColumns(std::move(columns), key, names);
}

void Query::SetDeferredSQL(const QString &sql, const QString &keyField, const QString &keysParam)
{
    Close();
    // The stored column description belongs to the previous statement, so it goes whenever the
    // statement is replaced or turned off.
    detailShape_.reset();
    if (sql.trimmed().isEmpty()) {
        detail_.reset();
        return;
    }
    detail_ = std::make_unique<Query>();
    detail_->setObjectName(objectName());
    detail_->SQL.SetText(sql);
    detail_->Prepare();
    detailKey_ = keyField;
    detailKeys_ = keysParam;
}

// Reads the deferred columns of the records with these keys and returns the result, which the
// caller must free. Also called with no keys, to learn the columns.
pg_result *Query::fetchDeferred(const QStringList &keys)
{
    // A few keys (one record opened, the first batches read in order) run
    // with the statement's one plan, made once per session: planning its
    // joins costs more than reading them by key. A large batch is planned for
    // its keys, whose plan reads them faster than the plan made for any.
    constexpr int FewKeys = 64;
    // 64 keys still use the generic plan, 65 are planned for their values. Changing the rule does
    // not prepare the statement again, as it is a session setting for the run.
    detail_->SetPlanRule(keys.size() <= FewKeys ? PlanRule::Generic : PlanRule::Custom);
    detail_->ParamByName(detailKeys_).SetAsStrings(keys);
    // Calls execute() directly instead of Open(), so the inner query builds no fields or records
    // of its own and the raw result can be passed on.
    pg_result *res = detail_->execute();
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        PQclear(res);
        raise(QStringLiteral("A instrução das demais colunas não retorna registros"));
    }
    return res;
}

void Query::ExecSQL()
{
    // Rows the statement may return are dropped; the row count and command tag were already stored
    // by execute().
    PQclear(execute());
}

void Query::Refresh()
{
    if (!Active()) {
        Open();
        return;
    }
    // Taken before Close(). The position is restored by number and not by key, so another record
    // may be current if rows were added or removed meanwhile.
    const int recNo = RecNo();
    Close();
    Open();
    if (recNo > 1)
        SetRecNo(recNo);
}

void Query::ApplyUpdates()
{
    checkActive();
    CheckBrowseMode();
    const std::vector<PendingUpdate> pending = pendingUpdates();
    // Tested ahead of the update object, so a call with nothing to write succeeds without one.
    if (pending.empty())
        return;
    if (!updateObject_)
        raise(QStringLiteral("Nenhum objeto de atualização definido para gravar as alterações"));
    Database &db = database();
    // Inside the caller's transaction the statements simply join it, and committing or rolling
    // back stays with the caller.
    if (db.InTransaction()) {
        for (const PendingUpdate &u : pending)
            applyRow(u.kind, *u.row, u.row->values.get());
        return;
    }
    // Called in autocommit: the changes go in one transaction of their own, so a
    // failure in the middle cannot leave half of them written while all of them
    // stay pending (and would be written twice by the next try).
    ScopedTransaction t(db);
    for (const PendingUpdate &u : pending)
        applyRow(u.kind, *u.row, u.row->values.get());
    t.Commit();
}

void Query::writeThrough(UpdateKind kind, const Row &row, const std::vector<Variant> *values)
{
    // For changes written at once, without cached updates. applyRow() needs an update object,
    // which canModify() requires whenever updates are not cached.
    applyRow(kind, row, values);
}

// Fills the update statement's parameters from one row and runs it. `values` holds the new field
// values by field index; when it is null, the row's own current cells are used. An update object
// must be set.
void Query::applyRow(UpdateKind kind, const Row &row, const std::vector<Variant> *values)
{
    SqlLines &lines = updateObject_->SQL(kind);
    const QString text = lines.Text();
    if (text.trimmed().isEmpty())
        raise(QStringLiteral("Instrução SQL de %1 não definida").arg(QString::fromUtf8(kindName(kind))));
    if (ParseSqlParameters(text).onlyComments)
        return;
    Query &q = updateObject_->StatementQuery(kind);
    q.SetDatabase(&database());
    for (int i = 0; i < q.ParamCount(); ++i) {
        Param &p = q.Params(i);
        QString name = p.Name();
        // :OLD_NOME is looked up as field NOME and takes the value the row had before the change;
        // :NOME takes the new one.
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        if (old)
            name = name.mid(4);
        const Field *f = FindField(name);
        if (!f)
            continue; // set by the caller on StatementQuery, or unset (an error when run)
        const CellRef c = old ? oldCellAt(row, f->Index())
                              : (values ? CellRef{&(*values)[size_t(f->Index())]} : cellAt(row, f->Index()));
        if (const Variant *v = c.variant()) {
            p.SetValue(*v);
            // Replaces the null just set by one that carries the column's type, so the server does
            // not have to work out the type from where the parameter stands.
            if (v->isNull())
                p.setRaw(nullptr, 0, f->TypeOid());
        } else {
            // The cell still holds the server's text, which goes back unconverted with the
            // column's type, so a comparison in a WHERE clause meets the same value that was read.
            p.setRaw(c.raw, c.len, f->TypeOid());
        }
    }
    q.ExecSQL();
    // Only a plain UPDATE or DELETE says how many rows it found; a routine call does not.
    const bool rowCommand = q.commandTag_ == "UPDATE" || q.commandTag_ == "DELETE";
    // A status of "UPDATE 0" raises here. An INSERT that adds no row does not, since its tag is
    // not among the two tested.
    if (rowCommand && q.RowsAffected() == 0) {
        raise(QStringLiteral("Registro não encontrado ao gravar (%1): pode ter sido alterado ou excluído por outro "
                             "usuário")
                  .arg(QString::fromUtf8(kindName(kind))));
    }
}
