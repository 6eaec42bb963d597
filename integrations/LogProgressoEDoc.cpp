/*
 * Appends a coloured line to a progress log, warns in a message box when the line is a failure
 * under one country code, then lets the window catch up.
 */
#include "integrations/LogProgressoEDoc.h"

#include "foundation/U_eDoc.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

void ExibeLinhaProgressoEDoc(RichEdit &RichProgresso, const QString &texto, int cor, int codigoPaisEmpresa)
{
    RichProgresso.AppendLines({texto}, CorDoTColor(cor));
    // Only a failure warrants the box: a progress or success line is no error.
    if (codigoPaisEmpresa == CodigoPaisAvisoFalha && !texto.isEmpty() && cor == clRed)
        Dialogs::MessageDlg(QStringLiteral("Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro "
                                           "retornado.\r")
                                + texto,
                            MsgDlgType::Warning, mbOK);
    // Handlers of pending events can run here, before the caller gets control back.
    Application::ProcessMessages();
}
