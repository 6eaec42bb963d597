#pragma once

// What the record windows of an entity's role lists share, and the
// "Família/Grupo" window itself: one link of a role's row (a customer, a
// supplier) to a product family and group, in the role's link table keyed
// by the role's code, the family and the group. The window works on its own
// query and stores into the transaction the entity window holds open.

#include "foundation/RegistroSQL.h"
#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

#include <functional>

class Database;

// The connection the entity window works on, and its transaction opened
// when none is: what a role's page writes is committed or dropped with the
// entity.
Database &BancoDaEntidade();
void TransacaoDaEntidade();
// Stores a record window's own row into that transaction behind a
// savepoint: a duplicate (told by its constraint `Restricao`) or any other
// database error (`Outro`, empty: the server's text) shows its message,
// undoes only this store and keeps the row in editing; false then.
bool GravaNaTransacaoDaEntidade(Query *q, const char *Restricao, const QString &Duplicado, const QString &Outro);
// The record windows' own query: their data-aware fields are bound to it once.
void LigaCamposAConsulta(Form *Janela, Query *Q);
// Closing a record window with its row still in editing: "Deseja gravar os
// dados?" (Yes stores through Grava, No drops, Cancel stays); whether it may close.
bool PodeFecharRegistro(DataSet *q, const std::function<bool()> &Grava);

// A role's family/group links as the window reads and writes them.
struct VinculoFamiliaGrupo {
    // The link row with DESCRICAO_FAMILIA and DESCRICAO_GRUPO, bound by the
    // owner's column, :CODIGO_FAMILIA and :CODIGO_GRUPO.
    QString Consulta;
    TabelaGravada Tabela;
    const char *ColunaDono;
    const char *Restricao; // the duplicate's constraint
    const char *Repetido;  // its message
    const char *OutroErro; // the message of any other database error (none: the server's text)
};

class TF_FamiliaGrupo : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_FamiliaGrupo(QWidget *Owner, const VinculoFamiliaGrupo &Vinculo);

    Query *qryVinculo;
    DBEdit *dbeFamilia;
    SpeedButton *sbPesquisaFamilia;
    DBEdit *dbeGrupo;
    SpeedButton *sbPesquisaGrupo;
    // After each store: the list follows the link (owner, family, group).
    std::function<void(const Variant &, const Variant &, const Variant &)> AposGravar;

    // Opens the link of the three codes; a new one when Insere.
    void PreparaDetalhe(const Variant &CDono, const Variant &CFamilia, const Variant &CGrupo, bool Insere);
    // Stores the link; a refusal is told, the row stays in editing, false.
    bool GravaVinculo();

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void B_GravaClick(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;

    void sbPesquisaFamiliaClick(QObject *Sender = nullptr);
    // Refused ("O código da família não é válido.") without a family.
    void sbPesquisaGrupoClick(QObject *Sender = nullptr);
    // The names beside the codes (the group's within its family).
    void dbeFamiliaExit(QObject *Sender = nullptr);
    void dbeGrupoExit(QObject *Sender = nullptr);

private:
    const VinculoFamiliaGrupo &vinculo_;
    Variant dono_;
};
