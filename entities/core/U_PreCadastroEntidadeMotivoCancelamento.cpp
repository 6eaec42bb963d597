/*
 * Asks for the reason of a cancellation and has the user confirm it. The button and the menu entry
 * share one path: the reason is checked, the question is asked, and the modal result tells the
 * opener the outcome. After OK the text is still in the memo for the opener to read.
 */
#include "entities/core/U_PreCadastroEntidadeMotivoCancelamento.h"

#include "platform/ui/Dialogs.h"

#include <QLabel>

TF_PreCadastroEntidadeMotivoCancelamento::TF_PreCadastroEntidadeMotivoCancelamento(QWidget *Owner)
    : TF_Single_Form5(Owner)
{
    setObjectName(QStringLiteral("F_PreCadastroEntidadeMotivoCancelamento"));
    SetCaption(QStringLiteral("Motivo Cancelamento Pré Cadastro de Cliente"));
    mmMotivoCancelamento = new Memo(Client(), QStringLiteral("mmMotivoCancelamento"));
    Client()->AddRow(new Label(Client(), QStringLiteral("Label1"), QStringLiteral("Motivo Cancelamento")));
    Client()->AddRow(mmMotivoCancelamento);
    B_Confirmar = AddButton(QStringLiteral("B_Confirmar"), QStringLiteral("&Confirmar"),
                            QStringLiteral("Confirma Motivo Cancelamento"));
    B_Confirmar->OnClick = [this](QObject *s) { B_ConfirmarClick(s); };
    Confirmar1 = PopupMenu3->Add(QStringLiteral("Confirmar1"), QStringLiteral("&Confirmar"), {},
                                 [this](QObject *) { B_Confirmar->Click(); });
    resize(460, 240);
}

void TF_PreCadastroEntidadeMotivoCancelamento::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Cleared on each showing, so a reused window does not offer the previous reason.
    mmMotivoCancelamento->clear();
    mmMotivoCancelamento->setFocus(Qt::OtherFocusReason);
}

void TF_PreCadastroEntidadeMotivoCancelamento::FormKeyPress(QObject *Sender, QChar &Key)
{
    if (Key >= u'a' && Key <= u'z' && mmMotivoCancelamento->hasFocus()) {
        mmMotivoCancelamento->insertPlainText(Key.toUpper());
        // The capital has already been inserted, so the key is blanked to keep the small letter
        // from being typed too. Accented letters fall outside a to z and go on to the base handler
        // unchanged.
        Key = QChar();
        return;
    }
    TF_Single_Form5::FormKeyPress(Sender, Key);
}

bool TF_PreCadastroEntidadeMotivoCancelamento::ValidaMotivoCancelamento()
{
    const QString motivo = mmMotivoCancelamento->Text().trimmed();
    if (motivo.isEmpty()) {
        Dialogs::MessageDlg(
            QStringLiteral("ATENÇÃO! O Motivo de Cancelamento deve ser preenchido. Por favor verifique."),
            MsgDlgType::Error, mbOK);
        return false;
    }
    // Counted on the trimmed text: "  ERRO   " counts as 4 and is refused, "DUPLICIDADE" counts as
    // 11 and passes. The message spells out the 10, so it must change together with the constant.
    if (motivo.size() < MINIMO_MOTIVO_CANCELAMENTO) {
        Dialogs::MessageDlg(QStringLiteral("ATENÇÃO! O Motivo de Cancelamento deve conter no mínimo 10 (dez) "
                                           "caracteres. Por favor verifique."),
                            MsgDlgType::Error, mbOK);
        return false;
    }
    return true;
}

void TF_PreCadastroEntidadeMotivoCancelamento::B_ConfirmarClick(QObject *)
{
    // A refused reason leaves the window open with its text, ready to be corrected.
    if (!ValidaMotivoCancelamento())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja Confirmar o cancelamento do Pré Cadastro de Cliente?"),
                            MsgDlgType::Confirmation, mbOKCancel)
        == ModalResult::OK) {
        SetModalResult(ModalResult::OK);
        return;
    }
    // Declining the question discards the reason and ends the window with Cancel, rather than
    // returning to the memo.
    mmMotivoCancelamento->clear();
    SetModalResult(ModalResult::Cancel);
}
