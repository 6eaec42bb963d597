// What every product library exports and runs at load and unload, compiled
// into each library (libvaltrino.so, libvaltrino_2.so) so that each carries its
// own copy of the shell, as the product's libraries do.
#include "libs/valtrino/ExportacoesComuns.h"

#include "foundation/shell/U_Biblioteca.h"
#include "libs/host_api.h"

#include <cstdio>
#include <exception>

VALTRINO_EXPORT void DBSync(void *Ignorado1, pg_conn *Handle, void *Ignorado2)
{
    ExecutaDBSync(Ignorado1, Handle, Ignorado2);
}

VALTRINO_EXPORT void LibExit()
{
    ExecutaLibExit();
}

namespace {

// Load: after the units' own initializations, the library's start-up.
__attribute__((constructor)) void CarregaBiblioteca()
{
    try {
        IniciaBiblioteca();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "valtrino: falha na inicialização da biblioteca: %s\n", e.what());
    }
}

// Unload: the application object frees what LibExit left (the report look-up
// dialog, modeless export windows).
__attribute__((destructor)) void DescarregaBiblioteca()
{
    TAplicacaoBiblioteca::Instancia().Finaliza();
}

} // namespace
