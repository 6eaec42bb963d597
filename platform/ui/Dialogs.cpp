/*
 * Runs message boxes, input boxes, file pickers and modal windows, letting the installed hook
 * answer or, without one, a Qt dialog or a nested event loop. Message functions meet in showBox
 * and file pickers in pickFile, while InputQuery and RunModal consult the hook themselves. The
 * hook is one process-wide slot that SetHook swaps. Captions are looked up in the active language
 * at each call, so a language change shows in the next box.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/PerguntaPadraoNao.h"

#include "platform/ui/Form.h"
#include "platform/ui/Translation.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace Dialogs {
namespace {

// The static is built on the first call, so the slot is usable however early a caller installs a
// hook. An empty function means that no hook is installed.
ModalHook &hookSlot()
{
    static ModalHook h;
    return h;
}

struct ButtonInfo {
    MsgDlgButton button;
    ModalResult result;
    QMessageBox::ButtonRole role;
};

// showBox adds buttons in this order, but Qt places them by role in the platform's own layout.
const ButtonInfo kButtons[] = {
    {mbYes, ModalResult::Yes, QMessageBox::YesRole},
    {mbNo, ModalResult::No, QMessageBox::NoRole},
    {mbOK, ModalResult::OK, QMessageBox::AcceptRole},
    {mbCancel, ModalResult::Cancel, QMessageBox::RejectRole},
    {mbAbort, ModalResult::Abort, QMessageBox::RejectRole},
    {mbRetry, ModalResult::Retry, QMessageBox::AcceptRole},
    {mbIgnore, ModalResult::Ignore, QMessageBox::AcceptRole},
    {mbAll, ModalResult::All, QMessageBox::AcceptRole},
};

QMessageBox::Icon iconFor(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning: return QMessageBox::Warning;
    case MsgDlgType::Error: return QMessageBox::Critical;
    case MsgDlgType::Information: return QMessageBox::Information;
    case MsgDlgType::Confirmation: return QMessageBox::Question;
    case MsgDlgType::Custom: break;
    }
    return QMessageBox::NoIcon;
}

// Result of a box closed without a button (Esc or the title bar): Cancel
// when offered, else No, else OK, as the product's message boxes answer.
ModalResult escapeResult(MsgDlgButtons buttons)
{
    // For example, Yes/No/Cancel answers Cancel, Yes/No answers No, and a lone OK answers OK.
    if (buttons & mbCancel)
        return ModalResult::Cancel;
    if (buttons & mbNo)
        return ModalResult::No;
    return ModalResult::OK;
}

ModalResult showBox(const QString &text, const QString &caption, MsgDlgType type, MsgDlgButtons buttons,
                    MsgDlgButtons defaultButton = 0)
{
    ModalRequest request;
    request.kind = ModalRequest::Kind::Message;
    // Every box has its title: a caller's empty one, or a plain message of a
    // program without a name, takes the caption of its kind.
    request.caption = caption;
    // Custom is swapped for Information because CaptionFor(Custom) returns the application name,
    // which may be the very text found empty here.
    if (request.caption.trimmed().isEmpty())
        request.caption = CaptionFor(type == MsgDlgType::Custom ? MsgDlgType::Information : type);
    request.text = text;
    request.type = type;
    request.buttons = buttons;
    // The hook sees the final caption but not defaultButton, since the request has no field for
    // it.
    if (hookSlot())
        return hookSlot()(request);

    QMessageBox box(iconFor(type), request.caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    // The value exec() returns for buttons added this way is opaque, so each button is paired with
    // its result and compared with clickedButton() afterwards.
    QList<QPair<QAbstractButton *, ModalResult>> made;
    for (const ButtonInfo &info : kButtons)
        if (buttons & info.button) {
            QPushButton *b = box.addButton(ButtonCaption(info.button), info.role);
            // With defaultButton 0 no row matches, and Qt picks the default button itself.
            if (info.button == defaultButton)
                box.setDefaultButton(b);
            made.append({b, info.result});
        }
    box.exec();
    for (const auto &[b, result] : made)
        if (box.clickedButton() == b)
            return result;
    return escapeResult(buttons);
}

// The file list of a file dialog with its dates and sizes written in the
// application's locale: Qt's own file model writes them in the process's
// system locale (English month names under C or en_US).
class ArquivosNaLocalidade : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *arquivos = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Only display text is rewritten; icons, alignment and other roles pass through, as does
        // everything when the source is not Qt's file model.
        if (role != Qt::DisplayRole || !arquivos || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex origem = mapToSource(index);
        const QLocale local;
        // In QFileSystemModel column 3 is the modification date and column 1 the size. Folders
        // keep the model's own size cell.
        if (index.column() == 3)
            return local.toString(arquivos->lastModified(origem), QLocale::ShortFormat);
        if (index.column() == 1 && !arquivos->isDir(origem))
            return local.formattedDataSize(arquivos->size(origem));
        return QIdentityProxyModel::data(index, role);
    }
};

QString runFileDialog(ModalRequest::Kind kind, const QString &title, const QString &start, const QString &filter)
{
    // Qt's own dialog (a platform's native one would ignore the list's locale).
    QFileDialog dialog(QApplication::activeWindow(), title, start, QtFilter(filter));
    // This must come before setProxyModel, which has effect only on Qt's widget dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new ArquivosNaLocalidade(&dialog));
    switch (kind) {
    case ModalRequest::Kind::OpenFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case ModalRequest::Kind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt does not ask before an existing file is picked, so a caller that minds overwriting
        // has to ask. The name may also still gain an extension in pickFile after the dialog has
        // closed.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        break;
    default:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) yields an empty string for an empty list, which pickFile treats as cancelled.
    return dialog.selectedFiles().value(0);
}

QString pickFile(ModalRequest::Kind kind, const QString &title, const QString &filter, const QString &defaultExt,
                 const QString &initialDir, const QString &fileName)
{
    ModalRequest request;
    request.kind = kind;
    request.caption = title;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.initialDir = initialDir;
    request.value = fileName;
    QString chosen;
    if (hookSlot()) {
        // The suggested name is already in value, so a hook that returns OK without writing it
        // accepts the suggestion.
        if (hookSlot()(request) != ModalResult::OK)
            return {};
        chosen = request.value;
    } else {
        QString start = initialDir;
        // "/tmp" and "a.xls" start the dialog at "/tmp/a.xls"; an absolute file name ignores
        // initialDir.
        if (!fileName.isEmpty())
            start = QFileInfo(QDir(initialDir), fileName).filePath();
        chosen = runFileDialog(kind, title, start, filter);
    }
    if (chosen.isEmpty() || kind == ModalRequest::Kind::SelectFolder)
        return chosen;
    return WithDefaultExt(chosen, defaultExt);
}

} // namespace

ModalHook SetHook(ModalHook hook)
{
    // The old hook is handed back so that the caller can restore it, as ScopedModalHook does.
    // Passing an empty function removes the hook.
    ModalHook old = std::move(hookSlot());
    hookSlot() = std::move(hook);
    return old;
}

bool HasHook()
{
    return bool(hookSlot());
}

QString CaptionFor(MsgDlgType type)
{
    // Portuguese, Spanish, English: the session's language.
    static const char *const legendas[][3] = {
        {"Aviso", "Advertencia", "Warning"},
        {"Erro", "Error", "Error"},
        {"Informação", "Información", "Information"},
        {"Confirmação", "Confirmación", "Confirmation"},
    };
    // Custom has to leave here: its value is 4 and the table has rows 0 to 3, in the order of
    // MsgDlgType. ActiveLanguage() counts from 1, so Error in language 2 reads row 1, column 1. A
    // new type or language needs its row or column in step.
    if (type == MsgDlgType::Custom)
        return QCoreApplication::applicationName();
    return QString::fromUtf8(legendas[int(type)][LanguageDispatcher::Main().ActiveLanguage() - 1]);
}

QString ButtonCaption(MsgDlgButton button)
{
    struct Legenda {
        MsgDlgButton botao;
        const char *texto[3]; // Portuguese, Spanish, English
    };
    static const Legenda legendas[] = {
        {mbYes, {"&Sim", "&Sí", "&Yes"}},
        {mbNo, {"&Não", "&No", "&No"}},
        {mbOK, {"OK", "OK", "OK"}},
        {mbCancel, {"Cancelar", "Cancelar", "Cancel"}},
        {mbAbort, {"&Abortar", "&Anular", "&Abort"}},
        {mbRetry, {"&Repetir", "&Reintentar", "&Retry"}},
        {mbIgnore, {"&Ignorar", "&Omitir", "&Ignore"}},
        {mbAll, {"&Todos", "&Todos", "&All"}},
    };
    // Buttons are bit flags, not indexes (mbAll is 128), hence the search. A combination such as
    // mbYesNo matches no row and gives an empty caption.
    for (const Legenda &l : legendas)
        if (l.botao == button)
            return QString::fromUtf8(l.texto[LanguageDispatcher::Main().ActiveLanguage() - 1]);
    return {};
}

ModalResult MessageDlg(const QString &Msg, MsgDlgType Type, MsgDlgButtons Buttons)
{
    return showBox(Msg, CaptionFor(Type), Type, Buttons);
}

ModalResult PerguntaPadraoNao(const QString &Msg)
{
    // No is the default button, so Enter on the untouched box answers No, and closing it without a
    // button does too.
    return showBox(Msg, CaptionFor(MsgDlgType::Confirmation), MsgDlgType::Confirmation, mbYesNo, mbNo);
}

ModalResult MessageBox(const QString &Text, const QString &Caption, MsgDlgType Type, MsgDlgButtons Buttons)
{
    return showBox(Text, Caption, Type, Buttons);
}

void ShowMessage(const QString &Msg)
{
    showBox(Msg, QCoreApplication::applicationName(), MsgDlgType::Custom, mbOK);
}

bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value)
{
    ModalRequest request;
    request.kind = ModalRequest::Kind::Input;
    request.caption = Caption;
    request.text = Prompt;
    request.value = Value;
    if (hookSlot()) {
        // Value stays untouched on any answer but OK, even if the hook wrote to the request.
        if (hookSlot()(request) != ModalResult::OK)
            return false;
        Value = request.value;
        return true;
    }
    bool ok = false;
    const QString v = QInputDialog::getText(QApplication::activeWindow(), Caption, Prompt, QLineEdit::Normal, Value, &ok);
    // getText returns an empty string both on cancel and for a confirmed empty text; only ok tells
    // them apart.
    if (ok)
        Value = v;
    return ok;
}

QString InputBox(const QString &Caption, const QString &Prompt, const QString &Default)
{
    QString v = Default;
    // Cancelling returns Default, so a caller who must distinguish it from confirming the default
    // needs InputQuery.
    return InputQuery(Caption, Prompt, v) ? v : Default;
}

QString OpenFileName(const QString &Title, const QString &Filter, const QString &InitialDir)
{
    return pickFile(ModalRequest::Kind::OpenFile, Title, Filter, {}, InitialDir, {});
}

QString SaveFileName(const QString &Title, const QString &Filter, const QString &DefaultExt, const QString &InitialDir,
                     const QString &FileName)
{
    return pickFile(ModalRequest::Kind::SaveFile, Title, Filter, DefaultExt, InitialDir, FileName);
}

QString SelectFolder(const QString &Title, const QString &InitialDir)
{
    return pickFile(ModalRequest::Kind::SelectFolder, Title, {}, {}, InitialDir, {});
}

ModalResult RunModal(Form *form)
{
    // A form can be run again, so the last result is cleared. Both fields are set before Show()
    // because SetModalResult closes the form only while inModal_ is true, and a show handler may
    // already use it.
    form->modalResult_ = ModalResult::None;
    form->inModal_ = true;
    // Qt applies a change of modality only when the window is next shown, so this precedes Show().
    form->setWindowModality(Qt::ApplicationModal);
    // The destructor restores the form on every return path and when an exception passes. Clearing
    // loop_ keeps ForceHide from quitting a loop that no longer exists. The form must still be
    // alive at that point.
    struct Reset {
        Form *f;
        ~Reset()
        {
            f->inModal_ = false;
            f->loop_ = nullptr;
            f->setWindowModality(Qt::NonModal);
        }
    } reset{form};

    form->Show();
    // A handler that closed the form during Show() found loop_ null and had nothing to quit;
    // starting the loop now would leave it waiting on a hidden window.
    if (!form->isVisible()) // closed while showing
        return form->modalResult_ == ModalResult::None ? ModalResult::Cancel : form->modalResult_;

    if (hookSlot()) {
        // The hook drives the window as a user would: it must be the active
        // window first, or its controls get no focus changes.
        for (int i = 0; i < 100 && !form->isActiveWindow(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ModalRequest request;
        request.kind = ModalRequest::Kind::Window;
        request.caption = form->Caption();
        request.window = form;
        const ModalResult answer = hookSlot()(request);
        if (form->isVisible()) {
            // The hook left the window open: it ends now with the hook's answer.
            form->modalResult_ = answer == ModalResult::None ? ModalResult::Cancel : answer;
            // ForceHide skips FormClose, so the form cannot refuse to end here.
            form->ForceHide();
        }
        // A result the form set itself wins over the hook's: if the hook clicked a button that set
        // OK and then returned None, the run answers OK.
        return form->modalResult_ == ModalResult::None ? answer : form->modalResult_;
    }

    QEventLoop loop;
    // ForceHide, which Close() reaches, quits the loop through this pointer.
    form->loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    return form->modalResult_;
}

QString QtFilter(const QString &productFilter)
{
    const QStringList parts = productFilter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in pairs, so "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)". A last text
    // without a pattern is dropped, and an empty filter gives an empty result.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString text = parts[i];
        // "Excel XLSX (*.xlsx)" already shows its patterns; Qt reads the
        // ones in the last parentheses, so they must be the real ones.
        const int open = text.lastIndexOf(QLatin1Char('('));
        if (open >= 0)
            text = text.left(open).trimmed();
        // The two-argument arg() fills both places in one pass, so a percent marker inside the
        // text is not replaced by the patterns.
        out << QStringLiteral("%1 (%2)").arg(text, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

QString WithDefaultExt(const QString &fileName, const QString &defaultExt)
{
    // Any suffix counts: with "xlsx", "report" becomes "report.xlsx" but "report.v2" stays as it
    // is. The extension is given without its dot.
    if (defaultExt.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + defaultExt;
}

} // namespace Dialogs
