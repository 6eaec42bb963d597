#pragma once

// The hooks through which a lower folder calls code above it (a window, a
// factory, a service of another area) are set once, when the library that
// links both sides loads (the static initialisers of libs/valtrino/valtrino.cpp
// and libs/valtrino_2/valtrino_2.cpp). Each registry names itself here when it
// is set, so that a library's test can tell that none was left unset.

#include <QStringList>

// Records that the hook `Nome` was set (once per name).
void MarcaGanchoRegistrado(const QString &Nome);

// The hooks set so far in this library, in the order they were set.
QStringList GanchosRegistrados();
