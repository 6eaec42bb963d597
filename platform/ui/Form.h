#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QEventLoop;
class QVBoxLayout;
class QKeyEvent;

// What the Enter rule needs from a data grid: its selected column.
class ColumnStepGrid
{
public:
    virtual ~ColumnStepGrid() = default;
    virtual int SelectedIndex() const = 0;
    virtual void SetSelectedIndex(int index) = 0;
    virtual int ColumnCount() const = 0;
    // The step leaves the row's last cell: the grid stores what was typed
    // (posting the row through its checks); false keeps the cell, refused.
    virtual bool LeaveRow() { return true; }
};

enum class CloseAction { None, Hide, Free, Minimize };

// How Enter behaves in a window (the framework's keyboard convention).
enum class EnterRule {
    None,               // Enter passes unchanged
    NextControl,        // next control; a data grid steps its column; a memo as elsewhere
    NextControlMemoKeeps, // as NextControl, but a memo keeps Enter for its line break
    NextControlFilter5, // as NextControl, only when a control has the focus; a failure is ignored
    NextControlNoGridStep, // next control everywhere, grids included
};

// The platform's window: a top-level widget with the product's events.
//
// A window class lays out its components in its constructor (the "form
// resource") and overrides the handlers it needs, calling the base handler
// first. It is created with CreateForm<T>(), which runs FormCreate once the
// object is complete, and freed with Free(), which runs FormDestroy first.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget *Owner = nullptr);
    ~Form() override;

    template <class T, class... Args>
    static T *CreateForm(QWidget *Owner = nullptr, Args &&...args)
    {
        T *form = new T(Owner, std::forward<Args>(args)...);
        try {
            form->FormCreate(form);
        } catch (...) {
            delete form;
            throw;
        }
        return form;
    }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }

    // The window sees keys before its controls (shortcuts always do).
    bool KeyPreview = false;

    // The window's focused control (its own record, also while inactive).
    QWidget *ActiveControl() const;
    void SetActiveControl(QWidget *control);
    // Removes the focus from the focused control, so that a pending edit
    // reaches its field and the control's exit handler runs.
    void DefocusControl();

    ModalResult ShowModal();
    bool InModal() const { return inModal_; }
    ModalResult GetModalResult() const { return modalResult_; }
    // Setting a result other than None ends a modal showing (through Close).
    void SetModalResult(ModalResult result);

    void Show();
    // Runs the close handler; true when the window closed.
    bool Close();
    bool Visible() const { return isVisible(); }
    // FormDestroy, then the object goes (now, or after the current event).
    void Free();
    void Release();

    // The window's show handler; the read-only mode of the detail windows
    // parks it (false) and puts it back later.
    bool OnShowAssigned = true;
    // Runs the show handler when it is assigned (as showing the window does).
    void DoShow();

    // Menus whose shortcuts this window dispatches. A menu of a control (a
    // child grid's menu) acts only while the focus is inside that control,
    // and before the window's own menus.
    void RegisterMenu(PopupMenu *menu, QWidget *control = nullptr);
    QList<PopupMenu *> Menus() const;

    EnterRule EnterKeyRule = EnterRule::None;

    // The published handlers (descendants override and call the base first).
    virtual void FormCreate(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    virtual void FormActivate(QObject *Sender);
    virtual void FormClose(QObject *Sender, CloseAction &Action);
    virtual void FormDestroy(QObject *Sender);
    virtual void FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void FormKeyPress(QObject *Sender, QChar &Key);

    // The window's layout: tool bar strips on top, then the client area.
    QVBoxLayout *MainLayout() const { return layout_; }
    // The area below the tool bars where a window puts its controls.
    Panel *Client() const { return client_; }

    // Makes the window fit the available area of its screen and centres it
    // on its owner (else on the screen). A client area that cannot shrink to
    // that area scrolls. Show runs it before each showing.
    void FitToScreen();
    // Where a window goes on the available `area`: its client of `client`
    // size inside the frame `moldura`, centred on `centro` and moved inside
    // the area, so the frame (with its title bar) lies on it whole as far as
    // the area is large enough. Returns the client's geometry, which
    // setGeometry places whether or not the window manager has framed the
    // window yet.
    static QRect LugarNaTela(const QRect &area, const QSize &client, const QMargins &moldura, const QPoint &centro);
    // The width a window needs for its caption `titulo` in the title bar's
    // `fonte`, with room for the window manager's icon and buttons.
    static int LarguraTitulo(const QString &titulo, const QFont &fonte);
    // How much wider the window must be for every column of its tables to
    // show (0: they all show).
    int LarguraQueFaltaAsTabelas() const;

    // Internal: the control that received the key now being dispatched.
    QWidget *KeyTarget() const { return keyTarget_; }
    bool DispatchKey(QWidget *target, QKeyEvent *e);
    // The enabled menu item of this window whose shortcut is `key` with the
    // focus in `target` (a control's own menu first), or null. Such a key is
    // the menu's even where a button's caption underlines the same letter.
    MenuItem *MenuShortCut(QWidget *target, const QKeySequence &key) const;
    // Enter and the keypad's Enter click `ok`, Esc clicks `cancela` (a small
    // dialog answered from the keyboard).
    void TeclasOkCancela(SpeedButton *ok, SpeedButton *cancela);

protected:
    // The Enter rule of this window applied to Key (13) with the focus in `focused`.
    void ApplyEnterRule(QChar &Key);
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;

private:
    friend ModalResult Dialogs::RunModal(Form *);
    // Invokable by name: a scripted host ends a window whose close keeps
    // failing (QMetaObject::invokeMethod(w, "ForceHide")).
    Q_INVOKABLE void ForceHide();

    QVBoxLayout *layout_;
    Panel *client_;
    struct MenuScope {
        QPointer<PopupMenu> menu;
        QPointer<QWidget> control;
    };
    QList<MenuScope> menus_;
    bool inModal_ = false;
    bool closing_ = false;
    bool freed_ = false;
    // Placed on the screen by a guessed frame: the window manager had not yet
    // told the frame of the window shown.
    bool molduraEstimada_ = false;
    ModalResult modalResult_ = ModalResult::None;
    QEventLoop *loop_ = nullptr;
    QPointer<QWidget> keyTarget_;
};

// Moves the focus from `from` to the next control of `form` in tab order
// that can take it. Returns the new control, or null.
QWidget *SelectNextControl(Form *form, QWidget *from);
