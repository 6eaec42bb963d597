#pragma once

// The outer shell of a product library (libvaltrino.so, libvaltrino_2.so):
// start-up after loading, the hand-over of the host's connection (DBSync), the
// display routine of the window exports, and the shut-down (LibExit). Each
// library's export table (libs/<library>/) binds its exported names to these
// routines. Everything runs on the host's user-interface thread.

#include "platform/ui/Form.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

struct pg_conn;

// The library's application object: owner of every window and of the data
// module that the start-up or an export creates. Its owner widget is a hidden
// window; the library's windows are top-level windows owned by it, so closing
// one never ends the host's program.
class TAplicacaoBiblioteca
{
public:
    static TAplicacaoBiblioteca &Instancia();

    // The owner of the library's windows and objects (created on first use).
    QWidget *Dono();
    // DBSync's first step: the library's own application window (nothing
    // when it exists already).
    void CriaHandle();
    bool HandleCriado() const { return FHandleCriado; }

    // Frees whatever the library still owns (the unload's last step; only
    // while the host's QApplication exists).
    void Finaliza();

private:
    QPointer<QWidget> FDono;
    bool FHandleCriado = false;
};

// A shared object the start-up creates and LibExit frees: the look-up
// dialogs, the error window and the data module.
struct TObjetoCompartilhado {
    const char *Nome;
    // Creates the object owned by the application object and stores it in its
    // global reference.
    std::function<void(QObject *Dono)> Cria;
    // Clears the global reference, then frees the object. Empty for an object
    // that LibExit leaves to the unload.
    std::function<void()> Libera;
    // Run by DBSync's second step (the error window installs itself as the
    // application's exception handler).
    std::function<void()> AoSincronizar = {};
};

// The start-up list, in creation order (U_Biblioteca_Lista.cpp).
const std::vector<TObjetoCompartilhado> &ObjetosCompartilhados();

// --- The routines behind the exports ------------------------------------------

// Start-up after loading (run by the first DBSync, once every unit of the
// library is initialised): the shared objects in list order, then the short
// date format "dd/mm/yyyy". Nothing connects to the database.
void IniciaBiblioteca();
void IniciaBiblioteca(const std::vector<TObjetoCompartilhado> &Lista);
// The body of the export DBSync: adopts the host's connection, takes the
// connection parameters the host left in the session table, sets the language.
void ExecutaDBSync(void *Ignorado1, pg_conn *Handle, void *Ignorado2);
void ExecutaDBSync(const std::vector<TObjetoCompartilhado> &Lista, pg_conn *Handle);
// The body of the export LibExit.
void ExecutaLibExit();
void ExecutaLibExit(const std::vector<TObjetoCompartilhado> &Lista);
// The session rows "*BDE*NAME" as lines "NAME=value", in ascending n_value;
// the rows are deleted.
QString LeParametrosSessaoBDE();

// Shows a window an export has just created: modally (after the server-clock
// check; freed afterwards and Form cleared) or modeless (returns at once).
void ExibeFormulario(Form *&Formulario, bool Modal);

// A window export: creates the window through the application object into its
// global instance reference and shows it.
template <class T>
void ExecutaExportacaoJanela(T *&Instancia, bool Modal)
{
    Instancia = Form::CreateForm<T>(TAplicacaoBiblioteca::Instancia().Dono());
    Form *formulario = Instancia;
    ExibeFormulario(formulario, Modal);
    if (!formulario)
        Instancia = nullptr;
}
