#pragma once

// What every role window of an entity shares (supplier, carrier, agent,
// employee, contractor, cooperative member, livestock assessor ...): a
// one-record editor over the entity's row in the role's own table, opened
// by the entity window's "&Detalhe" for the entity that window holds.
//
// A role window derives from TF_Entidade2_Papel, names its role, builds its
// controls (bound to the role row by the frame) and gives its role query:
//
//     TF_Entidade2_Cooperado::TF_Entidade2_Cooperado(QWidget *Owner)
//         : TF_Entidade2_Papel(Owner, PapelEntidade::Cooperado)
//     {
//         QryCooperado = DefineConsultaPapel("QryCooperado", Sql::Cooperado, Sql::TabelaCooperado);
//         ... controls ...
//     }
//
// and adds one line to the role registry (entities/roles/JanelasPapeis.cpp).
//
// The frame then:
// - opens the role query with the entity's id at create (its one row, or
//   none: the first change typed inserts it, AfterInsert sets the defaults);
// - enables the controls by the entity's ATIVA (read-only for an inactive
//   entity and in the viewing mode, only "&Sair" left), "&Grava" off at show
//   and on with the first change, while the role row is edited or inserted;
// - saves with GravaDados: the role row, then the one role link of the
//   entity and role in KAVRO_VEN.RELACIONAMENTO_ENTIDADE, together: a failure
//   of either writes neither and leaves the row in edit state;
// - asks "Deseja gravar os dados?" (Yes, No, Cancel) when closing with
//   changes; "No" on a role being created undoes whatever the window wrote
//   (a save forced by a child row included), so the role is not created;
// - stores the role row before a child row refers to it (GravaAntesDoFilho).
//
// Nothing here commits: the writes go into the transaction the entity
// window holds open, and the entity window commits after the role window
// closes.

#include "entities/core/PapeisEntidade.h"

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/RegistroSQL.h"

#include "platform/db/Query.h"

#include <initializer_list>
#include <utility>

class TF_Entidade2_Papel : public TF_DetailGrid2
{
    Q_OBJECT
    // Windows that know only the registry (entities/core) set it by name.
    Q_PROPERTY(bool SomenteConsulta MEMBER SomenteConsulta)
public:
    TF_Entidade2_Papel(QWidget *Owner, PapelEntidade Papel);

    PapelEntidade Papel() const { return papel_; }

    // The viewing mode (a window of another register showing the role of an
    // entity): read-only even for an active entity. Set before showing.
    bool SomenteConsulta = false;

    // The role row of the entity (cached updates).
    Query *QryPapel = nullptr;
    UpdateSQL UpdPapel;
    // The entity as the entity window holds it (PegaDadosEntidade).
    TEntidade Entidade;

    // Writes the role row and its role link into the entity window's
    // transaction; true when saved. A failure puts the row back in edit state
    // and goes on as the exception (nothing of it stays written).
    virtual bool GravaDados();
    // Before a child row is added: a role row still being inserted is saved
    // and put back into edit, so the child's key exists.
    void GravaAntesDoFilho();

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;

    // The entity's id, its type id of this role (the entity window's
    // type-id row) and whether the entity is active.
    int IdEntidade() const;
    int IdTipoEntidade() const;
    bool EntidadeAtiva() const;
    bool Editando() const;

protected:
    // Creates the role query (owned by the window, on Data_Base, with the
    // table's statements); its :ID_ENTIDADE is set at create.
    Query *DefineConsultaPapel(const QString &Nome, const char *Sql, const TabelaGravada &Tabela);
    // The entity's columns set on the role row at every save (step of
    // GravaDados; the row is in edit or insert state). Default: ID_ENTIDADE.
    virtual void CopiaEntidade();
    // The entity's registration texts into the role row, each column from
    // its member of Entidade (the role tables name them differently).
    using ColunaEntidade = std::pair<const char *, QString TEntidade::*>;
    void CopiaTextosEntidade(std::initializer_list<ColunaEntidade> Colunas);
    // Runs at show before the enabling (the assessor inserts its row here).
    virtual void AntesDeHabilitar() {}
    // Whether the role row takes changes at all: when not (a dismissed
    // employee), a change never enables "&Grava" and closing asks nothing.
    virtual bool AceitaAlteracoes() const { return true; }
    // Enables the controls by the entity's state and the viewing mode.
    void HabilitaJanela();

    // "&Grava" (and its menu item) on exactly while the row has changes to save.
    void AtualizaGrava();

private:
    void DesfazPapelNovo();

    PapelEntidade papel_;
    bool papelNovo_ = false;   // the entity had no row of the role at create
    qint64 transacao_ = 0;     // the transaction the window's savepoint belongs to
};
