#pragma once

#include "foundation/forms/U_Global_Form.h"

#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/ui/DBGrid.h"

#include <memory>

#include <exception>

class Query;

// The error window: every exception that escapes an event handler of a
// library window ends here (DBSync installs Translate as the application's
// exception handler). It shows the server's wording of the message and keeps
// the raw text for "Copiar informações técnicas". A message about a failed
// online accounting posting ("CTB_ONLINE") lists the accounting
// inconsistencies instead.
class TF_Erro_Class : public Form
{
    Q_OBJECT
public:
    explicit TF_Erro_Class(QWidget *Owner = nullptr);
    ~TF_Erro_Class() override;

    QString sMensagemTecnica;
    Memo *Memo1;
    SpeedButton *SpeedButton1;
    Label *Image2;
    PopupMenu *PopupMenu1;
    MenuItem *Copiarinformaestcnicas1;
    MenuItem *Fechar1;

    void Translate(QObject *Sender, const std::exception &E);
    void SpeedButton1Click(QObject *Sender);
    void Copiarinformaestcnicas1Click(QObject *Sender);

    // The text "Copiar informações técnicas" puts on the clipboard.
    QString TextoTecnico() const;
    // Makes Translate the application's exception handler (until the window goes).
    void Instala();

protected:
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void contabilizacao();
    bool instalado_ = false;
};

// What the clerk reads of an error: the server's wording of the message; a
// server error the wording table does not know (other than a package's own
// RAISE) as one sentence by its SQLSTATE in the session's language, a
// required field named by the caption `Janela` shows for its column. A
// window that tells a failure in a box of its own shows Texto, never the
// server's raw message. FalhaDaTraducao: why the wording could not be read.
struct MensagemAoUsuario {
    QString Texto;
    QString Original;
    QString FalhaDaTraducao;
};
MensagemAoUsuario TraduzErro(const std::exception &E, const QWidget *Janela = nullptr);

// The shared error window, created at start-up and freed by LibExit.
extern TF_Erro_Class *TF_Erro;

// The accounting inconsistencies recorded for a failed online posting.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *Owner = nullptr);

    QString sEmpresaContabil;
    QString sPeriodoContabil;
    Query *Q_Inconsistencia;
    DBGrid *cxGrid1;
    SpeedButton *B_Imprime;

    void FormCreate(QObject *Sender) override;
    // Sends the list straight to the printer (no preview).
    virtual void B_ImprimeClick(QObject *Sender);
    // The list as a report: A4 portrait, header with company and period.
    std::unique_ptr<Report> Relatorio();
    void RelatorioBeforePrint(Report &Sender);

private:
    std::unique_ptr<DataSetRowSource> linhas_;
    ReportLabel *LabelEmpresa_ = nullptr;
    ReportLabel *LabelPeriodo_ = nullptr;
};
