/*
 * Lets the user choose which of two receipts to print and whether to preview them. Both buttons go
 * through fecha, which checks the boxes and then leaves the answer in vVisualiza and the modal
 * result. The caller reads the boxes and vVisualiza after an OK.
 */
#include "fiscaldocs/manager/U_eDoc_Impressao_Comprovantes.h"

#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

TF_eDoc_Impressao_Comprovantes::TF_eDoc_Impressao_Comprovantes(QWidget *Owner) : TF_Print_Form(Owner, 5)
{
    setObjectName(QStringLiteral("F_eDoc_Impressao_Comprovantes"));
    SetCaption(QStringLiteral("Impressão Comprovantes"));
    Panel *c = Client();
    CheckComprovante = new CheckBox(c, QStringLiteral("CheckComprovante"), QStringLiteral("Comprovante de Entrega"));
    CheckCanhotos = new CheckBox(c, QStringLiteral("CheckCanhotos"), QStringLiteral("Relação de Canhotos"));
    for (CheckBox *b : {CheckComprovante, CheckCanhotos}) {
        b->SetChecked(true);
        c->AddRow(b);
    }
    // The buttons keep the print base's captions, which follow the session's language.
    B_Visualiza->OnClick = [this](QObject *s) { B_VisualizaClick(s); };
    B_Imprime->OnClick = [this](QObject *s) { B_ImprimeClick(s); };
    resize(320, 160);
}

// The check comes first, so a refused click changes neither vVisualiza nor the modal result.
void TF_eDoc_Impressao_Comprovantes::fecha(bool visualiza)
{
    if (!CheckComprovante->isChecked() && !CheckCanhotos->isChecked()) {
        Dialogs::MessageDlg(QStringLiteral("Não foi selecionado uma opção para impressão!"), MsgDlgType::Warning, mbOK);
        return;
    }
    // Set before the modal result, so the choice is in place once the dialog closes.
    vVisualiza = visualiza;
    SetModalResult(ModalResult::OK);
}

void TF_eDoc_Impressao_Comprovantes::B_VisualizaClick(QObject *) { fecha(true); }
void TF_eDoc_Impressao_Comprovantes::B_ImprimeClick(QObject *) { fecha(false); }
