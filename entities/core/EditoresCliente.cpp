#include "entities/core/EditoresCliente.h"

#include "entities/core/U_Entidade2_Cliente.h"

#include "foundation/forms/Construtores.h"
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

BotoesLista BotoesDaLista(TF_Entidade2_Cliente &Janela, Panel *Pai, DBGrid *Grade, BotaoLista Adiciona,
                          BotaoLista Modifica, BotaoLista Exclui)
{
    using namespace Construtores;
    BotoesLista b;
    b.Barra = Barra(Pai);
    const auto botao = [&](BotaoLista d) {
        return Botao(b.Barra, QLatin1String(d.Nome), QString::fromUtf8(d.Legenda));
    };
    b.Adiciona = botao(Adiciona);
    b.Modifica = botao(Modifica);
    b.Exclui = botao(Exclui);
    Janela.AtalhosGrade(Grade, b.Adiciona, b.Modifica, b.Exclui);
    return b;
}

} // namespace EditoresCliente
