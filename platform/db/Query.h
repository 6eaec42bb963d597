#pragma once

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The SQL text of a query as a list of lines, so that code reads like the
// product's:
//     q.SQL->Clear();
//     q.SQL->Add("SELECT RAZAO_SOCIAL NOME");
//     q.SQL->Add("  FROM KAVRO_FIS.EMPRESA");
//     q.SQL->Add(" WHERE CODIGO_EMPRESA = :empresa");
// Text() is every line followed by "\n"; SetText() splits at line breaks (a
// final break adds no empty line). Any change closes the owning query.
class SqlLines
{
public:
    SqlLines() = default;
    SqlLines(const SqlLines &) = delete;
    SqlLines &operator=(const SqlLines &) = delete;

    SqlLines *operator->() { return this; }
    const SqlLines *operator->() const { return this; }

    void Add(const QString &line);
    void Clear();
    QString Text() const;
    void SetText(const QString &text);
    int Count() const { return int(lines_.size()); }
    QString Strings(int index) const { return lines_.at(index); }
    QString operator[](int index) const { return lines_.at(index); }
    void Put(int index, const QString &line); // replace one line
    void Insert(int index, const QString &line);
    void Delete(int index);
    int IndexOf(const QString &line) const { return int(lines_.indexOf(line)); }
    const QStringList &Lines() const { return lines_; }
    void Assign(const QStringList &lines);
    void Assign(const SqlLines &other) { Assign(other.lines_); }

private:
    friend class Query;
    void changed()
    {
        if (onChange_)
            onChange_();
    }
    QStringList lines_;
    std::function<void()> onChange_;
};

// The declared kind of a parameter value, which decides the PostgreSQL type it is
// sent as:
//   String    untyped text: the server reads it as whatever the place needs
//             (a number, a date ...), as the original's server converted text.
//             A parameter used before IS (`:nome IS NULL`) goes as text, since
//             that place gives no type; where another place gives none (an
//             argument of a function that takes any type) write the type:
//             `:nome::varchar`.
//   Integer   integer       LargeInt  bigint
//   Float     numeric (the double's shortest exact text)      Currency  numeric
//   Date      date          DateTime  timestamp               Boolean   boolean
//   Blob      bytea (sent as bytes)
//   StringList  text[]: a whole list bound as one array (`= ANY(:chaves)`,
//             `UNNEST(:chaves)`), each element quoted, so a set-based statement
//             never builds SQL from the values
enum class ParamType { Unknown, String, Integer, LargeInt, Float, Currency, Date, DateTime, Boolean, Blob, StringList };

// One `:name` parameter of a query. Set it with a typed setter; a parameter that
// was never set makes Open/ExecSQL throw ("Nenhum valor para o parâmetro").
// Clear() sets null (of the kind last set, so the server still knows the type).
class Param
{
public:
    explicit Param(QString name) : name_(std::move(name)) {}

    const QString &Name() const { return name_; }
    ParamType DataType() const { return type_; }
    void SetDataType(ParamType type) { type_ = type; }
    bool Bound() const { return bound_; }
    bool IsNull() const { return value_.isNull() && !raw_; }
    const Variant &Value() const { return value_; }

    QString AsString() const { return value_.toString(); }
    int AsInteger() const { return value_.toInt(); }
    double AsFloat() const { return value_.toDouble(); }
    ::Currency AsCurrency() const { return value_.toCurrency(); }
    ::DateTime AsDateTime() const { return value_.toDateTime(); }
    bool AsBoolean() const { return value_.toBool(); }

    Param &SetAsString(const QString &v) { return set(Variant(v), ParamType::String); }
    Param &SetAsInteger(int v) { return set(Variant(v), ParamType::Integer); }
    Param &SetAsLargeInt(std::int64_t v) { return set(Variant(v), ParamType::LargeInt); }
    Param &SetAsFloat(double v) { return set(Variant(v), ParamType::Float); }
    Param &SetAsCurrency(::Currency v) { return set(Variant(v), ParamType::Currency); }
    Param &SetAsDate(::DateTime v) { return set(Variant(v.date()), ParamType::Date); }
    Param &SetAsDateTime(::DateTime v) { return set(Variant(v), ParamType::DateTime); }
    Param &SetAsBoolean(bool v) { return set(Variant(v), ParamType::Boolean); }
    Param &SetAsBlob(const QByteArray &v) { return set(Variant(v), ParamType::Blob); }
    Param &SetAsStrings(const QStringList &v);
    // The kind follows the value (an integer beyond 32 bits is a LargeInt; null
    // keeps the kind already declared).
    Param &SetValue(const Variant &v);
    Param &Clear() { return set(Variant(), type_); }

private:
    friend class Query;
    Param &set(Variant v, ParamType type);
    // The server's own text of a column, sent back with the column's type, so an
    // unchanged value (a timestamp with microseconds, a long decimal) matches exactly.
    void setRaw(const char *text, int len, unsigned oid);

    QString name_;
    ParamType type_ = ParamType::Unknown;
    Variant value_;
    bool bound_ = false;
    bool raw_ = false;
    QByteArray rawText_;
    unsigned rawOid_ = 0;
};

class Query;

// The statements that write a query's cached changes, one per kind of change:
//     upd.ModifySQL->Add("UPDATE KAVRO_FIN.BANCO SET NOME = :NOME");
//     upd.ModifySQL->Add(" WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
//     q.SetUpdateObject(&upd);
// In a statement, `:COL` is the record's value of field COL and `:OLD_COL` the
// value it had when read (or last committed); other parameters are set on
// StatementQuery(kind) before applying. A statement made only of comments writes
// nothing (the change is simply accepted); an empty statement is an error, so a
// forgotten statement never loses a change silently. An UPDATE or DELETE that
// finds no row is an error too (the row was changed or removed meanwhile).
class UpdateSQL
{
public:
    UpdateSQL();
    ~UpdateSQL();

    SqlLines ModifySQL, InsertSQL, DeleteSQL;
    SqlLines &SQL(UpdateKind kind);
    // The query that runs the statement of this kind (for extra parameters).
    Query &StatementQuery(UpdateKind kind);

private:
    std::array<std::unique_ptr<Query>, 3> queries_;
};

// A statement on the database with its records:
//
//     Query q("Data_Base");
//     q.SQL->Add("SELECT CODIGO_BANCO, NOME FROM KAVRO_FIN.BANCO WHERE CODIGO_BANCO = :banco");
//     q.ParamByName("banco").SetAsInteger(341);
//     q.Open();
//     QString nome = q.FieldByName("nome").AsString();
//
// `:name` parameters (see SqlParser.h) are sent apart from the text ($n with
// PQexecParams): a value never changes what the statement does. Open() runs a
// statement that returns rows, ExecSQL() one that does not (RowsAffected()).
// Open() on an open query does nothing: Close() first (changing SQL closes it)
// or Refresh(). One statement per text.
// All rows are read at Open; fields read the server's text in place, so reading
// costs about what libpq itself costs.
//
// Field names: the server's names, upper-cased when they came in lower case
// (unquoted names, which the original's server reported in upper case);
// duplicate names get "_1", "_2" ...; lookups ignore case.
//
// Editing a Query needs cached updates or an update object: with CachedUpdates()
// the changes wait for ApplyUpdates(); without, each Post/Delete runs its
// update-object statement at once (and a failing one leaves the record as it
// was, still in edit state). A Query with neither is read-only.
//
// ApplyUpdates() runs the statements of every pending change (deletions first,
// then changes and new records in order). When one fails it throws and leaves
// every change pending; the caller's transaction is rolled back by its scope
// and the user can correct and save again. After the commit, CommitUpdates().
// Called with no transaction active, it runs in a transaction of its own, so
// it writes all or nothing.
class Query : public DataSet
{
public:
    explicit Query(QObject *parent = nullptr);
    explicit Query(const QString &databaseName, QObject *parent = nullptr);
    explicit Query(Database &database, QObject *parent = nullptr);
    ~Query() override;

    SqlLines SQL;

    // The database, by alias (looked up at each open) or directly.
    QString DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString &databaseName);
    void SetDatabase(Database *database);
    Database *GetDatabase() const; // nullptr when the alias is not registered

    int ParamCount() const;
    Param &Params(int index);
    Param *FindParam(const QString &name);
    Param &ParamByName(const QString &name); // throws EDatabaseError when absent

    void ExecSQL();
    int RowsAffected() const { return rowsAffected_; }

    // A statement run many times with other values: Prepare() has the server
    // parse it once, at the next Open or ExecSQL, and every later run only sends
    // the values. It is prepared again when a run finds the SQL text, the kinds
    // of the parameters or the connection changed; UnPrepare() lets it go.
    void Prepare();
    void UnPrepare();
    bool Prepared() const { return prepare_; }
    // How the server plans the runs of a prepared statement. Server: its own
    // rule (each run planned for its values at first, then one plan made for
    // any values kept once that plan's estimate looks as cheap). Generic: the
    // one plan made for any values, from the first run on, so a run costs no
    // planning; for a statement whose best plan does not hang on the values
    // (a few rows read by their keys) and whose planning costs more than its
    // run. Custom: every run planned for its values. The rule is the
    // session's plan_cache_mode for the run, put back after it.
    enum class PlanRule { Server, Generic, Custom };
    void SetPlanRule(PlanRule rule) { planRule_ = rule; }
    PlanRule GetPlanRule() const { return planRule_; }
    // Runs the statement again with the same parameters and returns to the same
    // record number.
    void Refresh();

    // Columns read on demand: the query's own statement lists only some of
    // the columns (those a list shows), `sql` every one of them in the order
    // the fields take, for the records whose `keyField` is in the text-array
    // parameter `keysParam`:
    //     "... WHERE T.CHAVE = ANY(CAST(:CHAVES AS numeric[]))"
    // Its other parameters take the values the query's own parameters of the
    // same name have at each opening, so a record's other columns are those
    // the whole statement would have given. They are read the first time one
    // of them is asked for (see DataSet::setDeferredColumns); every column of
    // the query's statement must be one of `sql`'s, of the same type. An
    // empty `sql` turns this off.
    void SetDeferredSQL(const QString &sql, const QString &keyField, const QString &keysParam);

    // A statement whose text a user shaped (a filter's free condition) runs
    // at most `milliseconds` on the server (0: the session's own limit), the
    // session's limit restored after it; a run the server stops for it raises
    // EDatabaseError with `message`, the caller's own words.
    void SetStatementTimeout(int milliseconds, const QString &message);
    int StatementTimeout() const { return timeoutMs_; }
    // The same statement's sorts and hashes take at most `kilobytes` each
    // (work_mem, and no more for a hash; 0: the session's own), the
    // session's values restored after it; a run the server stops for lack
    // of memory (or a value past its limits) raises EDatabaseError with
    // `message`.
    void SetStatementMemory(int kilobytes, const QString &message);
    int StatementMemory() const { return memoryKb_; }

    UpdateSQL *UpdateObject() const { return updateObject_; }
    void SetUpdateObject(UpdateSQL *updateObject) { updateObject_ = updateObject; }
    void ApplyUpdates();

protected:
    void openData() override;
    bool canModify() const override { return CachedUpdates() || updateObject_; }
    void writeThrough(UpdateKind kind, const Row &row, const std::vector<Variant> *values) override;
    bool writesThrough() const override { return true; }
    void databaseGone(Database *database) override;
    pg_result *fetchDeferred(const QStringList &keys) override;

private:
    void init();
    void ensureParsed();
    Database &database();
    pg_result *execute();
    void applyRow(UpdateKind kind, const Row &row, const std::vector<Variant> *values);
    void releasePrepared() noexcept;
    static std::vector<FieldSpec> specsOf(pg_result *res);

    QString databaseName_;
    Database *database_ = nullptr;  // set directly
    Database *attached_ = nullptr;  // where this query is listed
    bool parsed_ = false;
    QString parsedText_;
    QList<bool> beforeIs_; // per parameter: used before IS (see ParsedSql)
    std::vector<std::unique_ptr<Param>> params_;
    int rowsAffected_ = 0;
    QByteArray commandTag_; // first word of the last command's status ("UPDATE", "SELECT" ...)
    UpdateSQL *updateObject_ = nullptr;
    int timeoutMs_ = 0;
    QString timeoutMessage_;
    int memoryKb_ = 0;
    QString memoryMessage_;
    bool prepare_ = false;
    QByteArray preparedName_;        // the statement's name on the server, empty when none
    pg_conn *preparedOn_ = nullptr;  // the connection it was prepared on
    int preparedPid_ = 0;            // and that connection's server process
    std::vector<unsigned> preparedTypes_;
    QString preparedText_;           // the text it was prepared from
    PlanRule planRule_ = PlanRule::Server;
    // The statement of the columns read on demand, its key field and keys parameter.
    std::unique_ptr<Query> detail_;
    QString detailKey_, detailKeys_;
    std::unique_ptr<pg_result, void (*)(pg_result *)> detailShape_{nullptr, nullptr}; // its columns (no rows)
};
