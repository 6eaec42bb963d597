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

// The database side of a run (the host's session).
class BaseRemessa
{
public:
    virtual ~BaseRemessa();
    // A key of its own for the run's findings.
    virtual qint64 novaExecucao() = 0;
    // One finding, committed at once.
    virtual void gravaLog(qint64 execucao, const QString &mensagem, const QString &sequencialTitulo,
                          const QString &codigoFornecedor) = 0;
    // Of the given titles, the keys of those already settled.
    virtual QSet<QString> titulosLiquidados(const QStringList &sequenciaisTitulo) = 0;
    // The kind of person ('F' natural) of each of the given suppliers.
    virtual QHash<QString, QString> tiposPessoa(const QStringList &codigosFornecedor) = 0;
    // The configuration's validar_cnpj_cpf (1 = validate), 0 when not set.
    virtual int validarCnpjCpf() = 0;
    // The run's findings with title number and supplier name (SEQUENCIAL_TITULO_PAGAR,
    // NUMERO_TITULO, CODIGO_FORNECEDOR, RAZAO_SOCIAL, OBSERVACAO).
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
    // batch gets its file name and situation 'E'.
    virtual void marcaEnviado(const QString &sequencialPagamento, const QString &sequencialContaCorrente,
                              const QString &nomeArquivo) = 0;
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
// date's lock: the records go to a temporary file of the run's own (created
// exclusively beside the final name), which is checked and then takes the
// final name only if no file holds it (a file that appeared meanwhile is met
// as an existing one). A file that cannot be written or fails the check is
// reported under its final name and removed, and the batch stays as it was.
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
