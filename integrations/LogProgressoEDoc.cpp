#include "integrations/LogProgressoEDoc.h"

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

TF_eDocLog *F_eDoc = nullptr;

void ExibeLinhaProgressoEDoc(RichEdit &RichProgresso, const QString &texto, const QColor &cor, int codigoPaisEmpresa)
{
    RichProgresso.AppendLines({texto}, cor);
    // Only a failure warrants the box: a progress or success line is no error.
    if (codigoPaisEmpresa == CodigoPaisAvisoFalha && !texto.isEmpty() && cor == QColor(Qt::red))
        Dialogs::MessageDlg(QStringLiteral("Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro "
                                           "retornado.\r")
                                + texto,
                            MsgDlgType::Warning, mbOK);
    Application::ProcessMessages();
}
