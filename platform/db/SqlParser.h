#pragma once

#include <QString>
#include <QStringList>

// Finds the `:name` parameters of a statement written in the product's style and
// rewrites them as PostgreSQL's numbered `$n` placeholders.
//
// A parameter is a colon followed by a name of letters, digits, '_', '$' or '#'
// (Oracle's bind names, so `:1` is a parameter too). Colons are left alone
//   - inside 'strings' (with '' and E'\'' escapes), "identifiers" and
//     $tag$ dollar-quoted bodies $tag$,
//   - inside -- line comments and /* block comments */ (nested, as the server reads them),
//   - in the `::` cast and in a `::name` (the doubled colon the product writes
//     inside an inactive optional block).
// The same name used twice (compared without regard to case) is one parameter:
// both places get the same `$n`, so the value is bound once.
// The one ambiguous form is an array slice `a[1:2]`, which reads as parameter `2`.
struct ParsedSql
{
    QString text;       // the statement with $1, $2 ... in place of the names
    QStringList names;  // parameter names in order of first appearance ($1 is names[0])
    // Per name: used somewhere as the left side of IS (`:nome IS NULL`), a
    // place that gives the server no type to read an untyped value as.
    QList<bool> beforeIs;
    bool onlyComments = false; // nothing but blanks and comments: nothing to run
};

ParsedSql ParseSqlParameters(const QString &sql);
