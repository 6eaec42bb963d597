/*
 * Builds the small dialog that edits the name of a print destination. The kind is fixed at
 * construction, and the user changes only the text; Destino() joins both again. The caller reads
 * Destino() after ShowModal and before freeing the form, because the text lives in the edit
 * control.
 */
#include "platform/matrix/MatrixSetupDialog.h"

#include "platform/ui/Controls.h"

#include <QVBoxLayout>

// A destination with no kind yet is edited as a queue, so a name typed here gives a usable
// destination.
TF_ConfiguraImpressoraMatricial::TF_ConfiguraImpressoraMatricial(QWidget *Owner, const MatrixDestination &destination)
    : Form(Owner), kind_(destination.kind == MatrixDestination::Kind::None ? MatrixDestination::Kind::Queue
                                                                            : destination.kind)
{
    setObjectName(QStringLiteral("F_ConfiguraImpressoraMatricial"));
    SetCaption(QStringLiteral("Configurar Impressão"));
    Panel_ToolBar = new ToolBarStrip(this);
    MainLayout()->insertWidget(0, Panel_ToolBar);
    B_OK = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_OK->OnClick = [this](QObject *) { SetModalResult(ModalResult::OK); };
    B_Cancela = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Cancela->OnClick = [this](QObject *) { SetModalResult(ModalResult::Cancel); };
    TeclasOkCancela(B_OK, B_Cancela);
    L_Tipo = new Label(Client(), QStringLiteral("L_Tipo"),
                       kind_ == MatrixDestination::Kind::Folder ? QStringLiteral("Pasta de saída")
                                                                : QStringLiteral("Fila de impressão"));
    E_Destino = new Edit(Client(), QStringLiteral("E_Destino"));
    E_Destino->SetText(destination.name);
    Client()->AddRow(L_Tipo->Caption(), E_Destino);
    // The label only supplies the caption text for the row, so it is itself kept out of sight.
    L_Tipo->hide();
    resize(420, 110);
}

// Outer blanks are cut. An empty name is returned as it is; SendRawJob later refuses it through
// isSet().
MatrixDestination TF_ConfiguraImpressoraMatricial::Destino() const
{
    return MatrixDestination{kind_, E_Destino->Text().trimmed()};
}

