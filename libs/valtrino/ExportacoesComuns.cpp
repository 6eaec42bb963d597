// What every product library exports and runs at start-up and unload,
// compiled into each library (libvaltrino.so, libvaltrino_2.so) so that each
// carries its own copy of the shell, as the product's libraries do.
#include "libs/valtrino/ExportacoesComuns.h"

#include "foundation/shell/U_Biblioteca.h"
#include "host_api/Exportacoes.h"

#include <utility>

namespace {

// The library's start-up, once, after every unit of the library has been
// initialised. The loader runs a library's initialisers in link order, so a
// constructor function of this file would run before the initialisers of the
// units linked from the static libraries, and those would then undo what the
// start-up set (the list windows' printed listing, for one). The host's first
// call after loading is DBSync, which comes after all of them.
void IniciaBibliotecaUmaVez()
{
    // A failed start-up is not tried again: its error reaches the host at
    // this DBSync, and a later DBSync refuses the library (no data module).
    static bool tentada = false;
    if (!std::exchange(tentada, true))
        IniciaBiblioteca();
}

} // namespace

VALTRINO_EXPORT void DBSync(void *Ignorado1, pg_conn *Handle, void *Ignorado2)
{
    IniciaBibliotecaUmaVez();
    ExecutaDBSync(Ignorado1, Handle, Ignorado2);
}

VALTRINO_EXPORT void LibExit()
{
    ExecutaLibExit();
}

namespace {

// Unload: the application object frees what LibExit left (the report look-up
// dialog, modeless export windows).
__attribute__((destructor)) void DescarregaBiblioteca()
{
    TAplicacaoBiblioteca::Instancia().Finaliza();
}

} // namespace
