/*
 * Puts Qt widgets behind controls whose events are std::function members, run through
 * Application::RunHandler so that a failing handler is reported instead of unwinding into Qt.
 * Edits pass their focus events to EditEvents, which writes the pending text before the exit
 * handler runs. Their change events go to one helper that switches between the window's own
 * background and the read-only grey. Tool bars treat the x position of their buttons as the order
 * and lay them out again from it. Lists can also be written and read as comma text.
 */
#include "platform/ui/Controls.h"

#include "platform/types/EditMask.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The window lost the focus, or a pop-up took it: not a move between
// controls, so neither enter nor exit handlers run.
bool isControlChange(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
// One look for every read-only edit, whatever window it sits in: the
// application's window grey, not the white of a field the clerk types in
// (nor a grey or white of the window's own, nor the colour of a panel it
// sits on). A background the window chose is the edit's while it is
// editable and comes back when it is editable again. A disabled edit is
// read-only to the clerk and looks the same.
void mostraSomenteLeitura(QWidget *edit, bool readOnly, QEvent::Type mudanca)
{
    // Two dynamic properties on the edit carry the state between calls: the first keeps the
    // window's own background, the second marks that this function is setting the palette itself.
    static const char *const daJanela = "valtrinoFundoDaJanela";
    static const char *const aplicando = "valtrinoAplicandoFundo";
    if (edit->property(aplicando).toBool())
        return;
    QPalette p = edit->palette();
    // A palette the window (or a parent) set: its background is the
    // editable one from now on.
    if (mudanca == QEvent::PaletteChange || !edit->property(daJanela).isValid())
        edit->setProperty(daJanela, p.color(QPalette::Active, QPalette::Base));
    // A disabled edit counts as read-only here, so enabling it again while it is still read-only
    // keeps the grey.
    const bool somenteLeitura = readOnly || !edit->isEnabled();
    const QColor fundo = somenteLeitura ? QApplication::palette().color(QPalette::Active, QPalette::Window)
                                        : edit->property(daJanela).value<QColor>();
    bool muda = false;
    // The three colour groups get the same background; otherwise it would change when the window
    // becomes inactive or the edit is disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        if (p.color(g, QPalette::Base) != fundo) {
            p.setColor(g, QPalette::Base, fundo);
            muda = true;
        }
    // Leaving the palette alone when nothing differs avoids another PaletteChange event.
    if (!muda)
        return;
    // setPalette sends a PaletteChange that comes straight back here through changeEvent. Without
    // the mark, the grey just set would be stored as the window's own background and the real one
    // would be lost.
    edit->setProperty(aplicando, true);
    edit->setPalette(p);
    edit->setProperty(aplicando, false);
}

// The changes after which the background must be worked out again; others, such as a font change,
// leave it as it is.
bool mudaAparencia(QEvent::Type t)
{
    return t == QEvent::ReadOnlyChange || t == QEvent::EnabledChange || t == QEvent::PaletteChange;
}

} // namespace

SpeedButton::SpeedButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    setToolTip(hint);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus); // speed buttons never take the focus
    // A button that cannot act shows it: grey, as Qt greys other controls.
    setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; color: navy; } QToolButton:disabled { color: gray; }"));
    connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

// While the bar is not on screen its layout is left to showEvent, so captions can be set freely as
// a window is built.
void SpeedButton::SetCaption(const QString &caption)
{
    setText(caption);
    // A tool bar makes room for a longer caption.
    if (auto *barra = qobject_cast<ToolBar *>(parentWidget()); barra && barra->isVisible())
        barra->Relayout();
}

int SpeedButton::CaptionWidth() const
{
    // The style sheet draws the caption bold, so it is measured in bold too.
    QFont f = font();
    f.setBold(true);
    QString texto = text();
    // Drops the ampersands that mark a mnemonic, which take no room on screen: "&Novo" is measured
    // as "Novo", and "A && B" as "A & B", since the first of a pair stays.
    texto.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return QFontMetrics(f).horizontalAdvance(texto) + 12;
}

void SpeedButton::Click()
{
    if (OnClick)
        Application::RunHandler(this, [this] { OnClick(this); });
}

MenuItem::MenuItem(QObject *parent, const QString &name, const QString &caption, const QKeySequence &shortcut)
    : QObject(parent), caption_(caption), shortcut_(shortcut), action_(new QAction(caption, this))
{
    setObjectName(name);
    // The shortcut is shown in the menu but dispatched by the window (Form),
    // so that it works the same with or without an active window manager.
    action_->setShortcut(shortcut);
    // The narrow context keeps Qt from firing the shortcut across the window, where the window's
    // own dispatch would run the handler as well.
    action_->setShortcutContext(Qt::WidgetShortcut);
    connect(action_, &QAction::triggered, this, [this] { Click(); });
}

void MenuItem::SetCaption(const QString &caption)
{
    caption_ = caption;
    action_->setText(caption);
}

void MenuItem::SetShortCut(const QKeySequence &shortcut)
{
    shortcut_ = shortcut;
    action_->setShortcut(shortcut);
}

// The state is held twice: FindShortCut reads the item's own flag, the pop-up shows the action's.
// Change it through this method, not on the action, or the two drift apart; the same goes for
// visibility, caption and shortcut.
void MenuItem::SetEnabled(bool on)
{
    enabled_ = on;
    action_->setEnabled(on);
}

void MenuItem::SetVisible(bool on)
{
    visible_ = on;
    action_->setVisible(on);
}

void MenuItem::Click()
{
    // Neither the enabled nor the visible state is tested here; on the shortcut path FindShortCut
    // has tested both.
    if (OnClick)
        Application::RunHandler(this, [this] { OnClick(this); });
}

PopupMenu::PopupMenu(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
}

MenuItem *PopupMenu::Add(const QString &name, const QString &caption, const QKeySequence &shortcut, NotifyEvent onClick)
{
    // The pop-up menu is the item's QObject parent and deletes it; items_ merely keeps the order.
    auto *item = new MenuItem(this, name, caption, shortcut);
    item->OnClick = std::move(onClick);
    items_.append(item);
    return item;
}

MenuItem *PopupMenu::FindShortCut(const QKeySequence &key) const
{
    // When two items share a shortcut, the one added first wins. Items without a shortcut are
    // skipped, so an empty key finds nothing.
    for (MenuItem *item : items_)
        if (item->Enabled() && item->Visible() && !item->ShortCut().isEmpty() && item->ShortCut() == key)
            return item;
    return nullptr;
}

void PopupMenu::Popup(const QPoint &globalPos)
{
    // The QMenu lives for this one call and does not own the actions, which stay with their items.
    // The result of exec is not needed: the chosen action's triggered signal has already run
    // Click.
    QMenu menu;
    for (MenuItem *item : items_)
        menu.addAction(item->Action());
    menu.exec(globalPos);
}

Panel::Panel(QWidget *parent, const QString &name) : QFrame(parent)
{
    setObjectName(name);
}

void Panel::AddRow(const QString &caption, QWidget *control)
{
    if (!form_) {
        form_ = new QFormLayout(this);
        form_->setLabelAlignment(Qt::AlignRight);
    }
    auto *label = new QLabel(caption, this);
    // The buddy lets a mnemonic in the caption move the focus to the control.
    label->setBuddy(control);
    form_->addRow(label, control);
}

void Panel::AddRow(QWidget *control)
{
    if (!form_)
        form_ = new QFormLayout(this);
    form_->addRow(control);
}

void Panel::SetColor(const QColor &color)
{
    // Without this a child widget shows its parent's background and the palette colour is not
    // painted.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

Label::Label(QWidget *parent, const QString &name, const QString &caption) : QLabel(caption, parent)
{
    setObjectName(name);
}

void EditEvents::FocusEntered(QObject *sender, const QFocusEvent *e)
{
    if (OnEnter && isControlChange(e->reason()))
        Application::RunHandler(sender, [this, sender] { OnEnter(sender); });
}

void EditEvents::FocusLeft(QObject *sender, const QFocusEvent *e)
{
    // Switching to another window or opening a pop-up therefore leaves the text pending; it is
    // written when the focus moves to another control.
    if (!isControlChange(e->reason()))
        return;
    // The text is written first, so OnExit sees the new value. If CommitText throws, OnExit does
    // not run and the error goes to the application's handler.
    Application::RunHandler(sender, [this, sender] {
        CommitText();
        if (OnExit)
            OnExit(sender);
    });
}

NumeroDaColuna::NumeroDaColuna(QObject *parent, int inteiros, int decimais)
    : QValidator(parent), inteiros_(inteiros), decimais_(decimais)
{
}

// Counts the digits on each side of the decimal separator. With 3 and 2 digits allowed, a comma
// for decimals and a point for thousands, "-123,45" passes, "1.234" fails with four digits before
// the comma, and "1,234" fails with three after it. Intermediate is not used, so unfinished input
// such as an empty text or a lone minus is Acceptable; code that converts the text must cope with
// both.
QValidator::State NumeroDaColuna::validate(QString &input, int &) const
{
    const QChar virgula = DefaultFormatSettings().DecimalSeparator;
    const QChar milhar = DefaultFormatSettings().ThousandSeparator;
    int antes = 0, depois = 0;
    bool achouVirgula = false;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c == u'-' && i == 0)
            continue;
        // Thousand separators are skipped wherever they stand before the decimal separator; the
        // grouping itself is not checked.
        if (c == milhar && !achouVirgula)
            continue;
        if (c == virgula && !achouVirgula && decimais_ > 0) {
            achouVirgula = true;
            continue;
        }
        // Also refuses a second decimal separator, a thousand separator after it, a minus further
        // in, and a decimal separator when no decimals are allowed.
        if (!c.isDigit())
            return Invalid;
        ++(achouVirgula ? depois : antes);
    }
    return antes > inteiros_ || depois > decimais_ ? Invalid : Acceptable;
}

Edit::Edit(QWidget *parent, const QString &name) : QLineEdit(parent)
{
    setObjectName(name);
}

void Edit::SetNumerico(int Inteiros, int Decimais)
{
    // Removes the validator of an earlier call, so repeated calls do not pile up children; on the
    // first call findChild gives null and delete does nothing.
    delete findChild<NumeroDaColuna *>(QString(), Qt::FindDirectChildrenOnly);
    setValidator(new NumeroDaColuna(this, Inteiros, Decimais));
}

bool Edit::Numerico() const
{
    // Goes by the type of the validator in force, so one installed without SetNumerico counts as
    // well.
    return qobject_cast<const NumeroDaColuna *>(validator()) != nullptr;
}

void Edit::SetCharCase(EditCharCase c)
{
    // Acts on keys typed from now on; the text already in the edit keeps its case.
    charCase_ = c;
}

void Edit::SetPasswordChar(QChar c)
{
    // A null character shows the text plainly again.
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

void Edit::SetEditMask(const QString &mask)
{
    // Setting the same mask again leaves the text and the cursor untouched while the user is
    // typing.
    if (mask == editMask_)
        return;
    editMask_ = mask;
    // The leading :: is needed because inside this class EditMask names the getter and hides the
    // mask type.
    setInputMask(::EditMask(mask).QtInputMask());
}

void Edit::keyPressEvent(QKeyEvent *e)
{
    const QString t = e->text();
    // The read-only test is needed because insert() writes even into a read-only edit. Control
    // keys such as Ctrl+C carry no letter as their text and go on to QLineEdit.
    if (charCase_ != EditCharCase::Normal && !t.isEmpty() && t.at(0).isLetter() && !isReadOnly()) {
        insert(charCase_ == EditCharCase::UpperCase ? t.toUpper() : t.toLower());
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void Edit::changeEvent(QEvent *e)
{
    QLineEdit::changeEvent(e);
    if (mudaAparencia(e->type()))
        mostraSomenteLeitura(this, isReadOnly(), e->type());
}

void Edit::focusInEvent(QFocusEvent *e)
{
    // QLineEdit goes first, because it may select the text on entry; what OnEnter then does to the
    // selection stays.
    QLineEdit::focusInEvent(e);
    FocusEntered(this, e);
}

void Edit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    FocusLeft(this, e);
}

Memo::Memo(QWidget *parent, const QString &name) : QPlainTextEdit(parent)
{
    setObjectName(name);
    // Tab moves to the next control instead of writing a tab into the text.
    setTabChangesFocus(true);
}

QStringList Memo::Lines() const
{
    const QString t = toPlainText();
    // Splitting an empty text would give one empty line, so it is answered with an empty list. A
    // final line break does count: "a" followed by a break gives two items, the second empty.
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}

void Memo::SetLines(const QStringList &lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

void Memo::changeEvent(QEvent *e)
{
    QPlainTextEdit::changeEvent(e);
    if (mudaAparencia(e->type()))
        mostraSomenteLeitura(this, isReadOnly(), e->type());
}

void Memo::focusInEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusInEvent(e);
    FocusEntered(this, e);
}

void Memo::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    FocusLeft(this, e);
}

SpinEdit::SpinEdit(QWidget *parent, const QString &name, int minValue, int maxValue, int value) : QSpinBox(parent)
{
    setObjectName(name);
    // The range must come before the value, because setValue clamps to the range in force. Under
    // QSpinBox's default of 0 to 99, a value of 500 would be cut to 99.
    setRange(minValue, maxValue);
    setValue(value);
}

void SpinEdit::changeEvent(QEvent *e)
{
    // The colour is set on the spin box itself; the line edit inside it follows by palette
    // inheritance.
    QSpinBox::changeEvent(e);
    if (mudaAparencia(e->type()))
        mostraSomenteLeitura(this, isReadOnly(), e->type());
}

void SpinEdit::focusInEvent(QFocusEvent *e)
{
    QSpinBox::focusInEvent(e);
    FocusEntered(this, e);
}

void SpinEdit::focusOutEvent(QFocusEvent *e)
{
    QSpinBox::focusOutEvent(e);
    FocusLeft(this, e);
}

CheckBox::CheckBox(QWidget *parent, const QString &name, const QString &caption) : QCheckBox(caption, parent)
{
    setObjectName(name);
    // Uses clicked rather than toggled, so SetChecked called from code does not run OnClick.
    connect(this, &QCheckBox::clicked, this, [this] {
        if (OnClick)
            Application::RunHandler(this, [this] { OnClick(this); });
    });
}

RadioGroup::RadioGroup(QWidget *parent, const QString &name, const QString &caption, const QStringList &items)
    : QFrame(parent), group_(new QButtonGroup(this)), items_(items)
{
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    if (!caption.isEmpty())
        layout->addWidget(new QLabel(caption, this));
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        // The button's id is its index in items, which is why ItemIndex can return checkedId
        // directly, -1 for no choice included.
        group_->addButton(b, i);
        layout->addWidget(b);
    }
    // Moving the choice toggles two buttons, the old one off and the new one on; testing for on
    // runs OnChange once. It also fires when code makes the change.
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on && OnChange)
            Application::RunHandler(this, [this] { OnChange(this); });
    });
    // Comes from the user alone, and also when the option already chosen is clicked again. On a
    // click that moves the choice, OnChange runs before OnClick.
    connect(group_, &QButtonGroup::idClicked, this, [this](int) {
        if (OnClick)
            Application::RunHandler(this, [this] { OnClick(this); });
    });
}

int RadioGroup::ItemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index)
{
    // An index outside the items means no choice. An exclusive group refuses to uncheck its
    // checked button, so exclusivity is lifted for that moment. The signal then arrives with on
    // false and is ignored above, so OnChange is run by hand; if nothing was chosen, nothing runs.
    if (index < 0 || index >= items_.size()) {
        if (QAbstractButton *b = group_->checkedButton()) {
            group_->setExclusive(false);
            b->setChecked(false);
            group_->setExclusive(true);
            if (OnChange)
                Application::RunHandler(this, [this] { OnChange(this); });
        }
        return;
    }
    group_->button(index)->setChecked(true);
}

bool RadioGroup::ItemEnabled(int index) const
{
    // An index without a button gives null, which reads as not enabled.
    const QAbstractButton *b = group_->button(index);
    return b && b->isEnabled();
}

void RadioGroup::SetItemEnabled(int index, bool on)
{
    if (QAbstractButton *b = group_->button(index))
        b->setEnabled(on);
}

ComboBox::ComboBox(QWidget *parent, const QString &name, const QStringList &items) : QComboBox(parent)
{
    setObjectName(name);
    // Filled before the signal is connected: the first item added makes the index go from -1 to 0,
    // and that must not look like a choice. OnChange later runs for changes by code as well as by
    // the user.
    addItems(items);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (OnChange)
            Application::RunHandler(this, [this] { OnChange(this); });
    });
}

void ComboBox::SetItemDisabled(int index, bool disabled)
{
    // The per-item flags exist in QStandardItemModel, which a combo box has by default. With
    // another kind of model, or an index outside the list, the call does nothing.
    auto *itens = qobject_cast<QStandardItemModel *>(model());
    QStandardItem *item = itens ? itens->item(index) : nullptr;
    if (!item)
        return;
    item->setFlags(disabled ? item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable)
                            : item->flags() | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Enabling clears the stored colour instead of setting black, so the entry follows the palette
    // again.
    if (disabled)
        item->setForeground(QColor(Qt::gray));
    else
        item->setData(QVariant(), Qt::ForegroundRole);
}

bool ComboBox::ItemDisabled(int index) const
{
    const auto *itens = qobject_cast<const QStandardItemModel *>(model());
    const QStandardItem *item = itens ? itens->item(index) : nullptr;
    return item && !(item->flags() & Qt::ItemIsEnabled);
}

void Clipboard::SetAsText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString Clipboard::AsText()
{
    return QGuiApplication::clipboard()->text();
}

PageControl::PageControl(QWidget *parent, const QString &name) : QTabWidget(parent)
{
    setObjectName(name);
    // The first sheet added becomes the current one, so an OnChange assigned before AddSheet
    // already runs for it.
    connect(this, &QTabWidget::currentChanged, this, [this](int) {
        if (OnChange)
            Application::RunHandler(this, [this] { OnChange(this); });
    });
}

TabSheet *PageControl::AddSheet(const QString &name, const QString &caption)
{
    auto *sheet = new TabSheet(this, name);
    addTab(sheet, caption);
    return sheet;
}

TabSheet *PageControl::ActivePage() const
{
    // Null while there are no pages, or when the current page is not a TabSheet.
    return qobject_cast<TabSheet *>(currentWidget());
}

void PageControl::SetActivePage(TabSheet *sheet)
{
    setCurrentWidget(sheet);
}

ToolBar::ToolBar(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    // Leaves 2 pixels above and below a button: AddButton places it at y 2 with a height of 26.
    setFixedHeight(30);
}

SpeedButton *ToolBar::AddButton(const QString &name, const QString &caption, const QString &hint, SpeedButton *before)
{
    // Taken before the new button is made, so it is not in the list and is neither moved nor
    // counted.
    const QList<QWidget *> existing = Controls();
    int x = 0;
    // With buttons at x 0, 70 and 140 and Tags 0, 1 and 2, inserting before the second moves the
    // last two to 140 and 210 with Tags 2 and 3; the new one takes x 70. The shift has only to
    // open a gap in the order, as Relayout sets the final places.
    if (before) {
        x = before->geometry().x();
        for (QWidget *w : existing)
            if (w->geometry().x() >= x) {
                w->move(w->geometry().x() + ButtonWidth, w->geometry().y());
                if (auto *b = qobject_cast<SpeedButton *>(w))
                    ++b->Tag;
            }
    } else {
        // Hidden buttons do not push the new one to the right, though they do count in its Tag.
        // right() is the last pixel inside, hence the + 1: a button at 70, 70 wide, ends at 139
        // and the next starts at 140.
        for (QWidget *w : existing)
            if (!w->isHidden())
                x = std::max(x, w->geometry().right() + 1);
    }
    auto *b = new SpeedButton(this, name, caption, hint);
    // The loop has already raised the Tag of before, so one less is the place it held. This relies
    // on before being a button of this bar.
    b->Tag = before ? before->Tag - 1 : int(existing.size());
    b->setGeometry(x, 2, ButtonWidth, ButtonHeight);
    Relayout(); // room for its caption
    return b;
}

QList<QWidget *> ToolBar::Controls() const
{
    // Gives the children in Qt's child order, hidden ones included, which need not be their order
    // on screen.
    return findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

void ToolBar::Relayout()
{
    // A tool bar keeps its buttons side by side in their current order;
    // hidden ones take no room.
    QList<QWidget *> controls = Controls();
    // A stable sort keeps controls with the same x in child order. A hidden control keeps its old
    // x, and that decides its place when it is shown again.
    std::stable_sort(controls.begin(), controls.end(),
                     [](QWidget *a, QWidget *b) { return a->geometry().x() < b->geometry().x(); });
    int x = 0;
    for (QWidget *w : controls) {
        if (w->isHidden())
            continue;
        int largura = w->width();
        // A button is as wide as its caption needs (never narrower than the
        // bar's button width); one the window fixed keeps its width.
        if (auto *b = qobject_cast<SpeedButton *>(w); b && b->minimumWidth() != b->maximumWidth())
            largura = std::max(ButtonWidth, b->CaptionWidth());
        // With captions needing 50 and 95 pixels and a button width of 70, the widths become 70
        // and 95, the positions 0 and 70, and the bar's minimum width 165.
        w->setGeometry(x, w->geometry().y(), largura, w->height());
        x += largura;
    }
    setMinimumWidth(x);
}

void ToolBar::showEvent(QShowEvent *e)
{
    // Picks up captions and visibility changed while the bar was off screen.
    QWidget::showEvent(e);
    Relayout();
}

ToolBarStrip::ToolBarStrip(QWidget *parent) : Panel(parent, QStringLiteral("Panel_ToolBar"))
{
    SetColor(Qt::white);
    setFixedHeight(37);
    // This layout occupies the panel, so AddRow is not for a strip: a widget holds one layout, and
    // AddRow would try to add a form layout.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel_TopToolBar = new Panel(this, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    Panel_TopToolBar->SetColor(Qt::white);
    ToolBar1 = new ToolBar(this, QStringLiteral("ToolBar1"));
    Bevel_Panel = new QFrame(this);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);
    layout->addWidget(Panel_TopToolBar);
    layout->addWidget(ToolBar1);
    layout->addWidget(Bevel_Panel);
}

ListBox::ListBox(QWidget *parent, const QString &name, bool sorted) : QListWidget(parent)
{
    setObjectName(name);
    // With sorting on, Add places a text by its order, so an item's index does not tell when it
    // was added.
    setSortingEnabled(sorted);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (OnDblClick)
            Application::RunHandler(this, [this] { OnDblClick(this); });
    });
}

QStringList ListBox::Items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

void ListBox::SetItems(const QStringList &items)
{
    // Clearing also drops the current item, so a caller that wants to keep the choice must set
    // ItemIndex again.
    clear();
    addItems(items);
}

void ListBox::Add(const QString &text)
{
    addItem(text);
}

void ListBox::Delete(int index)
{
    // takeItem hands the item over to the caller, so it must be deleted here; for an index outside
    // the list it gives null and nothing happens.
    delete takeItem(index);
}

// The items a b, x"y and z become "a b","x""y",z. Inner quotes are doubled so that the reader can
// tell them from the closing one.
QString CommaTextOf(const QStringList &items)
{
    QStringList parts;
    for (const QString &t : items) {
        if (t.contains(QLatin1Char(' ')) || t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"'))) {
            QString q = t;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            parts << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            parts << t;
        }
    }
    return parts.join(QLatin1Char(','));
}

// Reads one character at a time, with cur holding the item so far. The text "a, b",c gives two
// items, a, b and c, because the comma inside the quotes does not split.
QStringList CommaTextItems(const QString &text)
{
    QStringList items;
    QString cur;
    bool quoted = false, inQuotes = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            // A doubled quote stands for one quote in the item; the extra step skips its second
            // half. This test must come before the one for a closing quote.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                cur += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"') && cur.isEmpty()) {
            inQuotes = quoted = true;
        } else if (c == QLatin1Char(',')) {
            // Blanks around an unquoted item are dropped, those inside quotes belong to the item.
            // The quoted mark outlives the closing quote for this purpose and is reset for the
            // next item.
            items << (quoted ? cur : cur.trimmed());
            cur.clear();
            quoted = false;
        } else {
            cur += c;
        }
    }
    // The last item has no comma after it and is added here. An empty text gives an empty list,
    // while "a," gives two items, the second empty.
    if (!text.isEmpty())
        items << (quoted ? cur : cur.trimmed());
    return items;
}

QString ListBox::CommaText() const
{
    return CommaTextOf(Items());
}

void ListBox::SetCommaText(const QString &text)
{
    SetItems(CommaTextItems(text));
}
