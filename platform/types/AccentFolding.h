#pragma once

#include <QString>

// The product's accent folding: each accented or special Latin-1 character is
// replaced by its plain letter (À -> A, ç -> c, ß -> b, Œ -> R ...), quotes and a
// few signs by a blank, and every other character is kept (Ü, ð, × among them).
// One character in, one character out, so fixed-width fields keep their width.
// Bank records fold every text field through it; the text routines of the
// foundation reuse it.
QString FoldAccents(const QString &text);
QChar FoldAccent(QChar c);
