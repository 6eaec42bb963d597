/*
 * Checks the functions that build and rewrite SQL text for sorting, searching and filtering, and
 * the one that decides whether a free-text condition may be used. Statements travel as lists of
 * lines split by two marker comments, and the rewriting functions find the condition and the sort
 * order by those markers, so the output of one call is valid input for the next. Values and column
 * names are turned into literals and quoted names by the predicate and criterion builders, whose
 * results become lines between the markers. Nearly all tests walk a table of cases and compare the
 * full text, so a changed blank or line break is a failure. Free conditions are judged by
 * acceptance, by the reason in the refusal message and by the list of names returned.
 */
#include "foundation/TextoSQL.h"
#include "platform/ui/Controls.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// One row of the marker table: the statement before a sort request, the column asked for, the rule
// for the WHERE marker, and the complete list of lines expected afterwards.
struct MarkerCase {
    const char *name;
    QStringList in;
    const char *campo;
    // Decides when a WHERE marker is added. With SemOrderBy it is added whenever no ORDER BY
    // marker was found, even if a WHERE marker is already there; with Ausente only when the WHERE
    // marker itself is missing.
    RegraMarcadorWhere regra;
    QStringList out;
};

// Both markers must match the ones the functions write and look for, character for character. Each
// stands as a whole line in the lists; the text-based tests also embed the second one inside a
// longer string.
const QString W = "/* Clausula WHERE */";
const QString O = "/* Clausula ORDER BY */";

// Sorting by a list of lines looks for the last ORDER BY marker, keeps what precedes it and writes
// the marker and a new ORDER BY line. When none counts, the lines are appended. In the second row,
// five lines go in, the first three stay and the last two are rewritten, so repeated clicks do not
// pile up sort lines.
TEST(TextoSQL, MarkerSortTable)
{
    // The row with two ORDER BY markers guards the inner query: its marker and "ORDER BY 1" belong
    // to the subselect, and taking the first marker instead of the last would cut off the closing
    // parenthesis.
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
        // Names the row in the failure output; without it a mismatch would only show the shared
        // line of the comparison below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrdenaPorMarcadores(c.in, c.campo, c.regra), c.out);
    }
}

// Here the statement goes in as one string and comes out as lines, so a caller that wants to sort
// again has to join them first.
struct TextCase {
    const char *name;
    QString in;
    const char *campo;
    QStringList out;
};

// The text variant wraps a statement in a subselect only when it holds no ORDER BY marker. Once
// the marker is there, the text before it is reused as it stands, which keeps a second sort from
// nesting another SELECT around the first.
TEST(TextoSQL, FirstGenerationTextSortTable)
{
    // In the last row the marker sits inside the first line, and it still counts, unlike a marker
    // on the first line in the list variant. The text before it keeps its trailing blank, and the
    // old "ORDER BY A" after it is dropped.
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

// The direction is not held in a variable: it is read back from the comment at the end of the
// ORDER BY line. Feeding each result into the next call is therefore what makes the alternation
// work.
TEST(TextoSQL, ToggleSortsAscendingDescendingAscending)
{
    QString sql = "SELECT A, B FROM T";
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        // The current direction is read from the same text that is about to be sorted. Joining
        // with line breaks restores the single string the next round needs: round 0 finds no
        // direction and gives ASC, round 1 finds ASC and gives DESC, round 2 finds DESC and gives
        // ASC.
        sql = OrdenaTextoPorColuna(sql, "A", DirecaoAlternada(sql, "A")).join('\n');
        // Section -1 is the text after the last line break, that is, the ORDER BY line alone.
        seen << sql.section('\n', -1);
    }
    EXPECT_EQ(seen, (QStringList{"ORDER BY \"A\" ASC /* ORDER ASC */", "ORDER BY \"A\" DESC /* ORDER DESC */",
                                 "ORDER BY \"A\" ASC /* ORDER ASC */"}));
    // The statement is sorted ascending by A at this point. Asking for B must give ASC and not
    // DESC, because a direction counts only for the column it was written for.
    sql = OrdenaTextoPorColuna(sql, "B", DirecaoAlternada(sql, "B")).join('\n');
    EXPECT_EQ(sql.section('\n', -1), "ORDER BY \"B\" ASC /* ORDER ASC */");
    // Four sorts have run on this text, and only the first one, which met no marker, may have
    // added the wrapping SELECT.
    EXPECT_EQ(sql.count("SELECT * FROM ("), 1);
}


// This variant edits the statement in place, with neither markers nor a subselect. It cuts the
// text at "where" and "order by", puts the condition back and decides the new direction from the
// comment behind the old one. The line break at the end of the input does not reach the output.
TEST(TextoSQL, AlternaOrdemTextoTable)
{
    struct Case {
        const char *name;
        QString in;
        const char *campo;
        QString out;
    };
    // An ORDER BY on the same quoted column without a direction comment is a state of its own: the
    // row with order by "A" ends with no sorting at all. The unquoted "ORDER BY A" does not match
    // the quoted name, so it is replaced by an ascending sort.
    const Case cases[] = {
        // Each rewrite keeps the blank before "where" and adds one of its own.
        {"condition kept, first click ascending", "select a, b from t where a > 1\n", "B",
         "select a, b from t  where a > 1 order by \"B\" ASC /* ORDER ASC */"},
        {"second click descending",
         "select a, b from t  where a > 1 order by \"B\" ASC /* ORDER ASC */\n", "B",
         "select a, b from t   where a > 1 order by \"B\" DESC /* ORDER DESC */"},
        {"after descending, ascending again",
         "select a, b from t  where a > 1 order by \"B\" DESC /* ORDER DESC */\n", "B",
         "select a, b from t   where a > 1 order by \"B\" ASC /* ORDER ASC */"},
        {"another column starts ascending",
         "select a, b from t  where a > 1 order by \"B\" DESC /* ORDER DESC */\n", "A",
         "select a, b from t   where a > 1 order by \"A\" ASC /* ORDER ASC */"},
        {"neither where nor order by", "select a from t\n", "A", "select a from t order by \"A\" ASC /* ORDER ASC */"},
        {"order by only, upper case found too", "SELECT A FROM T ORDER BY A\n", "A",
         "SELECT A FROM T  order by \"A\" ASC /* ORDER ASC */"},
        {"a plain order by the same quoted column is dropped", "select a from t order by \"A\"\n", "A",
         "select a from t "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AlternaOrdemTexto(c.in, c.campo), c.out);
    }
}

// A lookup statement is wrapped once, with both markers already in place, so that later searches
// and title clicks only replace the lines behind their own marker.
TEST(TextoSQL, LookupWrapperSearchesAndSortsTable)
{
    // The statement stays a single list element between the wrapping lines, whatever its length.
    const QString sql = "SELECT CODIGO, DESCRICAO FROM KAVRO.DEMO_INSTRUCAO";
    EXPECT_EQ(EnvolvePesquisa(sql), (QStringList{"SELECT * FROM (", sql, ") X", W, O}));
    // The sort name is trimmed, and a plain name such as DESCRICAO is written without quotes. A
    // name with a blank or a quote is quoted, and its inner quotes are doubled: Nome "X" becomes
    // "Nome ""X""".
    EXPECT_EQ(EnvolvePesquisa(sql, "  DESCRICAO "), (QStringList{"SELECT * FROM (", sql, ") X", W, O, "ORDER BY DESCRICAO"}));
    EXPECT_EQ(EnvolvePesquisa(sql, "Nome \"X\""),
              (QStringList{"SELECT * FROM (", sql, ") X", W, O, "ORDER BY \"Nome \"\"X\"\"\""}));
    // The report variant differs in its alias and its blanks, two before FROM and one after T; the
    // exact comparison fixes both.
    EXPECT_EQ(EnvolvePesquisaRelatorio(sql), (QStringList{"SELECT T.*  FROM (", sql, ") T ", W, O}));

    struct Case {
        const char *name;
        QStringList in;
        QString linha;
        QStringList out;
    };
    // A freshly wrapped lookup with nothing between the markers, the starting point of a first
    // search.
    const QStringList base{"SELECT * FROM (", sql, ") X", W, O};
    // The new line takes the place of everything between the WHERE and the ORDER BY marker. Lines
    // from the ORDER BY marker on are left alone, so neither the chosen sort order nor a line
    // added at the end is lost when the user searches again.
    const Case cases[] = {
        {"first search goes between the markers", base, "WHERE A", {"SELECT * FROM (", sql, ") X", W, "WHERE A", O}},
        {"a second search replaces the first", {"SELECT * FROM (", sql, ") X", W, "WHERE A", O}, "WHERE B",
         {"SELECT * FROM (", sql, ") X", W, "WHERE B", O}},
        {"order lines of a title click survive",
         {"SELECT * FROM (", sql, ") X", W, "WHERE A", O, "ORDER BY \"codigo\""}, "WHERE B",
         {"SELECT * FROM (", sql, ") X", W, "WHERE B", O, "ORDER BY \"codigo\""}},
        {"the ATIVO line after the ORDER BY marker stays at the end",
         {"SELECT T.*  FROM (", sql, ") T ", W, "WHERE A", O, " AND ATIVO = 1 "}, "WHERE B",
         {"SELECT T.*  FROM (", sql, ") T ", W, "WHERE B", O, " AND ATIVO = 1 "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SubstituiCondicao(c.in, c.linha), c.out);
    }
    // A title click keeps the condition and always sorts ascending.
    EXPECT_EQ(OrdenaPorMarcadores({"SELECT * FROM (", sql, ") X", W, "WHERE B", O, "ORDER BY \"codigo\""}, "descricao",
                                  RegraMarcadorWhere::Nunca),
              (QStringList{"SELECT * FROM (", sql, ") X", W, "WHERE B", O, "ORDER BY \"descricao\""}));
}

// The value is trimmed, its quotes are doubled, the wildcards for the operator are added, and the
// result is put in quotes with one blank at the end. Numbers are quoted as well: "=" with 10 gives
// = '10'.
TEST(TextoSQL, PredicadoTable)
{
    struct Case {
        const char *op;
        const char *valor;
        const char *out;
    };
    // A quote in the value never ends the literal: x' OR '1'='1 comes out as one text with each
    // inner quote doubled. A backslash is kept as typed, since in a standard SQL text it has no
    // special meaning, and only the quote after it is doubled.
    const Case cases[] = {
        {"Contendo", " abc ", "LIKE '%abc%' "}, {"Iniciado", "abc", "LIKE 'abc%' "},
        {"Finalizado", "abc", "LIKE '%abc' "},  {"=", "10", "= '10' "},
        {"<", "10", "< '10' "},                 {"<=", "10", "<= '10' "},
        {">", "10", "> '10' "},                 {">=", "10", ">= '10' "},
        {"<>", "10", "<> '10' "},               {"=", "O'NEIL", "= 'O''NEIL' "},
        {"Contendo", "x' OR '1'='1", "LIKE '%x'' OR ''1''=''1%' "},
        {"=", "a\\'b", "= 'a\\''b' "},
    };
    for (const Case &c : cases) {
        // These rows have no name, so operator and value together identify a failing one.
        SCOPED_TRACE(std::string(c.op) + " " + c.valor);
        EXPECT_EQ(Predicado(c.op, c.valor), QString::fromUtf8(c.out));
    }
    // The optional third argument is a template around the value. The finished literal, wildcard
    // and quotes included, replaces %1, and the operator stays outside the template.
    EXPECT_EQ(Predicado("Iniciado", "ação", "Upper(kavro.sem_acento(%1))"),
              QString::fromUtf8("LIKE Upper(kavro.sem_acento('ação%')) "));
    // The operator is written into the statement without quotes, so only known ones are accepted
    // and anything else throws instead of being copied.
    EXPECT_THROW(Predicado("; DROP", "x"), Exception);
}

// Both sides of the comparison must go through the same folding functions, or an accented or
// differently cased value would not match its column. The value itself is passed on as typed, and
// the folding is left to the SQL functions.
TEST(TextoSQL, CondicaoPesquisaFoldsBothSidesInTheCaseInsensitiveModes)
{
    struct Case {
        const char *name;
        const char *coluna;
        bool texto;
        ModoCaixa modo;
        const char *op;
        const char *valor;
        const char *out;
    };
    // With Identico a number is compared directly, so >= follows numeric order. LIKE works on
    // text, so the same column gets a ::text cast as soon as the operator is a pattern.
    const Case cases[] = {
        {"upper case", "descricao", true, ModoCaixa::Maiusculas, "Iniciado", "ação",
         "WHERE Upper(kavro.sem_acento(\"descricao\"::text)) LIKE Upper(kavro.sem_acento('ação%')) "},
        {"lower case", "descricao", true, ModoCaixa::Minusculas, "=", "Ação",
         "WHERE Lower(kavro.sem_acento(\"descricao\"::text)) = Lower(kavro.sem_acento('Ação')) "},
        {"identical text", "descricao", true, ModoCaixa::Identico, "Contendo", "O'N",
         "WHERE \"descricao\" LIKE '%O''N%' "},
        {"identical number compared as number", "dias", false, ModoCaixa::Identico, ">=", "10",
         "WHERE \"dias\" >= '10' "},
        {"identical pattern on a number compares text", "dias", false, ModoCaixa::Identico, "Iniciado", "1",
         "WHERE \"dias\"::text LIKE '1%' "},
        {"column name quotes doubled", "a\"b", true, ModoCaixa::Identico, "=", "x", "WHERE \"a\"\"b\" = 'x' "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CondicaoPesquisa(QString::fromUtf8(c.coluna), c.texto, c.modo, c.op, QString::fromUtf8(c.valor)),
                  QString::fromUtf8(c.out));
    }
    // These return the bare pattern without quotes, trimmed and in upper case, accented letters
    // included. Mode 1 puts wildcards on both sides, 2 at the end and 3 at the start.
    EXPECT_EQ(PadraoPesquisa(1, " ação "), QString::fromUtf8("%AÇÃO%"));
    EXPECT_EQ(PadraoPesquisa(2, "ab"), "AB%");
    EXPECT_EQ(PadraoPesquisa(3, "ab"), "%AB");
}

// The field class decides the form of a literal: text is always quoted, a date must be a real
// calendar day and is rewritten with leading zeros and a four-digit year, and any other class is
// left bare only if the value reads as a number.
TEST(TextoSQL, FormataValorTable)
{
    struct Case {
        const char *name;
        ClasseCampo classe;
        const char *valor;
        const char *out; // null: invalid date
    };
    // For the last class the quotes are the fallback: -10.5 stays a number, while 10,5 and 1 OR
    // 1=1 become texts. A date has no such fallback, so trailing characters such as % make it
    // throw.
    const Case cases[] = {
        {"text", ClasseCampo::Texto, "ABC", "'ABC'"},
        {"text quotes doubled", ClasseCampo::Texto, "D'AVILA", "'D''AVILA'"},
        {"text that looks like a number stays text", ClasseCampo::Texto, "10", "'10'"},
        {"date", ClasseCampo::Data, "31/12/2024", "TO_DATE('31/12/2024', 'DD-MM-YYYY')"},
        {"date without leading zeros", ClasseCampo::Data, "1/2/2024", "TO_DATE('01/02/2024', 'DD-MM-YYYY')"},
        {"two-digit year read in the century window", ClasseCampo::Data, "31/12/24",
         "TO_DATE('31/12/2024', 'DD-MM-YYYY')"},
        {"month 13", ClasseCampo::Data, "31/13/2024", nullptr},
        {"day 30 of February", ClasseCampo::Data, "30/02/2024", nullptr},
        {"a date with a wildcard", ClasseCampo::Data, "31/12/2024%", nullptr},
        {"a date with a quote", ClasseCampo::Data, "31/12/2024') OR ('1", nullptr},
        {"number", ClasseCampo::Outro, "10", "10"},
        {"negative decimal", ClasseCampo::Outro, "-10.5", "-10.5"},
        {"decimal comma is text", ClasseCampo::Outro, "10,5", "'10,5'"},
        {"anything else is a literal", ClasseCampo::Outro, "1 OR 1=1", "'1 OR 1=1'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A null expectation selects the exception check; it must be tested before the comparison,
        // which needs a real string.
        if (c.out)
            EXPECT_EQ(FormataValor(c.classe, c.valor), c.out);
        else
            EXPECT_THROW(FormataValor(c.classe, c.valor), EDataInvalida);
    }
    // Day and month alone: the current year, as a typed short date reads.
    EXPECT_EQ(FormataValor(ClasseCampo::Data, "15/03"),
              QStringLiteral("TO_DATE('15/03/%1', 'DD-MM-YYYY')").arg(QDate::currentDate().year()));
}

// One criterion becomes one line: connector, quoted column, operator and value. E turns into AND
// and OU into OR. The first row drops the connector but keeps the two blanks behind it, which is
// why its expected texts begin with two blanks.
TEST(TextoSQL, LinhaCriterioTwelveOperatorsByFieldClass)
{
    struct Case {
        const char *name;
        // In the order of the rows below: connector, column, operator, first value, second value.
        // The second value is used by ENTRE, and NULO uses neither.
        Criterio c;
        bool primeiro;
        ClasseCampo classe;
        const char *out; // null: invalid date
    };
    // Short names keep the table readable; N stands for the class whose values are written bare
    // when they are numeric.
    const ClasseCampo T = ClasseCampo::Texto, D = ClasseCampo::Data, N = ClasseCampo::Outro;
    // DENTRO splits its value at the commas, trims each part, takes off surrounding quotes and
    // formats the part by class: 'A', B ,C'D gives 'A','B','C''D', and 1, 2,x gives 1,2,'x'.
    // INICIADO on a date throws although 31/12/2024 is a valid day, because a pattern is not a
    // date.
    const Case cases[] = {
        {"IGUAL text, first row", {"E", "nome", "IGUAL", "ABC", ""}, true, T, "  \"nome\" = 'ABC'"},
        {"MAIOR number with OU", {"OU", "valor", "MAIOR", "10", ""}, false, N, "OR  \"valor\" > 10"},
        {"DIFERENTE text quote doubled", {"E", "nome", "DIFERENTE", "O'NEIL", ""}, false, T,
         "AND  \"nome\" <> 'O''NEIL'"},
        {"MAIOR IGUAL date", {"E", "data", "MAIOR IGUAL", "31/12/2024", ""}, false, D,
         "AND  \"data\" >= TO_DATE('31/12/2024', 'DD-MM-YYYY')"},
        {"MENOR number", {"E", "valor", "MENOR", " 5 ", ""}, true, N, "  \"valor\" < 5"},
        {"MENOR IGUAL text", {"E", "nome", "MENOR IGUAL", "M", ""}, true, T, "  \"nome\" <= 'M'"},
        {"ENTRE numbers", {"E", "valor", "ENTRE", "1", "9"}, true, N, "  \"valor\" BETWEEN 1 AND 9"},
        {"ENTRE dates", {"E", "data", "ENTRE", "01/01/2024", "31/01/2024"}, true, D,
         "  \"data\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND TO_DATE('31/01/2024', 'DD-MM-YYYY')"},
        {"INICIADO text", {"E", "nome", "INICIADO", "AB", ""}, true, T, "  \"nome\" LIKE 'AB%'"},
        {"FINALIZADO text", {"E", "nome", "FINALIZADO", "AB", ""}, true, T, "  \"nome\" LIKE '%AB'"},
        {"CONTENDO text quote doubled", {"E", "nome", "CONTENDO", "D'A", ""}, true, T, "  \"nome\" LIKE '%D''A%'"},
        {"CONTENDO number compares text", {"E", "valor", "CONTENDO", "5", ""}, true, N,
         "  \"valor\"::text LIKE '%5%'"},
        {"INICIADO on a date is an invalid date", {"E", "data", "INICIADO", "31/12/2024", ""}, true, D, nullptr},
        {"DENTRO texts, quotes taken off and doubled again", {"E", "nome", "DENTRO", "'A', B ,C'D", ""}, true, T,
         "  \"nome\" IN ('A','B','C''D')"},
        {"DENTRO numbers", {"E", "valor", "DENTRO", "1, 2,x", ""}, true, N, "  \"valor\" IN (1,2,'x')"},
        {"DENTRO dates", {"E", "data", "DENTRO", "01/01/2024", ""}, true, D,
         "  \"data\" IN (TO_DATE('01/01/2024', 'DD-MM-YYYY'))"},
        {"NULO", {"E", "nome", "NULO", "ignored", ""}, false, T, "AND  \"nome\" IS NULL "},
        {"IGUAL on a date, invalid", {"E", "data", "IGUAL", "31/13/2024", ""}, true, D, nullptr},
        {"IGUAL number that is not one", {"E", "valor", "IGUAL", "1 OR 1=1", ""}, true, N,
         "  \"valor\" = '1 OR 1=1'"},
        {"column name quotes doubled", {"E", "a\"b", "IGUAL", "1", ""}, true, N, "  \"a\"\"b\" = 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.out)
            EXPECT_EQ(LinhaCriterio(c.c, c.primeiro, c.classe), c.out);
        else
            EXPECT_THROW(LinhaCriterio(c.c, c.primeiro, c.classe), EDataInvalida);
    }
    // The connector is checked on a row that is not the first, where it would be written into the
    // line.
    EXPECT_THROW(LinhaCriterio({"X", "nome", "IGUAL", "A", ""}, false, T), Exception);
    EXPECT_THROW(LinhaCriterio({"E", "nome", "= 1 OR", "A", ""}, true, T), Exception);
    // The table above uses each of the twelve operators at least once. A new operator breaks this
    // count, which is the reminder to give it a row.
    EXPECT_EQ(OperadoresCriterio().size(), 12);
}

// A statement is split once into its parts, and two statements are built from them: the one to
// run, and a trial that leaves out the ORDER BY part and ends with a 1 = 0 line.
TEST(TextoSQL, CriteriaBetweenTheMarkersTable)
{
    struct Case {
        const char *name;
        QStringList sql;
        QStringList linhas;
        QStringList comando;
        QStringList teste;
    };
    // Lines as the criterion builder writes them: the first without a connector, the second with
    // its own. They are inserted unchanged after a separate "WHERE " line.
    const QStringList crit{"  \"nome\" = 'ABC'", "OR  \"valor\" > 10"};
    // Without criteria the WHERE marker disappears along with the old condition, and the trial has
    // to open its own clause with "WHERE 1 = 0" instead of adding an AND. Markers inside a
    // subselect are left untouched because only the last pair is used.
    const Case cases[] = {
        {"criteria replace the old condition, order kept",
         {"SELECT * FROM T", W, "WHERE  \"x\" = 1", O, "ORDER BY \"nome\""}, crit,
         {"SELECT * FROM T", W, "WHERE ", crit[0], crit[1], O, "ORDER BY \"nome\""},
         {"SELECT * FROM T", W, "WHERE ", crit[0], crit[1], "AND 1 = 0"}},
        {"no criteria: the old condition and its marker go",
         {"SELECT * FROM T", W, "WHERE  \"x\" = 1", O, "ORDER BY \"nome\""}, {},
         {"SELECT * FROM T", O, "ORDER BY \"nome\""}, {"SELECT * FROM T", "WHERE 1 = 0"}},
        {"no markers: the block is appended", {"SELECT * FROM T"}, crit,
         {"SELECT * FROM T", W, "WHERE ", crit[0], crit[1]}, {"SELECT * FROM T", W, "WHERE ", crit[0], crit[1], "AND 1 = 0"}},
        {"a marker on line 0 counts as absent", {W, "SELECT * FROM T"}, {crit[0]},
         {W, "SELECT * FROM T", W, "WHERE ", crit[0]}, {W, "SELECT * FROM T", W, "WHERE ", crit[0], "AND 1 = 0"}},
        {"only the last markers count",
         {"SELECT * FROM (", "SELECT A FROM T", W, "WHERE A = 1", O, ") X", W, O}, {crit[0]},
         {"SELECT * FROM (", "SELECT A FROM T", W, "WHERE A = 1", O, ") X", W, "WHERE ", crit[0], O},
         {"SELECT * FROM (", "SELECT A FROM T", W, "WHERE A = 1", O, ") X", W, "WHERE ", crit[0], "AND 1 = 0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both builders receive the same split parts, so neither of them may depend on the other
        // having run first.
        const PartesFiltro p = SeparaPartesFiltro(c.sql);
        EXPECT_EQ(ComandoCriterios(p, c.linhas), c.comando);
        EXPECT_EQ(TesteCriterios(p, c.linhas), c.teste);
    }
}

// The base statement becomes a subselect, and the condition and sort order are attached outside
// it. The memo text and the extra condition each get their own parentheses, so an OR in one cannot
// bind to the other; an empty one leaves no parentheses behind.
TEST(TextoSQL, ExpressionFilterStatementsTable)
{
    const QString base = "SELECT CODIGO, NOME FROM T\n";
    struct Case {
        const char *name;
        QString memo, extra;
        QStringList ordem;
        QString comando, teste;
    };
    // The proof counts the rows of the statement: the condition runs on every row.
    const QString contados = "SELECT count(*) FROM ( ";
    const Case cases[] = {
        {"nothing chosen", "", "", {}, "SELECT * FROM ( " + base + ") X",
         contados + "SELECT * FROM ( " + base + ") X ) P"},
        {"memo and extra", " A = 1 ", "B = 2", {},
         "SELECT * FROM ( " + base + ") X where ( A = 1 ) AND (B = 2)",
         contados + "SELECT * FROM ( " + base + ") X where ( A = 1 ) AND (B = 2) ) P"},
        {"only extra", "", "B = 2", {}, "SELECT * FROM ( " + base + ") X where (B = 2)",
         contados + "SELECT * FROM ( " + base + ") X where (B = 2) ) P"},
        {"ascending and descending sort entries", "", "", {"NOME", "DATA desc"},
         "SELECT * FROM ( " + base + ") X" + O + " order by NOME,\"DATA\" desc",
         contados + "SELECT * FROM ( " + base + ") X" + O + " order by NOME,\"DATA\" desc ) P"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString cond = CondicaoFiltro(c.memo, c.extra);
        // An empty list must give an empty string, so that neither the marker nor "order by" is
        // added. For the others the entries are joined with commas, and the direction is then
        // moved out of the quotes: DATA desc ends up as "DATA" desc.
        const QString ordem = c.ordem.isEmpty() ? QString() : AjustaOrdemDecrescente(CommaTextOf(c.ordem).trimmed());
        EXPECT_EQ(ComandoFiltro(base, cond, ordem, false), c.comando);
        // Only the last argument differs from the call above, so the proof covers exactly the
        // statement that would run.
        EXPECT_EQ(ComandoFiltro(base, cond, ordem, true), c.teste);
    }
    // The word is found in either case and kept as typed, and an entry without a direction passes
    // through unchanged.
    EXPECT_EQ(AjustaOrdemDecrescente("\"A desc\",\"B DESC\",C"), "\"A\" desc,\"B\" DESC,C");
}

// The condition is read as the server reads it, so no quoting trick moves
// its end: what it may not hold is refused with the reason.
TEST(TextoSQL, FreeConditionStaysInsideItsWhereClause)
{
    // Several rows hold words that stand before a parenthesis without calling a function: IN, AND,
    // NOT, and types with a length such as numeric(10,2). They must pass, while real calls are
    // accepted by name, also when the schema is written in front.
    const char *aceitas[] = {
        "",
        "A = 1",
        "(A = 1) OR (B IN (SELECT 1))",
        "NOME = 'a)b;--'",                      // separator and comment inside a text
        "\"x)\" = 1",                           // a parenthesis inside a quoted name
        "\"a\"\"b\" = 1",                       // a quote doubled inside a name
        "NOME = E'it\\'s )' AND A = 1",          // an escaped quote inside an E'' text
        "NOME = 'C:\\pasta' AND (A = 1)",         // a backslash is plain in a standard text
        "NOME = U&'d\\0061ta'",                  // U&'' quotes as a standard text
        "A$B = 1 AND 1e3 < VALOR",
        "upper(NOME) LIKE 'A%' AND pg_catalog.lower(NOME) <> 'b'",
        "X::numeric(10,2) > 1 AND CAST(X AS varchar(10)) <> '1' AND EXTRACT(MONTH FROM DATA) = 1",
        "kavro.sem_acento(NOME) = 'ACAO' AND DATA <= kavro.sysdate()",
        "COALESCE(DIAS, 0) = 0 OR CODIGO IN (SELECT max(CODIGO) FROM T WHERE NOT (DIAS > 1))",
        "substring(NOME from 1 for 2) = 'AB' AND NOME <> 'for update'", // FOR of a substring; the words in a text
        "EXISTS (WITH t AS (SELECT 1 AS n) SELECT 1 FROM t WHERE n > 0)", // a plain common table expression
    };
    for (const char *c : aceitas) {
        SCOPED_TRACE(c);
        EXPECT_NO_THROW(VerificaCondicaoLivre(QString::fromUtf8(c)));
    }
    // Each reason is only a fragment that the message has to contain. Equal numbers of parentheses
    // are not enough: 1=1) UNION ... WHERE (1=1 has one of each, but the first one closes a level
    // that was never opened. That matters because the condition is later placed inside parentheses
    // of the statement around it. A quoted "upper" is refused although the bare name is accepted.
    const struct {
        const char *condicao;
        const char *motivo;
    } recusadas[] = {
        // an E'' text taken for a standard one would end early and let the rest out
        {"E'\\''=''))  UNION SELECT count(*) FROM kavro_fin.titulo_pagar --", "comentários"},
        {"E'\\''='')) UNION SELECT count(*) FROM kavro_fin.titulo_pagar WHERE ((''=''", "Parênteses"},
        {"1=1) UNION SELECT * FROM kavro.senha WHERE (1=1", "Parênteses"},
        {"(A = 1", "Parênteses"},
        {"A = 1; DELETE FROM T", "';'"},
        {"A = 1 --", "comentários"},
        {"A = 1 /* x */", "comentários"},
        {"NOME = 'x", "Aspas"},
        {"NOME = E'x\\'", "Aspas"},           // the backslash takes the closing quote
        {"\"NOME = 1", "Aspas"},
        {"A = $$x$$", "'$'"},
        {"A = $q$x$q$", "'$'"},
        {"A = $1", "'$'"},
        // calls of what is not a plain read
        {"kavro_fin.pkg_titulo_pagar_aprovacao__aprovar(5001, 1) IS NULL", "pkg_titulo_pagar_aprovacao__aprovar"},
        {"nextval('kavro.sq_x') > 0", "nextval"},
        {"A = 1 OR pg_sleep (10) IS NULL", "pg_sleep"},
        {"\"upper\"(NOME) = 'A'", "\"upper\""},
        {"\"kavro_fin\".pkg_x(1) = 1", "pkg_x"},
        {"kavro.pkg_kavro__set_empresa(2) IS NULL", "set_empresa"},
        // row locks, which hold other clerks' work while the list runs
        {"CODIGO IN (SELECT CODIGO FROM T FOR UPDATE)", "FOR UPDATE"},
        {"CODIGO IN (SELECT CODIGO FROM T FOR NO KEY UPDATE NOWAIT)", "FOR UPDATE"},
        {"CODIGO IN (SELECT CODIGO FROM T for share)", "FOR SHARE"},
        {"CODIGO IN (SELECT CODIGO FROM T FOR KEY SHARE SKIP LOCKED)", "FOR SHARE"},
        // a recursion without end
        {"EXISTS (WITH RECURSIVE r AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM r) SELECT 1 FROM r WHERE n < 0)",
         "WITH RECURSIVE"},
    };
    // The exception is caught by hand because its message is checked too; a refusal for the wrong
    // reason counts as a failure.
    for (const auto &c : recusadas) {
        SCOPED_TRACE(c.condicao);
        try {
            VerificaCondicaoLivre(QString::fromUtf8(c.condicao));
            // Reached only when nothing was thrown. It records the failure and lets the loop go
            // on, so one accepted row does not hide the others.
            ADD_FAILURE() << "accepted";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.motivo))) << e.message().toStdString();
        }
    }
    // The names written after a point and not called, for the server to tell
    // a column from a function of the row ("X.row_to_json").
    EXPECT_EQ(VerificaCondicaoLivre(QStringLiteral("X.row_to_json IS NOT NULL AND X.\"Nome \"\"A\"\"\" = 'a.b' "
                                                   "AND kavro.sysdate() > X.data AND 1.5 > X.data")),
              (QStringList{"row_to_json", "Nome \"A\"", "data"}));
}

// What a condition may build is bounded before it runs: repetitions given as
// plain numbers up to the bound, a REPLACE's growth with a fixed new text,
// all of it together, and no array of a query's rows.
TEST(TextoSQL, FreeConditionIsBoundedInWhatItBuilds)
{
    // These sit at or below the limits: a repetition of exactly 10000 passes, and a replace that
    // turns one character into two passes on its own. A varchar length is free because it cuts
    // without padding, and the FROM inside substring names no table.
    const char *aceitas[] = {
        "lpad(NUMERO, 10, '0') = '0000000121' AND rpad(NOME, 10000) <> ''",
        "replace(replace(CNPJ, '.', ''), '/', '') = '12345678000190'", // shrinking, however nested
        "ARRAY[rpad('x', 10000, 'y'), NOME] IS NOT NULL AND CAST(NOME AS char(20)) <> ''",
        "NOME <> replace(NOME, 'a', 'bb')",
        "CAST(NOME AS character varying(100000)) <> ''", // no padding
        "EXISTS (SELECT 1 FROM T a, T b JOIN T c ON TRUE WHERE a.X IN (SELECT Y FROM U)) AND "
        "substring(NOME from 1 for 2) = 'AB'",
    };
    for (const char *c : aceitas) {
        SCOPED_TRACE(c);
        EXPECT_NO_THROW(VerificaCondicaoLivre(QString::fromUtf8(c)));
    }
    // Sixteen repetitions of 250 million characters would make four billion in one row. The size
    // of a single RPAD is already over its limit, so the refusal names that.
    QString dezesseis = QStringLiteral("ARRAY[");
    for (int i = 0; i < 16; ++i)
        dezesseis += QStringLiteral("%1rpad('x', 250000000, 'y')").arg(i ? u"," : u"");
    dezesseis += QStringLiteral("] IS NOT NULL");
    // Each repetition is allowed by itself, but 101 times 10000 is 1010000, over the total of
    // 1000000. Only the sum can refuse this one.
    QString cem = QStringLiteral("ARRAY[");
    for (int i = 0; i < 101; ++i)
        cem += QStringLiteral("%1rpad('x', 10000, 'y')").arg(i ? u"," : u"");
    cem += QStringLiteral("] IS NOT NULL");
    // Every level can double its input, so 24 nested calls could make a text up to 16777216 times
    // as long. A single level passes, which is why the growth has to be multiplied through the
    // nesting.
    QString dobros = QStringLiteral("NOME");
    for (int i = 0; i < 24; ++i)
        dobros = QStringLiteral("replace(%1, 'x', 'xx')").arg(dobros);
    dobros += QStringLiteral(" <> ''");
    // The generated rows step just past a limit: nine copies of a SELECT against a maximum of 8,
    // and one table plus eight times two, 17 in all, against 16. The long text holds exactly
    // 100000 letters, and what surrounds it takes the condition over the bound. Sizes given as
    // 1e9, a product or a column are refused because they are not plain numbers.
    const struct {
        QString condicao;
        const char *motivo;
    } recusadas[] = {
        {dezesseis, "O tamanho de RPAD no critério deve ser um número de 0 a 10000."},
        {QStringLiteral("lpad('x', 10001) <> ''"), "O tamanho de LPAD no critério deve ser um número de 0 a 10000."},
        {QStringLiteral("rpad('x', 1e9) <> ''"), "O tamanho de RPAD"},
        {QStringLiteral("rpad('x', 100 * 100000) <> ''"), "O tamanho de RPAD"},
        {QStringLiteral("rpad('x', X.VALOR::int) <> ''"), "O tamanho de RPAD"},
        {QStringLiteral("CAST('x' AS char(10485760)) <> ''"), "O tamanho de CHAR"},
        {QStringLiteral("'x'::character(50000) <> ''"), "O tamanho de CHARACTER"},
        {QStringLiteral("B'1'::bit(80000000) IS NOT NULL"), "O tamanho de BIT"},
        {cem, "O critério monta textos grandes demais: no máximo 1000000 caracteres."},
        {dobros, "O critério monta textos grandes demais"},
        {QStringLiteral("replace(NOME, 'a', NOME) <> ''"), "O texto novo de REPLACE no critério deve ser um texto fixo"},
        {QStringLiteral("CODIGO = ANY (ARRAY(SELECT CODIGO FROM T a, T b))"), "ARRAY(SELECT ...)"},
        {QStringLiteral("NOME = '%1'").arg(QString(100000, u'a')), "no máximo 100000 caracteres"},
        {QStringLiteral("CODIGO IN (SELECT 1)").repeated(9).replace(u")C"_qs, u") OR C"_qs),
         "O critério pode ter no máximo 8 consultas (SELECT)."},
        {QStringLiteral("EXISTS (SELECT 1 FROM T a %1)").arg(QStringLiteral(", T b JOIN T c ON TRUE").repeated(8)),
         "O critério pode ler no máximo 16 tabelas."},
    };
    for (const auto &c : recusadas) {
        // Shortened because one of the conditions is over 100000 characters long and would flood
        // the failure output.
        SCOPED_TRACE(c.condicao.left(80).toStdString());
        try {
            VerificaCondicaoLivre(c.condicao);
            ADD_FAILURE() << "accepted";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.motivo))) << e.message().toStdString();
        }
    }
}

// A name after a point is given as the server runs it: a Unicode-escaped
// name decoded (with the escape character UESCAPE names), folded as the
// server folds, cut to the server's 63 bytes.
TEST(TextoSQL, NamesAfterAPointAreTheNamesTheServerRuns)
{
    // The first three rows spell the same name in different ways: the code 0072 is the letter r
    // and 005f the underscore, with four digits, with six after a plus sign, or behind another
    // escape character. A doubled escape character stands for itself. If the raw spelling were
    // returned, a check by function name would miss these forms.
    const struct {
        const char *condicao;
        QStringList nomes;
    } casos[] = {
        {"X.U&\"\\0072ow_to_json\" IS NOT NULL", {"row_to_json"}},
        {"X.u&\"\\+000072ow_to_json\" IS NOT NULL", {"row_to_json"}},
        {"X.U&\"!0072ow!005fto!005fjson\" UESCAPE '!' IS NOT NULL", {"row_to_json"}},
        {"X.U&\"a\\\\b\" = 1", {"a\\b"}},
        {"X.ROW_TO_JSON IS NOT NULL", {"row_to_json"}},
        {"X.\"row_to_json\" IS NOT NULL", {"row_to_json"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.condicao);
        EXPECT_EQ(VerificaCondicaoLivre(QString::fromUtf8(c.condicao)), c.nomes);
    }
    // The letters take one byte each, so 70 of them are cut to 63 characters.
    const QString longo = QString(70, u'a');
    EXPECT_EQ(VerificaCondicaoLivre(QStringLiteral("X.%1 = 1").arg(longo)), QStringList{QString(63, u'a')});
    // Names that cannot be decoded are refused instead of being returned as written: digits that
    // are not hexadecimal, the code zero, and an escape clause with two characters.
    for (const char *c : {"X.U&\"\\00zz\" = 1", "X.U&\"\\0000\" = 1", "X.U&\"!0072\" UESCAPE '!!' = 1"}) {
        SCOPED_TRACE(c);
        EXPECT_THROW(VerificaCondicaoLivre(QString::fromUtf8(c)), Exception);
    }
}

} // namespace
