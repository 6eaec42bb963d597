#pragma once

// The record windows of the supplier's lists: one family/group link
// ("Família/Grupo"), one supplied material ("Material"), the dialog that
// links many families and groups at once ("Família / Grupo") and one account
// by purchase-invoice category ("Conta Categoria"). Each works
// on its own query and stores into the transaction the entity window holds
// open (behind a savepoint: a refused store undoes only itself).

#include "entities/core/JanelaFamiliaGrupo.h"

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_Global_Form.h"

#include "platform/ui/DBControls.h"

class ContasCategoriaFornecedor;
class FornecimentoFornecedor;

// "Família/Grupo" over KAVRO_MAT.GRUPO_FORNECEDOR (the window is the
// customer's, TF_FamiliaGrupo, on the supplier's links).
class TF_Entidade2_Fornecedor_Grupo : public TF_FamiliaGrupo
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Fornecedor_Grupo(QWidget *Owner = nullptr);

    Query *qryGrupoFornecedor; // the link row
    FornecimentoFornecedor *Lista = nullptr;

    bool GravaGrupo() { return GravaVinculo(); }
};

class TF_Entidade2_Fornecedor_Material : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Fornecedor_Material(QWidget *Owner = nullptr);

    Query *qryFornecimento;
    Query *Q_Unidade;
    DBEdit *dbeMaterial;
    SpeedButton *sbPesquisaMaterial;
    DBEdit *dbeCodigoFornecedor; // "Código Material no Fornecedor"
    FornecimentoFornecedor *Lista = nullptr;
    // The material is fixed (a change of an existing row).
    bool Modifica = false;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void B_GravaClick(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    void PreparaDetalhe(const Variant &CFornec, const Variant &CFamilia, const Variant &CGrupo, const Variant &CMaterial,
                        bool Insere);
    void sbPesquisaMaterialClick();
    // The material's name; an empty supplier's code takes the material's.
    void dbeMaterialExit();
    bool GravaMaterial();

private:
    Variant fornecedor_, familia_, grupo_;
};

class TF_Entidade2_Fornecedor_Grupo_Adiciona : public TFilter5
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Fornecedor_Grupo_Adiciona(QWidget *Owner = nullptr);

    Edit *neditFamilia;
    Label *lbFamilia;
    SpeedButton *sbPesquisaFamilia;
    Edit *neditGrupo;
    Label *lbGrupo;
    SpeedButton *sbPesquisaGrupo;
    // The supplier the groups are linked to.
    Variant Fornecedor;

    void FormShow(QObject *Sender) override;
    void SpeedButton2Click(QObject *Sender) override;
    void neditFamiliaChange();
    void neditFamiliaExit();
    void neditGrupoExit();
    void sbPesquisaFamiliaClick();
    void sbPesquisaGrupoClick();
    // Links the active groups not linked yet: family 0 every family, group 0
    // every group of the family; inside the caller's transaction.
    static void Incluir(qint64 codigo_familia, const Variant &codigo_fornecedor, qint64 codigo_grupo);

private:
    qint64 familia() const;
    qint64 grupo() const;
    void HabilitaGrupo(bool Habilita);
};

class TF_Entidade2_Fornecedor_Conta_Categoria : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Fornecedor_Conta_Categoria(QWidget *Owner = nullptr);

    Query *qryContaCategoria;
    DBEdit *dbeEmpresa, *dbeCategoria, *dbeConta, *dbeHistorico;
    ContasCategoriaFornecedor *Lista = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void B_GravaClick(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    void PreparaDetalhe(const Variant &CFornec, const Variant &CSequencial, bool Insere);
    // The checks of the row, in their order (history, account, company, category).
    void qryContaCategoriaBeforePost();
    // The account's description, or "Não foi localizado conta contábil para empresa, …".
    void dbeContaExit();
    bool GravaContaCategoria();

private:
    // The company the account is checked against: the row's, else the current one.
    Variant Empresa() const;
    Variant fornecedor_;
};
