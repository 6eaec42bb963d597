#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Form;

// Results of a modal run, with the values the product compares against.
enum class ModalResult { None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, All = 8 };

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

enum MsgDlgButton : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
};
using MsgDlgButtons = unsigned;
constexpr MsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr MsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr MsgDlgButtons mbOKCancel = mbOK | mbCancel;

// One modal run, as the hook sees it. The hook answers by returning the
// result and, for input and file pickers, by writing `value`.
struct ModalRequest {
    enum class Kind { Message, Input, OpenFile, SaveFile, SelectFolder, Window };
    Kind kind = Kind::Message;
    QString caption;            // window title
    QString text;               // message or input prompt
    MsgDlgType type = MsgDlgType::Custom;
    MsgDlgButtons buttons = mbOK;
    QString value;              // input text / chosen file name (in and out)
    QString filter;             // file pickers: "Excel XLSX (*.xlsx)|*.XLSX|..."
    QString defaultExt;         // file pickers: added to a name typed without one
    QString initialDir;
    Form *window = nullptr;     // Kind::Window: the form being shown modally
};

using ModalHook = std::function<ModalResult(ModalRequest &)>;

// Every modal run of the libraries passes through here: message boxes,
// questions, input boxes, file pickers and modal windows. With a hook
// installed nothing blocks: the hook answers (tests drive windows from it).
namespace Dialogs {

ModalHook SetHook(ModalHook hook);
bool HasHook();

// Captions the product shows on message boxes of each type.
QString CaptionFor(MsgDlgType type);
// Caption of a message-box button ("&Sim", "&Não", "OK", "Cancelar" ...).
QString ButtonCaption(MsgDlgButton button);

ModalResult MessageDlg(const QString &Msg, MsgDlgType Type, MsgDlgButtons Buttons);
// A box with a caption of the caller's choosing.
ModalResult MessageBox(const QString &Text, const QString &Caption, MsgDlgType Type, MsgDlgButtons Buttons);
void ShowMessage(const QString &Msg);

// Input box: true and Value changed when confirmed.
bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value);
QString InputBox(const QString &Caption, const QString &Prompt, const QString &Default);

// File pickers with the product's filter syntax ("Text|pattern|Text|pattern").
// Empty text when cancelled. A name typed without extension gets DefaultExt.
QString OpenFileName(const QString &Title, const QString &Filter, const QString &InitialDir = {});
QString SaveFileName(const QString &Title, const QString &Filter, const QString &DefaultExt,
                     const QString &InitialDir = {}, const QString &FileName = {});
QString SelectFolder(const QString &Title, const QString &InitialDir = {});

// Runs a form modally (Form::ShowModal calls this).
ModalResult RunModal(Form *form);

// Turns "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS" into Qt's ";;" form.
QString QtFilter(const QString &productFilter);
// Adds DefaultExt to a file name that has no extension.
QString WithDefaultExt(const QString &fileName, const QString &defaultExt);

} // namespace Dialogs

// Installs a hook for one scope and puts the previous one back (tests).
class ScopedModalHook
{
public:
    explicit ScopedModalHook(ModalHook hook) : previous_(Dialogs::SetHook(std::move(hook))) {}
    ~ScopedModalHook() { Dialogs::SetHook(std::move(previous_)); }
    ScopedModalHook(const ScopedModalHook &) = delete;
    ScopedModalHook &operator=(const ScopedModalHook &) = delete;

private:
    ModalHook previous_;
};
