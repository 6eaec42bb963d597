#include "platform/ui/Form.h"

#include "platform/ui/Application.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Sees every key before the control that receives it and hands it to the
// control's window: menu shortcuts first, then the window's key handlers
// when it previews keys. Qt offers the same key event again to each parent
// while it propagates; only the first offer is dispatched.
class KeyDispatcher : public QObject
{
public:
    static void install()
    {
        static KeyDispatcher *instance = nullptr;
        if (!instance && qApp) {
            instance = new KeyDispatcher(qApp);
            qApp->installEventFilter(instance);
        }
    }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            last_ = nullptr;
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride && obj->isWidgetType()) {
            // A window's menu item wins over a button mnemonic of the same
            // key: the key then arrives as a key press and is dispatched below.
            auto *widget = static_cast<QWidget *>(obj);
            auto *key = static_cast<QKeyEvent *>(event);
            auto *form = qobject_cast<Form *>(widget->window());
            if (form && form->MenuShortCut(widget, QKeySequence(key->keyCombination()))) {
                event->accept();
                return true;
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress || !obj->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(obj);
        auto *key = static_cast<QKeyEvent *>(event);
        // The same key offered again to a parent of the control that had it.
        if (event == last_ && lastReceiver_ && widget->isAncestorOf(lastReceiver_) && key->key() == lastKey_
            && key->modifiers() == lastModifiers_)
            return false;
        last_ = event;
        lastReceiver_ = widget;
        lastKey_ = key->key();
        lastModifiers_ = key->modifiers();
        auto *form = qobject_cast<Form *>(widget->window());
        if (!form)
            return false;
        return form->DispatchKey(widget, key);
    }

private:
    using QObject::QObject;
    QEvent *last_ = nullptr;
    QPointer<QWidget> lastReceiver_;
    int lastKey_ = 0;
    Qt::KeyboardModifiers lastModifiers_;
};

bool isMemo(QWidget *w)
{
    return qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w);
}

// The data grid that holds w (an in-place editor sits inside its grid).
ColumnStepGrid *gridOf(QWidget *w)
{
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto *g = dynamic_cast<ColumnStepGrid *>(p))
            return g;
    return nullptr;
}

bool canFocus(QWidget *w)
{
    return w->isVisibleTo(w->window()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
           && !w->focusProxy();
}

} // namespace

Form::Form(QWidget *Owner) : QWidget(Owner, Qt::Window)
{
    KeyDispatcher::install();
    setAttribute(Qt::WA_DeleteOnClose, false);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    client_ = new Panel(this, QStringLiteral("Client"));
    layout_->addWidget(client_, 1);
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
}

Form::~Form() = default;

QWidget *Form::ActiveControl() const
{
    QWidget *w = focusWidget();
    return (w && w != this) ? w : nullptr;
}

void Form::SetActiveControl(QWidget *control)
{
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

void Form::DefocusControl()
{
    if (QWidget *w = ActiveControl()) {
        // Qt sends no focus-out to a control of an inactive window; the
        // pending text still has to reach its field.
        if (QApplication::focusWidget() == w) {
            w->clearFocus();
        } else {
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(w, &out);
            w->clearFocus();
        }
    }
}

ModalResult Form::ShowModal()
{
    return Dialogs::RunModal(this);
}

void Form::SetModalResult(ModalResult result)
{
    modalResult_ = result;
    if (inModal_ && result != ModalResult::None && isVisible())
        Close();
}

int Form::LarguraTitulo(const QString &titulo, const QFont &fonte)
{
    const int barra = std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 24);
    return QFontMetrics(fonte).horizontalAdvance(titulo) + 4 * barra + 16;
}

int Form::LarguraQueFaltaAsTabelas() const
{
    int falta = 0;
    for (const QTableView *tabela : findChildren<QTableView *>()) {
        if (tabela->window() != this || !tabela->isVisibleTo(const_cast<Form *>(this)))
            continue;
        // A table inside a scrolled page scrolls with the page.
        bool emRolagem = false;
        for (const QWidget *p = tabela->parentWidget(); p && p != this; p = p->parentWidget())
            emRolagem = emRolagem || qobject_cast<const QAbstractScrollArea *>(p);
        if (emRolagem)
            continue;
        // Columns fitted to the table's width never scroll sideways.
        const QHeaderView *titulos = tabela->horizontalHeader();
        if (titulos->stretchLastSection() || titulos->stretchSectionCount() > 0)
            continue;
        const int colunas = titulos->length();
        if (colunas == 0)
            continue;
        const int cabecalho = tabela->verticalHeader()->isVisibleTo(tabela) ? tabela->verticalHeader()->width() : 0;
        const int precisa = colunas + cabecalho + 2 * tabela->frameWidth() + tabela->verticalScrollBar()->sizeHint().width();
        falta = std::max(falta, precisa - tabela->width());
    }
    return falta;
}

void Form::FitToScreen()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return; // the window manager gives it the screen
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && !owner->isVisible())
        owner = nullptr;
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Before the window manager has framed the window (before the first
    // showing, and just after it until the manager answers) its frame is not
    // known: leave room for a title bar and borders, so a tall window keeps
    // its title bar on the screen. A platform without a window manager
    // (offscreen) draws no frame at all.
    const int border = std::max(style()->pixelMetric(QStyle::PM_DefaultFrameWidth), 4);
    QMargins moldura(border, std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), 28) + border, border, border);
    if (isVisible()) {
        const QRect fora = frameGeometry(), dentro = geometry();
        const QMargins real(dentro.left() - fora.left(), dentro.top() - fora.top(), fora.right() - dentro.right(),
                            fora.bottom() - dentro.bottom());
        const QString plataforma = QGuiApplication::platformName();
        if (!real.isNull() || plataforma == QLatin1String("offscreen") || plataforma == QLatin1String("minimal"))
            moldura = real;
        else
            molduraEstimada_ = true;
    }
    const QSize frame(moldura.left() + moldura.right(), moldura.top() + moldura.bottom());
    const QSize room = area.size() - frame;
    ensurePolished();
    layout_->activate();
    if (!findChild<QScrollArea *>(QStringLiteral("ClientScroll"), Qt::FindDirectChildrenOnly)) {
        const QSize least = layout_->totalMinimumSize().expandedTo(minimumSize());
        if (least.width() > room.width() || least.height() > room.height()) {
            // The client's controls keep their size and scroll.
            auto *scroll = new QScrollArea(this);
            scroll->setObjectName(QStringLiteral("ClientScroll"));
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            delete layout_->replaceWidget(client_, scroll);
            scroll->setWidget(client_);
            layout_->setStretchFactor(scroll, 1);
            setMinimumSize(minimumSize().boundedTo(room));
            layout_->activate();
        }
    }
    QSize size = testAttribute(Qt::WA_Resized) ? this->size() : sizeHint();
    if (QScrollArea *scroll = findChild<QScrollArea *>(QStringLiteral("ClientScroll"), Qt::FindDirectChildrenOnly)) {
        // As large as the controls want, with room for the scroll bar.
        const QSize inner = client_->sizeHint();
        size = size.expandedTo(QSize(inner.width() + scroll->verticalScrollBar()->sizeHint().width(), inner.height()));
    }
    // Wide enough to read its caption in the title bar.
    QFont titulo = font();
    titulo.setBold(true);
    size = size.expandedTo(QSize(LarguraTitulo(windowTitle(), titulo), 0));
    size = size.expandedTo(minimumSize()).boundedTo(room).boundedTo(maximumSize());
    resize(size);
    // Wide enough for the columns of its tables (a grid that would scroll
    // sideways widens the window, as far as the screen allows).
    layout_->activate();
    if (const int falta = LarguraQueFaltaAsTabelas(); falta > 0) {
        size = QSize(size.width() + falta, size.height()).boundedTo(room).boundedTo(maximumSize());
        resize(size);
    }
    // The client's geometry, not move(): once the window exists, move() places
    // its frame by the frame the window manager has told so far, none until
    // it answers, and the title bar would go above the screen.
    setGeometry(LugarNaTela(area, size, moldura, owner ? owner->frameGeometry().center() : area.center()));
}

QRect Form::LugarNaTela(const QRect &area, const QSize &client, const QMargins &moldura, const QPoint &centro)
{
    QRect placed(QPoint(), client.grownBy(moldura));
    placed.moveCenter(centro);
    placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() + 1 - placed.width())));
    placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() + 1 - placed.height())));
    return placed.marginsRemoved(moldura);
}

void Form::Show()
{
    const bool wasVisible = isVisible();
    if (!wasVisible)
        FitToScreen();
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
    activateWindow();
    if (!wasVisible) {
        DoShow();
        // Again with the window manager's frame and what the show handler laid out.
        FitToScreen();
        Application::RunHandler(this, [this] { FormActivate(this); });
    }
}

void Form::DoShow()
{
    if (OnShowAssigned)
        Application::RunHandler(this, [this] { FormShow(this); });
}

bool Form::Close()
{
    if (closing_)
        return false;
    if (!isVisible())
        return true;
    closing_ = true;
    CloseAction action = CloseAction::Hide;
    const bool ok = Application::RunHandler(this, [&] { FormClose(this, action); });
    closing_ = false;
    if (!ok || action == CloseAction::None) {
        if (inModal_)
            modalResult_ = ModalResult::None;
        return false;
    }
    if (inModal_ && modalResult_ == ModalResult::None)
        modalResult_ = ModalResult::Cancel;
    ForceHide();
    if (action == CloseAction::Free)
        Release();
    return true;
}

void Form::ForceHide()
{
    hide();
    if (loop_)
        loop_->quit();
}

bool Form::event(QEvent *e)
{
    const bool tratado = QWidget::event(e);
    // Once the window manager has framed a window placed by a guessed frame,
    // it is placed again by the real one (once: later the clerk places it).
    if (molduraEstimada_ && (e->type() == QEvent::WindowActivate || e->type() == QEvent::Move) && isVisible()
        && frameGeometry() != geometry()) {
        molduraEstimada_ = false;
        FitToScreen();
    }
    return tratado;
}

void Form::closeEvent(QCloseEvent *e)
{
    // The title bar's close button and Alt+F4 of the window manager go
    // through the same handler as every other way of closing.
    e->ignore();
    Close();
}

void Form::Free()
{
    if (freed_)
        return;
    freed_ = true;
    Application::RunHandler(this, [this] { FormDestroy(this); });
    delete this;
}

void Form::Release()
{
    if (freed_)
        return;
    freed_ = true;
    Application::RunHandler(this, [this] { FormDestroy(this); });
    deleteLater();
}

void Form::RegisterMenu(PopupMenu *menu, QWidget *control)
{
    menus_.append({menu, control});
}

QList<PopupMenu *> Form::Menus() const
{
    QList<PopupMenu *> out;
    for (const MenuScope &m : menus_)
        if (m.menu)
            out.append(m.menu);
    return out;
}

void Form::FormCreate(QObject *) {}
void Form::FormShow(QObject *) {}
void Form::FormActivate(QObject *) {}
void Form::FormClose(QObject *, CloseAction &) {}
void Form::FormDestroy(QObject *) {}
void Form::FormKeyDown(QObject *, int &, Qt::KeyboardModifiers) {}

void Form::FormKeyPress(QObject *, QChar &Key)
{
    ApplyEnterRule(Key);
}

MenuItem *Form::MenuShortCut(QWidget *target, const QKeySequence &key) const
{
    for (int pass = 0; pass < 2; ++pass) {
        for (const MenuScope &m : menus_) {
            if (!m.menu || (pass == 0) != bool(m.control))
                continue;
            if (m.control && !(target == m.control || m.control->isAncestorOf(target)))
                continue;
            if (MenuItem *item = m.menu->FindShortCut(key))
                return item;
        }
    }
    return nullptr;
}

void Form::TeclasOkCancela(SpeedButton *ok, SpeedButton *cancela)
{
    auto *teclas = new PopupMenu(this, QStringLiteral("TeclasOkCancela"));
    const auto clica = [](SpeedButton *b) {
        return [b](QObject *) {
            if (b->isEnabled() && b->isVisible())
                b->Click();
        };
    };
    teclas->Add(QStringLiteral("Ok1"), ok->Caption(), QKeySequence(Qt::Key_Return), clica(ok));
    teclas->Add(QStringLiteral("Ok2"), ok->Caption(), QKeySequence(Qt::Key_Enter), clica(ok));
    teclas->Add(QStringLiteral("Cancela1"), cancela->Caption(), QKeySequence(Qt::Key_Escape), clica(cancela));
    RegisterMenu(teclas);
}

bool Form::DispatchKey(QWidget *target, QKeyEvent *e)
{
    keyTarget_ = target;
    if (MenuItem *item = MenuShortCut(target, QKeySequence(e->keyCombination()))) {
        item->Click();
        return true;
    }
    if (!KeyPreview)
        return false;
    int key = e->key();
    bool eaten = false;
    Application::RunHandler(this, [&] { FormKeyDown(this, key, e->modifiers()); });
    if (key == 0 && e->key() != 0)
        return true;
    QChar ch;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        ch = QChar(13);
    else if (e->key() == Qt::Key_Escape)
        ch = QChar(27);
    else if (!e->text().isEmpty())
        ch = e->text().at(0);
    if (!ch.isNull()) {
        Application::RunHandler(this, [&] { FormKeyPress(this, ch); });
        eaten = ch.isNull();
    }
    return eaten;
}

void Form::ApplyEnterRule(QChar &Key)
{
    if (Key != QChar(13) || EnterKeyRule == EnterRule::None)
        return;
    QWidget *focused = ActiveControl();
    if (!focused)
        focused = keyTarget_;
    if (EnterKeyRule == EnterRule::NextControlFilter5 && !ActiveControl())
        return;
    if (EnterKeyRule != EnterRule::NextControlNoGridStep) {
        if (ColumnStepGrid *grid = focused ? gridOf(focused) : nullptr) {
            // The grid still receives the key after the step. Stepping back
            // from the last column leaves the row, which stores it first; a
            // refused row keeps its cell and the key.
            const int last = grid->ColumnCount() - 1;
            if (grid->SelectedIndex() < last)
                grid->SetSelectedIndex(grid->SelectedIndex() + 1);
            else if (grid->LeaveRow())
                grid->SetSelectedIndex(0);
            else
                Key = QChar();
            return;
        }
    }
    if (EnterKeyRule == EnterRule::NextControlMemoKeeps && focused && isMemo(focused))
        return;
    Key = QChar();
    if (EnterKeyRule == EnterRule::NextControlFilter5) {
        try {
            SelectNextControl(this, focused);
        } catch (...) {
        }
        return;
    }
    SelectNextControl(this, focused);
}

QWidget *SelectNextControl(Form *form, QWidget *from)
{
    QWidget *start = from ? from : form;
    // An in-place editor of a grid moves on from its grid.
    if (from)
        if (auto *view = qobject_cast<QAbstractItemView *>(from->parentWidget() ? from->parentWidget()->parentWidget() : nullptr))
            start = view;
    for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (w->window() != form || w == form)
            continue;
        if (canFocus(w)) {
            w->setFocus(Qt::TabFocusReason);
            return w;
        }
    }
    return nullptr;
}
