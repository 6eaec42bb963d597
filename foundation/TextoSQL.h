#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/types/Exception.h"

// The SQL-text rules of the windows' filters and sorts, in one place: the
// marker lines, the ORDER BY rewrites of the title sorts, the wrapper and the
// condition of the look-up dialogs, the statements of the two filter dialogs,
// and the quoting of names and values. Pure text in, text out: no database,
// no window. The list bases, the consult and detail bases, the look-up
// dialogs and the filter dialogs all call these, so each rule exists once.
//
// Quoting: a column name always comes from the statement's own result
// columns (callers check it with ColunaDaLista before it gets here) and is
// written in double quotes with inner double quotes doubled; a value typed by
// the user is written as a text literal with single quotes doubled, or as a
// plain number only when it is one. The server runs with
// standard_conforming_strings on, so a backslash in a literal is just a
// character.

inline const QString MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// --- Quoting ----------------------------------------------------------------------

// The column name in double quotes, inner double quotes doubled.
QString NomeEntreAspas(const QString &campo);
// A value as a text literal: single quotes around it, inner single quotes doubled.
QString LiteralTexto(const QString &valor);
// Index in `colunas` of `nome` compared without regard to case, -1 when the
// name is not one of them (a column the user picks must be one of the list's).
int ColunaDaLista(const QStringList &colunas, const QString &nome);

// --- Marker lines --------------------------------------------------------------------

// Index of the last line that holds `marcador`; a marker on line 0 counts as
// absent, so 0 means not found.
int UltimaLinhaMarcador(const QStringList &sql, const QString &marcador);
// Lines of a text as a list of lines holds them (a last line break makes no
// empty line).
QStringList LinhasDoTexto(const QString &texto);

// --- Title sorts ---------------------------------------------------------------------

// When the WHERE marker line is added before the new ORDER BY lines.
enum class RegraMarcadorWhere {
    SemOrderBy, // when the SQL had no ORDER BY marker (consult and detail windows)
    Ausente,    // when the whole SQL holds no WHERE marker (generation-5 lists)
    Nunca,      // never (the look-up dialogs, whose wrapper has both markers)
};

// The marker sort: drops the lines from the last ORDER BY marker on (or adds
// the WHERE marker, by `regra`) and appends the ORDER BY marker and the line
// "ORDER BY <campo><sufixo>".
QStringList OrdenaPorMarcadores(QStringList sql, const QString &campo, RegraMarcadorWhere regra,
                                const QString &sufixo = {});

// The sort of the first-generation lists on the SQL text: everything before
// the first ORDER BY marker is kept, or the whole text is wrapped once as
// "SELECT * FROM (...) X"; then the marker and "ORDER BY <campo><sufixo>".
QStringList OrdenaTextoPorColuna(const QString &sql, const QString &campo, const QString &sufixo = {});

// Direction of the toggling title sort: descending when the text already
// orders ascending by this column, else ascending.
QString DirecaoAlternada(const QString &sql, const QString &campo);

// The text of AlternaOrdemGrid: the statement cut at its first "where" and
// first "order by" (plain text search, any case), put together again with the
// condition and " order by <campo> ASC|DESC" with its direction comment.
QString AlternaOrdemTexto(const QString &sql, const QString &campo);

// --- Look-up dialogs -------------------------------------------------------------------

// The wrapper of TF_PesquisaGlobal2 and TF_PesquisaGlobal5: the caller's
// SELECT as a derived table followed by the two marker lines, and the order
// line when `campoOrdem` is set.
QStringList EnvolvePesquisa(const QString &sql, const QString &campoOrdem = {});
// The wrapper of TF_PesquisaGlobal5Report.
QStringList EnvolvePesquisaRelatorio(const QString &sql);
// An ORDER BY column given by the calling code before the columns are known:
// a plain identifier stays unquoted (the server folds it as it folded the
// caller's own alias); anything else goes in double quotes.
QString NomeOrdemInformado(const QString &campo);

// The condition between the markers replaced: the WHERE marker and `linha`
// take the place of the old condition; what follows the ORDER BY marker stays.
QStringList SubstituiCondicao(QStringList sql, const QString &linha);

// One comparison of the look-up dialogs: "LIKE '%v%' ", "LIKE 'v%' ",
// "LIKE '%v' " or "<op> 'v' " with v trimmed and its quotes doubled. With
// `envolve` (a pattern holding %1) the literal is written inside it.
QString Predicado(const QString &operador, const QString &valor, const QString &envolve = {});

// The case buttons of the look-up dialogs.
enum class ModoCaixa { Maiusculas, Minusculas, Identico };

// The line "WHERE <coluna> <predicado>" of a look-up search. In the two
// case-insensitive modes both sides are folded the same way on the server
// (accents off, then upper or lower case), so "ação" finds "AÇÃO"; the
// identical mode compares the column as stored (as text for a pattern on a
// column that is not text).
QString CondicaoPesquisa(const QString &coluna, bool colunaTexto, ModoCaixa modo, const QString &operador,
                         const QString &valor);

// The :WordSearch value of TF_PesquisaGlobal for its three modes (1 contains,
// 2 starts with, 3 ends with): the text trimmed and upper-cased.
QString PadraoPesquisa(int modo, const QString &texto);

// --- Filter dialogs --------------------------------------------------------------------

// How a value is written for a column.
enum class ClasseCampo { Texto, Data, Outro };

// A typed date that is not one (dd/mm/yyyy).
class EDataInvalida : public Exception
{
public:
    using Exception::Exception;
};

// The value as a literal for a column of this class: text in single quotes
// with quotes doubled; a date dd/mm/yyyy as TO_DATE('dd/mm/yyyy', 'DD-MM-YYYY')
// (EDataInvalida when it is none); another column a plain number as typed,
// anything else a text literal.
QString FormataValor(ClasseCampo classe, const QString &valor);

// " <coluna> <op> <valor já formatado>" (the comparison buttons).
QString ExpressaoComparacao(const QString &coluna, const QString &operador, const QString &valorFormatado);
// " <coluna> like '<padrão>'" for opcao 1 starts with, 2 contains, 3 ends with;
// empty for an empty value. A column that is not text is compared as text.
QString ExpressaoPadrao(const QString &coluna, bool colunaTexto, int opcao, const QString &valor);
// " <coluna> BETWEEN <v1> AND <v2>" (values already formatted).
QString ExpressaoPeriodo(const QString &coluna, const QString &valor1, const QString &valor2);

// The condition of the expression filter: memo and extra condition, each in
// parentheses when both are set; empty when neither is.
QString CondicaoFiltro(const QString &memo, const QString &extra);
// Refuses a condition that could leave the WHERE clause it is written into
// (unbalanced parentheses, a statement separator or a comment outside quotes),
// call what is not a plain read, lock rows (FOR UPDATE, FOR SHARE ...) or
// recurse (WITH RECURSIVE). Throws Exception with the reason. Returns the
// names written after a point and not called ("X.NOME", "X.row_to_json"):
// the server runs a function of the row so named when no column has the
// name, which only the server can tell (see RecusaFuncaoPorAtributo).
// It also bounds what the condition may build (see LimitaMontagem in the
// unit): at most MaiorCondicaoLivre characters typed, each repetition (lpad,
// rpad, a padded type's size) a plain number up to MaiorRepeticao, each
// REPLACE with a fixed new text, at most MaiorMontagem characters built in
// all, no array of a query's rows, at most MaioresConsultas queries and
// MaioresTabelas tables (each sort and hash of a statement is bounded on the
// server, and a statement has about one per query and table). The names after a point are given as
// the server runs them (U&"..." escapes decoded, cut to 63 bytes).
QStringList VerificaCondicaoLivre(const QString &condicao);
inline constexpr qint64 MaiorCondicaoLivre = 100000;
inline constexpr qint64 MaiorRepeticao = 10000;
inline constexpr qint64 MaiorMontagem = 1000000;
inline constexpr int MaioresConsultas = 8;
inline constexpr int MaioresTabelas = 16;
// The comma text of the chosen sort entries turned into an ORDER BY list:
// each "<col> desc" entry becomes "<col>" desc.
QString AjustaOrdemDecrescente(const QString &texto);
// The statement of the expression filter: the list's initial SELECT as
// derived table X, the condition, the order list; `teste` gives the proof,
// the rows of that statement counted (the condition runs on every row, and
// one row comes back).
QString ComandoFiltro(const QString &sqlInicial, const QString &condicao, const QString &listaOrdem, bool teste);

// One row of the criteria grid.
struct Criterio {
    QString Conector; // "E", "OU"
    QString Campo;    // the column as the server names it
    QString Operador; // IGUAL, DIFERENTE, MAIOR, MAIOR IGUAL, MENOR, MENOR IGUAL,
                      // ENTRE, INICIADO, FINALIZADO, CONTENDO, DENTRO, NULO
    QString Valor1;
    QString Valor2;
};
// The twelve operators in the order the drop-down lists them.
const QStringList &OperadoresCriterio();
// The criteria line: connector (none on the first row), two blanks, the
// column in double quotes, the operator and the value written for the
// column's class. An unknown connector or operator throws Exception;
// a bad date throws EDataInvalida.
QString LinhaCriterio(const Criterio &criterio, bool primeiro, ClasseCampo classe);

// The list's statement as the derived table X of the criteria filter, with
// the two markers after it: criteria then name the list's own result columns,
// never ambiguous after the statement's joins, and an ORDER BY of a title
// click sorts the result. A statement already wrapped so stays as it is.
QStringList EnvolveLista(const QStringList &sql);

// The list's SQL cut at its markers: the lines before the last WHERE marker
// and the lines from the last ORDER BY marker on.
struct PartesFiltro {
    QStringList Inicio;
    QStringList Cauda;
};
PartesFiltro SeparaPartesFiltro(QStringList sql);
// The new statement: start, the WHERE marker and "WHERE " with the criteria
// lines when there are any, then the tail.
QStringList ComandoCriterios(const PartesFiltro &partes, const QStringList &linhas);
// The proof of it: the same start and criteria with "AND 1 = 0" (or
// "WHERE 1 = 0" without criteria), no tail.
QStringList TesteCriterios(const PartesFiltro &partes, const QStringList &linhas);
