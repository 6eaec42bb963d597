/*
 * Exercises Query, its parameters, fields and cached updates against a live PostgreSQL server, and
 * checks results both through the component and by reading the table back. The fixture puts the
 * same three rows in one table before a test runs, so a test may change them freely but must not
 * count on what another left. Tests of cached updates follow a fixed path: edit in memory,
 * ApplyUpdates to send the statements, CommitUpdates to take the new values as the originals.
 * Tests of plans and sessions ask the server's own list of prepared statements, which covers the
 * current session alone, so they must look through the same Database.
 */
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "testsupport/DatabaseParams.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Base of the suites here. The expected strings of many tests are built on its three rows, so
// changing a row or adding one means going through them all.
class QueryTest : public ::testing::Test
{
protected:
    // googletest calls this once for each suite that inherits it, not once for the program, so the
    // table may already exist when it runs; hence IF NOT EXISTS.
    static void SetUpTestSuite()
    {
        testsupport::execAdmin(R"(
            CREATE TABLE IF NOT EXISTS kavro.teste_query (
                codigo   integer PRIMARY KEY,
                nome     varchar(30) NOT NULL,
                valor    numeric(18,4),
                taxa     numeric(15,8),
                data     timestamp,
                ativo    boolean,
                arquivo  bytea);
            GRANT SELECT, INSERT, UPDATE, DELETE ON kavro.teste_query TO "KAVRO_USER";
        )");
    }
    // Runs before each test. The rows are deleted and inserted again rather than undone
    // afterwards, so a test that stops halfway cannot spoil the next one.
    void SetUp() override
    {
        // The rows are chosen for their edges: row 1 has microseconds and a rate of eight
        // decimals, row 2 has nulls in every column that allows them here, and row 3 has the
        // smallest amount of four decimals and a moment before 30/12/1899, the zero day of
        // DateTime.
        testsupport::execAdmin(R"(
            DELETE FROM kavro.teste_query;
            INSERT INTO kavro.teste_query (codigo, nome, valor, taxa, data) VALUES
                (1, 'Ana',   10.5,  0.12345678, '2026-12-17 10:20:30.123456'),
                (2, 'bruno', NULL,  NULL,       NULL),
                (3, 'Carla', 0.0001, 1,         '1899-12-29 06:00:00');
        )");
        db.SetParams(testsupport::databaseParams("ANA"));
    }

    // The table as the server holds it, in one string such as "1:Ana,2:bruno,3:Carla". It runs a
    // query of its own, so changes still waiting in the cache of another query do not show.
    QString codes()
    {
        Query q(db);
        q.SQL->Add("SELECT string_agg(codigo || ':' || nome, ',' ORDER BY codigo) FROM kavro.teste_query");
        q.Open();
        return q.Fields(0).AsString();
    }

    // Queries built with the text "Data_Base" instead of a Database reach this object by its name,
    // so the two spellings must stay equal.
    Database db{"Data_Base"};
};

// --- parameters and values ---

struct ParamCase
{
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char *name;
    std::function<void(Param &)> bind;
    // The type the result column must have, which may differ from the setter used: a float comes
    // back as Numeric and a string as Memo.
    FieldType type;
    std::function<void(const Field &)> check;
};

// Joins the database fixture to the list of cases, so the rows and the connection are set up anew
// for each case.
class QueryParams : public QueryTest, public ::testing::WithParamInterface<ParamCase>
{
};

// Each kind of value goes to the server as its own type and comes back unchanged.
TEST_P(QueryParams, TypedValueRoundTripsThroughTheServer)
{
    Query q("Data_Base");
    // The column has no cast, so its type can come only from what the parameter tells the server.
    // A text parameter says nothing, and the server then settles on text.
    q.SQL->Add("SELECT :v AS v");
    GetParam().bind(q.ParamByName("V"));
    q.Open();
    EXPECT_EQ(q.FieldByName("v").DataType(), GetParam().type);
    GetParam().check(q.FieldByName("v"));
}

// The values are ones a careless path would damage. 9007199254740993 is 2^53 + 1, which a double
// cannot hold; near 92233720368547.758 doubles lie about 0.0156 apart, so the amount would move.
// The blob is given its length, 5, because it starts with a zero byte that would otherwise end it.
const ParamCase paramCases[] = {
    {"integer", [](Param &p) { p.SetAsInteger(-42); }, FieldType::Integer,
     [](const Field &f) { EXPECT_EQ(f.AsInteger(), -42); }},
    {"large_integer", [](Param &p) { p.SetAsLargeInt(9007199254740993LL); }, FieldType::LargeInt,
     [](const Field &f) { EXPECT_EQ(f.AsLargeInt(), 9007199254740993LL); }},
    {"float_as_numeric", [](Param &p) { p.SetAsFloat(0.1); }, FieldType::Numeric,
     [](const Field &f) { EXPECT_EQ(f.AsString(), "0,1"); }},
    {"currency_exact", [](Param &p) { p.SetAsCurrency(Currency::fromString("92233720368547.7580")); },
     FieldType::Numeric,
     [](const Field &f) { EXPECT_EQ(f.AsCurrency(), Currency::fromString("92233720368547.758")); }},
    {"text_with_quotes_and_accents", [](Param &p) { p.SetAsString("D'Ávila; DROP TABLE x --"); },
     FieldType::Memo, [](const Field &f) { EXPECT_EQ(f.AsString(), QString("D'Ávila; DROP TABLE x --")); }},
    {"datetime_as_timestamp", [](Param &p) { p.SetAsDateTime(DateTime::fromDateTime(2026, 2, 28, 23, 59, 58, 250)); },
     FieldType::DateTime,
     [](const Field &f) {
         EXPECT_EQ(f.AsDateTime(), DateTime::fromDateTime(2026, 2, 28, 23, 59, 58, 250));
         // The text form stops at the second; the 250 milliseconds are in the value alone.
         EXPECT_EQ(f.AsString(), "28/02/2026 23:59:58");
     }},
    {"date", [](Param &p) { p.SetAsDate(DateTime::fromDateTime(2026, 3, 1, 12, 0, 0)); }, FieldType::Date,
     [](const Field &f) {
         // The parameter was given noon, and binding it as a date drops the time.
         EXPECT_EQ(f.AsDateTime(), DateTime::fromDate(2026, 3, 1));
         EXPECT_EQ(f.AsString(), "01/03/2026");
     }},
    {"boolean", [](Param &p) { p.SetAsBoolean(true); }, FieldType::Boolean,
     [](const Field &f) {
         EXPECT_TRUE(f.AsBoolean());
         EXPECT_EQ(f.AsString(), "True");
     }},
    {"null_keeps_its_type", [](Param &p) { p.SetAsInteger(1).Clear(); }, FieldType::Integer,
     [](const Field &f) {
         // Clear removes the value 1 but not the kind set before it, so the server still answers
         // with an integer column, now null.
         EXPECT_TRUE(f.IsNull());
         EXPECT_EQ(f.AsInteger(), 0);
         EXPECT_EQ(f.AsString(), "");
     }},
    {"blob_bytes", [](Param &p) { p.SetAsBlob(QByteArray("\x00\xff'\\x", 5)); }, FieldType::Blob,
     [](const Field &f) { EXPECT_EQ(f.AsBytes(), QByteArray("\x00\xff'\\x", 5)); }},
};

// Names the tests after the cases, so a failure reads as currency_exact instead of a position in
// the list.
INSTANTIATE_TEST_SUITE_P(Cases, QueryParams, ::testing::ValuesIn(paramCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(QueryTest, RepeatedNameIsOneParameterAndValuesSurviveATextChange)
{
    Query q(db);
    // With cod = 3 the condition asks for 3 or 13, and only row 3 exists. Were :COD a second
    // parameter, the count would be 2 and the opening would fail for want of its value.
    q.SQL->Add("SELECT nome FROM kavro.teste_query WHERE codigo = :cod OR codigo = :COD + 10");
    EXPECT_EQ(q.ParamCount(), 1);
    q.ParamByName("cod").SetAsInteger(3);
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "Carla");
    // A filter rewriting the text keeps the value of a parameter that stays.
    q.SQL->Add("/* Clausula WHERE */ AND nome <> :nome");
    // Changing the text closes the query. Only the new :nome is bound before the next opening; cod
    // still holds 3, otherwise Carla would not be found.
    EXPECT_FALSE(q.Active());
    q.ParamByName("nome").SetAsString("x");
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "Carla");
    EXPECT_THROW(q.ParamByName("outro"), EDatabaseError);
}

// A text parameter goes untyped: the server reads it as the place needs, as
// the original's server converted text to numbers and dates.
TEST_F(QueryTest, TextParameterTakesTheTypeOfItsPlace)
{
    Query q(db);
    q.SQL->Add("SELECT codigo FROM kavro.teste_query WHERE valor = :valor AND data >= :data AND codigo = :codigo");
    // Written with a point, because the server does the conversion here and not the field code,
    // which writes and reads amounts with a comma.
    q.ParamByName("valor").SetAsString("10.5");
    q.ParamByName("data").SetAsString("2026-12-17");
    q.ParamByName("codigo").SetAsString("1");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    // The optional filter of the product's statements: text before IS goes as text.
    Query f(db);
    // With a name the second half filters, leaving one row; with a null the first half is true for
    // every row, leaving three. The name is used twice but bound once.
    f.SQL->Add("SELECT codigo FROM kavro.teste_query WHERE (:nome IS NULL OR nome = :nome) ORDER BY codigo");
    f.ParamByName("nome").SetAsString("Carla");
    f.Open();
    EXPECT_EQ(f.RecordCount(), 1);
    f.Close();
    f.ParamByName("nome").Clear();
    f.Open();
    EXPECT_EQ(f.RecordCount(), 3);
}

// A list bound as one text array reaches the server element by element,
// whatever the elements hold (quotes, backslashes, braces, commas, blanks,
// accents), so a set-based statement never writes its values into the SQL.
TEST_F(QueryTest, StringListIsOneArrayParameter)
{
    // Each element would break a hand-written array in its own way: a quote or backslash needs
    // escaping, braces and commas would split or nest it, and a blank could be trimmed away.
    const QStringList values = {"7601", "a\"b", "c\\d", "{x,y}", " ", "ação", "'); DROP TABLE t; --"};
    Query q(db);
    // WITH ORDINALITY numbers the elements as they stand in the array, which lets the result be
    // compared in order.
    q.SQL->Add("SELECT v FROM UNNEST(:valores) WITH ORDINALITY AS a(v, n) ORDER BY n");
    q.ParamByName("valores").SetAsStrings(values);
    q.Open();
    QStringList read;
    for (q.First(); !q.Eof(); q.Next())
        read << q.Fields(0).AsString();
    EXPECT_EQ(read, values);
    q.Close();
    // An empty list must arrive as an array of no elements, giving no rows, and not as a null or
    // as one empty text.
    q.ParamByName("valores").SetAsStrings({});
    q.Open();
    EXPECT_TRUE(q.IsEmpty());
}

// A prepared statement is planned once on the server and run with new values;
// it is planned again when the text or the kind of a value changes, and let go
// with the query.
TEST_F(QueryTest, PreparedStatementRunsWithNewValuesAndIsLetGo)
{
    // Counts the prepared statements of this session. The counting query is not prepared itself,
    // so it does not add to the number.
    auto preparedCount = [this] {
        Query c(db);
        c.SQL->Add("SELECT count(*) FROM pg_prepared_statements");
        c.Open();
        return c.Fields(0).AsInteger();
    };
    {
        Query q(db);
        q.SQL->Add("SELECT nome FROM kavro.teste_query WHERE codigo = :cod");
        q.Prepare();
        // The last value is 2, which gives bruno below. Three runs with three values leave one
        // statement on the server.
        for (int cod : {1, 3, 2}) {
            q.Close();
            q.ParamByName("cod").SetAsInteger(cod);
            q.Open();
        }
        EXPECT_EQ(q.FieldByName("NOME").AsString(), "bruno");
        EXPECT_EQ(preparedCount(), 1);
        q.Close();
        // The value goes from integer to text, so the statement has to be prepared for the new
        // kind. The count staying at 1 shows that the earlier one was released and not left
        // behind.
        q.ParamByName("cod").SetAsString("3");
        q.Open();
        EXPECT_EQ(q.FieldByName("NOME").AsString(), "Carla");
        EXPECT_EQ(preparedCount(), 1);
        // The same holds for a change of text: a new statement takes the place of the old one,
        // while cod keeps its value "3".
        q.SQL->Add(" AND nome <> :nome");
        q.ParamByName("nome").SetAsString("x");
        q.Open();
        EXPECT_EQ(q.FieldByName("NOME").AsString(), "Carla");
        EXPECT_EQ(preparedCount(), 1);
    }
    // The query went out of scope above, and its statement went with it although the session goes
    // on.
    EXPECT_EQ(preparedCount(), 0);
}

// A new session (the database closed and opened again, or another connection
// adopted) has none of the old session's prepared statements.
TEST_F(QueryTest, PreparedStatementIsPreparedAgainInANewSession)
{
    Query q(db);
    q.SQL->Add("SELECT nome FROM kavro.teste_query WHERE codigo = :cod");
    q.ParamByName("cod").SetAsInteger(1);
    q.Prepare();
    // The first pass runs in the session that prepared the statement. The next two come after the
    // database was closed and opened, when the server knows nothing of it, and neither Prepare nor
    // the binding is repeated.
    for (int session = 0; session < 3; ++session) {
        q.Open();
        EXPECT_EQ(q.FieldByName("NOME").AsString(), "Ana");
        db.Close();
        db.Open();
    }
}

// The first value of a statement run on `db`.
QString primeiroValor(Database &db, const char *sql)
{
    Query c(db);
    c.SQL->Add(sql);
    c.Open();
    return c.Fields(0).AsString();
}

// The plans the server chose for the session's prepared statements
// ("generic custom" each, in the order they were prepared), and its
// plan_cache_mode.
QString planosPreparados(Database &db)
{
    // Gives, for example, "3 0;auto": three generic runs, no custom ones, and the session's mode.
    // With several statements the pairs are joined by semicolons in the order of preparation; with
    // none, concat_ws skips the null and only the mode remains.
    return primeiroValor(db, "SELECT concat_ws(';', string_agg(generic_plans || ' ' || custom_plans, ';' ORDER BY prepare_time),"
                             "                 current_setting('plan_cache_mode'))"
                             "  FROM pg_prepared_statements");
}

// A prepared statement runs with the plan its rule asks for, the session's
// own rule put back after each run (a failed one too); setting the same text
// again keeps it prepared.
TEST_F(QueryTest, PreparedStatementRunsWithThePlanItsRuleAsks)
{
    // The division gives one statement both good runs and a failing one: 6, 3 and 2 select rows 1,
    // 2 and 3, while 0 makes the server raise a division by zero.
    const QString texto = "SELECT nome FROM kavro.teste_query WHERE codigo = 6 / :cod";
    Query q(db);
    q.SQL.SetText(texto);
    q.Prepare();
    q.SetPlanRule(Query::PlanRule::Generic);
    for (int cod : {6, 3, 2}) {
        q.Close();
        // Sets identical text on each turn. Were this taken as a change, a new statement would
        // start counting from zero and the total below would not reach 3.
        q.SQL.SetText(texto);
        q.ParamByName("cod").SetAsInteger(cod);
        q.Open();
    }
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "Carla");
    EXPECT_EQ(planosPreparados(db), "3 0;auto");
    q.Close();
    q.ParamByName("cod").SetAsInteger(0);
    // The failing run still counts as a generic one, so "3 0" becomes "4 0". The mode must read
    // auto again even though the run ended in an exception.
    EXPECT_THROW(q.Open(), EDBEngineError);
    EXPECT_EQ(planosPreparados(db), "4 0;auto");
    q.SetPlanRule(Query::PlanRule::Custom);
    q.ParamByName("cod").SetAsInteger(3);
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "bruno");
    EXPECT_EQ(planosPreparados(db), "4 1;auto");
    // The session's own rule, whatever it is, is the one put back.
    Query s(db);
    // The last argument, false, makes the setting last for the session instead of one transaction.
    // The generic run that follows must add to the first count, giving "5 1", and then put
    // force_custom_plan back, not auto.
    s.SQL->Add("SELECT set_config('plan_cache_mode', 'force_custom_plan', false)");
    s.Open();
    q.Close();
    q.SetPlanRule(Query::PlanRule::Generic);
    q.Open();
    EXPECT_EQ(planosPreparados(db), "5 1;force_custom_plan");
}

TEST_F(QueryTest, AParameterNeverSetIsAnError)
{
    Query q(db);
    q.SQL->Add("SELECT 1 WHERE :a IS NULL");
    EXPECT_THROW(q.Open(), EDatabaseError);
    // An empty string counts as a value that was set, so the opening now goes through.
    q.ParamByName("a").SetAsString("");
    q.Open();
}

// Filters and sorts name a column as the server spelled it.
TEST_F(QueryTest, ServerColumnNamesKeepTheServersSpelling)
{
    Query q(db);
    q.SQL->Add("SELECT codigo, nome AS \"Nome Exibido\", codigo FROM kavro.teste_query ORDER BY codigo");
    q.Open();
    // Both columns named codigo keep that name here, although their fields need distinct ones.
    EXPECT_EQ(q.ServerColumnName(0), "codigo");
    EXPECT_EQ(q.ServerColumnName(1), "Nome Exibido");
    EXPECT_EQ(q.ServerColumnName(2), "codigo");
    MemTable m;
    // A table in memory has no server behind it, so the field's own name is the answer.
    m.AddField("VALOR", FieldType::Currency);
    m.CreateDataSet();
    EXPECT_EQ(m.ServerColumnName(0), "VALOR");
}

TEST_F(QueryTest, FieldNamesIgnoreCaseAndComeInUpperCase)
{
    Query q(db);
    q.SQL->Add("SELECT codigo, nome AS \"Nome Exibido\", codigo FROM kavro.teste_query ORDER BY codigo");
    q.Open();
    ASSERT_EQ(q.FieldCount(), 3);
    // The plain lower-case name is put in upper case, while the quoted alias with mixed case stays
    // as written. The second codigo gets the suffix _1, so that a lookup by name finds one field.
    EXPECT_EQ(q.Fields(0).FieldName(), "CODIGO");
    EXPECT_EQ(q.Fields(1).FieldName(), "Nome Exibido");
    EXPECT_EQ(q.Fields(2).FieldName(), "CODIGO_1");
    EXPECT_EQ(&q.FieldByName("Codigo"), &q.Fields(0));
    EXPECT_EQ(&q.FieldByName("nome exibido"), &q.Fields(1));
    EXPECT_EQ(q.FindField("inexistente"), nullptr);
    try {
        q.FieldByName("inexistente");
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QString("Campo 'inexistente' não encontrado"));
    }
    EXPECT_EQ(q.FieldByName("nome exibido").Size(), 30);
    // Field objects survive a re-open, so pointers and handlers stay valid.
    Field *codigo = &q.FieldByName("codigo");
    q.Close();
    q.Open();
    EXPECT_EQ(&q.FieldByName("codigo"), codigo);
}

TEST_F(QueryTest, NullsReadAsZeroEmptyAndFalse)
{
    Query q(db);
    q.SQL->Add("SELECT valor, taxa, data, ativo, arquivo, nome FROM kavro.teste_query WHERE codigo = 2");
    q.Open();
    // Stops before the last column, nome, which is NOT NULL and is checked apart below.
    for (int i = 0; i < q.FieldCount() - 1; ++i)
        EXPECT_TRUE(q.Fields(i).IsNull()) << i;
    EXPECT_EQ(q.FieldByName("valor").AsCurrency(), Currency());
    EXPECT_EQ(q.FieldByName("valor").AsFloat(), 0.0);
    EXPECT_EQ(q.FieldByName("valor").AsString(), "");
    EXPECT_TRUE(q.FieldByName("data").AsDateTime().isZero());
    EXPECT_FALSE(q.FieldByName("ativo").AsBoolean());
    EXPECT_TRUE(q.FieldByName("arquivo").AsBytes().isEmpty());
    EXPECT_TRUE(q.FieldByName("valor").Value().isNull());
    EXPECT_FALSE(q.FieldByName("nome").IsNull());
}

// Amounts go through numeric as exact decimals both ways; a double would drift.
TEST_F(QueryTest, CurrencyIsExactThroughNumeric)
{
    Query ins(db);
    ins.SQL->Add("INSERT INTO kavro.teste_query (codigo, nome, valor) VALUES (:codigo, 'x', :valor)");
    Currency total;
    for (int i = 0; i < 10; ++i) {
        // Adds a different small raw amount on each turn, so the ten values differ in their last
        // digits and a lost digit would show in the sum.
        const Currency v = Currency::fromString("0.1") + Currency::fromRaw(i);
        ins.ParamByName("codigo").SetAsInteger(100 + i);
        ins.ParamByName("valor").SetAsCurrency(v);
        ins.ExecSQL();
        total += v;
    }
    ins.ParamByName("codigo").SetAsInteger(200);
    ins.ParamByName("valor").SetAsCurrency(Currency::fromString("-12345678901234.5678"));
    ins.ExecSQL();
    Query q(db);
    // Starting at 100 leaves out the fixture's rows, so the sum covers just what this test
    // inserted.
    q.SQL->Add("SELECT SUM(valor) total, MIN(valor) menor FROM kavro.teste_query WHERE codigo >= :de");
    q.ParamByName("de").SetAsInteger(100);
    q.Open();
    EXPECT_EQ(q.FieldByName("MENOR").AsCurrency(), Currency::fromString("-12345678901234.5678"));
    EXPECT_EQ(q.FieldByName("MENOR").AsString(), "-12345678901234,5678");
    EXPECT_EQ(q.FieldByName("TOTAL").AsCurrency(), total + Currency::fromString("-12345678901234.5678"));
    // A stored rate with eight decimals rounds half to even at the fourth for money.
    Query t(db);
    t.SQL->Add("SELECT taxa FROM kavro.teste_query WHERE codigo = 1");
    t.Open();
    // 0.12345678 lies a little more than halfway from 0.1234 to 0.1235, so as money it becomes
    // 0.1235. The text of the same field keeps all eight decimals.
    EXPECT_EQ(t.FieldByName("taxa").AsCurrency(), Currency::fromString("0.1235"));
    EXPECT_EQ(t.FieldByName("taxa").AsString(), "0,12345678");
}

TEST_F(QueryTest, DateTimeRoundTripsThroughTimestamp)
{
    // The last millisecond of a second, a leap day, a moment before the zero day and the first day
    // of year 1: the places where a conversion of dates is likeliest to slip.
    const DateTime values[] = {
        DateTime::fromDateTime(2026, 12, 17, 10, 20, 30, 999),
        DateTime::fromDate(2000, 2, 29),
        DateTime::fromDateTime(1899, 12, 29, 6, 0, 0),
        DateTime::fromDateTime(1, 1, 1, 0, 0, 1),
    };
    Query q(db);
    q.SQL->Add("UPDATE kavro.teste_query SET data = :data WHERE codigo = 2");
    Query r(db);
    r.SQL->Add("SELECT data, data::date AS dia FROM kavro.teste_query WHERE codigo = 2");
    for (const DateTime v : values) {
        q.ParamByName("data").SetAsDateTime(v);
        q.ExecSQL();
        EXPECT_EQ(q.RowsAffected(), 1);
        r.Close();
        r.Open();
        EXPECT_EQ(r.FieldByName("data").AsDateTime(), v) << v.value();
        // The day must be right on the negative side too: 29/12/1899 at 06:00 belongs to day -1,
        // though its value is below -1.
        EXPECT_EQ(r.FieldByName("dia").AsDateTime(), v.date()) << v.value();
    }
    r.Close();
    r.SQL->Clear();
    r.SQL->Add("SELECT data FROM kavro.teste_query ORDER BY codigo");
    r.Open();
    EXPECT_EQ(r.FieldByName("data").AsString(), "17/12/2026 10:20:30");
    r.Last();
    // The whole part counts days from 30/12/1899 and the fraction is the time of day, without
    // regard to sign. One day before is -1 and 06:00 is a quarter, so the value is -1.25 and not
    // -0.75.
    EXPECT_EQ(r.FieldByName("data").AsDateTime().value(), -1.25);
}

// --- navigation ---

TEST_F(QueryTest, NavigationFollowsBofAndEof)
{
    Query q(db);
    q.SQL->Add("SELECT codigo FROM kavro.teste_query ORDER BY codigo");
    q.Open();
    EXPECT_TRUE(q.Bof());
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(q.RecordCount(), 3);
    QList<int> seen;
    for (q.First(); !q.Eof(); q.Next())
        seen << q.FieldByName("codigo").AsInteger();
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
    // Running past the end sets Eof but leaves the cursor on the last record, which is why the
    // Prior below lands on record 2 and not on 3.
    EXPECT_EQ(q.RecNo(), 3);
    q.Prior();
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_FALSE(q.Eof());
    q.First();
    q.Prior();
    EXPECT_TRUE(q.Bof());
    EXPECT_EQ(q.RecNo(), 1);
    q.Last();
    EXPECT_TRUE(q.Eof());
    // Returns how far it really went: from record 3 there are only two records back, so -5 becomes
    // -2, and being cut short sets Bof.
    EXPECT_EQ(q.MoveBy(-5), -2);
    EXPECT_TRUE(q.Bof());

    Query empty(db);
    empty.SQL->Add("SELECT codigo FROM kavro.teste_query WHERE false");
    empty.Open();
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.IsEmpty());
    // Records are numbered from 1, so 0 stands for no record. Reading a field there gives null
    // instead of an error.
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_TRUE(empty.FieldByName("codigo").IsNull());
}

TEST_F(QueryTest, LocateAndBookmarks)
{
    Query q(db);
    q.SQL->Add("SELECT codigo, nome, valor FROM kavro.teste_query ORDER BY codigo");
    q.Open();
    EXPECT_TRUE(q.Locate("nome", Variant("BRUNO"), loCaseInsensitive));
    EXPECT_EQ(q.RecNo(), 2);
    // Without the option the case must match, so "BRUNO" is not found. A failed search leaves the
    // cursor where it was, as the next check shows.
    EXPECT_FALSE(q.Locate("nome", Variant("BRUNO")));
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_TRUE(q.Locate("NOME", Variant("Car"), loPartialKey));
    EXPECT_EQ(q.RecNo(), 3);
    // Several fields are separated by semicolons and matched with the values in the same order.
    EXPECT_TRUE(q.Locate("codigo;valor", {Variant(1), Variant(Currency::fromString("10.5"))}));
    EXPECT_EQ(q.RecNo(), 1);
    // A null value finds the first record where the field is null, here record 2.
    EXPECT_TRUE(q.Locate("valor", Variant()));
    EXPECT_EQ(q.RecNo(), 2);
    // Text that is no number is simply not found in an integer field, without an exception, and
    // the cursor stays on record 2 for the bookmark below.
    EXPECT_FALSE(q.Locate("codigo", Variant("abc")));

    const Bookmark mark = q.GetBookmark();
    q.Last();
    q.GotoBookmark(mark);
    EXPECT_EQ(q.FieldByName("codigo").AsInteger(), 2);
}

// --- editing and cached updates ---

class CachedUpdatesTest : public QueryTest
{
protected:
    // The base must run first, because opening q at the end needs both the rows and the connection
    // parameters.
    void SetUp() override
    {
        QueryTest::SetUp();
        upd.ModifySQL->Add("UPDATE kavro.teste_query SET codigo = :codigo, nome = :nome, valor = :valor");
        // IS NOT DISTINCT FROM treats two nulls as equal. With a plain = a record whose date is
        // null, such as the one changeAll inserts, would never match its row.
        upd.ModifySQL->Add(" WHERE codigo = :OLD_CODIGO AND data IS NOT DISTINCT FROM :OLD_DATA");
        upd.InsertSQL->Add("INSERT INTO kavro.teste_query (codigo, nome, valor) VALUES (:codigo, :nome, :valor)");
        upd.DeleteSQL->Add("DELETE FROM kavro.teste_query WHERE codigo = :old_codigo");
        q.SQL->Add("SELECT codigo, nome, valor, data FROM kavro.teste_query ORDER BY codigo");
        q.SetCachedUpdates(true);
        q.SetUpdateObject(&upd);
        q.Open();
    }

    // Makes one change of each kind without writing anything: edits 1, deletes 2 and inserts 4,
    // whose amount stays null. The amount typed as "1234,56" uses the comma, as a user would.
    void changeAll()
    {
        q.Locate("codigo", Variant(1));
        q.Edit();
        q.FieldByName("nome").SetAsString("Ana Maria");
        q.FieldByName("valor").SetAsString("1234,56");
        q.Post();
        q.Locate("codigo", Variant(2));
        q.Delete();
        q.Append();
        q.FieldByName("codigo").SetAsInteger(4);
        q.FieldByName("nome").SetAsString("Diego");
        q.Post();
    }

    // Declared before q, so it is destroyed after it, and q does not outlive the update object it
    // was given.
    UpdateSQL upd;
    Query q{"Data_Base"};
};

TEST_F(CachedUpdatesTest, ApplyThenCommitWritesEveryKindOfChange)
{
    changeAll();
    EXPECT_TRUE(q.UpdatesPending());
    EXPECT_EQ(codes(), "1:Ana,2:bruno,3:Carla"); // nothing written yet
    {
        ScopedTransaction t(db);
        q.ApplyUpdates();
        t.Commit();
    }
    // Comes after the database has committed. If anything before it throws, it is not reached and
    // the changes stay in the cache to be applied again.
    q.CommitUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(codes(), "1:Ana Maria,3:Carla,4:Diego");
    Query check(db);
    check.SQL->Add("SELECT valor FROM kavro.teste_query WHERE codigo = 1");
    check.Open();
    EXPECT_EQ(check.Fields(0).AsCurrency(), Currency::fromString("1234.56"));
    // The committed values are the new originals: a second change finds its row.
    q.Locate("codigo", Variant(4));
    q.Edit();
    // Changes the key itself: the statement sets 5 but must look for 4, so the old value has to be
    // the one committed just above.
    q.FieldByName("codigo").SetAsInteger(5);
    q.Post();
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_EQ(codes(), "1:Ana Maria,3:Carla,5:Diego");
}

TEST_F(CachedUpdatesTest, CancelUpdatesRestoresTheRecordsAsRead)
{
    changeAll();
    // Undoes all three kinds at once: record 1 gets its values back, 2 returns between its
    // neighbours and 4 disappears.
    q.CancelUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    QStringList names;
    for (q.First(); !q.Eof(); q.Next())
        names << q.FieldByName("codigo").AsString() + ":" + q.FieldByName("nome").AsString() + ":" +
                     q.FieldByName("valor").AsString();
    EXPECT_EQ(names, (QStringList{"1:Ana:10,5", "2:bruno:", "3:Carla:0,0001"}));
}

// A failing statement leaves every change pending and the caller's scope rolls
// back what the statements before it wrote; the user corrects and saves again.
TEST_F(CachedUpdatesTest, FailingApplyLeavesUpdatesPendingAndTransactionRolledBack)
{
    changeAll();
    q.Locate("codigo", Variant(3));
    q.Edit();
    q.FieldByName("codigo").SetAsInteger(1); // duplicate key: fails after the delete and the first update
    q.Post();
    try {
        ScopedTransaction t(db);
        q.ApplyUpdates();
        t.Commit();
        FAIL() << "duplicate key applied";
    } catch (const EDBEngineError &e) {
        // 23505 is the standard SQLSTATE for a unique violation, so the test cannot pass on some
        // other failure of the server.
        EXPECT_EQ(e.sqlState(), "23505");
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_TRUE(q.UpdatesPending());
    EXPECT_EQ(codes(), "1:Ana,2:bruno,3:Carla");
    // Without a transaction of the caller's, the apply is still all or nothing.
    EXPECT_THROW(q.ApplyUpdates(), EDBEngineError);
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(codes(), "1:Ana,2:bruno,3:Carla");

    // Found by name, because at this point two records in memory have the code 1: Ana Maria and
    // the mistaken Carla.
    q.Locate("nome", Variant("Carla"));
    q.Edit();
    q.FieldByName("codigo").SetAsInteger(6);
    q.Post();
    {
        ScopedTransaction t(db);
        q.ApplyUpdates();
        t.Commit();
    }
    q.CommitUpdates();
    EXPECT_EQ(codes(), "1:Ana Maria,4:Diego,6:Carla");
}

// The :OLD_ values are the server's own text: a timestamp with microseconds
// still matches its row. A row changed meanwhile is found missing, not skipped.
TEST_F(CachedUpdatesTest, ModifyFindsItsRowByOldValuesAndMissingRowIsAnError)
{
    q.Locate("codigo", Variant(1));
    q.Edit();
    q.FieldByName("nome").SetAsString("Ana Paula");
    q.Post();
    // One microsecond is finer than the milliseconds of DateTime, so the change shows only if the
    // old value is compared at the server's full precision.
    testsupport::execAdmin("UPDATE kavro.teste_query SET data = data + interval '1 microsecond' WHERE codigo = 1");
    EXPECT_THROW(q.ApplyUpdates(), EDatabaseError);
    testsupport::execAdmin("UPDATE kavro.teste_query SET data = data - interval '1 microsecond' WHERE codigo = 1");
    // With the row as it was read, the same pending change applies, without a new edit.
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_EQ(codes(), "1:Ana Paula,2:bruno,3:Carla");
}

TEST_F(CachedUpdatesTest, CommentOnlyStatementWritesNothingAndEmptyOneIsAnError)
{
    upd.DeleteSQL->Clear();
    // A text with only a comment is a deliberate way to write nothing: the apply succeeds and row
    // 3 stays in the table. A text left empty, tried next, is refused and keeps the change
    // pending.
    upd.DeleteSQL->Add("/* exclusão feita pela rotina do servidor */");
    q.Locate("codigo", Variant(3));
    q.Delete();
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_EQ(codes(), "1:Ana,2:bruno,3:Carla");

    upd.DeleteSQL->Clear();
    q.Locate("codigo", Variant(2));
    q.Delete();
    EXPECT_THROW(q.ApplyUpdates(), EDatabaseError);
    EXPECT_TRUE(q.UpdatesPending());
}

TEST_F(QueryTest, WithoutCachedUpdatesPostWritesAtOnceAndAFailureKeepsEditing)
{
    UpdateSQL upd;
    upd.ModifySQL->Add("UPDATE kavro.teste_query SET nome = :nome WHERE codigo = :old_codigo");
    Query q(db);
    q.SQL->Add("SELECT codigo, nome FROM kavro.teste_query ORDER BY codigo");
    q.Open();
    EXPECT_THROW(q.Edit(), EDatabaseError); // read-only without an update object
    // The update object may be given while the query is open, and that alone makes Edit possible.
    q.SetUpdateObject(&upd);
    q.Edit();
    q.FieldByName("nome").SetAsString("Ana B.");
    q.Post();
    EXPECT_EQ(codes(), "1:Ana B.,2:bruno,3:Carla");
    q.Edit();
    q.FieldByName("nome").Clear(); // NOT NULL column
    EXPECT_THROW(q.Post(), EDBEngineError);
    EXPECT_EQ(q.State(), DataSetState::Edit);
    // Goes back to the last values posted, "Ana B.", and not to those first read from the server.
    q.Cancel();
    EXPECT_EQ(q.FieldByName("nome").AsString(), "Ana B.");
}

TEST_F(QueryTest, EventsRunAroundEditing)
{
    Query q(db);
    q.SQL->Add("SELECT codigo, nome FROM kavro.teste_query ORDER BY codigo");
    q.SetCachedUpdates(true);
    QStringList log;
    q.AfterScroll += [&](DataSet &d) { log << "scroll:" + d.FieldByName("codigo").AsString(); };
    q.OnNewRecord += [&](DataSet &d) {
        log << "new";
        d.FieldByName("nome").SetAsString("(novo)");
    };
    q.BeforePost += [&](DataSet &d) {
        log << "beforePost:" + d.FieldByName("nome").AsString();
        // An Abort here stops the post before it is stored: afterPost is not logged, and the
        // record stays in Insert with what was typed.
        if (d.FieldByName("codigo").IsNull())
            throw Abort();
    };
    q.AfterPost += [&](DataSet &) { log << "afterPost"; };
    q.BeforeDelete += [&](DataSet &) { log << "beforeDelete"; };
    q.Open();
    q.Append();
    EXPECT_THROW(q.Post(), Abort);
    EXPECT_EQ(q.State(), DataSetState::Insert);
    q.FieldByName("codigo").SetAsInteger(9);
    q.Post();
    q.Delete();
    q.Next(); // past the end: already on the last record
    // Traced: the opening scrolls to 1, Append logs only "new", the first post is aborted and the
    // second goes through. The delete leaves the cursor on 3, and the Next that cannot move still
    // reports a scroll.
    EXPECT_EQ(log, (QStringList{"scroll:1", "new", "beforePost:(novo)", "beforePost:(novo)", "afterPost",
                                "beforeDelete", "scroll:3", "scroll:3"}));
}

TEST_F(QueryTest, ScrollingPostsAChangedRecordAndDropsAnUntouchedNewOne)
{
    Query q(db);
    q.SQL->Add("SELECT codigo, nome FROM kavro.teste_query ORDER BY codigo");
    q.SetCachedUpdates(true);
    // Values set in this handler are defaults and do not count as a change by the user; that is
    // what lets the First below drop the new record.
    q.OnNewRecord += [](DataSet &d) { d.FieldByName("nome").SetAsString("padrão"); };
    q.Open();
    q.Insert();
    q.First(); // only the defaults: cancelled
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_FALSE(q.UpdatesPending());
    q.Edit();
    q.FieldByName("nome").SetAsString("Ana C.");
    q.Next(); // changed: posted
    EXPECT_EQ(q.RecNo(), 2);
    q.First();
    EXPECT_EQ(q.FieldByName("nome").AsString(), "Ana C.");
    EXPECT_EQ(q.GetUpdateStatus(), UpdateStatus::Modified);
    EXPECT_EQ(q.FieldByName("nome").OldValue().toString(), "Ana");
}

// --- columns read on demand ---

// Counts the fetches of the columns read on demand and the keys of each.
class ContaDemais : public Query
{
public:
    using Query::Query;
    // One entry for each fetch that asks for records, in order, so both the number of fetches and
    // their sizes can be checked.
    std::vector<int> chaves; // keys per fetch

protected:
    pg_result *fetchDeferred(const QStringList &keys) override
    {
        // A call without keys asks just for the shape of the columns and reads no record, so it is
        // left out of the count.
        if (!keys.isEmpty())
            chaves.push_back(int(keys.size()));
        return Query::fetchDeferred(keys);
    }
};

TEST_F(QueryTest, DeferredColumnsAreReadPerRecordWithTheOpeningsValues)
{
    ContaDemais q(db);
    q.SQL->Add("SELECT g CHAVE, g * 2 DOBRO FROM generate_series(1, 2000) g WHERE g <> :fora");
    // Leaves out 1999, which the main statement does return, to see what a record without a match
    // reads. DOBRO is in both statements, and FORA and PRODUTO show which parameter values were
    // used.
    q.SetDeferredSQL("SELECT g CHAVE, 'n' || g NOME, g * 2 DOBRO, g * CAST(:fator AS integer) PRODUTO, CAST(:fora AS integer) FORA"
                     "  FROM generate_series(1, 2000) g WHERE g = ANY(CAST(:chaves AS integer[])) AND g <> 1999",
                     "CHAVE", "chaves");
    q.ParamByName("fora").SetAsInteger(2000);
    EXPECT_THROW(q.Open(), EDatabaseError); // :fator is not the query's own
    // Makes :fator a parameter of the query itself. The condition is 0 < :fator, true for both 3
    // and 5, so it does not change the records returned.
    q.SQL->Add("   AND g * 0 < :fator");
    q.ParamByName("fora").SetAsInteger(2000);
    q.ParamByName("fator").SetAsInteger(3);
    q.Open();
    // The fields are the whole statement's, in its order and types; nothing fetched yet.
    ASSERT_EQ(q.FieldCount(), 5);
    EXPECT_EQ(q.Fields(1).FieldName(), "NOME");
    EXPECT_EQ(q.Fields(1).DataType(), FieldType::Memo);
    EXPECT_EQ(q.ServerColumnName(3), "produto");
    EXPECT_EQ(q.RecordCount(), 1999);
    EXPECT_TRUE(q.chaves.empty());
    q.ParamByName("fator").SetAsInteger(5); // after the opening: not taken
    // Read in order: fetched 8, 64, 512 and then 1024 records at a time.
    std::vector<std::string> errados;
    for (q.First(); !q.Eof(); q.Next()) {
        const int g = q.FieldByName("CHAVE").AsInteger();
        // For g = 7 this is "n7|14|21|2000", the 21 coming from the factor 3 of the opening and
        // not the 5 set since. For 1999 only DOBRO has a value, because the main statement
        // supplies it.
        const QString esperado = g == 1999 ? "|3998||" : QString("n%1|%2|%3|2000").arg(g).arg(g * 2).arg(g * 3);
        const QString lido = QString("%1|%2|%3|%4").arg(q.FieldByName("NOME").AsString(), q.FieldByName("DOBRO").AsString(),
                                                        q.FieldByName("PRODUTO").AsString(), q.FieldByName("FORA").AsString());
        // Keeps the first three differences, so that one mistake does not print some two thousand
        // lines.
        if (lido != esperado && errados.size() < 3)
            errados.push_back((lido + " <> " + esperado).toStdString());
    }
    EXPECT_EQ(errados, std::vector<std::string>());
    // The sizes add up to the 1999 records: 8 + 64 + 512 + 1024 = 1608, and the last fetch takes
    // the 391 that remain.
    EXPECT_EQ(q.chaves, (std::vector<int>{8, 64, 512, 1024, 391}));
    // A few keys (the columns' shape, 8, 64) by the statement's one plan, more planned for their keys.
    EXPECT_EQ(planosPreparados(db), "3 3;auto");
    // A record the other statement does not return reads null.
    q.Locate("CHAVE", Variant(1999));
    EXPECT_TRUE(q.FieldByName("NOME").IsNull());
    // Read out of order: one record at a time, and once.
    q.Close();
    q.chaves.clear();
    q.Open();
    // CHAVE comes with the main statement, so moving about by it fetches nothing; a fetch waits
    // until a column missing from the main statement is read.
    for (const int g : {1500, 10, 1500, 300})
        ASSERT_TRUE(q.Locate("CHAVE", Variant(g))) << g;
    q.Locate("CHAVE", Variant(700));
    EXPECT_EQ(q.FieldByName("PRODUTO").AsInteger(), 3500); // the new opening's factor
    q.Locate("CHAVE", Variant(10));
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "n10");
    // The earlier read of PRODUTO brought the whole record 700, so NOME is at hand. The fetches
    // stay at two, one for 700 and one for 10.
    q.Locate("CHAVE", Variant(700));
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "n700");
    EXPECT_EQ(q.chaves, (std::vector<int>{1, 1}));
    // Only the two fetches of one key were added to the 3 generic runs, so the second opening did
    // not ask for the shape of the columns again.
    EXPECT_EQ(planosPreparados(db), "5 3;auto");
    // A column of the list the other statement lacks, or of another type, is an error.
    q.Close();
    // DOBRO is an integer in the main statement and numeric here, and that difference alone must
    // refuse the opening.
    q.SetDeferredSQL("SELECT g CHAVE, CAST(g * 2 AS numeric) DOBRO FROM generate_series(1, 3) g"
                     " WHERE g = ANY(CAST(:chaves AS integer[]))",
                     "CHAVE", "chaves");
    EXPECT_THROW(q.Open(), EDatabaseError);
}

// An edit copies the record's columns read on demand, so its save writes
// them back as read.
TEST_F(CachedUpdatesTest, DeferredColumnsAreWrittenBackAsRead)
{
    Query d(db);
    d.SQL->Add("SELECT codigo, nome FROM kavro.teste_query ORDER BY codigo");
    d.SetDeferredSQL("SELECT codigo, nome, valor, taxa, data FROM kavro.teste_query"
                     " WHERE codigo = ANY(CAST(:chaves AS integer[]))",
                     "CODIGO", "chaves");
    UpdateSQL escrita;
    // Writes valor, taxa and data although the edits touch only nome. If an edit did not fetch
    // those columns first, they would be written as nulls.
    escrita.ModifySQL->Add("UPDATE kavro.teste_query SET nome = :nome, valor = :valor, taxa = :taxa, data = :data");
    escrita.ModifySQL->Add(" WHERE codigo = :OLD_CODIGO AND data IS NOT DISTINCT FROM :OLD_DATA");
    d.SetCachedUpdates(true);
    d.SetUpdateObject(&escrita);
    d.Open();
    const auto linhas = [this] {
        // (An edited record keeps a timestamp to the millisecond.)
        return primeiroValor(db, "SELECT string_agg(concat_ws(':', codigo, nome, valor, taxa,"
                                 "                            to_char(data, 'DD/MM/YYYY HH24:MI:SS.MS')), ',' ORDER BY codigo)"
                                 "  FROM kavro.teste_query");
    };
    const QString antes = linhas();
    // Each turn edits one record and moves on, so the values read on demand have to survive in the
    // cache until the single apply after the loop.
    for (d.First(); !d.Eof(); d.Next()) {
        d.Edit();
        d.FieldByName("nome").SetAsString(d.FieldByName("nome").AsString().toUpper());
        d.Post();
    }
    d.ApplyUpdates();
    d.CommitUpdates();
    // Row 1 goes from "1:Ana:10.5000:0.12345678:17/12/2026 10:20:30.123" to the same with ANA. The
    // rest is digits and marks, which toUpper leaves alone, so any other difference is a column
    // that was not written back as read.
    EXPECT_EQ(linhas().toStdString(), antes.toUpper().toStdString());
    d.Last();
    EXPECT_EQ(d.FieldByName("data").AsDateTime(), DateTime::fromDateTime(1899, 12, 29, 6, 0, 0));
}

} // namespace
