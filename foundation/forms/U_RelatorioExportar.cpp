/*
 * Asks for a format and a path and has a print form write the file. The window is a consult form
 * whose search button is relabelled as the save button, so the export runs in B_LocalizaClick.
 * Whoever opens it must first set Q_Registro for a spreadsheet or ppRelatorio for a PDF, since
 * both start as null and are handed on as they are.
 */
#include "foundation/forms/U_RelatorioExportar.h"

#include "foundation/forms/C_Print_Form.h"

#include <QHBoxLayout>

TF_RelatorioExportar *F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *Owner)
    : TF_Consult_Form5(Owner)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    SetCaption(QStringLiteral("Exportar"));
    B_Localiza->SetCaption(QStringLiteral("&Salvar"));
    B_Localiza->SetHint(QStringLiteral("Salvar"));
    b_detalhe->SetVisible(false);
    b_imprime->SetVisible(false);

    cxComboFormaExportar = new ComboBox(Client(), QStringLiteral("cxComboFormaExportar"),
                                        {QStringLiteral("Excel"), QStringLiteral("PDF")});
    caminho = new Edit(Client(), QStringLiteral("caminho"));
    b_arquivo = new SpeedButton(Client(), QStringLiteral("b_arquivo"), QStringLiteral("..."));
    auto *linhaCaminho = new QWidget(Client());
    auto *layout = new QHBoxLayout(linhaCaminho);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caminho, 1);
    layout->addWidget(b_arquivo);
    Client()->AddRow(QStringLiteral("Formato"), cxComboFormaExportar);
    Client()->AddRow(QStringLiteral("Caminho"), linhaCaminho);
    b_arquivo->OnClick = [this](QObject *s) { b_arquivoClick(s); };
}

void TF_RelatorioExportar::FormCreate(QObject *Sender)
{
    TF_Consult_Form5::FormCreate(Sender);
    // Created without an owner, so FormDestroy has to free it. It must exist before the save
    // button is used, because both exports go through it.
    F_Print_Form5 = Form::CreateForm<TF_Print_Form>(nullptr, 5);
}

void TF_RelatorioExportar::FormDestroy(QObject *Sender)
{
    TF_Consult_Form5::FormDestroy(Sender);
    if (F_Print_Form5) {
        F_Print_Form5->Free();
        F_Print_Form5 = nullptr;
    }
}

void TF_RelatorioExportar::FormShow(QObject *Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    // Each showing starts again with the first format, Excel, whatever was chosen before.
    cxComboFormaExportar->SetItemIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick(QObject *)
{
    const QString escolhido = Dialogs::SaveFileName(QStringLiteral("Salvar"), QStringLiteral("Excel (*.xlsx)|*.xlsx"),
                                                    QStringLiteral("xlsx"));
    // A cancelled dialog returns an empty name, and the path already entered is then kept.
    if (!escolhido.isEmpty())
        caminho->SetText(escolhido);
}

void TF_RelatorioExportar::B_LocalizaClick(QObject *Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    if (caminho->Text().isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                            MsgDlgType::Information, mbOK);
        caminho->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The index follows the order of the list given in the constructor, where 0 is Excel and 1 is
    // PDF. Reordering that list means changing this test too.
    if (cxComboFormaExportar->ItemIndex() != 0)
        F_Print_Form5->exportar_pdf(ppRelatorio, caminho->Text() + QStringLiteral(".pdf"));
    else
        F_Print_Form5->exportar_excel2(Q_Registro, caminho->Text());
}
