/*
 * Runs the shared look-up dialog, paints control backgrounds, builds a list's button bar and wires
 * a grid for editing in place. The functions keep no state of their own, but the look-up goes
 * through one global dialog, so each call sets the query, result column and search mode again
 * before opening it.
 */
#include "entities/core/EditoresCliente.h"

#include "entities/core/U_Entidade2_Cliente.h"

#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"

#include <QItemSelectionModel>
#include <QPalette>
#include <QShortcut>
#include <QTableView>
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

void EdicaoNaGrade(QWidget *Janela, DBGrid *Grade, std::function<void(DBGridColumn *)> SaiDaColuna,
                   std::function<void()> TeclaF3)
{
    // Both handlers below run from Qt signals, where an exception must not escape. Abort ends the
    // step silently; other standard exceptions are shown.
    const auto semExcecao = [Janela](const std::function<void()> &Passo) {
        try {
            Passo();
        } catch (const Abort &) {
        } catch (const std::exception &e) {
            Application::HandleException(Janela, e);
        }
    };
    // Needs the grid's model already set: a Qt view has no selection model before that, and a
    // later setModel replaces it.
    QObject::connect(Grade->View()->selectionModel(), &QItemSelectionModel::currentChanged, Grade,
                     [=](const QModelIndex &atual, const QModelIndex &anterior) {
                         // Going from row 2 to row 5 in the same column runs nothing, nor does the
                         // first move, which has no previous cell.
                         if (anterior.isValid() && atual.column() != anterior.column())
                             semExcecao([&] { SaiDaColuna(Grade->Model()->ColumnAt(anterior.column())); });
                     });
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), Grade);
    // Keeps F3 to this grid and its children, so another grid of the window can have its own.
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f3, &QShortcut::activated, Grade, [=] { semExcecao(TeclaF3); });
}

} // namespace EditoresCliente
