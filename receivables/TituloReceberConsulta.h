#pragma once

// How the receivables list query is composed before each opening, without
// windows: the blocks that the status boxes, the key, the user, the company
// and the search switch on, the search fields, the status boxes that may not
// all be unchecked, and the sort written into the text.

#include "foundation/PesquisaLista.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// Every optional block of the list query: status, user, company, and the
// search blocks "CRITERIO-00" to "-19".
const QStringList &BlocosTituloReceber();

// What chooses the blocks of an opening.
struct FiltroTituloReceber {
    QString Aberto, Liquidado, Vencido; // 'S' or 'N'
    double Chave = 0;
    double Empresa = 0;
    // The user has no employee row that lets him see every title.
    bool SomenteTitulosDoUsuario = false;
    // The search field's item (0 to 19); -1 without search text.
    int ItemPesquisa = -1;
};

// The blocks switched on: U, E, then the key's block or the status blocks,
// then the search block.
QStringList BlocosAtivos(const FiltroTituloReceber &F);

// The search fields of ComboBox1, in item order.
const std::vector<CampoPesquisa> &CamposPesquisaReceber();
// The operators a field offers: every one for a text, comparisons for a
// number or a date.
const QStringList &OperadoresDoCampo(int Item);

// The three status boxes after a click: when the click left them all
// unchecked, "Liquidados" comes back for a click on "Abertos", else "Abertos".
struct CaixasSituacao {
    bool Abertos, Liquidados, Vencidos;
};
enum class CaixaClicada { Abertos, Liquidados, Vencidos };
CaixasSituacao CorrigeCaixasSituacao(CaixasSituacao C, CaixaClicada Clicada);

// One sorted grid column.
struct ColunaOrdenada {
    QString Campo;
    bool Descendente = false;
};
// "CAMPO ASC" or "CAMPO DESC " for each, joined by ",".
QString ListaOrdenacao(const QList<ColunaOrdenada> &Colunas);
// The list text with the sort: a text without the marker line loses what
// follows its first "ORDER BY" and gets an empty line and the marker; a list
// given replaces the marker by " ORDER BY " and the list.
QString AplicaOrdenacao(const QString &Sql, const QString &Lista);
