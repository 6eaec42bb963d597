#pragma once

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"

#include <QList>

class QRadioButton;

// The shared look-up dialogs. A window that needs a code from another table
// hands one of them a SELECT whose column aliases are the grid titles; the
// user finds and picks a row and the dialog returns one column of it (null
// when cancelled). Each is a single instance created by the library's
// start-up and freed by LibExit (foundation/shell/U_Biblioteca_Lista.cpp).
//
//   Variant codigo = TF_PesquisaGlobal5->Open(
//       "SELECT CODIGO, DESCRICAO FROM KAVRO.DEMO_INSTRUCAO", 1, 2, 1, pgWordSearch, "DESCRICAO");
//
// What the user types reaches the statement only as a text literal with its
// quotes doubled (or, in TF_PesquisaGlobal, as the bound :WordSearch); the
// column searched or sorted is always one of the result's own columns.

enum pgStyle { pgSingle, pgWordSearch };

// What the three dialogs share: the tool bar with OK and cancel, the query
// on Data_Base and its read-only grid, and the menu with F3, Enter and Esc.
class TF_PesquisaJanela : public Form
{
    Q_OBJECT
public:
    explicit TF_PesquisaJanela(QWidget *Owner = nullptr);

    ToolBarStrip *Panel_ToolBar;
    SpeedButton *B_OK;
    SpeedButton *B_Cancela;
    SpeedButton *B_Tabela;
    ::Query *Query;
    DBGrid *DBGrid1;
    PopupMenu *PopupMenu1;
    MenuItem *Pesquisar1;
    MenuItem *OK1;
    MenuItem *Cancela1;

    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);

protected:
    // The button the search menu item (F3) clicks.
    SpeedButton *BotaoPesquisa = nullptr;
    // The value of column `coluna` (0-based) of the current row.
    Variant ValorColuna(int coluna) const;
    // Shows the dialog; OK gives column `ResultField` (1-based) of the
    // current row, cancel null; the query is closed either way.
    Variant ExecutaPesquisa(int ResultField);
};

// The caller writes the whole statement into Query, with the parameter
// :WordSearch that the search box fills, and sets ResultField and WordSearch.
class TF_PesquisaGlobal_Class : public TF_PesquisaJanela
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal_Class(QWidget *Owner = nullptr);

    int ResultField = 1;
    bool WordSearch = false;
    // Every column of the last picked row, in column order.
    QList<Variant> Results;

    Panel *Panel1;
    Label *Label1;
    Edit *Word_Search;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    SpeedButton *B_Pesquisa;
    PopupMenu *PopupMenu2;
    MenuItem *Localizar1;

    Variant Open();
    Variant GetResults(int index) const;

    void FormShow(QObject *Sender) override;
    virtual void B_PesquisaClick(QObject *Sender);
    void DBGrid1TitleClick(DBGridColumn *Column);

private:
    void defineParametro();
};

// The search panel of the second and third dialogs and of the multi-select
// dialog: column, operator, value and the case buttons.
class TF_PesquisaColunas : public TF_PesquisaJanela
{
    Q_OBJECT
public:
    // `menuNoPainel`: the search menu (Enter) belongs to the whole search
    // panel, not only to the search box.
    TF_PesquisaColunas(QWidget *Owner, const QStringList &operadores, bool menuNoPainel = false);

    Panel *Panel1;
    ComboBox *ComboBox1;
    ComboBox *ComboBox2;
    Edit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    PopupMenu *PopupMenu2;
    MenuItem *Localizar1;

    // The ascending title sort between the markers.
    void DBGrid1TitleClick(DBGridColumn *Column);

protected:
    // Column list filled with the query's field names, defaults selected.
    void PreencheColunas(const QStringList &excluidas);
    void SelecionaPadroes(int DefaultField, int DefaultOperator);
    // `base` with the user's condition between the markers becomes the
    // query's SQL (the column is checked against the open query's fields).
    void AplicaCondicao(const QStringList &base);
    // Hourglass, condition, open; the rows found.
    int Pesquisa();
    // The search box (search panel in use, Tag 1) or the grid gets the focus.
    void FocoInicial(int Tag);
    // After a search: one row closes the dialog with it; several leave the
    // first current and end silently.
    void TrataLinhasEncontradas(int linhas);
};

class TF_PesquisaGlobal2_Class : public TF_PesquisaColunas
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2_Class(QWidget *Owner = nullptr);
    SpeedButton *B_Pesquisa;

    Variant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    virtual void B_PesquisaClick(QObject *Sender);
    void FormShow(QObject *Sender) override;
};

class TF_PesquisaGlobal5_Class : public TF_PesquisaColunas
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5_Class(QWidget *Owner = nullptr);
    SpeedButton *B_Localiza;
    int Tag = 0; // 1 while the search panel is in use

    Variant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 const QString &OrderField = {});
    // One row found: the dialog closes with it; several: the first is current.
    virtual void B_LocalizaClick(QObject *Sender);
    void FormShow(QObject *Sender) override;
};

extern TF_PesquisaGlobal_Class *TF_PesquisaGlobal;
extern TF_PesquisaGlobal2_Class *TF_PesquisaGlobal2;
extern TF_PesquisaGlobal5_Class *TF_PesquisaGlobal5;

// The toggling title sort of a grid over a query (ascending, then descending
// on the same column): windows attach it to their grids' title click. A
// statement the server refuses shows "Erro no filtro!" and the old one is
// opened again.
void AlternaOrdemGrid(DBGrid *Grid, DBGridColumn *Column);
