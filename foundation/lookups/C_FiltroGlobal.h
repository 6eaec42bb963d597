#pragma once

#include <QHash>

#include "foundation/lookups/ParametrosConsulta.h"

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"

// The filter dialogs of the list windows. Both prove every new statement on
// a throw-away query before the list sees it, and keep the list's parameter
// values.
//
// TF_FiltroGlobal is an expression builder: the user writes a condition
// with the help of the operator buttons; it is placed, in parentheses, in
// the WHERE clause of the list's initial SELECT taken as derived table X,
// and a condition that could leave that clause (unbalanced parentheses, a
// statement separator or a comment), call what is not a plain read (a
// function of the row written as an attribute, "X.row_to_json", too), lock
// rows or recurse is refused. The proof counts the statement's rows, so the
// condition runs on every row, under the time limit of a free condition
// (LimitaCondicaoLivre), which the list's query then keeps.
// TF_FiltroGlobal2 is a criteria grid whose rows become the lines between
// the list's marker lines ("... 1 = 0" proves them); every value is written
// as a literal with its quotes doubled and every column must be one of the
// list's.

// A query that carries a clerk's own condition runs at most the seconds of
// the deployment setting VALTRINO_FILTER_TIMEOUT_S (10 when unset), each of
// its sorts and hashes within 2 MB of the server's memory, and a run past
// either ends with the product's message; `limita` false lifts both (the
// list back to its own statement).
void LimitaCondicaoLivre(Query &q, bool limita = true);
// Refuses the names a condition writes after a point (VerificaCondicaoLivre)
// that the server would take for a function of the row.
void RecusaFuncaoPorAtributo(Database &base, const QStringList &nomes);

class TF_FiltroGlobal_Class : public Form
{
    Q_OBJECT
public:
    explicit TF_FiltroGlobal_Class(QWidget *Owner = nullptr);

    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;
    int ParametersCount = 0;
    ParametrosSalvos ParametersValues;
    QString ResultCommand;
    // The caption the list's grid gives a column (by the column's name, upper
    // case): the dialog's lists show it in place of the column's name.
    QHash<QString, QString> Legendas;
    // Only the columns with a caption are offered.
    bool SomenteColunasComLegenda = false;

    ToolBarStrip *Panel_ToolBar;
    SpeedButton *B_OK;
    SpeedButton *B_Cancela;
    PageControl *PageControl1;
    Memo *MemoWhere;
    ListBox *ListFieldWhere;
    ListBox *ListFieldOrder;
    ListBox *ListFieldOrderSelect;
    CheckBox *ckDesc;
    ::Query *Query1;

    // The new statement: at once with Oculto, else after the window closed
    // with OK; the list's current SQL text after cancel.
    QString Filtro(::Query *MainTable, bool Oculto);

    // The chosen sort entries as comma text ("NOME,\"DATA desc\"").
    QString OrdemCommaText() const;
    void SetOrdemCommaText(const QString &Texto);

    QString Expressao(const QString &titulo, const QString &operador);
    QString ExpressaoLike(int opcao);
    QString FormataValor(const QString &Valor);

    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);
    void B_PeriodoClick(QObject *Sender);
    void B_AdicionaClick(QObject *Sender);
    void B_RemoveClick(QObject *Sender);
    void B_LimparClick(QObject *Sender);
    void B_RestaurarClick(QObject *Sender);
    // Appends to the end of the condition.
    void Acrescenta(const QString &Texto);
    // The button of the criteria page whose caption is `legenda` ("=", "E" ...).
    SpeedButton *BotaoOperador(const QString &legenda) const;

private:
    ::Query *MTable = nullptr;
    QString StrWhere;
    // The column selected in ListFieldWhere; null when none is.
    Field *campoSelecionado() const;
    // A list entry for the column `nome` (a sort entry may end in " desc"):
    // it shows the column's caption and keeps the name.
    void acrescentaColuna(ListBox *Lista, const QString &nome);
    QList<SpeedButton *> botoes_;
};

class TF_FiltroGlobal2_Class : public Form
{
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2_Class(QWidget *Owner = nullptr);

    // The criteria rows: CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2; kept in
    // memory only.
    MemTable *Q_Criterio;
    bool OK = false;
    ::Query *QryTeste;
    // The captions of the list's columns (as TF_FiltroGlobal_Class::Legendas):
    // "Campo" offers them, the criterion keeps the column's name.
    QHash<QString, QString> Legendas;
    // Only the columns with a caption are offered (a list whose query also
    // holds keys and codes no window shows).
    bool SomenteColunasComLegenda = false;

    ToolBarStrip *Panel_ToolBar;
    SpeedButton *B_OK;
    SpeedButton *B_Cancela;
    DBGrid *DBCtrlGrid1;
    DBComboBox *CB_Conector;
    DBComboBox *CB_Campo;
    DBComboBox *CB_Operador;
    DBEdit *E_Valor1;
    DBEdit *E_Valor2;
    SpeedButton *B_Insere;
    SpeedButton *B_Exclui;

    // Shows the window; on OK rewrites, proves and re-opens MTable and sets OK.
    void Filtro(::Query *MTable);

    // A criteria table with the five columns (the list bases keep one too).
    static void CriaTabelaCriterios(MemTable &Tabela);

private:
    void atualizaEdicaoValores();
    QString CampoDefault;
    ParametrosSalvos ParametersValues;
};

// Copies every row of Origem into Destino, emptied first.
void CopiaCriterios(DataSet &Destino, DataSet &Origem);
