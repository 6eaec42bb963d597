#pragma once

#include "host_api/Exportacoes.h"
#include "host_api/TF_Processar_Retorno.h"
#include "platform/db/MemTable.h"

#include <QDialog>

#include <memory>

class Database;
class LocalizaPagamento;
class QLabel;
class QListWidget;
class Query;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct pg_conn;

// The host's payment-return window, TF_Processar_Retorno: the user picks a
// return file (Edit2) and has one of the return exports read it; the window
// shows the result dataset Q_Retorno (an in-memory table with the host's
// columns and widths), the caption Label8 and the "Processa Retorno" button,
// which the reading enables or not, and, for the current row, the descriptions
// of its occurrence codes. Q_LocalizaPagamento runs on the host's own
// connection. What the host does with the rows afterwards is outside the
// libraries and is not done here.
class ReturnWindow : public QDialog, public TF_Processar_Retorno
{
    Q_OBJECT
public:
    // The export is called with the address of the window variable when the
    // user asks for a reading (GUI); the command line calls it itself.
    ReturnWindow(pg_conn *connection, ReturnExportProc exportProc, QWidget *parent = nullptr);
    ~ReturnWindow() override;

    QLineEdit *Edit2;
    QLabel *Label8;
    QPushButton *b_processa;
    MemTable Q_Retorno;
    int TipoConfirmacao = 0;
    // Details of the file that matched no payment (no row for them).
    int DetalhesSemPagamento = 0;
    // What the reading found that the clerk must read with the rows.
    QStringList Avisos;

    QString arquivoRetorno() const override;
    void esvaziaRetorno() override;
    void gravaRetorno(const ReturnRow &row) override;
    std::size_t gravaRetornos(const FonteRetornos &fonte) override;
    void primeiroRetorno() override;
    void setLegenda(const QString &caption) override;
    int tipoConfirmacao() const override { return TipoConfirmacao; }
    void setTipoConfirmacao(int tipo) override { TipoConfirmacao = tipo; }
    void setProcessaHabilitado(bool enabled) override;
    void setDetalhesSemPagamento(int quantidade) override;
    void setAvisos(const QStringList &avisos) override;
    std::optional<qint64> localizaPagamento(qint64 idTituloPagarModalidade) override;

    // A scripted run (the file given on the command line) has nobody to
    // answer the library's message boxes: the window takes them and echoes
    // each on the standard output.
    void setEchoMessages(bool echo) { echoMessages_ = echo; }
    bool TomaMensagens() const override { return echoMessages_; }
    void Mensagem(const QString &text) override;

    // The window as text: caption, TipoConfirmacao, button, the details
    // without payment, each finding ("Aviso: ..."), then the result
    // table one row a line with "|" between the columns (amounts with "." and
    // two decimals, dates dd/mm/yyyy).
    QString text() const;
    // What "Processa Retorno" tells the user: how many rows of the reading
    // are confirmed, rejected and left open, and that taking the return (the
    // titles' settlement) is the company's host system's follow-up.
    QString ResumoProcessamento() const;

private:
    void lerRetorno();
    void escolheArquivo();
    void mostraRetorno();
    void mostraOcorrencias(int row);

    std::unique_ptr<Database> database_;
    std::unique_ptr<LocalizaPagamento> localiza_;
    ReturnExportProc export_;
    std::unique_ptr<Query> ocorrencia_;
    QTableWidget *grid_;
    QListWidget *ocorrencias_;
    bool echoMessages_ = false;
    QLabel *semPagamento_;
    QLabel *avisos_;
};

struct HostExportCall;

// What keeps a file from being a bank return file, in the clerk's words: it
// does not exist, is a folder, cannot be read, is empty or is not text (a PDF,
// a spreadsheet). Empty when the file can be given to a reader.
QString ProblemaArquivoRetorno(const QString &arquivo);

// Runner of the return exports. With --arquivo FILE the window stays hidden:
// the export reads the file, every message box it shows is echoed (and
// counts as answered with its first button), and the window is printed as
// text(). Without a
// file the window opens for the user to pick one.
QString runReturnExport(const HostExportCall &call);
