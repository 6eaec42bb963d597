/*
 * Shows a report in a modal, maximized window with paging, zoom, printing and a status line.
 * Mostra creates the window, Execute gives the report to the viewer and shows it, and FormShow
 * applies the first zoom, which also moves the focus to the page box and prepares the report.
 * Buttons and menu entries act on the viewer, whose page and status signals flow back into the
 * page box and the label. The page box is also the keyboard centre: an event filter on it turns
 * navigation keys into scrolling and page changes, which is why changing the zoom returns the
 * focus there.
 */
#include "foundation/reports/U_Preview.h"

#include "platform/report/Report.h"
#include "platform/ui/Application.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

TF_Preview *F_Preview = nullptr;

// Builds the widgets first and connects the handlers afterwards, so filling in the initial values
// here does not depend on them.
TF_Preview::TF_Preview(QWidget *Owner)
    : Form(Owner)
{
    setObjectName(QStringLiteral("F_Preview"));
    SetCaption(QStringLiteral("Visualização"));
    KeyPreview = false;

    auto *strip = new ToolBarStrip(this);
    MainLayout()->insertWidget(0, strip);
    ToolBar *barra = strip->ToolBar1;
    B_Sair = barra->AddButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    B_Imprime = barra->AddButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                 QStringLiteral("Imprimir o relatório"));

    auto *paginacao = new Panel(barra, QStringLiteral("Paginacao"));
    paginacao->setToolTip(QStringLiteral("Paginação"));
    auto *linhaPaginacao = new QHBoxLayout(paginacao);
    linhaPaginacao->setContentsMargins(0, 0, 0, 0);
    SpeedButton3 = new SpeedButton(paginacao, QStringLiteral("SpeedButton3"), QStringLiteral("|<"),
                                   QStringLiteral("Primeira página"));
    SpeedButton4 = new SpeedButton(paginacao, QStringLiteral("SpeedButton4"), QStringLiteral("<"),
                                   QStringLiteral("Página anterior"));
    NumEdit1 = new Edit(paginacao, QStringLiteral("NumEdit1"));
    NumEdit1->setAlignment(Qt::AlignCenter);
    // Bounds what can be typed, not the real page count, which is not known when the window is
    // built.
    NumEdit1->setValidator(new QIntValidator(0, 999999, NumEdit1));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setFixedWidth(50);
    NumEdit1->SetText(QStringLiteral("1"));
    SpeedButton5 = new SpeedButton(paginacao, QStringLiteral("SpeedButton5"), QStringLiteral(">"),
                                   QStringLiteral("Próxima página"));
    SpeedButton6 = new SpeedButton(paginacao, QStringLiteral("SpeedButton6"), QStringLiteral(">|"),
                                   QStringLiteral("Última página"));
    for (QWidget *w : {static_cast<QWidget *>(SpeedButton3), static_cast<QWidget *>(SpeedButton4),
                       static_cast<QWidget *>(NumEdit1), static_cast<QWidget *>(SpeedButton5),
                       static_cast<QWidget *>(SpeedButton6)})
        linhaPaginacao->addWidget(w);

    // The order matters to AdrockComboBox1Change: the first three entries are recognised by index,
    // and the rest must be a whole number followed by one percent sign.
    AdrockComboBox1 = new ComboBox(barra, QStringLiteral("AdrockComboBox1"),
                                   {QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                                    QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                                    QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                                    QStringLiteral("150%")});
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    auto *linhaBarra = new QHBoxLayout;
    linhaBarra->setContentsMargins(4, 0, 4, 0);
    linhaBarra->addStretch(1);
    linhaBarra->addWidget(paginacao);
    linhaBarra->addWidget(AdrockComboBox1);
    // Inserting this row into the main layout places it just below the tool bar strip and, by Qt's
    // layout rules, makes its widgets children of the widget that layout manages instead of barra.
    MainLayout()->insertLayout(1, linhaBarra);

    ppViewer1 = new ReportViewer(Client());
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    L_Status = new Label(Client(), QStringLiteral("L_Status"), QStringLiteral("..."));
    auto *corpo = new QVBoxLayout(Client());
    corpo->setContentsMargins(0, 0, 0, 0);
    // The stretch factor gives the spare height to the viewer, leaving the status label at its own
    // height.
    corpo->addWidget(ppViewer1, 1);
    corpo->addWidget(L_Status);

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    RegisterMenu(PopupMenu1);
    // Printing and leaving go through the buttons' Click, so shortcut, menu and button share one
    // path.
    Imprime1 = PopupMenu1->Add(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(QStringLiteral("Ctrl+P")),
                               [this](QObject *) { B_Imprime->Click(); });
    Irparapgina1 = PopupMenu1->Add(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                                   QKeySequence(QStringLiteral("Ctrl+G")),
                                   [this](QObject *s) { Irparapgina1Click(s); });
    Zoom1 = PopupMenu1->Add(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(QStringLiteral("Ctrl+Z")),
                            [this](QObject *s) { Zoom1Click(s); });
    Sair1 = PopupMenu1->Add(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape),
                            [this](QObject *) { B_Sair->Click(); });

    B_Sair->OnClick = [this](QObject *s) { B_SairClick(s); };
    B_Imprime->OnClick = [this](QObject *s) { B_ImprimeClick(s); };
    SpeedButton3->OnClick = [this](QObject *s) { SpeedButton3Click(s); };
    SpeedButton4->OnClick = [this](QObject *s) { SpeedButton4Click(s); };
    SpeedButton5->OnClick = [this](QObject *s) { SpeedButton5Click(s); };
    SpeedButton6->OnClick = [this](QObject *s) { SpeedButton6Click(s); };
    NumEdit1->OnEnter = [this](QObject *s) { NumEdit1Enter(s); };
    NumEdit1->OnExit = [this](QObject *s) { NumEdit1Exit(s); };
    // Lets eventFilter see keys before the edit does; without it the arrows, Home and End would
    // only move the text cursor.
    NumEdit1->installEventFilter(this);
    AdrockComboBox1->OnChange = [this](QObject *s) { AdrockComboBox1Change(s); };
    // Naming this as context object drops the connection when the form is destroyed, so the lambda
    // cannot run on a dead window.
    connect(ppViewer1, &ReportViewer::pageChanged, this,
            [this] { Application::RunHandler(ppViewer1, [this] { ppViewer1PageChange(ppViewer1); }); });
    connect(ppViewer1, &ReportViewer::statusChanged, this,
            [this] { Application::RunHandler(ppViewer1, [this] { ppViewer1StatusChange(ppViewer1); }); });
    setWindowState(Qt::WindowMaximized);
}

// Blocks until the window is closed, then frees it on both the normal and the failing path.
// Relatorio is not freed here and must outlive the call, as the viewer works on it while the
// window is open.
void TF_Preview::Mostra(QWidget *Dono, Report *Relatorio)
{
    TF_Preview *preview = Form::CreateForm<TF_Preview>(Dono);
    try {
        preview->Execute(Relatorio);
    } catch (...) {
        preview->Free();
        throw;
    }
    preview->Free();
}

// The report must be set before showing, because FormShow leads to NumEdit1Enter, which asks the
// viewer for it.
void TF_Preview::Execute(Report *Relatorio)
{
    ppViewer1->setReport(Relatorio);
    ShowModal();
}

void TF_Preview::FormShow(QObject *Sender)
{
    Form::FormShow(Sender);
    // Cleared before the zoom handler runs, since that handler ends in NumEdit1Enter, which does
    // nothing once the flag is set.
    Executed = false;
    AdrockComboBox1->SetItemIndex(0);
    // Called directly so that the page-width zoom, the focus and the preparation happen even if
    // setting the index raises no change event.
    AdrockComboBox1Change(AdrockComboBox1);
}

void TF_Preview::SpeedButton3Click(QObject *) { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click(QObject *) { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click(QObject *) { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click(QObject *) { ppViewer1->lastPage(); }
void TF_Preview::B_ImprimeClick(QObject *) { ppViewer1->print(); }
void TF_Preview::B_SairClick(QObject *) { Close(); }
// Only moves the focus; the page changes when Enter is pressed or the box is left.
void TF_Preview::Irparapgina1Click(QObject *) { NumEdit1->setFocus(Qt::OtherFocusReason); }
void TF_Preview::Zoom1Click(QObject *) { AdrockComboBox1->setFocus(Qt::OtherFocusReason); }

// Prepares the report at most once per showing. Executed is set last, so if prepare throws, the
// next entry into the box tries again; a report that is already prepared is left as it is.
void TF_Preview::NumEdit1Enter(QObject *)
{
    if (Executed)
        return;
    if (Report *relatorio = ppViewer1->report(); relatorio && !relatorio->prepared())
        relatorio->prepare();
    Executed = true;
}

// Also called for Enter by NumEdit1KeyDown. Text that is not a number, such as an empty box,
// converts to 0 and is passed on as such.
void TF_Preview::NumEdit1Exit(QObject *)
{
    ppViewer1->setPageNumber(NumEdit1->Text().trimmed().toInt());
}

// Keeps the box in step with page changes made by buttons or keys, so that leaving it does not
// jump back to an old number.
void TF_Preview::ppViewer1PageChange(QObject *)
{
    NumEdit1->SetText(QString::number(ppViewer1->pageNumber()));
}

void TF_Preview::ppViewer1StatusChange(QObject *)
{
    L_Status->SetCaption(ppViewer1->statusText());
}

void TF_Preview::AdrockComboBox1Change(QObject *)
{
    const int item = AdrockComboBox1->ItemIndex();
    // For the percent entries the last character is cut off: "75%" becomes "75" and then 75. With
    // nothing selected the index is -1 and the zoom stays as it is.
    if (item == 0)
        ppViewer1->setZoomMode(ReportViewer::ZoomMode::PageWidth);
    else if (item == 1)
        ppViewer1->setZoomMode(ReportViewer::ZoomMode::WholePage);
    else if (item == 2)
        ppViewer1->setZoomPercent(100);
    else if (item > 2)
        ppViewer1->setZoomPercent(AdrockComboBox1->Text().chopped(1).toInt());
    NumEdit1->setFocus(Qt::OtherFocusReason);
    // Setting the focus on a box that already has it raises no enter event, so the preparation is
    // requested explicitly; a second call is harmless thanks to Executed.
    NumEdit1Enter(NumEdit1);
}

// Answers true when the key was used, which keeps it from the edit. It scrolls the viewer although
// the focus is in the page box.
bool TF_Preview::NumEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift)
{
    QScrollBar *vertical = ppViewer1->verticalScrollBar();
    QScrollBar *horizontal = ppViewer1->horizontalScrollBar();
    // The usable vertical extent is the range less the visible height: the
    // scroll bar's maximum.
    const bool soCtrl = (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(Sender);
        return true;
    case Qt::Key_PageUp:
        // At the top edge the previous page opens at its bottom, so reading upwards continues
        // without a break. The maximum is read after the page change because it can differ between
        // pages.
        if (vertical->value() == 0) {
            ppViewer1->priorPage();
            vertical->setValue(vertical->maximum());
        } else {
            // The scroll bar clamps the value to its range: with a step of 20, going up from 150
            // asks for -50 and lands on 0, and the next press turns the page.
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        }
        return true;
    case Qt::Key_PageDown:
        // When the page fits the window the maximum is 0, so value and maximum are equal and each
        // press moves to the next page.
        if (vertical->value() == vertical->maximum()) {
            ppViewer1->nextPage();
            vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        }
        return true;
    case Qt::Key_End:
        // Only Shift, Ctrl and Alt are weighed, so Ctrl+End on the numeric keypad still reaches
        // the last page, while Ctrl+Shift+End just scrolls to the bottom.
        if (soCtrl)
            ppViewer1->lastPage();
        else
            vertical->setValue(vertical->maximum());
        return true;
    case Qt::Key_Home:
        if (soCtrl)
            ppViewer1->firstPage();
        else
            vertical->setValue(0);
        return true;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        return true;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        return true;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        return true;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        return true;
    default:
        // Digits, Backspace and other keys go on to the edit, so a page number can still be typed.
        return false;
    }
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NumEdit1 && event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        bool usada = false;
        // The answer is carried out through the captured variable, as the handler is run inside a
        // lambda that returns nothing.
        Application::RunHandler(NumEdit1, [&] { usada = NumEdit1KeyDown(NumEdit1, tecla->key(), tecla->modifiers()); });
        // True stops the event here; false lets the edit process the key as usual.
        return usada;
    }
    return Form::eventFilter(watched, event);
}
