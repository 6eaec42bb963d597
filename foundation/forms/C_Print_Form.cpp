/*
 * Puts a re-entrancy guard around a report window's preview and print actions and offers the
 * export services its descendants call. The constructor wires the buttons to virtual handlers,
 * which a descendant overrides or replaces. FormCreate then moves whatever is wired into the two
 * Evento...Filho fields and puts the guard on the buttons, so a click goes from the button through
 * ExecutaGuardado to the stored handler. The exit button stays outside the guard. The services ask
 * before replacing a file, or open a helper window that lives in its global pointer for one call.
 */
#include "foundation/forms/C_Print_Form.h"

#include "foundation/reports/U_ExportaPlanilha.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "foundation/reports/U_Preview.h"
#include "foundation/forms/U_RelatorioExportar.h"
#include "platform/report/Report.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"

#include <QFileInfo>
#include <QPrinterInfo>
#include <QVBoxLayout>

TF_Print_Form *F_Print_Form5 = nullptr;

namespace {

// A window created into its global instance for one call: freed, and the
// instance cleared, on every way out.
template <class T> class InstanciaTemporaria
{
public:
    // Keeps a reference to the global pointer itself, because the code that uses the window
    // reaches it through that global. Only one of these may live at a time for the same global: a
    // second would overwrite the pointer, and the destructor frees whatever it then holds.
    explicit InstanciaTemporaria(T *&global) : global_(global) { global_ = Form::CreateForm<T>(nullptr); }
    ~InstanciaTemporaria()
    {
        global_->Free();
        global_ = nullptr;
    }
    // A copy would free the same window a second time.
    InstanciaTemporaria(const InstanciaTemporaria &) = delete;
    InstanciaTemporaria &operator=(const InstanciaTemporaria &) = delete;

private:
    T *&global_;
};

} // namespace

TF_Print_Form::TF_Print_Form(QWidget *Owner, int Geracao)
    : Form(Owner), geracao_(Geracao)
{
    // The name must be set before the translation table is filled, since the window's own caption
    // is registered there under objectName(). Only 5 selects the second name and layout; any other
    // number gives the first.
    setObjectName(Geracao == 5 ? QStringLiteral("F_Print_Form5") : QStringLiteral("F_Print_Form"));
    SetCaption(QStringLiteral("Relatorio"));
    KeyPreview = true;
    EnterKeyRule = Geracao == 5 ? EnterRule::NextControlMemoKeeps : EnterRule::NextControl;
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Template_ToolBar = new ToolBarStrip(this);
    // Position 0 puts the toolbar ahead of whatever is already in the layout and whatever a
    // descendant appends later.
    MainLayout()->insertWidget(0, Template_ToolBar);
    ToolBar *barra = Template_ToolBar->ToolBar1;
    const bool g5 = Geracao == 5;
    B_Visualiza = barra->AddButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                   g5 ? QStringLiteral("Exibir o relatório em vídeo")
                                      : QStringLiteral("Exibe o relatório no vídeo"));
    B_Imprime = barra->AddButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                 g5 ? QStringLiteral("Imprimir o relatório") : QStringLiteral("Imprime o relatório"));
    // Both stay null outside generation 5, so code shared by the generations must test them before
    // use.
    B_Exportar = nullptr;
    B_Envia = nullptr;
    if (g5) {
        B_Exportar = barra->AddButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"), QStringLiteral("Exportar"));
        // Created but hidden, and given no OnClick here: a descendant that wants the button must
        // show it and wire it.
        B_Exportar->SetVisible(false);
        B_Envia = barra->AddButton(QStringLiteral("B_Envia"), QStringLiteral("&Envia"), QStringLiteral("Enviar E-mail"));
        B_Envia->SetVisible(false);
    }
    B_Sair = barra->AddButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                              g5 ? QStringLiteral("Fechar a janela") : QStringLiteral("Fecha a tela"));
    // The calls are virtual and made at click time, so a descendant's override runs without any
    // rewiring. A descendant may instead assign its own OnClick in its constructor, which runs
    // after this one.
    B_Visualiza->OnClick = [this](QObject *s) { B_VisualizaClick(s); };
    B_Imprime->OnClick = [this](QObject *s) { B_ImprimeClick(s); };
    B_Sair->OnClick = [this](QObject *s) { B_SairClick(s); };

    PopupMenu1 = nullptr;
    if (g5) {
        siLang_F_Print_Form5 = new TranslationTable(this, QStringLiteral("siLang_F_Print_Form5"));
        auto *t = siLang_F_Print_Form5;
        t->AddCaption(objectName(), QStringLiteral("Relatorio"), QStringLiteral("Reporte"), QStringLiteral("Report"));
        t->AddCaption(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"), QStringLiteral("&Ver"),
                      QStringLiteral("&View"));
        t->AddCaption(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Imprime"),
                      QStringLiteral("&Print"));
        t->AddCaption(QStringLiteral("B_Envia"), QStringLiteral("&Envia"), QStringLiteral("&Envia"), QStringLiteral("&Send"));
        t->AddCaption(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit"));
        t->AddHint(QStringLiteral("B_Visualiza"), QStringLiteral("Exibir o relatório em vídeo"),
                   QStringLiteral("Vea el informe en video"), QStringLiteral("View the report on video"));
        t->AddHint(QStringLiteral("B_Imprime"), QStringLiteral("Imprimir o relatório"), QStringLiteral("Imprimir el informe"),
                   QStringLiteral("Print the report"));
        t->AddHint(QStringLiteral("B_Envia"), QStringLiteral("Enviar E-mail"), QStringLiteral("Enviar correo"),
                   QStringLiteral("Send E-mail"));
        t->AddHint(QStringLiteral("B_Sair"), QStringLiteral("Fechar a janela"), QStringLiteral("Cierre la ventana"),
                   QStringLiteral("Close the window"));
        // Comes after all the entries above, so that the captions and hints are registered by the
        // time they are applied.
        t->Apply();
    } else {
        // The menu entries run the buttons, so their shortcuts work like them.
        PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
        RegisterMenu(PopupMenu1);
        PopupMenu1->Add(QStringLiteral("Visualiza1"), QStringLiteral("&Visualiza"), QKeySequence(QStringLiteral("Ctrl+L")),
                        [this](QObject *) { B_Visualiza->Click(); });
        PopupMenu1->Add(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(QStringLiteral("Ctrl+P")),
                        [this](QObject *) { B_Imprime->Click(); });
        PopupMenu1->Add(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                        [this](QObject *) { B_Sair->Click(); });
    }
}

// Must run once, after the descendant's constructor. A second run would store the guard as the
// handler: a click would then set BotaoClicado, enter the guard again, find the flag set and end
// in Abort. An OnClick assigned after this point replaces the guard and runs unprotected.
void TF_Print_Form::FormCreate(QObject *Sender)
{
    Form::FormCreate(Sender);
    Application::ProcessMessages();
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = [this](QObject *s) { ExecutaEventoVisualiza(s); };
    B_Imprime->OnClick = [this](QObject *s) { ExecutaEventoImprime(s); };
    BotaoClicado = false;
}

void TF_Print_Form::FormShow(QObject *Sender)
{
    Form::FormShow(Sender);
    // Every window may print (the shared print-permission hook grants all).
    if (geracao_ == 1) {
        // Runs at every show of a generation 1 window and undoes an earlier disabling of these
        // buttons. A descendant that wants one disabled must do so after this method. Generation 5
        // buttons keep the state they had.
        B_Imprime->SetEnabled(true);
        B_Visualiza->SetEnabled(true);
    }
}

void TF_Print_Form::FormKeyPress(QObject *Sender, QChar &Key)
{
    Form::FormKeyPress(Sender, Key);
}

// Empty defaults: where a descendant supplies no handler, a click passes through the guard and
// does nothing more.
void TF_Print_Form::B_VisualizaClick(QObject *) {}
void TF_Print_Form::B_ImprimeClick(QObject *) {}

void TF_Print_Form::B_SairClick(QObject *)
{
    Close();
}

void TF_Print_Form::B_ConfiguraClick(QObject *)
{
    // The box opens with the current choice, or with the system's default printer when none was
    // made. Cancelling leaves Impressora as it was, and confirming a blank text stores an empty
    // name, which again stands for the default.
    QString nome = Impressora.isEmpty() ? QPrinterInfo::defaultPrinterName() : Impressora;
    if (Dialogs::InputQuery(QStringLiteral("Impressora"), QStringLiteral("Impressora:"), nome))
        Impressora = nome.trimmed();
}

// Runs a stored handler with BotaoClicado set for its whole duration. Preview and print share the
// one flag, so a print click that arrives while a preview handler is still running is refused as
// well.
void TF_Print_Form::ExecutaGuardado(const NotifyEvent &evento, QObject *Sender)
{
    // Happens before the flag is touched, so an exception raised while leaving the editor cannot
    // leave the buttons locked.
    DefocusControl();
    if (BotaoClicado)
        throw Abort();
    BotaoClicado = true;
    // The destructor clears the flag on a normal return and on an exception alike. Without it, one
    // failed report would make each later click end in Abort. It is declared after the test above,
    // so a refused click does not clear the flag of the handler still running.
    struct Libera {
        bool &clicado;
        ~Libera() { clicado = false; }
    } libera{BotaoClicado};
    if (evento)
        evento(Sender);
}

void TF_Print_Form::ExecutaEventoVisualiza(QObject *Sender)
{
    ExecutaGuardado(EventoVisualizaFilho, Sender);
}

void TF_Print_Form::ExecutaEventoImprime(QObject *Sender)
{
    ExecutaGuardado(EventoImprimeFilho, Sender);
}

void TF_Print_Form::Preview(QObject *, Report *Relatorio)
{
    // F_Preview is valid only until this method returns, so nothing may keep the pointer
    // afterwards.
    InstanciaTemporaria<TF_Preview> janela(F_Preview);
    F_Preview->Execute(Relatorio);
}

bool TF_Print_Form::ConfirmaSobrescrever(const QString &caminho)
{
    // A path that does not exist yet needs no question and counts as confirmed.
    if (!QFileInfo::exists(caminho))
        return true;
    return Dialogs::MessageDlg(QStringLiteral("O Arquivo informado já existe. ") + QStringLiteral("\r\n") +
                                   QStringLiteral("Deseja sobrescrever o arquivo existente?"),
                               MsgDlgType::Warning, mbYes | mbNo) == ModalResult::Yes;
}

void TF_Print_Form::exportar_pdf(Report *ppRelatorio, const QString &caminho)
{
    // A refusal returns quietly and the caller gets no sign of it. An exception from the export
    // skips the success message and goes on to the caller.
    if (!ConfirmaSobrescrever(caminho))
        return;
    ppRelatorio->exportPdf(caminho);
    Dialogs::MessageDlg(QStringLiteral("Relatório exportado com sucesso"), MsgDlgType::Information, mbOK);
}

void TF_Print_Form::exportar_excel(DataSet *Q_Registro, const QString &caminho, int NumeroTotalColunas)
{
    if (!ConfirmaSobrescrever(caminho))
        return;
    {
        // The inner block destroys the wait cursor before the message box opens, and also when the
        // export throws.
        HourglassCursor ampulheta;
        ExportaPlanilhaTextual(*Q_Registro, caminho, NumeroTotalColunas);
    }
    Dialogs::MessageDlg(QStringLiteral("Relatório exportado com sucesso"), MsgDlgType::Information, mbOK);
}

void TF_Print_Form::exportar_excel2(DataSet *Q_Registro, const QString &caminho)
{
    // As every export here: a file the clerk already has goes only after Yes.
    if (!ConfirmaSobrescrever(caminho))
        return;
    // The try covers the question and the opening of the file as well as the writing, so a failure
    // in any of them ends in the same message.
    try {
        ExportaPlanilhaTipada(*Q_Registro, caminho);
        if (Dialogs::MessageBox(QStringLiteral("Exportação concluída! ") + QStringLiteral("\r\n") +
                                    QStringLiteral("Deseja visualizar a planilha?"),
                                QStringLiteral(".:: Processo Concluído ::."), MsgDlgType::Confirmation,
                                mbYes | mbNo) == ModalResult::Yes)
            AbrePlanilha(caminho);
    } catch (const Abort &) {
        // Caught ahead of the general clause so that an Abort travels on to the caller and is not
        // reported as a failed export.
        throw;
    } catch (const std::exception &) {
        Dialogs::MessageDlg(QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                                           "Office ou OpenOffice."),
                            MsgDlgType::Information, mbOK);
    }
}

void TF_Print_Form::AbrePlanilha(const QString &Arquivo)
{
    // The desktop opens the file with the user's spreadsheet program.
    if (AbreArquivo(Arquivo, this))
        return;
    Dialogs::MessageBox(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.") +
                            QStringLiteral("\r\n") + QStringLiteral("Verifique se algum destes softwares estão instalado!"),
                        QStringLiteral(".:: Advertência ::."), MsgDlgType::Warning, mbOK);
}

void TF_Print_Form::exportar_relatorio(DataSet *Q_Registro, Report *Relatorio, int NumeroTotalColunas)
{
    InstanciaTemporaria<TF_RelatorioExportar> janela(F_RelatorioExportar);
    // The dialog takes its input from these fields, so they are set before ShowModal. The dataset
    // and the report are passed as plain pointers and must stay alive until it returns.
    F_RelatorioExportar->Q_Registro = Q_Registro;
    F_RelatorioExportar->ppRelatorio = Relatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    F_RelatorioExportar->ShowModal();
}
