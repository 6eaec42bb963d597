/*
 * Checks how a statement is rewritten when the user sorts by a column, with tables of inputs and
 * expected lines. OrdenaPorMarcadores works on a list of lines and looks for marker comments,
 * while OrdenaTextoPorColuna takes the statement as one text and wraps it in an outer SELECT when
 * it has no marker. The toggle test feeds each result back in, because the direction of the next
 * sort is read from the statement itself.
 */
#include "foundation/forms/OrdenacaoSQL.h"

#include <gtest/gtest.h>

namespace {

// One sort by lines: the statement, the column clicked, the rule for adding the WHERE marker, and
// the lines expected back.
struct MarkerCase {
    const char *name;
    QStringList in;
    const char *campo;
    RegraMarcadorWhere regra;
    QStringList out;
};

const QString W = "/* Clausula WHERE */";
const QString O = "/* Clausula ORDER BY */";

TEST(OrdenacaoSQL, MarkerSortTable)
{
    // The two rules differ when a statement has a WHERE marker but no ORDER BY marker: SemOrderBy
    // adds a second WHERE marker, Ausente keeps the one that is there.
    const MarkerCase cases[] = {
        {"no markers: WHERE marker, ORDER BY marker and line appended",
         {"SELECT CODIGO, NOME", "FROM KAVRO_FIN.BANCO"}, "NOME", RegraMarcadorWhere::SemOrderBy,
         {"SELECT CODIGO, NOME", "FROM KAVRO_FIN.BANCO", W, O, "ORDER BY \"NOME\""}},
        {"second click replaces only the last two lines",
         {"SELECT CODIGO, NOME", "FROM KAVRO_FIN.BANCO", W, O, "ORDER BY \"NOME\""}, "CODIGO",
         RegraMarcadorWhere::SemOrderBy,
         {"SELECT CODIGO, NOME", "FROM KAVRO_FIN.BANCO", W, O, "ORDER BY \"CODIGO\""}},
        {"the last ORDER BY marker counts",
         {"SELECT * FROM (", "SELECT A FROM T", O, "ORDER BY 1", ") X", W, O, "ORDER BY \"A\""}, "B",
         RegraMarcadorWhere::SemOrderBy,
         {"SELECT * FROM (", "SELECT A FROM T", O, "ORDER BY 1", ") X", W, O, "ORDER BY \"B\""}},
        {"a marker on the first line counts as absent",
         {O, "SELECT A FROM T"}, "A", RegraMarcadorWhere::SemOrderBy,
         {O, "SELECT A FROM T", W, O, "ORDER BY \"A\""}},
        {"detail/consult variant adds WHERE even when one exists",
         {"SELECT A FROM T", W, "AND A > 1"}, "A", RegraMarcadorWhere::SemOrderBy,
         {"SELECT A FROM T", W, "AND A > 1", W, O, "ORDER BY \"A\""}},
        {"list variant adds only the ORDER BY lines when WHERE is there",
         {"SELECT A FROM T", W, "AND A > 1"}, "A", RegraMarcadorWhere::Ausente,
         {"SELECT A FROM T", W, "AND A > 1", O, "ORDER BY \"A\""}},
        {"list variant without any marker",
         {"SELECT A FROM T"}, "A", RegraMarcadorWhere::Ausente, {"SELECT A FROM T", W, O, "ORDER BY \"A\""}},
        {"double quotes in a column name are doubled",
         {"SELECT 1 AS \"X\"\"Y\" FROM DUAL"}, "X\"Y", RegraMarcadorWhere::SemOrderBy,
         {"SELECT 1 AS \"X\"\"Y\" FROM DUAL", W, O, "ORDER BY \"X\"\"Y\""}},
    };
    for (const MarkerCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrdenaPorMarcadores(c.in, c.campo, c.regra), c.out);
    }
}

// One sort by text: the input is a single string, the result comes back as lines.
struct TextCase {
    const char *name;
    QString in;
    const char *campo;
    QStringList out;
};

TEST(OrdenacaoSQL, FirstGenerationTextSortTable)
{
    // Here a marker counts wherever it stands in the text, even in the first line. What comes
    // before it is kept as it is, including the space after T in the last case.
    const TextCase cases[] = {
        {"no marker: wrapped once", "SELECT A, B FROM T", "B",
         {"SELECT * FROM (SELECT A, B FROM T) X", O, "ORDER BY \"B\""}},
        {"marker: everything before it kept",
         "SELECT * FROM (SELECT A, B FROM T) X\n" + O + "\nORDER BY \"B\"", "A",
         {"SELECT * FROM (SELECT A, B FROM T) X", O, "ORDER BY \"A\""}},
        {"marker in the middle of the first line",
         "SELECT A FROM T " + O + " ORDER BY A", "A", {"SELECT A FROM T ", O, "ORDER BY \"A\""}},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrdenaTextoPorColuna(c.in, c.campo), c.out);
    }
}

TEST(OrdenacaoSQL, ToggleSortsAscendingDescendingAscending)
{
    QString sql = "SELECT A, B FROM T";
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        // DirecaoAlternada must see the statement before it is sorted again, since the comment at
        // its end records the last direction.
        sql = OrdenaTextoPorColuna(sql, "A", DirecaoAlternada(sql, "A")).join('\n');
        seen << sql.section('\n', -1);
    }
    EXPECT_EQ(seen, (QStringList{"ORDER BY \"A\" ASC /* ORDER ASC */", "ORDER BY \"A\" DESC /* ORDER DESC */",
                                 "ORDER BY \"A\" ASC /* ORDER ASC */"}));
    // Column A was last sorted ascending, so a third toggle on it would descend; a different
    // column starts ascending again.
    sql = OrdenaTextoPorColuna(sql, "B", DirecaoAlternada(sql, "B")).join('\n');
    EXPECT_EQ(sql.section('\n', -1), "ORDER BY \"B\" ASC /* ORDER ASC */");
    // After four sorts there is still one wrapper, because the marker left by the first sort is
    // found by the later ones.
    EXPECT_EQ(sql.count("SELECT * FROM ("), 1);
}

} // namespace
