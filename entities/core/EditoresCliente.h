#pragma once

// Small helpers of the customer window's sub-record editors.

#include "platform/db/DataSet.h"
#include "platform/db/Variant.h"

#include <QString>

#include <functional>

class DBGrid;
class DBGridColumn;
class Panel;
class QWidget;
class SpeedButton;
class TF_Entidade2_Cliente;

namespace EditoresCliente {

inline bool Editando(const DataSet *q)
{
    return q && (q->State() == DataSetState::Edit || q->State() == DataSetState::Insert);
}
// Puts the row in edit when it is in neither edit nor insert.
inline void EmEdicao(DataSet *q)
{
    if (!Editando(q))
        q->Edit();
}
// The shared look-up dialog with word search: the chosen row's column
// (1-based), null when none was chosen.
Variant PesquisaGlobal(const QString &Sql, int Resultado);
// A control's background: window colour when enabled, button face when not.
void PintaHabilitado(QWidget *Controle, bool Habilitado);

// The buttons of a list under its grid ("Adiciona", "Modifica", "Exclui",
// or the captions given), with the grid's shortcuts of the customer window.
struct BotoesLista {
    SpeedButton *Adiciona;
    SpeedButton *Modifica;
    SpeedButton *Exclui;
    QWidget *Barra;
};
struct BotaoLista {
    const char *Nome;
    const char *Legenda;
};
BotoesLista BotoesDaLista(TF_Entidade2_Cliente &Janela, Panel *Pai, DBGrid *Grade, BotaoLista Adiciona,
                          BotaoLista Modifica, BotaoLista Exclui);

// A grid edited in place: leaving a cell for another column runs
// SaiDaColuna with the column left, and F3 in the grid runs TeclaF3; their
// refusals end there (a silent stop, or the error shown).
void EdicaoNaGrade(QWidget *Janela, DBGrid *Grade, std::function<void(DBGridColumn *)> SaiDaColuna,
                   std::function<void()> TeclaF3);

} // namespace EditoresCliente
