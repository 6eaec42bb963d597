#pragma once

#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Query.h"
#include "platform/ui/Translation.h"

#include <functional>
#include <vector>

// Record windows: a list opens one record of its query here to create,
// change, view or delete it. A detail window only lays out its data-aware
// controls over the list's query (MainTable):
//
//   F_Banco->NovoRegistro(Q_Bancos);      // insert, show, save with "&Grava"
//   F_Banco->AlteraRegistro(Q_Bancos);    // edit (read-only without the update right)
//   F_Banco->ConsultaRegistro(Q_Bancos);  // view
//   F_Banco->ExcluiRegistro(Q_Bancos, true, ModalResult::Yes);
//
// Grava posts the row, applies MainTable's cached updates, runs OnCommit(0)
// and commits, all in one transaction; on any failure it rolls back, puts
// the row back in edit state with its cached changes intact and raises the
// error (the window stays open).
class TF_DetailGridBase : public TF_Global_Form
{
    Q_OBJECT
public:
    enum class Geracao { G2, G5 };
    TF_DetailGridBase(QWidget *Owner, Geracao geracao);

    Query *MainTable = nullptr;
    QWidget *FirstTabField = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Runs inside the save (0) and delete (1) transactions.
    std::function<void(int)> OnCommit;
    std::function<void()> OnCancel;

    SpeedButton *B_Novo;
    SpeedButton *B_Grava;
    SpeedButton *B_Sair;
    PopupMenu *PopupMenu1;
    MenuItem *Novo1;
    MenuItem *Grava1;
    MenuItem *Sair1;
    // For the window's child grids (no base handlers).
    PopupMenu *PopupMenu2;
    MenuItem *Adiciona1;
    MenuItem *Modifica1;
    MenuItem *Exclui1;

    void NovoRegistro(Query *MTable);
    void AlteraRegistro(Query *MTable);
    void ConsultaRegistro(Query *MTable);

    // The window only shows its record (ConsultaRegistro, or another window
    // showing a record read-only): it closes without the save question and
    // drops whatever its show handlers wrote into the record; its edits look
    // read-only and "Novo", "Grava" and the child grids' items are hidden or
    // off, and so is every button that may write (see MarcaSoLeitura). Set
    // before the showing; ConsultaRegistro sets it for its own.
    bool Visualizacao = false;
    // Shows the window modally as a view of the record its controls show.
    ModalResult MostraVisualizacao();

    virtual void Novo();
    void Altera();
    virtual void Grava();
    void Cancela();

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormActivate(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    virtual void B_NovoClick(QObject *Sender);
    virtual void B_GravaClick(QObject *Sender);
    void B_SairClick(QObject *Sender) override;
    // Runs the pending exit handler of the focused data-aware control before a save.
    void ExecutaOnExit();

    // The texts of the delete and close questions in the window's language.
    virtual QString TextoExcluir() const;
    virtual QString TextoGravar() const;

    // Controls switched off by the read-only opening (kept until the next NovoRegistro).
    int SavedObjectsCount() const { return int(savedObjects_.size()); }

protected:
    // Binds the window's data-aware controls that name no dataset of their
    // own (or the previous MainTable) to MainTable.
    void VinculaControles(Query *anterior);
    void ExcluiRegistroBase(Query *MTable, bool Pergunta, ModalResult Retorno);
    void LeDireitos();
    void RestauraObjetos();
    void TornaSomenteLeitura();
    void CancelaPendente();
    // The look of a view: nothing that could change the record stays active.
    void AplicaVisualizacao();
    void DesfazVisualizacao();

    Geracao geracao_;
    bool SaveObjectsNow = false;

private:
    struct SavedObject {
        QPointer<QObject> objeto;
        QString classe;
        bool enabled = true;
        bool readOnly = false;
    };
    std::vector<std::function<void()>> desfazVisualizacao_;
    bool showHandlerSaved_ = true;
    bool haveSaved_ = false;
    std::vector<SavedObject> savedObjects_;
};

// A button or edit of a record window that only reads (a history, a
// preview, a search text): a view keeps it as the window set it, where it
// makes every other edit read-only and hides every other button but "Sair".
void MarcaSoLeitura(QWidget *Controle);
bool SoLeitura(const QWidget *Controle);

// First generation: Portuguese messages; Novo and Grava may be overridden.
class TF_DetailGrid2 : public TF_DetailGridBase
{
    Q_OBJECT
public:
    explicit TF_DetailGrid2(QWidget *Owner = nullptr);
    void ExcluiRegistro(Query *MTable);
};

// Generation 5: translated; the record operations are the base's.
class TF_DetailGrid5 : public TF_DetailGridBase
{
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *Owner = nullptr);
    TranslationTable *siLang_F_DetailGrid5;

    void Novo() final;
    void Grava() final;
    // With Pergunta the question is asked and its answer replaces Retorno;
    // the row is deleted only on Yes.
    void ExcluiRegistro(Query *MTable, bool Pergunta = true, ModalResult Retorno = ModalResult::Yes);
    // The ascending marker sort of a title click.
    virtual void CliqueTitulo(DBGridColumn *Column);
    QString TextoExcluir() const override;
    QString TextoGravar() const override;
};

// A simple OK/cancel record window on any dataset, without transactions:
// modes 'N' new, 'A' change, 'C' view.
class TF_Detail_Grid : public Form
{
    Q_OBJECT
public:
    explicit TF_Detail_Grid(QWidget *Owner = nullptr);

    DataSet *MainTable = nullptr;
    QWidget *FirstTabField = nullptr;
    QChar operation;
    bool press_ok = false;

    ToolBarStrip *Panel_ToolBar;
    SpeedButton *B_OK;
    SpeedButton *B_Cancela;

    void NovoRegistro(DataSet *CurrentTable);
    void AlteraRegistro(DataSet *CurrentTable);
    void ConsultaRegistro(DataSet *CurrentTable);

    void FormActivate(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);

private:
    void abre(QChar modo, DataSet *tabela);
    void focaPrimeiro();
};

// Generation 7: tool bar and menus; saving belongs to the descendant's B_Grava handler.
class TCF_DetailGrid7 : public TCF_Global_Form7
{
    Q_OBJECT
public:
    explicit TCF_DetailGrid7(QWidget *Owner = nullptr);
    SpeedButton *B_Novo;
    SpeedButton *B_Grava;
    SpeedButton *B_Sair;
    PopupMenu *Detail_PopupMenu;
    MenuItem *Novo1;
    MenuItem *Grava1;
    MenuItem *Sair1;
    PopupMenu *Child_PopupMenu;
    MenuItem *Adiciona1;
    MenuItem *Modifica1;
    MenuItem *Exclui1;

    virtual void B_NovoClick(QObject *Sender);
    virtual void B_GravaClick(QObject *) {}
    void B_Novo2Click(QObject *Sender);
    void B_Grava2Click(QObject *Sender);
    void B_SairClick(QObject *Sender) override;
};
