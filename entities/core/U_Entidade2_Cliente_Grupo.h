#pragma once

// "Família/Grupo": the product family and group pairs of a customer. The
// customer window keeps the list on its tab (which the window never shows);
// a pair is added or changed in the small window TF_Entidade2_Cliente_Grupo,
// which has its own query and writes at once.

#include "entities/core/U_Entidade2_Cliente.h"

#include "entities/core/JanelaFamiliaGrupo.h"

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_Entidade2_Cliente_Grupo;

class FamiliaGrupoCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit FamiliaGrupoCliente(TF_Entidade2_Cliente &Janela);

    Query *qryGrupoCliente;
    DBGrid *dbgGrupoCliente;
    SpeedButton *sbInsFamiliaGrupo;
    SpeedButton *sbEditFamiliaGrupo;
    SpeedButton *sbDelFamiliaGrupo;

    // Reopens the list on the pair (the last row when it is not there).
    void AtualizaGridFamiliaGrupo(const Variant &Cliente, const Variant &Familia, const Variant &Grupo);

    void sbInsFamiliaGrupoClick(QObject *Sender);
    void sbEditFamiliaGrupoClick(QObject *Sender);
    void sbDelFamiliaGrupoClick(QObject *Sender);
    void Abre() override;
    void Habilita(bool Editavel) override;

private:
    void dsGrupoClienteDataChange();
    // The sub-window on a pair (Insere: a new one), shown and released; the
    // list is read again afterwards.
    void AbreSubJanela(const Variant &Familia, const Variant &Grupo, bool Insere);
};

// "Família/Grupo" over KAVRO_FIN.GRUPO_CLIENTE (TF_FamiliaGrupo, shared with
// the supplier's links); changing the family clears the group typed before.
class TF_Entidade2_Cliente_Grupo : public TF_FamiliaGrupo
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_Grupo(QWidget *Owner = nullptr);

    // The list that opened the window (its grid follows each save).
    FamiliaGrupoCliente *Lista = nullptr;
    Query *qryGrupoCliente; // the link row
    DBEdit *dbegrupo;       // the group's field

    bool GravaGrupoCliente() { return GravaVinculo(); }
};
