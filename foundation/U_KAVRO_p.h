#pragma once

// Internals of the general routines, visible to their tests.

#include <QString>

// File name of the state-registration check library, found through the
// system's library search (beside the library, on its run path).
inline constexpr const char *BIBLIOTECA_INSCRICAO_ESTADUAL = "DllInscE32.so";

// ValidaInscricaoEstadual's call of the check library, with the library's
// file named by the caller.
int ConsultaBibliotecaInscricao(const char *Biblioteca, const QString &Inscricao, const QString &UF);
