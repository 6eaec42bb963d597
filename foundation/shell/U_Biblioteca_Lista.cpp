// The start-up list: the shared objects every library creates at load, in
// this order, and frees at LibExit (except the report look-up dialog, which
// stays until the unload).
//
// The look-up dialogs and the error window go before the data module, in this
// order: TF_PesquisaGlobal, TF_PesquisaGlobal2, TF_PesquisaGlobal5,
// TF_PesquisaGlobal5Report (no Libera: freed at unload), TF_Erro (with
// AoSincronizar installing it as the exception handler). Each is one line.
#include "foundation/shell/U_Biblioteca.h"

#include "foundation/U_Datamodule_Library.h"
#include "foundation/forms/U_Erro.h"
#include "foundation/lookups/C_PesquisaGlobal5Report.h"

#include <utility>

namespace {

// Clears the reference, then frees the window; nothing when there is none
// (LibExit of a library whose start-up never ran, or a second LibExit).
template <typename F>
void LiberaForm(F *&Formulario)
{
    if (F *objeto = std::exchange(Formulario, nullptr))
        objeto->Free();
}

} // namespace

const std::vector<TObjetoCompartilhado> &ObjetosCompartilhados()
{
    static const std::vector<TObjetoCompartilhado> lista = {
        {"TF_PesquisaGlobal", [](QObject *dono) { TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(qobject_cast<QWidget *>(dono)); },
         [] { LiberaForm(TF_PesquisaGlobal); }},
        {"TF_PesquisaGlobal2", [](QObject *dono) { TF_PesquisaGlobal2 = Form::CreateForm<TF_PesquisaGlobal2_Class>(qobject_cast<QWidget *>(dono)); },
         [] { LiberaForm(TF_PesquisaGlobal2); }},
        {"TF_PesquisaGlobal5", [](QObject *dono) { TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(qobject_cast<QWidget *>(dono)); },
         [] { LiberaForm(TF_PesquisaGlobal5); }},
        // Left to the application object: freed at the unload, not by LibExit.
        {"TF_PesquisaGlobal5Report", [](QObject *dono) { TF_PesquisaGlobal5Report = Form::CreateForm<TF_PesquisaGlobal5Report_Class>(qobject_cast<QWidget *>(dono)); },
         {}},
        {"TF_Erro", [](QObject *dono) { TF_Erro = Form::CreateForm<TF_Erro_Class>(qobject_cast<QWidget *>(dono)); },
         [] { LiberaForm(TF_Erro); }, [] { TF_Erro->Instala(); }},
        {"TDataModule_Library", [](QObject *dono) { DataModule_Library = new TDataModule_Library(dono); },
         [] {
             TDataModule_Library *objeto = DataModule_Library;
             DataModule_Library = nullptr;
             delete objeto;
         }},
    };
    return lista;
}
