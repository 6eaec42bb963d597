#pragma once

#include <QString>
#include <QStringList>

// Title-click sorts of the list, detail and consult windows. They rewrite the
// tail of a query's SQL from its marker lines on; the order column is always a
// column name of the result, written in double quotes, never a user's text.

inline const QString MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// The column name as an ORDER BY line writes it: in double quotes, inner
// double quotes doubled.
QString NomeEntreAspas(const QString &campo);

// Index of the last line that holds `marcador`; a marker on line 0 counts as
// absent, so 0 means not found.
int UltimaLinhaMarcador(const QStringList &sql, const QString &marcador);

// When the WHERE marker line is added before the new ORDER BY lines.
enum class RegraMarcadorWhere {
    SemOrderBy, // when the SQL had no ORDER BY marker (consult and detail windows)
    Ausente,    // when the whole SQL holds no WHERE marker (generation-5 lists)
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

// Lines of a text as a list of lines holds them (a last line break makes no
// empty line).
QStringList LinhasDoTexto(const QString &texto);
