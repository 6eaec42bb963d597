/*
 * Ties each role of an entity to the window that edits it. A static table pairs a role with a
 * factory function, and the one public function walks that table and hands each pair to the entity
 * window's registry, followed by two functions registered on their own. No window is created here;
 * that happens when a factory is called.
 */
#include "entities/roles/JanelasPapeis.h"

#include "entities/core/JanelasPapeis.h"
#include "entities/core/U_Entidade2_Detalhe.h"
#include "entities/core/U_Entidade2_Cliente.h"
#include "entities/roles/U_Entidade2_AssessorPecuario.h"
#include "entities/roles/U_Entidade2_Cooperado.h"
#include "entities/roles/U_Entidade2_Detalhe_Funcionario_Empresa.h"
#include "entities/roles/U_Entidade2_Fornecedor.h"
#include "entities/roles/U_Entidade2_Funcionario.h"
#include "entities/roles/U_Entidade2_Terceiro.h"
#include "entities/roles/U_Entidade2_Pecuarista.h"
#include "entities/roles/U_Entidade2_Representante.h"
#include "entities/roles/U_Entidade2_Transportadora.h"

#include <utility>
#include <vector>

namespace {

// Gives every window class a plain function of the same signature, so that its address fits the
// factory column of the table below.
template <class Janela>
Form *cria(QWidget *Owner)
{
    return Form::CreateForm<Janela>(Owner);
}

// Role -> window. A role window added later is one more line here. Made on
// first use: the library installs the windows from a static initialiser of
// another unit, which may run before this unit's own.
const std::vector<std::pair<PapelEntidade, FabricaJanelaPapel>> &Janelas()
{
    static const std::vector<std::pair<PapelEntidade, FabricaJanelaPapel>> janelas = {
        {PapelEntidade::Cliente, cria<TF_Entidade2_Cliente>},
        {PapelEntidade::Cooperado, cria<TF_Entidade2_Cooperado>},
        {PapelEntidade::Assessor, cria<TF_Entidade2_AssessorPecuario>},
        {PapelEntidade::Funcionario, cria<TF_Entidade2_Funcionario>},
        {PapelEntidade::Terceiro, cria<TF_Entidade2_Terceiro>},
        {PapelEntidade::Fornecedor, cria<TF_Entidade2_Fornecedor>},
        {PapelEntidade::Transportadora, cria<TF_Entidade2_Transportadora>},
        {PapelEntidade::Representante, cria<TF_Entidade2_Representante>},
        {PapelEntidade::Pecuarista, cria<TF_Entidade2_Pecuarista>},
    };
    return janelas;
}

} // namespace

void InstalaJanelasPapeis()
{
    // The loop registers only what the table holds: a role without a line there gets no window
    // from this unit.
    for (const auto &[papel, fabrica] : Janelas())
        RegistraJanelaPapel(papel, fabrica);
    RegistraListaFuncionariosEmpresa(CriaListaFuncionariosEmpresa);
    RegistraAtualizacaoDocumentoPecuarista(AtualizaDocumentoPecuarista);
}
