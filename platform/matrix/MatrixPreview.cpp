/*
 * Shows a matrix document page by page in a modal window. The constructor copies the text of each
 * page into paginas_, so paging afterwards works without the document. The buttons and the
 * constructor both go through MostraPagina, which sets the current page, the text, the caption and
 * the button states together. VisualizaDocumentoMatricial creates the window, runs it and frees
 * it.
 */
#include "platform/matrix/MatrixPreview.h"

#include "platform/matrix/MatrixDocument.h"
#include "platform/ui/Controls.h"

#include <QFontDatabase>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

TF_VisualizaMatricial::TF_VisualizaMatricial(QWidget *Owner, const MatrixDocument &documento, const QString &titulo)
    : Form(Owner)
{
    setObjectName(QStringLiteral("F_VisualizaMatricial"));
    SetCaption(QStringLiteral("Visualização - ") + titulo);
    // Document pages count from 1 and paginas_ from 0, so page 1 lands at index 0.
    for (int p = 1; p <= documento.pageCount(); ++p)
        paginas_ << documento.pageLines(p);

    Panel_ToolBar = new ToolBarStrip(this);
    MainLayout()->insertWidget(0, Panel_ToolBar);
    B_Anterior = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_Anterior"), QStringLiteral("&Anterior"));
    B_Proxima = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_Proxima"), QStringLiteral("&Próxima"));
    B_Fechar = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_Fechar"), QStringLiteral("&Fechar"));
    B_Anterior->OnClick = [this](QObject *) { MostraPagina(atual_ - 1); };
    B_Proxima->OnClick = [this](QObject *) { MostraPagina(atual_ + 1); };
    B_Fechar->OnClick = [this](QObject *) { SetModalResult(ModalResult::OK); };

    L_Pagina = new Label(Client(), QStringLiteral("L_Pagina"), QString());
    M_Pagina = new Memo(Client(), QStringLiteral("M_Pagina"));
    M_Pagina->SetReadOnly(true);
    M_Pagina->setLineWrapMode(QPlainTextEdit::NoWrap);
    M_Pagina->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Client()->AddRow(L_Pagina);
    Client()->AddRow(M_Pagina);
    // Comes after the widgets are made, because MostraPagina writes to the memo, the label and
    // both buttons.
    MostraPagina(1);
    resize(1000, 700);
}

QString TF_VisualizaMatricial::TextoPagina(int pagina) const
{
    return pagina >= 1 && pagina <= paginas_.size() ? paginas_[pagina - 1].join(QLatin1Char('\n')) : QString();
}

void TF_VisualizaMatricial::MostraPagina(int pagina)
{
    // The inner max keeps the upper bound at 1 or more, as std::clamp requires; with no pages
    // atual_ is 1, the text is empty and both buttons are off.
    atual_ = std::clamp(pagina, 1, std::max(1, Paginas()));
    M_Pagina->SetText(TextoPagina(atual_));
    L_Pagina->SetCaption(QStringLiteral("Página %1 de %2").arg(atual_).arg(Paginas()));
    B_Anterior->SetEnabled(atual_ > 1);
    B_Proxima->SetEnabled(atual_ < Paginas());
}

void VisualizaDocumentoMatricial(const MatrixDocument &documento, const QString &titulo)
{
    auto *janela = Form::CreateForm<TF_VisualizaMatricial>(nullptr, documento, titulo);
    // The guard frees the window also when ShowModal leaves by an exception.
    const auto libera = qScopeGuard([janela] { janela->Free(); });
    janela->ShowModal();
}
