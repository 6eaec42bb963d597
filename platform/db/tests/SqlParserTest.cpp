/*
 * Checks how ParseSqlParameters turns named parameters such as :a into numbered placeholders such
 * as $1. A table feeds the main test, and each row runs as a test of its own with the text and
 * names it must give. Two plain tests then cover beforeIs and onlyComments, which the table does
 * not look at.
 */
#include "platform/db/SqlParser.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase
{
    // Ends the test's name, so GoogleTest needs it unique in the table and made of letters, digits
    // and underscores.
    const char *name;
    const char *sql;
    const char *text;
    QStringList names;
};

class SqlParserCases : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(SqlParserCases, RewritesParametersOutsideQuotesAndComments)
{
    const ParseCase &c = GetParam();
    const ParsedSql parsed = ParseSqlParameters(QString::fromUtf8(c.sql));
    EXPECT_EQ(parsed.text, QString::fromUtf8(c.text));
    EXPECT_EQ(parsed.names, c.names);
}

// Names that differ only in case share one number and keep the first spelling: :Cod, :COD and :cod
// all give $1 and the single name Cod. In :v::numeric the pair of colons is a cast and stays.
const ParseCase parseCases[] = {
    {"plain", "SELECT * FROM T WHERE A = :a AND B = :b", "SELECT * FROM T WHERE A = $1 AND B = $2", {"a", "b"}},
    {"repeated_name_any_case_is_one_parameter", "WHERE A = :Cod OR B = :COD OR C = :cod",
     "WHERE A = $1 OR B = $1 OR C = $1", {"Cod"}},
    {"numeric_and_oracle_names", "WHERE K = :1 AND X = :v$a#", "WHERE K = $1 AND X = $2", {"1", "v$a#"}},
    {"single_quotes_with_doubled_quote", "SELECT 'a:b '':c', :d", "SELECT 'a:b '':c', $1", {"d"}},
    {"escape_string", "SELECT E'x\\':y', :z", "SELECT E'x\\':y', $1", {"z"}},
    {"double_quoted_identifier", "SELECT \"a:b\" FROM t WHERE c = :c", "SELECT \"a:b\" FROM t WHERE c = $1", {"c"}},
    {"line_comment", "SELECT 1 -- :no\nWHERE a = :yes", "SELECT 1 -- :no\nWHERE a = $1", {"yes"}},
    {"block_comment_nested", "/* :a /* :b */ :c */ SELECT :d", "/* :a /* :b */ :c */ SELECT $1", {"d"}},
    {"cast_is_not_a_parameter", "SELECT :v::numeric, x::text", "SELECT $1::numeric, x::text", {"v"}},
    {"inactive_block_doubled_colons", "WHERE 1=1 /*B1(R) AND A = ::a B1(R)*/ AND C = ::c",
     "WHERE 1=1 /*B1(R) AND A = ::a B1(R)*/ AND C = ::c", {}},
    {"dollar_quoted_body", "DO $$BEGIN x := :a; END$$; SELECT :b", "DO $$BEGIN x := :a; END$$; SELECT $1", {"b"}},
    {"tagged_dollar_quote", "SELECT $f$:a$f$, :b", "SELECT $f$:a$f$, $1", {"b"}},
    {"assignment_and_time_literal", "x := 1; SELECT '10:20', :p", "x := 1; SELECT '10:20', $1", {"p"}},
    {"accented_name", "WHERE A = :código", "WHERE A = $1", {QString::fromUtf8("código")}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SqlParserCases, ::testing::ValuesIn(parseCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SqlParser, MarksParametersUsedBeforeIs)
{
    // There is one flag per name, not per use: a stays true although its second use is not before
    // IS. ISNULL as one word does not count, nor does an IS standing before the parameter.
    const ParsedSql p = ParseSqlParameters("WHERE (:a IS NULL OR x = :a) AND :b ISNULL AND y IS :c AND :d\n  is not null");
    EXPECT_EQ(p.names, (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(p.beforeIs, (QList<bool>{true, false, false, true}));
}

TEST(SqlParser, CommentOnlyStatementIsEmpty)
{
    EXPECT_TRUE(ParseSqlParameters("/* nada a gravar */\n-- :x\n").onlyComments);
    EXPECT_FALSE(ParseSqlParameters("/* a */ SELECT 1").onlyComments);
    EXPECT_FALSE(ParseSqlParameters("'x'").onlyComments);
}

} // namespace
