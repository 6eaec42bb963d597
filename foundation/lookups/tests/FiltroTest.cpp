/*
 * Drives the two filter dialogs over a list read from the demo table. The criteria dialog takes
 * rows of connector, column, operator and values and rewrites the list's own statement; the
 * expression dialog takes a condition as text and returns a new statement for the caller to run.
 * The steps done on an open dialog are put in `janela` before Filtro is called, with the input box
 * answers queued in `respostas`, and the texts shown are checked through `mensagens` and `erros`.
 * The expected codes rest on the demo rows with ATIVO = 1, which are 1, 2, 3 and 5.
 */
#include "foundation/lookups/C_FiltroGlobal.h"
#include "testsupport/DataBaseTest.h"

#include <QFile>
#include <QListWidget>

namespace {

// The markers as the dialogs write them into a statement. The tests compare whole lines and texts,
// so these must match the dialogs to the character.
const QString W = QStringLiteral("/* Clausula WHERE */");
const QString O = QStringLiteral("/* Clausula ORDER BY */");

// Opens a fresh list for each test, with a bound parameter, both markers and a sort of its own, so
// that a filter has something to preserve in each of these places.
class FiltroTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        lista = std::make_unique<Query>(QStringLiteral("Data_Base"));
        // ATIVO is used only inside the derived table L and is not among the four result columns,
        // so a criterion cannot name it. The statement is five lines long, a count the mid(6)
        // checks below depend on.
        lista->SQL.Assign({"SELECT * FROM (SELECT CODIGO, DESCRICAO, DIAS, INICIO FROM KAVRO.DEMO_INSTRUCAO",
                           "WHERE ATIVO = :ativo) L", W, O, "ORDER BY CODIGO"});
        lista->ParamByName("ativo").SetAsInteger(1);
        lista->Open();
    }

    // Reads the codes in the order the query delivers them, so a comparison also checks the sort.
    // The query must be open; it is left at its end, and an empty result gives an empty list.
    static QList<int> codigos(Query &q)
    {
        QList<int> r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName("CODIGO").AsInteger();
        return r;
    }

    // Runs the criteria dialog with these rows (connector, column, operator, value 1, value 2).
    bool filtraCriterios(const QList<QStringList> &linhas)
    {
        auto *f = Form::CreateForm<TF_FiltroGlobal2_Class>(nullptr);
        // Opened before Filtro runs, because the callback below inserts its rows straight into
        // this query.
        f->Q_Criterio->Open();
        janela = [&](Form *) {
            for (const QStringList &l : linhas) {
                f->B_Insere->Click();
                // A row may have fewer than five values, and the columns left out keep what the
                // insert gave them; more than five would run past this array. The operator is
                // written before the values because a change of operator can clear them.
                const char *campos[] = {"CONECTOR", "CAMPO", "OPERADOR", "VALOR1", "VALOR2"};
                for (int i = 0; i < l.size(); ++i)
                    f->Q_Criterio->FieldByName(campos[i]).SetAsString(l[i]);
                f->Q_Criterio->Post();
            }
            return ModalResult::OK;
        };
        Application::RunHandler(f, [&] { f->Filtro(lista.get()); });
        // Read before Free, after which the form must not be touched.
        const bool ok = f->OK;
        f->Free();
        return ok;
    }

    // The criteria dialog changes this query's SQL in place, so within one test a filter starts
    // from what the one before it left.
    std::unique_ptr<Query> lista;
};

// Five filters run in a row over the same list. Each must replace the condition of the one before,
// keep the value of :ativo and leave a single wrapper X around the original statement.
TEST_F(FiltroTest, CriteriaGoBetweenTheMarkersAndKeepTheParameters)
{
    // The connector of the first row is not written, as nothing stands before it: E disappears,
    // while OU of the second row becomes OR. CONTENDO puts % on both sides of the value, and the
    // number 1 goes in without quotes.
    ASSERT_TRUE(filtraCriterios({{"E", "DESCRICAO", "CONTENDO", "COBRAN"}, {"OU", "DIAS", "MENOR", "1"}}));
    // The list's statement becomes the derived table X: the criteria name its result columns.
    EXPECT_EQ(lista->SQL.Lines(),
              (QStringList{"SELECT * FROM (", "SELECT * FROM (SELECT CODIGO, DESCRICAO, DIAS, INICIO FROM KAVRO.DEMO_INSTRUCAO",
                           "WHERE ATIVO = :ativo) L", W, O, "ORDER BY CODIGO", ") X", W, "WHERE ",
                           "  \"descricao\" LIKE '%COBRAN%'", "OR  \"dias\" < 1", O}));
    EXPECT_EQ(lista->ParamByName("ativo").AsInteger(), 1);
    EXPECT_TRUE(lista->Active());
    // Row 2 matches by its description and row 3 by its DIAS of 0, so both sides of the OR are
    // seen to work.
    EXPECT_EQ(codigos(*lista), (QList<int>{2, 3}));

    ASSERT_TRUE(filtraCriterios({{"E", "INICIO", "IGUAL", "31/12/2024"}}));
    EXPECT_EQ(codigos(*lista), QList<int>{3});
    // DENTRO takes a list separated by commas. An item may stand in quotes, and the quote inside
    // O'NEIL must not end it; the second item has no quotes, and the space before it does not
    // count.
    ASSERT_TRUE(filtraCriterios({{"E", "DESCRICAO", "DENTRO", "'O'NEIL ATACADO', AÇÃO DE COBRANÇA"}}));
    EXPECT_EQ(codigos(*lista), (QList<int>{2, 5}));

    // No criteria: the old condition and its marker go, the order stays.
    ASSERT_TRUE(filtraCriterios({}));
    EXPECT_EQ(lista->SQL.Lines().mid(6), (QStringList{") X", O}));
    EXPECT_EQ(codigos(*lista), (QList<int>{1, 2, 3, 5}));
    // And a filter after that one wraps nothing twice.
    ASSERT_TRUE(filtraCriterios({{"E", "DIAS", "MENOR", "1"}}));
    // With a second wrapper the closing line would move down from index 6, and this comparison
    // would fail.
    EXPECT_EQ(lista->SQL.Lines().mid(6), (QStringList{") X", W, "WHERE ", "  \"dias\" < 1", O}));
    EXPECT_EQ(codigos(*lista), (QList<int>{3}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// Each refused criterion must give its one message and leave the text, the open state and the rows
// of the list alone.
TEST_F(FiltroTest, BadCriterionLeavesTheListAsItWas)
{
    const QStringList antes = lista->SQL.Lines();
    struct Case {
        const char *name;
        QStringList linha;
        const char *mensagem;
    };
    // A null mensagem marks the criterion that is accepted. The third case has a quote within the
    // column name, which must not match a result column; the last has a valid date, but INICIADO
    // is a text pattern and INICIO a date.
    const Case cases[] = {
        {"a text where the column is a number", {"E", "DIAS", "IGUAL", "abc"}, "Erro no Critério de Seleção!"},
        {"a quote cannot close the literal", {"E", "DESCRICAO", "IGUAL", "x' OR '1'='1"}, nullptr},
        {"a column that is not the list's", {"E", "ATIVO\" = 1 OR \"X", "IGUAL", "1"}, "Erro no Critério de Seleção!"},
        {"an unknown operator", {"E", "DIAS", "= 1 OR 1", "1"}, "Erro no Critério de Seleção!"},
        {"an invalid date", {"E", "INICIO", "IGUAL", "31/13/2024"}, "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
        {"a pattern on a date", {"E", "INICIO", "INICIADO", "31/12/2024"},
         "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mensagens.clear();
        const bool ok = filtraCriterios({c.linha});
        if (!c.mensagem) {
            // The quote stays inside the literal: a valid statement that finds nothing.
            EXPECT_TRUE(ok);
            EXPECT_TRUE(lista->Active());
            EXPECT_TRUE(lista->IsEmpty());
            // The accepted criterion has rewritten the list, so the original lines return before
            // the next case, which is compared with them.
            lista->SQL.Assign(antes);
            lista->Open();
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(lista->SQL.Lines(), antes);
        EXPECT_TRUE(lista->Active());
        // All four codes again: the list was not left filtered or empty after the refusal.
        EXPECT_EQ(codigos(*lista), (QList<int>{1, 2, 3, 5}));
    }
}

// Works on the criteria query directly: writing OPERADOR through the field must be enough to
// adjust the value boxes and the values, without a click on the form.
TEST_F(FiltroTest, CriteriaRowsStartWithTheDefaultsAndTheOperatorClearsValues)
{
    auto *f = Form::CreateForm<TF_FiltroGlobal2_Class>(nullptr);
    f->Q_Criterio->Open();
    janela = [&](Form *) {
        f->B_Insere->Click();
        // A new row is already usable: connector E, operator IGUAL and the first column of the
        // list, CODIGO.
        EXPECT_EQ(f->Q_Criterio->FieldByName("CONECTOR").AsString(), "E");
        EXPECT_EQ(f->Q_Criterio->FieldByName("OPERADOR").AsString(), "IGUAL");
        EXPECT_EQ(f->Q_Criterio->FieldByName("CAMPO").AsString(), "CODIGO");
        // IGUAL takes one value, so the second box is locked. ENTRE takes two and unlocks it
        // without losing the 2 already stored; NULO takes none, so both values become null and the
        // first box is locked as well.
        EXPECT_TRUE(f->E_Valor2->ReadOnly());
        f->Q_Criterio->FieldByName("VALOR1").SetAsString("1");
        f->Q_Criterio->FieldByName("VALOR2").SetAsString("2");
        f->Q_Criterio->FieldByName("OPERADOR").SetAsString("ENTRE");
        EXPECT_FALSE(f->E_Valor2->ReadOnly());
        EXPECT_EQ(f->Q_Criterio->FieldByName("VALOR2").AsString(), "2");
        f->Q_Criterio->FieldByName("OPERADOR").SetAsString("NULO");
        EXPECT_TRUE(f->Q_Criterio->FieldByName("VALOR1").IsNull());
        EXPECT_TRUE(f->Q_Criterio->FieldByName("VALOR2").IsNull());
        EXPECT_TRUE(f->E_Valor1->ReadOnly());
        return ModalResult::Cancel;
    };
    const QStringList antes = lista->SQL.Lines();
    f->Filtro(lista.get());
    // The rows typed above are dropped on Cancel: OK stays false and the statement keeps its
    // lines.
    EXPECT_FALSE(f->OK);
    EXPECT_EQ(lista->SQL.Lines(), antes);
    f->Free();
}

// Keeps one expression dialog for the whole test, so Filtro can run several times on it and its
// parameters and sort can still be read after it returns.
class FiltroExpressaoTest : public FiltroTest
{
protected:
    void SetUp() override
    {
        FiltroTest::SetUp();
        f = Form::CreateForm<TF_FiltroGlobal_Class>(nullptr);
        // The same text the list carries, which lets the tests build the expected statement from
        // lista->SQL.Text().
        f->SQL_MAINTABLE = lista->SQL.Text();
    }
    void TearDown() override
    {
        // The form goes first and the base teardown last, the reverse of SetUp.
        f->Free();
        FiltroTest::TearDown();
    }
    // Picks an item by its exact shown text, which is the caption when the dialog has captions. A
    // failed ASSERT here leaves only this helper and the test goes on, but value(0) gives null for
    // no match, so a null item is not selected.
    void seleciona(QListWidget *l, const QString &texto)
    {
        QListWidgetItem *item = l->findItems(texto, Qt::MatchExactly).value(0);
        ASSERT_TRUE(item);
        l->setCurrentItem(item);
    }
    TF_FiltroGlobal_Class *f;
};

// Builds a condition with the buttons, replaces it by hand, adds a sort and then runs the returned
// statement to see that it really reads the rows.
TEST_F(FiltroExpressaoTest, BuiltConditionAndSortAreProvedAndReturned)
{
    janela = [&](Form *) {
        seleciona(f->ListFieldWhere, "DIAS");
        // Queued before the click, because the operator button asks for its value at once.
        respostas = {"4"};
        f->BotaoOperador(">")->Click();
        f->BotaoOperador("E")->Click();
        seleciona(f->ListFieldWhere, "DESCRICAO");
        respostas = {"o'n"};
        f->BotaoOperador("Iniciado por")->Click();
        // Each button adds to the end of the memo. The quote in o'n is doubled and % is put after
        // it, giving 'o''n%'.
        EXPECT_EQ(f->MemoWhere->Text(), " \"dias\" > 4 AND  \"descricao\" like 'o''n%'");
        // LIKE tells capitals from small letters in PostgreSQL, so the pattern is retyped in
        // capitals. The OR brings in row 2, whose DIAS is 30, beside row 5, whose description
        // starts with O'N.
        f->MemoWhere->SetText(" \"dias\" > 4 AND  \"descricao\" like 'O''N%' OR \"dias\" = 30");
        seleciona(f->ListFieldOrder, "DESCRICAO");
        f->ckDesc->SetChecked(true);
        f->findChild<SpeedButton *>("B_Adiciona")->Click();
        // A column moved to the sort is no longer offered, so it cannot be added twice.
        EXPECT_TRUE(f->ListFieldOrder->findItems("DESCRICAO", Qt::MatchExactly).isEmpty());
        f->B_OK->Click();
        // An accepted condition closes the dialog from within the click, so the callback has no
        // result of its own to give.
        EXPECT_FALSE(f->isVisible());
        return ModalResult::None;
    };
    // With false the dialog is shown; with true, as in later tests, the condition in the memo is
    // checked without it.
    const QString r = f->Filtro(lista.get(), false);
    // The whole list statement, with its own markers and sort, goes inside X. The brackets around
    // the condition keep its OR together.
    EXPECT_EQ(r, "SELECT * FROM ( " + lista->SQL.Text()
                     + ") X where ( \"dias\" > 4 AND  \"descricao\" like 'O''N%' OR \"dias\" = 30)" + O
                     + " order by \"descricao\" desc");
    // The entry contains a space, so the comma text puts it in quotes; a column without a
    // direction needs none.
    EXPECT_EQ(f->OrdemCommaText(), "\"DESCRICAO desc\"");
    EXPECT_EQ(f->ParametersCount, 1);
    // A new query has no value for :ativo, so the returned text cannot run on its own: the dialog
    // hands over the saved parameter, here one, to be restored by name.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(r);
    RestauraParametros(q, f->ParametersValues);
    q.Open();
    // Descending by description, O'NEIL ATACADO of row 5 comes before AÇÃO DE COBRANÇA of row 2.
    EXPECT_EQ(codigos(q), (QList<int>{5, 2}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// With the list's captions the dialog shows them; the condition and the sort
// still name the columns, and a sort kept from the last filter shows its caption.
TEST_F(FiltroExpressaoTest, ListsShowTheColumnCaptionsAndTheStatementTheNames)
{
    // Captions are keyed by column name, and the kept sort is given by name too; both are set
    // before Filtro, which fills the lists from them.
    f->Legendas = {{"DIAS", "Dias Prazo"}, {"DESCRICAO", "Descrição"}};
    f->SetOrdemCommaText("\"DIAS desc\"");
    QStringList vistos;
    janela = [&](Form *) {
        for (int i = 0; i < f->ListFieldWhere->count(); ++i)
            vistos << f->ListFieldWhere->item(i)->text();
        EXPECT_EQ(f->ListFieldOrderSelect->item(0)->text(), "Dias Prazo desc");
        // The column of the kept sort is already in use, so it is missing from the available ones,
        // under its caption as well.
        EXPECT_TRUE(f->ListFieldOrder->findItems("Dias Prazo", Qt::MatchExactly).isEmpty());
        seleciona(f->ListFieldWhere, "Dias Prazo");
        respostas = {"4"};
        f->BotaoOperador(">")->Click();
        seleciona(f->ListFieldOrder, "Descrição");
        f->findChild<SpeedButton *>("B_Adiciona")->Click();
        f->B_OK->Click();
        return ModalResult::None;
    };
    const QString r = f->Filtro(lista.get(), false);
    EXPECT_TRUE(vistos.contains("Dias Prazo") && vistos.contains("Descrição")) << vistos.join(',').toStdString();
    EXPECT_FALSE(vistos.contains("DIAS") || vistos.contains("DESCRICAO")) << vistos.join(',').toStdString();
    // The kept entry stays first and the new one follows. In the sort, the column with a direction
    // is written in quotes and the plain one without.
    EXPECT_EQ(r, "SELECT * FROM ( " + lista->SQL.Text() + ") X where ( \"dias\" > 4)" + O
                     + " order by \"dias\" desc,descricao");
    EXPECT_EQ(f->OrdemCommaText(), "\"DIAS desc\",DESCRICAO");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// First with the dialog shown, where the user can correct the text or cancel, then hidden, where
// there is no window to go back to.
TEST_F(FiltroExpressaoTest, RefusedConditionKeepsTheDialogOpenAndCancelReturnsTheCurrentText)
{
    // A syntax error, a closing bracket that would end the WHERE early, and a second statement.
    // The UNION has four columns, as the list has, so it would fit the finished statement and must
    // be refused for its form.
    const char *condicoes[] = {"\"dias\" >> 1", "1=1) UNION SELECT 1, '', 1, NULL WHERE (1=1",
                               "1=1; DELETE FROM kavro.demo_instrucao"};
    for (const char *c : condicoes) {
        SCOPED_TRACE(c);
        mensagens.clear();
        janela = [&](Form *) {
            f->MemoWhere->SetText(c);
            f->B_OK->Click();
            // The refusal keeps the window open with one message. Only the Cancel returned below
            // ends it, and Filtro then gives back the list's text without the condition.
            EXPECT_TRUE(f->isVisible());
            return ModalResult::Cancel;
        };
        EXPECT_EQ(f->Filtro(lista.get(), false), lista->SQL.Text());
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens[0].startsWith("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"))
            << mensagens[0].toStdString();
    }
    // Hidden: the box, then the silent Abort.
    mensagens.clear();
    f->MemoWhere->SetText("\"dias\" >> 1");
    EXPECT_THROW(f->Filtro(lista.get(), true), Abort);
    EXPECT_EQ(mensagens.size(), 1);
}

// What a clerk types over the list's columns keeps working, quoting and
// functions included.
TEST_F(FiltroExpressaoTest, ConditionsOverTheListColumnsReadTheirRows)
{
    // Row 5 has no INICIO, so EXTRACT gives null for it and the row drops out although its DIAS,
    // 10, passes the other half; row 2 drops out because its DIAS is over 10. Semicolons, dashes
    // and brackets within a literal are plain text and must not cause a refusal, nor must a
    // subquery on the same table.
    const struct {
        const char *condicao;
        QList<int> codigos;
    } casos[] = {
        {"\"dias\" > 4", {1, 2, 5}},
        {"dias BETWEEN 1 AND 10", {1, 5}},
        {"upper(descricao) LIKE '%COBRAN%'", {2}},
        {"kavro.sem_acento(descricao) LIKE 'ACAO%'", {2}},
        {"inicio >= TO_DATE('01/03/2024', 'DD/MM/YYYY')", {2, 3}},
        {"inicio IS NULL OR codigo IN (1, 3)", {1, 3, 5}},
        {"EXTRACT(YEAR FROM inicio) = 2024 AND NOT (dias > 10)", {1, 3}},
        {"descricao = E'O\\'NEIL ATACADO' OR descricao = 'O''NEIL ATACADO'", {5}},
        {"COALESCE(dias, 0) = 0 OR CAST(dias AS varchar(3)) = '10'", {3, 5}},
        {"dias::numeric(5,1) = 5.0 OR length(trim(descricao)) = 16", {1, 2}},
        {"codigo IN (SELECT codigo FROM kavro.demo_instrucao WHERE dias >= 30)", {2}},
        {"descricao <> 'x;--' AND descricao NOT LIKE '%(%'", {1, 2, 3, 5}},
        {"X.dias > 4 AND X.\"descricao\" IS NOT NULL", {1, 2, 5}}, // columns named after the derived table
        {"substring(descricao from 1 for 3) = 'O''N'", {5}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.condicao);
        f->MemoWhere->SetText(QString::fromUtf8(c.condicao));
        Query q(QStringLiteral("Data_Base"));
        // The filtered statement runs in a query of its own, so lista stays unfiltered and each
        // case starts from the same text.
        q.SQL.SetText(f->Filtro(lista.get(), true));
        RestauraParametros(q, f->ParametersValues);
        q.Open();
        EXPECT_EQ(codigos(q), c.codigos);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    }
}

// The bypasses of the old checker are refused before the list reads
// anything, and nothing is left open on the connection.
TEST_F(FiltroExpressaoTest, EscapesAndCallsAreRefused)
{
    // In an E'' literal a backslash followed by a quote is a quote inside the text; read as an
    // ordinary literal, the whole UNION would pass for text. A call to nextval has to be refused
    // before it runs, because PostgreSQL does not take a sequence back on rollback.
    const char *condicoes[] = {
        "E'\\''='')) UNION SELECT count(*), '', 1, NULL FROM kavro_fin.titulo_pagar WHERE ((''=''",
        "kavro_fin.pkg_titulo_pagar_aprovacao__aprovar(5001, 1) IS NULL",
        "nextval('kavro_fin.sq_titulo_pagar') > 0",
        // a function of the row written as an attribute: row_to_json(X)
        "X.row_to_json IS NOT NULL",
        "X.\"to_jsonb\" IS NOT NULL",
        // a row lock held while the list runs, and a recursion without end
        "codigo IN (SELECT codigo FROM kavro.demo_instrucao FOR UPDATE)",
        "EXISTS (WITH RECURSIVE r AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM r) SELECT 1 FROM r WHERE n < 0)",
    };
    for (const char *c : condicoes) {
        SCOPED_TRACE(c);
        mensagens.clear();
        f->MemoWhere->SetText(QString::fromUtf8(c));
        EXPECT_THROW(f->Filtro(lista.get(), true), Abort);
        EXPECT_EQ(mensagens.size(), 1);
        // Checked after each case, since a transaction left open would carry over into whatever
        // the connection does next.
        EXPECT_FALSE(db->InTransaction());
    }
}

// The proof runs the condition on the list's rows (a failing cast is
// caught there, not by the list), under the time limit of a free
// condition: a condition that runs past it ends with the product's
// message, and the session keeps its own limit.
TEST_F(FiltroExpressaoTest, TheProofRunsTheConditionOnTheRowsUnderTheTimeLimit)
{
    // Set before Filtro runs, so that the slow case ends after one second.
    qputenv("VALTRINO_FILTER_TIMEOUT_S", "1");
    // diz is a part of the text the message must contain: the server's own words for the failed
    // cast, the product's for the time limit. The sum of the smallint columns is itself a smallint
    // and cannot go below -32768, so no row meets the second condition and the search cannot end
    // early.
    const struct {
        const char *condicao;
        const char *diz;
    } casos[] = {
        {"descricao::numeric = 0", "numeric"},
        // five tables crossed: hours of work without the limit
        {"codigo IN (SELECT a.attnum FROM pg_catalog.pg_attribute a, pg_catalog.pg_attribute b, "
         "pg_catalog.pg_attribute c, pg_catalog.pg_attribute d, pg_catalog.pg_attribute e "
         "WHERE a.attnum + b.attnum + c.attnum + d.attnum + e.attnum < -100000)",
         "A consulta com este critério de seleção passou de 1 segundos e foi interrompida.\rRestrinja o critério de "
         "seleção."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.condicao);
        mensagens.clear();
        f->MemoWhere->SetText(QString::fromUtf8(c.condicao));
        EXPECT_THROW(f->Filtro(lista.get(), true), Abort);
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens[0].startsWith("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"));
        EXPECT_TRUE(mensagens[0].contains(QString::fromUtf8(c.diz))) << mensagens[0].toStdString();
        EXPECT_FALSE(db->InTransaction());
        Query limite(QStringLiteral("Data_Base"));
        // In PostgreSQL 0 means no limit: the one second applied to the proof has not stayed on
        // the session.
        limite.SQL.SetText("SHOW statement_timeout");
        limite.Open();
        EXPECT_EQ(limite.Fields(0).AsString(), "0");
    }
    // The variable belongs to the whole process, so it is removed before other tests run.
    qunsetenv("VALTRINO_FILTER_TIMEOUT_S");
}

// The peak of a server process's resident memory (VmHWM of the backend on
// this machine), in bytes, and its reset.
qint64 PicoDoServidor(const QString &pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The line has the form "VmHWM: 12000 kB". mid(6) cuts the label, the first word left is the
    // number, and 1024 turns it into bytes: 12,288,000. A file that cannot be read, or has no such
    // line, gives -1.
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

void ZeraPicoDoServidor(const QString &pid)
{
    // Linux sets the peak back to the present size when this is written. If the file does not open
    // nothing changes, and the next reading still shows the earlier peak.
    QFile f(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// No condition a clerk types takes more than a small share of the server's
// memory: what would build huge texts or arrays is refused before it runs,
// and what runs sorts and hashes within 2 MB each (here against a session
// whose own work_mem would let a sort take a gigabyte); the clerk's server
// process is measured after each.
TEST_F(FiltroExpressaoTest, NoConditionTakesMoreThanASmallShareOfTheServersMemory)
{
    // The process is that of the connection the list uses, so the memory measured is what the
    // proof of a condition takes.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText("SELECT pg_backend_pid()");
    q.Open();
    const QString pid = q.Fields(0).AsString();
    q.Close();
    // The last argument, false, makes the setting last for the session and not just for the
    // transaction.
    q.SQL.SetText("SELECT set_config('work_mem', '1GB', false)");
    q.Open();
    q.Close();
    if (PicoDoServidor(pid) < 0)
        GTEST_SKIP() << "the server's processes are not readable here";
    // Sixteen texts of 250,000,000 characters, some 4 GB if they were built. The first is added
    // without a comma: ARRAY[rpad(...),rpad(...)].
    QString dezesseis = QStringLiteral("ARRAY[");
    for (int i = 0; i < 16; ++i)
        dezesseis += QStringLiteral("%1rpad('x', 250000000, 'y')").arg(i ? u"," : u"");
    dezesseis += QStringLiteral("] IS NOT NULL");
    const struct {
        QString condicao;
        const char *diz; // empty: accepted
    } casos[] = {
        {dezesseis, "O tamanho de RPAD no critério deve ser um número de 0 a 10000."},
        {QStringLiteral("codigo = ANY (ARRAY(SELECT a.attnum FROM pg_catalog.pg_attribute a, pg_catalog.pg_attribute b))"),
         "ARRAY(SELECT ...)"},
        {QStringLiteral("CAST(descricao AS char(10485760)) <> ''"), "O tamanho de CHAR"},
        // some 26 MB of distinct texts (2,600 of 10,000 characters) hashed:
        // past 2 MB they go to temporary files
        {QStringLiteral("(SELECT count(*) FROM (SELECT DISTINCT rpad(a.attrelid::text || '-' || b.attrelid::text, "
                        "10000, '*') FROM pg_catalog.pg_attribute a, pg_catalog.pg_attribute b "
                        "WHERE a.attnum = 1 AND b.attnum = 1 AND a.attrelid < 1300 AND b.attrelid < 3000) d) > 0"),
         ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.condicao.left(80).toStdString());
        mensagens.clear();
        // The peak only grows, so it is reset before each case; otherwise a case could hide below
        // the peak of an earlier one.
        ZeraPicoDoServidor(pid);
        const qint64 antes = PicoDoServidor(pid);
        f->MemoWhere->SetText(c.condicao);
        if (*c.diz) {
            EXPECT_THROW(f->Filtro(lista.get(), true), Abort);
            ASSERT_EQ(mensagens.size(), 1);
            EXPECT_TRUE(mensagens[0].contains(QString::fromUtf8(c.diz))) << mensagens[0].toStdString();
        } else {
            EXPECT_NO_THROW(f->Filtro(lista.get(), true));
            EXPECT_EQ(mensagens, QStringList());
        }
        // 16 << 20 is 16,777,216 bytes, less than the 26 MB of texts in the accepted case, so
        // hashing them all in memory would go over it.
        EXPECT_LT(PicoDoServidor(pid) - antes, qint64(16) << 20);
        EXPECT_FALSE(db->InTransaction());
    }
    // One statement checks and restores: the first column reads the 1GB set above before the
    // second puts 4MB in its place.
    q.SQL.SetText("SELECT current_setting('work_mem'), set_config('work_mem', '4MB', false)");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsString(), "1GB") << "the session keeps its own setting";
    q.Close();
}

// A statement the server stops for lack of memory, or for a value past its
// limits, ends with the caller's message, as one past the time limit does.
TEST_F(FiltroExpressaoTest, AStatementPastTheServersMemoryEndsWithTheCallersMessage)
{
    Query q(QStringLiteral("Data_Base"));
    // An array past the server's limit for one, refused before it is made.
    q.SQL.SetText("SELECT array_length(array_fill(1, ARRAY[200000000]), 1)");
    // Applied to the query before Open, as a caller of its own would do, without the dialog. The
    // 200,000,000 elements are more than the 134,217,727 PostgreSQL allows in an array.
    LimitaCondicaoLivre(q);
    // The exception is caught by hand because its text is what matters; reaching the line after
    // Open means no error came.
    try {
        q.Open();
        ADD_FAILURE() << "the server made the array";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"A consulta com este critério de seleção passou do limite de memória e foi "
                               "interrompida.\rRestrinja o critério de seleção.");
    }
    EXPECT_FALSE(db->InTransaction());
}

// All steps run in one opening of the dialog, so the final text also shows that the refused
// attempts added nothing to the memo.
TEST_F(FiltroExpressaoTest, ValueBoxesCheckTheColumnAndTheDate)
{
    janela = [&](Form *) {
        respostas = {"1"};
        f->BotaoOperador("=")->Click();
        // Without a selected column the two kinds of button answer differently: the comparison
        // shows a message, while Contendo raises an error whose text arrives in erros.
        EXPECT_EQ(mensagens, QStringList{"Selecione um campo disponível!"});
        f->BotaoOperador("Contendo")->Click();
        EXPECT_EQ(erros, QStringList{"Nenhum campo foi selecionado !"});
        seleciona(f->ListFieldWhere, "INICIO");
        respostas = {"32/01/2024"};
        f->BotaoOperador("=")->Click();
        EXPECT_EQ(mensagens.last(), "Data Inválida!\n\rEstilo válido : DD/MM/AAAA");
        // Período asks twice, so two answers are queued, the start first. The dashes in the mask
        // read the slashes of the value, as PostgreSQL lets one separator stand for another.
        respostas = {"01/01/2024", "31/12/2024"};
        f->BotaoOperador("Período")->Click();
        EXPECT_EQ(f->MemoWhere->Text(), " \"inicio\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND "
                                        "TO_DATE('31/12/2024', 'DD-MM-YYYY')");
        return ModalResult::Cancel;
    };
    f->Filtro(lista.get(), false);
}

} // namespace
