#pragma once

#include "foundation/forms/U_Global_Form.h"
#include "foundation/reports/U_Notificacoes.h"

class DBGrid;
class MemTable;
class Query;
class QTreeWidget;
class QGroupBox;

// The notification composer: the user picks recipients (with their
// addresses), sender, subject, message and attachments, and sends; sending
// queues the rows (notificar). Other windows also use it unseen: they build
// the records themselves and call notificar.
class TF_Notify : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Notify(QWidget *Owner = nullptr);

    // State of a composition.
    double idProcesso = 0;
    double codigoEmpresa = 0;
    QString vTabela;
    QList<std::shared_ptr<TAnexo>> listaAnexos;      // the window's own attachments
    QList<std::shared_ptr<U_Notificacoes::TEntidade>> ListaEntidades; // the caller's entities
    TListaNotificacoes listaNotificacoes;             // the records of one send
    std::shared_ptr<TNotificacoes> notificacoes;      // the last record built

    // Components.
    SpeedButton *B_Enviar;
    Panel *pnlRemetente;
    ComboBox *cmbRemetente;
    QGroupBox *gbDestinatarios;
    MemTable *Q_Destinatario;
    DBGrid *grdDestinatarios;
    SpeedButton *btnAdicionarEmail;
    SpeedButton *btnSelecionarTodos;
    SpeedButton *btnDesmarcarTodos;
    SpeedButton *btnInverterSelecao;
    Edit *edtAssunto;
    SpeedButton *btnSelecionarAssunto;
    Memo *meMensagens;
    Panel *pnlAnexo;
    QTreeWidget *lvAnexos;
    SpeedButton *btnAnexarArquivo;
    SpeedButton *btnRemoverAnexo;

    // Prepares the window before it is shown: the process, table and
    // company, the attachment panel, the sender list and one recipient row
    // per entity of ListaEntidade (which stays the caller's).
    void gerenciarNotificacoes(double idTipoProcesso, const QString &tabela,
                               const QList<std::shared_ptr<U_Notificacoes::TEntidade>> &ListaEntidade, double vCodigoEmpresa,
                               bool vExibiListaAnexos);
    // Adds a copy of the attachment for idEntidade; false (with a warning)
    // when one of the same file name is already there.
    bool adicionarAnexo(const TAnexo &anexo, double idEntidade);
    void removerAnexo(const QString &arquivo);
    // Queues the records (see notificar in U_Notificacoes.h).
    bool notificar(const TListaNotificacoes &pListaNotificacoes) { return ::notificar(pListaNotificacoes); }
    void alimentarGridDestinatario(const QList<std::shared_ptr<U_Notificacoes::TEntidade>> &ListaEntidade);
    void alimentarListaNotificacoes();

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void B_EnviarClick(QObject *Sender);
    void btnSelecionarTodosClick(QObject *Sender);
    void btnDesmarcarTodosClick(QObject *Sender);
    void btnInverterSelecaoClick(QObject *Sender);
    // A template of the process chosen in the look-up: its subject replaces
    // the subject, its message is added as a new line of the message.
    void btnSelecionarAssuntoClick(QObject *Sender);
    // An address of the current row's entity, of another type than the
    // process's, chosen in the look-up and added to the row's addresses.
    void btnAdicionarEmailClick(QObject *Sender);
    void btnAnexarArquivoClick(QObject *Sender);
    void btnRemoverAnexoClick(QObject *Sender);
    void lvAnexosDblClick(QObject *Sender);

    // A ticked recipient row exists (a pending grid edit is posted first).
    bool ExisteDestinatarioSelecionado();

private:
    // Ticks, clears or swaps every recipient row.
    void marcaDestinatarios(const std::function<bool(bool)> &novoEstado);
    void listaAnexo(const TAnexo &anexo);
};

extern TF_Notify *F_Notify;
