#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/Translation.h"

class DataSet;
class Report;

// Base of the report-parameter windows: the user sets the filters, then
// previews or prints. The base guards the descendant's preview and print
// handlers (a second click while one runs is refused) and leaves the focused
// editor first, so the value being typed is posted.
//
// A descendant names its handlers in its constructor (B_Visualiza->OnClick,
// B_Imprime->OnClick); FormCreate puts the guard in front of them.
class TF_Print_Form : public Form
{
    Q_OBJECT
public:
    // Generation 1 (TF_Print_Form) or 5 (TF_Print_Form5).
    explicit TF_Print_Form(QWidget *Owner = nullptr, int Geracao = 1);

    int Geracao() const { return geracao_; }

    ToolBarStrip *Template_ToolBar;
    SpeedButton *B_Visualiza;
    SpeedButton *B_Imprime;
    SpeedButton *B_Exportar; // generation 5, hidden
    SpeedButton *B_Envia;    // generation 5, hidden
    SpeedButton *B_Sair;
    PopupMenu *PopupMenu1;   // generation 1
    TranslationTable *siLang_F_Print_Form5 = nullptr; // generation 5

    bool BotaoClicado = false;
    NotifyEvent EventoVisualizaFilho;
    NotifyEvent EventoImprimeFilho;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    void B_SairClick(QObject *Sender);
    void ToolButton6Click(QObject *Sender) { B_SairClick(Sender); } // generation 5
    // For descendants with a configure button: asks for the printer.
    void B_ConfiguraClick(QObject *Sender);

    void ExecutaEventoVisualiza(QObject *Sender);
    void ExecutaEventoImprime(QObject *Sender);

    // Services of generation 5.
    // Shows the report in TF_Preview and releases the window afterwards.
    void Preview(QObject *Sender, Report *Relatorio);
    // Prints the report to the PDF file caminho, after asking before an
    // existing file is overwritten; reports success.
    void exportar_pdf(Report *ppRelatorio, const QString &caminho);
    // Writes the dataset as a spreadsheet at caminho, cells read from their
    // texts (numbers, dates, text); asks before overwriting; reports success.
    void exportar_excel(DataSet *Q_Registro, const QString &caminho, int NumeroTotalColunas);
    // Writes the dataset as a spreadsheet file by field type and offers to
    // open it; any failure is reported in one message box.
    void exportar_excel2(DataSet *Q_Registro, const QString &caminho);
    // Opens the export dialog TF_RelatorioExportar on the dataset and report.
    void exportar_relatorio(DataSet *Q_Registro, Report *ppRelatorio, int NumeroTotalColunas);

    // Fields for descendants (the base does not use them).
    DataSet *MainTable = nullptr;
    Report *ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    // The printer chosen by B_ConfiguraClick (empty: the default printer).
    QString Impressora;

protected:
    // Opens a written spreadsheet for the user, or says that no spreadsheet
    // program could be started.
    void AbrePlanilha(const QString &Arquivo);
    // Confirms overwriting an existing file; false when the user said No.
    static bool ConfirmaSobrescrever(const QString &caminho);

private:
    void ExecutaGuardado(const NotifyEvent &evento, QObject *Sender);
    int geracao_;
};

using TF_Print_Form5 = TF_Print_Form;

// The global instance of the print-form base (the export dialog keeps one).
extern TF_Print_Form *F_Print_Form5;
