#pragma once

// The builders every detail window lays out its fields with: one line per
// field, button bar or child register.
//
//     using namespace Construtores;
//     Panel *geral = Grupo(TabSheet1, "Geral");
//     Campo(geral, "DBEdit_Nome", "Nome", "NOME");
//     Codigo(geral, "DBEdit_Banco", "Banco", "CODIGO_BANCO", "NOME_BANCO");
//     Marca(geral, "DBCheckBox_Ativo", "Ativo", "ATIVO");
//     Q_Dias = Consulta(this, "Q_Dias", Sql::Dias, Sql::TabelaDias);
//     QWidget *barra = Barra(geral);
//     B_Adiciona = Botao(barra, "B_Adiciona", "Adiciona");
//
// Data controls are made with their column and no dataset: the detail bases
// bind them to the record at each opening. Components keep the product's
// names (objectName), so translations, tests and look-ups find them.

#include "foundation/RegistroSQL.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"

#include <QKeySequence>
#include <QList>

#include <functional>

class DBGrid;
class DBGridColumn;
class QRadioButton;
class Form;
class PopupMenu;
class Query;

namespace Construtores {

// Widgets side by side in one row, left-aligned (they are moved into it).
QWidget *Linha(QWidget *Pai, const QList<QWidget *> &Itens);

// A data control of a column with its caption, as a row of the panel: a
// DBEdit, or any data control made as (parent, name, dataset, column), such
// as Campo<DBDateEdit>, Campo<DBCurrencyEdit> or Campo<DBMemo>.
template <class Controle = DBEdit>
Controle *Campo(Panel *Pai, const QString &Nome, const QString &Rotulo, const QString &Coluna)
{
    auto *c = new Controle(Pai, Nome, nullptr, Coluna);
    Pai->AddRow(Rotulo, c);
    return c;
}

// A code edit and, beside it, the read-only description of another column
// (named Nome + "_Descricao", out of the Tab order), as a row of the panel.
DBEdit *Codigo(Panel *Pai, const QString &Nome, const QString &Rotulo, const QString &Coluna,
               const QString &ColunaDescricao);

// A check box of a column holding "1" (ticked) or "0", or the two values
// given: Caixa only makes it (for a Linha), Marca also adds it as a row of
// the panel.
DBCheckBox *Caixa(QWidget *Pai, const QString &Nome, const QString &Rotulo, const QString &Coluna,
                  const QString &Marcado = QStringLiteral("1"), const QString &Desmarcado = QStringLiteral("0"));
DBCheckBox *Marca(Panel *Pai, const QString &Nome, const QString &Rotulo, const QString &Coluna,
                  const QString &Marcado = QStringLiteral("1"), const QString &Desmarcado = QStringLiteral("0"));

// A titled frame added as a row of the panel; returns the panel inside it,
// whose parent is the frame.
Panel *Grupo(Panel *Pai, const QString &Titulo);

// A row of buttons added to the panel, and a button put at its end.
QWidget *Barra(Panel *Pai);
SpeedButton *Botao(QWidget *Barra, const QString &Nome, const QString &Rotulo, const QString &Dica = {});

// A child register: a query on the library's database (Data_Base) owned by
// Dono, with cached updates through the statements of its table.
Query *Consulta(QObject *Dono, const QString &Nome, const QString &Sql, const TabelaGravada &Tabela);

// F3 in a look-up field presses its search button while that is enabled
// (and, with SoVisivel, while it shows).
void LigaTeclaF3(QWidget *Campo, SpeedButton *Botao, bool SoVisivel = false);

// The search button ("...") of a field in a row (Codigo, Linha): placed
// right after the field, named after it with "_Pesquisa", pressed by F3 in
// the field. nullptr when the field is not in a row.
SpeedButton *BotaoDePesquisa(QWidget *Campo);

// Grid events the windows' grids answer beyond what DBGrid offers:
// - AoMudarColuna: the current cell moved to another column (the column left
//   and the one entered; either may be null);
// - TeclaDaGrade: a key pressed while the grid (or its cell editor) has the
//   focus;
// - AoDigitarNaGrade: a character typed in the grid's cells (not in an open
//   cell editor), before the grid takes it;
// - AoSair (any control): the focus left the control and its children for
//   another control of the same window.
// Each handler runs as an event handler (exceptions to the application's handler).
void AoMudarColuna(DBGrid *Grade, std::function<void(DBGridColumn *Saiu, DBGridColumn *Entrou)> Tratador);
void TeclaDaGrade(DBGrid *Grade, const QKeySequence &Tecla, std::function<void()> Tratador);
void AoDigitarNaGrade(DBGrid *Grade, std::function<void()> Tratador);
void AoSair(QWidget *Controle, std::function<void()> Tratador);

// A memo that takes at most `Maximo` characters (what is typed or pasted
// beyond is cut, the cursor at the end).
void LimitaTexto(QPlainTextEdit *Memo, int Maximo);

// A child grid's menu: its shortcuts act while the grid has the focus, a
// right click on the grid shows it.
void MenuDaGrade(Form *Janela, PopupMenu *Menu, DBGrid *Grade);

// The search rows of a list window, each a row of the panel under the product's
// component names: the field box "ComboBox1" with the search fields, the
// operator box "ComboBox2", the text "Word_Search" and the case options
// "RadioMaiuscula" (chosen), "RadioMinuscula" and "RadioIdentico", whose
// captions (their accelerators) each list gives, as it may give the
// captions of the three rows (default "Campo", "Operador", "Pesquisa").
struct ControlesPesquisa
{
    ComboBox *Campo;
    ComboBox *Operador;
    Edit *Texto;
    QRadioButton *Maiusculas;
    QRadioButton *Minusculas;
    QRadioButton *Identico;
};
ControlesPesquisa PainelPesquisa(Panel *Pai, const QStringList &Campos, const QStringList &Operadores,
                                 const QString &RotuloMinusculas, const QString &RotuloIdentico,
                                 const QStringList &RotulosLinhas = {});

} // namespace Construtores
