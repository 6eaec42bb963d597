#include "entities/core/EditoresCliente.h"

#include "foundation/lookups/C_PesquisaGlobal.h"

#include <QPalette>
#include <QWidget>

namespace EditoresCliente {

Variant PesquisaGlobal(const QString &Sql, int Resultado)
{
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(Sql);
    TF_PesquisaGlobal->ResultField = Resultado;
    TF_PesquisaGlobal->WordSearch = true;
    return TF_PesquisaGlobal->Open();
}

void PintaHabilitado(QWidget *Controle, bool Habilitado)
{
    QPalette p = Controle->palette();
    p.setColor(QPalette::Base, Habilitado ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    Controle->setPalette(p);
}

} // namespace EditoresCliente
