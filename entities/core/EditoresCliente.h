#pragma once

// Small helpers of the customer window's sub-record editors.

#include "platform/db/DataSet.h"
#include "platform/db/Variant.h"

#include <QString>

class QWidget;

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

} // namespace EditoresCliente
