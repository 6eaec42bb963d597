#pragma once

#include "foundation/forms/C_Print_Form.h"
#include "platform/db/Query.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QGroupBox;
class DataSetRowSource;
class LibreOfficeHeadless;
class Report;

// The date editor of a date parameter: typed through dd/mm/aaaa, showing
// today's date when made.
class EdicaoDataParametro : public Edit
{
    Q_OBJECT
public:
    EdicaoDataParametro(QWidget *parent, const QString &name);
    // The date typed; zero when the text is not a date.
    DateTime Date() const;
    void SetDate(DateTime data);
};

// "Impressão de Documentos": picks a document model the user may use, shows
// its parameters in a panel and produces it, as a report (TIPO "R": the
// model's report template with its queries as row sources) or as
// word-processor documents merged with the queries' rows through LibreOffice
// run headless. Other windows print a model without showing the window
// through ImprimeDocumentoSemTela / VisualizaDocumentoSemTela.
class TF_ImprimeDocumento : public TF_Print_Form
{
    Q_OBJECT
public:
    explicit TF_ImprimeDocumento(QWidget *Owner = nullptr);
    ~TF_ImprimeDocumento() override;

    // The entries without a window: model ID as if typed, the panel filled
    // from Params (by control name; a name without a control is ignored),
    // then viewed or printed. Sender is the origin handed to the
    // word-processor route.
    void VisualizaDocumentoSemTela(double ID, const std::vector<Param> &Params, QObject *Sender);
    void ImprimeDocumentoSemTela(double ID, const std::vector<Param> &Params, QObject *Sender);

    Label *Label1;
    Edit *edtDocumento;
    SpeedButton *btnDocumento;
    Label *lblDocumento;
    QGroupBox *gbParametros;
    Query *qryParametros;
    Query *Q_Reports;

    QString NovoDocumento;
    QString AntigoDocumento;
    QString DiretorioTemp;
    // The report of the last report output (kept until the next one).
    std::unique_ptr<Report> CurrentReport;

    // Published handlers.
    void btnDocumentoClick(QObject *Sender);
    void edtDocumentoEnter(QObject *Sender);
    void edtDocumentoChange(QObject *Sender);
    void edtDocumentoExit(QObject *Sender);
    void gbParametrosEnter(QObject *Sender);
    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;
    void FormCreate(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;

    // Handlers of the panel's controls.
    void ParametroExit(QObject *Sender);
    void PesquisaParametroClick(QObject *Sender);
    void PesquisaListaClick(QObject *Sender);

    // The panel and the datasets.
    void CriaParametros(double Modelo);
    void LimpaParametros();
    QString RetornaSqlPesquisa(double Modelo, const QString &Parametro);
    void CriaConsultas(const QString &Tipo, double Modelo);
    void AtribuiParametros(const QString &Tipo, double Modelo);
    void LiberaConsultas(double Modelo);
    // The dataset "RBqry_" + Nome of the last preparation, or null.
    Query *Consulta(const QString &Nome) const;

    // Report output.
    void NovoRelatorio();
    void VisualizaRelatorio(double Modelo);
    void ImprimeRelatorio(double Modelo);
    // The report on the printer named, without the print dialog.
    void ImprimeRelatorio(double Modelo, const QString &Impressora);

    // Word-processor output through LibreOffice.
    QString VerificaSoftware();
    void VisualizaDocumentoOffice(QObject *Sender, double Modelo);
    void ImprimeDocumentoOffice(QObject *Sender, double Modelo);
    // Writes the template, prepares the datasets and merges: the copies made,
    // in order (one set per top-level query).
    QStringList PreparaDocumento(QObject *Sender, double Modelo);
    // The same for a window that produces several models in one run: the
    // LibreOffice session of the run is kept (started on first use, ended by
    // FechaOffice), and the template is written as NomeArquivo (empty: the
    // model's NOME_ARQUIVO).
    QStringList PreparaDocumentoNaSessao(double Modelo, const QString &NomeArquivo);
    // The copies converted to PDF and printed on the queue named, one at a
    // time, each after the queue emptied. False when there is nothing to
    // print, or when the conversion or a print failed: that ends the
    // printing with an error box that says why.
    bool ImprimeDocumentos(const QStringList &Copias, const QString &Impressora);
    QStringList MesclaDocumento(const QString &Arquivo, double Modelo);
    void FechaOffice();

    // The copies of the last preparation.
    QStringList Documentos;
    // How long a print waits between two looks at the printer's queue.
    int EsperaImpressaoMs = 500;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Consulta_ {
        QString nome;
        QString master;
        double id = 0;
        std::unique_ptr<Query> dados;
        std::unique_ptr<DataSetRowSource> linhas; // report output only
    };
    // The code in the box as a number (0 when it is none).
    double CodigoDigitado() const;
    double CodigoAntigo() const;
    void ProduzModelo(QObject *Sender, bool Imprime);
    void ProduzSemTela(double ID, const std::vector<Param> &Params, QObject *Sender, bool Imprime);
    // The panel's input named Nome, or null.
    QWidget *ControlePainel(const QString &Nome) const;
    void PreencheControle(QWidget *Controle, const Param &Valor);
    void PreencheClausulasIn();
    // The print dialog: the printer (cancelled: Abort), then the number of
    // copies (kept in copias_; not a number above 0, or not answered: 1).
    QString EscolheImpressora();
    void AbreModelo(double Modelo);
    // Q_Reports on the row of Modelo (read again only for another model);
    // throws when there is none.
    void LeModelo(double Modelo);
    void PreparaRelatorio(double Modelo);

    std::vector<Consulta_> consultas_;
    std::unique_ptr<LibreOfficeHeadless> office_;
    QString impressora_;
    int copias_ = 1;
};

extern TF_ImprimeDocumento *F_ImprimeDocumento;
