#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QAction;
class QFormLayout;
class QGroupBox;
class QButtonGroup;
class QMenu;

// Handlers as the windows write them: one function per event, the sender first.
using NotifyEvent = std::function<void(QObject *Sender)>;

// The plain controls of the windows, named as the product's windows know them.
// Each one keeps its component name (objectName) so translations, the
// read-only mode and tests find it by name.

// A flat tool-bar button with a bold navy caption.
class SpeedButton : public QToolButton
{
    Q_OBJECT
public:
    SpeedButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption);
    // The width the caption needs, in the button's bold font with its margins.
    int CaptionWidth() const;
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &hint) { setToolTip(hint); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on) { setEnabled(on); }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool on) { setVisible(on); }

    int Tag = 0;
    NotifyEvent OnClick;
    // Runs the click handler as a click would (exceptions to the application's handler).
    void Click();
};

// A menu item of a pop-up menu; its shortcut works while its window has the focus.
class MenuItem : public QObject
{
    Q_OBJECT
public:
    MenuItem(QObject *parent, const QString &name, const QString &caption, const QKeySequence &shortcut = {});

    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);
    QKeySequence ShortCut() const { return shortcut_; }
    void SetShortCut(const QKeySequence &shortcut);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);

    NotifyEvent OnClick;
    void Click();
    QAction *Action() const { return action_; }

private:
    QString caption_;
    QKeySequence shortcut_;
    bool enabled_ = true;
    bool visible_ = true;
    QAction *action_;
};

class PopupMenu : public QObject
{
    Q_OBJECT
public:
    PopupMenu(QObject *parent, const QString &name);
    MenuItem *Add(const QString &name, const QString &caption, const QKeySequence &shortcut = {},
                  NotifyEvent onClick = {});
    const QList<MenuItem *> &Items() const { return items_; }
    // The enabled, visible item whose shortcut is `key`, or null.
    MenuItem *FindShortCut(const QKeySequence &key) const;
    void Popup(const QPoint &globalPos);

private:
    QList<MenuItem *> items_;
};

// A panel: a plain container that can also lay out captioned rows of controls.
class Panel : public QFrame
{
    Q_OBJECT
public:
    Panel(QWidget *parent, const QString &name = {});
    // Adds a row "caption: control" (a form layout is made on first use).
    void AddRow(const QString &caption, QWidget *control);
    void AddRow(QWidget *control);
    QString Caption() const { return caption_; }
    void SetColor(const QColor &color);

private:
    QFormLayout *form_ = nullptr;
    QString caption_;
};

class Label : public QLabel
{
    Q_OBJECT
public:
    Label(QWidget *parent, const QString &name, const QString &caption);
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
};

enum class EditCharCase { Normal, UpperCase, LowerCase };

// Behaviour shared by every edit: the enter and exit handlers of the product
// (exit runs when the focus goes to another control of the window, not when
// the window itself loses the focus).
class EditEvents
{
public:
    virtual ~EditEvents() = default;
    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    // Writes a pending text to its field (data-aware edits); plain edits do nothing.
    virtual void CommitText() {}

protected:
    // The focus came to or left the control (sender): runs the handlers when
    // it moved between controls of the window.
    void FocusEntered(QObject *sender, const QFocusEvent *e);
    void FocusLeft(QObject *sender, const QFocusEvent *e);
};

// What a number takes as typed: an optional minus, digits (with the thousand
// separators a shown amount carries) and, with decimals, the decimal comma
// and at most that many digits after it; at most `inteiros` digits before
// it. The one rule of every edit of a number: plain edits a window declares
// numeric (Edit::SetNumerico), edits over a number field, grid cells.
class NumeroDaColuna : public QValidator
{
    Q_OBJECT
public:
    NumeroDaColuna(QObject *parent, int inteiros, int decimais);
    State validate(QString &input, int &) const override;
    bool Limita(int inteiros, int decimais) const { return inteiros == inteiros_ && decimais == decimais_; }

private:
    int inteiros_, decimais_;
};

// Single-line edit.
class Edit : public QLineEdit, public EditEvents
{
    Q_OBJECT
public:
    Edit(QWidget *parent, const QString &name);
    QString Text() const { return text(); }
    void SetText(const QString &t) { setText(t); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    EditCharCase CharCase() const { return charCase_; }
    void SetCharCase(EditCharCase c);
    // Shows this character for each typed one.
    void SetPasswordChar(QChar c);
    // The edit mask the user types through (the product's syntax,
    // platform/types/EditMask.h); empty: none. EditText() is the text as
    // shown, blanks of the mask included.
    const QString &EditMask() const { return editMask_; }
    void SetEditMask(const QString &mask);
    QString EditText() const { return displayText(); }
    // A plain edit of a number (a quantity, an amount, a number range):
    // it takes only what NumeroDaColuna of these digits takes.
    void SetNumerico(int Inteiros, int Decimais = 0);
    // The edit takes only a number (SetNumerico, or an edit over a number field).
    bool Numerico() const;

protected:
    void changeEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    EditCharCase charCase_ = EditCharCase::Normal;
    QString editMask_;
};

// Multi-line edit: Enter gives a line break where the window's Enter rule lets it.
class Memo : public QPlainTextEdit, public EditEvents
{
    Q_OBJECT
public:
    Memo(QWidget *parent, const QString &name);
    QStringList Lines() const;
    void SetLines(const QStringList &lines);
    QString Text() const { return toPlainText(); }
    void SetText(const QString &t) { setPlainText(t); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }

protected:
    void changeEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};

// Whole-number edit with up and down buttons, between MinValue and MaxValue,
// with the enter and exit handlers of the other edits.
class SpinEdit : public QSpinBox, public EditEvents
{
    Q_OBJECT
public:
    SpinEdit(QWidget *parent, const QString &name, int minValue = 0, int maxValue = 9999, int value = 0);
    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }

protected:
    void changeEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};

class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    CheckBox(QWidget *parent, const QString &name, const QString &caption);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on) { setChecked(on); }
    NotifyEvent OnClick;
};

// A labelled frame of radio buttons; ItemIndex -1 when none is chosen.
class RadioGroup : public QFrame
{
    Q_OBJECT
public:
    RadioGroup(QWidget *parent, const QString &name, const QString &caption, const QStringList &items);
    int ItemIndex() const;
    void SetItemIndex(int index);
    QStringList Items() const { return items_; }
    // One option may be disabled while the others stay choosable.
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool on);
    NotifyEvent OnClick;
    // The chosen option changed, by the user or by code (a data-aware group
    // showing another record's value).
    NotifyEvent OnChange;

protected:
    QButtonGroup *group_;
    QStringList items_;
};

class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    ComboBox(QWidget *parent, const QString &name, const QStringList &items = {});
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int i) { setCurrentIndex(i); }
    QString Text() const { return currentText(); }
    NotifyEvent OnChange;
    // An entry marked disabled stays in the list, drawn grey, and cannot be
    // chosen by the user (code may still select it).
    void SetItemDisabled(int index, bool disabled);
    bool ItemDisabled(int index) const;
};

// The system clipboard as text.
namespace Clipboard {
void SetAsText(const QString &text);
QString AsText();
}

// Comma text of a list of texts: an item that holds a blank, a comma or a
// double quote goes in double quotes (inner ones doubled); items are read
// back split at the commas outside quotes.
QString CommaTextOf(const QStringList &items);
QStringList CommaTextItems(const QString &text);

// A list of texts; Sorted keeps them in order; ItemIndex -1 when none is chosen.
class ListBox : public QListWidget
{
    Q_OBJECT
public:
    ListBox(QWidget *parent, const QString &name, bool sorted = false);
    QStringList Items() const;
    void SetItems(const QStringList &items);
    void Add(const QString &item);
    void Delete(int index);
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index) { setCurrentRow(index); }
    // The items as comma text: an item that holds a blank or a comma in double quotes.
    QString CommaText() const;
    void SetCommaText(const QString &text);
    NotifyEvent OnDblClick;
};

class TabSheet : public Panel
{
    Q_OBJECT
public:
    TabSheet(QWidget *parent, const QString &name) : Panel(parent, name) {}
};

// Tabs of sheets; activating a sheet runs OnChange.
class PageControl : public QTabWidget
{
    Q_OBJECT
public:
    PageControl(QWidget *parent, const QString &name);
    TabSheet *AddSheet(const QString &name, const QString &caption);
    TabSheet *ActivePage() const;
    void SetActivePage(TabSheet *sheet);
    NotifyEvent OnChange;
};

// The white tool-bar strip at the top of every framework window: the panels
// Panel_ToolBar (37) with Panel_TopToolBar (5), ToolBar1 (30) and the bottom
// line Bevel_Panel (3). Buttons sit left to right, 70 wide.
class ToolBar : public QWidget
{
    Q_OBJECT
public:
    ToolBar(QWidget *parent, const QString &name);
    // Places the button after the last one, or in the place of `before`
    // (which moves one button to the right); its Tag is its position.
    SpeedButton *AddButton(const QString &name, const QString &caption, const QString &hint = {},
                           SpeedButton *before = nullptr);
    QList<QWidget *> Controls() const;
    int ButtonWidth = 70;
    int ButtonHeight = 26;
    void Relayout();

protected:
    void showEvent(QShowEvent *e) override;
};

class ToolBarStrip : public Panel
{
    Q_OBJECT
public:
    explicit ToolBarStrip(QWidget *parent);
    Panel *Panel_TopToolBar;
    ToolBar *ToolBar1;
    QFrame *Bevel_Panel;
};
