/*
 * Builds the tool bar, buttons, keys and separators of the plain windows and dialogs that other
 * windows derive from. Each constructor puts the strip at the top of the main layout and adds to
 * what its base constructor has already placed, so layout positions and button order depend on
 * that sequence. Clicks go through lambdas to virtual handlers, so a descendant changes a button's
 * behaviour by overriding the handler and need not wire the button again. The dialogs derive
 * straight from Form and share only the two strip helpers with the windows.
 */
#include "foundation/forms/U_Global_Form.h"

#include "platform/ui/Application.h"

#include <QVBoxLayout>

namespace {

// The exit button and the Esc menu item of the single windows. Sair1 clicks
// the button, so Esc runs whatever handler the descendant gave it.
template <class W>
void montaSair(W *w, const QString &hint, const QString &menuCaption)
{
    // The name matters: AddButton remembers the button called B_Sair, and buttons added later
    // through it are placed before that one. It is a template because the two single-window
    // classes declare B_Sair, PopupMenu3 and Sair1 separately, with no common base that holds
    // them.
    w->B_Sair = w->AddButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), hint);
    w->B_Sair->OnClick = [w](QObject *s) { w->B_SairClick(s); };
    w->PopupMenu3 = new PopupMenu(w, QStringLiteral("PopupMenu3"));
    w->RegisterMenu(w->PopupMenu3);
    w->Sair1 = w->PopupMenu3->Add(QStringLiteral("Sair1"), menuCaption, QKeySequence(Qt::Key_Escape),
                                  [w](QObject *s) { w->Sair1Click(s); });
    w->KeyPreview = true;
    // This replaces the whole set of flags, and the maximize button is not among them. A window
    // that wants one must add it after this has run, as the query windows do.
    w->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                      | Qt::WindowCloseButtonHint);
}

// Index 0 puts the strip above everything else in the main layout. Constructors that insert
// separators at 1 and 2 count on it being there already.
ToolBarStrip *montaBarra(Form *form, int buttonWidth, int buttonHeight)
{
    auto *strip = new ToolBarStrip(form);
    strip->ToolBar1->ButtonWidth = buttonWidth;
    strip->ToolBar1->ButtonHeight = buttonHeight;
    form->MainLayout()->insertWidget(0, strip);
    return strip;
}

SpeedButton *botao(ToolBarStrip *strip, const QString &name, const QString &caption, const QString &hint,
                   std::function<void(QObject *)> handler)
{
    SpeedButton *b = strip->ToolBar1->AddButton(name, caption, hint);
    b->OnClick = std::move(handler);
    return b;
}

} // namespace

// ToolBar1 is a shortcut to the bar inside the strip. AddButton works through it, so no button can
// be added before this constructor has run.
TF_Global_Form::TF_Global_Form(QWidget *Owner) : Form(Owner)
{
    Panel_ToolBar = montaBarra(this, 70, 26);
    ToolBar1 = Panel_ToolBar->ToolBar1;
}

void TF_Global_Form::B_SairClick(QObject *)
{
    Close();
}

// While no exit button exists, exitButton_ is null and is passed on as such. Once there is one,
// each new button goes in front of it: TF_Consult_Form gets B_Sair from its base, then adds
// b_legenda, b_grafico, b_detalhe and b_imprime, and the bar reads in that order with B_Sair last.
// The button comes back without a click handler, which the caller must assign.
SpeedButton *TF_Global_Form::AddButton(const QString &name, const QString &caption, const QString &hint)
{
    SpeedButton *b = ToolBar1->AddButton(name, caption, hint, exitButton_);
    if (name == QLatin1String("B_Sair"))
        exitButton_ = b;
    return b;
}

TF_Global_Form5::TF_Global_Form5(QWidget *Owner) : TF_Global_Form(Owner)
{
    Panel_Separator_1 = new Panel(this, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedHeight(1);
    // Position 1 is directly below the strip, which the base constructor has put at 0.
    MainLayout()->insertWidget(1, Panel_Separator_1);
}

TF_Single_Form::TF_Single_Form(QWidget *Owner) : TF_Global_Form(Owner)
{
    montaSair(this, QStringLiteral("Cerra la pantalla"), QStringLiteral("&Salir"));
    EnterKeyRule = EnterRule::NextControl;
}

void TF_Single_Form::B_SairClick(QObject *Sender)
{
    TF_Global_Form::B_SairClick(Sender);
    Close();
}

void TF_Single_Form::Sair1Click(QObject *)
{
    B_Sair->Click();
}

void TF_Single_Form::FormCreate(QObject *Sender)
{
    TF_Global_Form::FormCreate(Sender);
    // Pending events are handled here, before a descendant that calls this first goes on with its
    // own FormCreate. Its handlers may therefore run before the rest of that method has set its
    // fields.
    Application::ProcessMessages();
}

TF_Single_Form5::TF_Single_Form5(QWidget *Owner) : TF_Global_Form5(Owner)
{
    montaSair(this, QStringLiteral("Fechar a tela"), QStringLiteral("&Sair"));
    EnterKeyRule = EnterRule::NextControlMemoKeeps;
}

void TF_Single_Form5::B_SairClick(QObject *)
{
    Close();
}

void TF_Single_Form5::Sair1Click(QObject *)
{
    B_Sair->Click();
}

void TF_Single_Form5::FormCreate(QObject *Sender)
{
    TF_Global_Form5::FormCreate(Sender);
    Application::ProcessMessages();
}

// None of the four buttons gets a handler here; the descendant assigns them.
TF_Consult_Form::TF_Consult_Form(QWidget *Owner) : TF_Single_Form(Owner)
{
    b_legenda = AddButton(QStringLiteral("b_legenda"), QStringLiteral("&Legenda"));
    b_grafico = AddButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"), QStringLiteral("Exibe gráfico"));
    b_detalhe = AddButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"), QStringLiteral("Exibe detalhes"));
    b_imprime = AddButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprime os dados"));
    // Legend and chart stay hidden until a descendant that offers them shows the buttons.
    b_legenda->hide();
    b_grafico->hide();
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

TF_Consult_Form5::TF_Consult_Form5(QWidget *Owner) : TF_Single_Form5(Owner)
{
    // Replaces the hint "Fechar a tela" that the base constructor gave the button.
    B_Sair->SetHint(QStringLiteral("Fechar a janela"));
    B_Localiza = AddButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), QStringLiteral("Localiza um registro"));
    // Of the buttons added here only this one is wired; details, print and chart wait for the
    // descendant's handlers.
    B_Localiza->OnClick = [this](QObject *s) { B_LocalizaClick(s); };
    b_detalhe = AddButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                          QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = AddButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                          QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = AddButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                          QStringLiteral("Exibir o gráfico da consulta"));
    b_grafico->hide();
    // Changes this one flag and keeps the others set by montaSair, so it has to come after the
    // base constructor.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

void TF_Consult_Form5::B_LocalizaClick(QObject *)
{
    // The base only leaves the focused control; the search itself belongs to the override.
    DefocusControl();
}

TFilter::TFilter(QWidget *Owner) : Form(Owner)
{
    Panel_ToolBar = montaBarra(this, 67, 25);
    B_OK = botao(Panel_ToolBar, QStringLiteral("B_OK"), QStringLiteral("&OK"), {}, [this](QObject *s) { B_OKClick(s); });
    B_Cancela = botao(Panel_ToolBar, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), {},
                      [this](QObject *s) { B_CancelaClick(s); });
    SetCaption(QStringLiteral("Filter"));
    KeyPreview = true;
    EnterKeyRule = EnterRule::NextControlMemoKeeps;
}

void TFilter::B_OKClick(QObject *)
{
    // No modal result is set here, so a caller can't tell OK from cancel by this handler alone.
    // TF_Login_Confirmacao, for one, records its answer in conectou before it closes.
    Close();
}

void TFilter::B_CancelaClick(QObject *)
{
    Close();
}

TFilter5::TFilter5(QWidget *Owner) : Form(Owner)
{
    Panel_ToolBar = montaBarra(this, 67, 25);
    SpeedButton2 = botao(Panel_ToolBar, QStringLiteral("SpeedButton2"), QStringLiteral("&OK"), {},
                         [this](QObject *s) { SpeedButton2Click(s); });
    SpeedButton1 = botao(Panel_ToolBar, QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"), {},
                         [this](QObject *s) { SpeedButton1Click(s); });
    SetCaption(QStringLiteral("Filter5"));
    KeyPreview = true;
    EnterKeyRule = EnterRule::NextControlFilter5;
}

void TFilter5::SpeedButton2Click(QObject *)
{
    // The focused control is left before the result is set, so its pending input is in place by
    // the time the caller sees OK.
    DefocusControl();
    SetModalResult(ModalResult::OK);
}

void TFilter5::SpeedButton1Click(QObject *)
{
    // Cancel leaves the control too, so its exit handling also runs when the dialog is given up.
    DefocusControl();
    SetModalResult(ModalResult::Cancel);
}

TDetail_Form::TDetail_Form(QWidget *Owner) : Form(Owner)
{
    // Narrow buttons as the parameter dialogs', at the full height.
    Panel_ToolBar = montaBarra(this, 67, 26);
    // B_OKClick is empty in the base: until a descendant overrides it, OK neither saves nor closes
    // the window.
    B_OK = botao(Panel_ToolBar, QStringLiteral("B_OK"), QStringLiteral("&OK"), QStringLiteral("Grava e insere um novo registro"),
                 [this](QObject *s) { B_OKClick(s); });
    // Named B_Sair although its caption is "&Cancela"; it closes the window without setting a
    // modal result.
    B_Sair = botao(Panel_ToolBar, QStringLiteral("B_Sair"), QStringLiteral("&Cancela"), QStringLiteral("Fechar a tela"),
                   [this](QObject *s) { B_SairClick(s); });
    SetCaption(QStringLiteral("Detail_Form"));
}

void TDetail_Form::B_SairClick(QObject *)
{
    Close();
}

TCF_Global_Form7::TCF_Global_Form7(QWidget *Owner) : TF_Global_Form(Owner)
{
    Template_Separator1 = new Panel(this, QStringLiteral("Template_Separator1"));
    Panel_Separator_1 = new Panel(this, QStringLiteral("Panel_Separator_1"));
    Template_Separator1->setFixedHeight(1);
    Panel_Separator_1->setFixedHeight(1);
    // The order from the top is strip 0, Template_Separator1 1, Panel_Separator_1 2. No exit
    // button is made here, so exitButton_ stays null until a descendant adds one named B_Sair.
    MainLayout()->insertWidget(1, Template_Separator1);
    MainLayout()->insertWidget(2, Panel_Separator_1);
    KeyPreview = true;
    EnterKeyRule = EnterRule::NextControl;
}
