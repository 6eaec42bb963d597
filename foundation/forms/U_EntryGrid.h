#pragma once

#include "foundation/forms/U_Global_Form.h"

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Translation.h"

class TF_FiltroGlobal2_Class;

// Record lists: a grid over one query with the tool bar to create, change,
// delete, filter, print and close. A list window assigns MainTable (and its
// grid), gives "&Novo", "&Altera" and "&Exclui" their handlers (normally
// opening its detail window) and calls the base handlers first:
//
//   void TF_Bancos::B_AlteraClick(QObject *Sender)
//   {
//       TF_EntryGrid5::B_AlteraClick(Sender);
//       F_Banco->AlteraRegistro(MainTable);
//   }
//
// Rights are read at every showing: no insert right disables "&Novo", no
// delete right "&Exclui", and without the update right the change button
// reads "&Visualiza" and the detail window opens read-only.
class TF_EntryGridBase : public TF_Global_Form
{
    Q_OBJECT
public:
    explicit TF_EntryGridBase(QWidget *Owner);

    Query *MainTable = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    DBGrid *Grid = nullptr;
    QString Log_Kavro;

    SpeedButton *B_Novo;
    SpeedButton *B_Altera;
    SpeedButton *B_Exclui;
    SpeedButton *B_Filtro;
    SpeedButton *B_Print;
    SpeedButton *B_Sair;
    PopupMenu *PopupMenu1;
    MenuItem *Novo1;
    MenuItem *Altera1;
    MenuItem *Exclui1;
    MenuItem *Filtro1;
    MenuItem *Imprime1;
    MenuItem *Sair1;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    virtual void B_NovoClick(QObject *Sender);
    virtual void B_AlteraClick(QObject *Sender);
    virtual void B_ExcluiClick(QObject *Sender);
    virtual void B_FiltroClick(QObject *Sender);
    // The listing of the grid's columns, previewed (nothing without Grid).
    virtual void B_PrintClick(QObject *Sender);

    // The captions the filter dialog offers the list's columns by (column
    // name in upper case -> caption) and whether it offers only those.
    struct LegendasFiltro {
        QHash<QString, QString> Legendas;
        bool SomenteColunasComLegenda = false;
    };

protected:
    void LeDireitos();
    // The filter dialog's captions of Dados: its grid's, then what the list
    // adds in PreparaFiltro.
    LegendasFiltro LegendasDoFiltro(const DataSet *Dados);
    // Before the filter dialog shows, with the grid's captions of the
    // columns given: a list may name more of its columns (those its detail
    // window shows, AcrescentaLegendasDoDetalhe) or offer only the named ones.
    virtual void PreparaFiltro(LegendasFiltro &) {}
    // Generation and title prefix of the printed listing.
    virtual std::pair<int, QString> Listagem() const = 0;
    // Menu items take the enabled state of their buttons.
    void SincronizaMenu();
};

// First generation (Portuguese only).
class TF_EntryGrid2 : public TF_EntryGridBase
{
    Q_OBJECT
public:
    explicit TF_EntryGrid2(QWidget *Owner = nullptr);

    Query *MainTableFiltro = nullptr;
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    MenuItem *Permissoes1;

    void FormShow(QObject *Sender) override;
    // The expression filter (TF_FiltroGlobal) on MainTableFiltro, starting
    // from SQL_INICIAL_Filtro with the remembered condition and sort.
    void B_FiltroClick(QObject *Sender) override;
    // The same filter without a window, with Condicao as extra condition; a
    // statement the server refuses is told and ends with the silent Abort.
    void AplicaFiltro(const QString &Condicao);

    // Title sort with direction toggle; grids attach it to their title click.
    virtual void OnCliqueTitulo(DBGridColumn *Column);
    // Makes the current row show what the database holds now; pChaveUnica
    // names a unique key column of the list.
    void AtualizaValueFields(const QString &pChaveUnica);

    void SetMaintableFiltro(Query *Query) { MainTableFiltro = Query; }

protected:
    std::pair<int, QString> Listagem() const override { return {1, QStringLiteral("Listagem ")}; }
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }

private:
    void filtra(bool Oculto, const QString &CondicaoExtra);
};

// Generation 5 (translated; the button states follow the list's rows).
class TF_EntryGrid5 : public TF_EntryGridBase
{
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget *Owner = nullptr);

    SpeedButton *B_Localiza;
    SpeedButton *B_Pesquisa_Principal;
    TranslationTable *siLang_F_EntryGrid5;

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    virtual void B_LocalizaClick(QObject *Sender);
    // The criteria-grid filter (TF_FiltroGlobal2) on MainTable; it starts
    // with the criteria of the last successful filter of this showing.
    void B_FiltroClick(QObject *Sender) override;
    // The criteria of the last successful filter (dropped when the window closes).
    MemTable *Q_Criterio_Filtro2;
    // The ascending marker sort; the WHERE marker is added only when the SQL holds none.
    virtual void CliqueTitulo(DBGridColumn *Column);
    // The title sort of a grid whose titles show their order: the focused
    // column, descending when it shows ascending, else ascending.
    virtual void CliqueTituloCxGrid(DBGrid *pGrid, DBGridColumn *Column);
    void Ativa_Desativa_Botoes();

    // Gives MainTable the list's query; its open, post and delete events
    // then keep the buttons in step.
    void SetMainTable(Query *Query);

protected:
    std::pair<int, QString> Listagem() const override
    {
        return {5, siLang_F_EntryGrid5->GetText(QStringLiteral("IDS_0"))};
    }
};

// The ascending title sort of the first-generation lists (attached to a
// grid's title click): wraps the SQL once, then replaces its ORDER BY.
void OrdenaGridPorColuna(DBGrid *Grid, DBGridColumn *Column);

// The captions the grids of `Janela` over `Dados` give their columns (column
// name in upper case -> caption), as the filter dialog shows the columns.
QHash<QString, QString> LegendasDasColunas(const QWidget *Janela, const DataSet *Dados);
// The captions the detail window's controls show added to a list's filter
// (the list's own captions first), which then offers only named columns:
// the keys and codes no window shows stay out.
void AcrescentaLegendasDoDetalhe(TF_EntryGridBase::LegendasFiltro &Filtro, const QWidget *Detalhe);
