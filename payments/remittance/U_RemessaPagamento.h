#pragma once

#include "payments/remittance/LeiauteRemessa.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The run every payment-file generator shares: validation of the batch into
// the findings log, the log report and the cancelled run, the remittance
// folder, the file name, the writing under a temporary name, the file check,
// and the batch marked as sent.

// A batch's sending as the database keeps it.
struct EnvioGravado {
    QString situacao;    // SITUACAO ('E' once sent)
    QString nomeArquivo; // NOME_ARQUIVO: the file's name without folder and extension
    QString arquivo;     // ARQUIVO_REMESSA: the file's path, folder and extension included
    bool enviado() const { return situacao == QStringLiteral("E"); }
};

// The database side of a run (the host's session).
class BaseRemessa
{
public:
    virtual ~BaseRemessa();
    // A key of its own for the run's findings.
    virtual qint64 novaExecucao() = 0;
    // One finding, committed at once: of a title (its key and supplier), or
    // of a transfer (title key 0 and the transfer's key).
    virtual void gravaLog(qint64 execucao, const QString &mensagem, const QString &sequencialTitulo,
                          const QString &codigoFornecedor, const QString &itemTransferencia = {}) = 0;
    // Of the given titles, the keys of those already settled.
    virtual QSet<QString> titulosLiquidados(const QStringList &sequenciaisTitulo) = 0;
    // The kind of person ('F' natural) of each of the given suppliers.
    virtual QHash<QString, QString> tiposPessoa(const QStringList &codigosFornecedor) = 0;
    // The configuration's validar_cnpj_cpf (1 = validate), 0 when not set.
    virtual int validarCnpjCpf() = 0;
    // The run's findings with title number and supplier name (SEQUENCIAL_TITULO_PAGAR,
    // NUMERO_TITULO, CODIGO_FORNECEDOR, RAZAO_SOCIAL, OBSERVACAO); a
    // transfer's finding names the transfer's document as its title.
    virtual std::vector<RegistroDados> logDaExecucao(qint64 execucao) = 0;
    // One more than the largest two-digit suffix among the file names stored
    // for batches of that payment date; 0 for the first.
    virtual int numeroRemessa(DateTime dataPagamento) = 0;
    // Runs `corpo` in one transaction that holds the remittance numbers of
    // the payment date: another run of that date waits until this one has
    // stored its file name or given up, so two runs never take one number.
    // Commits when `corpo` returns; an error in it, or in the commit, undoes
    // everything.
    virtual void comNumeracaoExclusiva(DateTime dataPagamento, const std::function<void()> &corpo) = 0;
    // Inside it: the file counter of the batch's own account grows, the
    // batch gets its file name, the file's path and situation 'E'.
    virtual void marcaEnviado(const QString &sequencialPagamento, const QString &sequencialContaCorrente,
                              const QString &nomeArquivo, const QString &arquivo) = 0;
    // Inside it: the batch's sending as stored now (empty when the batch is gone).
    virtual EnvioGravado envioGravado(const QString &sequencialPagamento) = 0;
    // Inside it: the stored sending of a batch that no run is sending now.
    // The lock of the batch's payment date is taken without waiting and kept
    // until the transaction ends; none when a run of that date holds it.
    virtual std::optional<EnvioGravado> envioAssentado(const QString &sequencialPagamento) = 0;
    // After comNumeracaoExclusiva failed (its commit among the possible
    // places): on a connection of its own, once the payment date's lock is
    // free, so that the failed run's transaction has ended one way or the
    // other, the batch's stored sending. None when the server cannot tell
    // (unreachable, or the lock still held after a while).
    virtual std::optional<EnvioGravado> envioAposFalha(const QString &sequencialPagamento, DateTime dataPagamento) = 0;
};

// The user's side of a run.
class TelaRemessa
{
public:
    virtual ~TelaRemessa();
    // The findings report ("Inconsistências Arquivo Remessa Pag-For"), shown
    // until the user closes it.
    virtual void mostraLog(const std::vector<RegistroDados> &linhas, const RegistroDados &pagamento) = 0;
    virtual void informa(const QString &mensagem) = 0;
    virtual void erro(const QString &mensagem) = 0;
    virtual void aviso(const QString &mensagem) = 0;
    // Another file name for an existing one; empty when the user cancels.
    virtual QString outroNome(const QString &proposto) = 0;
};

// One batch to send.
struct PedidoRemessa {
    const LeiauteRemessa &leiaute;
    const RegistroDados &pagamento;       // the batch (Q_Pagamento's current row)
    const RegistroDados *parametro;       // the account's parameters (Q_Parametro), null when none
    FonteItensRemessa &itens;             // Q_Arquivo and Q_Lote
    BaseRemessa &base;
    TelaRemessa &tela;
    std::function<bool(const QString &)> cpfValido;  // the carrier window's CheckCPF1
    std::function<bool(const QString &)> cnpjValido; // and CheckCGC1
    DateTime agora;                       // the workstation's clock
};

struct ResultadoRemessa {
    bool enviado = false;       // file written, checked and the batch marked 'E'
    QString arquivo;            // full path of the file (as proposed or chosen)
    QString nomeArquivo;        // the name stored in the batch (no folder, no extension)
    QStringList falhas;         // write error and check failures shown to the user
    ContadoresRemessa contadores;
    int ErroRemessa = 0;        // 1 when the log held findings or the file failed
};

// Sends a batch. A run cancelled by findings, a missing folder or a cancelled
// file dialog ends with Abort; database errors propagate. The remittance
// number is taken, the file written and the batch marked under the payment
// date's lock, and the run ends in one of two states whatever breaks: the
// batch sent and its file in the folder under its name, or the batch as it was
// and no file.
//
// Under the lock the run first settles what an interrupted run left in the
// folder (see the run's journal below), then reads the batch again: a batch
// that another run sent since the caller read it is refused, naming its file,
// and nothing is written. The records go to a temporary file of the run's own
// (created exclusively beside the final name, with the permissions the umask
// gives), which is checked and then takes the final name only if no file
// holds it (a file that appeared meanwhile is met as an existing one). A file
// that cannot be written or fails the check is reported under its final name
// and removed, and the batch stays as it was.
//
// The run's journal is its temporary file, ".<final name>.<batch>.<random>.tmp":
// it stays, as a second name of the final file, from the moment the final
// name is taken until the batch's update is committed. A commit that fails
// (the connection lost, perhaps after the server committed) is settled by
// asking the server on a new connection: committed, the file stays and the
// user reads that the confirmation was lost; not committed, the file goes;
// unknown, both names stay for the next run. A run killed anywhere leaves at
// most the journal and the final name; the next run in that folder keeps the
// final file when the batch is stored as sent in that very file (its folder
// and name), and removes it otherwise: a batch sent meanwhile from another
// folder keeps only that folder's file, and the user is told where it went.
ResultadoRemessa GeraPagamentoEletronico(const PedidoRemessa &pedido);

// What the validation reads from the database once per run.
struct ConsultaValidacao {
    QSet<QString> titulosLiquidados;
    QHash<QString, QString> tiposPessoa;
    int validarCnpjCpf = 0;
};
ConsultaValidacao ConsultaParaValidacao(const PedidoRemessa &pedido, const std::vector<RegistroDados> &itens);

// The findings of one item common to every layout, then the layout's own
// (in the order the log lists them).
QStringList ValidaItemRemessa(const PedidoRemessa &pedido, const ConsultaValidacao &consulta,
                              const RegistroDados &item);

// "PG" + day and month of `hoje` + the remittance number, at least two digits.
QString NomeArquivoRemessa(DateTime hoje, int numeroRemessa);
