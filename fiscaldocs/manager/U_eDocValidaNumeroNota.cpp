/*
 * Asks the clerk for a note number and lets the dialog be accepted only when it equals
 * v_numero_nota, which the caller has to set beforehand because it starts at 0. SpeedButton2Click
 * holds the whole check and reaches the inherited accept step only after it passes.
 */
#include "fiscaldocs/manager/U_eDocValidaNumeroNota.h"

#include "foundation/forms/U_Controles.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QLocale>

namespace U_eDoc {

TF_eDocValidaNumeroNota::TF_eDocValidaNumeroNota(QWidget *Owner) : TFilter5(Owner)
{
    setObjectName(QStringLiteral("TF_eDocValidaNumeroNota"));
    SetCaption(QStringLiteral("Formulário de Confirmação"));
    Panel *p = Client();
    p->AddRow(new Label(p, QStringLiteral("GroupBox1"), QStringLiteral("Informe o Número da Nota")));
    Edit1 = new Edit(p, QStringLiteral("Edit1"));
    p->AddRow(QStringLiteral("Número"), Edit1);
    resize(300, 120);
}

void TF_eDocValidaNumeroNota::SpeedButton2Click(QObject *Sender)
{
    const QString digitado = Edit1->Text().trimmed();
    if (digitado.isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("É necessário informar o número da Nota!"), MsgDlgType::Error, mbOK);
        FocaControle(Edit1);
        return;
    }
    bool numero = false;
    // The C locale makes the parse independent of the machine's regional settings, with a point as
    // the decimal mark.
    const double valor = QLocale::c().toDouble(digitado, &numero);
    if (!numero)
        throw Exception(QStringLiteral("'%1' não é um número válido").arg(digitado));
    // Exact comparison of doubles is enough here, since whole numbers up to 2^53 are held without
    // rounding.
    if (valor != v_numero_nota) {
        // Format 'f' with 0 decimals prints 1234567 in full, where the default format would give
        // 1.23457e+06.
        Dialogs::MessageDlg(QStringLiteral("O Número de Documento informado (%1) não corresponde com a Sequencia correta de "
                                           "Numeração das Notas (%2). Por favor, verifique!")
                                .arg(Edit1->Text(), QString::number(v_numero_nota, 'f', 0)),
                            MsgDlgType::Error, mbOK);
        return;
    }
    TFilter5::SpeedButton2Click(Sender);
}

} // namespace U_eDoc
