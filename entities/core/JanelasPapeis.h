#pragma once

// The role windows that the entity window's "&Detalhe" opens, one per role.
// The entity window knows only this table; the windows live above it
// (entities/roles), whose JanelasPapeis.cpp fills it with one line per role
// window (InstalaJanelasPapeis). A role without a window says so and opens
// nothing.

#include "entities/core/PapeisEntidade.h"

#include <functional>

class Form;
class QWidget;

// Creates the role window (its FormCreate has run) with the given owner; the
// caller shows it modally and releases it.
using FabricaJanelaPapel = std::function<Form *(QWidget *Owner)>;

// Sets (or, with an empty factory, removes) the window of a role.
void RegistraJanelaPapel(PapelEntidade Papel, FabricaJanelaPapel Fabrica);
// The role's window factory; empty while the role has none.
FabricaJanelaPapel JanelaDoPapel(PapelEntidade Papel);

// The message of a role without a window in this installation.
QString TextoPapelSemJanela(PapelEntidade Papel);

// The employee role's list of the entity's employee records per company,
// shown first when the payroll is in use. The factory returns the list
// window opened on the entity, or nullptr when the entity has no record
// (then the employee window opens).
using FabricaListaFuncionarios = std::function<Form *(QWidget *Owner, int IdEntidade)>;
void RegistraListaFuncionariosEmpresa(FabricaListaFuncionarios Fabrica);
FabricaListaFuncionarios ListaFuncionariosEmpresa();
