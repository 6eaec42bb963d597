/*
 * Builds the controls, queries and event hooks of the detail windows. Most layout builders create
 * a control under the given panel, add it as a row and return it for further wiring; data controls
 * and queries are made here but not bound or opened. Linha supplies the horizontal row that
 * BotaoDePesquisa later looks for to place its button. The grid and focus hooks pass their
 * handlers through Application::RunHandler, and their filters and connections belong to the
 * control they watch.
 */
#include "foundation/forms/Construtores.h"

#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTextCursor>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Event filter that turns F3 in a field into a click on its button. The field owns the filter, but
// the button is held as a plain pointer, so it must live as long as the field can receive keys.
class TeclaF3 : public QObject
{
public:
    TeclaF3(QObject *dono, SpeedButton *botao, bool soVisivel) : QObject(dono), botao_(botao), soVisivel_(soVisivel) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != Qt::Key_F3)
            return false;
        // isVisibleTo the window is false when the button or a container between it and the window
        // is hidden, such as a tab page that is not in front.
        if (botao_->isEnabled() && (!soVisivel_ || botao_->isVisibleTo(botao_->window())))
            botao_->click();
        // F3 is consumed even when the button could not be pressed, so it never reaches the field.
        return true;
    }

private:
    SpeedButton *botao_;
    bool soVisivel_;
};

class Digitacao : public QObject
{
public:
    Digitacao(QObject *dono, std::function<void()> tratador) : QObject(dono), tratador_(std::move(tratador)) {}

protected:
    bool eventFilter(QObject *alvo, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(e);
            // Arrows and function keys carry no text, and Enter or Tab carry a control character,
            // so none of them count as typing. Ctrl+C is excluded by its modifier, while Shift+A
            // gives "A" and passes.
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                Application::RunHandler(alvo, tratador_);
        }
        // The key is never consumed: the handler runs first, then the grid handles the key as
        // usual.
        return false;
    }

private:
    std::function<void()> tratador_;
};
} // namespace

namespace Construtores {

QWidget *Linha(QWidget *Pai, const QList<QWidget *> &Itens)
{
    auto *w = new QWidget(Pai);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *i : Itens) {
        // The items leave their former parent for the row, so afterwards a field's parentWidget()
        // is the row, which BotaoDePesquisa relies on.
        i->setParent(w);
        l->addWidget(i);
    }
    // The trailing stretch takes the spare width and keeps the items to the left.
    l->addStretch();
    return w;
}

DBEdit *Codigo(Panel *Pai, const QString &Nome, const QString &Rotulo, const QString &Coluna,
               const QString &ColunaDescricao)
{
    auto *e = new DBEdit(Pai, Nome, nullptr, Coluna);
    // "DBEdit_Banco" gets a companion named "DBEdit_Banco_Descricao". Only the code edit is
    // returned, so the description is reached by that name.
    auto *d = new DBEdit(Pai, Nome + QStringLiteral("_Descricao"), nullptr, ColunaDescricao);
    d->SetReadOnly(true);
    d->setFocusPolicy(Qt::NoFocus);
    d->setMinimumWidth(260);
    e->setMaximumWidth(110);
    Pai->AddRow(Rotulo, Linha(Pai, {e, d}));
    return e;
}

DBCheckBox *Caixa(QWidget *Pai, const QString &Nome, const QString &Rotulo, const QString &Coluna,
                  const QString &Marcado, const QString &Desmarcado)
{
    return new DBCheckBox(Pai, Nome, Rotulo, nullptr, Coluna, Marcado, Desmarcado);
}

DBCheckBox *Marca(Panel *Pai, const QString &Nome, const QString &Rotulo, const QString &Coluna,
                  const QString &Marcado, const QString &Desmarcado)
{
    DBCheckBox *c = Caixa(Pai, Nome, Rotulo, Coluna, Marcado, Desmarcado);
    Pai->AddRow(c);
    return c;
}

Panel *Grupo(Panel *Pai, const QString &Titulo)
{
    auto *caixa = new QGroupBox(Titulo, Pai);
    auto *l = new QVBoxLayout(caixa);
    auto *p = new Panel(caixa);
    l->addWidget(p);
    Pai->AddRow(caixa);
    return p;
}

QWidget *Barra(Panel *Pai)
{
    auto *barra = new QWidget(Pai);
    // Botao adds to this layout through Barra->layout(), so a widget handed to Botao must already
    // have one.
    new QHBoxLayout(barra);
    Pai->AddRow(barra);
    return barra;
}

SpeedButton *Botao(QWidget *Barra, const QString &Nome, const QString &Rotulo, const QString &Dica)
{
    auto *b = new SpeedButton(Barra, Nome, Rotulo, Dica);
    Barra->layout()->addWidget(b);
    return b;
}

// The query is returned unopened, with its update statements built from the table description.
// Edits stay cached until the caller applies them.
Query *Consulta(QObject *Dono, const QString &Nome, const QString &Sql, const TabelaGravada &Tabela)
{
    auto *q = new Query(QStringLiteral("Data_Base"), Dono);
    q->setObjectName(Nome);
    q->SQL.SetText(Sql);
    auto *upd = new UpdateSQL;
    ComandosDaTabela(Tabela).Aplica(*upd);
    q->SetUpdateObject(upd);
    q->SetCachedUpdates(true);
    // The update object is freed here along with the query. QObject emits destroyed from its base
    // destructor, after the query's own destructor has run, so the query can still use the object
    // while it shuts down.
    QObject::connect(q, &QObject::destroyed, [upd] { delete upd; });
    return q;
}

void LigaTeclaF3(QWidget *Campo, SpeedButton *Botao, bool SoVisivel)
{
    Campo->installEventFilter(new TeclaF3(Campo, Botao, SoVisivel));
}

SpeedButton *BotaoDePesquisa(QWidget *Campo)
{
    // The field must have a parent widget. Any layout other than a horizontal one gives nullptr,
    // which callers must check before wiring the button.
    auto *linha = qobject_cast<QHBoxLayout *>(Campo->parentWidget()->layout());
    if (!linha)
        return nullptr;
    auto *botao = new SpeedButton(Campo->parentWidget(), Campo->objectName() + QStringLiteral("_Pesquisa"),
                                  QStringLiteral("..."));
    // In a Codigo row the edit is at 0 and the description at 1; the button goes in at 1 and the
    // description moves to 2.
    linha->insertWidget(linha->indexOf(Campo) + 1, botao);
    LigaTeclaF3(Campo, botao);
    return botao;
}

void MenuDaGrade(Form *Janela, PopupMenu *Menu, DBGrid *Grade)
{
    Janela->RegisterMenu(Menu, Grade);
    QTableView *vista = Grade->View();
    vista->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the signal's point is in viewport coordinates, so mapping it from the view
    // itself would shift the menu by the size of the headers.
    QObject::connect(vista, &QWidget::customContextMenuRequested, Menu,
                     [Menu, vista](const QPoint &p) { Menu->Popup(vista->viewport()->mapToGlobal(p)); });
}

void AoMudarColuna(DBGrid *Grade, std::function<void(DBGridColumn *Saiu, DBGridColumn *Entrou)> Tratador)
{
    // Connects to the selection model the view has now. The grid must already have its model, and
    // a model set later brings a new selection model that this connection does not follow.
    QObject::connect(Grade->View()->selectionModel(), &QItemSelectionModel::currentChanged, Grade,
                     [Grade, Tratador](const QModelIndex &atual, const QModelIndex &anterior) {
                         // Moving from row 2 to row 5 within one column is ignored. With no
                         // previous cell the test fails and the handler gets a null column left.
                         if (anterior.isValid() && atual.isValid() && atual.column() == anterior.column())
                             return;
                         DBGridColumn *saiu = anterior.isValid() ? Grade->Model()->ColumnAt(anterior.column()) : nullptr;
                         DBGridColumn *entrou = atual.isValid() ? Grade->Model()->ColumnAt(atual.column()) : nullptr;
                         Application::RunHandler(Grade, [&] { Tratador(saiu, entrou); });
                     });
}

void TeclaDaGrade(DBGrid *Grade, const QKeySequence &Tecla, std::function<void()> Tratador)
{
    auto *atalho = new QShortcut(Tecla, Grade);
    // The shortcut also acts while a child such as the cell editor has the focus, but not
    // elsewhere in the window.
    atalho->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(atalho, &QShortcut::activated, Grade, [Grade, Tratador] { Application::RunHandler(Grade, Tratador); });
}

void AoDigitarNaGrade(DBGrid *Grade, std::function<void()> Tratador)
{
    Grade->View()->installEventFilter(new Digitacao(Grade, std::move(Tratador)));
}

void AoSair(QWidget *Controle, std::function<void()> Tratador)
{
    QObject::connect(qApp, &QApplication::focusChanged, Controle, [Controle, Tratador](QWidget *antes, QWidget *agora) {
        const auto dentro = [Controle](QWidget *w) { return w && (w == Controle || Controle->isAncestorOf(w)); };
        // Moving between the control and its own children does not count as leaving. A null new
        // focus, as when the application loses it, or a focus in another window does not run the
        // handler either.
        if (dentro(antes) && !dentro(agora) && agora && agora->window() == Controle->window())
            Application::RunHandler(Controle, Tratador);
    });
}

void LimitaTexto(QPlainTextEdit *Memo, int Maximo)
{
    QObject::connect(Memo, &QPlainTextEdit::textChanged, Memo, [Memo, Maximo] {
        const QString t = Memo->toPlainText();
        if (t.size() > Maximo) {
            QTextCursor c = Memo->textCursor();
            // With Maximo 10 and 14 characters, the last 4 of the text go, even if the new ones
            // were typed in the middle. setPlainText fires textChanged again, but the nested call
            // finds 10 characters and stops.
            Memo->setPlainText(t.left(Maximo));
            c.setPosition(Maximo);
            Memo->setTextCursor(c);
        }
    });
}

ControlesPesquisa PainelPesquisa(Panel *Pai, const QStringList &Campos, const QStringList &Operadores,
                                 const QString &RotuloMinusculas, const QString &RotuloIdentico,
                                 const QStringList &RotulosLinhas)
{
    // Captions are taken only as a full set of three; any other count falls back to the defaults,
    // which keeps the indexes 0 to 2 below in range.
    const QStringList rotulos = RotulosLinhas.size() == 3
                                    ? RotulosLinhas
                                    : QStringList{QStringLiteral("Campo"), QStringLiteral("Operador"),
                                                  QStringLiteral("Pesquisa")};
    ControlesPesquisa c;
    c.Campo = new ComboBox(Pai, QStringLiteral("ComboBox1"), Campos);
    c.Operador = new ComboBox(Pai, QStringLiteral("ComboBox2"), Operadores);
    c.Texto = new Edit(Pai, QStringLiteral("Word_Search"));
    Pai->AddRow(rotulos[0], c.Campo);
    Pai->AddRow(rotulos[1], c.Operador);
    Pai->AddRow(rotulos[2], c.Texto);
    const auto opcao = [Pai](const char *nome, const QString &rotulo) {
        auto *r = new QRadioButton(rotulo, Pai);
        r->setObjectName(QString::fromLatin1(nome));
        Pai->AddRow(r);
        return r;
    };
    c.Maiusculas = opcao("RadioMaiuscula", QStringLiteral("&Maiúsculas"));
    c.Minusculas = opcao("RadioMinuscula", RotuloMinusculas);
    c.Identico = opcao("RadioIdentico", RotuloIdentico);
    // Radio buttons start unchecked, so this gives the search a case option from the outset.
    c.Maiusculas->setChecked(true);
    return c;
}

} // namespace Construtores
